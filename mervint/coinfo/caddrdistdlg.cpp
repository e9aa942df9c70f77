// caddrdistdlg: the state and district picker of "Address".
#include "coinfo/caddrdistdlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "qkit/selcmds.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/cqdialog.h"
#include "query/qdesc.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Clicks on the tick marks do not pass through this map but through the tree and list callbacks
// below, and the popup menu commands are picked up in OnCommand().
BEGIN_MESSAGE_MAP(caddrdistdlg, CDialogEx)
    ON_WM_SIZE()
    ON_BN_CLICKED(caddrdistdlg::kunselect, &caddrdistdlg::OnUnselect)
    ON_BN_CLICKED(caddrdistdlg::ksearch, &caddrdistdlg::OnSearch)
    ON_BN_CLICKED(caddrdistdlg::kswitch, &caddrdistdlg::OnSwitch)
    ON_NOTIFY(LVN_COLUMNCLICK, caddrdistdlg::kview, &caddrdistdlg::OnViewColumn)
    ON_NOTIFY(LVN_ITEMCHANGED, caddrdistdlg::kticked, &caddrdistdlg::OnTickedChanged)
    ON_NOTIFY(NM_RCLICK, caddrdistdlg::ktree, &caddrdistdlg::OnTreeRClick)
    ON_NOTIFY(NM_RCLICK, caddrdistdlg::kview, &caddrdistdlg::OnViewRClick)
END_MESSAGE_MAP()

namespace {

constexpr char kblanks[] = " \t";
constexpr char kindex[] = "mrdistcd";
constexpr char kcodecol[] = "district_code";
constexpr char kformat[] = "2|2|2|2|2|2";
constexpr char knamecol[] = "district_name";
// Must keep the wording updatehdr() uses, which rewrites this title with the real count after each
// change.
constexpr char kticktitle[] = "Selected State/District Names: (0)";
constexpr int kcodesize = ctlmngr::kcodesize;

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {caddrdistdlg::ktree, "Tree of States and Districts"},
    {caddrdistdlg::kview, "List of States and Districts"},
    {caddrdistdlg::kautotext, "Enter text here for auto search on State/District names"},
    {caddrdistdlg::ksearchtext, "Enter text here for embedded search on State/District names"},
    {caddrdistdlg::ksearch, "Start search"},
    {caddrdistdlg::kswitch, "Toggle switch for Tree/List view"},
    {caddrdistdlg::kunselect, "Uncheck all selected State/District names"},
    {caddrdistdlg::kticked, "Selected State/District names"},
};

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------------

int caddrdistdlg::csdtcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier,
                                      int, int) {
    // A click beside the mark changes no tick.
    if (!onicon) return 0;
    // Modifier 1 makes the toggle take in the whole branch below the item, not just the item.
    page_->toggleitem(item, modifier == 1 ? 1 : 0, 0);
    page_->tree.Invalidate();
    page_->ticked.Invalidate();
    page_->listview.Invalidate();
    return 0;
}

int caddrdistdlg::csdtcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    // This is where the ticked list follows the tree. toggleitem() and unselectall() change marks
    // and never add or remove ticked rows themselves, so a mark set without this callback would
    // leave the list behind.
    selcmds::followtick(page_->tree, page_->ticked, item, text, image, 1);
    return 0;
}

int caddrdistdlg::csdlcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage,
                                        int modifier, int, int) {
    if (!onimage || row < 0) return 0;
    // A row's data is the handle of its tree item, so a click in a list ends as a toggle in the
    // tree, which holds the real state.
    page_->toggleitem(selcmds::toitem(data), modifier == 1 ? 1 : 0, 0);
    page_->ticked.Invalidate();
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

caddrdistdlg::caddrdistdlg() : CDialogEx(kidd) {}

caddrdistdlg::~caddrdistdlg() {
    // Destroyed here while the page's own members and overrides still exist; in the base
    // destructor they would already be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void caddrdistdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ktree, tree);
    DDX_Control(dx, kticked, ticked);
    DDX_Control(dx, kview, listview);
}

// Null when there is no parent or it is some other kind of window, so callers test the answer
// before use.
cqdialog* caddrdistdlg::host() const { return dynamic_cast<cqdialog*>(GetParent()); }

BOOL caddrdistdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // With a count of 0 the resizer has no controls to move, and OnSize() skips it until the count
    // is raised.
    resizer_.setcount(0);
    resizer_.relayout();
    // The tooltip window belongs to the host dialog; this page lends it its controls and relays
    // messages to it in PreTranslateMessage().
    if (cqdialog* h = host(); h && h->tooltip.GetSafeHwnd()) {
        h->tooltip.Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) h->tooltip.AddTool(w, t.tip);
    }
    // The order of the two icons matters: index 0 is unticked and 1 ticked, and the code uses
    // these image numbers as the state itself.
    if (!marks.GetSafeHandle() && marks.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        marks.Add(AfxLoadIconRes(kmarkoff));
        marks.Add(AfxLoadIconRes(kmarkon));
    }
    tree.SetImageList(&marks, TVSIL_NORMAL);
    listview.SetImageList(&marks, LVSIL_SMALL);
    // The ticked rows show their mark too: a click on it unticks the row.
    ticked.SetImageList(&marks, LVSIL_SMALL);
    tree.bindudlr();
    // 1 shows the tree and 2 the list; updateview() and search() choose by it.
    viewmode_ = 1;
    treelevel_ = 0;
    listlevel_ = 0;
    // Keeps the typed text within the buffer of search(), which is ksearchmax + 50 bytes.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(ksearchtext))) edit->SetLimitText(ksearchmax);
    return TRUE;
}

