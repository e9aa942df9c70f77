// ceadlg: the "Main Product/Services Group of Company" query dialog and its
// factory entry: life, masters, events, menus, the command and its recall.
#include "fingov/eadlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "pwrp/prdpickdlg.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Builds one query from two parallel sides, NIC codes and product codes, each with a tree, a list
// view and a list of selected rows. setmasters makes a manager per side from its master file, and
// loadmasters then fills the tree and, from the tree, the view, so the two must run in that order.
// Clicks, keys and menus arrive through OnCommand, OnNotify and the two callback classes, and most
// handlers take the side as argument. The marks set there are what getoptions writes as code lists
// and what recallcmd sets again from a stored command.
trtc<ceadlg> regceadlg(&rtcqd, ceadlg::ktitle);

// The switch, unselect and search buttons of the two sides are not in the map, because OnCommand
// handles them before the map is consulted.
BEGIN_MESSAGE_MAP(ceadlg, cqdialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(cqdialog::kor, &ceadlg::OnOr)
    ON_BN_CLICKED(cqdialog::knew, &ceadlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ceadlg::OnReplace)
    ON_BN_CLICKED(cqdialog::knot, &ceadlg::OnNot)
    ON_BN_CLICKED(cqdialog::kand, &ceadlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kaddcol, &ceadlg::OnAddData)
END_MESSAGE_MAP()

namespace {

constexpr char kblanks[] = " \t";
constexpr char kintervals[] = "Quarterly,Annual";
// The limit is strict: a list of 19999 characters is recalled, one of 20000 counts as empty.
constexpr int kcodetext = 20000;  // a recalled code list

// Neighbours in a row share a number, one ending at "*180 -1" and the next starting at "*180 +1",
// so moving one edge means changing two strings.
constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {ceadlg::kprdlabel, "L *4 +0 R *180 -1"},    {ceadlg::kbyproducts, "L *180 +1 R *330 -1"},
    {ceadlg::kbyalias, "L *330 +1 R *450 -1"},   {ceadlg::kniclabel, "L *500 +1 R *670 -1"},
    {ceadlg::kbynicname, "L *670 +1 R *820 -1"}, {ceadlg::kbyniccode, "L *820 +1 R *970 -1"},
};

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {ceadlg::knictree, "NIC Tree"},
    {ceadlg::knicview, "NIC List"},
    {ceadlg::knicswitch, "Toggle switch for NIC Tree / List view"},
    {ceadlg::knicunselect, "Uncheck all selected NIC"},
    {ceadlg::kbynicname, "Search on NIC Name"},
    {ceadlg::kbyniccode, "Search on NIC Code"},
    {ceadlg::knicsearchtext, "Enter text here for embedded search on NIC"},
    {ceadlg::knicsearch, "Start search in NIC"},
    {ceadlg::knicsel, "List of selected NIC"},
    {ceadlg::kprdtree, "Products / Services tree"},
    {ceadlg::kprdview, "Products / Services list"},
    {ceadlg::kprdswitch, "Toggle switch for Products Tree / List view"},
    {ceadlg::kprdunselect, "Uncheck all selected Products / Services"},
    {ceadlg::kbyproducts, "Search on Product Name"},
    {ceadlg::kbyalias, "Search on Product Aliases"},
    {ceadlg::kprdsearchtext, "Enter text here for embedded search on Products / Services"},
    {ceadlg::kprdsearch, "Start search in Products / Services"},
    {ceadlg::kprdsel, "List of selected Products / Services"},
    {cqdialog::kqueryon, "Enter Reference year"},
    {cqdialog::koutdates, "Enter Output year"},
};

// Copies the span at its full length, so no fixed buffer cuts a long code list; a null start or a
// length of zero gives an empty string.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// For " ab\t" b is 1 and the last non-blank is 2, so 2 characters are kept: "ab". Text of blanks
// alone returns early, before npos could enter the subtraction.
std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(kblanks);
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(kblanks) - b + 1);
}

// A key that moves a selected list's highlight: the tree follows.
bool moveskey(WORD key) { return key != VK_SPACE && pwrp::followskey(key); }

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------------

ceadlg::ctcb::~ctcb() = default;

