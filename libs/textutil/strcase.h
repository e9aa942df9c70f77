#pragma once
// Case changes, counting set members and choosing unused characters.
// Sizes are the byte size of the destination (terminator included); results
// are cut to size-1 characters, always terminated; a size of 0 or below
// writes nothing. The destination may be the source. Case mapping folds
// ASCII letters only.
#include <cstddef>

// Copies in lower case; returns dst.
char* strlower(char* dst, int size, const char* src) noexcept;
// In place.
char* strlower(char* text) noexcept;

// Proper case. The low three bits of `mode` choose a class: bit 0 '_', bit 1
// digits, bit 2 letters; all three clear means every character. A character
// of the class that follows a character outside it is upper-cased (at the
// start the terminator counts as the preceding character); nothing else
// changes. With mode bit 128 set the text is copied unchanged. Returns dst.
char* strproper(char* dst, int size, const char* src, int mode) noexcept;
// In place.
char* strproper(char* text, int mode) noexcept;

// Number of characters of the text in the set (exact / ignoring case).
int strcountin(const char* text, const char* set) noexcept;
int stricountin(const char* text, const char* set) noexcept;

namespace tu {
inline constexpr const char* kUnusedAlphabet =
    "|.~!@#$%^&*_+-=;:,?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789[]{}()";
}  // namespace tu

// Writes each character of the alphabet (null: tu::kUnusedAlphabet), in
// alphabet order and once, that occurs neither in the exclude text (null:
// empty) nor earlier in the output; at most `max` characters (0 or less:
// all). dst may be the alphabet itself, which then shrinks in place.
// Returns dst.
char* strunusedn(char* dst, int size, const char* exclude, const char* alphabet, int max) noexcept;
char* strunused(char* dst, int size, const char* exclude, const char* alphabet = nullptr) noexcept;
// Short forms with the default alphabet: no maximum / a maximum.
char* strunusedn(char* dst, int size, const char* exclude) noexcept;
char* strunusedn(char* dst, int size, const char* exclude, int max) noexcept;

template <std::size_t N>
inline char* strlower(char (&dst)[N], const char* src) noexcept {
    return strlower(dst, static_cast<int>(N), src);
}
template <std::size_t N>
inline char* strproper(char (&dst)[N], const char* src, int mode) noexcept {
    return strproper(dst, static_cast<int>(N), src, mode);
}
template <std::size_t N>
inline char* strunused(char (&dst)[N], const char* exclude, const char* alphabet = nullptr) noexcept {
    return strunused(dst, static_cast<int>(N), exclude, alphabet);
}
template <std::size_t N>
inline char* strunusedn(char (&dst)[N], const char* exclude, const char* alphabet, int max) noexcept {
    return strunusedn(dst, static_cast<int>(N), exclude, alphabet, max);
}
template <std::size_t N>
inline char* strunusedn(char (&dst)[N], const char* exclude) noexcept {
    return strunusedn(dst, static_cast<int>(N), exclude);
}
template <std::size_t N>
inline char* strunusedn(char (&dst)[N], const char* exclude, int max) noexcept {
    return strunusedn(dst, static_cast<int>(N), exclude, max);
}
