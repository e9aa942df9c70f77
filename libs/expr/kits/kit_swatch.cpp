// The kit "evk-swatch": 200 numbered stopwatches and timed block runs.
#include "expr/kits/kitargs.h"
#include "expr/kits.h"

namespace cev {

// Shared state behind the five sw functions: a watch keeps its reading between calls, so one
// expression can start number 7 and a later one can read it.
swatch stopwatches[kStopwatches];

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// The stopwatch of argument 0, or null for a non-number or a number
// outside 0-199.
swatch* watchof(cv_t* a) noexcept {
    int i;
    // integer() also accepts a DA or a truncated SR, so 3.7 would pick watch 3. The range test
    // must come before the address is taken: index 200 is already past the array.
    if (!integer(at(a, 0), &i) || i < 0 || i >= kStopwatches) return nullptr;
    return &stopwatches[i];
}

int fswstart(kv_t*, cv_t* a, cv_t*, cex*) {
    if (swatch* w = watchof(a)) swstart(w);
    return 0;
}
// Stops the watch first and then reads it, so the milliseconds returned are those the pause left.
// With a bad index the result is not written at all, unlike the three readers below, which give 0.
int fswpause(kv_t* r, cv_t* a, cv_t*, cex*) {
    if (swatch* w = watchof(a)) {
        swpause(w);
        r->setsn_si(swmilli(w));
    }
    return 0;
}
int fswmicro(kv_t* r, cv_t* a, cv_t*, cex*) {
    const swatch* w = watchof(a);
    r->setsn_si(w ? swmicro(w) : 0);
    return 0;
}
int fswmilli(kv_t* r, cv_t* a, cv_t*, cex*) {
    const swatch* w = watchof(a);
    r->setsn_si(w ? swmilli(w) : 0);
    return 0;
}
int fswdelta(kv_t* r, cv_t* a, cv_t*, cex*) {
    const swatch* w = watchof(a);
    r->setsn_si(w ? swdelta(w) : 0);
    return 0;
}

// Runs the block once into the result, then overwrites the result with the
// elapsed time: 0 microseconds, 1 milliseconds, 2 seconds.
template <int Unit>
int steptime(kv_t* r, cv_t* a, cv_t*, cex* m) {
    int pos;
    // Argument 0 is the block's code position, not its value. Without a machine to run it, the
    // result stays as it was.
    if (!m || !integer(at(a, 0), &pos)) return 0;
    // A local watch keeps nested timed blocks apart and leaves the 200 shared ones untouched.
    swatch w;
    swstart(&w);
    m->callvalue(r, pos, 0);
    swpause(&w);
    r->setsn_si(Unit == 0 ? swmicro(&w) : Unit == 1 ? swmilli(&w) : swdelta(&w));
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
constexpr std::int32_t kDir = sizeof(kitdir_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
constinit kitvrf_t gSwatch[] = {
    MX_VRF(fswstart, "swstart", "v"),
    MX_VRF(fswpause, "swpause", "v"),
    MX_VRF(fswmicro, "swmicro", "v"),
    MX_VRF(fswmilli, "swmilli", "v"),
    MX_VRF(fswdelta, "swdelta", "v"),
    MX_VRF(steptime<0>, "steptimemicro", "b"),
    MX_VRF(steptime<1>, "steptimemilli", "b"),
    MX_VRF(steptime<2>, "steptimedelta", "b"),
    {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_VRF

// The two counts are 9 rows with the closing null row and 8 named ones, so adding a function means
// raising both.
constinit kitdir_t gSwatchList = {{"L-swatchvrf", CBR_DIR | CBR_USED, kDir}, &gSwatch[0].h, 9, 8};
constinit kitdir_t gSwatchDirs[] = {
    {{"D-swatchvrf", CBR_DIR | CBR_USED, kDir}, &gSwatchList.h, 1, 1},
    {{nullptr, CBR_DIR, kDir}, nullptr, 0, 0},
};

}  // namespace

constinit kitdir_t kittopswatch = {{"DL-evkswatch", CBR_DIR | CBR_USED, kDir}, &gSwatchDirs[0].h, 2, 1};

}  // namespace cev
