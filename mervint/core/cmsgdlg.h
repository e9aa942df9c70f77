#pragma once
// cmsgdlg (message dialog): the small modeless waiting window shown while a
// long step runs on the UI thread: one line of text beside the
// application's icon, no caption, no buttons. Enter and Escape do nothing,
// so it never closes itself; the code that created it destroys it.
//
// Callers: construct it on the stack, Create(cmsgdlg::IDD) without parent;
// when that succeeded show it, setmsg the text and switch its redrawing
// off; run the step (setmsg repaints at once, although the thread does not
// return to its loop); switch redrawing on and destroy the window. When it
// cannot be created the step runs without it.
//
// A note that stays a while without holding the thread: closeafter(ms)
// destroys the window ms milliseconds later by its own timer, while the
// program goes on; its owner keeps the object (and may reuse it).
#include "mfc/wnd/dialog.h"

class cmsgdlg : public CDialogEx {
public:
    enum { IDD = 379 };
    static constexpr int kmessage = 1068;  // the message text
    static constexpr int ktextsize = 200;

    // text may be null; a longer one is cut to 199 characters.
    explicit cmsgdlg(CWnd* parent = nullptr, const char* text = nullptr);
    ~cmsgdlg() override;

    BOOL OnInitDialog() override;
    // Writes a non-empty text into the window and repaints it at once;
    // nothing without a window.
    void setmsg(const char* text);
    // Destroys the window ms milliseconds from now (at once for ms <= 0);
    // a later call restarts the wait. Nothing without a window.
    void closeafter(int ms);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT kclosetimer = 1;
    char text_[ktextsize] = {};
};
