#pragma once
// The opcode list as one X-macro, used for the opcode table and for the
// machine's handler declarations: X(number, mnemonic, varlen, units,
// nfromop, nin, nout, operand kinds...). Address operands take 4 units.
#define MX_EV_OPS(X)                                   \
    X(0, op0, 0, 0, 0, 0, 0)                           \
    X(1, stop, 0, 0, 0, 0, 0)                          \
    X(2, ill, 0, 0, 0, 0, 0)                           \
    X(3, mone, 0, 0, 0, 0, 1)                          \
    X(4, zero, 0, 0, 0, 0, 1)                          \
    X(5, pone, 0, 0, 0, 0, 1)                          \
    X(6, true, 0, 0, 0, 0, 1)                          \
    X(7, false, 0, 0, 0, 0, 1)                         \
    X(8, nav, 0, 0, 0, 0, 1)                           \
    X(9, nul, 0, 0, 0, 0, 1)                           \
    X(10, err, 0, 0, 0, 0, 1)                          \
    X(11, sci, 0, 1, 0, 0, 1, ML_sc)                   \
    X(12, ssi, 0, 1, 0, 0, 1, ML_ss)                   \
    X(13, sii, 0, 2, 0, 0, 1, ML_si)                   \
    X(14, sli, 0, 2, 0, 0, 1, ML_sl)                   \
    X(15, sLi, 0, 4, 0, 0, 1, ML_sL)                   \
    X(16, sfi, 0, 2, 0, 0, 1, ML_sf)                   \
    X(17, sdi, 0, 4, 0, 0, 1, ML_sd)                   \
    X(18, sqi, 0, 4, 0, 0, 1, ML_sq)                   \
    X(19, pdi, 0, 4, 0, 0, 1, ML_pd)                   \
    X(20, pci, 0, 4, 0, 0, 1, ML_pc)                   \
    X(21, dai, 0, 2, 0, 0, 1, ML_da)                   \
    X(22, sti, 1, 0, 0, 0, 1, ML_st)                   \
    X(23, sui, 1, 0, 0, 0, 1, ML_su)                   \
    X(24, swi, 1, 0, 0, 0, 1, ML_sw)                   \
    X(25, mbi, 1, 0, 0, 0, 1, ML_mb)                   \
    X(26, nni, 0, 6, 0, 0, 1, ML_nn)                   \
    X(27, dup, 0, 0, 0, 1, 2)                          \
    X(28, pop, 0, 0, 0, 1, 0)                          \
    X(29, pope, 0, 0, 0, 1, 0)                         \
    X(30, xor, 0, 0, 0, 2, 1)                          \
    X(31, ior, 0, 0, 0, 2, 1)                          \
    X(32, and, 0, 0, 0, 2, 1)                          \
    X(33, shl, 0, 0, 0, 2, 1)                          \
    X(34, shr, 0, 0, 0, 2, 1)                          \
    X(35, cmp, 0, 0, 0, 2, 1)                          \
    X(36, clt, 0, 0, 0, 2, 1)                          \
    X(37, cle, 0, 0, 0, 2, 1)                          \
    X(38, ceq, 0, 0, 0, 2, 1)                          \
    X(39, cge, 0, 0, 0, 2, 1)                          \
    X(40, cgt, 0, 0, 0, 2, 1)                          \
    X(41, cne, 0, 0, 0, 2, 1)                          \
    X(42, add, 0, 0, 0, 2, 1)                          \
    X(43, sub, 0, 0, 0, 2, 1)                          \
    X(44, mul, 0, 0, 0, 2, 1)                          \
    X(45, div, 0, 0, 0, 2, 1)                          \
    X(46, mod, 0, 0, 0, 2, 1)                          \
    X(47, pge, 0, 0, 0, 2, 1)                          \
    X(48, pce, 0, 0, 0, 2, 1)                          \
    X(49, pow, 0, 0, 0, 2, 1)                          \
    X(50, mft, 0, 0, 0, 1, 1)                          \
    X(51, mcmp, 0, 0, 0, 1, 1)                         \
    X(52, jr, 0, 2, 0, 1, 0, ML_j0)                    \
    X(53, jrf, 0, 2, 0, 1, 0, ML_j0)                   \
    X(54, jrt, 0, 2, 0, 1, 0, ML_j0)                   \
    X(55, jrft, 0, 4, 0, 1, 0, ML_j1, ML_j0)           \
    X(56, jrcmp, 0, 8, 0, 1, 0, ML_j3, ML_j2, ML_j1, ML_j0) \
    X(57, neg, 0, 0, 0, 1, 1)                          \
    X(58, inv, 0, 0, 0, 1, 1)                          \
    X(59, not, 0, 0, 0, 1, 1)                          \
    X(60, gcr, 0, 6, 0, 0, 1, ML_msj, ML_pd)           \
    X(61, gcv, 0, 6, 0, 0, 1, ML_msj, ML_pd)           \
    X(62, ggr, 0, 2, 0, 0, 1, ML_msj)                  \
    X(63, ggv, 0, 2, 0, 0, 1, ML_msj)                  \
    X(64, glr, 0, 2, 0, 0, 1, ML_msj)                  \
    X(65, glv, 0, 2, 0, 0, 1, ML_msj)                  \
    X(66, gxr, 0, 2, 0, 0, 1, ML_msj)                  \
    X(67, gxv, 0, 2, 0, 0, 1, ML_msj)                  \
    X(68, gpr, 0, 2, 0, 0, 1, ML_msj)                  \
    X(69, gpv, 0, 2, 0, 0, 1, ML_msj)                  \
    X(70, rtov, 0, 0, 0, 1, 1)                         \
    X(71, asgn, 0, 0, 0, 2, 1)                         \
    X(72, aadd, 0, 0, 0, 2, 1)                         \
    X(73, asub, 0, 0, 0, 2, 1)                         \
    X(74, amul, 0, 0, 0, 2, 1)                         \
    X(75, adiv, 0, 0, 0, 2, 1)                         \
    X(76, amod, 0, 0, 0, 2, 1)                         \
    X(77, apge, 0, 0, 0, 2, 1)                         \
    X(78, apce, 0, 0, 0, 2, 1)                         \
    X(79, apwr, 0, 0, 0, 2, 1)                         \
    X(80, aand, 0, 0, 0, 2, 1)                         \
    X(81, aior, 0, 0, 0, 2, 1)                         \
    X(82, axor, 0, 0, 0, 2, 1)                         \
    X(83, ashl, 0, 0, 0, 2, 1)                         \
    X(84, ashr, 0, 0, 0, 2, 1)                         \
    X(85, nmc, 0, 4, 0, 0, 1, ML_cbr)                  \
    X(86, ljr, 0, 2, 0, 0, 1, ML_j0)                   \
    X(87, vrf, 0, 6, 1, 0, 1, ML_msj, ML_cbr)          \
    X(88, vrf0, 0, 4, 0, 0, 1, ML_cbr)                 \
    X(89, vrf1, 0, 4, 0, 1, 1, ML_cbr)                 \
    X(90, vrf2, 0, 4, 0, 2, 1, ML_cbr)                 \
    X(91, vrf3, 0, 4, 0, 3, 1, ML_cbr)                 \
    X(92, vrf4, 0, 4, 0, 4, 1, ML_cbr)                 \
    X(93, vrf5, 0, 4, 0, 5, 1, ML_cbr)                 \
    X(94, vrf6, 0, 4, 0, 6, 1, ML_cbr)                 \
    X(95, vrf7, 0, 4, 0, 7, 1, ML_cbr)                 \
    X(96, vrf8, 0, 4, 0, 8, 1, ML_cbr)                 \
    X(97, vrf9, 0, 4, 0, 9, 1, ML_cbr)                 \
    X(98, linc, 0, 0, 0, 1, 1)                         \
    X(99, ldec, 0, 0, 0, 1, 1)                         \
    X(100, rinc, 0, 0, 0, 1, 1)                        \
    X(101, rdec, 0, 0, 0, 1, 1)                        \
    X(102, xpu0, 0, 4, 0, 0, 1, ML_cbr)                \
    X(103, xpu2, 0, 4, 0, 0, 1, ML_cbr)                \
    X(104, incr, 0, 0, 0, 1, 1)                        \
    X(105, decr, 0, 0, 0, 1, 1)                        \
    X(106, lentr, 0, 2, 0, 0, 0, ML_msj)               \
    X(107, lwipe, 0, 4, 0, 0, 0, ML_msj, ML_msj)       \
    X(108, lquit, 0, 4, 0, 0, 1, ML_msj, ML_msj)       \
    X(109, parc, 0, 0, 0, 0, 1)                        \
    X(110, parj, 0, 0, 0, 1, 1)                        \
    X(111, gcol, 0, 2, 0, 0, 1, ML_si)                 \
    X(112, scol, 0, 2, 0, 1, 1, ML_si)                 \
    X(113, op2, 0, 0, 0, 0, 0)
