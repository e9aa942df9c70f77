// cgrpdlg: drag and drop. Products leave the product tree or the flat list
// as an OLE drag of "%ld|0" (the product-tree item) under the registered
// products format and land in a group of the user group tree through the
// dialog's drop target; members and groups move or copy between groups by
// a mouse drag inside the group tree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/selcmds.h"
#include "groupq/grpdlg.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/screen.h"

namespace {

// The scroll codes of WM_VSCROLL and WM_HSCROLL.
constexpr WPARAM klineup = 0, klinedown = 1, klineleft = 0, klineright = 1;

// Clears the caller's own pointer, so a second call returns at once and the drag handlers, which
// test that pointer, stop touching the image.
void enddrag(CImageList*& image) {
    if (!image) return;
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    delete image;
    image = nullptr;
}

}  // namespace

// ---- the product tree and list as drag sources --------------------------------------------------

cgrpdlg::ctcb::~ctcb() = default;
cgrpdlg::clcb::~clcb() = default;
cgrpdlg::coledroptarget::~coledroptarget() = default;

// The call returns only when the OLE drag is over, because DoDragDrop runs its own mouse loop
// until the button is released or the drag is cancelled.
int cgrpdlg::ctcb::begindrag(void*, HTREEITEM item, data_t, const char*, int, int, int) {
    dlg_->dragproduct(item);
    return 1;  // the product tree never moves its items
}

int cgrpdlg::ctcb::drop(void*, HTREEITEM, data_t, const char*, int, int, int) { return 1; }

int cgrpdlg::clcb::onbegindrag(CWnd*, int row, clistctrl::data_t data, const char*, int, int, int) {
    // A negative row has no item behind it, so no drag starts.
    if (row < 0) return 1;
    // The row's data holds the product-tree handle, so a drag from the flat list carries the same
    // payload as one from the tree.
    dlg_->dragproduct(selcmds::toitem(data));
    return 1;
}

int cgrpdlg::clcb::onlbuttonup(CWnd*, int, clistctrl::data_t, const char*, int, int, int) { return 1; }

// Packs the item's handle as text into a global block, shows the item's drag image and runs the
// OLE drag to its end. The drop itself is handled by coledroptarget while this call is still
// waiting.
DROPEFFECT cgrpdlg::dragproduct(HTREEITEM product) {
    if (!product || !picker.tree.GetSafeHwnd()) return DROPEFFECT_NONE;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kpayloadsize);
    if (!block) return DROPEFFECT_NONE;
    if (auto* p = static_cast<char*>(::GlobalLock(block))) {
        std::snprintf(p, kpayloadsize, "%ld|0", static_cast<long>(reinterpret_cast<std::intptr_t>(product)));
        ::GlobalUnlock(block);
    }
    picker.tree.SelectItem(product);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    dragimage = picker.tree.CreateDragImage(product);
    if (dragimage) {
        dragimage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, pt);
    }
    COleDataSource source;
    // The data source takes over the block here, which is why it is not freed below.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(clipformat), block);
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY);
    // After a drop on the group tree OnDrop has already ended the image and this does nothing.
    // After a cancel or a drop elsewhere this is the call that releases it.
    enddrag(dragimage);
    return effect;
}

// ---- the drop target ----------------------------------------------------------------------------

DROPEFFECT cgrpdlg::coledroptarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD key_state,
                                                CPoint point) {
    if (dlg_->dragimage) CImageList::DragEnter(wnd, point);
    // The entry point gets the same format and position test as every later move.
    return OnDragOver(wnd, data, key_state, point);
}

