// crcod::crcodgrid: rows and columns (sizes, fitting, hidden, frozen and
// covered lines, headers), the current cell, the grid's switches, sorts
// and coloured bands.
#include <algorithm>

#include "mfc/base/afx.h"
#include "mfc/wnd/screen.h"
#include "rcod/rcodgrid.h"
#include "rcod/rcodstyle.h"
#include "textutil/strings.h"

namespace {

// Settings of the grid's parameter object that "showgridlines" stores for
// the kit (no effect of their own here).
constexpr UINT kLinesShown = 0x5201;
// Stored as 1 by each showgridlines call that reaches the properties, whether the lines go on or
// off, while kLinesShown carries the flag itself.
constexpr UINT kLinesSet = 0x5202;

}  // namespace

// ---- sizes ------------------------------------------------------------------

int crcod::crcodgrid::setwidth(const range_t& range, int width) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    if (width < 0) width = grid_->GetDefaultColWidth();
    // Only the columns of the cut range matter here; its rows play no part. A width of 0 is passed
    // on as it is, since only negative values stand for the default.
    return grid_->SetColWidth(r.left, r.right, width) ? 0 : -1;
}

int crcod::crcodgrid::setheight(const range_t& range, int height) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    if (height < 0) height = grid_->GetDefaultRowHeight();
    return grid_->SetRowHeight(r.top, r.bottom, height) ? 0 : -1;
}

// Fits one line at a time, because extra and minimum apply to each line's own fitted size. With
// minimum 20 and extra 4, a line fitted to 18 ends at 22 and one fitted to 12 goes from 16 up to
// 20.
int crcod::crcodgrid::fitlines(const range_t& range, int minimum, int extra, bool rows) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    if (minimum < 0) minimum = rows ? grid_->GetDefaultRowHeight() : grid_->GetDefaultColWidth();
    int result = -1;
    const ROWCOL first = rows ? r.top : r.left, last = rows ? r.bottom : r.right;
    for (ROWCOL k = first; k <= last; ++k) {
        const BOOL ok = rows ? grid_->ResizeRowHeightsToFit(CGXRange(k, r.left, k, r.right))
                             : grid_->ResizeColWidthsToFit(CGXRange(r.top, k, r.bottom, k));
        // Overwritten on each pass, so an earlier refusal is forgotten once a later line fits. A
        // refused line gets neither extra nor minimum.
        result = ok ? 0 : -1;
        if (!ok) continue;
        const long long fitted = rows ? grid_->GetRowHeight(k) : grid_->GetColWidth(k);
        // The sum is made in 64 bits, so a large extra cannot overflow before the clamp brings it
        // back into int range.
        const int size = static_cast<int>(std::clamp<long long>(fitted + extra, minimum, INT32_MAX));
        if (rows)
            grid_->SetRowHeight(k, k, std::max(size, minimum));
        else
            grid_->SetColWidth(k, k, std::max(size, minimum));
    }
    return result;
}

int crcod::crcodgrid::setheighttofit(const range_t& range, int minimum, int extra) {
    return fitlines(range, minimum, extra, true);
}
int crcod::crcodgrid::setwidthtofit(const range_t& range, int minimum, int extra) {
    return fitlines(range, minimum, extra, false);
}

int crcod::crcodgrid::showheaders(int colheaders, int rowheaders) {
    if (!begun || !grid_) return -1;
    // The flags cross over: column headers sit in row 0, so they are shown by its height, and row
    // headers sit in column 0, shown by its width. Size 0 makes them vanish.
    grid_->SetRowHeight(0, 0, colheaders ? grid_->GetDefaultRowHeight() : 0);
    grid_->SetColWidth(0, 0, rowheaders ? kRowHeaderWidth : 0);
    return 0;
}

// ---- hidden, frozen and covered lines -----------------------------------------

int crcod::crcodgrid::hideshow(const range_t& range, bool rows, bool hide) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    const BOOL ok = rows ? grid_->HideRows(r.top, r.bottom, hide ? TRUE : FALSE)
                         : grid_->HideCols(r.left, r.right, hide ? TRUE : FALSE);
    return ok ? 0 : -1;
}

int crcod::crcodgrid::showrows(const range_t& range) { return hideshow(range, true, false); }
int crcod::crcodgrid::showcols(const range_t& range) { return hideshow(range, false, false); }
int crcod::crcodgrid::hiderows(const range_t& range) { return hideshow(range, true, true); }
int crcod::crcodgrid::hidecols(const range_t& range) { return hideshow(range, false, true); }

int crcod::crcodgrid::freezerows(const range_t& range) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    // Only the bottom counts: a range of rows 3 to 5 freezes the same rows as row 5 alone. It is
    // the bottom after the cut to the grid.
    return grid_->SetFrozenRows(r.bottom, 0) ? 0 : -1;
}

int crcod::crcodgrid::freezecols(const range_t& range) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    return grid_->SetFrozenCols(r.right, 0) ? 0 : -1;
}

