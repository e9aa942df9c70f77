#pragma once
// Value printers: single values and arrays of every C type as short texts
// for trace lines. Each comes in a buffer form and a pool form (vtr*, vatr*)
// that builds the text in a 20000-byte work area and returns it from the
// debug log's text pool (ringstr): valid until the pool wraps around, so use
// it at once (typically as an argument of the same trace line).
//
// Texts by tag:
//   sc  bytetext of the char (signed)       marks  "  (none)  "  ""
//   uc  bytetext of the byte 0-255          marks  {  (none)  }  {}
//   ss si sl   decimal ("%d")               marks  "{ "  ", "  " }"  "{}"
//   sL         decimal (i64text)            (the same marks for all below)
//   us ui ul   upper-case hexadecimal, no prefix ("%X")
//   uL         hexadecimal (u64hex)
//   sf sd sq   realtext (sq and sf go by value through double)
//   pd pc      the address in hexadecimal ("%lX")
// Marks passed as null fall back to the type's marks.
#include <cstddef>
#include <cstdint>

namespace tu {
// Room for any single-value text of this header but realtext.
constexpr int kValueTextSize = 24;
// Room for any realtext: 309 integer digits, sign, point, 400 decimals.
constexpr int kRealTextSize = 720;
}  // namespace tu

// ---- single values into a caller's buffer (each returns buf) --------------
// Buffers need tu::kValueTextSize bytes (tu::kRealTextSize for realtext).

char* vtss(char* buf, int v) noexcept;  // narrowed to 16 bits with sign
char* vtsi(char* buf, int v) noexcept;
char* vtsl(char* buf, long v) noexcept;  // a 32-bit "long": narrowed to 32 bits
char* vtus(char* buf, int v) noexcept;   // narrowed to 16 bits without sign
char* vtui(char* buf, unsigned v) noexcept;
char* vtul(char* buf, unsigned long v) noexcept;  // narrowed to 32 bits
char* i64text(char* buf, long long v) noexcept;
char* u64hex(char* buf, unsigned long long v) noexcept;
char* vtpd(char* buf, const void* p) noexcept;
char* vtpc(char* buf, const char* p) noexcept;

// The shortest exact-looking decimal text of a real number: printed with
// 400 decimals; a fraction of zeros is cut at the point; else, after the
// zeros that follow the point, a run "999" prints the value again with as
// many decimals as stand before that run (rounding the nines up); else the
// text is cut at the first run "000". 0.1 gives "0.1", 2/3 its full exact
// expansion, 1e23 "99999999999999991611392".
char* realtext(char* buf, double v) noexcept;
char* realtext(char* buf, int size, double v) noexcept;  // cut like strncpyz
char* ldtext(char* buf, long double v) noexcept;
char* ldtext(char* buf, int size, long double v) noexcept;

// ---- arrays -----------------------------------------------------------------
// For each tag X with element type E:
//   vatX(buf, size, array, count, maximum, open, separator, close, empty)
//   vatX(buf, size, array, n, open, separator, close, empty)   (count = max)
//   vatX(buf, size, array, count, maximum)                      (type's marks)
//   vatX(buf, size, array, n)
//   the same four with a char array buffer and no size;
//   vtrX(value)                          the value's text in the pool
//   vatrX(array, count, maximum, open, separator, close, empty)
//   vatrX(array, count, maximum)         the array's text in the pool
// n = min(count, maximum); n <= 0 gives the empty mark. A text longer than
// the buffer (or the pool forms' 19999 characters) is cut, never overflowed.

// Names made by MX_PRINTERS_DECLARE (defined in printers_arrays.cpp):
//   vatsc vatss vatsi vatsl vatsL vatuc vatus vatui vatul vatuL vatsf vatsd vatsq vatpd vatpc vtrsc
//   vtrss vtrsi vtrsl vtrsL vtruc vtrus vtrui vtrul vtruL vtrsf vtrsd vtrsq vtrpd vtrpc vatrsc
//   vatrss vatrsi vatrsl vatrsL vatruc vatrus vatrui vatrul vatruL vatrsf vatrsd vatrsq vatrpd
//   vatrpc
#define MX_PRINTERS_DECLARE(tag, E, V)                                                         \
    char* vat##tag(char* buf, int size, const E* a, int count, int maximum, const char* open,  \
                   const char* sep, const char* close, const char* empty) noexcept;            \
    char* vat##tag(char* buf, int size, const E* a, int n, const char* open, const char* sep,  \
                   const char* close, const char* empty) noexcept;                             \
    char* vat##tag(char* buf, int size, const E* a, int count, int maximum) noexcept;          \
    char* vat##tag(char* buf, int size, const E* a, int n) noexcept;                           \
    template <std::size_t N>                                                                   \
    inline char* vat##tag(char(&buf)[N], const E* a, int count, int maximum, const char* open, \
                          const char* sep, const char* close, const char* empty) noexcept {    \
        return vat##tag(buf, static_cast<int>(N), a, count, maximum, open, sep, close, empty); \
    }                                                                                          \
    template <std::size_t N>                                                                   \
    inline char* vat##tag(char(&buf)[N], const E* a, int n, const char* open, const char* sep, \
                          const char* close, const char* empty) noexcept {                     \
        return vat##tag(buf, static_cast<int>(N), a, n, open, sep, close, empty);              \
    }                                                                                          \
    template <std::size_t N>                                                                   \
    inline char* vat##tag(char(&buf)[N], const E* a, int count, int maximum) noexcept {        \
        return vat##tag(buf, static_cast<int>(N), a, count, maximum);                          \
    }                                                                                          \
    template <std::size_t N>                                                                   \
    inline char* vat##tag(char(&buf)[N], const E* a, int n) noexcept {                         \
        return vat##tag(buf, static_cast<int>(N), a, n);                                       \
    }                                                                                          \
    char* vtr##tag(V v) noexcept;                                                              \
    char* vatr##tag(const E* a, int count, int maximum, const char* open, const char* sep,     \
                    const char* close, const char* empty) noexcept;                            \
    char* vatr##tag(const E* a, int count, int maximum) noexcept;

MX_PRINTERS_DECLARE(sc, char, int)
MX_PRINTERS_DECLARE(ss, short, int)
MX_PRINTERS_DECLARE(si, int, int)
MX_PRINTERS_DECLARE(sl, std::int32_t, long)
MX_PRINTERS_DECLARE(sL, std::int64_t, long long)
MX_PRINTERS_DECLARE(uc, unsigned char, int)
MX_PRINTERS_DECLARE(us, unsigned short, int)
MX_PRINTERS_DECLARE(ui, unsigned int, unsigned int)
MX_PRINTERS_DECLARE(ul, std::uint32_t, unsigned long)
MX_PRINTERS_DECLARE(uL, std::uint64_t, unsigned long long)
MX_PRINTERS_DECLARE(sf, float, double)
MX_PRINTERS_DECLARE(sd, double, double)
MX_PRINTERS_DECLARE(sq, long double, long double)
MX_PRINTERS_DECLARE(pd, void* const, const void*)
MX_PRINTERS_DECLARE(pc, char* const, const char*)

#undef MX_PRINTERS_DECLARE
