#pragma once
// Equality of the short texts the compiler compares by the thousand (names,
// keywords, operators), inline: for a few characters a call to strcmp
// costs more than the comparison. Both texts must be terminated.
namespace cev {

// True when the texts are the same (strcmp would answer 0).
inline bool shorteq(const char* a, const char* b) noexcept {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace cev
