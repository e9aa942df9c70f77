// cdebtprcdlg: the "Debt Prices" query dialog and its factory entry.
#include "fingov/debtprcdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/cnamesrch.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "fingov/namepaste.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

// Builds a debt price command from two date boxes, an expression grid and a list of securities
// found by company name. setmasters loads the masters and looks up their index and column numbers,
// and openboth refuses to start a walk while a needed one is -1. The begin methods open the name
// or ISIN index together with the type index, the next and resolve methods turn the current debt
// record into a row through composerow, and the end methods close the indexes again. getoptions
// writes the selection as ISIN codes, and recallcmd reads such a command back into the controls.
trtc<cdebtprcdlg> regcdebtprcdlg(&rtcqd, cdebtprcdlg::ktitle);

BEGIN_MESSAGE_MAP(cdebtprcdlg, cfdialog)
    ON_BN_CLICKED(cqdialog::kand, &cdebtprcdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cdebtprcdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cdebtprcdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cdebtprcdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cdebtprcdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cdebtprcdlg::OnAddData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// getoptions writes the grid with this pair and recallcmd splits it with the same pair, so a
// change must reach both or older commands no longer read back.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// The list's header spec with the widths of columns 1-3 as percentages of
// its client width; count (and the limit when given) in column 1.
void header(clistctrl& list, int count, int limit, int p1, int p2, int p3) {
    if (!list.GetSafeHwnd()) return;
    CRect r;
    list.GetClientRect(&r);
    // Integer percentages, rounded down: a client width of 505 with 40, 30 and 30 gives 202, 151
    // and 151 pixels.
    const int w = r.Width();
    char spec[400];
    // A limit of 0 means that none is shown: 12 rows read "(12)" in the found list and "(12/1000)"
    // in the selected list.
    if (limit > 0)
        std::snprintf(spec, sizeof spec,
                      "|.|0.ISIN Codes..0|1.Company Names: (%d/%d)..%d|2.ISIN Codes..%d|3.Security Types..%d",
                      count, limit, w * p1 / 100, w * p2 / 100, w * p3 / 100);
    else
        std::snprintf(spec, sizeof spec,
                      "|.|0.ISIN Codes..0|1.Company Names: (%d)..%d|2.ISIN Codes..%d|3.Security Types..%d",
                      count, w * p1 / 100, w * p2 / 100, w * p3 / 100);
    list.setcolumns(spec);
    list.lockcolumn(0, 1);
}

void columns(clistctrl& list) {
    // The columns follow the field order of composerow. The ISIN code comes twice: column 0 has no
    // width and only carries it, column 2 shows it.
    list.insertcolumn(0, "ISIN Codes", 'l', 0, 0);
    list.insertcolumn(1, "Company Names: (0)", 'l', 200, 0);
    list.insertcolumn(2, "ISIN Codes", 'l', 120, 0);
    list.insertcolumn(3, "Security Types", 'l', 120, 0);
    list.lockcolumn(0, 1);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

cdebtprcdlg::cdebtprcdlg() : cfdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    cmdform = kcmdblank;
    cmdroom = kcmdmax + 1;  // a command of kcmdmax characters meets trigger's box
    setrefdatecheck(yrcheck_fqmn);
    setoutdatecheck(yocheck_fqmn);
}

cdebtprcdlg::~cdebtprcdlg() {
    // The windows are destroyed in the body, while the grid and combo members still exist; members
    // are destructed only after it. The grid goes before the dialog that holds it.
    if (exprgrid.GetSafeHwnd()) exprgrid.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

void cdebtprcdlg::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cdebtprcdlg::OnInitDialog() {
    cfdialog::OnInitDialog();
    tooltip.Activate(TRUE);
    if (tooltip.GetSafeHwnd()) {
        if (CWnd* w = GetDlgItem(kqueryon)) tooltip.AddTool(w, "Enter Reference year (dd/mm/yyyy, yyyymm)");
        if (CWnd* w = GetDlgItem(koutdates)) tooltip.AddTool(w, "Enter Output year (dd/mm/yyyy, yyyymm)");
    }
    // The same two default texts are set again in clearall; keep both places in step.
    if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    strncpyz(helpkey, "debtprcname");
    setmaxsel(kmaxsel);
    return TRUE;
}

void cdebtprcdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before setmasters has set up the
    // grid.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    // The grid is sent its own present client size, so it lays itself out again although nothing
    // here has moved it.
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}

// ---- masters and rows ---------------------------------------------------------------------------

void cdebtprcdlg::setmasters(const char* opt) {
    if (!opt || !*opt) {
        dlog("No master files were specified!");
    } else {
        // which is the position in this option list: 0 the type master, 1 the debt master, 2 the
        // grid. Reordering the names would send paths to the wrong branch.
        idlgcmd::readmasters(this, opt, {"-seccode", "-debtmast", "-macdebtprc"},
                             [this](int which, const char* path) {
                                 if (!path || !*path) return;
                                 if (which == 2) {
                                     exprgrid.loadprops(path);
                                     exprgrid.init(kexprgrid);
                                     exprgrid.loadfields(path, nullptr, kcolsep);
                                     return;
                                 }
                                 crecol::cmaster& m = which == 0 ? typemaster : debtmaster;
                                 m.reset(path);
                                 // A failed load sets every number below to -1, so numbers left
                                 // from an earlier load are not used on a master that has no data.
                                 const bool loaded = m.load() == 0;
                                 if (which == 0) {
                                     typendx = loaded ? m.findndx("mrseck1") : -1;
                                     typename_ = loaded ? m.findcol("sectype_name") : -1;
                                     typecode = loaded ? m.findcol("sectype_code") : -1;
                                 } else {
                                     // Two indexes serve two jobs: isinndx finds recalled codes,
                                     // namendx drives the searches, the full load and the paste in
                                     // company name order.
                                     isinndx = loaded ? m.findndx("nmwdmk1") : -1;
                                     namendx = loaded ? m.findndx("nmwdmk4") : -1;
                                     namecol = loaded ? m.findcol("nse_m_wcdm_coname") : -1;
                                     isincol = loaded ? m.findcol("nse_m_wcdm_isin_num") : -1;
                                     codecol = loaded ? m.findcol("nse_m_wcdm_sectype_code") : -1;
                                     cocodecol = loaded ? m.findcol("nse_m_wcdm_cocode") : -1;
                                 }
                             });
    }
    updatefoundcount();
    updateselcount();
}

// typename_ and cocodecol are not checked here: without the first, rows just get an empty type,
// and the second is tested by pastecompanies alone. Callers may pass an index number of -1, which
// is refused before anything opens.
int cdebtprcdlg::openboth(int ndx) {
    if (!debtmaster.isloaded() || !typemaster.isloaded() || ndx < 0 || typendx < 0 || namecol < 0 ||
        isincol < 0 || codecol < 0)
        return -1;
    if (debtmaster.openndx(ndx) < 0) return -1;
    // The debt index is already open here, so it is closed again to keep the result all or
    // nothing.
    if (typemaster.openndx(typendx) < 0) {
        debtmaster.closendx(ndx);
        return -1;
    }
    return 0;
}

// Takes the same index number that was given to openboth; negative numbers are skipped.
void cdebtprcdlg::closeboth(int ndx) {
    if (ndx >= 0) debtmaster.closendx(ndx);
    if (typendx >= 0) typemaster.closendx(typendx);
}

// Works on whatever record the debt master stands on, so the caller must have placed it with a
// find, first or next. Only the type master is moved, which leaves the caller's walk where it was.
// A bond might give "INE01~ABC LTD~INE01~Bond".
int cdebtprcdlg::composerow(char* text, int size) {
    if (!text || size <= 0 || namecol < 0 || isincol < 0 || codecol < 0) return -1;
    const char* isin = debtmaster.getstr(isincol);
    const char* name = debtmaster.getstr(namecol);
    const char* code = debtmaster.getstr(codecol);
    // A null column text becomes an empty string, because printing a null pointer with %s is
    // undefined; the row keeps its four fields.
    std::string isinv = isin ? isin : "", namev = name ? name : "";
    // A type the type master lacks gives an empty type name; the security
    // is still listed and the walk goes on.
    std::string type;
    if (code && typename_ >= 0 && typemaster.findeq(typendx, code) == 0)
        if (const char* t = typemaster.getstr(typename_)) type = t;
    std::snprintf(text, static_cast<std::size_t>(size), "%s~%s~%s~%s", isinv.c_str(), namev.c_str(),
                  isinv.c_str(), type.c_str());
    return 0;
}

// ---- the lists ----------------------------------------------------------------------------------

int cdebtprcdlg::initfoundlist() {
    columns(foundlist);
    return 0;
}

int cdebtprcdlg::initsellist() {
    columns(sellist);
    return 0;
}

int cdebtprcdlg::onseladded() {
    // The same security can be added twice, for instance from a search and then from a paste, and
    // getoptions takes its codes from the rows of this list.
    const int rc = dellistdups(&sellist, 0);
    if (sellist.GetSafeHwnd()) sellist.Invalidate();
    return rc;
}

int cdebtprcdlg::updatefoundcount() {
    // The limit of 0 leaves out the maximum, and the widths add up to 90 percent here against 100
    // in the selected list.
    header(foundlist, foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0, 0, 40, 30, 20);
    return 0;
}

int cdebtprcdlg::updateselcount() {
    header(sellist, sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0, kmaxsel, 40, 30, 30);
    return 0;
}

int cdebtprcdlg::getsearchcol(int* column) {
    if (column) *column = 0;
    return 0;
}

// Recall looks codes up by ISIN, so this opens isinndx, not the name index; endsetsel must close
// the same one.
int cdebtprcdlg::beginsetsel() { return openboth(isinndx); }

// id and merge are set before the first return, so the caller has defined values for skipped codes
// too; neither pointer may be null. Only the first field, the ISIN code, is used, and the rest of
// the row is read afresh from the masters.
int cdebtprcdlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    if (nfields < 1 || !fields || !fields[0] || !fields[0][0]) return -2;
    // A code the debt master no longer holds is skipped: the codes after
    // it still come back.
    if (debtmaster.findeq(isinndx, static_cast<const char*>(fields[0])) != 0) return -2;
    return composerow(text, size);
}

