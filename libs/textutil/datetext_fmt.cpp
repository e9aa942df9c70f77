// The date picture formatter.
#include "textutil/datetext.h"

#include "textutil/clocale.h"
#include "textutil/dates.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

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
        if (v >= 0 && v < 10000 && width <= 4) {
            // The common fields: at most four digits and four places.
            const int x = static_cast<int>(v);
            const int digits = x < 10 ? 1 : x < 100 ? 2 : x < 1000 ? 3 : 4;
            char out[4];
            int k = 0;
            for (int i = digits; i < width; ++i) out[k++] = pad;
            for (int i = digits - 1, r = x; i >= 0; --i, r /= 10)
                out[k + i] = static_cast<char>('0' + r % 10);
            put(out, static_cast<size_t>(k + digits));
            return;
        }
        char tmp[24];
        int n = 0;
        const bool neg = v < 0;
        unsigned long long u =
            neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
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
// Prints one value with a format rebuilt from the picture's flags. A width
// or precision above twice the work buffer is cut to that, which prints the
// same characters (all but the first kWork - 1 are cut off, and the values
// are far shorter than kWork) without padding for ever.
void flagged(Out& o, const char* flags, size_t nflags, bool numeric, long long v, const char* s) noexcept {
    constexpr long kWork = 20000;
    char fmt[48];
    if (nflags > 32) nflags = 32;
    fmt[0] = '%';
    size_t k = 1;
    for (size_t i = 0; i < nflags;) {
        if (flags[i] < '1' || flags[i] > '9') {  // a flag, or a zero before a width
            fmt[k++] = flags[i++];
            continue;
        }
        long n = 0;
        for (; i < nflags && flags[i] >= '0' && flags[i] <= '9'; ++i)
            n = n < 2 * kWork ? n * 10 + (flags[i] - '0') : n;
        k += static_cast<size_t>(std::snprintf(fmt + k, 8, "%ld", n < 2 * kWork ? n : 2 * kWork));
    }
    std::strcpy(fmt + k, numeric ? "lld" : "s");
    char work[kWork];
    int n = numeric ? tu::snprintf_c(work, sizeof work, fmt, v) : tu::snprintf_c(work, sizeof work, fmt, s);
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof work)) n = sizeof work - 1;
    o.put(work, static_cast<size_t>(n));
}
#pragma GCC diagnostic pop

// The date and time being printed, with the values several conversions
// share.
struct When {
    int y, m, d, h, mi, s;
    int h12() const noexcept { return h > 12 ? h - 12 : h; }
    const char* mark() const noexcept { return h > 11 ? "PM" : "AM"; }
    const char* mab() const noexcept { return monthab(m); }
};

// Numeric conversions: the value (a field of the date, or worked out from
// it), printed with its width and pad unless the picture gives flags.
struct NumConv {
    char c;
    int width;
    char pad;
    int When::*field = nullptr;                          // the value is this field,
    long long (*value)(const When&) noexcept = nullptr;  // else this one's result
};

constexpr NumConv plain(char c, int width, char pad, int When::*field) noexcept {
    return NumConv{c, width, pad, field, nullptr};
}
constexpr NumConv worked(char c, int width, char pad, long long (*value)(const When&) noexcept) noexcept {
    return NumConv{c, width, pad, nullptr, value};
}

