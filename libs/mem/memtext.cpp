// Tiny text and memory helpers of the printers.
#include <cstring>

#include "mem/visprint.h"

// Writes eight bytes, so buf must hold at least 8.
char* nulltext(char* buf) noexcept {
    std::memcpy(buf, "null\0\0\0\0", 8);
    return buf;
}

char* revtext(char* dst, const char* src) noexcept {
    if (!dst || !src) return dst;
    const std::size_t n = std::strlen(src);
    if (dst == src) {
        // j is one past the right-hand character, so an empty text ends the loop at once without j
        // - 1 wrapping. "abc" swaps once and keeps its middle.
        for (std::size_t i = 0, j = n; i + 1 < j; ++i, --j) {
            const char t = dst[i];
            dst[i] = dst[j - 1];
            dst[j - 1] = t;
        }
        return dst;
    }
    // Here dst needs n + 1 bytes and must not overlap src.
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[n - 1 - i];
    dst[n] = '\0';
    return dst;
}

void movebytes(void* dst, const void* src, int n) noexcept {
    if (n <= 0 || dst == src) return;
    std::memmove(dst, src, static_cast<std::size_t>(n));  // direction chosen for overlaps
}
