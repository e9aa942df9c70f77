// The kit "evk-ctrl": "If", "For", "While" and "Loop" over block
// arguments.
#include "expr/kits/kitargs.h"
#include "expr/kits.h"

namespace cev {

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// The block positions of all arguments; false when one is not an integer.
bool blocks(const cv_t* a, int* pos, int max) noexcept {
    // Callers pass the size of their array as max, so a longer argument list is refused before a
    // position is written past its end.
    if (a->count > max) return false;
    for (int i = 0; i < a->count; ++i)
        if (!sn(at(a, i), &pos[i])) return false;
    return true;
}

// Arguments are taken as condition and action pairs, and the first true condition ends the call.
// With five arguments, the pairs start at 0 and 2; after the second, 5 - 4 == 1 leaves argument 4
// as the else block. When no block is chosen, r is not written.
int fif(kv_t* r, cv_t* a, cv_t*, cex* m) {
    const int n = a->count;
    for (int i = 0; i < n; i += 2) {
        int cond;
        if (!sn(at(a, i), &cond)) return 0;
        if (m->calltruth(cond, 0)) {
            int act;
            if (i + 1 < n && sn(at(a, i + 1), &act)) m->callvalue(r, act, 0);
            return 0;
        }
        // Without this check a fault raised in the condition would lead on to the else block or
        // the next pair.
        if (m->fault) return 0;
        // Exactly one block left after the action: the else block.
        if (n - (i + 2) == 1) {
            int other;
            if (sn(at(a, i + 2), &other)) m->callvalue(r, other, 0);
            return 0;
        }
    }
    return 0;
}

int ffor(kv_t* r, cv_t* a, cv_t*, cex* m) {
    int b[4];
    if (a->count < 1 || !blocks(a, b, 4)) return 0;
    // -1 marks a part that was not given; the tests for >= 0 below skip it.
    int init = -1, cond, step = -1, body = -1;
    switch (a->count) {
    case 1: cond = b[0]; break;
    case 2:
        cond = b[0];
        body = b[1];
        break;
    case 3:
        cond = b[0];
        step = b[1];
        body = b[2];
        break;
    default:
        init = b[0];
        cond = b[1];
        step = b[2];
        body = b[3];
    }
    if (init >= 0) m->callvalue(r, init, 0);
    int passes = 0;
    while (!m->fault && m->calltruth(cond, 0)) {
        if (body >= 0) m->callvalue(r, body, 0);
        if (step >= 0) m->callvalue(r, step, 0);
        ++passes;
    }
    // Replaces whatever the blocks stored in r, so the result is the number of passes: 0 when the
    // condition is false at once.
    r->setsn_si(passes);
    return 0;
}

int fwhile(kv_t* r, cv_t* a, cv_t*, cex* m) {
    int b[2];
    if (a->count < 1 || !blocks(a, b, 2)) return 0;
    int passes = 0;
    while (!m->fault && m->calltruth(b[0], 0)) {
        if (a->count > 1) m->callvalue(r, b[1], 0);
        ++passes;
    }
    r->setsn_si(passes);
    return 0;
}

int floop(kv_t* r, cv_t* a, cv_t*, cex* m) {
    int n, block;
    if (!integer(at(a, 0), &n) || !sn(at(a, 1), &block)) {
        r->seter();
        return 0;
    }
    // Takes the value of each pass, so r is written just once, after the loop.
    kv_t scratch;
    for (int i = 0; i < n && !m->fault; ++i) m->callvalue(&scratch, block, 0);
    // The result is the count asked for: with n = 0 or n = -3 the block does not run and r becomes
    // 0 or -3.
    r->setsn_si(n);
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
constexpr std::int32_t kDir = sizeof(kitdir_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
constinit kitvrf_t gCtrl[] = {
    MX_VRF(fif, "If", "bb..b"),
    MX_VRF(ffor, "For", "b.bbb"),
    MX_VRF(fwhile, "While", "b.b"),
    MX_VRF(floop, "Loop", "vb"),
    {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_VRF
// 5 slots, 4 in use: the numbers follow gCtrl with its end marker, so one more function there
// makes them 6 and 5.
constinit kitdir_t gList = {{"", CBR_DIR | CBR_USED, kDir}, &gCtrl[0].h, 5, 4};
constinit kitdir_t gDirs[] = {
    {{"", CBR_DIR | CBR_USED, kDir}, &gList.h, 1, 1},
    {{nullptr, CBR_DIR, kDir}, nullptr, 0, 0},
};

}  // namespace

constinit kitdir_t kittopctrl = {{"", CBR_DIR | CBR_USED, kDir}, &gDirs[0].h, 2, 1};

}  // namespace cev
