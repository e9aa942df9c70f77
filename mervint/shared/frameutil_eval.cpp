// A number computed by the expression language.
#include "expr/budget.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "shared/frameutil.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace {

// An empty value vector of 20 values for the machine.
class cvalues20 : public ckv::cv_t {
public:
    cvalues20() noexcept { init(20, values_); }
    cvalues20(const cvalues20&) = delete;
    cvalues20& operator=(const cvalues20&) = delete;
    ~cvalues20() { fini(); }

private:
    ckv::kv_t values_[20];
};

// Steps enough for any date or count a template writes, far too few for a
// loop that would hold the window.
constexpr long long kEvalSteps = 100000;

}  // namespace

std::int32_t evaluatelong(const char* text) noexcept {
    char source[2000];
    strncpyz(source, text);
    cev::tprog<2000> prog;
    cevsymtabs names;
    cvalues20 data;
    cvalues20 xval;
    clxl::cnull quiet;
    cev::ccg cg{&prog, &names, nullptr, nullptr};
    cg.setsink(&quiet);
    // The text comes from outside (a template, a master): it touches no
    // file and runs within its budget.
    const cev::cnopaths nopaths;
    cev::cbudgetex ex{&prog, &data, &xval, kEvalSteps};
    cev::ccx cx{&cg, &ex};
    ex.result.setsn_si(-9999);
    if (cx.compiletext(source) != 0) return -9999;
    cx.run();
    if (ex.spent()) {
        dlog("evaluatelong: stopped after %lld steps: %.80s", ex.steps(), source);
        return -9999;
    }
    const ckv::kv_t& r = ex.result;
    if (r.kind != KV_KSN && r.kind != KV_KSR && r.kind != KV_KDA) return 0;
    return r.valued_sl(0);
}
