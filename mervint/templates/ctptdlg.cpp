// ctptdlg: the window, the selection, the maker tree and the searches.
#include "templates/ctptdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "link/net/plainname.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Runs a dialog that gathers templates from a maker tree and a user list into one list, selected,
// whose rows are the only store of the choice. Clicks on a tree icon go to the manager, and
// maychangeimage turns an item's new image into add or remove; clicks on a user row's icon do both
// steps in onlbuttondown. A row is identified by kind and file, so whatever adds and removes it
// must build the same file text. OnInitDialog has to bind the controls and create manager_ before
// the tree can be filled; selstate_ is shared by the manager's selection calls.
static_assert(ctptdlg::IDD == IDD_TEMPLATES);

namespace {

constexpr int kunmarked = 0;
constexpr int kmarked = 1;
// The icons enter images_ in this order, so 151 becomes image 0 (kunmarked) and 156 image 1
// (kmarked); swapping them would invert the marks on screen.
constexpr int kmarkicons[] = {151, 156};
constexpr int kcode = 200;
constexpr int ktext = 2000;

// The tree menu's commands: expand levels, and selections by level.
constexpr UINT kselall[] = {ID_SEL_ALLLEVELS1, ID_SEL_ALLLEVELS2, ID_SEL_ALLLEVELS3, ID_SEL_ALLLEVELS4,
                            ID_SEL_ALLLEVELS5, ID_SEL_ALLLEVELS6};  // levels 1 to 6 from the top
constexpr UINT kselbelow[] = {ID_SEL_LEVEL2, ID_SEL_LEVEL3, ID_SEL_LEVEL4, ID_SEL_LEVEL5,
                              ID_SEL_LEVEL6};  // 1 to 5 levels below
constexpr UINT kselorlast[] = {ID_SEL_ORLAST2, ID_SEL_ORLAST3, ID_SEL_ORLAST4, ID_SEL_ORLAST5,
                               ID_SEL_ORLAST6};  // the same, else the last

}  // namespace

BEGIN_MESSAGE_MAP(ctptdlg, CDialog)
    ON_WM_HELPINFO()
    ON_BN_CLICKED(ctptdlg::kclear, &ctptdlg::onclear)
    ON_BN_CLICKED(ctptdlg::kload, &ctptdlg::onloadbutton)
    ON_BN_CLICKED(ctptdlg::kadd, &ctptdlg::onaddbutton)
    ON_BN_CLICKED(ctptdlg::ktreefind, &ctptdlg::ontreefind)
    ON_BN_CLICKED(ctptdlg::klistfind, &ctptdlg::onlistfind)
    ON_BN_CLICKED(ctptdlg::krefresh, &ctptdlg::onrefresh)
    ON_EN_CHANGE(ctptdlg::ktreesearch, &ctptdlg::ontreesearch)
    ON_EN_CHANGE(ctptdlg::klistsearch, &ctptdlg::onlistsearch)
    ON_COMMAND_RANGE(ctreectrl::kmenufirst, ctreectrl::kmenulast, &ctptdlg::oncommandrange)
    ON_NOTIFY(NM_RCLICK, ctptdlg::ktree, &ctptdlg::ontreerclick)
END_MESSAGE_MAP()

ctptdlg::ctptdlg(crecol::cmaster* master, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent),
      userlist(&ccbut_, nullptr, -1),
      selected(-1),
      tree(&ccbct_, this),
      master_(master) {
    // The helpers are declared after the controls, so the initializers above pass only their
    // addresses; the back pointers can be stored once both objects exist.
    ccbut_.dlg = this;
    ccbct_.dlg = this;
}

ctptdlg::~ctptdlg() { delete manager_; }

void ctptdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kuserlist, userlist);
    DDX_Control(dx, kselected, selected);
    DDX_Control(dx, ktree, tree);
}

BOOL ctptdlg::OnHelpInfo(HELPINFO*) { return TRUE; }

