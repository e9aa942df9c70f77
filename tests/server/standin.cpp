#include "server/standin.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/certs.h"

namespace standin {

namespace {

// No delay or slow reply lasts longer: long enough to outlast the client's
// shortest transfer time-out (one minute), short enough to end a stuck test.
constexpr auto kLongestStall = std::chrono::seconds(120);

// Gives the socket's own port or its peer's, and -1 for a descriptor that is no IPv4 socket or has
// no peer, so callers can try it on any open descriptor.
int sock_port(int fd, bool peer) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                  : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0 || a.sin_family != AF_INET) return -1;
    return ntohs(a.sin_port);
}

// Closes the connection a request came on without a reply: finds the socket
// by its two ports and shuts it down; the server then closes it.
void drop_connection(int local_port, int remote_port) {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        int fd = std::atoi(e->d_name);
        // Skips the standard streams, and also "." and "..", which atoi turns into 0.
        if (fd <= 2) continue;
        // All connections of a listener share the local port; the remote port tells them apart. If
        // the client lives in this process, its own end has the two ports the other way round and
        // is not taken.
        if (sock_port(fd, false) == local_port && sock_port(fd, true) == remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    ::closedir(d);
}

// Closes every connection a listener accepted (its port is the socket's
// own): on stop, a connection the client keeps open would hold its worker
// for the keep-alive time (the server's loop does not look for the stop
// between requests).
void drop_connections(int local_port) {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        int fd = std::atoi(e->d_name);
        if (fd <= 2) continue;
        // The listening socket has the same local port but no peer, so the second test leaves it
        // alone.
        if (sock_port(fd, false) == local_port && sock_port(fd, true) > 0) ::shutdown(fd, SHUT_RDWR);
    }
    ::closedir(d);
}

// The listeners' workers, started when a connection finds none waiting:
// most runs talk to one or two of the listeners, and each thread costs its
// start (in a sanitized test program, its stacks and thread-local blocks)
// whether it serves or not. A connection never waits for another's: a
// worker is started for every job no idle worker can take.
class OnDemandPool : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mu_);
        jobs_.push_back(std::move(fn));
        // idle_ still counts a worker that was notified but has not woken yet, so it is compared
        // with all queued jobs, the new one included. With one idle worker the first job gives 1
        // >= 1 and wakes it; a second job arriving before it wakes gives 1 >= 2, and a new worker
        // starts.
        if (idle_ >= jobs_.size())
            cv_.notify_one();
        else
            workers_.emplace_back([this] { work(); });
    }
    void shutdown() override {
        {
            // The flag is set under the lock, or a worker that had just tested it could begin to
            // wait after the notification and never wake.
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        cv_.notify_all();
        // Joined without the lock, which the workers need to finish the queued jobs. No enqueue
        // may run any more, as it could change workers_ during the loop.
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(mu_);
                // Tested again after each wake: the wake may be spurious, or another worker may
                // have taken the job.
                while (jobs_.empty() && !stop_) {
                    ++idle_;
                    cv_.wait(lock);
                    --idle_;
                }
                if (jobs_.empty()) return;  // stopped, nothing left
                fn = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs outside the lock, so a long reply does not keep other connections from being
            // queued.
            fn();
        }
    }

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stop_ = false;
};

const char kFavicon[16] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0, 0};

}  // namespace

// The thread runs inside svr, so it must be joined before the Listener is destroyed; ~Server does
// that.
struct Server::Listener {
    std::string name;
    std::unique_ptr<httplib::Server> svr;
    std::thread th;
    int port = 0;
};

const std::vector<std::string>& Server::listener_names() {
    static const std::vector<std::string> names{
        "http", "https", "https_wronghost", "https_untrusted", "https_expired", "proxy"};
    return names;
}

