// cinputdlg::cole: the one-line input dialog.
#include "frame/cinputdlg.h"

#include "client/client_ids.h"

// Shows the caller's three texts in a dialog and copies the edit's text back into the value member
// as the window goes down.
static_assert(cinputdlg::cole::IDD == IDD_ANNOTATION);

namespace cinputdlg {

BEGIN_MESSAGE_MAP(cole, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

cole::cole(const char* c, const char* p, const char* v, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), caption(c ? c : ""), prompt(p ? p : ""), value(v ? v : "") {}

cole::~cole() = default;

BOOL cole::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption.GetString());
    SetDlgItemText(kprompt, prompt.GetString());
    SetDlgItemText(kvalue, value.GetString());
    return TRUE;
}

void cole::OnDestroy() {
    // Read before the base handler runs: during WM_DESTROY the child windows still exist, so the
    // edit can still answer.
    GetDlgItemText(kvalue, value);
    CDialog::OnDestroy();
}

}  // namespace cinputdlg
