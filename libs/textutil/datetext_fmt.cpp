// The date picture formatter.
#include "textutil/datetext.h"

#include "textutil/clocale.h"
#include "textutil/dates.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Output with an optional limit of size-1 characters; `cut` records that
// something did not fit.
struct Out {
    char* buf;
    long limit;  // characters allowed; negative: none
    long len = 0;
    bool cut = false;

    void put(const char* s, size_t n) noexcept {
        if (limit >= 0 && len + static_cast<long>(n) > limit) {
            n = static_cast<size_t>(limit - len);
            cut = true;
        }
        std::memcpy(buf + len, s, n);
        len += static_cast<long>(n);
    }
    void put(const char* s) noexcept { put(s, std::strlen(s)); }
    void putc(char c) noexcept { put(&c, 1); }
    // Zero- or blank-padded decimal of a small non-negative value.
    void num(long long v, int width, char pad) noexcept {
        char tmp[24];
        int n = 0;
        const bool neg = v < 0;
        unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        char out[48];
        int k = 0;
        const int digits = n + (neg ? 1 : 0);
        if (pad == ' ')
            for (int i = digits; i < width; ++i) out[k++] = ' ';
        if (neg) out[k++] = '-';
        if (pad == '0')
            for (int i = digits; i < width; ++i) out[k++] = '0';
        while (n) out[k++] = tmp[--n];
        put(out, static_cast<size_t>(k));
    }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Prints one value with a format rebuilt from the picture's flags.
void flagged(Out& o, const char* flags, size_t nflags, bool numeric, long long v,
             const char* s) noexcept {
    char fmt[48];
    if (nflags > 32) nflags = 32;
    fmt[0] = '%';
    std::memcpy(fmt + 1, flags, nflags);
    std::strcpy(fmt + 1 + nflags, numeric ? "lld" : "s");
    char work[20000];
    int n = numeric ? tu::snprintf_c(work, sizeof work, fmt, v)
                    : tu::snprintf_c(work, sizeof work, fmt, s);
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof work)) n = sizeof work - 1;
    o.put(work, static_cast<size_t>(n));
}
#pragma GCC diagnostic pop

}  // namespace

