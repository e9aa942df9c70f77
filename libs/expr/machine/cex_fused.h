#pragma once
// The fused instructions of the threaded run loop (internal to the
// machine): runs of common opcodes that the loop executes as one, without
// a dispatch between them. A fused instruction is the plain instructions'
// own code, one after the other, each with every check it has on its own
// (operand units, stack room and underflow, slot bounds, jump bounds), so
// that it computes and faults exactly as the run would; only the dispatches
// between them go. Where all its values are integers, a run first takes its
// integer path (expr/machine/cex_quick.h), which leaves the same slots and
// variables without the stack traffic between the instructions.
//
// Once a run takes a jump backwards, the loop reads the program once into
// a table of where each position's instruction runs (a fused instruction
// where one of the runs below starts, else the plain one), kept with a copy
// of the code it was read from. The table serves only while the code is
// the same: it is checked against that copy when the loop takes it up, and
// dropped after every instruction the loop hands to its handler (which may
// change the program), to be checked again at the next jump backwards (up
// to 64 times a run; then the run goes on plain). The table lives in the
// machine (cex::fusedtab_t); longer programs than it holds run plain.
namespace cev {

// The runs, longest first where one begins another: X(name, opcodes...),
// seven opcodes, unused ones `none`. A jump may only end a run.
// clang-format off
#define MX_EV_FUSED(X)                                  \
    X(incr_gj, ggr, ggv, pone, add, asgn, pop, jr)      \
    X(decr_gj, ggr, ggv, pone, sub, asgn, pop, jr)      \
    X(incr_g, ggr, ggv, pone, add, asgn, pop, none)     \
    X(decr_g, ggr, ggv, pone, sub, asgn, pop, none)     \
    X(rinc_gj, ggr, rinc, pop, jr, none, none, none)    \
    X(linc_gj, ggr, linc, pop, jr, none, none, none)    \
    X(rinc_g, ggr, rinc, pop, none, none, none, none)   \
    X(linc_g, ggr, linc, pop, none, none, none, none)   \
    X(gsltf, ggv, sii, clt, jrf, none, none, none)      \
    X(gslef, ggv, sii, cle, jrf, none, none, none)      \
    X(gsgtf, ggv, sii, cgt, jrf, none, none, none)      \
    X(gsgef, ggv, sii, cge, jrf, none, none, none)      \
    X(gseqf, ggv, sii, ceq, jrf, none, none, none)      \
    X(gsnef, ggv, sii, cne, jrf, none, none, none)      \
    X(gcltf, ggv, sci, clt, jrf, none, none, none)      \
    X(gclef, ggv, sci, cle, jrf, none, none, none)      \
    X(gcgtf, ggv, sci, cgt, jrf, none, none, none)      \
    X(gcgef, ggv, sci, cge, jrf, none, none, none)      \
    X(gceqf, ggv, sci, ceq, jrf, none, none, none)      \
    X(gcnef, ggv, sci, cne, jrf, none, none, none)      \
    X(smuladdset, sii, mul, add, asgn, pop, none, none) \
    X(smulaadd, sii, mul, aadd, pop, none, none, none)  \
    X(sdivaddset, sii, div, add, asgn, pop, none, none) \
    X(sdivaadd, sii, div, aadd, pop, none, none, none)  \
    X(smodaddset, sii, mod, add, asgn, pop, none, none) \
    X(smodaadd, sii, mod, aadd, pop, none, none, none)  \
    X(cmuladdset, sci, mul, add, asgn, pop, none, none) \
    X(cmulaadd, sci, mul, aadd, pop, none, none, none)  \
    X(cdivaddset, sci, div, add, asgn, pop, none, none) \
    X(cdivaadd, sci, div, aadd, pop, none, none, none)  \
    X(cmodaddset, sci, mod, add, asgn, pop, none, none) \
    X(cmodaadd, sci, mod, aadd, pop, none, none, none)  \
    X(smuladd, sii, mul, add, none, none, none, none)   \
    X(smulsub, sii, mul, sub, none, none, none, none)   \
    X(sdivadd, sii, div, add, none, none, none, none)   \
    X(sdivsub, sii, div, sub, none, none, none, none)   \
    X(smodadd, sii, mod, add, none, none, none, none)   \
    X(smodsub, sii, mod, sub, none, none, none, none)   \
    X(gsadd, ggv, sii, add, none, none, none, none)     \
    X(gssub, ggv, sii, sub, none, none, none, none)     \
    X(gsmul, ggv, sii, mul, none, none, none, none)     \
    X(gsdiv, ggv, sii, div, none, none, none, none)     \
    X(gsmod, ggv, sii, mod, none, none, none, none)     \
    X(gcadd, ggv, sci, add, none, none, none, none)     \
    X(gcsub, ggv, sci, sub, none, none, none, none)     \
    X(gcmul, ggv, sci, mul, none, none, none, none)     \
    X(gcdiv, ggv, sci, div, none, none, none, none)     \
    X(gcmod, ggv, sci, mod, none, none, none, none)     \
    X(ggadd, ggv, ggv, add, none, none, none, none)     \
    X(ggsub, ggv, ggv, sub, none, none, none, none)     \
    X(ggmul, ggv, ggv, mul, none, none, none, none)     \
    X(addset, add, asgn, pop, none, none, none, none)   \
    X(subset, sub, asgn, pop, none, none, none, none)   \
    X(mulset, mul, asgn, pop, none, none, none, none)   \
    X(divset, div, asgn, pop, none, none, none, none)   \
    X(modset, mod, asgn, pop, none, none, none, none)   \
    X(sadd, sii, add, none, none, none, none, none)     \
    X(ssub, sii, sub, none, none, none, none, none)     \
    X(smul, sii, mul, none, none, none, none, none)     \
    X(sdiv, sii, div, none, none, none, none, none)     \
    X(smod, sii, mod, none, none, none, none, none)     \
    X(cadd, sci, add, none, none, none, none, none)     \
    X(csub, sci, sub, none, none, none, none, none)     \
    X(cmul, sci, mul, none, none, none, none, none)     \
    X(cdiv, sci, div, none, none, none, none, none)     \
    X(cmod, sci, mod, none, none, none, none, none)     \
    X(gadd, ggv, add, none, none, none, none, none)     \
    X(gsub, ggv, sub, none, none, none, none, none)     \
    X(gmul, ggv, mul, none, none, none, none, none)     \
    X(refval, ggr, ggv, none, none, none, none, none)   \
    X(setpop, asgn, pop, none, none, none, none, none)  \
    X(aaddpop, aadd, pop, none, none, none, none, none) \
    X(asubpop, asub, pop, none, none, none, none, none)
// clang-format on

#define MX_EV_FUSED_COUNT(name, ...) +1
inline constexpr int kFusedCount = 0 MX_EV_FUSED(MX_EV_FUSED_COUNT);
#undef MX_EV_FUSED_COUNT

}  // namespace cev
