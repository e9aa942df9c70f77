// The machine with a step budget, and the scope that refuses every path.
#include "expr/budget.h"

namespace cev {

// A budget of zero or less becomes 1, so the first counted step still passes.
cbudgetex::cbudgetex(cprog* prog, ckv::cv_t* data, ckv::cv_t* xval, long long budget) noexcept
    : cex(prog, data, xval, nullptr), budget_(budget > 0 ? budget : 1) {}

// With a budget of 3, three calls pass and the fourth reports the violation, unless a fault is
// already set; spent_ keeps later calls false without another report.
bool cbudgetex::step() noexcept {
    if (++steps_ <= budget_ && !spent_) return true;
    if (!spent_) {
        spent_ = true;
        if (!fault) violation("step budget spent");
    }
    return false;
}

// Charging jumps bounds loops, which must jump back to repeat.
void cbudgetex::x_jr() noexcept {
    if (step()) cex::x_jr();
}
void cbudgetex::x_jrf() noexcept {
    if (step()) cex::x_jrf();
}
void cbudgetex::x_jrt() noexcept {
    if (step()) cex::x_jrt();
}
void cbudgetex::x_jrft() noexcept {
    if (step()) cex::x_jrft();
}
void cbudgetex::x_jrcmp() noexcept {
    if (step()) cex::x_jrcmp();
}
void cbudgetex::x_ljr() noexcept {
    if (step()) cex::x_ljr();
}
// The result of step() is ignored so that the stop happens even on a spent budget.
void cbudgetex::x_stop() noexcept {
    step();
    cex::x_stop();
}

namespace {
int refuseall(void*, const char*, int) { return 0; }
}  // namespace

// Saves the previous guard for the destructor, so nested scopes must end in reverse order.
cnopaths::cnopaths() noexcept { setpathguard(&refuseall, nullptr, &old_, &oldcontext_); }
cnopaths::~cnopaths() { setpathguard(old_, oldcontext_); }

}  // namespace cev
