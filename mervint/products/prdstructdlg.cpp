// prdstructdlg: the structured product page (and through its words the
// raw-material one): masters, picker, club mode, units, the page's
// options, checks, recall and clearing.
#include "products/prdstructdlg.h"

#include <climits>
#include <cstring>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "products/prdrawdlg.h"
#include "pwrp/prdpickdlg.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Lets the user mark codes in a picker, choose expressions in one of two grids and fix units, and
// turns that into the option text of a query. The club tick is the central state: it selects the
// verb, the visible grid, the unit boxes' entries and the host's date and output settings, and
// onclub brings these in line after each change. Slower or dependent work is put off through
// one-shot timers that all end in OnTimer. recallopts reads the option text back into the same
// controls, and the unit choices come last because the boxes must be filled first.
IMPLEMENT_DYNAMIC(cprdstructdlg, CDialogEx)

BEGIN_MESSAGE_MAP(cprdstructdlg, CDialogEx)
    ON_WM_TIMER()
    ON_BN_CLICKED(cprdstructdlg::kclub, &cprdstructdlg::OnClub)
    ON_BN_CLICKED(cprdstructdlg::kshowunits, &cprdstructdlg::OnShowUnits)
    ON_BN_CLICKED(cprdstructdlg::ksearch, &cprdstructdlg::OnSearch)
    ON_BN_CLICKED(cprdstructdlg::kview, &cprdstructdlg::OnView)
    ON_NOTIFY(LVN_INSERTITEM, cprdstructdlg::ksel, &cprdstructdlg::OnSelChange)
    ON_NOTIFY(LVN_DELETEITEM, cprdstructdlg::ksel, &cprdstructdlg::OnSelChange)
    ON_NOTIFY(NM_CLICK, cprdstructdlg::ksel, &cprdstructdlg::OnSelFollow)
    ON_NOTIFY(NM_SETFOCUS, cprdstructdlg::ksel, &cprdstructdlg::OnSelFollow)
    ON_NOTIFY(LVN_KEYDOWN, cprdstructdlg::ksel, &cprdstructdlg::OnSelKey)
    ON_NOTIFY(NM_DBLCLK, cprdstructdlg::ksel, &cprdstructdlg::OnSelDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, cprdstructdlg::ksel, &cprdstructdlg::OnColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, cprdstructdlg::klist, &cprdstructdlg::OnColumn)
    ON_NOTIFY(NM_RCLICK, cprdstructdlg::klist, &cprdstructdlg::OnListRClick)
    ON_NOTIFY(NM_RCLICK, cprdstructdlg::ktree, &cprdstructdlg::OnTreeRClick)
END_MESSAGE_MAP()

namespace {

// Each entry holds the field code looked up in the unit master, the label written to "-unitinfo"
// and the control id of the unit box. The order here is the order of the entries in the option
// text.
constexpr cunitfield kunits[] = {
    {"CAP", "Capacity", 1330},  {"PROD", "Production", 1333}, {"SALES", "Sales", 1343},
    {"OPSTK", "OpStock", 1336}, {"CLSTK", "ClStock", 1341},
};
// validate splits the grid's text at the literal characters '@' and '|', so a change to either
// separator has to be made there too.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// The span points into the parser's buffer, so it is copied. A null or empty span gives an empty
// string, which callers can cut with substr unchecked.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// text split at sep.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    // Empty pieces are kept so that columns hold their place: "a||b" gives "a", "" and "b", and
    // "a|" gives "a" and "". Only a wholly empty text gives no pieces.
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find(sep, at), text.size());
        out.push_back(text.substr(at, end - at));
        if (end == text.size()) break;
        at = end + 1;
    }
    return out;
}

}  // namespace