int crcod::crcodgrid::unfreezeallrows() {
    if (!begun || !grid_) return -1;
    // Having nothing frozen counts as success, and the grid is then not called at all.
    if (grid_->GetFrozenRows() > 0) grid_->SetFrozenRows(0, 0);
    return 0;
}

int crcod::crcodgrid::unfreezeallcols() {
    if (!begun || !grid_) return -1;
    if (grid_->GetFrozenCols() > 0) grid_->SetFrozenCols(0, 0);
    return 0;
}

// Shrinks the range to its top-left cell first, because freezerows goes by the bottom and
// freezecols by the right edge. Without that, a range of rows 2 to 5 would freeze down to row 5
// instead of row 2.
int crcod::crcodgrid::setfreeze(const range_t& range) {
    if (!begun) return -1;
    range_t cell = range;
    cell.bottom = cell.top;
    cell.right = cell.left;
    cell.rows = cell.columns = 1;
    const int rows = freezerows(cell);
    // Runs even when the rows were refused, so an answer of -1 can still leave the columns frozen.
    const int cols = freezecols(cell);
    return rows == -1 ? -1 : cols;
}

int crcod::crcodgrid::setfreeze(long row, long col) {
    range_t cell;
    cell.rows = cell.columns = 1;
    cell.top = cell.bottom =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(row) + homerow(), -1, INT32_MAX));
    cell.left = cell.right =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(col) + homecol(), -1, INT32_MAX));
    return setfreeze(cell);
}

int crcod::crcodgrid::setspan(const range_t& range) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    return grid_->SetCoveredCellsRowCol(r.top, r.left, r.bottom, r.right) ? 0 : -1;
}

// ---- the current cell -----------------------------------------------------------

int crcod::crcodgrid::getccell(int* row, int* col) {
    if (!begun || !grid_) return -1;
    ROWCOL r = 0, c = 0;
    grid_->GetLastCurrentCell(&r, &c);
    // With no cell to report, the position falls back to absolute row and column 0, and the answer
    // is still 0. The caller then gets negative offsets when the home lies further in: -5 for home
    // row 5.
    if (r == GX_INVALID) r = c = 0;
    if (row) *row = static_cast<int>(static_cast<long long>(r) - homerow());
    if (col) *col = static_cast<int>(static_cast<long long>(c) - homecol());
    return 0;
}

// A result of -1 means failure, but also a cell one row above the home row; getccell tells the two
// apart by its status.
int crcod::crcodgrid::getcrow() {
    int r = 0;
    return getccell(&r, nullptr) == 0 ? r : -1;
}

int crcod::crcodgrid::getccol() {
    int c = 0;
    return getccell(nullptr, &c) == 0 ? c : -1;
}

int crcod::crcodgrid::setcurrentcell(const range_t& range) {
    // The range is not cut to the grid here. Negative positions must be refused before the casts,
    // since ROWCOL is unsigned and would turn them into huge line numbers.
    if (!begun || !grid_ || range.top < 0 || range.left < 0) return -1;
    return grid_->SetCurrentCell(static_cast<ROWCOL>(range.top), static_cast<ROWCOL>(range.left),
                                 GX_SCROLLINVIEW | GX_UPDATENOW)
               ? 0
               : -1;
}

int crcod::crcodgrid::mvcurrentcell(const char* direction, int count) {
    if (!begun || !grid_) return -1;
    int d = GX_RIGHT;
    switch (direction ? direction[0] : 0) {
    case 'D':
    case 'd': d = GX_DOWN; break;
    case 'L':
    case 'l': d = GX_LEFT; break;
    case 'U':
    case 'u': d = GX_UP; break;
    default: break;
    }
    // Checked before the cast, which would turn a negative count into an enormous move.
    if (count < 0) return -1;
    return grid_->MoveCurrentCell(d, static_cast<UINT>(count)) ? 0 : -1;
}

// ---- switches -------------------------------------------------------------------

int crcod::crcodgrid::setlockupdate(int flag) {
    if (!begun || !grid_) return -1;
    const BOOL was = grid_->LockUpdate(flag ? TRUE : FALSE);
    // Redraws only when a lock is really lifted, to show what changed under it. From an unlocked
    // grid, the flags 1, 1, 0, 0 answer 0, 1, 1, 0, and only the third call redraws.
    if (!flag && was) grid_->Redraw();
    return was ? 1 : 0;
}

int crcod::crcodgrid::setlockro(int flag) {
    if (!begun || !grid_) return -1;
    grid_->LockReadOnly(flag ? TRUE : FALSE);
    return 0;
}

int crcod::crcodgrid::settips(int flag) {
    if (!begun || !grid_) return -1;
    grid_->EnableGridToolTips(flag ? TRUE : FALSE);
    return 0;
}

int crcod::crcodgrid::setundo(int flag) {
    if (!begun) return -1;
    return enableundo(flag);
}

int crcod::crcodgrid::setgridro(int flag) {
    if (begun && grid_) grid_->SetReadOnly(flag ? TRUE : FALSE);
    return 0;
}

