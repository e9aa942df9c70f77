// cpydlg: "Select Company by Name": life, masters, types, lists, the
// command and its recall.
#include "fingov/cpydlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Builds a query command from the companies a user selects and carries them as a list of company
// codes. setmasters loads the masters and looks up their column numbers, loadmasters then fills
// the type table and combo, and onquerytype turns the combo's text into the current type that
// searches and imports work by. getrowtext reshapes found rows to the columns of the selected
// list, onseladded tidies that list, and validate and getoptions check it and write its codes out.
// In the other direction recallcmd reads type and codes back from a command's text. Indexes are
// opened for one task and closed after it by closeindexes.
trtc<ccpydlg> regccpydlg(&rtcqd, ccpydlg::ktitle);

// A message without an entry here goes on to chdialog's map, so an entry for the same id is found
// before the base's.
BEGIN_MESSAGE_MAP(ccpydlg, chdialog)
    ON_BN_CLICKED(cqdialog::kor, &ccpydlg::OnOr)
    ON_BN_CLICKED(cqdialog::knew, &ccpydlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ccpydlg::OnReplace)
    ON_BN_CLICKED(cqdialog::knot, &ccpydlg::OnNot)
    ON_BN_CLICKED(cqdialog::kand, &ccpydlg::OnAnd)
    ON_WM_TIMER()
    ON_BN_CLICKED(ccpydlg::ksaveset, &ccpydlg::OnSaveSet)
    ON_BN_CLICKED(ccpydlg::kbrowse, &ccpydlg::OnBrowse)
    ON_BN_CLICKED(ccpydlg::kload, &ccpydlg::OnLoad)
    ON_NOTIFY(NM_RCLICK, cfdialog::ksel, &ccpydlg::OnSelRClick)
    ON_NOTIFY(NM_CLICK, cfdialog::ksel, &ccpydlg::OnSelClick)
    ON_NOTIFY(LVN_KEYDOWN, cfdialog::ksel, &ccpydlg::OnSelKey)
    ON_NOTIFY(NM_CLICK, cfdialog::kfound, &ccpydlg::OnFoundClick)
    ON_NOTIFY(LVN_KEYDOWN, cfdialog::kfound, &ccpydlg::OnFoundKey)
    ON_BN_CLICKED(ccpydlg::kclearimport, &ccpydlg::OnClearImport)
    ON_EN_CHANGE(ccpydlg::kpath, &ccpydlg::OnPathChange)
    ON_COMMAND(cselmenu::kviewer, &ccpydlg::OnReportViewer)
    ON_BN_CLICKED(ccpydlg::kdbradio, &ccpydlg::OnDbMode)
    ON_BN_CLICKED(ccpydlg::kfileradio, &ccpydlg::OnFileMode)
    ON_WM_SIZE()
    ON_BN_CLICKED(ccpydlg::kreset, &ccpydlg::OnReset)
END_MESSAGE_MAP()

