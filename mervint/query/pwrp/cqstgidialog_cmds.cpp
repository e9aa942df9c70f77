// cqstgidialog: the tree's right-click menus, their commands and the tree
// search.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "frame/ctlmngr.h"
#include "pwrp/cqstgidialog.h"
#include "textutil/strings.h"

namespace {

// What a command of menus 168 and 169 does; n is the menu's number as the
// user reads it (level "&2" is n 2).
enum class cmd { none, selectlevel, levelorlast, last, alllevels, siblings, expand, collapse, unselect };

// runcommand searches this table by id. The ids of one group are not always consecutive (32881 is
// followed by 32883), so n is stored with each entry and not computed from the id. Entries whose
// command needs no level carry 0.
constexpr struct {
    UINT id;
    cmd what;
    int n;
} kcommands[] = {
    {32878, cmd::selectlevel, 2},  // "Select Level" "&2": depth of the item + 1
    {32881, cmd::selectlevel, 3},  {32883, cmd::selectlevel, 4}, {32884, cmd::selectlevel, 5},
    {32885, cmd::selectlevel, 6},
    {33051, cmd::last, 0},         // "&Last": the leaves under the item
    {33042, cmd::levelorlast, 2},  // "2 or Last": as "&2", and the leaves above
    {33044, cmd::levelorlast, 3},  {33046, cmd::levelorlast, 4}, {33040, cmd::levelorlast, 5},
    {33048, cmd::levelorlast, 6},
    {32887, cmd::alllevels, 1},    // "Select &All Levels" "&1": depth 0 everywhere
    {32889, cmd::alllevels, 2},    {32890, cmd::alllevels, 3},   {32892, cmd::alllevels, 4},
    {32894, cmd::alllevels, 5},    {32896, cmd::alllevels, 6},
    {32899, cmd::siblings, 0},     // "Select All Siblings"
    {32983, cmd::expand, 1},       // "Expand Upto Levels" "&1": expand level 0
    {32984, cmd::expand, 2},       {32985, cmd::expand, 3},      {32986, cmd::expand, 4},
    {32987, cmd::expand, 5},       {32988, cmd::expand, 6},
    {32966, cmd::collapse, 0},     // "&Collapse All"
    {32991, cmd::unselect, 0},     // "&Unselect All"
};
// onrclick adds expandlevel to this id to find the entry to tick, so the six expand ids must stay
// consecutive and in level order.
constexpr UINT kexpandfirst = 32983;

}  // namespace

// ---- walks ----

int cqstgidialog::selectlevel(HTREEITEM item, int d, int leaves) {
    // d is an absolute depth in the tree, not one relative to item; runcommand does the
    // conversion.
    if (!item) return -1;
    for (HTREEITEM x = item; x; x = ptree->nextitem(x, item)) {
        const int dx = depth(x);
        // With leaves set, a childless item above depth d counts as well. For d 3, a childless
        // item at depth 2 is taken, one at depth 2 that has children is not.
        if (dx == d || (leaves && dx < d && !ptree->ItemHasChildren(x))) toggleitem(x, 0, 1);
    }
    return 0;
}

// The walk starts at item itself, so an item without children is selected too.
int cqstgidialog::selectleaves(HTREEITEM item) {
    if (!item) return -1;
    for (HTREEITEM x = item; x; x = ptree->nextitem(x, item))
        if (!ptree->ItemHasChildren(x)) ptree->setimage(x, 1);
    return 0;
}

// Menu entry "&3" arrives as d 2: roots are visited at 0, their children at 1, and the
// grandchildren are toggled. A branch that ends earlier contributes nothing, unlike in selectlevel
// with leaves set.
int cqstgidialog::selectalllevels(int d) {
    // Depth first without going below depth d.
    struct walk {
        // A local struct has no access to the enclosing this, so the page is carried along.
        cqstgidialog* page;
        int d;
        void run(HTREEITEM first, int at) {
            for (HTREEITEM x = first; x; x = page->ptree->GetNextSiblingItem(x)) {
                if (at == d)
                    page->toggleitem(x, 0, 1);
                else if (at < d)
                    run(page->ptree->GetChildItem(x), at + 1);
            }
        }
    } w{this, d};
    // An empty tree has a null root item; the loop then does not run and the answer is still 0.
    w.run(ptree->GetRootItem(), 0);
    return 0;
}

