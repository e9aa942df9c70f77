// cselmenu: the popups and the commands of the selection menus.
#include "pwrp/cselmenu.h"

#include "client/client_ids.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Shows right-click popups for trees, their list views and other lists, then carries out the
// chosen command in a separate, later call. A popup call stores the click point, and for a list
// the control, in members, because the choice comes back to the owner as an ordinary menu command.
// treecommand decodes the id through the table below, finds its tree from the stored point and
// passes the marking to the tree's manager or to the controls. listcommand works on the stored
// control. The trees must therefore be described with settree before treepopup, viewpopup or
// treecommand can do anything.
constexpr struct {
    UINT id;
    cselmenu::kind what;
    // Counted from 1 as in the menu text, so treecommand subtracts 1 wherever it needs a depth; 0
    // for commands without a number.
    int n;
} kcommands[] = {
    // "Select Level" "&2" .. "&10": the target's depth + n - 1.
    {ID_SEL_LEVEL2, cselmenu::kind::selectlevel, 2},
    {ID_SEL_LEVEL3, cselmenu::kind::selectlevel, 3},
    {ID_SEL_LEVEL4, cselmenu::kind::selectlevel, 4},
    {ID_SEL_LEVEL5, cselmenu::kind::selectlevel, 5},
    {ID_SEL_LEVEL6, cselmenu::kind::selectlevel, 6},
    {ID_SEL_LEVEL7, cselmenu::kind::selectlevel, 7},
    {ID_SEL_LEVEL8, cselmenu::kind::selectlevel, 8},
    {ID_SEL_LEVEL9, cselmenu::kind::selectlevel, 9},
    {ID_SEL_LEVEL10, cselmenu::kind::selectlevel, 10},
    // "&Last": the leaves of the target's branch.
    {ID_SEL_LAST, cselmenu::kind::last, 0},
    // "2 or Last" .. "10 or Last" (ids out of order: 5 is below 2).
    {ID_SEL_ORLAST2, cselmenu::kind::levelorlast, 2},
    {ID_SEL_ORLAST3, cselmenu::kind::levelorlast, 3},
    {ID_SEL_ORLAST4, cselmenu::kind::levelorlast, 4},
    {ID_SEL_ORLAST5, cselmenu::kind::levelorlast, 5},
    {ID_SEL_ORLAST6, cselmenu::kind::levelorlast, 6},
    {ID_SEL_ORLAST7, cselmenu::kind::levelorlast, 7},
    {ID_SEL_ORLAST8, cselmenu::kind::levelorlast, 8},
    {ID_SEL_ORLAST9, cselmenu::kind::levelorlast, 9},
    {ID_SEL_ORLAST10, cselmenu::kind::levelorlast, 10},
    // "Select All Siblings".
    {ID_SEL_SIBLINGS, cselmenu::kind::siblings, 0},
    // "Select &All Levels" "&1" .. "&10": depth n - 1 in the whole tree.
    {ID_SEL_ALLLEVELS1, cselmenu::kind::alllevels, 1},
    {ID_SEL_ALLLEVELS2, cselmenu::kind::alllevels, 2},
    {ID_SEL_ALLLEVELS3, cselmenu::kind::alllevels, 3},
    {ID_SEL_ALLLEVELS4, cselmenu::kind::alllevels, 4},
    {ID_SEL_ALLLEVELS5, cselmenu::kind::alllevels, 5},
    {ID_SEL_ALLLEVELS6, cselmenu::kind::alllevels, 6},
    {ID_SEL_ALLLEVELS7, cselmenu::kind::alllevels, 7},
    {ID_SEL_ALLLEVELS8, cselmenu::kind::alllevels, 8},
    {ID_SEL_ALLLEVELS9, cselmenu::kind::alllevels, 9},
    {ID_SEL_ALLLEVELS10, cselmenu::kind::alllevels, 10},
    // "Expand Upto Levels" "&1" .. "&10": expand level n - 1.
    {ID_SEL_EXPAND1, cselmenu::kind::expand, 1},
    {ID_SEL_EXPAND2, cselmenu::kind::expand, 2},
    {ID_SEL_EXPAND3, cselmenu::kind::expand, 3},
    {ID_SEL_EXPAND4, cselmenu::kind::expand, 4},
    {ID_SEL_EXPAND5, cselmenu::kind::expand, 5},
    {ID_SEL_EXPAND6, cselmenu::kind::expand, 6},
    {ID_SEL_EXPAND7, cselmenu::kind::expand, 7},
    {ID_SEL_EXPAND8, cselmenu::kind::expand, 8},
    {ID_SEL_EXPAND9, cselmenu::kind::expand, 9},
    {ID_SEL_EXPAND10, cselmenu::kind::expand, 10},
    {ID_SEL_COLLAPSEALL, cselmenu::kind::collapse, 0},  // "&Collapse All"
    {ID_SEL_UNSELECTALL, cselmenu::kind::unselect, 0},  // "&Unselect All"
};

