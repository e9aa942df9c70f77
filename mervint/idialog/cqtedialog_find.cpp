// cidialog::cqtedialog: finding expressions in the tree and the list, the
// state of the View, Edit and Delete buttons, the information window and
// the right-click menus (menu 413).
#include <cassert>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "client/client_ids.h"
#include "expr/macexp.h"
#include "idialog/cqtedialog.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "udexpr/cviewmacdlg.h"

namespace {

// Finds expressions by text in the tree or the list and keeps the buttons, the information window
// and the right-click menus in step with the chosen item. A list row is turned back into its tree
// item through its item data, so the same routines serve both views. Both selection handlers call
// updateexpbuttons and refresh the information window through showexpinfo if it is already
// visible. The number of "[" in an item's text decides whether it counts as an expression.
constexpr int kexpansion = 20000;
// Longest text searchexplist accepts: 196 characters still pass, 197 are refused.
constexpr int ksearchmax = 196;

// Changes only a to z; other bytes stay as they are, so accented letters match only in the same
// case.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The number of parts of text split at "[" (at most 20).
int bracketparts(const char* text) {
    // Counting starts at one because text without "[" is a single part, and so is null. "Close
    // [C]" gives 2, "A [B[1]]" gives 3.
    int n = 1;
    for (const char* p = text ? std::strchr(text, '[') : nullptr; p && n < 20; p = std::strchr(p + 1, '['))
        ++n;
    return n;
}

}  // namespace

// Makes the object once, but tries Create again on any call that finds it without a window. The
// result can therefore be non-null and still have no window, which is why callers test m_hWnd too.
cviewmacdlg* cidialog::cqtedialog::infowindow() {
    if (!infownd) {
        auto* w = new (std::nothrow) cviewmacdlg(this);
        if (!w) return nullptr;
        infownd.reset(w);
    }
    auto* w = static_cast<cviewmacdlg*>(infownd.get());
    if (!w->m_hWnd && w->Create(cviewmacdlg::IDD, this)) infomade = 1;
    return w;
}

// ---- finding ----

int cidialog::cqtedialog::findexpr() {
    CString box;
    GetDlgItemText(klistsearch, box);
    char text[2000];
    strncpyz(text, box.GetString());
    // Text of blanks and tabs alone is reduced to nothing and ends the search quietly with 0.
    strtrimlr(text, text, " \t");
    if (!*text) return 0;
    const int found = tree.GetSafeHwnd() && tree.IsWindowVisible() ? findexptree(text)
                                                                   : findinlist(&explist, text, 0, 1, 1);
    if (found < 0) {
        char msg[2100];
        std::snprintf(msg, sizeof msg, "'%s' not found!", text);
        AfxMessageBox(msg);
        return -1;
    }
    return 0;
}

// Matches any part of an item's text, ignoring ASCII case. A hit becomes the selection, which is
// the start of the next call, so repeating a search steps from match to match.
int cidialog::cqtedialog::findexptree(const char* text) {
    if (!text || !*text || !tree.GetSafeHwnd()) return -1;
    const std::string pat = upper(std::string(text).substr(0, 1999));
    HTREEITEM start = tree.GetSelectedItem();
    if (!start) start = tree.GetRootItem();
    if (!start) return -1;
    // Pre-order from the item after the start, round once; the start last.
    HTREEITEM it = tree.nextitem(start);
    bool wrapped = false;
    while (true) {
        if (!it) {
            // A second end of the tree means the start was never met; without this test the walk
            // would not stop.
            if (wrapped) break;
            wrapped = true;
            it = tree.GetRootItem();
            if (!it) break;
        }
        char t[2000] = "";
        tree.getitemtext(t, it);
        if (upper(t).find(pat) != std::string::npos) {
            tree.SelectItem(it);
            tree.EnsureVisible(it);
            return 0;
        }
        // Tested after the comparison, so the start item is itself compared before the round ends.
        // With A, B, C and B selected, the order is C, A, B.
        if (it == start) break;
        it = tree.nextitem(it);
    }
    return -1;
}

// Cuts the typed text from the right until a row matches or nothing is left. If no row matches
// "CLOX" but one matches "CLO", the box ends up holding "CLO".
int cidialog::cqtedialog::searchexplist() {
    if (!explist.GetSafeHwnd() || !explist.IsWindowVisible()) return 0;
    // Brings the typed text into typeahead, which the length test below reads.
    UpdateData(TRUE);
    if (typeahead.GetLength() > ksearchmax) {
        AfxMessageBox("Search string too long. Please reduce the search string.");
        return 0;
    }
    CWaitCursor wait;
    for (int r = 0; r < explist.GetItemCount(); ++r) explist.SetItemState(r, 0, LVIS_SELECTED);
    CString text;
    GetDlgItemText(ktypeahead, text);
    while (!text.IsEmpty() && findinlist(&explist, text.GetString(), 0, 0, 0) < 0) {
        text = text.Left(text.GetLength() - 1);
        SetDlgItemText(ktypeahead, text.GetString());
        // Replacing the text of an edit box puts the caret at its start; it goes back to the end
        // so that typing can continue.
        if (auto* e = static_cast<CEdit*>(GetDlgItem(ktypeahead)))
            e->SetSel(text.GetLength(), text.GetLength());
    }
    typeahead = text;
    return 0;
}