int cqstgidialog::selectsiblings(HTREEITEM item) {
    if (!item) return -1;
    HTREEITEM first = item;
    // Goes back to the first sibling, so that those before item are covered as well as those after
    // it.
    for (HTREEITEM p = ptree->GetPrevSiblingItem(first); p; p = ptree->GetPrevSiblingItem(p)) first = p;
    for (HTREEITEM x = first; x; x = ptree->GetNextSiblingItem(x)) ptree->setimage(x, 1);
    return 0;
}

// ---- the menu ----

void cqstgidialog::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The notification header carries no mouse position, so it is read from the cursor, in screen
    // coordinates.
    CPoint pt;
    GetCursorPos(&pt);
    onrclick(pt);
}

// Tests the point of the last right click, kept by onrclick, and not where the cursor is now: by
// the time a command runs, the cursor has moved onto the menu. Both the point and the window
// rectangle are in screen coordinates.
int cqstgidialog::insideTree() const {
    if (!ptree->GetSafeHwnd()) return 0;
    CRect r;
    ptree->GetWindowRect(&r);
    return r.PtInRect(CPoint(rpoint.x, rpoint.y)) ? 1 : 0;
}

int cqstgidialog::onrclick(CPoint screen) {
    rpoint = {screen.x, screen.y};
    if (!ptree->GetSafeHwnd() || ptree->GetCount() == 0) return 0;
    CPoint pt = screen;
    ptree->ScreenToClient(&pt);
    const HTREEITEM hit = ptree->HitTest(pt);
    // runcommand works on the selected item, so the clicked one has to be selected before the menu
    // opens.
    if (hit) ptree->SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(hit ? kmenuitem : kmenulevels)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    // Menu 169 keeps "Select &All Levels" greyed for the dialogs that do
    // not handle it; this page does.
    if (hit) popup->EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED);
    // The tick shows the last expansion: expandlevel 2 gives 32985, the entry "&3".
    popup->CheckMenuItem(kexpandfirst + static_cast<UINT>(expandlevel), MF_BYCOMMAND | MF_CHECKED);
    // The choice comes back to this window as a WM_COMMAND message and reaches runcommand through
    // OnCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    return 0;
}

// The answer tells whether the id belongs to the table, not whether anything was changed: a known
// id gives 1 even without a tree window or a selection, which keeps it from the base class.
int cqstgidialog::runcommand(UINT id) {
    const auto* c = std::find_if(std::begin(kcommands), std::end(kcommands), [id](const auto& e) { return e.id == id; });
    if (c == std::end(kcommands)) return 0;
    if (!ptree->GetSafeHwnd()) return 1;
    CWaitCursor wait;
    const HTREEITEM sel = ptree->GetSelectedItem();
    switch (c->what) {
    case cmd::selectlevel:
    case cmd::levelorlast:
        // For an item at depth 1, "&2" gives 1 + 2 - 1 = 2, its children; the item's own level
        // counts as the first.
        if (sel) selectlevel(sel, depth(sel) + c->n - 1, c->what == cmd::levelorlast ? 1 : 0);
        break;
    case cmd::last:
        if (sel) selectleaves(sel);
        break;
    case cmd::alllevels: selectalllevels(c->n - 1); break;
    case cmd::siblings:
        if (sel && insideTree()) selectsiblings(sel);
        break;
    case cmd::expand:
        expandlevel = c->n - 1;
        // Drawing is held back while many items change, then switched on again and the whole tree
        // repainted once.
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
    // Menu choices have a zero lp and a zero high word; control notifications carry the control's
    // handle in lp and go to the base class.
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
    // The untrimmed text decides here, so blanks alone enable the button; ontreesearch then
    // answers -1 for them.
    if (CWnd* b = GetDlgItem(ktreefind)) b->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
    return 0;
}

int cqstgidialog::ontreesearch() {
    CString raw;
    GetDlgItemText(ktreesearch, raw);
    std::string text(raw.GetString());
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return -1;
    // Only blanks are trimmed, tabs stay. For two blanks, "bank" and two blanks, a is 2 and the
    // last position 5, so 5 - 2 + 1 = 4 characters are kept.
    text = text.substr(a, text.find_last_not_of(' ') - a + 1);
    searchtext = text.c_str();
    // Checked again because ontreesearchchange only warns and leaves the long text in the box.
    // This time the trimmed length counts.
    if (static_cast<int>(text.size()) > kfindmax) {
        AfxMessageBox(ktoolong);
        return -1;
    }
    // A search without a match still answers 0; -1 is kept for a search that was not run.
    if (!searchtree(ptree, text.c_str(), 0)) {
        MessageBeep(MB_ICONINFORMATION);
        AfxMessageBox("Search string not found");
        if (CWnd* b = GetDlgItem(ktreefind)) b->SetFocus();
    }
    return 0;
}
