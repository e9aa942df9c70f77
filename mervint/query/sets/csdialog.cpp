// csdialog: construction, initialisation, messages, the setters, headers,
// the context menu and the removal of selected sets.
#include "query/sets/csdialog.h"

#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "mfc/wnd/menu.h"
#include "textutil/strings.h"

// Runs a dialog in which sets are picked from a ZANT pane and a user pane, each with a tree and a
// list, and gathered in a list of selected sets. Initialisation binds whichever controls the
// template has, gives them one shared image list and then calls the hooks a derived dialog may
// override. Removing a selected row goes back through the manager, which unmarks the set in its
// own pane. Menu commands depend on menusource, which is stored when the menu opens and read when
// the command arrives.
BEGIN_MESSAGE_MAP(csdialog, cqdialog)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
    ON_BN_CLICKED(csdialog::kmakersearch, &csdialog::OnMakerSearch)
    ON_BN_CLICKED(csdialog::kreload, &csdialog::OnReload)
    ON_BN_CLICKED(csdialog::kuserview, &csdialog::OnUserView)
    ON_COMMAND(csdialog::kcollapseall, &csdialog::OnCollapseAll)
    ON_COMMAND(csdialog::kunselectall, &csdialog::OnUnselectAll)
    ON_COMMAND(csdialog::kshowcos, &csdialog::OnShowCos)
    ON_COMMAND(csdialog::kviewdesc, &csdialog::OnViewDesc)
    ON_NOTIFY(LVN_COLUMNCLICK, csdialog::kuserlist, &csdialog::OnUserColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, csdialog::kcompanies, &csdialog::OnCompanyColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, csdialog::kmakerlist, &csdialog::OnMakerColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, csdialog::kselected, &csdialog::OnSelColumn)
    ON_NOTIFY(TVN_KEYDOWN, csdialog::kmakertree, &csdialog::OnMakerTreeKey)
    ON_NOTIFY(LVN_KEYDOWN, csdialog::kuserlist, &csdialog::OnUserListKey)
    ON_NOTIFY(NM_RCLICK, csdialog::kmakertree, &csdialog::OnMakerTreeRClick)
    ON_NOTIFY(NM_RCLICK, csdialog::kmakerlist, &csdialog::OnMakerListRClick)
    ON_NOTIFY(NM_RCLICK, csdialog::kuserlist, &csdialog::OnUserListRClick)
    ON_NOTIFY(NM_RCLICK, csdialog::kusertree, &csdialog::OnUserTreeRClick)
    ON_NOTIFY(NM_CLICK, csdialog::kcompanies, &csdialog::OnCompanyClick)
    ON_NOTIFY(LVN_KEYDOWN, csdialog::kcompanies, &csdialog::OnCompanyKey)
    ON_NOTIFY(NM_DBLCLK, csdialog::kselected, &csdialog::OnSelDblClk)
END_MESSAGE_MAP()

csdialog::csdialog(UINT template_id, CWnd* parent)
    : cqdialog(template_id, parent), setstemplate(template_id) {
    // snprintf cuts an overlong path to the size of delnodes and still ends it with a zero.
    std::snprintf(delnodes, sizeof delnodes, "%s\\delnodes", glob.tmpdir);
}

// The dialog owns manager. It may still be null here, which delete accepts.
csdialog::~csdialog() {
    delete manager;
    manager = nullptr;
}

csdialog::ccstcb::~ccstcb() = default;
csdialog::clcb::~clcb() = default;

int csdialog::create(CWnd* parent, const char* text) {
    const int rc = cqdialog::create(parent, text);
    // The rectangle is taken only when the base succeeded and a window really exists.
    if (rc == 0 && GetSafeHwnd()) GetWindowRect(&currect);
    return rc;
}