// The values follow the member order of cstructwords, and the 5 must equal the number of entries
// in kunits. Pages keep a reference to the struct rather than a copy, so it has to outlive them.
const cstructwords cprdstructdlg::kwords = {
    "QueryOnProductDataClubbed",
    "QueryOnProductDataNonClubbed",
    1,
    "-prdname",
    "-prdcname",
    kunits,
    5,
    "product",
    " for the specified Product codes",
    10000,
    "Sales value|||c",
};

// ---- life ---------------------------------------------------------------------------------------

cprdstructdlg::cprdstructdlg(const cstructwords& w) : words(w) {}

// The window goes while the picker, grids and unit images still exist. Left to the base
// destructor, it would go after these members had been destroyed.
cprdstructdlg::~cprdstructdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Null when the parent is missing or of another class; callers test for it and skip the host's
// part.
cprdrawdlg* cprdstructdlg::host() const { return dynamic_cast<cprdrawdlg*>(GetParent()); }

void cprdstructdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    // The first test lets a template leave a control out, and the second keeps a later exchange
    // from attaching the same control twice.
    if (GetDlgItem(ktree) && !picker.tree.GetSafeHwnd()) DDX_Control(dx, ktree, picker.tree);
    if (GetDlgItem(klist) && !picker.list.GetSafeHwnd()) DDX_Control(dx, klist, picker.list);
    if (GetDlgItem(ksel) && !picker.selected.GetSafeHwnd()) DDX_Control(dx, ksel, picker.selected);
}

BOOL cprdstructdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // The limit keeps the search text well inside the 200-character buffer that onsearch reads it
    // into.
    if (auto* e = static_cast<CEdit*>(GetDlgItem(ksearchtext))) e->SetLimitText(150);
    // The base call above runs the data exchange that attaches the picker's controls, so setup has
    // to come after it.
    picker.setup(this);
    if (picker.selected.GetSafeHwnd() && picker.selected.getcolumncount() == 0)
        picker.selected.insertcolumn(0, "Selected Products/Services: (0)", 'l', 400, 0);
    units.attach(*this, words.units, words.nunits);
    onshowunits();
    showtree();
    CheckDlgButton(kbyname, BST_CHECKED);
    CheckDlgButton(kbyalias, BST_UNCHECKED);
    return TRUE;
}

int cprdstructdlg::isclub() const { return ischecked(kclub); }

char* cprdstructdlg::getdescription(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const std::string d = std::string(kdescription) + (isclub() ? ", club" : ", nonclub");
    strncpyz(buf, d.c_str(), size);
    return buf;
}

char* cprdstructdlg::getqueryname(char* buf, int size) {
    if (buf && size > 0) strncpyz(buf, isclub() ? words.clubverb : words.nonclubverb, size);
    return buf;
}

// ---- masters ------------------------------------------------------------------------------------

void cprdstructdlg::loadgrid(cmacgrid& g, int id, const char* path) {
    g.loadprops(path);
    g.init(static_cast<UINT>(id));
    g.load(path, nullptr, kcolsep);
}

void cprdstructdlg::parsemasters(const char* text) {
    if (!text || !*text) return;
    std::string copy(text);
    cparse p;
    p.set(copy.data());
    // The code master is taken only right after a master that loaded (the
    // host names the alias master just before it).
    int status = -1, codes = 0;
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "", path[1024] = "";
        int which = 0;
        if (p.keyfield("-prcodmast", value))
            which = 1;
        else if (p.keyfield("-prdalmast", value))
            which = 2;
        else if (p.keyfield("-unitmast", value))
            which = 3;
        else if (p.keyfield(words.gridkey, value))
            which = 4;
        else if (p.keyfield(words.clubgridkey, value))
            which = 5;
        // An unknown word must still be stepped over, or the loop would stay on it forever.
        if (!which) {
            p.step();
            continue;
        }
        getmasterfile(path, static_cast<int>(sizeof path), value);
        switch (which) {
        case 1:
            if (path[0] && status == 0) codes = picker.setcodemaster(path) == 0;
            break;
        case 2: status = path[0] ? picker.setaliasmaster(path) : -1; break;
        case 3: status = path[0] ? units.load(path) : -1; break;
        case 4:
            if (path[0]) loadgrid(grid, kgrid, path);
            break;
        default:
            if (path[0]) loadgrid(clubgrid, kclubgrid, path);
            break;
        }
    }
    // The picker is filled only when the code master was taken and the aliases are loaded, and
    // only after the whole text is read.
    if (codes && picker.aliasesloaded() && picker.fill() == 0) {
        resetunits();
        if (picker.tree.GetSafeHwnd()) picker.tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    }
    // Both grids are hidden first, then onclub shows the one for the current mode. A grid whose
    // master was not named may have no window, hence the test.
    for (cmacgrid* g : {&grid, &clubgrid})
        if (g->GetSafeHwnd()) g->ShowWindow(SW_HIDE);
    onclub();
}

