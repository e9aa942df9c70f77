// cdirdlg: the "Name of Director / Manager" query dialog and its factory
// entry.
#include "fingov/dirdlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "fingov/dirnames.h"
#include "fingov/namepaste.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Builds a query on directors or managers, with a command verb that depends on the type chosen in
// a combo box. The names object supplies the records for the full load and both searches, and much
// of the list handling is passed on to the dirnames helpers. ontypechange empties the search, sets
// the output dates and lays out the lists again; clearall and paste go through it as well. execute
// turns the type into a verb, while paste goes the other way: the verb of the pasted line picks
// the type, and recallcmd then fills in the rest.
trtc<cdirdlg> regcdirdlg(&rtcqd, cdirdlg::ktitle);

BEGIN_MESSAGE_MAP(cdirdlg, cfdialog)
    ON_BN_CLICKED(cqdialog::kand, &cdirdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cdirdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cdirdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cdirdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cdirdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cdirdlg::OnAddData)
    ON_CBN_SELCHANGE(cdirdlg::ktype, &cdirdlg::OnTypeChange)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Shared by getoptions, hasexprrange and recallcmd, which must agree on how the grid text is
// split.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// OnInitDialog walks this table, so a new tip needs only an entry here; an id with no control in
// the dialog is skipped.
constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {cfdialog::ksearch, "Enter text here for auto search on director name"},
    {cfdialog::kpattern, "Enter text here for embedded search on director name"},
    {cfdialog::kfullload, "Loads all the directors from the database"},
    {cfdialog::kfound, "List of matching director names"},
    {cfdialog::ksel, "List of selected directors"},
    {cfdialog::kaddsel, "Adds the selected director"},
    {cfdialog::kaddall, "Adds all the directors from the list"},
    {cfdialog::kremsel, "Removes the selected director"},
    {cfdialog::kremall, "Removes all the directors"},
    {cqdialog::koutdates, "Enter Output Year"},
    {cqdialog::kqueryon, "Enter Reference Year"},
};

