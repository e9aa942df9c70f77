// clistctrl: mouse messages turned into qualifier calls, the right-click
// timer, the popup menu, dragging rows to reorder them, and the locked
// header dividers.
#include "core/clistctrl.h"

BEGIN_MESSAGE_MAP(clistctrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &clistctrl::OnBeginDrag)
    ON_NOTIFY_REFLECT(LVN_DELETEALLITEMS, &clistctrl::OnDeleteAllItems)
END_MESSAGE_MAP()

// Emptying the list sends no notice per row: rows hold no resources of
// their own (item data are plain numbers), and a search refills lists of
// many thousand rows.
void clistctrl::OnDeleteAllItems(NMHDR*, LRESULT* result) { *result = TRUE; }

namespace {
// The click callbacks, by the message that raises them.
enum click_kind { kLeftDown, kLeftDouble, kRightDouble };
// Where a row is looked for again when the point hits no row: the report
// view's hit test finds rows in the first column only.
constexpr int kRetryX = 25;
}  // namespace

int clistctrl::modifier(UINT flags) const {
    if ((flags & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0) return 1;
    if ((flags & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0) return 2;
    return 0;
}

clistctrl::hit clistctrl::rowat(CPoint pt, bool retry, bool select) {
    UINT flags = 0;
    hit h{HitTest(pt, &flags), 0};
    h.onimage = h.row >= 0 && (flags & LVHT_ONITEMICON) ? 1 : 0;
    if (!retry) return h;
    lastx_ = pt.x;
    lasty_ = pt.y;
    if (h.row < 0) {
        h.row = HitTest(CPoint(kRetryX, pt.y), &flags);
        lastx_ = kRetryX;
        if (h.row >= 0 && select)
            SetItemState(h.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return h;
}

int clistctrl::clickcallback(int which, UINT flags, CPoint pt) {
    int mod = modifier(flags);
    hit h = rowat(pt, true, true);
    int retried = lastx_ == kRetryX && lastx_ != pt.x ? h.row : -1;
    callargs a;
    fillargs(a, h.row);
    int answer = 0;
    switch (which) {
    case kLeftDown:
        answer = qualifier_->onlbuttondown(owner_, h.row, a.data, a.record, h.onimage, mod, pt.x, pt.y);
        break;
    case kLeftDouble:
        answer = qualifier_->onlbuttondblclk(owner_, h.row, a.data, a.record, h.onimage, mod, pt.x, pt.y);
        break;
    default:
        answer = qualifier_->onrbuttondblclk(owner_, h.row, a.data, a.record, h.onimage, mod, pt.x, pt.y);
        break;
    }
    if (answer == 1 && m_hWnd) showmenu(h.row, pt.x, pt.y);
    return retried;
}

void clistctrl::OnLButtonDown(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    int found;
    {
        CWaitCursor wait;
        found = clickcallback(kLeftDown, flags, pt);
    }
    if (!::IsWindow(self)) return;
    CListCtrl::OnLButtonDown(flags, pt);
    // The list's own press handling deselects every row when the point
    // itself hits none; the row found beside it stays the selected one.
    if (::IsWindow(self) && found >= 0 && found < GetItemCount())
        SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void clistctrl::OnLButtonDblClk(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    clickcallback(kLeftDouble, flags, pt);
    if (::IsWindow(self)) CListCtrl::OnLButtonDblClk(flags, pt);
}

void clistctrl::OnRButtonDblClk(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    clickcallback(kRightDouble, flags, pt);
    if (::IsWindow(self)) CListCtrl::OnRButtonDblClk(flags, pt);
}

// A right press or release: what it found waits for the timer, so a press
// and a release more than 10 ms apart are reported one after the other.
void clistctrl::rightsnapshot(UINT flags, CPoint pt) {
    int mod = modifier(flags);
    hit h = rowat(pt, true, true);
    snapshot_.row = h.row;
    snapshot_.onimage = h.onimage;
    snapshot_.modifier = mod;
    snapshot_.x = pt.x;
    snapshot_.y = pt.y;
    SetTimer(kmenutimer, 10);
}

void clistctrl::OnRButtonDown(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    CListCtrl::OnRButtonDown(flags, pt);
    if (::IsWindow(self)) rightsnapshot(flags, pt);
}

void clistctrl::OnRButtonUp(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    CListCtrl::OnRButtonUp(flags, pt);
    if (::IsWindow(self)) rightsnapshot(flags, pt);
}

void clistctrl::OnTimer(UINT_PTR id) {
    HWND self = m_hWnd;
    CListCtrl::OnTimer(id);
    if (id != kmenutimer || !::IsWindow(self)) return;
    // The timer goes first: the callback or the menu may run a loop of
    // their own, in which a live timer would call again and again.
    KillTimer(kmenutimer);
    auto s = snapshot_;
    callargs a;
    fillargs(a, s.row);
    if (qualifier_->ontimer(owner_, s.row, a.data, a.record, s.onimage, s.modifier, s.x, s.y) == 1 &&
        ::IsWindow(self))
        showmenu(s.row, s.x, s.y);
}

void clistctrl::OnMouseMove(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    hit h = rowat(pt, true, false);
    callargs a;
    fillargs(a, h.row);
    qualifier_->onmousemove(owner_, h.row, a.data, a.record, h.onimage, pt.x, pt.y);
    if (!::IsWindow(self)) return;
    if (dragging_) {
        if (dragimage_) CImageList::DragMove(pt);
        droptarget_ = h.row;
    }
    CListCtrl::OnMouseMove(flags, pt);
}

// ---- the popup menu --------------------------------------------------------

int clistctrl::showmenu(int row, int x, int y) {
    callargs a;
    fillargs(a, row);
    int id = 0;
    char name[kmenunamesize] = "";
    char* named = name;
    qualifier_->getcontextmenu(owner_, row, a.data, a.record, &id, &named, x, y, -1);
    CMenu menu;
    if (id > 0) {
        if (!menu.LoadMenu(static_cast<UINT>(id))) return -1;
    } else if (named && *named) {
        if (!menu.LoadMenu(named)) return -1;
    } else {
        return -1;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !m_hWnd) return -1;
    lastx_ = x;
    lasty_ = y;
    CPoint at(x, y);
    ClientToScreen(&at);
    CWnd* target = owner_ ? owner_->GetParent() : nullptr;
    if (!target) target = owner_ ? owner_ : GetParent();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x + 5, at.y + 5, target);
    return 0;
}

// ---- dragging rows -----------------------------------------------------------

void clistctrl::OnBeginDrag(NMHDR* nm, LRESULT* result) {
    *result = 0;
    if (dragging_) return;
    auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    CPoint pt(lv->ptAction);
    int source = HitTest(pt);
    if (source < 0) return;
    dragsource_ = source;
    droptarget_ = -1;
    dragging_ = 1;
    HWND self = m_hWnd;
    callargs a;
    fillargs(a, source);
    int answer = qualifier_->onbegindrag(owner_, source, a.data, a.record, 1, pt.x, pt.y);
    if (!::IsWindow(self)) return;
    if (answer != 0) {
        dragsource_ = droptarget_ = -1;
        dragging_ = 0;
        return;
    }
    if (!hassmallimages()) return;  // a drag without image or capture
    POINT origin{};
    dragimage_ = CreateDragImage(source, &origin);
    if (!dragimage_) return;
    dragimage_->DragShowNolock(TRUE);
    dragimage_->SetDragCursorImage(0, CPoint(0, 0));
    dragimage_->BeginDrag(0, CPoint(0, 0));
    CImageList::DragMove(pt);
    CImageList::DragEnter(this, pt);
    ShowCursor(FALSE);
    cursorhidden_ = true;
    SetCapture();
}

void clistctrl::enddrag() {
    if (dragimage_) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        delete dragimage_;
        dragimage_ = nullptr;
    }
    if (cursorhidden_) {
        ShowCursor(TRUE);
        cursorhidden_ = false;
        ReleaseCapture();
    }
    dragging_ = 0;
}

void clistctrl::OnLButtonUp(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    if (dragging_) {
        enddrag();
        int source = dragsource_, target = droptarget_;
        dragsource_ = droptarget_ = -1;
        if (target == -1 || target == source) {
            MessageBeep(MB_OK);
        } else {
            callargs a;
            fillargs(a, target);
            if (qualifier_->onlbuttonup(owner_, target, a.data, a.record, 1, pt.x, pt.y) == 0 &&
                ::IsWindow(self))
                moverow(source, target);
        }
    }
    if (::IsWindow(self)) CListCtrl::OnLButtonUp(flags, pt);
}

// ---- locked columns ------------------------------------------------------------

BOOL clistctrl::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHEADERA*>(lp);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (nm && header && nm->hdr.hwndFrom == header->m_hWnd) {
        UINT code = nm->hdr.code;
        if (code == HDN_BEGINTRACKA || code == HDN_BEGINTRACKW || code == HDN_DIVIDERDBLCLICKA ||
            code == HDN_DIVIDERDBLCLICKW) {
            HDITEMA hd{};
            hd.mask = HDI_LPARAM;
            if (header->GetItem(nm->iItem, &hd) && hd.lParam == 1) {
                *result = TRUE;
                return TRUE;
            }
        }
    }
    return CListCtrl::OnNotify(wp, lp, result);
}
