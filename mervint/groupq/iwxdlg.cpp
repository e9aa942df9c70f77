// ciwxdlg: the "Industry-wise Exposure" query dialog and its factory entry.
#include "groupq/iwxdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/selcmds.h"
#include "pwrp/cselmenu.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/itlmngr.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Lets the user mark industries in a tree or flat list, tick expressions with ranges, and turns
// both into one query command. setmasters must run first: it installs the picker's manager and
// fills the tree, from which the flat list is filled. Marks live in the picker; getcodes condenses
// them into code entries, which validate counts and getoptions writes out. recallcmd goes the
// other way, from command text back to marks, grid rows and dates. Menu commands and notifications
// pass through OnCommand and OnNotify, which offer them to this dialog first, then to the picker,
// then to cqdialog.
trtc<ciwxdlg> regciwxdlg(&rtcqd, "Industry-wise Exposure");

// The values are matched to the members of conf by position alone, so a member added or moved
// there needs the same change here.
const centpicker::conf ciwxdlg::kpicker = {
    ktree,
    klist,
    kselected,
    knone,
    knone,
    ktreelabel,
    ksearchedit,
    ksearch,
    kview,
    kunselect,
    "Select from Industry Classification:",
    "",
    "Selected Industries: (0)",
    "|.|0.Selected Industries: (%d)..%d",
    "|.|0.Selected Industries: (%d)..%d",
    "|.|0.Selected Industries: (%d)..%d",
    "000000000000000000",
    selcmds::kmenuitem,
    selcmds::kmenulevels,
    cselmenu::kmenumarks,
    6000,
};

// The map needs handlers that return void, while onand and onadddata are virtual and return int;
// hence the small wrapper methods. A click gets here only after OnCommand has offered it to the
// picker and the picker has declined it.
BEGIN_MESSAGE_MAP(ciwxdlg, cqdialog)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(cqdialog::kand, &ciwxdlg::OnAndButton)
    ON_BN_CLICKED(cqdialog::kor, &ciwxdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &ciwxdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &ciwxdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ciwxdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &ciwxdlg::OnAddDataButton)
END_MESSAGE_MAP()

namespace {

// getoptions writes the expression rows with this pair and recallcmd reads them back with it.
// Changing one side alone would make stored commands unreadable; the column mark also serves
// loadfld for the grid's master.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
// These date texts are set in OnInitDialog and again in clearall, so a cleared dialog matches a
// fresh one.
constexpr char krefdefault[] = "L";
constexpr char koutdefault[] = "AP";

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {ciwxdlg::kview, "Toggle switch for Tree / List view"},
    {ciwxdlg::klist, "List of industries"},
    {ciwxdlg::ktree, "Tree of industries"},
    {ciwxdlg::kselected, "List of selected industries"},
    {ciwxdlg::ksearch, "Start embedded search on industries"},
    {ciwxdlg::kunselect, "Uncheck all selection"},
    {ciwxdlg::ksearchedit, "Enter text here for embedded search on industries"},
};

// Keys of the selection list after which the tree follows its selection.
bool followkey(UINT vk) {
    // Letters count because a list view jumps to the row that begins with the typed letter.
    // Virtual key codes of letters equal the capitals whatever the Shift state, so one range
    // covers both cases.
    return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END ||
           vk == VK_SPACE || (vk >= 'A' && vk <= 'Z');
}

}  // namespace

ciwxdlg::ciwxdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 69;
    setrefdatecheck(refdatecheck_tqmwdn);
    setoutdatecheck(outdatecheck_tqmwdn);
}

// The windows go here, while the members are still alive and virtual calls still reach this class;
// in the base destructor both would be gone. The handle checks cover a dialog that was never
// created.
ciwxdlg::~ciwxdlg() {
    if (exprgrid.GetSafeHwnd()) exprgrid.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

void ciwxdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    picker.bind(dx);
    exchangedates(dx, &refdate, &outdate);
}

