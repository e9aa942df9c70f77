// CGXGridWnd: keys, scrolling by message and the window cells.
#include <QToolTip>

#include <algorithm>
#include <cstdio>

#include "grid/view/gxcanvas.h"
#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

#ifndef VK_F4
#define VK_F4 0x73
#endif

// ---- scroll bars and window cells -----------------------------------------------------

void CGXGridWnd::SetScrollBarMode(int bar, int mode) {
    // Any value other than off or always is stored as automatic. SB_BOTH passes both tests below,
    // so slot 0 (horizontal) and slot 1 (vertical) are set together.
    if (mode != GX_SCROLLBAR_OFF && mode != GX_SCROLLBAR_ALWAYS) mode = GX_SCROLLBAR_AUTOMATIC;
    if (bar == SB_HORZ || bar == SB_BOTH) bar_mode_[0] = mode;
    if (bar == SB_VERT || bar == SB_BOTH) bar_mode_[1] = mode;
    sync_geometry();
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
}

// Returns a fresh list without duplicates: the window cells among the registered controls first,
// then those shown at the last wrappers_seen pass that are not registered. The pointers are
// borrowed, and the caller must not delete them.
std::vector<CGXWndWrapper*> CGXGridWnd::wrappers() const {
    std::vector<CGXWndWrapper*> out;
    for (const auto& [id, reg] : controls_)
        if (auto* w = dynamic_cast<CGXWndWrapper*>(reg.ctl)) out.push_back(w);
    for (CGXWndWrapper* w : shown_wrappers_)
        if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    return out;
}

// Removes the wrapper from the shown and clipped sets without deleting it. Its entries in
// controls_ stay and only lose their owned mark.
void CGXGridWnd::ForgetWrapper(CGXWndWrapper* wrapper) {
    shown_wrappers_.erase(std::remove(shown_wrappers_.begin(), shown_wrappers_.end(), wrapper),
                          shown_wrappers_.end());
    clipped_wrappers_.erase(wrapper);
    for (auto& [id, reg] : controls_)
        if (reg.ctl == wrapper) reg.owned = false;
}

// Runs the base check once, ahead of the composed() calls. update_tooltip makes the same check
// before it asks for a style.
void GXViewAccess::begin(const CGXGridWnd& g) { g.check_bases(); }
const CGXStyle& GXViewAccess::composed(const CGXGridWnd& g, ROWCOL r, ROWCOL c) {
    return g.ComposedStyle(r, c);
}

// The row test comes first, so the corner cell, which is in both a header row and a header column,
// gets the column header style. Null means the cell has no header style under it.
const CGXStyle* GXViewAccess::header_base(const CGXGridWnd& g, ROWCOL r, ROWCOL c) {
    CGXStylesMap* map = const_cast<CGXGridWnd&>(g).GetStylesMap();
    if (g.IsHeaderRow(r)) return &map->ColHeaderStyle();
    if (g.IsHeaderCol(c)) return &map->RowHeaderStyle();
    return nullptr;
}
CString GXViewAccess::shown(const CGXGridWnd& g, ROWCOL r, ROWCOL c, const CGXStyle& s) {
    return g.ShownText(r, c, s);
}
long long GXViewAccess::zoomed(const CGXGridWnd& g, long long px) { return g.Zoomed(px); }
void GXViewAccess::collect(const CGXGridWnd& g, ROWCOL r0, ROWCOL r1, ROWCOL c0, ROWCOL c1,
                           std::vector<CGXRange>* out) {
    g.CollectCovered(r0, r1, c0, c1, out);
}

