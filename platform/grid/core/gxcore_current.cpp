// The grid core: the current cell, user changes and the hooks' defaults.
#include <algorithm>

#include "grid/core/gxcore.h"
#include "grid/core/gxeval.h"
#include "grid/core/gxformat.h"

// Moves the current cell, and is where MoveCurrentCell ends up as well. An open edit is
// transferred first, and if its text is refused the current cell stays where it is. Only then are
// the fields changed, both cells repainted and the hook raised. User entries and deletions go
// another way, through StoreValueByUser, which checks the cell's protection and stores the value
// inside an undo step.
BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags) {
    if (row > rows_ || col > cols_ || row == GX_INVALID || col == GX_INVALID) return FALSE;
    // A cell inside a covered block stands for the block, so its top left cell becomes the current
    // one.
    CoveredTopLeft(row, col);
    // An edit in progress ends here: its text is stored first.
    if (!TransferCurrentCell(TRUE, flags, TRUE)) return FALSE;
    const ROWCOL old_row = cur_row_, old_col = cur_col_;
    cur_row_ = row;
    cur_col_ = col;
    if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
    // The grid may have shrunk since the old cell was set; a cell that is gone is not repainted.
    if (old_row != GX_INVALID && old_row <= rows_ && old_col <= cols_) {
        CGXRange old(old_row, old_col);
        invalidate(&old, flags);
    }
    CGXRange now(row, col);
    invalidate(&now, flags);
    // Setting the same cell again still ends an edit and repaints, but it is not reported as a
    // move.
    if (old_row != row || old_col != col) OnMovedCurrentCell(row, col);
    return TRUE;
}

// Either pointer may be null. Without a current cell both outputs are set to GX_INVALID, so the
// caller does not read stale numbers.
BOOL CGXGridCore::GetCurrentCell(ROWCOL* row, ROWCOL* col) const {
    if (cur_row_ == GX_INVALID) {
        if (row) *row = GX_INVALID;
        if (col) *col = GX_INVALID;
        return FALSE;
    }
    if (row) *row = cur_row_;
    if (col) *col = cur_col_;
    return TRUE;
}

// GX_INVALID matches any row or column: IsCurrentCell(5, GX_INVALID) asks whether the current cell
// lies in row 5.
BOOL CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const {
    if (cur_row_ == GX_INVALID) return FALSE;
    return (row == GX_INVALID || row == cur_row_) && (col == GX_INVALID || col == cur_col_);
}

// Leaves the grid without a current cell. With store set, an open edit goes through
// TransferCurrentCell; otherwise it is closed and its text is not stored.
void CGXGridCore::ResetCurrentCell(BOOL store) {
    if (cur_row_ == GX_INVALID) return;
    if (store)
        TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
    else
        CloseActiveEdit();
    // The cell is noted here because the fields are cleared before the repaint that needs it.
    CGXRange old(cur_row_, cur_col_);
    last_cur_row_ = cur_row_;
    last_cur_col_ = cur_col_;
    cur_row_ = cur_col_ = GX_INVALID;
    if (old.top <= rows_ && old.left <= cols_) invalidate(&old, GX_UPDATENOW);
}

