// cengdlg: the "Energy Consumption" query dialog and its factory entry.
#include "fingov/engdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Turns a choice of energies, a unit, a set of expressions and dates into one option string for a
// query, and rebuilds the same choice from such a string. setmasters loads the files and finds
// their index numbers, and loadmasters then fills the list, so it has to run after it. Each row
// keeps its code in column 1 and its mark as image 1; markedcodes, refreshunits and recallcmd all
// work from these two. getoptions writes the options that recallcmd reads back, so a change to the
// form of one needs the matching change in the other.
trtc<cengdlg> regcengdlg(&rtcqd, cengdlg::ktitle);

BEGIN_MESSAGE_MAP(cengdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kor, &cengdlg::OnOr)
    ON_BN_CLICKED(cqdialog::kand, &cengdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kaddcol, &cengdlg::OnAddData)
    ON_BN_CLICKED(cqdialog::kreplace, &cengdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::knew, &cengdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::knot, &cengdlg::OnNot)
    ON_BN_CLICKED(cengdlg::kshowunits, &cengdlg::OnShowUnits)
    ON_NOTIFY(LVN_COLUMNCLICK, cengdlg::klist, &cengdlg::OnListColumn)
    ON_NOTIFY(LVN_ITEMCHANGED, cengdlg::klist, &cengdlg::OnListChanged)
    ON_NOTIFY(NM_RCLICK, cengdlg::klist, &cengdlg::OnListMenu)
END_MESSAGE_MAP()

namespace {

// getoptions hands both separators to the grid's getcmd and recallcmd hands the same two to
// setsel, so a recalled "-exprlist" is cut where it was joined.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr char kcolumntitle[] = "Select Sources of Energy";
constexpr char kunitword[] = "TEQTY";            // the unit index's word for total energy quantities
constexpr char kpastcodes[] = "zzzzzzzzzzzzzz";  // above every product code of an energy

// The masters of the master spec: option, member, index and its number.
struct masterdef {
    const char* option;
    crecol::cmaster cengdlg::*master;
    int cengdlg::*ndx;
    const char* index;
};
// setmasters takes the first row whose option matches and reaches the master and its index number
// through the two member pointers, so a further master needs a row here and no new branch in the
// parser.
constexpr masterdef kmasters[] = {
    {"-engmast", &cengdlg::engmast, &cengdlg::engndx, "mrenpk2"},
    {"-prcodmast", &cengdlg::prcodmast, &cengdlg::prndx, "mrprkey"},
    {"-prunitmast", &cengdlg::unitmast, &cengdlg::unitndx, "mrpruk1"},
};

// Copies the field at its full length instead of into a fixed buffer, so that a long list of codes
// in a recalled command is not cut. A missing or empty field gives an empty string.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

std::string lower(const char* s) {
    std::string out(s ? s : "");
    // The cast to unsigned char keeps a byte above 127 from reaching tolower as a negative number
    // where char is signed.
    for (char& c : out) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parts of text between the separator sep, empty ones kept.
std::vector<std::string> splitat(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    // The rest after the last separator is added even when empty, so n separators give n + 1
    // parts: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
    out.push_back(text.substr(from));
    return out;
}

// The output sheet's options from its spec "file|number": number 2 gives
// " -osctype{2}", 1 " -osctype{1}", 3 or 4 " -osctype{1} -awstmpl{spec}",
// others nothing. False for a spec that is not two fields.
bool sheetoptions(const char* spec, std::string& out) {
    const std::vector<std::string> fields = splitat(spec, '|');
    // An empty spec splits into one empty field and is refused here too.
    if (fields.size() != 2) return false;
    // A field that does not start with a number reads as 0 and ends in the last branch, with no
    // options but still with success.
    const int kind = std::atoi(fields[1].c_str());
    if (kind == 2)
        out = " -osctype{2}";
    else if (kind == 1)
        out = " -osctype{1}";
    else if (kind == 3 || kind == 4)
        out = std::string(" -osctype{1} -awstmpl{") + spec + "}";
    else
        out.clear();
    return true;
}

}  // namespace

cengdlg::cdlist::~cdlist() = default;

int cengdlg::cdlist::onlbuttondown(CWnd* owner, int row, clistctrl::data_t, const char*, int onimage, int,
                                   int, int) {
    // Row -1 means the whole list to setimage, as markall uses it, so a press outside the rows
    // must not get that far.
    if (!onimage || row < 0) return 0;
    CWaitCursor wait;
    list_->setimage(row, list_->getimage(row) == 1 ? 0 : 1);
    // An image change sends no row notice: the units follow here.
    if (auto* dlg = dynamic_cast<cengdlg*>(owner)) dlg->refreshunits();
    return 0;
}

cengdlg::cengdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'd';
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

cengdlg::~cengdlg() {
    // The window goes while the list, the combos and the image list still exist. Left to the base
    // class destructor, it would be destroyed after these members, and messages sent meanwhile
    // would no longer reach this class.
    if (GetSafeHwnd()) DestroyWindow();
}

void cengdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // Each control is bound if the template has it and it is not bound yet, since this function
    // runs again at each UpdateData. A template without the control leaves the member without a
    // window, which is why the other methods test GetSafeHwnd before they use it.
    if (hasctl(kunits) && !units.GetSafeHwnd()) DDX_Control(dx, kunits, units);
    if (hasctl(klist) && !list.GetSafeHwnd()) DDX_Control(dx, klist, list);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cengdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        if (list.GetSafeHwnd()) tooltip.AddTool(&list, "List of total energies");
    }
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        // The order of the two calls sets the image numbers: 0 is the unmarked icon and 1 the
        // marked one, the values that the mark tests compare with.
        images.Add(AfxLoadIconRes(kiconoff));
        images.Add(AfxLoadIconRes(kiconon));
    }
    if (list.GetSafeHwnd()) list.SetImageList(&images, LVSIL_SMALL);
    strncpyz(helpkey, "engname");
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    // refreshunits leaves the entries alone while "Show Units" is not ticked, so "All Units" has
    // to be put there first.
    resetunits();
    refreshunits();
    return TRUE;
}

