// Three-way comparisons of 1-, 2- and 4-byte texts.
#include "textutil/strings.h"

#include <climits>

namespace tu {
// Maps a byte to its ASCII lower case, built by macros that each repeat the smaller one four
// times. Entry 65 ('A') holds 97; bytes from 128 up map to themselves. Index it through unsigned
// char, as a negative char would fall outside the table.
const unsigned char kFoldLower[256] = {
#define R(b) ((b) + (((b) >= 'A' && (b) <= 'Z') ? 32 : 0))
#define R4(b) R(b), R(b + 1), R(b + 2), R(b + 3)
#define R16(b) R4(b), R4(b + 4), R4(b + 8), R4(b + 12)
#define R64(b) R16(b), R16(b + 16), R16(b + 32), R16(b + 48)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R16
#undef R4
#undef R
};
}  // namespace tu

namespace {

inline int sign(long long d) noexcept { return (d > 0) - (d < 0); }

inline int fold16(char16_t u) noexcept { return (u >= u'A' && u <= u'Z') ? u + 32 : u; }
// The wide result lets stricmp32 subtract two folded units without overflow.
inline long long fold32(std::int32_t u) noexcept { return (u >= 'A' && u <= 'Z') ? u + 32 : u; }
// A difference of two 32-bit units can exceed int: keep its sign.
inline int clamp_diff(long long d) noexcept {
    // For example, 2147483647 - (-1) is 2147483648, which does not fit a 32-bit int and is
    // returned as INT_MAX.
    return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
}

}  // namespace

// Looks at no more than n characters, so texts that agree that far compare equal, and n <= 0 gives
// 0.
int strcmpn(const char* a, const char* b, int n) noexcept {
    for (int i = 0; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (ca != cb) {
            // Needed because the comparison below is signed: a char of byte 0xE9 counts as -23
            // there and would sort before the terminator.
            if (ca == '\0') return -1;  // the text that ends first sorts first
            if (cb == '\0') return 1;
            return static_cast<signed char>(ca) < static_cast<signed char>(cb) ? -1 : 1;
        }
        // Both texts end here, so a further step would read past their terminators.
        if (ca == '\0') break;
    }
    return 0;
}

int stricmpn(const char* a, const char* b, int n) noexcept {
    for (int i = 0; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (ca != cb) {
            // Characters that differ only in case are skipped. Neither can be the terminator,
            // since 0 is the only byte that folds to 0.
            if (tu::kFoldLower[static_cast<unsigned char>(ca)] ==
                tu::kFoldLower[static_cast<unsigned char>(cb)])
                continue;
            if (ca == '\0') return -1;
            if (cb == '\0') return 1;
            // The sign comes from the differing characters as they stand.
            return static_cast<signed char>(ca) < static_cast<signed char>(cb) ? -1 : 1;
        }
        if (ca == '\0') break;
    }
    return 0;
}

int strcmp16(const char16_t* a, const char16_t* b) noexcept {
    while (*a && *a == *b) ++a, ++b;
    // If a ends first, *a is 0 and *b is not, which gives -1; if both end together the result is
    // 0.
    return sign(static_cast<long long>(*a) - static_cast<long long>(*b));
}

int stricmp16(const char16_t* a, const char16_t* b) noexcept {
    for (;; ++a, ++b) {
        int ca = fold16(*a), cb = fold16(*b);
        // Returns the distance between the folded units, not just -1 or 1: 'a' against 'C' gives
        // 97 - 99 = -2.
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

int strncmp16(const char16_t* a, const char16_t* b, int n) noexcept {
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (a[i] == 0) break;
    }
    return 0;
}

int strcmp32(const std::int32_t* a, const std::int32_t* b) noexcept {
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return 0;
    // Units are signed, so without these two tests a negative unit would sort before the end of a
    // text.
    if (*a == 0) return -1;  // the text that ends first sorts first
    if (*b == 0) return 1;
    return *a < *b ? -1 : 1;
}

int stricmp32(const std::int32_t* a, const std::int32_t* b) noexcept {
    for (;; ++a, ++b) {
        long long ca = fold32(*a), cb = fold32(*b);
        if (ca != cb) return clamp_diff(ca - cb);
        if (ca == 0) return 0;
    }
}

int strncmp32(const std::int32_t* a, const std::int32_t* b, int n) noexcept {
    for (int i = 0; i < n; ++i) {
        // Both units are widened before the subtraction, which could otherwise overflow.
        if (a[i] != b[i]) return clamp_diff(static_cast<long long>(a[i]) - static_cast<long long>(b[i]));
        if (a[i] == 0) break;
    }
    return 0;
}