DROPEFFECT cgrpdlg::coledroptarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD, CPoint point) {
    ctreectrl& groups = dlg_->groups;
    if (!data || !groups.GetSafeHwnd() || !data->IsDataAvailable(static_cast<CLIPFORMAT>(dlg_->clipformat)))
        return DROPEFFECT_NONE;
    // The point arrives in wnd's client coordinates, while the tree's rectangle is in screen
    // coordinates. The drag image below keeps using the unconverted point.
    CPoint screen = point;
    wnd->ClientToScreen(&screen);
    CRect r;
    groups.GetWindowRect(&r);
    if (!r.PtInRect(screen)) return DROPEFFECT_NONE;
    if (dlg_->dragimage) CImageList::DragMove(point);
    CPoint local = screen;
    groups.ScreenToClient(&local);
    // Over empty space the last highlighted item stays highlighted, and adddropped reads that
    // highlight as its target.
    if (HTREEITEM hit = groups.HitTest(local)) groups.SelectDropTarget(hit);
    dlg_->autoscroll(screen);
    return DROPEFFECT_COPY;
}

BOOL cgrpdlg::coledroptarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) {
    char payload[kpayloadsize + 1] = "";
    if (HGLOBAL block = data ? data->GetGlobalData(static_cast<CLIPFORMAT>(dlg_->clipformat)) : nullptr) {
        if (const auto* p = static_cast<const char*>(::GlobalLock(block))) {
            // GlobalSize may report more than was asked for, so the copy is capped at
            // kpayloadsize. The buffer's extra byte takes the terminator.
            const std::size_t n = std::min<std::size_t>(::GlobalSize(block), kpayloadsize);
            std::memcpy(payload, p, n);
            payload[n] = 0;
            ::GlobalUnlock(block);
        }
        ::GlobalFree(block);
    }
    // Must run before the highlight is cleared, since the highlight names the group.
    dlg_->adddropped(payload);
    dlg_->groups.SelectDropTarget(nullptr);
    dlg_->groups.Invalidate();
    enddrag(dlg_->dragimage);
    return TRUE;
}

void cgrpdlg::coledroptarget::OnDragLeave(CWnd* wnd) {
    // The image is only unlocked from the window, not destroyed, so OnDragEnter can show it again
    // if the mouse comes back.
    if (dlg_->dragimage) CImageList::DragLeave(wnd);
}

// Adds the product named by the payload to a group. The target is the highlighted item, else the
// selected one, else the first in the tree. Returns -1 when payload, group or product can't be
// resolved, and 0 otherwise, even if canaddproduct refused the product.
int cgrpdlg::adddropped(const char* payload) {
    const std::vector<std::string> f = groupq::splitlist(payload ? payload : "", '|', 3);
    if (f.size() != 2) return -1;
    HTREEITEM target = groups.GetDropHilightItem();
    if (!target) target = groups.GetSelectedItem();
    if (!target) target = groups.GetRootItem();
    // A drop on a member counts as a drop on its group.
    target = grouproot(target);
    if (!target) return -1;
    const long long n = std::strtoll(f[0].c_str(), nullptr, 10);
    // Only an item of this dialog's product tree is taken.
    HTREEITEM product = nullptr;
    // The number is only compared with the handles in the tree, never used as a pointer itself.
    // "4660|0" gives 4660, which must equal an existing item's handle.
    if (n != 0)
        for (HTREEITEM h = picker.tree.GetRootItem(); h && !product; h = picker.tree.nextitem(h))
            if (reinterpret_cast<std::intptr_t>(h) == static_cast<std::intptr_t>(n)) product = h;
    if (!product) return -1;
    char text[ctreectrl::ktextsize] = "";
    picker.tree.getitemtext(text, product);
    if (canaddproduct(target, text, 1)) addmember(target, product);
    groups.SelectItem(target);
    return 0;
}

// Copies one member, or all members of a group, into another group. Returns the number added, or
// -1 for a null argument. The originals stay; removing them is left to groupdragend.
int cgrpdlg::copyitems(HTREEITEM item, HTREEITEM group) {
    if (!item || !group) return -1;
    std::vector<HTREEITEM> members;
    if (groups.GetParentItem(item)) {
        members.push_back(item);
    } else {
        // The members are gathered before anything is inserted, so the walk doesn't depend on the
        // tree changing under it.
        for (HTREEITEM c = groups.GetChildItem(item); c; c = groups.GetNextSiblingItem(c))
            members.push_back(c);
    }
    int added = 0;
    for (HTREEITEM m : members) {
        char text[ctreectrl::ktextsize] = "";
        groups.getitemtext(text, m);
        // A refused member is reported and skipped while the rest go on: three members with one
        // refused return 2.
        if (!canaddproduct(group, text, 1)) continue;
        // The copy keeps the original's product-tree handle, so both refer to the same product.
        groups.insertitem(-1, group, selcmds::todata(productof(m)), text, 2, 2);
        ++added;
    }
    if (added) groupschanged();
    return added;
}