void GXViewAccess::wrappers_seen(CGXGridWnd& g, std::vector<wrapper_seen>& seen) {
    // Each window cell's window lies over its cell while the cell shows. A
    // block seen in two panes places its window where more of it shows.
    auto shown_area = [](const wrapper_seen& s) {
        // Rectangles that do not meet give an empty intersection and so an area of 0, which the
        // loop below takes as not shown. The product is 64-bit so that large cells cannot overflow
        // it.
        const QRect v = s.rect.intersected(s.pane);
        return static_cast<long long>(v.width()) * v.height();
    };
    // wrappers() still holds what the previous pass showed, so a window whose cell has scrolled
    // out of view is visited here too and gets hidden. This is why shown_wrappers_ is replaced
    // only at the end.
    std::vector<CGXWndWrapper*> all = g.wrappers();
    for (const wrapper_seen& s : seen)
        if (std::find(all.begin(), all.end(), s.wrapper) == all.end()) all.push_back(s.wrapper);
    for (CGXWndWrapper* w : all) {
        CWnd* wnd = w->GetWnd();
        if (!wnd || !wnd->m_hWnd) continue;
        // The comparison is strict, so when two panes show equal areas the first one in seen wins.
        const wrapper_seen* best = nullptr;
        for (const wrapper_seen& s : seen)
            if (s.wrapper == w && (!best || shown_area(s) > shown_area(*best))) best = &s;
        if (!best || shown_area(*best) == 0) {
            if (wnd->IsWindowVisible()) wnd->ShowWindow(SW_HIDE);
            continue;
        }
        const QRect& r = best->rect;
        // The window's place is turned into grid client coordinates and compared first, so a
        // window already in place is not moved again on each pass.
        CRect now;
        wnd->GetWindowRect(&now);
        g.ScreenToClient(&now);
        if (now.left != r.left() || now.top != r.top() || now.Width() != r.width() ||
            now.Height() != r.height())
            wnd->MoveWindow(r.left(), r.top(), r.width(), r.height(), FALSE);
        // The part outside the pane is cut off (in the window's own
        // coordinates); a window wholly inside shows whole.
        if (best->pane.contains(r)) {
            // erase returns 1 only for a window that was clipped before, so the region is reset
            // once, when the window becomes wholly visible again, and not on every pass.
            if (g.clipped_wrappers_.erase(w)) wnd->SetWindowRgn(nullptr, TRUE);
        } else {
            // For a cell at (100, 50) of 80 by 20 in a pane whose left edge is 130, the visible
            // part starts 30 pixels in, and the region is (30, 0) to (80, 20). The system owns the
            // region after SetWindowRgn, so it must not be deleted here.
            const QRect keep = r.intersected(best->pane).translated(-r.topLeft());
            wnd->SetWindowRgn(CreateRectRgn(keep.left(), keep.top(), keep.left() + keep.width(),
                                            keep.top() + keep.height()),
                              TRUE);
            g.clipped_wrappers_.insert(w);
        }
        if (!wnd->IsWindowVisible()) wnd->ShowWindow(SW_SHOW);
    }
    // Remembers this pass's windows, each once, for the next pass to hide if their cells are gone.
    g.shown_wrappers_.clear();
    for (const wrapper_seen& s : seen)
        if (std::find(g.shown_wrappers_.begin(), g.shown_wrappers_.end(), s.wrapper) ==
            g.shown_wrappers_.end())
            g.shown_wrappers_.push_back(s.wrapper);
}

