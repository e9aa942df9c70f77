// CGXGridWnd: the mouse (selection, hit hooks, border drags, wheel) and
// the cell tooltips.
#include <QToolTip>

#include <algorithm>

#include "grid/view/gxcanvas.h"
#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

// ---- mouse -----------------------------------------------------------------------------

void CGXGridWnd::select_on_press(ROWCOL row, ROWCOL col, UINT flags) {
    // Besides the selection itself, this sets up what drag_selection works from: the anchor cell,
    // the kind of range, and the list position of the range that grows. selecting_ starts out
    // false, so a return before it is set leaves later mouse moves without effect on the
    // selection.
    const WORD sel = GetParam()->GetEnableSelection();
    CGXRangeList* list = GetParam()->GetRangeList();
    const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
    selecting_ = false;
    drag_pos_ = nullptr;
    CGXRange range;
    // When the wanted kind of selection is not enabled, the range stays invalid, and the press
    // returns below with the present selection untouched.
    if (row == 0 && col == 0) {
        if (sel & GX_SELTABLE) range.SetTable();
    } else if (row == 0) {
        if (sel & GX_SELCOL) range.SetCols(col);
    } else if (col == 0) {
        if (sel & GX_SELROW) range.SetRows(row);
    }
    if (row == 0 || col == 0) {
        // Headers select whole rows, columns or the table.
        if (!range.IsValid()) return;
        // Ctrl keeps the earlier ranges only if multiple selection is enabled; otherwise the new
        // range replaces them all.
        if (!(ctrl && (sel & GX_SELMULTIPLE))) list->DeleteAll();
        drag_pos_ = list->AddTail(new CGXRange(range));
        anchor_row_ = row;
        anchor_col_ = col;
        drag_kind_ = range.GetKind();
        // A selected table has nothing left to extend, so no drag follows.
        selecting_ = !range.IsTable();
        changed_selection(&range, FALSE, FALSE);
        return;
    }
    ROWCOL cr, cc;
    // Spans from the current cell to the pressed one without moving the current cell: with (2, 2)
    // current, a press at (5, 4) selects rows 2 to 5 of columns 2 to 4. It replaces the last
    // range, and selecting_ stays false, so moving on does not change it.
    if (shift && (sel & GX_SELSHIFT) && GetCurrentCell(&cr, &cc) && cr != 0 && cc != 0) {
        range.SetCells(cr, cc, row, col);
        if (!list->IsEmpty())
            list->SetAt(list->GetTailPosition(), new CGXRange(range));
        else
            list->AddTail(new CGXRange(range));
        changed_selection(&range, FALSE, FALSE);
        return;
    }
    SetCurrentCell(row, col);
    anchor_row_ = row;
    anchor_col_ = col;
    drag_kind_ = CGXRange::cells;
    // Ctrl adds a one-cell range at once and keeps its position for the drag to grow. A plain
    // press only clears the list and leaves drag_pos_ null, so a simple click selects no range.
    if (ctrl && (sel & GX_SELMULTIPLE)) {
        range.SetCells(row, col);
        drag_pos_ = list->AddTail(new CGXRange(range));
        changed_selection(&range, FALSE, FALSE);
    } else if (!list->IsEmpty()) {
        list->DeleteAll();
        changed_selection(nullptr, FALSE, FALSE);
    }
    selecting_ = (sel & GX_SELCELL) != 0;
}

void CGXGridWnd::drag_selection(ROWCOL row, ROWCOL col) {
    if (!selecting_ || row == GX_INVALID || col == GX_INVALID) return;
    // Moves within one cell are dropped, so the list changes and the program is told only when the
    // pointer reaches another cell.
    if (row == drag_row_ && col == drag_col_) return;
    drag_row_ = row;
    drag_col_ = col;
    CGXRange range;
    switch (drag_kind_) {
    case CGXRange::rows: range.SetRows(anchor_row_, std::max<ROWCOL>(row, 1)); break;
    case CGXRange::cols: range.SetCols(anchor_col_, std::max<ROWCOL>(col, 1)); break;
    default:
        // No range is made until the pointer leaves the anchor cell. Once one exists, coming back
        // shrinks it to that single cell.
        if (row == anchor_row_ && col == anchor_col_ && !drag_pos_) return;
        range.SetCells(anchor_row_, anchor_col_, std::max<ROWCOL>(row, 1), std::max<ROWCOL>(col, 1));
        break;
    }
    CGXRangeList* list = GetParam()->GetRangeList();
    // The growing range is replaced in place, which leaves the other ranges of a multiple
    // selection alone.
    if (drag_pos_ && list->GetAt(drag_pos_))
        list->SetAt(drag_pos_, new CGXRange(range));
    else
        drag_pos_ = list->AddTail(new CGXRange(range));
    changed_selection(&range, TRUE, FALSE);
}

