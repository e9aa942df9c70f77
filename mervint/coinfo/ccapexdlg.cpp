// ccapexdlg: the "Capital Expenditure Projects" query dialog and its
// factory entry.
#include "coinfo/ccapexdlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Lets the user tick industries in a tree and turns the ticks into the option text of one query
// command. setmasters makes the code manager and loadmasters then fills the tree from it, so the
// tree stays empty unless they run in that order. The tick image of a tree item is the record of
// the selection: getcodes reads it to build the command and selectcodes writes it on recall, while
// the maychangeimage callback keeps list 1201 in step. getcodes also leaves its item count in
// last_, which validate reads through count().
trtc<ccapexdlg> regccapexdlg(&rtcqd, "Capital Expenditure Projects");

BEGIN_MESSAGE_MAP(ccapexdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &ccapexdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &ccapexdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &ccapexdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &ccapexdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ccapexdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &ccapexdlg::OnAddData)
    ON_BN_CLICKED(ccapexdlg::ksearch, &ccapexdlg::OnSearch)
    ON_EN_CHANGE(ccapexdlg::ksearchtext, &ccapexdlg::OnSearchChange)
    ON_WM_TIMER()
    ON_NOTIFY(NM_SETFOCUS, ccapexdlg::ksellist, &ccapexdlg::OnListFocus)
    ON_NOTIFY(NM_CLICK, ccapexdlg::ksellist, &ccapexdlg::OnListFocus)
    ON_NOTIFY(NM_DBLCLK, ccapexdlg::ksellist, &ccapexdlg::OnListDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, ccapexdlg::ksellist, &ccapexdlg::OnListColumn)
    ON_NOTIFY(NM_RCLICK, ccapexdlg::ktree, &ccapexdlg::OnTreeRClick)
END_MESSAGE_MAP()

namespace {

// The manager is made with this index and these columns, and filltree looks the same names up
// again in the master, so both uses must agree.
constexpr char kindex[] = "indprk1";
constexpr char kcodecol[] = "industry_gp_code";
constexpr char kformat[] = "2|2|2|2|2|2|2|2";
constexpr char knamecol[] = "industry_name";
constexpr char kshown[] = "01";  // the codes the tree shows begin so
constexpr char kzeros[] = "0000000000000000000000";
constexpr int kcodesize = ctlmngr::kcodesize;

}  // namespace

// ---- the tree's callbacks -----------------------------------------------------------------------

int ccapexdlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                 int) {
    if (!onicon) return 0;
    CWaitCursor wait;
    dlg_->selectitem(item, modifier == 1 ? 1 : 0, 0);
    // The heading comes last because it shows the list's row count, which the image changes made
    // by selectitem have just altered.
    dlg_->updselhdr();
    return 0;
}

// Hangs on the image change rather than on the click, so ticks set by a recall, a menu command or
// a double click in the list reach list 1201 by the same path.
int ccapexdlg::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    selcmds::followtick(dlg_->tree, dlg_->sellist, item, text, image, -2);
    dlg_->tree.Invalidate();
    dlg_->sellist.Invalidate();
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

ccapexdlg::ccapexdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
}

ccapexdlg::~ccapexdlg() {
    // The window goes while tree, sellist and treecb still exist. Members are destroyed right
    // after this body, and messages sent during the window's end could otherwise reach dead
    // objects.
    if (GetSafeHwnd()) DestroyWindow();
}

void ccapexdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // A control absent from the template stays unbound, which is why the other methods test
    // GetSafeHwnd before they touch the tree or the list.
    if (hasctl(ktree)) DDX_Control(dx, ktree, tree);
    if (hasctl(ksellist)) DDX_Control(dx, ksellist, sellist);
}

BOOL ccapexdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (!marks.GetSafeHandle() && marks.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        // The order of the two icons matters: the first becomes image 0 (not ticked), the second
        // image 1 (ticked), and selectitem and isticked use these numbers as the tick state.
        marks.Add(AfxLoadIconRes(kmarkoff));
        marks.Add(AfxLoadIconRes(kmarkon));
    }
    if (tree.GetSafeHwnd()) {
        tree.SetImageList(&marks, TVSIL_NORMAL);
        tree.bindudlr();
    }
    // The text starts empty, so the button starts disabled; OnSearchChange enables it once there
    // is something to find.
    if (CWnd* button = GetDlgItem(ksearch)) button->EnableWindow(FALSE);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(ksearchtext))) {
        // This limit restricts typing only. Text set by code can be longer, so search tests the
        // length again against ksearchlimit.
        edit->SetLimitText(ksearchmax);
        edit->SetWindowText("");
    }
    if (sellist.GetSafeHwnd()) sellist.insertcolumn(0, "Selected Industry: (0)", 'l', 200, 0);
    return TRUE;
}

