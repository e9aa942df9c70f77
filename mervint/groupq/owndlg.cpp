// cowndlg: the "Ownership Classification" query dialog and its factory
// entry.
#include "groupq/owndlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "query/datecheck.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Registers and runs a query dialog that serves two commands from one set of controls. The picker
// holds the owners: setmasters gives it a manager, loadmasters loads it, and getoptions takes the
// chosen codes from it. setverb makes the command name, date check and date filter follow the
// checked verb button, and getoptions goes by that name, so setverb has to run after each change
// of the buttons. Recall and paste go the opposite way, from command text to controls. Commands,
// notifications and timer ticks reach the picker before the base dialog.
trtc<cowndlg> regcowndlg(&rtcqd, "Ownership Classification");

// The values are matched to the members of conf by position, so an entry added or moved there must
// be moved here as well; two texts exchanged would still compile.
const centpicker::conf cowndlg::kpicker = {
    ktree,
    klist,
    kselected,
    kautoedit,
    kautolabel,
    ktreelabel,
    ksearchedit,
    ksearch,
    kview,
    kunselect,
    "Ownership Group Names",
    "Owner Code",
    "Selected Ownership Groups: (0)",
    "|.|0.Selected Ownership Groups: (%d)..%d",
    "|.|0.Selected Ownership Groups (%d)..%d",
    "|.|0.Selected Owner(s) (%d)..%d",
    "000000000000",
    169,
    168,
    223,
    2000,
};

BEGIN_MESSAGE_MAP(cowndlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cowndlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cowndlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cowndlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cowndlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cowndlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cowndlg::OnAddData)
    ON_BN_CLICKED(cowndlg::kverbown, &cowndlg::OnVerb)
    ON_BN_CLICKED(cowndlg::kverbchange, &cowndlg::OnVerb)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr char kmaster[] = "-ownmast";
constexpr char kindex[] = "mrowncd";
constexpr char kcodecol[] = "owner_gp_code";
constexpr char kformat[] = "2|2|2|2|2|2";
constexpr char knamecol[] = "owner_gp_name";
// The reference date's starting text, set by both OnInitDialog and clearall so that a cleared
// dialog shows the same date as a new one.
constexpr char kdatetext[] = "L";

constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {cowndlg::kautoedit, "Enter text here for auto search on owners"},
    {cowndlg::klist, "List of owners"},
    {cowndlg::ktree, "Tree of owners"},
    {cowndlg::kview, "Switch between List/Tree of owners"},
    {cowndlg::kunselect, "Uncheck all selection"},
    {cowndlg::ksearchedit, "Enter text here for embedded search on owners"},
    {cowndlg::ksearch, "Start embedded search on owners"},
    {cowndlg::kselected, "List of selected owners"},
};

}  // namespace

cowndlg::cowndlg() : cqdialog(kidd) {
    // The starting command agrees with the verb button that OnInitDialog checks.
    strncpyz(cmdname, kown);
    outputkind = 'E';
}

cowndlg::~cowndlg() {
    // The window goes while this class's members and overrides still exist; in a base destructor
    // they would already be gone when the closing messages arrive.
    if (GetSafeHwnd()) DestroyWindow();
}

void cowndlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    picker.bind(dx);
    exchangedates(dx, &refdate, nullptr);
}

BOOL cowndlg::OnInitDialog() {
    // The base comes first because MFC's dialog start-up runs the data exchange, where picker.bind
    // attaches the controls that setup then works on.
    const BOOL answer = cqdialog::OnInitDialog();
    picker.setup();
    if (refdate.GetSafeHwnd()) refdate.settext(kdatetext, 0);
    if (hasctl(kverbown)) CheckRadioButton(kverbown, kverbchange, kverbown);
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    }
    resizer.setanchor(kframe, "L *0 +1 R *1000 -1");
    strncpyz(helpkey, "ownname");
    return answer;
}

void cowndlg::setmasters(const char* opt) {
    if (!opt || !*opt) {
        dlog("No master files were specified!");
        return;
    }
    // The last "-ownmast" wins; the manager it replaces is freed.
    groupq::eachmaster(*this, opt, kmaster, [this](const char* path) {
        picker.setmanager(std::make_unique<ctlmngr>(path, kindex, kcodecol, kformat, knamecol, nullptr));
    });
}