// Holds a window's drawing off while marks change (nothing for none).
class freeze {
public:
    // A window without a handle is treated as none, so the destructor has nothing to undo.
    explicit freeze(CWnd* w) : w_(w && w->GetSafeHwnd() ? w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    // The handle is tested again because the window may have gone meanwhile. Turning redraw on
    // does not paint what was held back, hence the Invalidate.
    ~freeze() {
        if (w_ && w_->GetSafeHwnd()) {
            w_->SetRedraw(TRUE);
            w_->Invalidate(TRUE);
        }
    }
    // A copy would turn drawing on again when the first of the two objects ended.
    freeze(const freeze&) = delete;
    freeze& operator=(const freeze&) = delete;

private:
    CWnd* w_;
};

// 1 when the clipboard holds a non-empty text. Windows converts between its text formats, so text
// copied as Unicode also counts. If the clipboard cannot be opened the answer is 0 and Paste stays
// grey.
int hastext() {
    if (!::IsClipboardFormatAvailable(CF_OEMTEXT) || !::OpenClipboard(nullptr)) return 0;
    int any = 0;
    // The handle remains the clipboard's: it is read before CloseClipboard and not freed here.
    if (HANDLE h = ::GetClipboardData(CF_OEMTEXT)) {
        const auto* p = static_cast<const char*>(::GlobalLock(static_cast<HGLOBAL>(h)));
        any = p && ::GlobalSize(static_cast<HGLOBAL>(h)) > 0 && p[0] ? 1 : 0;
        ::GlobalUnlock(static_cast<HGLOBAL>(h));
    }
    ::CloseClipboard();
    return any;
}

// The test is on the C++ object, not the window class: a plain CWnd attached to a list gives 0.
int rowsof(CWnd* ctl) {
    if (!ctl || !ctl->GetSafeHwnd()) return 0;
    if (auto* l = dynamic_cast<CListCtrl*>(ctl)) return l->GetItemCount();
    if (auto* t = dynamic_cast<CTreeCtrl*>(ctl)) return static_cast<int>(t->GetCount());
    return 0;
}

}  // namespace

cselmenu::command cselmenu::decode(UINT id) noexcept {
    const auto* c =
        std::find_if(std::begin(kcommands), std::end(kcommands), [id](const auto& e) { return e.id == id; });
    if (c == std::end(kcommands)) return {};
    return {c->what, c->n};
}

// The ids form two runs, each of which must stay consecutive: level 5 gives kexpand1 + 5, level 7
// gives kexpand7 + 1, the "&8" entry.
UINT cselmenu::expandid(int level) noexcept {
    if (level < 0 || level > 9) return 0;
    return level < 6 ? kexpand1 + static_cast<UINT>(level) : kexpand7 + static_cast<UINT>(level - 6);
}

// The description is copied, so state and level live on in the copy, and setting the same tree
// again overwrites them. Setting only tree 1 also makes tree 0 reachable, with null controls.
int cselmenu::settree(int i, const tree& t) noexcept {
    if (i < 0 || i >= ktrees) return -1;
    trees_[i] = t;
    ntrees_ = std::max(ntrees_, i + 1);
    return 0;
}

// Both the rectangle and the point are in screen coordinates. PtInRect leaves out the right and
// bottom edges.
int cselmenu::holdspoint(const CWnd* w) const {
    if (!w || !w->GetSafeHwnd()) return 0;
    CRect r;
    w->GetWindowRect(&r);
    return r.PtInRect(point_) ? 1 : 0;
}

// A lone tree without a list view is taken wherever the click was. Otherwise the lower index wins
// should the rectangles overlap.
int cselmenu::picktree() const {
    if (ntrees_ == 1 && !trees_[0].listview) return trees_[0].ctl ? 0 : -1;
    for (int i = 0; i < ntrees_; ++i)
        if (holdspoint(trees_[i].ctl) || holdspoint(trees_[i].listview)) return i;
    return -1;
}

// TrackPopupMenu returns only when the menu has closed, so showing_ is set just for that time.
// Without TPM_RETURNCMD the choice goes to owner as a message, and 1 is returned even if the user
// picked nothing.
int cselmenu::track(CMenu* popup, CPoint screen, CWnd* owner) {
    showing_ = popup->GetSafeHmenu();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
    showing_ = nullptr;
    return 1;
}

// ---- the popups ----

