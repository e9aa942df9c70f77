// crcod::crcodgrid: construction, the grid's counts, cell texts, the value
// store of link texts, clearing and the range helpers.
#include "rcod/rcodgrid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mfc/wnd/dialog.h"
#include "textutil/replace.h"
#include "textutil/strings.h"

// grid_ starts out pointing at the grid embedded in this object, so the methods have a grid to
// work on before setgrid names another.
crcod::crcodgrid::crcodgrid(int controlid, CDialog* parent) noexcept
    : own_(this), grid_(&own_), controlid_(controlid), parent_(parent) {}

// The condition only compares the value of grid_ and never reads through it, so a host's grid that
// was destroyed earlier is not touched. FromHandlePermanent also guards against a window handle
// that now belongs to a different object.
crcod::crcodgrid::~crcodgrid() {
    // A host's grid that is still there lets the cells of this
    // interpreter's charts go before the charts do (the own grid deletes
    // its controls with itself).
    if (grid_ != &own_ && chartgrid_ && ::IsWindow(chartgrid_) &&
        CWnd::FromHandlePermanent(chartgrid_) == static_cast<CWnd*>(grid_))
        dropchartcontrols(0, crcodchart::kCharts - 1);
}

// Only the pointer changes: no counts, texts or styles are carried over from the previous grid. A
// null leaves the current grid in place.
int crcod::crcodgrid::setgrid(CGXGridWnd* grid) noexcept {
    if (!grid) return -1;
    grid_ = grid;
    return 0;
}

int crcod::crcodgrid::enableundo(int flag) noexcept {
    if (!grid_ || !grid_->GetParam()) return -1;
    grid_->GetParam()->EnableUndo(flag ? TRUE : FALSE);
    return 0;
}

int crcod::crcodgrid::end() { return 0; }

// Row 3, column 12 gives "R3C12". Two 64-bit numbers with signs, both letters and the terminator
// take 43 characters, so 48 cannot truncate a key.
void crcod::crcodgrid::cellkey(char (&key)[48], long row, long col) noexcept {
    std::snprintf(key, sizeof key, "R%ldC%ld", row, col);
}

// ---- ranges ---------------------------------------------------------------

bool crcod::crcodgrid::clip(const range_t& r, CGXRange& out) const noexcept {
    // Limits a range to the cells that exist; row 0 and column 0 count as cells, and the last
    // index equals the count. In a grid of 10 rows and 5 columns, rows -1 to 20 and columns 2 to 9
    // become rows 0 to 10 and columns 2 to 5. A range starting at row 12 has nothing left and is
    // refused.
    if (!grid_ || r.rows <= 0 || r.columns <= 0) return false;
    const long long rows = grid_->GetRowCount(), cols = grid_->GetColCount();
    const long long top = std::max(r.top, 0), left = std::max(r.left, 0);
    const long long bottom = std::min<long long>(r.bottom, rows), right = std::min<long long>(r.right, cols);
    if (top > bottom || left > right) return false;
    out.SetCells(static_cast<ROWCOL>(top), static_cast<ROWCOL>(left), static_cast<ROWCOL>(bottom),
                 static_cast<ROWCOL>(right));
    return true;
}

bool crcod::crcodgrid::offsetcell(long row, long col, ROWCOL& r, ROWCOL& c) const noexcept {
    // The sum is made in 64 bits and tested before the cast, since ROWCOL is unsigned and a
    // negative index would turn into a huge one.
    const long long ar = static_cast<long long>(row) + homerow();
    const long long ac = static_cast<long long>(col) + homecol();
    if (ar < 0 || ac < 0 || ar > GX_MAXROWCOL || ac > GX_MAXROWCOL) return false;
    r = static_cast<ROWCOL>(ar);
    c = static_cast<ROWCOL>(ac);
    return true;
}

// Expects a range that is already clipped and a grid that is set; gxOverride changes just the
// attributes that style sets and keeps the others.
int crcod::crcodgrid::applystyle(const CGXRange& range, const CGXStyle& style) {
    return grid_->SetStyleRange(range, style, gxOverride, 0, GX_UPDATENOW) ? 0 : -1;
}

int crcod::crcodgrid::applystyle(const range_t& range, const CGXStyle& style) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    return applystyle(r, style);
}

// ---- counts ---------------------------------------------------------------

int crcod::crcodgrid::setcount(int n, bool rows) {
    if (!begun || !grid_) return -1;
    // The caller's count starts at the home cell, the grid's at the origin. With n 10, home row 2
    // and origin row 1, the grid needs 11 rows.
    const long long last = static_cast<long long>(n) + (rows ? homerow() - origrow() : homecol() - origcol());
    const long long count = std::max(last, 0LL);
    const long long other = rows ? grid_->GetColCount() : grid_->GetRowCount();
    // Tested before anything is stored, so a refused count leaves both the base class and the grid
    // as they were.
    if (count > (rows ? kMaxRows : kMaxCols) || count * other > kMaxCells) return -1;
    // The base class keeps n as the caller gave it, not the shifted count. The qualified name
    // matters: a plain setrowcount would call back into setcount without end.
    if (rows)
        crcodbase::setrowcount(n);
    else
        crcodbase::setcolcount(n);
    const BOOL ok = rows ? grid_->SetRowCount(static_cast<ROWCOL>(count))
                         : grid_->SetColCount(static_cast<ROWCOL>(count));
    applybreaks();
    return ok ? 0 : -1;
}

int crcod::crcodgrid::setrowcount(int n) { return setcount(n, true); }
int crcod::crcodgrid::setcolcount(int n) { return setcount(n, false); }

