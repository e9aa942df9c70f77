// Digit values of radix up to 36.
#include "textutil/numscan.h"

// Each helper builds on the one before: a character becomes a value, the radix filters it ('9' in
// radix 8 gives -1), then it is stored.
int digitval(int c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

int digitvalr(int c, int radix) noexcept {
    int v = digitval(c);
    if (v >= 0 && radix > 0 && v >= radix) return -1;
    return v;
}

int digitvalp(int* out, int c, int radix) noexcept {
    int v = digitvalr(c, radix);
    if (out) *out = v;
    return v;
}
