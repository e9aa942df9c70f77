// Fuzz entry of the expression compiler: arbitrary bytes are compiled into
// a fresh program with fresh name tables, and a text that compiles is run.
//
// The same entry serves two programs:
// - with clang and libFuzzer (CMake option MX_FUZZ) it is the fuzz target;
// - in every normal build the replay driver feeds it each file of the
//   checked-in corpus, so that an input that once crashed stays fixed.
//
// Settings from the environment (read once):
//   MX_FUZZ_RUN=0       compile only, do not run;
//   MX_FUZZ_STEPS=n     jump budget of a run (default 20000; 0: no budget),
//                       so that "while (1) 0" ends;
//   MX_FUZZ_VERBOSE=1   messages and code listings to standard output
//                       instead of the null sink.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "expr/cabsemi.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "expr/kit.h"
#include "expr/lister.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "expr/slots.h"
#include "streams/cmb.h"
#include "textutil/logsink.h"

namespace {

// Takes every line and keeps none.
struct nullsink : clxl::cbase {
    int write(const void*, int n) noexcept override { return n; }
    int wline(const char*, int) noexcept override { return 0; }
};

// A machine with a step budget: every jump (the only way back inside a
// program) and every stop (the end of each block a kit function runs, as
// "While" and "Loop" do over and over) spends one unit. When the budget is
// gone the run ends as a fault, which also ends the kit functions' loops.
// A budget below 0 is off, and the machine then runs like a plain one.
class budgetmachine : public cev::cex {
public:
    using cev::cex::cex;
    long budget = -1;

    void x_stop() noexcept override {
        if (spend()) cex::x_stop();
    }
    void x_jr() noexcept override {
        if (spend()) cex::x_jr();
    }
    void x_jrf() noexcept override {
        if (spend()) cex::x_jrf();
    }
    void x_jrt() noexcept override {
        if (spend()) cex::x_jrt();
    }
    void x_jrft() noexcept override {
        if (spend()) cex::x_jrft();
    }
    void x_jrcmp() noexcept override {
        if (spend()) cex::x_jrcmp();
    }

private:
    // true while the step may go on.
    bool spend() noexcept {
        if (budget < 0) return true;
        if (budget == 0) {
            violation("step budget spent");
            return false;
        }
        --budget;
        return true;
    }
};

// A small kit, so that calls, block arguments and numbered names are
// compiled and run too.
int fsum(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex*) {
    std::int32_t sum = 0;
    for (int i = 0; i < a->count; ++i)
        sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) +
                                        static_cast<std::uint32_t>(a->items[i].numd(0)));
    r->setsn_si(sum);
    return 0;
}
int fblock(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex* m) {
    m->callvalue(r, a->items[0].numd(0), 0);
    return 0;
}
int ftruth(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex* m) {
    r->setsn_si(m->calltruth(a->items[0].numd(0), 0));
    return 0;
}

constexpr std::int32_t kVrf = sizeof(cev::kitvrf_t);
constexpr std::int32_t kDir = sizeof(cev::kitdir_t);
constexpr std::int32_t kKsn = sizeof(cev::kitksn_t);
constexpr std::int32_t kKlh = sizeof(cev::kitklh_t);
constexpr std::uint32_t kUsed = cev::CBR_USED;

cev::kitvrf_t gVrf[] = {
    {fsum, "v..v", 1, 2, {"fsum", cev::CBR_VRF | kUsed, kVrf}},
    {fblock, "b", 0, 0, {"fblock", cev::CBR_VRF | kUsed, kVrf}},
    {ftruth, "b", 0, 0, {"ftruth", cev::CBR_VRF | kUsed, kVrf}},
    {fsum, "v", 300, 0, {"fbig", cev::CBR_VRF | kUsed, kVrf}},
    {nullptr, "", 0, 0, {nullptr, cev::CBR_VRF, kVrf}},
};
cev::kitksn_t gKsn[] = {{{"fconst", cev::CBR_KSN | kUsed, kKsn}, 5}, {{nullptr, cev::CBR_KSN, kKsn}, 0}};
cev::kitklh_t gKlh[] = {{{"fnum", cev::CBR_KLH | kUsed, kKlh}, 100, 110}};
cev::kitdir_t gLists[] = {
    {{"D-vrf", cev::CBR_DIR | kUsed, kDir}, &gVrf[0].h, 5, 4},
    {{"D-ksn", cev::CBR_DIR | kUsed, kDir}, &gKsn[0].h, 2, 1},
    {{"D-klh", cev::CBR_DIR | kUsed, kDir}, &gKlh[0].h, 1, 1},
    {{nullptr, cev::CBR_DIR, kDir}, nullptr, 0, 0},
};
cev::kitdir_t gTop = {{"DL-fuzz", cev::CBR_DIR | kUsed, kDir}, &gLists[0].h, 4, 3};

struct settings {
    bool run = true;
    long steps = 20000;
    bool verbose = false;
    nullsink quiet;

    settings() noexcept {
        if (const char* s = std::getenv("MX_FUZZ_RUN")) run = std::atoi(s) != 0;
        if (const char* s = std::getenv("MX_FUZZ_STEPS")) steps = std::atol(s) > 0 ? std::atol(s) : -1;
        if (const char* s = std::getenv("MX_FUZZ_VERBOSE")) verbose = std::atoi(s) != 0;
        // The kits go in before the first compile looks into the tree. The
        // stdio kit is emptied: its functions open, copy and delete files
        // and switch the debug log to files, which random programs must
        // not do.
        cev::kitinstall(8, &gTop.h);
        cev::kitinstall(5, nullptr);
        if (!verbose) cev::setlistsink(&quiet);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static settings opts;
    if (size > 100000) return 0;
    // An exact-size copy, so that a read past the text is caught.
    std::vector<unsigned char> bytes(data, data + size);
    cab::cst src(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(size), 0);
    cev::cabsemi in(&src);

    cev::tprog<2000> prog;
    cevsymtabs scopes;
    cevslots globals;
    cevslots xvals;
    cev::ccg cg(&prog, &scopes, nullptr, nullptr);
    budgetmachine ex(&prog, &globals, &xvals, nullptr);
    cev::ccx cx(&cg, &ex);
    cg.listing = 0x1;
    if (!opts.verbose) cg.setsink(&opts.quiet);

    if (cx.compile(cev::cabsnext, &in) != 0) return 0;
    if (opts.run) {
        ex.budget = opts.steps;
        cx.run();
    }
    return 0;
}
