// cpledit: the command editor.
#include "query/cpledit.h"

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"

// Edits a copy of the caller's command and checks its length in onok before the dialog's data
// exchange stores it.
static_assert(cpledit::IDD == IDD_PLEDIT);

BEGIN_MESSAGE_MAP(cpledit, CDialogEx)
    ON_WM_LBUTTONDOWN()
    ON_WM_HELPINFO()
    ON_BN_CLICKED(IDOK, &cpledit::onok)
END_MESSAGE_MAP()

cpledit::cpledit(const char* cmd, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), command(cmd ? cmd : "") {}

cpledit::~cpledit() = default;

void cpledit::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kedit, edit_);
    DDX_Text(dx, kedit, command);
}

void cpledit::onok() {
    // The whole text, whatever its length, so that no long text passes.
    CString text;
    // Read straight from the control, since command still holds the old text here.
    if (CWnd* e = GetDlgItem(kedit)) e->GetWindowText(text);
    if (text.GetLength() > kmax) {
        AfxMessageBox(ktoolarge);
        return;
    }
    // The base runs DoDataExchange, which fills command, and then closes the dialog.
    CDialogEx::OnOK();
}

BOOL cpledit::OnHelpInfo(HELPINFO*) { return TRUE; }

void cpledit::OnLButtonDown(UINT flags, CPoint pt) {
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    CDialogEx::OnLButtonDown(flags, pt);
}