void cprdstructdlg::getmasterfile(char* buf, int size, const char* item) {
    if (cprdrawdlg* h = host())
        h->getmasterfile(buf, size, item);
    else if (buf && size > 0)
        buf[0] = 0;
}

// ---- club mode and units ------------------------------------------------------------------------

void cprdstructdlg::onclub() {
    // Besides the click, parsemasters, recallopts and clearpage call this directly, because
    // CheckDlgButton changes the tick without sending a click notification.
    const int club = isclub();
    if (grid.GetSafeHwnd()) grid.ShowWindow(club ? SW_HIDE : SW_SHOW);
    if (clubgrid.GetSafeHwnd()) clubgrid.ShowWindow(club ? SW_SHOW : SW_HIDE);
    resetunits();
    if (cprdrawdlg* h = host()) {
        if (CWnd* sort = h->GetDlgItem(cqdialog::ksortfriendly)) sort->EnableWindow(!club);
        if (h->refdate.GetSafeHwnd()) h->refdate.setfilter(club ? "!-" : "");
        // The description ends in ", club" or ", nonclub", so the host's output types are loaded
        // again for each mode.
        char desc[2000];
        h->loadoutputtypes(getdescription(desc, sizeof desc));
    }
    // The host's date is corrected later, from OnTimer, which reads the club tick again. Two quick
    // switches restart the same timer, so only the final mode counts.
    if (GetSafeHwnd()) SetTimer(kdatetimer, kdatems, nullptr);
}

// Unticking only disables the boxes; their contents stay until the next fill, since fillunits
// returns early when Show Units is off.
void cprdstructdlg::onshowunits() {
    enableunits();
    fillunits();
}

void cprdstructdlg::enableunits() {
    prdunits::enableboxes(*this, words.units, words.nunits, ischecked(kshowunits));
}

void cprdstructdlg::fillunits() {
    // Filling reads the unit master for the marked codes, so it is skipped while the boxes are not
    // in use.
    if (!ischecked(kshowunits)) return;
    // The marked codes as the query gets them, without the branch marks.
    std::vector<char> work(static_cast<std::size_t>(csegwalk::kcapacity) * (ctlmngr::kcodesize + 2) + 1);
    int count = 0;
    picker.collect(work.data(), static_cast<int>(work.size()), &count, INT_MAX);
    std::vector<std::string> codes;
    // A list such as "0102*|03" becomes "0102" and "03". The mark has to go because the unit
    // master is searched by the plain code.
    for (auto& c : split(work.data(), '|')) {
        if (!c.empty() && c.back() == '*') c.pop_back();
        if (!c.empty()) codes.push_back(c.substr(0, cprdunits::kcodesize - 1));
    }
    // A successful fill empties the boxes first, which also drops the "all units" entry, so
    // resetunits has to put it back in nonclub mode.
    if (units.fill(*this, words.units, words.nunits, codes) == 0) resetunits();
}

