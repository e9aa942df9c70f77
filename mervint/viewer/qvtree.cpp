// cqvtree: dragging reports into the favourites folder, level codes and
// copies; the viewer's tree qualifier, the depth-first walk and the report
// search.
#include "viewer/qvtree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/wnd/controls.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"

// Lets a report be dragged onto the favourites root, and gives the viewer a walk and a text search
// over its tree. OnBeginDrag records the item and asks candrag, OnMouseMove tracks the target, and
// OnLButtonUp asks candrop, copies through copyitem and has the owner save and announce the
// favourites. These handlers share dragging, dragitem and droptarget. A copy is tied to its source
// by a number that levelcode builds from the item data along the path.
BEGIN_MESSAGE_MAP(cqvtree, ctreectrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &cqvtree::OnBeginDrag)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
constexpr int kscrollleft = 6;  // WM_HSCROLL's request for the leftmost position
}  // namespace

// Going through intptr_t keeps the sign of negative data where pointers are 32 bits wide. A 0 can
// mean no item, no window or a stored 0.
long long cqvtree::getdata64(HTREEITEM item) const {
    if (!item || !m_hWnd) return 0;
    return static_cast<long long>(static_cast<std::intptr_t>(GetItemData(item)));
}

void cqvtree::setdata64(HTREEITEM item, long long data) {
    if (item && m_hWnd) SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(data)));
}

HTREEITEM cqvtree::rootof(HTREEITEM item) const {
    if (!item || !m_hWnd) return nullptr;
    while (HTREEITEM up = GetParentItem(item)) item = up;
    return item;
}

// The data of the topmost ancestor decides, so items at any depth under the favourites or user
// root are refused, as are headings.
int cqvtree::candrag() {
    if (!dragitem || !m_hWnd) return 0;
    int image = 0, selimage = 0;
    GetItemImage(dragitem, image, selimage);
    if (image == cqvdlg::kheading) return 0;
    const long long rootdata = getdata64(rootof(dragitem));
    if (rootdata == cqvdlg::kfavdata || rootdata == cqvdlg::kuserdata) return 0;
    return 1;
}

// Only a top-level item holding kfavdata accepts a drop. A direct child with exactly the same text
// blocks it, so one report is not added twice under one name.
int cqvtree::candrop(HTREEITEM dragged, HTREEITEM target) {
    if (!target || !m_hWnd || GetParentItem(target) || getdata64(target) != cqvdlg::kfavdata) return 0;
    if (dragged) {
        const CString text = GetItemText(dragged);
        for (HTREEITEM c = GetChildItem(target); c; c = GetNextSiblingItem(c))
            if (GetItemText(c) == text) return 0;
    }
    return 1;
}

char* cqvtree::levelcode(char* buf, int size, HTREEITEM item, int length, int pad) const {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    // Filled from the item upwards, so the loop below reads it backwards to put the root's field
    // first.
    HTREEITEM chain[cglob::kfolder / 8];
    int depth = 0;
    for (HTREEITEM i = item; i && depth < static_cast<int>(std::size(chain)); i = GetParentItem(i))
        chain[depth++] = i;
    std::string code;
    for (int level = 0; level < depth; ++level) {
        const int width = level < 20 ? glob.replvlw[level] : 0;
        char field[40];
        // Widths 2 and 3 with data 1 and 25 give "01025". A width outside 1 to 29 falls back to 1,
        // which prints the plain number; a number wider than its field is not cut.
        std::snprintf(field, sizeof field, "%0*lld", width > 0 && width < 30 ? width : 1,
                      getdata64(chain[depth - 1 - level]));
        code += field;
    }
    // With length 8, "01025" becomes "01025000"; the buffer size is a second limit. Without pad,
    // length has no effect at all.
    if (pad)
        while (static_cast<int>(code.size()) < size - 1 && static_cast<int>(code.size()) < length)
            code += '0';
    if (pad && length >= 0 && static_cast<int>(code.size()) > length)
        code.resize(static_cast<std::size_t>(length));
    strncpyz(buf, code.c_str(), size);
    return buf;
}

int cqvtree::copyitem(HTREEITEM item, HTREEITEM parent) {
    if (!item || !parent || !m_hWnd) return 0;
    char text[kcopytext + 1];
    strncpyz(text, GetItemText(item).GetString());
    int image = 0, selimage = 0;
    GetItemImage(item, image, selimage);
    char code[kcodesize + 1];
    levelcode(code, sizeof code, item, glob.replvlsum < kcodesize ? glob.replvlsum : kcodesize, 1);
    cutzerofields(code, glob.replvlw);
    // Item data hold 64 bits; a cut code of more digits than that safely
    // holds would be a different number.
    if (std::strlen(code) > 18) {
        dlog("qvtree: the code %s of \"%s\" is too long for a favourite", code, text);
        return 0;
    }
    HTREEITEM copy = InsertItem(text, image, selimage, parent, TVI_LAST);
    if (!copy) return 0;
    // Base 10 is given explicitly because codes can start with zeros, which automatic detection
    // would read as octal. "01025" is stored as 1025.
    setdata64(copy, std::strtoll(code, nullptr, 10));
    return 1;
}

