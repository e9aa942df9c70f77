#pragma once
// Formatted output into caller buffers, filling, and searches of character
// sets.
//
// Formatting follows the C library's vsnprintf, always in the C locale
// (whatever locale the process runs in). Every form takes the byte size of
// its destination (terminator included) or deduces it from a char array; a
// size of 0 or below writes nothing.
//
// A set is a text of characters; the terminator never belongs to it, and a
// null set is empty. A null text counts as empty.
#include <cstdarg>
#include <cstddef>

// ------------------------------------------------------------ formatting

// Formats into buf (at most size-1 characters, always terminated) and returns
// buf. When buf starts inside the format text (from its first character up
// to its terminator), the format is copied aside first, whatever its length,
// so "strprintf(buf, size, buf, ...)" works.
char* strprintf(char* buf, int size, const char* fmt, ...) noexcept __attribute__((format(printf, 3, 4)));
char* vstrprintf(char* buf, int size, const char* fmt, va_list ap) noexcept
    __attribute__((format(printf, 3, 0)));
// The same, returning the number of characters stored (negative when the
// format fails; then buf holds "").
int strprintfn(char* buf, int size, const char* fmt, ...) noexcept __attribute__((format(printf, 3, 4)));
int vstrprintfn(char* buf, int size, const char* fmt, va_list ap) noexcept
    __attribute__((format(printf, 3, 0)));
// Formats and, when formatting succeeded, appends '\n'; a text too long for
// the buffer is cut so that the line end is kept. The format is not copied
// aside (it must not overlap buf). Returns buf.
char* strprintfnl(char* buf, int size, const char* fmt, ...) noexcept __attribute__((format(printf, 3, 4)));
char* vstrprintfnl(char* buf, int size, const char* fmt, va_list* ap) noexcept
    __attribute__((format(printf, 3, 0)));

template <std::size_t N>
__attribute__((format(printf, 2, 3))) char* strprintf(char (&buf)[N], const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    vstrprintf(buf, static_cast<int>(N), fmt, ap);
    va_end(ap);
    return buf;
}
template <std::size_t N>
__attribute__((format(printf, 2, 3))) int strprintfn(char (&buf)[N], const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int n = vstrprintfn(buf, static_cast<int>(N), fmt, ap);
    va_end(ap);
    return n;
}
template <std::size_t N>
__attribute__((format(printf, 2, 3))) char* strprintfnl(char (&buf)[N], const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    vstrprintfnl(buf, static_cast<int>(N), fmt, &ap);
    va_end(ap);
    return buf;
}

// Formats (at most 19999 characters) and copies the characters to dst
// WITHOUT a terminator, so it can overwrite the middle of a text. `room` is
// the number of bytes available at dst; at most that many are copied.
// Returns the number of characters copied, or the negative result of a
// failed format (nothing copied then).
int strput(char* dst, int room, const char* fmt, ...) noexcept __attribute__((format(printf, 3, 4)));
int vstrput(char* dst, int room, const char* fmt, va_list ap) noexcept __attribute__((format(printf, 3, 0)));

namespace tu {
// Bytes a pointer text needs: up to 16 hexadecimal digits and a terminator.
inline constexpr int kPtrTextSize = 17;
}  // namespace tu

// The pointer in upper-case hexadecimal without leading zeros ("%lX" of the
// full 64-bit value), or "-" for a null pointer. buf holds at least
// tu::kPtrTextSize bytes. Returns buf. (ptrhex, which prints a null pointer
// as "0", lives with the other small number texts in textutil/dates.h.)
char* ptrtext(char* buf, const void* p) noexcept;

// ---------------------------------------------------------------- filling

// size bytes of c, or size-1 bytes and a terminator when `term` is set.
// Returns buf.
char* strfill(char* buf, int size, int c, int term) noexcept;
// As many whole copies of the pattern as fit into size (less 1 when `term`),
// then the leading part of one more copy, then a terminator when `term`.
// A size of 0 or below writes nothing; an empty pattern writes only the
// terminator. Returns buf.
char* strfillpat(char* buf, int size, const char* pat, int patlen, int term) noexcept;
// strfillpat with the pattern's own length.
char* strfillstr(char* buf, int size, const char* pat, int term) noexcept;

// ----------------------------------------------------------- set searches

// Length of the leading run of characters in / not in the set, ignoring
// ASCII case.
int strspnci(const char* s, const char* set) noexcept;
int strcspnci(const char* s, const char* set) noexcept;
// Length of the trailing run of characters in / not in the set.
int strrspn(const char* s, const char* set) noexcept;
int strrcspn(const char* s, const char* set) noexcept;
// 1-based position of the last character in / not in the set; 0 when none.
int strlastin(const char* s, const char* set) noexcept;
int strlastnotin(const char* s, const char* set) noexcept;
// First occurrence of c ignoring ASCII case (the earlier of its lower- and
// upper-case occurrences); null when absent or for a null text.
const char* strchrci(const char* s, int c) noexcept;
inline char* strchrci(char* s, int c) noexcept {
    return const_cast<char*>(strchrci(static_cast<const char*>(s), c));
}
// Index of the first occurrence ignoring case, or -1.
int chrposci(const char* s, int c) noexcept;
// Index of the first occurrence of c, or -1 (also for a null text, and when
// c is not a char value -128..127: pass a byte above 127 as a negative char).
int chrpos(const char* s, int c) noexcept;
// As chrpos, but the index of the terminator when c does not occur.
int chrposend(const char* s, int c) noexcept;