BOOL ctptdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog owns its manager. A window created again for the same object gets a new one, and
    // on the first run manager_ is null and nothing is deleted.
    delete manager_;
    manager_ = new ccttlmngr(this, master_);
    userlist.setqualifier(nullptr, &userlist);
    selected.setqualifier(&ccbut_, &selected);
    if (images_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1))
        for (int icon : kmarkicons) images_.Add(AfxLoadIconRes(static_cast<UINT>(icon)));
    // Must come before filltree, which gives items image 0 only when the tree already has a normal
    // image list and -1 otherwise.
    tree.SetImageList(&images_, TVSIL_NORMAL);
    userlist.SetImageList(&images_, LVSIL_SMALL);
    tree.bindudlr();
    CRect rc;
    userlist.GetClientRect(&rc);
    // The widths add up to 99 percent of the client area: 400 pixels give 100, 200 and 96.
    userlist.insertcolumn(0, "Name", 'l', rc.Width() * 25 / 100, 0);
    userlist.insertcolumn(1, "Folder", 'l', rc.Width() * 50 / 100, 0);
    userlist.insertcolumn(2, "Modified", 'l', rc.Width() * 24 / 100, 0);
    selected.SetExtendedStyle(selected.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    selected.GetClientRect(&rc);
    selected.insertcolumn(0, "Template", 'l', rc.Width() * 49 / 100, 0);
    selected.insertcolumn(1, "Type", 'l', rc.Width() * 49 / 100, 0);
    // Column 2 carries the file text that find, copyselected and getselectedfiles read back, so it
    // is needed as data and not just for display.
    selected.insertcolumn(2, "File", 'l', -1, 0);
    updateheader();
    tree.DeleteAllItems();
    manager_->filltree(&tree, expand_);
    tree.RedrawWindow();
    if (CEdit* e = static_cast<CEdit*>(GetDlgItem(ktreesearch))) e->LimitText(ksearchlimit);
    if (CEdit* e = static_cast<CEdit*>(GetDlgItem(klistsearch))) e->LimitText(ksearchlimit);
    SetIcon(AfxLoadIconRes(IDR_MAINFRAME), TRUE);
    return TRUE;
}

// ---- the selection ----

int ctptdlg::find(int nonnull, const char* kind, const char* file) {
    // The name in column 0 is not compared: two rows may share a name as long as their kind or
    // file differs.
    if (!nonnull || !kind || !file || !selected.m_hWnd) return -1;
    char k[ktext], f[ktext];
    for (int r = 0; r < selected.GetItemCount(); ++r) {
        if (strieq(selected.getitemtext(k, r, 1), kind) && strieq(selected.getitemtext(f, r, 2), file))
            return r;
    }
    return -1;
}

int ctptdlg::removekind(const char* kind) {
    if (!kind || !selected.m_hWnd) return -1;
    char k[ktext];
    // Goes from the last row up, because deleting a row moves the later ones down by one index and
    // an upward count would skip the row after each deletion.
    for (int r = selected.GetItemCount() - 1; r >= 0; --r)
        if (strieq(selected.getitemtext(k, r, 1), kind)) selected.DeleteItem(r);
    updateheader();
    return 0;
}

int ctptdlg::remove(const char*, const char* kind, const char* file) {
    int row = find(1, kind, file);
    if (row < 0) return -1;
    selected.DeleteItem(row);
    updateheader();
    return 0;
}

int ctptdlg::add(int userrow, const char* name, const char* kind, const char* file) {
    if (!name || !kind || !selected.m_hWnd) return -1;
    std::string f = file ? file : "";
    if (strieq(kind, "user")) {
        char folder[ktext] = "";
        userlist.getitemtext(folder, userrow, 1);
        // Folder "sales" and name "a.tpl" give "sales/a.tpl". onlbuttondown joins the same parts
        // for remove; if the two differed, unmarking a user row would leave it selected.
        f = std::string(folder) + "/" + name;
    }
    if (find(1, kind, f.c_str()) >= 0) return -1;
    const int n = selected.GetItemCount();
    // Writing to row n, one past the last, appends. The remaining cells use the row that setcell
    // returns, and a negative one ends the add before the header changes.
    int row = selected.setcell(n, 0, n, name, -2);
    if (row < 0) return -1;
    selected.setcell(row, 1, n, kind, -2);
    selected.setcell(row, 2, n, f.c_str(), -2);
    updateheader();
    return 0;
}

