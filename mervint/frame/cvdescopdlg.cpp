// cvdescopdlg: the description page.
#include "frame/cvdescopdlg.h"

#include "client/client_ids.h"

// Keeps the description text stretched over the page at every resize and hides the two buttons
// when the dialog starts; settext has an effect only once the window exists.
static_assert(IDD_VDESCOP == 366);

BEGIN_MESSAGE_MAP(cvdescopdlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

cvdescopdlg::cvdescopdlg(UINT templateid, CWnd* parent) : CDialogEx(templateid, parent), resizer_(this) {}

cvdescopdlg::~cvdescopdlg() = default;

BOOL cvdescopdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    if (CWnd* b = GetDlgItem(kedit)) b->ShowWindow(SW_HIDE);
    if (CWnd* b = GetDlgItem(ksave)) b->ShowWindow(SW_HIDE);
    return TRUE;
}

void cvdescopdlg::settext(const char* text) {
    if (!text || !*text || !m_hWnd) return;
    if (CWnd* t = GetDlgItem(ktext)) t->SetWindowText(text);
}

void cvdescopdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
    // Runs after resizer_, so the full client area is the text's final size. WM_SIZE can arrive
    // before the control exists, hence the check.
    if (CWnd* t = GetDlgItem(ktext); t && t->m_hWnd) t->MoveWindow(0, 0, cx, cy);
}

void cvdescopdlg::OnOK() {}
void cvdescopdlg::OnCancel() {}
