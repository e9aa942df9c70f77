// casgrid: the row and column commands, single-order sorts, zoom,
// clearing, and the width and height prompts.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "frame/cinputdlg.h"
#include "grid/core/gxsort.h"
#include "mfc/wnd/cursor.h"
#include "worksheet/asgrid.h"
#include "worksheet/asinsert.h"
#include "worksheet/awsmultidlg.h"

namespace {

// A size entry read as a decimal whole number: leading digits count, not a
// number or a negative entry gives 0, a huge one the largest int.
int sizevalue(const CString& text) {
    // Parsing stops at the first character that is not a digit, so "12.7" gives 12 and "abc" gives
    // 0. strtol saturates instead of wrapping, so the clamp below also holds for entries too long
    // for a long.
    const long v = std::strtol(text.GetString(), nullptr, 10);
    return v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

ROWCOL pick(bool rows, ROWCOL row, ROWCOL col) { return rows ? row : col; }

}  // namespace

// The prompt opens with the size at the current cell, but OK applies the entry to every selected
// column or row. Cancel changes no size, and the focus returns to the sheet either way.
int casgrid::asksize(bool cols) {
    ROWCOL row = 0, col = 0;
    const BOOL cur = GetCurrentCell(row, col);
    char init[32];
    std::snprintf(init, sizeof init, "%d", cur ? (cols ? GetColWidth(col) : GetRowHeight(row)) : 0);
    cinputdlg::cole dlg(cols ? "Column Width" : "Row Height",
                        cols ? "Please specify Column Width:" : "Please specify Row Height:", init, this);
    if (dlg.DoModal() == IDOK) {
        CRowColArray list;
        if (cols)
            GetSelectedCols(list);
        else
            GetSelectedRows(list);
        const int size = sizevalue(dlg.value);
        CWaitCursor wait;
        const BOOL was = LockUpdate(TRUE);
        BeginTrans(cols ? "ChangeSelectedColsProperties" : "ChangeSelectedRowsProperties");
        // Sizes are set one line at a time because the selection may have gaps; the shared
        // transaction keeps them together.
        for (int i = list.GetSize(); i-- > 0;) {
            const ROWCOL n = list[i];
            if (cols)
                SetColWidth(n, n, size);
            else
                SetRowHeight(n, n, size);
        }
        CommitTrans();
        // Puts back the lock state found on entry, so a caller that had already locked updates
        // keeps its lock.
        LockUpdate(was);
        Redraw();
    }
    SetFocus();
    return 0;
}

int casgrid::askcolwidth() { return asksize(true); }
int casgrid::askrowheight() { return asksize(false); }

// Rows and columns share one dialog, which is given both selection counts; the flag decides which
// of its two answers is used.
int casgrid::insertlines(bool rows) {
    CRowColArray srows, scols;
    GetSelectedRows(srows);
    GetSelectedCols(scols);
    casinsert dlg(srows.GetSize(), scols.GetSize());
    const INT_PTR answer = dlg.DoModal();
    // The dialog has no parent: the sheet takes the keyboard back, as after
    // the other prompts.
    SetFocus();
    if (answer != IDOK) return 0;
    const int count = rows ? dlg.rows : dlg.cols;
    for (int i = 0; i < count; ++i) {
        // The current cell is read again on each pass because an insertion may move it.
        ROWCOL row = 0, col = 0;
        GetCurrentCell(row, col);
        ROWCOL at = 0;
        switch (dlg.where) {
        case 1: at = 1; break;
        case 2: at = rows ? GetRowCount() : GetColCount(); break;
        default: at = pick(rows, row, col); break;
        }
        // Zero means the header, no current cell or an empty grid, so nothing is inserted on this
        // pass.
        if (at == 0) continue;
        if (rows)
            InsertRows(at, 1);
        else
            InsertCols(at, 1);
    }
    lockheaders(1);
    return 0;
}

int casgrid::insertrows() { return insertlines(true); }
int casgrid::insertcols() { return insertlines(false); }

int casgrid::appendrows(int n) {
    // The test matters before the cast: a negative n would become a huge unsigned count.
    if (n > 0) SetRowCount(GetRowCount() + static_cast<ROWCOL>(n));
    return 0;
}

int casgrid::appendcols(int n) {
    if (n > 0) SetColCount(GetColCount() + static_cast<ROWCOL>(n));
    return 0;
}

int casgrid::deletelines(bool rows) {
    CRowColArray list;
    if (rows)
        GetSelectedRows(list);
    else
        GetSelectedCols(list);
    if (list.GetSize() == 0) return 0;
    ROWCOL row = 0, col = 0;
    GetCurrentCell(row, col);
    CWaitCursor wait;
    const BOOL was = LockUpdate(TRUE);
    BeginTrans(rows ? "DeleteRows" : "DeleteColumns");
    // From the last entry to the first, a run of consecutive numbers at a
    // time, so the numbers still to go stay valid.
    for (int i = list.GetSize(); i-- > 0;) {
        // Runs are found only if the list ascends. With 2, 3, 4, 7 the first pass removes 7 and
        // the second removes 2 to 4. Header 0 never joins a run: 0, 1, 2 removes 1 to 2 and then
        // skips 0.
        const ROWCOL last = list[i];
        while (i > 0 && list[i - 1] != 0 && list[i - 1] + 1 == list[i]) --i;
        const ROWCOL first = list[i];
        if (first == 0) continue;
        if (rows)
            RemoveRows(first, last);
        else
            RemoveCols(first, last);
    }
    const ROWCOL count = rows ? GetRowCount() : GetColCount();
    // The first deleted number now belongs to the line that followed the block. If the end was
    // removed it is pulled back: deleting 9 and 10 of 10 rows leaves 8, so 9 becomes 8.
    ROWCOL next = list[0];
    if (next > count) next = count;
    CommitTrans();
    LockUpdate(was);
    Redraw();
    if (rows)
        SetCurrentCell(next, col);
    else
        SetCurrentCell(row, next);
    return 0;
}

int casgrid::deleterows() { return deletelines(true); }
int casgrid::deletecols() { return deletelines(false); }

// Kind 1 reorders rows by the values in the selected columns; any other kind reorders columns by
// the selected rows. Order 1 ascends, anything else descends.
int casgrid::sortsel(int kind, int order) {
    ROWCOL row = 0, col = 0;
    const BOOL cur = GetCurrentCell(row, col);
    const CGXRangeList* list = GetParam()->GetRangeList();
    if (list->IsEmpty()) {
        MessageBox("No selection to sort on. Please make a proper selection");
    } else {
        // Only the first selected range is sorted. Expanding turns whole rows, columns or the
        // table into real cell bounds, and the next two lines keep the headers out.
        CGXRange r = list->GetHead()->ExpandRange(GetRowCount(), GetColCount());
        if (r.top == 0) r.top = 1;
        if (r.left == 0) r.left = 1;
        const bool byrows = kind == 1;
        // Sorting needs at least two lines to reorder, so a single row fails for rows but may pass
        // for columns.
        const bool fits = r.m_bValid && r.bottom >= r.top && r.right >= r.left &&
                          (byrows ? r.bottom > r.top : r.right > r.left);
        if (!fits) {
            MessageBox("No proper selection to sort on.");
        } else {
            CWaitCursor wait;
            CGXSortInfoArray keys;
            // Keys run across the sort direction: sorting rows over columns 2 to 4 adds keys 2, 3,
            // 4 in that order.
            const ROWCOL from = byrows ? r.left : r.top, to = byrows ? r.right : r.bottom;
            for (ROWCOL k = from; k <= to; ++k) {
                CGXSortInfo key;
                key.nRC = k;
                key.sortType = GX_SORT_AUTO;
                key.sortOrder = order == 1 ? GX_SORT_ASCENDING : GX_SORT_DESCENDING;
                keys.Add(key);
            }
            if (byrows)
                SortRows(CGXRange(r.top, r.left, r.bottom, r.right), keys);
            else
                SortCols(CGXRange(r.top, r.left, r.bottom, r.right), keys);
        }
    }
    if (cur) SetCurrentCell(row, col);
    return 0;
}

int casgrid::zoomin() {
    const int z = GetZoom();
    // The limit is tested before the step, so 281 still asks for 309, and only then does zooming
    // in stop.
    if (z < 300) SetZoom(z * 11 / 10);
    return 0;
}

int casgrid::zoomnormal() {
    SetZoom(100);
    return 0;
}

int casgrid::zoomout() {
    const int z = GetZoom();
    // Whole-number division drops the remainder, so this does not always undo zoomin: 121 goes up
    // to 133, but 133 comes down to 120.
    if (z > 40) SetZoom(z * 10 / 11);
    return 0;
}

int casgrid::clearcells() {
    // Works on a copy, so blanking the value leaves the standard style itself unchanged.
    CGXStyle style = StandardStyle();
    style.SetValue("");
    changestyle(style);
    return 0;
}

// Returns 1 when the sheet is kept and 0 once it is cleared. An unmodified sheet is cleared
// without asking, and answering No clears it unsaved.
int casgrid::clearsheet() {
    if (modified) {
        const int answer =
            MessageBox("Save changes made to this file", nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDCANCEL) return 1;
        // A save that was cancelled or failed keeps the sheet.
        if (answer == IDYES) {
            const int saved = save("");
            if (saved == 2 || saved < 0) return 1;
        }
    }
    clearall();
    return 0;
}

int casgrid::sortrowsmulti() {
    // The third argument chooses the direction, 1 for rows and 2 for columns, matching kind 1 in
    // sortsel.
    cawsmultidlg dlg(this, this, 1, 0);
    dlg.DoModal();
    SetFocus();
    return 0;
}

int casgrid::sortcolsmulti() {
    cawsmultidlg dlg(this, this, 2, 0);
    dlg.DoModal();
    SetFocus();
    return 0;
}
