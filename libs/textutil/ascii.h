#pragma once
// Character classes and case mapping of the libraries: ASCII only, whatever
// the process locale is. Bytes of 128 and above (and negative chars) belong
// to no class and map to themselves. Use these, never <cctype>, in libs/.
#include <type_traits>

namespace tu {

enum : unsigned short {
    kUpper = 1 << 0,
    kLower = 1 << 1,
    kDigit = 1 << 2,
    kSpace = 1 << 3,
    kPunct = 1 << 4,
    kCntrl = 1 << 5,
    kBlank = 1 << 6,
    kXdigit = 1 << 7,
    kPrint = 1 << 8,
};

extern const unsigned short kAsciiClass[256];

inline unsigned short ascii_class(int c) noexcept { return (c >= 0 && c < 128) ? kAsciiClass[c] : 0; }
// A char may be signed: callers pass chars as they stand; a byte above 127
// arrives negative and is in no class.
inline bool isupper(int c) noexcept { return ascii_class(c) & kUpper; }
inline bool islower(int c) noexcept { return ascii_class(c) & kLower; }
inline bool isalpha(int c) noexcept { return ascii_class(c) & (kUpper | kLower); }
inline bool isdigit(int c) noexcept { return ascii_class(c) & kDigit; }
inline bool isalnum(int c) noexcept { return ascii_class(c) & (kUpper | kLower | kDigit); }
inline bool isxdigit(int c) noexcept { return ascii_class(c) & kXdigit; }
inline bool isspace(int c) noexcept { return ascii_class(c) & kSpace; }
// The kBlank class (' ' and '\t') by comparison, with a form for char
// alone: the scanners' hot loops skip blanks without a table load or a
// widening.
inline bool isblank(int c) noexcept { return c == ' ' || c == '\t'; }
template <class C>
requires std::is_same_v<C, char>
inline bool isblank(C c) noexcept { return c == ' ' || c == '\t'; }
// Blank or line end: ' ', '\t', '\r' and '\n' (not '\v' or '\f', which
// isspace also accepts).
inline bool isblankoreol(int c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool iscntrl(int c) noexcept { return ascii_class(c) & kCntrl; }
inline bool ispunct(int c) noexcept { return ascii_class(c) & kPunct; }
inline bool isprint(int c) noexcept { return ascii_class(c) & kPrint; }
inline bool isgraph(int c) noexcept { return (ascii_class(c) & kPrint) && c != ' '; }
inline bool isascii(int c) noexcept { return c >= 0 && c < 128; }

inline int tolower(int c) noexcept { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline int toupper(int c) noexcept { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
// Byte forms: fold an unsigned byte, keep bytes of 128 and above.
inline unsigned char lowerbyte(unsigned char c) noexcept { return static_cast<unsigned char>(tolower(c)); }
inline unsigned char upperbyte(unsigned char c) noexcept { return static_cast<unsigned char>(toupper(c)); }

}  // namespace tu