// Finds the target row and column for the direction, maps them to the head of a covered block and
// leaves the move to SetCurrentCell. FALSE also means that the current cell is already there.
BOOL CGXGridCore::MoveCurrentCell(int direction, UINT count, BOOL) {
    if (rows_ == 0 || cols_ == 0) return FALSE;
    // Without a current cell the move starts from the first visible one, so GX_DOWN then normally
    // lands on the second visible row.
    ROWCOL r = cur_row_ == GX_INVALID ? GetNextVisibleRow(0) : cur_row_;
    ROWCOL c = cur_col_ == GX_INVALID ? GetNextVisibleCol(0) : cur_col_;
    if (r == GX_INVALID || c == GX_INVALID) return FALSE;
    // The block the current cell heads: moves start from its far side.
    CGXRange block(r, c);
    covers_.find(r, c, &block);
    // A count of 0 moves one step. The page moves use the page size and ignore the count.
    const UINT n = std::max<UINT>(count, 1);
    auto step = [](ROWCOL from, UINT times, auto next) {
        ROWCOL at = from;
        for (UINT i = 0; i < times; ++i) {
            ROWCOL k = next(at);
            // At the edge the last good position stands: five steps down from row 8 of 10 end at
            // row 10. The test for 0 keeps moves out of the headers.
            if (k == GX_INVALID || k == 0) break;
            at = k;
        }
        return at;
    };
    auto next_row = [this](ROWCOL k) { return GetNextVisibleRow(k); };
    auto prev_row = [this](ROWCOL k) { return GetPrevVisibleRow(k); };
    auto next_col = [this](ROWCOL k) { return GetNextVisibleCol(k); };
    auto prev_col = [this](ROWCOL k) { return GetPrevVisibleCol(k); };
    const ROWCOL page = direction == GX_PGUP || direction == GX_PGDOWN ? GetScrollRowPage() : 1;
    switch (direction) {
    case GX_UP: r = step(block.top, n, prev_row); break;
    case GX_DOWN: r = step(block.bottom, n, next_row); break;
    case GX_LEFT: c = step(block.left, n, prev_col); break;
    case GX_RIGHT: c = step(block.right, n, next_col); break;
    case GX_TOP: r = GetNextVisibleRow(0); break;
    case GX_BOTTOM: r = GetPrevVisibleRow(rows_ + 1); break;
    case GX_MOSTLEFT: c = GetNextVisibleCol(0); break;
    case GX_MOSTRIGHT: c = GetPrevVisibleCol(cols_ + 1); break;
    case GX_TOPLEFT:
        r = GetNextVisibleRow(0);
        c = GetNextVisibleCol(0);
        break;
    case GX_BOTTOMRIGHT:
        r = GetPrevVisibleRow(rows_ + 1);
        c = GetPrevVisibleCol(cols_ + 1);
        break;
    case GX_PGUP: r = step(block.top, page, prev_row); break;
    case GX_PGDOWN: r = step(block.bottom, page, next_row); break;
    default: return FALSE;
    }
    if (r == GX_INVALID || c == GX_INVALID) return FALSE;
    CoveredTopLeft(r, c);
    // A block over rows 9 and 10 of a 10-row grid shows why this follows the mapping: GX_DOWN
    // stays at row 10, which maps back to 9, the current row.
    if (r == cur_row_ && c == cur_col_) return FALSE;
    return SetCurrentCell(r, c);
}

// Returns TRUE when no edit is open, as there is nothing to hold the caller up. FALSE means that
// OnValidateCell refused, and the edit then stays open.
BOOL CGXGridCore::TransferCurrentCell(BOOL save, UINT flags, BOOL close_active) {
    CString text;
    if (cur_row_ == GX_INVALID || !ActiveEditText(&text)) return TRUE;
    // Kept apart from the fields so that OnEndEditing names the cell that was edited, whatever the
    // calls before it do.
    const ROWCOL row = cur_row_, col = cur_col_;
    if (save && text != GetValueRowCol(row, col)) {
        // While typing, OnModifyCell followed every change of the text; the
        // stored edit does not raise it again.
        if (!OnValidateCell(row, col)) return FALSE;
        StoreValueByUser(row, col, text, FALSE);
        (void)flags;
    } else if (save && !OnValidateCell(row, col)) {
        // Unchanged text is validated as well, though it is not stored again.
        return FALSE;
    }
    if (close_active) {
        CloseActiveEdit();
        OnEndEditing(row, col);
    }
    return TRUE;
}

