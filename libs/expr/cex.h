#pragma once
// The stack machine: runs a compiled program (cev::cprog) over tagged
// values.
//
// Value areas (ckv::cv_t, supplied by the host, not owned):
//  - data: the globals occupy items 0.. (slot index from item 0); the value
//    stack grows downward from the end of the same array and is empty when
//    sp lies just past the last item;
//  - xval: external values addressed by slot index from item 0.
//
// Stack discipline: a push moves sp down one item and sets it through a
// setter (which frees what the item owned); a pop releases the top (owned
// payload freed, kind NA) and moves sp up. A two-operand opcode computes
// S op T into S and pops T.
//
// Dispatch: opcode k runs the virtual x_<mnemonic> operation, reached
// through the handler of opcode-table entry k (expr/optab.h); a derived
// machine replaces an opcode by overriding its operation. A plain cex (no
// operation replaced) runs the common opcodes inline in its threaded loop,
// with the same results (expr/machine/cex_fast.h holds the shared fast paths).
//
// Bounds: every push, frame entry and scratch reservation checks for room
// above the globals (`nglobals`, set by the host; 0 when unknown), every
// slot operand is checked against its area, the fetch checks the opcode and
// that the instruction lies inside the program's count. A violation stops
// the whole run (nested runs included) with `result` ER and one debug-log
// line; `fault` tells it apart from an ordinary stop.
//
// Built-in calls (vrf, vrf0-vrf9): the compiler pushes "$zero" as the
// result slot, then the arguments from the last to the first. The argument
// vector is the a items from the top (item i = argument i); the scratch
// vector the padd + pmul x a items below them (not initialised); after the
// call n + a items are popped so that the result slot is the top.
#include <cstdint>

#include "expr/opdefs.h"
#include "expr/optab.h"
#include "expr/prog.h"
#include "values/kv.h"

namespace cev {

class cdbi;
class ccg;
class cex;
struct cbr;

// A built-in function: (result slot, arguments, scratch, machine); the int
// it returns is not used.
using vrffn = int (*)(ckv::kv_t* result, ckv::cv_t* args, ckv::cv_t* scratch, cex* machine);
// Memory-watch callback.
using watchfn = void (*)(cex* machine);

class cex {
public:
    // ---- fields (read and written by hosts and kit functions) -------------
    cprog* prog;
    ckv::cv_t* data;
    ckv::cv_t* xval;
    cdbi* dbi;
    unit_t* pc = nullptr;       // next unit to fetch
    ckv::kv_t* sp = nullptr;    // top of the stack
    ckv::kv_t* fp = nullptr;    // first local of the innermost frame
    ckv::kv_t* args = nullptr;  // count value followed by the arguments, or none
    int stop = 1;
    int trace = 0;
    ckv::kv_t result;
    int op = 0;
    const opent_t* opent = nullptr;
    ophandler handler = nullptr;
    unit_t* operand = nullptr;  // first operand unit (after the count of a counted one)
    int watching = 0;
    const void* watchaddr = nullptr;
    int watchlen = 0;
    unsigned char watchcopy[200] = {};
    watchfn watchcb = nullptr;
    // Global slots of data that the stack may not take (the host passes the
    // global table's size; 0 when unknown).
    std::int32_t nglobals = 0;
    // Set when a bounds violation stopped the run.
    int fault = 0;

    cex(cprog* prog, ckv::cv_t* data, ckv::cv_t* xval, cdbi* dbi) noexcept;
    cex(const cex&) = delete;
    cex& operator=(const cex&) = delete;

    // ---- the opcode handlers, in opcode order -------------------------------
    // Names made by MX_EV_DECL over MX_EV_OPS (expr/opdefs.h):
    //   x_op0 x_stop x_ill x_mone x_zero x_pone x_true x_false x_nav x_nul x_err x_sci x_ssi
    //   x_sii x_sli x_sLi x_sfi x_sdi x_sqi x_pdi x_pci x_dai x_sti x_sui x_swi x_mbi x_nni
    //   x_dup x_pop x_pope x_xor x_ior x_and x_shl x_shr x_cmp x_clt x_cle x_ceq x_cge x_cgt
    //   x_cne x_add x_sub x_mul x_div x_mod x_pge x_pce x_pow x_mft x_mcmp x_jr x_jrf x_jrt
    //   x_jrft x_jrcmp x_neg x_inv x_not x_gcr x_gcv x_ggr x_ggv x_glr x_glv x_gxr x_gxv x_gpr
    //   x_gpv x_rtov x_asgn x_aadd x_asub x_amul x_adiv x_amod x_apge x_apce x_apwr x_aand
    //   x_aior x_axor x_ashl x_ashr x_nmc x_ljr x_vrf x_vrf0 x_vrf1 x_vrf2 x_vrf3 x_vrf4 x_vrf5
    //   x_vrf6 x_vrf7 x_vrf8 x_vrf9 x_linc x_ldec x_rinc x_rdec x_xpu0 x_xpu2 x_incr x_decr
    //   x_lentr x_lwipe x_lquit x_parc x_parj x_gcol x_scol x_op2
#define MX_EV_DECL(num, name, ...) virtual void x_##name() noexcept;
    MX_EV_OPS(MX_EV_DECL)
#undef MX_EV_DECL
    // The compiler attached to the machine (set by a compile-and-run
    // context), or none.
    ccg* attached = nullptr;
    virtual ccg* compiler() noexcept { return attached; }
    virtual ~cex();

