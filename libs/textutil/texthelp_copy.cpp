// Ordered copies, tab expansion, swaps and rotations of memory.
#include <climits>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/texthelp.h"

// Copies, swaps and rotates bytes one at a time in a fixed direction, which decides what
// overlapping buffers end up holding. Front to back suits a destination that starts below its
// source, back to front one that starts above it. Tab expansion is done by the sized form; the
// unsized one passes INT_MAX and leaves the room to the caller.
char* strcpyr(char* dst, const char* src) noexcept { return strcpyfw(dst, src); }

char* strcpyback(char* dst, const char* src) noexcept { return strcpybw(dst, src); }

void* memcpyr(void* dst, const void* src, int n) noexcept {
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return dst;
}

void* memcpyback(void* dst, const void* src, int n) noexcept {
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    // The test comes before the decrement: n = 3 copies 2, 1, 0, and n of 0 or below copies
    // nothing.
    for (int i = n; i-- > 0;) d[i] = s[i];
    return dst;
}

char* strexpandtabs(char* dst, int size, const char* src, int width) noexcept {
    if (size <= 0) return dst;
    // A width of 0 or below would divide by zero: it counts as 1.
    if (width <= 0) width = 1;
    int at = 0;
    for (; *src && at < size - 1; ++src) {
        if (*src != '\t') {
            dst[at++] = *src;
            continue;
        }
        // With width 8 and at = 3 the stop is 8, five blanks; at = 8 gives 16, so a tab yields at
        // least one blank.
        int stop = at + (width - at % width);
        while (at < stop && at < size - 1) dst[at++] = ' ';
    }
    dst[at] = '\0';
    return dst;
}

char* strexpandtabs(char* dst, const char* src, int width) noexcept {
    return strexpandtabs(dst, INT_MAX, src, width);
}

int memswap(void* a, void* b, int n) noexcept {
    unsigned char* p = static_cast<unsigned char*>(a);
    unsigned char* q = static_cast<unsigned char*>(b);
    for (int i = 0; i < n; ++i) {
        unsigned char t = p[i];
        p[i] = q[i];
        q[i] = t;
    }
    return 0;
}

int memrot3(void* a, void* b, void* c, int n) noexcept {
    unsigned char* p = static_cast<unsigned char*>(a);
    unsigned char* q = static_cast<unsigned char*>(b);
    unsigned char* r = static_cast<unsigned char*>(c);
    for (int i = 0; i < n; ++i) {
        // a is overwritten first, so its old byte must be held for c.
        unsigned char t = p[i];
        p[i] = q[i];
        q[i] = r[i];
        r[i] = t;
    }
    return 0;
}

char* strcpyup(char* dst, const char* src) noexcept {
    char* d = dst;
    while ((*d++ = static_cast<char>(tu::toupper(static_cast<unsigned char>(*src++)))) != '\0') {}
    return dst;
}
