#include "server/proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>

#include "server/packing.h"

namespace standin {

namespace {

using Clock = std::chrono::steady_clock;
// Only a 407 leads to another round in serve(), so this caps the refused attempts on one
// connection.
constexpr int kMaxRequestsPerConnection = 20;
constexpr auto kConnectionLimit = std::chrono::seconds(30);  // bounds every loop in time
// Tested before each read of up to 8192 bytes, so the buffer can pass it by one read.
constexpr std::size_t kMaxHead = 64 * 1024;
// Compared with the number of open sockets, not clients: a connection that is relaying counts
// twice, once for each side.
constexpr int kMaxConnections = 64;

// Each write goes out at once: a relayed reply's parts do not wait for the
// peer's delayed acknowledgement (Nagle's rule, 40 ms a wait).
void no_delay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool send_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE.
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}
bool send_all(int fd, const std::string& s) { return send_all(fd, s.data(), s.size()); }

// Waits for fd to be readable until the deadline or the stop flag; false on
// time-out or stop.
bool wait_readable(int fd, Clock::time_point deadline, const std::atomic<bool>& stop) {
    while (!stop) {
        if (Clock::now() >= deadline) return false;
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 100 ms so that the stop flag and the deadline are noticed without any
        // traffic.
        int r = ::poll(&p, 1, 100);
        // A hangup or socket error also counts as readable; the caller's recv then reports it.
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
    return false;
}

// Headers keep their order, spelling and duplicates, so they can be recorded and forwarded as
// received. get() ignores case, returns the first match, and gives "" for a missing header.
struct Head {
    std::string method, target, version;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string get(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
        return {};
    }
};

// Expects the text up to and including the blank line, as serve() cuts it, so a first line end is
// present.
bool parse_head(const std::string& text, Head& h) {
    std::size_t eol = text.find("\r\n");
    std::string first = text.substr(0, eol);
    std::size_t a = first.find(' '), b = first.rfind(' ');
    if (a == std::string::npos || b == a) return false;
    h.method = first.substr(0, a);
    h.target = first.substr(a + 1, b - a - 1);
    h.version = first.substr(b + 1);
    std::size_t pos = eol + 2;
    while (pos < text.size()) {
        std::size_t e = text.find("\r\n", pos);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(pos, e - pos);
        pos = e + 2;
        if (line.empty()) break;
        std::size_t colon = line.find(':');
        // A line without a colon is skipped, not treated as a failure of the whole head.
        if (colon == std::string::npos) continue;
        std::string v = line.substr(colon + 1);
        std::size_t s = v.find_first_not_of(" \t");
        h.headers.emplace_back(line.substr(0, colon), s == std::string::npos ? "" : v.substr(s));
    }
    return true;
}

// Parameters of a Digest header: k=v or k="v", comma separated.
std::map<std::string, std::string> digest_params(const std::string& s) {
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
        std::size_t eq = s.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = lower(s.substr(i, eq - i));
        i = eq + 1;
        std::string val;
        // A quoted value runs to the next quote, so commas inside it, as in uri="/a,b", do not
        // split it. Without a closing quote it takes the rest of the text.
        if (i < s.size() && s[i] == '"') {
            std::size_t e = s.find('"', i + 1);
            if (e == std::string::npos) e = s.size();
            val = s.substr(i + 1, e - i - 1);
            i = e + 1;
        } else {
            std::size_t e = s.find(',', i);
            if (e == std::string::npos) e = s.size();
            val = s.substr(i, e - i);
            while (!val.empty() && val.back() == ' ') val.pop_back();
            i = e;
        }
        // Keys are in lower case for the lookups in authorize(); a repeated key keeps its last
        // value.
        out[key] = val;
    }
    return out;
}

// The fixed NTLM type-2 message: no target information, a fixed challenge.
std::string ntlm_type2() {
    // The explicit length keeps the zero byte that ends the signature.
    std::string m("NTLMSSP\0", 8);
    auto put32 = [&m](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    put32(2);                                                 // message type
    put32(0);                                                 // target name: length, max length
    // The message is 8 + 4 + 8 + 4 + 8 + 8 + 8 = 48 bytes long, so both empty fields point just
    // past its end.
    put32(48);                                                //   offset
    put32(0x00000201 | 0x00008000);                           // unicode, NTLM, always sign
    m += std::string("\x01\x23\x45\x67\x89\xab\xcd\xef", 8);  // challenge
    m += std::string(8, '\0');                                // context
    put32(0);                                                 // target info: length, max length
    put32(48);                                                //   offset
    return m;
}

// The user name of an NTLM type-3 message (UTF-16LE folded to ASCII).
bool ntlm_type3_user(const std::string& msg, std::string& user) {
    // 44 bytes are the least that the reads below need: the name's offset ends at byte 43.
    if (msg.size() < 44 || msg.compare(0, 8, std::string("NTLMSSP\0", 8)) != 0 || msg[8] != 3) return false;
    auto u16 = [&](std::size_t o) {
        return static_cast<unsigned>(static_cast<unsigned char>(msg[o])) |
               (static_cast<unsigned>(static_cast<unsigned char>(msg[o + 1])) << 8);
    };
    std::size_t len = u16(36), off = u16(40) | (u16(42) << 16);
    // off is checked first, so the subtraction cannot wrap, and a length that runs past the
    // message is rejected.
    if (off > msg.size() || len > msg.size() - off) return false;
    // The flags end at byte 63; a shorter message is taken as Unicode.
    std::uint32_t flags = msg.size() >= 64 ? (u16(60) | (u16(62) << 16)) : 1u;
    std::string raw = msg.substr(off, len);
    user.clear();
    if (flags & 1) {
        // Keeps the low byte of each pair: 61 00 62 00 becomes "ab".
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2) user.push_back(raw[i]);
    } else {
        user = raw;
    }
    return true;
}

}  // namespace

