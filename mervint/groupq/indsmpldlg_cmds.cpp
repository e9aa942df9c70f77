// indsmpldlg: the picker page's buttons, notifications, context menus and
// their commands, views and searches.
#include <initializer_list>

#include "client/client_ids.h"
#include "qkit/selcmds.h"
#include "groupq/entpicker.h"
#include "groupq/indsmpldlg.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "textutil/strings.h"

namespace {

// The commands the page takes out of menus 168 and 169: "Expand Upto
// Levels" 4-6, "Select Level" 4-6, "Select All Levels" 4-6 and "n or Last".
constexpr UINT kdropped[] = {ID_SEL_EXPAND4,    ID_SEL_EXPAND5, ID_SEL_EXPAND6,    ID_SEL_LEVEL4,
                             ID_SEL_LEVEL5,     ID_SEL_LEVEL6,  ID_SEL_ALLLEVELS4, ID_SEL_ALLLEVELS5,
                             ID_SEL_ALLLEVELS6, ID_SEL_ORLAST2, ID_SEL_ORLAST3,    ID_SEL_ORLAST4,
                             ID_SEL_ORLAST5,    ID_SEL_ORLAST6};

// Keys of the selection list after which the tree follows its selection.
bool followkey(UINT vk) {
    // Letter virtual-key codes equal the capital ASCII letters whatever the Shift state, so this
    // range covers type-ahead jumps in the list; digits do not count.
    return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END ||
           (vk >= 'A' && vk <= 'Z');
}

}  // namespace

// Both the kept menu point and GetWindowRect are in screen coordinates, so no conversion is
// needed. PtInRect leaves out the right and bottom edges.
int cindsmpldlg::inwindow(CWnd& w) const {
    if (!w.GetSafeHwnd()) return 0;
    CRect r;
    w.GetWindowRect(&r);
    return r.PtInRect(rpoint) ? 1 : 0;
}

// Only the first selected row counts when several are selected. A row whose data gives no tree
// item leaves the tree's selection as it was.
void cindsmpldlg::follow() {
    if (!selected.GetSafeHwnd() || !tree.GetSafeHwnd()) return;
    const int row = selected.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    if (HTREEITEM item = selcmds::toitem(selected.getitemdata(row))) {
        tree.SelectItem(item);
        tree.EnsureVisible(item);
    }
}

// ---- events -------------------------------------------------------------------------------------

BOOL cindsmpldlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    const UINT code = lp == 0 ? 0 : HIWORD(wp);
    // BN_CLICKED is 0 too, so button clicks also pass through runcommand first. The button tests
    // below are reached only for ids that selcmds::decode answers with kind::none.
    if (code == 0 && runcommand(id)) return TRUE;
    if (code == BN_CLICKED && id == kview) {
        if (viewflag)
            showlist();
        else
            showtree();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kunselect) {
        unselectall();
        return TRUE;
    }
    if (code == BN_CLICKED && id == ksearch) {
        embeddedsearch();
        return TRUE;
    }
    if (code == EN_CHANGE && id == kautoedit) {
        autosearch();
        return TRUE;
    }
    return CDialogEx::OnCommand(wp, lp);
}

BOOL cindsmpldlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (!nm) return CDialogEx::OnNotify(wp, lp, result);
    const int id = static_cast<int>(nm->idFrom);
    const UINT code = nm->code;
    if (id == ktree && code == NM_RCLICK) {
        onrclicktree();
        *result = 1;
        return TRUE;
    }
    // Space marks the selected item as an icon click does, with Ctrl for its subtree. A nonzero
    // result keeps the character out of the tree control's incremental search.
    if (id == ktree && code == TVN_KEYDOWN && reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
        markclick(tree.GetSelectedItem(), GetKeyState(VK_CONTROL) < 0 ? 1 : 0);
        *result = 1;
        return TRUE;
    }
    if (id == klist && code == NM_RCLICK) {
        CPoint pt;
        GetCursorPos(&pt);
        listmenu(pt);
        *result = 1;
        return TRUE;
    }
    if (id == kselected) {
        // The row selected before a key moves the selection is the one the
        // tree shows.
        if (code == NM_CLICK ||
            (code == LVN_KEYDOWN && followkey(reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey))) {
            follow();
            return TRUE;
        }
        if (code == NM_DBLCLK) {
            int row = reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem;
            // A double click outside the rows reports item -1; the first selected row is taken
            // then.
            if (row < 0) row = selected.GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0 && mngr) {
                // The mark is changed on the tree item behind the row, not on the row itself; the
                // header is rebuilt afterwards because the count may differ.
                mngr->markitem(&tree, &list, selcmds::toitem(selected.getitemdata(row)), &markstate, 0, 0);
                header();
            }
            return TRUE;
        }
    }
    return CDialogEx::OnNotify(wp, lp, result);
}