// The path for user entries: it refuses cells outside the grid, a read-only grid and cells that
// are read-only or disabled, before a step is opened.
BOOL CGXGridCore::StoreValueByUser(ROWCOL row, ROWCOL col, const CString& value, BOOL notify) {
    if (row > rows_ || col > cols_ || read_only_) return FALSE;
    check_bases();
    const CGXStyle& s = ComposedStyle(row, col);
    if (s.GetReadOnly() || !s.GetEnabled()) return FALSE;
    // The user's entry is a step of its own (or joins the caller's).
    step_bracket step_(this, "Typing");
    // A grid with the formula engine takes the entry as typed: a number
    // stays a number, a leading apostrophe marks a text (and is dropped).
    const std::string_view typed = value.str();
    double number = 0;
    if (eval_ && !typed.empty() && typed.front() == '\'') {
        store_value(row, col, typed.substr(1), GX_VT_STRING, gxOverride);
        // The flag tells the engine that this is text: '=A1 is kept as the text =A1 and is not
        // taken for a formula.
        eval_->set(row, col, typed.substr(1), true);
    } else if (eval_ && !typed.empty() && typed.front() != '=' && GXParseNumber(value.GetString(), &number)) {
        // Only the type becomes numeric; the characters are stored as typed, so 1.50 keeps its
        // last zero.
        store_value(row, col, typed, GX_VT_NUMERIC, gxOverride);
    } else {
        // Formulas, plain text and an empty entry end here, as does everything when there is no
        // engine.
        store_value(row, col, typed, GX_VT_STRING, gxOverride);
    }
    CGXRange cell(row, col);
    changed(&cell, GX_UPDATENOW);  // a change of the model: the step keeps it
    if (notify) OnModifyCell(row, col);
    return TRUE;
}

// Clears the visible, writable cells of the selection as one step. Returns TRUE if at least one
// cell was cleared.
BOOL CGXGridCore::DeleteSelectedCells() {
    step_bracket step_(this, "Delete");
    if (read_only_) return FALSE;
    std::vector<CGXRange> cells;
    const CGXRangeList* list = GetParam()->GetRangeList();
    for (POSITION p = list->GetHeadPosition(); p;) {
        CGXRange r = list->GetNext(p)->ExpandRange(rows_, cols_);
        if (!r.IsValid()) continue;
        r.top = std::max<ROWCOL>(r.top, 1);
        r.left = std::max<ROWCOL>(r.left, 1);
        if (r.top <= r.bottom && r.left <= r.right) cells.push_back(r);
    }
    // With no cell selected the current cell is deleted instead.
    if (cells.empty() && cur_row_ != GX_INVALID) cells.emplace_back(cur_row_, cur_col_);
    bool any = false;
    check_bases();
    for (const CGXRange& r : cells)
        for (ROWCOL row = r.top; row <= r.bottom; ++row) {
            // Hidden rows and columns keep their contents even when the selection spans them.
            if (IsRowHidden(row)) continue;
            for (ROWCOL col = r.left; col <= r.right; ++col) {
                // Skipping empty cells spares them the hook and a store.
                if (IsColHidden(col) || GetValueRowCol(row, col).IsEmpty()) continue;
                const CGXStyle& s = ComposedStyle(row, col);
                if (s.GetReadOnly() || !s.GetEnabled()) continue;
                // The hook can save a single cell; the loop goes on with the next.
                if (!OnDeleteCell(row, col)) continue;
                any |= StoreValueByUser(row, col, CString()) != FALSE;
            }
        }
    return any ? TRUE : FALSE;
}

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
BOOL CGXGridCore::OnLButtonHitRowCol(ROWCOL, ROWCOL, ROWCOL, ROWCOL, CPoint, UINT, WORD) { return TRUE; }
BOOL CGXGridCore::OnMouseMoveOver(ROWCOL, ROWCOL, UINT, CPoint) { return FALSE; }
void CGXGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
void CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
// An override that returns FALSE keeps the edit open and stops TransferCurrentCell, and with it
// SetCurrentCell.
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
// An override that returns FALSE keeps the content of that one cell in DeleteSelectedCells.
BOOL CGXGridCore::OnDeleteCell(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
void CGXGridCore::OnChangedSelection(const CGXRange*, BOOL, BOOL) {}
BOOL CGXGridCore::OnTrackColWidth(ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnTrackRowHeight(ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnMoveTracking(ROWCOL, int, BOOL) { return TRUE; }

// The outer bracket lets unhiding and resizing count as one step.
void CGXGridCore::OnEndTracking(ROWCOL rc, int size, BOOL rows) {
    step_bracket step_(this, rows ? "Row Height" : "Column Width");
    if (rows) {
        // GetRowHeight gives 0 for a hidden row whatever its stored height, so the row must be
        // shown for the new size to count.
        if (IsRowHidden(rc) && size > 0) HideRows(rc, rc, FALSE);
        SetRowHeight(rc, rc, size);
    } else {
        if (IsColHidden(rc) && size > 0) HideCols(rc, rc, FALSE);
        SetColWidth(rc, rc, size);
    }
}