namespace {

// The date row (each label, then its box; the help button) keeps its
// designed places from the left and its height above the bottom whatever
// the dialog's size, each label level with its box: the guessed anchors
// moved the labels apart from their boxes and the boxes over each other.
void pindaterow(CWnd& dlg, cardialoglist& resizer) {
    constexpr int kqueryonlabel = 1750, koutlabel = 1740;
    // A label names the box it is levelled with; 0 means the control keeps its own height on the
    // row.
    const struct {
        int id, beside;
    } row[] = {{kqueryonlabel, cqdialog::kqueryon},
               {cqdialog::kqueryon, 0},
               {koutlabel, cqdialog::koutdates},
               {cqdialog::koutdates, 0},
               {cqdialog::kdatehelp, 0}};
    CRect client;
    dlg.GetClientRect(&client);
    // Gives a control's rectangle in the dialog's client coordinates, or false when the template
    // has no such control, which the loop then skips.
    const auto place = [&dlg](int id, CRect& r) {
        CWnd* w = dlg.GetDlgItem(id);
        if (!w) return false;
        w->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return true;
    };
    for (const auto& c : row) {
        CRect r, box;
        if (!place(c.id, r)) continue;
        if (c.beside && place(c.beside, box)) {
            const int h = r.Height();
            // Centres the label on its box without changing its height: a box from 300 to 321 and
            // a label 13 high give top (300 + 321 - 13) / 2 = 304 and bottom 317.
            r.top = (box.top + box.bottom - h) / 2;
            r.bottom = r.top + h;
        }
        char anchor[120];
        // Left and right are written as distances from the left edge, top and bottom as distances
        // up from the client's bottom. With a client height of 400, a control from 370 to 391 gets
        // 30 and 9.
        std::snprintf(anchor, sizeof anchor, "D100000 L +%d R +%d T *10000 -%d B *10000 -%d",
                      static_cast<int>(r.left), static_cast<int>(r.right),
                      static_cast<int>(client.bottom - r.top), static_cast<int>(client.bottom - r.bottom));
        resizer.setanchor(c.id, anchor);
    }
    // Comes after the loop so that the whole row is measured in one and the same layout.
    resizer.relayout();
}

}  // namespace

BOOL ciwxdlg::OnInitDialog() {
    // The base runs first because the controls are bound during its data exchange; before that the
    // handle checks below would fail and the setup would be skipped.
    const BOOL answer = cqdialog::OnInitDialog();
    pindaterow(*this, resizer);
    picker.setup();
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    }
    strncpyz(helpkey, "iwxname");
    // The column is added only when the list has none, so a column the picker has already made is
    // not doubled.
    if (picker.list.GetSafeHwnd() && picker.list.getcolumncount() == 0)
        picker.list.insertcolumn(0, kpicker.listtitle, 'l', 200, 0);
    if (picker.selected.GetSafeHwnd() && picker.selected.getcolumncount() == 0)
        picker.selected.insertcolumn(0, kpicker.firstcaption, 'l', 200, 0);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(ksearchedit))) edit->SetLimitText(ksearchlimit);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    // The edit starts empty, so the search button starts disabled; OnCommand enables it once
    // enough characters are typed.
    if (CWnd* b = GetDlgItem(ksearch)) b->EnableWindow(FALSE);
    // With this style the tree sends no begin-drag notifications.
    if (picker.tree.GetSafeHwnd()) picker.tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    return answer;
}

// ---- masters ------------------------------------------------------------------------------------

void ciwxdlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-indproj", [this](const char* path) {
        // An empty path leaves the present manager and its tree as they are.
        if (!path[0]) return;
        picker.setmanager(std::make_unique<citlmngr>(path, this));
        // The tree is refilled right after the change of manager, so its items do not go on
        // showing the previous master.
        filltree();
    });
    groupq::eachmaster(*this, opt, "-inxdir", [this](const char* path) {
        if (!path[0]) return;
        exprgrid.setfldfile(path);
        exprgrid.attach(kexprgrid);
        exprgrid.loadfld(path, nullptr, kcolsep);
    });
    cqdialog::setmasters(opt);
}

