// CGXGridWnd: cells dragged with the mouse. The fill handle (the small
// square at the bottom-right corner of the last selected range) extends
// the range in one direction and fills it; a press on the range's outline
// moves its cells (copies them when Ctrl is down at the release). Each is
// one undo step. Drags past an edge scroll when auto-scroll is on; a move
// that leaves the window becomes an OLE drag when the grid is a source.
#include <algorithm>
#include <cstdlib>

#include "grid/view/gxcanvas.h"
#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

namespace {

constexpr int kHandle = 3;   // half the fill handle's side: its grab area
constexpr int kOutline = 2;  // the outline's grab width on either side of the range's edge
constexpr UINT kFill = 64, kCopyMove = 128, kOleSource = 256;

}  // namespace

// The last selected range of cells, else the current cell's block. Whole
// rows, columns or the table are not dragged.
bool CGXGridWnd::dragged_range(CGXRange& out) const {
    CGXGridWnd* self = const_cast<CGXGridWnd*>(this);
    const CGXRangeList* list = self->GetParam()->GetRangeList();
    if (!list->IsEmpty()) {
        const CGXRange* r = list->GetAt(list->GetTailPosition());
        if (!r || !r->IsValid() || !r->IsCells()) return false;
        out = *r;
    } else {
        ROWCOL row = 0, col = 0;
        if (!GetCurrentCell(&row, &col)) return false;
        out = CGXRange(row, col);
        self->GetCoveredCellsRowCol(row, col, out);
    }
    return out.top >= 1 && out.left >= 1 && out.top <= out.bottom && out.left <= out.right &&
           out.bottom <= GetRowCount() && out.right <= GetColCount();
}

// The range's rectangle in client pixels, when both of its corners show.
bool CGXGridWnd::range_rect(const CGXRange& r, CRect& out) const {
    RECT a{}, b{};
    if (!GetCellRect(r.top, r.left, &a) || !GetCellRect(r.bottom, r.right, &b)) return false;
    out.SetRect(a.left, a.top, b.right, b.bottom);
    return out.Width() > 0 && out.Height() > 0;
}

bool CGXGridWnd::start_cell_drag(CPoint pt) {
    const UINT on = GetImplemented();
    if (!(on & (kFill | kCopyMove))) return false;
    CGXRange src;
    CRect rc;
    if (!dragged_range(src) || !range_rect(src, rc)) return false;
    int kind = 0;
    if ((on & kFill) && std::abs(pt.x - (rc.right - 1)) <= kHandle &&
        std::abs(pt.y - (rc.bottom - 1)) <= kHandle) {
        kind = 1;
    } else if (on & kCopyMove) {
        CRect outer = rc, inner = rc;
        outer.InflateRect(kOutline, kOutline);
        inner.DeflateRect(kOutline + 1, kOutline + 1);
        if (outer.PtInRect(pt) && !inner.PtInRect(pt)) kind = 2;
    }
    if (!kind) return false;
    TransferCurrentCell();
    cell_drag_ = kind;
    drag_source_ = src;
    drag_target_ = src;
    // The cell under the press: the cells move as far as the pointer does
    // from it (a press just outside the range moves nothing by itself).
    const ROWCOL row = CalcRowFromClientY(pt.y), col = CalcColFromClientX(pt.x);
    grab_row_ = row == GX_INVALID || row == 0 ? src.bottom : row;
    grab_col_ = col == GX_INVALID || col == 0 ? src.right : col;
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
    return true;
}

// Scrolls one line toward a point past the cell area's edge (the drag
// goes on over the lines that come into view).
void CGXGridWnd::auto_scroll(CPoint pt) {
    if (!IsAutoScroll()) return;
    CRect client;
    GetClientRect(&client);
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) {
        const QSize area = c->cell_area();
        client.right = client.left + area.width();
        client.bottom = client.top + area.height();
    }
    const ROWCOL row = CalcRowFromClientY(pt.y), col = CalcColFromClientX(pt.x);
    bool moved = false;
    if (pt.y >= client.bottom) {
        const ROWCOL next = GetNextVisibleRow(GetTopRow());
        moved = GetLastVisibleRow() < GetRowCount() && next != GX_INVALID && SetTopRow(next);
    } else if (pt.y < 0 || (row != GX_INVALID && row <= GetFrozenRows())) {
        const ROWCOL prev = GetPrevVisibleRow(GetTopRow());
        moved = prev != GX_INVALID && prev > GetFrozenRows() && SetTopRow(prev);
    }
    if (pt.x >= client.right) {
        const ROWCOL next = GetNextVisibleCol(GetLeftCol());
        moved = (GetLastVisibleCol() < GetColCount() && next != GX_INVALID && SetLeftCol(next)) || moved;
    } else if (pt.x < 0 || (col != GX_INVALID && col <= GetFrozenCols())) {
        const ROWCOL prev = GetPrevVisibleCol(GetLeftCol());
        moved = (prev != GX_INVALID && prev > GetFrozenCols() && SetLeftCol(prev)) || moved;
    }
    if (moved) sync_geometry();
}