void CGXGridWnd::on_scroll(UINT msg, UINT code) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    const bool vert = msg == WM_VSCROLL;
    // Where the user put the bar (an arrow, the trough, the thumb), read
    // before the bars are set again from the grid's place.
    const int thumb = c ? (vert ? c->vbar->value() : c->hbar->value()) : 0;
    sync_geometry();
    if (code == SB_ENDSCROLL) {
        // The thumb's drag is over: its tip goes.
        if (!scroll_tip_.IsEmpty()) QToolTip::hideText();
        scroll_tip_ = "";
        return;
    }
    const ROWCOL count = vert ? GetScrollRowCount() : GetScrollColCount();
    // With no lines to scroll, the clamp below would get an upper bound of -1, under its lower
    // bound of 0, which std::clamp does not allow.
    if (count == 0) return;
    const long long pos = vert ? GetScrollRowPos() : GetScrollColPos();
    const long long page = vert ? GetScrollRowPage() : GetScrollColPage();
    // The target is signed and 64-bit so it may go below 0 before it is clamped: from position 3
    // with a page of 10, a page up gives -7, which becomes 0. In ROWCOL it would wrap to a huge
    // row.
    long long to = pos;
    switch (code) {
    case SB_LINEUP: to = pos - 1; break;
    case SB_LINEDOWN: to = pos + 1; break;
    case SB_PAGEUP: to = pos - page; break;
    case SB_PAGEDOWN: to = pos + page; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = count - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Without a canvas there is no bar to read, and the grid stays at its present position.
        if (c) to = thumb;
        break;
    default: return;
    }
    to = std::clamp<long long>(to, 0, static_cast<long long>(count) - 1);
    if (vert)
        SetScrollRowPos(static_cast<ROWCOL>(to));
    else
        SetScrollColPos(static_cast<ROWCOL>(to));
    sync_geometry();
    if (vert && code == SB_THUMBTRACK && IsScrollTips() && c) {
        // While the thumb is dragged, the row it brings to the top.
        char text[32];
        std::snprintf(text, sizeof text, "Row %u", static_cast<unsigned>(GetTopRow()));
        // Kept so that SB_ENDSCROLL hides a tip only when a thumb drag has put one up.
        scroll_tip_ = text;
        const QPoint at = c->vbar->mapToGlobal(QPoint(-8, c->vbar->height() / 2));
        QToolTip::showText(at, QString::fromLatin1(text), c);
    }
}

LRESULT CGXGridWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
        // The window cells see a scroll message before the grid does, and the first that takes it
        // ends the handling with its own result. The loop runs over a copy, so a change to
        // shown_wrappers_ or controls_ during a call does not disturb the iteration.
        for (CGXWndWrapper* w : wrappers()) {
            LRESULT result = 0;
            if (w->OnGridWindowProc(msg, wp, lp, result)) return result;
        }
        on_scroll(msg, LOWORD(wp));
        return 0;
    }
    if (msg == WM_GETDLGCODE) {
        // While its list is open, Enter (pick) and Escape (close) are the
        // list's own: the dialog around the grid presses none of its buttons.
        const auto* key = reinterpret_cast<const MSG*>(lp);
        // lp carries the message being asked about and may be null, so it is tested before it is
        // read.
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE) &&
            IsDropDownOpen())
            return DLGC_WANTMESSAGE;
    }
    return CWnd::WindowProc(msg, wp, lp);
}

// ---- keys ------------------------------------------------------------------------------

void CGXGridWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    if (!ProcessKeys(this, WM_KEYDOWN, vk, repeat, flags)) Default();
}

void CGXGridWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (!ProcessKeys(this, WM_CHAR, ch, repeat, flags)) Default();
}

// The default hook takes no key. An override that returns TRUE ends ProcessKeys before the cell's
// control or the grid's own keys are reached.
BOOL CGXGridWnd::OnGridKeyDown(UINT, UINT, UINT) { return FALSE; }