int cengdlg::initlistcols() {
    if (!list.GetSafeHwnd()) return -1;
    // A second call finds the columns in place and adds none.
    if (list.getcolumncount() > 0) return 0;
    CRect r;
    list.GetClientRect(&r);
    char title[64];
    std::snprintf(title, sizeof title, "%s:0", kcolumntitle);
    list.insertcolumn(0, title, 'l', r.Width(), 0);
    list.insertcolumn(1, "", 'l', 0, 0);
    return 0;
}

// ---- masters ----

void cengdlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::string copy(opt);
        cparse p;
        p.set(copy.c_str());
        while (p.skip(" \t|"), p.more()) {
            const masterdef* def = nullptr;
            for (const auto& m : kmasters)
                if (p.key(m.option)) {
                    def = &m;
                    break;
                }
            const bool direng = !def && p.key("-direng");
            if (!def && !direng) {
                // An option not handled here is stepped over; the base gets the whole text at the
                // end and can take it from there.
                p.step();
                continue;
            }
            char value[2000] = "", path[1024] = "";
            p.field(value);
            getmasterfile(path, sizeof path, value);
            // Without a path the option is dropped, and its master and index number stay as they
            // were.
            if (!path[0]) continue;
            if (direng) {
                exprgrid.loadprops(path);
                exprgrid.init(kexprgrid);
                exprgrid.load(path, nullptr, kcolsep);
                continue;
            }
            crecol::cmaster& m = this->*(def->master);
            int& ndx = this->*(def->ndx);
            // Set back before the load, so that a failed load or a missing index leaves -1.
            // fillenergies and refreshunits test for this before they use the master.
            ndx = -1;
            m.reset(path);
            if (m.load() == 0 && m.isloaded()) ndx = m.findndx(def->index);
        }
    }
    cqdialog::setmasters(opt);
}

