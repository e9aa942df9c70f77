// plcdlg: the "Location of Plants" dialog's life, masters, loading, views,
// search, selected lists and menus; its command, checks, recall and named
// verbs are in plcdlg_cmd.cpp.
#include "products/plcdlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "pwrp/prdpickdlg.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Drives a query dialog with two parallel sides, products and locations, each holding a
// classification tree, a flat list and a list of what is selected. Notifications are mapped to a
// side by sideof, and that side's picker and its row of kids supply the controls, texts and menus,
// so one handler serves both. Clicks, Space and code lists mark items through toggle or markcodes,
// which finish by rewriting the selected list's heading from its row count. Masters have to be set
// before loadmasters fills the pickers. Menu commands work on a copy of each side's state, handed
// over by describemenus and copied back by onmenucommand.
trtc<cplcdlg> regcplcdlg(&rtcqd, cplcdlg::ktitle);

// Paired entries share one handler, which finds its side from the notification's control id. The
// two unselect buttons and the popup menu commands have no entry here; OnCommand picks them out
// before the map is consulted.
BEGIN_MESSAGE_MAP(cplcdlg, cqdialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cplcdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cplcdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cplcdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cplcdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cplcdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cplcdlg::OnAddData)
    ON_BN_CLICKED(cplcdlg::kprdsearch, &cplcdlg::OnPrdSearch)
    ON_BN_CLICKED(cplcdlg::klocsearch, &cplcdlg::OnLocSearch)
    ON_BN_CLICKED(cplcdlg::kprdview, &cplcdlg::OnPrdView)
    ON_BN_CLICKED(cplcdlg::klocview, &cplcdlg::OnLocView)
    ON_EN_CHANGE(cplcdlg::kprdsearchtext, &cplcdlg::OnPrdSearchChange)
    ON_EN_CHANGE(cplcdlg::klocsearchtext, &cplcdlg::OnLocSearchChange)
    ON_NOTIFY(NM_DBLCLK, cplcdlg::kprdselected, &cplcdlg::OnSelDblClk)
    ON_NOTIFY(NM_DBLCLK, cplcdlg::klocselected, &cplcdlg::OnSelDblClk)
    ON_NOTIFY(LVN_KEYDOWN, cplcdlg::kprdselected, &cplcdlg::OnSelKey)
    ON_NOTIFY(LVN_KEYDOWN, cplcdlg::klocselected, &cplcdlg::OnSelKey)
    ON_NOTIFY(NM_SETFOCUS, cplcdlg::kprdselected, &cplcdlg::OnSelFollow)
    ON_NOTIFY(NM_SETFOCUS, cplcdlg::klocselected, &cplcdlg::OnSelFollow)
    ON_NOTIFY(NM_CLICK, cplcdlg::kprdselected, &cplcdlg::OnSelFollow)
    ON_NOTIFY(NM_CLICK, cplcdlg::klocselected, &cplcdlg::OnSelFollow)
    ON_NOTIFY(TVN_KEYDOWN, cplcdlg::kprdtree, &cplcdlg::OnTreeKey)
    ON_NOTIFY(TVN_KEYDOWN, cplcdlg::kloctree, &cplcdlg::OnTreeKey)
    ON_NOTIFY(NM_RCLICK, cplcdlg::kprdtree, &cplcdlg::OnTreeRClick)
    ON_NOTIFY(NM_RCLICK, cplcdlg::kloctree, &cplcdlg::OnTreeRClick)
    ON_NOTIFY(NM_RCLICK, cplcdlg::kprdlist, &cplcdlg::OnListRClick)
    ON_NOTIFY(NM_RCLICK, cplcdlg::kloclist, &cplcdlg::OnListRClick)
    ON_NOTIFY(LVN_COLUMNCLICK, cplcdlg::kprdlist, &cplcdlg::OnColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, cplcdlg::kloclist, &cplcdlg::OnColumn)
END_MESSAGE_MAP()

