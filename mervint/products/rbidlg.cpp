// rbidlg: the "RBI Approval of ECB" query dialog and its factory entry.
#include "products/rbidlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Runs the approvals dialog from filling its two check lists to building, recalling and clearing
// the command text. A row's image is the record of its check, 1 for checked, and the two counters
// mirror the images for the titles. Presses, recalled text and clearing change the images;
// checkedtext and validate read them back. Controls must be attached before setmasters adds rows,
// because work on a control without a window is skipped. recallcmd parses the keys that getoptions
// writes, so the two must change together.
IMPLEMENT_DYNAMIC(crbidlg, CDialogEx)

trtc<crbidlg> regcrbidlg(&rtcqd, crbidlg::ktitle);

BEGIN_MESSAGE_MAP(crbidlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &crbidlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &crbidlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &crbidlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &crbidlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &crbidlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &crbidlg::OnAddData)
END_MESSAGE_MAP()

namespace {

// Both defaults are used by OnInitDialog and by clearall, so a cleared dialog shows the dates of a
// fresh one.
constexpr char kdefref[] = "M12";
constexpr char kdefout[] = "AP";
// getoptions writes the expression rows with these separators and recallcmd splits them with the
// same pair; saved commands rely on them staying unchanged.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// Takes the parser's next field as a copy of its own; a missing or empty field gives an empty
// string.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

}  // namespace

// ---- the lists ----------------------------------------------------------------------------------

int crbidlg::clcb::onlbuttondown(CWnd* owner, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                 int) {
    // A press beside the image or below the last row changes nothing.
    if (!onimage || row < 0) return 0;
    // The owner is compared by address with the two lists, which works because the constructor
    // registers each list as its own owner.
    clistctrl* list = owner == &dlg_->instruments ? &dlg_->instruments
                      : owner == &dlg_->routes    ? &dlg_->routes
                                                  : nullptr;
    if (!list) return 0;
    const int image = list->getimage(row) == 0 ? 1 : 0;
    int& count = dlg_->countof(*list);
    // The counter follows the flip without a rescan and never drops below zero: checking the
    // second row takes 1 to 2, unchecking it takes 2 back to 1.
    count = image ? count + 1 : (count > 0 ? count - 1 : 0);
    dlg_->showcheckcount(*list);
    list->setimage(row, image);
    return 0;
}

void crbidlg::showcheckcount(clistctrl& list) {
    if (!list.GetSafeHwnd()) return;
    CRect r;
    list.GetClientRect(&r);
    char spec[200];
    if (&list == &instruments)
        std::snprintf(spec, sizeof spec, "|.|0.Select Instrument: (%d/%d)..%d", instcount, krows, r.Width());
    else
        std::snprintf(spec, sizeof spec, "|.|0.Select Approval Route: (%d/%d)..%d", routecount, krows,
                      r.Width());
    // The spec just built ends in the client width, so the column is sized to the list each time
    // the title is rewritten.
    list.setcolumns(spec);
    list.Invalidate();
}

std::string crbidlg::checkedtext(clistctrl& list) const {
    std::string out;
    if (!list.GetSafeHwnd()) return out;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // Only image 1 counts as checked, so with both instruments checked the result is
        // "ECB|FCCB", and with none it is empty.
        if (list.getimage(row) != 1) continue;
        char text[ktextsize];
        list.getitemtext(text, row, 0);
        if (!out.empty()) out += "|";
        out += text;
    }
    return out;
}

void crbidlg::recallchecks(clistctrl& list, const std::string& value) {
    if (!list.GetSafeHwnd()) return;
    // The recalled names replace the checks, whatever was checked before.
    list.setimage(-1, 0);
    // Walks the "|"-separated pieces. For "ECB|FCCB" the first end is 3 and the next piece starts
    // at 4; no further bar is found, so end becomes the size, 8, and the loop stops after "FCCB".
    // Empty pieces and names without a row are passed over.
    std::size_t at = 0;
    for (int n = 0; n < kmaxnames && at <= value.size(); ++n) {
        const std::size_t end = std::min(value.find('|', at), value.size());
        const std::string name = value.substr(at, end - at);
        at = end + 1;
        const int row = name.empty() ? -1 : list.findbytext(name.c_str());
        if (row >= 0) list.setimage(row, 1);
        if (end == value.size()) break;
    }
    // Counting the images instead of the names keeps a name given twice, or one not in the list,
    // from inflating the title.
    countof(list) = list.countimage(1);
    showcheckcount(list);
}

// ---- life ---------------------------------------------------------------------------------------

crbidlg::crbidlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    setrefdatecheck(yrcheck_tfqwdn);
    setoutdatecheck(yocheck_tfqwdn);
    // Each list is the owner its callbacks are given, so the callback
    // tells them apart.
    routes.setqualifier(nullptr, &routes);
    instruments.setqualifier(nullptr, &instruments);
}

crbidlg::~crbidlg() {
    // The window is destroyed here while the lists, combos and grid still exist; in a base
    // destructor these members would already be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void crbidlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
    // Data exchange can run many times over the dialog's life, so a list that already has its
    // window is not attached again, and a template lacking the control is tolerated.
    if (hasctl(kroutes) && !routes.GetSafeHwnd()) DDX_Control(dx, kroutes, routes);
    if (hasctl(kinstruments) && !instruments.GetSafeHwnd()) DDX_Control(dx, kinstruments, instruments);
}