// Only a click on the icon marks; a click on the text falls through with 0. Modifier 1 extends the
// mark to the branch. The NIC side goes through selectnic, while the product side calls its
// manager here and does nothing without one.
int ceadlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                              int) {
    if (!onicon || !item) return 0;
    const int branch = modifier == 1 ? 1 : 0;
    if (side_ == knic) {
        dlg_->selectnic(item, branch, 0);
    } else if (dlg_->prdmngr) {
        {
            // The inner block ends the wait cursor and the drawing hold before caption rewrites
            // the header of the selected list.
            CWaitCursor wait;
            selcmds::holddraw hold(&dlg_->prdsel);
            cselmenu::tree* t = dlg_->menus.gettree(kprd);
            dlg_->prdmngr->selectitem(&dlg_->prdtree, &dlg_->prdview, item, t ? &t->state : nullptr, branch,
                                      0);
        }
        dlg_->caption(kprd);
    }
    // Tree and view show the same marks, so both are redrawn, the hidden one too. The casts give
    // the two control types one common pointer type for the loop.
    for (CWnd* w : {static_cast<CWnd*>(&dlg_->view(side_)), static_cast<CWnd*>(&dlg_->tree(side_))})
        if (w->GetSafeHwnd()) w->Invalidate();
    return 0;
}

// Passes the item, its text and the new image to followtick with this side's selected list, so
// that list is kept in step from the image change itself, whatever caused it.
int ceadlg::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    selcmds::followtick(dlg_->tree(side_), dlg_->sel(side_), item, text, image, -2);
    return 0;
}

ceadlg::clcb::~clcb() = default;

// A view row carries its tree item as item data, so a click in the list becomes a selection of
// that item in the tree. Clicks beside the icon or below the last row do nothing.
int ceadlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage,
                                int modifier, int, int) {
    if (onimage && row >= 0) dlg_->select(side_, selcmds::toitem(data), modifier == 1 ? 1 : 0, 0);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

ceadlg::ceadlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    cmdform = kcmdblank | kcmdoptsfirst;
    setrefdatecheck(yrcheck_tmwdn);
    menus.var.absolute = 1;
    // The all-levels entry is switched off and greyed here, and menucommand swallows its command;
    // offering it needs a change in both places.
    menus.var.alllevels = 0;
    menus.var.greyalllevels = 1;
    menus.var.exclude = "2|3";  // the unlinked NIC codes; products show neither image
}

ceadlg::~ceadlg() {
    // The window goes while the members and this class's overrides still exist; in the base
    // destructor both would already be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

// Data exchange can run more than once, so a control already attached is passed over. One missing
// from the template stays without a window, which is why the other methods test GetSafeHwnd first.
void ceadlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    auto bind = [&](int id, CWnd& w) {
        if (hasctl(id) && !w.GetSafeHwnd()) DDX_Control(dx, id, w);
    };
    bind(kprdsel, prdsel);
    bind(kprdview, prdview);
    bind(knicsel, nicsel);
    bind(knicview, nicview);
    bind(kprdtree, prdtree);
    bind(knictree, nictree);
    bind(koutdates, outdate);
    bind(kqueryon, refdate);
}

// Renews the pointers held by the menu records. setmasters replaces the managers, so this runs
// again in loadmasters and before each popup.
void ceadlg::describemenus() {
    // Indexed by side, so the order of the captions must match the values of knic and kprd.
    const char* captions[2] = {knicheader, kprdheader};
    for (int side : {knic, kprd}) {
        cselmenu::tree t;
        // Starting from the old record keeps what is not set below, such as its state and level.
        if (const cselmenu::tree* old = menus.gettree(side)) t = *old;
        t.ctl = &tree(side);
        t.mngr = mngr(side);
        t.listview = &view(side);
        t.sellist = &sel(side);
        t.caption = captions[side];
        menus.settree(side, t);
    }
}