void csdialog::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    const struct {
        int id;
        CWnd* ctl;
    } binds[] = {{kcompanies, &companylist}, {kuserlist, &userlist}, {kmakerlist, &makerlist},
                 {kmakertree, &makertree},   {kusertree, &usertree}, {kselected, &sellist}};
    // Templates may lack some of these controls, hence hasctl. A control that already has a window
    // is left alone, since data exchange runs again with each UpdateData call.
    for (const auto& b : binds)
        if (hasctl(b.id) && !b.ctl->GetSafeHwnd()) DDX_Control(dx, b.id, *b.ctl);
}

BOOL csdialog::OnInitDialog() {
    if (!cqdialog::OnInitDialog()) return FALSE;
    const struct {
        int id;
        const char* tip;
    } tips[] = {{kmakertree, "ZANT Sets"},
                {kcompanies, "List of companies under a particular set"},
                {kuserlist, "User Sets"},
                {kreload, "Refresh User Sets"},
                {kmakersearch, "Start search"},
                {kmakeredit, "Enter text here for embedded search in ZANT set names"}};
    tooltip.Activate(TRUE);
    // Tips are added only for the controls this template contains.
    for (const auto& t : tips)
        if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    GetWindowRect(&currect);
    // Both rectangles start out equal, before updatepanes runs.
    prevrect = currect;
    updatepanes(0);
    if (userlist.GetSafeHwnd()) {
        userlist.SetExtendedStyle(userlist.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        userlist.insertcolumn(0, "Name", 'l', 100, 0);
        userlist.insertcolumn(1, "Folder", 'l', 100, 0);
    }
    // The list is built once. The order of the icons fixes their image indexes, 0, 1 and 2, and
    // contextmenu compares such an index with knocheck, so the order must not change on its own.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        for (UINT icon : {kiconunchecked, kiconchecked, kiconnocheck}) images.Add(AfxLoadIconRes(icon));
    }
    if (makertree.GetSafeHwnd()) makertree.SetImageList(&images, TVSIL_NORMAL);
    if (usertree.GetSafeHwnd()) usertree.SetImageList(&images, TVSIL_NORMAL);
    if (makerlist.GetSafeHwnd()) {
        makerlist.SetImageList(&images, LVSIL_SMALL);
        // The ZANT pane starts with its tree showing, so its list is hidden.
        makerlist.ShowWindow(SW_HIDE);
    }
    if (userlist.GetSafeHwnd()) userlist.SetImageList(&images, LVSIL_SMALL);
    // The hooks run in this order and the first nonzero answer stops the rest; the selected list
    // then gets no columns and the dialog reports FALSE.
    if (initstep1() != 0 || initstep2() != 0 || initcolumns() != 0) return FALSE;
    if (sellist.GetSafeHwnd()) {
        // These are starting texts and widths; updateselheader later replaces them with the real
        // count and shares of the client width.
        sellist.insertcolumn(0, "Selected Sets: (0)", 'l', 400, 0);
        sellist.insertcolumn(1, "Set Type", 'l', 20, 0);
        sellist.Invalidate();
    }
    return TRUE;
}

// ---- the setters ----------------------------------------------------------------

namespace {

template <std::size_t N>
int settext(char (&field)[N], const char* text) {
    // A null text empties the field. The array reference keeps the field's size known here, so one
    // template serves fields of different lengths.
    strncpyz(field, text ? text : "");
    return 0;
}

}  // namespace

int csdialog::setsetsdir(const char* t) { return settext(setsdir, t); }
// This getter and those below return the member array itself, not a copy: the pointer is good only
// while the dialog lives, and it shows whatever a later setter stores.
const char* csdialog::getsetsdir() { return setsdir; }
int csdialog::setuserdir(const char* t) { return settext(userdir, t); }
const char* csdialog::getuserdir() { return userdir; }
int csdialog::setsetsext(const char* t) { return settext(setsext, t); }
const char* csdialog::getsetsext() { return setsext; }
int csdialog::setuserext(const char* t) { return settext(userext, t); }
const char* csdialog::getuserext() { return userext; }
int csdialog::setlevelfmt(const char* t) { return settext(levelfmt, t); }
const char* csdialog::getlevelfmt() { return levelfmt; }
int csdialog::setindexname(const char* t) { return settext(ndxname, t); }
const char* csdialog::getindexname() { return ndxname; }
int csdialog::setcodecol(const char* t) { return settext(codecol, t); }
const char* csdialog::getcodecol() { return codecol; }
int csdialog::setdesccol(const char* t) { return settext(desccol, t); }
const char* csdialog::getdesccol() { return desccol; }
int csdialog::setextracol(const char* t) { return settext(extracol, t); }
const char* csdialog::getextracol() { return extracol; }

