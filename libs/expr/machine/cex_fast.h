#pragma once
// The machine's fast paths over tagged values, shared by the opcode
// handlers and the threaded run loop so that both compute the same thing.
// Each one handles the pairs it knows (integers, and integers mixed with
// reals for the arithmetic) exactly as the value operation of
// values/kvops.h does, and answers false for any other pair, which the
// caller then hands to that value operation. The integers wrap by the
// value operations' own arithmetic (values/wrapint.h).
#include <cstdint>

#include "values/kv.h"
#include "values/kvops.h"
#include "values/wrapint.h"

namespace cev::fast {

using ckv::kv_t;

// A fast path: true when it computed S op T into S, false (S untouched)
// for a pair it does not know.
using pathfn = bool (*)(kv_t&, const kv_t&) noexcept;

// The fast path of the opcodes that have none (expr/opdefs.h): no pair.
inline bool none(kv_t&, const kv_t&) noexcept { return false; }
// True for an opcode with a fast path of its own, which the threaded loop
// runs inline; the others it leaves to their handlers.
template <pathfn F>
inline constexpr bool inlined = true;
template <>
inline constexpr bool inlined<none> = false;

enum arop { kAdd, kSub, kMul, kDiv };

// S op T into S for an SN pair or an SN/SR mix (the divisions scaled by
// SCALE: 1, 100 or 10000); false for any other pair, S untouched. Integer
// division by zero and real division by 0.0 give ER; the smallest integer
// divided by -1 wraps to itself; reals follow the zero rule on the way in
// and out.
template <int OP, int SCALE = 1>
inline bool arith(kv_t& s, const kv_t& t) noexcept {
    const std::int32_t ks = s.kind, kt = t.kind;
    if (ks == KV_KSN && kt == KV_KSN) {
        const std::int32_t x = s.payload.sn, y = t.payload.sn;
        if constexpr (OP == kAdd) s.setsn_si(ckv::wadd(x, y));
        if constexpr (OP == kSub) s.setsn_si(ckv::wsub(x, y));
        if constexpr (OP == kMul) s.setsn_si(ckv::wmul(x, y));
        if constexpr (OP == kDiv) {
            if (y == 0)
                s.seter();
            else
                s.setsn_si(ckv::wdiv(ckv::wmul(x, SCALE), y));
        }
        return true;
    }
    if ((ks != KV_KSN && ks != KV_KSR) || (kt != KV_KSN && kt != KV_KSR)) return false;
    const double x = ks == KV_KSR ? ckv::zerorule(s.payload.sr) : static_cast<double>(s.payload.sn);
    const double y = kt == KV_KSR ? ckv::zerorule(t.payload.sr) : static_cast<double>(t.payload.sn);
    if constexpr (OP == kAdd) s.setsr_sd(ckv::zerorule(x + y));
    if constexpr (OP == kSub) s.setsr_sd(ckv::zerorule(x - y));
    if constexpr (OP == kMul) s.setsr_sd(ckv::zerorule(x * y));
    if constexpr (OP == kDiv) {
        if (y == 0.0)
            s.seter();
        else
            s.setsr_sd(ckv::zerorule(x * SCALE / y));
    }
    return true;
}

// The scaled quotients of div, pge and pce: arith<kDiv, SCALE>.
template <int SCALE>
inline bool quot(kv_t& s, const kv_t& t) noexcept {
    return arith<kDiv, SCALE>(s, t);
}

// Remainder of an SN pair (by 0: ER; by -1: 0); false for other pairs.
inline bool mod(kv_t& s, const kv_t& t) noexcept {
    if (s.kind != KV_KSN || t.kind != KV_KSN) return false;
    const std::int32_t x = s.payload.sn, y = t.payload.sn;
    if (y == 0)
        s.seter();
    else
        s.setsn_si(ckv::wrem(x, y));
    return true;
}

// Comparisons of an SN pair into S as SN; false for other pairs.
enum cmpop { kCmp, kLt, kLe, kEq, kGe, kGt, kNe };
template <int OP>
inline bool compare(kv_t& s, const kv_t& t) noexcept {
    if (s.kind != KV_KSN || t.kind != KV_KSN) return false;
    const std::int32_t x = s.payload.sn, y = t.payload.sn;
    int r = 0;
    if constexpr (OP == kCmp) r = x < y ? -1 : (x > y ? 1 : 0);
    if constexpr (OP == kLt) r = x < y;
    if constexpr (OP == kLe) r = x <= y;
    if constexpr (OP == kEq) r = x == y;
    if constexpr (OP == kGe) r = x >= y;
    if constexpr (OP == kGt) r = x > y;
    if constexpr (OP == kNe) r = x != y;
    s.setsn_si(r);
    return true;
}

// ckv::copy with the integer and real kinds inline.
inline void copy(kv_t& t, const kv_t& s) noexcept {
    if (s.kind == KV_KSN)
        t.setsn_si(s.payload.sn);
    else if (s.kind == KV_KSR)
        t.setsr_sd(s.payload.sr);
    else
        ckv::copy(t, s);
}

// kv_t::istrue with the integer kind inline.
inline bool truth(const kv_t& v) noexcept { return v.kind == KV_KSN ? v.payload.sn != 0 : v.istrue() != 0; }

// A compound assignment (aadd, asub, amul, ...) through a PD to an SN or
// SR variable with an SN or SR T: the variable takes V op T and S its
// copy; false for anything else, nothing touched.
template <int OP>
inline bool compound(kv_t& s, const kv_t& t) noexcept {
    if (s.kind != KV_KPD) return false;
    kv_t* v = static_cast<kv_t*>(s.payload.pd);
    if (!v || (v->kind != KV_KSN && v->kind != KV_KSR) || (v->flags & ~ckv::KV_FOWNED) != 0) return false;
    if (!arith<OP>(*v, t)) return false;
    fast::copy(s, *v);
    return true;
}

// linc/ldec (post false) and rinc/rdec (post true) through a PD to an SN
// variable: the variable steps in place, T becomes its new or its old
// value; false for anything else, nothing touched.
inline bool stepsn(kv_t& t, std::int32_t step, bool post) noexcept {
    if (t.kind != KV_KPD) return false;
    kv_t* v = static_cast<kv_t*>(t.payload.pd);
    if (!v || v->kind != KV_KSN || (v->flags & ~ckv::KV_FOWNED) != 0) return false;
    const std::int32_t old = v->payload.sn;
    const std::int32_t now = ckv::wadd(old, step);
    v->payload.sn = now;
    t.setsn_si(post ? old : now);
    return true;
}

}  // namespace cev::fast
