#pragma once
// Sections of the named-constant tree made by scripts/gen_nkconst.py.
// Generated: do not edit by hand.
#include "values/kvnode.h"

namespace ckv::nkgen {

inline constexpr int N_LCOLOR = 725;
extern const nk_sn lcolor[N_LCOLOR + 1];
inline constexpr int N_LWMISC = 731;
extern const nk_sn lwmisc[N_LWMISC + 1];
inline constexpr int N_LWNM = 265;
extern const nk_sn lwnm[N_LWNM + 1];
inline constexpr int N_LWSTYLE = 348;
extern const nk_sn lwstyle[N_LWSTYLE + 1];
inline constexpr int N_LWTAPI = 766;
extern const nk_sn lwtapi[N_LWTAPI + 1];
inline constexpr int N_LWWMNAME = 1025;
extern const nk_sn lwwmname[N_LWWMNAME + 1];
inline constexpr int N_LWWMUSER = 201;
extern const nk_sn lwwmuser[N_LWWMUSER + 1];
inline constexpr int N_LWWMCTRL = 695;
extern const nk_sn lwwmctrl[N_LWWMCTRL + 1];
inline constexpr int N_LSOKET = 78;
extern const nk_sn lsoket[N_LSOKET + 1];
inline constexpr int N_LXTDIO_SN = 307;
// 27 named C input/output constants, then the combined open-flag names
// sorted by name (character codes).
extern const nk_sn lxtdio_sn[N_LXTDIO_SN + 1];

}  // namespace ckv::nkgen
