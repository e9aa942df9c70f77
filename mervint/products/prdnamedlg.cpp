// prdnamedlg: the product name page (and through its words the raw-material
// one): masters, searches, selected names with their codes, units, the
// page's options, checks, recall and the found list's menu.
#include "products/prdnamedlg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"

// An insert and a delete in the selected list both go to OnSelChange, so the unit boxes follow a
// change of rows whichever way it came about.
BEGIN_MESSAGE_MAP(cprdnamedlg, cfdialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(cprdnamedlg::kshowunits, &cprdnamedlg::OnShowUnits)
    ON_NOTIFY(LVN_INSERTITEM, cfdialog::ksel, &cprdnamedlg::OnSelChange)
    ON_NOTIFY(LVN_DELETEITEM, cfdialog::ksel, &cprdnamedlg::OnSelChange)
END_MESSAGE_MAP()

namespace {

// The ids in the last column appear again in OnInitDialog's anchor lists, and the number of rows
// is given by hand as the last entry of kwords; a new unit field needs all three changed.
constexpr cunitfield kunits[] = {
    {"CAP", "Capacity", 1330},  {"PROD", "Production", 1333}, {"SALES", "Sales", 1343},
    {"OPSTK", "OpStock", 1336}, {"CLSTK", "ClStock", 1341},
};

// The controls the page's tooltips go to, in the order of cnamewords::tips.
constexpr int ktipids[] = {1196, 1168, 1160, 1295, 1173, 1175, 1177, 1179, 1103};
// The add and remove buttons' icons.
constexpr int kicons[][2] = {{1173, 425}, {1175, 424}, {1177, 429}, {1179, 3578}};
// getoptions writes the expression rows with these two separators and recallopts reads them back
// with the same pair, so a change here makes commands already stored unreadable for the grid.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// The braced value at the cursor as a string.
std::string fieldof(cparse& p) {
    // A missing or empty value comes back as an empty string. The text is copied, so the result
    // does not depend on the parser's buffer.
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

}  // namespace

// The entries are matched to the members by position alone, and many neighbours share a type, so a
// swapped pair still compiles. The nine tips must stay in the order of ktipids.
const cnamewords cprdnamedlg::kwords = {
    "QueryOnProductNames",
    1,
    "Start Typing Product Name for Auto Search:",
    "Enter Pattern for Search within Product Name:",
    {"Enter text here for auto search on product name", "Enter text here for embedded search on product name",
     "List of matching product names", "List of selected products", "Adds the selected product",
     "Adds all the products from the list", "Removes the selected product", "Removes all the products",
     "Loads all the products from the database"},
    "Product Names",
    "Selected Product Names:",
    "Product Codes:",
    "Selected Product Names",
    "product",
    "Loading Products",
    "Products",
    "Product Name",
    13,
    1,
    "-prdmast",
    "-prnmcdmast",
    "-prdname",
    "mprdkey",
    "products_mst",
    "mrprnmk1",
    "mrpr_product_name",
    "mrpr_product_code",
    kunits,
    5,
};

// ---- life ---------------------------------------------------------------------------------------

cprdnamedlg::cprdnamedlg(const cnamewords& w) : cfdialog(kidd), words(w), names(w.namendx, w.namecol) {
    strncpyz(cmdname, w.verb);
}

// The window goes while this class's members and overrides are still alive, since messages sent
// during destruction can still reach the handlers below.
cprdnamedlg::~cprdnamedlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL cprdnamedlg::OnInitDialog() {
    cfdialog::OnInitDialog();
    // The bound is the length of ktipids and pairs each control with the tip of the same index; a
    // control the template lacks is passed over.
    for (int i = 0; i < 9; ++i)
        if (CWnd* c = GetDlgItem(ktipids[i])) tooltip.AddTool(c, words.tips[i]);
    for (const auto& b : kicons)
        if (auto* button = static_cast<CButton*>(GetDlgItem(b[0]))) button->SetIcon(AfxLoadIconRes(b[1]));
    SetDlgItemText(kautolabel, words.autolabel);
    SetDlgItemText(kpatternlabel, words.patternlabel);
    // The unit boxes are attached before onshowunits, which fills them through the same object.
    units.attach(*this, words.units, words.nunits);
    onshowunits();
    resizer.setanchor(kunitgroup, "L *500 -1 R *1000 -1");
    for (int id : {1330, 1336, 1343, 1058, 1060, 1062})
        if (GetDlgItem(id)) resizer.setanchor(id, "L *500 +1 R *750 -1");
    for (int id : {1333, 1341, 1360, 1059, 1061, 1063})
        if (GetDlgItem(id)) resizer.setanchor(id, "L *750 +1 R *1000 -2");
    setmaxsel(kmaxnames);
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void cprdnamedlg::parsemasters(const char* text) {
    // The text is copied because the parser works on a writable buffer. Each turn recognises one
    // option, resolves its value to a path and loads that master; options may come in any order,
    // and a repeated one is loaded again.
    if (!text || !*text) return;
    std::string copy(text);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "", path[1024] = "";
        int which = 0;
        if (p.keyfield(words.namekey, value))
            which = 1;
        else if (p.keyfield("-unitmast", value))
            which = 2;
        else if (p.keyfield(words.nmcdkey, value))
            which = 3;
        else if (p.keyfield(words.fieldkey, value))
            which = 4;
        // A word that is none of the four options must still be stepped over, or the loop would
        // stay on it forever.
        if (!which) {
            p.step();
            continue;
        }
        getmasterfile(path, static_cast<int>(sizeof path), value);
        if (!path[0]) continue;
        if (which == 1) {
            names.load(path);
        } else if (which == 2) {
            units.load(path);
        } else if (which == 3) {
            // The index and columns are looked up only after both reset and load succeed.
            // getnamecodes and endsetsel test these numbers for negatives, so a master without the
            // expected index or columns gives no codes.
            if (namecodes.reset(path) == 0 && namecodes.load() == 0) {
                nmcdndx = namecodes.findndx(words.nmcdndx);
                nmcdname = namecodes.findcol(words.nmcdname);
                nmcdcode = namecodes.findcol(words.nmcdcode);
            }
        } else {
            exprgrid.loadprops(path);
            exprgrid.init(kexprgrid);
            exprgrid.load(path, nullptr, kcolsep);
        }
    }
}

char* cprdnamedlg::getqueryname(char* buf, int size) {
    if (buf && size > 0) strncpyz(buf, words.verb, size);
    return buf;
}

// ---- the lists ----------------------------------------------------------------------------------

int cprdnamedlg::initfoundlist() {
    // Columns are added only to a list that has none, so a second call does not double them.
    if (foundlist.getcolumncount() == 0) foundlist.insertcolumn(0, words.foundcol, 'l', 300, 0);
    return 0;
}

int cprdnamedlg::initsellist() {
    // Column 1 holds each name's codes at width 0 and locked: it is storage, not display.
    // endsetsel writes it and fillunits reads it.
    if (sellist.getcolumncount() == 0) {
        sellist.insertcolumn(0, words.selcol, 'l', 400, 0);
        sellist.insertcolumn(1, words.codescol, 'l', 0, 0);
        sellist.lockcolumn(1, 1);
    }
    return 0;
}

int cprdnamedlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    char spec[300];
    // The current width is passed back with the new title, so a width the user has dragged stays.
    // Twelve rows at width 300 give a spec ending in ": (12)..300".
    std::snprintf(spec, sizeof spec, "|.|0.%s: (%d)..%d", words.foundcol, foundlist.GetItemCount(),
                  foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    return 0;
}

int cprdnamedlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    CRect r;
    sellist.GetClientRect(&r);
    char spec[300];
    // The heading shows the rows against the limit and stretches column 0 over the client area;
    // 400 stands in while the list has no width yet.
    std::snprintf(spec, sizeof spec, "|.|0.%s: (%d/%d)..%d", words.seltitle, sellist.GetItemCount(),
                  kmaxnames, r.Width() > 0 ? r.Width() : 400);
    sellist.setcolumns(spec);
    sellist.Invalidate();
    return 0;
}

int cprdnamedlg::onseladded() { return dellistdups(&sellist, 0); }

// The lookup runs over the whole selected list, not only the rows just added.
void cprdnamedlg::afteradd(clistctrl*, clistctrl*, int, int) { endsetsel(); }

int cprdnamedlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    // Only the first field of an entry counts and becomes the row's text; an entry without fields
    // gives an empty name. Id and merge are always 0 here.
    strncpyz(text, nfields > 0 && fields && fields[0] ? fields[0] : "", size);
    return 0;
}