// Walks the options, separated by blanks or "|", and steps over every key but "-indproj". Null or
// empty text leaves the present manager and tree as they are.
void ccapexdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), opt, kcmdmax);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t|"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield("-indproj", value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        getmasterfile(path, static_cast<int>(sizeof path), value);
        // The earlier manager and the tree it filled go first.
        if (tree.GetSafeHwnd()) tree.DeleteAllItems();
        if (sellist.GetSafeHwnd()) sellist.DeleteAllItems();
        // Freed before the next one is built, so two managers never exist together.
        mngr_.reset();
        auto made = std::make_unique<cmngr>(path, kindex, kcodecol, kformat, knamecol, nullptr);
        // A manager that did not load dies with made and mngr_ stays null. filltree then answers
        // -1 and getcodes gives an empty list.
        if (made->isloaded()) mngr_ = std::move(made);
        updselhdr();
    }
}

int ccapexdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    // Kept equal to the level the tree is expanded to below, since treemenu passes it on to the
    // popup.
    level_ = 1;
    if (mngr_ && tree.GetSafeHwnd()) {
        filltree();
        tree.expandtolevel(1);
        if (HTREEITEM root = tree.GetRootItem()) tree.EnsureVisible(root);
        // With this style the control sends no TVN_BEGINDRAG, so items cannot be dragged.
        tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    }
    return rc;
}

// Hangs each item under the latest item one level up, kept in parents by depth. This relies on the
// index giving a parent before its children. With depths 0, 1, 1, 2 in a row, the fourth item goes
// under the third.
int ccapexdlg::filltree() {
    // Once bindcolumns has succeeded, unbindcolumns must follow; the loop below therefore skips
    // rows with continue and has no return.
    if (!mngr_ || !tree.GetSafeHwnd() || mngr_->bindcolumns() != 0) return -1;
    crecol::cmaster* m = mngr_->data();
    const int ndx = m->findndx(kindex), codecol = m->findcol(kcodecol), namecol = m->findcol(knamecol);
    // One entry more than klevels, so the array always ends in a width of 0.
    int widths[ctlmngr::klevels + 1] = {};
    for (int i = 0; i < mngr_->getlevelcount() && i < ctlmngr::klevels; ++i) widths[i] = mngr_->getwidth(i);
    const int total = mngr_->gettotallength();
    HTREEITEM parents[20] = {};
    {
        selcmds::holddraw hold(&tree);
        for (int rc = m->first(ndx); rc == 0; rc = m->next(ndx)) {
            const char* code = m->getstr(codecol);
            const char* name = m->getstr(namecol);
            char padded[kcodesize];
            // Fills the code with zeros to the full length: with a total of 16, "0102" becomes
            // "0102000000000000". A null code becomes all zeros and falls to the prefix test
            // below.
            std::snprintf(padded, sizeof padded, "%s%s", code ? code : "", kzeros);
            if (total >= 0 && total < kcodesize) padded[total] = 0;
            // Compares two characters, the length of kshown without its terminator: "0102..."
            // stays, "0201..." is skipped.
            if (std::strncmp(padded, kshown, sizeof kshown - 1) != 0) continue;
            const int depth = mngr_->countlevels(padded, widths);
            // Keeps depth inside the 20 entries of parents.
            if (depth < 0 || depth >= 20) continue;
            HTREEITEM parent = depth > 0 ? parents[depth - 1] : nullptr;
            HTREEITEM item = tree.insertitem(-1, parent, mngr_->getlevel(padded), name ? name : "", 0, 0);
            if (item) parents[depth] = item;
        }
    }
    mngr_->unbindcolumns();
    return 0;
}

// ---- ticks --------------------------------------------------------------------------------------

