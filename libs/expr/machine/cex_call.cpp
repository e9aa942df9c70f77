// Handlers: kit constants, built-in calls and frames of locals.
#include "expr/cex.h"
#include "expr/kit.h"
#include "values/kvops.h"

namespace cev {

using ckv::kv_t;

// A kit entry's constant by its kind: SN, SR, PD, PC, an owned ST copy, a
// copy of a value constant; ER for anything else.
void cex::x_nmc() noexcept {
    kv_t* v = pushslot();
    if (!v) return;
    const cbr* e = static_cast<const cbr*>(rdptr(operand));
    if (!e) {
        v->seter();
        return;
    }
    const std::uint32_t k = e->fl & ~CBR_USED;
    if (k == CBR_KSN)
        v->setsn_si(kitrec<kitksn_t>(e)->sn);
    else if (k == CBR_KSR)
        v->setsr_sd(kitrec<kitksr_t>(e)->sr);
    else if (k == CBR_KPD)
        v->setpd_pd(kitrec<kitkpd_t>(e)->pd);
    else if (k == CBR_KPC)
        v->setpc_pc(kitrec<kitkpc_t>(e)->pc);
    else if (k == CBR_KST) {
        const kitkst_t* s = kitrec<kitkst_t>(e);
        v->setstx(s->e, 1, s->b, 0, s->l, s->e);
    } else if (k == CBR_KKV && kitrec<kitkkv_t>(e)->kv)
        ckv::copy(*v, *kitrec<kitkkv_t>(e)->kv);
    else
        v->seter();
}

void cex::callbuiltin(const cbr* entry, int a) noexcept {
    // The arguments and the result slot below them must be on the stack.
    if (a < 0 || !need(a + 1)) {
        if (a < 0) violation("negative argument count");
        return;
    }
    kv_t* const argbase = sp;
    if (!entry || !(entry->fl & CBR_VRF)) {
        // Not a function: the call's value is ER.
        for (int i = 0; i < a; ++i) popone();
        sp->seter();
        return;
    }
    const kitvrf_t* f = kitvrf(entry);
    std::int64_t n = std::int64_t{f->padd} + std::int64_t{f->pmul} * a;
    if (n < 0) n = 0;
    if (sp - stackbase() < n) [[unlikely]] {
        overflow("scratch");
        return;
    }
    ckv::cv_t argv, scratch;
    argv.init(a, argbase);
    scratch.init(static_cast<int>(n), argbase - n);
    sp = argbase - n;
    kv_t* const res = argbase + a;
    if (f->vrf) f->vrf(res, &argv, &scratch, this);
    if (fault) return;
    sp = argbase - n;
    for (std::int64_t i = 0; i < n + a; ++i) popone();
}

void cex::x_vrf() noexcept { callbuiltin(static_cast<const cbr*>(rdptr(operand + 2)), rd32(operand)); }
// Defines cex::x_vrf0, x_vrf1, x_vrf2, x_vrf3, x_vrf4, x_vrf5, x_vrf6,
// x_vrf7, x_vrf8 and x_vrf9.
#define MX_VRF(d) \
    void cex::x_vrf##d() noexcept { callbuiltin(static_cast<const cbr*>(rdptr(operand)), d); }
MX_VRF(0)
MX_VRF(1)
MX_VRF(2)
MX_VRF(3)
MX_VRF(4)
MX_VRF(5)
MX_VRF(6)
MX_VRF(7)
MX_VRF(8)
MX_VRF(9)
#undef MX_VRF

// Pushes PD(fp), reserves n locals, fp = sp: locals fp[0..n-1], the saved
// base in fp[n].
void cex::x_lentr() noexcept {
    const std::int32_t n = rd32(operand);
    if (n < 0 || sp - stackbase() < std::int64_t{n} + 1) [[unlikely]] {
        overflow("frame");
        return;
    }
    --sp;
    sp->setpd_pd(fp);
    sp -= n;
    fp = sp;
}

// Releases fp[a..b-1].
void cex::x_lwipe() noexcept {
    const std::int32_t a = rd32(operand);
    const std::int32_t b = rd32(operand + 2);
    if (a >= b) return;
    if (!localitem(a) || !localitem(b - 1)) return;
    for (std::int32_t i = a; i < b; ++i) fp[i].clear();
}

// Collapses the frame into the block's value: releases fp[0..b-1], takes
// the saved base from fp[a], copies the top into fp[a], releases the top,
// moves sp up by a + 1 and restores fp.
void cex::x_lquit() noexcept {
    const std::int32_t a = rd32(operand);
    const std::int32_t b = rd32(operand + 2);
    kv_t* const end = stackend();
    if (!need(1) || !localitem(a) || (b > 0 && !localitem(b - 1))) return;
    kv_t* const saved = fp[a].kind == KV_KPD ? static_cast<kv_t*>(fp[a].payload.pd) : nullptr;
    if (!saved || saved < data->items || saved > end || sp + a + 1 > end) [[unlikely]] {
        violation("frame record damaged");
        return;
    }
    for (std::int32_t i = 0; i < b; ++i) fp[i].clear();
    ckv::copy(fp[a], *sp);
    sp->clear();
    sp += a + 1;
    fp = saved;
}

}  // namespace cev
