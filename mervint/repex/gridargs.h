#pragma once
// gridargs (grid kit arguments): the argument readers and the range, colour
// and style helpers shared by the grid kit's files (kitgrid_*.cpp). Internal
// to the kit.
#include "expr/kits/kitargs.h"
#include "grid/core/gxcore.h"
#include "kitgrid.h"

namespace crepex::gridk {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

// Every change of the kit applies at once.
inline constexpr UINT kUpdate = GX_UPDATENOW;

inline int nargs(const cv_t* a) noexcept { return a ? a->count : 0; }
// Argument i as a whole number: false (and 0) for another kind.
inline bool num(const cv_t* a, int i, int* v) noexcept {
    if (cev::kitargs::integer(at(a, i), v)) return true;
    *v = 0;
    return false;
}
inline int num0(const cv_t* a, int i) noexcept {
    int v;
    num(a, i, &v);
    return v;
}
inline void answer(kv_t* r, int v) noexcept { r->setsn_si(v); }

// The colour of a[i], a[i+1], a[i+2]: the low byte of each.
inline COLORREF rgbat(const cv_t* a, int i) noexcept {
    return RGB(num0(a, i) & 0xff, num0(a, i + 1) & 0xff, num0(a, i + 2) & 0xff);
}

// The range of a[i] ... a[i+3] under the -1 rule, normalised (unsigned).
inline CGXRange rangeat(const CGXGridCore* g, const cv_t* a, int i) noexcept {
    auto t = static_cast<ROWCOL>(num0(a, i)), l = static_cast<ROWCOL>(num0(a, i + 1));
    auto b = static_cast<ROWCOL>(num0(a, i + 2)), r = static_cast<ROWCOL>(num0(a, i + 3));
    if (b == static_cast<ROWCOL>(-1)) b = g->GetRowCount();
    if (r == static_cast<ROWCOL>(-1)) r = g->GetColCount();
    if (t > b) std::swap(t, b);
    if (l > r) std::swap(l, r);
    return CGXRange(t, l, b, r);
}

// Applies the style to the range in override mode.
inline BOOL applystyle(CGXGridCore* g, const CGXRange& range, const CGXStyle& st) {
    return g->SetStyleRange(range, st, gxOverride, 0, kUpdate);
}

// True when the grid may become rows x cols: it does not grow, or it
// stays inside the kit's limits.
inline bool fits(const CGXGridCore* g, unsigned long long rows, unsigned long long cols) noexcept {
    if (rows <= g->GetRowCount() && cols <= g->GetColCount()) return true;
    return rows <= kMaxRows && cols <= kMaxCols && rows * cols <= kMaxCells;
}

}  // namespace crepex::gridk
