// cstkddlg: the "Bulk & Block Deals" query dialog and its factory entry.
#include "coinfo/cstkddlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Registers the deals dialog in rtcqd and runs its query on one page: two radio groups, an
// expression grid and two date combos. setmasters must have filled the grid before ticks can be
// made or recalled. validate and getoptions both build the ticked list with the same separators
// and buffer size, so a list that passes the one also fits the other's buffer. recallcmd parses
// the same option names back into the controls. Unlike the tabbed dialogs here, this one derives
// from cqdialog directly and does its own parsing.
trtc<cstkddlg> regcstkddlg(&rtcqd, "Bulk & Block Deals");

// cqdialog is named as the base map, so messages not listed here go on to its handlers.
BEGIN_MESSAGE_MAP(cstkddlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cstkddlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cstkddlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cstkddlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cstkddlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cstkddlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cstkddlg::OnAddData)
END_MESSAGE_MAP()

namespace {

constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
// Ids and values are paired by index, here and in the exchange arrays below, so an entry must be
// moved in both arrays of a pair.
constexpr int kdeals[3] = {cstkddlg::kbulk, cstkddlg::kblock, cstkddlg::kboth};
constexpr const char* kdealvalues[3] = {"BULK", "BLOCK", "BOTH"};
constexpr int kexchanges[3] = {cstkddlg::kbse, cstkddlg::knse, cstkddlg::kbothexch};
constexpr const char* kexchvalues[3] = {"BSE", "NSE", "BOTH"};

// A control and its resizer rule; OnInitDialog hands the text over unchanged.
struct anchor {
    int id;
    const char* text;
};
constexpr anchor kanchors[] = {
    {cstkddlg::kdealgroup, "L *0 +1 R *0 +25"},  {cstkddlg::kbulk, "L *0 +2 R *0 +24"},
    {cstkddlg::kblock, "L *0 +2 R *0 +24"},      {cstkddlg::kboth, "L *0 +2 R *0 +24"},
    {cstkddlg::kexchgroup, "L *0 +25 R *0 +35"}, {cstkddlg::kbse, "L *0 +26 R *0 +34"},
    {cstkddlg::knse, "L *0 +26 R *0 +34"},       {cstkddlg::kbothexch, "L *0 +26 R *0 +34"},
};

// The field at the cursor into dst when it fits (size - 1 characters):
// 1; a longer value is skipped with a log line and 0.
int takefield(cparse& p, char* dst, int size, const char* key) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    // Emptied first, so that a skipped value reads as an empty string.
    dst[0] = 0;
    // The terminator needs the last place: with size 200 a value of 199 characters is taken and
    // one of 200 is skipped.
    if (len >= size) {
        dlog("cstkddlg: a recalled %s of %d characters is skipped", key, len);
        return 0;
    }
    if (start && len > 0) std::memcpy(dst, start, static_cast<std::size_t>(len));
    dst[len > 0 ? len : 0] = 0;
    return 1;
}

}  // namespace

cstkddlg::cstkddlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    setrefdatecheck(yrcheck_fqmn);
    setoutdatecheck(yocheck_fqmn);
}

cstkddlg::~cstkddlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

void cstkddlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cstkddlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.text);
    CheckDlgButton(kbse, BST_CHECKED);
    CheckDlgButton(kbulk, BST_CHECKED);
    strncpyz(helpkey, "stkdname");
    // The combos are used only if they have a window, which they can have only after the base call
    // above has set up the controls.
    if (outdate.GetSafeHwnd()) outdate.settext("AP ", 0);
    if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    return TRUE;
}

void cstkddlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    // The text is parsed in a copy of its own, kept on the heap because of its size.
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), opt, kcmdmax);
    cparse p;
    p.set(copy.data());
    // Bars count as blanks between options here, while recallcmd skips spaces and tabs alone.
    while (p.skip(" \t|"), p.more()) {
        if (!p.key("-stkddir")) {
            p.step();
            continue;
        }
        char value[2000] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, sizeof path, value);
        // Properties first, then the binding to the control, then the rows. A second "-stkddir"
        // goes through the same three steps on the same grid.
        exprgrid.loadprops(path);
        exprgrid.init(kexprgrid);
        exprgrid.load(path, nullptr, kcolsep);
    }
}

const char* cstkddlg::firstchecked(const int (&ids)[3], const char* const (&values)[3]) const {
    // Array order decides if more than one radio is on: with kblock and kboth checked the answer
    // is "BLOCK". A control missing from the template is passed over. The strings are constants,
    // so callers free nothing.
    for (int i = 0; i < 3; ++i)
        if (hasctl(ids[i]) && IsDlgButtonChecked(ids[i]) == BST_CHECKED) return values[i];
    return "";
}

