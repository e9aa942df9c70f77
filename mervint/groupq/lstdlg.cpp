// clstdlg: the "Listing Classification" query dialog and its factory
// entry.
#include "groupq/lstdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/idlgcmd.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Turns the listing master into list rows, the ticked rows into command options, and a recalled
// command back into ticks. setmasters loads the master and fill makes a row of each record, with a
// zero-width second column for the flag that getoptions sends and recallcmd matches. A tick is
// image 1 of a row, the state that validate, getoptions, recallcmd and clearall share. One row
// stands for the NSE and is found by its item data.
trtc<clstdlg> regclstdlg(&rtcqd, "Listing Classification");

BEGIN_MESSAGE_MAP(clstdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &clstdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &clstdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &clstdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &clstdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &clstdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &clstdlg::OnAddData)
    ON_NOTIFY(LVN_COLUMNCLICK, clstdlg::klist, &clstdlg::OnColumn)
END_MESSAGE_MAP()

namespace {

constexpr char kmaster[] = "-lstmast";
// fill looks up this index and the three columns by name; if one is missing, no row is added.
constexpr char kindex[] = "mrlstk2";
constexpr char kordercol[] = "mrlst_order";
constexpr char knamecol[] = "exch_gp_name";
constexpr char kflagcol[] = "exch_gp_flag";

}  // namespace

clstdlg::clstdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'B';
}

clstdlg::~clstdlg() {
    // The window goes while the list and its callback still exist; by the time the base destructor
    // runs, these members are gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void clstdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    if (hasctl(klist)) DDX_Control(dx, klist, list);
}

BOOL clstdlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    groupq::loadmarkicons(images, kiconoff, kiconon);
    if (list.GetSafeHwnd()) {
        list.SetImageList(&images, LVSIL_SMALL);
        list.insertcolumn(0, "Select Listing Group(s) / Exchange", 'l', 200, 0);
        list.insertcolumn(1, "", 'l', 0, 0);
        // Inserting the columns dropped the sort style: the rows stand in
        // the order of their names.
        list.ModifyStyle(0, LVS_SORTASCENDING);
    }
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        if (CWnd* w = GetDlgItem(klist))
            tooltip.AddTool(w, "Company's classification as per BSE / NSE Listing");
    }
    return answer;
}

void clstdlg::setmasters(const char* opt) {
    if (opt && *opt) {
        groupq::eachmaster(*this, opt, kmaster, [this](const char* path) {
            if (!path[0]) return;
            master.reset(path);
            master.load();
        });
        fill();
    }
    if (list.GetSafeHwnd()) {
        list.SetColumnWidth(0, 200);
        list.SetColumnWidth(1, 0);
    }
    cqdialog::setmasters(opt);
}

void clstdlg::fill() {
    if (!list.GetSafeHwnd() || !master.isloaded()) return;
    const int ndx = master.findndx(kindex), order = master.findcol(kordercol),
              name = master.findcol(knamecol), flag = master.findcol(kflagcol);
    // The index is opened last in this chain, so a missing column never leaves it open.
    if (ndx < 0 || order < 0 || name < 0 || flag < 0 || master.openndx(ndx) != 0) return;
    {
        CWaitCursor wait;
        for (int rc = master.first(ndx); rc == 0; rc = master.next(ndx)) {
            const char* n = master.getstr(name);
            const char* f = master.getstr(flag);
            char row[600];
            // Each text is cut at 199 characters, so a flag and its end mark fit the kflagsize
            // buffers that read it back, and the row stays inside 600.
            std::snprintf(row, sizeof row, "|~|%d||%.199s~%.199s", static_cast<int>(master.getss(order)),
                          n ? n : "", f ? f : "");
            list.addrow(row, 1, 0, 0);
        }
    }
    master.closendx(ndx);
    // The row last after the fill stands for the NSE, whatever order a
    // later column click gives the rows.
    const int rows = list.GetItemCount();
    hasnse_ = rows > 0 ? 1 : 0;
    if (rows > 0) nse_ = list.getitemdata(rows - 1);
}

