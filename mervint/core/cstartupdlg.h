#pragma once
// cstartupdlg (connection profiles dialog, 376): the machine's connection
// settings: the masters directory (start-up mode only), the two connection
// profiles, the two time-outs and certificate verification. Start-up mode
// (0) is the dialog the /g switch shows alone; settings mode (1) is opened
// by the settings dialog's "Local Settings" (editprofiles). It changes
// settings items only; editprofiles writes the machine settings file.
//
// Profile captions come from the registry's profile texts, which never
// hold a password (settings type "connections").
//
// UI thread only.
#include "mfc/wnd/dialog.h"

class cstartupdlg : public CDialogEx {
public:
    enum { IDD = 376 };
    static constexpr int kmasters = 1000;
    static constexpr int ksession = 1009;
    static constexpr int kconnect = 1010;
    static constexpr int kverify = 1098;
    static constexpr int kprofile1 = 1031;
    static constexpr int kprofile2 = 1032;
    static constexpr int kmodify = 1038;
    static constexpr const char* knotdefined = "-type{Not Defined}";

    // mode 0: start-up, 1: settings.
    explicit cstartupdlg(CWnd* parent = nullptr, int mode = 0);
    ~cstartupdlg() override;

    // The application's restart (saves the settings and starts the client
    // anew), called after "Restart now?" is answered Yes in settings mode;
    // null: none.
    using restartfn = void (*)();
    static void setrestarthook(restartfn fn) noexcept;

    BOOL OnInitDialog() override;
    int mode() const noexcept { return mode_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnModify();
    afx_msg void OnVerify();
    DECLARE_MESSAGE_MAP()

private:
    // The question when both profiles are undefined: true when the action
    // may go on.
    bool profilecheck();
    // The OK steps after the profile check.
    void store();

    int mode_;
};

// The settings dialog's "Local Settings": the dialog in settings mode, then
// the registry written to working/local_settings.ini whatever it returned.
// Answers the dialog's result.
int editprofiles(CWnd* parent = nullptr);
