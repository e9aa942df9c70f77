#pragma once
// The instruction set of the stack machine, as lists from which the rest is
// derived: the opcode table (machine/optab.cpp), the handler declarations
// (cex.h), the threaded loop's labels (machine/cex_direct.cpp), the
// two-operand handlers and loop cases (machine/cex_arith.cpp,
// machine/cex_vars.cpp, machine/cex_direct.cpp) and the compiler's
// mnemonics of its operators (compiler/gram.cpp).
//
// Each opcode's comment gives its stack effect, ( before -- after ) with the
// top on the right, then its meaning. T is the top and S the item below it;
// R a reference (a PD to a value, or an NP to a host variable); V a value;
// B a saved frame base, L a local, A an argument (A0 on top); n and the
// jump offsets are operands, and an offset counts units from the end of
// its instruction. An item is replaced through its setters, so what it
// owned is released.

// MX_EV_OPS: X(number, mnemonic, varlen, units, nfromop, nin, nout, operand
// kinds...); address operands take 4 units.
// clang-format off
#define MX_EV_OPS(X)                                                             \
    /* ( -- ) does nothing */                                                    \
    X(0, op0, 0, 0, 0, 0, 0)                                                     \
    /* ( -- ) ends the run */                                                    \
    X(1, stop, 0, 0, 0, 0, 0)                                                    \
    /* ( -- ) does nothing (the compiler's word for no operator) */              \
    X(2, ill, 0, 0, 0, 0, 0)                                                     \
    /* ( -- -1 ) */                                                              \
    X(3, mone, 0, 0, 0, 0, 1)                                                    \
    /* ( -- 0 ) */                                                               \
    X(4, zero, 0, 0, 0, 0, 1)                                                    \
    /* ( -- 1 ) */                                                               \
    X(5, pone, 0, 0, 0, 0, 1)                                                    \
    /* ( -- 1 ) */                                                               \
    X(6, true, 0, 0, 0, 0, 1)                                                    \
    /* ( -- 0 ) */                                                               \
    X(7, false, 0, 0, 0, 0, 1)                                                   \
    /* ( -- NA ) */                                                              \
    X(8, nav, 0, 0, 0, 0, 1)                                                     \
    /* ( -- NU ) */                                                              \
    X(9, nul, 0, 0, 0, 0, 1)                                                     \
    /* ( -- ER ) */                                                              \
    X(10, err, 0, 0, 0, 0, 1)                                                    \
    /* ( -- n ) SN of a signed byte (low byte of the unit) */                    \
    X(11, sci, 0, 1, 0, 0, 1, ML_sc)                                             \
    /* ( -- n ) SN of a 16-bit integer */                                        \
    X(12, ssi, 0, 1, 0, 0, 1, ML_ss)                                             \
    /* ( -- n ) SN of an int32 */                                                \
    X(13, sii, 0, 2, 0, 0, 1, ML_si)                                             \
    /* ( -- n ) SN of an int32 ("long") */                                       \
    X(14, sli, 0, 2, 0, 0, 1, ML_sl)                                             \
    /* ( -- n ) SN of the low 32 bits of a 64-bit integer */                     \
    X(15, sLi, 0, 4, 0, 0, 1, ML_sL)                                             \
    /* ( -- r ) SR of a float */                                                 \
    X(16, sfi, 0, 2, 0, 0, 1, ML_sf)                                             \
    /* ( -- r ) SR of a double */                                                \
    X(17, sdi, 0, 4, 0, 0, 1, ML_sd)                                             \
    /* ( -- r ) SR of a long double held as double */                            \
    X(18, sqi, 0, 4, 0, 0, 1, ML_sq)                                             \
    /* ( -- p ) PD of a data address */                                          \
    X(19, pdi, 0, 4, 0, 0, 1, ML_pd)                                             \
    /* ( -- p ) PC of a code address */                                          \
    X(20, pci, 0, 4, 0, 0, 1, ML_pc)                                             \
    /* ( -- d ) DA of a date number */                                           \
    X(21, dai, 0, 2, 0, 0, 1, ML_da)                                             \
    /* ( -- s ) ST of counted 1-byte characters */                               \
    X(22, sti, 1, 0, 0, 0, 1, ML_st)                                             \
    /* ( -- s ) ST of counted 2-byte characters */                               \
    X(23, sui, 1, 0, 0, 0, 1, ML_su)                                             \
    /* ( -- s ) ST of counted 4-byte characters */                               \
    X(24, swi, 1, 0, 0, 0, 1, ML_sw)                                             \
    /* ( -- b ) MB of a counted block; ER when it does not fit */                \
    X(25, mbi, 1, 0, 0, 0, 1, ML_mb)                                             \
    /* ( -- n ) NN of a 64-bit number and an int32 */                            \
    X(26, nni, 0, 6, 0, 0, 1, ML_nn)                                             \
    /* ( T -- T T ) a copy of the top */                                         \
    X(27, dup, 0, 0, 0, 1, 2)                                                    \
    /* ( T -- ) releases the top */                                              \
    X(28, pop, 0, 0, 0, 1, 0)                                                    \
    /* ( T -- ) the top becomes the run's result */                              \
    X(29, pope, 0, 0, 0, 1, 0)                                                   \
    /* ( S T -- S^T ) bitwise exclusive or */                                    \
    X(30, xor, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S|T ) bitwise or */                                              \
    X(31, ior, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S&T ) bitwise and */                                             \
    X(32, and, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S<<T ) shift towards the high bits */                            \
    X(33, shl, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S>>T ) shift towards the low bits */                             \
    X(34, shr, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- c ) -1, 0 or 1 by the order; ER when incomparable */             \
    X(35, cmp, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S < T, else 0 */                                      \
    X(36, clt, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S <= T, else 0 */                                     \
    X(37, cle, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S = T, else 0 */                                      \
    X(38, ceq, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S >= T, else 0 */                                     \
    X(39, cge, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S > T, else 0 */                                      \
    X(40, cgt, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- f ) 1 when S != T (or incomparable), else 0 */                   \
    X(41, cne, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S+T ) */                                                         \
    X(42, add, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S-T ) */                                                         \
    X(43, sub, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S*T ) */                                                         \
    X(44, mul, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S/T ) ER for a zero divisor */                                   \
    X(45, div, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S%T ) remainder; ER for a zero divisor */                        \
    X(46, mod, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S*100/T ) S as a percentage of T */                              \
    X(47, pge, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S*10000/T ) S in ten-thousandths of T */                         \
    X(48, pce, 0, 0, 0, 2, 1)                                                    \
    /* ( S T -- S**T ) power */                                                  \
    X(49, pow, 0, 0, 0, 2, 1)                                                    \
    /* ( T -- f ) 1 when T is true, else 0 */                                    \
    X(50, mft, 0, 0, 0, 1, 1)                                                    \
    /* ( T -- c ) SN -1, 0, 1 stay; anything else becomes 2 */                   \
    X(51, mcmp, 0, 0, 0, 1, 1)                                                   \
    /* ( -- ) jumps by the offset */                                             \
    X(52, jr, 0, 2, 0, 1, 0, ML_j0)                                              \
    /* ( T -- ) jumps by the offset when T is false */                           \
    X(53, jrf, 0, 2, 0, 1, 0, ML_j0)                                             \
    /* ( T -- ) jumps by the offset when T is true */                            \
    X(54, jrt, 0, 2, 0, 1, 0, ML_j0)                                             \
    /* ( T -- ) jumps by the 1st offset when T is false, the 2nd when true */    \
    X(55, jrft, 0, 4, 0, 1, 0, ML_j1, ML_j0)                                     \
    /* ( T -- ) jumps by offset 1/2/3 for SN -1/0/1, else by offset 4 */         \
    X(56, jrcmp, 0, 8, 0, 1, 0, ML_j3, ML_j2, ML_j1, ML_j0)                      \
    /* ( T -- -T ) */                                                            \
    X(57, neg, 0, 0, 0, 1, 1)                                                    \
    /* ( T -- ~T ) bitwise complement */                                         \
    X(58, inv, 0, 0, 0, 1, 1)                                                    \
    /* ( T -- !T ) logical not: 1 when T is false, else 0 */                     \
    X(59, not, 0, 0, 0, 1, 1)                                                    \
    /* ( -- R ) NP reference to a host variable (type code, address) */          \
    X(60, gcr, 0, 6, 0, 0, 1, ML_msj, ML_pd)                                     \
    /* ( -- V ) host variable: SN of its int for type code 0x7369, else NP */    \
    X(61, gcv, 0, 6, 0, 0, 1, ML_msj, ML_pd)                                     \
    /* ( -- R ) PD reference to a global slot of data */                         \
    X(62, ggr, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- V ) copy of a global slot of data */                                 \
    X(63, ggv, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- R ) PD reference to a local of the innermost frame */                \
    X(64, glr, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- V ) copy of a local of the innermost frame */                        \
    X(65, glv, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- R ) PD reference to a slot of xval */                                \
    X(66, gxr, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- V ) copy of a slot of xval */                                        \
    X(67, gxv, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- R ) parameter reference: a PD without target */                      \
    X(68, gpr, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( -- V ) parameter value: a PD without target */                          \
    X(69, gpv, 0, 2, 0, 0, 1, ML_msj)                                            \
    /* ( R -- V ) the value R refers to */                                       \
    X(70, rtov, 0, 0, 0, 1, 1)                                                   \
    /* ( R T -- V ) stores T where R refers, leaves the stored value */          \
    X(71, asgn, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R + T stored where R refers, and left */                \
    X(72, aadd, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R - T, stored and left */                               \
    X(73, asub, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R * T, stored and left */                               \
    X(74, amul, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R / T, stored and left */                               \
    X(75, adiv, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R % T, stored and left */                               \
    X(76, amod, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R * 100 / T, stored and left */                         \
    X(77, apge, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R * 10000 / T, stored and left */                       \
    X(78, apce, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R ** T, stored and left */                              \
    X(79, apwr, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R & T, stored and left */                               \
    X(80, aand, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R | T, stored and left */                               \
    X(81, aior, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R ^ T, stored and left */                               \
    X(82, axor, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R << T, stored and left */                              \
    X(83, ashl, 0, 0, 0, 2, 1)                                                   \
    /* ( R T -- V ) V = *R >> T, stored and left */                              \
    X(84, ashr, 0, 0, 0, 2, 1)                                                   \
    /* ( -- K ) the constant of a kit entry */                                   \
    X(85, nmc, 0, 4, 0, 0, 1, ML_cbr)                                            \
    /* ( -- n ) position of the code block that follows; jumps over it */        \
    X(86, ljr, 0, 2, 0, 0, 1, ML_j0)                                             \
    /* ( R An-1..A0 -- R ) calls a kit built-in with n (operand) arguments */    \
    X(87, vrf, 0, 6, 1, 0, 1, ML_msj, ML_cbr)                                    \
    /* ( R -- R ) the same without arguments */                                  \
    X(88, vrf0, 0, 4, 0, 0, 1, ML_cbr)                                           \
    /* ( R A0 -- R ) the same with 1 argument */                                 \
    X(89, vrf1, 0, 4, 0, 1, 1, ML_cbr)                                           \
    /* ( R A1..A0 -- R ) the same with 2 arguments */                            \
    X(90, vrf2, 0, 4, 0, 2, 1, ML_cbr)                                           \
    /* ( R A2..A0 -- R ) the same with 3 arguments */                            \
    X(91, vrf3, 0, 4, 0, 3, 1, ML_cbr)                                           \
    /* ( R A3..A0 -- R ) the same with 4 arguments */                            \
    X(92, vrf4, 0, 4, 0, 4, 1, ML_cbr)                                           \
    /* ( R A4..A0 -- R ) the same with 5 arguments */                            \
    X(93, vrf5, 0, 4, 0, 5, 1, ML_cbr)                                           \
    /* ( R A5..A0 -- R ) the same with 6 arguments */                            \
    X(94, vrf6, 0, 4, 0, 6, 1, ML_cbr)                                           \
    /* ( R A6..A0 -- R ) the same with 7 arguments */                            \
    X(95, vrf7, 0, 4, 0, 7, 1, ML_cbr)                                           \
    /* ( R A7..A0 -- R ) the same with 8 arguments */                            \
    X(96, vrf8, 0, 4, 0, 8, 1, ML_cbr)                                           \
    /* ( R A8..A0 -- R ) the same with 9 arguments */                            \
    X(97, vrf9, 0, 4, 0, 9, 1, ML_cbr)                                           \
    /* ( R -- V ) steps the variable R refers to by +1, leaves the new value */  \
    X(98, linc, 0, 0, 0, 1, 1)                                                   \
    /* ( R -- V ) steps it by -1, leaves the new value */                        \
    X(99, ldec, 0, 0, 0, 1, 1)                                                   \
    /* ( R -- V ) steps it by +1, leaves the old value */                        \
    X(100, rinc, 0, 0, 0, 1, 1)                                                  \
    /* ( R -- V ) steps it by -1, leaves the old value */                        \
    X(101, rdec, 0, 0, 0, 1, 1)                                                  \
    /* ( -- ) does nothing (the trace shows one result) */                       \
    X(102, xpu0, 0, 4, 0, 0, 1, ML_cbr)                                          \
    /* ( -- ) does nothing (the trace shows one result) */                       \
    X(103, xpu2, 0, 4, 0, 0, 1, ML_cbr)                                          \
    /* ( T -- T+1 ) in place; SN and DA only, anything else becomes ER */        \
    X(104, incr, 0, 0, 0, 1, 1)                                                  \
    /* ( T -- T-1 ) in place; SN and DA only, anything else becomes ER */        \
    X(105, decr, 0, 0, 0, 1, 1)                                                  \
    /* ( -- B Ln-1..L0 ) enters a frame of n locals; B saves the frame base */   \
    X(106, lentr, 0, 2, 0, 0, 0, ML_msj)                                         \
    /* ( -- ) releases locals a..b-1 of the frame */                             \
    X(107, lwipe, 0, 4, 0, 0, 0, ML_msj, ML_msj)                                 \
    /* ( B Ln-1..L0 V -- V ) leaves the frame (operands n, locals to release) */ \
    X(108, lquit, 0, 4, 0, 0, 1, ML_msj, ML_msj)                                 \
    /* ( -- n ) the count of the run's arguments */                              \
    X(109, parc, 0, 0, 0, 0, 1)                                                  \
    /* ( J -- A ) argument J of the run; 0 when there is none */                 \
    X(110, parj, 0, 0, 0, 1, 1)                                                  \
    /* ( -- V ) a host column's value; ER without a host */                      \
    X(111, gcol, 0, 2, 0, 0, 1, ML_si)                                           \
    /* ( T -- T ) T into a host column */                                        \
    X(112, scol, 0, 2, 0, 1, 1, ML_si)                                           \
    /* ( -- ) does nothing */                                                    \
    X(113, op2, 0, 0, 0, 0, 0)
// clang-format on

// MX_EV_BINOPS: the two-operand value opcodes, ( S T -- S op T ), one entry
// each: X(mnemonic, compiler token, value operation, fast path). The value
// operation (values/kvops.h) computes every pair; the fast path
// (machine/cex_fast.h) computes the pairs it knows in place and answers
// false for the others (fast::none knows none), with the same result. The
// threaded loop runs the opcodes that have a fast path inline and leaves
// the others to their handlers.
// Names made from it: the handlers (machine/cex_arith.cpp)
//   x_xor x_ior x_and x_shl x_shr x_cmp x_clt x_cle x_ceq x_cge x_cgt x_cne x_add x_sub x_mul
//   x_div x_mod x_pge x_pce x_pow
// and the threaded loop's labels l_xor ... l_pow.
// clang-format off
#define MX_EV_BINOPS(X)                                                          \
    X(xor, T_BOP_XOR, ckv::bxor, fast::none)                /* S ^ T */          \
    X(ior, T_BOP_IOR, ckv::bor, fast::none)                 /* S | T */          \
    X(and, T_BOP_AND, ckv::band, fast::none)                /* S & T */          \
    X(shl, T_BOP_SHL, ckv::shl, fast::none)                 /* S << T */         \
    X(shr, T_BOP_SHR, ckv::shr, fast::none)                 /* S >> T */         \
    X(cmp, T_BOP_CMP, ckv::cmp, fast::compare<fast::kCmp>)  /* -1, 0, 1 or ER */ \
    X(clt, T_BOP_CLT, ckv::lt, fast::compare<fast::kLt>)    /* S < T */          \
    X(cle, T_BOP_CLE, ckv::le, fast::compare<fast::kLe>)    /* S <= T */         \
    X(ceq, T_BOP_CEQ, ckv::eq, fast::compare<fast::kEq>)    /* S = T */          \
    X(cge, T_BOP_CGE, ckv::ge, fast::compare<fast::kGe>)    /* S >= T */         \
    X(cgt, T_BOP_CGT, ckv::gt, fast::compare<fast::kGt>)    /* S > T */          \
    X(cne, T_BOP_CNE, ckv::ne, fast::compare<fast::kNe>)    /* S != T */         \
    X(add, T_BOP_ADD, ckv::add, fast::arith<fast::kAdd>)    /* S + T */          \
    X(sub, T_BOP_SUB, ckv::sub, fast::arith<fast::kSub>)    /* S - T */          \
    X(mul, T_BOP_MUL, ckv::mul, fast::arith<fast::kMul>)    /* S * T */          \
    X(div, T_BOP_DIV, ckv::div, fast::quot<1>)              /* S / T */          \
    X(mod, T_BOP_MOD, ckv::mod, fast::mod)                  /* S % T */          \
    X(pge, T_BOP_PGE, ckv::div100, fast::quot<100>)         /* S * 100 / T */    \
    X(pce, T_BOP_PCE, ckv::div10000, fast::quot<10000>)     /* S * 10000 / T */  \
    X(pow, T_BOP_PWR, ckv::pow, fast::none)                 /* S ** T */
// clang-format on

// MX_EV_ASGNOPS: the compound assignments, ( R T -- V ): V = *R op T is
// stored where the PD R refers and left; an R that is no PD to a
// well-formed value becomes NA. Entries as in MX_EV_BINOPS; the fast path
// takes a PD to an SN or SR variable. Names made from it: the handlers
// (machine/cex_vars.cpp)
//   x_aadd x_asub x_amul x_adiv x_amod x_apge x_apce x_apwr x_aand x_aior x_axor x_ashl x_ashr
// and the threaded loop's labels l_aadd ... l_ashr.
// clang-format off
#define MX_EV_ASGNOPS(X)                                                            \
    X(aadd, T_BOP_AADD, ckv::add, fast::compound<fast::kAdd>)  /* *R + T */         \
    X(asub, T_BOP_ASUB, ckv::sub, fast::compound<fast::kSub>)  /* *R - T */         \
    X(amul, T_BOP_AMUL, ckv::mul, fast::compound<fast::kMul>)  /* *R * T */         \
    X(adiv, T_BOP_ADIV, ckv::div, fast::none)                  /* *R / T */         \
    X(amod, T_BOP_AMOD, ckv::mod, fast::none)                  /* *R % T */         \
    X(apge, T_BOP_APGE, ckv::div100, fast::none)               /* *R * 100 / T */   \
    X(apce, T_BOP_APCE, ckv::div10000, fast::none)             /* *R * 10000 / T */ \
    X(apwr, T_BOP_APWR, ckv::pow, fast::none)                  /* *R ** T */        \
    X(aand, T_BOP_AAND, ckv::band, fast::none)                 /* *R & T */         \
    X(aior, T_BOP_AIOR, ckv::bor, fast::none)                  /* *R | T */         \
    X(axor, T_BOP_AXOR, ckv::bxor, fast::none)                 /* *R ^ T */         \
    X(ashl, T_BOP_ASHL, ckv::shl, fast::none)                  /* *R << T */        \
    X(ashr, T_BOP_ASHR, ckv::shr, fast::none)                  /* *R >> T */
// clang-format on
