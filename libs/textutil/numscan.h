#pragma once
// Number scanners: the typed integer family (one member per C type and
// calling form), the width-driven readers over the C library, the 64-bit
// reader with its quoted constants, the floating-point family and the digit
// helpers.
//
// Typed integer family, rules shared by every member (they all run the typed
// value scanner with one fixed set of options):
//  - blanks and tabs are skipped, no other white space;
//  - automatic radix (0 or less): 0b/0o/0d/0x followed by a valid digit
//    select 2/8/10/16 and the prefix is consumed; otherwise decimal (a plain
//    leading zero is not octal); a sign never combines with a prefix;
//  - a minus sign is taken only by signed types;
//  - reading stops before a digit that would carry the value beyond the
//    type's range; the value read so far stands;
//  - a text whose next character is an apostrophe is a quoted character
//    constant: it is consumed and reads as 0;
//  - no number gives 0 with the end just after the skipped blanks.
//
// Calling forms of each tag T (sc uc ss us si ui sl ul sL uL):
//   A strtor_T(out, text, end, radix)   E strtorv_T(text, end, radix)
//   B strtoo_T(out, text, end)          F strto_T(text, end)
//   C curtor_T(out, cursor, radix)      G curtorv_T(cursor, radix)
//   D curto_T(out, cursor)              H curtov_T(cursor)
// "si"/"sl" name their E and H forms strint and cursorint. Out pointers and
// end pointers may be null. A cursor form reads at *cursor and moves it.
// The 32-bit "sl"/"ul" members also take long/unsigned long out variables,
// and the 64-bit ones long long/unsigned long long out variables.
#include <cstdint>

// ---- digit helpers -------------------------------------------------------

// 0-9 for '0'-'9', 10-35 for 'A'-'Z' and 'a'-'z'; -1 for anything else,
// including values outside 0-127.
int digitval(int c) noexcept;
// As digitval, but -1 when radix > 0 and the value is not below it.
int digitvalr(int c, int radix) noexcept;
// digitvalr stored through out (may be null) and returned.
int digitvalp(int* out, int c, int radix) noexcept;

// ---- typed integer family -------------------------------------------------

// Names made by MX_NUMSCAN_DECLARE (defined in numscan_family.cpp):
//   strtor_sc strtor_uc strtor_ss strtor_us strtor_si strtor_ui strtor_sl strtor_ul strtor_sL
//   strtor_uL strtoo_sc strtoo_uc strtoo_ss strtoo_us strtoo_si strtoo_ui strtoo_sl strtoo_ul
//   strtoo_sL strtoo_uL curtor_sc curtor_uc curtor_ss curtor_us curtor_si curtor_ui curtor_sl
//   curtor_ul curtor_sL curtor_uL curto_sc curto_uc curto_ss curto_us curto_si curto_ui curto_sl
//   curto_ul curto_sL curto_uL strto_sc strto_uc strto_ss strto_us strto_si strto_ui strto_sl
//   strto_ul strto_sL strto_uL curtorv_sc curtorv_uc curtorv_ss curtorv_us curtorv_si curtorv_ui
//   curtorv_sl curtorv_ul curtorv_sL curtorv_uL
#define MX_NUMSCAN_DECLARE(tag, T)                                            \
    T strtor_##tag(T* out, const char* text, char** end, int radix) noexcept; \
    T strtoo_##tag(T* out, const char* text, char** end = nullptr) noexcept;  \
    T curtor_##tag(T* out, char** cursor, int radix) noexcept;                \
    T curto_##tag(T* out, char** cursor) noexcept;                            \
    T strto_##tag(const char* text, char** end = nullptr) noexcept;           \
    T curtorv_##tag(char** cursor, int radix) noexcept;

// Names made by MX_NUMSCAN_DECLARE_EH (defined in numscan_family.cpp):
//   strtorv_sc strtorv_uc strtorv_ss strtorv_us strtorv_ui strtorv_ul strtorv_sL strtorv_uL
//   curtov_sc curtov_uc curtov_ss curtov_us curtov_ui curtov_ul curtov_sL curtov_uL
#define MX_NUMSCAN_DECLARE_EH(tag, T)                                  \
    T strtorv_##tag(const char* text, char** end, int radix) noexcept; \
    T curtov_##tag(char** cursor) noexcept;

MX_NUMSCAN_DECLARE(sc, signed char)
MX_NUMSCAN_DECLARE(uc, unsigned char)
MX_NUMSCAN_DECLARE(ss, short)
MX_NUMSCAN_DECLARE(us, unsigned short)
MX_NUMSCAN_DECLARE(si, int)
MX_NUMSCAN_DECLARE(ui, unsigned int)
MX_NUMSCAN_DECLARE(sl, std::int32_t)
MX_NUMSCAN_DECLARE(ul, std::uint32_t)
MX_NUMSCAN_DECLARE(sL, std::int64_t)
MX_NUMSCAN_DECLARE(uL, std::uint64_t)