namespace {

// Type codes are compared through istype, which ignores case, so the "Any" that onquerytype copies
// from the combo matches this.
constexpr char kany[] = "ANY";
constexpr char kcompany[] = "COMPANY";
constexpr char knamealias[] = "Company names/alias";

// A shared master made from path and loaded; one that fails is dropped so
// that the next dialog that needs it tries again.
void loadshared(crecol::cmaster*& master, const char* path, const char* what) {
    // A master that is already loaded stays, whatever path comes now, and an empty path leaves the
    // pointer null.
    if (master || !path[0]) return;
    master = new (std::nothrow) crecol::cmaster(path);
    if (master && master->load() != 0) {
        dlog("ccpydlg: the %s master \"%s\" did not load", what, path);
        delete master;
        master = nullptr;
    }
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

ccpydlg::ccpydlg() : chdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'A';
    emptysel = 1;
}

// The indexes belong to masters that other dialogs share, so they are closed here rather than left
// open. The window goes while this class's members still exist, since its handlers may use them
// during destruction.
ccpydlg::~ccpydlg() {
    closeindexes();
    if (GetSafeHwnd()) DestroyWindow();
}

void ccpydlg::DoDataExchange(CDataExchange* dx) { chdialog::DoDataExchange(dx); }

BOOL ccpydlg::OnInitDialog() {
    chdialog::OnInitDialog();
    resizer.setanchor(kradiogroup, "L *7 +0 R *490 -1");
    resizer.setanchor(kdbradio, "L *7 +2 R *250 -1");
    resizer.setanchor(kfileradio, "L *255 +1 R *485 -1");
    if (CWnd* w = GetDlgItem(kfullload)) w->ShowWindow(SW_HIDE);
    refreshlists();
    if (sellist.GetSafeHwnd()) sellist.SetColumnWidth(0, 370);
    for (clistctrl* l : {static_cast<clistctrl*>(&foundlist), static_cast<clistctrl*>(&sellist)})
        if (l->GetSafeHwnd()) l->SetExtendedStyle(l->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    updateimport();
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void ccpydlg::findcolumns() {
    cocode_ = commaster ? commaster->findcol("co_code") : -1;
    coname_ = commaster ? commaster->findcol("company_name") : -1;
    alname_ = aliasmaster ? aliasmaster->findcol("alias_name") : -1;
    alcode_ = aliasmaster ? aliasmaster->findcol("alliases_cocode") : -1;
    altype_ = aliasmaster ? aliasmaster->findcol("alliases_coid_type") : -1;
}

// Reads the three path options and passes over any other word. A repeated -mralimast replaces the
// earlier path, while a company or alias master once loaded is kept.
void ccpydlg::setmasters(const char* opt) {
    if (opt && *opt) {
        // The parser is given a writable copy, cut to kcmdmax, because opt is const.
        std::vector<char> copy(kcmdmax);
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            const int which = p.key("-commast") ? 0 : p.key("-alliasmast") ? 1 : p.key("-mralimast") ? 2 : -1;
            if (which < 0) {
                // An unknown word has to be stepped over, or the loop would meet it again without
                // end.
                p.step();
                continue;
            }
            char value[2000] = "", path[1024] = "";
            p.field(value);
            getmasterfile(path, static_cast<int>(sizeof path), value);
            if (which == 0) loadshared(commaster, path, "company");
            if (which == 1) loadshared(aliasmaster, path, "alias");
            if (which == 2) strncpyz(typepath_, path);
        }
    }
    // Runs even for empty options, because an earlier dialog may already have loaded the shared
    // masters and this one still needs their column numbers.
    findcolumns();
}

int ccpydlg::loadmasters() {
    if (const int rc = chdialog::loadmasters(); rc != 0) return rc;
    // The result is not looked at: without a type master the dialog still opens in database mode.
    loadtypes();
    setmode(0);
    return 0;
}

int ccpydlg::loadtypes() {
    if (!typepath_[0]) return -1;
    // This master is local and goes at the end of the block, so the wanted strings are copied into
    // the type table.
    crecol::cmaster m(typepath_);
    if (m.load() == 0) {
        const int ndx = m.findndx("mralitk2");
        const int ctype = m.findcol("co_id_type"), ctext = m.findcol("co_id"),
                  cnum = m.findcol("co_id_isnum");
        if (ndx >= 0 && ctype >= 0 && ctext >= 0 && cnum >= 0 && m.openndx(ndx) >= 0) {
            ntypes = 0;
            int extra = 0;
            for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) {
                // The walk goes on past a full table just to count what is left out. With 12 types
                // in the master, 10 are stored and extra ends at 2.
                if (ntypes >= ktypes) {
                    ++extra;
                    continue;
                }
                idtype& t = types[ntypes];
                // getstr can give null, which becomes an empty string here.
                strncpyz(t.code, m.getstr(ctype) ? m.getstr(ctype) : "");
                strncpyz(t.text, m.getstr(ctext) ? m.getstr(ctext) : "");
                t.numeric = m.getsi(cnum);
                // The combo position equals the table index, because both grow together from 0.
                if (typecombo.GetSafeHwnd()) typecombo.InsertString(ntypes, t.text);
                ++ntypes;
            }
            // The table holds ten types; the rest are left out.
            if (extra) dlog("ccpydlg: %d identifier types past the first %d are left out", extra, ktypes);
            // The company code type has no table entry and goes in after the last one, so with 10
            // stored types it sits at combo position 10.
            if (typecombo.GetSafeHwnd()) typecombo.InsertString(ntypes, kcodetype);
            m.closendx(ndx);
        }
    }
    // This part runs even when the master did not load. The combo may then be empty, text stays
    // empty, and onquerytype finds no entry and leaves curtype as it was.
    if (typecombo.GetSafeHwnd()) typecombo.SetCurSel(0);
    getdata();
    CString text;
    if (typecombo.GetSafeHwnd() && typecombo.GetCurSel() >= 0)
        typecombo.GetLBText(typecombo.GetCurSel(), text);
    querytype = text;
    onquerytype(text.GetString());
    return 0;
}

// Can be called at any time and more than once: an index at -1 is skipped, and all three are -1
// afterwards, so the next task opens them afresh.
void ccpydlg::closeindexes() {
    if (commaster && cokey_ >= 0) commaster->closendx(cokey_);
    if (aliasmaster && alikey_ >= 0) aliasmaster->closendx(alikey_);
    if (aliasmaster && alik3_ >= 0) aliasmaster->closendx(alik3_);
    cokey_ = alikey_ = alik3_ = -1;
}

// Needs the company index open. A code of 0 or less gives 0, and buf is emptied first, so a caller
// may use it without testing the result; size must be at least 1.
int ccpydlg::companyname(long code, char* buf, int size) {
    buf[0] = 0;
    if (!commaster || cokey_ < 0 || cocode_ < 0 || code <= 0) return 0;
    // findge stops at the first key not below code, so the key found has to be compared. With
    // companies 100 and 200, a search for 150 lands on 200 and is refused.
    if (commaster->findge(cokey_, code) != 0 || commaster->getsl(cocode_) != code) return 0;
    if (coname_ >= 0 && commaster->getstr(coname_)) strncpyz(buf, commaster->getstr(coname_), size);
    return 1;
}

// ---- types --------------------------------------------------------------------------------------

int ccpydlg::istype(const char* value) const { return strieq(curtype, value) ? 1 : 0; }

// The entry should be trimmed first: for a type that is cut at a blank, " AB12" would become
// empty, while "AB12 rest" becomes "AB12".
void ccpydlg::typerule(char* entry) const {
    if (istype(knamealias)) return;
    if (istype(kcompany)) {
        // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative
        // values.
        for (char* p = entry; *p; ++p) *p = static_cast<char>(tu::toupper(static_cast<unsigned char>(*p)));
        return;
    }
    // Without a blank strcspn gives the full length, and the write lands on the existing
    // terminator.
    entry[std::strcspn(entry, " ")] = 0;
}

// The result points into the type table or is the argument itself, so it lives no longer than
// these do.
const char* ccpydlg::typetext(const char* code) const {
    if (!code) return "";
    if (strieq(code, "type") || strieq(code, kcodetype)) return code;
    for (int i = 0; i < ntypes; ++i)
        if (strieq(types[i].code, code)) return types[i].text;
    return "";
}

// Switches the dialog to the type shown as text. A table entry puts its code into curtype, "Any"
// and the company code type are stored as they stand, and any other text leaves curtype unchanged.
// Labels and enabled controls follow, so it has to run after each change of the combo.
int ccpydlg::onquerytype(const char* type) {
    const char* text = type ? type : "";
    int entry = -1;
    for (int i = 0; i < ntypes && entry < 0; ++i)
        if (strieq(types[i].text, text)) entry = i;
    if (entry >= 0)
        strncpyz(curtype, types[entry].code);
    else if (strieq(text, "Any") || strieq(text, kcodetype))
        strncpyz(curtype, text);
    // Pattern search within names is open to the "COMPANY" type alone.
    if (CWnd* w = GetDlgItem(kpattern)) w->EnableWindow(istype(kcompany) ? TRUE : FALSE);
    if (foundlist.GetSafeHwnd())
        for (int c = 0; c < 3; ++c) foundlist.SetColumnWidth(c, c == 1 ? 50 : 200);
    refreshlists();
    // The combo's text without a final "s" names the type in the labels.
    std::string word = text;
    // Only the search label uses the shortened word: "Tickers" gives "Start Typing Ticker for Auto
    // Search:", while the import label keeps "Tickers".
    if (!word.empty() && word.back() == 's') word.pop_back();
    char line[3 * ktextsize];
    std::snprintf(line, sizeof line,
                  "Start Typing %s for Auto Search:", strieq(text, "Any") ? "" : word.c_str());
    if (hasctl(ksearchlabel)) SetDlgItemText(ksearchlabel, line);
    std::snprintf(line, sizeof line, "Import '%s' from filepath:", text);
    if (hasctl(kimportlabel)) SetDlgItemText(kimportlabel, line);
    std::snprintf(line, sizeof line, "Select %s from File", text);
    if (hasctl(kfileradio)) SetDlgItemText(kfileradio, line);
    // Import is shut off for "ANY", because resolvenames looks identifiers up under one type and
    // refuses that one.
    const BOOL import = istype(kany) ? FALSE : TRUE;
    for (int id : {int(kimportlabel), int(kpath), int(kbrowse)})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(import);
    updateimport();
    foundcount = 0;
    // Column 0 takes the numeric flag of the table entry. Texts outside the table, such as the
    // company code type, get 1.
    foundlist.setcolumnflag(0, entry >= 0 ? (types[entry].numeric ? 1 : 0) : 1);
    return 0;
}

// ---- lists --------------------------------------------------------------------------------------

int ccpydlg::initfoundlist() {
    foundlist.insertcolumn(0, "Company names", 'l', 200, 0);
    foundlist.insertcolumn(1, "Type", 'l', -1, 0);
    foundlist.insertcolumn(2, "Company Name", 'l', 200, 0);
    foundlist.insertcolumn(3, "Company Codes", 'l', -1, 0);
    return 0;
}

// Column 2 holds the company code. onseladded and getoptions read it by that number, and
// resolvesetsel writes its rows in this order.
int ccpydlg::initsellist() {
    sellist.insertcolumn(0, "Company names", 'l', -1, 0);
    sellist.insertcolumn(1, "Company Name", 'l', 200, 0);
    sellist.insertcolumn(2, "Company Codes", 'l', 0, 1);
    return 0;
}

// The base calls this after every change of the found list: the import's
// Clear follows the list's rows as well as the path.
int ccpydlg::updatefoundcount() {
    updateimport();
    if (!foundlist.GetSafeHwnd()) return 0;
    // onquerytype widens the type column to 50, so the type and code columns are closed again on
    // each update.
    foundlist.SetColumnWidth(1, 0);
    foundlist.SetColumnWidth(3, 0);
    std::string word = querytype.GetString();
    if (!word.empty() && word.back() == 's') word.pop_back();
    char spec[3 * ktextsize];
    // The header carries the count, and the column keeps its present width. For "Tickers" with 12
    // named rows at width 200 the text is "|.|0.Results of Ticker search: 12..200".
    std::snprintf(spec, sizeof spec, "|.|0.Results of %s search: %d..%d", word.c_str(), foundcount,
                  foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    return 0;
}

int ccpydlg::updateselcount() {
    if (sellist.GetSafeHwnd()) {
        CRect r;
        sellist.GetClientRect(&r);
        const int w = r.Width();
        char spec[3 * ktextsize];
        // Widths are shares of the client area: 1000 pixels give 700 for the names, 0 for column
        // 1, which repeats them, and 300 for the codes.
        std::snprintf(spec, sizeof spec,
                      "|.|0.Selected Company Names: %d ..%d|1.Company Name..%d|2.Merovan Company Code..%d",
                      sellist.GetItemCount(), w * 70 / 100, 0, w * 30 / 100);
        sellist.setcolumns(spec);
    }
    // A user set can be named and saved only while the selected list has rows.
    const BOOL rows = sellist.GetSafeHwnd() && sellist.GetItemCount() > 0 ? TRUE : FALSE;
    for (int id : {int(ksaveset), int(ksetname)})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
    return 0;
}

int ccpydlg::canresizefound(int column) { return column == 2 || (column == 1 && istype(knamealias)) ? 1 : 0; }
int ccpydlg::canresizesel(int column) { return canresizefound(column); }

// Writes a row as its item data followed by its cells, leaving out column 1, the type. A found row
// with data 150 becomes "|~|150||ACM~Acme~150", which has the three columns of the selected list.
// Too long a row is cut to size.
char* ccpydlg::getrowtext(clistctrl* list, char* buf, int size, int row) {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (!list || !list->GetSafeHwnd()) return buf;
    std::string out = "|~|" + std::to_string(list->getitemdata(row)) + "|";
    const int ncols = list->getcolumncount();
    for (int c = 0; c < ncols; ++c) {
        if (c == 1) continue;
        char cell[krow] = "";
        list->getitemtext(cell, row, c);
        out += '|';
        // The bar just added is replaced by "~" for cells after the first.
        if (c > 0) out.back() = '~';
        out += cell;
    }
    strncpyz(buf, out.c_str(), size);
    return buf;
}

// Tidies the selected list after rows came in: rows without a code go, duplicates by code go, the
// rest is sorted, and column 0 is made to show the company name.
int ccpydlg::onseladded() {
    if (!sellist.GetSafeHwnd()) return 0;
    sellist.SetRedraw(FALSE);
    // Runs from the last row up, because a deletion moves the rows below it and a forward loop
    // would skip one.
    for (int r = sellist.GetItemCount() - 1; r >= 0; --r) {
        char code[krow] = "";
        sellist.getitemtext(code, r, 2);
        if (!code[0] || std::strtol(code, nullptr, 10) == 0) sellist.deleterow(r);
    }
    dellistdups(&sellist, 2);
    sortlistbycolumn(&sellist, selsortcol, 1);
    for (int r = 0, n = sellist.GetItemCount(); r < n; ++r) {
        char name[krow] = "";
        sellist.getitemtext(name, r, 1);
        // Column 0 may still hold the identifier the company was found by, so the name from column
        // 1 replaces it.
        sellist.SetItemText(r, 0, name);
    }
    sellist.SetRedraw(TRUE);
    sellist.Invalidate();
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int ccpydlg::validate(const char*) {
    const int n = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    if (n == 0) {
        showqueryerr(6, 0, "company");
        return -1;
    }
    if (n > kmaxrows) {
        showqueryerr(40, 0, "2000");
        return -1;
    }
    return 0;
}

// Writes the whole option or returns -1 without touching buf; the codes are never cut short. Codes
// 150 and 200 give " -codes{150|200}".
int ccpydlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    if (sellist.GetSafeHwnd() && sellist.GetItemCount() > kmaxrows) return -1;
    // The room shrinks by cmdhead, so the codes and the head share one limit.
    const int room = kcodesroom - cmdhead;
    if (room <= 0) return -1;
    std::vector<char> codes(static_cast<std::size_t>(room) + 1);
    if (getsellist(codes.data(), room, "2", "|", ",") != 0) return -1;
    const std::string part = " -codes{" + std::string(codes.data()) + "}";
    // A part exactly as long as size is refused too, since the terminator needs a byte.
    if (static_cast<int>(part.size()) >= size) return -1;
    std::memcpy(buf, part.c_str(), part.size() + 1);
    return 0;
}

// ---- recall and paste ---------------------------------------------------------------------------

int ccpydlg::paste() {
    pasting = 1;
    const int rc = chdialog::paste();
    pasting = 0;
    return rc;
}

// Takes type and codes from a command's text after the base has done its share. A recall outside
// paste restores the type but leaves the codes alone.
int ccpydlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    std::string codes;
    char type[ktextsize] = "";
    {
        // The wait cursor covers the parsing only and is gone before the selected list is filled.
        CWaitCursor wait;
        chdialog::recallcmd(text, mode);
        std::vector<char> copy(std::strlen(text) + 1);
        std::memcpy(copy.data(), text, copy.size());
        cparse p;
        p.set(copy.data());
        std::vector<char> value(kcmdmax);
        while (p.skip(" \t"), p.more()) {
            if (p.key("-codes")) {
                p.field(value.data(), kcmdmax);
                codes = value.data();
                if (qdesc::on) qdesc::append(" for the selected codes");
            } else if (p.key("-type")) {
                p.field(type);
            } else {
                p.step();
            }
        }
    }
    if (pasting && !codes.empty()) setsellist(codes.c_str(), "|", ",");
    const char* shown = typetext(type);
    // A type without a display text, or one not in the combo, leaves the combo's choice as it was.
    if (shown[0] && typecombo.GetSafeHwnd()) {
        const int at = typecombo.FindStringExact(-1, shown);
        if (at >= 0) {
            typecombo.SetCurSel(at);
            strncpyz(curtype, type);
        }
    }
    getdata();
    CString combo;
    if (typecombo.GetSafeHwnd() && typecombo.GetCurSel() >= 0)
        typecombo.GetLBText(typecombo.GetCurSel(), combo);
    querytype = combo;
    // Labels, columns and curtype are brought in line with the combo, even when the command named
    // no type.
    onquerytype(combo.GetString());
    return 0;
}

int ccpydlg::beginsetsel() {
    if (!commaster) return -1;
    if (cokey_ < 0) {
        const int ndx = commaster->findndx("cobkgk1");
        if (ndx < 0 || commaster->openndx(ndx) < 0) return -1;
        // Stored only once the index is open, so closeindexes never closes one that was not
        // opened.
        cokey_ = ndx;
    }
    return 0;
}

// Turns one code into a selected row, with the name in both name columns: "150" becomes
// "Acme~Acme~150". Text that is no number reads as 0, which companyname refuses, and the result is
// -2.
int ccpydlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    if (nfields < 1 || !fields || !fields[0]) return -2;
    const long code = std::strtol(fields[0], nullptr, 10);
    char name[krow] = "";
    if (!companyname(code, name, krow)) return -2;
    std::snprintf(text, static_cast<std::size_t>(size), "%s~%s~%ld", name, name, code);
    *id = code;
    *merge = 0;
    return 0;
}

int ccpydlg::endsetsel() {
    closeindexes();
    return 0;
}

// The import is cleared even without a window; the steps after the return need the controls.
int ccpydlg::clearall() noexcept {
    OnClearImport();
    chdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    OnPatternText();
    if (typecombo.GetSafeHwnd() && typecombo.GetCount() > 0) typecombo.SetCurSel(0);
    resetsearch();
    updateimport();
    if (hasctl(ksetname)) SetDlgItemText(ksetname, "");
    getdata();
    return 0;
}