// Moves one corner of a range whose other corner is the current cell, which itself stays put.
// key_row_ and key_col_ hold the moving corner between calls: from current cell (5, 2), two
// Shift+Down presses over visible rows take key_row_ to 7 and select rows 5 to 7 of column 2.
void CGXGridWnd::extend_by_key(int direction) {
    ROWCOL cr, cc;
    if (!GetCurrentCell(&cr, &cc) || cr == 0 || cc == 0) return;
    CGXRangeList* list = GetParam()->GetRangeList();
    // Starts again at the current cell when nothing is selected or when a plain move has reset the
    // corner. Otherwise the extension goes on from where the last one stopped.
    if (list->IsEmpty() || key_row_ == GX_INVALID) {
        key_row_ = cr;
        key_col_ = cc;
    }
    switch (direction) {
    case GX_UP:
        // Hidden rows are skipped, and row 0 is refused so that the range never grows into the
        // header. At the edge the corner stays where it is.
        if (ROWCOL k = GetPrevVisibleRow(key_row_); k != GX_INVALID && k >= 1) key_row_ = k;
        break;
    case GX_DOWN:
        if (ROWCOL k = GetNextVisibleRow(key_row_); k != GX_INVALID) key_row_ = k;
        break;
    case GX_LEFT:
        if (ROWCOL k = GetPrevVisibleCol(key_col_); k != GX_INVALID && k >= 1) key_col_ = k;
        break;
    case GX_RIGHT:
        if (ROWCOL k = GetNextVisibleCol(key_col_); k != GX_INVALID) key_col_ = k;
        break;
    default: break;
    }
    CGXRange range(cr, cc, key_row_, key_col_);
    // Only the last range is replaced, so ranges added earlier with Ctrl stay selected.
    if (list->IsEmpty())
        list->AddTail(new CGXRange(range));
    else
        list->SetAt(list->GetTailPosition(), new CGXRange(range));
    ScrollCellInView(key_row_, key_col_);
    changed_selection(&range, FALSE, TRUE);
}