int crcod::crcodgrid::setenter(const char* direction) {
    if (!begun || !grid_) return -1;
    UINT action = 0;
    switch (direction ? direction[0] : 0) {
    case 'D':
    case 'd': action = 1; break;
    case 'L':
    case 'l': action = 2; break;
    case 'R':
    case 'r': action = 3; break;
    case 'U':
    case 'u': action = 4; break;
    default: break;
    }
    grid_->GetParam()->SetEnterKeyAction(action);
    return 0;
}

int crcod::crcodgrid::setcopypaste(int flag) {
    if (begun && grid_ && flag) grid_->GetParam()->SetClipboardFlags(GX_DNDTEXT);
    return 0;
}

int crcod::crcodgrid::setedit(int flag) {
    edit_ = flag;
    return 0;
}

int crcod::crcodgrid::showgridlines(int flag) {
    // Asks for a grid but not for begun, so the lines can be set before the window is attached;
    // the redraw below therefore depends on a window handle.
    if (!grid_) return 0;
    CGXGridParam* param = grid_->GetParam();
    CGXProperties* props = param ? param->GetProperties() : nullptr;
    if (props) {
        props->SetDisplayVertLines(flag ? TRUE : FALSE);
        props->SetDisplayHorzLines(flag ? TRUE : FALSE);
        param->SetUnnamed(kLinesShown, flag);
        param->SetUnnamed(kLinesSet, 1);
        if (grid_->GetSafeHwnd()) grid_->Redraw();
    }
    return 0;
}

// ---- sorts ----------------------------------------------------------------------

int crcod::crcodgrid::sortlines(const range_t& range, int direction, bool rows) {
    if (!begun || !grid_) return -1;
    ROWCOL currow = GX_INVALID, curcol = GX_INVALID;
    // Remembered before the sort and set again at the end, on the refused path too. It is restored
    // by position, so after a sort the current cell may hold another line's content.
    const BOOL current = grid_->GetCurrentCell(&currow, &curcol);
    CGXRange r;
    // The count of lines is tested after the cut, so a range with just one row inside the grid is
    // refused even if it was longer.
    const bool ok = clip(range, r) && (rows ? r.bottom > r.top : r.right > r.left);
    int result = -1;
    if (ok) {
        CGXSortInfoArray keys;
        const ROWCOL first = rows ? r.left : r.top, last = rows ? r.right : r.bottom;
        // The keys run across the sorted direction: sorting rows 2 to 10 over columns 3 to 5 adds
        // keys 3, 4 and 5, in that order. Any direction other than 1 sorts descending.
        for (ROWCOL k = first; k <= last; ++k)
            keys.Add(
                CGXSortInfo{k, GX_SORT_AUTO, direction == 1 ? GX_SORT_ASCENDING : GX_SORT_DESCENDING, FALSE});
        // Whole rows or columns are handed over, so cells outside the range move with their line;
        // the range's other dimension only picks the keys.
        const CGXRange lines =
            rows ? CGXRange().SetRows(r.top, r.bottom) : CGXRange().SetCols(r.left, r.right);
        result = (rows ? grid_->SortRows(lines, keys) : grid_->SortCols(lines, keys)) ? 0 : -1;
    } else {
        AfxMessageBox("Invalid range.");
    }
    if (current) grid_->SetCurrentCell(currow, curcol, GX_SCROLLINVIEW | GX_UPDATENOW);
    return result;
}

int crcod::crcodgrid::sortrows(const range_t& range, int direction) {
    return sortlines(range, direction, true);
}
int crcod::crcodgrid::sortcols(const range_t& range, int direction) {
    return sortlines(range, direction, false);
}

// ---- bands ----------------------------------------------------------------------

int crcod::crcodgrid::setbandloop(const range_t& range, const char* colour1, const char* colour2, int all,
                                  int size) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    // A range outside the grid has no rows to colour and answers 0, not -1 as in the sizing and
    // freezing commands.
    if (!clip(range, r)) return 0;
    const long colours[2] = {crcodcolourref(colour1), crcodcolourref(colour2)};
    const COLORREF window = static_cast<COLORREF>(GetSysColor(COLOR_WINDOW));
    int which = 0, counter = 0;
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        char text[kHeaderTextSize];
        // Only the range's first column decides whether a row is empty; text in its other columns
        // is not looked at.
        strncpyz(text, grid_->GetValueRowCol(row, r.left).GetString());
        const char* p = text;
        while (*p == ' ' || *p == '\t') ++p;
        const bool empty = *p == 0;
        const CGXRange line(row, r.left, row, r.right);
        if (all || !empty) {
            // A colour text that gave no colour is negative: the rows of that band keep the
            // interior they have, while the band is still counted.
            if (colours[which] >= 0)
                applystyle(line, CGXStyle().SetInterior(static_cast<COLORREF>(colours[which])));
        } else {
            applystyle(line, CGXStyle().SetInterior(window));
        }
        // Empty rows count too, so the bands keep their rhythm across gaps. With size 2, the first
        // two rows take colour1, the next two colour2, then colour1 again. A size of 1 or less
        // switches after every row.
        if (++counter >= size) {
            which = 1 - which;
            counter = 0;
        }
    }
    return 0;
}
