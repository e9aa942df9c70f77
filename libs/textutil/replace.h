#pragma once
// Replacing words in a text and translating characters.
//
// Argument order: destination, source, then the REPLACEMENT list before the
// SEARCHED list (and for strtr the to-set before the from-set). Since both
// lists have the same type, prefer the forms with the wrapper types
// tu::replace_with / tu::search_for and tu::map_to / tu::map_from: a call
// with the two swapped does not compile.
//
// Sizes: the byte size of the destination, terminator included. The result
// is cut to size-1 characters (always terminated); a size of 0 or below
// writes nothing. The destination may be the source.
#include <cstddef>
#include <initializer_list>

namespace tu {

// At most this many pairs take part in a replacement; further pairs are
// ignored.
inline constexpr int kMaxReplacePairs = 200;

// A list of texts: null-ended, or with a count (from a braced list).
struct textlist {
    const char* const* list = nullptr;
    std::size_t count = static_cast<std::size_t>(-1);  // -1: null-ended
};

struct replace_with : textlist {
    explicit constexpr replace_with(const char* const* l) noexcept : textlist{l} {}
    constexpr replace_with(std::initializer_list<const char*> l) noexcept : textlist{l.begin(), l.size()} {}
};
struct search_for : textlist {
    explicit constexpr search_for(const char* const* l) noexcept : textlist{l} {}
    constexpr search_for(std::initializer_list<const char*> l) noexcept : textlist{l.begin(), l.size()} {}
};

struct map_to {
    const char* set;
    explicit constexpr map_to(const char* s) noexcept : set(s) {}
};
struct map_from {
    const char* set;
    explicit constexpr map_from(const char* s) noexcept : set(s) {}
};

// The worker: walks the source left to right; at each position the searched
// texts are tried in list order and the first that matches is replaced (the
// walk goes on behind it, so inserted text is never searched again); else
// one character is copied. Pairs with an empty or null searched text are
// skipped; the lists end at the first null in either (or at the shorter
// count). Returns the length the full result has (it may exceed size-1).
int replace(char* dst, int size, const char* src, textlist repl, textlist searched) noexcept;

}  // namespace tu

// Copies src into dst replacing every occurrence of searched[i] by repl[i]
// (null-ended lists of equal length, at most 200 pairs). Returns dst.
char* strreplace(char* dst, int size, const char* src, const char* const* repl,
                 const char* const* searched) noexcept;
char* strreplace(char* dst, int size, const char* src, tu::replace_with repl,
                 tu::search_for searched) noexcept;
// The pairs given as arguments: replacement, searched, replacement,
// searched, ..., ended by a null.
char* strreplacev(char* dst, int size, const char* src, ...) noexcept;

template <std::size_t N>
inline char* strreplace(char (&dst)[N], const char* src, const char* const* repl,
                        const char* const* searched) noexcept {
    return strreplace(dst, static_cast<int>(N), src, repl, searched);
}
template <std::size_t N>
inline char* strreplace(char (&dst)[N], const char* src, tu::replace_with repl,
                        tu::search_for searched) noexcept {
    return strreplace(dst, static_cast<int>(N), src, repl, searched);
}

// Copies src mapping each character of the from-set to the character at the
// same place in the to-set (the pairing stops at the end of the shorter set;
// a later repeat of a from-character wins). Returns dst.
char* strtr(char* dst, int size, const char* src, const char* to, const char* from) noexcept;
char* strtr(char* dst, int size, const char* src, tu::map_to to, tu::map_from from) noexcept;
// In place.
char* strtr(char* text, tu::map_to to, tu::map_from from) noexcept;

template <std::size_t N>
inline char* strtr(char (&dst)[N], const char* src, const char* to, const char* from) noexcept {
    return strtr(dst, static_cast<int>(N), src, to, from);
}
template <std::size_t N>
inline char* strtr(char (&dst)[N], const char* src, tu::map_to to, tu::map_from from) noexcept {
    return strtr(dst, static_cast<int>(N), src, to, from);
}

template <std::size_t N, class... Pairs>
inline char* strreplacev(char (&dst)[N], const char* src, Pairs... pairs) noexcept {
    return strreplacev(dst, static_cast<int>(N), src, pairs...);
}
