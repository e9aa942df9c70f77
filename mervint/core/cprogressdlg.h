#pragma once
// cprogressdlg (progress dialog): the small modeless window a long step on
// the UI thread shows while it works: a message line, a turning spinner
// character, a playing animation, a progress bar and a "Stop" button. The
// step calls setmsg and spin between units of work; each call first lets
// the pending window messages through, so the window repaints and Stop can
// be pressed, and the step polls `cancelled` after them.
//
// create disables the owner (the parent's top-level window) while the
// window exists, when it was enabled; destruction and a failed creation
// give it back. Stop only sets `cancelled` and stops the animation: the
// window stays until its owner destroys it. A missing animation shows
// "Failed to open the .avi file" once, at creation.
#include "mfc/wnd/dialog.h"

class cprogressdlg : public CDialog {
public:
    enum { IDD = 30043 };
    static constexpr int kanimation = 1238;
    static constexpr int kmessage = 1067;
    static constexpr int kspinner = 1152;
    static constexpr int kbar = 3010;
    static constexpr int kclip = 134;            // the animation's clip
    static constexpr int kdefaultcaption = 103;  // "Search Progress"

    // captionid: the string of the caption (0: kdefaultcaption).
    explicit cprogressdlg(int captionid = kdefaultcaption);
    ~cprogressdlg() override;

    // 1 created (and shown), 0 not.
    int create(CWnd* parent);
    void setmsg(const char* text);
    // Turns the spinner one step: '|' '/' '-' '\'.
    void spin();

    CAnimateCtrl animation;
    CProgressCtrl bar;
    int cancelled = 0;
    char spinchar = '|';
    int captionid;
    int lower = 0, upper = 100, step = 10;
    CWnd* owner = nullptr;
    int ownerdisabled = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    void giveback();
};
