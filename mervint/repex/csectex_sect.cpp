// The executor's sections: the lookup in the section index, the compile
// and run of one section, and the machine that counts its steps.
#include <memory>

#include "csectex.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "kits/cappiniwalk.h"
#include "streams/cpart.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"

namespace crepex {

namespace {

constexpr int kProgUnits = 20000;
constexpr int kVis = 20000;  // the name tables' listing

// A machine that counts taken jumps and block runs (every block run ends
// with a stop) against the run's budget and stops the program past it.
class stepex final : public cev::cex {
public:
    stepex(cev::cprog* prog, ckv::cv_t* data, ckv::cv_t* xval, csectex* owner) noexcept
        : cev::cex(prog, data, xval, nullptr), owner_(owner) {}
    void x_jr() noexcept override {
        if (step()) cex::x_jr();
    }
    void x_jrf() noexcept override {
        if (step()) cex::x_jrf();
    }
    void x_jrt() noexcept override {
        if (step()) cex::x_jrt();
    }
    void x_jrft() noexcept override {
        if (step()) cex::x_jrft();
    }
    void x_jrcmp() noexcept override {
        if (step()) cex::x_jrcmp();
    }
    void x_ljr() noexcept override {
        if (step()) cex::x_ljr();
    }
    // The answer of step is ignored here: the block ends either way, and a spent budget has
    // already set the fault that execab turns into -1.
    void x_stop() noexcept override {
        step();
        cex::x_stop();
    }

private:
    // False (and the whole run stopped) once the budget is spent.
    bool step() noexcept {
        // The count and the stopped flag live in the executor because each section gets its own
        // machine, so nested and later sections draw on one budget. With a budget of 3, steps 1, 2
        // and 3 pass and the fourth stops the run.
        if (++owner_->steps <= csectex::stepbudget() && !owner_->stopped) return true;
        if (!owner_->stopped) {
            owner_->stopped = 1;
            owner_->adderror("Report stopped: too many steps");
        }
        // An outer machine or a later section also lands here once the run is stopped: each gets
        // its own fault, while the message is appended once.
        if (!fault) violation("step budget spent");
        return false;
    }
    csectex* owner_;
};

csectex* gRunning = nullptr;

// The section window and the executor whose line buffer it feeds.
struct readctx {
    csectex* ex;
    cab::cbase* section;
};

}  // namespace

struct sectreader {
    static int read(void* context, cev::ccg*) {
        auto* c = static_cast<readctx*>(context);
        return c->ex->readsectchar(c->section);
    }
};

int csectex::readsectchar(cab::cbase* section) noexcept {
    unsigned char b = 0;
    // The byte passes through unsigned char, so 0xff reads as 255 and cannot be taken for the -1
    // that marks the end.
    const int c = section->read(&b, 1) == 1 ? b : -1;
    if (c == '\n' || c == -1) {
        linepos_ = 0;
    } else if (linepos_ < kLine - 1) {
        line_[linepos_++] = static_cast<char>(c);
    }
    line_[linepos_] = 0;
    return c;
}

csectex* csectex::running() noexcept { return gRunning; }

int csectex::execsect(const char* name) noexcept {
    int start = 0, end = 0;
    if (!name || mxkits::appiniwalk->findsection(&start, &end, name) != 0) {
        dlog("Section [%s] not found", name ? name : "null");
        return -1;
    }
    cab::cfh& file = mxkits::appiniwalk->file();
    file.seek(start, 0);
    cab::cpart window(&file, start, end);
    window.seek(0, 0);
    csectex* const outer = gRunning;
    // Lets executesect find this executor while the section runs. The former value is put back
    // afterwards, so the end of a nested section leaves the outer one still registered.
    gRunning = this;
    const int rc = execab(&window);
    gRunning = outer;
    if (rc != 0) dlog("Section [%s] could not be compiled/executed", name);
    return rc;
}

// Bounds a section that runs itself: starting from "work" at depth 0, 32 levels are entered and
// the next call answers -1 without compiling.
int csectex::execnested(const char* name) noexcept {
    if (depth_ >= kMaxNesting) return -1;
    ++depth_;
    const int rc = execsect(name);
    --depth_;
    return rc;
}

// names_ and values_ outlive the call, so x variables set by "init" are still there for "work";
// the program and the stack are new for each section, which keeps a nested one from overwriting
// its caller's.
int csectex::execab(cab::cbase* section) noexcept {
    dlogentr("execab");
    linepos_ = 0;
    line_[0] = 0;
    auto prog = std::make_unique<cev::tprog<kProgUnits>>();
    auto stack = std::make_unique<cevslots>();
    static clxl::cdlog sink;
    cev::ccg cg(prog.get(), &names_, nullptr, nullptr);
    cg.setsink(&sink);
    stepex ex(prog.get(), stack.get(), &values_, this);
    cev::ccx cx(&cg, &ex);
    dlog("dimprog %d maxprog %d", static_cast<int>(prog->size), static_cast<int>(prog->count));
    readctx rctx{this, section};
    int rc = cx.compile(&sectreader::read, &rctx);
    dlog("complie rc %d", rc);
    auto vis = std::make_unique<char[]>(kVis);
    dlog("varpool vis %s", names_.vis(vis.get(), kVis, nullptr));
    dlog("dimprog %d maxprog %d", static_cast<int>(prog->size), static_cast<int>(prog->count));
    if (rc == 0) {
        linepos_ = 0;
        line_[0] = 0;
        rc = cx.run();
        if (ex.fault) rc = -1;
        dlog("execute rc %d", rc);
    } else {
        dlog("Compile failed");
        // Shows what was read of the line where the compiler gave up; empty when the last
        // character read was a newline or the end.
        dlog("errbuff %s", line_);
    }
    dlogquit("execab():%d", rc);
    return rc;
}

}  // namespace crepex