// Offers the key in a fixed order: the open list, a running long operation, the program's hook,
// the current cell's control, and last the grid's own keys. TRUE means the key is used up; on
// FALSE, OnKeyDown and OnChar pass it to Default.
BOOL CGXGridWnd::ProcessKeys(CWnd*, UINT message, UINT ch, UINT repeat, UINT flags) {
    sync_geometry();
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    // While the list shows, every key press ends here, including those it has no use for, so an
    // arrow cannot move the current cell under it.
    if (message == WM_KEYDOWN && c && !c->list->isHidden()) {
        const int n = c->list->count();
        switch (ch) {
        // Clamped at both ends, so the choice does not wrap around. With no row chosen (-1), Up
        // and Down both go to row 0 of a filled list.
        case VK_UP: c->list->setCurrentRow(std::max(c->list->currentRow() - 1, 0)); return TRUE;
        case VK_DOWN: c->list->setCurrentRow(std::min(c->list->currentRow() + 1, n - 1)); return TRUE;
        case VK_RETURN: PickDropDown(c->list->currentRow()); return TRUE;
        case VK_ESCAPE: CloseDropDown(); return TRUE;
        default: return TRUE;
        }
    }
    // Comes before the hook and the control, so neither can keep Escape from cancelling the
    // operation.
    if (message == WM_KEYDOWN && ch == VK_ESCAPE && CGXLongOperation::IsRunning()) {
        CGXLongOperation::Cancel();
        return TRUE;
    }
    if (message == WM_KEYDOWN && OnGridKeyDown(ch, repeat, flags)) return TRUE;
    ROWCOL row, col;
    const bool has_cur = GetCurrentCell(&row, &col);
    // row and col are used only when has_cur is true, here and in the cases below.
    if (has_cur && GetControl(row, col)->KeyPressed(message, ch, repeat, flags)) return TRUE;
    if (message == WM_KEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        // A repeat count of 0 still makes one move.
        const UINT n = std::max<UINT>(repeat, 1);
        const bool by_keys = (GetParam()->GetEnableSelection() & GX_SELKEYBOARD) != 0;
        // Tested before the plain arrows, so Shift wins over Ctrl here. When keyboard selection is
        // off, a shifted arrow falls through and moves the current cell.
        if (shift && by_keys && (ch == VK_UP || ch == VK_DOWN || ch == VK_LEFT || ch == VK_RIGHT)) {
            extend_by_key(ch == VK_UP ? GX_UP : ch == VK_DOWN ? GX_DOWN : ch == VK_LEFT ? GX_LEFT : GX_RIGHT);
            return TRUE;
        }
        // A plain move drops the extension's corner, so the next Shift+arrow starts from the new
        // current cell.
        auto move = [&](int direction, UINT count) {
            key_row_ = key_col_ = GX_INVALID;
            MoveCurrentCell(direction, count);
        };
        switch (ch) {
        case VK_UP: move(ctrl ? GX_TOP : GX_UP, n); return TRUE;
        case VK_DOWN: move(ctrl ? GX_BOTTOM : GX_DOWN, n); return TRUE;
        case VK_LEFT: move(GX_LEFT, n); return TRUE;
        case VK_RIGHT: move(GX_RIGHT, n); return TRUE;
        case VK_HOME: move(ctrl ? GX_TOPLEFT : GX_MOSTLEFT, 1); return TRUE;
        case VK_END: move(ctrl ? GX_BOTTOMRIGHT : GX_MOSTRIGHT, 1); return TRUE;
        case VK_PRIOR: move(GX_PGUP, 1); return TRUE;
        case VK_NEXT: move(GX_PGDOWN, 1); return TRUE;
        // With no current cell, or when editing does not start, the key counts as unused and goes
        // on to Default.
        case VK_F2: return has_cur && StartEditing();
        case VK_RETURN: return has_cur && MoveByEnterKey();
        case VK_F4:
            return has_cur && GetControl(row, col)->GetLook() == CGXControl::lookDropDown &&
                   OpenDropDown(row, col);
        case VK_DELETE:
            // Shift+Delete cuts; Delete in every other combination, with Ctrl too, clears the
            // selected cells.
            if (shift && !ctrl) {
                Cut();
                return TRUE;
            }
            DeleteSelectedCells();
            return TRUE;
        case VK_INSERT:
            // Ctrl+Insert copies and Shift+Insert pastes. With both or neither held, the key is
            // left unused.
            if (ctrl && !shift)
                Copy();
            else if (shift && !ctrl)
                Paste();
            else
                return FALSE;
            return TRUE;
        // Letter keys arrive as virtual-key codes, equal to the capital letters whatever the state
        // of Shift. Without Ctrl they return FALSE, and the typed letter is handled when its
        // WM_CHAR comes.
        case 'C':
            if (!ctrl) return FALSE;
            Copy();
            return TRUE;
        case 'X':
            if (!ctrl) return FALSE;
            Cut();
            return TRUE;
        case 'V':
            if (!ctrl) return FALSE;
            Paste();
            return TRUE;
        case 'Z':
            if (!ctrl || !GetParam()->IsEnableUndo()) return FALSE;
            Undo();
            return TRUE;
        case 'Y':
        case 'R':
            if (!ctrl || !GetParam()->IsEnableUndo()) return FALSE;
            Redo();
            return TRUE;
        case VK_SPACE:
            if (has_cur && (GetControl(row, col)->GetLook() == CGXControl::lookCheckBox)) {
                // Toggles through the same LButtonUp call that a mouse click ends in. There is no
                // pointer position, so the point is (0, 0).
                GetControl(row, col)->LButtonUp(row, col, 0, CPoint(0, 0));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
        }
    }
    // Only printable characters start an edit. Ctrl combinations arrive as codes below 32, such as
    // 3 for Ctrl+C, and must not open the editor after the key itself was handled.
    if (message == WM_CHAR && has_cur && ch >= 32 && ch != 127) {
        const CGXControl::Look look = GetControl(row, col)->GetLook();
        if (look == CGXControl::lookCheckBox) return TRUE;  // Space was handled as a key
        char text[2] = {static_cast<char>(ch), 0};
        return StartEditing(text);
    }
    return FALSE;
}

BOOL CGXGridWnd::MoveByEnterKey() {
    // Indexed by the Enter key action: 1 is down, 2 left, 3 right and 4 up. Slot 0 only fills the
    // place of "no move", which returns before the table is read.
    static const int kDirections[] = {0, GX_DOWN, GX_LEFT, GX_RIGHT, GX_UP};
    const UINT action = GetParam()->GetEnterKeyAction();
    if (action == 0 || action > 4) return FALSE;
    // Enter moves the current cell like an arrow key, so it resets the extension's corner as well.
    key_row_ = key_col_ = GX_INVALID;
    return MoveCurrentCell(kDirections[action]);
}

BOOL CGXGridWnd::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }
