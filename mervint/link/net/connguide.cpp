// Connection profile texts: the option reader, the two writers and the
// password-free log renderings.
#include "link/net/connguide.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace mx::link {

namespace {

// The options of a profile text, with where each value goes: a text field
// of the record, or a decimal number.
struct option {
    const char* keyword;
    std::size_t offset;  // of the field in connprofile
    int size;            // text width; 0 for a number
};

constexpr option kOptions[] = {
    {"-profile", offsetof(connprofile, profile), sizeof connprofile::profile},
    {"-type", offsetof(connprofile, type), sizeof connprofile::type},
    {"-ip", offsetof(connprofile, ip), sizeof connprofile::ip},
    {"-port", offsetof(connprofile, port), 0},
    {"-script", offsetof(connprofile, script), sizeof connprofile::script},
    {"-auth", offsetof(connprofile, auth), 0},
    {"-proxyauthtype", offsetof(connprofile, proxyauthtype), sizeof connprofile::proxyauthtype},
    {"-uname", offsetof(connprofile, uname), sizeof connprofile::uname},
    {"-upass", offsetof(connprofile, upass), sizeof connprofile::upass},
};

// Bounded appending into a caller's buffer, always terminated.
struct out {
    char* dst;
    int size;
    int used = 0;

    void add(const char* s, std::size_t n) noexcept {
        if (!dst || size <= 0) return;
        std::size_t room = static_cast<std::size_t>(size - 1 - used);
        if (n > room) n = room;
        std::memcpy(dst + used, s, n);
        used += static_cast<int>(n);
        dst[used] = '\0';
    }
    void add(const char* s) noexcept { add(s, std::strlen(s)); }
};

bool at(const char* p, const char* word) noexcept { return std::strncmp(p, word, std::strlen(word)) == 0; }

// The field after a keyword, from p: where its characters start and end,
// and the position behind it (its closer).
struct span {
    const char* from;
    const char* to;
    const char* next;
};

span fieldafter(const char* p) noexcept {
    char* cur = const_cast<char*>(p);
    const char* fs = nullptr;
    int fl = 0;
    scanfieldpos(&fs, &fl, &cur);
    return {fs, fs + fl, cur};
}

// Copies text to o, and for every occurrence of keyword lets `body` write
// the field's characters (the keyword, blanks and brackets copied as they
// stand).
template <class Body>
void rewritefields(out& o, const char* text, const char* keyword, Body body) noexcept {
    if (!text) return;
    const std::size_t kw = std::strlen(keyword);
    const char* p = text;
    while (*p) {
        if (!at(p, keyword)) {
            o.add(p, 1);
            ++p;
            continue;
        }
        span f = fieldafter(p + kw);
        o.add(p, static_cast<std::size_t>(f.from - p));
        body(f);
        o.add(f.to, static_cast<std::size_t>(f.next - f.to));
        p = f.next;
    }
}

}  // namespace

void readprofile(connprofile* p, const char* text) noexcept {
    if (!p) return;
    *p = connprofile{};
    cparse c;
    c.set(text);
    char num[64];
    while (c.more()) {
        bool found = false;
        for (const option& o : kOptions) {
            if (!c.key(o.keyword)) continue;
            char* field = reinterpret_cast<char*>(p) + o.offset;
            if (o.size > 0) {
                c.field(field, o.size);
            } else {
                c.field(num);
                std::int32_t v = strint(num, nullptr, 10);
                std::memcpy(field, &v, sizeof v);
            }
            found = true;
            break;
        }
        if (!found) c.step();
    }
}

char* storedform(char* dst, int size, const connprofile& p, const char* method) noexcept {
    if (!dst || size <= 0) return dst;
    std::snprintf(dst, static_cast<std::size_t>(size),
                  "-type{%s} -ip{%s} -port{%d} -script{%s} -auth{%d} -proxyauthtype{%s}", p.type, p.ip,
                  static_cast<int>(p.port), p.script, static_cast<int>(p.auth), method ? method : "");
    return dst;
}

char* guideform(char* dst, int size, const connprofile& p, const char* method) noexcept {
    if (!dst || size <= 0) return dst;
    std::snprintf(dst, static_cast<std::size_t>(size),
                  "-profile{%s} -type{%s} -ip{%s} -port{%d}"
                  "-script{%s} -auth{%d} -proxyauthtype{%s} -uname{%s} -upass{%s}",
                  p.profile, p.type, p.ip, static_cast<int>(p.port), p.script, static_cast<int>(p.auth),
                  method ? method : "", p.uname, p.upass);
    return dst;
}

char* maskprofile(char* dst, int size, const char* text) noexcept {
    out o{dst, size};
    o.add("", 0);
    rewritefields(o, text, "-upass", [&](const span&) { o.add(kMask); });
    return dst;
}

char* maskform(char* dst, int size, const char* text) noexcept {
    out o{dst, size};
    o.add("", 0);
    rewritefields(o, text, "-formvar", [&](const span& f) {
        // kind|name|value: the name between the first two bars.
        const char* bar1 =
            static_cast<const char*>(std::memchr(f.from, '|', static_cast<std::size_t>(f.to - f.from)));
        const char* bar2 = bar1 ? static_cast<const char*>(
                                      std::memchr(bar1 + 1, '|', static_cast<std::size_t>(f.to - bar1 - 1)))
                                : nullptr;
        if (bar2) {
            char name[64];
            std::size_t n = static_cast<std::size_t>(bar2 - bar1 - 1);
            if (n < sizeof name) {
                std::memcpy(name, bar1 + 1, n);
                name[n] = '\0';
                strtrimlr(name, name, " \t\r\n");
                if (strieq(name, "password")) {
                    o.add(f.from, static_cast<std::size_t>(bar2 + 1 - f.from));
                    o.add(kMask);
                    return;
                }
            }
        }
        o.add(f.from, static_cast<std::size_t>(f.to - f.from));
    });
    return dst;
}

}  // namespace mx::link
