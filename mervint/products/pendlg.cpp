// pendlg: the "Product-wise Energy Consumption" dialog's life, masters,
// loading and controls; its command, checks and recall are in
// pendlg_cmd.cpp.
#include "products/pendlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "pwrp/prdpickdlg.h"
#include "query/datecheck.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Runs an energy query dialog over product, alias, energy and unit master files. setmasters loads
// the files and notes their index and column numbers, with -1 for what is not available;
// loadmasters then lists the energies and sets the controls to their starting state, so it needs
// setmasters first. A changed check box in the energy list leads through OnEnergyChanged to
// loadunits, which rebuilds the unit list from the checked energies. Product choices live in
// picker, which the tree, the product list and the selected list share, and menu commands and key
// strokes act on it.
trtc<cpendlg> regcpendlg(&rtcqd, cpendlg::ktitle);

// Three lists send their column clicks to OnColumn, which tells them apart by control id. Focus
// and click in the selected list both reach OnSelFollow, so a click that also brings the focus
// restarts one timer instead of following twice.
BEGIN_MESSAGE_MAP(cpendlg, cqdialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(cqdialog::kand, &cpendlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cpendlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cpendlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cpendlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cpendlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cpendlg::OnAddData)
    ON_BN_CLICKED(cpendlg::ksearch, &cpendlg::OnSearch)
    ON_BN_CLICKED(cpendlg::kviewbutton, &cpendlg::OnView)
    ON_BN_CLICKED(cpendlg::kshowunits, &cpendlg::OnShowUnits)
    ON_EN_UPDATE(cpendlg::kqtyfrom, &cpendlg::OnQtyFrom)
    ON_EN_UPDATE(cpendlg::kqtyto, &cpendlg::OnQtyTo)
    ON_NOTIFY(LVN_ITEMCHANGED, cpendlg::kenergies, &cpendlg::OnEnergyChanged)
    ON_NOTIFY(NM_RCLICK, cpendlg::kenergies, &cpendlg::OnEnergyRClick)
    ON_NOTIFY(LVN_COLUMNCLICK, cpendlg::kenergies, &cpendlg::OnColumn)
    ON_NOTIFY(NM_DBLCLK, cpendlg::kselected, &cpendlg::OnSelDblClk)
    ON_NOTIFY(LVN_KEYDOWN, cpendlg::kselected, &cpendlg::OnSelKey)
    ON_NOTIFY(NM_SETFOCUS, cpendlg::kselected, &cpendlg::OnSelFollow)
    ON_NOTIFY(NM_CLICK, cpendlg::kselected, &cpendlg::OnSelFollow)
    ON_NOTIFY(LVN_COLUMNCLICK, cpendlg::kselected, &cpendlg::OnColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, cpendlg::kproductlist, &cpendlg::OnColumn)
    ON_NOTIFY(NM_RCLICK, cpendlg::kproductlist, &cpendlg::OnListRClick)
    ON_NOTIFY(NM_RCLICK, cpendlg::ktree, &cpendlg::OnTreeRClick)
    ON_NOTIFY(TVN_KEYDOWN, cpendlg::ktree, &cpendlg::OnTreeKey)
END_MESSAGE_MAP()

namespace {

// The tooltips, in the order they are added.
constexpr struct {
    int id;
    const char* text;
} ktips[] = {
    {cpendlg::ksearchtext, "Enter text here for embedded search on Product(s)"},
    {cpendlg::ksearch, "Search for products within the tree"},
    {cpendlg::ktree, "Tree for products"},
    {cpendlg::kproductlist, "List for products"},
    {cpendlg::kviewbutton, "Toggle switch for Tree / List view"},
    {cpendlg::kunselect, "Uncheck all selected products"},
    {cpendlg::kselected, "Selected Products"},
    {cpendlg::kenergies, "List of total energies"},
    {cpendlg::kqtyfrom, "Quantity ranging from"},
    {cpendlg::kqtyto, "Quantity ranging to"},
    {cpendlg::kunits, "Unit for quantity"},
    {cpendlg::kdispprod, "Show Zant Product Code/Name"},
    {cpendlg::kshowdata, "Show data"},
    {cpendlg::kautosearch, "Enter text here for auto search on Product(s)"},
};

constexpr char kpastcodes[] = "zzzzzzzzzz";  // above every product code of one energy
constexpr char kunitword[] = "EQTY";         // the unit index's word for energy quantities

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

cpendlg::cpendlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    picker.aliastitle = "Alias";
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

cpendlg::~cpendlg() {
    // Destroyed here, while the members and this class's overrides still exist; in the base
    // destructor, messages sent during the destruction would no longer reach them.
    if (GetSafeHwnd()) DestroyWindow();
}

void cpendlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
    pwrp::bindpicker(*this, dx, picker, ktree, kproductlist, kselected);
    // Data exchange can run many times in a dialog's life. The handle test binds the list on the
    // first pass only, and hasctl lets a template do without the control.
    if (hasctl(kenergies) && !energies.GetSafeHwnd()) DDX_Control(dx, kenergies, energies);
    if (hasctl(kunits) && !units.GetSafeHwnd()) DDX_Control(dx, kunits, units);
}

BOOL cpendlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    // Needs the base's OnInitDialog first, whose data exchange binds the lists; without their
    // windows this call would add no columns.
    initlistcols();
    picker.setup(this);
    tooltip.Activate(TRUE);
    // A tip whose control is not in the template is passed over.
    for (const auto& t : ktips)
        if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.text);
    if (energies.GetSafeHwnd())
        energies.SetExtendedStyle(energies.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    for (int id : {kautosearch, kautolabel})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    showtree();
    CheckDlgButton(kshowdata, BST_CHECKED);
    CheckDlgButton(kshowunits, BST_UNCHECKED);
    CheckDlgButton(kdispprod, BST_UNCHECKED);
    strncpyz(helpkey, "penname");
    for (int id : {ksearchtext, kautosearch})
        if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->SetLimitText(150);
    for (int id : {kqtyfrom, kqtyto})
        if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->SetLimitText(20);
    return TRUE;
}

