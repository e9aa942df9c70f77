// cusrfiledlg: construction, set-up, the listing, the views, the menus and
// closing. The edits are in cusrfiledlg_edits.cpp, the transfers in
// cusrfiledlg_transfer.cpp.
#include "link/ui/cusrfiledlg.h"

#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "link/net/webtask.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

// Lets the user browse a server folder listing and pick, save, send or fetch files in it. The
// listing is downloaded to a local file, read into ents_, and shown as a folder tree and a list of
// the chosen folder; the index into ents_ is the key that ties a tree item or a list row to its
// entry. The operation given at construction decides which controls show and what a selection
// writes into the name or path box. Set-up must finish before the load timer fills the views, and
// closing writes ents_ back to the listing file.
static_assert(cusrfiledlg::IDD == IDD_USERFILES);

using namespace usrfiles;

namespace {

// The option tokens, in the order of the operation flags, with the menu
// command each one removes.
struct optionrow {
    const char* token;
    UINT command;
};
// The row number is also the index into ops_: 0 to 3 belong to the tree menu, 4 to 13 to the list
// menu. The two menu methods loop over these ranges, so a new row in the middle would shift both.
constexpr optionrow koptions[14] = {
    {"T_RENAME", cusrfiledlg::T_RENAME},   {"T_DELETE", cusrfiledlg::T_DELETE},
    {"T_USRVER", cusrfiledlg::T_USRVER},   {"T_MKFLDR", cusrfiledlg::T_MKFLDR},
    {"L_CUT", cusrfiledlg::L_CUT},         {"L_COPY", cusrfiledlg::L_COPY},
    {"L_PASTE", cusrfiledlg::L_PASTE},     {"L_MKFLDR", cusrfiledlg::L_MKFLDR},
    {"L_RNFLDR", cusrfiledlg::L_RNFLDR},   {"L_RNFILE", cusrfiledlg::L_RNFILE},
    {"L_DELFLDR", cusrfiledlg::L_DELFLDR}, {"L_DELFILE", cusrfiledlg::L_DELFILE},
    {"L_UPSRVER", cusrfiledlg::L_UPSRVER}, {"L_DNSRVER", cusrfiledlg::L_DNSRVER},
};
// In the bit order of treemenustate: bit 0 is the first command here.
constexpr UINT ktreeitems[] = {cusrfiledlg::T_RENAME, cusrfiledlg::T_DELETE, cusrfiledlg::T_USRVER,
                               cusrfiledlg::T_MKFLDR};
// In the bit order of listmenustate, bit 0 first; reordering one without the other would enable
// the wrong commands.
constexpr UINT klistitems[] = {cusrfiledlg::L_CUT,     cusrfiledlg::L_COPY,    cusrfiledlg::L_PASTE,
                               cusrfiledlg::L_MKFLDR,  cusrfiledlg::L_RNFLDR,  cusrfiledlg::L_RNFILE,
                               cusrfiledlg::L_DELFLDR, cusrfiledlg::L_DELFILE, cusrfiledlg::L_UPSRVER,
                               cusrfiledlg::L_DNSRVER};
// The bitmaps of the marks, in mark order (the tree uses the same list).
constexpr UINT kmarkbitmaps[] = {403, 402, 157, 156, 438, 422};

// Turns the caller's wording into the operation. Null or unknown text gives none, with which
// layout leaves every action button hidden.
cusrfiledlg::op opof(const char* text) {
    if (!text) return cusrfiledlg::op::none;
    if (strieq(text, "Save File")) return cusrfiledlg::op::save;
    if (strieq(text, "Load File")) return cusrfiledlg::op::load;
    if (strieq(text, "Execute")) return cusrfiledlg::op::execute;
    if (strieq(text, "Upload")) return cusrfiledlg::op::upload;
    if (strieq(text, "Download")) return cusrfiledlg::op::download;
    return cusrfiledlg::op::none;
}

}  // namespace

std::string& cusrfiledlg::cutbuffer() {
    // One buffer for all dialogs of the program: what was cut in one is still held after it
    // closes, and markcut marks it again in the next.
    static std::string buffer;
    return buffer;
}

// Null texts become empty ones, so later code need not test for null. The kind is put in lower
// case because layout and listmenu compare it with lower-case names.
cusrfiledlg::cusrfiledlg(const char* operation, const char* listing, const char* kind, const char* types,
                         const char* defname, int sendnow, int pathonly, CWnd* parent, const char* title)
    : CDialogEx(static_cast<UINT>(IDD), parent),
      op_(opof(operation)),
      optext_(operation ? operation : ""),
      listing_(listing ? listing : ""),
      kind_(lower(kind ? kind : "")),
      types_(types ? types : ""),
      defname_(defname ? defname : ""),
      title_(title ? title : ""),
      sendnow_(sendnow),
      pathonly_(pathonly),
      tree_(&tcb_, this),
      list_(&lcb_, this, -1),
      entrylist_(-1) {
    // Every operation starts allowed; setoptions can only take some away.
    ops_.fill(true);
}

cusrfiledlg::~cusrfiledlg() = default;

// Withdraws the menu commands named in a list parted by "|". "T_DELETE|L_CUT" clears ops_[1] and
// ops_[4]; unknown names are passed over, and a second call adds to the first. Gives -1 for a null
// or empty list.
int cusrfiledlg::setoptions(const char* tokens) {
    if (!tokens || !*tokens) return -1;
    std::string all(tokens);
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = all.find('|', at);
        const std::string token = all.substr(at, next == std::string::npos ? std::string::npos : next - at);
        for (std::size_t i = 0; i < ops_.size(); ++i)
            if (ieq(token, koptions[i].token)) ops_[i] = false;
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return 0;
}

void cusrfiledlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

// ---- small helpers ----

void cusrfiledlg::show(int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) {
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
        // Enabled in both cases, so a control that was disabled is usable when it is shown again.
        w->EnableWindow(TRUE);
    }
}

std::string cusrfiledlg::text(int id) const {
    CString s;
    GetDlgItemText(id, s);
    return s.GetString();
}

void cusrfiledlg::settext(int id, const std::string& s) { SetDlgItemText(id, s.c_str()); }

int cusrfiledlg::ask(const std::string& msg, UINT flags) { return AfxMessageBox(msg.c_str(), flags); }

// ---- set-up ----

