// cwaitdlg: the wait notice.
#include "link/ui/cwaitdlg.h"

#include <cstring>

#include "client/client_ids.h"
#include "textutil/strings.h"

// Shows a notice that lives for one timer tick: OnInitDialog sets the text, plays the clip and
// starts the timer, and OnTimer ends the dialog.
static_assert(cwaitdlg::IDD == IDD_WAIT);
static_assert(cwaitdlg::kclip == IDA_WAITING);

BEGIN_MESSAGE_MAP(cwaitdlg, CDialogEx)
    ON_WM_TIMER()
END_MESSAGE_MAP()

cwaitdlg::cwaitdlg(const char* mode, CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {
    strncpyz(mode_, mode);
}

cwaitdlg::~cwaitdlg() = default;

void cwaitdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kanim, anim_);
}

BOOL cwaitdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (std::strcmp(mode_, "workerready") == 0) SetDlgItemText(ktext, kready);
    // The first -1 means up to the last frame, the second repeats without end.
    if (anim_.Open(kclip)) anim_.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    SetTimer(ktimer, kperiod);
    return TRUE;
}

void cwaitdlg::OnTimer(UINT_PTR id) {
    // A window timer repeats until killed, so it goes first.
    KillTimer(id);
    anim_.Stop();
    // The base's OK: the dialog's own OK does nothing.
    CDialogEx::OnOK();
}

void cwaitdlg::OnOK() {}
void cwaitdlg::OnCancel() {}
