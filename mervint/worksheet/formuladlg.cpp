// CGXFormulaDialog: the formula assistant's texts, list and buttons.
#include "worksheet/formuladlg.h"

#include "client/client_ids.h"

// Turns a function name and the text of the selected ranges into a formula expression and reports
// changes to the grid through a callback. setranges, setcell and onselchange each update one part,
// call compose to rebuild and show the expression, then notify. That order matters, because the
// callback may read the finished expression.
static_assert(CGXFormulaDialog::IDD == IDD_WSFORMULA);

// clang-format off
BEGIN_MESSAGE_MAP(CGXFormulaDialog, CDialogEx)
    ON_CBN_SELCHANGE(CGXFormulaDialog::kfunctions, &CGXFormulaDialog::onselchange)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()
// clang-format on

CGXFormulaDialog::CGXFormulaDialog(CGXGridWnd* g) : grid(g) {}

CGXFormulaDialog::~CGXFormulaDialog() {
    if (m_hWnd) DestroyWindow();
}

BOOL CGXFormulaDialog::create() {
    if (!CDialogEx::Create(static_cast<UINT>(IDD), nullptr)) return FALSE;
    // The flags keep size, stacking order and focus as they are; just the position changes.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CGXFormulaDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText("Formula Assistant");
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kfunctions)))
        for (const char* text : kfunctionnames) list->AddString(text);
    return TRUE;
}

int CGXFormulaDialog::setgrid(CGXGridWnd* g, callback c) {
    grid = g;
    cb = c;
    return 0;
}

// Without a callback the answer is -1, so OnOK leaves the window open.
int CGXFormulaDialog::notify(int event) { return cb ? cb(grid, event) : -1; }

int CGXFormulaDialog::setranges(const CGXRangeList& list) {
    ranges.Empty();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CGXRange* r = list.GetNext(pos);
        CString one;
        // A range that gives no text is skipped before the separator is added, so no stray ", "
        // appears. Without a grid the text stays empty and compose answers -1.
        if (!r || !grid || !grid->RangeToText(*r, one)) continue;
        if (!ranges.IsEmpty()) ranges += ", ";
        ranges += one.Left(krangetext);
    }
    const int rc = compose();
    notify(kchanged);
    return rc;
}

int CGXFormulaDialog::setcell(const CGXRange& range) {
    CString text;
    if (grid)
        grid->RangeToText(range, text);
    else
        GXRangeToText(range, text);
    cell = text.Left(krangetext);
    compose();
    notify(kcellchanged);
    return 0;
}

int CGXFormulaDialog::compose() {
    int rc = -1;
    // "SUM" over "A1:B2" gives "=SUM(A1:B2)"; while a part is missing, the bare ranges text is
    // shown.
    expression = ranges;
    if (!ranges.IsEmpty() && !name.IsEmpty()) {
        expression = "=" + name + "(" + ranges + ")";
        rc = 0;
    }
    // The setters also work before create: the texts are kept, and just the display is skipped.
    if (m_hWnd) {
        SetDlgItemText(kcell, cell);
        SetDlgItemText(kexpression, expression);
    }
    return rc;
}

void CGXFormulaDialog::onselchange() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kfunctions));
    const int at = list ? list->GetCurSel() : CB_ERR;
    if (at == CB_ERR) return;
    list->GetLBText(at, name);
    compose();
    notify(kchanged);
}

// The base class is not called, since its EndDialog is meant for modal dialogs; this window is
// hidden and used again.
void CGXFormulaDialog::OnOK() {
    if (ranges.IsEmpty()) {
        AfxMessageBox("No ranges specified. Please select a valid range.");
        return;
    }
    if (name.IsEmpty()) {
        AfxMessageBox("No formula selected. Please select a valid formula.");
        return;
    }
    if (notify(kok) == 0) ShowWindow(SW_HIDE);
}

void CGXFormulaDialog::OnCancel() { ShowWindow(SW_HIDE); }

BOOL CGXFormulaDialog::OnHelpInfo(HELPINFO*) { return TRUE; }