int dtfmt(char* buf, int size, const char* picture, int y, int m, int d, int h, int mi,
          int s) noexcept {
    if (!buf) return 0;
    if (size == 0) return 0;
    Out o{buf, size < 0 ? -1L : static_cast<long>(size) - 1};
    const char* p = picture ? picture : "";
    const int h12 = h > 12 ? h - 12 : h;
    const char* mark = h > 11 ? "PM" : "AM";
    while (*p && !o.cut) {
        if (*p != '%') {
            const char* q = p;
            while (*q && *q != '%') ++q;
            o.put(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        ++p;
        const char* flags = p;
        while (*p && std::strchr("0123456789#-+.'", *p)) ++p;
        const size_t nf = static_cast<size_t>(p - flags);
        const char c = *p;
        if (!c) {
            o.putc('%');
            o.put(flags, nf);
            break;
        }
        ++p;
        // Numeric conversions: value, width, pad.
        long long v = 0;
        int w = 0;
        char pad = '0';
        bool numeric = true;
        const char* text = nullptr;
        char tmp[128];
        switch (c) {
            case 'C': v = y / 100, w = 2; break;
            case 'd': v = d, w = 2; break;
            case 'e': v = d, w = 2, pad = ' '; break;
            case 'H': v = h, w = 2; break;
            case 'I': v = h12, w = 2; break;
            case 'j': v = doy3(y, m, d), w = 3; break;
            case 'k': v = h, w = 2, pad = ' '; break;
            case 'l': v = h % 12, w = 2, pad = ' '; break;
            case 'M': v = mi, w = 2; break;
            case 'm': v = m, w = 2; break;
            case 'S': v = s, w = 2; break;
            // Seconds since 1970 in 64 bits: dates after 2038-01-19 do not
            // fit in an int.
            case 's':
                v = (static_cast<long long>(daynum3(y, m, d)) - 79258) * 86400 +
                    static_cast<long long>(h) * 3600 + mi * 60LL + s;
                w = 0;
                break;
            case 'U': case 'V': v = -1, w = 2; break;
            case 'u': {
                const int wd = weekday3(y, m, d);
                v = wd == 0 ? 7 : wd;
                w = 0;
                break;
            }
            case 'W': v = doy3(y, m, d) / 7, w = 2; break;
            case 'w': v = weekday3(y, m, d), w = 0; break;
            case 'Y': v = y, w = 4; break;
            case 'y': v = y % 100, w = 2; break;
            default: numeric = false; break;
        }
        if (numeric) {
            if (nf)
                flagged(o, flags, nf, true, v, nullptr);
            else
                o.num(v, w, pad);
            continue;
        }
        const char* mab = monthab(m);
        switch (c) {
            case '%': text = "%"; break;
            case 'A': text = wdayname(weekday3(y, m, d)); break;
            case 'a': text = wdayab(weekday3(y, m, d)); break;
            case 'B': text = monthname(m); break;
            case 'b': case 'h': text = mab; break;
            case 'c':
                tu::snprintf_c(tmp, sizeof tmp, "%02d-%3.3s-%04d %02d:%02d %s", d, mab ? mab : "",
                               y, h12, mi, mark);
                text = tmp;
                break;
            case 'D':
                tu::snprintf_c(tmp, sizeof tmp, "%02d/%02d/%02d", m, d, y % 100);
                text = tmp;
                break;
            case 'F':
                tu::snprintf_c(tmp, sizeof tmp, "%04d-%02d-%02d", y, m, d);
                text = tmp;
                break;
            case 'n': text = "\n"; break;
            case 't': text = "\t"; break;
            case 'P': text = h > 11 ? "pm" : "am"; break;
            case 'p': text = mark; break;
            case 'R':
                tu::snprintf_c(tmp, sizeof tmp, "%02d:%02d", h, mi);
                text = tmp;
                break;
            case 'r':
                tu::snprintf_c(tmp, sizeof tmp, "%02d:%02d:%02d %s", h12, mi, s, mark);
                text = tmp;
                break;
            case 'T':
                tu::snprintf_c(tmp, sizeof tmp, "%02d:%02d:%02d", h, mi, s);
                text = tmp;
                break;
            case 'X':
                tu::snprintf_c(tmp, sizeof tmp, "%02d:%02d %s", h12, mi, mark);
                text = tmp;
                break;
            case 'x':
                tu::snprintf_c(tmp, sizeof tmp, "%02d-%3.3s-%04d", d, mab ? mab : "", y);
                text = tmp;
                break;
            case 'Z': {
                const char* tz = std::getenv("TZ");
                size_t n = tz ? std::strcspn(tz, "-+0123456789:.") : 0;
                if (n >= sizeof tmp) n = sizeof tmp - 1;
                if (n) std::memcpy(tmp, tz, n);
                tmp[n] = 0;
                text = tmp;
                break;
            }
            default:
                o.putc('%');
                o.put(flags, nf);
                o.putc(c);
                continue;
        }
        if (!text) text = "";
        if (nf)
            flagged(o, flags, nf, false, 0, text);
        else
            o.put(text);
    }
    buf[o.len] = 0;
    return o.cut ? 0 : static_cast<int>(o.len);
}

char* datefmt(char* buf, const char* picture, int y, int m, int d) noexcept {
    dtfmt(buf, -1, picture, y, m, d, 0, 0, 0);
    return buf;
}
char* dtfmtall(char* buf, const char* picture, int y, int m, int d, int h, int mi,
               int s) noexcept {
    dtfmt(buf, -1, picture, y, m, d, h, mi, s);
    return buf;
}
