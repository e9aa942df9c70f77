// The kit "evk-core": the constants of the value kinds and ranges, the five
// constant values, and the functions for tracing, watching a variable,
// asking a value's kind and evaluating a text.
#include <string>

#include "expr/cabsemi.h"
#include "expr/ccg.h"
#include "expr/kits/kitargs.h"
#include "expr/kits.h"
#include "expr/units.h"

namespace cev {

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// Opcodes of the variable reads a watch may follow.
constexpr int kOpGgv = 63;
constexpr int kOpGlv = 65;
constexpr int kOpGxv = 67;

// Watches the variable that the block's first instruction reads: a local
// of the running frame (glv), a global (ggv) or an external value (gxv),
// each only inside its area. A block that begins otherwise changes nothing.
int ftrmeon(kv_t*, cv_t* a, cv_t*, cex* m) {
    int pos;
    if (!sn(at(a, 0), &pos) || !m->prog || !m->prog->code || pos < 0 || pos + 3 > m->prog->count) return 0;
    const unit_t* at = m->prog->code + pos;
    const int op = at[0];
    const std::int32_t index = rd32(at + 1);
    const kv_t* watched = nullptr;
    if (op == kOpGlv) {
        if (m->fp && m->fp >= m->data->items && index >= 0 && index < m->stackend() - m->fp)
            watched = m->fp + index;
    } else if (op == kOpGgv || op == kOpGxv) {
        const cv_t* area = op == kOpGgv ? m->data : m->xval;
        const int limit = op == kOpGgv && m->nglobals > 0 ? m->nglobals : area ? area->count : 0;
        if (area && area->items && index >= 0 && index < limit) watched = area->items + index;
    }
    if (watched) m->watch(watched, static_cast<int>(sizeof(kv_t)));
    return 0;
}
int ftrmeoff(kv_t*, cv_t*, cv_t*, cex* m) {
    m->unwatch();
    return 0;
}
int ftron(kv_t* r, cv_t*, cv_t*, cex* m) {
    r->setsn_si(m->trace = 1);
    return 0;
}
int ftroff(kv_t* r, cv_t*, cv_t*, cex* m) {
    r->setsn_si(m->trace = 0);
    return 0;
}
int ftrinc(kv_t* r, cv_t*, cv_t*, cex* m) {
    r->setsn_si(++m->trace);
    return 0;
}
int ftrdec(kv_t* r, cv_t*, cv_t*, cex* m) {
    r->setsn_si(--m->trace);
    return 0;
}
int ftypeof(kv_t* r, cv_t* a, cv_t*, cex*) {
    r->setsn_si(a->items[0].kind);
    return 0;
}
int fistypeof(kv_t* r, cv_t* a, cv_t*, cex*) {
    int out = 0;
    for (int i = 1; i < a->count && !out; ++i) {
        int k;
        if (integer(at(a, i), &k) && k == a->items[0].kind) out = 1;
    }
    r->setsn_si(out);
    return 0;
}

// Nesting of "eval" inside "eval": a text that evaluates itself would
// otherwise recurse until the stack of the process overflows.
int gEvalDepth = 0;

int feval(kv_t* r, cv_t* a, cv_t*, cex* m) {
    std::string t;
    if (!textcopy(at(a, 0), &t)) {
        r->assign(a->items[0]);
        return 0;
    }
    ccg* cg = m->compiler();
    if (!cg) {
        r->setst(("(: no-cg ?" + t + "? :)").c_str());
        return 0;
    }
    if (gEvalDepth >= kEvalDepth || !m->prog || (cg->prog && cg->prog != m->prog)) {
        r->setsn_si(kEvalFailed);
        return 0;
    }
    ++gEvalDepth;
    kv_t saved(m->result);
    const std::int32_t end = m->prog->count;
    cabsemi in(t.c_str());
    const int rc = cg->compile(cabsnext, &in);
    m->result.setsn_si(kEvalFailed);
    if (rc == 0 && !m->fault) {
        kv_t* const base = m->sp;
        m->runat(end, 0, 1, 0, 0);
        // Values the text left on the stack would shift this call's own
        // slots: they go.
        while (!m->fault && m->sp < base) m->popone();
    }
    r->assign(m->result);
    m->result.assign(saved);
    m->prog->count = end;
    --gEvalDepth;
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
constexpr std::int32_t kDir = sizeof(kitdir_t);
constexpr std::int32_t kKsn = sizeof(kitksn_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
constinit kitvrf_t gCore[] = {
    MX_VRF(ftrmeon, "trmeon", "b.."), MX_VRF(ftrmeoff, "trmeoff", ".."),
    MX_VRF(ftron, "tron", ".."),      MX_VRF(ftroff, "troff", ".."),
    MX_VRF(ftrinc, "trinc", ".."),    MX_VRF(ftrdec, "trdec", ".."),
    MX_VRF(ftypeof, "typeof", "v"),   MX_VRF(fistypeof, "istypeof", "v..v"),
    MX_VRF(feval, "eval", "v"),       {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_VRF

#define MX_KSN(name, v) \
    { {name, CBR_KSN | CBR_USED, kKsn}, v }
constinit kitksn_t gCoreSn[] = {
    MX_KSN("SN_MIN", SN_MIN), MX_KSN("SN_MAX", SN_MAX),      MX_KSN("KV_KNA", KV_KNA),
    MX_KSN("KV_KNU", KV_KNU), MX_KSN("KV_KER", KV_KER),      MX_KSN("KV_KSN", KV_KSN),
    MX_KSN("KV_KSR", KV_KSR), MX_KSN("KV_KPD", KV_KPD),      MX_KSN("KV_KPC", KV_KPC),
    MX_KSN("KV_KDA", KV_KDA), MX_KSN("KV_KST", KV_KST),      MX_KSN("KV_KMB", KV_KMB),
    MX_KSN("KV_KNN", KV_KNN), MX_KSN("KV_KNP", KV_KNP),      MX_KSN("KV_KX0", KV_KX0),
    MX_KSN("KV_KX2", KV_KX2), {{nullptr, CBR_KSN, kKsn}, 0},
};
#undef MX_KSN

constinit kitdir_t gSnList = {{"L-coresn", CBR_DIR | CBR_USED, kDir}, &gCoreSn[0].h, 17, 16};
// "L-corekv" is linked at start-up (its values are made then).
kitdir_t gKvList = {{"L-corekv", CBR_DIR | CBR_USED, kDir}, nullptr, 6, 5};
constinit kitdir_t gVrfList = {{"L-corevrf", CBR_DIR | CBR_USED, kDir}, &gCore[0].h, 10, 9};
constinit kitdir_t gDirs[] = {
    {{"D-coresn", CBR_DIR | CBR_USED, kDir}, &gSnList.h, 1, 1},
    {{"D-corekv", CBR_DIR | CBR_USED, kDir}, &gKvList.h, 1, 1},
    {{"D-corevrf", CBR_DIR | CBR_USED, kDir}, &gVrfList.h, 1, 1},
    {{nullptr, CBR_DIR, kDir}, nullptr, 0, 0},
};
[[maybe_unused]] const int gKvFilled = (gKvList.dir = &kitcorekv()->h, 0);

}  // namespace

constinit kitdir_t kittopcore = {{"DL-evkcore", CBR_DIR | CBR_USED, kDir}, &gDirs[0].h, 4, 3};

}  // namespace cev
