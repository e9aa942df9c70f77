// Handlers: two-operand value operations (S op T into S, T popped) with
// the fast paths of expr/machine/cex_fast.h, and the one-operand operations.
#include "expr/cex.h"
#include "expr/machine/cex_fast.h"
#include "values/kvops.h"

namespace cev {

using ckv::kv_t;

namespace {
inline std::int32_t wrap(std::uint32_t v) noexcept { return static_cast<std::int32_t>(v); }
}  // namespace

#define MX_BIN(name, fn)                 \
    void cex::x_##name() noexcept {      \
        if (!need(2)) return;            \
        fn(sp[1], sp[1], sp[0]);         \
        popone();                        \
    }
MX_BIN(xor, ckv::bxor)
MX_BIN(ior, ckv::bor)
MX_BIN(and, ckv::band)
MX_BIN(shl, ckv::shl)
MX_BIN(shr, ckv::shr)
MX_BIN(pow, ckv::pow)
#undef MX_BIN

// The pairs of expr/machine/cex_fast.h inline, others through the value operation.
#define MX_BINFAST(name, fast, fn)       \
    void cex::x_##name() noexcept {      \
        if (!need(2)) return;            \
        if (!(fast)) fn(sp[1], sp[1], sp[0]); \
        popone();                        \
    }
MX_BINFAST(add, fast::arith<fast::kAdd>(sp[1], sp[0]), ckv::add)
MX_BINFAST(sub, fast::arith<fast::kSub>(sp[1], sp[0]), ckv::sub)
MX_BINFAST(mul, fast::arith<fast::kMul>(sp[1], sp[0]), ckv::mul)
MX_BINFAST(div, (fast::arith<fast::kDiv, 1>(sp[1], sp[0])), ckv::div)
MX_BINFAST(pge, (fast::arith<fast::kDiv, 100>(sp[1], sp[0])), ckv::div100)
MX_BINFAST(pce, (fast::arith<fast::kDiv, 10000>(sp[1], sp[0])), ckv::div10000)
MX_BINFAST(mod, fast::mod(sp[1], sp[0]), ckv::mod)
MX_BINFAST(cmp, fast::compare<fast::kCmp>(sp[1], sp[0]), ckv::cmp)
MX_BINFAST(clt, fast::compare<fast::kLt>(sp[1], sp[0]), ckv::lt)
MX_BINFAST(cle, fast::compare<fast::kLe>(sp[1], sp[0]), ckv::le)
MX_BINFAST(ceq, fast::compare<fast::kEq>(sp[1], sp[0]), ckv::eq)
MX_BINFAST(cge, fast::compare<fast::kGe>(sp[1], sp[0]), ckv::ge)
MX_BINFAST(cgt, fast::compare<fast::kGt>(sp[1], sp[0]), ckv::gt)
MX_BINFAST(cne, fast::compare<fast::kNe>(sp[1], sp[0]), ckv::ne)
#undef MX_BINFAST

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
        sp->payload.sn = wrap(static_cast<std::uint32_t>(sp->payload.sn) + 1u);
    else
        sp->seter();
}
void cex::x_decr() noexcept {
    if (!need(1)) return;
    if (sp->kind == KV_KSN || sp->kind == KV_KDA)
        sp->payload.sn = wrap(static_cast<std::uint32_t>(sp->payload.sn) - 1u);
    else
        sp->seter();
}

}  // namespace cev
