// cinvstdlg: the "Schedule of Investments" query dialog and its factory
// entry.
#include "groupq/invstdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "qkit/cnamesrch.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "qkit/selcmds.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/entlist.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

trtc<cinvstdlg> regcinvstdlg(&rtcqd, "Schedule of Investments");

namespace {
constexpr char ktypecaption[] = "|.|0.Selected Security Type(s): (%d)..%d";
}

// Filled by position, so the values must keep the order of the members of centpicker::conf. Only
// the tree and the types list are given control ids at the front, and one caption format serves
// three slots.
const centpicker::conf cinvstdlg::kpicker = {
    ktree,
    0,
    ktypes,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    "",
    "",
    "Selected Security Type(s): (0)",
    ktypecaption,
    ktypecaption,
    ktypecaption,
    "000000000000000000000000000000",
    169,
    168,
    223,
    kmaxcodes,
};

BEGIN_MESSAGE_MAP(cinvstdlg, cfdialog)
    ON_BN_CLICKED(cqdialog::kand, &cinvstdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cinvstdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cinvstdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cinvstdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cinvstdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cinvstdlg::OnAddData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Size in characters of the work buffers for type codes, expressions and companies. They are
// vectors, which keeps buffers of this size off the stack.
constexpr int klist = 20000;
constexpr int kexprlist = 2000;
constexpr char kseccode[] = "-seccode";
constexpr char kformat[] = "2|2|2|2|2|2|2|2|2|2";

// The move buttons' icons in place of the base's.
constexpr int kicons[][2] = {
    {cfdialog::kaddsel, 425}, {cfdialog::kaddall, 424}, {cfdialog::kremsel, 429}, {cfdialog::kremall, 3578}};

}  // namespace

cinvstdlg::cinvstdlg() : cfdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    cmdform = kcmdblank;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

// The window has to go while this class's members still exist. Left to a base destructor, its
// messages would arrive after the picker is gone, and virtual calls would no longer reach this
// class.
cinvstdlg::~cinvstdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

void cinvstdlg::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    picker.bind(dx);
    exchangedates(dx, &refdate, &outdate);
}

// The base call comes first because MFC's dialog initialisation runs DoDataExchange, which binds
// the picker's controls that setup works on.
BOOL cinvstdlg::OnInitDialog() {
    cfdialog::OnInitDialog();
    picker.setup();
    // Set after the base's initialisation so that these icons are the ones that stay. An id absent
    // from the template is skipped; one that is present must be a button, as the cast is
    // unchecked.
    for (const auto& b : kicons)
        if (auto* button = static_cast<CButton*>(GetDlgItem(b[0]))) button->SetIcon(AfxLoadIconRes(b[1]));
    tooltip.Activate(TRUE);
    if (CWnd* w = GetDlgItem(kqueryon)) tooltip.AddTool(w, "Enter Reference year (dd/mm/yyyy, yyyymm)");
    if (CWnd* w = GetDlgItem(koutdates)) tooltip.AddTool(w, "Enter Output year (dd/mm/yyyy, yyyymm)");
    // These two defaults are repeated in clearall; a change here has to be made there too.
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    strncpyz(cmdname, kverb);
    strncpyz(helpkey, "invstname");
    setmaxsel(kmaxsel);
    return TRUE;
}

// Three independent steps, one for each option. A return inside a lambda leaves only that lambda,
// so a company master that fails to load does not keep the expression grid from being loaded.
void cinvstdlg::setmasters(const char* opt) {
    // An empty path keeps the manager the picker already has; any other path replaces it.
    groupq::eachmaster(*this, opt, kseccode, [this](const char* path) {
        if (path[0])
            picker.setmanager(
                std::make_unique<ctlmngr>(path, "mrseck1", "sectype_code", kformat, "sectype_name", nullptr));
    });
    groupq::eachmaster(*this, opt, "-invst", [this](const char* path) {
        // All four go to -1 before anything can fail. The scans and searches below test for
        // negative values before they use the master, so a failed load makes them refuse instead
        // of reading through columns of an earlier master.
        codendx = namendx = namecol = codecol = -1;
        if (!path[0]) return;
        master.reset(path);
        if (!master.getpath()[0] || master.load() != 0) return;
        codendx = master.findndx("mricink1");
        namendx = master.findndx("mricink2");
        namecol = master.findcol("mr_invest_entity_name");
        codecol = master.findcol("mr_invest_entity_cocode");
    });
    groupq::eachmaster(*this, opt, "-macinvst",
                       [this](const char* path) { groupq::loadexprgrid(exprgrid, kexprgrid, path); });
}