int cpendlg::initlistcols() {
    if (!energies.GetSafeHwnd() || !picker.list.GetSafeHwnd() || !picker.selected.GetSafeHwnd()) return -1;
    // Columns already present mean an earlier call did the work, so a repeated call adds no second
    // set.
    if (energies.getcolumncount() > 0) return 0;
    CRect r;
    energies.GetWindowRect(&r);
    energies.insertcolumn(0, "Total Energy:0", 'l', r.Width(), 0);
    // The column of zero width holds the energy's code, while column 0 shows its name.
    // checkedenergies and loadunits read the code from here.
    energies.insertcolumn(1, "", 'l', 0, 0);
    energies.lockcolumn(1, 1);
    picker.list.GetWindowRect(&r);
    picker.list.insertcolumn(0, "Products", 'l', r.Width() / 2, 0);
    picker.list.insertcolumn(1, "Alias", 'l', r.Width() / 2, 0);
    picker.selected.insertcolumn(0, "Selected Products:", 'l', 150, 0);
    return 0;
}

// ---- masters ------------------------------------------------------------------------------------

void cpendlg::setmasters(const char* opt) {
    if (opt && *opt) {
        // The parser gets a copy of its own, cut to kcmdmax, so the base class below still
        // receives opt whole and unchanged.
        std::vector<char> copy(kcmdmax);
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        // Both are local: the picker is filled only when the alias and the code master load in
        // this same call. If an option is repeated, its last result counts.
        int aliases = 0, codes = 0;
        while (p.skip(" \t"), p.more()) {
            char value[201] = "", path[1024] = "";
            int which = 0;
            if (p.keyfield("-prdalmast", value))
                which = 1;
            else if (p.keyfield("-prcodmast", value))
                which = 2;
            else if (p.keyfield("-engmast", value))
                which = 3;
            else if (p.keyfield("-prunitmast", value))
                which = 4;
            if (!which) {
                // Steps past a word that is none of the four options; without it the loop would
                // stay on the same spot for ever.
                p.step();
                continue;
            }
            getmasterfile(path, static_cast<int>(sizeof path), value);
            // A name that gives no path skips the option and leaves the master loaded before in
            // place.
            if (!path[0]) continue;
            if (which == 1) {
                aliases = picker.setaliasmaster(path) == 0;
            } else if (which == 2) {
                codes = picker.setcodemaster(path) == 0;
                // The code master is read twice: by picker for the products and by prdnames for
                // the energy names. The numbers go to -1 before the reset, so a failed load cannot
                // leave those of an earlier file in use.
                prdndx = prdcode = prdname = -1;
                if (prdnames.reset(path) == 0 && prdnames.load() == 0) {
                    prdndx = prdnames.findndx("mrprkey");
                    prdcode = prdnames.findcol("product_code");
                    prdname = prdnames.findcol("product_name_mst");
                }
            } else if (which == 3) {
                engndx = engproduct = engcode = -1;
                if (engmast.reset(path) == 0 && engmast.load() == 0) {
                    // fillenergies counts on this index keeping all entries of one energy code
                    // together, ordered by product code.
                    engndx = engmast.findndx("mrenpk2");
                    engproduct = engmast.findcol("product_code_mst");
                    engcode = engmast.findcol("energy_code_mst");
                }
            } else {
                unitndx = unitproduct = unitname = -1;
                if (unitmast.reset(path) == 0 && unitmast.load() == 0) {
                    unitndx = unitmast.findndx("mrpruk1");
                    unitproduct = unitmast.findcol("mrprunit_product_code");
                    unitname = unitmast.findcol("prod_unit_name");
                }
            }
        }
        if (aliases && codes) picker.fill();
    }
    // Runs for a null or empty opt too, and gets the options handled above as well.
    cqdialog::setmasters(opt);
}