BOOL caddrdistdlg::PreTranslateMessage(MSG* msg) {
    // The tooltip sees mouse movement over the controls only through messages relayed to it.
    if (cqdialog* h = host(); h && h->tooltip.GetSafeHwnd()) h->tooltip.RelayEvent(msg);
    return CDialogEx::PreTranslateMessage(msg);
}

void caddrdistdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (GetSafeHwnd() && *resizer_.countptr() > 0) resizer_.onsize(cx, cy);
    Invalidate();
}

void caddrdistdlg::setcolumn(clistctrl& list, const char* title) {
    if (!list.GetSafeHwnd()) return;
    CRect r;
    list.GetClientRect(&r);
    // The column takes 97 percent of the client width: 300 pixels give 291.
    const int width = r.Width() * 97 / 100;
    // The column is inserted the first time; later calls, as when another master is loaded,
    // rewrite its title and width instead of adding a second.
    if (list.getcolumncount() == 0) {
        list.insertcolumn(0, title, 'l', width, 0);
        return;
    }
    char spec[ctlmngr::knamesize + 64];
    std::snprintf(spec, sizeof spec, "|.|0.%s.l.%d", title, width);
    list.setcolumns(spec);
}

void caddrdistdlg::setmasters(const char* opt) {
    if (!opt || !*opt || !GetSafeHwnd()) return;
    cqdialog* h = host();
    std::vector<char> copy(cqdialog::kcmdmax);
    strncpyz(copy.data(), opt, cqdialog::kcmdmax);
    cparse p;
    p.set(copy.data());
    // Several options may follow each other, parted by blanks or bars. Each master that loads
    // replaces the one before, so the last good one remains.
    while (p.skip(" \t|"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield("-addmast", value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        if (h) h->getmasterfile(path, static_cast<int>(sizeof path), value);
        auto made = std::make_unique<ctlmngr>(path, kindex, kcodecol, kformat, knamecol, nullptr);
        // Tested before anything is emptied, so a master that fails to load leaves the present
        // tree and ticks as they are.
        if (!made->isloaded()) continue;
        CWaitCursor wait;
        // The earlier manager's tree and marks go with it.
        ticked.DeleteAllItems();
        // The rows of both lists refer to tree items, so they go before the tree does, and the old
        // manager is released last, when no control shows its data any more.
        listview.DeleteAllItems();
        tree.DeleteAllItems();
        mngr_ = std::move(made);
        {
            // Drawing is held while tree and list are filled and resumes at the end of this block,
            // before the columns are set.
            selcmds::holddraw htree(&tree);
            selcmds::holddraw hview(&listview);
            updateview();
            treelevel_ = 1;
            mngr_->filltree(&tree, 1);
            setcolumn(listview, kviewtitle);
            listlevel_ = 1;
            // The list is filled from the tree, so filltree() has to run first.
            mngr_->filllist(&listview, &tree, mngr_->getlevelcount(), kviewtitle, 0);
        }
        setcolumn(ticked, kticktitle);
    }
}

// ---- ticks --------------------------------------------------------------------------------------

int caddrdistdlg::toggleitem(HTREEITEM item, int subtree, int force) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    {
        selcmds::holddraw hold(&ticked);
        int image = 0;
        tree.getimage(&image, item);
        // The new state comes from the clicked item alone and is given to the whole branch. If a
        // state is unticked while two of its three districts are ticked, a branch toggle ticks all
        // four and does not flip each one.
        applystate_ = force || image == 0 ? 1 : 0;
        // nextitem(i, item) walks on within the branch of item; without subtree the loop runs
        // once.
        for (HTREEITEM i = item; i; i = subtree ? tree.nextitem(i, item) : nullptr) {
            tree.setimage(i, applystate_);
            // The list is updated by item handle, so both views agree whichever one was clicked.
            listview.setimagebydata(selcmds::todata(i), applystate_);
        }
    }
    // Comes after the marks are set, because the title shows the number of ticked rows at that
    // moment.
    updatehdr();
    return 0;
}

void caddrdistdlg::updatehdr(int left) {
    if (!ticked.GetSafeHwnd()) return;
    char spec[200];
    // The present column width is written back into the specification, so a new count does not
    // change the width.
    std::snprintf(spec, sizeof spec, "|.|0.Selected State/District Names: (%d).%s.%d", ticked.GetItemCount(),
                  left ? "l" : "", ticked.GetColumnWidth(0));
    ticked.setcolumns(spec);
}

int caddrdistdlg::unselectall() {
    // The ticked list stands for all ticks, so an empty one spares the walk through the tree.
    if (!ticked.GetSafeHwnd() || ticked.GetItemCount() == 0) return 0;
    CWaitCursor wait;
    {
        selcmds::holddraw htree(&tree);
        selcmds::holddraw hview(&listview);
        // Walks every level, as a district may be ticked without its state.
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            int image = 0;
            if (tree.getimage(&image, i) == 0 && image == 1) {
                tree.setimage(i, 0);
                listview.setimagebydata(selcmds::todata(i), 0);
            }
        }
    }
    // The select commands in runcommand() are given the address of this state, so it is put back
    // together with the marks.
    applystate_ = 0;
    updatehdr();
    ticked.Invalidate();
    return 0;
}

