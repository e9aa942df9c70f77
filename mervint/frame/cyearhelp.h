#pragma once
// cyearhelp (date help): the "Help on Date/s" window (407). The list on the
// left shows the date components (the "Trigger Components") that one query
// dialog accepts, the grid on the right the inputs and descriptions of the
// selected component, both read from two data masters the server
// provides:
//  - the dialog-key master ("guidlg.dt"): index "guidlgk2" over "gui_dlg"
//    (the dialog key) with the help keys in "gui_key";
//  - the help master ("guihlp.dt"): index "guihlpk2" over "guihlp_key";
//    the first record of a key names the component ("guihlp_input"), every
//    further one is an input with its description ("guihlp_desc").
// The window is modeless, created once and afterwards hidden and shown;
// Enter does nothing, Cancel and the close box hide it, F1 is swallowed.
// The masters are loaded when the window is created. Any number of
// instances may exist.
#include "core/clistctrl.h"
#include "frame/cgrid.h"
#include "mfc/wnd/dialog.h"
#include "recol/master.h"

class cyearhelp : public CDialog {
public:
    enum { IDD = 407 };
    static constexpr int klist = 1201;
    static constexpr int kgrid = 1015;
    static constexpr int kkey = 200;

    cyearhelp(const char* dlgmaster, const char* helpmaster, CWnd* parent = nullptr);
    ~cyearhelp() override;

    // At most 199 characters as the dialog key.
    void setkey(const char* key) noexcept;
    void setdlg(const char* key) noexcept { setkey(key); }
    // Fills the list for the dialog key and shows the first component. 0,
    // or -1 when the key is empty, the dialog-key master is not loaded or
    // the help master lacks its index or columns (both views then empty).
    int fill();
    int refresh() { return fill(); }
    // Fills the grid with the inputs of one help key. 0, or -1 for a null
    // or empty key.
    int showkey(const char* key);

    const char* getkey() const noexcept { return key_; }
    clistctrl& list() noexcept { return list_; }
    cgrid& grid() noexcept { return grid_; }
    crecol::cmaster& dlgmaster() noexcept { return dlgmaster_; }
    crecol::cmaster& helpmaster() noexcept { return helpmaster_; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnItemChanged(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void clearrows();

    crecol::cmaster dlgmaster_;
    crecol::cmaster helpmaster_;
    CFont font_;
    cgrid grid_;
    clistctrl list_;
    char key_[kkey] = {};
};