int cpendlg::fillenergies() {
    if (!energies.GetSafeHwnd()) return -1;
    // The product master's index and name column are required here, but if that index then fails
    // to open, the list is still filled, with codes in place of names.
    if (engndx < 0 || engcode < 0 || engproduct < 0 || prdndx < 0 || prdname < 0) return -1;
    if (engmast.openndx(engndx) < 0) return -1;
    const int names = prdnames.openndx(prdndx) >= 0;
    energies.beginbatch();
    // One row for each energy. With entries E1/P1, E1/P2, E2/P1, the first gives row E1, the seek
    // lands on E1/P2 and the next step reaches E2/P1, which gives row E2.
    for (int rc = engmast.first(engndx); rc == 0;) {
        char code[kqtysize] = "";
        strncpyz(code, engmast.getstr(engcode) ? engmast.getstr(engcode) : "");
        // An energy the product master lacks is named by its code.
        char name[ctreectrl::ktextsize];
        strncpyz(name, code);
        if (names && prdnames.find(prdndx, code) == 0 && prdnames.getstr(prdname))
            strncpyz(name, prdnames.getstr(prdname));
        const int row = energies.setcell(energies.GetItemCount(), 0, 0, name, -1);
        if (row >= 0) energies.setcell(row, 1, 0, code, -1);
        // Past the code's other products in one seek.
        if (engmast.findle(engndx, code, kpastcodes) != 0) break;
        // Steps on while the code stays the same, in case the seek stopped short of the energy's
        // last entry. A failing next leaves rc non-zero and ends the outer loop as well.
        do {
            rc = engmast.next(engndx);
        } while (rc == 0 && engmast.getstr(engcode) && std::strcmp(engmast.getstr(engcode), code) == 0);
    }
    energies.endbatch();
    // Closed only when the opening above succeeded.
    if (names) prdnames.closendx(prdndx);
    engmast.closendx(engndx);
    return 0;
}

int cpendlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // A failing base load ends the call before any control is touched.
    if (rc != 0) return rc;
    CWaitCursor wait;
    // The result is kept and returned at the end, so the controls get their starting state even
    // when the energies could not be listed.
    const int result = fillenergies();
    if (units.GetSafeHwnd()) {
        units.ResetContent();
        units.AddString(kallunits);
        units.SetCurSel(0);
    }
    if (energies.GetSafeHwnd()) {
        // Keeps the code column out of sight before the heading is set anew.
        energies.SetColumnWidth(1, 0);
        char spec[128];
        // The heading takes the row count and the present width of column 0: 12 energies at width
        // 300 end it with "12..300".
        std::snprintf(spec, sizeof spec, "|.|0.Select Sources of Energy: %d..%d", energies.GetItemCount(),
                      energies.GetColumnWidth(0));
        energies.setcolumns(spec);
        energies.Invalidate();
    }
    // With this style the tree sends no notifications for the start of a drag.
    if (picker.tree.GetSafeHwnd()) picker.tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    showtree();
    refdate.settext("L", 0);
    outdate.settext("AP", 0);
    showselcount();
    CheckDlgButton(kbyname, BST_CHECKED);
    CheckDlgButton(kbyalias, BST_UNCHECKED);
    return result;
}

int cpendlg::markcodes(const char* codes) {
    CWaitCursor wait;
    return picker.markcodes(codes);
}

// ---- views, search, quantities, units -----------------------------------------------------------

void cpendlg::showtree() {
    picker.showview(0);
    if (CWnd* w = GetDlgItem(kviewcaption)) w->ShowWindow(SW_SHOW);
    // The name and alias choice shows only in list view. The hidden buttons keep their state, and
    // onsearch reads the alias one in either view.
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    // The button names the view it switches to, not the one on show.
    SetDlgItemText(kviewbutton, "&List View");
}

