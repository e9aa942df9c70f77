/*
 * Steps through a stretch of code one instruction at a time and hands each to a callback as a
 * filled record. codewalk finds where the operands start and end, and refuses with -1 when they
 * run past the stretch. A nonzero callback result ends the walk and is returned; without a
 * callback, codeline prints each instruction to the listing sink.
 */
#include "expr/codewalk.h"

#include "expr/lister.h"

namespace cev {

int codewalk(const unit_t* code, int first, int end, codewalkfn fn, void* user, codeinst_t* rec) noexcept {
    codeinst_t local{};
    // With the caller's own record, the last instruction visited can still be read after the walk
    // stops.
    codeinst_t* r = rec ? rec : &local;
    if (!fn) fn = codeline;
    int pos = first;
    while (code && pos >= 0 && pos < end) {
        const opent_t* e = opentry(code[pos]);
        int opos, olen;
        if (e->varlen) {
            // The opcode and its 32-bit length fill three units, which must be present before the
            // length is read.
            if (end - pos < 3) return -1;
            olen = rd32(code + pos + 1);
            opos = pos + 3;
        } else {
            olen = e->units;
            opos = pos + 1;
        }
        // A counted length that runs past the end stops the walk.
        if (olen < 0 || olen > end - opos) return -1;
        *r = codeinst_t{code, first, end, pos, opos, opos + olen, code[pos], e->varlen, olen, e};
        const int rc = fn(user, r);
        if (rc) return rc;
        pos = opos + olen;
    }
    return 0;
}

int codeline(void*, codeinst_t* in) noexcept {
    char head[64], ops[kListLine];
    unitshex(head, sizeof head, in->code + in->pos, in->opos - in->pos, 3);
    unitshex(ops, sizeof ops, in->code + in->opos, in->olen, 3);
    listsink()->printf("%6d: %2d %2d %c %2d %-12.12s %s", in->pos, in->opos - in->pos,
                       static_cast<int>(in->ent->units), in->varlen ? 'V' : 'F', in->olen, head, ops);
    return 0;
}

}  // namespace cev