// ---- leaf hooks: the base's answers ------------------------------------------------------

int csdialog::initstep1() { return 0; }
// The 0 of these three init hooks lets OnInitDialog carry on; an override stops it with any other
// value.
int csdialog::initstep2() { return 0; }
int csdialog::initcolumns() { return 0; }
int csdialog::showcount() { return 0; }
// Without an override there is no company source, so opening, parsing and closing all answer -1.
int csdialog::opencompanies() { return -1; }
int csdialog::parsecompany(char*, int, long*, const char*) { return -1; }
int csdialog::closecompanies() { return -1; }
int csdialog::oncompanysel() { return 0; }

// ---- headers, views ------------------------------------------------------------------

int csdialog::updateselheader() {
    if (!sellist.GetSafeHwnd()) return 0;
    CRect client;
    sellist.GetClientRect(&client);
    char spec[200];
    // With 3 rows and a client width of 400 the spec reads "|.|0.Selected Sets: (3)..300|1.Set
    // Type..100". The integer division rounds down, so the columns never add up to more than the
    // client width.
    std::snprintf(spec, sizeof spec, "|.|0.Selected Sets: (%d)..%d|1.Set Type..%d", sellist.GetItemCount(),
                  client.Width() * 75 / 100, client.Width() * 25 / 100);
    sellist.setcolumns(spec);
    return 0;
}

int csdialog::resetcompanies() {
    if (!companylist.GetSafeHwnd()) return 0;
    char spec[200];
    // The present width of column 0 is read and written back, so a width the user dragged survives
    // the reset.
    std::snprintf(spec, sizeof spec, "|.|0.Company List:..%d", companylist.GetColumnWidth(0));
    companylist.setcolumns(spec);
    companylist.DeleteAllItems();
    // The count is shown after the rows are gone, so that an override sees the empty list.
    showcount();
    return 0;
}

int csdialog::visible(int id) const {
    CWnd* w = GetDlgItem(id);
    // This reads the control's own style bit, not whether it can be seen on screen, so it also
    // works while the dialog itself is hidden. A control that does not exist answers 0.
    return w && (w->GetStyle() & WS_VISIBLE) ? 1 : 0;
}

// Pane 1 is the ZANT pane and any other number means the user pane. The answer is 1 while that
// pane's tree is showing and 2 otherwise, also when the tree does not exist.
int csdialog::viewmode(int pane) { return visible(pane == 1 ? kmakertree : kusertree) ? 1 : 2; }

// ---- the view unit and the base's overrides ------------------------------------------------

int csdialog::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    // "ongo" is handled here and answers 0 whatever oncompanysel returns; a null verb and all
    // other verbs go to the base.
    if (verb && streq(verb, "ongo")) {
        oncompanysel();
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}

int csdialog::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // The sets are read only after the base has loaded its masters without error.
    if (rc == 0) {
        refreshusersets();
        loadsetstree();
    }
    return rc;
}

// Both panes are unmarked before the company list is emptied, and the search boxes are cleared
// last, each only if the template has it. The base's answer is not used.
int csdialog::clearall() noexcept {
    cqdialog::clearall();
    unselectsets();
    unselectusersets();
    resetcompanies();
    for (int id : {kmakeredit, kusersearchedit})
        if (hasctl(id)) SetDlgItemText(id, "");
    return 0;
}

// ---- removing selected sets ------------------------------------------------------------

