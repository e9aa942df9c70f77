#pragma once
// Prefix tests with skipping, substrings, skipping runs of set characters and
// adding words to a table. A null text counts as empty; a null set of the
// span functions means blank and tab (" \t").
#include <cstddef>

// Skips the characters of `before` at the start of the text, compares the
// prefix character by character up to its end or the first difference
// (exactly for mode 'c', ignoring ASCII case for any other mode letter),
// then skips the characters of `after` from where the comparison stopped.
// Stores that position through `end` (may be null) and returns 1 when the
// whole prefix matched, else 0. Null sets skip nothing.
int strprefix(const char* text, const char* prefix, const char** end, const char* before, const char* after,
              int mode) noexcept;
// Short forms: exact ('c') / ignoring case ('i'), with or without the sets.
int strprefixc(const char* text, const char* prefix, const char** end, const char* before,
               const char* after) noexcept;
int strprefixi(const char* text, const char* prefix, const char** end, const char* before,
               const char* after) noexcept;
int strprefixc(const char* text, const char* prefix, const char** end = nullptr) noexcept;
int strprefixi(const char* text, const char* prefix, const char** end = nullptr) noexcept;

// Substrings, cut to size-1 characters and always terminated; dst may be src.
// n characters from `start` (n negative: to the end), clipped to the text; ""
// when start lies outside the text.
char* strmid(char* dst, int size, const char* src, int start, int n) noexcept;
// The first n characters (n negative or beyond the end: all).
char* strleft(char* dst, int size, const char* src, int n) noexcept;
// The last n characters (n negative: all).
char* strright(char* dst, int size, const char* src, int n) noexcept;

template <std::size_t N>
inline char* strmid(char (&dst)[N], const char* src, int start, int n) noexcept {
    return strmid(dst, static_cast<int>(N), src, start, n);
}
template <std::size_t N>
inline char* strleft(char (&dst)[N], const char* src, int n) noexcept {
    return strleft(dst, static_cast<int>(N), src, n);
}
template <std::size_t N>
inline char* strright(char (&dst)[N], const char* src, int n) noexcept {
    return strright(dst, static_cast<int>(N), src, n);
}

// The position behind the leading blanks and tabs / set characters, also
// stored through `out` when it is not null.
const char* skipblanks(const char** out, const char* text) noexcept;
const char* skipset(const char** out, const char* text, const char* set) noexcept;

// Stores the value when an out-pointer is given; returns 0.
template <class T>
inline int putptr(T* out, T value) noexcept {
    if (out) *out = value;
    return 0;
}

// Length of the leading run of set characters / of characters not in the
// set.
int strspnd(const char* text, const char* set = nullptr) noexcept;
int strcspnd(const char* text, const char* set = nullptr) noexcept;
// Store (when out is not null) and return the position behind that run.
const char* skipspan(const char* text, const char** out, const char* set = nullptr) noexcept;
const char* skipnotspan(const char* text, const char** out, const char* set = nullptr) noexcept;
// Move a cursor over that run (a null cursor or a cursor at null is left).
void cursorskipn(const char** cursor, const char* set = nullptr) noexcept;
void cursorskipnot(const char** cursor, const char* set = nullptr) noexcept;
inline void cursorskipn(char** cursor, const char* set = nullptr) noexcept {
    cursorskipn(const_cast<const char**>(cursor), set);
}
inline void cursorskipnot(char** cursor, const char* set = nullptr) noexcept {
    cursorskipnot(const_cast<const char**>(cursor), set);
}

// When the table has room (*count < maxcount) and the space holds the text
// with its terminator (*used + len + 1 <= spacesize): copies the text to
// space + *used, stores that position in table[*count], counts it and
// advances *used; returns 0. Otherwise returns -1 and changes nothing.
int wordadd(char** table, int* count, int maxcount, char* space, int* used, int spacesize,
            const char* text) noexcept;