void cprdstructdlg::resetunits() {
    const int club = isclub();
    for (int i = 0; i < words.nunits; ++i) {
        CComboBoxEx* b = prdunits::box(*this, words.units[i].box);
        if (!b) continue;
        // Club mode offers no "all units" entry. In nonclub mode it is inserted only when missing,
        // so repeated calls do not add it twice.
        if (club)
            prdunits::removeall(*b);
        else if (prdunits::findexact(*b, cprdunits::kallunits) < 0)
            prdunits::insertall(*b);
    }
}

std::string cprdstructdlg::unitinfo() {
    return prdunits::unitinfo(*this, words.units, words.nunits, ischecked(kshowunits));
}

// ---- the host's calls ---------------------------------------------------------------------------

int cprdstructdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::vector<char> codes(static_cast<std::size_t>(csegwalk::kcapacity) * (ctlmngr::kcodesize + 2) + 1);
    int count = 0;
    // A limit of 0 in the page's words means no limit of its own, passed to the picker as INT_MAX.
    const int limit = words.codelimit > 0 ? words.codelimit : INT_MAX;
    // Beyond the code table's 6000 entries the list would go cut: refused
    // like a list past the limit.
    if (picker.collect(codes.data(), static_cast<int>(codes.size()), &count, limit) != 0) {
        showqueryerr(14, 0, "Product codes");
        return -2;
    }
    std::string work = "-category{" + std::to_string(words.category) + "} -club{" + std::to_string(isclub()) +
                       "} -codes{" + codes.data() + "}";
    // The buffer starts zeroed, so a grid without a window counts as one with no expressions, and
    // the default expression is sent.
    std::vector<char> exprs(kexprsize);
    cmacgrid& g = curgrid();
    if (g.GetSafeHwnd() && g.getcmd(exprs.data(), kexprsize, krowsep, kcolsep, 1) != 0) {
        showqueryerr(8, 0, "");
        return -1;
    }
    // For the product page an empty grid gives "-exprlist{Sales value|||c}".
    work += std::string(" -exprlist{") + (exprs[0] ? exprs.data() : words.defexpr) + "}";
    work += " -unitinfo{" + unitinfo() + "}";
    // Checked whole before anything is written: never a cut list.
    if (static_cast<int>(work.size()) >= size) {
        showqueryerr(8, 0, "");
        return -1;
    }
    std::memcpy(buf, work.c_str(), work.size() + 1);
    return 0;
}

// Checks run from the selection to the grid to the club units, and the first refusal ends them. An
// empty selection is refused only when the host's kall button is ticked or code is "n"; otherwise
// it passes.
int cprdstructdlg::validate(const char* code) {
    cprdrawdlg* h = host();
    const int all =
        h && h->GetDlgItem(cqdialog::kall) && h->IsDlgButtonChecked(cqdialog::kall) == BST_CHECKED;
    const int none = !picker.selected.GetSafeHwnd() || picker.selected.GetItemCount() == 0;
    if (none && (all || (code && strieq(code, "n")))) {
        showqueryerr(6, 0, words.msgword);
        return -1;
    }
    // The grid whose rows the command carries is the one checked.
    cmacgrid& g = curgrid();
    if (g.GetSafeHwnd())
        if (const int rc = g.validate(nullptr, 1); rc != 0) return rc;
    if (isclub() && clubgrid.GetSafeHwnd() && !ischecked(kshowunits)) {
        std::vector<char> exprs(kexprsize);
        clubgrid.getcmd(exprs.data(), kexprsize, krowsep, kcolsep, 1);
        for (const auto& row : split(exprs.data(), '@')) {
            const auto f = split(row, '|');
            // Only full rows of four columns count. "Sales value|||Units" splits into "Sales
            // value", "", "" and "Units", so it is refused while Show Units is off.
            if (f.size() == 4 && strieq(f[3].c_str(), "Units")) {
                showqueryerr(23, 0, "");
                return -1;
            }
        }
    }
    return 0;
}

