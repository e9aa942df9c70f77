#pragma once
// The built-in type descriptors of the record library and its start-up.
//
// The built-ins are made in one place, in this order, each registering at
// the head of the type registry as it is made:
//   jymd ymd8 (dates, forwarding to "si32", resolved on first use),
//   sc ss si sl sL uc us ui ul uL sf sd sq pd pc hwnd uniq,
//   amt0 .. amt6,
//   schar sshort sint slong sLong uchar ushort uint ulong uLong float double
//   ldouble si16 ui16 si32 ui32 si64 ui64 (aliases built from the target
//   object, with their own codes sc_t .. sq_t, si16 .. ui64),
//   string strign (bound to the scalar objects sc .. pc).
// So the registry reads, newest first, "strign", "string", "ui64", ...,
// "ymd8", "jymd".
//
// The set is made on the first use of the registry (any registration,
// lookup or walk of it calls tybuiltins), so it exists before any lookup,
// even one made by another library's static initialiser, and a descriptor
// that other code registers at start-up comes before the built-in of the
// same name. It is destroyed at process exit, in reverse order, each
// descriptor leaving the registry.
//
// The log sinks of the library are the process-wide lxldlog, lxlnull,
// lxlstderr and lxlstdout (textutil/logsink.h), and the counted-block
// statistics and allocator cmrf::gstat / cmrf::gcaf (mem/mrf.h): all are
// constant-initialised, so they exist before any start-up code runs.
#include "types/ty.h"

namespace ctymod {

// Makes the built-in set unless it exists or is being made; safe to call at
// any time, also from static initialisers.
void tybuiltins() noexcept;

// The built-in scalar descriptors sc ss si sl sL uc us ui ul uL sf sd sq pd
// pc, in that order (kTyScalarCount of them), made on first use.
const cty* const* tyscalars() noexcept;

// The built-in descriptor of the given table row (0 = "jymd" .. 46 =
// "strign"), or null out of range.
inline constexpr int kTyBuiltinCount = 47;
cty* tybuiltin(int row) noexcept;

}  // namespace ctymod
