#pragma once
// Text helpers beside the bounded strings: alphabet indexes, printable
// renderings of bytes, ordered copies and memory swaps, common prefixes,
// quoted-word readers, decimal digit counts, grouped amounts, and sorted
// keyword tables with identifier substitution.
#include <cstddef>
#include <cstdint>

#include "textutil/strings.h"

// ------------------------------------------------------------- alphabets
// Index of c in the alphabet, or -1.
int idxalnum(int c) noexcept;   // a-z A-Z 0-9
int idxalnumu(int c) noexcept;  // a-z A-Z _ 0-9
int idxalpha(int c) noexcept;   // a-z A-Z
int idxalphau(int c) noexcept;  // a-z A-Z _
int idxlower(int c) noexcept;   // a-z
int idxloweru(int c) noexcept;  // a-z _
int idxupper(int c) noexcept;   // A-Z
int idxupperu(int c) noexcept;  // A-Z _
int idxdigit(int c) noexcept;   // 0-9 (the digit's value)

// ---------------------------------------------------- printable renderings
// Each writes "null" for a null source and returns buf. The unsized forms
// need room for the whole rendering (hexdump: 3n bytes, strescapec: 4n+1,
// strprint: n+1); the sized forms cut at a whole item and always terminate.

// Bytes as two upper-case hex digits, separated by one blank.
char* hexdump(char* buf, const void* bytes, int n) noexcept;
char* hexdump(char* buf, int size, const void* bytes, int n) noexcept;
// 32..126 as they are; \a \b \f \n \r \t \v by letter; others "\xHH".
// n < 0: up to the terminator.
char* strescapec(char* buf, const char* text, int n) noexcept;
char* strescapec(char* buf, int size, const char* text, int n) noexcept;
// Printable bytes as they are, every other byte as '_'.
char* strprint(char* buf, const void* bytes, int n) noexcept;
char* strprint(char* buf, int size, const void* bytes, int n) noexcept;

// ------------------------------------------------------- copies and memory
// Front to back (text / n bytes); return dst.
char* strcpyr(char* dst, const char* src) noexcept;
void* memcpyr(void* dst, const void* src, int n) noexcept;
// Back to front, the text with its terminator / n bytes; return dst.
char* strcpyback(char* dst, const char* src) noexcept;
void* memcpyback(void* dst, const void* src, int n) noexcept;
// Copies the text with each tab replaced by blanks up to the next multiple
// of width (counted from the start of dst); a width of 0 or below counts as
// 1. Returns dst, which must hold the result.
char* strexpandtabs(char* dst, const char* src, int width) noexcept;
// Sized form: at most size-1 characters, always terminated.
char* strexpandtabs(char* dst, int size, const char* src, int width) noexcept;
// Swaps n bytes between a and b; returns 0.
int memswap(void* a, void* b, int n) noexcept;
// a receives b, b receives c, c receives the old a; returns 0.
int memrot3(void* a, void* b, void* c, int n) noexcept;
// Copies the text in upper case (ASCII); returns dst.
char* strcpyup(char* dst, const char* src) noexcept;

// ---------------------------------------------------- prefixes, zero runs
int memzerolen(const void* p, int n) noexcept;
int memiszero(const void* p, int n) noexcept;
int memcommon(const void* a, const void* b, int n) noexcept;
// Ignoring case: bytes with the high bit set compare exactly.
int memcommonci(const void* a, const void* b, int n) noexcept;
int strcommon(const char* a, const char* b) noexcept;
int strcommonci(const char* a, const char* b) noexcept;

// ------------------------------------------------------------ word readers
// The words come from outside input: the destination takes at most size-1
// characters (always terminated) while *end still moves past the whole word.
// end may be null.

// Skips the set characters (null: blank and tab); a word in double or single
// quotes with a closing quote is copied without them, else the run of
// characters not in the set.
char* scanquotedword(char* dst, int size, const char* text, const char** end,
                     const char* set = nullptr) noexcept;
