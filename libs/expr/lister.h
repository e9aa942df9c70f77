#pragma once
// Listings of compiled code: the instruction lister (one instruction as a
// line by a layout template), operand texts, hexadecimal texts of units,
// the code listing and the opcode-table listing. Readers never go past the
// end position they are given: an instruction that does not fit is shown
// as far as it lies inside and ends the listing.
//
// Layout template, read left to right: a decimal number sets the width of
// the next field; "p" the position (right-aligned in the width), "n" the
// next position, "m" the mnemonic (width w >= 2: "$" and the mnemonic
// left-aligned in w - 1), "o" the operand text, "X"/"x" the units in upper/
// lower-case hexadecimal (both left-aligned and cut to the width), "~"
// forgets the width, anything else is copied. The code listing and the
// machine's trace use kListTemplate.
#include <cstdint>

#include "expr/units.h"
#include "textutil/logsink.h"

namespace cev {

inline constexpr const char* kListTemplate = "8p: 6m 20o X";
// Room for one listing line.
inline constexpr int kListLine = 20000;

// The sink of every listing and trace line: standard output unless a host
// or test sets another (null restores standard output). Returns the old one.
clxl::cbase* listsink() noexcept;
clxl::cbase* setlistsink(clxl::cbase* sink) noexcept;

// Units as hexadecimal: form 0 the bytes of each unit in memory order (a
// zero byte "__"), a blank before every unit after the first; form 1 each
// unit as four digits, blank-separated; form 2 the bytes separated by
// blanks; form 3 the bytes without blanks. lower: lower-case digits.
char* unitshex(char* buf, int size, const unit_t* units, int n, int form, int lower = 0) noexcept;
// The operands of the instruction at pos (code valid up to end), in kind
// order, blank-separated. Returns buf.
char* opertext(char* buf, int size, const unit_t* code, int pos, int end) noexcept;
// The instruction at pos by the template; the next position through next
// (end when the instruction does not fit). Returns buf.
char* oplist(char* buf, int size, const unit_t* code, int pos, int end, int* next, const char* tmpl) noexcept;
// One line per instruction from first up to end through the sink (null: the
// listing sink); the position reached through next. 0, or -1 when an
// instruction ran past the end.
int codelist(clxl::cbase* sink, const unit_t* code, int first, int end, int* next, const char* tmpl) noexcept;
// The opcode table as a box table through the sink; 0.
int optablist(clxl::cbase* sink) noexcept;

}  // namespace cev
