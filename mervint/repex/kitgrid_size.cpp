// The grid kit's counts, frozen lines, page breaks, sizes and spans.
#include <algorithm>

#include "gridargs.h"

namespace crepex {

namespace {
// Keeps the pointer to the target grid and changes that grid's counts, frozen lines, page breaks,
// line sizes and covered cells. The pointer is borrowed: nothing here deletes the grid, and
// whoever sets a new one must keep the returned old pointer to put it back. Most of the language
// functions just choose rows or columns and pass on to setcount, setsizes, setspread or setbreak.
// Where these let the grid grow, they ask fits first, so a refused size leaves the grid as it was.
CGXGridCore* gTarget = nullptr;
}  // namespace

CGXGridCore* targetgrid() noexcept { return gTarget; }
CGXGridCore* settargetgrid(CGXGridCore* grid) noexcept {
    CGXGridCore* old = gTarget;
    gTarget = grid;
    return old;
}

namespace gridk {

namespace {

// The row or column count, frozen rows or columns: n >= 0 sets, a negative
// n changes nothing and still answers 0.
enum class countkind { rows, cols, frozenrows, frozencols };

int setcount(kv_t* r, const cv_t* a, countkind k) {
    CGXGridCore* g = targetgrid();
    int n;
    if (!g || !num(a, 0, &n)) return answer(r, -1), 0;
    // The sign is tested before the cast, since -1 as a ROWCOL would be a huge count.
    if (n < 0) return answer(r, 0), 0;
    const auto u = static_cast<ROWCOL>(n);
    bool ok = true;
    switch (k) {
    // fits must stand first, as && then keeps a refused count from reaching the grid. Under the
    // limits in kitgrid.h, 300 rows by 16384 columns make 4915200 cells, more than kMaxCells, and
    // answer -1.
    case countkind::rows: ok = fits(g, u, g->GetColCount()) && g->SetRowCount(u, kUpdate); break;
    case countkind::cols: ok = fits(g, g->GetRowCount(), u) && g->SetColCount(u, kUpdate); break;
    // Frozen lines do not enlarge the grid, so fits is not asked and ok stays true.
    case countkind::frozenrows: g->SetFrozenRows(u, 0, kUpdate); break;
    case countkind::frozencols: g->SetFrozenCols(u, 0, kUpdate); break;
    }
    answer(r, ok ? 0 : -1);
    return 0;
}

// Width i of w1 ... wn (cols) or height i of h1 ... hn (rows).
int setsizes(kv_t* r, const cv_t* a, bool cols) {
    const int n = nargs(a);
    CGXGridCore* g = targetgrid();
    // The last position that holds a number, which is as far as the grid may have to grow. For 10,
    // "x", 30, "y" it is 3, so the trailing text adds no line.
    int last = 0;
    for (int i = 1; i <= n; ++i) {
        int v;
        if (num(a, i - 1, &v)) last = i;
    }
    // The whole growth is checked before the first size is set; otherwise a refusal halfway would
    // leave some lines changed.
    if (g && last > 0 &&
        !(cols ? fits(g, g->GetRowCount(), std::max<ROWCOL>(g->GetColCount(), static_cast<ROWCOL>(last)))
               : fits(g, std::max<ROWCOL>(g->GetRowCount(), static_cast<ROWCOL>(last)), g->GetColCount())))
        return answer(r, -1), 0;
    int result = 0;
    for (int i = 1; i <= n; ++i) {
        int v;
        if (!num(a, i - 1, &v)) {
            // An unreadable size skips its line and turns the answer to -1, yet the later sizes
            // are still applied.
            result = -1;
            continue;
        }
        if (!g) {
            result = -1;
            break;
        }
        const auto at = static_cast<ROWCOL>(i);
        if (cols) {
            // The grid grows just when line i is missing, so a short list of sizes does not cut
            // off existing lines.
            if (g->GetColCount() < at) g->SetColCount(at, kUpdate);
            g->SetColWidth(at, at, v, nullptr, kUpdate);
        } else {
            if (g->GetRowCount() < at) g->SetRowCount(at, kUpdate);
            g->SetRowHeight(at, at, v, nullptr, kUpdate);
        }
    }
    answer(r, result);
    return 0;
}

// Lines first ... first+extra get one size; the grid grows to reach them.
int setspread(kv_t* r, const cv_t* a, bool cols) {
    CGXGridCore* g = targetgrid();
    const int n = nargs(a);
    if (n < 2 || !g) return answer(r, -1), 0;
    const long long first = num0(a, 0), size = num0(a, 1), extra = n == 3 ? num0(a, 2) : 0;
    const long long from = std::min(first, first + extra), to = std::max(first, first + extra);
    if (from < 0) return answer(r, -1), 0;
    // The larger of the present count and to is checked, since the grid may grow in one direction
    // while the other count stays.
    const unsigned long long rows =
        cols ? g->GetRowCount() : std::max<unsigned long long>(g->GetRowCount(), to);
    const unsigned long long cc =
        cols ? std::max<unsigned long long>(g->GetColCount(), to) : g->GetColCount();
    if (!fits(g, rows, cc)) return answer(r, -1), 0;
    const auto f = static_cast<ROWCOL>(from), t = static_cast<ROWCOL>(to);
    if (cols) {
        if (g->GetColCount() < t) g->SetColCount(t, kUpdate);
        g->SetColWidth(f, t, static_cast<int>(size), nullptr, kUpdate);
    } else {
        if (g->GetRowCount() < t) g->SetRowCount(t, kUpdate);
        g->SetRowHeight(f, t, static_cast<int>(size), nullptr, kUpdate);
    }
    answer(r, 0);
    return 0;
}

// Answers -1 for a missing grid or an unreadable number. The line number itself goes to the grid
// without a range check, and the grid does not grow for it.
int setbreak(kv_t* r, const cv_t* a, bool cols) {
    CGXGridCore* g = targetgrid();
    int n;
    if (!g || !num(a, 0, &n)) return answer(r, -1), 0;
    if (cols)
        g->SetColBreak(static_cast<ROWCOL>(n));
    else
        g->SetRowBreak(static_cast<ROWCOL>(n));
    answer(r, 0);
    return 0;
}

}  // namespace

int setrowcount(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setcount(r, a, countkind::rows); }
int setcolcount(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setcount(r, a, countkind::cols); }
int setfrozenrows(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setcount(r, a, countkind::frozenrows); }
int setfrozencols(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setcount(r, a, countkind::frozencols); }

int setrowbreakclear(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (g) g->ClearRowBreaks();
    answer(r, g ? 0 : -1);
    return 0;
}
int setcolbreakclear(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    if (CGXGridCore* g = targetgrid()) g->ClearColBreaks();
    answer(r, 0);
    return 0;
}
int setrowbreak(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setbreak(r, a, false); }
int setcolbreak(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setbreak(r, a, true); }

int setcolwidth(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setsizes(r, a, true); }
int setrowheight(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setsizes(r, a, false); }
int setheight(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setspread(r, a, false); }
int setwidth(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return setspread(r, a, true); }

// Unlike its neighbours it answers a height on success: that of the range's bottom row, read after
// the resize. Arguments beyond the fourth are ignored.
int setheighttofit(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) < 4) return answer(r, -1), 0;
    const CGXRange range = rangeat(g, a, 0);
    g->ResizeRowHeightsToFit(range, kUpdate);
    answer(r, g->GetRowHeight(range.bottom));
    return 0;
}

// Joins the range into one covered cell. rangeat has already ordered the corners and replaced a -1
// at the bottom or right, so they can be passed on directly.
int setspan(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 4) return answer(r, -1), 0;
    const CGXRange range = rangeat(g, a, 0);
    g->SetCoveredCellsRowCol(range.top, range.left, range.bottom, range.right, kUpdate);
    answer(r, 0);
    return 0;
}

}  // namespace gridk

}  // namespace crepex