namespace {

// The tooltips, in the order they are added.
constexpr struct {
    int id;
    const char* text;
} ktips[] = {
    {cplcdlg::kprdauto, "Enter text here for auto search on Products"},
    {cplcdlg::kprdtree, "Products Tree"},
    {cplcdlg::kprdlist, "Products List"},
    {cplcdlg::kprdview, "Toggle switch for Products Tree / List view"},
    {cplcdlg::kprdunselect, "Uncheck all selected Product(s)"},
    {cplcdlg::kprdsearchtext, "Enter text here for embedded search on Products"},
    {cplcdlg::kprdsearch, "Start search in Product(s)"},
    {cplcdlg::kprdselected, "List of selected Product(s)"},
    {cplcdlg::klocauto, "Enter text here for auto search on Locations"},
    {cplcdlg::kloctree, "Location tree"},
    {cplcdlg::kloclist, "Location list"},
    {cplcdlg::klocview, "Toggle switch for Locations Tree / List view"},
    {cplcdlg::klocunselect, "Uncheck all selected Location(s)"},
    {cplcdlg::klocsearchtext, "Enter text here for embedded search on Location"},
    {cplcdlg::klocsearch, "Start search in Location(s)"},
    {cplcdlg::klocselected, "List of selected Location(s)"},
};

// The controls of one side.
struct sideids {
    // The first three ids are the ones sideof matches; the others only serve to reach a control
    // once the side is known.
    int tree, list, selected, searchtext, search, view, label, unselect;
    const char* treebutton;  // the view button's text while the tree shows
    const char* listbutton;  // ... while the flat list shows
    const char* label_text;  // the label over the tree
    UINT itemmenu, levelsmenu, viewmenu;
    int wholeat;  // the Select Level entry marking whole subtrees
};
// Row 0 is products and row 1 locations. describemenus uses the row number directly as the side,
// and sideof turns a row back into a side, so the order of the rows is fixed.
constexpr sideids kids[2] = {
    {cplcdlg::kprdtree, cplcdlg::kprdlist, cplcdlg::kprdselected, cplcdlg::kprdsearchtext,
     cplcdlg::kprdsearch, cplcdlg::kprdview, cplcdlg::kprdlabel, cplcdlg::kprdunselect, "List V&iew",
     "Tree V&iew", "Select Products/Services Classification:", cselmenu::kmenuitem10, cselmenu::kmenulevels10,
     cselmenu::kmenuview10, 10},
    {cplcdlg::kloctree, cplcdlg::kloclist, cplcdlg::klocselected, cplcdlg::klocsearchtext,
     cplcdlg::klocsearch, cplcdlg::klocview, cplcdlg::kloclabel, cplcdlg::klocunselect, "List View",
     "Tree View", "Select Location:", cselmenu::kmenuitem, cselmenu::kmenulevels, cselmenu::kmenuview, 6},
};

// The edits are held to 199 characters, so the 201 character buffers in onsearch and
// onsearchchange take the whole text and its terminator.
constexpr int ktextlimit = 199;   // the search and auto-search edits
constexpr int kstartwidth = 100;  // the selected lists' column before the first count

// The first selected row's tree item, or null.
HTREEITEM selecteditem(clistctrl& list, int* row = nullptr) {
    // Searching from -1 starts at the top. With no list window or no selection the row is -1,
    // which is also what the caller's row receives, and the item is null.
    const int r = list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row) *row = r;
    return r >= 0 ? selcmds::toitem(list.getitemdata(r)) : nullptr;
}

}  // namespace

// ---- the sides ----------------------------------------------------------------------------------