BOOL ceadlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    for (ctreectrl* t : {&nictree, &prdtree})
        if (t->GetSafeHwnd()) t->bindudlr();
    describemenus();
    for (int side : {knic, kprd}) {
        // gettree needs no null test here, because describemenus has just stored a record for both
        // sides.
        menus.gettree(side)->level = 0;
        listlevel[side] = 0;
        showview(side, 1);
    }
    // Adds the columns only to a list that has none, so a second call makes no duplicates. The
    // widths are percentages of the window width: a NIC view 400 wide gets 340 and 68. loadmasters
    // later sets other shares once a master is there.
    auto columns = [](clistctrl& l, const char* a, int pa, const char* b, int pb) {
        if (!l.GetSafeHwnd()) return;
        CRect r;
        l.GetWindowRect(&r);
        if (l.getcolumncount() == 0) {
            l.insertcolumn(0, a, 'l', r.Width() * pa / 100, 0);
            l.insertcolumn(1, b, 'l', r.Width() * pb / 100, 0);
        }
        l.SetExtendedStyle(l.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    };
    columns(nicview, "NIC", 85, "NIC Codes", 17);
    columns(prdview, "Products & Services", 51, "Aliases", 51);
    if (nicsel.GetSafeHwnd() && nicsel.getcolumncount() == 0)
        nicsel.insertcolumn(0, "Selected Products/Services (NIC): (0)", 'l', 50, 0);
    if (prdsel.GetSafeHwnd() && prdsel.getcolumncount() == 0)
        prdsel.insertcolumn(0, "Selected Products/Services (Zant): (0)", 'l', 50, 0);
    for (int id : {int(knicsearchtext), int(kprdsearchtext)})
        if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->SetLimitText(ksearchsize);
    if (hasctl(kbynicname)) CheckRadioButton(kbynicname, kbyniccode, kbynicname);
    // The first two arguments are the ends of the id range and the third is the button to check,
    // so the product name is the default although the alias button opens the range.
    if (hasctl(kbyproducts)) CheckRadioButton(kbyalias, kbyproducts, kbyproducts);
    tooltip.Activate(TRUE);
    if (tooltip.GetSafeHwnd())
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    strncpyz(helpkey, "nicname");
    // The order of adding fixes the image numbers used elsewhere: 0 off, 1 on, 2 unlinked, 3
    // unlinked and on. validate, delrows and the exclude text "2|3" depend on it. An existing
    // image list is not filled twice.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0))
        for (UINT icon : {kiconoff, kiconon, kiconunlinked, kiconunlinkedon})
            images.Add(AfxLoadIconRes(icon));
    for (ctreectrl* t : {&nictree, &prdtree})
        if (t->GetSafeHwnd()) t->SetImageList(&images, TVSIL_NORMAL);
    for (clistctrl* l : {&nicview, &prdview})
        if (l->GetSafeHwnd()) l->SetImageList(&images, LVSIL_SMALL);
    // clearall puts back the same two texts, so the defaults must be changed in both places.
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    for (int id : {int(knicsearchtext), int(kprdsearchtext)})
        if (hasctl(id)) SetDlgItemText(id, "");
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(kinterval))) {
        c->ResetContent();
        char words[sizeof kintervals];
        // strtok writes into its input, so the constant is split in a copy. "Quarterly" becomes
        // entry 0, the default, and "Annual" entry 1.
        strncpyz(words, kintervals);
        int n = 0;
        for (char* w = std::strtok(words, ","); w && n < 20; w = std::strtok(nullptr, ","), ++n)
            c->AddString(w);
        c->SetCurSel(0);
    }
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void ceadlg::setmasters(const char* opt) {
    // The parser works on a private copy, declared before it and so outliving it; a null option
    // text becomes an empty one.
    std::string copy(opt ? opt : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(kblanks), p.more()) {
        // The keys are tried in turn and the first match stops the search, so at most one of the
        // three flags is set. With none set, step moves past the word; without it the loop would
        // not advance.
        const int alias = p.key("-prdmast"), prod = !alias && p.key("-prodmast");
        const int nic = !alias && !prod && p.key("-nicmast");
        if (!alias && !prod && !nic) {
            p.step();
            continue;
        }
        char value[knamesize] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, sizeof path, value);
        if (alias) {
            // The alias master is reset even for an empty path, and the three positions go to -1
            // first, so a failed load leaves none from the previous master. The other two masters
            // keep their old manager when the path is empty.
            aliasmast.reset(path);
            aliasndx = aliascol = aliascodecol = -1;
            if (path[0] && aliasmast.load() == 0 && aliasmast.isloaded()) {
                aliasndx = aliasmast.findndx("prdalk2");
                aliascol = aliasmast.findcol("product_alias");
                aliascodecol = aliasmast.findcol("prdally_product_code");
            }
        } else if (prod && path[0]) {
            // The old manager is destroyed here, but the tree keeps its former content until
            // loadmasters runs, and the menu record is renewed only by describemenus.
            prdmngr = std::make_unique<cprdtlmngr>(this, path);
        } else if (nic && path[0]) {
            nicmngr = std::make_unique<cnictlmngr>(path);
        }
    }
    // The base gets the whole text, including the keys already handled above.
    cqdialog::setmasters(opt);
}