// Scrolls one line per call while the pointer is within kscrollmargin of an edge or beyond it.
// With the client area from y 100 to 300, y 290 scrolls down and y 110 up. The horizontal test is
// separate, so a corner scrolls both ways.
void cgrpdlg::autoscroll(CPoint screen) {
    if (!groups.GetSafeHwnd()) return;
    CRect r;
    groups.GetClientRect(&r);
    groups.ClientToScreen(&r);
    bool scrolled = false;
    if (screen.y >= r.bottom - kscrollmargin) {
        groups.SendMessage(WM_VSCROLL, klinedown, 0);
        scrolled = true;
    } else if (screen.y <= r.top + kscrollmargin) {
        groups.SendMessage(WM_VSCROLL, klineup, 0);
        scrolled = true;
    }
    if (screen.x <= r.left + kscrollmargin) {
        groups.SendMessage(WM_HSCROLL, klineleft, 0);
        scrolled = true;
    } else if (screen.x >= r.right - kscrollmargin) {
        groups.SendMessage(WM_HSCROLL, klineright, 0);
        scrolled = true;
    }
    if (scrolled) groups.Invalidate();
}

// ---- moves inside the group tree ----------------------------------------------------------------

void cgrpdlg::begingroupdrag(HTREEITEM item, int ctrl) {
    dragitem = item;
    if (!item) return;
    dragging = 1;
    dragctrl = ctrl ? 1 : 0;
    // Without a later mouse move this stays null, and the release then counts as no drop.
    dropitem = nullptr;
    groups.SelectItem(item);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    dragimage = groups.CreateDragImage(item);
    if (dragimage) {
        dragimage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, pt);
    }
    // With the capture, mouse moves and the release reach the dialog even over the tree or outside
    // the window.
    SetCapture();
}

void cgrpdlg::groupdragmove(CPoint client) {
    if (!dragging) return;
    CPoint screen = client;
    ClientToScreen(&screen);
    CPoint local = screen;
    groups.ScreenToClient(&local);
    // Unlike the OLE drag, empty space clears both the target and the highlight.
    dropitem = groups.HitTest(local);
    groups.SelectDropTarget(dropitem);
    CRect r;
    groups.GetWindowRect(&r);
    if (r.PtInRect(screen)) {
        if (dragimage) {
            // Undoes the hiding done when the pointer was outside the tree.
            CImageList::DragShowNolock(TRUE);
            CImageList::DragMove(client);
        }
        autoscroll(screen);
        ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(dragctrl ? kcopycursor : kmovecursor)));
    } else {
        if (dragimage) CImageList::DragShowNolock(FALSE);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
}

void cgrpdlg::groupdragend() {
    if (!dragging) return;
    dragging = 0;
    enddrag(dragimage);
    ReleaseCapture();
    groups.SelectDropTarget(nullptr);
    HTREEITEM target = grouproot(dropitem), source = grouproot(dragitem);
    // Both ends are compared by group, so dropping a member on a sibling, or on its own group,
    // only beeps.
    if (dragitem && dropitem && dragitem != dropitem && target != source) {
        // The copy comes first because it reads the dragged item and its children, which the
        // delete below removes.
        copyitems(dragitem, target);
        if (dragctrl) {
            groups.deleteitem(dragitem);
            groupschanged();
        }
        // The drop item belongs to a different group from the dragged one, so the delete can't
        // have removed it.
        groups.SelectItem(dropitem);
    } else {
        MessageBeep(MB_OK);
    }
    dragitem = dropitem = nullptr;
}
