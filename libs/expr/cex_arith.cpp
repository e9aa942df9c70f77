// Handlers: two-operand value operations (S op T into S, T popped) with
// fast paths for pairs of integers, and the one-operand operations.
#include "expr/cex.h"
#include "values/kvops.h"

namespace cev {

using ckv::kv_t;

namespace {
inline std::int32_t wrap(std::uint32_t v) noexcept { return static_cast<std::int32_t>(v); }
inline bool snpair(const kv_t* sp) noexcept { return sp[0].kind == KV_KSN && sp[1].kind == KV_KSN; }
// Drops an integer top without a call (an SN owns nothing).
inline void dropsn(kv_t*& sp) noexcept {
    sp->kind = KV_KNA;
    ++sp;
}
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
MX_BIN(div, ckv::div)
MX_BIN(pge, ckv::div100)
MX_BIN(pce, ckv::div10000)
MX_BIN(pow, ckv::pow)
#undef MX_BIN

// Integer pairs inline (32-bit wrap as the value operations do), others
// through the value operation.
#define MX_BINSN(name, fn, snexpr)                  \
    void cex::x_##name() noexcept {                 \
        if (!need(2)) return;                       \
        if (snpair(sp)) {                           \
            const std::int32_t x = sp[1].payload.sn; \
            const std::int32_t y = sp[0].payload.sn; \
            sp[1].payload.sn = (snexpr);            \
            dropsn(sp);                             \
            return;                                 \
        }                                           \
        fn(sp[1], sp[1], sp[0]);                    \
        popone();                                   \
    }
MX_BINSN(add, ckv::add, wrap(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y)))
MX_BINSN(sub, ckv::sub, wrap(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y)))
MX_BINSN(mul, ckv::mul, wrap(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y)))
MX_BINSN(cmp, ckv::cmp, (x < y ? -1 : x > y ? 1 : 0))
MX_BINSN(clt, ckv::lt, (x < y ? 1 : 0))
MX_BINSN(cle, ckv::le, (x <= y ? 1 : 0))
MX_BINSN(ceq, ckv::eq, (x == y ? 1 : 0))
MX_BINSN(cge, ckv::ge, (x >= y ? 1 : 0))
MX_BINSN(cgt, ckv::gt, (x > y ? 1 : 0))
MX_BINSN(cne, ckv::ne, (x != y ? 1 : 0))
#undef MX_BINSN

void cex::x_mod() noexcept {
    if (!need(2)) return;
    if (snpair(sp) && sp[0].payload.sn != 0) {
        const std::int32_t x = sp[1].payload.sn;
        const std::int32_t y = sp[0].payload.sn;
        sp[1].payload.sn = y == -1 ? 0 : x % y;
        dropsn(sp);
        return;
    }
    ckv::mod(sp[1], sp[1], sp[0]);
    popone();
}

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
