// cqstgidialog: the tree's right-click menus, their commands and the tree
// search.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "frame/ctlmngr.h"
#include "pwrp/cqstgidialog.h"
#include "pwrp/cselmenu.h"
#include "textutil/strings.h"

namespace {
using cmd = cselmenu::kind;
}  // namespace

// ---- walks ----

int cqstgidialog::selectlevel(HTREEITEM item, int d, int leaves) {
    // Ticks the items at absolute depth d in item's subtree, roots being depth 0. With leaves set,
    // a branch that ends above d has its childless last item ticked instead, so no branch is
    // passed over for being short.
    if (!item) return -1;
    for (HTREEITEM x = item; x; x = ptree->nextitem(x, item)) {
        const int dx = depth(x);
        if (dx == d || (leaves && dx < d && !ptree->ItemHasChildren(x))) toggleitem(x, 0, 1);
    }
    return 0;
}

// Goes straight to setimage, so unlike selectlevel it leaves applystate as it was. An item without
// children is its own leaf and gets ticked itself.
int cqstgidialog::selectleaves(HTREEITEM item) {
    if (!item) return -1;
    for (HTREEITEM x = item; x; x = ptree->nextitem(x, item))
        if (!ptree->ItemHasChildren(x)) ptree->setimage(x, 1);
    return 0;
}

int cqstgidialog::selectalllevels(int d) {
    // Depth first without going below depth d.
    struct walk {
        cqstgidialog* page;
        int d;
        void run(HTREEITEM first, int at) {
            for (HTREEITEM x = first; x; x = page->ptree->GetNextSiblingItem(x)) {
                // A ticked item's children are never visited, so the walk stops at d on each
                // branch; branches that end sooner get no tick.
                if (at == d)
                    page->toggleitem(x, 0, 1);
                else if (at < d)
                    run(page->ptree->GetChildItem(x), at + 1);
            }
        }
    } w{this, d};
    w.run(ptree->GetRootItem(), 0);
    return 0;
}

int cqstgidialog::selectsiblings(HTREEITEM item) {
    if (!item) return -1;
    HTREEITEM first = item;
    // Back up to the first sibling, so that those before item are ticked as well as those after
    // it.
    for (HTREEITEM p = ptree->GetPrevSiblingItem(first); p; p = ptree->GetPrevSiblingItem(p)) first = p;
    for (HTREEITEM x = first; x; x = ptree->GetNextSiblingItem(x)) ptree->setimage(x, 1);
    return 0;
}

// ---- the menu ----

void cqstgidialog::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    onrclick(pt);
}

// Tests the point of the last right click, not where the cursor is now. Both the point and the
// window rectangle are in screen coordinates.
int cqstgidialog::insideTree() const {
    if (!ptree->GetSafeHwnd()) return 0;
    CRect r;
    ptree->GetWindowRect(&r);
    return r.PtInRect(CPoint(rpoint.x, rpoint.y)) ? 1 : 0;
}

int cqstgidialog::onrclick(CPoint screen) {
    // Must be stored before the popup opens, because runcommand's insideTree() checks read it.
    rpoint = {screen.x, screen.y};
    // The shared popup steps over this page's tree; the page handles
    // "Select &All Levels" and runs the commands itself.
    cselmenu menus;
    cselmenu::tree t;
    t.ctl = ptree;
    t.level = expandlevel;
    menus.settree(0, t);
    menus.var.alllevels = 1;
    menus.treepopup(0, screen, this, kmenuitem, kmenulevels);
    return 0;
}

// Returns 1 when the command is used up, even if there was nothing to act on, and 0 to let
// OnCommand pass it to the base class.
int cqstgidialog::runcommand(UINT id) {
    // Menus 168 and 169 go to level 6.
    const cselmenu::command c = cselmenu::decode(id);
    if (c.what == cmd::none || c.n > 6) return 0;
    if (!ptree->GetSafeHwnd()) return 1;
    CWaitCursor wait;
    const HTREEITEM sel = ptree->GetSelectedItem();
    switch (c.what) {
    case cmd::selectlevel:
    case cmd::levelorlast:
        // Levels count from the selected item, which is level 1: at depth 2, n = 3 gives depth 2 +
        // 3 - 1 = 4.
        if (sel) selectlevel(sel, depth(sel) + c.n - 1, c.what == cmd::levelorlast ? 1 : 0);
        break;
    case cmd::last:
        if (sel) selectleaves(sel);
        break;
    case cmd::alllevels: selectalllevels(c.n - 1); break;
    case cmd::siblings:
        if (sel && insideTree()) selectsiblings(sel);
        break;
    case cmd::expand:
        expandlevel = c.n - 1;
        // Drawing is off while many nodes change; turning it on again does not repaint by itself,
        // hence the Invalidate.
        ptree->SetRedraw(FALSE);
        ptree->expandtolevel(expandlevel);
        ptree->SetRedraw(TRUE);
        ptree->Invalidate(TRUE);
        break;
    case cmd::collapse:
        ptree->SetRedraw(FALSE);
        if (insideTree()) collapsetree(ptree);
        expandlevel = 0;
        ptree->SetRedraw(TRUE);
        ptree->Invalidate(TRUE);
        break;
    case cmd::unselect:
        ptree->SetRedraw(FALSE);
        if (insideTree()) unselectall();
        ptree->SetRedraw(TRUE);
        ptree->Invalidate(TRUE);
        break;
    case cmd::none: break;
    }
    return 1;
}

BOOL cqstgidialog::OnCommand(WPARAM wp, LPARAM lp) {
    // Zero lp and high word mean a menu choice; control notifications and accelerators go to the
    // base class.
    if (lp == 0 && HIWORD(wp) == 0 && runcommand(LOWORD(wp))) return TRUE;
    return cqtidialog::OnCommand(wp, lp);
}

// ---- the tree search ----

namespace {
constexpr const char* ktoolong = "Search string too long. Please reduce the search string.";
}

int cqstgidialog::ontreesearchchange() {
    CString text;
    GetDlgItemText(ktreesearch, text);
    if (text.GetLength() > kfindmax) {
        AfxMessageBox(ktoolong);
        return -1;
    }
    // Spaces alone still enable the button; ontreesearch turns such text away.
    if (CWnd* b = GetDlgItem(ktreefind)) b->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
    return 0;
}

int cqstgidialog::ontreesearch() {
    CString raw;
    GetDlgItemText(ktreesearch, raw);
    std::string text(raw.GetString());
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return -1;
    // "  ab " has a = 2 and last position 3, so 3 - 2 + 1 = 2 characters remain. The npos test
    // above ensures there is a non-space to find.
    text = text.substr(a, text.find_last_not_of(' ') - a + 1);
    searchtext = text.c_str();
    if (static_cast<int>(text.size()) > kfindmax) {
        AfxMessageBox(ktoolong);
        return -1;
    }
    if (!searchtree(ptree, text.c_str(), 0)) {
        MessageBeep(MB_ICONINFORMATION);
        AfxMessageBox("Search string not found");
        if (CWnd* b = GetDlgItem(ktreefind)) b->SetFocus();
    }
    // A search without a match also returns 0; -1 means blank or overlong text.
    return 0;
}
