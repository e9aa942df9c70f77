// entpicker: the searches, the context menus and their commands, and the
// events the dialog hands on.
#include <cstdio>
#include <cstring>

#include "qkit/selcmds.h"
#include "groupq/entpicker.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/cqdialog.h"
#include "textutil/strings.h"

namespace {

// Keys of the selection list after which the tree follows its selection.
bool followkey(UINT vk) {
    // Letters count because typing one makes a list view jump to a matching row; their key codes
    // equal the upper-case characters, so a range test is enough.
    return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END ||
           (vk >= 'A' && vk <= 'Z');
}

}  // namespace

// Tests rpoint, the screen point saved by the last treemenu or listmenu, not where the mouse is
// now. runcommand uses it to tell which window the menu was opened over.
int centpicker::inwindow(CWnd& w) const {
    if (!w.GetSafeHwnd()) return 0;
    CRect r;
    w.GetWindowRect(&r);
    return r.PtInRect(rpoint) ? 1 : 0;
}

// Takes the first selected row and turns its item data back into a tree item; nullptr without a
// window or a selection.
HTREEITEM centpicker::selecteditem() const {
    if (!selected.GetSafeHwnd()) return nullptr;
    const int row = selected.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : selcmds::toitem(selected.getitemdata(row));
}

// ---- named commands -----------------------------------------------------------------------------

int centpicker::exec(const char* verb) {
    // 1 means the verb is not handled here. "candelrows" answers 0 when at least one row is
    // selected and -1 when none is.
    if (!verb) return 1;
    if (strieq(verb, "candelrows")) {
        dlg_->UpdateData(TRUE);
        return selected.GetSafeHwnd() && selected.GetNextItem(-1, LVNI_SELECTED) >= 0 ? 0 : -1;
    }
    if (strieq(verb, "delrows")) return delrows();
    return 1;
}

// ---- events -------------------------------------------------------------------------------------

int centpicker::oncommand(UINT id, UINT code) {
    // BN_CLICKED is 0, the same code a menu command carries, so the buttons are matched by id
    // first; any other id with code 0 falls through to runcommand at the end.
    if (code == BN_CLICKED && static_cast<int>(id) == cf.viewbutton) {
        if (viewflag)
            showlist();
        else
            showtree();
        return 1;
    }
    if (code == BN_CLICKED && static_cast<int>(id) == cf.unselectbutton) {
        unselectall();
        return 1;
    }
    if (code == BN_CLICKED && static_cast<int>(id) == cf.searchbutton) {
        embeddedsearch();
        return 1;
    }
    if (code == EN_CHANGE && static_cast<int>(id) == cf.autoedit) {
        autosearch();
        return 1;
    }
    return code == 0 ? runcommand(id) : 0;
}

