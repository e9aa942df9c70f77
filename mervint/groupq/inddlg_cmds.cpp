// cinddlg: the context menus and their commands on the pane under the
// right click, the buttons and edits of both panes, and the selection
// list's clicks and keys.
#include <cstring>

#include "qkit/selcmds.h"
#include "groupq/inddlg.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"

namespace {

// Keys of the selection list after which its entry's tree follows.
bool followkey(UINT vk) {
    return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END ||
           (vk >= 'A' && vk <= 'Z');
}

}  // namespace

int cinddlg::inwindow(CWnd& w) const {
    if (!w.GetSafeHwnd()) return 0;
    CRect r;
    w.GetWindowRect(&r);
    return r.PtInRect(rpoint) ? 1 : 0;
}

// ---- menus --------------------------------------------------------------------------------------

void cinddlg::treemenu(ctreectrl& tree, CPoint screen) {
    rpoint = screen;
    selcmds::treepopup(tree, this, screen, level, false);
}

void cinddlg::listmenu(CPoint screen) {
    rpoint = screen;
    if (!vorsa.list.GetSafeHwnd() || vorsa.list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(kvorsaconf.menulist)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->DeleteMenu(0, MF_BYPOSITION);  // "Expand Upto Levels"
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

int cinddlg::runcommand(UINT id) {
    using selcmds::kind;
    const selcmds::command c = selcmds::decode(id);
    if (c.what == kind::none) return 0;
    const int onvorsa = inwindow(vorsa.tree) || inwindow(vorsa.list);
    const int oncls = inwindow(cls.tree);
    // Siblings, collapsing and unselecting look at the VORSA pane first.
    const bool vorsafirst = c.what == kind::siblings || c.what == kind::collapse || c.what == kind::unselect;
    centpicker* pane = vorsafirst ? (onvorsa ? &vorsa
                                     : oncls ? &cls
                                             : nullptr)
                                  : (oncls     ? &cls
                                     : onvorsa ? &vorsa
                                               : nullptr);
    if (!pane) return 1;
    ctreectrl& tree = pane->tree;
    clistctrl* list = pane == &vorsa ? &vorsa.list : nullptr;
    switch (c.what) {
    case kind::expand: {
        level = c.n - 1;
        vorsa.treelevel = cls.treelevel = level;
        if (!tree.GetSafeHwnd()) return 1;
        CWaitCursor wait;
        selcmds::holddraw hold(&tree);
        collapsetree(&tree);
        tree.expandtolevel(level);
        return 1;
    }
    case kind::collapse: {
        CWaitCursor wait;
        if (tree.GetSafeHwnd()) collapsetree(&tree);
        return 1;
    }
    case kind::unselect:
        if (pane == &vorsa)
            unselectvorsa();
        else
            unselectind();
        return 1;
    default: break;
    }
    if (!mngr || !tree.GetSafeHwnd()) return 1;
    const HTREEITEM target = tree.GetSelectedItem();
    if (c.what == kind::siblings) {
        if (!target) return 1;
        mngr->marksiblings(target, &tree, list, 1, "");
        tree.Invalidate();
        caption(kvorsaconf.unselectcaption);
        return 1;
    }
    if (c.what != kind::alllevels && !target) return 1;
    {
        CWaitCursor wait;
        selcmds::holddraw hold(&vorsa.selected);
        const int d = target ? mngr->getdepth(target, &tree) : 0;
        int* state = &pane->markstate;
        switch (c.what) {
        case kind::selectlevel: mngr->marksublevel(&tree, list, target, state, d + c.n - 1, 0); break;
        case kind::levelorlast: mngr->marksublevel(&tree, list, target, state, d + c.n - 1, 1); break;
        case kind::last: mngr->markleaves(&tree, list, target, state); break;
        case kind::alllevels: mngr->marklevel(&tree, list, nullptr, state, c.n - 1, 0); break;
        default: break;
        }
    }
    caption(kvorsaconf.togglecaption);
    return 1;
}

// ---- events -------------------------------------------------------------------------------------

void cinddlg::follow() {
    clistctrl& sel = vorsa.selected;
    const int row = sel.GetSafeHwnd() ? sel.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) return;
    const HTREEITEM item = selcmds::toitem(sel.getitemdata(row));
    if (centpicker* p = holder(item); p && p->tree.GetSafeHwnd()) {
        p->tree.SelectItem(item);
        p->tree.EnsureVisible(item);
    }
}

BOOL cinddlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp), code = lp == 0 ? 0 : HIWORD(wp);
    if (lp == 0) {
        if (runcommand(id)) return TRUE;
        return cqdialog::OnCommand(wp, lp);
    }
    if (code == BN_CLICKED) {
        switch (static_cast<int>(id)) {
        case kvview:
            if (vorsa.viewflag)
                showlist();
            else
                showtree();
            return TRUE;
        case kvunselect: unselectvorsa(); return TRUE;
        case kclsunselect: unselectind(); return TRUE;
        case kvsearch: vorsa.embeddedsearch(); return TRUE;
        case kclssearch: cls.embeddedsearch(); return TRUE;
        default: break;
        }
    }
    if (code == EN_CHANGE && id == static_cast<UINT>(kvedit)) {
        vorsa.autosearch();
        return TRUE;
    }
    return cqdialog::OnCommand(wp, lp);
}

BOOL cinddlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (!nm) return cqdialog::OnNotify(wp, lp, result);
    const int id = static_cast<int>(nm->idFrom);
    if (nm->code == NM_RCLICK && (id == kvtree || id == kclstree || id == kvlist)) {
        CPoint pt;
        GetCursorPos(&pt);
        if (id == kvlist)
            listmenu(pt);
        else
            treemenu(id == kvtree ? vorsa.tree : cls.tree, pt);
        *result = 1;
        return TRUE;
    }
    if (id == kclstree && nm->code == TVN_KEYDOWN) {
        if (reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
            CWaitCursor wait;
            togglecls(cls.tree.GetSelectedItem(), GetKeyState(VK_CONTROL) < 0 ? 1 : 0, 0);
            *result = 1;
            return TRUE;
        }
    }
    if (id == kselected) {
        const UINT vk = nm->code == LVN_KEYDOWN ? reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey : 0;
        if (nm->code == NM_CLICK || (vk && followkey(vk))) {
            follow();
        } else if (nm->code == NM_DBLCLK) {
            clistctrl& sel = vorsa.selected;
            int row = reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem;
            if (row < 0) row = sel.GetNextItem(-1, LVNI_SELECTED);
            const HTREEITEM item = row >= 0 ? selcmds::toitem(sel.getitemdata(row)) : nullptr;
            if (holder(item) == &cls)
                togglecls(item, 0, 0);
            else if (item)
                vorsa.togglemark(item, 0, 0);
        }
        // Focus and column clicks do nothing here.
        return TRUE;
    }
    if (vorsa.onnotify(nm, result)) return TRUE;
    return cqdialog::OnNotify(wp, lp, result);
}