// The base loads first and its failure is returned unchanged, before the tree or the captions are
// touched. After that a missing manager or window only skips its own step, and the answer is 0.
int cinvstdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    // The column is inserted only into a list that has none, so a second load does not add another
    // one.
    if (picker.selected.GetSafeHwnd() && picker.selected.getcolumncount() == 0)
        picker.selected.insertcolumn(0, kpicker.firstcaption, 'l', 400, 0);
    picker.treelevel = 0;
    if (picker.manager() && picker.tree.GetSafeHwnd()) picker.manager()->filltree(&picker.tree, 0);
    // With this style the tree control sends no TVN_BEGINDRAG notifications.
    if (picker.tree.GetSafeHwnd()) picker.tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    updatefoundcount();
    updateselcount();
    return 0;
}

void cinvstdlg::OnSize(UINT type, int cx, int cy) {
    cfdialog::OnSize(type, cx, cy);
    groupq::fitexprgrid(exprgrid);
}

// ---- the security types -------------------------------------------------------------------------

void cinvstdlg::typecaption() { picker.caption(ktypecaption); }

// Builds a list such as "01|02*", where the star stands after a wholly marked subtree. Answers 0,
// -2 for more than kmaxcodes entries, or -1 when the list does not fit; on both failures a given
// buffer holds an empty string.
int cinvstdlg::typecodes(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    // The walk counts every entry it needs, writing only those that fit
    // the table.
    const int n = picker.recordrange();
    // This test must come before the loop. The walk may count more entries than it stored, and the
    // loop indexes items and whole up to n.
    if (n > kmaxcodes) return -2;
    std::string out;
    char code[centpicker::kcodesize];
    int widths[ctlmngr::klevels] = {};
    // The level widths are read once and used for every code below; without a manager they are all
    // 0.
    for (int i = 0; i < ctlmngr::klevels; ++i)
        widths[i] = picker.manager() ? picker.manager()->getwidth(i) : 0;
    for (int i = 0; i < n; ++i) {
        if (i) out += '|';
        out += picker.itemcode(code, sizeof code, picker.items[static_cast<std::size_t>(i)], widths, -1, 0);
        if (picker.whole[static_cast<std::size_t>(i)]) out += '*';
    }
    // The equal case is refused to leave room for the terminating zero: a buffer of 20000 takes at
    // most 19999 characters.
    if (!buf || static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

// An empty list returns early and leaves the present marks alone. Any other list replaces them,
// since everything is unmarked before the codes are applied.
int cinvstdlg::selectcodes(const char* codes) {
    if (!codes || !*codes) return 0;
    if (picker.manager() && picker.tree.GetSafeHwnd())
        picker.manager()->unmarkall(&picker.tree, nullptr, &picker.markstate);
    // At most 200 codes within the first 2000 characters.
    const std::string within(codes, strnlen(codes, ktypetext - 1));
    // The codes that survive the cap are joined again with "|", because the picker takes one text
    // and not a vector.
    std::string kept;
    for (const auto& c : groupq::splitlist(within.c_str(), '|', krecallcodes))
        kept += (kept.empty() ? "" : "|") + c;
    picker.selectcodes(kept.c_str());
    typecaption();
    return 0;
}

// Answers 0 when searchtree finds the text. An empty box gives -1 silently; a text that is too
// long or not found gives -1 after a message.
int cinvstdlg::searchtypes() {
    char text[ktypetext] = "";
    GetDlgItemText(ktypeedit, text, static_cast<int>(sizeof text));
    if (!text[0]) return -1;
    if (static_cast<int>(std::strlen(text)) > centpicker::ksearchmax) {
        AfxMessageBox(centpicker::ktoolong);
        return -1;
    }
    {
        // The block ends the wait cursor before the message box below appears.
        CWaitCursor wait;
        if (picker.tree.GetSafeHwnd() && searchtree(&picker.tree, text, 0)) return 0;
    }
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(centpicker::knotfound);
    if (CWnd* edit = GetDlgItem(ktypeedit)) edit->SetFocus();
    return -1;
}

// Tells OnCommand whether the id was a tree command: 1 consumes it, 0 lets it go on to the base
// class. The cases handled here come before picker.runcommand, so for these ids the picker's own
// handling is not reached.
int cinvstdlg::typecommand(UINT id) {
    ctlmngr* m = picker.manager();
    ctreectrl& tree = picker.tree;
    if (id == ID_SEL_SIBLINGS) {  // "Select All Siblings", wherever the click was
        if (HTREEITEM item = tree.GetSelectedItem(); m && item) {
            CWaitCursor wait;
            m->marksiblings(item, &tree, nullptr, 1, "");
        }
        typecaption();
        return 1;
    }
    if (id == ID_SEL_UNSELECTALL) {  // "&Unselect All", always
        if (m && tree.GetSafeHwnd()) m->unmarkall(&tree, nullptr, &picker.markstate);
        typecaption();
        return 1;
    }
    if (id >= selcmds::kexpandfirst && id <= selcmds::kexpandlast) {
        // The level is the id's place in the range, so the first command gives 0. Place 5 means
        // the whole tree and is passed as kexpandall, while treelevel keeps the plain 5.
        const int level = static_cast<int>(id - selcmds::kexpandfirst);
        picker.treelevel = level;
        if (tree.GetSafeHwnd()) {
            selcmds::holddraw hold(&tree);
            tree.expandtolevel(level == 5 ? kexpandall : level);
        }
        // The repaint is asked for after the block above has ended and released its hold on the
        // tree's drawing.
        if (tree.GetSafeHwnd()) tree.Invalidate();
        return 1;
    }
    // The caption is rebuilt after each command the picker accepts, since it may have changed the
    // number of marked types.
    if (picker.runcommand(id)) {
        typecaption();
        return 1;
    }
    return 0;
}

// ---- the lists ----------------------------------------------------------------------------------

int cinvstdlg::initfoundlist() {
    // The second column has width 0: it keeps each company's code in the row without showing it.
    // Rows from rowtext supply both columns as "name~code".
    foundlist.insertcolumn(0, "Companies Invested In:", 'l', 100, 0);
    foundlist.insertcolumn(1, "Company Codes", 'l', 0, 0);
    return 0;
}

int cinvstdlg::initsellist() {
    sellist.insertcolumn(0, "Selected Companies Invested In:", 'l', 100, 0);
    sellist.insertcolumn(1, "Company Codes", 'l', 0, 0);
    return 0;
}

// The count is part of the column caption, so this has to run after each change of the rows. With
// 12 rows and a client width of 300 the first column reads "Companies Invested In: 12" at width
// 300, and the code column stays at 0.
int cinvstdlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    CRect r;
    foundlist.GetClientRect(&r);
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Companies Invested In: %d..%d|1.Company Codes..0",
                  foundlist.GetItemCount(), r.Width());
    foundlist.setcolumns(spec);
    foundlist.Invalidate();
    return 0;
}

