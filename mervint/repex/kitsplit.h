#pragma once
// kitsplit (splitter kit): the word-splitter kit "evk-06" of the expression
// language. A splitter (textutil/words.h) is made on the heap over a work
// buffer of its own by makmcv (delimiter-set mode) or makmldcv
// (leading-delimiter mode), handed to the program as a data pointer, and
// released with its buffer by delmcv, so splitters live side by side and one
// delmcv frees nothing of another. Only a live splitter is accepted; any
// other pointer (null, a deleted splitter, another kit's handle) is a bad
// argument.
//
// Limits: at most kMaxWords words; sizes, extra and wosp from 0 to kMaxSize
// bytes; a delimiter text under 20 characters. Outside them the maker
// answers a null pointer (makmcv also writes "Failed to extract params").
#include "expr/kit.h"

namespace crepex::splitk {

inline constexpr int kMaxWords = 100000;
inline constexpr int kMaxSize = 16 * 1024 * 1024;

// clang-format off
#define MX_SPLITK(name) int name(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
MX_SPLITK(mcv) MX_SPLITK(mcvc) MX_SPLITK(mcvv) MX_SPLITK(makmcv) MX_SPLITK(delmcv) MX_SPLITK(makmldcv)
MX_SPLITK(mldcv)
#undef MX_SPLITK
// clang-format on

}  // namespace crepex::splitk
