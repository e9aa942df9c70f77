// cdivdlg: the "Dividend Declarations" query dialog and its factory entry.
#include "fingov/divdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Registers the dialog under its title and builds one query from either of two dividend grids. The
// radio buttons hold the chosen kind: setkind checks one and shows its grid, and getoptions and
// recallcmd find the grid through kindgrid. Both grids are filled by setmasters, and a successful
// loadmasters then settles on the ex-dividend kind. getoptions writes the command as keyed fields
// in braces and recallcmd reads the same keys back, so a key or separator changed in one must
// change in the other.
trtc<cdivdlg> regcdivdlg(&rtcqd, cdivdlg::ktitle);

BEGIN_MESSAGE_MAP(cdivdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cdivdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cdivdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cdivdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cdivdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cdivdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cdivdlg::OnAddData)
    ON_BN_CLICKED(cdivdlg::kannounced, &cdivdlg::OnAnnounced)
    ON_BN_CLICKED(cdivdlg::kexdiv, &cdivdlg::OnExDividend)
END_MESSAGE_MAP()

namespace {

// getsel writes the ticked rows with this pair and setsel reads them back with it, so other
// separators would no longer fit commands already made.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// Copies the field at its own length instead of into a fixed buffer, so a long value is not cut. A
// missing or empty field gives an empty string.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

}  // namespace

cdivdlg::cdivdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'd';
    cmdform = kcmdblank;
    setrefdatecheck(yrcheck_fqmw);
    setoutdatecheck(yocheck_fqmw);
}

cdivdlg::~cdivdlg() {
    // The window goes while the grids and combos still exist; the base destructor runs only after
    // these members are destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

void cdivdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cdivdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    strncpyz(helpkey, "divname");
    if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    resizer.setanchor(kgroup, "L *0 +1 R *1000 -1");
    // Only the button is set here, not the grids' visibility; loadmasters later moves the choice
    // to ex-dividend through setkind.
    CheckDlgButton(kannounced, BST_CHECKED);
    setexchcaptions();
    return TRUE;
}

void cdivdlg::setexchcaptions() {
    char text[ktextsize];
    std::snprintf(text, sizeof text, kanncaption, glob.curexchange.name);
    if (hasctl(kannounced)) SetDlgItemText(kannounced, text);
    std::snprintf(text, sizeof text, kexcaption, glob.curexchange.name);
    if (hasctl(kexdiv)) SetDlgItemText(kexdiv, text);
}

// Sets both buttons itself, so a call from code leaves one checked just as a click does. Nothing
// changes unless both buttons exist, and a grid without a window is passed over.
void cdivdlg::setkind(int radio) {
    if (!hasctl(kannounced) || !hasctl(kexdiv)) return;
    CheckDlgButton(kannounced, radio == kannounced ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kexdiv, radio == kexdiv ? BST_CHECKED : BST_UNCHECKED);
    if (anngrid.GetSafeHwnd()) anngrid.ShowWindow(radio == kannounced ? SW_SHOW : SW_HIDE);
    if (exgrid.GetSafeHwnd()) exgrid.ShowWindow(radio == kexdiv ? SW_SHOW : SW_HIDE);
}

int cdivdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (verb && std::strcmp(verb, "setexchcaptions") == 0) {
        setexchcaptions();
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}

// ---- masters ----

void cdivdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::string copy(opt);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t|"), p.more()) {
        cmacgrid* g = nullptr;
        UINT id = 0;
        if (p.key("-divann")) {
            g = &anngrid;
            id = kanngrid;
        } else if (p.key("-divex")) {
            g = &exgrid;
            id = kexgrid;
        } else {
            p.step();
            continue;
        }
        char value[2000] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, sizeof path, value);
        // One file supplies both the grid's properties and its rows, so path is used twice, with
        // the control id given to init in between.
        g->loadprops(path);
        g->init(id);
        g->load(path, nullptr, kcolsep);
    }
}

int cdivdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    dlog("DIVDLG dlgindex:%d", kindindex);
    // After a failed load the buttons and grids stay as they were and the base's answer is passed
    // on.
    if (rc == 0) setkind(kexdiv);
    return rc;
}

void cdivdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    for (cmacgrid* g : {&anngrid, &exgrid}) {
        // WM_SIZE can arrive while the dialog is still being built, before a grid is ready.
        if (!g->isready() || !g->GetSafeHwnd()) continue;
        CRect r;
        g->GetClientRect(&r);
        // Each grid is told its own client size, so it lays itself out again even when its window
        // did not change size.
        g->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    }
}

// ---- the command ----

int cdivdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    CString list;
    // Without the chosen kind's grid the list stays empty, and the option still goes out as
    // "-exprlist{}".
    if (kindgrid().GetSafeHwnd()) kindgrid().getsel(list, krowsep, kcolsep, 1);
    const bool ann = ison(kannounced);
    if (!out.put(std::string(" -exprlist{") + list.GetString() + "} -datetype{" +
                 (ann ? "divanndt" : "exdivdt") + "}"))
        return -1;
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.put(dateopts::refoption(dates)) || !out.put(dateopts::outoption(dates))) return -1;
    char type[20] = "", column[ktextsize] = "", spec[ktextsize] = "";
    getseltype(type, sizeof type);
    if (hasgrid()) {
        grid.getselrow(column, sizeof column, 5);
        grid.getselspec(spec, sizeof spec);
    }
    // Output needs both the type "OS" and a text from the selected grid row. Without a grid column
    // stays empty, so isoutput is 0 and -repeatcompinaws is written.
    const int isoutput = std::strcmp(type, "OS") == 0 && column[0] ? 1 : 0;
    char piece[ktextsize * 2];
    std::snprintf(piece, sizeof piece, " -isoutput{%d} -awstmpl{%s}", isoutput, spec);
    if (!out.put(piece)) return -1;
    if (!isoutput) {
        std::snprintf(piece, sizeof piece, " -repeatcompinaws{%d}", getrepeatcomp() > 0 ? 1 : 0);
        if (!out.put(piece)) return -1;
    }
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ace") != 0 || !out.put(common)) return -1;
    return 0;
}

int cdivdlg::validate(const char* code) {
    // The shown grid is the one whose own style says so (the dialog itself
    // may not be on screen).
    auto shown = [](cmacgrid& g) { return g.GetSafeHwnd() && (g.GetStyle() & WS_VISIBLE); };
    int rc = 0;
    if (shown(exgrid)) rc = exgrid.validate(nullptr, 1);
    if (shown(anngrid)) rc = anngrid.validate(nullptr, 1);
    // A grid's refusal ends the check here, before the base looks at the rest.
    if (rc != 0) return rc;
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----

int cdivdlg::recallcmd(const char* text, int mode) {
    // Options the command does not carry thus fall back to the defaults, "D15", "AP" and
    // ex-dividend, instead of keeping the last query's values.
    clearall();
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    std::string list;
    bool haslist = false;
    while (p.skip(" \t"), p.more()) {
        // The dates are tried first; an option taken by dateopts must not be tested against the
        // keys below.
        if (dateopts::recall(p, &refdate, &outdate)) continue;
        if (p.key("-exprlist")) {
            // read whole: a cut list would tick a partial selection
            list = fieldof(p);
            haslist = true;
        } else if (p.key("-datetype")) {
            // Any other value leaves the ex-dividend kind that clearall chose.
            const std::string v = fieldof(p);
            if (v == "divanndt")
                setkind(kannounced);
            else if (v == "exdivdt")
                setkind(kexdiv);
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(std::atoi(fieldof(p).c_str()));
        } else if (p.key("-isoutput")) {
            // The value is read only to get past it; getoptions works isoutput out again from the
            // type and the grid row.
            fieldof(p);
        } else {
            p.step();
        }
    }
    // The rows are ticked only after the loop because getoptions writes -exprlist before
    // -datetype: ticked at once, an announcements list would land in the ex-dividend grid. An
    // empty list still clears the grid, while a command without the option skips this step.
    if (haslist && kindgrid().GetSafeHwnd()) {
        kindgrid().clearfrom(1);
        kindgrid().setsel(list.c_str(), krowsep, kcolsep, 1);
    }
    return 0;
}

int cdivdlg::clearall() noexcept {
    CWaitCursor wait;
    cqdialog::clearall();
    if (refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    // The hidden grid is cleared too, or its old ticks would come back when the user switches the
    // kind.
    for (cmacgrid* g : {&anngrid, &exgrid})
        if (g->GetSafeHwnd()) g->clearfrom(1);
    setkind(kexdiv);
    return 0;
}

int cdivdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
