// Handlers: jumps. Offsets count units from the end of the whole
// instruction (pc already points there); the conditional jumps always pop
// T, jr never pops.
#include "expr/cex.h"
#include "values/kvops.h"

namespace cev {

using ckv::kv_t;

namespace {
// Truth with an inline integer case.
inline bool truthof(const kv_t& v) noexcept { return v.kind == KV_KSN ? v.payload.sn != 0 : v.istrue() != 0; }

// Moves pc by offset; a target outside the program faults.
inline void jump(cex& m, std::int32_t offset) noexcept {
    const std::int64_t to = (m.pc - m.prog->code) + std::int64_t{offset};
    if (to < 0 || to > m.prog->count) [[unlikely]] {
        m.violation("jump outside the program");
        return;
    }
    m.pc = m.prog->code + to;
}
}  // namespace

void cex::x_jr() noexcept { jump(*this, rd32(operand)); }

void cex::x_jrf() noexcept {
    if (!need(1)) return;
    const bool t = truthof(*sp);
    popone();
    if (!t) jump(*this, rd32(operand));
}

void cex::x_jrt() noexcept {
    if (!need(1)) return;
    const bool t = truthof(*sp);
    popone();
    if (t) jump(*this, rd32(operand));
}

// Second offset when T is true, first when false.
void cex::x_jrft() noexcept {
    if (!need(1)) return;
    const bool t = truthof(*sp);
    popone();
    jump(*this, rd32(operand + (t ? 2 : 0)));
}

// Offsets 1/2/3 for SN -1/0/1, offset 4 for anything else.
void cex::x_jrcmp() noexcept {
    if (!need(1)) return;
    int k = 3;
    if (sp->kind == KV_KSN && sp->payload.sn >= -1 && sp->payload.sn <= 1) k = sp->payload.sn + 1;
    popone();
    jump(*this, rd32(operand + 2 * k));
}

// Pushes the position after the instruction (a code block's start), then
// jumps over the block.
void cex::x_ljr() noexcept {
    kv_t* v = pushslot();
    if (!v) return;
    v->setsn_si(static_cast<std::int32_t>(pc - prog->code));
    jump(*this, rd32(operand));
}

}  // namespace cev