// Works as updatefoundcount does, but shows the count against the limit kmaxsel and so must follow
// changes of the selected rows.
int cinvstdlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    CRect r;
    sellist.GetClientRect(&r);
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Selected Companies Invested In: (%d/%d)..%d|1.Company Codes..0",
                  sellist.GetItemCount(), kmaxsel, r.Width());
    sellist.setcolumns(spec);
    sellist.Invalidate();
    return 0;
}

int cinvstdlg::onseladded() { return dellistdups(&sellist, 0); }

// Reads the master's current record, so the caller must have positioned it first. Gives
// "Name~1234"; a null name leaves the part before "~" empty, and a text longer than size is cut.
void cinvstdlg::rowtext(char* text, int size) {
    const char* name = master.getstr(namecol);
    std::snprintf(text, static_cast<std::size_t>(size), "%s~%ld", name ? name : "", master.getsl(codecol));
}

// ---- recall of companies ------------------------------------------------------------------------

int cinvstdlg::beginsetsel() {
    // A "*" in an earlier recall must not end this one, so the flag is reset even when the index
    // cannot be opened.
    allrow_ = 0;
    if (codendx < 0 || master.openndx(codendx) < 0) return -1;
    scanning_ = codendx;
    master.first(codendx);
    return 0;
}

// Turns one recalled entry into a row. 0 means text is filled, -2 that the entry names no company
// in the master, and -1 that the all row was already given, after which nothing more is accepted.
int cinvstdlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    if (allrow_) return -1;
    *id = 0;
    *merge = 0;
    if (nfields < 1 || !fields || !fields[0]) return -2;
    if (streq(fields[0], "*")) {
        std::snprintf(text, static_cast<std::size_t>(size), "%s~*", kallrow);
        allrow_ = 1;
        return 0;
    }
    if (codendx < 0 || namecol < 0 || codecol < 0) return -2;
    char* end = nullptr;
    const long code = std::strtol(fields[0], &end, 10);
    // An unchanged end pointer means there was no number at all. Characters after the digits are
    // ignored, so "123x" is looked up as 123.
    if (end == fields[0] || master.find(codendx, code) != 0) return -2;
    rowtext(text, size);
    *id = code;
    return 0;
}