// The window's rectangle in its parent's client coordinates.
CRect placeof(CWnd* parent, CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, but MoveWindow on a child expects those of its
    // parent's client area, which layoutlists relies on.
    parent->ScreenToClient(&r);
    return r;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

cdirdlg::cdirdlg() : cfdialog(kidd) {
    // Only a starting value: execute replaces it with the verb of the chosen type. paste refuses
    // to run while cmdname is empty.
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    emptysel = 1;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

cdirdlg::~cdirdlg() {
    // Done in the body, while the grid and combo members still exist, with the grid going before
    // the dialog.
    if (exprgrid.GetSafeHwnd()) exprgrid.DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

void cdirdlg::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
    // Data exchange can run many times in the life of the dialog, so the combo is attached only
    // while it has no window yet.
    if (hasctl(ktype) && !typecombo.GetSafeHwnd()) DDX_Control(dx, ktype, typecombo);
}

BOOL cdirdlg::OnInitDialog() {
    cfdialog::OnInitDialog();
    tooltip.Activate(TRUE);
    for (const auto& t : ktips)
        if (CWnd* w = GetDlgItem(t.id); w && tooltip.GetSafeHwnd()) tooltip.AddTool(w, t.tip);
    // clearall sets the same two defaults; change them together.
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    setmaxsel(kmaxnames);
    // Setting the selection from code sends no change notification, so ontypechange does not run
    // from this line.
    if (typecombo.GetSafeHwnd()) typecombo.SetCurSel(0);
    strncpyz(helpkey, "dirname");
    return TRUE;
}

// Gives an empty text when the combo has no window or nothing is selected; ontypechange then
// treats the type as one with output dates.
CString cdirdlg::type() const {
    CString text;
    if (!typecombo.GetSafeHwnd()) return text;
    const int at = typecombo.GetCurSel();
    if (at >= 0) typecombo.GetLBText(at, text);
    return text;
}

void cdirdlg::setmasters(const char* opt) {
    // which follows the order of this list: 0 sets up the grid, 1 loads the director names.
    idlgcmd::readmasters(this, opt, {"-namedir", "-nmdrmast"}, [this](int which, const char* path) {
        if (which == 0) {
            exprgrid.loadprops(path);
            exprgrid.init(kexprgrid);
            exprgrid.loadfields(path, nullptr, kcolsep);
        } else if (path && *path) {
            names.load(path);
        }
    });
}

// ---- the type and the layout --------------------------------------------------------------------

void cdirdlg::ontypechange() {
    if (!GetSafeHwnd()) return;
    searchtext.Empty();
    patterntext.Empty();
    // Carries the two emptied strings to the edit boxes; without it the old search texts would
    // stay on screen.
    putdata();
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    // The found list is empty again: a full load is offered anew.
    fullyloaded = 0;
    if (CWnd* b = GetDlgItem(kfullload)) b->ShowWindow(SW_SHOW);
    const CString t = type();
    // Only "NEW" and "DROPPED" switch the output date and its label off; an empty type leaves them
    // on.
    const BOOL dated = t == "NEW" || t == "DROPPED" ? FALSE : TRUE;
    for (int id : {static_cast<int>(koutlabel), static_cast<int>(koutdates)})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(dated);
    // Reset for every type, so a date typed under the earlier one is not carried over. paste
    // therefore calls this method before recallcmd, not after.
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    layoutlists();
    refreshlists();
}

void cdirdlg::layoutlists() {
    CWnd* g = GetDlgItem(kexprgrid);
    if (!g || !foundlist.GetSafeHwnd() || !sellist.GetSafeHwnd()) return;
    // A hidden window keeps its rectangle, so the grid's place can be measured even when the last
    // layout hid it.
    const CRect grid = placeof(this, g), found = placeof(this, &foundlist);
    if (isall()) {
        g->ShowWindow(SW_SHOW);
        // The selected list starts 5 pixels under the grid and ends level with the found list.
        // With the grid from 100 to 200 and the found list ending at 400, it gets top 205 and
        // height 195.
        sellist.MoveWindow(grid.left, grid.bottom + 5, grid.Width(), found.bottom - grid.bottom - 5, TRUE);
    } else {
        g->ShowWindow(SW_HIDE);
        // Without the grid the list takes over its space: in the same example, top 100 and height
        // 300.
        sellist.MoveWindow(grid.left, grid.top, grid.Width(), found.bottom - grid.top, TRUE);
    }
    sellist.Invalidate();
}

void cdirdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // Sizes can arrive during creation, before setmasters has prepared the grid.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetWindowRect(&r);
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    // Runs after the grid has been told its size, because the selected list is placed from the
    // grid's rectangle.
    if (GetSafeHwnd()) layoutlists();
}

// ---- the lists ----------------------------------------------------------------------------------

int cdirdlg::initfoundlist() {
    foundlist.insertcolumn(0, "Director Names:", 'l', 360, 0);
    return 0;
}

int cdirdlg::initsellist() { return dirnames::initsellist(*this); }

int cdirdlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    return dirnames::resolvesetsel(text, size, nfields, fields, id, merge);
}

int cdirdlg::onseladded() { return dirnames::onseladded(*this); }

int cdirdlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    // The present column width is read and written back, so a width the user dragged survives the
    // new count. 25 names at width 360 give "|.|0.Director Names: 25..360".
    std::snprintf(spec, sizeof spec, "|.|0.Director Names: %d..%d", foundlist.GetItemCount(),
                  foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    foundlist.Invalidate();
    return 0;
}

int cdirdlg::updateselcount() { return dirnames::updateselcount(*this, kmaxnames); }

// ---- the walks over the master ------------------------------------------------------------------

int cdirdlg::beginfullload(int* start, int* end, char* msg, int msize) {
    // total_ is shared with the embedded search; each start sets it anew for its own bounds and
    // messages.
    if (names.beginwalk(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) strncpyz(msg, "Loading Directors", msize);
    return 0;
}

int cdirdlg::nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) {
    // Valid indexes run from 0 to total_ - 1. When the walk ends, id, merge and msg are left
    // untouched.
    if (index >= total_ || names.nextwalk(index, text, tsize) != 0) return -1;
    *id = 0;
    *merge = 0;
    // index counts from zero, so with 500 directors the first message reads "0 out of 500".
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize), "Loading Directors %d out of %ld Directors",
                      index, total_);
    return 0;
}