int cowndlg::loadmasters() {
    // A failure of the base is passed on before the picker loads anything. setverb comes at the
    // end and brings command, date check and filter into line with the checked button.
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    picker.load();
    setverb();
    return 0;
}

void cowndlg::showall(int show) {
    if (CWnd* w = GetDlgItem(kshowall)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void cowndlg::setverb() {
    if (!hasctl(kverbown) || !hasctl(kverbchange)) return;
    // Command name, date check, ownmode, filter and help key belong together and change as one
    // set. If neither button is checked, all of them stay as they are.
    if (IsDlgButtonChecked(kverbown) == BST_CHECKED) {
        strncpyz(cmdname, kown);
        char type[20] = "";
        getseltype(type, sizeof type);
        if (strieq(type, "TXT") || strieq(type, "WS")) showall(1);
        setrefdatecheck(refdatecheck_tfqmwdalln);
        ownmode = 1;
        // The filter text holds the same two characters, comma and minus, that getoptions refuses
        // in a reference date for this verb.
        refdate.setfilter("!,-");
        strncpyz(helpkey, "ownname");
    } else if (IsDlgButtonChecked(kverbchange) == BST_CHECKED) {
        strncpyz(cmdname, kchange);
        showall(0);
        setrefdatecheck(refdatecheck_tn);
        ownmode = 0;
        refdate.setfilter("");
        strncpyz(helpkey, "ownchname");
    }
}

int cowndlg::initlayout(int row, int col, UINT, int, int) {
    if (!hasgrid() || !hasctl(kall) || !hasctl(kinos)) return 0;
    char cell[64] = "";
    grid.getcell(cell, sizeof cell, row, col);
    strtrimlr(cell, cell, " \t");
    if (strieq(cell, "OSC")) {
        // "OSC" hides the tick box under either verb; "WS" and "TXT" show it only under the first
        // verb, the only one for which getoptions writes -showall. Other cell texts leave it as it
        // is.
        showall(0);
    } else if ((strieq(cell, "WS") || strieq(cell, "TXT")) && IsDlgButtonChecked(kverbown) == BST_CHECKED) {
        ownmode = 1;
        showall(1);
    }
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int cowndlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(kcodessize);
    // -2 is kept apart because optionsfailed has its own message for it; any other failure becomes
    // -1.
    if (const int rc = picker.getcodes(codes.data(), kcodessize); rc != 0) return rc == -2 ? -2 : -1;
    const dateopts::dates dates = dateopts::readref(refdate);
    // Tested before anything is written, so buf is still empty when the date is refused. The
    // second verb accepts both characters.
    if (streq(cmdname, kown) && std::strpbrk(dates.ref, "-,")) return -3;
    idlgcmd::appender out(buf, size);
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    // One ktextsize is for the grid's spec and the other for the option names around the values,
    // so the formatted text is not cut.
    std::vector<char> part(kcodessize + 2 * ktextsize);
    std::snprintf(part.data(), part.size(), " -ownercodes{%s}  -awstmpl{%s}", codes.data(), spec);
    // The number passed counts the values only, not the option names: codes of 5 characters and a
    // spec of 10 give 15. The one-digit options below pass 1 for the same reason.
    if (!out.putroom(part.data(), static_cast<int>(std::strlen(codes.data()) + std::strlen(spec)))) return -1;
    if (!out.putroom(dateopts::refoption(dates).c_str(), static_cast<int>(std::strlen(dates.ref)))) return -1;
    if (streq(cmdname, kown)) {
        // A dialog without the tick box sends 0.
        const int on = hasctl(kshowall) && IsDlgButtonChecked(kshowall) == BST_CHECKED;
        if (!out.putroom(on ? " -showall{1}" : " -showall{0}", 1)) return -1;
    }
    std::snprintf(part.data(), part.size(), " -repeatcompinaws{%d}", getrepeatcomp() > 0 ? 1 : 0);
    if (!out.putroom(part.data(), 1)) return -1;
    return 0;
}

// Each refusal of getoptions gets its message number and word: -2 gives message 14, -3 gives
// message 30 for the reference date.
int cowndlg::optionsfailed(int rc) { return refuse(rc, {{-2, 14, kword}, {-3, 30, "reference"}}); }

int cowndlg::validate(const char* code) {
    // An empty selection is refused only with the "all" button checked or for code "n"; otherwise
    // the base alone decides.
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    if ((all || (code && streq(code, "n"))) && picker.selected.GetSafeHwnd() &&
        picker.selected.GetItemCount() == 0) {
        showqueryerr(13, 0, kword);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, clearing --------------------------------------------------------------------

int cowndlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    // The whole text: a cut copy could end inside a value.
    std::string copy = text ? text : "";
    // The buffer starts as zeros, so codes[0] stays 0 when the text has no -ownercodes.
    std::vector<char> codes(kcodessize);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-ownercodes")) {
            groupq::recallfield(p, codes.data(), kcodessize, "-ownercodes");
        } else if (p.key("-showall")) {
            if (hasctl(kshowall)) CheckDlgButton(kshowall, p.getint() ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-refyear")) {
            char date[dateopts::kdatesize];
            if (dateopts::take(p, date, "-refyear") && date[0] && refdate.GetSafeHwnd())
                refdate.settext(date, 0);
        } else {
            // Words that are not handled here are stepped over, which also keeps the loop moving;
            // the base has already had the same text.
            p.step();
        }
    }
    // The old picks go even when the text names no owners, so the selection afterwards is just
    // what the text states.
    picker.unselectall();
    if (codes[0]) {
        if (qdesc::on) qdesc::append(" for the stated owner code information");
        picker.selectcodes(codes.data());
    }
    return 0;
}

int cowndlg::paste() {
    std::vector<char> line;
    if (groupq::pasteline(line) != 0) return -1;
    // An empty line counts as success and leaves the dialog untouched.
    if (!line[0]) return 0;
    clearall();
    // The size less one leaves out the closing zero, so only the start of the line is compared and
    // options may follow the verb.
    const bool own = stricmpn(line.data(), kown, static_cast<int>(sizeof kown - 1)) == 0;
    const bool change = stricmpn(line.data(), kchange, static_cast<int>(sizeof kchange - 1)) == 0;
    // The change verb begins differently from the first, so one test is
    // enough for each.
    if (!own && !change) return -1;
    CheckRadioButton(kverbown, kverbchange, change ? kverbchange : kverbown);
    // Setting the buttons from code sends no click, so setverb is called here. It must precede
    // recallcmd, so that the filter and date check for the new verb are in place when the recalled
    // date is set.
    setverb();
    return recallcmd(line.data(), 1);
}

int cowndlg::clearall() noexcept {
    cqdialog::clearall();
    SetDlgItemText(kautoedit, "");
    SetDlgItemText(ksearchedit, "");
    picker.unselectall();
    if (hasctl(kshowall)) CheckDlgButton(kshowall, BST_UNCHECKED);
    // The tick box is hidden as well as unchecked. The verb buttons are not set here, which is why
    // paste sets them after clearing.
    showall(0);
    if (refdate.GetSafeHwnd()) refdate.settext(kdatetext, 0);
    setrepeatcomp(0);
    return 0;
}

int cowndlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    // An answer of 1 means the picker does not know the verb and it goes on to the base; any other
    // answer is final.
    if (const int rc = picker.exec(verb); rc != 1) return rc;
    return cqdialog::exec(result, verb, args);
}

// ---- routing ------------------------------------------------------------------------------------

BOOL cowndlg::OnCommand(WPARAM wp, LPARAM lp) {
    // The high word is a notification code only when a control sent the message. With lp 0 it can
    // be 1 for an accelerator key, so the picker gets 0 instead.
    if (picker.oncommand(LOWORD(wp), lp == 0 ? 0 : HIWORD(wp))) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}

BOOL cowndlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    if (picker.onnotify(reinterpret_cast<NMHDR*>(lp), result)) return TRUE;
    return cqdialog::OnNotify(wp, lp, result);
}

void cowndlg::OnTimer(UINT_PTR id) {
    // Both are called for every timer, as neither call reports whether the id was its own.
    picker.ontimer(id);
    cqdialog::OnTimer(id);
}
