// CGXConditionalFormatDialog: the operator list, the checks of OK and the
// worksheet style sheet behind "&Format...".
#include "worksheet/condfmtdlg.h"

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "win32/ui.h"
#include "worksheet/asstylesheet.h"

// Collects an operator, a parameter and a cell style from the user and leaves them in the dialog's
// public fields for the caller. DoDataExchange moves the two texts between controls and fields,
// and both ways of closing go through readback, which shortens the operator. The style takes a
// separate path: it changes when the style sheet opened by onformat is confirmed.
static_assert(CGXConditionalFormatDialog::IDD == IDD_WSCONDFMT);

// clang-format off
BEGIN_MESSAGE_MAP(CGXConditionalFormatDialog, CDialogEx)
    ON_BN_CLICKED(CGXConditionalFormatDialog::kformat, &CGXConditionalFormatDialog::onformat)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()
// clang-format on

CGXConditionalFormatDialog::CGXConditionalFormatDialog(CWnd* parent, casgrid* g)
    : CDialogEx(static_cast<UINT>(IDD), parent), grid(g) {}

CGXConditionalFormatDialog::~CGXConditionalFormatDialog() = default;

BOOL CGXConditionalFormatDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(koperator)))
        for (const char* text : koperators) list->AddString(text);
    return TRUE;
}

void CGXConditionalFormatDialog::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    // Exchanged as text, not as an index: the list sorts its entries, so positions do not follow
    // koperators.
    DDX_CBString(dx, koperator, oper);
    DDX_Text(dx, kparameter, parameter);
}

void CGXConditionalFormatDialog::readback() {
    UpdateData(TRUE);
    // ">  (Greater than)" becomes "> " with its blank, "<= (Less than or Equal to)" becomes "<=".
    oper = oper.Left(2);
}

void CGXConditionalFormatDialog::onformat() {
    CGXStylesMap* styles = grid ? grid->GetParam()->GetStylesMap() : nullptr;
    if (!styles) return;
    casgrid::CASStyleSheet sheet("Style", *styles, this, 0);
    sheet.SetStyle(style);
    if (sheet.DoModal() == IDOK) style = sheet.GetStyle();
}

void CGXConditionalFormatDialog::OnOK() {
    UpdateData(TRUE);
    if (oper.IsEmpty()) {
        AfxMessageBox("Operator has not been selected. Please select a valid operator.");
        return;
    }
    if (parameter.IsEmpty()) {
        AfxMessageBox("Parameter has not been given, Please type a valid parameter.");
        return;
    }
    readback();
    EndDialog(IDOK);
}

void CGXConditionalFormatDialog::OnCancel() {
    // Read before the base class ends the dialog. The fields change on Cancel too, so only the
    // result of DoModal tells whether to use them.
    readback();
    CDialogEx::OnCancel();
}

BOOL CGXConditionalFormatDialog::OnHelpInfo(HELPINFO*) { return TRUE; }
