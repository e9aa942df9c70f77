// ccompdeldlg: the delete-rows plan command editor.
#include "planner/compdeldlg.h"

#include <cstdio>
#include <cstdlib>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Edits row ranges held in tab_, of which the first count_ belong to the command, while the form
// shows one at a time. Opening parses the command into tab_; update stores the form in the chosen
// entry and rebuilds the preview; done takes the preview as the result. Choosing another range
// reloads the form, so typed values must be stored with update first.
static_assert(ccompdeldlg::IDD == IDD_COMPDEL);

BEGIN_MESSAGE_MAP(ccompdeldlg, CDialogEx)
    ON_EN_CHANGE(ccompdeldlg::kcount, &ccompdeldlg::oncountchange)
    ON_CBN_SELCHANGE(ccompdeldlg::krange, &ccompdeldlg::onrangechange)
    ON_BN_CLICKED(ccompdeldlg::kupdate, &ccompdeldlg::update)
    ON_BN_CLICKED(ccompdeldlg::kdone, &ccompdeldlg::done)
END_MESSAGE_MAP()

ccompdeldlg::ccompdeldlg(const char* cmd, CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {
    strncpyz(cmd_, cmd ? cmd : "");
}

ccompdeldlg::~ccompdeldlg() = default;

void ccompdeldlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    // The base OnInitDialog runs this exchange, so ranges_ can be used only after that call.
    DDX_Control(dx, krange, ranges_);
}

void ccompdeldlg::showrange(int i) {
    // Also catches the -1 that GetCurSel gives for no selection.
    if (i < 0 || i >= plio::kMaxRanges) return;
    // The radios are not neighbours in id order: both are set.
    CheckDlgButton(ktop, tab_[i].side == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kbottom, tab_[i].side == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kstart, tab_[i].start);
    SetDlgItemText(krows, tab_[i].count);
}

void ccompdeldlg::fillranges(int n) {
    ranges_.ResetContent();
    char t[12];  // any int
    for (int i = 1; i <= n; ++i) {
        std::snprintf(t, sizeof t, "%d", i);
        // Labels start at 1 but combo indexes at 0, so label "3" stands for tab_[2].
        ranges_.AddString(t);
    }
    ranges_.SetCurSel(0);
}

BOOL ccompdeldlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    static char value[kcmd];
    plio::findinfo(cmd_, value, sizeof value);
    if (!value[0]) return TRUE;
    int n = 0;
    if (plio::parseranges(value, tab_, &n) != 0) {
        AfxMessageBox("Please reduce range to delete rows.");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    count_ = n;
    showrange(0);
    fillranges(n);
    SetDlgItemText(kpreview, cmd_);
    char t[8];
    std::snprintf(t, sizeof t, "%d", n);
    // Changing the edit's text sends EN_CHANGE, so oncountchange runs here and fills the combo
    // again with the same n.
    SetDlgItemText(kcount, t);
    ranges_.SetCurSel(0);
    return TRUE;
}

void ccompdeldlg::oncountchange() {
    char t[16] = "";
    GetDlgItemText(kcount, t, static_cast<int>(sizeof t));
    // The reset to "" below sends EN_CHANGE again; this return ends that second call.
    if (!t[0]) return;
    const long n = std::strtol(t, nullptr, 10);
    // Text that does not start with a number reads as 0 and is refused like a count above
    // kMaxRanges.
    if (n < 1 || n > plio::kMaxRanges) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "Maximum limit of ranges allowed are %d.", plio::kMaxRanges);
        AfxMessageBox(msg);
        SetDlgItemText(kcount, "");
        if (CWnd* w = GetDlgItem(kcount)) w->SetFocus();
        return;
    }
    // Entries beyond a smaller count stay in tab_ and come back when the count is raised.
    count_ = static_cast<int>(n);
    fillranges(count_);
}

void ccompdeldlg::onrangechange() { showrange(ranges_.GetCurSel()); }

void ccompdeldlg::update() {
    const int sel = ranges_.GetCurSel();
    if (sel >= 0 && sel < plio::kMaxRanges) {
        plio::delrange& e = tab_[sel];
        if (IsDlgButtonChecked(ktop) == BST_CHECKED)
            e.side = 0;
        else if (IsDlgButtonChecked(kbottom) == BST_CHECKED)
            e.side = 1;
        GetDlgItemText(kstart, e.start, plio::kRangeText);
        GetDlgItemText(krows, e.count, plio::kRangeText);
    }
    // Only a lone range is checked here; with more, done asks about the unassigned ones. A start
    // of "0" or "abc" reads as 0 and is refused, while an empty start with 5 rows passes.
    if (count_ == 1) {
        const plio::delrange& e = tab_[0];
        const char* msg = nullptr;
        if (!e.start[0] && !e.count[0])
            msg = "Please put start row or number of rows";
        else if (e.start[0] && std::strtol(e.start, nullptr, 10) < 1)
            msg = "Please specify a valid start row";
        if (msg) {
            AfxMessageBox(msg);
            SetDlgItemText(kpreview, cmd_);
            return;
        }
    }
    static char built[kcmd];
    if (plio::buildcmd(tab_, count_, false, built, sizeof built) > 0) SetDlgItemText(kpreview, built);
}

void ccompdeldlg::done() {
    // The result counts only after an OK end: answering No below leaves the dialog open with
    // result_ already filled.
    GetDlgItemText(kpreview, result_, static_cast<int>(sizeof result_));
    if (count_ != 1) {
        char list[2000];
        if (plio::unassigned(tab_, count_, list, sizeof list) > 0) {
            char q[2200];
            std::snprintf(
                q, sizeof q,
                "The following ranges have not been assigned:\n%s\nThese ranges will be omitted. Do you "
                "want to continue?",
                list);
            if (AfxMessageBox(q, MB_YESNO | MB_ICONSTOP) != IDYES) return;
            static char built[kcmd];
            // Passing true leaves out the unassigned ranges; if nothing can be built, the dialog
            // stays open.
            if (plio::buildcmd(tab_, count_, true, built, sizeof built) <= 0) return;
            strncpyz(result_, built);
            SetDlgItemText(kpreview, built);
        }
    }
    EndDialog(IDOK);
}
