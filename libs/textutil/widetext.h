#pragma once
// Lengths and copies of texts of 1-, 2- and 4-byte characters (char,
// char16_t, std::int32_t). Unit conversion: a 1-byte unit widens with its
// sign (bytes of 128 and above become negative 16- or 32-bit units), a
// 2-byte unit widens to 4 bytes without sign, narrowing keeps the low byte
// or the low 16 bits; a width other than 1, 2 or 4 is treated as bytes.
// A null text counts as empty.
#include <cstdint>

// Characters before the terminator / that plus one.
int strlength(const char* s) noexcept;
int strsize(const char* s) noexcept;
// Units before the 0 unit / that plus one / that plus one in bytes.
int strlen16(const char16_t* s) noexcept;
int strlen32(const std::int32_t* s) noexcept;
int strsize16(const char16_t* s) noexcept;
int strsize32(const std::int32_t* s) noexcept;
int strbytes16(const char16_t* s) noexcept;
int strbytes32(const std::int32_t* s) noexcept;

// Length in units of a text of the given width (1, 2 or 4); for any other
// width `other` is returned.
int strlenw(const void* s, int width, int other) noexcept;
// Writes a 0 unit of the width at unit index `index` (one byte for any other
// width).
void strtermw(void* s, int width, int index) noexcept;

// Copies a terminated text converting each unit, with its terminator;
// returns the number of units copied (terminator not counted). The
// destination must hold the text.
int strcpywn(void* dst, int dwidth, const void* src, int swidth) noexcept;
// Sized form: at most cap-1 units and a 0 unit (cap in destination units;
// cap of 0 or below writes nothing).
int strcpywn(void* dst, int dwidth, int cap, const void* src, int swidth) noexcept;
// The same, returning dst.
void* strcpyw(void* dst, int dwidth, const void* src, int swidth) noexcept;
// Copies n units converting each; returns dst.
void* memcpyw(void* dst, int dwidth, const void* src, int swidth, int n) noexcept;