int cprdstructdlg::recallopts(const char* text, int) {
    if (!text || !*text) return 0;
    // A recall timer still pending from an earlier command would otherwise apply that command's
    // units.
    storedunits.clear();
    std::string exprs;
    std::string copy(text);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-exprlist")) {
            // The expressions are held until the loop ends, because "-club" may come later in the
            // text and decides which grid receives them.
            exprs = fieldof(p);
        } else if (p.key("-codes")) {
            picker.paste(fieldof(p).substr(0, kcodessize - 1).c_str());
            if (qdesc::on) qdesc::append(words.descphrase);
        } else if (p.key("-club")) {
            CheckDlgButton(kclub, p.getint() ? BST_CHECKED : BST_UNCHECKED);
            onclub();
        } else if (p.key("-unitinfo")) {
            storedunits = fieldof(p).substr(0, 1999);
        } else {
            p.step();
        }
    }
    picker.updateselheader();
    cmacgrid& g = curgrid();
    if (g.GetSafeHwnd()) {
        g.clearfrom(1);
        g.setcmd(exprs.c_str(), krowsep, kcolsep, 1);
    }
    // Show Units is ticked so that the boxes get filled and can take the stored choice. OnTimer
    // unticks it again if the command asked for all units.
    CheckDlgButton(kshowunits, BST_CHECKED);
    onshowunits();
    // At 1500 ms this timer runs after the 1000 ms unit timer that codes inserted into the
    // selected list start. The refill comes first and cannot wipe the recalled units.
    SetTimer(krecalltimer, krecallms, nullptr);
    return 0;
}

int cprdstructdlg::clearpage() {
    picker.unselectall();
    if (picker.islistview())
        picker.list.Invalidate();
    else if (picker.tree.GetSafeHwnd())
        picker.tree.Invalidate();
    // Both grids are cleared, not just the current one, so that no old expressions reappear on the
    // next club switch.
    for (cmacgrid* g : {&grid, &clubgrid})
        if (g->GetSafeHwnd()) g->clearfrom(1);
    CheckDlgButton(kclub, BST_UNCHECKED);
    onclub();
    CheckDlgButton(kshowunits, BST_UNCHECKED);
    onshowunits();
    picker.updateselheader();
    SetDlgItemText(ksearchtext, "");
    Invalidate();
    return 0;
}

// ---- the picker's controls ----------------------------------------------------------------------

void cprdstructdlg::showtree() {
    // Hiding the two buttons keeps their ticks, so onsearch still follows the by-name choice in
    // tree view. The view button's text names the view it switches to.
    picker.showview(0);
    SetDlgItemText(kview, "&List View");
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
}

void cprdstructdlg::showlist() {
    picker.showview(1);
    SetDlgItemText(kview, "&Tree View");
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
}

void cprdstructdlg::OnView() {
    if (picker.islistview())
        showtree();
    else
        showlist();
}

void cprdstructdlg::onsearch() {
    char text[200] = "";
    GetDlgItemText(ksearchtext, text, sizeof text);
    strtrimlr(text, text, " \t");
    if (!text[0]) return;
    CWaitCursor wait;
    // The second argument is 0 to search by name and 1 to search by alias.
    if (picker.search(text, ischecked(kbyname) ? 0 : 1) != 0) {
        MessageBeep(MB_ICONINFORMATION);
        AfxMessageBox("Search string not found");
        if (CWnd* w = GetDlgItem(ksearchtext)) w->SetFocus();
    }
}

int cprdstructdlg::ontreemenu(CPoint screen) {
    menus.var.absolute = 0;
    menus.var.alllevels = 1;
    pwrp::describepicker(menus, picker);
    return menus.treepopup(0, screen, this, cselmenu::kmenuitem10, 0);
}

int cprdstructdlg::onlistviewmenu(CPoint screen) {
    pwrp::describepicker(menus, picker);
    return menus.viewpopup(0, screen, this, cselmenu::kmenuview10);
}

