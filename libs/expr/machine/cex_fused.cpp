// The table of the threaded loop's fused instructions, read from a program.
#include "expr/machine/cex_fused.h"

#include <cstring>

#include "expr/cex.h"
#include "expr/opdefs.h"
#include "expr/optab.h"

namespace cev {

namespace {

// The opcode numbers by name; none marks an unused place of a run.
enum : int {
#define MX_EV_OPNUM(num, name, ...) kOpc_##name = num,
    MX_EV_OPS(MX_EV_OPNUM)
#undef MX_EV_OPNUM
        kOpc_none = -1
};

constexpr int kRunMax = 7;

struct run_t {
    int ops[kRunMax];
};

constexpr run_t kRuns[kFusedCount] = {
#define MX_EV_RUN(name, a, b, c, d, e, f, g) \
    {{kOpc_##a, kOpc_##b, kOpc_##c, kOpc_##d, kOpc_##e, kOpc_##f, kOpc_##g}},
    MX_EV_FUSED(MX_EV_RUN)
#undef MX_EV_RUN
};

// Whether run r starts at position p of the n units at code, every
// instruction of it whole inside them.
bool starts(const run_t& r, const unit_t* code, std::int32_t n, std::int32_t p) noexcept {
    std::int64_t q = p;
    for (int k = 0; k < kRunMax && r.ops[k] >= 0; ++k) {
        if (q >= n || code[q] != r.ops[k]) return false;
        const opent_t& e = optab[r.ops[k]];
        if (e.varlen) return false;
        q += 1 + e.units;
        if (q > n) return false;
    }
    return true;
}

}  // namespace

const void* const* cex::fusedtab_t::get(const unit_t* c, std::int32_t n, const void* const* plain,
                                        const void* const* fused, const void* cold) noexcept {
    if (!c || n <= 0 || n > kMax) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(unit_t);
    if (c == code && n == count && std::memcmp(copy, c, bytes) == 0) return at;
    std::memcpy(copy, c, bytes);
    code = c;
    count = n;
    for (std::int32_t p = 0; p < n; ++p) {
        const int o = copy[p];
        const void* to = o >= 0 && o < kOpCount ? plain[o] : cold;
        for (int r = 0; r < kFusedCount; ++r)
            if (starts(kRuns[r], copy, n, p)) {
                to = fused[r];
                break;
            }
        at[p] = to;
    }
    at[n] = cold;
    return at;
}

}  // namespace cev
