#pragma once
// capndlg (access-point dialog): the four routes to the server (the live
// service and three test services) and the "Access Point Viewer" dialog
// (368) in which the user picks one of those a login reply offers. The
// table is process-wide: its offered marks only accumulate over the run;
// the route in use is glob.apn, stored in Connections / Set_Environment.
//
// The live entry's worker address comes from the deployment values
// (glob.deploy); the test entries have built-in placeholder hosts. Every
// worker address leaves getcurprdinfo over https: an http address is
// upgraded on the same host and path unless its host is loopback.
//
// The dialog ends only by OK (with a route chosen) or by its close box;
// Escape does nothing. UI thread only.
#include "mfc/wnd/dialog.h"

class capndlg : public CDialogEx {
public:
    enum { IDD = 368 };
    static constexpr int kentries = 4;
    static constexpr int klist = 2000;
    static constexpr int kworker = 2000;
    struct centry {
        int radio;
        char product[20];
        char title[20];
        int offered;
    };

    // offered: the comma-separated product names of a login reply (null:
    // none).
    explicit capndlg(const char* offered = nullptr, CWnd* parent = nullptr);
    ~capndlg() override;

    // Runs the choice for the offered list: 0 (nothing to choose, or the
    // route chosen and logged in), -1 (no list, or the new login failed),
    // -2 (the dialog was closed).
    int init();
    // Product name and worker address of entry apn, each cut to its
    // size: 0, or -1 (nothing copied) for a missing buffer or size.
    int getcurprdinfo(char* product, int psize, char* url, int usize);
    // The title of entry apn ("" for the live one): 0 or -1.
    int getcurtitle(char* buf, int size);
    // apn = n, written into Connections / Set_Environment: 0, or -1 when
    // the item is missing (apn set all the same).
    int setapnvalue(int n);

    // The table (read-only) and, for tests, the worker address of an
    // entry (null: the built-in or deployed one again) and the offered
    // marks cleared.
    static const centry& entry(int i) noexcept;
    static void setworker(int i, const char* url) noexcept;
    static void resetoffered() noexcept;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // The setting as a number; -1 when the item is missing.
    static int readsetting() noexcept;
    // The worker address of entry i before the https upgrade.
    static void rawworker(char* dst, int size, int i) noexcept;
    // The new login after a choice: 0 or -1.
    static int relogin(const char* product);

    int closing_ = 0;
    char offered_[klist] = {};
};
