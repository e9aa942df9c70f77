// Handlers: variable references and values by scope, dereference,
// assignment, compound assignment and increments through references.
#include <cstring>

#include "expr/cex.h"
#include "expr/machine/cex_fast.h"
#include "values/cdm.h"
#include "values/kvops.h"
#include "values/kvref.h"
#include "values/wrapint.h"

namespace cev {

using ckv::kv_t;

namespace {
// A copy of an item onto a fresh top, integers and reals inline.
inline void pushcopy(cex& m, const kv_t* src) noexcept {
    if (!src) return;
    if (kv_t* v = m.pushslot()) fast::copy(*v, *src);
}
inline void pushref(cex& m, kv_t* target) noexcept {
    if (!target) return;
    if (kv_t* v = m.pushslot()) v->setpd_pd(target);
}
}  // namespace

void cex::x_gcr() noexcept {
    // The type code takes operand units 0 and 1 and the address the four after them, hence operand
    // + 2.
    if (kv_t* v = pushslot()) v->setnp(rd32(operand), rdptr(operand + 2));
}

// Type code 0x7369 reads the int at the address.
void cex::x_gcv() noexcept {
    kv_t* v = pushslot();
    if (!v) return;
    const std::int32_t code = rd32(operand);
    void* addr = rdptr(operand + 2);
    if (code == 29545) {
        if (!addr) {
            v->seter();
            return;
        }
        int n;
        std::memcpy(&n, addr, sizeof n);
        v->setsn_si(n);
        return;
    }
    v->setnp(code, addr);
}

void cex::x_ggr() noexcept { pushref(*this, slotitem(data, rd32(operand))); }
void cex::x_ggv() noexcept { pushcopy(*this, slotitem(data, rd32(operand))); }
void cex::x_glr() noexcept { pushref(*this, localitem(rd32(operand))); }
void cex::x_glv() noexcept { pushcopy(*this, localitem(rd32(operand))); }
void cex::x_gxr() noexcept { pushref(*this, slotitem(xval, rd32(operand))); }
void cex::x_gxv() noexcept { pushcopy(*this, slotitem(xval, rd32(operand))); }
// Parameters have no storage: a PD without target.
void cex::x_gpr() noexcept {
    // With no target, a step through this PD ends as ER and a compound assignment as NA.
    if (kv_t* v = pushslot()) v->setpd_pd(nullptr);
}
void cex::x_gpv() noexcept {
    if (kv_t* v = pushslot()) v->setpd_pd(nullptr);
}

void cex::x_rtov() noexcept {
    if (!need(1)) return;
    // The value is built in a local, because *sp still holds the reference that deref reads.
    kv_t value;
    ckv::deref(value, *sp);
    ckv::copy(*sp, value);
}

void cex::x_asgn() noexcept {
    if (!need(2)) return;
    // The stack grows towards lower addresses: sp[0] is the top, sp[1] the item below it, and ++sp
    // pops.
    kv_t& s = sp[1];
    const kv_t& t = sp[0];
    if (s.kind == KV_KPD && t.kind == KV_KSN) {
        // An integer into a plain variable: no call.
        kv_t* g = static_cast<kv_t*>(s.payload.pd);
        // Flags of 0 and a kind in this range let the old value be overwritten without a setter.
        // The range test needs KV_KX0 to KV_KX2 to stay adjacent in the kind numbering; other
        // targets go to ckv::store.
        if (g && g->flags == 0 && g->kind >= KV_KX0 && g->kind <= KV_KX2) {
            // Taken before the writes, so the number survives if g points at one of the two stack
            // slots.
            const std::int32_t n = t.payload.sn;
            g->payload.sn = n;
            g->kind = KV_KSN;
            s.payload.sn = n;
            s.kind = KV_KSN;
            // The integer on top owns nothing, so marking its slot NA and moving sp is enough
            // here.
            sp->kind = KV_KNA;
            ++sp;
            return;
        }
    }
    ckv::store(s, s, t);
    popone();
}

namespace {
// V = op(V, T) through a PD S, S = copy of V; anything else releases S.
// FAST is the fast path of expr/machine/cex_fast.h (fast::none: none).
template <kv_t& (*F)(kv_t&, const kv_t&, const kv_t&) noexcept, bool (*FAST)(kv_t&, const kv_t&) noexcept>
void compound(cex& m) noexcept {
    if (!m.need(2)) return;
    kv_t& s = m.sp[1];
    if (FAST(s, m.sp[0])) {
        m.popone();
        return;
    }
    kv_t* target = s.kind == KV_KPD ? static_cast<kv_t*>(s.payload.pd) : nullptr;
    // The target must be well-formed before F may touch it. An NP reference is not followed here
    // and ends in the else branch.
    if (target && ckv::wellformed(target)) {
        // The target is result and left operand at once, so F must allow both to be the same
        // object. A variable of 7 with T = 5 under aadd becomes 12, and S then receives a copy of
        // that 12.
        F(*target, *target, m.sp[0]);
        ckv::copy(s, *target);
    } else {
        s.clear();
    }
    m.popone();
}
}  // namespace

// The compound assignments of MX_EV_ASGNOPS (expr/opdefs.h). Defines
// cex::x_aadd, x_asub, x_amul, x_adiv, x_amod, x_apge, x_apce, x_apwr,
// x_aand, x_aior, x_axor, x_ashl and x_ashr.
#define MX_EV_ASGNDEF(name, token, valueop, fastpath) \
    void cex::x_##name() noexcept { compound<valueop, fastpath>(*this); }
MX_EV_ASGNOPS(MX_EV_ASGNDEF)
#undef MX_EV_ASGNDEF

namespace {

template <class T>
T load(void* p) noexcept {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void save(void* p, T v) noexcept {
    std::memcpy(p, &v, sizeof v);
}

// Steps a host variable in place; the old or new value into t.
void npstep(kv_t& t, int step, int post) noexcept {
    // The low byte picks the type. A code with any higher bit set, such as 0x7369, ends as ER
    // before memory is touched, and so does a null address.
    const int code = t.payload.np.number & 0xFF;
    void* p = t.payload.np.pointer;
    if (!p || (t.payload.np.number & ~0xFF)) {
        t.seter();
        return;
    }
    // v0 only carries the type. The sum is formed as int and then narrowed, so an unsigned char of
    // 255 stepped by 1 stores 0; t receives 0, or 255 when post is set.
    auto small = [&](auto v0) {
        using T = decltype(v0);
        const T old = load<T>(p);
        const T now = static_cast<T>(old + step);
        save<T>(p, now);
        t.setsn_si(static_cast<int>(post ? old : now));
    };
    switch (code) {
    case 1: small(static_cast<signed char>(0)); return;
    case 2: small(static_cast<short>(0)); return;
    case 6: small(static_cast<unsigned char>(0)); return;
    case 7: small(static_cast<unsigned short>(0)); return;
    case 3:
    case 4:
    case 8:
    case 9: {
        // Signed and unsigned alike: the same 32 bits wrap.
        const std::int32_t old = load<std::int32_t>(p);
        const std::int32_t now = ckv::wadd(old, step);
        save<std::int32_t>(p, now);
        t.setsn_si(post ? old : now);
        return;
    }
    case 5:
    case 10: {
        // The low word steps; the high word becomes the result's sign.
        const std::uint64_t whole = load<std::uint64_t>(p);
        const std::int32_t old = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
        const std::int32_t now = ckv::wadd(old, step);
        save<std::int64_t>(p, std::int64_t{now});
        t.setsn_si(post ? old : now);
        return;
    }
    case 11: {
        const float old = load<float>(p);
        const float now = old + static_cast<float>(step);
        save<float>(p, now);
        t.setsr_sd(post ? old : now);
        return;
    }
    case 12: {
        const double old = load<double>(p);
        const double now = old + step;
        save<double>(p, now);
        t.setsr_sd(post ? old : now);
        return;
    }
    case 13: {
        // The variable keeps long double precision; only the value left in t is converted to
        // double.
        const long double old = load<long double>(p);
        const long double now = old + step;
        save<long double>(p, now);
        t.setsr_sd(static_cast<double>(post ? old : now));
        return;
    }
    case 14: {
        const std::uintptr_t old = load<std::uintptr_t>(p);
        // The step is sign-extended to pointer width, so -1 becomes all one bits and the wrapping
        // sum subtracts 1. Addresses move by single bytes, not by elements.
        const std::uintptr_t now = old + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(step));
        save<std::uintptr_t>(p, now);
        t.setpd_pd(reinterpret_cast<void*>(post ? old : now));
        return;
    }
    case 15: {
        const std::uintptr_t old = load<std::uintptr_t>(p);
        const std::uintptr_t now = old + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(step));
        save<std::uintptr_t>(p, now);
        ckv::vpc_t f;
        const std::uintptr_t v = post ? old : now;
        std::memcpy(&f, &v, sizeof f);
        t.setpc_pc(f);
        return;
    }
    default: t.seter();
    }
}

void incdec(cex& m, int step, int post) noexcept {
    if (!m.need(1)) return;
    kv_t& t = *m.sp;
    if (fast::stepsn(t, step, post != 0)) return;
    if (t.kind == KV_KNP) {
        npstep(t, step, post);
        return;
    }
    kv_t* v = t.kind == KV_KPD ? static_cast<kv_t*>(t.payload.pd) : nullptr;
    if (!v || !ckv::wellformed(v)) {
        t.seter();
        return;
    }
    kv_t old;
    // The old value must be copied before the step changes *v; a prefix step has no use for it.
    if (post) ckv::copy(old, *v);
    if (v->kind == KV_KSN)
        v->payload.sn = ckv::wadd(v->payload.sn, step);
    else if (v->kind == KV_KPD)
        v->payload.pd =
            reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(v->payload.pd) +
                                    static_cast<std::uintptr_t>(static_cast<std::intptr_t>(step)));
    else if (v->kind == KV_KSR)
        v->payload.sr += step;
    else
        v->seter();
    // A variable of 5 under rinc becomes 6 and leaves 5 in t; under linc both are 6. A variable
    // that is not SN, PD or SR has become ER by now, yet a postfix step still leaves its old
    // value.
    ckv::copy(t, post ? old : *v);
}

}  // namespace

// The last argument picks what stays on the stack: 0 the new value, 1 the old one.
void cex::x_linc() noexcept { incdec(*this, 1, 0); }
void cex::x_ldec() noexcept { incdec(*this, -1, 0); }
void cex::x_rinc() noexcept { incdec(*this, 1, 1); }
void cex::x_rdec() noexcept { incdec(*this, -1, 1); }

}  // namespace cev