int cdebtprcdlg::endsetsel() {
    closeboth(isinndx);
    return 0;
}

// ---- the walks ----------------------------------------------------------------------------------

int cdebtprcdlg::beginfullload(int* start, int* end, char* msg, int msize) {
    // beginembsearch writes its own search message, so it gets a scratch buffer, and the caller's
    // msg is filled only when the start succeeded.
    char m[kname] = "";
    const int rc = beginembsearch(m, kname, "", start, end);
    if (rc == 0 && msg && msize > 0) strncpyz(msg, "Loading...", msize);
    return rc;
}

int cdebtprcdlg::nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) {
    *id = 0;
    *merge = 0;
    if (atend_ || index >= total_) return -1;
    // beginembsearch already stands on the first record, so index 0 must not move or that record
    // would be lost. With 3 records, indexes 0 to 2 give rows and index 3 ends the load.
    if (index > 0 && debtmaster.next(namendx) != 0) return -1;
    if (msg && msize > 0) msg[0] = 0;
    return composerow(text, tsize);
}

int cdebtprcdlg::endfullload() { return endembsearch(); }

int cdebtprcdlg::beginsearch(const char* pattern) {
    first_ = 1;
    if (openboth(namendx) != 0) return -1;
    char text[kname] = "";
    strncpyz(text, pattern ? pattern : "");
    // The last character of the pattern is cut before the lookup: "TATA*" becomes "TATA", and
    // findge lands on the first name not below it. nextsearch still matches against the full
    // pattern.
    if (const std::size_t n = std::strlen(text)) text[n - 1] = 0;
    return debtmaster.findge(namendx, static_cast<const char*>(text)) == 0 ? 0 : -1;
}

int cdebtprcdlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    if (namendx < 0 || namecol < 0) return -1;
    // The first call tests the record beginsearch found; later calls step on first. first_ is
    // cleared only after a match.
    if (!first_ && debtmaster.next(namendx) != 0) return -1;
    const char* name = debtmaster.getstr(namecol);
    // The first name that does not match ends the search, since the walk runs in name order and
    // names with the same beginning lie together. For "TATA*", TATA MOTORS and TATA STEEL are
    // returned and TCS stops it.
    if (!name || !strmatch(name, pattern, 1, -1)) return -1;
    first_ = 0;
    return composerow(text, size);
}

int cdebtprcdlg::endsearch() {
    if (namendx < 0 || typendx < 0) return -1;
    closeboth(namendx);
    return 0;
}

int cdebtprcdlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    if (openboth(namendx) != 0) return -1;
    // An empty master still counts as a successful start; atend_ then makes the first next call
    // return -1. The pattern goes unused here because nextembsearch does the matching.
    atend_ = debtmaster.first(namendx) != 0 ? 1 : 0;
    total_ = debtmaster.datasize();
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) strncpyz(msg, "Searching Company Names...", msize);
    return 0;
}

int cdebtprcdlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                               int matches, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    if (atend_ || namecol < 0) return -1;
    if (steps > 0 && debtmaster.next(namendx) != 0) return -1;
    const char* name = debtmaster.getstr(namecol);
    // A name that does not match gives -2 and the walk goes on, unlike in nextsearch, because the
    // matches of an embedded pattern can lie anywhere in name order. -1 ends the walk.
    const int rc = name && strmatch(name, pattern, 1, -1) ? composerow(text, tsize) : -2;
    // matches does not yet include this record, so a hit adds one: 4 earlier hits and a match now
    // show "Found: 5".
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize),
                      "Searching Company %d out of %ld Company (Found: %d)", steps, total_,
                      matches + (rc == 0 ? 1 : 0));
    return rc;
}

