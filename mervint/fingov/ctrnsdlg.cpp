// cctrnsdlg: the "Call Transcripts" query dialog and its factory entry.
#include "fingov/ctrnsdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/screen.h"
#include "qkit/dateopts.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

trtc<cctrnsdlg> regcctrnsdlg(&rtcqd, cctrnsdlg::ktitle);

// Each dialog's combo is given this one list's address, so a text added in one dialog is there for
// the next to open. It has no lock and relies on the single UI thread.
CRCombo::history_t cctrnsdlg::history;

BEGIN_MESSAGE_MAP(cctrnsdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cctrnsdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cctrnsdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cctrnsdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cctrnsdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cctrnsdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cctrnsdlg::OnAddData)
    ON_CBN_EDITCHANGE(cctrnsdlg::kdates, &cctrnsdlg::OnEditChange)
    ON_CONTROL(CBN_KILLFOCUS, cctrnsdlg::kdates, &cctrnsdlg::OnKillFocus)
END_MESSAGE_MAP()

namespace {

// Where a date text must end: its first refused or control character.
std::size_t cutat(const char* text) {
    // Returns the text's length when nothing is refused, so writing a zero at the result is
    // harmless: "2019+2020" gives 4. The comma is not in kcut, so "2019,2020" passes whole.
    std::size_t i = 0;
    for (; text[i]; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || std::strchr(cctrnsdlg::kcut, c)) break;
    }
    return i;
}

}  // namespace

cctrnsdlg::cctrnsdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'C';
    dates.setlimit(khistmax);
}

cctrnsdlg::~cctrnsdlg() {
    // The window goes while the combo member and this class's overrides still exist; by the base
    // destructor both would be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

void cctrnsdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // The exchange can run more than once, so the combo is attached only while it has no window.
    // The other methods test the same handle and do without the combo if it was never attached.
    if (hasctl(kdates) && !dates.GetSafeHwnd()) DDX_Control(dx, kdates, dates);
}

BOOL cctrnsdlg::OnInitDialog() {
    // The base call runs the data exchange that attaches the combo, so it must come before any use
    // of dates.
    cqdialog::OnInitDialog();
    if (dates.GetSafeHwnd()) {
        dates.LimitText(kdatemax);
        dates.fillhistory();
        dates.SetCurSel(0);
    }
    strncpyz(helpkey, "ctrnsname");
    // Replaces whatever text the selection above put in the edit, so the dialog opens on "L";
    // onkillfocus then records 1 as both selection ends.
    if (dates.GetSafeHwnd()) dates.SetWindowText("L");
    onkillfocus();
    return TRUE;
}

// ---- the date text ----

void cctrnsdlg::getdates(char* buf, int size) {
    if (!buf || size < 1) return;
    buf[0] = 0;
    if (dates.GetSafeHwnd()) dates.GetWindowText(buf, size);
}

void cctrnsdlg::oneditchange() {
    if (!dates.GetSafeHwnd()) return;
    char text[kdatemax + 1];
    getdates(text, static_cast<int>(sizeof text));
    const std::size_t cut = cutat(text);
    text[cut] = 0;
    dates.SetWindowText(text);
    dates.SetEditSel(static_cast<int>(cut), static_cast<int>(cut));
}

void cctrnsdlg::onkillfocus() {
    char text[kdatemax + 1];
    getdates(text, static_cast<int>(sizeof text));
    selstart = selend = static_cast<int>(std::strlen(text));
    if (dates.GetSafeHwnd()) dates.SetEditSel(selstart, selend);
}

// ---- the command ----

int cctrnsdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    const dateopts::dates d = dateopts::readout(dates);
    char text[dateopts::kdatesize];
    strtrimlr(text, d.out);
    // The separate code -2 lets execute tell a missing date, which gets a message, from a piece
    // that does not fit, which does not.
    if (!text[0]) return -2;
    char piece[kdatemax + 32];
    const int n = std::snprintf(piece, sizeof piece, "-outyear{%s} ", text);
    // The terminator needs a byte too: "L" makes the 12 characters "-outyear{L} " and needs a size
    // of 13.
    if (n >= size) return -1;
    std::memcpy(buf, piece, static_cast<std::size_t>(n) + 1);
    return 0;
}

