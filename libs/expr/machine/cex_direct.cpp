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
//
// A run that loops (takes a jump backwards) dispatches through the table of
// fused instructions (expr/machine/cex_fused.h): each instruction's code is
// written once, as a body (MX_B_...), which its plain label runs followed
// by a dispatch and a fused label runs followed by the next body; a fused
// label first tries the run's integer path (expr/machine/cex_quick.h).
#include <algorithm>

#include "expr/cex.h"
#include "expr/machine/cex_fast.h"
#include "expr/machine/cex_fused.h"
#include "expr/machine/cex_quick.h"
#include "values/kvops.h"
#include "values/kvref.h"
#include "values/wrapint.h"

namespace cev {

using ckv::kv_t;

namespace {

// S op T into S for the two-operand opcodes with a fast path: one function
// each, binop_xor ... binop_pow. Templates, so that only those the loop runs
// inline are made (the others are named only in discarded branches).
#define MX_BINFN(name, token, valueop, fastpath)                                 \
    template <int = 0>                                                           \
    [[gnu::always_inline]] inline void binop_##name(kv_t& s, kv_t& t) noexcept { \
        if (!fastpath(s, t)) valueop(s, s, t);                                   \
    }
MX_EV_BINOPS(MX_BINFN)
#undef MX_BINFN

// The compound assignments' fast paths: compound_aadd ... compound_ashr
// (templates, as above).
#define MX_ASGNFN(name, token, valueop, fastpath)                                   \
    template <int = 0>                                                              \
    [[gnu::always_inline]] inline bool compound_##name(kv_t& s, kv_t& t) noexcept { \
        return fastpath(s, t);                                                      \
    }
MX_EV_ASGNOPS(MX_ASGNFN)
#undef MX_ASGNFN

// Loops that hand instructions to their handlers take up the table again at
// most this often per run; then they run plain.
constexpr int kTableTries = 64;

}  // namespace

// Other opcodes that step() runs (each has a label that goes there); the
// two-operand ones without a fast path go there from their own cases.
// clang-format off
#define MX_EV_COLD(X)                                                                          \
    X(ill) X(pdi) X(pci) X(sti) X(sui) X(swi) X(mbi) X(nni) X(mft) X(neg) X(inv) X(not) X(gcr) \
    X(gcv) X(gpr) X(gpv) X(rtov) X(nmc) X(vrf) X(vrf0) X(vrf1) X(vrf2) X(vrf3) X(vrf4) X(vrf5) \
    X(vrf6) X(vrf7) X(vrf8) X(vrf9) X(xpu0) X(xpu2) X(lentr) X(lwipe) X(lquit) X(parc) X(parj) \
    X(gcol) X(scol) X(op2)
// clang-format on