int cplcdlg::cside::retitle(int counts, int client) {
    // Rebuilds the selected list's only column to show its row count. counts picks the products
    // wording with a colon and is ignored for locations; client fits the column to the list. With
    // 3 product rows, counts 1 and a width of 150 the text is "|.|0.Selected Products/Services:
    // (3)..150". Gives -1 while the list has no window.
    if (!selected.GetSafeHwnd()) return -1;
    // The present width is read back because setcolumns sets the column anew; without it, a width
    // the user dragged would be lost on each marking.
    int width = selected.GetColumnWidth(0);
    if (client) {
        CRect r;
        selected.GetClientRect(&r);
        width = r.Width();
    }
    const int rows = selected.GetItemCount();
    char spec[200];
    if (location_)
        std::snprintf(spec, sizeof spec, "|.|0.Selected Location(s): (%d)..%d", rows, width);
    else if (counts)
        std::snprintf(spec, sizeof spec, "|.|0.Selected Products/Services: (%d)..%d", rows, width);
    else
        std::snprintf(spec, sizeof spec, "|.|0.Selected Products/Services (%d)..%d", rows, width);
    selected.setcolumns(spec);
    return 0;
}

cplcdlg::clistcb::~clistcb() = default;

// A click in a flat list marks through the tree, since each row's data is its tree item. Only a
// click on the row's image counts; elsewhere the row is left unmarked. Modifier 1 takes the whole
// subtree.
int cplcdlg::clistcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage,
                                    int modifier, int, int) {
    if (!onimage || row < 0 || !dlg) return 0;
    CWaitCursor wait;
    dlg->toggle(which, selcmds::toitem(data), modifier == 1 ? 1 : 0, 0);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cplcdlg::cplcdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
}

// The window is destroyed here, while the pickers and this class's handlers still exist; once this
// body ends the members go, and messages sent during destruction would find them gone.
cplcdlg::~cplcdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Both sides are bound the same way, so the side members and their control ids must be paired
// correctly here; everything later reaches the controls through the pickers.
void cplcdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    pwrp::bindpicker(*this, dx, products, kprdtree, kprdlist, kprdselected);
    pwrp::bindpicker(*this, dx, locations, kloctree, kloclist, klocselected);
}

BOOL cplcdlg::OnInitDialog() {
    // The base goes first because its data exchange attaches the controls that the pickers use
    // below.
    cqdialog::OnInitDialog();
    prdlevel = loclevel = 0;
    // Both sides start as trees. This also sets the label and the view button's text, so they
    // agree with the picker from the start.
    showtree(kproducts);
    showtree(klocations);
    // The selected lists' columns first, so that the pickers keep them.
    for (cside* p : {&products, &locations})
        if (p->selected.GetSafeHwnd() && p->selected.getcolumncount() == 0)
            p->selected.insertcolumn(
                0, p == &products ? "Selected Products/Services: (0)" : "Selected Location(s): (0)", 'l',
                kstartwidth, 0);
    products.setup(this);
    locations.setup(this);
    products.list.setqualifier(&cprlcb, this);
    locations.list.setqualifier(&cpllcb, this);
    for (cside* p : {&products, &locations})
        if (p->tree.GetSafeHwnd()) p->tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    // Columns are added only to a list that has none, so existing ones are not doubled. Names and
    // aliases get half the window width each, and loadmasters sets the same halves again after
    // filling.
    if (products.list.GetSafeHwnd() && products.list.getcolumncount() == 0) {
        CRect r;
        products.list.GetWindowRect(&r);
        products.list.insertcolumn(0, "Select Products/Services:", 'l', r.Width() / 2, 0);
        products.list.insertcolumn(1, "Alliases", 'l', r.Width() / 2, 0);
    }
    // The single column takes the client width, which leaves out the borders, so it fills the list
    // without running past its edge.
    if (locations.list.GetSafeHwnd() && locations.list.getcolumncount() == 0) {
        CRect r;
        locations.list.GetClientRect(&r);
        locations.list.insertcolumn(0, "Select Location(s):", 'l', r.Width(), 0);
    }
    // The search buttons start disabled because the edits start empty; onsearchchange enables each
    // one when its edit holds more than blanks.
    for (int id : {klocsearch, kprdsearch})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    for (int id : {kprdsearchtext, kprdauto, klocsearchtext, klocauto})
        if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->SetLimitText(ktextlimit);
    // While this box is checked, onsearch looks in the product names rather than the alias column.
    if (GetDlgItem(knames)) CheckDlgButton(knames, BST_CHECKED);
    tooltip.Activate(TRUE);
    // Controls absent from the dialog template are passed over, here as in the loops above.
    for (const auto& t : ktips)
        if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.text);
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void cplcdlg::setmasters(const char* opt) {
    // Without options the masters already set stay as they are.
    if (!opt || !*opt) {
        dlog("No master files were specified!");
        return;
    }
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), opt, kcmdmax);
    cparse p;
    p.set(copy.data());
    // Blanks are skipped before each test for more text, so trailing blanks end the loop. A word
    // that is not one of the three options is stepped over, and parsing goes on behind it.
    while (p.skip(" \t"), p.more()) {
        // Declared inside the loop so that both start empty for each option; a value or path left
        // from the previous one could otherwise be taken for this one's.
        char value[2001] = "", path[1024] = "";
        int which = 0;
        if (p.keyfield("-prmast", value))
            which = 1;
        else if (p.keyfield("-distmast", value))
            which = 2;
        else if (p.keyfield("-plcmast", value))
            which = 3;
        if (!which) {
            p.step();
            continue;
        }
        getmasterfile(path, static_cast<int>(sizeof path), value);
        // An option that yields no path is skipped by itself; the options after it are still read.
        if (!path[0]) continue;
        // Two of the three options feed the products side: "-prmast" gives its codes and
        // "-plcmast" its aliases. Only "-distmast" belongs to the locations.
        if (which == 1)
            products.setcodemaster(path);
        else if (which == 2)
            locations.setplainmaster(path, "mrdistcd", "district_code", "2|2|2|2|2|2", "district_name");
        else
            products.setaliasmaster(path);
    }
}

int cplcdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // A failure of the base is handed on unchanged, before either picker is filled.
    if (rc != 0) return rc;
    CWaitCursor wait;
    products.fill();
    locations.fill();
    // The halves are set again after filling, from the window's width at this moment.
    if (products.list.GetSafeHwnd()) {
        CRect r;
        products.list.GetWindowRect(&r);
        products.list.SetColumnWidth(0, r.Width() / 2);
        products.list.SetColumnWidth(1, r.Width() / 2);
    }
    // These headings are provisional: zero rows and a width of 100, replaced at once by
    // showselcounts with the real counts and the client width.
    char spec[100];
    std::snprintf(spec, sizeof spec, "|.|0.Selected Products/Services: (0)..%d", kstartwidth);
    if (products.selected.GetSafeHwnd()) products.selected.setcolumns(spec);
    std::snprintf(spec, sizeof spec, "|.|0.Selected Location(s): (0)..%d", kstartwidth);
    if (locations.selected.GetSafeHwnd()) locations.selected.setcolumns(spec);
    // The result is not passed on, so a dialog without one of the selected lists still counts as
    // loaded.
    showselcounts();
    return 0;
}

// ---- the dialog's own marking -------------------------------------------------------------------

int cplcdlg::toggle(int which, HTREEITEM item, int subtree, int force) {
    // Marks or unmarks one item, with its subtree when asked, for the tree's Space key and the
    // flat list's click alike. Gives -1 without a manager, an item or a tree window, and changes
    // nothing then.
    cside& p = picker(which);
    ctlmngr* m = p.manager();
    if (!m || !item || !p.tree.GetSafeHwnd()) return -1;
    {
        // The hold covers only this block, so it has ended before the heading is rewritten below.
        selcmds::holddraw hold(&p.selected);
        m->selectitem(&p.tree, &p.list, item, &p.segstate(), subtree ? 1 : 0, force ? 1 : 0);
    }
    // The short products heading without the colon is used here, and the column keeps its width.
    p.retitle(0, 0);
    p.tree.Invalidate();
    return 0;
}