int cinvstdlg::endsetsel() {
    // scanning_ names the index the begin step opened. Setting it to -1 afterwards makes a second
    // call harmless and a call without a begin do nothing.
    if (scanning_ >= 0) master.closendx(scanning_);
    scanning_ = -1;
    return 0;
}

// ---- the full load ------------------------------------------------------------------------------

int cinvstdlg::beginfullload(int* start, int* end, char* msg, int msize) {
    // Opens the code index and places the master on its first record; the index stays open across
    // the nextfullload calls until endfullload. The range runs from 0 to the number of records.
    if (codendx < 0 || namecol < 0 || codecol < 0 || master.openndx(codendx) < 0) return -1;
    scanning_ = codendx;
    master.first(codendx);
    *start = 0;
    *end = master.datasize();
    if (msg && msize > 0) strncpyz(msg, "Loading Invested in Companies", msize);
    return 0;
}

int cinvstdlg::nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) {
    // Index 0 uses the record that beginfullload placed, so the master moves on only from index 1.
    // Testing the size first ends the load of an empty master before any record is read.
    if (index >= master.datasize() || (index > 0 && master.next(codendx) != 0)) return -1;
    *id = 0;
    *merge = 0;
    rowtext(text, tsize);
    // The index counts from 0 and the message from 1, so the first row reports 1.
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize),
                      "Loading Invested in Companies %ld out of %ld Companies", static_cast<long>(index) + 1,
                      static_cast<long>(master.datasize()));
    return 0;
}

int cinvstdlg::endfullload() {
    if (scanning_ >= 0) master.closendx(scanning_);
    scanning_ = -1;
    return 0;
}

int cinvstdlg::getsearchcol(int* column) {
    if (column) *column = 0;
    return 0;
}

int cinvstdlg::endfind() { return 0; }

// ---- the searches -------------------------------------------------------------------------------

int cinvstdlg::beginsearch(const char* pattern) {
    // Tells nextsearch that findge has already placed the master on the first candidate, which
    // would be lost if it moved on at once.
    firststep = 1;
    if (namendx < 0 || namecol < 0 || codecol < 0 || master.openndx(namendx) < 0) return -1;
    char text[ktextsize] = "";
    strncpyz(text, pattern ? pattern : "");
    // The last character is dropped, as the pattern is taken to end in a wildcard: "AB*" becomes
    // "AB". findge then lands on the first name not below "AB".
    if (const std::size_t n = std::strlen(text); n > 0) text[n - 1] = 0;
    if (master.findge(namendx, static_cast<const char*>(text)) != 0) {
        // The search does not start, so the index opened above is closed before the failure is
        // returned.
        master.closendx(namendx);
        return -1;
    }
    return 0;
}

int cinvstdlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    // The pattern "**" gives one row that stands for all companies; the second call finds
    // firststep cleared and ends the search.
    if (pattern && streq(pattern, "**")) {
        if (!firststep) return -1;
        std::snprintf(text, static_cast<std::size_t>(size), "%s~*", kallrow);
        firststep = 0;
        return 0;
    }
    if (!firststep && master.next(namendx) != 0) return -1;
    const char* name = master.getstr(namecol);
    // The index is in name order and the names sharing a prefix lie together, so the first name
    // that does not match ends the search. nextembsearch has to go on past such names.
    if (!name || !strmatch(name, pattern, 1, -1)) return -1;
    rowtext(text, size);
    firststep = 0;
    return 0;
}

int cinvstdlg::endsearch() {
    if (namendx >= 0) master.closendx(namendx);
    return 0;
}

// An embedded search can match anywhere in a name, so the scan starts at the first record of the
// name index and not at a found position. scanning_ is set before that first step so that
// endembsearch can close the index even if the step fails.
int cinvstdlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    if (namendx < 0 || namecol < 0 || codecol < 0 || master.openndx(namendx) < 0) return -1;
    scanning_ = namendx;
    if (master.first(namendx) != 0) return -1;
    *start = 0;
    *end = master.datasize();
    if (msg && msize > 0) strncpyz(msg, "Searching Companies Invested In", msize);
    return 0;
}

int cinvstdlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                             int matches, long* id, int* merge) {
    // Step 0 examines the record beginembsearch placed; later steps move first. -1 ends the scan,
    // while -2 means only that this name does not match.
    if (steps > 0 && master.next(namendx) != 0) return -1;
    *id = 0;
    *merge = 0;
    const char* name = master.getstr(namecol);
    const int rc = name && strmatch(name, pattern, 1, -1) ? 0 : -2;
    if (rc == 0) rowtext(text, tsize);
    // matches holds the hits before this record, so a hit here is added: with 4 earlier ones the
    // message shows 5.
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize),
                      "Searching Company %ld out of %ld Company (Found: %ld)", static_cast<long>(steps) + 1,
                      static_cast<long>(master.datasize()), static_cast<long>(matches) + (rc == 0 ? 1 : 0));
    return rc;
}

int cinvstdlg::endembsearch() {
    if (scanning_ >= 0) master.closendx(scanning_);
    scanning_ = -1;
    return 0;
}

// ---- menu 390 -----------------------------------------------------------------------------------

void cinvstdlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

// Looks up each name of a text split at "|" and line ends, and answers the number found, or -1
// when the master cannot be searched. rows may be null, in which case the names are only counted.
int cinvstdlg::matchnames(crecol::cmaster& m, int ndx, int namecol, int codecol, const std::string& text,
                          std::vector<std::string>* rows) {
    if (ndx < 0 || namecol < 0 || codecol < 0 || m.openndx(ndx) < 0) return -1;
    int added = 0;
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("|\n", at);
        if (end == std::string::npos) end = text.size();
        const std::size_t len = end - at;
        const std::size_t from = at;
        // The position moves on before any continue, so a skipped piece cannot stall the loop.
        // After the last piece it is one past the end of the text, which ends the loop.
        at = end + 1;
        // A longer piece is no name of the master.
        if (len > static_cast<std::size_t>(kpiece)) continue;
        piece.assign(text, from, len);
        // Lines ending in CR LF are split at the LF, so the CR is still on the piece and is cut
        // here.
        if (const std::size_t eol = piece.find('\r'); eol != std::string::npos) piece.resize(eol);
        const std::size_t first = piece.find_first_not_of(" \t");
        // A blank piece is dropped here; findge with an empty text could otherwise stop at some
        // unrelated name.
        if (first == std::string::npos) continue;
        piece = piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
        for (char& c : piece) c = static_cast<char>(tu::toupper(static_cast<unsigned char>(c)));
        if (m.findge(ndx, piece.c_str()) != 0) continue;
        const char* name = m.getstr(namecol);
        // findge stops at the first name not below the piece, so "ABC" may land on "ABCD". Only a
        // whole match counts, with case ignored.
        if (!name || !strieq(name, piece.c_str())) continue;
        char row[cfdialog::krow + 40];
        std::snprintf(row, sizeof row, "|~|0||%s~%d", name, m.getsi(codecol));
        if (rows) rows->emplace_back(row);
        ++added;
    }
    m.closendx(ndx);
    return added;
}

