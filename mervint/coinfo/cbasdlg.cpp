// cbasdlg: the "Identity Indicators" query dialog and its factory entry.
#include "coinfo/cbasdlg.h"

#include <cstdio>
#include <cstring>

#include "core/rtc.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Turns the ticked rows of an expression grid into the options of one query command, and such a
// command back into ticks. setmasters binds and fills the grid, so it has to run before there are
// rows to tick. validate and getoptions read the grid with the same getcmd call and list size, so
// a list too long for one is too long for the other. recallcmd hands the grid the same "@" and "|"
// separators that getoptions used to write the list.
trtc<cbasdlg> regcbasdlg(&rtcqd, "Identity Indicators");

BEGIN_MESSAGE_MAP(cbasdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cbasdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cbasdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cbasdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cbasdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cbasdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cbasdlg::OnAddData)
END_MESSAGE_MAP()

namespace {
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
}  // namespace

cbasdlg::cbasdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'B';
}

cbasdlg::~cbasdlg() {
    // The destructor body runs before the members are destroyed, so the grid and the dialog it was
    // constructed with both still exist while its window goes.
    if (exprgrid.GetSafeHwnd()) exprgrid.DestroyWindow();
}

BOOL cbasdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    tooltip.Activate(TRUE);
    return TRUE;
}

void cbasdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    char copy[kcmdmax];
    strncpyz(copy, opt);
    cparse p;
    p.set(copy);
    while (p.skip(" \t|"), p.more()) {
        if (!p.key("-basic")) {
            p.step();
            continue;
        }
        char value[2000] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, sizeof path, value);
        exprgrid.loadprops(path);
        exprgrid.init(kexprgrid);
        exprgrid.load(path, nullptr, kcolsep);
    }
}

int cbasdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    char list[klistsize] = "", spec[ktextsize] = "";
    if (exprgrid.getcmd(list, sizeof list, krowsep, kcolsep, 1) != 0) return -1;
    grid.getselspec(spec, sizeof spec);
    const int need = static_cast<int>(std::strlen(list) + std::strlen(spec)) + 20;
    if (need >= size) return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), " -exprlist{%s} -awstmpl{%s}", list, spec);
    char common[ktextsize] = "";
    const int len = static_cast<int>(std::strlen(buf));
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    // The first two options are already in buf, so a refusal here leaves a partial command behind;
    // only a return of 0 means buf is complete.
    if (len + static_cast<int>(std::strlen(common)) + 20 >= size) return -1;
    std::memcpy(buf + len, common, std::strlen(common) + 1);
    return 0;
}

int cbasdlg::validate(const char* code) {
    char list[klistsize] = "";
    if (exprgrid.getcmd(list, sizeof list, krowsep, kcolsep, 1) != 0) {
        // Ticked, but more than a command can carry.
        showqueryerr(14, 0, "Indicators");
        return -1;
    }
    if (!list[0]) {
        showqueryerr(31, 0, "");
        return -1;
    }
    if (const int rc = exprgrid.validate(nullptr, 1); rc != 0) return rc;
    return cqdialog::validate(code);
}

int cbasdlg::recallcmd(const char* text, int mode) {
    clearall();
    cqdialog::recallcmd(text, mode);
    char copy[kcmdmax];
    strncpyz(copy, text ? text : "");
    cparse p;
    p.set(copy);
    while (p.skip(" \t"), p.more()) {
        if (!p.key("-exprlist")) {
            p.step();
            continue;
        }
        const char* start = nullptr;
        int len = 0;
        p.fieldspan(&start, &len);
        // 1999 characters plus the terminator just fill the array; at 2000 the value is skipped
        // and the ticks made so far stay.
        if (len >= klistsize) {
            dlog("cbasdlg: a recalled indicator list of %d characters is skipped", len);
            continue;
        }
        char list[klistsize] = "";
        if (start && len > 0) std::memcpy(list, start, static_cast<std::size_t>(len));
        // Clearing inside the loop means that when a command carries several lists the last
        // accepted one wins instead of adding to the earlier ticks.
        exprgrid.clearfrom(1);
        exprgrid.setcmd(list, krowsep, kcolsep, 1);
    }
    return 0;
}

int cbasdlg::clearall() noexcept {
    cqdialog::clearall();
    exprgrid.clearfrom(1);
    return 0;
}

void cbasdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive before setmasters has bound the grid, when there is no window to measure
    // or to send to.
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}
