#pragma once
// A small forward proxy on 127.0.0.1: absolute-form HTTP requests and CONNECT
// tunnels, forwarded only to the stand-in's own listeners (127.0.0.1,
// localhost or kProxiedHost).
#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/types.h"

namespace standin {

// A host name that resolves nowhere: the proxy forwards it to 127.0.0.1, and
// the https listener's certificate names it, so a client reaches the
// server under this name only through the proxy.
inline constexpr char kProxiedHost[] = "proxied.invalid";

enum class ProxyAuth { none, basic, digest, ntlm, offer, always407 };

struct ProxyConfig {
    ProxyAuth mode = ProxyAuth::none;
    std::string user = "puser";
    std::string password = "ppass";
    std::string realm = "standin";
    std::vector<std::string> offers;  // Proxy-Authenticate values for "offer"
};

// The digest response of RFC 7616 (MD5, qop auth).
std::string digest_response(const std::string& user, const std::string& realm, const std::string& password,
                            const std::string& method, const std::string& uri, const std::string& nonce,
                            const std::string& nc, const std::string& cnonce, const std::string& qop);

class Proxy {
public:
    using Recorder = std::function<void(Recorded)>;
    Proxy(Recorder rec);
    ~Proxy();
    bool start(std::string& err);  // binds 127.0.0.1:0
    void stop();
    int port() const { return port_; }
    void set_targets(const std::set<int>& ports);  // the ports it may forward to
    void set_config(const ProxyConfig& c);
    ProxyConfig config() const;
    const std::string& nonce() const { return nonce_; }

private:
    void accept_loop();
    void serve(int fd);
    // 0: pass; otherwise the 407 to send (its Proxy-Authenticate lines).
    bool authorize(const std::string& method, const std::string& auth, std::vector<std::string>& challenge,
                   bool& keep);

    Recorder rec_;
    int lfd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mu_;
    std::list<std::thread> conns_;
    std::set<int> open_fds_;
    std::set<int> targets_;
    ProxyConfig cfg_;
    std::string nonce_;
};

}  // namespace standin
