// Deployment values: the [Server] section of the machine settings file.
#include "settings/deploy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/ini.h"

namespace settings {

namespace {

// Loads deployment values from the [Server] section and checks each one before it replaces what
// the caller's structure holds. readdeploy reads a key, passes it to the address or host checks,
// and copies it only on success; a refused value is logged and counted, and the old one stays.
// Addresses must use https, except that plain http is allowed to a loopback host. The address
// builders at the end put the stored scheme, host and port together again.
constexpr const char* ksection = "Server";

bool hexdigit(char c) noexcept { return tu::isdigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A port of 1 to 65535 in decimal digits; -1 otherwise.
int readport(const char* s, int len) noexcept {
    // Five digits at most keep v under 100000, so the sum cannot overflow. Leading zeros pass:
    // "00080" is port 80.
    if (len < 1 || len > 5) return -1;
    int v = 0;
    for (int i = 0; i < len; ++i) {
        if (!tu::isdigit(s[i])) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v >= 1 && v <= 65535 ? v : -1;
}

// host[:port] of len characters into host and port; false when refused.
bool readhostport(const char* s, int len, char* host, int hsize, int* port) noexcept {
    // Nothing to read (a negative length would send the searches below
    // far past the text).
    if (!s || len <= 0) return false;
    int hlen = len;
    const char* colon = nullptr;
    // A bracketed host has colons of its own, so the port's colon is looked for only after the
    // "]". In "[::1]:8080" the bracket closes at index 4, hlen is 5 and s[5] is the colon.
    if (len > 0 && s[0] == '[') {
        const char* close = static_cast<const char*>(std::memchr(s, ']', static_cast<std::size_t>(len)));
        if (!close) return false;
        hlen = static_cast<int>(close - s) + 1;
        if (hlen < len) {
            if (s[hlen] != ':') return false;
            colon = s + hlen;
        }
    } else if (const void* c = std::memchr(s, ':', static_cast<std::size_t>(len))) {
        colon = static_cast<const char*>(c);
        // The host ends at the first colon. With "a:1:2" the port text is "1:2", which readport
        // refuses.
        hlen = static_cast<int>(colon - s);
    }
    // Refuses an empty host, as in ":80", and one that leaves no room for the terminator.
    if (hlen <= 0 || hlen >= hsize) return false;
    char h[cdeploy::khost + 8];
    if (hlen >= static_cast<int>(sizeof h)) return false;
    // The host is not terminated inside s, and deployhost needs a terminated string.
    std::memcpy(h, s, static_cast<std::size_t>(hlen));
    h[hlen] = 0;
    if (!deployhost(h)) return false;
    int p = 0;
    if (colon) {
        // A colon with nothing after it gives length 0 and is refused. Port 0 therefore means that
        // no port was written.
        p = readport(colon + 1, static_cast<int>(s + len - colon - 1));
        if (p < 0) return false;
    }
    // The outputs are set only after all checks, so a refusal leaves them untouched.
    if (host) strncpyz(host, h, hsize);
    if (port) *port = p;
    return true;
}

// Reads one key; empty when absent.
void readkey(char* buf, int size, const char* key, const char* path) noexcept {
    // An absent key and an empty one both give "", which readdeploy takes as nothing to change.
    GetPrivateProfileString(ksection, key, "", buf, static_cast<DWORD>(size), path);
    strtrimlr(buf, buf, " \t");
}

void refused(const char* key, const char* value, const char* kept) noexcept {
    ::dlog("readdeploy(): [Server] %s=%s refused, keeping %s", key, value, kept);
}

}  // namespace

int deployhost(const char* host) noexcept {
    if (!host || !*host) return 0;
    const std::size_t n = std::strlen(host);
    if (host[0] == '[') {
        // The shortest form that passes is "[::]", four characters. Inside the brackets only the
        // characters and the number of colons are checked, not the full IPv6 grammar.
        if (n < 4 || host[n - 1] != ']') return 0;
        int colons = 0;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const char c = host[i];
            if (c == ':')
                ++colons;
            else if (!hexdigit(c) && c != '.')
                return 0;
        }
        return colons >= 2 ? 1 : 0;
    }
    if (host[0] == '-' || host[0] == '.') return 0;
    for (const char* p = host; *p; ++p)
        if (!tu::isalnum(*p) && *p != '.' && *p != '-') return 0;
    return 1;
}

int loopbackhost(const char* host) noexcept {
    if (!host) return 0;
    // Compared as exact text, so other spellings of this address and the name "localhost" do not
    // count as loopback.
    if (std::strcmp(host, "[::1]") == 0) return 1;
    if (std::strncmp(host, "127.", 4) != 0) return 0;
    int parts = 2;  // "127" and the part after its dot
    for (const char* p = host + 4; *p; ++p) {
        if (*p == '.')
            ++parts;
        else if (!tu::isdigit(*p))
            return 0;
    }
    // Starting from 2, two more dots bring the count to 4. The short form "127.1" stays at 2 and
    // is not accepted.
    return parts == 4 ? 1 : 0;
}

int parseaddress(const char* url, char* scheme, int ssize, char* host, int hsize, int* port,
                 const char** path) noexcept {
    if (!url) return -1;
    const char* sep = std::strstr(url, "://");
    if (!sep) return -1;
    const int slen = static_cast<int>(sep - url);
    char s[8] = {};
    // The limit also keeps the loop below inside s, whose zero fill supplies the terminator.
    if (slen < 4 || slen > 5) return -1;
    for (int i = 0; i < slen; ++i) s[i] = static_cast<char>(tu::tolower(url[i]));
    const bool https = std::strcmp(s, "https") == 0;
    if (!https && std::strcmp(s, "http") != 0) return -1;
    const char* auth = sep + 3;
    // Host and port end at the first "/", "?" or "#", or at the end of the text.
    const int alen = static_cast<int>(std::strcspn(auth, "/?#"));
    char h[cdeploy::khost + 8];
    int p = 0;
    // An address with a user part is refused, so what stands before an "@" cannot be mistaken for
    // the host.
    if (std::memchr(auth, '@', static_cast<std::size_t>(alen))) return -1;
    if (!readhostport(auth, alen, h, static_cast<int>(sizeof h), &p)) return -1;
    if (!https && !loopbackhost(h)) return -1;
    const char* rest = auth + alen;
    // The host characters were checked already; this covers the rest and refuses blanks, control
    // characters, non-ASCII bytes, quotes, backslashes and angle brackets.
    for (const char* q = rest; *q; ++q) {
        const unsigned char c = static_cast<unsigned char>(*q);
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return -1;
    }
    if (scheme) strncpyz(scheme, s, ssize);
    if (host) strncpyz(host, h, hsize);
    if (port) *port = p;
    // path points into url and is valid only as long as that text is.
    if (path) *path = rest;
    return 0;
}

int secureaddress(char* dst, int size, const char* url) noexcept {
    if (!dst || size <= 0) return -1;
    // Any later failure leaves dst empty. For the same reason url must not be the same buffer as
    // dst.
    dst[0] = 0;
    if (!url) return -1;
    char work[cdeploy::kurl + 8];
    if (std::strlen(url) >= sizeof work - 1) return -1;
    char host[cdeploy::khost + 8];
    // An http address that already parses, meaning one to a loopback host, stays as it is; other
    // http addresses are rewritten to https with host, port and path unchanged.
    if (stricmpn(url, "http://", 7) == 0 &&
        parseaddress(url, nullptr, 0, host, static_cast<int>(sizeof host), nullptr, nullptr) != 0) {
        std::snprintf(work, sizeof work, "https://%s", url + 7);
    } else {
        strncpyz(work, url);
    }
    // Checks the final text, so an address that failed above for some reason other than its scheme
    // is refused here.
    if (parseaddress(work, nullptr, 0, nullptr, 0, nullptr, nullptr) != 0) return -1;
    // Refused rather than cut, since a shortened address could lead somewhere else.
    if (static_cast<int>(std::strlen(work)) >= size) return -1;
    strncpyz(dst, work, size);
    return 0;
}

char* cdeploy::workerurl(char* dst, int size) const noexcept {
    if (!dst || size <= 0) return dst;
    // Port 0 means none was given, and the scheme's own default then applies.
    if (apport > 0)
        std::snprintf(dst, static_cast<std::size_t>(size), "%s://%s:%d%s", apscheme, aphost, apport,
                      kworkerpath);
    else
        std::snprintf(dst, static_cast<std::size_t>(size), "%s://%s%s", apscheme, aphost, kworkerpath);
    return dst;
}

char* cdeploy::accesspoint(char* dst, int size) const noexcept {
    if (!dst || size <= 0) return dst;
    if (apport > 0)
        std::snprintf(dst, static_cast<std::size_t>(size), "%s://%s:%d/", apscheme, aphost, apport);
    else
        std::snprintf(dst, static_cast<std::size_t>(size), "%s://%s/", apscheme, aphost);
    return dst;
}

// out must already hold its defaults, because absent and refused keys leave them in place. Answers
// -1 without a path, otherwise the number of refused values, so 0 also covers a file with none of
// the keys.
int readdeploy(cdeploy& out, const char* path) noexcept {
    if (!path || !*path) return -1;
    int refusals = 0;
    char v[cdeploy::kurl + 8];

    readkey(v, static_cast<int>(sizeof v), "AccessPoint", path);
    if (v[0]) {
        char scheme[8], host[cdeploy::khost];
        int port = 0;
        const char* rest = nullptr;
        if (parseaddress(v, scheme, sizeof scheme, host, sizeof host, &port, &rest) == 0 &&
            (!*rest || std::strcmp(rest, "/") == 0)) {
            strncpyz(out.apscheme, scheme);
            strncpyz(out.aphost, host);
            out.apport = port;
        } else {
            refused("AccessPoint", v, out.aphost);
            ++refusals;
        }
    }

    readkey(v, static_cast<int>(sizeof v), "ProbeSites", path);
    if (v[0]) {
        const char* p = v;
        // Items go by position: a refused or empty item keeps the old probe at that index and
        // counts as a refusal, and a short list leaves the later probes alone.
        for (int i = 0; i < cdeploy::kprobes && *p; ++i) {
            const int len = static_cast<int>(std::strcspn(p, ","));
            char item[cdeploy::khost + 8] = {};
            const int n = len < static_cast<int>(sizeof item) ? len : static_cast<int>(sizeof item) - 1;
            std::memcpy(item, p, static_cast<std::size_t>(n));
            item[n] = 0;
            strtrimlr(item, item, " \t");
            char host[cdeploy::khost];
            int port = 0;
            // An item too long for the buffer has len above n and is refused; its cut copy serves
            // only for the log.
            if (len == n &&
                readhostport(item, static_cast<int>(std::strlen(item)), host, sizeof host, &port)) {
                // The whole item is stored, port included; host and port were split off only to
                // check them.
                strncpyz(out.probes[i], item);
            } else {
                refused("ProbeSites", item, out.probes[i]);
                ++refusals;
            }
            p += len;
            if (*p == ',') ++p;
        }
    }

    const struct {
        const char* key;
        char* value;
    } addresses[] = {{"ArticleServer", out.articleserver}, {"HomePage", out.homepage}};
    for (const auto& a : addresses) {
        readkey(v, static_cast<int>(sizeof v), a.key, path);
        if (!v[0]) continue;
        // The length is tested first so that strncpyz never stores a shortened address.
        if (std::strlen(v) < static_cast<std::size_t>(cdeploy::kurl) &&
            parseaddress(v, nullptr, 0, nullptr, 0, nullptr, nullptr) == 0) {
            strncpyz(a.value, v, cdeploy::kurl);
        } else {
            refused(a.key, v, a.value);
            ++refusals;
        }
    }

    readkey(v, static_cast<int>(sizeof v), "MakerDomain", path);
    if (v[0]) {
        // deployhost would allow a bracketed address, so that is excluded here. A port is refused
        // as well, since ":" is not a host character.
        if (std::strlen(v) < static_cast<std::size_t>(cdeploy::khost) && deployhost(v) && v[0] != '[') {
            strncpyz(out.makerdomain, v);
        } else {
            refused("MakerDomain", v, out.makerdomain[0] ? out.makerdomain : "none");
            ++refusals;
        }
    }

    readkey(v, static_cast<int>(sizeof v), "CAFile", path);
    if (v[0]) {
        // The file must pass the access check now; otherwise the previous path stays.
        if (std::strlen(v) < static_cast<std::size_t>(cdeploy::kurl) && win32::access(v, 4) == 0) {
            strncpyz(out.cafile, v);
        } else {
            refused("CAFile", v, out.cafile[0] ? out.cafile : "none");
            ++refusals;
        }
    }
    return refusals;
}

}  // namespace settings
