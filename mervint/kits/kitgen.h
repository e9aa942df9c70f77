#pragma once
// kitgen (general kit): the function and value lists of the general kit
// "DL-evkgen". "L-genvrf" makes 467 names and their argument specs known to
// the compiler; a call of one of them yields the integer 0, except for the
// names whose bodies live in another kit ("evk-00", "evk-01", "evk-04",
// "evk-06", and the debug-log functions of "evk-stdio"): their record
// finds the record of the same name in that home slot and calls it with
// the same arguments (the integer 0 while the home kit is not installed).
// The general kit's spec is the one the compiler applies for all of them.
// "L-genkkv": "nul", "nav", "err", over values of kind NU, NA and ER.
#include <array>

#include "expr/kit.h"

namespace mxkits {

inline constexpr int kgenvrf = 467;
inline constexpr int kgenkkv = 3;

// The lists, each with its end marker after the records in use.
extern std::array<cev::kitvrf_t, kgenvrf + 1> lgenvrf;
extern std::array<cev::kitkkv_t, kgenkkv + 1> lgenkkv;

// The home slot of a general-kit name whose body lives elsewhere, or null.
const char* genhome(const char* name) noexcept;

}  // namespace mxkits
