#pragma once
// The integer paths of the fused instructions (internal to the machine).
// When every value a fused run reads is an SN integer and every check of
// its instructions passes (stack room and operands, slot bounds, a non-zero
// divisor, a plain variable to assign), the run computes in registers and
// leaves each stack slot and variable it touches exactly as its
// instructions one after the other would: a slot pushed and popped again
// holds the popped value (kind NA, the last payload). Anything else (a
// kind other than SN, a failing check, a variable that may alias a slot of
// the run) answers kNo before touching anything, and the loop runs the
// fused body, which computes or faults as the plain instructions do.
//
// Each path is chosen at compile time by the run's opcodes; a run without
// one answers kNo, and its test folds away.
#include <cstdint>

#include "expr/opdefs.h"
#include "expr/units.h"
#include "values/kv.h"
#include "values/wrapint.h"

namespace cev::quick {

using ckv::kv_t;

// The opcode numbers by name; kOp_none marks an unused place of a run.
enum : int {
#define MX_EV_QOPNUM(num, name, ...) kOp_##name = num,
    MX_EV_OPS(MX_EV_QOPNUM)
#undef MX_EV_QOPNUM
        kOp_none = -1
};

// What the loop keeps in registers and a path may move: the stack pointer
// s, the bounds of the stack (a push needs s > lo, n operands hi - s >= n)
// and the variables ggr/ggv may address that lie below the stack, where no
// slot of a run aliases them (items, glimit; 0 when the machine has no
// globals and ggr/ggv address the whole area).
struct area {
    kv_t* s;
    kv_t* lo;
    kv_t* hi;
    kv_t* items;
    std::uint32_t glimit;
};

// A path's answer: kNo (nothing touched), or the units from the run's
// start to where the loop goes on; with jump set, that is the run's last
// instruction, a jump the loop then takes.
inline constexpr int kNo = -1;

// The slot number of ggr/ggv at operand p: a global when below a.glimit.
[[gnu::always_inline]] inline std::uint32_t slot(const unit_t* p) noexcept {
    return static_cast<std::uint32_t>(rd32(p));
}

// A slot pushed with the SN n and popped again: setsn_si(n), then clear(),
// with one test of the owned bit and one store of the kind.
[[gnu::always_inline]] inline void gone(kv_t& v, std::int32_t n) noexcept {
    if (v.flags & ckv::KV_FOWNED) [[unlikely]]
        v.release();
    v.payload.sn = n;
    v.kind = KV_KNA;
}

// x OP y of an SN pair as the fast paths compute it (expr/machine/cex_fast.h);
// false for a zero divisor, which gives ER.
template <int OP>
[[gnu::always_inline]] inline bool intop(std::int32_t x, std::int32_t y, std::int32_t& r) noexcept {
    if constexpr (OP == kOp_add) r = ckv::wadd(x, y);
    if constexpr (OP == kOp_sub) r = ckv::wsub(x, y);
    if constexpr (OP == kOp_mul) r = ckv::wmul(x, y);
    if constexpr (OP == kOp_div) {
        if (y == 0) return false;
        r = ckv::wdiv(ckv::wmul(x, 1), y);
    }
    if constexpr (OP == kOp_mod) {
        if (y == 0) return false;
        r = ckv::wrem(x, y);
    }
    return true;
}

template <int OP>
inline constexpr bool isarith =
    OP == kOp_add || OP == kOp_sub || OP == kOp_mul || OP == kOp_div || OP == kOp_mod;
template <int OP>
inline constexpr bool iscompare =
    OP == kOp_clt || OP == kOp_cle || OP == kOp_ceq || OP == kOp_cge || OP == kOp_cgt || OP == kOp_cne;

template <int OP>
[[gnu::always_inline]] inline std::int32_t compare(std::int32_t x, std::int32_t y) noexcept {
    if constexpr (OP == kOp_clt) return x < y;
    if constexpr (OP == kOp_cle) return x <= y;
    if constexpr (OP == kOp_ceq) return x == y;
    if constexpr (OP == kOp_cge) return x >= y;
    if constexpr (OP == kOp_cgt) return x > y;
    if constexpr (OP == kOp_cne) return x != y;
    return 0;
}

// The immediate of sii (I = kOp_sii, two units) or sci (one unit, its
// signed low byte).
template <int I>
[[gnu::always_inline]] inline std::int32_t imm(const unit_t* p) noexcept {
    if constexpr (I == kOp_sii) return rd32(p);
    return static_cast<signed char>(p[0] & 0xFF);
}

// The run A..G starting at ip, on integers.
template <int A, int B, int C, int D, int E, int F, int G>
[[gnu::always_inline]] inline int run(area& a, const unit_t* ip, bool& jump) noexcept {
    kv_t* const s = a.s;
    // The length of an immediate sii/sci with its opcode.
    constexpr int kImm = B == kOp_sii ? 3 : 2;
    // ggv g, sii/sci k, compare, jrf: the test of a loop.
    if constexpr (A == kOp_ggv && (B == kOp_sii || B == kOp_sci) && iscompare<C> && D == kOp_jrf &&
                  E == kOp_none) {
        const std::uint32_t i = slot(ip + 1);
        if (s - a.lo < 2 || i >= a.glimit) return kNo;
        const kv_t* const v = a.items + i;
        if (v->kind != KV_KSN) return kNo;
        const std::int32_t k = imm<B>(ip + 4);
        const std::int32_t r = compare<C>(v->payload.sn, k);
        gone(s[-2], k);
        gone(s[-1], r);
        jump = r == 0;
        return jump ? 4 + kImm : 7 + kImm;
    }
    // ggv g, sii/sci k, operation: g op k on the stack.
    else if constexpr (A == kOp_ggv && (B == kOp_sii || B == kOp_sci) && isarith<C> && D == kOp_none) {
        const std::uint32_t i = slot(ip + 1);
        if (s - a.lo < 2 || i >= a.glimit) return kNo;
        const kv_t* const v = a.items + i;
        if (v->kind != KV_KSN) return kNo;
        const std::int32_t k = imm<B>(ip + 4);
        std::int32_t r;
        if (!intop<C>(v->payload.sn, k, r)) return kNo;
        gone(s[-2], k);
        s[-1].setsn_si(r);
        a.s = s - 1;
        return 4 + kImm;
    }
    // sii/sci k, operation, add, asgn, pop: R = R + T op k, the three
    // operands (T, S, the reference R) popped.
    else if constexpr ((A == kOp_sii || A == kOp_sci) && isarith<B> && C == kOp_add && D == kOp_asgn &&
                       E == kOp_pop && F == kOp_none) {
        if (s <= a.lo || a.hi - s < 3) return kNo;
        if (s[0].kind != KV_KSN || s[1].kind != KV_KSN || s[2].kind != KV_KPD) return kNo;
        kv_t* const g = static_cast<kv_t*>(s[2].payload.pd);
        if (!g || (g >= s - 1 && g <= s + 2) || g->flags != 0 || g->kind < KV_KX0 || g->kind > KV_KX2)
            return kNo;
        const std::int32_t k = imm<A>(ip + 1);
        std::int32_t r;
        if (!intop<B>(s[0].payload.sn, k, r)) return kNo;
        const std::int32_t n = ckv::wadd(s[1].payload.sn, r);
        gone(s[-1], k);
        gone(s[0], r);
        gone(s[1], n);
        g->payload.sn = n;
        g->kind = KV_KSN;
        s[2].payload.sn = n;
        s[2].kind = KV_KSN;
        s[2].clear();
        a.s = s + 3;
        return A == kOp_sii ? 7 : 6;
    }
    // sii/sci k, operation, aadd, pop: *R += T op k through the reference
    // R to an SN variable, both operands popped.
    else if constexpr ((A == kOp_sii || A == kOp_sci) && isarith<B> && C == kOp_aadd && D == kOp_pop &&
                       E == kOp_none) {
        if (s <= a.lo || a.hi - s < 2) return kNo;
        if (s[0].kind != KV_KSN || s[1].kind != KV_KPD) return kNo;
        kv_t* const g = static_cast<kv_t*>(s[1].payload.pd);
        if (!g || (g >= s - 1 && g <= s + 1) || g->flags != 0 || g->kind != KV_KSN) return kNo;
        const std::int32_t k = imm<A>(ip + 1);
        std::int32_t r;
        if (!intop<B>(s[0].payload.sn, k, r)) return kNo;
        const std::int32_t n = ckv::wadd(g->payload.sn, r);
        gone(s[-1], k);
        gone(s[0], r);
        g->payload.sn = n;
        gone(s[1], n);
        a.s = s + 2;
        return A == kOp_sii ? 6 : 5;
    }
    // ggr a, rinc/linc, pop [, jr]: a++ or ++a on an SN global.
    else if constexpr (A == kOp_ggr && (B == kOp_rinc || B == kOp_linc) && C == kOp_pop &&
                       (D == kOp_jr || D == kOp_none) && E == kOp_none) {
        const std::uint32_t gi = slot(ip + 1);
        if (s <= a.lo || gi >= a.glimit) return kNo;
        kv_t* const g = a.items + gi;
        if (g->kind != KV_KSN || (g->flags & ~ckv::KV_FOWNED) != 0) return kNo;
        const std::int32_t old = g->payload.sn;
        const std::int32_t now = ckv::wadd(old, 1);
        g->payload.sn = now;
        // The reference, its low word then the value, popped.
        s[-1].setpd_pd(g);
        s[-1].payload.sn = B == kOp_rinc ? old : now;
        s[-1].kind = KV_KNA;
        jump = D == kOp_jr;
        return 5;
    }
    // ggr a, ggv b, pone, add/sub, asgn, pop [, jr]: a = b +/- 1.
    else if constexpr (A == kOp_ggr && B == kOp_ggv && C == kOp_pone && (D == kOp_add || D == kOp_sub) &&
                       E == kOp_asgn && F == kOp_pop && (G == kOp_jr || G == kOp_none)) {
        const std::uint32_t gi = slot(ip + 1), vi = slot(ip + 4);
        if (s - a.lo < 3 || gi >= a.glimit || vi >= a.glimit) return kNo;
        kv_t* const g = a.items + gi;
        const kv_t* const v = a.items + vi;
        if (v->kind != KV_KSN || g->flags != 0 || g->kind < KV_KX0 || g->kind > KV_KX2) return kNo;
        std::int32_t n;
        intop<D>(v->payload.sn, 1, n);
        gone(s[-3], 1);
        gone(s[-2], n);
        s[-1].setpd_pd(g);
        g->payload.sn = n;
        g->kind = KV_KSN;
        s[-1].payload.sn = n;
        s[-1].kind = KV_KSN;
        s[-1].clear();
        jump = G == kOp_jr;
        return 10;
    } else {
        (void)s;
        (void)ip;
        (void)jump;
        return kNo;
    }
}

}  // namespace cev::quick