int cdirdlg::endfullload() { return names.endwalk(); }

int cdirdlg::beginsearch(const char* pattern) { return names.beginsearch(pattern); }

int cdirdlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    return dirnames::nextsearch(names, text, size, pattern, id, merge);
}

int cdirdlg::endsearch() { return names.endsearch(); }

char* cdirdlg::searchmsg(char* buf, int size) { return dirnames::searchmsg(*this, buf, size); }

char* cdirdlg::foundmsg(char* buf, int size) { return dirnames::foundmsg(*this, buf, size); }

int cdirdlg::getsearchcol(int* column) {
    if (column) *column = 0;
    return 0;
}

int cdirdlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    return dirnames::beginembsearch(names, &total_, msg, msize, start, end);
}

int cdirdlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                           int matches, long* id, int* merge) {
    return dirnames::nextembsearch(names, total_, msg, msize, text, tsize, pattern, steps, matches, id,
                                   merge);
}

// The three walks close differently: endscan here, endwalk for the full load and endsearch for the
// auto search. Each end must stay paired with its own begin.
int cdirdlg::endembsearch() { return names.endscan(); }

// ---- the command --------------------------------------------------------------------------------

int cdirdlg::hasexprrange() {
    if (!exprgrid.GetSafeHwnd()) return 0;
    std::vector<char> text(kexprmax);
    if (exprgrid.getcmd(text.data(), kexprmax, krowsep, kcolsep, 1) != 0) return 0;
    int rows = 0;
    for (const char* row = text.data(); *row && rows < kscanrows; ++rows) {
        const std::size_t len = std::strcspn(row, krowsep);
        const std::string r(row, len);
        // Moves past the row and then its separator, but not past the final zero, which ends the
        // loop.
        row += len;
        if (*row) ++row;
        // Fields 2 and 3 (Range From, Range To) of at most kscanrows.
        std::size_t at = 0;
        // at may equal the row's length, which means an empty last field. For "EPS|10|" field 0 is
        // "EPS", at becomes 4, and field 1 is "10" with length 2, so the result is 1. For "EPS||"
        // fields 1 and 2 are both empty and the scan of the row stops.
        for (int f = 0; f < kscanrows && at <= r.size(); ++f) {
            const std::size_t bar = r.find(kcolsep[0], at);
            const std::size_t flen = (bar == std::string::npos ? r.size() : bar) - at;
            if ((f == 1 || f == 2) && flen > 0) return 1;
            if (bar == std::string::npos || f >= 2) break;
            at = bar + 1;
        }
    }
    return 0;
}

int cdirdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    // Holds back kcmdmax - knamesroom characters for the options after the names. When size is
    // kcmdmax, the names may take knamesroom; a buffer with nothing left for them is refused.
    const int room = size - (kcmdmax - knamesroom);
    if (room <= 0) return -1;
    std::vector<char> list(kexprmax);
    // Limited by both the room in the command and the size of list, whichever is smaller.
    if (getsellist(list.data(), room < kexprmax ? room : kexprmax, "0", "|", ",") != 0) return -1;
    idlgcmd::appender out(buf, size);
    if (!out.put(" -names{" + std::string(list.data()) + "} -qt{D}")) return -1;
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.put(dateopts::refoption(dates)) || !out.put(dateopts::outoption(dates))) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!out.put("awstmpl", spec)) return -1;
    // For other types layoutlists hides the grid, so expressions left in it are not sent.
    if (isall()) {
        // The buffer still holds the director names from above.
        list[0] = 0;
        if (exprgrid.getcmd(list.data(), kexprmax, krowsep, kcolsep, 1) != 0) return -1;
        if (!out.put("exprlist", list.data())) return -1;
    }
    if (!out.put("repeatcompinaws", std::to_string(getrepeatcomp()).c_str())) return -1;
    return idlgcmd::putcommon(this, out, "ac") ? 0 : -1;
}