int cplcdlg::unmark(int which) {
    cside& p = picker(which);
    // Nothing selected is not an error: it returns 0 before the wait cursor appears or the heading
    // changes.
    if (!p.manager() || !p.selected.GetSafeHwnd() || p.selected.GetItemCount() == 0) return 0;
    CWaitCursor wait;
    p.unselectall();
    p.retitle(0, 0);
    return 0;
}

int cplcdlg::markcodes(int which, const char* codes) {
    cside& p = picker(which);
    if (!p.tree.GetSafeHwnd() || !p.manager()) return -1;
    CWaitCursor wait;
    // The picker's own result is returned as it is; the heading is rewritten whatever that result,
    // as marks may have changed.
    const int n = p.markcodes(codes);
    p.retitle(0, 0);
    return n;
}

int cplcdlg::showselcounts() {
    // Both headings are rewritten before the results are compared. Joining the two calls with &&
    // would leave the locations untouched whenever the products list is missing.
    const int a = products.retitle(1, 1), b = locations.retitle(1, 1);
    return a == 0 && b == 0 ? 0 : -1;
}

// ---- views and search ---------------------------------------------------------------------------

void cplcdlg::showtree(int which) {
    const sideids& s = kids[which == klocations ? 1 : 0];
    picker(which).showview(0);
    if (CWnd* w = GetDlgItem(s.label)) {
        w->ShowWindow(SW_SHOW);
        w->SetWindowText(s.label_text);
    }
    // The button names the view it leads to, not the one on display: while the tree shows, the
    // products button reads "List V&iew".
    SetDlgItemText(s.view, s.treebutton);
}

void cplcdlg::showlist(int which) {
    const sideids& s = kids[which == klocations ? 1 : 0];
    picker(which).showview(1);
    // The label names the tree's content and is hidden with it; showtree brings it back.
    if (CWnd* w = GetDlgItem(s.label)) w->ShowWindow(SW_HIDE);
    SetDlgItemText(s.view, s.listbutton);
}

void cplcdlg::onview(int which) {
    // The picker is asked for its current view and no second flag is kept, so the button cannot
    // fall out of step with the display.
    if (picker(which).islistview())
        showtree(which);
    else
        showlist(which);
}

void cplcdlg::onsearch(int which) {
    const sideids& s = kids[which == klocations ? 1 : 0];
    char text[ktextlimit + 2] = "";
    GetDlgItemText(s.searchtext, text, sizeof text);
    strtrimlr(text, text, " \t");
    // Text of only spaces and tabs is trimmed to nothing and starts no search.
    if (!text[0]) return;
    CWaitCursor wait;
    // The cut comes after trimming, so leading blanks do not use up the search length. ksearchsize
    // must not exceed 200, the last index of text.
    text[ksearchsize] = 0;
    // The product list is searched in its alias column only while "Names"
    // is off (it stays on).
    const int aliascolumn =
        which == kproducts && GetDlgItem(knames) && IsDlgButtonChecked(knames) != BST_CHECKED;
    // Any result but 0 is reported as not found. The focus returns to the edit only after the
    // message box closes, ready for another text.
    if (picker(which).search(text, aliascolumn) != 0) {
        MessageBeep(MB_ICONINFORMATION);
        MessageBox("Search string not found", nullptr, MB_OK);
        if (CWnd* w = GetDlgItem(s.searchtext)) w->SetFocus();
    }
}

void cplcdlg::onsearchchange(int which) {
    const sideids& s = kids[which == klocations ? 1 : 0];
    char text[ktextlimit + 2] = "";
    GetDlgItemText(s.searchtext, text, sizeof text);
    strtrimlr(text, text, " \t");
    // The same trimming as in onsearch decides, so the button is enabled just when a click would
    // start a search; two spaces leave it disabled.
    if (CWnd* w = GetDlgItem(s.search)) w->EnableWindow(text[0] ? TRUE : FALSE);
}