std::string digest_response(const std::string& user, const std::string& realm, const std::string& password,
                            const std::string& method, const std::string& uri, const std::string& nonce,
                            const std::string& nc, const std::string& cnonce, const std::string& qop) {
    // The first hash covers the account, the second the request; their lower-case hex text, not
    // the raw digest, goes into the final hash.
    std::string ha1 = md5_hex(user + ":" + realm + ":" + password);
    std::string ha2 = md5_hex(method + ":" + uri);
    return md5_hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2);
}

Proxy::Proxy(Recorder rec) : rec_(std::move(rec)) {
    std::random_device rd;
    char buf[33];
    // Four 32-bit values make 32 hex digits plus the terminator. The nonce is made once, so a
    // client's answer on a later request still matches it.
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
    nonce_ = buf;
}

// Destroying a thread object that is still joinable would end the program, so the threads are
// joined here if stop() was not called before.
Proxy::~Proxy() { stop(); }

bool Proxy::start(std::string& err) {
    lfd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads it back below.
    a.sin_port = 0;
    int one = 1;
    ::setsockopt(lfd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // On failure no thread has started, and a socket already opened stays in lfd_ for stop() to
    // close.
    if (lfd_ < 0 || ::bind(lfd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(lfd_, 16) != 0) {
        err = std::string("proxy: cannot listen: ") + std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(lfd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
    return true;
}

void Proxy::stop() {
    // Only the first call does the work; later ones, such as the destructor's, return at once.
    if (stopping_.exchange(true)) return;
    // The acceptor goes first, so no new client can be added while the connections are being
    // ended.
    if (acceptor_.joinable()) acceptor_.join();
    std::list<std::thread> conns;
    {
        std::lock_guard<std::mutex> lock(mu_);
        // shutdown wakes threads waiting on these sockets but keeps the descriptors open; each
        // thread closes its own.
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
        // The threads are moved out and joined without the lock, because each one takes mu_ to
        // unlist its socket before it ends. Joining under the lock would deadlock.
        conns.swap(conns_);
    }
    for (auto& t : conns) t.join();
    if (lfd_ >= 0) ::close(lfd_);
    lfd_ = -1;
}

void Proxy::set_targets(const std::set<int>& ports) {
    std::lock_guard<std::mutex> lock(mu_);
    targets_ = ports;
}

void Proxy::set_config(const ProxyConfig& c) {
    std::lock_guard<std::mutex> lock(mu_);
    cfg_ = c;
}

// Returns a copy, so a request is judged by one consistent setting even if set_config() runs
// meanwhile.
ProxyConfig Proxy::config() const {
    std::lock_guard<std::mutex> lock(mu_);
    return cfg_;
}

void Proxy::accept_loop() {
    while (!stopping_) {
        pollfd p{lfd_, POLLIN, 0};
        // The 50 ms limit lets the loop see stopping_ when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(lfd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        no_delay(fd);
        std::lock_guard<std::mutex> lock(mu_);
        // Over the limit the client is closed without any reply.
        if (static_cast<int>(open_fds_.size()) >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        // The socket and its thread are added under one lock, so the thread cannot unlist the
        // socket before both are in place.
        open_fds_.insert(fd);
        conns_.emplace_back([this, fd] {
            serve(fd);
            std::lock_guard<std::mutex> l(mu_);
            // Unlisted before it is closed: the system may reuse the number at once, and stop()
            // could otherwise shut down an unrelated socket.
            open_fds_.erase(fd);
            ::close(fd);
        });
    }
}

// Returns true to let the request through; on false, challenge holds the values for the
// Proxy-Authenticate lines of the 407.
bool Proxy::authorize(const std::string& method, const std::string& auth, std::vector<std::string>& challenge,
                      bool& keep) {
    ProxyConfig c = config();
    keep = true;
    // Without a space the whole value is the scheme and the credentials are empty.
    std::string scheme = auth.substr(0, auth.find(' '));
    std::string cred = auth.size() > scheme.size() ? auth.substr(scheme.size() + 1) : "";
    switch (c.mode) {
    case ProxyAuth::none: return true;
    case ProxyAuth::always407: challenge = {"Basic realm=\"" + c.realm + "\""}; return false;
    case ProxyAuth::offer:
        // Any non-empty header passes in this mode; its content is not examined.
        if (!auth.empty()) return true;
        challenge = c.offers;
        return false;
    case ProxyAuth::basic:
        if (strcasecmp(scheme.c_str(), "Basic") == 0 && base64_decode(cred) == c.user + ":" + c.password)
            return true;
        challenge = {"Basic realm=\"" + c.realm + "\""};
        return false;
    case ProxyAuth::digest: {
        if (strcasecmp(scheme.c_str(), "Digest") == 0) {
            auto p = digest_params(cred);
            // The hash is recomputed from the client's own parameters but with the method of the
            // actual request, so an answer made for GET fails for CONNECT. Missing parameters read
            // as "".
            std::string want = digest_response(c.user, c.realm, c.password, method, p["uri"], p["nonce"],
                                               p["nc"], p["cnonce"], p["qop"]);
            if (p["username"] == c.user && p["realm"] == c.realm && p["nonce"] == nonce_ &&
                p["qop"] == "auth" && p["response"] == want)
                return true;
        }
        challenge = {"Digest realm=\"" + c.realm + "\", qop=\"auth\", algorithm=MD5, nonce=\"" + nonce_ +
                     "\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""};
        return false;
    }
    case ProxyAuth::ntlm: {
        if (strcasecmp(scheme.c_str(), "NTLM") == 0) {
            std::string msg = base64_decode(cred);
            // Byte 8 holds the message type. The login takes three rounds: a bare "NTLM"
            // challenge, then type 1 answered by the type-2 message in another 407, then type 3,
            // which can pass.
            if (msg.size() >= 12 && msg[8] == 1) {
                challenge = {"NTLM " + base64_encode(ntlm_type2())};
                return false;
            }
            std::string user;
            // A type-3 message is matched by user name, ignoring case; c.password has no part in
            // this mode.
            if (ntlm_type3_user(msg, user) && strcasecmp(user.c_str(), c.user.c_str()) == 0) return true;
        }
        challenge = {"NTLM"};
        return false;
    }
    }
    return false;
}

void Proxy::serve(int fd) {
    // One deadline covers the whole connection, including further login rounds and the relay.
    const auto deadline = Clock::now() + kConnectionLimit;
    std::string buf;
    for (int count = 0; count < kMaxRequestsPerConnection && !stopping_; ++count) {
        // Read one request head.
        std::size_t end;
        // The buffer is searched before reading, since bytes left from the previous round may
        // already hold the next head.
        while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
            if (buf.size() > kMaxHead || !wait_readable(fd, deadline, stopping_)) return;
            char tmp[8192];
            ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
            if (n <= 0) return;
            buf.append(tmp, static_cast<std::size_t>(n));
        }
        Head h;
        // A head that cannot be parsed ends the connection with neither a reply nor a record.
        if (!parse_head(buf.substr(0, end + 4), h)) return;
        buf.erase(0, end + 4);

        Recorded rec;
        rec.listener = "proxy";
        rec.method = h.method;
        rec.target = h.target;
        rec.path = h.target.substr(0, h.target.find('?'));
        if (h.target.find('?') != std::string::npos) rec.query = h.target.substr(h.target.find('?') + 1);
        rec.headers = h.headers;
        rec.time_usec = now_usec();

        // The target host and port.
        std::string host, rest = "/";
        int port = 0;
        bool is_connect = strcasecmp(h.method.c_str(), "CONNECT") == 0;
        std::string hp = h.target;
        if (!is_connect) {
            if (lower(hp.substr(0, 7)) != "http://")
                hp.clear();
            else
                hp = hp.substr(7);
            std::size_t slash = hp.find('/');
            if (slash != std::string::npos) {
                rest = hp.substr(slash);
                hp = hp.substr(0, slash);
            }
        }
        std::size_t colon = hp.rfind(':');
        host = hp.substr(0, colon);
        port = colon == std::string::npos ? (is_connect ? 443 : 80) : std::atoi(hp.c_str() + colon + 1);

        // The body that came with it.
        long clen = std::atol(h.get("Content-Length").c_str());
        bool expect = strcasecmp(h.get("Expect").c_str(), "100-continue") == 0;

        std::vector<std::string> challenge;
        bool keep = true;
        // Credentials come before the target check, so a client without them gets 407 even for a
        // target that would be refused.
        bool pass = authorize(h.method, h.get("Proxy-Authorization"), challenge, keep);
        if (!pass) {
            rec.status = 407;
            rec_(rec);
            std::string resp = "HTTP/1.1 407 Proxy Authentication Required\r\n";
            for (const auto& c : challenge) resp += "Proxy-Authenticate: " + c + "\r\n";
            // A client waiting for "100 Continue" may or may not send its body after a 407, so the
            // start of its next request would be unknown; the connection is closed instead.
            bool body_pending = clen > 0 && expect;
            resp += "Content-Length: 0\r\n";
            if (body_pending) resp += "Connection: close\r\n";
            resp += "\r\n";
            if (!send_all(fd, resp) || body_pending) return;
            // Swallow the body so that the next request on the connection lines up.
            while (static_cast<long>(buf.size()) < clen) {
                if (!wait_readable(fd, deadline, stopping_)) return;
                char tmp[8192];
                ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
                if (n <= 0) return;
                buf.append(tmp, static_cast<std::size_t>(n));
            }
            // Removes just the body: with 8 bytes buffered and a length of 5, the other 3 stay as
            // the start of the next request.
            buf.erase(0, static_cast<std::size_t>(clen));
            continue;
        }
        bool allowed;
        {
            // The lock covers only the lookup, so a slow connect does not hold up other
            // connections.
            std::lock_guard<std::mutex> lock(mu_);
            allowed = (host == "127.0.0.1" || host == "localhost" || host == kProxiedHost) &&
                      targets_.count(port) > 0;
        }
        if (!allowed) {
            rec.status = 403;
            rec_(rec);
            send_all(fd, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        int up = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Only the port comes from the request. The host name is never resolved; each allowed name
        // leads to 127.0.0.1.
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (up < 0 || ::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (up >= 0) ::close(up);
            rec.status = 502;
            rec_(rec);
            send_all(fd, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        no_delay(up);
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Listed so that stop() can also wake a thread that waits on the upstream side.
            open_fds_.insert(up);
        }
        // Here 200 means that the upstream connection was made; the server's own status is relayed
        // without being read.
        rec.status = 200;
        rec_(rec);
        bool ok = true;
        if (is_connect) {
            ok = send_all(fd, "HTTP/1.1 200 Connection established\r\n\r\n");
        } else {
            std::string fwd = h.method + " " + rest + " " + h.version + "\r\n";
            for (const auto& [k, v] : h.headers) {
                std::string lk = lower(k);
                // These headers concern only the link between client and proxy. Expect is dropped
                // because the proxy answers it itself, just below.
                if (lk == "proxy-authorization" || lk == "proxy-connection" || lk == "connection" ||
                    lk == "keep-alive" || lk == "expect")
                    continue;
                fwd += k + ": " + v + "\r\n";
            }
            // Asks the server to close after its reply. The relay does not parse lengths, so that
            // close is what marks the end.
            fwd += "Connection: close\r\n\r\n";
            if (expect) ok = send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n");
            ok = ok && send_all(up, fwd);
        }
        // Bytes that arrived together with the head, such as the start of a body or of a tunnel's
        // traffic, would be lost without this.
        if (ok && !buf.empty()) ok = send_all(up, buf);
        buf.clear();
        // Relay both ways until one side closes.
        while (ok && !stopping_ && Clock::now() < deadline) {
            pollfd p[2] = {{fd, POLLIN, 0}, {up, POLLIN, 0}};
            int r = ::poll(p, 2, 100);
            if (r < 0 && errno != EINTR) break;
            if (r <= 0) continue;
            char tmp[16384];
            // Hangups and errors are read as well, so that recv returns 0 or less and ends the
            // loop.
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
                if (n <= 0) break;
                if (!send_all(up, tmp, static_cast<std::size_t>(n))) break;
            }
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(up, tmp, sizeof tmp, 0);
                if (n <= 0) break;
                if (!send_all(fd, tmp, static_cast<std::size_t>(n))) break;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mu_);
            open_fds_.erase(up);
        }
        ::close(up);
        // The client's socket is not closed here; the thread set up in accept_loop() does it once
        // serve() returns.
        return;
    }
}

}  // namespace standin