// A failed step leaves its reason in error_ and returns, with the later members not set up. The
// destructor still runs for such an object and stops the listeners already started.
Server::Server(Options opt, const std::string& demo_password)
    : fixture_dir_(opt.fixture_dir), run_dir_(opt.run_dir), on_request_(std::move(opt.on_request)) {
    std::error_code ec;
    std::filesystem::create_directories(run_dir_, ec);
    // Requests the proxy reports land in the same list as those of the listeners.
    proxy_ = std::make_unique<Proxy>([this](Recorded r) { record(std::move(r)); });
    CertSet certs;
    if (!make_certs(run_dir_, certs, error_)) return;

    struct Spec {
        const char* name;
        const KeyCert* kc;
    } specs[] = {{"http", nullptr},
                 {"https", &certs.good},
                 {"https_wronghost", &certs.wronghost},
                 {"https_untrusted", &certs.untrusted},
                 {"https_expired", &certs.expired}};
    for (const auto& s : specs) {
        auto l = std::make_unique<Listener>();
        l->name = s.name;
        if (s.kc)
            l->svr = std::make_unique<httplib::SSLServer>(s.kc->cert, s.kc->key);
        else
            l->svr = std::make_unique<httplib::Server>();
        if (!l->svr->is_valid()) {
            error_ = std::string("cannot set up listener ") + s.name;
            return;
        }
        // The library's server takes ownership of the pool.
        l->svr->new_task_queue = [] { return new OnDemandPool; };
        // One second, so that an idle kept-alive connection soon gives its worker back.
        l->svr->set_keep_alive_timeout(1);
        // A reply goes out as its header and its body: with Nagle's rule
        // the body waited for the client's delayed acknowledgement of the
        // header, 40 ms a request.
        l->svr->set_tcp_nodelay(true);
        std::string name = s.name;
        l->svr->Get(".*", [this, name](const httplib::Request& req, httplib::Response& res) {
            handle(name, &req, &res, nullptr);
        });
        // With a content reader the library leaves the body unread, and handle collects it itself.
        l->svr->Post(
            ".*", [this, name](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) { handle(name, &req, &res, &reader); });
        // The system picks a free port. Binding before the thread starts makes the number known
        // here, and early connections wait in the socket's queue.
        l->port = l->svr->bind_to_any_port("127.0.0.1");
        if (l->port <= 0) {
            error_ = std::string("cannot bind listener ") + s.name;
            return;
        }
        ports_[s.name] = l->port;
        // l is moved into listeners_ below, but the server it owns stays at this address, so the
        // thread holds the plain pointer.
        httplib::Server* svr = l->svr.get();
        l->th = std::thread([svr] { svr->listen_after_bind(); });
        listeners_.push_back(std::move(l));
    }
    if (!proxy_->start(error_)) return;
    ports_["proxy"] = proxy_->port();
    std::set<int> targets;
    // The targets can be given only now, when each listener has its port.
    for (const auto& l : listeners_) targets.insert(l->port);
    proxy_->set_targets(targets);

    brain_ = std::make_unique<Brain>(
        fixture_dir_, run_dir_, [this](const std::string& t) { return expand(t); }, demo_password);

    if (opt.load_rules_file && !fixture_dir_.empty()) {
        std::string text;
        // A file that cannot be read is no error. One with a bad line sets error_ and adds none of
        // its rules.
        if (read_file(fixture_dir_ + "/rules.txt", text)) {
            std::string err;
            if (!add_rules_text(text, &err)) error_ = "rules.txt: " + err;
        }
    }
    // A listener stops cleanly only once it runs: wait for each.
    for (const auto& l : listeners_)
        while (!l->svr->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

Server::~Server() {
    {
        // Set under the mutex of the waits, so that a reply about to sleep cannot miss the
        // wake-up.
        std::lock_guard<std::mutex> lock(stop_mu_);
        stopping_ = true;
    }
    stop_cv_.notify_all();
    for (auto& l : listeners_) {
        if (l->th.joinable()) {
            // After an early return from the constructor a thread may not have reached its loop
            // yet, and a stop sent before that would not end it.
            while (!l->svr->is_running() && l->th.joinable())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            l->svr->stop();
            // Comes after stop and before join: the listener's thread ends only when its workers
            // do, and an open connection would hold one of them.
            drop_connections(port(l->name));
            l->th.join();
        }
    }
    if (proxy_) proxy_->stop();
}

// An unknown name, or a listener that was not set up, gives 0.
int Server::port(const std::string& listener) const {
    auto it = ports_.find(listener);
    return it == ports_.end() ? 0 : it->second;
}

std::string Server::url(const std::string& listener) const {
    // Tests the prefix, so "https_expired" gets https and "proxy" gets http.
    std::string scheme = listener.rfind("https", 0) == 0 ? "https" : "http";
    return scheme + "://127.0.0.1:" + std::to_string(port(listener));
}

// Replaces "{name}" by that listener's port: with https on 40001, "{https}/a" becomes "40001/a".
// Other text in braces stays as it is.
std::string Server::expand(const std::string& text) const {
    if (text.find('{') == std::string::npos) return text;
    std::string out = text;
    // Longest names first, so that {https} does not eat {https_expired}.
    static const char* order[] = {
        "https_wronghost", "https_untrusted", "https_expired", "https", "http", "proxy"};
    for (const char* n : order) {
        std::string key = std::string("{") + n + "}", val = std::to_string(port(n));
        for (std::size_t p = 0; (p = out.find(key, p)) != std::string::npos; p += val.size())
            out.replace(p, key.size(), val);
    }
    return out;
}

void Server::record(Recorded rec) {
    // Called without the lock, so the callback may itself call requests(). It runs on the thread
    // that serves the request, so calls may overlap, and it has returned before wait_requests can
    // count the request.
    if (on_request_) on_request_(rec);
    {
        std::lock_guard<std::mutex> lock(rec_mu_);
        recs_.push_back(std::move(rec));
    }
    rec_cv_.notify_all();
}

std::vector<Recorded> Server::requests() const {
    std::lock_guard<std::mutex> lock(rec_mu_);
    return recs_;
}

// n counts from the last clear(). The result is false when the deadline passes first.
bool Server::wait_requests(std::size_t n, std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock<std::mutex> lock(rec_mu_);
    return rec_cv_.wait_until(lock, deadline, [&] { return recs_.size() >= n; });
}

void Server::clear() {
    std::lock_guard<std::mutex> lock(rec_mu_);
    recs_.clear();
}

// Rules are tried in the order they were added, so an earlier one that replies hides later ones.
void Server::add_rule(const Rule& r) {
    std::lock_guard<std::mutex> lock(rules_mu_);
    rules_.push_back(r);
}

bool Server::add_rules_text(const std::string& text, std::string* err) {
    // Parsed into a separate vector, so bad text adds nothing and the lock is held only for the
    // insertion.
    std::vector<Rule> parsed;
    std::string e;
    if (!parse_rules(text, parsed, e)) {
        if (err) *err = e;
        return false;
    }
    std::lock_guard<std::mutex> lock(rules_mu_);
    rules_.insert(rules_.end(), parsed.begin(), parsed.end());
    return true;
}

void Server::clear_rules() {
    std::lock_guard<std::mutex> lock(rules_mu_);
    rules_.clear();
}

void Server::release(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(stop_mu_);
        // The name stays in the list: a release may come before its request, and later holds of
        // the same name pass at once.
        released_.push_back(name);
    }
    stop_cv_.notify_all();
}

// True once the name is released or the longest stall has passed; false only when the server is
// stopping.
bool Server::wait_release(const std::string& name) {
    std::unique_lock<std::mutex> lock(stop_mu_);
    stop_cv_.wait_for(lock, kLongestStall, [&] {
        return stopping_.load() || std::find(released_.begin(), released_.end(), name) != released_.end();
    });
    return !stopping_.load();
}

// True when the full time passed, false when a stop cut it short.
bool Server::sleep_for(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(stop_mu_);
    return !stop_cv_.wait_for(lock, d, [this] { return stopping_.load(); });
}

// The untyped pointers must be the library's request, response and content reader; the reader is
// null for a request without a body to collect.
void Server::handle(const std::string& listener, const void* vreq, void* vres, const void* vreader) {
    const auto& req = *static_cast<const httplib::Request*>(vreq);
    auto& res = *static_cast<httplib::Response*>(vres);
    const auto* reader = static_cast<const httplib::ContentReader*>(vreader);

    Recorded rec;
    rec.listener = listener;
    rec.method = req.method;
    rec.target = req.target;
    // "/a?b=1" gives the path "/a" and the query "b=1"; without a question mark the whole target
    // is the path.
    std::size_t q = req.target.find('?');
    rec.path = req.target.substr(0, q);
    if (q != std::string::npos) rec.query = req.target.substr(q + 1);
    for (const auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
    rec.time_usec = now_usec();
    if (reader) {
        if (req.is_multipart_form_data()) {
            (*reader)(
                [&](const httplib::MultipartFormData& f) {
                    rec.parts.push_back({f.name, f.filename, f.content_type, {}});
                    return true;
                },
                [&](const char* data, std::size_t len) {
                    // A part's bytes may come in several calls, each belonging to the part opened
                    // last.
                    if (!rec.parts.empty()) rec.parts.back().data.append(data, len);
                    return true;
                });
        } else {
            (*reader)([&](const char* data, std::size_t len) {
                rec.body.append(data, len);
                return true;
            });
        }
    }

    // A scripted reply first.
    Rule rule;
    bool ruled = false;
    std::string hold;
    {
        // Held for the whole search because the counts change in it. The chosen rule is copied, so
        // the reply can be built after the lock is gone, even if rules are added or cleared
        // meanwhile.
        std::lock_guard<std::mutex> lock(rules_mu_);
        for (auto& r : rules_) {
            if (!r.matches(rec)) continue;
            // Only positive counts go down, so -1 never runs out. Holds use up their count too.
            if (r.times > 0) --r.times;
            // A hold gives no reply: the next rule or the brain answers.
            if (!r.hold.empty()) {
                // With several matching holds only the first name is waited for.
                if (hold.empty()) hold = r.hold;
                continue;
            }
            rule = r;
            ruled = true;
            break;
        }
    }
    Reply reply;
    if (ruled) {
        reply.status = rule.status;
        reply.content_type = rule.content_type;
        for (const auto& [k, v] : rule.headers) reply.headers.emplace_back(k, expand(v));
        std::string err;
        if (!rule_body(
                rule, fixture_dir_, [this](const std::string& t) { return expand(t); }, reply.body, err)) {
            // An unreadable body file becomes a 500 whose body names the file.
            reply.status = 500;
            reply.body = err;
        }
        if (rule.redirect_code) {
            reply.status = rule.redirect_code;
            reply.headers.emplace_back("Location", expand(rule.redirect_location));
        }
    } else if (rec.path == "/favicon.ico" && rec.method == "GET") {
        reply.content_type = "image/x-icon";
        reply.body.assign(kFavicon, sizeof kFavicon);
    } else if (rec.path == "/divuro/bin/sr.php" && (rec.has_field("kall") || !rec.query.empty())) {
        // On this path the brain is asked only when there is a "kall" field or a query; otherwise
        // the request gets the 404 below.
        reply = brain_->handle(rec);
    } else {
        reply.status = 404;
        reply.body = "Not Found";
    }
    // Status 0 in the recording marks a request the rule drops. Recording comes before any hold or
    // delay, so a test can wait for the request to arrive and then release it.
    rec.status = (ruled && rule.drop) ? 0 : reply.status;
    record(rec);

    if (!hold.empty() && !wait_release(hold)) {
        // The connection is shut down first, so the 500 set next does not reach the client.
        drop_connection(req.local_port, req.remote_port);
        res.status = 500;
        return;
    }
    if (ruled && rule.delay_ms > 0) {
        auto d = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(rule.delay_ms), kLongestStall);
        // rule is this request's copy, so turning an interrupted delay into a drop leaves the
        // stored rule as it was.
        if (!sleep_for(d)) rule.drop = true;
    }
    if (ruled && rule.drop) {
        drop_connection(req.local_port, req.remote_port);
        res.status = 500;
        return;
    }
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    std::shared_ptr<std::string> own;
    std::shared_ptr<const std::string> body = reply.kept;
    // own stays null when the reply brings a kept body, which is then shared instead of copied.
    // The providers below hold body by value, because they run after handle has returned.
    if (!body) body = own = std::make_shared<std::string>(std::move(reply.body));
    // A body of 10 bytes is announced as 36; the added 16 keeps the announced size too large for
    // an empty body as well.
    if (ruled && rule.cut) {
        // Announce more bytes than there are, send what there is, then close.
        res.set_content_provider(body->size() * 2 + 16, reply.content_type,
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset < body->size())
                                         sink.write(body->data() + offset, body->size() - offset);
                                     // Returning false breaks off the transfer, leaving the client
                                     // short of the announced length.
                                     return false;
                                 });
        return;
    }
    if (ruled && rule.rate > 0) {
        const long rate = rule.rate;
        const auto start = std::chrono::steady_clock::now();
        res.set_content_provider(
            body->size(), reply.content_type,
            [this, body, rate, start](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // About a tenth of a second's worth at a time.
                std::size_t chunk = static_cast<std::size_t>(std::max<long>(1, rate / 10));
                // At 5000 bytes per second this is 500 bytes after a pause of 100 ms; at 5 it is a
                // single byte each 200 ms. length caps the last piece.
                chunk = std::min(chunk, length);
                // A body too long for its rate is broken off here, so it cannot hold a worker
                // without end.
                if (std::chrono::steady_clock::now() - start > kLongestStall) return false;
                if (!sleep_for(std::chrono::milliseconds(1000L * static_cast<long>(chunk) / rate)))
                    return false;
                return sink.write(body->data() + offset, chunk);
            });
        return;
    }
    if (!own) {
        // A kept body is sent from where it is.
        res.set_content_provider(body->size(), reply.content_type,
                                 [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return sink.write(body->data() + offset, length);
                                 });
        return;
    }
    // As set_content, without a copy of a body that may be tens of
    // megabytes.
    const auto types = res.headers.equal_range("Content-Type");
    // set_header adds to the headers already there, so a Content-Type given by a rule's header
    // line would otherwise be sent beside this one.
    res.headers.erase(types.first, types.second);
    res.body = std::move(*own);
    res.set_header("Content-Type", reply.content_type);
}

}  // namespace standin
