// What FindProxyForURL is asked (the host of an address) and what its
// answer means in WinHTTP's proxy form.
#include <cstdlib>
#include <string>

#include "winhttp/pac.h"

namespace win32 {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_word(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (upper(a[i]) != b[i]) return false;
    return i == a.size() && !b[i];
}

// The keywords of an answer's entries: the form each proxy takes and its
// default port.
struct kind {
    const char* word;
    const char* prefix;
    int port;
};
constexpr kind kKinds[] = {
    {"PROXY", "", 80},
    {"HTTP", "", 80},
    {"HTTPS", "https://", 443},
    {"SOCKS", "socks4://", 1080},
    {"SOCKS4", "socks4://", 1080},
    {"SOCKS5", "socks5://", 1080},
};

// "host", "host:port" or "[v6]:port" into "host:port" with the default
// port; "" for a malformed text.
std::string host_port(const std::string& text, int port) {
    std::string host = text;
    std::string tail;
    if (!host.empty() && host[0] == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return std::string();
        tail = host.substr(close + 1);
        host = host.substr(0, close + 1);
    } else {
        std::size_t colon = host.find(':');
        if (colon != std::string::npos) {
            tail = host.substr(colon);
            host = host.substr(0, colon);
        }
    }
    if (host.empty()) return std::string();
    for (char c : host)
        if (blank(c) || c == '/' || c == '@' || c == ';') return std::string();
    if (!tail.empty()) {
        if (tail[0] != ':' || tail.size() < 2 || tail.size() > 6) return std::string();
        long n = 0;
        for (std::size_t i = 1; i < tail.size(); ++i) {
            if (tail[i] < '0' || tail[i] > '9') return std::string();
            n = n * 10 + (tail[i] - '0');
        }
        if (n < 1 || n > 65535) return std::string();
        port = static_cast<int>(n);
    }
    return host + ":" + std::to_string(port);
}

}  // namespace

std::string pac_host(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    std::size_t colon = authority.find(':');
    return colon == std::string::npos ? authority : authority.substr(0, colon);
}

bool pac_winhttp_list(const std::string& answer, std::string* list) {
    list->clear();
    bool usable = false;
    std::size_t pos = 0;
    while (pos <= answer.size()) {
        std::size_t end = answer.find(';', pos);
        if (end == std::string::npos) end = answer.size();
        std::string entry = answer.substr(pos, end - pos);
        pos = end + 1;
        std::size_t b = 0;
        while (b < entry.size() && blank(entry[b])) ++b;
        std::size_t w = b;
        while (w < entry.size() && !blank(entry[w])) ++w;
        const std::string word = entry.substr(b, w - b);
        std::size_t a = w;
        while (a < entry.size() && blank(entry[a])) ++a;
        std::size_t e = entry.size();
        while (e > a && blank(entry[e - 1])) --e;
        const std::string arg = entry.substr(a, e - a);
        if (same_word(word, "DIRECT") && arg.empty()) return true;  // later entries are never reached
        for (const kind& k : kKinds) {
            if (!same_word(word, k.word)) continue;
            std::string hp = host_port(arg, k.port);
            if (hp.empty()) break;
            if (!list->empty()) *list += ";";
            *list += k.prefix + hp;
            usable = true;
            break;
        }
    }
    return usable;
}

}  // namespace win32
