// The machine: construction, run loops, nested runs, trace, watch, bounds
// faults and self-description.
#include "expr/cex.h"

#include <cstring>
#include <typeinfo>

#include "expr/cdbi.h"
#include "expr/lister.h"
#include "expr/textbuf.h"
#include "textutil/dlog.h"
#include "values/kvops.h"

namespace cev {

cex::cex(cprog* p, ckv::cv_t* d, ckv::cv_t* x, cdbi* i) noexcept : prog(p), data(d), xval(x), dbi(i) {
    if (prog) prog->seek(&pc, 0, 0);
    // The value stack grows downwards: one past the last item means empty, and each push lowers
    // sp.
    if (data) sp = fp = data->items + data->count;
    result.setsn_si(0);
}

cex::~cex() { result.release(); }

// Only the first fault of a run is logged; later ones merely set the flags again. stop ends the
// current loop, while fault makes runat end the outer ones as well.
void cex::violation(const char* what) noexcept {
    if (!fault) {
        const long pos = prog && prog->code && pc ? static_cast<long>(pc - prog->code) : -1L;
        dlog("ev.ex: %s (op %d, pc %ld); run stopped", what, op, pos);
    }
    fault = 1;
    stop = 1;
    result.seter();
}

// Returns null so that a caller needing a slot can pass the failure straight on.
ckv::kv_t* cex::overflow(const char* what) noexcept {
    char text[80];
    tu::snprintf_c(text, sizeof text, "value area full (%s)", what);
    violation(text);
    return nullptr;
}

ckv::kv_t* cex::badslot() noexcept {
    violation("slot index outside its area");
    return nullptr;
}

ckv::kv_t* cex::localitem(std::int32_t index) noexcept {
    // With fp three items below the stack end, indexes 0 to 2 are valid and 3 is a fault.
    if (!fp || fp < data->items || index < 0 || index >= stackend() - fp) [[unlikely]] {
        violation("local slot outside the value area");
        return nullptr;
    }
    return fp + index;
}

int cex::seekpc(std::int32_t offset, int whence) noexcept {
    if (prog) prog->seek(&pc, offset, whence);
    return 0;
}

// Any call first drops the old watch, so a null address or a length beyond the copy buffer
// switches watching off. The watched memory must stay readable while the watch is on, because step
// compares it before every instruction.
int cex::watch(const void* address, int length) noexcept {
    watching = 0;
    watchaddr = nullptr;
    watchlen = 0;
    std::memset(watchcopy, 0, sizeof watchcopy);
    if (address && length >= 0 && length <= static_cast<int>(sizeof watchcopy)) {
        watching = 1;
        watchaddr = address;
        watchlen = length;
        std::memcpy(watchcopy, address, static_cast<std::size_t>(length));
    }
    return 0;
}

int cex::step() noexcept {
    if (watching) {
        if (std::memcmp(watchaddr, watchcopy, static_cast<std::size_t>(watchlen)) != 0) {
            // The copy is refreshed before the callback, so one change is reported once. As the
            // compare comes first in a step, the callback runs after the instruction that made the
            // change and before the next.
            std::memcpy(watchcopy, watchaddr, static_cast<std::size_t>(watchlen));
            if (watchcb) watchcb(this);
        }
    }
    const int traced = trace;
    // Kept for the trace line, since a jump may move pc anywhere by then.
    unit_t* const start = pc;
    const unit_t* const code = prog->code;
    const unit_t* const end = code + prog->count;
    // The fetch stays inside the program and the table.
    if (!pc || pc < code || pc >= end) [[unlikely]] {
        violation("position outside the program");
        return 0;
    }
    op = *pc;
    if (!isopcode(op)) [[unlikely]] {
        violation("illegal opcode");
        return 0;
    }
    opent = &optab[op];
    ++pc;
    handler = opent->handler;
    if (opent->varlen) {
        if (end - pc < 2) [[unlikely]] {
            violation("instruction past the end of the program");
            return 0;
        }
        // Variable-length form: two units hold a 32-bit count n, then n units follow. With n = 5,
        // pc ends up 7 units past the opcode.
        const std::int32_t n = rd32(pc);
        operand = pc + 2;
        // Compares against the units left instead of forming operand + n first, which could point
        // far outside the program.
        if (n < 0 || n > end - operand) [[unlikely]] {
            violation("instruction past the end of the program");
            return 0;
        }
        pc = operand + n;
    } else {
        operand = pc;
        if (opent->units > end - pc) [[unlikely]] {
            violation("instruction past the end of the program");
            return 0;
        }
        // pc is already on the next instruction when the handler runs, so a jump only has to
        // overwrite it.
        pc += opent->units;
    }
    if (traced) [[unlikely]] {
        char inputs[2048];
        int n = opent->nin;
        if (opent->nfromop) n += rd32(operand);
        const long avail = stackend() - sp;
        if (n > avail) n = static_cast<int>(avail);
        if (n < 0) n = 0;
        // Inputs must be turned into text before the handler runs, since it may replace them on
        // the stack.
        ckv::visrun(inputs, sizeof inputs, sp, 0, n, "", "v");
        (this->*handler)();
        // A handler may switch tracing off; its own line is then not printed.
        if (trace) tracestep(start, inputs);
        return 0;
    }
    (this->*handler)();
    return 0;
}

void cex::tracestep(const unit_t* start, const char* inputs) noexcept {
    char results[2048];
    char line[kListLine];
    int n = static_cast<int>(opent->nout);
    const long avail = stackend() - sp;
    // Fewer values may lie on the stack than the table promises, for instance after a fault, so
    // the count is held to what is there.
    if (n > avail) n = static_cast<int>(avail);
    if (n < 0) n = 0;
    ckv::visrun(results, sizeof results, sp, 0, n, "", "v");
    oplist(line, sizeof line, prog->code, static_cast<int>(start - prog->code), prog->count, nullptr,
           kListTemplate);
    listsink()->printf("%23.23s | %23.23s | %6d | %s", inputs, results, spindex(), line);
}

void cex::loop() noexcept {
    // A plain machine has no replaced handler: the threaded loop runs the
    // common opcodes itself. Traced and watched runs step one by one.
    if (!(trace | watching) && typeid(*this) == typeid(cex))
        loopdirect();
    else
        loopvirtual();
}

// Fast path for ordinary fixed-length instructions. Anything unusual goes to step, which repeats
// the checks and reports the fault, so error handling lives in one place. Code and end are read
// anew each turn, so a change a handler makes to prog counts from the next instruction.
void cex::loopvirtual() noexcept {
    while (!stop) {
        if (trace | watching) [[unlikely]] {
            step();
            continue;
        }
        const unit_t* const code = prog->code;
        const unit_t* const end = code + prog->count;
        unit_t* p = pc;
        if (!p || p < code || p >= end) [[unlikely]] {
            step();  // reports the fault
            continue;
        }
        const int o = *p;
        // As unsigned, a negative number becomes huge, so one compare covers both ends of the
        // table.
        if (static_cast<unsigned>(o) >= static_cast<unsigned>(kOpCount)) [[unlikely]] {
            step();
            continue;
        }
        const opent_t* const e = &optab[o];
        ++p;
        if (e->varlen || e->units > end - p) [[unlikely]] {
            step();
            continue;
        }
        op = o;
        opent = e;
        handler = e->handler;
        operand = p;
        pc = p + e->units;
        (this->*(e->handler))();
    }
}

// Always answers 0; failure shows as ER in result and in fault. The previous stop flag is put back
// at the end, so a finished run does not leave its own stop behind.
int cex::run() noexcept {
    const int saved = stop;
    // Releases an owned payload, kind NA (as release(), without the call
    // for the common case of a value that owns nothing).
    result.clear();
    fault = 0;
    if (!prog || !prog->code || !data || !data->items || data->count < 0) [[unlikely]] {
        // Nothing to run on: an error result rather than a crash.
        result.seter();
        return 0;
    }
    if (nglobals < 0) nglobals = 0;
    // Position 0 (prog->seek(&pc, 0, 0) for a program with code).
    pc = prog->code;
    sp = stackend();
    stop = 0;
    loop();
    if (fault) result.seter();
    stop = saved;
    return 0;
}

// Runs code from position on the current stack until it stops, then resumes the caller's state.
// After an earlier fault it does nothing, and after a new one it leaves pc and stack as they are,
// so callers must test fault before using sp.
int cex::runat(std::int32_t position, int whence, int restore, int trim, int keep) noexcept {
    if (fault || !prog) return 0;
    unit_t* const savedpc = pc;
    ckv::kv_t* const base = sp;
    prog->seek(&pc, position, whence);
    result.release();
    const int saved = stop;
    stop = 0;
    loop();
    // A fault ends the outer run too.
    stop = fault ? 1 : saved;
    if (fault) return 0;
    if (trim)
        while (base - sp > keep) popone();
    if (restore) pc = savedpc;
    return 0;
}

ckv::kv_t* cex::callvalue(ckv::kv_t* out, std::int32_t position, int whence) noexcept {
    ckv::kv_t* const base = sp;
    runat(position, whence, 1, 1, 1);
    // A block that left no value delivers ER instead of reading below it.
    if (fault || sp >= base) {
        if (out) out->seter();
        return out;
    }
    // Copied before popone takes the value off the stack. With a null out the value is simply
    // dropped.
    if (out) out->assign(*sp);
    popone();
    return out;
}

int cex::calltruth(std::int32_t position, int whence) noexcept {
    ckv::kv_t* const base = sp;
    runat(position, whence, 1, 1, 1);
    // A fault or a block without a value counts as false.
    if (fault || sp >= base) return 0;
    const int t = sp->istrue() ? 1 : 0;
    popone();
    return t;
}

char* cex::vis(char* buf, int size) const noexcept {
    char p[48] = "null", d[48] = "null", x[48] = "null", i[200] = "null";
    if (prog) prog->vis(p);
    if (data) data->vis(d);
    if (xval) xval->vis(x);
    if (dbi) dbi->tag(i, sizeof i, "");
    // Printed as an index from the start of the area: with 100 items and two values pushed it
    // shows 98.
    const int spi = data && sp ? static_cast<int>(sp - data->items) : 0;
    tu::snprintf_c(buf, static_cast<std::size_t>(size),
                   "ev.ex{ prog %s, data %s, xval %s, dbi %s, sp %d, %s %s }", p, d, x, i, spi,
                   stop ? "STOP" : "stop", trace ? "TRACE" : "trace");
    return buf;
}

// The caller's buffer must hold at least 400 bytes.
char* cex::vis(char* buf) const noexcept { return vis(buf, 400); }

}  // namespace cev