// ---- selection changes and buttons ----

int cidialog::cqtedialog::selchangeexptree(NMHDR* nm, LRESULT* result) {
    HTREEITEM item = nullptr;
    // Only this notification is read as an NMTREEVIEW. With any other, or none, the tree's current
    // selection is used.
    if (nm && nm->code == TVN_SELCHANGED) item = reinterpret_cast<NMTREEVIEW*>(nm)->itemNew.hItem;
    if (!item && tree.GetSafeHwnd()) item = tree.GetSelectedItem();
    updateexpbuttons(item);
    // Refreshed only while visible, because showexpinfo would otherwise create or show the window
    // on a mere change of selection.
    if (infomade && infownd && infownd->m_hWnd && infownd->IsWindowVisible()) showexpinfo(item);
    if (tree.GetSafeHwnd()) tree.SetFocus();
    if (result) *result = 0;
    return 0;
}

int cidialog::cqtedialog::selchangeexplist(NMHDR* nm, LRESULT* result) {
    HTREEITEM item = nullptr;
    if (nm) {
        const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
        // A negative row names no single item; the buttons and the window then stay as they are.
        if (lv->iItem >= 0) item = itemof(explist.getitemdata(lv->iItem));
    }
    if (item) {
        updateexpbuttons(item);
        if (infomade && infownd && infownd->m_hWnd && infownd->IsWindowVisible()) showexpinfo(item);
    }
    if (explist.GetSafeHwnd()) explist.SetFocus();
    if (result) *result = 0;
    return 0;
}

// Does nothing while bulk is set. Delete depends on isuseritem alone, View and Edit on a "[" in
// the text, so a user item without one can be deleted but not viewed or edited.
int cidialog::cqtedialog::updateexpbuttons(HTREEITEM item) {
    if (bulk) return 0;
    if (CWnd* d = GetDlgItem(kdelete)) d->EnableWindow(isuseritem(item) ? TRUE : FALSE);
    char text[2000] = "";
    if (item) tree.getitemtext(text, item);
    const BOOL expr = item && bracketparts(text) > 1 ? TRUE : FALSE;
    if (CWnd* v = GetDlgItem(kview)) v->EnableWindow(expr);
    if (CWnd* e = GetDlgItem(kedit)) e->EnableWindow(expr);
    return 0;
}

// ---- the information window ----

int cidialog::cqtedialog::showexpinfo(HTREEITEM item) {
    if (!item) {
        if (tree.GetSafeHwnd() && tree.IsWindowVisible()) {
            item = tree.GetSelectedItem();
        } else if (explist.GetSafeHwnd()) {
            const int row = explist.GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0) item = itemof(explist.getitemdata(row));
        }
    }
    // Fetched before the item is tested, so viewexpr has a window to show even when nothing is
    // selected.
    cviewmacdlg* w = infowindow();
    if (!w || !w->m_hWnd || !item) return 0;
    char text[2000] = "";
    tree.getitemtext(text, item);
    std::string desc, name;
    // Only text with exactly one "[" is taken apart: "Close [C]" gives the description "Close ",
    // with its blank, and the name "C". Any other text leaves the name empty and clears the
    // levels.
    if (bracketparts(text) == 2) {
        const char* at = std::strchr(text, '[');
        desc = std::string(text, static_cast<std::size_t>(at - text)).substr(0, 199);
        name = at + 1;
        if (!name.empty() && name.back() == ']') name.pop_back();
    } else {
        w->clearlevels();
        w->setcols(0);
    }
    const char* type = isuseritem(item) ? "User Defined Expression" : !name.empty() ? "ZANT Expression" : "";
    char unit[20] = "";
    std::string last;
    if (!name.empty()) {
        // The unit is read from column 1 of the list row with the same item data; it stays empty
        // if the list has no such row.
        const int row = explist.GetSafeHwnd() ? explist.findbydata(dataof(item)) : -1;
        if (row >= 0) explist.getitemtext(unit, row, 1);
        std::unique_ptr<char[]> full(new (std::nothrow) char[kexpansion]);
        std::unique_ptr<char[]> level(new (std::nothrow) char[kexpansion]);
        if (!full || !level) return 0;
        // Preset with the name, so that without an expander the full text is the name itself and
        // depth stays 0.
        strncpyz(full.get(), name.c_str(), kexpansion);
        int depth = 0;
        if (expander && expander->expand(full.get(), kexpansion, name.c_str(), -1) == 0)
            depth = expander->depth();
        const std::string whole = full.get();
        // Returns a copy because the next call overwrites the level buffer; a failed expansion
        // gives the plain name.
        auto expanded = [&](int levels) {
            if (!expander || expander->expand(level.get(), kexpansion, name.c_str(), levels) != 0)
                return name;
            return std::string(level.get());
        };
        w->clearlevels();
        if (depth == 0) {
            w->addlevel(0, name.c_str());
        } else {
            // The pages stop at kpages, while the columns below follow the whole depth.
            for (int l = 1; l <= depth && l <= cviewmacdlg::kpages; ++l)
                w->addlevel(l - 1, expanded(l).c_str());
        }
        // Levels are columns: level n in column 2n-1, the full expansion in
        // the last one.
        w->setlock(0);
        if (depth == 0) {
            w->setcols(1);
            w->setlevelheads();
            w->filltokens(whole.c_str(), 1);
            w->alignlevels(nullptr);
        } else {
            // Depth 3 makes 5 columns: the full expansion goes into column 5, level 1 into column
            // 1 and level 2 into column 3.
            w->setcols(2 * depth - 1);
            w->setlevelheads();
            w->filltokens(whole.c_str(), 2 * depth - 1);
            for (int l = 1; l < depth; ++l) w->filltokens(expanded(l).c_str(), 2 * l - 1);
            w->alignlevels(expander.get());
        }
        w->setlock(1);
        // The header gets the level before the full one: level 2 at depth 3. At depth 0 or 1 it
        // gets the full text.
        last = depth <= 1 ? whole : expanded(depth - 1);
    }
    w->setheader(type, name.c_str(), desc.c_str(), unit, last.c_str());
    if (!w->IsWindowVisible()) w->showtext();
    return 0;
}