constexpr NumConv kNumConvs[] = {
    worked('C', 2, '0', [](const When& w) noexcept -> long long { return w.y / 100; }),  // century
    plain('d', 2, '0', &When::d),                                                        // day
    plain('e', 2, ' ', &When::d),                                                        // day, blank-padded
    plain('H', 2, '0', &When::h),                                                        // hour 0-24
    worked('I', 2, '0', [](const When& w) noexcept -> long long { return w.h12(); }),    // hour 1-12
    // The day of the year.
    worked('j', 3, '0', [](const When& w) noexcept -> long long { return doy3(w.y, w.m, w.d); }),
    plain('k', 2, ' ', &When::h),                                                       // hour, blank-padded
    worked('l', 2, ' ', [](const When& w) noexcept -> long long { return w.h % 12; }),  // hour 0-11
    plain('M', 2, '0', &When::mi),                                                      // minute
    plain('m', 2, '0', &When::m),                                                       // month
    plain('S', 2, '0', &When::s),                                                       // second
    // Seconds since 1970 in 64 bits: dates after 2038-01-19 do not fit in
    // an int.
    worked('s', 0, '0',
           [](const When& w) noexcept -> long long {
               return (static_cast<long long>(daynum3(w.y, w.m, w.d)) - 79258) * 86400 +
                      static_cast<long long>(w.h) * 3600 + w.mi * 60LL + w.s;
           }),
    worked('U', 2, '0', [](const When&) noexcept -> long long { return -1; }),  // not kept
    worked('V', 2, '0', [](const When&) noexcept -> long long { return -1; }),  // not kept
    worked('u', 0, '0',
           [](const When& w) noexcept -> long long {  // weekday 1-7, Monday 1
               const int wd = weekday3(w.y, w.m, w.d);
               return wd == 0 ? 7 : wd;
           }),
    worked('W', 2, '0', [](const When& w) noexcept -> long long { return doy3(w.y, w.m, w.d) / 7; }),  // week
    // The weekday 0-6, Sunday 0.
    worked('w', 0, '0', [](const When& w) noexcept -> long long { return weekday3(w.y, w.m, w.d); }),
    plain('Y', 4, '0', &When::y),                                                        // year
    worked('y', 2, '0', [](const When& w) noexcept -> long long { return w.y % 100; }),  // of the century
};

// Text conversions: the text (tmp is a 128-byte work area; null prints
// nothing).
struct TextConv {
    char c;
    const char* (*text)(const When&, char* tmp) noexcept;
};

constexpr int kTmp = 128;

constexpr TextConv kTextConvs[] = {
    {'%', [](const When&, char*) noexcept -> const char* { return "%"; }},
    {'A', [](const When& w, char*) noexcept { return wdayname(weekday3(w.y, w.m, w.d)); }},
    {'a', [](const When& w, char*) noexcept { return wdayab(weekday3(w.y, w.m, w.d)); }},
    {'B', [](const When& w, char*) noexcept { return monthname(w.m); }},
    {'b', [](const When& w, char*) noexcept { return w.mab(); }},
    {'h', [](const When& w, char*) noexcept { return w.mab(); }},
    {'c',
     [](const When& w, char* tmp) noexcept -> const char* {  // dd-Mon-yyyy hh:mm AM
         const char* mab = w.mab();
         tu::snprintf_c(tmp, kTmp, "%02d-%3.3s-%04d %02d:%02d %s", w.d, mab ? mab : "", w.y, w.h12(), w.mi,
                        w.mark());
         return tmp;
     }},
    {'D',
     [](const When& w, char* tmp) noexcept -> const char* {  // mm/dd/yy
         tu::snprintf_c(tmp, kTmp, "%02d/%02d/%02d", w.m, w.d, w.y % 100);
         return tmp;
     }},
    {'F',
     [](const When& w, char* tmp) noexcept -> const char* {  // yyyy-mm-dd
         tu::snprintf_c(tmp, kTmp, "%04d-%02d-%02d", w.y, w.m, w.d);
         return tmp;
     }},
    {'n', [](const When&, char*) noexcept -> const char* { return "\n"; }},
    {'t', [](const When&, char*) noexcept -> const char* { return "\t"; }},
    {'P', [](const When& w, char*) noexcept -> const char* { return w.h > 11 ? "pm" : "am"; }},
    {'p', [](const When& w, char*) noexcept { return w.mark(); }},
    {'R',
     [](const When& w, char* tmp) noexcept -> const char* {  // hh:mm
         tu::snprintf_c(tmp, kTmp, "%02d:%02d", w.h, w.mi);
         return tmp;
     }},
    {'r',
     [](const When& w, char* tmp) noexcept -> const char* {  // hh:mm:ss AM
         tu::snprintf_c(tmp, kTmp, "%02d:%02d:%02d %s", w.h12(), w.mi, w.s, w.mark());
         return tmp;
     }},
    {'T',
     [](const When& w, char* tmp) noexcept -> const char* {  // hh:mm:ss
         tu::snprintf_c(tmp, kTmp, "%02d:%02d:%02d", w.h, w.mi, w.s);
         return tmp;
     }},
    {'X',
     [](const When& w, char* tmp) noexcept -> const char* {  // hh:mm AM
         tu::snprintf_c(tmp, kTmp, "%02d:%02d %s", w.h12(), w.mi, w.mark());
         return tmp;
     }},
    {'x',
     [](const When& w, char* tmp) noexcept -> const char* {  // dd-Mon-yyyy
         const char* mab = w.mab();
         tu::snprintf_c(tmp, kTmp, "%02d-%3.3s-%04d", w.d, mab ? mab : "", w.y);
         return tmp;
     }},
    {'Z',
     [](const When&, char* tmp) noexcept -> const char* {  // the zone name of TZ
         const char* tz = std::getenv("TZ");
         size_t n = tz ? std::strcspn(tz, "-+0123456789:.") : 0;
         if (n >= kTmp) n = kTmp - 1;
         if (n) std::memcpy(tmp, tz, n);
         tmp[n] = 0;
         return tmp;
     }},
};