int ceadlg::loadmasters() {
    // The base loads first, and any error from it is returned before a tree is touched.
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    CWaitCursor wait;
    describemenus();
    // filllist takes its rows from the tree, so the tree must be loaded before this is called. The
    // widths are shares of the client area: at 300 the NIC columns get 225 and 75. The header is
    // rewritten even when there is no manager or view.
    auto fill = [this](int side, int a, int b) {
        clistctrl& l = view(side);
        if (mngr(side) && l.GetSafeHwnd()) {
            mngr(side)->filllist(&l, &tree(side), mngr(side)->getlevelcount(), nullptr, 0);
            CRect r;
            l.GetClientRect(&r);
            l.SetColumnWidth(0, r.Width() * a / 100);
            l.SetColumnWidth(1, r.Width() * b / 100);
        }
        caption(side);
    };
    if (prdmngr && prdtree.GetSafeHwnd()) {
        {
            // The hold covers the loading only and ends with this block, before the view is
            // filled.
            selcmds::holddraw hold(&prdtree);
            prdmngr->loadtree(&prdtree);
        }
        fill(kprd, 50, 50);
    } else {
        caption(kprd);
    }
    if (nicmngr && nictree.GetSafeHwnd()) {
        {
            selcmds::holddraw hold(&nictree);
            nicmngr->loadtree(&nictree);
        }
        fill(knic, 75, 25);
    } else {
        caption(knic);
    }
    return 0;
}

// ---- views, searches, following -------------------------------------------------------------------

void ceadlg::showview(int side, int showtree) {
    // This flag decides which control onsearch searches and which one a double click redraws, so
    // it is set even when a window is missing.
    treeshown[side] = showtree ? 1 : 0;
    if (tree(side).GetSafeHwnd()) tree(side).ShowWindow(showtree ? SW_SHOW : SW_HIDE);
    if (view(side).GetSafeHwnd()) view(side).ShowWindow(showtree ? SW_HIDE : SW_SHOW);
    const int button = side == knic ? knicswitch : kprdswitch;
    // The button names the view that the next click brings, not the one now shown.
    if (hasctl(button)) SetDlgItemText(button, showtree ? "List View" : "Tree View");
    // The radio buttons choose a list column, which a tree search does not use, so they are hidden
    // along with the list.
    const int radios[2] = {side == knic ? kbynicname : kbyproducts, side == knic ? kbyniccode : kbyalias};
    for (int id : radios)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(showtree ? SW_HIDE : SW_SHOW);
}

// 0 on a hit, -1 otherwise. Blank text returns without a message; a failed search beeps, reports
// and puts the focus back in the search box for another try.
int ceadlg::onsearch(int side) {
    char typed[2000] = "";
    GetDlgItemText(side == knic ? knicsearchtext : kprdsearchtext, typed, static_cast<int>(sizeof typed));
    const std::string text = trim(typed);
    if (text.empty()) return -1;
    CWaitCursor wait;
    bool found = false;
    if (treeshown[side]) {
        found = tree(side).GetSafeHwnd() && searchtree(&tree(side), text.c_str(), 0) != nullptr;
    } else {
        const int bycolumn1 = side == knic ? kbyniccode : kbyalias;
        // Column 1 holds the NIC codes or the product aliases. A missing or unchecked button means
        // column 0, the names.
        const int column = hasctl(bycolumn1) && IsDlgButtonChecked(bycolumn1) == BST_CHECKED ? 1 : 0;
        // Row 0 is a hit, hence the test against 0 and not for a nonzero result.
        found = view(side).GetSafeHwnd() && searchlist(&view(side), text.c_str(), column, 0) >= 0;
    }
    if (found) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(knotfound, MB_OK);
    if (CWnd* w = GetDlgItem(side == knic ? knicsearchtext : kprdsearchtext)) w->SetFocus();
    return -1;
}

// Moves each tree to the item of the first highlighted row in its selected list. A side without a
// highlight keeps its tree position.
void ceadlg::follow() {
    for (int side : {knic, kprd}) {
        clistctrl& l = sel(side);
        if (!l.GetSafeHwnd() || !tree(side).GetSafeHwnd()) continue;
        const int row = l.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0) tree(side).SelectItem(selcmds::toitem(l.getitemdata(row)));
    }
}