int csdialog::unchecksetrow(int row) {
    char type[kext] = "";
    sellist.getitemtext(type, row, 1);
    // The row's item data holds the tree item of the set; the cast through intptr_t gives the
    // number pointer width before it becomes a handle.
    const HTREEITEM item = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(sellist.getitemdata(row)));
    if (!manager) return 0;
    // The text in column 1 tells which pane the set came from, ignoring case. A row with any other
    // type is left as it is. Nothing is deleted from sellist here: that follows from the state
    // callback handed to markitem.
    if (strieq(type, "ZANT"))
        manager->markitem(&makertree, &makerlist, item, &makercb.state, 0, 0);
    else if (strieq(type, "USER"))
        manager->markitem(&usertree, &userlist, item, &usercb.state, 0, 0);
    return 0;
}

int csdialog::removeselected() {
    if (!sellist.GetSafeHwnd()) return 0;
    // The row index advances only past rows that stay. With rows 0 and 1 of 3 selected, row 0
    // goes, the old row 1 moves up to 0 and goes too, and then the old row 2 is looked at and
    // kept.
    for (int row = 0; row < sellist.GetItemCount();) {
        if (!(sellist.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            ++row;
            continue;
        }
        // The count taken before the call shows whether the row really went. If it did not, for
        // instance without a manager, the index must move on or the loop would never end.
        const int before = sellist.GetItemCount();
        unchecksetrow(row);
        // The callback deleted the row: the walk goes on at the same place.
        if (sellist.GetItemCount() == before) ++row;
    }
    // One header update after the walk is enough for all the removed rows.
    updateselheader();
    return 0;
}

void csdialog::OnSelDblClk(NMHDR* nm, LRESULT* result) {
    // A double click on the empty part of the list gives row -1, as does a missing nm here, and
    // nothing is unchecked.
    const int row = nm ? reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem : -1;
    if (row >= 0) {
        unchecksetrow(row);
        updateselheader();
    }
    if (result) *result = 0;
}

// ---- buttons and keys -------------------------------------------------------------------

void csdialog::OnMakerSearch() {
    char text[kname + 200] = "";
    GetDlgItemText(kmakeredit, text, static_cast<int>(sizeof text));
    // A search that does not answer 0 puts the focus back into the edit box, so the user can
    // change the text at once.
    if (searchsets(text) != 0)
        if (CWnd* e = GetDlgItem(kmakeredit)) e->SetFocus();
}

void csdialog::OnReload() {
    // The selection is undone before the user sets are read again, because selected rows refer to
    // tree items by handle. This clears the ZANT side and the search boxes as well.
    clearall();
    refreshusersets();
}

void csdialog::OnUserView() {
    // The state is read once before either window changes; asking again after the ShowWindow calls
    // would give the opposite answer.
    const bool tree = visible(kusertree) != 0;
    if (userlist.GetSafeHwnd()) userlist.ShowWindow(tree ? SW_SHOW : SW_HIDE);
    if (usertree.GetSafeHwnd()) usertree.ShowWindow(tree ? SW_HIDE : SW_SHOW);
    // The button names the view the next click brings: with the list now showing it offers the
    // tree.
    SetDlgItemText(kuserview, tree ? "Tree V&iew" : "List V&iew");
}

void csdialog::OnMakerTreeKey(NMHDR* nm, LRESULT* result) {
    if (reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) checksel();
    if (result) *result = 0;
}

void csdialog::OnUserListKey(NMHDR* nm, LRESULT* result) {
    // Space does the same as the menu's OnShowCos for the user pane.
    if (reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey == VK_SPACE) showusercos(nullptr);
    if (result) *result = 0;
}

void csdialog::OnCompanyKey(NMHDR* nm, LRESULT* result) {
    const WORD k = reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey;
    // Only keys that can move to another row count, including letters, which jump to an entry by
    // its first characters. Letter key codes equal the capitals 'A' to 'Z' with or without Shift.
    if (k == VK_UP || k == VK_DOWN || k == VK_PRIOR || k == VK_NEXT || k == VK_HOME || k == VK_END ||
        (k >= 'A' && k <= 'Z'))
        oncompanysel();
    if (result) *result = 0;
}

// ---- sorting ------------------------------------------------------------------------

void csdialog::sortclick(clistctrl& list, int column, int& direction) {
    // The flag flips before the sort, so a stored 0 makes the next click sort with 1 and the one
    // after with 0. It belongs to the caller and not to a column, so a click on a different column
    // flips it too.
    direction = direction ? 0 : 1;
    // The wait cursor lasts until the function returns, which covers the whole sort.
    CWaitCursor wait;
    list.sortbycolumn(column, direction, 0, -1);
}

void csdialog::OnUserColumn(NMHDR* nm, LRESULT* result) {
    // For a column click, iSubItem is the index of the clicked column.
    sortclick(userlist, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem, listsort);
    if (result) *result = 0;
}
void csdialog::OnCompanyColumn(NMHDR* nm, LRESULT* result) {
    sortclick(companylist, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem, listsort);
    if (result) *result = 0;
}
void csdialog::OnMakerColumn(NMHDR* nm, LRESULT* result) {
    sortclick(makerlist, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem, makersort);
    if (result) *result = 0;
}
void csdialog::OnSelColumn(NMHDR* nm, LRESULT* result) {
    sortclick(sellist, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem, selsort);
    if (result) *result = 0;
}

// ---- the context menu -----------------------------------------------------------------

bool csdialog::basemenu(CMenu& menu, CMenu*& popup, int source) {
    // The source is kept in a member because the command handlers get no argument telling where
    // the menu was opened.
    menusource = source;
    if (!menu.LoadMenu(kmenu)) return false;
    // The popup belongs to menu, so the caller must keep menu alive while it is in use.
    popup = menu.GetSubMenu(0);
    return popup != nullptr;
}

void csdialog::trackmenu(CMenu* popup) {
    POINT pt{};
    // The menu opens at the mouse pointer; GetCursorPos and TrackPopupMenu both work in screen
    // coordinates. Passing this as the owner brings the chosen command to this dialog's message
    // map.
    GetCursorPos(&pt);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

int csdialog::contextmenu(int source) {
    CMenu menu;
    CMenu* popup = nullptr;
    if (!basemenu(menu, popup, source)) return 0;
    // Positions count from 0: sources 1 and 3 lose the first entry, and source 4 loses the third
    // when the selected tree item carries the knocheck image. At most one entry is removed, so no
    // position shifts under a second removal.
    if (source == 1 || source == 3) {
        popup->RemoveMenu(0, MF_BYPOSITION);
    } else if (source == 4) {
        int image = -1;
        if (HTREEITEM sel = usertree.GetSelectedItem()) usertree.getimage(&image, sel);
        if (image == knocheck) popup->RemoveMenu(2, MF_BYPOSITION);
    }
    trackmenu(popup);
    return 0;
}

void csdialog::OnCollapseAll() {
    // Only the tree sources act: 2 collapses the ZANT tree, 4 the root of the user tree if there
    // is one. The other sources do nothing.
    if (menusource == 2)
        collapsetree(&makertree);
    else if (menusource == 4)
        if (HTREEITEM root = usertree.GetRootItem()) usertree.Expand(root, TVE_COLLAPSE);
}

void csdialog::OnUnselectAll() {
    // Sources 1 and 2 mean the ZANT pane and every other value the user pane; OnShowCos splits
    // them in the same way.
    if (menusource == 1 || menusource == 2)
        unselectsets();
    else
        unselectusersets();
    // The company list is emptied for either pane, since the set it was filled from may no longer
    // be selected.
    resetcompanies();
}

void csdialog::OnShowCos() {
    if (menusource == 1 || menusource == 2)
        showsetcos(nullptr);
    else
        showusercos(nullptr);
}