void CGXGridWnd::move_cell_drag(CPoint pt, bool may_leave) {
    if (may_leave && cell_drag_ == 2 && (GetImplemented() & kOleSource)) {
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(pt) && drag_out()) {
            if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
            return;
        }
    }
    auto_scroll(pt);
    ROWCOL row = CalcRowFromClientY(pt.y), col = CalcColFromClientX(pt.x);
    // Past the last line shown: the last one; over the headers: the first.
    if (row == GX_INVALID) row = pt.y < 0 ? GetTopRow() : GetLastVisibleRow();
    if (col == GX_INVALID) col = pt.x < 0 ? GetLeftCol() : GetLastVisibleCol();
    row = std::max<ROWCOL>(row, 1);
    col = std::max<ROWCOL>(col, 1);
    const CGXRange& s = drag_source_;
    CGXRange t = s;
    if (cell_drag_ == 1) {
        // The fill goes the way the pointer went furthest beyond the range.
        const ROWCOL down = row > s.bottom ? row - s.bottom : 0, up = row < s.top ? s.top - row : 0;
        const ROWCOL right = col > s.right ? col - s.right : 0, left = col < s.left ? s.left - col : 0;
        const ROWCOL vertical = std::max(down, up), horizontal = std::max(right, left);
        if (vertical && vertical >= horizontal)
            down ? t.bottom = row : t.top = row;
        else if (horizontal)
            right ? t.right = col : t.left = col;
    } else {
        const long long top = static_cast<long long>(s.top) + row - grab_row_;
        const long long lft = static_cast<long long>(s.left) + col - grab_col_;
        t.top = static_cast<ROWCOL>(std::max<long long>(top, 1));
        t.left = static_cast<ROWCOL>(std::max<long long>(lft, 1));
        t.bottom = t.top + (s.bottom - s.top);
        t.right = t.left + (s.right - s.left);
    }
    if (t.top == drag_target_.top && t.left == drag_target_.left && t.bottom == drag_target_.bottom &&
        t.right == drag_target_.right)
        return;
    drag_target_ = t;
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
}

void CGXGridWnd::end_cell_drag(CPoint pt, UINT flags) {
    move_cell_drag(pt, false);
    const int kind = cell_drag_;
    cell_drag_ = 0;
    const CGXRange s = drag_source_, t = drag_target_;
    const bool same = t.top == s.top && t.left == s.left && t.bottom == s.bottom && t.right == s.right;
    BOOL done = FALSE;
    if (!same && kind == 1) {
        fill_step_ = (flags & MK_CONTROL) != 0;
        done = ExcelLikeFillCells(s, t);
        fill_step_ = false;
    } else if (!same && kind == 2) {
        done = (flags & MK_CONTROL) ? CopyCells(s, t.top, t.left) : MoveCells(s, t.top, t.left);
    }
    if (done) {
        // The cells that were filled or dropped are the selection.
        CGXRangeList* list = GetParam()->GetRangeList();
        list->DeleteAll();
        if (kind == 2) SetCurrentCell(t.top, t.left);
        if (t.top != t.bottom || t.left != t.right) {
            list->AddTail(new CGXRange(t));
            changed_selection(&t, FALSE, FALSE);
        } else {
            changed_selection(nullptr, FALSE, FALSE);
        }
    } else if (same && kind == 2) {
        // A press on the outline that went nowhere is a click on the cell.
        ROWCOL row = 0, col = 0;
        if (HitTest(pt, &row, &col) == GX_CELLHIT && row >= 1 && col >= 1 &&
            OnLButtonHitRowCol(row, col, row, col, pt, flags, GX_HITSTART))
            select_on_press(row, col, flags);
        selecting_ = false;
    }
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
}

void GXViewAccess::drag_marks(const CGXGridWnd& g, QRect* handle, QRect* outline) {
    *handle = QRect();
    *outline = QRect();
    CGXRange r;
    CRect rc;
    if (g.cell_drag_) {
        if (g.range_rect(g.drag_target_, rc)) *outline = QRect(rc.left, rc.top, rc.Width(), rc.Height());
        return;
    }
    if ((g.GetImplemented() & kFill) && g.dragged_range(r) && g.range_rect(r, rc))
        *handle = QRect(rc.right - 1 - kHandle, rc.bottom - 1 - kHandle, 2 * kHandle, 2 * kHandle);
}
