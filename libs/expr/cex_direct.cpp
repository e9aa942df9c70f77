// The threaded run loop of a plain machine: each handler is called
// directly and followed by its own dispatch, so the branch predictor sees
// one indirect jump per opcode instead of one for all. Only used when the
// machine's dynamic type is cex itself (no handler replaced); anything
// unusual (trace, watch, a fault to report, a counted operand) continues
// in the general loop.
#include "expr/cex.h"

namespace cev {

void cex::loopdirect() noexcept {
#define MX_EV_LABEL(num, name, ...) &&l_##name,
    static void* const kLabels[kOpCount] = {MX_EV_OPS(MX_EV_LABEL)};
#undef MX_EV_LABEL
    int o;
    const opent_t* e;
#define MX_EV_NEXT()                                                                \
    do {                                                                            \
        if (stop) return;                                                           \
        if (trace | watching) [[unlikely]] {                                        \
            loopvirtual();                                                          \
            return;                                                                 \
        }                                                                           \
        const unit_t* const code_ = prog->code;                                     \
        const unit_t* const end_ = code_ + prog->count;                             \
        unit_t* p_ = pc;                                                            \
        if (!p_ || p_ < code_ || p_ >= end_) [[unlikely]] {                         \
            loopvirtual();                                                          \
            return;                                                                 \
        }                                                                           \
        o = *p_;                                                                    \
        if (static_cast<unsigned>(o) >= static_cast<unsigned>(kOpCount)) [[unlikely]] { \
            loopvirtual();                                                          \
            return;                                                                 \
        }                                                                           \
        e = &optab[o];                                                              \
        ++p_;                                                                       \
        if (e->varlen || e->units > end_ - p_) [[unlikely]] {                       \
            loopvirtual();                                                          \
            return;                                                                 \
        }                                                                           \
        op = o;                                                                     \
        opent = e;                                                                  \
        handler = e->handler;                                                       \
        operand = p_;                                                               \
        pc = p_ + e->units;                                                         \
        goto* kLabels[o];                                                           \
    } while (0)
    MX_EV_NEXT();
#define MX_EV_CASE(num, name, ...) \
    l_##name : cex::x_##name();    \
    MX_EV_NEXT();
    MX_EV_OPS(MX_EV_CASE)
#undef MX_EV_CASE
#undef MX_EV_NEXT
}

}  // namespace cev