// Starts at the first index entry not below the name and walks on while the name is the same,
// ignoring case, so it relies on the index being ordered by name. Codes 101 and 205 give
// "101|205"; a name without codes gives an empty text and 0. The caller must have opened the
// index, as endsetsel does.
int cprdnamedlg::getnamecodes(char* buf, int size, const char* name) {
    if (!buf || size <= 0 || !name || !*name || nmcdname < 0 || nmcdcode < 0) return -1;
    std::string codes;
    for (int rc = namecodes.findge(nmcdndx, name, ""); rc == 0; rc = namecodes.next(nmcdndx)) {
        const char* n = namecodes.getstr(nmcdname);
        if (!n || !strieq(n, name)) break;
        if (!codes.empty()) codes += "|";
        codes += namecodes.getstr(nmcdcode) ? namecodes.getstr(nmcdcode) : "";
    }
    // A list that does not fit with its terminator is refused, not cut, since a cut could leave
    // half a code that looks like a whole one.
    if (static_cast<int>(codes.size()) >= size) return -1;
    std::memcpy(buf, codes.c_str(), codes.size() + 1);
    return 0;
}

// Opens the code index once for all rows and closes it at the end. Without a usable code master it
// returns 0 and leaves the codes column as it is, so the page still works on names alone.
int cprdnamedlg::endsetsel() {
    if (nmcdndx < 0 || !namecodes.isloaded() || !sellist.GetSafeHwnd() || namecodes.openndx(nmcdndx) < 0)
        return 0;
    for (int row = 0; row < sellist.GetItemCount(); ++row) {
        char name[2000];
        sellist.getitemtext(name, row, 0);
        strtrimlr(name, name, " \t");
        char codes[kcodessize];
        // A row whose lookup fails keeps what its codes column held before.
        if (name[0] && getnamecodes(codes, kcodessize, name) == 0) sellist.SetItemText(row, 1, codes);
    }
    namecodes.closendx(nmcdndx);
    return 0;
}