int ccapexdlg::selectitem(HTREEITEM item, int subtree, int force) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    int image = 0;
    tree.getimage(&image, item);
    // The new mark is decided once, from the item itself, and then given to the whole branch. A
    // ticked item (image 1) without force yields 0, so its children all end unticked, whatever
    // they were before.
    state_ = force || image == 0 ? 1 : 0;
    // nextitem gets item as its bound and so stays within the branch; without subtree the loop
    // ends after one pass.
    for (HTREEITEM i = item; i; i = subtree ? tree.nextitem(i, item) : nullptr) tree.setimage(i, state_);
    return 0;
}

int ccapexdlg::unselectall() {
    if (mngr_ && tree.GetSafeHwnd()) mngr_->unselectall(&tree, nullptr, &state_);
    updselhdr();
    return 0;
}

void ccapexdlg::updselhdr() {
    if (!sellist.GetSafeHwnd()) return;
    CRect r;
    sellist.GetClientRect(&r);
    char spec[200];
    // With 3 rows and a client width of 250 the text is "|.|0.Selected Industry: (3)..250". Count
    // and width are read afresh at each call.
    std::snprintf(spec, sizeof spec, "|.|0.Selected Industry: (%d)..%d", sellist.GetItemCount(), r.Width());
    sellist.setcolumns(spec);
}

int ccapexdlg::clearall() noexcept {
    unselectall();
    // On a single-line edit this also raises EN_CHANGE, so OnSearchChange disables the search
    // button again.
    if (hasctl(ksearchtext)) SetDlgItemText(ksearchtext, "");
    return 0;
}

// ---- codes --------------------------------------------------------------------------------------

char* ccapexdlg::itemcode(char* buf, int size, HTREEITEM item) {
    if (!buf || size <= 0) return buf;
    // Emptied first, so without a manager or an item the caller reads "" and not old text.
    buf[0] = 0;
    if (mngr_ && item) mngr_->itemcode(buf, size, item, &tree, 1, nullptr);
    return buf;
}

// Static because the manager calls it through a plain function pointer; the dialog comes back as
// the void pointer that getcodes handed over.
int ccapexdlg::isticked(void* dlg, HTREEITEM item) {
    int image = 0;
    return static_cast<ccapexdlg*>(dlg)->tree.getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}

int ccapexdlg::collect(void* dlg, int first, int next, HTREEITEM item, int, int, int) {
    auto* self = static_cast<ccapexdlg*>(dlg);
    // Items past kmaxitems are not stored, but last_ still moves on, so count() can exceed the
    // entries held in items_.
    if (next >= 0 && next < kmaxitems) {
        self->items_[next] = item;
        self->whole_[next] = 0;
    }
    self->last_ = next;
    return next - first + 1;
}

int ccapexdlg::getcodes(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    // Makes count() 0 even when the call returns early for lack of a manager or tree.
    last_ = -1;
    if (!mngr_ || !tree.GetSafeHwnd()) return 0;
    std::vector<char> work(kcodessize + 1);
    mngr_->selectedcodes(work.data(), kcodessize + 1, &tree, isticked, this, collect, this, &last_, items_,
                         kmaxitems, whole_, kmaxitems, 0, nullptr);
    const int len = static_cast<int>(std::strlen(work.data()));
    // The work buffer holds one character more than is accepted, so a list that fills it (20000
    // characters) is seen and refused instead of being sent cut short.
    if (!buf || len >= size || len >= kcodessize) return -1;
    std::memcpy(buf, work.data(), static_cast<std::size_t>(len) + 1);
    return 0;
}

