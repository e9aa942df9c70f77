#pragma once
// cdialogex (the notifier's hidden main dialog, template 102): the run
// lives in its modal loop. It is never shown to the user: on its first
// timer tick it hides itself and runs the queue check through the hook the
// application gives it; finish ends the loop (the OK path), at once or
// when the desktop alert goes. Escape and the close box stop the timer and
// end it as well. Its system menu carries the About item (0x10).
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/dialog.h"

class cdialogex : public CDialogEx {
public:
    static constexpr UINT kidd = 102;
    static constexpr UINT_PTR kchecktimer = 100;
    static constexpr UINT kcheckms = 100;
    static constexpr UINT kaboutcmd = 0x10;

    explicit cdialogex(CWnd* parent = nullptr);

    // The check run on the first tick; it must end the dialog (finish) now
    // or later. Null: the tick only hides the dialog.
    void (*check)(cdialogex* dlg) = nullptr;

    // Ends the dialog through its OK path; a later call does nothing.
    void finish();
    // How often finish was called.
    int finishcalls() const { return m_finishcalls; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSysCommand(UINT id, LPARAM lp);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon = nullptr;
    int m_ended = 0;
    int m_finishcalls = 0;
};
