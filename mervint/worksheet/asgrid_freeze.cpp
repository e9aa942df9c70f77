// casgrid: freezing rows and columns up to the current cell, with a grey
// marker on the band's last row (column) that gives the cells their own
// interiors back when it goes.
#include "worksheet/asgrid.h"

namespace {

// Freezes the rows or columns up to the current cell and paints the band's last line grey. A
// freezemark holds the painted line, -1 for none, and one kept entry for each cell of it.
// unmarkline has to run before markline, which overwrites both. The row and column commands mirror
// each other and share the two mark functions through the rows flag.
constexpr COLORREF kmarker = RGB(192, 192, 192);

}  // namespace

// With rows true, line is a row and the loop runs over the columns; otherwise the two swap. The
// interiors are read before the grey is applied, since afterwards they would all read as the
// marker.
void casgrid::markline(freezemark& m, ROWCOL line, bool rows) {
    undooff off(this);
    const ROWCOL count = rows ? GetColCount() : GetRowCount();
    m.kept.clear();
    m.kept.reserve(count);
    for (ROWCOL i = 1; i <= count; ++i) {
        CGXStyle own;
        // Only an interior the cell holds itself is kept; for the others the false flag tells
        // unmarkline to remove the colour instead of setting one.
        const bool has = ownstyle(rows ? line : i, rows ? i : line, own) && own.GetIncludeInterior();
        m.kept.emplace_back(has, has ? own.GetInterior() : CGXBrush());
    }
    const CGXRange cells = rows ? CGXRange(line, 1, line, count) : CGXRange(1, line, count, line);
    if (count > 0) SetStyleRange(cells, CGXStyle().SetInterior(kmarker), gxOverride);
    m.line = static_cast<long>(line);
}

void casgrid::unmarkline(freezemark& m, bool rows) {
    if (m.line < 0) return;
    undooff off(this);
    const auto line = static_cast<ROWCOL>(m.line);
    const ROWCOL count = rows ? GetColCount() : GetRowCount();
    const ROWCOL lines = rows ? GetRowCount() : GetColCount();
    // The grid may have changed size since the marking, so the loop stops at the shorter length:
    // 10 kept entries and 12 columns restore 10 cells. A line beyond the grid restores none.
    for (ROWCOL i = 1; line <= lines && i <= count && i <= m.kept.size(); ++i) {
        const auto& [had, brush] = m.kept[i - 1];
        const ROWCOL row = rows ? line : i, col = rows ? i : line;
        if (had)
            SetStyleRange(CGXRange(row, col), CGXStyle().SetInterior(brush), gxOverride);
        else
            SetStyleRange(CGXRange(row, col), CGXStyle().SetInterior(kmarker), gxExclude);
    }
    m.kept.clear();
    m.line = -1;
}

int casgrid::freezerow() {
    ROWCOL row = 0, col = 0;
    GetCurrentCell(row, col);
    // A band only grows here: with 5 rows frozen, a current cell in row 3 changes nothing, and
    // neither does row 0.
    if (GetFrozenRows() >= row) return 0;
    unmarkline(rowmark_, true);
    const ROWCOL top = GetTopRow();
    if (!SetFrozenRows(row, 0)) return 0;
    markline(rowmark_, row, true);
    // With top row 21 and current row 25, rows 1 to 20 are hidden, so the band shows 21 to 25.
    if (top > 1) HideRows(1, top - 1);
    return 0;
}

int casgrid::freezecol() {
    ROWCOL row = 0, col = 0;
    GetCurrentCell(row, col);
    if (GetFrozenCols() >= col) return 0;
    unmarkline(colmark_, false);
    const ROWCOL left = GetLeftCol();
    if (!SetFrozenCols(col, 0)) return 0;
    markline(colmark_, col, false);
    if (left > 1) HideCols(1, left - 1);
    return 0;
}

int casgrid::unfreezerows() {
    ROWCOL row = 0, col = 0;
    const BOOL cur = GetCurrentCell(row, col);
    if (!SetFrozenRows(0, 0)) return 0;
    unmarkline(rowmark_, true);
    // Shows every row again, whatever hid it.
    if (GetRowCount() > 0) HideRows(1, GetRowCount(), FALSE);
    if (cur) SetCurrentCell(row, col);
    return 0;
}

int casgrid::unfreezecols() {
    ROWCOL row = 0, col = 0;
    const BOOL cur = GetCurrentCell(row, col);
    if (!SetFrozenCols(0, 0)) return 0;
    unmarkline(colmark_, false);
    if (GetColCount() > 0) HideCols(1, GetColCount(), FALSE);
    if (cur) SetCurrentCell(row, col);
    return 0;
}
