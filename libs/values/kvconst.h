#pragma once
// The named-constant tree: one static, read-only tree of key-value nodes
// (about 5,300 names) that binds character sets, mathematical constants and
// two functions, C library and operating-system constants, Windows message,
// style, notification and colour constants, telephony and socket constants.
// The expression language resolves identifiers against it with
// ckv::nkfind(&node, ckv::nkroot, text, 0).
//
// Shape: the root "nk.lroot" (a DIR) has 24 children in 25 slots (the last an
// end marker with the DIR bit and the live bit clear). Each child is a
// wrapper "<section>.desc" with one child, the section's DIR node, and no
// end marker. The groups "nk.lmath" (sn, sr, pc), "nk.lwwm" (wwmname,
// wwmuser, wwmctrl) and "nk.lxtdio" (sn, pd) hold further ".desc" pairs. A
// section's child array has one slot more than its children, the last an end
// marker. All nodes are live and `il` is the name's length.
//
// The stdio entries of "nk.lxtdio.pd" ("stdin", "stdout", "stderr") hold the
// C library's streams, filled in at static initialisation.
#include "values/kvnode.h"

namespace ckv {

// The root node "nk.lroot".
extern const nk_t* const nkroot;

// Searches the tree through its prebuilt index: exactly the answers of
// nkfindwalk(found, nkroot, text, end, mode). Registered with nksetaccel,
// so nkfind from nkroot uses it. Falls back to the walk for another root.
int nkconstfind(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept;
// 1 when the index is built and used (0: the walk answers).
int nkconstindexed() noexcept;

}  // namespace ckv
