#pragma once
// cconsetdlg (connection profile settings page): the page of one connection
// profile on its tab of the connection dialog (cconndlg): the connection
// type, the proxy host and port, the address of an auto-configuration
// script, and the proxy user name and password. The page enables only the
// fields its type needs, validates them (with a message box naming what is
// missing), and turns them into the profile text the connection dialog
// saves and tests. It loads a profile from the settings and from the
// profile's credential store, and can fill itself from the system's proxy
// configuration (Discover), asking the proxy whether it wants credentials.
//
// The page never shows the authentication method: the hidden 1825 carries
// the profile's -proxyauthtype from load to getsettings. Enter and Escape
// inside the page do nothing. UI thread only.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cconsetdlg : public CDialogEx {
public:
    enum { IDD = 418 };
    static constexpr int ktypelist = 1754;
    static constexpr int kauthlabel = 1824;
    static constexpr int kmethod = 1825;
    static constexpr int kscript = 1755;
    static constexpr int kscriptauth = 1822;
    static constexpr int khost = 1750;
    static constexpr int kport = 1751;
    static constexpr int kuser = 1752;
    static constexpr int kpass = 1753;
    static constexpr int kdiscover = 1756;
    static constexpr int kname = 2000;     // the profile name: 1,999 characters
    static constexpr int kfield = 200;     // each field read: 199 characters
    static constexpr int kmaxretries = 3;  // asks of one probe site after a failure with status 200

    // The types at their list indices 0 to 4.
    static constexpr const char* ktypes[] = {"Not Defined", "Direct", "Authenticated", "Non-Authenticated",
                                             "Auto-Config Script"};

    explicit cconsetdlg(CWnd* parent = nullptr);
    ~cconsetdlg() override;

    BOOL OnInitDialog() override;

    // Fills the page from the setting "Connections" of the name and the
    // profile's credentials. 0; -1 when the setting is missing (the page
    // stays as it is).
    int loadprofile(const char* name);
    // Enables the fields of the type (names compared ignoring case; another
    // name changes nothing). 0.
    int applytype(const char* type);
    // The type of the list's selection ("" when none) into buf.
    void gettype(char* buf, int size) const;
    // 0 only when the selection is "Not Defined" (index 0).
    int isdefined() const;
    // Checks the fields of the selected type; a missing one is named in a
    // message box. 0 or -1.
    int validate();
    // The page's profile text into buf (may be null; cut to size-1). 0; -1
    // when validate fails.
    int getsettings(char* buf, int size);
    // The saved user name and password of "Profile1" or "Profile2" (any
    // case); other names leave the buffers alone.
    static void readcredentials(char* user, int usize, char* pass, int psize, const char* profile);
    // The system's proxy configuration: *direct 1 when it names neither a
    // script nor a proxy, else the script address or the proxy text. 0;
    // -1 when the system gives none.
    static int discoverie(int* direct, char* script, char* proxy, int size);
    // Whether the proxy host:port wants credentials (*flag 1) or not (0),
    // asking the probe sites through it without credentials; *flag keeps
    // its value when no site answers. 0.
    static int testproxyauth(int* flag, const char* host, long port);

    // Selects the type at index 0 to 4 and applies it, as the user's
    // choice in the list does.
    void selecttype(int index);

    const char* profile() const noexcept { return profile_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTypeChange();
    afx_msg void OnScriptAuth();
    afx_msg void OnDiscover();
    DECLARE_MESSAGE_MAP()

private:
    void field(int id, char* buf, int size) const;
    void enable(int id, bool on);

    char profile_[kname] = {};
    CComboBox types_;
};