    // ---- running ----------------------------------------------------------------
    // The whole program from position 0 with an empty stack: result released,
    // stop cleared for the run and restored after it; 0.
    int run() noexcept;
    // One instruction; 0.
    int step() noexcept;
    // Nested run from a position until a stop; restore puts pc back, trim
    // pops down to `keep` values above the stack as it was; 0.
    int runat(std::int32_t position, int whence, int restore, int trim, int keep) noexcept;
    // Value of a code block (nested run, restore, trim, keep 1), assigned to
    // out and popped; out.
    ckv::kv_t* callvalue(ckv::kv_t* out, std::int32_t position, int whence) noexcept;
    // Truth of a code block's value; 1 or 0.
    int calltruth(std::int32_t position, int whence) noexcept;
    int watch(const void* address, int length) noexcept;
    int unwatch() noexcept { return watch(nullptr, 0); }
    int seekpc(std::int32_t offset, int whence) noexcept;
    int clearpc() noexcept {
        pc = nullptr;
        return 0;
    }
    // "ev.ex{ prog %s, data %s, xval %s, dbi %s, sp %ld, %s %s }"; buf holds
    // 400 bytes. Returns buf.
    char* vis(char* buf) const noexcept;
    char* vis(char* buf, int size) const noexcept;

    // ---- helpers for handlers and built-ins ---------------------------------------
    ckv::kv_t* stackend() const noexcept { return data->items + data->count; }
    ckv::kv_t* stackbase() const noexcept { return data->items + nglobals; }
    // Item index of sp in data.
    std::int32_t spindex() const noexcept { return static_cast<std::int32_t>(sp - data->items); }
    // The new top, or null (the run stopped with a fault) when the stack is full.
    ckv::kv_t* pushslot() noexcept {
        if (sp <= stackbase()) [[unlikely]]
            return overflow("push");
        return --sp;
    }
    // 1 when at least n values are on the stack; else the run faults, 0.
    int need(int n) noexcept {
        if (stackend() - sp < n) [[unlikely]] {
            violation("stack underflow");
            return 0;
        }
        return 1;
    }
    void popone() noexcept {
        sp->clear();
        ++sp;
    }
    // Stops the whole run with result ER and one debug-log line.
    void violation(const char* what) noexcept;
    ckv::kv_t* overflow(const char* what) noexcept;
    // Calls the built-in of a kit entry with a arguments.
    void callbuiltin(const cbr* entry, int a) noexcept;

    // Item index of an area, or null (the run faults) outside it; the
    // globals of data end at nglobals when the host told it.
    ckv::kv_t* slotitem(ckv::cv_t* area, std::int32_t index) noexcept {
        if (area && area->items && index >= 0 && index < area->count &&
            (area != data || nglobals <= 0 || index < nglobals)) [[likely]]
            return area->items + index;
        return badslot();
    }
    // fp[index], or null (the run faults) outside the data area.
    ckv::kv_t* localitem(std::int32_t index) noexcept;

private:
    void tracestep(const unit_t* start, const char* inputs) noexcept;
    ckv::kv_t* badslot() noexcept;
    // Steps until stop: the threaded loop for a plain untraced, unwatched
    // cex, else the loop through the virtual handlers; both fall back to
    // step() for traced or watched steps, for faults and (the threaded
    // loop) for the opcodes it does not run inline.
    void loop() noexcept;
    void loopvirtual() noexcept;
    void loopdirect() noexcept;

    // The threaded loop's table of fused instructions (machine/cex_fused.h)
    // for programs of up to kMax units, read from the code at its first
    // loop and kept with a copy of the units it was read from (count 0:
    // none yet). Kept inside the machine, so that a run allocates nothing.
    struct fusedtab_t {
        static constexpr std::int32_t kMax = 512;
        const unit_t* code = nullptr;
        std::int32_t count = 0;
        unit_t copy[kMax];
        const void* at[kMax + 1];

        // The table for the count units at code, read again unless it was
        // read from the same units: plain[o] is where opcode o runs,
        // fused[i] where run i of MX_EV_FUSED does, cold where anything
        // else (an opcode out of range, the end) goes. Null for a program
        // longer than kMax.
        const void* const* get(const unit_t* code, std::int32_t count, const void* const* plain,
                               const void* const* fused, const void* cold) noexcept;
    } fused_;
};

}  // namespace cev