void CGXGridWnd::OnLButtonDown(UINT flags, CPoint pt) {
    sync_geometry();
    CloseDropDown();
    SetFocus();
    ROWCOL row, col;
    // Cleared before any early return, so during a border or cell drag no press is on record that
    // a move or release could take for a selection.
    press_row_ = press_col_ = GX_INVALID;
    hit_active_ = false;
    tracking_ = false;
    const int hit = HitTest(pt, &row, &col);
    if (hit == GX_VERTLINE || hit == GX_HORZLINE) {
        // A border drag, when the program lets the size change.
        track_cols_ = hit == GX_VERTLINE;
        track_k_ = track_cols_ ? col : row;
        if (!(track_cols_ ? OnTrackColWidth(col) : OnTrackRowHeight(row))) return;
        const long long size = Zoomed(track_cols_ ? GetColWidth(col) : GetRowHeight(row));
        // The point where the column or row would have size 0. For a column 80 pixels wide pressed
        // at x = 240 it is 160, so the size starts at exactly 80 and does not jump at the first
        // move.
        track_origin_ = static_cast<int>((track_cols_ ? pt.x : pt.y) - size);
        track_pos_ = track_cols_ ? pt.x : pt.y;
        tracking_ = true;
        if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
        return;
    }
    // The fill handle and the outline lie over cells, so they are tried before the press counts as
    // one on a cell. Borders have gone first.
    if (start_cell_drag(pt)) return;
    if (hit != GX_CELLHIT) return;
    press_row_ = row;
    press_col_ = col;
    drag_row_ = row;
    drag_col_ = col;
    // The press stays on record even when the hook refuses it. hit_active_ is then false, and
    // moves and the release are ignored.
    hit_active_ = OnLButtonHitRowCol(row, col, row, col, pt, flags, GX_HITSTART) != FALSE;
    if (hit_active_) select_on_press(row, col, flags);
}

void CGXGridWnd::OnMouseMove(UINT flags, CPoint pt) {
    sync_geometry();
    if (tracking_) {
        const int pos = track_cols_ ? pt.x : pt.y;
        // track_pos_ only takes positions the hook allows, so finish_track can fall back on the
        // last good one.
        if (OnMoveTracking(track_k_, track_size(pos), !track_cols_)) track_pos_ = pos;
        if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
        return;
    }
    if (cell_drag_) {
        move_cell_drag(pt, true);
        return;
    }
    // Scrolls before the row and column are worked out, so they belong to the view as it is after
    // the scroll.
    if (press_row_ != GX_INVALID && selecting_ && IsAutoScroll()) auto_scroll(pt);
    ROWCOL row = CalcRowFromClientY(pt.y), col = CalcColFromClientX(pt.x);
    if (press_row_ != GX_INVALID && selecting_ && IsAutoScroll()) {
        // Past the cells shown, the selection reaches the last line in view.
        if (row == GX_INVALID && pt.y > 0) row = GetLastVisibleRow();
        if (col == GX_INVALID && pt.x > 0) col = GetLastVisibleCol();
    }
    if (row != GX_INVALID && col != GX_INVALID) CoveredTopLeft(row, col);
    // The press is ours until the release (the window has the mouse).
    if (press_row_ != GX_INVALID) {
        if (!hit_active_) return;
        if (!OnLButtonHitRowCol(row, col, press_row_, press_col_, pt, flags, GX_HITMOVE)) return;
        drag_selection(row, col);
        return;
    }
    if (row == GX_INVALID || col == GX_INVALID) {
        // Invalid coordinates give an empty text, which takes down a tip still showing.
        update_tooltip(GX_INVALID, GX_INVALID, pt);
        return;
    }
    OnMouseMoveOver(row, col, flags, pt);
    update_tooltip(row, col, pt);
}

int CGXGridWnd::track_size(int pos) {
    // Turns pixels back into unzoomed size: at a zoom of 150, a pointer 150 pixels past the origin
    // gives 150 * 100 / 150 = 100. A pointer before the origin gives 0. The minimum below holds
    // for columns alone, so a row can be dragged down to 0.
    long long size = std::max<long long>(static_cast<long long>(pos) - track_origin_, 0) * 100 / GetZoom();
    if (track_cols_) size = std::max<long long>(size, GetParam()->GetMinTrackColWidth());
    return static_cast<int>(std::min<long long>(size, 0x7FFFFFF));
}

