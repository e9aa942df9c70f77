// caggitmdlg: the interim aggregate query dialog.
#include "aggregate/aggitmdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aggregate/agginddlg.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Adapts the annual aggregate dialog to interim statements by overriding its hooks and leaving the
// shared work to the base. The financial type combo drives the rest: its selection sets how many
// shadow months are offered and whether Months Pulled is enabled, and its text is sent as
// -refmths. Options are built by the base and extended here, and recall runs the base first and
// then restores the two interim fields.
trtc<caggitmdlg> regaggitmdlg(&rtcqd, caggitmdlg::ktitle);

BEGIN_MESSAGE_MAP(caggitmdlg, caggfindlg)
    ON_CBN_SELCHANGE(caggfindlg::kfintype, &caggitmdlg::OnFinType)
END_MESSAGE_MAP()

namespace {

CComboBox* combo(CWnd& dlg, int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id)); }

}  // namespace

caggitmdlg::caggitmdlg() { strncpyz(stmttype, "QS"); }

caggitmdlg::~caggitmdlg() = default;

BOOL caggitmdlg::OnInitDialog() {
    caggfindlg::OnInitDialog();
    setvocabcheck(exprvocab_vaitm);
    if (CWnd* w = GetDlgItem(kfintypelabel)) w->ShowWindow(SW_SHOW);
    if (CComboBox* c = combo(*this, kfintype)) {
        c->ShowWindow(SW_SHOW);
        c->ResetContent();
        c->AddString(kquarterly);
        c->AddString(kannual);
        c->SetCurSel(0);
    }
    // SetCurSel sends no CBN_SELCHANGE, so the dependent controls are set by hand here and again
    // in recallcmd.
    onfintypechange();
    // Left-anchored where the template puts them, beside the samples: the
    // year range's columns, two rows up, hold the shadow months.
    resizer.setanchor(kfintypelabel, "L *0 +81 R *0 +89");
    resizer.setanchor(kfintype, "L *0 +90 R *0 +109");
    strncpyz(helpkey, "aitmname");
    return TRUE;
}

int caggitmdlg::fillshadowmonths(int last) {
    if (!shadow.GetSafeHwnd()) return -1;
    shadow.ResetContent();
    for (int i = 1; i <= last; ++i) shadow.AddString(std::to_string(i).c_str());
    shadow.SetCurSel(0);
    return 0;
}

int caggitmdlg::onfintypechange() {
    CComboBox* c = combo(*this, kfintype);
    // The type is told by position, not text: entry 0, or a missing combo, gives 12 months, and
    // any other selection gives 3.
    const bool annual = !c || c->GetCurSel() == 0;
    fillshadowmonths(annual ? 12 : 3);
    if (pulled.GetSafeHwnd()) pulled.EnableWindow(annual ? TRUE : FALSE);
    return 0;
}

void caggitmdlg::indfiles(cagginddlg& page) {
    page.settplname("itm");
    page.settptlisting("itmagg");
    char path[cglob::kfolder + 32];
    std::snprintf(path, sizeof path, "%s\\%s", glob.usermacdir, "aggitmu.uma");
    page.setumapath(path);
}

int caggitmdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::vector<char> work(kcmdmax, 0);
    // The base writes to a private buffer, so a failure leaves the caller's buf untouched.
    if (caggfindlg::getoptions(work.data(), kcmdmax) != 0) return -1;
    const std::size_t n = std::strlen(work.data());
    if (n == 0 || n >= static_cast<std::size_t>(kcmdmax)) return -1;
    char type[2000] = "";
    // With nothing selected, type stays empty and the command still ends in " -refmths{}".
    if (CComboBox* c = combo(*this, kfintype); c && c->GetCurSel() >= 0) {
        CString s;
        c->GetLBText(c->GetCurSel(), s);
        strncpyz(type, s.GetString());
    }
    const std::string cmd = std::string(work.data()) + " -refmths{" + type + "}";
    if (cmd.size() >= static_cast<std::size_t>(kcmdmax)) {
        // Refused aloud, as the annual command that does not fit.
        showqueryerr(8, 0, nullptr);
        return -1;
    }
    strncpyz(buf, cmd.c_str(), size);
    return 0;
}

int caggitmdlg::recallcmd(const char* text, int mode) {
    const int rc = caggfindlg::recallcmd(text, mode);
    const std::string copy(text ? text : "");
    char month[20] = "";
    bool hasmonth = false;
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-refmths")) {
            char type[2000] = "";
            p.field(type);
            CComboBox* c = combo(*this, kfintype);
            const int at = c ? c->FindString(-1, type) : -1;
            if (at >= 0) c->SetCurSel(at);
            onfintypechange();
        } else if (p.key("-shadowmnth")) {
            p.field(month);
            // The month is only remembered here, because a later -refmths refills the shadow list
            // and selects its first entry, which would lose a month set at once.
            hasmonth = true;
        } else {
            p.step();
        }
    }
    if (hasmonth && shadow.GetSafeHwnd()) {
        // An exact match keeps "1" from finding "10"; a month outside the refilled list, such as 7
        // when only 1 to 3 are offered, falls back to the first entry.
        const int at = shadow.FindStringExact(-1, month);
        shadow.SetCurSel(at >= 0 ? at : 0);
    }
    return rc;
}

void caggitmdlg::yearrange(char* buf, int size, int year, int month) {
    // Rounds down to a quarter end: 2024 and month 5 give 5 - 2 = 3, so "202303 - 202403". Month 2
    // gives 0, which becomes month 12 of the year before: "202212 - 202312".
    int endy = year, endm = month - month % 3;
    if (endm == 0) {
        endm = 12;
        --endy;
    }
    char text[100];
    std::snprintf(text, sizeof text, "%d%02d - %d%02d", endy - 1, endm, endy, endm);
    strncpyz(buf, text, size);
}

int caggitmdlg::getyearrange(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    const int date = aggdate >= 0 ? aggdate : today();
    // The date is a yyyymmdd number: 20240517 splits into 2024 and 5. A negative aggdate means
    // none is set.
    yearrange(buf, size, date / 10000, date / 100 % 100);
    return 0;
}

int caggitmdlg::checkavail() { return runcheck(kavailverb, 0); }

int caggitmdlg::genagg() { return rungen(kaggverb); }