MX_NUMSCAN_DECLARE_EH(sc, signed char)
MX_NUMSCAN_DECLARE_EH(uc, unsigned char)
MX_NUMSCAN_DECLARE_EH(ss, short)
MX_NUMSCAN_DECLARE_EH(us, unsigned short)
MX_NUMSCAN_DECLARE_EH(ui, unsigned int)
MX_NUMSCAN_DECLARE_EH(ul, std::uint32_t)
MX_NUMSCAN_DECLARE_EH(sL, std::int64_t)
MX_NUMSCAN_DECLARE_EH(uL, std::uint64_t)

#undef MX_NUMSCAN_DECLARE
#undef MX_NUMSCAN_DECLARE_EH

// The E and H forms of int and 32-bit long.
std::int32_t strint(const char* text, char** end = nullptr, int radix = 0) noexcept;
std::int32_t cursorint(char** cursor) noexcept;

// Second forms of A-D for the out variables whose C type differs from the
// tag's fixed-width type on this platform (long is 64 bits here).
std::int32_t strtor_sl(long* out, const char* text, char** end, int radix) noexcept;
std::int32_t strtoo_sl(long* out, const char* text, char** end = nullptr) noexcept;
std::int32_t curtor_sl(long* out, char** cursor, int radix) noexcept;
std::int32_t curto_sl(long* out, char** cursor) noexcept;
std::uint32_t strtor_ul(unsigned long* out, const char* text, char** end, int radix) noexcept;
std::uint32_t strtoo_ul(unsigned long* out, const char* text, char** end = nullptr) noexcept;
std::uint32_t curtor_ul(unsigned long* out, char** cursor, int radix) noexcept;
std::uint32_t curto_ul(unsigned long* out, char** cursor) noexcept;
std::int64_t strtor_sL(long long* out, const char* text, char** end, int radix) noexcept;
std::int64_t strtoo_sL(long long* out, const char* text, char** end = nullptr) noexcept;
std::int64_t curtor_sL(long long* out, char** cursor, int radix) noexcept;
std::int64_t curto_sL(long long* out, char** cursor) noexcept;
std::uint64_t strtor_uL(unsigned long long* out, const char* text, char** end, int radix) noexcept;
std::uint64_t strtoo_uL(unsigned long long* out, const char* text, char** end = nullptr) noexcept;
std::uint64_t curtor_uL(unsigned long long* out, char** cursor, int radix) noexcept;
std::uint64_t curto_uL(unsigned long long* out, char** cursor) noexcept;

// ---- width-driven readers --------------------------------------------------

// The 64-bit reader: blanks and tabs skipped; with radix <= 0 a leading zero
// selects octal unless 0b/0o/0d/0x and a valid digit follow; no sign; the
// value wraps modulo 2^64. With no digit at an apostrophe it reads a quoted
// text of 0-8 characters (escapes decoded) packed big-endian ('AB' =
// 0x4142); otherwise 0 with the end at the apostrophe. end may be null.
std::uint64_t strto64(const char* text, char** end, int radix) noexcept;

// out receives `width` bytes (1, 2, 4 or 8). Widths 1, 2 and 4 read with the
// C library's strtol/strtoul (C locale), saturated at the 32-bit limits of
// a "long" and then truncated to the width; width 8 reads with strto64. Any
// other width: out untouched, end = text, -1. Otherwise 0. out and end may
// be null.
int strtosw(void* out, int width, const char* text, char** end, int radix) noexcept;
int strtosw(void* out, int width, const char* text, int radix) noexcept;
int curtosw(void* out, int width, char** cursor, int radix) noexcept;
int strtouw(void* out, int width, const char* text, char** end, int radix) noexcept;
int strtouw(void* out, int width, const char* text, int radix) noexcept;
int curtouw(void* out, int width, char** cursor, int radix) noexcept;

// Other callers' name for strtosw.
inline int readnum(void* out, int width, const char* text, char** end, int radix) noexcept {
    return strtosw(out, width, text, end, radix);
}
inline int readnum(void* out, int width, const char* text, int radix) noexcept {
    return strtosw(out, width, text, radix);
}

// ---- floating-point family ------------------------------------------------

// strtod in the C locale, limited to the plain decimal syntax: optional
// white space, sign, digits with an optional point, optional exponent.
// "inf", "nan" and hexadecimal forms are no number (0, end = text); "0x1A"
// reads 0 with the end at the x. A float is the double narrowed.
double strto_sd(const char* text, char** end = nullptr) noexcept;
double curtov_sd(char** cursor) noexcept;
double strtoo_sd(double* out, const char* text, char** end = nullptr) noexcept;
double curto_sd(double* out, char** cursor) noexcept;
float strto_sf(const char* text, char** end = nullptr) noexcept;
float curtov_sf(char** cursor) noexcept;
float strtoo_sf(float* out, const char* text, char** end = nullptr) noexcept;
float curto_sf(float* out, char** cursor) noexcept;

// out is a double-sized slot: width 4 stores a float, width 8 a double; 0.
// Any other width: end = text, -1.
int strtofw(void* out, int width, const char* text, char** end = nullptr) noexcept;
int curtofw(void* out, int width, char** cursor) noexcept;