BOOL cusrfiledlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    CWaitCursor wait;
    // The controls must be attached to their members before anything below sets styles, columns or
    // pictures on them.
    tree_.SubclassDlgItem(ktree, this);
    list_.SubclassDlgItem(klist, this);
    entrylist_.SubclassDlgItem(kentries, this);
    tree_.bindudlr();
    // Label editing stays off so that a click on a selected item does not open an editor; OnTimer
    // turns it on when a rename is due.
    tree_.ModifyStyle(TVS_EDITLABELS, 0);
    layout();
    if (!upfile_.empty()) {
        settext(kupfile, upfile_);
        SetWindowText("Select Destination Folder");
    }
    const char* const columns[] = {"Folder", "files", "Index", "FDimg", "FLimg"};
    for (int i = 0; i < 5; ++i) entrylist_.insertcolumn(i, columns[i], 'l', i < 2 ? 0 : 50, 0);
    list_.insertcolumn(0, op_ == op::execute ? "Names (Select one batch file)" : "Names", 'l', 100, 0);
    // Column 1 carries the row's key for the code, not for the user, so its width is held at 0.
    list_.fixcolumnwidth(1, 0);
    // Both views get the same pictures in the same order, so one mark number means the same
    // picture in either. Magenta is the transparent colour.
    for (CImageList* images : {&treeimages_, &listimages_}) {
        images->Create(16, 16, ILC_MASK | ILC_COLOR32, 6, 1);
        for (UINT id : kmarkbitmaps) {
            CBitmap bmp;
            bmp.LoadBitmap(id);
            images->Add(&bmp, RGB(255, 0, 255));
        }
    }
    tree_.SetImageList(&treeimages_, TVSIL_NORMAL);
    list_.SetImageList(&listimages_, LVSIL_SMALL);
    filltypes();
    if (const kindrow* k = findkind(kind_.c_str())) word_ = k->word;
    localdir_ = localfolder(kind_.c_str());
    // The starting assumption, which also holds when the server is not asked or does not answer.
    setpendstate("notpending");
    if (!sendnow_) {
        char state[200] = "";
        if (getclientwebtask().getdata(state, static_cast<int>(sizeof state), "pendstatus", "UserSetsCmd") ==
            0)
            setpendstate(state);
    }
    // A new listing is fetched only when no commands are waiting at the server. While some are
    // pending, the local listing file is used instead, as it can hold changes the server has not
    // carried out yet.
    if (pending_ == "notpending" &&
        getclientwebtask().downlfileas(listing_.c_str(), kind_.c_str(), "", "listing", nullptr) != 0) {
        // Removes what a failed download may have left, so it cannot be read later as a listing.
        win32::unlink(listing_.c_str());
        char msg[400];
        std::snprintf(msg, sizeof msg,
                      "Failed to display the %s explorer.\nUnable to connect to Merovanix Server!",
                      kind_.c_str());
        AfxMessageBox(msg, MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (auto* counts = static_cast<CComboBox*>(GetDlgItem(ksplitcount))) {
        // Index 0 stands for 2, so the number chosen is the selected index plus 2.
        for (int n = 2; n <= 99; ++n) counts->AddString(std::to_string(n).c_str());
        counts->SetCurSel(0);
        counts->ShowWindow(SW_HIDE);
    }
    // The listing is read from a timer so that the dialog can appear before the views are filled.
    // The failed case above returns before this, so nothing is loaded into a closing dialog.
    SetTimer(kloadtimer, 200, nullptr);
    // Comes last, so a title from the caller wins over the captions set by layout and for an
    // upload file.
    if (!title_.empty()) SetWindowText(title_.c_str());
    return TRUE;
}

void cusrfiledlg::layout() {
    const bool sets = kind_ == "usersets";
    // Everything that depends on the operation is hidden first; each case then only has to show
    // what it needs.
    for (int id : {ksave, kload, kupload, kdownload, kname, kpath, kuplabel, kupfile}) show(id, false);
    for (int id : {krefresh, kstatuslabel, kicon, kgroup}) show(id, true);
    switch (op_) {
    case op::save:
        SetWindowText("Save File");
        show(ksave, true);
        show(kname, true);
        settext(kname, defname_);
        // Splitting and the description are offered only when saving user sets.
        for (int id : {ksplit, kdesclabel, kdesc}) show(id, sets);
        break;
    case op::load:
    case op::execute:
        SetWindowText("Load File");
        show(kload, true);
        settext(kload, optext_);
        show(kpath, true);
        for (int id : {ksplit, kdesclabel, kdesc}) show(id, false);
        break;
    case op::upload:
        SetWindowText("Upload");
        show(kupload, true);
        show(kpath, true);
        settext(kpathlabel, "Path :");
        show(kuplabel, true);
        show(kupfile, true);
        for (int id : {ktypelabel, ktypes, ksplit, kdesclabel, kdesc}) show(id, false);
        break;
    case op::download:
        SetWindowText("Download");
        show(kdownload, true);
        show(kpath, true);
        settext(kpathlabel, "Path :");
        for (int id : {ktypelabel, ktypes, ksplit, kdesclabel, kdesc}) show(id, false);
        break;
    case op::none: break;
    }
}

void cusrfiledlg::filltypes() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(ktypes));
    if (!box) return;
    box->ResetContent();
    for (const std::string& item : typeitems(types_.c_str())) box->AddString(item.c_str());
    box->SetCurSel(0);
    // Selecting by code sends no change notice, so the extension has to be taken over by hand.
    ontypechange();
}

void cusrfiledlg::ontypechange() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(ktypes));
    if (!box || box->GetCurSel() < 0) return;
    CString item;
    box->GetLBText(box->GetCurSel(), item);
    const std::string ext = extension(item.GetString());
    // An item without an extension leaves the former one in force.
    if (!ext.empty()) ext_ = ext;
}

// The text is kept as it came, since writelisting puts it into the file. A state other than these
// two leaves the icon as it was.
void cusrfiledlg::setpendstate(const std::string& state) {
    pending_ = state;
    auto* icon = static_cast<CStatic*>(GetDlgItem(kicon));
    if (!icon) return;
    if (state == "notpending") icon->SetIcon(AfxLoadIconRes(kidleicon));
    if (state == "pending") icon->SetIcon(AfxLoadIconRes(kpendicon));
}

// ---- the listing and the views ----

void cusrfiledlg::clearviews() {
    tree_.DeleteAllItems();
    list_.DeleteAllItems();
    entrylist_.DeleteAllItems();
}

