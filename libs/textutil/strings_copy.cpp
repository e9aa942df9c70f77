// Bounded copies: strins, strcpylen, strcpyfw/bw, strputsp (strncpyz and
// strncpyl are inline in the header).
#include "textutil/strings.h"

#include <climits>
#include <cstring>

namespace {

// Builds src with ins placed before character pos into dst, keeping at most
// cap characters. dst may be src. Returns the length written.
int insert_worker(char* dst, std::size_t cap, const char* src, int pos, const char* ins) noexcept {
    std::size_t len = std::strlen(src);
    if (pos < 0) pos = 0;
    if (static_cast<std::size_t>(pos) > len) {
        // The source is shorter than the position: copied unchanged.
        std::size_t n = len < cap ? len : cap;
        if (dst != src) std::memmove(dst, src, n);
        dst[n] = '\0';
        return static_cast<int>(n);
    }
    if (!ins) ins = "";
    std::size_t p = static_cast<std::size_t>(pos);
    std::size_t ilen = std::strlen(ins);
    std::size_t total = len + ilen;
    if (total > cap) total = cap;
    // Tail first (it moves right when dst is src), then the insert, then the
    // head (already in place when dst is src).
    if (p + ilen < total) std::memmove(dst + p + ilen, src + p, total - (p + ilen));
    if (p < total) std::memmove(dst + p, ins, (p + ilen <= total) ? ilen : total - p);
    if (dst != src) std::memmove(dst, src, p < total ? p : total);
    dst[total] = '\0';
    return static_cast<int>(total);
}

}  // namespace

int strinslen(char* dst, const char* src, int pos, const char* ins) noexcept {
    return insert_worker(dst, static_cast<std::size_t>(INT_MAX) - 1, src, pos, ins);
}

char* strins(char* dst, const char* src, int pos, const char* ins) noexcept {
    strinslen(dst, src, pos, ins);
    return dst;
}

char* strins(char* text, int pos, const char* ins) noexcept {
    strinslen(text, text, pos, ins);
    return text;
}

char* strins(char* dst, int size, const char* src, int pos, const char* ins) noexcept {
    if (size <= 0) return dst;
    insert_worker(dst, static_cast<std::size_t>(size) - 1, src, pos, ins);
    return dst;
}

int strcpylen(char* dst, const char* src) noexcept {
    std::size_t n = std::strlen(src);
    std::memmove(dst, src, n + 1);
    return static_cast<int>(n);
}

char* strcpyfw(char* dst, const char* src) noexcept {
    char* d = dst;
    while ((*d++ = *src++) != '\0') {}
    return dst;
}

char* strcpybw(char* dst, const char* src) noexcept {
    std::size_t n = std::strlen(src);
    for (std::size_t i = n + 1; i-- > 0;) dst[i] = src[i];
    return dst;
}

int strputsp(char** out, char* space, int* used, const char* text) noexcept {
    if (!text || !*text) text = "|";
    int at = used ? *used : 0;
    int n = strcpylen(space + at, text);
    if (out) *out = space + at;
    if (used) *used = at + n + 1;
    return 0;
}

int strputsp(char** out, char* space, int size, int* used, const char* text) noexcept {
    if (!text || !*text) text = "|";
    int at = used ? *used : 0;
    std::size_t n = std::strlen(text);
    if (at < 0 || size <= at || n + 1 > static_cast<std::size_t>(size - at)) return -1;
    std::memcpy(space + at, text, n + 1);
    if (out) *out = space + at;
    if (used) *used = at + static_cast<int>(n) + 1;
    return 0;
}
