// Proxy texts: host and port out of the forms the desktops and the
// environment use, WinHTTP's answer form and bypass lists.
#include <mutex>
#include <set>
#include <string>

#include "winhttp/proxy.h"

namespace win32::proxy_detail {
namespace {

// A text of blanks alone gives an empty one: b runs to the end and the second loop stops at it.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Accepts digits from 1 to 65535. The five-character cap keeps v at 99999 or less, so the sum
// cannot overflow; "0" and "65536" fail the last test.
bool valid_port(const std::string& p) {
    if (p.empty() || p.size() > 5) return false;
    long v = 0;
    for (char c : p) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 65535;
}

}  // namespace

std::string host_port(const std::string& text) {
    std::string t = trim(text);
    std::string port;
    // KDE writes "http://host 8080": the port after a blank.
    std::size_t blank = t.find_first_of(" \t");
    // A port found here wins over one after a colon, which is read only while port is empty.
    if (blank != std::string::npos) {
        port = trim(t.substr(blank + 1));
        t = t.substr(0, blank);
    }
    std::string scheme;
    std::size_t sep = t.find("://");
    if (sep != std::string::npos) {
        scheme = lower(t.substr(0, sep));
        t = t.substr(sep + 3);
    }
    // A SOCKS proxy cannot be answered in WinHTTP's form for http and https.
    if (scheme.compare(0, 5, "socks") == 0) return std::string();
    // The path goes first, so that an "@" inside it is not taken for the end of the credentials.
    std::size_t slash = t.find('/');
    if (slash != std::string::npos) t.resize(slash);
    // Credentials never leave this function: everything up to the last "@"
    // of the authority goes.
    std::size_t at = t.rfind('@');
    if (at != std::string::npos) t = t.substr(at + 1);
    std::string host;
    // An IPv6 address has colons of its own, so the brackets bound the host and stay in the
    // result; only a colon may follow them.
    if (!t.empty() && t[0] == '[') {
        std::size_t close = t.find(']');
        if (close == std::string::npos) return std::string();
        host = t.substr(0, close + 1);
        std::string rest = t.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::string();
            if (port.empty()) port = rest.substr(1);
        }
    } else {
        std::size_t colon = t.find(':');
        host = t.substr(0, colon);
        if (colon != std::string::npos && port.empty()) port = t.substr(colon + 1);
    }
    if (host.empty() || host == "[]") return std::string();
    // A missing port becomes 443 for https and 1080 for anything else, also without a scheme:
    // "proxy" gives "proxy:1080".
    if (port.empty()) port = scheme == "https" ? "443" : "1080";
    if (!valid_port(port)) return std::string();
    return host + ":" + port;
}

std::string winhttp_form(const std::string& http, const std::string& https) {
    if (http.empty() && https.empty()) return std::string();
    if (http == https) return http;
    if (https.empty()) return "http=" + http;
    if (http.empty()) return "https=" + https;
    return "http=" + http + ";https=" + https;
}

// Empty items vanish, so "a, b;;c" gives "a;b;c" with no separator at either end.
std::string bypass_list(const std::string& list) {
    std::string out, item;
    auto flush = [&] {
        if (!item.empty()) {
            if (!out.empty()) out += ';';
            out += item;
            item.clear();
        }
    };
    for (char c : list) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            flush();
        else
            item += c;
    }
    flush();
    return out;
}

bool bypass_all(const std::string& list) {
    // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    // The added separators let a lone "*" match at the ends of the list too, while "*.corp" does
    // not.
    std::string items = ";" + bypass_list(list) + ";";
#pragma GCC diagnostic pop
    return items.find(";*;") != std::string::npos;
}

namespace {
std::mutex g_seen_lock;
// Built on first use; callers hold g_seen_lock while they touch the set.
std::set<std::string>& seen() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

void reset_script_log() {
    std::lock_guard<std::mutex> g(g_seen_lock);
    seen().clear();
}

// insert tells whether the text was new, so test and recording are one step under the lock and
// only one of several threads gets true.
bool script_first_seen(const std::string& url) {
    std::lock_guard<std::mutex> g(g_seen_lock);
    return seen().insert(url).second;
}

}  // namespace win32::proxy_detail
