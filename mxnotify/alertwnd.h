#pragma once
// calertwnd (the notifier's desktop alert): the framework's alert window
// over body template 333, holding the counts of one check. Its end is the
// run's end: timer 150 (the display time) or the window's close (its close
// box or the framework's auto-close) ends the hidden main dialog. The
// body's Enter and Escape do nothing. Made with new; the window deletes
// itself when it dies.
#include "mfc/frame/desktopalert.h"
#include "mxnotify/dialogex.h"

// The body dialog, made by the alert through its run-time class.
class calertdlg : public CMFCDesktopAlertDialog {
    DECLARE_DYNCREATE(calertdlg)
public:
    calertdlg() = default;
};

class calertwnd : public CMFCDesktopAlertWnd {
public:
    static constexpr UINT kidd = 333;
    static constexpr UINT kcounts = 1011;
    static constexpr UINT_PTR kendtimer = 150;

    calertwnd() = default;

    // Remembers owner (the hidden main dialog) for settext.
    BOOL Create(CWnd* owner, UINT dlg_id, HMENU menu = nullptr, CPoint pos = CPoint(-1, -1),
                const CRuntimeClass* body = nullptr) override;
    // Takes the owner as the dialog to end, puts text into the body's
    // control id (when both exist) and starts timer 150 with the auto-close
    // time. Answers 0.
    int settext(UINT id, const char* text);

    // Set to true when the window dies (the object is then gone).
    bool* gone = nullptr;

protected:
    void PostNcDestroy() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void endrun();
    cdialogex* m_owner = nullptr;  // from Create
    cdialogex* m_end = nullptr;    // from settext: the dialog to end
};

namespace notify {

// Shows the alert over dlg with text for ms milliseconds; answers the
// alert, or null when none could be made (no display): the caller then
// ends the run.
calertwnd* showalert(cdialogex* dlg, const char* text, int ms);

}  // namespace notify
