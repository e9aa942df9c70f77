// A number computed by the expression language.
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "shared/frameutil.h"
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
    cev::cex ex{&prog, &data, &xval, nullptr};
    cev::ccx cx{&cg, &ex};
    ex.result.setsn_si(-9999);
    if (cx.compiletext(source) != 0) return -9999;
    cx.run();
    const ckv::kv_t& r = ex.result;
    if (r.kind != KV_KSN && r.kind != KV_KSR && r.kind != KV_KDA) return 0;
    return r.valued_sl(0);
}