// Sorting moves rows, so the row number is looked up afresh on each call and must not be kept
// across a sort.
int clstdlg::nserow() const { return hasnse_ ? list.findbydata(nse_) : -1; }

// ---- the command --------------------------------------------------------------------------------

int clstdlg::getoptions(char* buf, int size) {
    // With A and T ticked beside the NSE row, the text starts " -bseflag{A,T} -nse{1}". With no
    // tick, the options still go out, as an empty list and 0.
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::string flags;
    int nse = 0;
    const int nrow = nserow();
    for (int r = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; r < n; ++r) {
        if (list.getimage(r) != 1) continue;
        // The NSE row is reported through -nse alone, so its flag is not added to the list.
        if (r == nrow) {
            nse = 1;
            continue;
        }
        char flag[kflagsize];
        list.getitemtext(flag, r, 1);
        if (!flags.empty()) flags += ',';
        flags += flag;
    }
    // A flag list that does not fit is refused, never cut.
    if (static_cast<int>(flags.size()) >= kflagsize) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    // Has room for the longest flag list or grid text plus the option name and braces, so snprintf
    // cuts nothing before putroom tests the space.
    char part[kflagsize + ktextsize + 32];
    idlgcmd::appender out(buf, size);
    std::snprintf(part, sizeof part, " -bseflag{%s}", flags.c_str());
    if (!out.putroom(part, static_cast<int>(flags.size()))) return -1;
    std::snprintf(part, sizeof part, " -nse{%d}", nse);
    if (!out.putroom(part, 1)) return -1;
    std::snprintf(part, sizeof part, " -awstmpl{%s}", spec);
    if (!out.putroom(part, static_cast<int>(std::strlen(spec)))) return -1;
    return 0;
}

int clstdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // The count takes in the NSE row, so that tick alone is enough. A dialog without a list counts
    // as having no tick.
    if ((all || (code && streq(code, "n"))) && (!list.GetSafeHwnd() || list.countimage(1) == 0)) {
        showqueryerr(13, 0, kword);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, sorting ------------------------------------------------------------------

int clstdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    char flags[kflagsize] = "", nse[10] = "";
    {
        // The whole text: a cut copy could end inside a value.
        std::string copy = text ? text : "";
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            if (p.key("-bseflag"))
                groupq::recallfield(p, flags, "-bseflag");
            else if (p.key("-nse"))
                groupq::recallfield(p, nse, "-nse");
            else
                p.step();
        }
    }
    // The values are already in local buffers. Clearing and the base's recall come before the
    // ticks below, because clearall would wipe them.
    clearall();
    cqdialog::recallcmd(text, mode);
    if (flags[0] && list.GetSafeHwnd()) {
        const auto wanted = groupq::splitlist(flags, ',', kflags);
        for (int r = 0, n = list.GetItemCount(); r < n; ++r) {
            char flag[kflagsize];
            list.getitemtext(flag, r, 1);
            for (const auto& w : wanted)
                if (strieq(flag, w.c_str())) {
                    list.setimage(r, 1);
                    // This leaves only the search through the wanted flags; a later row with the
                    // same flag is ticked too.
                    break;
                }
        }
    }
    // The test for -1 matters: clearall passes row -1 to setimage to reach the whole list, so a
    // missing NSE row must not get that far.
    if (std::atoi(nse) == 1 && nserow() >= 0) list.setimage(nserow(), 1);
    if (list.GetSafeHwnd()) list.Invalidate();
    return 0;
}

int clstdlg::clearall() noexcept {
    cqdialog::clearall();
    CWaitCursor wait;
    if (list.GetSafeHwnd() && list.GetItemCount() > 0) list.setimage(-1, 0);
    return 0;
}

int clstdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    return cqdialog::exec(result, verb, args);
}

void clstdlg::sortcolumn(int column) {
    // Both columns share one direction: from 0 the first click sorts with 1, the next with 0, even
    // if it is on the other column.
    sortflag = sortflag ? 0 : 1;
    CWaitCursor wait;
    list.sortbycolumn(column, sortflag, 0, -1);
}

void clstdlg::OnColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    // For a column click the header is the start of an NMLISTVIEW, whose iSubItem is the clicked
    // column.
    sortcolumn(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
}
