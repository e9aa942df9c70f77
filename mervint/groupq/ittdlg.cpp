// cittdlg: the "Insider Trading Transactions" query dialog and its factory
// entry.
#include "groupq/ittdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/entlist.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

trtc<cittdlg> regcittdlg(&rtcqd, "Insider Trading Transactions");

BEGIN_MESSAGE_MAP(cittdlg, cfdialog)
    ON_BN_CLICKED(cqdialog::kand, &cittdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cittdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cittdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cittdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cittdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cittdlg::OnAddData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Size of the buffer into which recallcmd reads one -dealtype or -qtype word.
constexpr int kdate = 200;
// Room for the expression list when getoptions and validate read it from the grid; recallcmd sizes
// its own buffer with kexprlist.
constexpr int kexprtext = 20000;

constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {cittdlg::kkindframe, "L *0 +1 R *1000 -1"},   {cittdlg::kinsider, "L *0 +2 R *500 -0"},
    {cittdlg::ksast, "L *500 +1 R *1000 -2"},      {cittdlg::kdealframe, "L *500 +2 R *1000 -1"},
    {cittdlg::kdeallabel, "L *500 +3 R *1000 -2"}, {cittdlg::kbuy, "L *500 +3 R *650 -0"},
    {cittdlg::ksell, "L *650 -0  R *800 -0"},      {cittdlg::kboth, "L *800 -0 R *1000 -2"},
};

// The radios and the words they stand for, in the order they are tested.
constexpr struct {
    int id;
    // Used both ways: getoptions writes the word of the checked button and recallcmd compares a
    // saved word with it, so changing one stops older commands from recalling that button.
    const char* word;
} kdeals[] = {{cittdlg::kbuy, "BUY"}, {cittdlg::ksell, "SELL"}, {cittdlg::kboth, "BOTH"}};
constexpr struct {
    int id;
    const char* word;
} kkinds[] = {{cittdlg::kinsider, "INSD"}, {cittdlg::ksast, "SAST"}};

}  // namespace

cittdlg::cittdlg() : cfdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    emptysel = 1;
}

cittdlg::~cittdlg() {
    // The window has to go while this class's members and overrides still exist; by the time a
    // base destructor ran, the controls declared here would already be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void cittdlg::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cittdlg::OnInitDialog() {
    // The base runs first because the date boxes are attached to their windows through
    // DoDataExchange; before that GetSafeHwnd is null and the defaults below would be passed over.
    // clearall sets the same defaults, so the two must change together.
    const BOOL answer = cfdialog::OnInitDialog();
    if (hasctl(kinsider)) CheckDlgButton(kinsider, BST_CHECKED);
    if (hasctl(kbuy)) CheckDlgButton(kbuy, BST_CHECKED);
    if (refdate.GetSafeHwnd()) refdate.settext("ALL", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    strncpyz(helpkey, "ittname");
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    return answer;
}

void cittdlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-ittdir",
                       [this](const char* path) { groupq::loadexprgrid(exprgrid, kexprgrid, path); });
    // These names feed the prefix search, the pattern scan and the paste alike. An empty path is
    // passed over, which leaves the names as they were.
    groupq::eachmaster(*this, opt, "-dirmast", [this](const char* path) {
        if (path[0]) names.load(path);
    });
}

void cittdlg::OnSize(UINT type, int cx, int cy) {
    cfdialog::OnSize(type, cx, cy);
    groupq::fitexprgrid(exprgrid);
}

// ---- the lists ----------------------------------------------------------------------------------

int cittdlg::initfoundlist() {
    foundlist.insertcolumn(0, "Acquirer/Seller names:", 'l', 360, 0);
    return 0;
}

int cittdlg::initsellist() {
    sellist.insertcolumn(0, "Selected Acquirer/Seller names:", 'l', 350, 0);
    return 0;
}

int cittdlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    // The count is part of the column heading, so each update rewrites the column. The present
    // width is read back into the spec, so a width the user has dragged survives.
    std::snprintf(spec, sizeof spec, "|.|0.Acquirer/Seller names: (%d/%d)..%d", foundlist.GetItemCount(),
                  kmaxnames, foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    foundlist.Invalidate();
    return 0;
}

int cittdlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    // Built as in updatefoundcount. The limit is only displayed here; a larger count still appears
    // in the heading, and validate refuses it.
    std::snprintf(spec, sizeof spec, "|.|0.Selected Acquirer/Seller names: (%d/%d)..%d",
                  sellist.GetItemCount(), kmaxnames, sellist.GetColumnWidth(0));
    sellist.setcolumns(spec);
    sellist.Invalidate();
    return 0;
}

int cittdlg::onseladded() { return dellistdups(&sellist, 0); }

int cittdlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    // The first field is itself the name and is not looked up in the names master, so a recalled
    // name is taken even if the master no longer has it. The copy is bounded by both the caller's
    // size and krow. A row without a field answers -2.
    if (nfields < 1 || !fields || !fields[0]) return -2;
    strncpyz(text, fields[0], size < cfdialog::krow ? size : cfdialog::krow);
    *id = 0;
    *merge = 0;
    return 0;
}

// ---- the searches -------------------------------------------------------------------------------

int cittdlg::beginsearch(const char* pattern) { return names.beginsearch(pattern); }

// A name has no number of its own, so the id is 0 here, as it is in nextembsearch and
// resolvesetsel.
int cittdlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    return names.nextsearch(text, size, pattern);
}

int cittdlg::endsearch() { return names.endsearch(); }

char* cittdlg::searchmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    // snprintf answers the length it needed, so a result of size or more means the text was cut
    // and the short message replaces it. With ABC as the search text the message has 58 characters
    // and needs a buffer of 59.
    if (std::snprintf(buf, static_cast<std::size_t>(size),
                      "Searching for Acquirer / Seller names beginning with '%s'",
                      searchtext.GetString()) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching...");
    return buf;
}

char* cittdlg::foundmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int n = foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0;
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Matching Acquirer / Seller Names found: %d", n) >=
        size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", n);
    return buf;
}

int cittdlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    // beginscan sets total_, which gives the range here and the total in the progress text of
    // nextembsearch, so this must succeed before any step. The pattern is not needed yet; it is
    // handed over with each step.
    if (names.beginscan(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) strncpyz(msg, "Searching Directors", msize);
    return 0;
}

int cittdlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                           int matches, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    const int rc = names.nextscan(text, tsize, pattern, steps);
    // steps counts from 0 and matches does not yet include the present row, so both are adjusted:
    // at steps 9 and matches 2, a hit (rc 0) reports 10 and 3. On -1 the message is left alone.
    if (rc != -1)
        cnamesrch::scanmsg(msg, msize, "Directors", static_cast<long>(steps) + 1, total_,
                           static_cast<long>(matches) + (rc == 0 ? 1 : 0));
    return rc;
}

int cittdlg::endembsearch() { return names.endscan(); }

// ---- menu 390 -----------------------------------------------------------------------------------

void cittdlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

// Answers what addnames reports, 0 when the clipboard has no text, and -1 after the message box.
// The longest text accepted is kpastemax less 201 bytes.
int cittdlg::pastenames() {
    std::string text;
    if (!groupq::clipboardtext(&text) || text.empty()) return 0;
    // The names are split in a word space of kpastemax bytes.
    if (text.size() + 200 >= static_cast<std::size_t>(kpastemax)) {
        AfxMessageBox(cnamesrch::kpastetoolong);
        return -1;
    }
    return names.addnames(text.c_str(), foundlist);
}

BOOL cittdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A menu choice arrives with a zero lParam and a zero high word. Control notifications carry
    // the control's window in lParam and go to the base, even if their id equals a menu id.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (LOWORD(wp)) {
        case cnamesrch::kpaste: {
            CWaitCursor wait;
            pastenames();
            refreshlists();
            return TRUE;
        }
        case cnamesrch::kclear:
            if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
            refreshlists();
            return TRUE;
        case cnamesrch::kcopy: copysel(&foundlist, 1); return TRUE;
        default: break;
        }
    }
    return cfdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int cittdlg::getoptions(char* buf, int size) {
    // Options are appended one at a time and the first that does not fit ends the call with -1, so
    // buf may then hold a partial command that must not be used.
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    idlgcmd::appender out(buf, size);
    std::vector<char> list(knames + 1);
    // The separators must stay those recallcmd gives to setsellist, or a saved selection would be
    // split differently when it comes back. The same holds for the pair used with the expression
    // grid.
    if (getsellist(list.data(), knames, "0", "|", ",") != 0) return -1;
    std::string part = std::string(" -aquire{") + list.data() + "}";
    if (!out.putroom(part.c_str(), static_cast<int>(std::strlen(list.data())))) return -1;
    // The last checked button wins here, while the loop for -qtype keeps the first; with one
    // button checked per group the results agree. With none checked the option is still written,
    // with empty braces.
    const char* deal = "";
    for (const auto& d : kdeals)
        if (hasctl(d.id) && IsDlgButtonChecked(d.id) == BST_CHECKED) deal = d.word;
    part = std::string(" -dealtype{") + deal + "}";
    if (!out.putroom(part.c_str(), static_cast<int>(std::strlen(deal)))) return -1;
    const char* kind = "";
    for (const auto& k : kkinds)
        if (!kind[0] && hasctl(k.id) && IsDlgButtonChecked(k.id) == BST_CHECKED) kind = k.word;
    part = std::string(" -qtype{") + kind + "}";
    if (!out.putroom(part.c_str(), static_cast<int>(std::strlen(kind)))) return -1;
    std::vector<char> expr(kexprtext);
    // Without a grid window the zero-filled buffer stays empty and -exprlist is left out
    // altogether, unlike the options above, which are written even when empty.
    if (exprgrid.GetSafeHwnd() && exprgrid.gettext(expr.data(), kexprtext, "@", "|", 1) != 0) return -1;
    if (expr[0]) {
        part = std::string(" -exprlist{") + expr.data() + "}";
        if (!out.putroom(part.c_str(), static_cast<int>(std::strlen(expr.data())))) return -1;
    }
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.putroom(dateopts::refoption(dates).c_str(), static_cast<int>(std::strlen(dates.ref))) ||
        !out.putroom(dateopts::outoption(dates).c_str(), static_cast<int>(std::strlen(dates.out))))
        return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    part = std::string(" -awstmpl{") + spec + "}";
    if (!out.putroom(part.c_str(), static_cast<int>(std::strlen(spec)))) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0 || !out.putroom(common, 0)) return -1;
    part = " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (!out.putroom(part.c_str(), 1)) return -1;
    return 0;
}