void ceadlg::OnTimer(UINT_PTR id) {
    if (id == kfollowtimer) {
        // Windows timers repeat, so this one is stopped before the work and fires once per start.
        // The base still sees the id afterwards.
        KillTimer(kfollowtimer);
        follow();
    }
    cqdialog::OnTimer(id);
}

// ---- menus --------------------------------------------------------------------------------------

int ceadlg::treemenu(int side, CPoint screen) {
    describemenus();
    return side == knic ? menus.treepopup(knic, screen, this, cselmenu::kmenuitem, cselmenu::kmenulevels)
                        : menus.treepopup(kprd, screen, this, cselmenu::kmenuitem10, cselmenu::kmenulevels10);
}

int ceadlg::viewmenu(int side, CPoint screen) {
    describemenus();
    return menus.viewpopup(side, screen, this, side == knic ? cselmenu::kmenuview : cselmenu::kmenuview10);
}

// 0 tells OnCommand that the id belongs to no menu here and must travel on; 1 means it was taken,
// even when nothing was done.
int ceadlg::menucommand(UINT id) {
    const cselmenu::command c = cselmenu::decode(id);
    if (c.what == cselmenu::kind::none) return 0;
    if (c.what == cselmenu::kind::alllevels) return 1;  // not offered here (greyed)
    const int side = menus.picktree();
    // Unselecting uses the same method as the buttons, and does nothing when no tree was picked.
    if (c.what == cselmenu::kind::unselect) {
        if (side >= 0) unselectall(side);
        return 1;
    }
    // The command may change marks in the tree, so the header and the view are refreshed after it,
    // not before.
    menus.treecommand(id);
    if (side >= 0) {
        caption(side);
        if (view(side).GetSafeHwnd()) view(side).Invalidate();
    }
    return 1;
}

// ---- routing ------------------------------------------------------------------------------------

BOOL ceadlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    // A menu command has no control handle and a zero high word. BN_CLICKED is 0 as well, so only
    // lp tells a button click from a menu choice.
    if (lp == 0 && HIWORD(wp) == 0 && menucommand(id)) return TRUE;
    if (lp != 0 && HIWORD(wp) == BN_CLICKED) {
        switch (id) {
        case knicswitch: showview(knic, !treeshown[knic]); return TRUE;
        case kprdswitch: showview(kprd, !treeshown[kprd]); return TRUE;
        case knicunselect: unselectall(knic); return TRUE;
        case kprdunselect: unselectall(kprd); return TRUE;
        case knicsearch: onsearch(knic); return TRUE;
        case kprdsearch: onsearch(kprd); return TRUE;
        default: break;
        }
    }
    return cqdialog::OnCommand(wp, lp);
}

// Finds the side from the control id, then treats tree, view and selected list apart. Cases that
// end in done() are finished here with result 0; the rest go on to the base, as does every
// notification from other controls.
BOOL ceadlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lp);
    if (!nm) return cqdialog::OnNotify(wp, lp, result);
    const int id = static_cast<int>(nm->idFrom);
    const int side = id == knictree || id == knicview || id == knicsel   ? knic
                     : id == kprdtree || id == kprdview || id == kprdsel ? kprd
                                                                         : -1;
    if (side < 0) return cqdialog::OnNotify(wp, lp, result);
    auto done = [result] {
        if (result) *result = 0;
        return TRUE;
    };
    CPoint pt;
    if (id == knictree || id == kprdtree) {
        if (nm->code == NM_RCLICK) {
            GetCursorPos(&pt);
            treemenu(side, pt);
            return done();
        }
        if (nm->code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
            if (HTREEITEM item = tree(side).GetSelectedItem())
                select(side, item, (::GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0, 0);
            return done();
        }
    } else if (id == knicview || id == kprdview) {
        if (nm->code == NM_RCLICK) {
            GetCursorPos(&pt);
            viewmenu(side, pt);
            return done();
        }
        if (nm->code == LVN_COLUMNCLICK) {
            pwrp::sortcolumn(*this, view(side), sortdir, reinterpret_cast<const NMLISTVIEW*>(nm)->iSubItem);
            return done();
        }
    } else {
        if (nm->code == NM_DBLCLK) {
            const int row = sel(side).GetNextItem(-1, LVNI_SELECTED);
            // Uses the same select call as delrows, without the branch, on the item behind the
            // highlighted row.
            if (row >= 0) select(side, selcmds::toitem(sel(side).getitemdata(row)), 0, 0);
            CWnd& shown = treeshown[side] ? static_cast<CWnd&>(tree(side)) : static_cast<CWnd&>(view(side));
            if (shown.GetSafeHwnd()) shown.Invalidate();
            return done();
        }
        const bool moves =
            nm->code == LVN_KEYDOWN && moveskey(reinterpret_cast<const NMLVKEYDOWN*>(nm)->wVKey);
        // The key notification comes before the list moves its highlight, so the row is read later
        // by the timer. Restarting it each time makes a run of arrow keys move the tree once,
        // kfollowms after the last one. Space is left out because it does not move the highlight.
        if (moves || nm->code == NM_SETFOCUS || nm->code == NM_CLICK) {
            KillTimer(kfollowtimer);
            SetTimer(kfollowtimer, kfollowms, nullptr);
        }
    }
    return cqdialog::OnNotify(wp, lp, result);
}