int cengdlg::fillenergies() {
    // A missing list, master or index number counts as nothing to fill and gives 0. A missing
    // column or an index that does not open gives -1, which loadmasters passes on.
    if (!list.GetSafeHwnd() || engndx < 0 || prndx < 0 || !engmast.isloaded() || !prcodmast.isloaded())
        return 0;
    const int ecode = engmast.findcol("energy_code_mst"), eproduct = engmast.findcol("product_code_mst");
    const int pcode = prcodmast.findcol("product_code"), pname = prcodmast.findcol("product_name_mst");
    if (ecode < 0 || eproduct < 0 || pcode < 0 || pname < 0) return -1;
    if (engmast.openndx(engndx) < 0) return -1;
    if (prcodmast.openndx(prndx) < 0) {
        engmast.closendx(engndx);
        return -1;
    }
    list.beginbatch();
    int rc = engmast.first(engndx);
    while (rc == 0) {
        char code[kvaluesize] = "";
        // Copied because the walk moves engmast on while the code is still needed, as the product
        // key, as the cell text and for the comparison that ends the inner loop.
        strncpyz(code, engmast.getstr(ecode) ? engmast.getstr(ecode) : "");
        // A code the product master lacks is shown as itself.
        std::string name = code;
        if (prcodmast.find(prndx, code) == 0 && prcodmast.getstr(pname)) name = prcodmast.getstr(pname);
        const int row = list.setcell(list.GetItemCount(), 0, 0, name.c_str(), 0);
        if (row >= 0) list.setcell(row, 1, 0, code, 0);
        // Over the code's other entries in one step; the walk goes on past
        // any entry the jump did not clear.
        if (engmast.findle(engndx, code, kpastcodes) != 0) break;
        do {
            rc = engmast.next(engndx);
        } while (rc == 0 && engmast.getstr(ecode) && std::strcmp(engmast.getstr(ecode), code) == 0);
    }
    list.endbatch();
    prcodmast.closendx(prndx);
    engmast.closendx(engndx);
    return 0;
}

int cengdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    CWaitCursor wait;
    if (list.GetSafeHwnd()) list.SetRedraw(FALSE);
    // The result is held back until the end, because a return here would leave the list with its
    // redraw switched off and the old count in its header.
    const int result = fillenergies();
    resetunits();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (list.GetSafeHwnd()) {
        CRect r;
        list.GetClientRect(&r);
        char spec[128];
        // With 12 rows and a width of 300 this gives "|.|0.Select Sources of Energy: 12..300".
        std::snprintf(spec, sizeof spec, "|.|0.%s: %d..%d", kcolumntitle, list.GetItemCount(), r.Width());
        list.setcolumns(spec);
        list.SetColumnWidth(0, r.Width());
        list.SetColumnWidth(1, 0);
        list.SetRedraw(TRUE);
        list.Invalidate();
    }
    return result;
}

// ---- the energies and their units ----

void cengdlg::resetunits() {
    if (!units.GetSafeHwnd()) return;
    units.ResetContent();
    units.AddString(kallunits);
    // A combo has no selection after ResetContent, and unitchoice would then return an empty name.
    units.SetCurSel(0);
}

void cengdlg::refreshunits() {
    if (!units.GetSafeHwnd()) return;
    // The entries and the selection stay as they are in this case. That does not reach the
    // command, since unitchoice answers "All Units" while the box is not ticked.
    if (unitndx < 0 || !unitmast.isloaded() || !ison(kshowunits)) {
        if (units.IsWindowEnabled()) units.EnableWindow(FALSE);
        return;
    }
    if (!units.IsWindowEnabled()) units.EnableWindow(TRUE);
    units.ResetContent();
    CWaitCursor wait;
    const int namecol = unitmast.findcol("prod_unit_name"),
              codecol = unitmast.findcol("mrprunit_product_code");
    if (namecol >= 0 && codecol >= 0 && list.GetSafeHwnd() && unitmast.openndx(unitndx) >= 0) {
        for (int r = 0, n = list.GetItemCount(); r < n; ++r) {
            if (list.getimage(r) != 1) continue;
            char code[kvaluesize];
            list.getitemtext(code, r, 1);
            // findge stands on the first entry at or after the word and code, which may already
            // belong to another product. The product is therefore compared from the first entry
            // on, and the first different one ends the run.
            for (int rc = unitmast.findge(unitndx, kunitword, code); rc == 0; rc = unitmast.next(unitndx)) {
                const char* product = unitmast.getstr(codecol);
                if (!product || !strieq(product, code)) break;
                const char* name = unitmast.getstr(namecol);
                // Two marked energies measured in the same unit give one entry. FindStringExact
                // ignores case, so names that differ in case alone count as the same.
                if (name && units.FindStringExact(-1, name) == CB_ERR) units.AddString(name);
            }
        }
        unitmast.closendx(unitndx);
    }
    // InsertString keeps the given place even in a sorted combo, where AddString would sort the
    // entry in among the units. It also runs when no unit was found, so the combo is not left
    // empty.
    units.InsertString(0, kallunits);
    // Each refill brings the choice back to "All Units", so a unit to be kept must be selected
    // again afterwards, as recallcmd does.
    if (units.GetCount() > 0) units.SetCurSel(0);
}

