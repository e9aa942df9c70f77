// The grid core: the current cell, user changes and the hooks' defaults.
#include <algorithm>

#include "grid/core/gxcore.h"

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags) {
    if (row < 1 || col < 1 || row > rows_ || col > cols_) return FALSE;
    // An edit in progress ends here: its text is stored first.
    if (!TransferCurrentCell(TRUE, flags, TRUE)) return FALSE;
    const ROWCOL old_row = cur_row_, old_col = cur_col_;
    cur_row_ = row;
    cur_col_ = col;
    if (flags & GX_SCROLLINVIEW) ScrollCellInView(row, col, flags);
    if (old_row != GX_INVALID && old_row <= rows_ && old_col <= cols_) {
        CGXRange old(old_row, old_col);
        invalidate(&old, flags);
    }
    CGXRange now(row, col);
    invalidate(&now, flags);
    if (old_row != row || old_col != col) OnMovedCurrentCell(row, col);
    return TRUE;
}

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

BOOL CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const {
    if (cur_row_ == GX_INVALID) return FALSE;
    return (row == GX_INVALID || row == cur_row_) && (col == GX_INVALID || col == cur_col_);
}

void CGXGridCore::ResetCurrentCell(BOOL store) {
    if (cur_row_ == GX_INVALID) return;
    if (store)
        TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
    else
        CloseActiveEdit();
    CGXRange old(cur_row_, cur_col_);
    cur_row_ = cur_col_ = GX_INVALID;
    if (old.top <= rows_ && old.left <= cols_) invalidate(&old, GX_UPDATENOW);
}

BOOL CGXGridCore::MoveCurrentCell(int direction, UINT count, BOOL) {
    if (rows_ == 0 || cols_ == 0) return FALSE;
    ROWCOL r = cur_row_ == GX_INVALID ? 1 : cur_row_;
    ROWCOL c = cur_col_ == GX_INVALID ? 1 : cur_col_;
    const ROWCOL n = std::max<UINT>(count, 1);
    auto back = [n](ROWCOL v) { return v > n ? v - n : 1; };
    auto fwd = [n](ROWCOL v, ROWCOL max) { return max - v > n ? v + n : max; };
    const ROWCOL page = std::max<ROWCOL>(GetLastVisibleRow() >= top_row_ ? GetLastVisibleRow() - top_row_ : 1, 1);
    switch (direction) {
    case GX_UP: r = back(r); break;
    case GX_DOWN: r = fwd(r, rows_); break;
    case GX_LEFT: c = back(c); break;
    case GX_RIGHT: c = fwd(c, cols_); break;
    case GX_TOP: r = 1; break;
    case GX_BOTTOM: r = rows_; break;
    case GX_MOSTLEFT: c = 1; break;
    case GX_MOSTRIGHT: c = cols_; break;
    case GX_PGUP: r = r > page ? r - page : 1; break;
    case GX_PGDOWN: r = rows_ - r > page ? r + page : rows_; break;
    default: return FALSE;
    }
    if (r == cur_row_ && c == cur_col_) return FALSE;
    return SetCurrentCell(r, c);
}

BOOL CGXGridCore::TransferCurrentCell(BOOL save, UINT flags, BOOL close_active) {
    CString text;
    if (cur_row_ == GX_INVALID || !ActiveEditText(&text)) return TRUE;
    const ROWCOL row = cur_row_, col = cur_col_;
    if (save && text != GetValueRowCol(row, col)) {
        StoreValueByUser(row, col, text);
        (void)flags;
    }
    if (close_active) {
        CloseActiveEdit();
        OnEndEditing(row, col);
    }
    return TRUE;
}

BOOL CGXGridCore::StoreValueByUser(ROWCOL row, ROWCOL col, const CString& value) {
    if (row < 1 || col < 1 || row > rows_ || col > cols_ || read_only_) return FALSE;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    if (s.GetReadOnly() || !s.GetEnabled()) return FALSE;
    apply_to_cell(row, col, CGXStyle().SetValue(value), gxOverride);
    CGXRange cell(row, col);
    invalidate(&cell, GX_UPDATENOW);
    OnModifyCell(row, col);
    return TRUE;
}

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }
void CGXGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
void CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
