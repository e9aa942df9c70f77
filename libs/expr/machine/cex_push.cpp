// Handlers: no-ops, stop, constants and immediates, stack moves, argument
// list access and the host data interface.
#include <cstring>

#include "expr/cdbi.h"
#include "expr/cex.h"
#include "values/kvops.h"

namespace cev {

using ckv::kv_t;

void cex::x_op0() noexcept {}
void cex::x_stop() noexcept { stop = 1; }
void cex::x_ill() noexcept {}
void cex::x_op2() noexcept {}
// The trace shows one result, but neither touches the stack.
void cex::x_xpu0() noexcept {}
void cex::x_xpu2() noexcept {}

// Defines cex::x_mone, x_zero, x_pone, x_true, x_false, x_nav, x_nul,
// x_err, x_sci, x_ssi, x_sii, x_sli, x_sLi, x_sfi, x_sdi, x_sqi, x_pdi,
// x_dai and x_nni.
#define MX_PUSH(name, expr)             \
    void cex::x_##name() noexcept {     \
        if (kv_t* v = pushslot()) expr; \
    }
MX_PUSH(mone, v->setsn_si(-1))
MX_PUSH(zero, v->setsn_si(0))
MX_PUSH(pone, v->setsn_si(1))
MX_PUSH(true, v->setsn_si(1))
MX_PUSH(false, v->setsn_si(0))
MX_PUSH(nav, v->setna())
MX_PUSH(nul, v->setnu())
MX_PUSH(err, v->seter())
// The signed byte lies in the low byte of the unit.
MX_PUSH(sci, v->setsn_si(static_cast<signed char>(operand[0] & 0xFF)))
MX_PUSH(ssi, v->setsn_si(operand[0]))
MX_PUSH(sii, v->setsn_si(rd32(operand)))
MX_PUSH(sli, v->setsn_si(rd32(operand)))
// Only the low 32 bits of the 64-bit operand.
MX_PUSH(sLi, v->setsn_si(static_cast<std::int32_t>(static_cast<std::uint32_t>(rd64(operand)))))
MX_PUSH(sfi, v->setsr_sd(rdf(operand)))
MX_PUSH(sdi, v->setsr_sd(rdd(operand)))
MX_PUSH(sqi, v->setsr_sd(rdd(operand)))
MX_PUSH(pdi, v->setpd_pd(rdptr(operand)))
MX_PUSH(dai, v->setda_si(rd32(operand)))
MX_PUSH(nni, v->setnn(rd32(operand), rd32(operand + 2), rd32(operand + 4)))
#undef MX_PUSH

void cex::x_pci() noexcept {
    if (kv_t* v = pushslot()) {
        void* a = rdptr(operand);
        ckv::vpc_t f;
        std::memcpy(&f, &a, sizeof f);
        v->setpc_pc(f);
    }
}

namespace {
// A counted text: n (characters + 1) then the characters. The characters
// read are limited to the instruction's own units, whatever n says.
void pushtext(cex& m, int width) noexcept {
    kv_t* v = m.pushslot();
    if (!v) return;
    const std::int32_t units = rd32(m.operand - 2);
    std::int64_t n = units >= 2 ? rd32(m.operand) : 1;
    const std::int64_t room = units >= 2 ? (std::int64_t{units} - 2) * 2 / width : 0;
    if (n < 1) n = 1;
    if (n > room + 1) n = room + 1;
    if (n <= 1) {
        static const char kZero[4] = {0, 0, 0, 0};
        v->setstx(width, 1, kZero, 0, 0, width);
        return;
    }
    v->setstx(width, 1, m.operand + 2, 0, static_cast<int>(n - 1), width);
}
}  // namespace

void cex::x_sti() noexcept { pushtext(*this, 1); }
void cex::x_sui() noexcept { pushtext(*this, 2); }
void cex::x_swi() noexcept { pushtext(*this, 4); }

void cex::x_mbi() noexcept {
    kv_t* v = pushslot();
    if (!v) return;
    const std::int32_t units = rd32(operand - 2);
    if (units < 4) {
        v->seter();
        return;
    }
    std::int32_t count = rd32(operand);
    const std::int32_t width = rd32(operand + 2);
    const std::int64_t room = (std::int64_t{units} - 4) * 2;
    if (width <= 0 || count < 0 || std::int64_t{count} * width > room) {
        v->seter();  // a block that does not fit its instruction
        return;
    }
    v->setmbx(width, 1, operand + 4, 0, count, width);
}

void cex::x_dup() noexcept {
    if (!need(1)) return;
    if (kv_t* v = pushslot()) ckv::copy(*v, v[1]);
}

void cex::x_pop() noexcept {
    if (need(1)) popone();
}

void cex::x_pope() noexcept {
    if (!need(1)) return;
    result.assign(*sp);
    popone();
}

void cex::x_parc() noexcept {
    if (kv_t* v = pushslot()) v->setsn_si(args ? args->numd(0) : 0);
}

void cex::x_parj() noexcept {
    if (!need(1)) return;
    int j = 0;
    const int count = args ? args->numd(0) : 0;
    if (!args || sp->get_si(&j) != 0 || j < 0 || j >= count) {
        sp->setsn_si(0);
        return;
    }
    ckv::copy(*sp, args[1 + j]);
}

void cex::x_gcol() noexcept {
    kv_t* v = pushslot();
    if (!v) return;
    // ER whenever no interface answers, so no stale item leaks out.
    if (!dbi || dbi->getcol(v, rd32(operand)) == -1) v->seter();
}

void cex::x_scol() noexcept {
    if (!need(1)) return;
    if (dbi) dbi->setcol(rd32(operand), sp);
}

}  // namespace cev