// ---- the command --------------------------------------------------------------------------------

int ceadlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    // The output stays empty until every part has fitted, so a failed call leaves no half command
    // in buf. The result is -1 for lack of room, or the code returned by getcodes.
    buf[0] = 0;
    std::vector<char> codes(static_cast<std::size_t>(size));
    std::string all;
    // A part goes in while the text so far, the part and 20 stay below size.
    auto put = [&all, size](const std::string& part) {
        // With size 100 and 50 characters present, a part of 29 goes in (99) and one of 30 does
        // not (100). The reserve of 20 also leaves room for the final null copied at the end.
        if (all.size() + part.size() + 20 >= static_cast<std::size_t>(size)) return false;
        all += part;
        return true;
    };
    if (const int rc = getcodes(knic, codes.data(), size); rc != 0) return rc;
    if (!put(std::string(" -niccodes{") + codes.data() + "}")) return -1;
    if (const int rc = getcodes(kprd, codes.data(), size); rc != 0) return rc;
    if (!put(std::string(" -prdcodes{") + codes.data() + "}")) return -1;
    const dateopts::dates dates = dateopts::readref(refdate);
    // Stays empty when no interval is chosen, and the option is then written as "-reffreq{}".
    char interval[21] = "";
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(kinterval)); c && c->GetCurSel() >= 0) {
        CString s;
        c->GetLBText(c->GetCurSel(), s);
        strncpyz(interval, s.GetString());
    }
    if (!put(dateopts::refoption(dates) + " -reffreq{" + interval + "}")) return -1;
    auto on = [this](int id) { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    if (!put(" -showall{" + std::to_string(on(kshowall)) + "} -showcode{" + std::to_string(on(kshowcode)) +
             "}"))
        return -1;
    // Without a grid the text is empty, but the option is still written.
    char spec[ktextsize] = "";
    if (hasgrid()) grid.getselspec(spec, sizeof spec);
    if (!put(std::string(" -awstmpl{") + spec + "}")) return -1;
    if (!put(" -repeatcompinaws{" + std::to_string(getrepeatcomp()) + "}")) return -1;
    std::memcpy(buf, all.c_str(), all.size() + 1);
    return 0;
}

int ceadlg::optionsfailed(int rc) {
    // getoptions itself fails only with -1, so -2 and -3 come from getcodes. Both show message 14
    // and differ in the name put into it.
    return refuse(rc, {{-2, 14, "NIC codes"}, {-3, 14, "Product codes"}}, true);
}