// ---- dragging --------------------------------------------------------------------------------------

void cqvtree::OnBeginDrag(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    auto* tv = reinterpret_cast<NMTREEVIEWA*>(nm);
    // The target is cleared for a new drag, so a release before any mouse move meets a null
    // target, which candrop refuses.
    if (!dragging) {
        dragitem = tv ? tv->itemNew.hItem : nullptr;
        droptarget = nullptr;
    }
    if (dragitem) {
        dragging = candrag();
    } else {
        dragging = 0;
        dragitem = droptarget = nullptr;
        SelectDropTarget(nullptr);
    }
}

void cqvtree::OnMouseMove(UINT flags, CPoint pt) {
    if (dragging) {
        SendMessage(WM_HSCROLL, kscrollleft, 0);
        // Setting a running timer again restarts it, so the repaint comes kpaintms after the last
        // move.
        SetTimer(kpainttimer, kpaintms, nullptr);
        if (HTREEITEM hit = HitTest(pt, nullptr)) {
            SelectDropTarget(hit);
            // Bringing the neighbour into view scrolls the tree on when the pointer is at its
            // edge, so targets out of sight can be reached.
            HTREEITEM next = GetNextVisibleItem(hit);
            if (next)
                EnsureVisible(next);
            else if (HTREEITEM prev = GetPrevVisibleItem(hit))
                EnsureVisible(prev);
            droptarget = hit;
        } else {
            droptarget = nullptr;
        }
    }
    ctreectrl::OnMouseMove(flags, pt);
}

void cqvtree::OnTimer(UINT_PTR id) {
    if (id != kpainttimer) {
        ctreectrl::OnTimer(id);
        return;
    }
    Invalidate();
    // One tick is enough; the next move during a drag sets the timer again.
    KillTimer(kpainttimer);
}

void cqvtree::OnLButtonUp(UINT flags, CPoint pt) {
    if (dragging) {
        // The drag ends here whether or not the drop is accepted.
        dragging = 0;
        SelectDropTarget(nullptr);
        if (candrop(dragitem, droptarget)) {
            copyitem(dragitem, droptarget);
            SelectItem(droptarget);
            if (owner) {
                owner->savefavourites();
                owner->notifyfavourites();
            }
        }
    }
    ctreectrl::OnLButtonUp(flags, pt);
}

void cqvtree::OnRButtonDown(UINT flags, CPoint pt) {
    // A tree control does not move its selection on a right click by itself. The call below goes
    // straight to CTreeCtrl, past ctreectrl's own handler.
    if (HTREEITEM hit = HitTest(pt, nullptr)) SelectItem(hit);
    CTreeCtrl::OnRButtonDown(flags, pt);
}

// ---- the viewer's side ------------------------------------------------------------------------------

int cqvdlg::cqvtreecb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int, int, int, int) {
    if (!item || !viewer) return 0;
    viewer->changed = 1;
    viewer->strip.ShowWindow(SW_HIDE);
    int image = 0, selimage = 0;
    viewer->tree.GetItemImage(item, image, selimage);
    // Restarting the timer on each click lets a quick series end in one tick for the last item. A
    // heading does not start it.
    if (image != kheading) viewer->SetTimer(ktreetimer, ktreems, nullptr);
    viewer->tree.SetFocus();
    return 0;
}

// Children come first, then the nearest following sibling of the item or an ancestor. For roots A
// (with B and C) and D the order is A, B, C, D, then A again; null starts at A.
HTREEITEM cqvdlg::nextitem(HTREEITEM item) const {
    if (!item) return tree.GetRootItem();
    if (HTREEITEM child = tree.GetChildItem(item)) return child;
    for (HTREEITEM i = item; i; i = tree.GetParentItem(i))
        if (HTREEITEM sib = tree.GetNextSiblingItem(i)) return sib;
    return tree.GetRootItem();
}

int cqvdlg::searchtree(HTREEITEM start, HTREEITEM stop, const char* text, int boxid) {
    if (!start || !text || !*text) return 0;
    // Every item is seen at most once: the walk wraps to the first root, so
    // a stop item that is gone would otherwise never be met.
    const int guard = static_cast<int>(tree.GetCount()) + 1;
    HTREEITEM item = start;
    for (int seen = 0; item && seen < guard; ++seen) {
        if (stristr(tree.GetItemText(item).GetString(), text)) {
            tree.SelectItem(item);
            if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(TRUE);
            searchon = 0;
            return 0;
        }
        // A cleared searchon ends the walk after the current item, without marking a miss.
        if (!searchon) return 0;
        item = nextitem(item);
        // Compared after stepping, so the same item as start and stop gives one full round of the
        // tree.
        if (item == stop) break;
    }
    searchon = 0;
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(boxid));
    CString shown;
    if (box) box->GetWindowText(shown);
    // A box still showing the placeholder is left uncoloured, and the next button keeps its state.
    if (box && shown != repplaceholder) {
        box->SetBackgroundColor(FALSE, kmiss);
        if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(FALSE);
    }
    return 0;
}