int cdirdlg::execute(const char* code) {
    const CString t = type();
    const char* verb = nullptr;
    for (const auto& k : ktypes)
        if (t == k[0]) verb = k[1];
    // A type that is not in ktypes stops here, before the base class runs and with cmdname
    // unchanged.
    if (!verb) return -1;
    strncpyz(cmdname, verb);
    return cqdialog::execute(code);
}

int cdirdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    const bool none = !sellist.GetSafeHwnd() || sellist.GetItemCount() == 0;
    // Refuses only when "All Companies" is ticked, no director is selected and no range can stand
    // in for one. isall() is asked first, so ranges in a grid hidden for the type do not count.
    if (all && none && !(isall() && hasexprrange())) {
        showqueryerr(6, 0, "Director/Manager");
        return -1;
    }
    if (exprgrid.GetSafeHwnd() && exprgrid.validate(nullptr, 1) != 0) return -1;
    return cfdialog::validate(code);
}

// ---- recall, paste, reset, history --------------------------------------------------------------

int cdirdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    cfdialog::recallcmd(text, mode);
    std::string kept;
    {
        CWaitCursor wait;
        // The whole text, each value read whole: a cut one would give a
        // partial list of names or expressions.
        const std::string copy(text);
        cparse p;
        p.set(copy.c_str());
        std::vector<char> value(kcmdmax);
        auto span = [&p]() {
            const char* start = nullptr;
            int len = 0;
            p.fieldspan(&start, &len);
            // A length of zero or less gives an empty string; a negative one cast straight to
            // size_t would turn into a huge count.
            return std::string(start && len > 0 ? start : "", len > 0 ? static_cast<std::size_t>(len) : 0);
        };
        while (p.skip(" \t"), p.more()) {
            if (dateopts::recall(p, &refdate, &outdate)) continue;
            if (p.key("-names")) {
                kept = span();
            } else if (p.key("-exprlist")) {
                const std::string rows = span();
                // The last layout may have hidden the grid, so a command that brings expressions
                // shows and enables it.
                if (CWnd* g = GetDlgItem(kexprgrid)) {
                    g->ShowWindow(SW_SHOW);
                    g->EnableWindow(TRUE);
                }
                exprgrid.setcmd(rows.c_str(), krowsep, kcolsep, 1);
            } else if (p.key("-repeatcompinaws")) {
                setrepeatcomp(p.getint());
            } else {
                // Options not handled here are stepped over, or the loop would never end.
                p.step();
            }
        }
    }
    // The names are applied only after the whole command has been read; a command without names
    // leaves the selection as it was.
    if (!kept.empty()) setsellist(kept.c_str(), "|", ",");
    return 0;
}

int cdirdlg::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    // Only one line is used, cut at its line end and trimmed. If nothing remains, the dialog is
    // left unchanged and 0 is returned.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    int rc = 0;
    if (line[0]) {
        // The order matters: clearall puts the type back to entry 0, the loop picks the type,
        // ontypechange resets the fields for it, and recallcmd fills them last so that its values
        // are not wiped.
        clearall();
        for (int i = 0; i < 3; ++i)
            if (stricmpn(line.data(), ktypes[i][1], static_cast<int>(std::strlen(ktypes[i][1]))) == 0) {
                if (typecombo.GetSafeHwnd()) typecombo.SetCurSel(i);
                break;
            }
        // Called by hand because SetCurSel does not send the change notification.
        ontypechange();
        rc = recallcmd(line.data(), 1);
    }
    clip.close();
    return rc;
}

int cdirdlg::clearall() noexcept {
    cqdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    // The type goes back to the first entry before ontypechange, which reads it to decide on the
    // dates and the layout.
    if (typecombo.GetSafeHwnd()) typecombo.SetCurSel(0);
    ontypechange();
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    return cfdialog::clearall();
}

int cdirdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }

// ---- menu 390 -----------------------------------------------------------------------------------

void cdirdlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

BOOL cdirdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // Only menu choices, with a zero lp and a zero high word, are offered to runcommand; whatever
    // it does not handle goes on to the base class.
    if (lp == 0 && HIWORD(wp) == 0 && namepaste::runcommand(LOWORD(wp), *this, names, kpastemax)) return TRUE;
    return cfdialog::OnCommand(wp, lp);
}