int ctptdlg::updateheader() {
    if (!selected.m_hWnd) return -1;
    char spec[200];
    // Passes the present width back so that only the caption changes: 3 rows and a width of 200
    // give "|.|0.Template (3)..200".
    std::snprintf(spec, sizeof spec, "|.|0.Template (%d)..%d", selected.GetItemCount(),
                  selected.GetColumnWidth(0));
    selected.setcolumns(spec);
    std::snprintf(spec, sizeof spec, "|.|2.File..%d", -1);
    selected.setcolumns(spec);
    return 0;
}

// Until a subclass answers here, makerfile fails for every tree item, so marking an item adds no
// row.
int ctptdlg::getfilename(char*, int, const char*) { return -1; }

int ctptdlg::reset() {
    if (!m_hWnd) return -1;
    // With the rows already gone, a remove coming from maychangeimage while the tree is cleared
    // finds nothing to delete.
    selected.DeleteAllItems();
    if (manager_) manager_->clearselection(&tree, nullptr, &selstate_);
    // A user row's image is its only mark. Left at kmarked after a reset, the row would look
    // picked, and the next click would unmark it instead of adding it.
    for (int r = 0; r < userlist.GetItemCount(); ++r) userlist.setimage(r, kunmarked);
    updateheader();
    SetDlgItemText(ktreesearch, "");
    SetDlgItemText(klistsearch, "");
    return 0;
}

int ctptdlg::show(int flag) {
    if (m_hWnd) ShowWindow(flag == 1 ? SW_SHOW : SW_HIDE);
    return 0;
}

void ctptdlg::onclose() { ShowWindow(SW_HIDE); }
void ctptdlg::onload() { ShowWindow(SW_HIDE); }
void ctptdlg::onadd() { ShowWindow(SW_HIDE); }
// The base version would end the dialog, so the empty body keeps Enter from closing the window.
void ctptdlg::OnOK() {}
// Esc and the close box end up in the virtual onclose rather than in the base class, which would
// end the dialog; the subclass decides what closing means.
void ctptdlg::OnCancel() { onclosebox(); }
void ctptdlg::onclosebox() { onclose(); }
void ctptdlg::onclear() { reset(); }
// The message map names these non-virtual handlers; because they forward to virtual methods, a
// subclass can change what a button does without a message map of its own.
void ctptdlg::onloadbutton() { onload(); }
void ctptdlg::onaddbutton() { onadd(); }
void ctptdlg::ontreefind() { findintree(); }
void ctptdlg::onlistfind() { findinlist(); }
void ctptdlg::ontreesearch() { ontreesearchchange(); }
void ctptdlg::onlistsearch() { onlistsearchchange(); }
void ctptdlg::onrefresh() { refreshuser(); }

void ctptdlg::ontreesearchchange() {
    // Room for the 150 characters that LimitText lets the user type, the ending zero and one spare
    // byte.
    char t[ksearchlimit + 2] = "";
    GetDlgItemText(ktreesearch, t, sizeof t);
    if (CWnd* b = GetDlgItem(ktreefind)) b->EnableWindow(t[0] != 0);
}

void ctptdlg::onlistsearchchange() {
    char t[ksearchlimit + 2] = "";
    GetDlgItemText(klistsearch, t, sizeof t);
    if (CWnd* b = GetDlgItem(klistfind)) b->EnableWindow(t[0] != 0);
}

void ctptdlg::notfound(int box, const char* text) {
    MessageBeep(MB_ICONINFORMATION);
    std::string msg = std::string("Search string '") + text + "' not found.";
    AfxMessageBox(msg.c_str(), MB_OK | MB_ICONINFORMATION);
    // The message box is modal and takes the focus, so the search box can get it back only after
    // the user has closed it.
    if (CWnd* b = GetDlgItem(box)) b->SetFocus();
}