std::string cengdlg::markedcodes() const {
    std::string codes;
    if (!list.GetSafeHwnd()) return codes;
    // Codes come in the order the rows have now, so a sort by column changes their order in the
    // command but not which ones are named.
    for (int r = 0, n = list.GetItemCount(); r < n; ++r) {
        if (list.getimage(r) != 1) continue;
        char code[kvaluesize];
        list.getitemtext(code, r, 1);
        if (!codes.empty()) codes += '|';
        codes += code;
    }
    return codes;
}

std::string cengdlg::unitchoice() {
    if (!ison(kshowunits) || !units.GetSafeHwnd()) return kallunits;
    const int sel = units.GetCurSel();
    // With nothing selected GetCurSel gives a negative number, which is no entry that GetLBText
    // could read.
    if (sel < 0) return "";
    CString text;
    units.GetLBText(sel, text);
    return text.GetString();
}

void cengdlg::markall(int image) {
    // Row -1 sets the image of the whole list in one call, and the units are then read once
    // instead of after each row.
    if (list.GetSafeHwnd() && list.GetItemCount() > 0) list.setimage(-1, image);
    refreshunits();
}

void cengdlg::OnListColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    CWaitCursor wait;
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    // One direction serves both columns: clicks give 1, 0, 1 and so on, even when they alternate
    // between columns.
    sortdir = sortdir ? 0 : 1;
    setlistsel(&list, column, sortdir);
    list.sortbycolumn(column, sortdir, 0, -1);
}

void cengdlg::OnListChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    refreshunits();
}

void cengdlg::OnListMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!list.GetSafeHwnd() || list.GetItemCount() == 0) return;
    CPoint pt;
    GetCursorPos(&pt);
    menus.listpopup(&list, pt, this, cselmenu::kmenumarks, 0);
}

BOOL cengdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lParam and a zero high word mark a menu command, so a control whose id equals one of
    // the two menu ids is not mistaken for it. The commands come from the menu that OnListMenu
    // opens with this dialog as its owner.
    if (lp == 0 && HIWORD(wp) == 0 &&
        (LOWORD(wp) == cselmenu::kselectall || LOWORD(wp) == cselmenu::kunselectall)) {
        markall(LOWORD(wp) == cselmenu::kselectall ? 1 : 0);
        return TRUE;
    }
    return cqdialog::OnCommand(wp, lp);
}

void cengdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive before the grid has a window, and there is nothing to lay out then.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}

// ---- the command ----

int cengdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::string all;
    auto put = [&all](const std::string& piece) {
        // A piece is added whole or not at all, and the total stays at least 21 characters below
        // kcmdmax.
        if (all.size() + piece.size() + 20 >= static_cast<std::size_t>(kcmdmax)) return false;
        all += piece;
        return true;
    };
    if (!put(" -engcodes{" + markedcodes() + "}")) return -1;
    std::vector<char> exprs(kcmdmax);
    if (exprgrid.getcmd(exprs.data(), kcmdmax, krowsep, kcolsep, 1) != 0) return -1;
    if (!put(std::string(" -exprlist{") + exprs.data() + "}")) return -1;
    // The "@" parts a fixed title from the unit, as in " -unitinfo{Total energy quantity@All
    // Units}"; recallcmd takes the part after it.
    if (!put(" -unitinfo{Total energy quantity@" + unitchoice() + "}")) return -1;
    char spec[ktextsize] = "";
    if (hasgrid()) grid.getselspec(spec, sizeof spec);
    std::string sheet;
    if (!sheetoptions(spec, sheet) || !put(sheet)) return -1;
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!put(dateopts::refoption(dates)) || !put(dateopts::outoption(dates))) return -1;
    if (!put(" -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}")) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0 || !put(common)) return -1;
    // buf is first written below this test, so a failure at any step leaves it untouched. A text
    // as long as size is refused because the closing zero needs a place as well.
    if (all.size() >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf, all.c_str(), all.size() + 1);
    return 0;
}

