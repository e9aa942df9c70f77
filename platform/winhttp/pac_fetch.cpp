// Reading a proxy auto-config script: libcurl for http and https (no proxy,
// redirects kept to http and https, the system's certificate store), the
// file itself for file:// addresses and plain paths.
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "win32/clock.h"
#include "win32/files.h"
#include "winhttp/pac.h"

namespace win32 {
namespace {

struct sink {
    std::string* text;
    std::size_t most;
    bool over = false;
};

std::size_t take(char* data, std::size_t size, std::size_t n, void* user) {
    auto* s = static_cast<sink*>(user);
    const std::size_t bytes = size * n;
    if (s->text->size() + bytes > s->most) {
        s->over = true;
        return 0;  // ends the transfer
    }
    s->text->append(data, bytes);
    return bytes;
}

bool starts_with_nocase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool read_file(const std::string& path, const pac_limits& lim, std::string* text, std::string* why) {
    std::FILE* f = win32::fopen(path.c_str(), "rb");
    if (!f) {
        *why = "cannot open " + path;
        return false;
    }
    char buf[8192];
    std::size_t n;
    bool over = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (text->size() + n > lim.script_bytes) {
            over = true;
            break;
        }
        text->append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (over)
        *why = "longer than " + std::to_string(lim.script_bytes) + " bytes";
    else if (failed)
        *why = "cannot read " + path;
    return !over && !failed;
}

bool read_url(const std::string& url, const pac_limits& lim, std::string* text, std::string* why) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        *why = "no HTTP client";
        return false;
    }
    sink s{text, lim.script_bytes};
    char err[CURL_ERROR_SIZE] = "";
    const long total = lim.fetch_ms > 0 ? lim.fetch_ms : 1;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // the script is never read through a proxy
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, total < 10000 ? total : 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.script_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &take);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (s.over || rc == CURLE_FILESIZE_EXCEEDED) {
        *why = "longer than " + std::to_string(lim.script_bytes) + " bytes";
        return false;
    }
    if (rc != CURLE_OK) {
        *why = err[0] ? err : curl_easy_strerror(rc);
        return false;
    }
    if (status >= 400) {
        *why = "HTTP status " + std::to_string(status);
        return false;
    }
    return true;
}

// Read scripts by address.
struct kept {
    bool ok = false;
    std::string text;  // the script, or why it could not be read
    std::int64_t until_usec = 0;
};
std::mutex store_mu;
std::map<std::string, kept> store;

constexpr std::int64_t kKeepUsec = 300 * 1000000LL;
constexpr std::int64_t kKeepFailureUsec = 30 * 1000000LL;

}  // namespace

bool pac_fetch(const std::string& url, const pac_limits& lim, std::string* text, std::string* why) noexcept {
    try {
        text->clear();
        why->clear();
        if (url.empty()) {
            *why = "no address";
            return false;
        }
        if (starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://"))
            return read_url(url, lim, text, why);
        if (starts_with_nocase(url, "file://")) {
            std::string path = url.substr(7);
            if (starts_with_nocase(path, "localhost/")) path.erase(0, 9);
            if (path.empty() || path[0] != '/') {
                *why = "not a local file: " + url;
                return false;
            }
            return read_file(path, lim, text, why);
        }
        if (url.find("://") != std::string::npos) {
            *why = "not an http, https or file address";
            return false;
        }
        return read_file(url, lim, text, why);
    } catch (...) {
        *why = "out of memory";
        return false;
    }
}

bool pac_script(const std::string& url, const pac_limits& lim, std::string* text, std::string* why) noexcept {
    try {
        const std::int64_t now = monotonic_usec();
        {
            std::lock_guard<std::mutex> lock(store_mu);
            auto it = store.find(url);
            if (it != store.end() && it->second.until_usec > now) {
                text->clear();
                why->clear();
                *(it->second.ok ? text : why) = it->second.text;
                return it->second.ok;
            }
        }
        const bool ok = pac_fetch(url, lim, text, why);
        std::lock_guard<std::mutex> lock(store_mu);
        kept& k = store[url];
        k.ok = ok;
        k.text = ok ? *text : *why;
        k.until_usec = monotonic_usec() + (ok ? kKeepUsec : kKeepFailureUsec);
        return ok;
    } catch (...) {
        *why = "out of memory";
        return false;
    }
}

void pac_forget() noexcept {
    std::lock_guard<std::mutex> lock(store_mu);
    store.clear();
}

}  // namespace win32
