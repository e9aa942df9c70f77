#pragma once
// cconndlg (connection dialog): "Merovanix - HTTP Connection Settings", in
// which the user edits the two connection profiles, each on a settings page
// (cconsetdlg) of its tab, and tests them against the server. Test and Save
// stores each page in the settings "Connections" and its credential store,
// runs the downloader's connection probe with it, lists the probe's status
// lines in the log and keeps the method that worked; a profile that fails
// its test is stored as "Not Defined" while its page keeps the entries.
// After a successful test Continue (OK) and Edit Settings are enabled and
// the pages are locked until Edit Settings.
//
// Three modes: start-up (startup 1: the warning icon and message, Exit in
// place of Cancel), both profiles (startup 0, no profile name), and one
// profile (setprofile before DoModal; getconnection reads the profile's
// stored text back). DoModal answers IDOK only through Continue, which is
// enabled only by a successful test; Enter without a focused button does
// nothing until then. Cancel, Exit, Escape and the close box answer
// IDCANCEL. Passwords go to the secret store only and are never logged.
#include "frame/ctabctrl.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class cconsetdlg;

class cconndlg : public CDialogEx {
public:
    enum { IDD = 417 };
    static constexpr int kicon = 1762;
    static constexpr int kmessage = 1757;
    static constexpr int ktabs = 1749;
    static constexpr int kedit = 1006;
    static constexpr int kcancel = 1652;
    static constexpr int kexit = 1761;
    static constexpr int kcontinue = 1763;
    static constexpr int ktest = 1760;
    static constexpr int klog = 1356;
    static constexpr int kpage = 418;
    static constexpr int kwarningicon = 319;
    static constexpr int ktabicon = 128;
    static constexpr int kappicon = 3;
    static constexpr int ktext = 2000;  // names, messages and guides: 1,999 characters

    // The tab control's qualifier: makes, places, shows and hides the pages.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cconndlg* dlg) noexcept : dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int activate(int index, LPARAM page, const char* key) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;

    private:
        cconsetdlg* pageof(LPARAM page) const;
        cconndlg* dlg_;
    };

    // startup: 1 the start-up form; 0 the profiles only.
    explicit cconndlg(int startup, CWnd* parent = nullptr);
    ~cconndlg() override;

    // One profile only ("profile1" or "profile2", any case); null or ""
    // both. Before DoModal.
    void setprofile(const char* name);
    // In single-profile mode the setting "Connections" of the profile into
    // buf: 0; -1 for a null buffer, in both-profiles mode, or when the
    // setting does not exist.
    int getconnection(char* buf, int size);

    BOOL OnInitDialog() override;

    // Saves and tests the pages (button 1760).
    void ontestsave();
    // Stores a profile text ("-profile{..} -type{..} ...") in the setting
    // and, when it uses credentials, in the profile's credential store.
    void saveprofile(const char* text);
    // Tests a profile text with the downloader's probe: 2 for "Not
    // Defined" (no transfer), 1 reached, 0 not; with 1, *confirmed and the
    // guide of the method that worked.
    int testprofile(int* confirmed, char* guide, int size, const char* text);
    // The probe's status callback (ctx: the dialog): a line "tag$text"
    // adds text to the log.
    static int logstatus(void* ctx, const char* line);
    // flag 1 disables every control of both pages, 0 enables them and
    // applies each page's type again.
    void enablepages(int flag);

    // What the tests read.
    cconsetdlg* page(int n) const noexcept { return n == 0 ? page1_ : n == 1 ? page2_ : nullptr; }
    int failedtests() const noexcept { return failed_; }
    int success() const noexcept { return success_; }
    const char* profilename() const noexcept { return profile_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnContinue();
    afx_msg void OnClose();
    afx_msg void OnCancelButton();
    afx_msg void OnEditSettings();
    afx_msg void OnTestSave();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void inittabs();
    // One profile's save and test; r as testprofile, -1 when the page gave
    // no text. *defined: the page's type is not "Not Defined".
    int runprofile(cconsetdlg* pg, const char* name, int* defined, char* finaltext, int size);
    void failedcaption();
    void log(const char* text);

    CImageList images_;
    ctabcb qualifier_;
    cconsetdlg* page1_ = nullptr;
    cconsetdlg* page2_ = nullptr;
    cconsetdlg* current_ = nullptr;
    char profile_[ktext] = {};
    char message_[ktext] = {};
    int failed_ = 0;
    int startup_ = 0;
    int success_ = 0;
    CListBox log_;
    ctabctrl tabs_;
};
