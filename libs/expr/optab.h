#pragma once
// The instruction set of the stack machine: one table entry per opcode
// (0-113) and a terminator entry, with the mnemonic, the operand layout and
// the trace counts, and the handler that executes the opcode.
//
// Operand sizes: a fixed number of units (`units`), or, for the four
// `varlen` opcodes sti, sui, swi and mbi, an int32 unit count (two units)
// followed by that many units. Address operands (kinds ML_pd, ML_pc and
// ML_cbr) hold a whole 64-bit pointer in 4 units; `units` of pdi, pci, gcr,
// gcv, nmc, vrf, vrf0-vrf9, xpu0 and xpu2 include that width, and every
// reader of code (assembler, lister, codewalk, handlers) sizes from here.
#include <cstdint>

#include "expr/units.h"

namespace cev {

class cex;

// Operand kinds.
enum mlkind : std::int32_t {
    ML_nil = 0,
    ML_mop = 1,  // the opcode unit
    ML_sc = 2,   // signed byte in the low byte of one unit
    ML_ss = 3,   // 16-bit integer
    ML_si = 4,   // int32
    ML_sl = 5,   // int32 ("long")
    ML_sL = 6,   // 64-bit integer
    ML_sf = 7,   // float
    ML_sd = 8,   // double
    ML_sq = 9,   // long double held as double
    ML_pd = 10,  // data address (4 units)
    ML_pc = 11,  // code address (4 units)
    ML_da = 12,  // date number
    ML_st = 13,  // counted text, 1-byte characters
    ML_su = 14,  // counted text, 2-byte characters
    ML_sw = 15,  // counted text, 4-byte characters
    ML_mb = 16,  // counted memory block
    ML_nn = 17,  // 64-bit number (low word first) and int32
    ML_j0 = 18,  // int32 jump offset, last operand
    ML_j1 = 19,  // jump offset followed by 1 more int32
    ML_j2 = 20,
    ML_j3 = 21,
    ML_j4 = 22,
    ML_msj = 23,  // int32 index or count
    ML_cbr = 24,  // kit entry address (4 units)
    ML_end = 25,  // end of a kind list
};

// The handler: the machine's virtual operation of the opcode, called on
// the running machine, so a derived machine replaces an opcode by
// overriding that operation.
using ophandler = void (cex::*)() noexcept;

struct opent_t {
    std::int32_t opnum;         // the opcode (= index); -1 in the terminator
    ophandler handler;          // null in the terminator, never called
    std::int32_t opnamelen;     // -1 in the terminator
    const char* opname;         // null in the terminator
    std::int16_t varlen;        // counted operand
    std::int16_t units;         // fixed operand units
    std::int16_t nfromop;       // trace adds the first int32 operand to nin (vrf)
    std::int16_t nin;           // values the trace shows as inputs
    std::int32_t nout;          // values the trace shows as results
    const std::int32_t* kinds;  // ML_mop, the operand kinds, ML_end
    std::int16_t nkinds;        // kinds before ML_end, the opcode unit included
    std::int16_t order;         // mnemonic search order (a permutation of 0-113)
};

inline constexpr int kOpCount = 114;

// 114 entries in opcode order, then the terminator.
extern const opent_t optab[kOpCount + 1];

// 1 when n is an opcode (0-113).
inline int isopcode(int n) noexcept { return n >= 0 && n < kOpCount; }
// The entry of an opcode; the terminator for any other number.
inline const opent_t* opentry(int n) noexcept { return &optab[isopcode(n) ? n : kOpCount]; }
// The opcode whose whole mnemonic starts the text (the next character is
// not a letter, digit or '_'), probing in `order`; -1 when none. No
// leading blanks are skipped.
int opfind(const char* text) noexcept;
// Units an operand of a kind takes (counted kinds: 0).
int mlunits(int kind) noexcept;
// "ML_nil" ... "ML_end"; "ML_?" for other numbers.
const char* mlkindname(int kind) noexcept;
// The kinds of a list (up to ML_end) without "ML_", joined by blanks;
// "null" for no list. Returns buf.
char* mlkindsvis(char* buf, int size, const std::int32_t* kinds) noexcept;
// Units of the instruction at code[0] (opcode unit, count, operands), read
// from at most `avail` units; -1 when the instruction does not fit.
int oplength(const unit_t* code, int avail) noexcept;

}  // namespace cev
