// cprogressdlg: the progress window.
#include "core/cprogressdlg.h"

#include <cstdio>

#include "client/client_ids.h"
#include "mfc/wnd/afxwin.h"

// Keeps a window alive during a long step on the UI thread by pumping messages from inside that
// step. create disables the owner and shows the window; setmsg and spin pump before they change a
// text, which is how a press on Stop reaches OnCancel.
static_assert(cprogressdlg::IDD == IDD_PROGRESS);
static_assert(cprogressdlg::kclip == IDA_SEARCH);
static_assert(cprogressdlg::kdefaultcaption == IDS_SEARCH_PROGRESS);

BEGIN_MESSAGE_MAP(cprogressdlg, CDialog)
END_MESSAGE_MAP()

cprogressdlg::cprogressdlg(int caption)
    : CDialog(static_cast<UINT>(IDD)), captionid(caption ? caption : kdefaultcaption) {}

// The owner is enabled before the window goes, since Windows would otherwise activate another
// window. The second giveback serves a window already destroyed; after the first it does nothing,
// as ownerdisabled is 0.
cprogressdlg::~cprogressdlg() {
    if (m_hWnd) {
        animation.Stop();
        giveback();
        DestroyWindow();
    }
    giveback();
}

void cprogressdlg::giveback() {
    if (ownerdisabled && owner && ::IsWindow(owner->m_hWnd)) owner->EnableWindow(TRUE);
    ownerdisabled = 0;
}

int cprogressdlg::create(CWnd* parent) {
    owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    // An owner that was already disabled is not marked, so giveback leaves it disabled.
    if (owner && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        ownerdisabled = 1;
    }
    if (!Create(static_cast<UINT>(IDD), parent)) {
        giveback();
        return 0;
    }
    ShowWindow(SW_SHOW);
    return 1;
}

void cprogressdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kanimation, animation);
    DDX_Control(dx, kbar, bar);
}

BOOL cprogressdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Range, step and caption are read only here, during create, so they must be set before it.
    bar.SetRange32(lower, upper);
    bar.SetStep(step);
    bar.SetPos(lower);
    CString caption;
    caption.LoadString(static_cast<UINT>(captionid));
    SetWindowText(caption);
    animation.Stop();
    if (!animation.Open(kclip)) AfxMessageBox("Failed to open the .avi file");
    return TRUE;
}

void cprogressdlg::setmsg(const char* text) {
    AfxPumpPendingMessages();
    if (m_hWnd) SetDlgItemText(kmessage, text ? text : "");
}

void cprogressdlg::spin() {
    AfxPumpPendingMessages();
    switch (spinchar) {
    case '|': spinchar = '/'; break;
    case '/': spinchar = '-'; break;
    case '-': spinchar = '\\'; break;
    default: spinchar = '|'; break;
    }
    // Tested after the pump, whose messages may have destroyed the window.
    if (!m_hWnd) return;
    char text[8];
    std::snprintf(text, sizeof text, "%c", spinchar);
    SetDlgItemText(kspinner, text);
}

// Stop: the step sees the flag and ends; the window stays.
void cprogressdlg::OnCancel() {
    cancelled = 1;
    if (m_hWnd) animation.Stop();
}