void CGXGridWnd::finish_track(CPoint pt) {
    tracking_ = false;
    const int pos = track_cols_ ? pt.x : pt.y;
    // The release's size when the hook allows it, else the last allowed.
    const int size =
        OnMoveTracking(track_k_, track_size(pos), !track_cols_) ? track_size(pos) : track_size(track_pos_);
    OnEndTracking(track_k_, size, !track_cols_);
    sync_geometry();
}

void CGXGridWnd::OnLButtonUp(UINT flags, CPoint pt) {
    sync_geometry();
    if (tracking_) {
        finish_track(pt);
        return;
    }
    if (cell_drag_) {
        end_cell_drag(pt, flags);
        return;
    }
    ROWCOL row, col;
    const bool hit = HitTest(pt, &row, &col) == GX_CELLHIT;
    // The press is copied and cleared before any hook runs, so a hook that handles further mouse
    // messages finds no press under way.
    const ROWCOL pr = press_row_, pc = press_col_;
    const bool active = hit_active_;
    press_row_ = press_col_ = GX_INVALID;
    hit_active_ = false;
    selecting_ = false;
    if (pr == GX_INVALID) return;
    // The hook hears of the end even when the release is off the cells, with GX_INVALID for both
    // coordinates. FALSE from it cancels the click.
    if (active &&
        !OnLButtonHitRowCol(hit ? row : GX_INVALID, hit ? col : GX_INVALID, pr, pc, pt, flags, GX_HITEND))
        return;
    // A click needs its release on the cell where it was pressed; ending a drag elsewhere does not
    // set off a control.
    if (!active || !hit || row != pr || col != pc) return;
    // The program's hook first; TRUE lets the cell's control act (header
    // cells only for controls of their own, such as radio buttons).
    if (!OnLButtonClickedRowCol(row, col, flags, pt) || !m_hWnd) return;
    CGXControl* ctl = GetControl(row, col);
    const bool header_look =
        ctl->GetLook() == CGXControl::lookHeader || ctl->GetLook() == CGXControl::lookStatic;
    if ((row >= 1 && col >= 1) || !header_look) ctl->LButtonUp(row, col, flags, pt);
}

void CGXGridWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
    sync_geometry();
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) != GX_CELLHIT) return;
    // The release that follows is a click of its own (check boxes toggle
    // on each click).
    press_row_ = row;
    press_col_ = col;
    hit_active_ = true;
    if (row >= 1 && col >= 1 && !IsCurrentCell(row, col)) SetCurrentCell(row, col);
    // The hook may have destroyed the window, and SetCurrentCell may not have made the cell
    // current, so both are checked before editing starts.
    if (OnLButtonDblClkRowCol(row, col, flags, pt) && row >= 1 && col >= 1 && m_hWnd &&
        IsCurrentCell(row, col))
        StartEditing();
}

void CGXGridWnd::OnRButtonUp(UINT flags, CPoint pt) {
    sync_geometry();
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) == GX_CELLHIT) OnRButtonClickedRowCol(row, col, flags, pt);
}

BOOL CGXGridWnd::OnMouseWheel(UINT, short delta, CPoint) {
    if (!wheel_) return FALSE;
    sync_geometry();
    // A notch of 120 moves three rows, and turning the wheel away from the user (a positive delta)
    // goes toward the top.
    const long long steps = -static_cast<long long>(delta) / 120 * 3;
    // The inner max keeps the upper bound at 0 for a grid with no rows, since std::clamp needs its
    // bounds in order.
    const long long pos =
        std::clamp<long long>(static_cast<long long>(GetScrollRowPos()) + steps, 0,
                              std::max<long long>(static_cast<long long>(GetScrollRowCount()) - 1, 0));
    SetScrollRowPos(static_cast<ROWCOL>(pos));
    sync_geometry();
    return TRUE;
}

// ---- tooltips -----------------------------------------------------------------------------

void CGXGridWnd::EnableGridToolTips(BOOL enable) {
    tooltips_ = enable ? TRUE : FALSE;
    if (!tooltips_ && !tip_text_.IsEmpty()) {
        QToolTip::hideText();
        tip_text_ = "";
    }
}

void CGXGridWnd::update_tooltip(ROWCOL row, ROWCOL col, CPoint pt) {
    if (!tooltips_) return;
    CString text;
    if (row != GX_INVALID && col != GX_INVALID) {
        check_bases();
        text = ComposedStyle(row, col).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT);
    }
    // While the text stays the same the tip is left where it first appeared and does not follow
    // the pointer, even across neighbouring cells that share a text.
    if (text == tip_text_) return;
    tip_text_ = text;
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c) return;
    // The tip is placed 16 pixels below the pointer, converted from canvas to screen coordinates.
    if (text.IsEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(c->mapToGlobal(QPoint(pt.x, pt.y + 16)), mx::to_qstring(text.GetString()), c);
}