// Rebuilds the entry grid as a full copy of ents_, one row per entry in index order. It has to be
// called again after a change to ents_, as nothing links the two.
void cusrfiledlg::syncentries() {
    entrylist_.SetRedraw(FALSE);
    entrylist_.DeleteAllItems();
    for (std::size_t i = 0; i < ents_.size(); ++i) {
        const entry& e = ents_[i];
        // The key stands between "|~|" and "||", the columns after it. Entry 3 with folder "a/b",
        // file "x.txt" and marks 0 and 1 gives "|~|3||a/b~x.txt~3~0~1".
        const std::string rec = "|~|" + std::to_string(i) + "||" + e.folder + "~" + e.file + "~" +
                                std::to_string(i) + "~" + std::to_string(e.fmark) + "~" +
                                std::to_string(e.lmark);
        entrylist_.addrow(rec.c_str(), 0, 1, -2);
    }
    entrylist_.SetRedraw(TRUE);
}

// Adds each entry's folder path in turn. A folder is created by the first entry at or below it and
// keeps that entry's index as its key, so the order of ents_ decides the keys.
void cusrfiledlg::buildtree() {
    tree_.SetRedraw(FALSE);
    tree_.DeleteAllItems();
    for (std::size_t i = 0; i < ents_.size(); ++i) {
        const entry& e = ents_[i];
        // Levels already there keep their key and picture.
        if (!e.folder.empty())
            tree_.addpath(static_cast<ctreectrl::data_t>(i), ("/" + e.folder).c_str(), e.treepic, e.treepic);
    }
    tree_.SetRedraw(TRUE);
}

int cusrfiledlg::writelisting(bool withstatus) {
    return usrfiles::writelisting(listing_.c_str(), ents_, pending_.c_str(), withstatus);
}

