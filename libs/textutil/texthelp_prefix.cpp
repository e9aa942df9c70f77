// Zero runs and common-prefix lengths.
#include "textutil/ascii.h"
#include "textutil/texthelp.h"

namespace {
// Bytes with the high bit set compare exactly, others upper-cased.
inline bool same_ci(unsigned char x, unsigned char y) noexcept {
    if (x == y) return true;
    // Only differing bytes get here, so one high bit is enough to call them unequal, and toupper
    // sees ASCII alone.
    if ((x | y) & 0x80) return false;
    return tu::toupper(x) == tu::toupper(y);
}
}  // namespace

int memzerolen(const void* p, int n) noexcept {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    int i = 0;
    while (i < n && b[i] == 0) ++i;
    return i;
}

// A negative n counts as an empty range: memzerolen gives 0, it is compared with 0, and the result
// is 1.
int memiszero(const void* p, int n) noexcept { return memzerolen(p, n) == (n < 0 ? 0 : n); }

int memcommon(const void* a, const void* b, int n) noexcept {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    int i = 0;
    while (i < n && p[i] == q[i]) ++i;
    return i;
}

int memcommonci(const void* a, const void* b, int n) noexcept {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    int i = 0;
    while (i < n && same_ci(p[i], q[i])) ++i;
    return i;
}

// Testing a[i] alone is enough: if b ends first, its terminator differs from the nonzero a[i] and
// stops the loop. "abc" and "abd" give 2.
int strcommon(const char* a, const char* b) noexcept {
    int i = 0;
    while (a[i] && a[i] == b[i]) ++i;
    return i;
}

int strcommonci(const char* a, const char* b) noexcept {
    int i = 0;
    while (a[i] && same_ci(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]))) ++i;
    return i;
}
