// cmsgdlg: the message window.
#include "core/cmsgdlg.h"

#include "client/client_ids.h"
#include "textutil/strings.h"

// Shows a line of text in a modeless dialog and can destroy the window by timer. Text passed at
// construction is held in text_ until OnInitDialog has a control to put it in; later texts go
// straight to the control.
static_assert(cmsgdlg::IDD == IDD_MSGWND);

BEGIN_MESSAGE_MAP(cmsgdlg, CDialogEx)
    ON_WM_TIMER()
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
    // A null or empty text keeps the old message but still repaints.
    if (text && *text) SetDlgItemText(kmessage, text);
    // Painted now: the thread is busy and redrawing may be off.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cmsgdlg::closeafter(int ms) {
    if (!m_hWnd) return;
    if (ms <= 0) {
        DestroyWindow();
        return;
    }
    // Reusing the timer id replaces a pending timer, so waits never stack.
    SetTimer(kclosetimer, static_cast<UINT>(ms), nullptr);
}

void cmsgdlg::OnTimer(UINT_PTR id) {
    if (id != kclosetimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    KillTimer(kclosetimer);
    DestroyWindow();
}

// Enter and Escape never close the window.
void cmsgdlg::OnOK() {}
// The base handler calls EndDialog, which hides a modeless dialog without destroying it.
void cmsgdlg::OnCancel() {}