// ---- searches -----------------------------------------------------------------------------------

int cprdnamedlg::beginfullload(int* start, int* end, char* msg, int msize) {
    // beginwalk also sets total_, which bounds nextfullload and appears in its message, so the
    // walk must be begun before any entry is asked for.
    if (names.beginwalk(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) strncpyz(msg, words.loadcaption, msize);
    return 0;
}

int cprdnamedlg::nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) {
    *id = 0;
    *merge = 0;
    if (index >= total_ || names.nextwalk(index, text, tsize) != 0) return -1;
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize), "Loading %s %d out of %ld %s", words.loadentity,
                      index, total_, words.loadentity);
    return 0;
}

int cprdnamedlg::endfullload() { return names.endwalk(); }

int cprdnamedlg::beginsearch(const char* pattern) { return names.beginsearch(pattern); }

int cprdnamedlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    return names.nextsearch(text, size, pattern);
}

char* cprdnamedlg::searchmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int n =
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching for %s names beginning with '%s'",
                      words.searchword, searchtext.GetString());
    // snprintf returns the length it needed, so n at or above size means the text was cut; a short
    // fixed line replaces it.
    if (n < 0 || n >= size) strncpyz(buf, "Searching...", size);
    return buf;
}

char* cprdnamedlg::foundmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int count = foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0;
    const int n =
        std::snprintf(buf, static_cast<std::size_t>(size), "Matching %s found: %d", words.foundcol, count);
    if (n < 0 || n >= size) std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", count);
    return buf;
}