// Conversion letters to table entries (-1 none), derived from the tables.
struct ConvIndex {
    signed char num[128];
    signed char text[128];
};

constexpr ConvIndex kConvIndex = [] {
    ConvIndex x{};
    for (int c = 0; c < 128; ++c) x.num[c] = x.text[c] = -1;
    for (int i = 0; i < static_cast<int>(std::size(kNumConvs)); ++i)
        x.num[static_cast<unsigned char>(kNumConvs[i].c)] = static_cast<signed char>(i);
    for (int i = 0; i < static_cast<int>(std::size(kTextConvs)); ++i)
        x.text[static_cast<unsigned char>(kTextConvs[i].c)] = static_cast<signed char>(i);
    return x;
}();

// One conversion: c with the picture's flags. An unknown one is printed as
// it stands.
[[gnu::always_inline]] inline void convert(Out& o, const When& w, const char* flags, size_t nf,
                                           char c) noexcept {
    const unsigned char k = static_cast<unsigned char>(c);
    if (k < 128 && kConvIndex.num[k] >= 0) {
        const NumConv* n = &kNumConvs[kConvIndex.num[k]];
        const long long v = n->field ? w.*(n->field) : n->value(w);
        if (nf)
            flagged(o, flags, nf, true, v, nullptr);
        else
            o.num(v, n->width, n->pad);
        return;
    }
    if (k >= 128 || kConvIndex.text[k] < 0) {
        o.putc('%');
        o.put(flags, nf);
        o.putc(c);
        return;
    }
    char tmp[kTmp];
    const char* text = kTextConvs[kConvIndex.text[k]].text(w, tmp);
    if (!text) text = "";
    if (nf)
        flagged(o, flags, nf, false, 0, text);
    else
        o.put(text);
}

}  // namespace

int dtfmt(char* buf, int size, const char* picture, int y, int m, int d, int h, int mi, int s) noexcept {
    if (!buf) return 0;
    if (size == 0) return 0;
    Out o{buf, size < 0 ? -1L : static_cast<long>(size) - 1};
    const When w{y, m, d, h, mi, s};
    const char* p = picture ? picture : "";
    while (*p && !o.cut) {
        if (*p != '%') {  // plain text up to the next conversion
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
        if (!*p) {  // a conversion cut off by the end is printed as it stands
            o.putc('%');
            o.put(flags, nf);
            break;
        }
        convert(o, w, flags, nf, *p++);
    }
    buf[o.len] = 0;
    return o.cut ? 0 : static_cast<int>(o.len);
}

char* datefmt(char* buf, const char* picture, int y, int m, int d) noexcept {
    dtfmt(buf, -1, picture, y, m, d, 0, 0, 0);
    return buf;
}
char* dtfmtall(char* buf, const char* picture, int y, int m, int d, int h, int mi, int s) noexcept {
    dtfmt(buf, -1, picture, y, m, d, h, mi, s);
    return buf;
}
