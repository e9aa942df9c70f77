// Handlers: two-operand value operations (S op T into S, T popped) with
// the fast paths of expr/machine/cex_fast.h, and the one-operand operations.
#include "expr/cex.h"
#include "expr/machine/cex_fast.h"
#include "values/kvops.h"
#include "values/wrapint.h"

namespace cev {

using ckv::kv_t;

// The two-operand opcodes of MX_EV_BINOPS (expr/opdefs.h): the pairs of
// the fast path inline, others through the value operation. Defines
// cex::x_xor, x_ior, x_and, x_shl, x_shr, x_cmp, x_clt, x_cle, x_ceq,
// x_cge, x_cgt, x_cne, x_add, x_sub, x_mul, x_div, x_mod, x_pge, x_pce and
// x_pow.
#define MX_EV_BINDEF(name, token, valueop, fastpath)               \
    void cex::x_##name() noexcept {                                \
        if (!need(2)) return;                                      \
        if (!fastpath(sp[1], sp[0])) valueop(sp[1], sp[1], sp[0]); \
        popone();                                                  \
    }
MX_EV_BINOPS(MX_EV_BINDEF)
#undef MX_EV_BINDEF

void cex::x_mft() noexcept {
    if (need(1)) ckv::truth(*sp, *sp);
}

void cex::x_mcmp() noexcept {
    if (!need(1)) return;
    if (sp->kind == KV_KSN && sp->payload.sn >= -1 && sp->payload.sn <= 1) return;
    sp->setsn_si(2);
}

void cex::x_neg() noexcept {
    if (need(1)) ckv::neg(*sp, *sp);
}
void cex::x_inv() noexcept {
    if (need(1)) ckv::bnot(*sp, *sp);
}
void cex::x_not() noexcept {
    if (need(1)) ckv::lnot(*sp, *sp);
}

// The integer payload changes in place. Only kinds whose payload is an
// integer (SN, DA) are changed: stepping the first word of a pointer, text
// or real would corrupt it, so those become ER.
void cex::x_incr() noexcept {
    if (!need(1)) return;
    if (sp->kind == KV_KSN || sp->kind == KV_KDA)
        sp->payload.sn = ckv::wadd(sp->payload.sn, 1);
    else
        sp->seter();
}
void cex::x_decr() noexcept {
    if (!need(1)) return;
    if (sp->kind == KV_KSN || sp->kind == KV_KDA)
        sp->payload.sn = ckv::wsub(sp->payload.sn, 1);
    else
        sp->seter();
}

}  // namespace cev