int ctptdlg::findintree() {
    char t[ksearchlimit + 2] = "";
    GetDlgItemText(ktreesearch, t, sizeof t);
    if (!t[0]) return -1;
    // The tree search gets a wildcard pattern, "tax" becoming "*tax*", while findinlist passes the
    // text as typed.
    std::string pattern = std::string("*") + t + "*";
    if (searchtree(&tree, pattern.c_str(), 1)) return 0;
    notfound(ktreesearch, t);
    return -1;
}

int ctptdlg::findinlist() {
    char t[ksearchlimit + 2] = "";
    GetDlgItemText(klistsearch, t, sizeof t);
    if (!t[0]) return -1;
    userlist.clearselection();
    if (searchlist(&userlist, t, 0, 0) >= 0) return 0;
    notfound(klistsearch, t);
    return -1;
}

// filltree reads the type while it builds the tree in OnInitDialog; a type set later changes this
// buffer but not the items already there.
void ctptdlg::settype(const char* t) { strncpyz(type_, t); }
void ctptdlg::setlistword(const char* w) { strncpyz(listword_, w); }
void ctptdlg::setmakerfolder(const char* f) { strncpyz(makerfolder_, f); }
void ctptdlg::setuserfolder(const char* f) { strncpyz(userfolder_, f); }
void ctptdlg::setmakerext(const char* e) { strncpyz(makerext_, e); }
void ctptdlg::setuserext(const char* e) { strncpyz(userext_, e); }

int ctptdlg::copyselected(clistctrl* other) {
    if (!m_hWnd || !other || !other->m_hWnd) return -1;
    char name[ktext], kind[ktext], file[ktext], k[ktext], f[ktext];
    for (int r = 0; r < selected.GetItemCount(); ++r) {
        selected.getitemtext(name, r, 0);
        selected.getitemtext(kind, r, 1);
        selected.getitemtext(file, r, 2);
        // Applies the key of find to the other list. Its row count is read anew for each row, so
        // rows appended by this loop are compared as well.
        bool held = false;
        for (int o = 0; o < other->GetItemCount() && !held; ++o)
            held = strieq(other->getitemtext(k, o, 1), kind) && strieq(other->getitemtext(f, o, 2), file);
        if (held) continue;
        const int n = other->GetItemCount();
        int row = other->setcell(n, 0, n, name, -2);
        if (row < 0) continue;
        other->setcell(row, 1, n, kind, -2);
        other->setcell(row, 2, n, file, -2);
    }
    return 0;
}

int ctptdlg::getselectedfiles(char* buf, int size, const char* kind, const char* sep) {
    if (!m_hWnd || !buf || size <= 0) return -1;
    std::string out;
    char k[ktext], f[ktext];
    for (int r = 0; r < selected.GetItemCount(); ++r) {
        if (kind && !strieq(selected.getitemtext(k, r, 1), kind)) continue;
        selected.getitemtext(f, r, 2);
        std::string next = out.empty() ? f : out + (sep ? sep : "") + f;
        // Equal to size is already too long, as the ending zero needs a byte. With size 10 and
        // ";", "abcd" and "efgh" fit as 9 characters; a third file "ij" would make 12 and ends the
        // loop, so no name is cut in half.
        if (static_cast<int>(next.size()) >= size) break;
        out = next;
    }
    strncpyz(buf, out.c_str(), size);
    return 0;
}

// ---- the tree ----

int ctptdlg::makerfile(char* buf, int size, HTREEITEM item) {
    if (!manager_ || !item) return -1;
    char code[kcode], file[ktext];
    manager_->itemcode(code, sizeof code, item, &tree, 1, "");
    if (getfilename(file, sizeof file, code) != 0 || !file[0]) return -1;
    // The master's file name becomes a local path: plain names only.
    if (!mx::link::plainname(file)) {
        dlog("ctptdlg: template %s names '%s', no plain file name: skipped", code, file);
        return -1;
    }
    // The extension becomes part of the key: "t100" and "tpl" give "t100.tpl". If setmakerext
    // changed it between marking and unmarking, remove would look for another file and find no
    // row.
    std::snprintf(buf, static_cast<std::size_t>(size), "%s.%s", file, makerext_);
    return 0;
}