int caddrdistdlg::clear() {
    unselectall();
    // unselectall() does its own window test; the calls below need the window to exist.
    if (!GetSafeHwnd()) return 0;
    SetDlgItemText(ksearchtext, "");
    tree.Invalidate();
    listview.Invalidate();
    return 0;
}

// The page is valid once at least one row is ticked; the argument plays no part.
int caddrdistdlg::validate(const char*) { return ticked.GetSafeHwnd() && ticked.GetItemCount() > 0 ? 0 : -1; }

void caddrdistdlg::setlabel(const char* caption) {
    // The caption decides whether the label is written, not what it says.
    if (caption && GetSafeHwnd()) SetDlgItemText(klabel, "Select State/District:");
}

// ---- codes --------------------------------------------------------------------------------------

char* caddrdistdlg::itemcode(char* buf, int size, HTREEITEM item, int padded) {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    // The padded form serves comparison in recall(), the unpadded one the text made by getcodes().
    // Without a master or an item the buffer stays empty.
    if (mngr_ && item) mngr_->itemcode(buf, size, item, &tree, padded, nullptr);
    return buf;
}

int caddrdistdlg::isselected(void* page, HTREEITEM item) {
    int image = 0;
    return static_cast<caddrdistdlg*>(page)->tree.getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}

void caddrdistdlg::store(int at, HTREEITEM item, int whole) {
    // Entries past the arrays are dropped here without an error; getcodes() notices from the count
    // and answers -1.
    if (at >= 0 && at < kmaxitems) {
        items_[at] = item;
        whole_[at] = whole;
    }
    last_ = at;
}

// Folds a fully ticked branch into one entry. Take a state with two districts whose entries begin
// at slot 4. All ticked: items 3, passing 3, so the state overwrites slot 4 as whole and the
// answer is 1 entry. With one district ticked, items is 3 and passing 2; the state goes into slot
// 5 behind that district and the answer is 2.
int caddrdistdlg::collect(void* page, int first, int next, HTREEITEM item, int, int items, int passing) {
    auto* self = static_cast<caddrdistdlg*>(page);
    if (items == passing) {
        // The whole branch ticked: its item alone, where the branch began.
        self->store(first, item, items > 1 ? 1 : 0);
        return 1;
    }
    self->store(next, item, 0);
    return next - first + 1;
}

