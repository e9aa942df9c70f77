#pragma once
// clpd (level progress dialog): the modeless progress window that long
// operations show while they run on the UI thread. The operation keeps its
// own loop and calls the update operations between steps; every update
// (but startanim, setrange and showanim) first lets the waiting window
// messages through, so windows stay painted and Stop and Abort can be
// pressed. The buttons end nothing: they set `stop` (2 Stop, also Esc and
// the close box; 1 Abort), which the operation polls.
//
// Texts are addressed by message type: 4-8 group 1 (4 its caption, 5 its
// line, 6 the percentage, 7 the animation, 8 the bar), 9-11 group 2,
// 12-14 group 3, 15 the window caption. Each update first grows the window
// to the group of its type (setlines); it never shrinks. An update acts
// only while the window exists and for the type it serves; anything else
// is ignored without a word.
//
// create disables the owner (the dialog's safe owner, the main window)
// when it was enabled; DestroyWindow gives it back, only when this window
// disabled it, so nested progress windows restore the owner's state, and
// after the window has gone gives the keyboard focus back to the window
// that held it when the owner was disabled (when it still exists, shows,
// is enabled and nothing else has taken the focus since). The owner stays
// disabled while the operation runs, also after Stop or Abort. The
// destructor destroys a window still alive.
#include <string>

#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class clpd : public CDialog {
public:
    enum { IDD = 5035 };
    static constexpr int kbar = 1023;
    static constexpr int kanim1 = 1013;
    static constexpr int kanim2 = 1070;
    static constexpr int kpercent = 1060;
    static constexpr int kclip1 = 134;
    static constexpr int kclip2 = 395;
    static constexpr int kicon = 3;
    static constexpr int kcaptiontype = 15;

    explicit clpd(CWnd* parent = nullptr);
    ~clpd() override;

    // Disables the safe owner and creates the window hidden; nonzero on
    // success (on failure the owner is given back).
    int create();
    // Gives the owner back (when this window disabled it), destroys the
    // window, then gives the focus back.
    BOOL DestroyWindow() override;

    void setmsg(const char* text, int type);
    void startanim(int type);
    void showanim(int show);
    void setrange(int lower, int upper, int type, int pos);
    void setpos(int pos, int type);
    void setstep(int step, int type);
    // Note the order: delta 0 advances by the step (10 until setstep),
    // another delta moves the position by it.
    void stepit(int type, int delta);
    // "%d%% Done" of the bar into the percentage (type 8 only).
    void showpercent(int type);
    // Dispatches what waits in the queue and returns; never waits.
    void pumpmessages();
    // Grows the window to n groups (client heights 70, 121, 173; another
    // n gives 70 and is stored as 0); never shrinks.
    void setlines(int n);

    // The group of a message type (0 for none) and the control it
    // addresses (0 for none).
    static int groupof(int type) noexcept;
    static int controlof(int type) noexcept;
    // The percentage of pos in lower..upper, truncated; 100 for an empty
    // or reversed range. In 64 bits: no overflow for any 32-bit values.
    static int percentof(int lower, int upper, int pos) noexcept;

    // The bar's position as last set (the bar itself is moved only when
    // that changes what it draws).
    int getpos() const noexcept { return pos_; }

    int stop = 0;   // 0 running, 1 Abort, 2 Stop
    int shown = 0;  // groups shown
    int pump = 1;   // updates dispatch waiting messages while set
    CWnd* owner = nullptr;
    int ownerdisabled = 0;
    CProgressCtrl bar;
    CAnimateCtrl anim1;
    CAnimateCtrl anim2;
    HICON icon = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnAbort();
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    DECLARE_MESSAGE_MAP()

private:
    void grow(int type);
    void pressed(int state);
    void giveback();
    void givefocusback();

    void moveto(long long pos);

    std::string texts_[16];  // the last text set per type: unchanged texts are not set again
    int percent_ = -1;
    // The bar's range, position and step as last set, so that an update
    // asks the bar nothing (per-block updates stay cheap).
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    int step_ = 10;
    int sent_ = 0;             // the position the bar was last given
    bool resent_ = true;       // the next move goes to the bar whatever it draws
    int barwidth_ = 0;         // the bar's width in pixels
    HWND hadfocus_ = nullptr;  // the focus when create disabled the owner
};