int ctptdlg::ccbct::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                int) {
    if (!dlg || !item || !onicon || !dlg->manager_) return 0;
    dlg->manager_->selectitem(&dlg->tree, nullptr, item, &dlg->selstate_, modifier == 1 ? 1 : 0, 0);
    dlg->tree.Invalidate();
    return 0;
}

int ctptdlg::ccbct::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    if (!dlg) return 0;
    char file[ktext];
    // An item without a usable file name gets no row, whatever its image. For the others a
    // repeated report of the same image changes nothing, since add refuses a present key and
    // remove finds no row.
    if (dlg->makerfile(file, sizeof file, item) != 0) return 0;
    if (image == kmarked) {
        // The row -1 is never looked up, because add reads the user list only for the kind "user".
        dlg->add(-1, text, kmaker, file);
    } else {
        dlg->remove(text, kmaker, file);
    }
    return 0;
}

int ctptdlg::ccbct::lbuttondblclk(void*, HTREEITEM item, data_t, const char*, int, int, int, int) {
    if (dlg && item) dlg->showtreeitem(item);
    return 0;
}

// The tree's menus: 169 over an item (from the press on it), 168 elsewhere
// (from the release that no item press preceded).
void ctptdlg::treemenu(HTREEITEM item, CPoint screen) {
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(item ? kitemmenu : ktreemenu))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // oncommandrange acts on the tree's selected item; without this the menu's commands would
    // apply to the item selected before the right click.
    if (item) tree.SelectItem(item);
    // Relies on six consecutive expand ids and on expand_ staying within 0 to 5, as oncommandrange
    // keeps it.
    popup->CheckMenuItem(ID_SEL_EXPAND1 + static_cast<UINT>(expand_), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

int ctptdlg::ccbct::rbuttondown(void*, HTREEITEM item, data_t, const char*, int, int, int x, int y) {
    if (!dlg || !item) return 0;
    // Set before the menu opens, since treemenu does not return until the menu is closed and the
    // NM_RCLICK of the same click must already find the flag.
    dlg->itemmenu_ = true;
    CPoint pt(x, y);
    dlg->tree.ClientToScreen(&pt);
    dlg->treemenu(item, pt);
    return 0;
}

void ctptdlg::ontreerclick(NMHDR*, LRESULT* result) {
    *result = 0;
    // Uses the flag up, so the item's click opens no second menu and the next click on empty space
    // opens the tree menu again.
    if (itemmenu_) {
        itemmenu_ = false;
        return;
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    treemenu(nullptr, pt);
}

void ctptdlg::oncommandrange(UINT id) {
    if (!manager_) return;
    HTREEITEM sel = tree.GetSelectedItem();
    if (id >= ID_SEL_EXPAND1 && id <= ID_SEL_EXPAND1 + 5) {
        expand_ = static_cast<int>(id - ID_SEL_EXPAND1);
        // Collapsing first closes branches that were open deeper than the new level.
        // ID_SEL_EXPAND1 + 2, for example, stores 2 and expands to level 3.
        collapsetree(&tree);
        tree.expandtolevel(expand_ + 1);
        return;
    }
    if (id == ID_SEL_COLLAPSEALL) {
        collapsetree(&tree);
        expand_ = 0;
        return;
    }
    if (id == ID_SEL_UNSELECTALL) {
        manager_->clearselection(&tree, nullptr, &selstate_);
        return;
    }
    // These commands work on the whole tree and so come before the test of sel. Levels count from
    // 0 here: ID_SEL_ALLLEVELS3 passes 2.
    for (int i = 0; i < 6; ++i)
        if (id == kselall[i]) manager_->selectlevel(&tree, nullptr, nullptr, &selstate_, i, 0);
    if (!sel) return;
    const int depth = manager_->itemdepth(sel, &tree);
    // The target level is relative to the selected item: at depth 1, ID_SEL_LEVEL3 (i = 1) asks
    // for level 3. The kselorlast commands compute the same level and differ in the last argument.
    for (int i = 0; i < 5; ++i) {
        if (id == kselbelow[i]) manager_->selectlevelin(&tree, nullptr, sel, &selstate_, depth + i + 1, 0);
        if (id == kselorlast[i]) manager_->selectlevelin(&tree, nullptr, sel, &selstate_, depth + i + 1, 1);
    }
    if (id == ID_SEL_LAST) manager_->selectleaves(&tree, nullptr, sel, &selstate_);
    tree.Invalidate();
}

// ---- the user list ----

int ctptdlg::ccbut::onlbuttondown(CWnd* owner, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                  int) {
    // Both lists can report to this helper, but only user rows carry marks, so clicks from the
    // selected list are turned away.
    if (!dlg || row < 0 || !onimage || owner != &dlg->userlist) return 0;
    const int image = dlg->userlist.getimage(row) == kmarked ? kunmarked : kmarked;
    dlg->userlist.setimage(row, image);
    char name[ktext], folder[ktext];
    dlg->userlist.getitemtext(name, row, 0);
    dlg->userlist.getitemtext(folder, row, 1);
    if (image == kmarked) {
        dlg->add(row, name, kuser, nullptr);
    } else {
        dlg->remove(name, kuser, (std::string(folder) + "/" + name).c_str());
    }
    return 0;
}

int ctptdlg::ccbut::onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t, const char*, int, int, int,
                                    int) {
    if (!dlg || row < 0) return 0;
    if (owner == &dlg->userlist) dlg->showuserrow(row);
    if (owner == &dlg->selected) dlg->showselected(row);
    return 0;
}

// ---- the manager ----

ctptdlg::ccttlmngr::ccttlmngr(ctptdlg* dlg, crecol::cmaster* master) noexcept
    : ctlmngr(master, "zanttmk1", "template_code", "2|2|2|2|2|2|2|2", "template_description", nullptr),
      dlg_(dlg) {}

ctptdlg::ccttlmngr::~ccttlmngr() = default;

// The master's rows of the dialog's type in index order, nested by the
// levels of their codes (padded to the format's sixteen digits).
int ctptdlg::ccttlmngr::filltree(ctreectrl* tree, int expandlevels) {
    crecol::cmaster* m = master_;
    if (!tree || !tree->m_hWnd || !m || !m->isloaded()) return -1;
    const int ndx = m->findndx("zanttmk1");
    const int codecol = m->findcol("template_code");
    const int desccol = m->findcol("template_description");
    const int namecol = m->findcol("template_name");
    // openndx is tried last, so a -1 from this line leaves no index open; past it, the loop must
    // run through to closendx.
    if (ndx < 0 || codecol < 0 || desccol < 0 || namecol < 0 || m->openndx(ndx) < 0) return -1;
    int widths[klevels + 1] = {};
    for (int i = 0; i < klevels; ++i) widths[i] = getwidth(i);
    // last[d] is the newest item at depth d on the current branch, and a row at depth d hangs
    // under last[d - 1]. This needs the index to deliver a parent before its children.
    HTREEITEM last[klevels] = {};
    const int image = tree->GetImageList(TVSIL_NORMAL) ? 0 : -1;
    for (int rc = m->first(ndx); rc == 0; rc = m->next(ndx)) {
        const char* name = m->getstr(namecol);
        if (!name || !strieq(name, dlg_->gettype())) continue;
        const char* code = m->getstr(codecol);
        if (!code) continue;
        char padded[kcodesize];
        padcode(padded, sizeof padded, code);
        const int depth = countlevels(padded, widths);
        const int value = getlevel(padded);
        // depth indexes last, so a value outside 0 to klevels - 1 would reach beyond the array.
        if (depth < 0 || depth >= klevels || value < 0) continue;
        const char* desc = m->getstr(desccol);
        HTREEITEM parent = depth > 0 ? last[depth - 1] : nullptr;
        HTREEITEM item = tree->insertitem(-1, parent, value, desc ? desc : "", image, image);
        if (item) last[depth] = item;
        // Forgets the deeper items of the branch just left. After depths 0, 1, 0, a row at depth 2
        // would otherwise hang under the first branch's child; now its parent is null.
        for (int d = depth + 1; d < klevels; ++d) last[d] = nullptr;
    }
    m->closendx(ndx);
    tree->expandtolevel(expandlevels);
    return 0;
}