int cprdnamedlg::endsearch() { return names.endsearch(); }

int cprdnamedlg::getsearchcol(int* column) {
    if (column) *column = 0;
    return 0;
}

int cprdnamedlg::endfind() { return 0; }

int cprdnamedlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    if (names.beginscan(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) strncpyz(msg, "Searching Products", msize);
    return 0;
}

int cprdnamedlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                               int matches, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    // 0 is a match and -2 a step without one that still reports progress; with other results msg
    // is left untouched. matches does not yet include the entry just found, hence the one added.
    const int rc = names.nextscan(text, tsize, pattern, steps);
    if (rc == 0 || rc == -2) progressline(msg, msize, steps, matches + (rc == 0 ? 1 : 0));
    return rc;
}

// Runs for each progress report of a scan, so the full line is formatted only when it must be and
// otherwise just the digits of the read count are changed. line_, readat_, readlen_, lineread_,
// linefound_ and linetotal_ together describe the kept line; readlen_ 0 means there is none to
// reuse.
void cprdnamedlg::progressline(char* msg, int msize, long read, long found) {
    if (!msg || msize <= 0) return;
    // The line kept serves while the found count and the total stay; the
    // next count read is its digits counted up by one in place (a carry
    // past the first digit lengthens the number: the line is made again).
    bool kept = readlen_ && found == linefound_ && total_ == linetotal_;
    // Trailing nines turn to 0 and the digit before them goes up: 1299 becomes 1300. From 999 all
    // three digits turn to 0 and i reaches 0, so the line is formatted afresh as 1000.
    if (kept && lineread_ >= 0 && read == lineread_ + 1) {
        char* const digits = line_.data() + readat_;
        std::size_t i = readlen_;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0)
            ++digits[i - 1];
        else
            kept = false;
    } else if (kept) {
        // A count that jumped is written over the old one only when it has as many digits: 120 to
        // 450 fits in place, 120 to 1450 does not.
        char digits[24];
        const std::size_t n =
            static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, read).ptr - digits);
        kept = n == readlen_;
        if (kept) std::memcpy(line_.data() + readat_, digits, n);
    }
    if (!kept) {
        char full[2 * cnamesrch::kpiece + 100];
        cnamesrch::scanmsg(full, static_cast<int>(sizeof full), "Products", read, total_, found);
        line_ = full;
        linefound_ = found;
        linetotal_ = total_;
        // The count read follows "Searching Products "; the line is kept for
        // the next entry only when it stands there.
        char digits[24];
        const std::size_t n =
            static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, read).ptr - digits);
        constexpr std::size_t at = sizeof "Searching Products " - 1;
        // The length is tested first because compare throws when its start lies past the end of
        // the string. If scanmsg's wording changes, this test fails, readlen_ becomes 0 and every
        // call formats the whole line: slower, but still right.
        const bool there = read >= 0 && line_.size() > at + n && line_.compare(at, n, digits, n) == 0 &&
                           line_[at + n] == ' ';
        readat_ = at;
        readlen_ = there ? n : 0;
    }
    lineread_ = read;
    // Cut to msize - 1 characters, as strncpyz would.
    const std::size_t len = std::min(line_.size(), static_cast<std::size_t>(msize - 1));
    std::memcpy(msg, line_.data(), len);
    msg[len] = 0;
}

int cprdnamedlg::endembsearch() { return names.endscan(); }

// ---- units --------------------------------------------------------------------------------------

void cprdnamedlg::onshowunits() {
    // Enabling comes first and follows the check box either way; the fill does nothing while the
    // box is unchecked.
    enableunits();
    fillunits();
}

void cprdnamedlg::enableunits() {
    prdunits::enableboxes(*this, words.units, words.nunits, ischecked(kshowunits));
}

