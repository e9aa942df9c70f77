#pragma once
// cwaitdlg (wait dialog): the small modal notice shown once after login
// while the server makes ready: a looping clip and, in the "workerready"
// mode, the line "Please wait till server gets ready....". It closes itself
// with OK at the first tick of its own timer, 50 ms after it is shown;
// Enter and Escape do nothing. It makes no server call.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cwaitdlg : public CDialogEx {
public:
    enum { IDD = 337 };
    static constexpr int ktext = 1007;
    static constexpr int kanim = 1238;
    static constexpr int kclip = 350;
    static constexpr UINT_PTR ktimer = 1;
    static constexpr UINT kperiod = 50;
    static constexpr int kmode = 200;  // the mode text: 199 characters
    static constexpr const char* kready = "Please wait till server gets ready....";

    // mode may be null; a longer one is cut to 199 characters.
    explicit cwaitdlg(const char* mode, CWnd* parent = nullptr);
    ~cwaitdlg() override;

    BOOL OnInitDialog() override;
    const char* mode() const noexcept { return mode_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    char mode_[kmode] = {};
    CAnimateCtrl anim_;
};