// Answers the number of rows added, 0 when there is no text or no usable master, and -1 after the
// message for a text that is too long. Names that are not found are left out silently.
int cinvstdlg::pastenames() {
    std::string text;
    if (!groupq::clipboardtext(&text) || text.empty()) return 0;
    // Text must stay more than 200 characters below kpastemax: a length of kpastemax - 200 is
    // refused, one less is taken.
    if (text.size() + 200 >= static_cast<std::size_t>(kpastemax)) {
        AfxMessageBox(cnamesrch::kpastetoolong);
        return -1;
    }
    std::vector<std::string> rows;
    if (matchnames(master, namendx, namecol, codecol, text, &rows) < 0) return 0;
    for (const auto& r : rows) foundlist.addrow(r.c_str(), 0, -1, -2);
    return static_cast<int>(rows.size());
}

// ---- routing ------------------------------------------------------------------------------------

BOOL cinvstdlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    const UINT code = lp == 0 ? 0 : HIWORD(wp);
    if (code == BN_CLICKED && id == static_cast<UINT>(ktypesearch)) {
        searchtypes();
        return TRUE;
    }
    // A zero lp with a zero high word is a menu command. Accelerators carry 1 there and controls
    // pass their window in lp, so neither enters this switch.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (id) {
        case cnamesrch::kpaste: {
            CWaitCursor wait;
            pastenames();
            updatefoundcount();
            // The move buttons are enabled only when the list has rows; a paste that finds nothing
            // leaves an empty list's buttons as they were.
            if (foundlist.GetItemCount() > 0)
                for (int b : {kaddsel, kaddall})
                    if (CWnd* w = GetDlgItem(b)) w->EnableWindow(TRUE);
            return TRUE;
        }
        case cnamesrch::kclear:
            foundlist.DeleteAllItems();
            // With the list emptied there is nothing left to move, so both buttons are disabled
            // until rows arrive again.
            for (int b : {kaddsel, kaddall})
                if (CWnd* w = GetDlgItem(b)) w->EnableWindow(FALSE);
            updatefoundcount();
            return TRUE;
        case cnamesrch::kcopy: copysel(&foundlist, 1); return TRUE;
        default:
            // Ids that are none of the found list's own commands are offered to the type tree;
            // what it declines goes on to the base class.
            if (typecommand(id)) return TRUE;
            break;
        }
    }
    return cfdialog::OnCommand(wp, lp);
}

BOOL cinvstdlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    const auto* nm = reinterpret_cast<NMHDR*>(lp);
    // No keyboard marks in the tree and no following of the types list.
    const bool skip = nm && ((static_cast<int>(nm->idFrom) == ktree && nm->code == TVN_KEYDOWN) ||
                             (static_cast<int>(nm->idFrom) == ktypes &&
                              (nm->code == NM_CLICK || nm->code == NM_SETFOCUS || nm->code == LVN_KEYDOWN)));
    // A skipped notification bypasses the picker but still reaches the base class below.
    if (!skip && picker.onnotify(reinterpret_cast<NMHDR*>(lp), result)) {
        // A double click in the types list can change the marks, so the caption is counted again.
        if (nm && static_cast<int>(nm->idFrom) == ktypes && nm->code == NM_DBLCLK) typecaption();
        return TRUE;
    }
    return cfdialog::OnNotify(wp, lp, result);
}

// ---- the command --------------------------------------------------------------------------------

int cinvstdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    idlgcmd::appender out(buf, size);
    std::vector<char> text(klist);
    if (const int rc = typecodes(text.data(), klist); rc != 0) return rc;
    // The value replaces "%s" as plain text, so percent signs in it do no harm and its length is
    // not bound by a format buffer. Each format must contain "%s", because replace throws when it
    // is missing.
    auto put = [&out](const char* format, const char* value) {
        std::string part = format;
        part.replace(part.find("%s"), 2, value);
        return out.putroom(part.c_str(), static_cast<int>(std::strlen(value)));
    };
    if (!put(" -type{%s}", text.data())) return -1;
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.putroom((dateopts::refoption(dates) + " ").c_str(), static_cast<int>(std::strlen(dates.ref))) ||
        !out.putroom((dateopts::outoption(dates) + " ").c_str(), static_cast<int>(std::strlen(dates.out))))
        return -1;
    if (exprgrid.GetSafeHwnd() && exprgrid.gettext(text.data(), klist, "@", "|", 1) != 0) return -1;
    // text still holds the type codes at this point. Without a grid it must be emptied, or those
    // codes would be written as the expression list.
    if (!exprgrid.GetSafeHwnd()) text[0] = 0;
    if (!put(" -exprlist{%s}", text.data())) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!put(" -awstmpl{%s}", spec)) return -1;
    // The option is always written as 0 or 1; any positive setting becomes 1.
    const std::string repeat = " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (!out.putroom(repeat.c_str(), 10)) return -1;
    if (getsellist(text.data(), klist, "1", "|", ",") != 0 || !put(" -invscos{%s}", text.data())) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ace") != 0 || !out.putroom(common, 0)) return -1;
    return 0;
}

int cinvstdlg::validate(const char* code) {
    const int companies = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // Something must be chosen only when the all box is checked or the code is "n". One marked
    // type or one selected company is enough.
    if (all || (code && streq(code, "n"))) {
        std::vector<char> codes(klist);
        if (typecodes(codes.data(), klist) == -2) {
            showqueryerr(14, 0, "security type");
            return -1;
        }
        if (!codes[0] && companies == 0) {
            showqueryerr(13, 0, "company");
            return -1;
        }
    }
    // This limit holds for each code, not just in the case above; exactly kmaxsel companies still
    // pass.
    if (companies > kmaxsel) {
        showqueryerr(14, 0, "company");
        return -1;
    }
    return cfdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

int cinvstdlg::recallcmd(const char* text, int mode) {
    // Everything is cleared first, so an option missing from the text ends at its default and not
    // at its former value.
    clearall();
    CWaitCursor wait;
    if (GetSafeHwnd()) getdata();
    // The base goes through the text before this dialog does. The loop below walks the same text
    // again for this dialog's options and steps over the others.
    cfdialog::recallcmd(text, mode);
    // The parser is given a writable buffer, so it works on a copy and the caller's text stays as
    // it is. A null text becomes an empty one.
    std::string copy = text ? text : "";
    std::vector<char> codes(klist), expr(kexprlist), types(ktypetext);
    cparse p;
    p.set(copy.data());
    // Blanks are skipped before the test, so trailing blanks end the loop. Each pass has to
    // consume something, which is what the final step does for unknown words.
    while (p.skip(" \t"), p.more()) {
        if (p.key("-invscos")) {
            groupq::recallfield(p, codes.data(), klist, "-invscos");
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            // The box took it.
        } else if (p.key("-exprlist")) {
            if (groupq::recallfield(p, expr.data(), kexprlist, "-exprlist") == 0 && exprgrid.GetSafeHwnd()) {
                // The old expressions are cleared before the recalled ones are set, so the two do
                // not mix.
                exprgrid.clearsel(1);
                exprgrid.settext(expr.data(), "@", "|", 1);
            }
        } else if (p.key("-type")) {
            if (groupq::recallfield(p, types.data(), ktypetext, "-type") == 0) selectcodes(types.data());
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    // The companies are applied once the whole text has been read. The vector starts zeroed, so
    // without "-invscos" this test fails and nothing is set.
    if (codes[0]) setsellist(codes.data(), "|", ",");
    if (GetSafeHwnd()) putdata();
    return 0;
}

// Also the first step of recallcmd. Each control is tested for its window, so the values can be
// reset before the dialog is created.
int cinvstdlg::clearall() noexcept {
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (exprgrid.GetSafeHwnd()) exprgrid.clearsel(1);
    setrepeatcomp(0);
    if (GetSafeHwnd()) SetDlgItemText(ktypeedit, "");
    if (picker.manager() && picker.tree.GetSafeHwnd())
        picker.manager()->unmarkall(&picker.tree, nullptr, &picker.markstate);
    // The count is taken after unmarkall, so that the caption shows the cleared state.
    typecaption();
    return cfdialog::clearall();
}

int cinvstdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
