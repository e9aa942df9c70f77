// Width-driven integer readers over the C library, and the 64-bit reader.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/escapes.h"
#include "textutil/numscan.h"

namespace {

inline bool okwidth(int w) noexcept { return w == 1 || w == 2 || w == 4 || w == 8; }

// Newer C libraries read a "0b" prefix in strtol; the readers follow the
// classic rule, where "0b1" is the number 0 ending at the b. Returns the
// position after that 0 when the rule applies, else null.
const char* binary_prefix(const char* text, int radix) noexcept {
    if (radix != 0 && radix != 2) return nullptr;
    const char* p = text;
    while (tu::isspace(*p)) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) return p + 1;
    return nullptr;
}

// strtol of a 32-bit "long": saturates at the 32-bit limits.
std::int32_t strtol32(const char* text, char** end, int radix) noexcept {
    if (const char* z = binary_prefix(text, radix)) {
        *end = const_cast<char*>(z);
        return 0;
    }
    long long v = tu::strtoll_c(text, end, radix);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// strtoul of a 32-bit "unsigned long": a magnitude beyond 32 bits saturates
// at 4294967295; a negative text gives the negated magnitude modulo 2^32.
std::uint32_t strtoul32(const char* text, char** end, int radix) noexcept {
    if (const char* z = binary_prefix(text, radix)) {
        *end = const_cast<char*>(z);
        return 0;
    }
    const char* p = text;
    while (tu::isspace(*p)) ++p;
    bool neg = *p == '-';
    int saved = errno;
    errno = 0;
    unsigned long long v = tu::strtoull_c(text, end, radix);
    bool range = errno == ERANGE;
    errno = saved;
    if (range) return UINT32_MAX;
    unsigned long long mag = neg ? 0ULL - v : v;
    if (mag > UINT32_MAX) return UINT32_MAX;
    return static_cast<std::uint32_t>(neg ? 0u - static_cast<std::uint32_t>(mag) : mag);
}

int readw(void* out, int width, const char* text, char** end, int radix, bool issigned) noexcept {
    char* lend;
    if (!end) end = &lend;
    if (!text) text = "";
    if (!okwidth(width)) {
        *end = const_cast<char*>(text);
        return -1;
    }
    std::uint64_t bits;
    if (width == 8)
        bits = strto64(text, end, radix);
    else if (issigned)
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(strtol32(text, end, radix)));
    else
        bits = strtoul32(text, end, radix);
    // Truncated to the width: the low bytes of the little-endian value.
    if (out) std::memcpy(out, &bits, static_cast<std::size_t>(width));
    return 0;
}

}  // namespace

std::uint64_t strto64(const char* text, char** end, int radix) noexcept {
    if (!text) text = "";
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    int r = radix;
    if (r <= 0) {
        r = 10;
        if (p[0] == '0') {
            char c1 = static_cast<char>(p[1] | 0x20);
            if (c1 == 'b' && digitvalr(p[2], 2) >= 0) {
                r = 2;
                p += 2;
            } else if (c1 == 'o' && digitvalr(p[2], 8) >= 0) {
                r = 8;
                p += 2;
            } else if (c1 == 'd' && digitvalr(p[2], 10) >= 0) {
                r = 10;
                p += 2;
            } else if (c1 == 'x' && digitvalr(p[2], 16) >= 0) {
                r = 16;
                p += 2;
            } else {
                r = 8;
            }
        }
    }
    std::uint64_t v = 0;
    const char* q = p;
    for (int d; (d = digitvalr(*q, r)) >= 0; ++q)
        v = v * static_cast<unsigned>(r) + static_cast<unsigned>(d);  // wraps modulo 2^64
    if (q == p && *p == '\'') {
        char buf[2000];
        int size = static_cast<int>(sizeof buf);
        const char* qend = nullptr;
        strunescape(buf, &size, p, &qend, "'");
        // Accepted only when the closing apostrophe was reached and the
        // decoded text holds 0 to 8 characters.
        if (qend && qend - p >= 2 && qend[-1] == '\'' && size >= 1 && size - 1 <= 8) {
            for (int i = 0; i < size - 1; ++i) v = (v << 8) | static_cast<unsigned char>(buf[i]);
            q = qend;
        }
    }
    if (end) *end = const_cast<char*>(q);
    return v;
}

int strtosw(void* out, int width, const char* text, char** end, int radix) noexcept {
    return readw(out, width, text, end, radix, true);
}
int strtosw(void* out, int width, const char* text, int radix) noexcept {
    return readw(out, width, text, nullptr, radix, true);
}
int curtosw(void* out, int width, char** cursor, int radix) noexcept {
    if (!cursor || !*cursor) return -1;
    return readw(out, width, *cursor, cursor, radix, true);
}
int strtouw(void* out, int width, const char* text, char** end, int radix) noexcept {
    return readw(out, width, text, end, radix, false);
}
int strtouw(void* out, int width, const char* text, int radix) noexcept {
    return readw(out, width, text, nullptr, radix, false);
}
int curtouw(void* out, int width, char** cursor, int radix) noexcept {
    if (!cursor || !*cursor) return -1;
    return readw(out, width, *cursor, cursor, radix, false);
}
