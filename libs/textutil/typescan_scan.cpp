// The typed value scanner engine.
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>

#include "textutil/escapes.h"
#include "textutil/typescan.h"

namespace {

inline bool inset(const char* set, char c) noexcept {
    if (!set || c == '\0') return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

inline const char* skipset(const char* p, const char* set) noexcept {
    if (!set || !*set) return p;
    if (!set[1]) {  // one character: the common blank-only case
        while (*p == set[0]) ++p;
        return p;
    }
    if (!set[2]) {  // two characters: the common blank-and-tab case
        while (*p && (*p == set[0] || *p == set[1])) ++p;
        return p;
    }
    while (inset(set, *p)) ++p;
    return p;
}

inline bool isdec(char c) noexcept { return c >= '0' && c <= '9'; }

// Digit values 0-35 by character; 99 for anything else.
struct DigitTable {
    unsigned char v[256];
    constexpr DigitTable() : v() {
        for (int c = 0; c < 256; ++c) {
            v[c] = 99;
            if (c >= '0' && c <= '9') v[c] = static_cast<unsigned char>(c - '0');
            if (c >= 'A' && c <= 'Z') v[c] = static_cast<unsigned char>(c - 'A' + 10);
            if (c >= 'a' && c <= 'z') v[c] = static_cast<unsigned char>(c - 'a' + 10);
        }
    }
};
constexpr DigitTable kDigits;

// The digit value of c in radix r (r <= 0: any up to 35), or -1.
inline int digit(char c, int r) noexcept {
    int v = kDigits.v[static_cast<unsigned char>(c)];
    return v < 36 && (v < r || r <= 0) ? v : -1;
}

inline char closer(char open) noexcept {
    switch (open) {
    case '\'': return '\'';
    case '"': return '"';
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return '\0';
    }
}

// Length of the escape that begins with the backslash at p (never steps over
// the terminator).
int escapelen(const char* p) noexcept {
    char c = p[1];
    switch (c) {
    case '\0': return 1;
    case 'a':
    case 'b':
    case 'e':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v': return 2;
    case '^': return p[2] ? 3 : 2;
    case 'x':
    case 'X':
        if (digit(p[2], 16) < 0) return 2;
        return digit(p[3], 16) < 0 ? 3 : 4;
    case '<':
    case '{': {
        const char* after = nullptr;
        if (chrnamescan(nullptr, p + 2, &after) >= 0 && after && *after == (c == '<' ? '>' : '}'))
            return static_cast<int>(after + 1 - p);
        return 2;
    }
    default: break;
    }
    if (c >= '0' && c <= '7') {
        int n = 1;
        while (n < 3 && p[1 + n] >= '0' && p[1 + n] <= '7') ++n;
        return 1 + n;
    }
    return 2;
}

// Accumulates digits of radix r (R: the radix known at compile time, 0 when
// it is not) into a value of type S (signed) or U (unsigned); stops at the
// first non-digit or before a digit that would leave the type's range.
// Returns where the digits stopped; *bits receives the value.
template <class S, int R>
const char* accum_signed(const char* p, int r, bool neg, std::uint64_t* bits) noexcept {
    using W = std::int64_t;
    if constexpr (R > 0) r = R;
    const W mx = std::numeric_limits<S>::max();
    const W mn = std::numeric_limits<S>::min();
    W v = 0;
    if (neg) {
        const W q = mn / r, rem = -(mn % r);
        for (int d; (d = digit(*p, r)) >= 0; ++p) {
            if (v < q || (v == q && d > rem)) break;
            v = v * r - d;
        }
    } else {
        const W q = mx / r, rem = mx % r;
        for (int d; (d = digit(*p, r)) >= 0; ++p) {
            if (v > q || (v == q && d > rem)) break;
            v = v * r + d;
        }
    }
    *bits = static_cast<std::uint64_t>(v);
    return p;
}

template <class U, int R>
const char* accum_unsigned(const char* p, int r, std::uint64_t* bits) noexcept {
    if constexpr (R > 0) r = R;
    const std::uint64_t ur = static_cast<unsigned>(r);
    const std::uint64_t mx = std::numeric_limits<U>::max();
    const std::uint64_t q = mx / ur, rem = mx % ur;
    std::uint64_t v = 0;
    for (int d; (d = digit(*p, r)) >= 0; ++p) {
        if (v > q || (v == q && static_cast<std::uint64_t>(d) > rem)) break;
        v = v * ur + static_cast<unsigned>(d);
    }
    *bits = v;
    return p;
}

template <int R>
const char* accum(const char* p, int r, bool issigned, bool neg, int width, std::uint64_t* bits) noexcept {
    if (issigned) {
        switch (width) {
        case 1: return accum_signed<std::int8_t, R>(p, r, neg, bits);
        case 2: return accum_signed<std::int16_t, R>(p, r, neg, bits);
        case 4: return accum_signed<std::int32_t, R>(p, r, neg, bits);
        default: return accum_signed<std::int64_t, R>(p, r, neg, bits);
        }
    }
    switch (width) {
    case 1: return accum_unsigned<std::uint8_t, R>(p, r, bits);
    case 2: return accum_unsigned<std::uint16_t, R>(p, r, bits);
    case 4: return accum_unsigned<std::uint32_t, R>(p, r, bits);
    default: return accum_unsigned<std::uint64_t, R>(p, r, bits);
    }
}

void store(void* slot, int width, std::uint64_t bits) noexcept {
    // Little-endian: the low `width` bytes hold the value of that width.
    std::memcpy(slot, &bits, static_cast<std::size_t>(width));
}

// The number attempt at start. Returns where the digits stopped, or null
// when no number stands there.
const char* scan_number(const char* start, bool issigned, int width, int signrule, int radix,
                        std::uint64_t* bits) noexcept {
    const char* p = start;
    bool neg = false;
    int r;
    if (radix > 0) {
        r = radix;
        if (*p == '+' && signrule && digit(p[1], r) >= 0) {
            ++p;
        } else if (*p == '-' && signrule && issigned && digit(p[1], r) >= 0) {
            ++p;
            neg = true;
        } else if (digit(*p, r) < 0) {
            return nullptr;
        }
    } else {
        char c1 = p[0] == '0' ? static_cast<char>(p[1] | 0x20) : '\0';
        if (c1 == 'b' && digit(p[2], 2) >= 0) {
            r = 2;
            p += 2;
        } else if (c1 == 'o' && digit(p[2], 8) >= 0) {
            r = 8;
            p += 2;
        } else if (c1 == 'd' && isdec(p[2])) {
            r = 10;
            p += 2;
        } else if (c1 == 'x' && digit(p[2], 16) >= 0) {
            r = 16;
            p += 2;
        } else if (*p == '+' && signrule && isdec(p[1])) {
            r = 10;
            ++p;
        } else if (*p == '-' && signrule && issigned && isdec(p[1])) {
            r = 10;
            ++p;
            neg = true;
        } else if (isdec(*p)) {
            r = 10;
        } else {
            return nullptr;
        }
    }
    // Decimal and hexadecimal get their own instances, with the limits
    // worked out at compile time.
    if (r == 10) return accum<10>(p, r, issigned, neg, width, bits);
    if (r == 16) return accum<16>(p, r, issigned, neg, width, bits);
    return accum<0>(p, r, issigned, neg, width, bits);
}

}  // namespace

int ctypescan(void* slot, int issigned, int width, const void* defval, scancounts* counts, const char* text,
              char** end, const char* lset, const char* tset, int minlen, int maxlen, int signrule, int radix,
              int quotemode, const char* quoteset) noexcept {
    std::uint64_t local = 0;
    scancounts lcounts;
    if (!slot) slot = &local;
    if (!counts) counts = &lcounts;
    if (!text) text = "";
    if (width <= 0) width = 4;
    const bool okwidth = width == 1 || width == 2 || width == 4 || width == 8;
    if (minlen > maxlen) {
        minlen = 0;
        maxlen = INT_MAX;
    }
    if (quotemode != kQuoteOk && quotemode != kQuoteMust) quotemode = kQuoteNone;
    if (okwidth) store(slot, width, 0);
    *counts = scancounts{0, 0, 0};

    const char* start = skipset(text, lset);
    counts->lead = static_cast<int>(start - text);
    const char* pos = start;
    bool ok = false;

    // An unsupported width cannot hold any value: fail without reading.
    if (okwidth && quotemode != kQuoteMust) {
        std::uint64_t bits = 0;
        const char* stop = scan_number(start, issigned != 0, width, signrule, radix, &bits);
        if (stop) {
            store(slot, width, bits);
            int len = static_cast<int>(stop - start);
            counts->len = len;
            if (len >= minlen && len < maxlen) {
                ok = true;
                pos = stop;
            }
        }
    }
    if (okwidth && !ok && quotemode != kQuoteNone) {
        const char* qs = (quoteset && *quoteset) ? quoteset : "'";
        if (inset(qs, *start)) {
            bool close[256] = {};
            for (const char* q = qs; *q; ++q) {
                char c = closer(*q);
                if (c) close[static_cast<unsigned char>(c)] = true;
            }
            const char* p = start + 1;
            while (*p && !close[static_cast<unsigned char>(*p)]) p += (*p == '\\') ? escapelen(p) : 1;
            if (*p) {
                ++p;
                int len = static_cast<int>(p - start);
                counts->len = len;
                ok = len >= minlen && len < maxlen;
                if (ok) store(slot, width, 0);
            }
            pos = p;  // after the constant, or the end of the text when unclosed
        }
    }

    const char* after = skipset(pos, tset);
    counts->trail = static_cast<int>(after - pos);
    if (!ok && defval && okwidth) std::memcpy(slot, defval, static_cast<std::size_t>(width));
    if (end) *end = const_cast<char*>(after);
    return ok ? 0 : -1;
}