// Returns nonzero when the command was handled, which stops OnCommand from passing it on. Levels
// in the command count from 1 and in the manager from 0, so level 1 is sent as 0.
int cprdstructdlg::onmenucommand(UINT id) {
    const cselmenu::command c = cselmenu::decode(id);
    if (c.what == cselmenu::kind::alllevels) {
        if (picker.manager()) {
            picker.manager()->selectlevel(&picker.tree, &picker.list, nullptr, &picker.segstate(), c.n - 1,
                                          0);
            picker.updateselheader();
        }
        return 1;
    }
    return pwrp::pickercommand(picker, c);
}

BOOL cprdstructdlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (pwrp::unselectcommand(picker, wp, lp, kunselect, kunselectcmd)) return TRUE;
    // A zero lp and a zero high word mark a menu choice; notifications from controls carry a
    // window handle in lp and go to the base.
    if (lp == 0 && HIWORD(wp) == 0 && onmenucommand(LOWORD(wp))) return TRUE;
    return CDialogEx::OnCommand(wp, lp);
}

void cprdstructdlg::OnSelChange(NMHDR*, LRESULT* result) {
    // Each insert or delete restarts the wait, so marking a branch of many codes leads to one
    // refill, a second after the last change.
    KillTimer(kunittimer);
    SetTimer(kunittimer, kunitms, nullptr);
    *result = 0;
}

void cprdstructdlg::OnSelFollow(NMHDR*, LRESULT* result) {
    // The short timer lets the list finish handling the click or focus change before the picker
    // follows its current row.
    SetTimer(kfollowtimer, kfollowms, nullptr);
    *result = 0;
}

void cprdstructdlg::OnSelKey(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey;
    if (key == VK_DELETE) {
        pwrp::unmarkcurrent(picker);
        picker.updateselheader();
    } else if (pwrp::followskey(key)) {
        // The key notification comes before the list moves its focus, so following at once would
        // still use the old row.
        SetTimer(kfollowtimer, kfollowms, nullptr);
    }
}

void cprdstructdlg::OnSelDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    pwrp::unmarkcurrent(picker);
    picker.updateselheader();
}

void cprdstructdlg::OnColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    // Both lists share this handler and one sort direction; the id of the sender tells which list
    // to sort.
    clistctrl& list = nm->idFrom == static_cast<UINT_PTR>(ksel) ? picker.selected : picker.list;
    if (cprdrawdlg* h = host()) pwrp::sortcolumn(*h, list, sortdir, lv->iSubItem);
}

void cprdstructdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!picker.tree.GetSafeHwnd() || picker.tree.GetCount() == 0) return;
    CPoint at;
    // The menu wants screen coordinates, which GetCursorPos gives directly.
    GetCursorPos(&at);
    ontreemenu(at);
}

void cprdstructdlg::OnListRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!picker.list.GetSafeHwnd() || picker.list.GetItemCount() == 0) return;
    CPoint at;
    GetCursorPos(&at);
    onlistviewmenu(at);
}

void cprdstructdlg::OnTimer(UINT_PTR id) {
    // Windows timers repeat, so each is stopped before its work starts; every timer here fires
    // once per request.
    KillTimer(id);
    if (id == kfollowtimer) {
        picker.follow();
    } else if (id == kunittimer) {
        CWaitCursor wait;
        fillunits();
    } else if (id == kdatetimer) {
        if (isclub())
            if (cprdrawdlg* h = host()) h->fixclubdate();
    } else if (id == krecalltimer && !storedunits.empty()) {
        int entries = 0, all = 0;
        prdunits::applyunitinfo(*this, words.units, words.nunits, storedunits.c_str(), &entries, &all);
        // With five entries all set to "all units", both counts are 5 and Show Units goes off;
        // with four of five it stays on in nonclub mode. In club mode one such entry is enough,
        // because the boxes do not offer that choice there.
        if (all > 0 && (isclub() || all == entries)) {
            CheckDlgButton(kshowunits, BST_UNCHECKED);
            enableunits();
        }
        storedunits.clear();
    }
}