int caddrdistdlg::getcodes(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    last_ = -1;
    if (!tree.GetSafeHwnd()) return 0;
    // visit() asks isselected() about the items and lets collect() fill items_ and whole_; n is
    // the number of entries left after folding.
    const int n = tree.getudlr().visit(tree.getudlr().none(), isselected, this, collect, this, 0, 0);
    if (n >= kmaxitems) return -1;
    std::vector<char> text(kcodessize);
    int len = 0;
    char code[kcodesize];
    for (int i = 0; i < n; ++i) {
        itemcode(code, kcodesize, items_[i], 0);
        const int clen = static_cast<int>(std::strlen(code));
        // Counts the code, a star for a whole branch and a bar before all but the first. A
        // four-character second code with a star needs 4 + 1 + 1 = 6. The >= below keeps a byte
        // for the terminator.
        const int need = clen + (whole_[i] ? 1 : 0) + (i ? 1 : 0);
        if (len + need >= kcodessize) return -1;
        if (i) text[static_cast<std::size_t>(len++)] = '|';
        std::memcpy(text.data() + len, code, static_cast<std::size_t>(clen));
        len += clen;
        if (whole_[i]) text[static_cast<std::size_t>(len++)] = '*';
    }
    text[static_cast<std::size_t>(len)] = 0;
    // The text is built apart and copied only when it fits, so a caller gets the full list or an
    // empty buffer with -1, never a cut list. No ticks at all gives "" and 0.
    if (!buf || len >= size) return -1;
    std::memcpy(buf, text.data(), static_cast<std::size_t>(len) + 1);
    return 0;
}

int caddrdistdlg::recall(const char* text, int) {
    // The ticks must be gone before the codes are applied, because they are set by toggling.
    clear();
    std::vector<char> copy(cqdialog::kcmdmax), value(kcodessize);
    strncpyz(copy.data(), text ? text : "", cqdialog::kcmdmax);
    cparse p;
    p.set(copy.data());
    while (p.skip(kblanks), p.more())
        if (!p.keyfield("-sdcodes", value.data(), kcodessize)) p.step();
    // The description is extended even when no master is loaded and nothing can be ticked.
    if (value[0] && qdesc::on) qdesc::append(" for the specified State / District codes");
    if (mngr_ && value[0] && tree.GetSafeHwnd()) {
        std::vector<char*> codes(kmaxitems);
        // Room for the text plus one extra byte for each possible code.
        std::vector<char> space(kcodessize + kmaxitems);
        int n = 0, used = 0;
        splitpd(codes.data(), &n, kmaxitems, space.data(), &used, static_cast<int>(space.size()),
                value.data(), "|");
        selcmds::holddraw hold(&ticked);
        char mine[kcodesize], want[kcodesize];
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            // Tree codes are compared in padded form, so a code saved without padding has to be
            // padded too before the exact comparison.
            itemcode(mine, kcodesize, i, 1);
            for (int k = 0; k < n; ++k) {
                const char* c = codes[static_cast<std::size_t>(k)] ? codes[static_cast<std::size_t>(k)] : "";
                bool match;
                // A star means a whole branch: "02*" compares the first two characters and so
                // ticks each item whose code begins with 02, the reverse of the folding in
                // getcodes().
                if (const char* star = std::strchr(c, '*'))
                    match = stricmpn(mine, c, static_cast<int>(star - c)) == 0;
                else
                    match = streq(mngr_->padcode(want, kcodesize, c), mine);
                if (match) {
                    // The walk reaches the items below by itself, so the subtree flag is 0. The
                    // break matters: if a second code matched the same item, another toggle would
                    // untick it.
                    toggleitem(i, 0, 0);
                    break;
                }
            }
        }
    }
    updatehdr(1);
    tree.Invalidate();
    return 0;
}

// ---- search, view, menus ------------------------------------------------------------------------

int caddrdistdlg::search() {
    char text[ksearchmax + 50] = "";
    // Reads the box afresh at each search; a text of blanks alone is trimmed to nothing and
    // answers -1 without a message.
    GetDlgItemText(ksearchtext, text, static_cast<int>(sizeof text));
    strtrimlr(text, text, kblanks);
    if (!text[0] || !mngr_) return -1;
    // Looks in the view that is showing. The two helpers report failure differently: the list
    // search by a negative row, the tree search by null.
    const bool hit =
        viewmode_ == 2 ? searchlist(&listview, text, 0, 0) >= 0 : searchtree(&tree, text, 0) != nullptr;
    if (hit) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox("Search string not found");
    if (CWnd* edit = GetDlgItem(ksearchtext)) edit->SetFocus();
    return -1;
}

void caddrdistdlg::updateview() {
    // Exactly one of the two views is shown, and the button names the other, the one a click leads
    // to.
    const bool treeview = viewmode_ != 2;
    tree.ShowWindow(treeview ? SW_SHOW : SW_HIDE);
    listview.ShowWindow(treeview ? SW_HIDE : SW_SHOW);
    if (CWnd* label = GetDlgItem(klabel)) label->ShowWindow(treeview ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kswitch, treeview ? "List V&iew" : "Tree V&iew");
}