// One sortdir serves both flat lists, so the direction left by a sort on one side is what the next
// sort on the other begins with.
void cplcdlg::onsortcolumn(clistctrl& list, int column) { pwrp::sortcolumn(*this, list, sortdir, column); }

void cplcdlg::OnColumn(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const int which = sideof(nm->idFrom);
    if (which < 0) return;
    // Only column clicks of the two flat lists are routed here, which is what makes this cast
    // valid; iSubItem is the column clicked.
    onsortcolumn(picker(which).list, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
}

// ---- selected lists and tree keys ---------------------------------------------------------------

int cplcdlg::sideof(UINT_PTR id) noexcept {
    // Knows only each side's tree, flat list and selected list. An id of a button or an edit gives
    // -1, which every caller has to test before using it as a side.
    for (int i = 0; i < 2; ++i)
        if (id == static_cast<UINT_PTR>(kids[i].tree) || id == static_cast<UINT_PTR>(kids[i].list) ||
            id == static_cast<UINT_PTR>(kids[i].selected))
            return i == 0 ? kproducts : klocations;
    return -1;
}

void cplcdlg::onseldblclk(int which, int row) {
    cside& p = picker(which);
    // A double click below the last row reports row -1, and a row at or past the count no longer
    // exists; both are ignored.
    if (row < 0 || !p.selected.GetSafeHwnd() || row >= p.selected.GetItemCount()) return;
    p.unmarkrow(row);
    // The heading with the colon is used after a double click, at the column's present width.
    p.retitle(1, 0);
}

void cplcdlg::OnSelDblClk(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    if (const int which = sideof(nm->idFrom); which >= 0)
        onseldblclk(which, reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem);
}

void cplcdlg::OnSelKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    // The keys that move the selection; Space and Delete do nothing here.
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey;
    // The list reports a key before acting on it, so this only starts the timer. Nulls may be
    // passed because OnSelFollow ignores its first argument and tests the second.
    if (key != VK_SPACE && pwrp::followskey(key)) OnSelFollow(nullptr, nullptr);
}

void cplcdlg::OnSelFollow(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    // Restarting the timer folds a run of keys or clicks into one move of the tree, after the last
    // of them. The delay also lets the list finish changing its selection, which would otherwise
    // be read as the old row.
    KillTimer(kfollowtimer);
    SetTimer(kfollowtimer, kfollowdelay, nullptr);
}

void cplcdlg::follow() {
    // The timer does not record which list started it, so both sides are followed; one without a
    // selected row keeps its tree position.
    for (cside* p : {&products, &locations})
        if (HTREEITEM item = selecteditem(p->selected); item && p->tree.GetSafeHwnd()) {
            p->tree.SelectItem(item);
            // Expands the parents and scrolls as needed, as the item may lie in a closed branch.
            p->tree.EnsureVisible(item);
        }
}

void cplcdlg::OnTimer(UINT_PTR id) {
    if (id == kfollowtimer) {
        // Windows timers repeat until killed, so this one is stopped before its single use.
        KillTimer(kfollowtimer);
        follow();
    }
    cqdialog::OnTimer(id);
}

void cplcdlg::OnTreeKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const int which = sideof(nm->idFrom);
    // Other keys are left to the tree's own handling; only Space marks.
    if (which < 0 || reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey != VK_SPACE) return;
    cside& p = picker(which);
    HTREEITEM item = p.tree.GetSafeHwnd() ? p.tree.GetSelectedItem() : nullptr;
    if (!item) return;
    CWaitCursor wait;
    // The high bit of the key state means the key is down, so Ctrl+Space marks the whole subtree
    // and Space alone the single item.
    toggle(which, item, (::GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0, 0);
}

void cplcdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // Size messages can arrive while the dialog is still being created, before the lists are
    // attached; the tests let those pass. Later ones refit both headings to the new client width.
    if (GetSafeHwnd() && products.selected.GetSafeHwnd() && locations.selected.GetSafeHwnd()) showselcounts();
}

