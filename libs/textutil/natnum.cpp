// Numbers from the first n characters of a text.
#include "textutil/natnum.h"

#include "textutil/ascii.h"
#include "textutil/clocale.h"

#include <cstring>

namespace {

// Copies at most min(n, limit) characters (stopping at the terminator) into
// a work area of limit+1 bytes; n beyond the work area is clamped to it.
int take(char* work, int limit, const char* s, int n) noexcept {
    if (!s || n <= 0) {
        work[0] = '\0';
        return 0;
    }
    if (n > limit) n = limit;
    int i = 0;
    for (; i < n && s[i]; ++i) work[i] = s[i];
    work[i] = '\0';
    return i;
}

// atoi-like reading with saturation at the 32-bit limits.
std::int32_t readint(const char* p) noexcept {
    while (tu::isspace(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    long long v = 0;
    for (; tu::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL) v = 2147483648LL;  // enough to saturate either way
    }
    if (neg) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

double strnatof(const char* s, int n) noexcept {
    char work[2000];
    take(work, 1999, s, n);
    // Only a decimal number is read: cut the text behind its decimal prefix
    // so that the C library sees no "inf", "nan" or hexadecimal form.
    const char* p = work;
    while (tu::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    const char* digits = q;
    while (tu::isdigit(static_cast<unsigned char>(*q))) ++q;
    bool any = q > digits;
    if (*q == '.') {
        const char* f = ++q;
        while (tu::isdigit(static_cast<unsigned char>(*q))) ++q;
        any = any || q > f;
    }
    if (!any) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (tu::isdigit(static_cast<unsigned char>(*e))) {
            q = e;
            while (tu::isdigit(static_cast<unsigned char>(*q))) ++q;
        }
    }
    work[q - work] = '\0';
    return tu::strtod_c(p, nullptr);
}

int strnatoi(const char* s, int n) noexcept {
    char work[200];
    take(work, 199, s, n);
    return readint(work);
}

std::int32_t strnatol(const char* s, int n) noexcept {
    char work[200];
    take(work, 199, s, n);
    return readint(work);
}

std::int32_t mtol(const char* s, int n) noexcept {
    char work[200];
    take(work, 199, s, n < 0 ? 199 : n);
    return readint(work);
}
