#pragma once
// The loopback stand-in of the remote server, for tests.
//
//   standin::Server srv({fixture_dir, run_dir});
//   srv.port("https"); srv.ca_path(); srv.add_rule(...); srv.wait_requests(1, deadline);
//
// Every listener binds 127.0.0.1 on port 0. The destructor stops every
// listener and joins its threads.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/brain.h"
#include "server/proxy.h"
#include "server/rules.h"
#include "server/types.h"

namespace standin {

struct Options {
    std::string fixture_dir;                          // may be empty: no users, no files, no rules
    std::string run_dir;                              // created when missing; every file goes here
    bool load_rules_file = true;                      // read <fixture_dir>/rules.txt
    std::function<void(const Recorded&)> on_request;  // called for every recorded request
};

class Server {
public:
    // demo_password replaces "{password}" in the copied users.ini; without
    // one an account with that password refuses every login (see Brain).
    explicit Server(Options opt, const std::string& demo_password = "");
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // "http", "https", "https_wronghost", "https_untrusted", "https_expired", "proxy"
    int port(const std::string& listener) const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>"
    std::string url(const std::string& listener) const;
    std::string ca_path() const { return run_dir_ + "/ca.pem"; }
    const std::string& run_dir() const { return run_dir_; }
    static const std::vector<std::string>& listener_names();

    // Replaces {http}, {https}, {proxy}, ... by the live ports.
    std::string expand(const std::string& text) const;

    // Recording.
    std::vector<Recorded> requests() const;
    // Waits until at least n requests were recorded; false at the deadline.
    bool wait_requests(std::size_t n, std::chrono::steady_clock::time_point deadline) const;
    void clear();

    // Scripted replies; the first matching rule wins.
    void add_rule(const Rule& r);
    bool add_rules_text(const std::string& text, std::string* err = nullptr);
    void clear_rules();
    // Lets the requests held under name (a rule's "hold") go on, and those
    // that come later pass without waiting.
    void release(const std::string& name);

    void set_proxy(const ProxyConfig& c) { proxy_->set_config(c); }
    Brain& brain() { return *brain_; }

private:
    struct Listener;
    void record(Recorded rec);
    void handle(const std::string& listener, const void* req, void* res, const void* reader);
    bool sleep_for(std::chrono::milliseconds d);  // false when stopping
    // Waits until name is released (at most the longest stall); false when
    // the server stops meanwhile.
    bool wait_release(const std::string& name);

    std::string fixture_dir_, run_dir_, error_;
    std::function<void(const Recorded&)> on_request_;
    std::map<std::string, int> ports_;
    std::vector<std::unique_ptr<Listener>> listeners_;
    std::unique_ptr<Proxy> proxy_;
    std::unique_ptr<Brain> brain_;

    mutable std::mutex rec_mu_;
    mutable std::condition_variable rec_cv_;
    std::vector<Recorded> recs_;

    std::mutex rules_mu_;
    std::vector<Rule> rules_;

    std::vector<std::string> released_;  // under stop_mu_

    std::mutex stop_mu_;
    std::condition_variable stop_cv_;
    std::atomic<bool> stopping_{false};
};

}  // namespace standin
