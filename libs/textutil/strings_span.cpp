// Span clipping: the clipped part of a text for a requested start and end or
// length.
#include "textutil/strings.h"

#include <cstring>

namespace {

// Clips [start, end) to [0, n]; end < 0 means n. Returns the length.
int clip(int n, int start, int end, int* ps, int* pe) noexcept {
    if (n < 0) n = 0;
    if (start < 0) start = 0;
    if (start > n) start = n;
    if (end < 0 || end > n) end = n;
    if (end < start) end = start;
    if (ps) *ps = start;
    if (pe) *pe = end;
    return end - start;
}

// start + len without overflow; a negative length means "to the end".
int end_of(int n, int start, int len) noexcept {
    if (len < 0) return -1;
    long long e = static_cast<long long>(start < 0 ? 0 : start) + len;
    return e > n ? n : static_cast<int>(e);
}

}  // namespace

int spanclip(int textlen, int start, int len, int* pstart, int* pend) noexcept {
    return clip(textlen, start, end_of(textlen, start, len), pstart, pend);
}

int spanclipe(int textlen, int start, int end, int* pstart, int* pend) noexcept {
    return clip(textlen, start, end, pstart, pend);
}

int spanclipt(const char* text, int start, int len, int* pstart, int* pend) noexcept {
    int n = text ? static_cast<int>(std::strlen(text)) : 0;
    return spanclip(n, start, len, pstart, pend);
}

int spanclipp(const char* lo, const char* hi, const char* start, int len, const char** pstart,
              const char** pend) noexcept {
    int n = static_cast<int>(hi - lo);
    int s = start ? static_cast<int>(start < lo ? -1 : (start > hi ? n : start - lo)) : 0;
    int a = 0, b = 0;
    int r = spanclip(n, s, len, &a, &b);
    if (pstart) *pstart = lo + a;
    if (pend) *pend = lo + b;
    return r;
}

int spanclippe(const char* lo, const char* hi, const char* start, const char* end, const char** pstart,
               const char** pend) noexcept {
    int n = static_cast<int>(hi - lo);
    int s = start ? static_cast<int>(start < lo ? -1 : (start > hi ? n : start - lo)) : 0;
    int e = (!end || end > hi) ? -1 : (end < lo ? 0 : static_cast<int>(end - lo));
    int a = 0, b = 0;
    int r = clip(n, s, e, &a, &b);
    if (pstart) *pstart = lo + a;
    if (pend) *pend = lo + b;
    return r;
}