// ---- menus --------------------------------------------------------------------------------------

int cindsmpldlg::onrclicktree() {
    CPoint pt;
    GetCursorPos(&pt);
    return treemenu(pt);
}

int cindsmpldlg::treemenu(CPoint screen) {
    // An empty tree shows no menu, which is not an error, and the kept point stays that of the
    // previous menu.
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return 0;
    rpoint = screen;
    CPoint pt = rpoint;
    tree.ScreenToClient(&pt);
    HTREEITEM hit = tree.HitTest(pt);
    // The clicked item has to be selected before the menu opens, because runcommand's level
    // marking starts from the selected item and knows nothing of the hit.
    if (hit) tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(hit ? kmenuitem : kmenulevels)) return -1;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return -1;
    // The menu is loaded anew each time, so entries are removed on every call. An id the loaded
    // menu lacks is passed over, which lets one table serve both menus.
    for (UINT id : kdropped) popup->DeleteMenu(id, MF_BYCOMMAND);
    // Only the first three expand levels can carry a check: treelevel 1 checks kexpandfirst + 1.
    // Deeper levels leave the menu unchecked.
    if (treelevel >= 0 && treelevel <= 2)
        popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(treelevel), MF_BYCOMMAND | MF_CHECKED);
    // Without TPM_RETURNCMD the choice comes back as a WM_COMMAND to this window, so it reaches
    // runcommand by way of OnCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rpoint.x, rpoint.y, this);
    return 0;
}

void cindsmpldlg::listmenu(CPoint screen) {
    rpoint = screen;
    if (!list.GetSafeHwnd() || list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(kmenulist)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->DeleteMenu(0, MF_BYPOSITION);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Answers 0 only for ids that decode does not know. A known command is consumed with 1 even when
// it changes nothing, so it does not travel on to the base class.
int cindsmpldlg::runcommand(UINT id) {
    using selcmds::kind;
    const selcmds::command c = selcmds::decode(id);
    switch (c.what) {
    case kind::none: return 0;
    case kind::expand: {
        // Commands count levels from 1, the tree's depths from 0: n = 3 expands to depth 2.
        const int e = c.n - 1;
        if (viewflag) {
            selcmds::holddraw hold(&tree);
            if (tree.GetSafeHwnd()) tree.expandtolevel(e);
            treelevel = e;
        } else {
            // The flat list cannot expand, so the level decides how deep its refill from the tree
            // goes. The flag set next tells filllistonce that the list already has its rows.
            if (mngr && list.GetSafeHwnd()) mngr->filllist(&list, &tree, e, nullptr, 0);
            listfilled = 1;
            listlevel = e;
        }
        return 1;
    }
    case kind::collapse:
        // The command acts only when the last menu was opened over the tree; otherwise it is
        // consumed without effect.
        if (inwindow(tree)) collapsetree(&tree);
        return 1;
    case kind::unselect:
        if (inwindow(tree) || inwindow(list)) unselectall();
        return 1;
    case kind::selectlevel:
    case kind::alllevels: break;
    default: return 1;  // kept in the menus, without an effect here
    }
    if (!mngr || !tree.GetSafeHwnd()) return 1;
    HTREEITEM target = tree.GetSelectedItem();
    if (c.what == kind::selectlevel) {
        if (!target) return 1;
        // The level is relative to the selected item: at depth 1, n = 1 means depth 1 itself and n
        // = 2 means depth 2.
        mngr->marksublevel(&tree, &list, target, &markstate, mngr->getdepth(target, &tree) + c.n - 1, 0);
    } else {
        // With no start item the level is absolute, so n = 2 stands for depth 1 throughout the
        // tree.
        mngr->marklevel(&tree, &list, nullptr, &markstate, c.n - 1, 0);
    }
    header();
    tree.Invalidate();
    return 1;
}

// ---- views and searches -------------------------------------------------------------------------

void cindsmpldlg::showtree() {
    for (int id : std::initializer_list<int>{kautoedit, kautolabel, klist})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : std::initializer_list<int>{ktreelabel, ktree})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    SetDlgItemText(kview, "&List View");
    viewflag = 1;
}

void cindsmpldlg::showlist() {
    // The list is filled before it is shown. Later switches reuse its rows.
    filllistonce();
    for (int id : std::initializer_list<int>{ktreelabel, ktree})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : std::initializer_list<int>{kautoedit, kautolabel, klist})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    SetDlgItemText(kview, "&Tree View");
    viewflag = 0;
}

int cindsmpldlg::autosearch() { return groupq::autosearch(*this, kautoedit, viewflag, list, searching_); }

int cindsmpldlg::embeddedsearch() { return groupq::embeddedsearch(*this, ksearchedit, viewflag, tree, list); }