void cpendlg::showlist() {
    picker.showview(1);
    if (CWnd* w = GetDlgItem(kviewcaption)) w->ShowWindow(SW_HIDE);
    for (int id : {kbyname, kbyalias})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    SetDlgItemText(kviewbutton, "&Tree View");
}

void cpendlg::onview() {
    // The picker's own state decides, so there is no second flag here to keep in step.
    if (picker.islistview())
        showtree();
    else
        showlist();
}

void cpendlg::onsearch() {
    char text[2000] = "";
    GetDlgItemText(ksearchtext, text, sizeof text);
    strtrimlr(text, text, " \t");
    // Blank search text is ignored without a message.
    if (!text[0]) return;
    if (picker.search(text, ison(kbyalias)) != 0) {
        MessageBeep(MB_ICONINFORMATION);
        MessageBox("Search string not found", nullptr, MB_OK);
        if (CWnd* w = GetDlgItem(ksearchtext)) w->SetFocus();
    }
}

void cpendlg::onquantity(int id) {
    char text[kqtysize] = "";
    GetDlgItemText(id, text, sizeof text);
    // Counts the leading digits and dots. "12a5" gives 2, so the text becomes "12": all from the
    // first other character on is cut, the later 5 included.
    const std::size_t keep = std::strspn(text, "0123456789.");
    // Setting the text below raises the edit's update notification again; that second round finds
    // nothing to cut and stops here.
    if (!text[keep]) return;
    text[keep] = 0;
    SetDlgItemText(id, text);
}

// Joins the codes of the checked rows with "|", in list order: E1 and E3 checked give "E1|E3" and
// a count of 2. No check gives an empty string and 0; count may be null.
std::string cpendlg::checkedenergies(int* count) const {
    std::string codes;
    int n = 0;
    if (energies.GetSafeHwnd())
        for (int r = 0, rows = energies.GetItemCount(); r < rows; ++r) {
            if (!energies.GetCheck(r)) continue;
            char code[kqtysize];
            energies.getitemtext(code, r, 1);
            if (n++) codes += '|';
            codes += code;
        }
    if (count) *count = n;
    return codes;
}

void cpendlg::loadunits() {
    // While a fill is running, a nested call returns at once instead of emptying the list being
    // filled.
    if (!units.GetSafeHwnd() || loadingunits_) return;
    CWnd* label = GetDlgItem(kunitlabel);
    // With the units switched off, the box and its label are only disabled; the entries stay as
    // they are until the next fill.
    if (!ison(kshowunits)) {
        if (units.IsWindowEnabled()) units.EnableWindow(FALSE);
        if (label && label->IsWindowEnabled()) label->EnableWindow(FALSE);
        return;
    }
    if (!units.IsWindowEnabled()) units.EnableWindow(TRUE);
    if (label && !label->IsWindowEnabled()) label->EnableWindow(TRUE);
    units.ResetContent();
    if (unitndx < 0 || unitproduct < 0 || unitname < 0 || unitmast.openndx(unitndx) < 0) return;
    CWaitCursor wait;
    loadingunits_ = 1;
    for (int r = 0, rows = energies.GetItemCount(); r < rows; ++r) {
        if (!energies.GetCheck(r)) continue;
        char code[kqtysize];
        energies.getitemtext(code, r, 1);
        // Starts at the first entry at or after this energy's code and reads on until the product
        // changes. For an energy without units the search can land on another product, and the
        // test below ends the loop at once.
        for (int rc = unitmast.findge(unitndx, kunitword, code, ""); rc == 0; rc = unitmast.next(unitndx)) {
            const char* product = unitmast.getstr(unitproduct);
            if (!product || !strieq(product, code)) break;
            char name[kqtysize] = "";
            strncpyz(name, unitmast.getstr(unitname) ? unitmast.getstr(unitname) : "");
            // Energies that share a unit give one entry. The search ignores case, so "KG" and "kg"
            // count as the same.
            if (units.FindStringExact(-1, name) == CB_ERR) units.AddString(name);
        }
    }
    unitmast.closendx(unitndx);
    // Put in last and by position, since InsertString does not sort, so this entry stands above
    // the unit names and is the one selected.
    units.InsertString(0, kallunits);
    units.SetCurSel(0);
    loadingunits_ = 0;
}