// The first character is the delimiter: copies up to its next occurrence
// (end behind it), or the rest when there is none; "" gives "".
char* strdelimited(char* dst, int size, const char* text, const char** end) noexcept;
// Skips the set characters, then strdelimited.
char* strdelimitedskip(char* dst, int size, const char* text, const char* set, const char** end) noexcept;

template <std::size_t N>
inline char* scanquotedword(char (&dst)[N], const char* text, const char** end,
                            const char* set = nullptr) noexcept {
    return scanquotedword(dst, static_cast<int>(N), text, end, set);
}
template <std::size_t N>
inline char* strdelimited(char (&dst)[N], const char* text, const char** end) noexcept {
    return strdelimited(dst, static_cast<int>(N), text, end);
}
template <std::size_t N>
inline char* strdelimitedskip(char (&dst)[N], const char* text, const char* set, const char** end) noexcept {
    return strdelimitedskip(dst, static_cast<int>(N), text, set, end);
}

// ---------------------------------------------------------- digit counts
// Characters of the decimal text, the minus sign included.
int shortdigits(std::int16_t v) noexcept;
int ushortdigits(std::uint16_t v) noexcept;
int intdigits(std::int32_t v) noexcept;
int uintdigits(std::uint32_t v) noexcept;
int int64digits(std::int64_t v) noexcept;
int uint64digits(std::uint64_t v) noexcept;

// ---------------------------------------------------------- grouped amounts
// Writes value as a grouped fixed-point number by the grouping spec (first
// character S separates a list of group sizes 0-3 and a list of separators;
// null or "" means "|32|,."). A spec with a size above 3, or without a size
// above 0, writes the plain decimal number. Returns buf.
char* figcomma(char* buf, int size, std::int32_t value, const char* spec) noexcept;
// No unsized form: the length of the result grows with the spec's size list.
template <std::size_t N>
inline char* figcomma(char (&buf)[N], std::int32_t value, const char* spec) noexcept {
    return figcomma(buf, static_cast<int>(N), value, spec);
}

// ------------------------------------------ keyword tables, substitution
// Number of entries of a null-ended pointer array.
int ptrcount(const void* const* arr) noexcept;
template <class T>
inline int ptrcount(T* const* arr) noexcept {
    return ptrcount(reinterpret_cast<const void* const*>(arr));
}
// Sorts the texts in ascending byte order; count < 0: the array is
// null-ended. Returns the count.
int sorttexts(const char** texts, int count) noexcept;
inline int sorttexts(char** texts, int count) noexcept {
    return sorttexts(const_cast<const char**>(texts), count);
}
// Binary search of a sorted table for the entry that begins with name (of
// namelen characters; < 0: its own length) followed by a character that is
// not a letter, digit or '_'. On success *value (may be null) is the rest
// behind the name without leading blanks and tabs and the result is the
// entry's index; else *value is null and the result -1.
int keyfind(const char** value, const char* const* table, int count, const char* name,
            int namelen = -1) noexcept;

// Copies src into dst (at most size-1 characters) and replaces identifiers
// the table knows by prefix + value + suffix (comments are skipped). With
// maxrounds >= 0 scanning goes on behind each insert and rounds repeat while
// something was replaced, at most maxrounds; with maxrounds < 0 one round
// rescans inserted text (nested at most 100 deep). Out counts may be null.
// size must be at least 1 (else nothing is written and 0 returned). Returns
// the resulting length.
int strsubstident(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
                  const char* const* table, int count, int maxrounds, const char* prefix,
                  const char* suffix) noexcept;
// The same, returning dst.
char* strsubstidentr(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
                     const char* const* table, int count, int maxrounds, const char* prefix,
                     const char* suffix) noexcept;
// Another name of strsubstident.
int wordsubst(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
              const char* const* table, int count, int maxrounds, const char* prefix,
              const char* suffix) noexcept;