int ccapexdlg::selectcodes(const char* codes) {
    // selectitem below toggles, so each item must start unticked; an item still ticked from before
    // would be switched off.
    unselectall();
    if (!codes || !*codes || !mngr_ || !tree.GetSafeHwnd()) return 0;
    std::vector<char*> table(kmaxcodes);
    // Room for the text plus one terminator for each of up to 200 pieces.
    std::vector<char> space(kcodessize + kmaxcodes);
    int n = 0, used = 0;
    splitpd(table.data(), &n, kmaxcodes, space.data(), &used, static_cast<int>(space.size()), codes, "|");
    {
        selcmds::holddraw hold(&tree);
        char mine[kcodesize], want[kcodesize];
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            itemcode(mine, kcodesize, i);
            for (int k = 0; k < n; ++k) {
                const char* c = table[static_cast<std::size_t>(k)] ? table[static_cast<std::size_t>(k)] : "";
                bool match;
                // With a star only the characters before it count: "01*" compares two. Other codes
                // are padded first, because itemcode gives the padded form.
                if (const char* star = std::strchr(c, '*'))
                    match = stricmpn(mine, c, static_cast<int>(star - c)) == 0;
                else
                    match = streq(mngr_->padcode(want, kcodesize, c), mine);
                if (match) {
                    selectitem(i, 0, 0);
                    // Stops at the first match, as a second one would toggle the tick off again.
                    // "0101|0101" or "01*|0101" thus ticks 0101 once.
                    break;
                }
            }
        }
    }
    updselhdr();
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int ccapexdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(kcodessize);
    if (getcodes(codes.data(), kcodessize) != 0) return -1;
    int len = 0;
    // Appends one part when the text so far plus its room is below size.
    auto put = [&](const char* part, int room) {
        const int n = static_cast<int>(std::strlen(part));
        // The room allows for the option's name and braces: the codes "0101|0102" make a part of
        // 23 characters and ask for 29. The second test goes by the real length and keeps a byte
        // for the terminator. After a refusal buf still holds the earlier parts, so callers must
        // go by the return value.
        if (len + room >= size || len + n >= size) return false;
        std::memcpy(buf + len, part, static_cast<std::size_t>(n) + 1);
        len += n;
        return true;
    };
    std::vector<char> part(kcodessize + 64);
    std::snprintf(part.data(), part.size(), " -industries{%s}", codes.data());
    if (!put(part.data(), static_cast<int>(std::strlen(codes.data())) + 20)) return -1;
    // The option is written for selection type 2 only; without a grid the type is not asked for.
    if (hasgrid() && grid.getseltype(nullptr, 0) == 2 && !put(" -osctype{2}", 20)) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    std::snprintf(part.data(), part.size(), " -awstmpl{%s}", spec);
    if (!put(part.data(), static_cast<int>(std::strlen(spec)) + 20)) return -1;
    std::snprintf(part.data(), part.size(), " -repeatcompinaws{%d}", getrepeatcomp() > 0 ? 1 : 0);
    if (!put(part.data(), 30)) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    if (!put(common, static_cast<int>(std::strlen(common)) + 20)) return -1;
    return 0;
}

int ccapexdlg::validate(const char* code) {
    // The codes of the current ticks count in both domains.
    std::vector<char> codes(kcodessize);
    // Must run before the tests below, since count() reports what this call collected.
    const int rc = getcodes(codes.data(), kcodessize);
    // An empty list is refused only while this button is checked; otherwise it goes on to the
    // base's checks.
    if (hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED && rc == 0 && !codes[0]) {
        showqueryerr(13, 0, "Industry");
        return -1;
    }
    // Too long a text and too many items share one message. 200 items pass, 201 do not.
    if (rc != 0 || count() > kmaxcodes) {
        showqueryerr(14, 0, "Industry");
        return -1;
    }
    return cqdialog::validate(code);
}

int ccapexdlg::recallcmd(const char* text, int mode) {
    {
        // The inner block ends the wait cursor before the base's recall starts.
        CWaitCursor wait;
        std::vector<char> copy(kcmdmax), value(kcodessize);
        strncpyz(copy.data(), text ? text : "", kcmdmax);
        cparse p;
        p.set(copy.data());
        int found = 0;
        while (p.skip(" \t"), p.more()) {
            if (p.keyfield("-industries", value.data(), kcodessize)) {
                found = 1;
                break;
            }
            p.step();
        }
        // Without the option the present ticks stay; with it selectcodes clears them first.
        if (found) selectcodes(value.data());
    }
    return cqdialog::recallcmd(text, mode);
}

// ---- search, list, menus ------------------------------------------------------------------------

void ccapexdlg::OnSearchChange() {
    char text[ksearchlimit + 8] = "";
    GetDlgItemText(ksearchtext, text, static_cast<int>(sizeof text));
    // Only the first character decides, so text cut by the buffer gives the same answer.
    if (CWnd* button = GetDlgItem(ksearch)) button->EnableWindow(text[0] ? TRUE : FALSE);
}