int cdebtprcdlg::endembsearch() {
    closeboth(namendx);
    return 0;
}

// ---- menu 390 -----------------------------------------------------------------------------------

int cdebtprcdlg::pastecompanies() {
    std::string clip;
    namepaste::cliptext(&clip);
    // Stays -1 when the clipboard gave no text or the masters could not be opened; 0 means the
    // lookup ran but no name was added.
    int added = -1;
    if (!clip.empty() && cocodecol >= 0 && openboth(namendx) == 0) {
        added = 0;
        for (const char* at = clip.c_str(); *at;) {
            const std::size_t len = std::strcspn(at, "|\n");
            char piece[kname] = "";
            // An overlong name is cut to kname - 1 characters, and the zeroed array keeps it
            // terminated. at still moves by the full length, so the tail is not read as another
            // name.
            std::memcpy(piece, at, len < kname - 1 ? len : kname - 1);
            at += len;
            if (*at) ++at;
            // Lines split at the newline keep their carriage return: "Infosys\r\n" arrives here as
            // "Infosys\r" and is cut to "Infosys".
            piece[std::strcspn(piece, "\r\n")] = 0;
            strtrimlr(piece, piece, " \t");
            if (!piece[0]) continue;
            for (char* c = piece; *c; ++c) *c = static_cast<char>(tu::toupper(*c));
            if (debtmaster.findge(namendx, static_cast<const char*>(piece)) != 0) continue;
            const char* name = debtmaster.getstr(namecol);
            // findge may land on a later name: "TATA" can find "TATA MOTORS". Only a name equal to
            // the whole piece, ignoring case, is accepted.
            if (!name || !strieq(name, piece)) continue;
            char row[krow];
            if (composerow(row, krow) == 0 && addentity(foundlist, 0, row, 0) >= 0) ++added;
        }
        closeboth(namendx);
        updatefoundcount();
    }
    // This looks at the list, not at added, so the add buttons also come on when the paste found
    // nothing but older rows remain.
    if (foundlist.GetSafeHwnd() && foundlist.GetItemCount() > 0)
        for (int id : {kaddsel, kaddall})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
    return added;
}

void cdebtprcdlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

BOOL cdebtprcdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp and a zero high word mark a menu choice; control notifications carry a window
    // handle in lp, and accelerators have 1 in the high word.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (LOWORD(wp)) {
        case cnamesrch::kpaste: pastecompanies(); return TRUE;
        case cnamesrch::kclear:
            if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
            // With no rows left there is nothing to add; pastecompanies turns the same two buttons
            // on again.
            for (int id : {kaddsel, kaddall})
                if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
            updatefoundcount();
            return TRUE;
        case cnamesrch::kcopy: copysel(&foundlist, 1); return TRUE;
        default: break;
        }
    }
    return cfdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int cdebtprcdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    idlgcmd::appender out(buf, size);
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.put(dateopts::refoption(dates) + " ") || !out.put(dateopts::outoption(dates) + " ")) return -1;
    // One buffer serves the expressions and then the ISIN codes, so exprlist must be put before
    // getsellist refills it.
    std::vector<char> list(kcmdmax);
    if (exprgrid.getcmd(list.data(), kcmdmax, krowsep, kcolsep, 1) != 0) return -1;
    if (!out.put("exprlist", list.data())) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!out.put("awstmpl", spec)) return -1;
    // Thirty characters to spare here.
    if (out.length() + 30 >= size || !out.put("repeatcompinaws", std::to_string(getrepeatcomp()).c_str()))
        return -1;
    list[0] = 0;
    // Column 2 holds the ISIN code, and the two separators must be those recallcmd passes to
    // setsellist.
    if (getsellist(list.data(), kcmdmax, "2", "|", ",") != 0) return -1;
    if (!out.put("isincode", list.data())) return -1;
    return idlgcmd::putcommon(this, out, "ac") ? 0 : -1;
}

int cdebtprcdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // Without "All Companies" or the code "n" this passes at once, and neither the checks below
    // nor those of cfdialog run.
    if (!all && !(code && strieq(code, "n"))) return 0;
    if (exprgrid.GetSafeHwnd() && exprgrid.validate(nullptr, 1) != 0) return -1;
    const int n = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    // An empty selection is accepted as long as the grid has a range to select by.
    if (n == 0 && (!exprgrid.GetSafeHwnd() || exprgrid.rangestate() == 0)) {
        AfxMessageBox(knothing, MB_ICONEXCLAMATION);
        return -1;
    }
    // Exactly 1000 securities pass; 1001 are refused.
    if (n > kmaxsel) {
        AfxMessageBox(ktoomany);
        return -1;
    }
    return cfdialog::validate(code);
}

// ---- recall, reset, history ---------------------------------------------------------------------

int cdebtprcdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    // Clearing comes first so that options the command does not name fall back to their defaults
    // and do not keep old values.
    clearall();
    CWaitCursor wait;
    cfdialog::recallcmd(text, mode);
    std::string codes;
    const std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    std::vector<char> value(kcmdmax);
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, &outdate)) continue;
        if (p.keyfield("-isincode", value.data(), kcmdmax)) {
            // Copied out because value is reused by the next option that is read.
            codes = value.data();
        } else if (p.keyfield("-exprlist", value.data(), kcmdmax)) {
            if (exprgrid.GetSafeHwnd()) {
                exprgrid.clearfrom(1);
                exprgrid.setsel(value.data(), krowsep, kcolsep, 1);
            }
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            // An option not handled here must still be stepped over, or the loop would stay on it
            // forever.
            p.step();
        }
    }
    // Runs once the whole command has been parsed; the codes are turned into rows through
    // resolvesetsel. An empty list leaves the selection cleared.
    if (!codes.empty()) setsellist(codes.c_str(), "|", ",");
    return 0;
}

int cdebtprcdlg::clearall() noexcept {
    // The controls are reset only while the dialog has a window; the base clear runs either way.
    if (GetSafeHwnd()) {
        if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
        if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
        if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
        if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    }
    return cfdialog::clearall();
}

int cdebtprcdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
