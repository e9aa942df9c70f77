// The notifier's desktop alert.
#include "mxnotify/alertwnd.h"

#include "notifier/notifier_ids.h"

// Shows the counts of one check in a desktop alert and turns the end of its display into the end
// of the owner dialog. showalert creates the window, then calls settext, which names the dialog to
// end and starts the timer. The timer and the window's close both lead to endrun, which calls
// finish on that dialog. Before settext has run, m_end is null and endrun does nothing.
IMPLEMENT_DYNCREATE(calertdlg, CMFCDesktopAlertDialog)

BEGIN_MESSAGE_MAP(calertwnd, CMFCDesktopAlertWnd)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL calertwnd::Create(CWnd* owner, UINT dlg_id, HMENU menu, CPoint pos, const CRuntimeClass* body) {
    // An owner of another class gives null here, and endrun then has no dialog to finish.
    m_owner = dynamic_cast<cdialogex*>(owner);
    return CMFCDesktopAlertWnd::Create(owner, dlg_id, menu, pos, body);
}

int calertwnd::settext(UINT id, const char* text) {
    m_end = m_owner;
    if (CMFCDesktopAlertDialog* body = GetBody()) {
        if (CWnd* ctl = body->GetDlgItem(static_cast<int>(id))) ctl->SetWindowText(text ? text : "");
    }
    SetTimer(kendtimer, static_cast<UINT>(GetAutoCloseTime()), nullptr);
    return 0;
}

void calertwnd::PostNcDestroy() {
    if (gone) *gone = true;
    CMFCDesktopAlertWnd::PostNcDestroy();
}

void calertwnd::endrun() {
    if (m_end) m_end->finish();
}

void calertwnd::OnTimer(UINT_PTR id) {
    if (id != kendtimer) {
        CMFCDesktopAlertWnd::OnTimer(id);
        return;
    }
    // A window timer repeats until killed; left running, it would call finish again after each
    // period.
    KillTimer(kendtimer);
    endrun();
}

void calertwnd::OnClose() {
    endrun();
    CMFCDesktopAlertWnd::OnClose();
}

namespace notify {

calertwnd* showalert(cdialogex* dlg, const char* text, int ms) {
    HICON icon = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(IDI_NOTIFY_APP), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                              LR_DEFAULTCOLOR));
    auto* alert = new calertwnd;
    alert->SetAutoCloseTime(ms);
    alert->SetAnimationType(2);
    alert->SetAnimationSpeed(2);
    alert->SetSmallCaption(FALSE);
    bool gone = false;
    alert->gone = &gone;
    if (!alert->Create(dlg, calertwnd::kidd, nullptr, CPoint(-1, -1), RUNTIME_CLASS(calertdlg))) {
        if (!gone) delete alert;  // a window made and lost has deleted its object
        return nullptr;
    }
    // gone points at a local of this function. Left set, it would make PostNcDestroy write to a
    // dead stack variable when the alert closes later.
    alert->gone = nullptr;
    alert->SetWindowText("Merovanix Alert:");
    alert->SetIcon(icon, FALSE);
    alert->settext(calertwnd::kcounts, text);
    return alert;
}

}  // namespace notify
