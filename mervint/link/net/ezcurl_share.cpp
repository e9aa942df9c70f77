// cezcurl: the caches that transfers share (open connections, TLS sessions,
// DNS answers), one set for each route: the proxy and the proxy login.
#include <cstdint>
#include <mutex>

#include "link/net/ezcurl.h"

// One libcurl share with a lock for each kind of data it holds: transfers
// may run on several threads at once. Made by the route table below, freed
// when the table and the last object holding it let it go; an object holds
// it until its handle is cleaned up, so the share is never freed under a
// handle.
struct ezshare {
    CURLSH* sh = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];

    ezshare() noexcept;
    ~ezshare();
    ezshare(const ezshare&) = delete;
    ezshare& operator=(const ezshare&) = delete;
};

namespace {

void lockshare(CURL*, curl_lock_data data, curl_lock_access, void* ctx) {
    if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<ezshare*>(ctx)->locks[data].lock();
}

void unlockshare(CURL*, curl_lock_data data, void* ctx) {
    if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<ezshare*>(ctx)->locks[data].unlock();
}

}  // namespace

ezshare::ezshare() noexcept {
    sh = curl_share_init();
    if (!sh) return;
    const bool ok = curl_share_setopt(sh, CURLSHOPT_LOCKFUNC, &lockshare) == CURLSHE_OK &&
                    curl_share_setopt(sh, CURLSHOPT_UNLOCKFUNC, &unlockshare) == CURLSHE_OK &&
                    curl_share_setopt(sh, CURLSHOPT_USERDATA, static_cast<void*>(this)) == CURLSHE_OK &&
                    curl_share_setopt(sh, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) == CURLSHE_OK &&
                    curl_share_setopt(sh, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK &&
                    curl_share_setopt(sh, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK;
    if (ok) return;
    curl_share_cleanup(sh);
    sh = nullptr;
}

// Closes the share's connections; no handle uses it any more.
ezshare::~ezshare() {
    if (sh) curl_share_cleanup(sh);
}

namespace {

// The routes of the process with their shares, the most recent kept. A
// route that no object holds makes room for a new one (its connections
// close); while every entry is held, a new route goes without a share.
constexpr int kRoutes = 8;

struct route {
    std::uint64_t key = 0;
    std::uint64_t used = 0;  // the table's clock at the last use; 0 for a free entry
    std::shared_ptr<ezshare> share;
};

struct routetable {
    std::mutex lock;
    route r[kRoutes];
    std::uint64_t clock = 0;

    std::shared_ptr<ezshare> get(std::uint64_t key) noexcept {
        std::lock_guard<std::mutex> g(lock);
        ++clock;
        route* spare = nullptr;
        for (route& e : r) {
            if (e.used && e.key == key) {
                e.used = clock;
                return e.share;
            }
            if (e.share && e.share.use_count() > 1) continue;
            if (!spare || e.used < spare->used) spare = &e;
        }
        if (!spare) return nullptr;
        std::shared_ptr<ezshare> s;
        try {
            s = std::make_shared<ezshare>();
        } catch (...) {
            return nullptr;
        }
        if (!s->sh) return nullptr;
        spare->share = s;  // an old route's share goes here, with its connections
        spare->key = key;
        spare->used = clock;
        return s;
    }
};

routetable& routes() noexcept {
    static routetable table;
    return table;
}

void mix(std::uint64_t& h, const char* text) noexcept {
    // FNV-1a, with the terminator, so "ab"+"c" and "a"+"bc" differ.
    for (const char* p = text;; ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 0x100000001b3ULL;
        if (!*p) break;
    }
}

}  // namespace

// libcurl keeps connections apart by host, port and proxy, but a tunnel
// through a proxy is not bound to the login that opened it: the route's key
// holds the proxy and the login as set on this handle.
int cezcurl::attachshare() noexcept {
    std::uint64_t key = 0xcbf29ce484222325ULL;
    mix(key, proxyset_ ? proxy : "");
    mix(key, loginset_ ? proxyuser : "");
    mix(key, loginset_ ? proxypass : "");
    std::shared_ptr<ezshare> s = routes().get(key);
    if (s == share_) return 0;
    // The handle leaves the old share before this object lets it go; when
    // libcurl refuses, the old one is kept, as the handle may still use it.
    if (curl_easy_setopt(curl, CURLOPT_SHARE, s ? s->sh : static_cast<CURLSH*>(nullptr)) != CURLE_OK)
        return -1;
    share_ = std::move(s);
    return 0;
}