int ciwxdlg::filltree() {
    // The cast relies on setmasters installing a citlmngr; a manager of another type must not be
    // given to this picker.
    auto* m = static_cast<citlmngr*>(picker.manager());
    ctreectrl& tree = picker.tree;
    if (!m || !tree.GetSafeHwnd()) return -1;
    if (m->fillbyprefix(&tree, "01") != 0) return -1;
    // The list is filled from the tree, so the tree has to be complete first. Passing the level
    // count asks for the items of all levels.
    if (picker.list.GetSafeHwnd()) m->filllist(&picker.list, &tree, m->getlevelcount(), nullptr, 0);
    if (HTREEITEM first = tree.GetRootItem()) {
        tree.expand(first, 2);
        tree.EnsureVisible(first);
    }
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int ciwxdlg::getcodes(char* buf, int size, int* entries) {
    if (buf && size > 0) buf[0] = 0;
    // recordrange condenses the marks and returns the number of entries; picker.items and
    // picker.whole are then read by the same index.
    const int n = picker.recordrange();
    // The count is handed out before anything can fail, so validate can use it even when the code
    // text does not fit or the table is exceeded.
    if (entries) *entries = n;
    // Has to precede the loop, which would otherwise index past the entries the table can hold.
    if (n > kpicker.capacity) return -2;
    ctlmngr* m = picker.manager();
    int w[ctlmngr::klevels] = {};
    for (int i = 0; i < ctlmngr::klevels; ++i) w[i] = m ? m->getwidth(i) : 0;
    const int total = m ? m->gettotallength() : 0;
    std::string out;
    char code[centpicker::kcodesize];
    for (int i = 0; i < n; ++i) {
        if (i) out += '|';
        out += picker.itemcode(code, centpicker::kcodesize, picker.items[static_cast<std::size_t>(i)], w,
                               total, 0);
        if (picker.whole[static_cast<std::size_t>(i)]) out += '*';
    }
    // The terminating null needs a place too: a buffer of 20000 takes at most 19999 characters. On
    // failure buf keeps the empty string set at the top, never a cut list that would select other
    // industries.
    if (!buf || static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

int ciwxdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(kcodessize);
    int entries = 0;
    // Marks beyond the code table would be sent as a part of the picks.
    if (getcodes(codes.data(), kcodessize, &entries) != 0) return -1;
    CString exprs;
    exprgrid.getseltext(exprs, krowsep, kcolsep, 1);
    char spec[ktextsize] = "", common[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    char repeat[40];
    std::snprintf(repeat, sizeof repeat, " -repeatcompinaws{%d}", getrepeatcomp());
    // The parts that open with a literal here start with a blank, so they can be joined without a
    // separator.
    const std::string parts[] = {
        std::string(" -indcode{") + codes.data() + "}",
        std::string(" -exprlist{") + static_cast<const char*>(exprs) + "}",
        std::string(" -awstmpl{") + spec + "}",
        dateopts::refoption(dates),
        dateopts::outoption(dates),
        repeat,
        common,
    };
    std::string text;
    for (const std::string& p : parts) {
        // The length is tested before each part and once more after the last, so an overlong
        // command is refused as a whole and buf stays empty.
        if (static_cast<int>(text.size()) >= size) return -1;
        text += p;
    }
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int ciwxdlg::optionsfailed(int rc) { return refuse(rc, {}); }

int ciwxdlg::validate(const char* code) {
    std::vector<char> codes(kcodessize);
    int entries = 0;
    // The return value is not needed: entries is set even when getcodes fails, and the count
    // decides here. 300 entries pass, 301 are refused.
    getcodes(codes.data(), kcodessize, &entries);
    if (entries > kmostcodes) {
        showqueryerr(14, 0, kword);
        return -1;
    }
    if (const int rc = exprgrid.checkranges(nullptr, 1); rc != 0) return rc;
    // An empty choice is refused only under the control kall, and only when the grid has no range
    // either; one industry or one range is enough. hasctl comes first because the control may be
    // absent.
    if (hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED && entries == 0 &&
        exprgrid.rangekind() == 0) {
        AfxMessageBox(knothing, MB_ICONEXCLAMATION);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall and clearing ------------------------------------------------------------------------

int ciwxdlg::recallcmd(const char* text, int mode) {
    cqdialog::recallcmd(text, mode);
    // The parser works on writable text, so it gets a copy; a null command becomes an empty one
    // and simply finds no options.
    std::string copy = text ? text : "";
    std::vector<char> codes(kcodessize);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-indcode")) {
            groupq::recallfield(p, codes.data(), kcodessize, "-indcode");
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-exprlist")) {
            std::vector<char> list(kcodessize);
            // The grid is cleared only after the list was read successfully, so a field that
            // cannot be read leaves the present expressions in place.
            if (groupq::recallfield(p, list.data(), kcodessize, "-exprlist") == 0) {
                exprgrid.clearsel(1);
                exprgrid.settext(list.data(), krowsep, kcolsep, 1);
            }
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            // Moves past text this dialog does not handle; without it the loop would stay on the
            // same spot for ever.
            p.step();
        }
    }
    CWaitCursor wait;
    // Done once after parsing, and also when the command has no "-indcode", so marks of an earlier
    // query do not mix with the recalled ones.
    picker.unselectall();
    picker.selectcodes(codes.data());
    caption();
    return 0;
}

int ciwxdlg::clearall() noexcept {
    cqdialog::clearall();
    if (refdate.GetSafeHwnd()) refdate.settext(krefdefault, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(koutdefault, 0);
    picker.unselectall();
    // Emptying a single-line edit raises EN_CHANGE, through which OnCommand disables the search
    // button again.
    if (hasctl(ksearchedit)) SetDlgItemText(ksearchedit, "");
    exprgrid.clearsel(1);
    return 0;
}

void ciwxdlg::caption() { picker.caption(kpicker.togglecaption); }

// ---- menus --------------------------------------------------------------------------------------

void ciwxdlg::treemenu(CPoint screen) {
    ctreectrl& tree = picker.tree;
    picker.rpoint = screen;
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return;
    CPoint pt = screen;
    tree.ScreenToClient(&pt);
    const HTREEITEM hit = tree.HitTest(pt);
    // The menu's commands work on the tree's selected item, and a right click alone does not
    // select, so the item under the pointer is selected first.
    if (hit) tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(kpicker.menuitem)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->DeleteMenu(2, MF_BYPOSITION);  // "Select &All Levels"
    if (!hit) popup->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
    // treelevel counts from 0 and is added to the first expand command: level 2 ticks kexpandfirst
    // + 2.
    popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(picker.treelevel),
                         MF_BYCOMMAND | MF_CHECKED);
    // The choice comes back as WM_COMMAND with lp 0, which OnCommand passes to runcommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

void ciwxdlg::listmenu(CPoint screen) {
    picker.rpoint = screen;
    if (!picker.list.GetSafeHwnd() || picker.list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(kpicker.menulist)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void ciwxdlg::expandlevel(int e) {
    CWaitCursor wait;
    // The tree is expanded even when the level is unchanged, since the user may have opened or
    // closed branches by hand. The flat list has no such state, so the same level returns early
    // below.
    if (picker.viewflag) {
        if (!picker.tree.GetSafeHwnd()) return;
        {
            // The inner block ends the hold on drawing as soon as the expansion is done.
            selcmds::holddraw hold(&picker.tree);
            picker.tree.expandtolevel(e);
        }
        picker.treelevel = e;
        return;
    }
    if (e == picker.listlevel) return;
    if (picker.manager() && picker.list.GetSafeHwnd())
        picker.manager()->filllist(&picker.list, &picker.tree, e, nullptr, 0);
    picker.listlevel = e;
    caption();
}

int ciwxdlg::runcommand(UINT id) {
    using selcmds::kind;
    ctlmngr* m = picker.manager();
    ctreectrl& tree = picker.tree;
    clistctrl& list = picker.list;
    if (id == cselmenu::kselectall || id == cselmenu::kunselectall) {
        // Answers 1 even without a master, so the command counts as handled and does not travel on
        // to the base.
        if (!m || !tree.GetSafeHwnd()) return 1;
        CWaitCursor wait;
        {
            selcmds::holddraw hold(&list);
            selcmds::holddraw hsel(&picker.selected);
            // Old marks are removed for both commands, so "select all" starts from nothing. It
            // then marks the rows the flat list holds at its present level.
            m->unmarkall(&tree, &list, &picker.markstate);
            if (id == cselmenu::kselectall)
                for (int r = 0; r < list.GetItemCount(); ++r)
                    m->markitem(&tree, &list, selcmds::toitem(list.getitemdata(r)), &picker.markstate, 0, 0);
        }
        caption();
        return 1;
    }
    const selcmds::command c = selcmds::decode(id);
    switch (c.what) {
    case kind::none: return 0;
    case kind::alllevels: return 1;  // not offered here
    // decode numbers the levels from 1 and expandlevel from 0, so a decoded 3 expands to level 2.
    case kind::expand: expandlevel(c.n - 1); return 1;
    case kind::collapse: {
        CWaitCursor wait;
        if (tree.GetSafeHwnd()) collapsetree(&tree);
        return 1;
    }
    case kind::unselect: picker.unselectall(); return 1;
    case kind::siblings: {
        const HTREEITEM target = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
        if (!m || !target) return 1;
        CWaitCursor wait;
        m->marksiblings(target, &tree, &list, 1, "");
        caption();
        return 1;
    }
    default: return picker.runcommand(id);
    }
}

// ---- routing ------------------------------------------------------------------------------------

BOOL ciwxdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp means a menu or an accelerator, and an accelerator puts 1 in the high word; code
    // is therefore taken only from controls.
    const UINT id = LOWORD(wp), code = lp == 0 ? 0 : HIWORD(wp);
    if (code == EN_CHANGE && id == static_cast<UINT>(ksearchedit)) {
        if (CWnd* b = GetDlgItem(ksearch))
            b->EnableWindow(GetDlgItem(ksearchedit)->GetWindowTextLength() >= ksearchfrom ? TRUE : FALSE);
        return TRUE;
    }
    if (lp == 0 ? runcommand(id) : picker.oncommand(id, code)) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}

BOOL ciwxdlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (nm) {
        const int id = static_cast<int>(nm->idFrom);
        // NMHDR carries no position, so the cursor's screen point is fetched for the menu.
        if (nm->code == NM_RCLICK && (id == ktree || id == klist)) {
            CPoint pt;
            GetCursorPos(&pt);
            if (id == ktree)
                treemenu(pt);
            else
                listmenu(pt);
            *result = 1;
            return TRUE;
        }
        if (id == kselected) {
            const UINT vk = nm->code == LVN_KEYDOWN ? reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey : 0;
            if (nm->code == NM_CLICK || nm->code == NM_SETFOCUS || (vk && followkey(vk))) {
                // A list view reports a key before it moves its selection, so the tree must wait a
                // moment to see the new row. Restarting the timer also merges quick repeats of a
                // key into one move.
                KillTimer(kfollowtimer);
                SetTimer(kfollowtimer, kfollowms, nullptr);
                return TRUE;
            }
            if (vk == VK_DELETE) {
                KillTimer(kfollowtimer);
                // Calls the handler directly, so the tree goes to the selected row without the
                // delay.
                OnTimer(kfollowtimer);
                return TRUE;
            }
            // The remaining keys end here and are not offered to the picker.
            if (nm->code == LVN_KEYDOWN) return TRUE;
        }
        if (picker.onnotify(nm, result)) return TRUE;
    }
    return cqdialog::OnNotify(wp, lp, result);
}

void ciwxdlg::OnTimer(UINT_PTR id) {
    if (id == kfollowtimer) {
        // Windows timers repeat until killed, so this makes it fire once per request.
        KillTimer(kfollowtimer);
        clistctrl& sel = picker.selected;
        const int row = sel.GetSafeHwnd() ? sel.GetNextItem(-1, LVNI_SELECTED) : -1;
        if (row >= 0 && picker.tree.GetSafeHwnd()) {
            // The rows of the selection list carry their tree item as item data, which is how a
            // row leads back to the tree.
            const HTREEITEM item = selcmds::toitem(sel.getitemdata(row));
            picker.tree.SelectItem(item);
            picker.tree.EnsureVisible(item);
        }
    }
    cqdialog::OnTimer(id);
}

void ciwxdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being built, before the grid exists.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    // Sends the grid its own current client size, so it lays itself out again even when its window
    // did not change.
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}
