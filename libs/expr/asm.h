#pragma once
// The assembler: "$"-assembly text into the code units of a cev::cprog, in
// two passes over its lines.
//
// A line is: optional blanks, an optional label definition ":n", blanks,
// then "$mnemonic" and its operands in the opcode's kind order, separated
// by blanks; the rest of the line is ignored (the compiler writes
// " ; symbol" there). A line that starts with anything else, or whose
// mnemonic is unknown, produces nothing.
//
// Operand words: integers, reals, addresses, dates, texts, blocks and
// number pairs in the word forms of the value kinds (ckv::cdm); the 64-bit
// integer of ML_sL as a decimal number; jumps as ":n" (stored as the
// label's position minus the end of the instruction); ML_msj a decimal
// number; ML_cbr a name of the kit tree (address 0 when not found).
//
// Refusals (nothing written, -1): code that would not fit the program's
// size, a label number at or above maxlabel, a line of more than 20000
// bytes.
#include <cstdint>

#include "expr/prog.h"

namespace cev {

// Listing switches.
inline constexpr int ASM_LISTCODE = 0x1;   // code listing of the new code
inline constexpr int ASM_LISTPASS2 = 0x2;  // second-pass box table
inline constexpr int ASM_LISTPASS1 = 0x4;  // first-pass box table
// Longest line.
inline constexpr int kAsmLine = 20000;

// Assembles len bytes of text (len < 0: up to the terminator) into prog
// from its count, and sets count to the end of the new code. Listings go to
// the listing sink (expr/lister.h). 0, or -1 when refused.
int assemble(cprog* prog, const char* text, int len, int maxlabel, int listing) noexcept;

// The line reader: the label defined on the line (-1 for none), the opcode
// (-1 for none) and the text after the mnemonic.
void asmline(const char* line, int len, int* label, int* op, const char** rest) noexcept;

// Code stretches with kit-entry operands as names (a unit with the number
// of units that follow, then the name's bytes and a zero byte padded with
// 0xDB), and back (each name looked up in the kit tree, 0 when not found).
// Write the converted code of src[first, end) into dst (dstsize units);
// the units written, or -1 when dst is too small or the code is damaged.
// Jump offsets are kept as they are.
int codetonames(unit_t* dst, int dstsize, const unit_t* src, int first, int end) noexcept;
int codefromnames(unit_t* dst, int dstsize, const unit_t* src, int first, int end) noexcept;

}  // namespace cev