void cidialog::cqtedialog::viewexpr() {
    showexpinfo(nullptr);
    // Showing the window activates it, so the focus is handed back to the tree or the list
    // afterwards.
    if (CWnd* w = infowindow(); w && w->m_hWnd) w->ShowWindow(SW_SHOW);
    if (tree.GetSafeHwnd() && tree.IsWindowVisible())
        tree.SetFocus();
    else if (explist.GetSafeHwnd())
        explist.SetFocus();
}

// ---- the menus ----

void cidialog::cqtedialog::buildtreemenu(CMenu* popup, HTREEITEM item) {
    if (!popup || !item) return;
    // expandlevel is an offset from ID_SEL_EXPAND1, so the ids of the expand commands must be
    // consecutive.
    popup->CheckMenuItem(ID_SEL_EXPAND1 + static_cast<UINT>(expandlevel), MF_BYCOMMAND | MF_CHECKED);
    if (!isuseritem(item)) popup->EnableMenuItem(kdelete, MF_BYCOMMAND | MF_GRAYED);
    char text[2000] = "";
    tree.getitemtext(text, item);
    if (bracketparts(text) < 2) {
        popup->EnableMenuItem(kview, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(kedit, MF_BYCOMMAND | MF_GRAYED);
    }
}

void cidialog::cqtedialog::buildlistmenu(CMenu* popup, int row) {
    // A click beside the rows leaves the menu as loaded; on a row, entries are removed from the
    // front until the last five remain.
    if (!popup || row < 0) return;
    if (!isuseritem(itemof(explist.getitemdata(row))))
        popup->EnableMenuItem(kdelete, MF_BYCOMMAND | MF_GRAYED);
    while (popup->GetMenuItemCount() > 5) popup->RemoveMenu(0, MF_BYPOSITION);
}

int cidialog::cqtedialog::rclickexptree(NMHDR*, LRESULT* result) {
    dlogentr("cidialog::cqtedialog::rclickexptree");
    if (result) *result = 0;
    CPoint screen;
    ::GetCursorPos(&screen);
    treemenuat(screen);
    dlogquit("cidialog::cqtedialog::rclickexptree");
    return 0;
}

void cidialog::cqtedialog::treemenuat(CPoint screen) {
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return;
    // HitTest needs client coordinates, TrackPopupMenu screen coordinates, so both points are
    // kept.
    CPoint pt = screen;
    tree.ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM item = tree.HitTest(pt, &flags);
    CMenu menu;
    const BOOL loaded = menu.LoadMenu(static_cast<UINT>(kmenu));
    assert(loaded);  // mervint/idialog
    CMenu* popup = loaded ? menu.GetSubMenu(0) : nullptr;
    assert(popup);  // mervint/idialog
    // The asserts vanish in a build with NDEBUG; this test still stops a menu that failed to load.
    if (!popup) return;
    buildtreemenu(popup, item);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x + 2, screen.y + 2, this);
}

int cidialog::cqtedialog::rclickexplist(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint screen;
    ::GetCursorPos(&screen);
    listmenuat(screen);
    return 0;
}

void cidialog::cqtedialog::listmenuat(CPoint screen) {
    if (!explist.GetSafeHwnd() || explist.GetItemCount() == 0) return;
    CMenu menu;
    const BOOL loaded = menu.LoadMenu(static_cast<UINT>(kmenu));
    assert(loaded);  // mervint/idialog
    CMenu* popup = loaded ? menu.GetSubMenu(0) : nullptr;
    assert(popup);  // mervint/idialog
    if (!popup) return;
    CPoint pt = screen;
    explist.ScreenToClient(&pt);
    buildlistmenu(popup, explist.HitTest(pt));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}
