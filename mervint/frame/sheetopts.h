#pragma once
// sheetopts (sheet options): the look options a result sheet carries with it
// ("arrowheaders", "arfirstcol", "arcoldata", "arcolheaders", "arcol", "col",
// "row", "altcolor", "value"), applied to a grid holding the sheet: fitted
// header heights and the first column, column widths and row heights by
// offset from the frozen area (-99: every column or row after it),
// alternating text colours with black headings, and single values. The
// windows that show sheets (the output view's display grid, the aggregate
// display) decide the column widths of the "ar..." keywords themselves.
#include <functional>

#include "grid/core/gxcore.h"

namespace sheetopts {

// The sheet's frozen and heading counts.
struct area {
    ROWCOL fr = 0, fc = 0, hr = 0, hc = 0;
};

struct hooks {
    // A width keyword ("arcoldata", "arcolheaders", "arcol") and its
    // number (-1 when it has none).
    std::function<void(const char* key, int n)> width;
    // Called before the first row of alternating colours and then every
    // kpumprows of them (not every row: the rows themselves are quick);
    // true stops the pass.
    std::function<bool()> pump;
    // Told before the alternating colours are set.
    std::function<void(const char* what)> say;
};

// Rows of alternating colours between two calls of the pump hook.
inline constexpr ROWCOL kpumprows = 256;

// The keyword texts, for comparing with the last keyword read.
inline constexpr const char* karcoldata = "arcoldata";
inline constexpr const char* karcolheaders = "arcolheaders";
inline constexpr const char* karcol = "arcol";

// Applies options to g. -1 when a pump stopped it, else 0; *lastkey (when
// given) gets the last keyword read (one of the k... texts above, or
// another keyword's text), null when none.
int apply(CGXGridCore& g, const char* options, const area& a, const hooks& h, const char** lastkey = nullptr);

}  // namespace sheetopts