int cengdlg::validate(const char* code) {
    const int n = list.GetSafeHwnd() ? list.countimage(1) : 0;
    // Having nothing marked is refused just in these two cases; other codes go on to the base's
    // checks.
    if ((ison(kall) || (code && streq(code, "n"))) && n == 0) {
        showqueryerr(13, 0, kwhat);
        return -1;
    }
    // Exactly 1000 marked energies pass and 1001 are refused.
    if (n > kmaxmarked) {
        showqueryerr(14, 0, kwhat);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----

int cengdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // Clearing comes first, so that whatever the text does not mention falls back to its start
    // value instead of keeping the last choice.
    clearall();
    cqdialog::recallcmd(text, mode);
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    std::string sheet;
    bool hassheet = false;
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, &outdate)) continue;
        if (p.key("-engcodes")) {
            const std::string value = fieldof(p);
            if (qdesc::on && !value.empty()) qdesc::append(" for the specified energy codes");
            // Every code of the value, however many: the first row of each.
            if (list.GetSafeHwnd() && !value.empty()) {
                std::unordered_map<std::string, int> rows;
                // Runs from the last row up, so where two rows hold the same code the upper one is
                // written last and stays. The map spares a search of the whole list for each
                // recalled code.
                for (int r = list.GetItemCount() - 1; r >= 0; --r) {
                    char code[kvaluesize];
                    rows[lower(list.getitemtext(code, r, 1))] = r;
                }
                // Both sides are in lower case, so case does not matter, and a code without a row
                // is passed over.
                for (const std::string& c : splitat(value, '|'))
                    if (auto it = rows.find(lower(c.c_str())); it != rows.end()) list.setimage(it->second, 1);
            }
            if (hasctl(kshowunits)) CheckDlgButton(kshowunits, BST_UNCHECKED);
            refreshunits();
        } else if (p.key("-exprlist")) {
            const std::string value = fieldof(p);
            if (exprgrid.GetSafeHwnd()) {
                exprgrid.clearfrom(1);
                exprgrid.setsel(value.c_str(), krowsep, kcolsep, 1);
            }
        } else if (p.key("-unitinfo")) {
            const std::vector<std::string> parts = splitat(fieldof(p), '@');
            if (parts.size() >= 2) strncpyz(unittext, parts[1].c_str());
        } else if (p.key("-osctype")) {
            setoutputsel(std::atoi(fieldof(p).c_str()) == 2 ? "|2" : "|1");
        } else if (p.key("-awstmpl")) {
            sheet = fieldof(p);
            hassheet = true;
        } else {
            p.step();
        }
    }
    // Applied after the loop, so that it wins over "-osctype" in whatever order the two stand: "
    // -osctype{1} -awstmpl{book|3}" first selects "|1" and ends with "book|3".
    if (hassheet) setoutputsel(sheet.c_str());
    if (std::strcmp(unittext, kallunits) != 0) {
        if (hasctl(kshowunits)) CheckDlgButton(kshowunits, BST_CHECKED);
        refreshunits();
        // The unit waits until the loop is over, because the refill reads the marked rows and
        // "-unitinfo" may stand before "-engcodes". A unit the marked energies lack is not found,
        // and "All Units" stays chosen.
        if (unittext[0] && units.GetSafeHwnd()) units.SelectString(-1, unittext);
    }
    return 0;
}

int cengdlg::clearall() noexcept {
    cqdialog::clearall();
    CWaitCursor wait;
    unittext[0] = 0;
    if (list.GetSafeHwnd() && list.GetItemCount() > 0) list.setimage(-1, 0);
    resetunits();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    // Unticked before the refresh, which reads the box and so disables the combo, leaving the
    // single entry that resetunits put there.
    if (hasctl(kshowunits)) CheckDlgButton(kshowunits, BST_UNCHECKED);
    refreshunits();
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    return 0;
}

int cengdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
