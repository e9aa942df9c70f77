#pragma once
// kitfile (file kit): the file, date and text kit "evk-04" and the
// one-function kit "evk-02" (strieq) of the expression language.
//
// Files: fopenab opens a stream and answers it as a data pointer (null when
// the open fails, the mode is not r, w or a with an optional "+" and "b",
// or the path guard refuses the path); fwriteab and fcloseab accept only a
// stream fopenab opened and that is not yet closed, anything else being a
// bad argument (ER from fwriteab, -1 from fcloseab). A program owns its
// streams: nothing closes one it forgets.
//
// executesect runs a section of the report file being run, on the running
// executor (csectex.h): SN 0 when it compiled and ran with status 0, else
// ER (also with no run active or nested deeper than csectex::kMaxNesting).
//
// Results otherwise as the functions state: SN -1 or ER for failures, a
// text, or the result left untouched (the integer 0 on entry).
#include "expr/kit.h"

namespace crepex::filek {
// clang-format off
#define MX_FILEK(name) int name(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
// Files, paths and sections (kitfile.cpp).
MX_FILEK(fopenab) MX_FILEK(fwriteab) MX_FILEK(fcloseab) MX_FILEK(pathtodir) MX_FILEK(pathtobase)
MX_FILEK(executesect)
// Dates and texts (kitfile_text.cpp).
MX_FILEK(year) MX_FILEK(dateformat) MX_FILEK(proper) MX_FILEK(messagebox) MX_FILEK(strieq)
#undef MX_FILEK
    // clang-format on

    // 1 when the mode is r, w or a followed by at most one "+" and one "b".
    int modeok(const char* mode) noexcept;
}  // namespace crepex::filek