int cctrnsdlg::execute(const char* code) {
    if (!code) code = "";
    char raw[kdatemax + 1], text[kdatemax + 1];
    getdates(raw, static_cast<int>(sizeof raw));
    strtrimlr(text, raw);
    // Tested before addhistory so that a refused text never enters the shared history. "L,2019" is
    // refused, "2019,2020" goes on.
    if ((std::strchr(text, 'L') || std::strchr(text, 'l')) && std::strpbrk(text, "&|,")) {
        MessageBeep(MB_ICONINFORMATION);
        MessageBox(klmixed, nullptr, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    if (dates.GetSafeHwnd()) dates.addhistory();
    std::vector<char> cmd(kcmdmax);
    const bool merge = hasctl(kinos) && IsDlgButtonChecked(kinos) == BST_CHECKED;
    const int n =
        merge ? std::snprintf(cmd.data(), cmd.size(), "%s -merge{1} -l{%s} -ol{%s}", cmdname, "o", code)
              : std::snprintf(cmd.data(), cmd.size(), "%s -l{%s} -ol{%s}", cmdname, "o", code);
    if (n < 0 || n >= kcmdmax) return -1;
    // The options overwrite the head's terminator. For code "a", all companies and "L" the command
    // is "CallTranscripts -l{o} -ol{a}-outyear{L} ".
    const int rc = getoptions(cmd.data() + n, kcmdmax - n);
    if (rc == -2) {
        MessageBox(knodate, nullptr, MB_OK);
        return rc;
    }
    if (rc != 0) return rc;
    return trigger(cmd.data());
}

// ---- histories, recall, clearing ----

int cctrnsdlg::gethistory(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::string out = " -history{";
    for (const auto& h : history)
        if (!h.empty()) out += "@" + h;
    out += "}";
    if (static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

int cctrnsdlg::recallcmd(const char* text, int mode) {
    if (!text || std::strlen(text) <= std::strlen(kverb)) return 0;
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    std::string copy(text);
    std::vector<char> v(kcmdmax);
    char* value = v.data();
    int merge = 0;
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-history", value, kcmdmax)) {
            char* pieces[20] = {};
            char space[khistsize + 40];
            int count = 0;
            char hist[khistsize];
            strncpyz(hist, value);
            splitpd(pieces, &count, 20, space, nullptr, static_cast<int>(sizeof space), hist, "@");
            // Recalled texts join those already held, up to khistmax: with three held, "@a@b@c"
            // adds only a and b.
            for (int i = 0; i < count; ++i)
                if (pieces[i] && *pieces[i] && static_cast<int>(history.size()) < khistmax)
                    history.emplace_back(pieces[i]);
            if (dates.GetSafeHwnd()) dates.fillhistory();
        } else if (p.key("-outyear")) {
            char date[dateopts::kdatesize];
            if (!dateopts::take(p, date, "-outyear")) continue;
            if (dates.GetSafeHwnd()) dates.SetWindowText(date);
            // A recalled date gets the same cut as a typed one. The selection is recorded
            // afterwards because the cut can shorten the text.
            oneditchange();
            onkillfocus();
        } else if (p.keyfield("-merge", value, kcmdmax)) {
            merge = std::atoi(value);
        } else {
            p.step();
        }
    }
    // Without a -merge option, or with a value atoi reads as 0, all companies is chosen. Both
    // buttons are set because CheckDlgButton does not clear the other one.
    if (hasctl(kall) && hasctl(kinos)) {
        CheckDlgButton(kall, merge ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(kinos, merge ? BST_CHECKED : BST_UNCHECKED);
    }
    return 0;
}

int cctrnsdlg::clearall() noexcept {
    cqdialog::clearall();
    if (dates.GetSafeHwnd()) dates.SetWindowText("L");
    return 0;
}