const char* cstkddlg::dealtype() const { return firstchecked(kdeals, kdealvalues); }
const char* cstkddlg::exchange() const { return firstchecked(kexchanges, kexchvalues); }

int cstkddlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    char list[klistsize] = "", spec[ktextsize] = "", common[ktextsize] = "";
    if (exprgrid.getcmd(list, sizeof list, krowsep, kcolsep, 1) != 0) return -1;
    const std::string dates = dateopts::options(dateopts::read(refdate, outdate));
    grid.getselspec(spec, sizeof spec);
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    const int n =
        std::snprintf(buf, static_cast<std::size_t>(size),
                      " -dealtype{%s} -exchange{%s} -exprlist{%s}%s -awstmpl{%s} -repeatcompinaws{%d} %s",
                      dealtype(), exchange(), list, dates.c_str(), spec, getrepeatcomp() > 0 ? 1 : 0, common);
    // snprintf returns the length it wanted, without the terminator. For size 100 a text of 99
    // fits, while 100 means a character was lost; the buffer is then emptied so that no cut
    // command can be sent.
    if (n < 0 || n >= size) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

int cstkddlg::validate(const char* code) {
    const int ticked = exprgrid.countchecked();
    if (ticked <= 0) {
        showqueryerr(31, 0, "");
        return -1;
    }
    char list[klistsize] = "";
    // A ticked list longer than a command can carry counts as too many.
    if (ticked > kmaxrows || exprgrid.getcmd(list, sizeof list, krowsep, kcolsep, 1) != 0) {
        showqueryerr(14, 0, "Indicator");
        return -1;
    }
    // Rows can be ticked and still give no text; the user then gets the same message as for no
    // ticks.
    if (!list[0]) {
        showqueryerr(31, 0, "");
        return -1;
    }
    if (const int rc = exprgrid.validate(nullptr, 1); rc != 0) return rc;
    return cqdialog::validate(code);
}

int cstkddlg::recallcmd(const char* text, int mode) {
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), text ? text : "", kcmdmax);
    cparse p;
    p.set(copy.data());
    char value[klistsize];
    while (p.skip(" \t"), p.more()) {
        // The header's value is passed over as a whole, so words inside it that look like options
        // are not acted on.
        if (p.key("-header")) {
            const char* start = nullptr;
            int len = 0;
            p.fieldspan(&start, &len);
        } else if (p.key("-exprlist")) {
            // The old ticks go only once a new list has been taken; a value that is too long
            // leaves the grid as it was.
            if (takefield(p, value, klistsize, "-exprlist")) {
                exprgrid.clearfrom(1);
                exprgrid.setcmd(value, krowsep, kcolsep, 1);
            }
        } else if (p.key("-dealtype")) {
            // An empty value leaves the radios alone. A word matching none turns the whole group
            // off, and dealtype() then answers "".
            if (takefield(p, value, ktextsize, "-dealtype") && value[0]) {
                for (int id : kdeals) CheckDlgButton(id, BST_UNCHECKED);
                // Only the beginning is compared, in exact case, so "BULK" followed by more text
                // still selects bulk deals. The exchange below must match as a whole word, in
                // either case.
                for (int i = 0; i < 3; ++i)
                    if (std::strncmp(value, kdealvalues[i], std::strlen(kdealvalues[i])) == 0) {
                        CheckDlgButton(kdeals[i], BST_CHECKED);
                        break;
                    }
            }
        } else if (p.key("-exchange")) {
            if (takefield(p, value, ktextsize, "-exchange") && value[0]) {
                for (int id : kexchanges) CheckDlgButton(id, BST_UNCHECKED);
                for (int i = 0; i < 3; ++i)
                    if (strieq(value, kexchvalues[i])) {
                        CheckDlgButton(kexchanges[i], BST_CHECKED);
                        break;
                    }
            }
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            // Unknown words are stepped over, without which the loop would stand still.
            p.step();
        }
    }
    return 0;
}

int cstkddlg::clearall() noexcept {
    // The base clears first, so the defaults set below are what remains.
    cqdialog::clearall();
    CheckDlgButton(kbulk, BST_CHECKED);
    CheckDlgButton(kbse, BST_CHECKED);
    const int cleared[] = {kblock, kboth, knse, kbothexch, ksortfriendly};
    for (int id : cleared)
        if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
    exprgrid.clearfrom(1);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    return 0;
}

int cstkddlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }

void cstkddlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the window is still being created, before the grid is bound to its
    // control.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    // The grid is sent its own client size so that it lays itself out again. Width goes in the low
    // 16 bits and height in the high ones, as WM_SIZE expects.
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}