// ---- menus --------------------------------------------------------------------------------------

void cplcdlg::describemenus() {
    // Hands the menus a fresh description of both sides. It has to run before each popup and each
    // command, because state and level are copies and marking outside the menus changes the
    // originals.
    menus.var.absolute = 1;
    menus.var.alllevels = 1;
    for (int i = 0; i < 2; ++i) {
        cside& p = picker(i);
        cselmenu::tree t;
        t.ctl = &p.tree;
        t.mngr = p.manager();
        t.listview = &p.list;
        t.sellist = &p.selected;
        t.caption = i == kproducts ? "Selected Products/Services" : "Selected Location(s):";
        t.state = p.segstate();
        t.level = i == kproducts ? prdlevel : loclevel;
        t.wholeat = kids[i].wholeat;
        menus.settree(i, t);
    }
}

int cplcdlg::ontreemenu(int which, CPoint screen) {
    describemenus();
    const sideids& s = kids[which == klocations ? 1 : 0];
    return menus.treepopup(which, screen, this, s.itemmenu, s.levelsmenu);
}

int cplcdlg::onlistmenu(int which, CPoint screen) {
    describemenus();
    return menus.viewpopup(which, screen, this, kids[which == klocations ? 1 : 0].viewmenu);
}

void cplcdlg::OnTreeRClick(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    // The notification for a right click carries no position, so the cursor's is taken; it is in
    // screen coordinates, as the menu methods expect.
    GetCursorPos(&pt);
    if (const int which = sideof(nm->idFrom); which >= 0) ontreemenu(which, pt);
}

void cplcdlg::OnListRClick(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    if (const int which = sideof(nm->idFrom); which >= 0) onlistmenu(which, pt);
}

int cplcdlg::onmenucommand(UINT id) {
    const cselmenu::command c = cselmenu::decode(id);
    // A command that is not one of the selection menus' gives 0, and OnCommand then passes it to
    // the base.
    if (c.what == cselmenu::kind::none) return 0;
    describemenus();
    // Noted before the command runs; it tells which side's state and level are to be copied back.
    // A negative value means no side was picked.
    const int which = menus.picktree();
    menus.treecommand(id);
    if (which >= 0) {
        cside& p = picker(which);
        const cselmenu::tree* t = menus.gettree(which);
        // The command changed the menus' copy. Without this copy back, the next describemenus
        // would overwrite its outcome with the old state.
        p.segstate() = t->state;
        (which == kproducts ? prdlevel : loclevel) = t->level;
        // The dialog's own marking keeps the side's own heading; the
        // menu's relative commands show the counts.
        switch (c.what) {
        case cselmenu::kind::selectlevel:
        case cselmenu::kind::alllevels:
        case cselmenu::kind::last:
        case cselmenu::kind::unselect: p.retitle(0, 0); break;
        case cselmenu::kind::levelorlast: showselcounts(); break;
        default: break;
        }
    }
    // Stands outside the test above, so the headings are brought up to date for this command even
    // when no side was picked.
    if (c.what == cselmenu::kind::siblings) showselcounts();
    return 1;
}

BOOL cplcdlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    // The unselect buttons are dealt with first and go no further, so neither the menus nor the
    // base sees their clicks.
    if (HIWORD(wp) == BN_CLICKED &&
        (id == static_cast<UINT>(kprdunselect) || id == static_cast<UINT>(klocunselect))) {
        unmark(id == static_cast<UINT>(kprdunselect) ? kproducts : klocations);
        return TRUE;
    }
    // A zero lp and a zero high word mark a menu command: controls send their window handle in lp,
    // and accelerators a high word of 1. A control whose id equals a menu command's is therefore
    // not mistaken for it.
    if (lp == 0 && HIWORD(wp) == 0 && onmenucommand(id)) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}