void cusrfiledlg::loadlisting() {
    // Goes in with the present state and may come back changed by the file, in which case the icon
    // follows.
    std::string state = pending_;
    if (readlisting(listing_.c_str(), kind_.c_str(), ents_, state) != 0) {
        MessageBox("Cannot Open File!", "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    if (state != pending_) setpendstate(state);
    // Keys start again after a fresh read, as the indexes of the former entries no longer hold.
    nextkey_ = static_cast<int>(ents_.size());
    // The tree has to be built before a root can be selected, and showfolder reads both the tree
    // and ents_.
    buildtree();
    syncentries();
    if (HTREEITEM r = root()) {
        tree_.SelectItem(r);
        showfolder(r);
    }
    markcut();
    tree_.ModifyStyle(0, TVS_DISABLEDRAGDROP);
}

// Shows again what the shared cut buffer holds. A path with a "." is taken for a file and looked
// up whole; one without is taken for a folder, whose first entry at or below it carries the mark.
// A path that is not in this listing marks nothing.
void cusrfiledlg::markcut() {
    const std::string& cut = cutbuffer();
    if (cut.empty()) return;
    if (cut.find('.') != std::string::npos) {
        const int k = findentry(cut);
        if (k >= 0) ents_[k].fmark = ents_[k].lmark = kcut;
    } else {
        const int k = firstbelow(cut);
        if (k >= 0) {
            ents_[k].fmark = ents_[k].lmark = kcut;
            // Works because that first entry's index is also the key the folder got in buildtree.
            tree_.setimagebydata(k, ktreecut);
        }
        if (HTREEITEM r = root()) tree_.SelectItem(r);
    }
    // The marks changed in ents_ only; the grid and the list have to be drawn from it anew.
    syncentries();
    showfolder(tree_.GetSelectedItem());
}

HTREEITEM cusrfiledlg::root() const { return tree_.GetRootItem(); }

// Gives an empty path for no item and when the path cannot be had, so a caller cannot tell these
// two apart.
std::string cusrfiledlg::itempath(HTREEITEM item) const {
    if (!item) return {};
    std::vector<char> buf(ctreectrl::kpathsize);
    if (tree_.getpath(buf.data(), static_cast<int>(buf.size()), item, "/") < 0) return {};
    return buf.data();
}

std::string cusrfiledlg::selectedpath() const { return itempath(tree_.GetSelectedItem()); }

// Entries are added at the end, which leaves the indexes held by the tree and the list valid. The
// result is the new entry's index, to be used as its key.
int cusrfiledlg::addentry(const std::string& folder, const std::string& file, int fmark, int lmark) {
    entry e;
    e.folder = folder;
    e.file = file;
    e.fmark = fmark;
    e.lmark = lmark;
    ents_.push_back(e);
    nextkey_ = std::max(nextkey_, static_cast<int>(ents_.size()));
    return static_cast<int>(ents_.size()) - 1;
}

int cusrfiledlg::findentry(const std::string& path) const {
    for (std::size_t i = 0; i < ents_.size(); ++i)
        if (ieq(ents_[i].path(), path)) return static_cast<int>(i);
    return -1;
}

// The first match matters, not just any: its index is the key under which buildtree entered the
// folder.
int cusrfiledlg::firstbelow(const std::string& path) const {
    for (std::size_t i = 0; i < ents_.size(); ++i)
        if (atorbelow(ents_[i].folder, path)) return static_cast<int>(i);
    return -1;
}

int cusrfiledlg::rowkey(int row) const { return row < 0 ? -1 : list_.getitemdata(row); }

std::string cusrfiledlg::rowtext(int row) const {
    char buf[2000] = "";
    if (row >= 0) list_.getitemtext(buf, row, 0);
    return buf;
}

int cusrfiledlg::rowpic(int row) const { return row < 0 ? -1 : list_.getimage(row); }

// Gives the first row with the name. With skipdeleted, a deleted row does not count, so its name
// can be found on a later row or reported as free with -1.
int cusrfiledlg::findrow(const std::string& name, bool skipdeleted) const {
    for (int r = 0; r < list_.GetItemCount(); ++r) {
        if (!ieq(rowtext(r), name)) continue;
        const int pic = rowpic(r);
        if (skipdeleted && pic == kdeleted) continue;
        return r;
    }
    return -1;
}

// Fills the list with the folders directly below the item, then the files directly in it. Both
// kinds of row carry an index into ents_ as key. A null item leaves the list empty.
void cusrfiledlg::showfolder(HTREEITEM item) {
    list_.SetRedraw(FALSE);
    list_.DeleteAllItems();
    if (item) {
        for (HTREEITEM c = tree_.GetChildItem(item); c; c = tree_.GetNextSiblingItem(c)) {
            ctreectrl::data_t key = -1;
            tree_.getitemdata(&key, c);
            char name[ctreectrl::ktextsize] = "";
            tree_.getitemtext(name, c);
            // The key is checked against ents_ before use; a folder without a valid entry gets
            // picture 0.
            const int pic = key >= 0 && key < static_cast<int>(ents_.size()) ? ents_[key].fmark : 0;
            list_.addrow(("|~|" + std::to_string(key) + "||" + name + "~" + std::to_string(key)).c_str(), 0,
                         1, pic);
        }
        const std::string path = itempath(item);
        for (std::size_t i = 0; i < ents_.size(); ++i) {
            const entry& e = ents_[i];
            // An entry without a file only stands for a folder. The folder must match exactly, so
            // files of deeper folders stay out.
            if (e.file.empty() || e.folder != path) continue;
            // A file with mark 0 takes picture 1, because 0 is the picture of an unmarked folder.
            list_.addrow(("|~|" + std::to_string(i) + "||" + e.file + "~" + std::to_string(i)).c_str(), 0, 1,
                         e.lmark == 0 ? 1 : e.lmark);
        }
    }
    list_.fixcolumnwidth(1, 0);
    CRect rc;
    list_.GetClientRect(&rc);
    list_.SetColumnWidth(0, rc.Width());
    list_.SetRedraw(TRUE);
    repaint();
}

void cusrfiledlg::repaint() {
    list_.Invalidate();
    tree_.Invalidate();
}

// Runs on each change of the selected folder. A name or path picked in the former folder would no
// longer fit, so the box is reset; for an upload the folder itself is the choice.
void cusrfiledlg::aftertreeselect() {
    showfolder(tree_.GetSelectedItem());
    switch (op_) {
    case op::save: settext(kname, defname_); break;
    case op::download:
    case op::load:
    case op::execute: settext(kpath, ""); break;
    case op::upload: settext(kpath, selectedpath()); break;
    case op::none: break;
    }
}

// Fills the box from a newly selected row, telling files from folders by the "." in the name.
// Saving takes the name only when it contains the chosen extension, loading and downloading take a
// file that is not deleted, and uploading takes a folder. Anything else puts back the default or
// empties the box.
void cusrfiledlg::onlistrow(int row) {
    const std::string name = rowtext(row);
    const std::string folder = selectedpath();
    const int pic = rowpic(row);
    switch (op_) {
    case op::save:
        settext(kname, !ext_.empty() && name.find(ext_) != std::string::npos ? name : defname_);
        break;
    case op::load:
    case op::download:
    case op::execute:
        settext(kpath, name.find('.') != std::string::npos && pic != kdeleted ? folder + "/" + name : "");
        break;
    case op::upload: settext(kpath, name.find('.') == std::string::npos ? folder + "/" + name : ""); break;
    case op::none: break;
    }
}

// Opens a folder, or uses a file: when saving it asks to replace it and ends the dialog, otherwise
// it only fills the path box. Deleted rows do nothing.
void cusrfiledlg::dblclk(int row) {
    if (row < 0) return;
    const int pic = rowpic(row);
    if (pic == kdeleted) return;
    const std::string name = rowtext(row);
    const int key = rowkey(row);
    // The row's key is the tree item's key as well, so the folder is found without comparing
    // names.
    HTREEITEM folder = (pic == kfolder || pic == krenfolder) ? tree_.findbydata(key) : nullptr;
    if (folder && name.find('.') == std::string::npos) {
        list_.DeleteAllItems();
        tree_.SelectItem(folder);
        showfolder(folder);
        settext(kpath, itempath(folder));
        return;
    }
    if (op_ == op::save) {
        if (name.empty()) return;
        if (ask("'" + name + "' already exists.\nDo you want to replace it?", MB_YESNO) != IDYES) return;
        // Built before the dialog ends, as the path comes from the tree's selection.
        result_ = selectedpath() + "/" + name;
        pendingnow();
        writelisting(true);
        EndDialog(IDOK);
        return;
    }
    settext(kpath, selectedpath() + "/" + name);
}

void cusrfiledlg::search() {
    char what[2000];
    strncpyz(what, text(ksearchtext).c_str());
    strtrimlr(what, what, " \t");
    const int row = list_.search(what, 1, 0, 0, 0);
    if (row >= 0) {
        list_.EnsureVisible(row, FALSE);
        list_.SetFocus();
        return;
    }
    ask(std::string("Could not find '") + what + "'!");
}

// Asks the server first. With commands still pending it keeps the views as they are and returns 0;
// the views are cleared only after a new listing has arrived, so a failed refresh, -1, leaves the
// old one on show.
int cusrfiledlg::refresh() {
    char state[200] = "";
    if (getclientwebtask().getdata(state, static_cast<int>(sizeof state), "pendstatus", "UserSetsCmd") != 0)
        return -1;
    if (std::strcmp(state, "pending") == 0) {
        setpendstate("pending");
        ask("A few Userset commands are yet to be processed at server.");
        return 0;
    }
    setpendstate("notpending");
    CWaitCursor wait;
    if (getclientwebtask().downlfileas(listing_.c_str(), kind_.c_str(), "", "listing", nullptr) != 0)
        return -1;
    nextkey_ = 0;
    clearviews();
    loadlisting();
    return 0;
}

// Sends straight to the server when sendnow_ is set, else hands the command to the global state's
// sender. Both results are reduced to 0 or -1.
int cusrfiledlg::sendcmd(const std::string& cmd) {
    CWaitCursor wait;
    if (sendnow_) return getclientwebtask().setclientdata(cmd.c_str(), nullptr) == 0 ? 0 : -1;
    return glob.sendcmd(cmd.c_str(), glob.planmode) == 0 ? 0 : -1;
}

// ---- menus ----

unsigned cusrfiledlg::treemenustate(int picture, bool isroot, const char* kind) {
    // Rename, Delete, Upload, Make Folder.
    if ((picture == kfolder && !isroot) || picture == kfile) return 0xF;
    if (picture == krenfolder) return 0xB;
    if (picture == kdeleted || picture == ktreecut) return 0;
    return kind && strieq(kind, "usercht") ? 0x4 : 0xC;
}

unsigned cusrfiledlg::listmenustate(int picture, bool hasrow, bool held, bool anyselected) {
    // Bits in menu order: Cut, Copy, Paste, Make Folder, Rename Folder,
    // Rename File, Delete Folder, Delete File, Upload, Download.
    const unsigned paste = held ? 0x4u : 0u, mk = anyselected ? 0u : 0x8u;
    // A click beside the rows offers only what concerns the open folder.
    if (!hasrow) return paste | 0x8u;
    switch (picture) {
    case kfolder: return 0x1u | paste | mk | 0x10u | 0x40u | 0x100u;
    case kfile: return 0x1u | 0x2u | 0x20u | 0x80u | 0x200u;
    case krenfolder: return mk | 0x10u | 0x40u | 0x100u;
    case krenfile: return 0x1u | 0x2u | paste | 0x20u | 0x80u | 0x200u;
    default: return 0;
    }
}

void cusrfiledlg::treemenu(HTREEITEM item, CPoint pt) {
    if (!item) return;
    int pic = 0;
    tree_.getimage(&pic, item);
    CMenu menu;
    if (!menu.LoadMenu(ktreemenu)) return;
    CMenu* sub = menu.GetSubMenu(0);
    if (!sub) return;
    const unsigned on = treemenustate(pic, item == root(), kind_.c_str());
    for (int i = 0; i < 4; ++i)
        sub->EnableMenuItem(ktreeitems[i], MF_BYCOMMAND | ((on >> i) & 1 ? MF_ENABLED : MF_GRAYED));
    // Withdrawn commands are removed, not greyed. Items are addressed by command and not by
    // position, so earlier removals do not shift later ones.
    for (int i = 0; i < 4; ++i)
        if (!ops_[i]) sub->RemoveMenu(koptions[i].command, MF_BYCOMMAND);
    track(sub, &tree_, pt);
}

// Notes each item's id and whether it is enabled before the menu opens, then shows it at a point
// given in the client area of the view. The dialog owns the menu, so the choice arrives in
// OnCommand.
void cusrfiledlg::track(CMenu* sub, CWnd* from, CPoint pt) {
    lastmenu_.clear();
    for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
        const UINT id = sub->GetMenuItemID(i);
        lastmenu_.emplace_back(id, (sub->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0);
    }
    from->ClientToScreen(&pt);
    sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void cusrfiledlg::listmenu(int row, CPoint pt) {
    CMenu menu;
    if (!menu.LoadMenu(klistmenu)) return;
    CMenu* sub = menu.GetSubMenu(0);
    if (!sub) return;
    const bool held = !copyname_.empty() || !cutbuffer().empty();
    const bool anyselected = list_.GetNextItem(-1, LVNI_SELECTED) >= 0;
    unsigned on = listmenustate(row >= 0 ? rowpic(row) : -1, row >= 0, held, anyselected);
    // Takes Make Folder (bit 3) away for this kind, whatever the row.
    if (kind_ == "usercht") on &= ~0x8u;
    for (int i = 0; i < 10; ++i)
        sub->EnableMenuItem(klistitems[i], MF_BYCOMMAND | ((on >> i) & 1 ? MF_ENABLED : MF_GRAYED));
    // While picking an upload target downloading makes no sense, and the reverse; the item goes
    // away altogether.
    if (op_ == op::upload) sub->RemoveMenu(L_DNSRVER, MF_BYCOMMAND);
    if (op_ == op::download) sub->RemoveMenu(L_UPSRVER, MF_BYCOMMAND);
    for (int i = 4; i < 14; ++i)
        if (!ops_[i]) sub->RemoveMenu(koptions[i].command, MF_BYCOMMAND);
    track(sub, &list_, pt);
}

// ---- events ----

int cusrfiledlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int, int, int, int) {
    if (!item) return 0;
    // Fills the list on the click itself, so clicking the folder already selected, which sends no
    // change notice, still shows it.
    dlg->showfolder(item);
    switch (dlg->op_) {
    case op::load:
    case op::download: dlg->settext(kpath, ""); break;
    case op::upload: dlg->settext(kpath, dlg->itempath(item)); break;
    case op::save:
    case op::execute: dlg->settext(kname, dlg->defname_); break;
    case op::none: break;
    }
    return 0;
}

int cusrfiledlg::ctcb::rbuttondown(void*, HTREEITEM item, data_t, const char*, int, int, int x, int y) {
    if (item) {
        // The menu commands act on the selected item, so the clicked one has to be selected before
        // the menu opens.
        dlg->tree_.SelectItem(item);
        dlg->treemenu(item, CPoint(x, y));
    }
    return 0;
}

int cusrfiledlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int, int, int, int) {
    if (row >= 0) dlg->list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

int cusrfiledlg::clcb::ontimer(CWnd*, int row, clistctrl::data_t, const char*, int, int, int x, int y) {
    // The row is selected first, so the command works on it; a row of -1 opens the menu for the
    // empty area.
    if (row >= 0) dlg->list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dlg->listmenu(row, CPoint(x, y));
    return 0;
}

int cusrfiledlg::clcb::onlbuttondblclk(CWnd*, int row, clistctrl::data_t, const char*, int, int, int, int) {
    if (row >= 0 && dlg->list_.GetNextItem(-1, LVNI_SELECTED) >= 0) dlg->dblclk(row);
    return 0;
}

BOOL cusrfiledlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lp);
    if (nm && nm->idFrom == static_cast<UINT_PTR>(ktree)) {
        if (nm->code == static_cast<UINT>(TVN_SELCHANGED)) {
            aftertreeselect();
            return TRUE;
        }
        if (nm->code == static_cast<UINT>(TVN_ENDLABELEDIT)) {
            treelabelend(reinterpret_cast<NMTVDISPINFO*>(lp), result);
            return TRUE;
        }
    }
    if (nm && nm->idFrom == static_cast<UINT_PTR>(klist)) {
        if (nm->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lp);
            // Acts only when a row goes from unselected to selected. Losing the selection or a
            // mere change of focus sends the same notice and must not refill the box.
            if ((lv->uChanged & LVIF_STATE) && (lv->uNewState & LVIS_SELECTED) &&
                !(lv->uOldState & LVIS_SELECTED))
                onlistrow(lv->iItem);
            return TRUE;
        }
        if (nm->code == static_cast<UINT>(LVN_ENDLABELEDIT)) {
            listlabelend(reinterpret_cast<NMLVDISPINFO*>(lp), result);
            return TRUE;
        }
    }
    return CDialogEx::OnNotify(wp, lp, result);
}

