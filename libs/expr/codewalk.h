#pragma once
// Walk over the instructions of compiled code. The walk never reads past
// the end position: an instruction whose counted or fixed operands run
// past it stops the walk with -1.
#include "expr/optab.h"
#include "expr/units.h"

namespace cev {

struct codeinst_t {
    const unit_t* code;
    int first;   // first position of the walk
    int end;     // end position
    int pos;     // the instruction's position
    int opos;    // its first operand unit
    int next;    // the next instruction
    int op;      // opcode
    int varlen;  // counted operand
    int olen;    // operand units
    const opent_t* ent;
};

// (user data, instruction) -> 0 to go on, non-zero to stop with that value.
using codewalkfn = int (*)(void* user, codeinst_t* inst);

// Calls fn (null: codeline) for each instruction from first while below
// end; the first non-zero answer, 0 at the end, -1 for an instruction that
// runs past the end. rec (may be null) receives the last instruction.
int codewalk(const unit_t* code, int first, int end, codewalkfn fn, void* user, codeinst_t* rec) noexcept;
// Writes "%6ld: %2d %2d %c %2d %-12.12s %s" of the instruction (position,
// units before the operands, table units, V or F, operand units, hex of the
// units before the operands, hex of the operands) to the listing sink; 0.
int codeline(void* user, codeinst_t* inst) noexcept;

}  // namespace cev