// Gathers the codes of all selected rows from column 1 and hands them to the unit boxes in one
// call. Rows whose codes are not yet looked up add nothing, so endsetsel has to run before this
// for their units to show.
void cprdnamedlg::fillunits() {
    if (!ischecked(kshowunits) || !sellist.GetSafeHwnd()) return;
    std::vector<std::string> codes;
    for (int row = 0; row < sellist.GetItemCount(); ++row) {
        char text[kcodessize];
        sellist.getitemtext(text, row, 1);
        strtrimlr(text, text, " \t");
        const std::string all = text;
        int n = 0;
        for (std::size_t at = 0; at < all.size() && n < cprdunits::kcodesperrow; ++n) {
            // find gives npos after the last bar, which min turns into the end of the text.
            // "A1||B22" yields "A1" (0 to 2), an empty piece that is skipped, and "B22" (4 to 7);
            // the empty piece still counts toward kcodesperrow.
            const std::size_t end = std::min(all.find('|', at), all.size());
            if (end > at)
                codes.push_back(all.substr(at, std::min<std::size_t>(end - at, cprdunits::kcodesize - 1)));
            at = end + 1;
        }
    }
    if (units.fill(*this, words.units, words.nunits, codes) == 0) resetunits();
}

void cprdnamedlg::resetunits() {
    for (int i = 0; i < words.nunits; ++i)
        if (CComboBoxEx* b = prdunits::box(*this, words.units[i].box)) prdunits::insertall(*b);
}

std::string cprdnamedlg::unitinfo() {
    return prdunits::unitinfo(*this, words.units, words.nunits, ischecked(kshowunits));
}

// ---- the host's calls ---------------------------------------------------------------------------

int cprdnamedlg::getoptions(char* buf, int size) {
    // Every part is checked before it goes in: a text that does not fit is
    // refused whole, never sent cut.
    auto refuse = [this] {
        // The message appears only when limitsel is set; otherwise the caller learns of the
        // refusal from -1 alone.
        if (words.limitsel) showqueryerr(8, 0, "");
        return -1;
    };
    if (!buf || size <= 0) return -1;
    std::string work = " -category{" + std::to_string(words.category) + "}";
    std::vector<char> list(knamessize);
    if (getsellist(list.data(), knamessize, "0", "|", ",") != 0) return refuse();
    work += std::string(" -names{") + list.data() + "}";
    char exprs[kexprsize] = "";
    // A choice too long for its text would go as an empty list, dropping
    // the chosen fields: refused instead.
    if (exprgrid.GetSafeHwnd() && exprgrid.getcmd(exprs, kexprsize, krowsep, kcolsep, 1) != 0)
        return refuse();
    work += std::string(" -exprlist{") + exprs + "}";
    work += " -unitinfo{" + unitinfo() + "}";
    // Two limits hold: the caller's buffer, terminator included, and knamessize. buf is written
    // only after both pass, so on refusal it keeps its old content.
    if (static_cast<int>(work.size()) >= size || static_cast<int>(work.size()) > knamessize) return refuse();
    std::memcpy(buf, work.c_str(), work.size() + 1);
    return 0;
}

int cprdnamedlg::validate(const char* code) {
    CWnd* host = GetParent();
    const int all = host && host->GetDlgItem(kall) && host->IsDlgButtonChecked(kall) == BST_CHECKED;
    const int rows = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    // With all companies chosen in the host and no name selected the query would have no
    // restriction, so it is stopped. The check box belongs to the host, so it is read from the
    // parent window.
    if (all && rows == 0) {
        showqueryerr(words.nameless, 0, words.msgword);
        return -1;
    }
    if (words.limitsel && rows > kmaxnames) {
        showqueryerr(14, 0, words.msgword);
        return -1;
    }
    return cqdialog::validate(code);
}