int cselmenu::treepopup(int i, CPoint screen, CWnd* owner, UINT withitem, UINT without) {
    tree* t = gettree(i);
    if (!t || !t->ctl || !t->ctl->GetSafeHwnd() || t->ctl->GetCount() == 0) return 0;
    // Kept in screen coordinates for holdspoint; only the local copy is converted for HitTest.
    point_ = screen;
    CPoint pt = screen;
    t->ctl->ScreenToClient(&pt);
    const HTREEITEM hit = t->ctl->HitTest(pt);
    // treecommand takes its target from the tree's selection, so the clicked item has to be
    // selected before the command arrives.
    if (hit) t->ctl->SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(hit || !without ? withitem : without)) return 0;
    // The popup belongs to the loaded menu, which must stay alive until track returns.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    if (!without && !hit) popup->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
    // The item menus keep "Select &All Levels" greyed for the dialogs
    // that leave it unhandled.
    // A dialog may grey it in the level menus too, where it would do nothing.
    if (var.alllevels || var.greyalllevels)
        for (int k = 0, n = popup->GetMenuItemCount(); k < n; ++k) {
            // An entry that opens a submenu has no command id of its own, so it is recognised by
            // the first id inside it.
            CMenu* sub = popup->GetSubMenu(k);
            if (sub && sub->GetMenuItemID(0) == ID_SEL_ALLLEVELS1)
                popup->EnableMenuItem(k, MF_BYPOSITION | (var.alllevels ? MF_ENABLED : MF_GRAYED));
        }
    popup->CheckMenuItem(expandid(t->level), MF_BYCOMMAND | MF_CHECKED);
    return track(popup, screen, owner);
}