// The tests run in order (dates, NIC marks, selection, then the base) and the first failure shows
// its message and gives -1. A missing date control counts as an empty date.
int ceadlg::validate(const char* code) {
    char text[ktextsize] = "";
    if (refdate.GetSafeHwnd()) refdate.gettext(text, sizeof text);
    if (!text[0]) {
        AfxMessageBox("Please Enter Refence Date", MB_OK);
        return -1;
    }
    // Emptied so that the reference date cannot pass for the output date when that control is
    // missing.
    text[0] = 0;
    if (outdate.GetSafeHwnd()) outdate.gettext(text, sizeof text);
    if (!text[0]) {
        AfxMessageBox("Please Enter Output Date", MB_OK);
        return -1;
    }
    // Image 3 is a marked unlinked code and image 1 a marked linked one. Two rows with 3 and none
    // with 1 are refused; one row with 1 beside them lets the query through.
    if (nicview.GetSafeHwnd() && nicview.countimage(3) > 0 && nicview.countimage(1) == 0) {
        AfxMessageBox(
            "No data is available for the selected NIC code/s for any reference year.\n"
            "Kindly select valid NIC code/s.",
            MB_OK);
        return -1;
    }
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // The selected lists of both sides count together, so one product or one NIC row is enough. An
    // empty selection is refused only with kall checked or for code "n".
    const int rows = (nicsel.GetSafeHwnd() ? nicsel.GetItemCount() : 0) +
                     (prdsel.GetSafeHwnd() ? prdsel.GetItemCount() : 0);
    if ((all || (code && streq(code, "n"))) && rows == 0) {
        AfxMessageBox("Select at least one Product Name or NIC Name.", MB_OK);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, named commands -------------------------------------------------------------

int ceadlg::recallcmd(const char* text, int mode) {
    // Both selected lists are held until the method returns, so they are not redrawn for each code
    // marked below.
    selcmds::holddraw hnic(&nicsel), hprd(&prdsel);
    cqdialog::recallcmd(text, mode);
    std::string copy(text ? text : ""), nic, prd;
    cparse p;
    p.set(copy.c_str());
    // A code list too long for the command is skipped whole, never cut.
    auto codes = [](std::string v) {
        return v.size() < static_cast<std::size_t>(kcodetext) ? v : std::string();
    };
    while (p.skip(kblanks), p.more()) {
        if (p.key("-niccodes")) {
            nic = codes(fieldof(p));
        } else if (p.key("-prdcodes")) {
            prd = codes(fieldof(p));
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (const int all = p.key("-showall"); all || p.key("-showcode")) {
            const int id = all ? kshowall : kshowcode;
            const int value = std::atoi(trim(fieldof(p)).c_str());
            if (hasctl(id)) CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-reffreq")) {
            const std::string value = trim(fieldof(p));
            if (auto* c = static_cast<CComboBox*>(GetDlgItem(kinterval)))
                c->SetCurSel(c->FindStringExact(-1, value.c_str()));
        } else {
            p.step();
        }
    }
    CWaitCursor wait;
    // The old marks go before the new codes are set, so a recall replaces the selection; a side
    // without codes ends up empty.
    clearmarks();
    if (qdesc::on) {
        if (!prd.empty() && !nic.empty())
            qdesc::append(" for the specified Product & NIC codes");
        else if (!prd.empty())
            qdesc::append(" for the specified Product codes");
        else if (!nic.empty())
            qdesc::append(" for the specified NIC codes");
    }
    markcodes(knic, nic.c_str());
    markcodes(kprd, prd.c_str());
    return 0;
}

// Returns the dialog to the defaults of OnInitDialog, with the marks and check boxes cleared; the
// shown view and the search radio buttons stay as they are.
int ceadlg::clearall() noexcept {
    cqdialog::clearall();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    clearmarks();
    for (int id : {int(kshowall), int(kshowcode)})
        if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
    for (int id : {int(knicsearchtext), int(kprdsearchtext)})
        if (hasctl(id)) SetDlgItemText(id, "");
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(kinterval))) c->SetCurSel(0);
    Invalidate();
    return 0;
}

int ceadlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    auto highlighted = [](clistctrl& l) { return l.GetSafeHwnd() ? l.GetNextItem(-1, LVNI_SELECTED) : -1; };
    // 0 means a row can be deleted, which takes a highlight in either selected list; -1 means
    // there is none.
    if (streq(verb, "candelrows")) return highlighted(nicsel) >= 0 || highlighted(prdsel) >= 0 ? 0 : -1;
    if (streq(verb, "delrows")) {
        for (int side : {knic, kprd}) {
            const int row = highlighted(sel(side));
            if (row < 0) continue;
            HTREEITEM item = selcmds::toitem(sel(side).getitemdata(row));
            int image = 0;
            // Only an item still marked with image 1 is passed to select, so a row whose item has
            // another image is left alone.
            if (tree(side).getimage(&image, item) == 0 && image == 1) select(side, item, 0, 0);
        }
        return 0;
    }
    if (streq(verb, "clearall")) {
        auto* c = static_cast<CComboBox*>(GetDlgItem(kinterval));
        // clearall sets the interval to its first entry, so the choice is read before and put back
        // after: "Annual" (1) stays 1, and no choice (-1) stays none.
        const int kept = c ? c->GetCurSel() : -1;
        clearall();
        if (c) c->SetCurSel(kept);
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}