int crcod::crcodgrid::setrcnel(const range_t& range) {
    if (!begun) return 0;
    setrowcount(range.rows);
    setcolcount(range.columns);
    return 0;
}

// ---- texts ----------------------------------------------------------------

namespace {

// Writes text with each backslash-n pair made a line break; apart from the
// common path, whose frame stays small.
[[gnu::noinline]] BOOL setbroken(CGXGridWnd& g, const CGXRange& r, const char* text) {
    char value[crcod::crcodgrid::kTextSize];
    return g.SetValueRange(r, strreplacev(value, text, "\n", "\\n", nullptr), gxOverride, 0, GX_UPDATENOW);
}

}  // namespace

int crcod::crcodgrid::setst(const range_t& range, const char* text) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    if (!text) text = "";
    // Only a text with a backslash can hold the two characters of a break.
    const BOOL ok = std::strchr(text, '\\') ? setbroken(*grid_, r, text)
                                            : grid_->SetValueRange(r, text, gxOverride, 0, GX_UPDATENOW);
    return ok ? 0 : -1;
}

// Unlike setst, this leaves backslash-n pairs as they are. For more than one cell only text.data()
// is passed on, without the length, so the view must end in a null character.
int crcod::crcodgrid::setplaintext(const range_t& range, std::string_view text) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    const BOOL ok = r.top == r.bottom && r.left == r.right
                        ? grid_->SetTextRowCol(r.top, r.left, text, GX_UPDATENOW)
                        : grid_->SetValueRange(r, text.data(), gxOverride, 0, GX_UPDATENOW);
    return ok ? 0 : -1;
}

int crcod::crcodgrid::setst(int row, int col, const char* text) {
    range_t r;
    // clip refuses a range whose rows or columns are not positive, so the single cell has to state
    // both.
    r.rows = r.columns = 1;
    // The lower bound of -1 keeps a cell before the grid invalid: clip raises top to 0, bottom
    // stays -1, and the range is refused. Clamping to 0 would write into the header instead.
    r.top = r.bottom =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(row) + homerow(), -1, INT32_MAX));
    r.left = r.right =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(col) + homecol(), -1, INT32_MAX));
    return setst(r, text);
}

int crcod::crcodgrid::getst(char* buffer, int size, int row, int col) {
    if (!begun || !grid_ || !buffer) return -1;
    ROWCOL r, c;
    if (!offsetcell(row, col, r, c)) return -1;
    // A size of zero or less leaves the buffer untouched and still reports success.
    if (size > 0) strncpyz(buffer, grid_->GetValueRowCol(r, c).GetString(), size);
    return 0;
}

// Reads the top left cell alone, and takes its position as a grid index without adding the home
// offset.
int crcod::crcodgrid::getst(char* buffer, int size, const range_t& range) {
    if (!begun || !grid_ || !buffer) return -1;
    if (range.top < 0 || range.left < 0) return -1;
    if (size > 0)
        strncpyz(buffer,
                 grid_->GetValueRowCol(static_cast<ROWCOL>(range.top), static_cast<ROWCOL>(range.left))
                     .GetString(),
                 size);
    return 0;
}

int crcod::crcodgrid::clrv(const range_t& range, long flag) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    // A nonzero flag replaces the whole cell style with an empty one, formatting included; zero
    // empties the value and keeps the formatting.
    if (flag) return grid_->SetStyleRange(r, CGXStyle(), gxCopy, 0, GX_UPDATENOW) ? 0 : -1;
    return grid_->SetValueRange(r, "", gxOverride, 0, GX_UPDATENOW) ? 0 : -1;
}

// ---- the value store ------------------------------------------------------

int crcod::crcodgrid::setashyperlink(const range_t& range, const char* text) {
    if (!begun) return -1;
    char key[48];
    // Only the top left corner forms the key, and no home offset is added. getashyperlink finds
    // the text only when given these same two numbers.
    cellkey(key, range.top, range.left);
    return store_.putst(key, text ? text : "");
}

int crcod::crcodgrid::getashyperlink(char* buffer, int size, int row, int col) {
    if (!begun || !buffer || size <= 0) return -1;
    char key[48];
    cellkey(key, row, col);
    return store_.getst(key, buffer, size) < 0 ? -1 : 0;
}

// ---- clearing -------------------------------------------------------------

int crcod::crcodgrid::clear() {
    if (!begun || !grid_) return -1;
    store_.clear();
    // The controls go before chart_ is reset because they use its charts.
    dropchartcontrols(0, crcodchart::kCharts - 1);
    chart_.reset();
    const ROWCOL rows = grid_->GetRowCount(), cols = grid_->GetColCount();
    // Every cell gets the standard style in place of its own, read-only
    // cells too (the lock is lifted for the step). The own grid drops its
    // cells with its counts below; a host's grid may keep its cells
    // elsewhere, so it is told cell by cell.
    if (grid_ != &own_ && rows >= 1 && cols >= 1) {
        // LockReadOnly returns the former state, which is put back after the step.
        const BOOL lock = grid_->LockReadOnly(FALSE);
        grid_->SetStyleRange(CGXRange(1, 1, rows, cols), grid_->StandardStyle(), gxCopy, 0, GX_UPDATENOW);
        grid_->LockReadOnly(lock);
    }
    // Frozen rows and columns are released while they still exist, before the counts drop to zero.
    if (grid_->GetFrozenRows() > 0) grid_->SetFrozenRows(0, 0);
    if (grid_->GetFrozenCols() > 0) grid_->SetFrozenCols(0, 0);
    grid_->SetRowCount(0);
    grid_->SetColCount(0);
    return 0;
}