// No row is looked up or selected here; the stored point lets picktree find the tree through its
// list view, and the command's target is whatever item the tree has selected.
int cselmenu::viewpopup(int i, CPoint screen, CWnd* owner, UINT menuid) {
    tree* t = gettree(i);
    if (!t || !t->listview || !t->listview->GetSafeHwnd() || t->listview->GetItemCount() == 0) return 0;
    point_ = screen;
    CMenu menu;
    if (!menu.LoadMenu(menuid)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    popup->CheckMenuItem(expandid(t->level), MF_BYCOMMAND | MF_CHECKED);
    popup->DeleteMenu(0, MF_BYPOSITION);
    return track(popup, screen, owner);
}

int cselmenu::listpopup(CWnd* ctl, CPoint screen, CWnd* owner, UINT menuid, int entity, const UINT* drop,
                        int ndrop) {
    point_ = screen;
    // Stays set after the menu closes, since listcommand needs it then; the control must still
    // exist at that time.
    listctl_ = ctl;
    CMenu menu;
    if (!menu.LoadMenu(menuid)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    if (entity) {
        const UINT rowflag = rowsof(ctl) > 0 ? MF_ENABLED : MF_GRAYED;
        for (UINT id : {kclear, kcopy, kviewer}) popup->EnableMenuItem(id, MF_BYCOMMAND | rowflag);
        popup->EnableMenuItem(kpaste, MF_BYCOMMAND | (hastext() ? MF_ENABLED : MF_GRAYED));
    }
    for (int k = 0; drop && k < ndrop; ++k) popup->DeleteMenu(drop[k], MF_BYCOMMAND);
    return track(popup, screen, owner);
}

// ---- the commands ----

int cselmenu::markall(CWnd* ctl, int image) {
    if (!ctl || !ctl->GetSafeHwnd()) return 0;
    if (auto* t = dynamic_cast<ctreectrl*>(ctl)) {
        t->setallimages(image);
        return image ? static_cast<int>(t->GetCount()) : 0;
    }
    auto* l = dynamic_cast<CListCtrl*>(ctl);
    if (!l) return 0;
    const int n = l->GetItemCount();
    // In a check-box list the mark is the tick itself, so the row image is left alone.
    if (l->GetExtendedStyle() & LVS_EX_CHECKBOXES) {
        for (int r = 0; r < n; ++r) l->SetCheck(r, image ? TRUE : FALSE);
    } else if (auto* cl = dynamic_cast<clistctrl*>(ctl)) {
        if (n > 0) cl->setimage(-1, image);
    }
    return image ? n : 0;
}

// An id that is not taken gives -1 rather than 0, because 0 is what a successful unselect returns.
int cselmenu::listcommand(UINT id) {
    if (id != kselectall && id != kunselectall) return -1;
    if (!listctl_) return -1;
    return markall(listctl_, id == kselectall ? 1 : 0);
}

// The count is part of the column title, so the column is defined anew each time. Caption "Items:"
// with 12 rows in a list 300 pixels wide gives "|.|0.Items: (12)..300". A longer text is cut to
// fit spec.
void cselmenu::countcaption(tree& t) {
    if (!t.caption || !t.sellist || !t.sellist->GetSafeHwnd()) return;
    CRect r;
    t.sellist->GetClientRect(&r);
    char spec[512];
    std::snprintf(spec, sizeof spec, "|.|0.%s (%d)..%d", t.caption, t.sellist->GetItemCount(), r.Width());
    t.sellist->setcolumns(spec);
}

// The caller has checked that target is not null. var.exclude has an effect only on the manager's
// way; the other way marks each sibling, whatever its image.
int cselmenu::siblings(tree& t, HTREEITEM target) {
    if (!var.ownsiblings)
        return t.mngr ? t.mngr->marksiblings(target, t.ctl, t.listview, 1, var.exclude) : -1;
    t.ctl->setimage(target, 1);
    for (HTREEITEM x = t.ctl->GetPrevSiblingItem(target); x; x = t.ctl->GetPrevSiblingItem(x))
        t.ctl->setimage(x, 1);
    for (HTREEITEM x = t.ctl->GetNextSiblingItem(target); x; x = t.ctl->GetNextSiblingItem(x))
        t.ctl->setimage(x, 1);
    return 0;
}

int cselmenu::treecommand(UINT id) {
    const command c = decode(id);
    if (c.what == kind::none) return 0;
    // Answering 0 leaves the id to the dialog.
    if (c.what == kind::alllevels && !var.alllevels) return 0;
    const int i = picktree();
    tree* t = gettree(i);
    // The id is still a tree command, so it counts as taken even when no tree can be found.
    if (!t || !t->ctl || !t->ctl->GetSafeHwnd()) return 1;
    ctreectrl* ctl = t->ctl;
    ctlmngr* m = t->mngr;
    const HTREEITEM target = ctl->GetSelectedItem();
    // Tests the tree alone: with var.inside set, a click in the paired list view does not collapse
    // or mark siblings.
    const int inside = holdspoint(ctl);
    const int whole = t->wholeat > 0 && c.n == t->wholeat ? 1 : 0;
    CWaitCursor wait;
    // Lasts until the return, so the selected list is redrawn once, after countcaption has set its
    // title.
    freeze hold(t->caption ? t->sellist : nullptr);
    switch (c.what) {
    case kind::selectlevel:
        if (!m) break;
        // For "Select Level 3" the absolute form asks for depth 2, whatever the target's depth.
        // The other form needs a target: at depth 1 it asks for 1 + 3 - 1 = 3.
        if (var.absolute)
            m->selectlevel(ctl, t->listview, target, &t->state, c.n - 1, whole);
        else if (target)
            m->selectlevelin(ctl, t->listview, target, &t->state, m->itemdepth(target, ctl) + c.n - 1, 0);
        break;
    case kind::levelorlast:
        if (m && target)
            m->selectlevelin(ctl, t->listview, target, &t->state, m->itemdepth(target, ctl) + c.n - 1, 1);
        break;
    case kind::last:
        if (m && target) m->selectleaves(ctl, t->listview, target, &t->state);
        break;
    case kind::siblings:
        if (target && (!var.inside || inside)) siblings(*t, target);
        break;
    case kind::alllevels:
        // The null target stands for the whole tree instead of one branch.
        if (m) m->selectlevel(ctl, t->listview, nullptr, &t->state, c.n - 1, var.absolute ? whole : 0);
        break;
    case kind::expand: {
        // Remembered so that the next popup checks this entry.
        t->level = c.n - 1;
        freeze still(ctl);
        // With everything closed first, what is open afterwards comes from expandtolevel alone.
        if (var.collapsefirst) collapsetree(ctl);
        ctl->expandtolevel(t->level);
        break;
    }
    case kind::collapse: {
        freeze still(ctl);
        if (!var.inside || inside) collapsetree(ctl);
        if (var.resetlevel) t->level = 0;
        break;
    }
    case kind::unselect:
        if (var.plainunselect) {
            // This way bypasses the manager and leaves t->state as it was. Without a list view
            // holdspoint gives 0 and the tree is cleared.
            markall(holdspoint(t->listview) ? static_cast<CWnd*>(t->listview) : static_cast<CWnd*>(ctl), 0);
        } else if (m) {
            freeze still(ctl);
            m->clearselection(ctl, t->listview, &t->state);
            // The freeze covers only the tree, so the list view needs its own repaint.
            if (t->listview && t->listview->GetSafeHwnd()) t->listview->Invalidate(TRUE);
        }
        break;
    case kind::none: break;
    }
    // Must follow the switch, as the command may have changed the number of selected rows.
    countcaption(*t);
    return 1;
}