BOOL cusrfiledlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp), code = HIWORD(wp);
    // Has to come before the test for BN_CLICKED, which would pass this code on to the base class.
    if (id == ktypes && code == CBN_SELCHANGE) {
        ontypechange();
        return TRUE;
    }
    // A menu choice arrives with a high word of 0, which equals BN_CLICKED, so one switch serves
    // the buttons and both context menus.
    if (code != BN_CLICKED) return CDialogEx::OnCommand(wp, lp);
    switch (id) {
    case ksearch: search(); return TRUE;
    case krefresh: refresh(); return TRUE;
    case ksave: save(); return TRUE;
    case kload: load(); return TRUE;
    case kupload: uploadbutton(); return TRUE;
    case kdownload: downloadbutton(); return TRUE;
    case kcancel: OnCancel(); return TRUE;
    case ksplit: onsplit(); return TRUE;
    case T_RENAME: treerename(); return TRUE;
    case T_DELETE: treedelete(); return TRUE;
    case T_USRVER: treeupload(); return TRUE;
    case T_MKFLDR: treemkfolder(); return TRUE;
    case L_CUT: cut(); return TRUE;
    case L_COPY: copy(); return TRUE;
    case L_PASTE: paste(); return TRUE;
    case L_MKFLDR: listmkfolder(); return TRUE;
    case L_RNFLDR:
    case L_RNFILE: listrename(); return TRUE;
    case L_DELFLDR: listdelfolder(); return TRUE;
    case L_DELFILE: listdelfile(); return TRUE;
    case L_UPSRVER: listupload(); return TRUE;
    case L_DNSRVER: listdownload(); return TRUE;
    default: return CDialogEx::OnCommand(wp, lp);
    }
}

