#pragma once
// Equality and copies of the short texts the compiler handles by the
// thousand (names, keywords, operators), inline: for a few characters a
// call to strcmp or strncpyl costs more than the work. Texts must be
// terminated.
namespace cev {

// True when the texts are the same (strcmp would answer 0).
inline bool shorteq(const char* a, const char* b) noexcept {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Copies at most N-1 characters of src and terminates, as strncpyl does;
// the number of characters copied.
template <int N>
inline int shortcopy(char (&dst)[N], const char* src) noexcept {
    int n = 0;
    while (n < N - 1 && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = '\0';
    return n;
}

}  // namespace cev