void cpendlg::OnEnergyChanged(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    // The state image bits hold the check box. Checking a row turns 0x1000 into 0x2000, which
    // differ; a mere change of selection or focus leaves these bits equal and starts no rebuild.
    if (lv && (lv->uChanged & LVIF_STATE) && ((lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK))
        loadunits();
}

// ---- the selected list, menus and sorting -------------------------------------------------------

void cpendlg::OnSelDblClk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    pwrp::unmarkcurrent(picker);
}

void cpendlg::OnSelKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey;
    if (key == VK_DELETE) {
        // Delete shows the row's item in the tree; it removes no mark.
        picker.follow();
        showselcount();
        return;
    }
    // OnSelFollow ignores its first argument and tests the second, so nulls are allowed.
    if (pwrp::followskey(key)) OnSelFollow(nullptr, nullptr);
}

void cpendlg::OnSelFollow(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    // Each new event starts the delay afresh, so holding an arrow key leads to one follow after
    // the last move, not one for each row.
    KillTimer(kfollowtimer);
    SetTimer(kfollowtimer, kfollowdelay, nullptr);
}

void cpendlg::OnTimer(UINT_PTR id) {
    if (id == kfollowtimer) {
        // A window timer repeats until it is killed, so it is stopped before the follow to fire
        // just once.
        KillTimer(kfollowtimer);
        picker.follow();
    }
    cqdialog::OnTimer(id);
}

void cpendlg::OnTreeKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    pwrp::treekey(picker, reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey);
}

void cpendlg::describemenus() {
    // Set again before each tree or list menu, so that the menu matches the picker's state at that
    // moment.
    menus.var.absolute = 0;
    menus.var.alllevels = 1;
    pwrp::describepicker(menus, picker);
}

int cpendlg::ontreemenu(CPoint screen) {
    describemenus();
    return menus.treepopup(0, screen, this, cselmenu::kmenuitem10, 0);
}

int cpendlg::onlistviewmenu(CPoint screen) {
    describemenus();
    return menus.viewpopup(0, screen, this, cselmenu::kmenuview10);
}

int cpendlg::onenergymenu(CPoint screen) {
    // An empty energy list shows no menu and counts as nothing picked.
    if (!energies.GetSafeHwnd() || energies.GetItemCount() == 0) return 0;
    return menus.listpopup(&energies, screen, this, cselmenu::kmenumarks, 0);
}

void cpendlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    ontreemenu(pt);
}

void cpendlg::OnListRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    onlistviewmenu(pt);
}

void cpendlg::OnEnergyRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    onenergymenu(pt);
}

// Returns non-zero when the command was dealt with; OnCommand passes the others on to the base
// class.
int cpendlg::onmenucommand(UINT id) {
    if (id == kcheckall || id == kuncheckall) {
        cselmenu::markall(&energies, id == kcheckall ? 1 : 0);
        // Brings the units in line with the new marks once all rows are set.
        loadunits();
        return 1;
    }
    const cselmenu::command c = cselmenu::decode(id);
    if (c.what == cselmenu::kind::alllevels) {
        if (picker.manager()) {
            // The menu counts levels from 1 and the manager from 0, so c.n of 3 selects level 2.
            picker.manager()->selectlevel(&picker.tree, &picker.list, nullptr, &picker.segstate(), c.n - 1,
                                          0);
            showselcount();
        }
        // Reported as handled even without a manager, so the base class does not see the command.
        return 1;
    }
    return pwrp::pickercommand(picker, c);
}

// One sortdir serves all three lists.
void cpendlg::onsortcolumn(clistctrl& list, int column) { pwrp::sortcolumn(*this, list, sortdir, column); }

void cpendlg::OnColumn(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    // An id that is neither of the two named here means the product list, the only other sender in
    // the message map.
    clistctrl& list = nm->idFrom == static_cast<UINT_PTR>(kenergies)   ? energies
                      : nm->idFrom == static_cast<UINT_PTR>(kselected) ? picker.selected
                                                                       : picker.list;
    onsortcolumn(list, lv->iSubItem);
}

BOOL cpendlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (pwrp::unselectcommand(picker, wp, lp, kunselect, kunselectcmd)) return TRUE;
    // A zero lp and high word mark a menu command. Control notifications carry a window handle in
    // lp, so a control whose id equals a menu item's is not mistaken for it.
    if (lp == 0 && HIWORD(wp) == 0 && onmenucommand(LOWORD(wp))) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}

std::string cpendlg::itemtext(int id) const {
    char text[kqtysize] = "";
    // A control missing from the template gives an empty string.
    if (GetDlgItem(id)) GetDlgItemText(id, text, sizeof text);
    return text;
}
