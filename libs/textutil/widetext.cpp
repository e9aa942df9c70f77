// Lengths and width-converting copies of 1-, 2- and 4-byte texts.
#include "textutil/widetext.h"

#include <cstring>

namespace {

inline int norm(int w) noexcept { return (w == 2 || w == 4) ? w : 1; }

// Reads unit i of a text of width w as a 32-bit value (1-byte units with
// their sign, 2-byte units without).
inline std::int32_t getu(const void* s, int w, int i) noexcept {
    // The byte 0xE9 is read as -23, which setu stores as 0xFFE9 in a 2-byte unit; narrowing that
    // gives 0xE9 again.
    switch (w) {
    case 2: return static_cast<const char16_t*>(s)[i];
    case 4: return static_cast<const std::int32_t*>(s)[i];
    default: return static_cast<const signed char*>(s)[i];
    }
}

// Writes unit i of width w, keeping the low bits.
inline void setu(void* s, int w, int i, std::int32_t v) noexcept {
    auto u = static_cast<std::uint32_t>(v);
    switch (w) {
    case 2: static_cast<char16_t*>(s)[i] = static_cast<char16_t>(u & 0xFFFFu); break;
    case 4: static_cast<std::int32_t*>(s)[i] = v; break;
    default: static_cast<unsigned char*>(s)[i] = static_cast<unsigned char>(u & 0xFFu); break;
    }
}

template <class T>
int unitlen(const T* s) noexcept {
    // Null is answered before the scan; any other text must end in a 0 unit, as nothing else stops
    // the loop.
    if (!s) return 0;
    int n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

int strlength(const char* s) noexcept { return s ? static_cast<int>(std::strlen(s)) : 0; }
int strsize(const char* s) noexcept { return strlength(s) + 1; }
int strlen16(const char16_t* s) noexcept { return unitlen(s); }
int strlen32(const std::int32_t* s) noexcept { return unitlen(s); }
int strsize16(const char16_t* s) noexcept { return unitlen(s) + 1; }
int strsize32(const std::int32_t* s) noexcept { return unitlen(s) + 1; }
// The terminator is included: two units take 2 * (2 + 1) = 6 bytes, and a null text still takes 2.
int strbytes16(const char16_t* s) noexcept { return 2 * (unitlen(s) + 1); }
int strbytes32(const std::int32_t* s) noexcept { return 4 * (unitlen(s) + 1); }

int strlenw(const void* s, int width, int other) noexcept {
    // The width is not passed through norm here, so an unknown width gives other instead of a byte
    // count.
    switch (width) {
    case 1: return strlength(static_cast<const char*>(s));
    case 2: return unitlen(static_cast<const char16_t*>(s));
    case 4: return unitlen(static_cast<const std::int32_t*>(s));
    default: return other;
    }
}

void strtermw(void* s, int width, int index) noexcept {
    if (!s) return;
    setu(s, norm(width), index, 0);
}

int strcpywn(void* dst, int dwidth, int cap, const void* src, int swidth) noexcept {
    if (!dst || cap <= 0) return 0;
    int dw = norm(dwidth), sw = norm(swidth);
    int n = 0;
    if (src) {
        // One unit is held back for the terminator: cap = 4 with "hello" copies "hel", puts the 0
        // at index 3 and returns 3.
        for (; n < cap - 1; ++n) {
            std::int32_t v = getu(src, sw, n);
            // The end is tested on the source unit before narrowing, so a unit of 0x0100 does not
            // end a copy to bytes, although its low byte is 0.
            if (!v) break;
            setu(dst, dw, n, v);
        }
    }
    // Also reached with a null src, where n is still 0 and dst becomes an empty text.
    setu(dst, dw, n, 0);
    return n;
}

int strcpywn(void* dst, int dwidth, const void* src, int swidth) noexcept {
    return strcpywn(dst, dwidth, INT32_MAX, src, swidth);
}

void* strcpyw(void* dst, int dwidth, const void* src, int swidth) noexcept {
    strcpywn(dst, dwidth, src, swidth);
    return dst;
}

void* memcpyw(void* dst, int dwidth, const void* src, int swidth, int n) noexcept {
    if (!dst || !src) return dst;
    int dw = norm(dwidth), sw = norm(swidth);
    // Zero units are copied like others and no terminator is added; n of 0 or below copies
    // nothing. Units go in ascending order without a work area, so widening in place would
    // overwrite source units not yet read.
    for (int i = 0; i < n; ++i) setu(dst, dw, i, getu(src, sw, i));
    return dst;
}
