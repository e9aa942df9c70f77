// crgdlg: the rename pop-up.
#include "frame/crgdlg.h"

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"

// Asks for one line of text: the owner's screen rectangle, taken at construction, places the
// window once, and the text travels both ways through the data exchange.
static_assert(crgdlg::IDD == IDD_RENAMEPOP);

crgdlg::crgdlg(const char* t, CWnd* owner) : CDialogEx(static_cast<UINT>(IDD), owner), text(t ? t : "") {
    ownerrect.SetRectEmpty();
    if (owner && owner->m_hWnd) owner->GetWindowRect(&ownerrect);
}

crgdlg::~crgdlg() = default;

void crgdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kedit, edit_);
    DDX_Text(dx, kedit, text);
    DDV_MaxChars(dx, text, kmax);
}

BOOL crgdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // An owner at (200, 100) puts the dialog at (210, 125).
    if (!ownerrect.IsRectEmpty()) {
        CRect own;
        GetWindowRect(&own);
        MoveWindow(ownerrect.left + 10, ownerrect.top + 25, own.Width(), own.Height());
    }
    return TRUE;
}