void caddrdistdlg::OnSwitch() {
    viewmode_ = viewmode_ == 2 ? 1 : 2;
    updateview();
}

void caddrdistdlg::OnUnselect() {
    unselectall();
    Invalidate();
}

void caddrdistdlg::OnViewColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    // The direction flips at each click on a heading, whichever column it is.
    sortflag_ = sortflag_ ? 0 : 1;
    if (mngr_) listview.sortbycolumn(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem, sortflag_, 0, -1);
}

void caddrdistdlg::OnTickedChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // Selecting a ticked row brings its item into sight in the tree, through the handle kept as
    // the row's data.
    const int row = ticked.getselected();
    if (row >= 0) tree.EnsureVisible(selcmds::toitem(ticked.getitemdata(row)));
}

void caddrdistdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // This notification carries no position, so the pointer's place is asked for, in the screen
    // coordinates the menu needs.
    CPoint pt;
    GetCursorPos(&pt);
    treemenu(pt);
}

void caddrdistdlg::OnViewRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    viewmenu(pt);
}

void caddrdistdlg::treemenu(CPoint screen) {
    rclick_ = screen;
    selcmds::treepopup(tree, this, screen, treelevel_, true);
}

void caddrdistdlg::viewmenu(CPoint screen) {
    rclick_ = screen;
    if (!listview.GetSafeHwnd() || listview.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(selcmds::kmenuview)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Marks the level the list was last expanded to. This is done by command id, so the deletion
    // by position that follows does not disturb it.
    popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(listlevel_), MF_BYCOMMAND | MF_CHECKED);
    // The list view offers "Unselect All" alone.
    popup->DeleteMenu(0, MF_BYPOSITION);
    // The chosen command comes back to this window and reaches runcommand() through OnCommand().
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Needs a loaded master, which runcommand() tests beforehand. The level is remembered separately
// for tree and list.
int caddrdistdlg::expandto(int level) {
    if (viewmode_ == 2) {
        listlevel_ = level;
        mngr_->filllist(&listview, &tree, level, kviewtitle, 0);
    } else {
        treelevel_ = level;
        selcmds::holddraw hold(&tree);
        // Collapsed first, since expanding to level 1 would not close branches already open to
        // level 3.
        collapsetree(&tree);
        tree.expandtolevel(level);
    }
    updateview();
    Invalidate();
    return 0;
}

// Answers 1 when the id belongs to the selection menus, even if there was nothing to do, and 0 to
// let the base class have it.
int caddrdistdlg::runcommand(UINT id) {
    using selcmds::kind;
    const selcmds::command c = selcmds::decode(id);
    if (c.what == kind::none) return 0;
    if (c.what == kind::siblings) return 1;
    // Handled before the test for a master, so unticking does not depend on one.
    if (c.what == kind::unselect) {
        unselectall();
        Invalidate();
        return 1;
    }
    if (!mngr_ || !tree.GetSafeHwnd()) return 1;
    switch (c.what) {
    // The menu counts from 1 and the levels from 0, so the first entry expands to level 0.
    case kind::expand: expandto(c.n - 1); return 1;
    case kind::collapse:
        collapsetree(&tree);
        treelevel_ = 0;
        return 1;
    default: break;
    }
    {
        selcmds::holddraw hold(&ticked);
        HTREEITEM target = tree.GetSelectedItem();
        // Levels are counted from the selected item: at depth 1 with n 2 the level passed is 1 + 2
        // - 1 = 2. With nothing selected these commands do nothing.
        const int depth = target ? mngr_->getdepth(target, &tree) : -1;
        switch (c.what) {
        case kind::selectlevel:
        case kind::levelorlast:
            if (target)
                mngr_->selectlevelin(&tree, &listview, target, &applystate_, depth + c.n - 1,
                                     c.what == kind::levelorlast ? 1 : 0);
            break;
        case kind::last:
            if (target) mngr_->selectleaves(&tree, &listview, target, &applystate_);
            break;
        // Takes no target: null stands in its place and the level is c.n - 1, not counted from the
        // selected item.
        case kind::alllevels: mngr_->selectlevel(&tree, &listview, nullptr, &applystate_, c.n - 1, 0); break;
        default: break;
        }
    }
    // The commands above change ticks without going through toggleitem(), so the count in the
    // title is refreshed here.
    updatehdr();
    return 1;
}

BOOL caddrdistdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp with a zero high word marks a menu command; control notifications carry a window
    // handle in lp and go to the message map.
    if (lp == 0 && HIWORD(wp) == 0 && runcommand(LOWORD(wp))) return TRUE;
    return CDialogEx::OnCommand(wp, lp);
}
