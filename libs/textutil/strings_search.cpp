// Substring searches ignoring case or from the end, and strposin.
#include "textutil/strings.h"

#include <cstring>

namespace {

inline unsigned char fold(char c) noexcept { return tu::kFoldLower[static_cast<unsigned char>(c)]; }

// 1 when the m characters at p equal pat ignoring case.
inline bool iequal_at(const char* p, const char* pat, std::size_t m) noexcept {
    // A text that ends within the m characters mismatches at its terminator, so nothing beyond it
    // is read, provided pat has no terminator among its first m.
    for (std::size_t i = 0; i < m; ++i)
        if (fold(p[i]) != fold(pat[i])) return false;
    return true;
}

}  // namespace

const char* stristr(const char* text, const char* pat) noexcept {
    // The loop below stops at the terminator of text and could not match an empty pattern.
    if (!*pat) return text;
    std::size_t m = std::strlen(pat);
    unsigned char first = fold(pat[0]);
    for (const char* p = text; *p; ++p)
        if (fold(*p) == first && iequal_at(p, pat, m)) return p;
    return nullptr;
}

const char* strrstr(const char* text, const char* pat) noexcept {
    std::size_t n = std::strlen(text), m = std::strlen(pat);
    // Also keeps the unsigned n - m below from wrapping.
    if (m > n) return nullptr;
    // Tries starts from n - m down to 0: with n = 5 and m = 2, offsets 3, 2, 1, 0. An empty
    // pattern matches at the end of text.
    for (std::size_t i = n - m + 1; i-- > 0;)
        if (std::memcmp(text + i, pat, m) == 0) return text + i;
    return nullptr;
}

const char* strristr(const char* text, const char* pat) noexcept {
    std::size_t n = std::strlen(text), m = std::strlen(pat);
    if (m > n) return nullptr;
    for (std::size_t i = n - m + 1; i-- > 0;)
        if (iequal_at(text + i, pat, m)) return text + i;
    return nullptr;
}

int strposin(const char* set, int c) noexcept {
    char ch = static_cast<char>(c);
    // Tested after the narrowing to char, so a c of 256 also gives -1.
    if (!set || ch == '\0') return -1;
    for (const char* p = set; *p; ++p)
        if (*p == ch) return static_cast<int>(p - set);
    return -1;
}