void cex::loopdirect() noexcept {
#define MX_EV_LABEL(num, name, ...) &&l_##name,
    static void* const kLabels[kOpCount] = {MX_EV_OPS(MX_EV_LABEL)};
#undef MX_EV_LABEL
#define MX_EV_LABEL(name, ...) &&f_##name,
    static void* const kFused[kFusedCount] = {MX_EV_FUSED(MX_EV_LABEL)};
#undef MX_EV_LABEL
    static void* const kCold = &&cold;

    // Machine state in locals, reloaded after every step() (reload).
    const unit_t* code;
    const unit_t* end;
    unit_t* ip;            // the instruction being run
    kv_t* s;               // sp
    kv_t* items;           // data->items
    kv_t* lo;              // stackbase(): a push needs s > lo
    kv_t* hi;              // stackend(): n operands need hi - s >= n
    std::uint32_t glimit;  // data slots that ggr/ggv may address
    std::uint32_t qlimit;  // of those, the globals below the stack (else 0)
    kv_t* xitems;
    std::uint32_t xlimit;  // xval slots that gxr/gxv may address
    int o = 0;
    // The table of fused instructions while the loop dispatches through it
    // (a run that loops), else null; dropped at every reload.
    const void* const* tab = nullptr;
    int tries = 0;
    const unit_t* lim;  // end, or code while the loop dispatches through tab

    // The table for the program as it is now (code to end), or null.
    // The cold label comes in as an argument: a label's address taken inside
    // the lambda's own body would name a block of another function, which
    // clang cannot assemble.
    auto taketable = [&](const void* cold) noexcept -> const void* const* {
        ++tries;
        return fused_.get(code, static_cast<std::int32_t>(end - code), kLabels, kFused, cold);
    };

    // Leaves the loop after an inline instruction of u operand units: the
    // machine's fields as the handler would have left them.
    auto sync = [&](int u) noexcept {
        pc = ip + 1 + u;
        sp = s;
        op = *ip;
        opent = &optab[op];
        handler = opent->handler;
        operand = ip + 1;
    };

    // Through the table (lim is then code), every position leads to its
    // instruction's label (the end, and an opcode out of range, to cold).
#define MX_DISPATCH()                                                                 \
    do {                                                                              \
        if (ip >= lim) [[unlikely]] {                                                 \
            if (tab) goto* tab[ip - code];                                            \
            goto cold;                                                                \
        }                                                                             \
        o = *ip;                                                                      \
        if (static_cast<unsigned>(o) >= static_cast<unsigned>(kOpCount)) [[unlikely]] \
            goto cold;                                                                \
        goto* kLabels[o];                                                             \
    } while (0)
    // The instruction's operands lie inside the program.
#define MX_UNITS(u)                       \
    do {                                  \
        if (end - ip <= (u)) [[unlikely]] \
            goto cold;                    \
    } while (0)
#define MX_NEXT(u)     \
    do {               \
        ip += 1 + (u); \
        MX_DISPATCH(); \
    } while (0)
#define MX_FAULT(u, call) \
    do {                  \
        sync(u);          \
        call;             \
        return;           \
    } while (0)
#define MX_NEED(u, n)                                  \
    do {                                               \
        if (hi - s < (n)) [[unlikely]]                 \
            MX_FAULT(u, violation("stack underflow")); \
    } while (0)
#define MX_PUSH(u)                         \
    do {                                   \
        if (s <= lo) [[unlikely]]          \
            MX_FAULT(u, overflow("push")); \
        --s;                               \
    } while (0)
#define MX_POP()    \
    do {            \
        s->clear(); \
        ++s;        \
    } while (0)
    // Moves ip to the end of an instruction of u units plus the offset; a
    // jump backwards takes up the table of fused instructions.
#define MX_JUMP(u, offset)                                             \
    do {                                                               \
        const std::int64_t from_ = ip + 1 + (u)-code;                  \
        const std::int64_t to_ = from_ + std::int64_t{offset};         \
        if (to_ < 0 || to_ > end - code) [[unlikely]]                  \
            MX_FAULT(u, violation("jump outside the program"));        \
        ip = const_cast<unit_t*>(code) + to_;                          \
        if (to_ < from_ && !tab && tries < kTableTries) [[unlikely]] { \
            tab = taketable(kCold);                                    \
            if (tab) lim = code;                                       \
        }                                                              \
        MX_DISPATCH();                                                 \
    } while (0)
    // The end of an instruction's body: the plain label dispatches (the
    // fused labels redefine it below).
#define MX_CONT(u) MX_NEXT(u)

reload:
    tab = nullptr;
    code = prog->code;
    ip = pc;
    if (!code || !ip || ip < code) goto cold;
    end = code + prog->count;
    lim = end;
    s = sp;
    items = data->items;
    hi = items + data->count;
    lo = items + nglobals;
    {
        const std::int32_t n = data->count > 0 && items ? data->count : 0;
        glimit = static_cast<std::uint32_t>(nglobals > 0 ? std::min(nglobals, n) : n);
        qlimit = nglobals > 0 ? glimit : 0;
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
#define MX_IMM(u, set) \
    MX_UNITS(u);       \
    MX_PUSH(u);        \
    s->set;            \
    MX_CONT(u);
#define MX_B_zero MX_IMM(0, setsn_si(0))
#define MX_B_pone MX_IMM(0, setsn_si(1))
#define MX_B_sii MX_IMM(2, setsn_si(rd32(ip + 1)))
l_mone:
    MX_IMM(0, setsn_si(-1))
l_zero:
    MX_B_zero l_pone : MX_B_pone l_true : MX_IMM(0, setsn_si(1)) l_false : MX_IMM(0, setsn_si(0)) l_nav
        : MX_IMM(0, setna()) l_nul : MX_IMM(0, setnu()) l_err : MX_IMM(0, seter())
    // The signed byte lies in the low byte of the unit.
#define MX_B_sci MX_IMM(1, setsn_si(static_cast<signed char>(ip[1] & 0xFF)))
                                                                    l_sci : MX_B_sci l_ssi
        : MX_IMM(1, setsn_si(ip[1])) l_sii : MX_B_sii l_sli : MX_IMM(2, setsn_si(rd32(ip + 1)))
                                                              // Only the low 32 bits of the 64-bit operand.
                                                              l_sLi
        : MX_IMM(4, setsn_si(static_cast<std::int32_t>(static_cast<std::uint32_t>(rd64(ip + 1))))) l_sfi
        : MX_IMM(2, setsr_sd(rdf(ip + 1))) l_sdi : MX_IMM(4, setsr_sd(rdd(ip + 1))) l_sqi
        : MX_IMM(4, setsr_sd(rdd(ip + 1))) l_dai
        : MX_IMM(2, setda_si(rd32(ip + 1)))

          // ---- stack moves -------------------------------------------------------------
          l_dup : MX_NEED(0, 1);
    MX_PUSH(0);
    fast::copy(s[0], s[1]);
    MX_NEXT(0);
#define MX_B_pop   \
    MX_NEED(0, 1); \
    MX_POP();      \
    MX_CONT(0);
l_pop:
    MX_B_pop l_pope : MX_NEED(0, 1);
    fast::copy(result, *s);
    MX_POP();
    MX_NEXT(0);

    // ---- two-operand operations: S op T into S, T popped ------------------------
    // MX_EV_BINOPS (expr/opdefs.h): the labels l_xor ... l_pow. Those with
    // a fast path run here; the others (bitwise, shifts, pow) in step().
#define MX_BINOP(name)        \
    MX_NEED(0, 2);            \
    binop_##name(s[1], s[0]); \
    MX_POP();                 \
    MX_CONT(0);
#define MX_BIN(name, token, valueop, fastpath)                    \
    l_##name : if constexpr (!fast::inlined<fastpath>) goto cold; \
    else {MX_BINOP(name)}
    MX_EV_BINOPS(MX_BIN)
#undef MX_BIN
#define MX_B_clt MX_BINOP(clt)
#define MX_B_cle MX_BINOP(cle)
#define MX_B_ceq MX_BINOP(ceq)
#define MX_B_cge MX_BINOP(cge)
#define MX_B_cgt MX_BINOP(cgt)
#define MX_B_cne MX_BINOP(cne)
#define MX_B_add MX_BINOP(add)
#define MX_B_sub MX_BINOP(sub)
#define MX_B_mul MX_BINOP(mul)
#define MX_B_div MX_BINOP(div)
#define MX_B_mod MX_BINOP(mod)

    // ---- one-operand operations --------------------------------------------------
l_mcmp:
    MX_NEED(0, 1);
    if (!(s->kind == KV_KSN && s->payload.sn >= -1 && s->payload.sn <= 1)) s->setsn_si(2);
    MX_NEXT(0);
    // Only kinds whose payload is an integer change in place; others ER.
#define MX_B_incr                                    \
    MX_NEED(0, 1);                                   \
    if (s->kind == KV_KSN || s->kind == KV_KDA)      \
        s->payload.sn = ckv::wadd(s->payload.sn, 1); \
    else                                             \
        s->seter();                                  \
    MX_CONT(0);
l_incr:
    MX_B_incr l_decr : MX_NEED(0, 1);
    if (s->kind == KV_KSN || s->kind == KV_KDA)
        s->payload.sn = ckv::wsub(s->payload.sn, 1);
    else
        s->seter();
    MX_NEXT(0);

    // ---- jumps: offsets from the end of the instruction --------------------------
#define MX_B_jr  \
    MX_UNITS(2); \
    MX_JUMP(2, rd32(ip + 1));
l_jr:
    MX_B_jr
#define MX_B_jrf                        \
    MX_UNITS(2);                        \
    MX_NEED(2, 1);                      \
    {                                   \
        const bool t = fast::truth(*s); \
        MX_POP();                       \
        if (t) MX_CONT(2);              \
    }                                   \
    MX_JUMP(2, rd32(ip + 1));
        l_jrf : MX_B_jrf l_jrt : MX_UNITS(2);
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
#define MX_SLOT(base, limit, body)                                \
    MX_UNITS(2);                                                  \
    {                                                             \
        const auto i_ = static_cast<std::uint32_t>(rd32(ip + 1)); \
        if (i_ >= (limit)) [[unlikely]]                           \
            MX_FAULT(2, badslot());                               \
        kv_t* const v_ = (base) + i_;                             \
        MX_PUSH(2);                                               \
        body;                                                     \
    }                                                             \
    MX_CONT(2);
#define MX_B_ggr MX_SLOT(items, glimit, s->setpd_pd(v_))
#define MX_B_ggv MX_SLOT(items, glimit, fast::copy(*s, *v_))
l_ggr:
    MX_B_ggr l_ggv : MX_B_ggv l_gxr : MX_SLOT(xitems, xlimit, s->setpd_pd(v_)) l_gxv
        : MX_SLOT(xitems, xlimit, fast::copy(*s, *v_))
#define MX_LOCAL(name, body)                                             \
    l_##name : MX_UNITS(2);                                              \
    {                                                                    \
        const std::int32_t i_ = rd32(ip + 1);                            \
        kv_t* const f_ = fp;                                             \
        if (!f_ || f_ < items || i_ < 0 || i_ >= hi - f_) [[unlikely]]   \
            MX_FAULT(2, violation("local slot outside the value area")); \
        kv_t* const v_ = f_ + i_;                                        \
        MX_PUSH(2);                                                      \
        body;                                                            \
    }                                                                    \
    MX_NEXT(2);
              MX_LOCAL(glr, s->setpd_pd(v_)) MX_LOCAL(glv, fast::copy(*s, *v_))
#undef MX_LOCAL

    // An integer into a plain variable: no call.
#define MX_B_asgn                                                                       \
    MX_NEED(0, 2);                                                                      \
    {                                                                                   \
        kv_t& t = s[0];                                                                 \
        kv_t& v = s[1];                                                                 \
        kv_t* g = nullptr;                                                              \
        if (v.kind == KV_KPD && t.kind == KV_KSN) g = static_cast<kv_t*>(v.payload.pd); \
        if (g && g->flags == 0 && g->kind >= KV_KX0 && g->kind <= KV_KX2) {             \
            const std::int32_t n = t.payload.sn;                                        \
            g->payload.sn = n;                                                          \
            g->kind = KV_KSN;                                                           \
            v.payload.sn = n;                                                           \
            v.kind = KV_KSN;                                                            \
        } else {                                                                        \
            ckv::store(v, v, t);                                                        \
        }                                                                               \
    }                                                                                   \
    MX_POP();                                                                           \
    MX_CONT(0);
                  l_asgn : MX_B_asgn

    // Compound assignments through a plain variable; the others, and the
    // opcodes without a fast path, in step().
    // MX_EV_ASGNOPS (expr/opdefs.h): the labels l_aadd ... l_ashr.
#define MX_CBODY(name)                           \
    MX_NEED(0, 2);                               \
    if (!compound_##name(s[1], s[0])) goto cold; \
    MX_POP();                                    \
    MX_CONT(0);
#define MX_COMPOUND(name, token, valueop, fastpath)               \
    l_##name : if constexpr (!fast::inlined<fastpath>) goto cold; \
    else {MX_CBODY(name)}
                           MX_EV_ASGNOPS(MX_COMPOUND)
#undef MX_COMPOUND
#define MX_B_aadd MX_CBODY(aadd)
#define MX_B_asub MX_CBODY(asub)
    // Increments through a plain integer variable; the others in step().
#define MX_STEP(by, post)                       \
    MX_NEED(0, 1);                              \
    if (!fast::stepsn(*s, by, post)) goto cold; \
    MX_CONT(0);
#define MX_B_linc MX_STEP(1, false)
#define MX_B_rinc MX_STEP(1, true)
                               l_linc : MX_B_linc l_ldec : MX_STEP(-1, false) l_rinc : MX_B_rinc l_rdec
        : MX_STEP(-1, true)

    // ---- fused instructions -----------------------------------------------------
    // Each body in turn, ip moved past each one; a body that faults, jumps
    // or goes to cold leaves the run from there as the plain label would.
    // The table holds a run only where each of its instructions lies whole
    // inside the program: no body needs to check its operand units.
#undef MX_UNITS
#define MX_UNITS(u) \
    do {            \
    } while (0)
#undef MX_CONT
#define MX_CONT(u)     \
    do {               \
        ip += 1 + (u); \
        goto next_;    \
    } while (0)
#define MX_F_none
#define MX_F(name)          \
    {                       \
        __label__ next_;    \
        MX_B_##name next_:; \
    }
#define MX_F_ggr MX_F(ggr)
#define MX_F_ggv MX_F(ggv)
#define MX_F_sii MX_F(sii)
#define MX_F_pone MX_F(pone)
#define MX_F_asgn MX_F(asgn)
#define MX_F_pop MX_F(pop)
#define MX_F_jrf MX_F(jrf)
#define MX_F_jr \
    { MX_B_jr }
#define MX_F_sci MX_F(sci)
#define MX_F_incr MX_F(incr)
#define MX_F_aadd MX_F(aadd)
#define MX_F_asub MX_F(asub)
#define MX_F_linc MX_F(linc)
#define MX_F_rinc MX_F(rinc)
#define MX_F_clt MX_F(clt)
#define MX_F_cle MX_F(cle)
#define MX_F_ceq MX_F(ceq)
#define MX_F_cge MX_F(cge)
#define MX_F_cgt MX_F(cgt)
#define MX_F_cne MX_F(cne)
#define MX_F_add MX_F(add)
#define MX_F_sub MX_F(sub)
#define MX_F_mul MX_F(mul)
#define MX_F_div MX_F(div)
#define MX_F_mod MX_F(mod)
    // A run with an integer path (expr/machine/cex_quick.h) tries it first.
#define MX_QUICK(a, b, c, d, e, f, g)                                                             \
    {                                                                                             \
        quick::area q_{s, lo, hi, items, qlimit};                                                 \
        bool j_ = false;                                                                          \
        const int n_ = quick::run<quick::kOp_##a, quick::kOp_##b, quick::kOp_##c, quick::kOp_##d, \
                                  quick::kOp_##e, quick::kOp_##f, quick::kOp_##g>(q_, ip, j_);    \
        if (n_ != quick::kNo) {                                                                   \
            s = q_.s;                                                                             \
            ip += n_;                                                                             \
            if (j_) {                                                                             \
                /* MX_JUMP, the table already taken up */                                         \
                const std::int64_t to_ = ip + 3 - code + std::int64_t{rd32(ip + 1)};              \
                if (to_ < 0 || to_ > end - code) [[unlikely]]                                     \
                    MX_FAULT(2, violation("jump outside the program"));                           \
                ip = const_cast<unit_t*>(code) + to_;                                             \
            }                                                                                     \
            goto* tab[ip - code];                                                                 \
        }                                                                                         \
    }
#define MX_FUSED(name, a, b, c, d, e, f, g)  \
    f_##name : MX_QUICK(a, b, c, d, e, f, g) \
                   MX_F_##a MX_F_##b MX_F_##c MX_F_##d MX_F_##e MX_F_##f MX_F_##g goto* tab[ip - code];
              MX_EV_FUSED(MX_FUSED)
#undef MX_FUSED

    // ---- everything else ------------------------------------------------------------
#define MX_EV_TOCOLD(name) l_##name : goto cold;
                  MX_EV_COLD(MX_EV_TOCOLD)
#undef MX_EV_TOCOLD

#undef MX_FUSED
#undef MX_QUICK
#undef MX_F
#undef MX_F_none
#undef MX_F_ggr
#undef MX_F_ggv
#undef MX_F_sii
#undef MX_F_pone
#undef MX_F_asgn
#undef MX_F_pop
#undef MX_F_jrf
#undef MX_F_jr
#undef MX_F_sci
#undef MX_F_incr
#undef MX_F_aadd
#undef MX_F_asub
#undef MX_F_linc
#undef MX_F_rinc
#undef MX_B_sci
#undef MX_B_incr
#undef MX_B_aadd
#undef MX_B_asub
#undef MX_B_linc
#undef MX_B_rinc
#undef MX_CBODY
#undef MX_STEP
#undef MX_F_clt
#undef MX_F_cle
#undef MX_F_ceq
#undef MX_F_cge
#undef MX_F_cgt
#undef MX_F_cne
#undef MX_F_add
#undef MX_F_sub
#undef MX_F_mul
#undef MX_F_div
#undef MX_F_mod
#undef MX_B_zero
#undef MX_B_pone
#undef MX_B_sii
#undef MX_B_pop
#undef MX_B_clt
#undef MX_B_cle
#undef MX_B_ceq
#undef MX_B_cge
#undef MX_B_cgt
#undef MX_B_cne
#undef MX_B_add
#undef MX_B_sub
#undef MX_B_mul
#undef MX_B_div
#undef MX_B_mod
#undef MX_B_jrf
#undef MX_B_jr
#undef MX_B_ggr
#undef MX_B_ggv
#undef MX_B_asgn
#undef MX_BINOP
#undef MX_SLOT
#undef MX_IMM
#undef MX_CONT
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