BOOL crbidlg::OnInitDialog() {
    // The base goes first because its initialisation runs the data exchange that attaches the
    // controls tested below.
    cqdialog::OnInitDialog();
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    if (instruments.GetSafeHwnd()) instruments.insertcolumn(0, "Select Instrument: (0/2)", 'l', 200, 0);
    if (routes.GetSafeHwnd()) routes.insertcolumn(0, "Select Approval Route: (0/2)", 'l', 300, 0);
    // The order of the two Add calls fixes the meaning of the image numbers: the off mark becomes
    // 0 and the on mark 1, as every check test here expects.
    if (!marks.GetSafeHandle() && marks.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        marks.Add(AfxLoadIconRes(kmarkoff));
        marks.Add(AfxLoadIconRes(kmarkon));
    }
    for (clistctrl* l : {&instruments, &routes})
        if (l->GetSafeHwnd()) l->SetImageList(&marks, LVSIL_SMALL);
    strncpyz(helpkey, "rbiname");
    return TRUE;
}

void crbidlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    if (exprgrid.isready() && exprgrid.GetSafeHwnd()) {
        CRect r;
        exprgrid.GetWindowRect(&r);
        // The grid is sent its own current size so that it handles a size message even when its
        // window did not change.
        exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    }
}

// ---- masters ------------------------------------------------------------------------------------

void crbidlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::string copy(opt);
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            char value[2000] = "", path[1024] = "";
            // Any other key is stepped over, which also keeps the loop moving forward.
            if (!p.keyfield("-rbidir", value)) {
                p.step();
                continue;
            }
            getmasterfile(path, static_cast<int>(sizeof path), value);
            if (!path[0]) continue;
            exprgrid.loadprops(path);
            exprgrid.init(kexprgrid);
            exprgrid.load(path, nullptr, kcolsep);
        }
    }
    // The number of rows added to each list must stay equal to krows, which the titles print as
    // the total.
    if (instruments.GetSafeHwnd()) {
        instruments.addrow("|~|0||ECB", 0, -1, 0);
        instruments.addrow("|~|1||FCCB", 0, -1, 0);
    }
    if (routes.GetSafeHwnd()) {
        routes.addrow("|~|0||AUTOMATIC", 0, -1, 0);
        routes.addrow("|~|1||APPROVAL", 0, -1, 0);
    }
}

// ---- the command --------------------------------------------------------------------------------

int crbidlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::string work = " -instrument{" + checkedtext(instruments) + "} -route{" + checkedtext(routes) + "}";
    std::vector<char> exprs(kcmdmax);
    // The buffer starts zeroed, so a missing grid or one that writes nothing leaves it empty and
    // "-exprlist" is omitted. A grid failure abandons the whole command.
    if (exprgrid.GetSafeHwnd() && exprgrid.getcmd(exprs.data(), kcmdmax, krowsep, kcolsep, 1) != 0) return -1;
    if (exprs[0]) work += std::string(" -exprlist{") + exprs.data() + "}";
    char tmpl[200] = "";
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (hasgrid()) grid.getselspec(tmpl, sizeof tmpl);
    work += dateopts::options(dates) + " -awstmpl{" + tmpl + "}";
    char common[200] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0) return -1;
    work += common;
    work += " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    // The whole text is held against the room, not each piece alone: a
    // command is sent whole or not at all.
    if (static_cast<int>(work.size()) >= size) return -1;
    // The copy includes the terminating zero, which is why a text as long as size was refused: a
    // size of 200 takes at most 199 characters.
    std::memcpy(buf, work.c_str(), work.size() + 1);
    return 0;
}

int crbidlg::validate(const char* code) {
    if (exprgrid.GetSafeHwnd())
        if (const int rc = exprgrid.validate(nullptr, 1); rc != 0) return rc;
    // The counters are rebuilt from the images, so the decision below rests on what the lists
    // show.
    instcount = instruments.GetSafeHwnd() ? instruments.countimage(1) : 0;
    routecount = routes.GetSafeHwnd() ? routes.countimage(1) : 0;
    const int ranges = exprgrid.GetSafeHwnd() ? exprgrid.rangestate() : 0;
    const int nothing = instcount == 0 && routecount == 0 && ranges == 0;
    const int all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // An empty selection is refused only for the all-companies domain or code "n"; otherwise it
    // goes on to the base's checks.
    if (nothing && (all || (code && strieq(code, "n")))) {
        showqueryerr(13, 0, knothing);
        return -1;
    }
    return cqdialog::validate(code);
}

int crbidlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    if (!text) text = "";
    cqdialog::recallcmd(text, mode);
    std::string copy(text), inst, route;
    int hasinst = 0, hasroute = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        // The field is read and dropped so that its contents are not scanned as keys.
        if (p.key("-purpose")) {
            fieldof(p);
        } else if (p.key("-instrument")) {
            inst = fieldof(p).substr(0, kcmdmax - 1);
            hasinst = 1;
        } else if (p.key("-route")) {
            route = fieldof(p).substr(0, kcmdmax - 1);
            hasroute = 1;
        } else if (p.key("-exprlist")) {
            // Read whole (up to a command's length): a saved choice comes
            // back complete.
            const std::string rows = fieldof(p).substr(0, kcmdmax - 1);
            if (exprgrid.GetSafeHwnd()) {
                exprgrid.ShowWindow(SW_SHOW);
                exprgrid.setcmd(rows.c_str(), krowsep, kcolsep, 1);
            }
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    // The flags tell an absent key from an empty one: "-instrument{}" unchecks every row, while a
    // command without the key leaves the list's checks alone at this point.
    if (hasinst) recallchecks(instruments, inst);
    if (hasroute) recallchecks(routes, route);
    return 0;
}

int crbidlg::clearall() noexcept {
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    for (clistctrl* l : {&instruments, &routes})
        if (l->GetSafeHwnd()) l->setimage(-1, 0);
    // The counters are zeroed before the titles are redrawn, since showcheckcount prints them as
    // they stand.
    instcount = routecount = 0;
    showcheckcount(instruments);
    showcheckcount(routes);
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    return 0;
}