int cittdlg::optionsfailed(int rc) { return refuse(rc, {}); }

int cittdlg::validate(const char* code) {
    const int count = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // With no names selected, a query over all names, or one with the code "n", must be narrowed
    // by at least one expression with a range; otherwise message 6 is shown. Any other empty
    // selection is left to the base's validate.
    if (count == 0 && (all || (code && strieq(code, "n")))) {
        std::vector<char> expr(kexprtext);
        if (exprgrid.GetSafeHwnd()) exprgrid.gettext(expr.data(), kexprtext, "@", "|", 1);
        if (!groupq::hasrange(expr.data())) {
            showqueryerr(6, 0, kword);
            return -1;
        }
    }
    // Exactly kmaxnames names still pass.
    if (count > kmaxnames) {
        showqueryerr(14, 0, kword);
        return -1;
    }
    if (groupq::needdates(refdate, outdate) != 0) return -1;
    return cfdialog::validate(code);
}

// ---- recall and clearing ------------------------------------------------------------------------

int cittdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The base reads the same text first for its own options; the loop below then makes a second
    // pass over a private copy for the options of this dialog.
    cfdialog::recallcmd(text, mode);
    std::string copy = text ? text : "";
    std::vector<char> aquire(krecall), expr(kexprlist);
    cparse p;
    p.set(copy.data());
    // CheckDlgButton does not clear the other radios of a group, so each button is set explicitly:
    // "SELL" checks ksell and clears kbuy and kboth. A word not in the table clears them all.
    auto check = [this](const auto& table, const char* value) {
        for (const auto& r : table)
            if (hasctl(r.id)) CheckDlgButton(r.id, strieq(value, r.word) ? BST_CHECKED : BST_UNCHECKED);
    };
    // Blanks are skipped before each test for more text, so trailing blanks end the loop instead
    // of starting another round.
    while (p.skip(" \t"), p.more()) {
        // Fresh for every option, so a word from an earlier one cannot carry over.
        char value[kdate] = "";
        if (p.key("-aquire")) {
            groupq::recallfield(p, aquire.data(), krecall, "-aquire");
        } else if (p.key("-dealtype")) {
            groupq::recallfield(p, value, "-dealtype");
            check(kdeals, value);
        } else if (p.key("-qtype")) {
            groupq::recallfield(p, value, "-qtype");
            check(kkinds, value);
        } else if (p.key("-exprlist")) {
            // The grid is touched only when the value was read successfully and the grid is ready;
            // otherwise its ticks stay as they were.
            if (groupq::recallfield(p, expr.data(), kexprlist, "-exprlist") == 0 && exprgrid.isready())
                exprgrid.settext(expr.data(), "@", "|", 1);
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            // The box took it.
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            // Moves past whatever no branch recognised, including the base's options. Without it
            // the loop would stay at the same place forever.
            p.step();
        }
    }
    // Applied once the whole command has been read. An absent or empty -aquire leaves the
    // selection as the base's recall left it.
    if (aquire[0]) setsellist(aquire.data(), "|", ",");
    return 0;
}

int cittdlg::clearall() noexcept {
    // Each control is tested for its window first, so this can also run before the dialog is
    // created or after it is destroyed.
    if (refdate.GetSafeHwnd()) refdate.settext("ALL", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    if (GetSafeHwnd()) {
        refreshlists();
        // Every button is set, not just the default, because checking kbuy this way would leave a
        // checked ksell or kboth on.
        for (const auto& d : kdeals)
            if (hasctl(d.id)) CheckDlgButton(d.id, d.id == kbuy ? BST_CHECKED : BST_UNCHECKED);
        for (const auto& k : kkinds)
            if (hasctl(k.id)) CheckDlgButton(k.id, k.id == kinsider ? BST_CHECKED : BST_UNCHECKED);
    }
    if (exprgrid.GetSafeHwnd()) exprgrid.clearsel(1);
    return cfdialog::clearall();
}