int ccapexdlg::search() {
    CWaitCursor wait;
    char text[2000] = "";
    GetDlgItemText(ksearchtext, text, static_cast<int>(sizeof text));
    if (!text[0]) return -1;
    // The buffer is far larger than the limit, so an overlong text is noticed and not silently
    // cut: 196 characters pass, 197 do not.
    if (static_cast<int>(std::strlen(text)) > ksearchlimit) {
        AfxMessageBox("Search string too long. Please reduce the search string.");
        return -1;
    }
    if (tree.GetSafeHwnd() && tree.IsWindowVisible() && searchtree(&tree, text, 0)) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox("Search string not found");
    return -1;
}

void ccapexdlg::OnListFocus(NMHDR*, LRESULT* result) {
    *result = 0;
    // The row is read in OnTimer, 10 ms later, when the list has had time to settle its selection.
    // Setting the same timer again replaces the pending one, so focus and click together lead to
    // one run.
    SetTimer(klisttimer, 10, nullptr);
}

void ccapexdlg::OnTimer(UINT_PTR id) {
    if (id == klisttimer) {
        // Windows timers repeat, so this one is stopped at its first tick.
        KillTimer(klisttimer);
        const int row = sellist.GetSafeHwnd() ? sellist.getselected() : -1;
        // Moves the tree's selection, not a tick. runcommand takes the selected item as its
        // target, so a click in the list also chooses where the menu commands act.
        if (row >= 0) tree.SelectItem(selcmds::toitem(sellist.getitemdata(row)));
    }
    cqdialog::OnTimer(id);
}

void ccapexdlg::OnListDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = sellist.getselected();
    if (row < 0) return;
    // Rows stand for ticked items, so the toggle unticks this one. The list may change during the
    // call; row must not be used after it.
    selectitem(selcmds::toitem(sellist.getitemdata(row)), 0, 0);
    updselhdr();
}

void ccapexdlg::OnListColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    // One flag serves all columns: the first click on any heading sorts with 1, the next with 0.
    sortdir_ = sortdir_ ? 0 : 1;
    setlistsel(&sellist, column, sortdir_);
    sellist.sortbycolumn(column, sortdir_, 0, -1);
}

void ccapexdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    treemenu(pt);
}

void ccapexdlg::treemenu(CPoint screen) {
    // Kept because the collapse command in runcommand tests this point against the tree's window
    // rectangle, also in screen coordinates.
    rclick_ = screen;
    selcmds::treepopup(tree, this, screen, level_, false);
}

int ccapexdlg::runcommand(UINT id) {
    using selcmds::kind;
    const selcmds::command c = selcmds::decode(id);
    if (c.what == kind::none) return 0;
    // The command is known but has nothing to act on; 1 keeps it from going on to the base.
    if (!mngr_ || !tree.GetSafeHwnd()) return 1;
    HTREEITEM target = tree.GetSelectedItem();
    switch (c.what) {
    case kind::expand:
        // Menu numbers count from 1 and levels from 0: n = 3 expands to level 2.
        level_ = c.n - 1;
        {
            selcmds::holddraw hold(&tree);
            tree.expandtolevel(level_);
        }
        return 1;
    case kind::collapse: {
        CRect r;
        tree.GetWindowRect(&r);
        if (r.PtInRect(rclick_)) collapsetree(&tree);
        level_ = 0;
        return 1;
    }
    // Returns at once because unselectall refreshes the heading itself.
    case kind::unselect: unselectall(); return 1;
    case kind::selectlevel:
    case kind::levelorlast:
        // The level is relative to the selected item: at depth 1, n = 2 gives level 2. alllevels
        // below counts from the top instead.
        if (target)
            mngr_->selectlevelin(&tree, nullptr, target, &state_, mngr_->getdepth(target, &tree) + c.n - 1,
                                 c.what == kind::levelorlast ? 1 : 0);
        break;
    case kind::last:
        if (target) mngr_->selectleaves(&tree, nullptr, target, &state_);
        break;
    case kind::alllevels: mngr_->selectlevel(&tree, nullptr, nullptr, &state_, c.n - 1, 0); break;
    default: return 1;
    }
    updselhdr();
    return 1;
}

BOOL ccapexdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // Menu commands have no control handle and a zero high word, so control notifications and
    // accelerators go straight to the base.
    if (lp == 0 && HIWORD(wp) == 0 && runcommand(LOWORD(wp))) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}