BEGIN_MESSAGE_MAP(cusrfiledlg, CDialogEx)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void cusrfiledlg::OnTimer(UINT_PTR id) {
    // Each timer here is meant to fire once; without this the listing would load again every 200
    // milliseconds.
    KillTimer(id);
    if (id == kloadtimer) {
        loadlisting();
    } else if (id == kedittimer) {
        // A new row or a rename in the list is edited there; with neither, the edit belongs to the
        // selected tree item.
        if (listnewrow_ >= 0 || listrename_) {
            const int row = listnewrow_ >= 0 ? listnewrow_ : list_.GetNextItem(-1, LVNI_SELECTED);
            list_.SetFocus();
            if (row >= 0) list_.EditLabel(row);
        } else if (HTREEITEM item = tree_.GetSelectedItem()) {
            // Label editing is off since OnInitDialog, and the tree refuses EditLabel without this
            // style.
            tree_.ModifyStyle(0, TVS_EDITLABELS);
            tree_.EditLabel(item);
        }
    }
}

// Enter must not end the dialog; it only moves the focus to the tree.
void cusrfiledlg::OnOK() { tree_.SetFocus(); }

void cusrfiledlg::OnCancel() {
    // Changes made to the listing are kept even on Cancel. The pending status goes along only for
    // saving, loading and executing.
    writelisting(op_ == op::save || op_ == op::load || op_ == op::execute);
    EndDialog(IDCANCEL);
}
