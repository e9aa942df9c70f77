#pragma once
// genkit (the general kit "DL-evkgen"): the client's main kit of the
// expression language, hung into the name tree's slot "evk-main". Its
// directories, in order: "D-genlh" (list "L-genlh": the 37 numbered-name
// ranges of the date words, L 912312312 ... U 1101231234, each 3651 wide,
// end exclusive), "D-genvrf" (list "L-genvrf": 467 functions, kitgen.h),
// "D-genksn" (list "L-gensn": 18 integer constants, "ALL" 313131313 and
// "AP" 123123123 among them) and "D-genkkv" (list "L-genkkv": "nul",
// "nav", "err"). A name followed by
// digits n stands for low + n while below the end: "T5" is 912324317,
// "LO3651" is no name.
//
// The records are constant data; a static object of this library installs
// the kit while static objects are made, before any compile. The lists end
// with their end marker (null name, the kind bit alone).
#include "expr/kit.h"

namespace mxkits {

inline constexpr int kgenlh = 37;
inline constexpr int kgensn = 18;

// The lists, each with its end marker after the records in use.
const cev::kitklh_t* genlh() noexcept;
const cev::kitksn_t* gensn() noexcept;
// The kit's top directory "DL-evkgen".
cev::kitdir_t* gendir() noexcept;
// Hangs "DL-evkgen" into "evk-main": 0, or -1 once the tree is sealed.
int installgen() noexcept;

}  // namespace mxkits
