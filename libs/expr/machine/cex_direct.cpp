// The threaded run loop of a plain machine. Only used when the machine's
// dynamic type is cex itself (no handler replaced) and nothing is traced or
// watched; a derived machine runs through its virtual handlers instead.
//
// The common opcodes (immediates, stack moves, the two-operand operations,
// jumps, variable access, assignment) are executed right here, each
// followed by its own dispatch, with pc and sp kept in registers; their
// value work uses the fast paths of expr/machine/cex_fast.h and otherwise the same
// value operations as the handlers, so both paths compute the same thing.
// Every other opcode, and everything unusual (a fetch outside the program
// or the table, an instruction cut by the end), goes through step(), which
// runs the handler and reports faults. After such a step the loop looks at
// stop, trace and watch once, and reloads what a handler or a built-in may
// have changed (pc, sp, the program, the areas, the global count).
//
// The bounds checks are those of the handlers: each push checks for room
// above the globals, each pop and operation for its operands, each slot
// operand against its area, each jump against the program; a violation
// stops the run with result ER as in the handlers.
#include <algorithm>

#include "expr/cex.h"
#include "expr/machine/cex_fast.h"
#include "values/kvops.h"
#include "values/kvref.h"
#include "values/wrapint.h"

namespace cev {

using ckv::kv_t;

// Other opcodes that step() runs (each has a label that goes there); the
// two-operand ones without a fast path go there from their own cases.
#define MX_EV_COLD(X)                                                                          \
    X(ill) X(pdi) X(pci) X(sti) X(sui) X(swi) X(mbi) X(nni) X(mft) X(neg) X(inv) X(not) X(gcr) \
    X(gcv) X(gpr) X(gpv) X(rtov) X(nmc) X(vrf) X(vrf0) X(vrf1) X(vrf2) X(vrf3) X(vrf4) X(vrf5) \
    X(vrf6) X(vrf7) X(vrf8) X(vrf9) X(xpu0) X(xpu2) X(lentr) X(lwipe) X(lquit) X(parc) X(parj) \
    X(gcol) X(scol) X(op2)

void cex::loopdirect() noexcept {
#define MX_EV_LABEL(num, name, ...) &&l_##name,
    static void* const kLabels[kOpCount] = {MX_EV_OPS(MX_EV_LABEL)};
#undef MX_EV_LABEL

    // Machine state in locals, reloaded after every step() (reload).
    const unit_t* code;
    const unit_t* end;
    unit_t* ip;        // the instruction being run
    kv_t* s;           // sp
    kv_t* items;       // data->items
    kv_t* lo;          // stackbase(): a push needs s > lo
    kv_t* hi;          // stackend(): n operands need hi - s >= n
    std::uint32_t glimit;  // data slots that ggr/ggv may address
    kv_t* xitems;
    std::uint32_t xlimit;  // xval slots that gxr/gxv may address
    int o = 0;

    // Leaves the loop after an inline instruction of u operand units: the
    // machine's fields as the handler would have left them.
    auto sync = [&](int u) noexcept {
        pc = ip + 1 + u;
        sp = s;
        op = o;
        opent = &optab[o];
        handler = opent->handler;
        operand = ip + 1;
    };

#define MX_DISPATCH()                                                                        \
    do {                                                                                     \
        if (ip >= end) [[unlikely]]                                                          \
            goto cold;                                                                       \
        o = *ip;                                                                             \
        if (static_cast<unsigned>(o) >= static_cast<unsigned>(kOpCount)) [[unlikely]]       \
            goto cold;                                                                       \
        goto* kLabels[o];                                                                    \
    } while (0)
    // The instruction's operands lie inside the program.
#define MX_UNITS(u)                                       \
    do {                                                  \
        if (end - ip <= (u)) [[unlikely]]                 \
            goto cold;                                    \
    } while (0)
#define MX_NEXT(u)       \
    do {                 \
        ip += 1 + (u);   \
        MX_DISPATCH();   \
    } while (0)
#define MX_FAULT(u, call) \
    do {                  \
        sync(u);          \
        call;             \
        return;           \
    } while (0)
#define MX_NEED(u, n)                                               \
    do {                                                            \
        if (hi - s < (n)) [[unlikely]]                              \
            MX_FAULT(u, violation("stack underflow"));              \
    } while (0)
#define MX_PUSH(u)                                     \
    do {                                               \
        if (s <= lo) [[unlikely]]                      \
            MX_FAULT(u, overflow("push"));             \
        --s;                                           \
    } while (0)
#define MX_POP()     \
    do {             \
        s->clear();  \
        ++s;         \
    } while (0)
    // Moves ip to the end of an instruction of u units plus the offset.
#define MX_JUMP(u, offset)                                                      \
    do {                                                                        \
        const std::int64_t to_ = (ip + 1 + (u) - code) + std::int64_t{offset};  \
        if (to_ < 0 || to_ > end - code) [[unlikely]]                           \
            MX_FAULT(u, violation("jump outside the program"));                 \
        ip = const_cast<unit_t*>(code) + to_;                                   \
        MX_DISPATCH();                                                          \
    } while (0)

reload:
    code = prog->code;
    ip = pc;
    if (!code || !ip || ip < code) goto cold;
    end = code + prog->count;
    s = sp;
    items = data->items;
    hi = items + data->count;
    lo = items + nglobals;
    {
        const std::int32_t n = data->count > 0 && items ? data->count : 0;
        glimit = static_cast<std::uint32_t>(nglobals > 0 ? std::min(nglobals, n) : n);
        xitems = xval ? xval->items : nullptr;
        xlimit = xitems && xval->count > 0 ? static_cast<std::uint32_t>(xval->count) : 0;
    }
    MX_DISPATCH();

cold:
    pc = ip;
    sp = s;
    step();
    if (stop) return;
    if (trace | watching) {
        loopvirtual();
        return;
    }
    goto reload;

    // ---- no-op and stop --------------------------------------------------------
l_op0:
    MX_NEXT(0);
l_stop:
    sync(0);
    stop = 1;
    return;

    // ---- immediates --------------------------------------------------------------
#define MX_IMM(name, u, set) \
    l_##name : MX_UNITS(u);  \
    MX_PUSH(u);              \
    s->set;                  \
    MX_NEXT(u);
    MX_IMM(mone, 0, setsn_si(-1))
    MX_IMM(zero, 0, setsn_si(0))
    MX_IMM(pone, 0, setsn_si(1))
    MX_IMM(true, 0, setsn_si(1))
    MX_IMM(false, 0, setsn_si(0))
    MX_IMM(nav, 0, setna())
    MX_IMM(nul, 0, setnu())
    MX_IMM(err, 0, seter())
    // The signed byte lies in the low byte of the unit.
    MX_IMM(sci, 1, setsn_si(static_cast<signed char>(ip[1] & 0xFF)))
    MX_IMM(ssi, 1, setsn_si(ip[1]))
    MX_IMM(sii, 2, setsn_si(rd32(ip + 1)))
    MX_IMM(sli, 2, setsn_si(rd32(ip + 1)))
    // Only the low 32 bits of the 64-bit operand.
    MX_IMM(sLi, 4, setsn_si(static_cast<std::int32_t>(static_cast<std::uint32_t>(rd64(ip + 1)))))
    MX_IMM(sfi, 2, setsr_sd(rdf(ip + 1)))
    MX_IMM(sdi, 4, setsr_sd(rdd(ip + 1)))
    MX_IMM(sqi, 4, setsr_sd(rdd(ip + 1)))
    MX_IMM(dai, 2, setda_si(rd32(ip + 1)))
#undef MX_IMM

    // ---- stack moves -------------------------------------------------------------
l_dup:
    MX_NEED(0, 1);
    MX_PUSH(0);
    fast::copy(s[0], s[1]);
    MX_NEXT(0);
l_pop:
    MX_NEED(0, 1);
    MX_POP();
    MX_NEXT(0);
l_pope:
    MX_NEED(0, 1);
    fast::copy(result, *s);
    MX_POP();
    MX_NEXT(0);

    // ---- two-operand operations: S op T into S, T popped ------------------------
    // MX_EV_BINOPS (expr/opdefs.h): the labels l_xor ... l_pow. Those with
    // a fast path run here; the others (bitwise, shifts, pow) in step().
#define MX_BIN(name, token, valueop, fastpath)                    \
    l_##name : if constexpr (!fast::inlined<fastpath>) goto cold; \
    else {                                                        \
        MX_NEED(0, 2);                                            \
        if (!fastpath(s[1], s[0])) valueop(s[1], s[1], s[0]);     \
        MX_POP();                                                 \
        MX_NEXT(0);                                               \
    }
    MX_EV_BINOPS(MX_BIN)
#undef MX_BIN

    // ---- one-operand operations --------------------------------------------------
l_mcmp:
    MX_NEED(0, 1);
    if (!(s->kind == KV_KSN && s->payload.sn >= -1 && s->payload.sn <= 1)) s->setsn_si(2);
    MX_NEXT(0);
    // Only kinds whose payload is an integer change in place; others ER.
l_incr:
    MX_NEED(0, 1);
    if (s->kind == KV_KSN || s->kind == KV_KDA)
        s->payload.sn = ckv::wadd(s->payload.sn, 1);
    else
        s->seter();
    MX_NEXT(0);
l_decr:
    MX_NEED(0, 1);
    if (s->kind == KV_KSN || s->kind == KV_KDA)
        s->payload.sn = ckv::wsub(s->payload.sn, 1);
    else
        s->seter();
    MX_NEXT(0);

    // ---- jumps: offsets from the end of the instruction --------------------------
l_jr:
    MX_UNITS(2);
    MX_JUMP(2, rd32(ip + 1));
l_jrf:
    MX_UNITS(2);
    MX_NEED(2, 1);
    {
        const bool t = fast::truth(*s);
        MX_POP();
        if (t) MX_NEXT(2);
    }
    MX_JUMP(2, rd32(ip + 1));
l_jrt:
    MX_UNITS(2);
    MX_NEED(2, 1);
    {
        const bool t = fast::truth(*s);
        MX_POP();
        if (!t) MX_NEXT(2);
    }
    MX_JUMP(2, rd32(ip + 1));
    // Second offset when T is true, first when false.
l_jrft:
    MX_UNITS(4);
    MX_NEED(4, 1);
    {
        const bool t = fast::truth(*s);
        MX_POP();
        MX_JUMP(4, rd32(ip + 1 + (t ? 2 : 0)));
    }
    // Offsets 1/2/3 for SN -1/0/1, offset 4 for anything else.
l_jrcmp:
    MX_UNITS(8);
    MX_NEED(8, 1);
    {
        int k = 3;
        if (s->kind == KV_KSN && s->payload.sn >= -1 && s->payload.sn <= 1) k = s->payload.sn + 1;
        MX_POP();
        MX_JUMP(8, rd32(ip + 1 + 2 * k));
    }
    // The position after the instruction (a code block's start), then over
    // the block.
l_ljr:
    MX_UNITS(2);
    MX_PUSH(2);
    s->setsn_si(static_cast<std::int32_t>(ip + 3 - code));
    MX_JUMP(2, rd32(ip + 1));

    // ---- variables -------------------------------------------------------------------
#define MX_SLOT(name, base, limit, body)                                     \
    l_##name : MX_UNITS(2);                                                  \
    {                                                                        \
        const auto i_ = static_cast<std::uint32_t>(rd32(ip + 1));            \
        if (i_ >= (limit)) [[unlikely]]                                      \
            MX_FAULT(2, badslot());                                          \
        kv_t* const v_ = (base) + i_;                                        \
        MX_PUSH(2);                                                          \
        body;                                                                \
    }                                                                        \
    MX_NEXT(2);
    MX_SLOT(ggr, items, glimit, s->setpd_pd(v_))
    MX_SLOT(ggv, items, glimit, fast::copy(*s, *v_))
    MX_SLOT(gxr, xitems, xlimit, s->setpd_pd(v_))
    MX_SLOT(gxv, xitems, xlimit, fast::copy(*s, *v_))
#undef MX_SLOT
#define MX_LOCAL(name, body)                                                              \
    l_##name : MX_UNITS(2);                                                               \
    {                                                                                     \
        const std::int32_t i_ = rd32(ip + 1);                                             \
        kv_t* const f_ = fp;                                                              \
        if (!f_ || f_ < items || i_ < 0 || i_ >= hi - f_) [[unlikely]]                    \
            MX_FAULT(2, violation("local slot outside the value area"));                  \
        kv_t* const v_ = f_ + i_;                                                         \
        MX_PUSH(2);                                                                       \
        body;                                                                             \
    }                                                                                     \
    MX_NEXT(2);
    MX_LOCAL(glr, s->setpd_pd(v_))
    MX_LOCAL(glv, fast::copy(*s, *v_))
#undef MX_LOCAL

l_asgn:
    MX_NEED(0, 2);
    {
        kv_t& t = s[0];
        kv_t& v = s[1];
        if (v.kind == KV_KPD && t.kind == KV_KSN) {
            // An integer into a plain variable: no call.
            kv_t* g = static_cast<kv_t*>(v.payload.pd);
            if (g && g->flags == 0 && g->kind >= KV_KX0 && g->kind <= KV_KX2) {
                const std::int32_t n = t.payload.sn;
                g->payload.sn = n;
                g->kind = KV_KSN;
                v.payload.sn = n;
                v.kind = KV_KSN;
                MX_POP();
                MX_NEXT(0);
            }
        }
        ckv::store(v, v, t);
    }
    MX_POP();
    MX_NEXT(0);

    // Compound assignments through a plain variable; the others, and the
    // opcodes without a fast path, in step().
    // MX_EV_ASGNOPS (expr/opdefs.h): the labels l_aadd ... l_ashr.
#define MX_COMPOUND(name, token, valueop, fastpath)               \
    l_##name : if constexpr (!fast::inlined<fastpath>) goto cold; \
    else {                                                        \
        MX_NEED(0, 2);                                            \
        if (!fastpath(s[1], s[0])) goto cold;                     \
        MX_POP();                                                 \
        MX_NEXT(0);                                               \
    }
    MX_EV_ASGNOPS(MX_COMPOUND)
#undef MX_COMPOUND
    // Increments through a plain integer variable; the others in step().
#define MX_STEP(name, by, post)                          \
    l_##name : MX_NEED(0, 1);                            \
    if (!fast::stepsn(*s, by, post)) goto cold;          \
    MX_NEXT(0);
    MX_STEP(linc, 1, false)
    MX_STEP(ldec, -1, false)
    MX_STEP(rinc, 1, true)
    MX_STEP(rdec, -1, true)
#undef MX_STEP

    // ---- everything else ------------------------------------------------------------
#define MX_EV_TOCOLD(name) \
    l_##name : goto cold;
    MX_EV_COLD(MX_EV_TOCOLD)
#undef MX_EV_TOCOLD

#undef MX_JUMP
#undef MX_POP
#undef MX_PUSH
#undef MX_NEED
#undef MX_FAULT
#undef MX_NEXT
#undef MX_UNITS
#undef MX_DISPATCH
}

#undef MX_EV_COLD

}  // namespace cev