int centpicker::onnotify(NMHDR* nm, LRESULT* result) {
    if (!nm) return 0;
    const int id = static_cast<int>(nm->idFrom);
    const UINT code = nm->code;
    if (id == cf.tree) {
        if (code == NM_RCLICK) {
            CPoint pt;
            GetCursorPos(&pt);
            treemenu(pt);
            *result = 1;
            return 1;
        }
        if (code == TVN_KEYDOWN && reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
            CWaitCursor wait;
            // GetKeyState is negative while a key is down, so Ctrl+Space passes 1 and plain Space
            // 0. The nonzero result keeps the space out of the tree's incremental search.
            togglemark(tree.GetSelectedItem(), GetKeyState(VK_CONTROL) < 0 ? 1 : 0, 0);
            *result = 1;
            return 1;
        }
        return 0;
    }
    if (id == cf.list) {
        if (code == NM_RCLICK) {
            CPoint pt;
            GetCursorPos(&pt);
            listmenu(pt);
            *result = 1;
            return 1;
        }
        if (code == LVN_COLUMNCLICK) {
            sortcolumn(1, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
            return 1;
        }
        return 0;
    }
    if (id != cf.selected) return 0;
    if (code == NM_CLICK || code == NM_SETFOCUS ||
        (code == LVN_KEYDOWN && followkey(reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey))) {
        // A key notification comes before the list has moved its selection, so the row is read
        // later, in ontimer. Setting the same timer again restarts it, so a run of quick keys
        // moves the tree once.
        dlg_->SetTimer(kfollowtimer, kfollowms, nullptr);
        return 1;
    }
    if (code == NM_DBLCLK) {
        int row = reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem;
        // iItem is -1 for a double click outside the rows; the selected row is then toggled
        // instead, if there is one.
        if (row < 0) row = selected.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0) togglemark(selcmds::toitem(selected.getitemdata(row)), 0, 0);
        return 1;
    }
    if (code == LVN_COLUMNCLICK) {
        sortcolumn(0, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
        return 1;
    }
    return 0;
}

int centpicker::ontimer(UINT_PTR id) {
    if (id != kfollowtimer) return 0;
    // A window timer repeats until it is killed. The selection is read only now and may be gone,
    // which leaves the tree where it was.
    dlg_->KillTimer(kfollowtimer);
    if (HTREEITEM item = selecteditem(); item && tree.GetSafeHwnd()) {
        tree.SelectItem(item);
        tree.EnsureVisible(item);
    }
    return 1;
}

void centpicker::sortcolumn(int flat, int column) {
    // One flag serves both lists and all columns, so each header click reverses the last
    // direction: from 0, column 2 sorts with 1 and column 3 after it with 0.
    sortflag = sortflag ? 0 : 1;
    CWaitCursor wait;
    if (flat) {
        dlg_->setlistsel(&list, column, sortflag);
        list.sortbycolumn(column, sortflag, 0, -1);
    } else {
        selected.sortbycolumn(column, sortflag, 0, -1);
    }
}

// ---- menus --------------------------------------------------------------------------------------

void centpicker::treemenu(CPoint screen) {
    rpoint = screen;
    selcmds::treepopup(tree, dlg_, screen, treelevel, false);
}

void centpicker::listmenu(CPoint screen) {
    rpoint = screen;
    if (!list.GetSafeHwnd() || list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(cf.menulist)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Relies on consecutive ids for the expand commands: listlevel 2 ticks kexpandfirst + 2, the
    // third of them.
    popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(listlevel), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, dlg_);
}

void centpicker::expandlevel(int e) {
    if (viewflag) {
        if (!tree.GetSafeHwnd()) return;
        {
            selcmds::holddraw hold(&tree);
            // Collapsing first drops branches left open by a deeper level, so going from a deep
            // level to a shallow one works too.
            collapsetree(&tree);
            tree.expandtolevel(e);
        }
        treelevel = e;
        return;
    }
    if (manager() && list.GetSafeHwnd()) manager()->filllist(&list, &tree, e, cf.listtitle, 0);
    listlevel = e;
    if (list.GetSafeHwnd()) list.Invalidate();
}

int centpicker::runcommand(UINT id) {
    using selcmds::kind;
    const selcmds::command c = selcmds::decode(id);
    // 0 lets the caller pass the command on. Past this point a command counts as handled, even
    // when a missing window or selection means nothing is done.
    if (c.what == kind::none) return 0;
    switch (c.what) {
    case kind::expand: expandlevel(c.n - 1); return 1;
    case kind::collapse:
        if (inwindow(tree)) collapsetree(&tree);
        treelevel = 0;
        return 1;
    case kind::unselect:
        if (inwindow(tree) || inwindow(list)) unselectall();
        return 1;
    default: break;
    }
    if (!manager() || !tree.GetSafeHwnd()) return 1;
    HTREEITEM target = tree.GetSelectedItem();
    if (c.what == kind::siblings) {
        if (!target || !inwindow(tree)) return 1;
        CWaitCursor wait;
        manager()->marksiblings(target, &tree, &list, 1, "");
        caption(cf.selectcaption);
        return 1;
    }
    // Only "all levels" works on the whole tree; the other marking commands start from the
    // selected item.
    if (c.what != kind::alllevels && !target) return 1;
    {
        selcmds::holddraw hold(&selected);
        const int d = target ? manager()->getdepth(target, &tree) : 0;
        switch (c.what) {
        case kind::selectlevel:
            // Levels here are absolute and c.n counts from 1: with the selected item at depth 2
            // and c.n 3, the level is 2 + 3 - 1 = 4, and c.n 1 means the item's own depth.
            manager()->marksublevel(&tree, &list, target, &markstate, d + c.n - 1, 0);
            break;
        case kind::levelorlast:
            manager()->marksublevel(&tree, &list, target, &markstate, d + c.n - 1, 1);
            break;
        case kind::last: manager()->markleaves(&tree, &list, target, &markstate); break;
        case kind::alllevels: manager()->marklevel(&tree, &list, nullptr, &markstate, c.n - 1, 0); break;
        default: break;
        }
    }
    caption(cf.selectcaption);
    redraw();
    return 1;
}

// ---- searches -----------------------------------------------------------------------------------

int centpicker::autosearch() { return groupq::autosearch(*dlg_, cf.autoedit, viewflag, list, searching_); }

int centpicker::embeddedsearch() {
    return groupq::embeddedsearch(*dlg_, cf.searchedit, viewflag, tree, list);
}

int groupq::autosearch(CWnd& dlg, int editid, int viewflag, clistctrl& list, int& searching) {
    // The edit's own rewrites below come back here.
    if (searching || viewflag || !list.GetSafeHwnd()) return -1;
    CEdit* edit = static_cast<CEdit*>(dlg.GetDlgItem(editid));
    if (!edit) return -1;
    char text[2000] = "";
    edit->GetWindowText(text, static_cast<int>(sizeof text));
    if (static_cast<int>(std::strlen(text)) > centpicker::ksearchmax) {
        AfxMessageBox(centpicker::ktoolong);
        return -1;
    }
    CWaitCursor wait;
    // SetWindowText sends EN_CHANGE before it returns, so the flag must be up before the loop and
    // down again after it, or later typing would be ignored.
    searching = 1;
    list.SetItemState(-1, 0, LVIS_SELECTED);
    int found = -1;
    // Shortens the text from its end until a row matches: if nothing matches "abx" but "ab" does,
    // the edit is left with "ab" and 0 is returned. Empty text skips the loop and gives -1, with
    // the selection already cleared.
    while (text[0]) {
        if (searchlist(&list, text, 0, 1) >= 0) {
            found = 0;
            break;
        }
        const std::size_t n = std::strlen(text);
        text[n - 1] = 0;
        edit->SetWindowText(text);
        // SetWindowText puts the caret at the start; this moves it back behind the last character
        // so typing can go on.
        edit->SetSel(static_cast<int>(n - 1), static_cast<int>(n - 1));
    }
    searching = 0;
    return found;
}

int groupq::embeddedsearch(CWnd& dlg, int editid, int viewflag, ctreectrl& tree, clistctrl& list) {
    char text[2000] = "";
    dlg.GetDlgItemText(editid, text, static_cast<int>(sizeof text));
    strtrimlr(text, text, " ");
    if (!text[0]) return -1;
    if (static_cast<int>(std::strlen(text)) > centpicker::ksearchmax) {
        AfxMessageBox(centpicker::ktoolong);
        return -1;
    }
    int found = 0;
    {
        // The inner block ends the wait cursor before the message box below appears.
        CWaitCursor wait;
        if (viewflag) {
            found = tree.GetSafeHwnd() && searchtree(&tree, text, 0) ? 1 : 0;
        } else if (list.GetSafeHwnd()) {
            const int focus = list.GetNextItem(-1, LVNI_FOCUSED);
            // Row -1 addresses all rows. The focused row was read beforehand and is set again, so
            // the search starts with nothing selected but the same focus.
            list.SetItemState(-1, 0, LVIS_SELECTED);
            if (focus >= 0) list.SetItemState(focus, LVIS_FOCUSED, LVIS_FOCUSED);
            found = searchlist(&list, text, 0, 0) >= 0 ? 1 : 0;
        }
    }
    if (found) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(centpicker::knotfound);
    if (CWnd* edit = dlg.GetDlgItem(editid)) edit->SetFocus();
    return -1;
}
