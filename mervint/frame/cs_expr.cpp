// cs_expr: compile and run one expression into a whole number.
#include "frame/cs_expr.h"

#include "expr/budget.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "expr/slots.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "values/kv.h"

int cs_expr::getexpr(char* buf, int size) {
    if (!buf || size < 1) return -1;
    strncpyz(buf, text_, size);
    return 0;
}

int cs_expr::setexpr(const char* text) noexcept {
    strncpyz(text_, text);
    return 0;
}

long cs_expr::evaluate() {
    char source[ksource] = {};
    getexpr(source, ksource);
    cev::tprog<2000> prog;
    cevsymtabs names;
    cevslots data;
    cevslots xval;
    clxl::cnull quiet;
    cev::ccg cg{&prog, &names, nullptr, nullptr};
    cg.setsink(&quiet);
    // The text comes with a layout: it touches no file and runs within its
    // budget (a run stopped by it gives kfailed).
    const cev::cnopaths nopaths;
    cev::cbudgetex ex{&prog, &data, &xval, ksteps};
    cev::ccx cx{&cg, &ex};
    const int compiled = cx.compiletext(source);
    ex.result.assign_si(static_cast<int>(kfailed));
    if (compiled == 0) cx.run();
    if (ex.spent()) {
        ex.result.clear();
        return kfailed;
    }
    long value = 0;
    const ckv::kv_t& r = ex.result;
    if (r.kind == KV_KSN || r.kind == KV_KSR || r.kind == KV_KDA) value = r.asint();
    ex.result.clear();
    return value;
}
