// cmsgdlg: the message window.
#include "core/cmsgdlg.h"

#include "client/client_ids.h"
#include "textutil/strings.h"

static_assert(cmsgdlg::IDD == IDD_MSGWND);

BEGIN_MESSAGE_MAP(cmsgdlg, CDialogEx)
END_MESSAGE_MAP()

cmsgdlg::cmsgdlg(CWnd* parent, const char* text) : CDialogEx(static_cast<UINT>(IDD), parent) {
    strncpyz(text_, text);
}

cmsgdlg::~cmsgdlg() = default;

void cmsgdlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

BOOL cmsgdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (text_[0]) SetDlgItemText(kmessage, text_);
    return TRUE;
}

void cmsgdlg::setmsg(const char* text) {
    if (!m_hWnd) return;
    if (text && *text) SetDlgItemText(kmessage, text);
    // Painted now: the thread is busy and redrawing may be off.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The window never closes itself.
void cmsgdlg::OnOK() {}
void cmsgdlg::OnCancel() {}