// Reads back what getoptions wrote; -category is stepped over as unknown. Names and expression
// rows are set at once, while the unit choice is only kept in storedunits: setting the names makes
// rows that start kunittimer, whose fill works on the same boxes, so the choice is applied later
// by krecalltimer.
int cprdnamedlg::recallopts(const char* text, int) {
    CWaitCursor wait;
    storedunits.clear();
    std::string namestext;
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-names")) {
            namestext = fieldof(p).substr(0, knamessize - 1);
        } else if (p.key("-exprlist")) {
            // The value is read even when there is no grid, so the parser moves on past it.
            const std::string rows = fieldof(p).substr(0, knamessize - 1);
            if (exprgrid.GetSafeHwnd()) {
                exprgrid.clearfrom(1);
                exprgrid.setcmd(rows.c_str(), krowsep, kcolsep, 1);
            }
        } else if (p.key("-unitinfo")) {
            storedunits = fieldof(p).substr(0, kexprsize - 1);
        } else {
            p.step();
        }
    }
    char sep[200] = "";
    strunused(sep, namestext.c_str());
    // The "|" is the separator getoptions passes to getsellist, so the two must change together.
    setsellist(namestext.c_str(), "|", sep);
    // The box is checked whatever the command held, so the unit boxes are enabled and filled for
    // the stored choice; OnTimer unchecks it again if that choice turns out to be everything.
    CheckDlgButton(kshowunits, BST_CHECKED);
    onshowunits();
    SetTimer(krecalltimer, krecallms, nullptr);
    return 0;
}

int cprdnamedlg::clearpage() {
    cfdialog::clearall();
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    onshowunits();
    Invalidate();
    return 0;
}

// ---- messages -----------------------------------------------------------------------------------

void cprdnamedlg::OnSelChange(NMHDR*, LRESULT* result) {
    // Each change restarts the wait, so adding fifty names leads to one fill, kunitms after the
    // last row, rather than fifty.
    KillTimer(kunittimer);
    SetTimer(kunittimer, kunitms, nullptr);
    *result = 0;
}

void cprdnamedlg::OnTimer(UINT_PTR id) {
    if (id == kunittimer) {
        // Windows timers repeat until killed; killing it first makes this a single shot.
        KillTimer(kunittimer);
        CWaitCursor wait;
        fillunits();
    } else if (id == krecalltimer) {
        KillTimer(krecalltimer);
        if (!storedunits.empty()) {
            int entries = 0, all = 0;
            prdunits::applyunitinfo(*this, words.units, words.nunits, storedunits.c_str(), &entries, &all);
            // Five entries that are all "all" mean no unit restriction, so the box is unchecked;
            // with three of five it stays checked. The test for more than 0 keeps a text without
            // entries, where both counts are 0, from unchecking it.
            if (all > 0 && all == entries) {
                CheckDlgButton(kshowunits, BST_UNCHECKED);
                enableunits();
            }
            storedunits.clear();
        }
    }
    // The base's handler gets every id, the two handled above included.
    ontimerfdialog(this, id);
}

void cprdnamedlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

int cprdnamedlg::onpaste() {
    CWaitCursor wait;
    // Painting is off while rows are added, and the list is then redrawn once.
    foundlist.SetRedraw(FALSE);
    const int added = names.pastenames(foundlist, kpastemax);
    foundlist.SetRedraw(TRUE);
    foundlist.Invalidate();
    updatefoundcount();
    // The add buttons follow the rows now in the list, not the number pasted: a paste that adds
    // nothing leaves them enabled if earlier matches remain.
    const BOOL rows = foundlist.GetItemCount() > 0;
    for (int id : {kaddsel, kaddall})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
    return added;
}

BOOL cprdnamedlg::OnCommand(WPARAM wp, LPARAM lp) {
    // Menu commands come with lp 0 and a zero high word, while a control's notification carries
    // its window handle in lp, so a control sharing one of these ids is not mistaken for the menu.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (LOWORD(wp)) {
        case cnamesrch::kpaste: onpaste(); return TRUE;
        case cnamesrch::kclear:
            foundlist.DeleteAllItems();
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
