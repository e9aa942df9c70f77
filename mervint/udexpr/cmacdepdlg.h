#pragma once
// cmacdepdlg (expression import confirmation, template 30046 "Import
// User-Defined Expressions"): shows the names an import will write and,
// beside them, those that replace expressions of the same name; the user
// proceeds (IDOK) or cancels. It changes nothing itself.
//
// The lists are names each preceded by "|" ("|alpha|beta"), kept up to
// 19999 characters; the first 1999 characters of each are shown, at most
// 20 names, one row per name (rows in ascending order). The mode is kept up
// to 19 characters; "IMPORT_MODE" gives the import texts. F1 is swallowed.
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"

class cmacdepdlg : public CDialogEx {
public:
    enum { IDD = 30046 };
    static constexpr int klist = 1347;
    static constexpr int kfollowing = 1635;
    static constexpr int kduplicates = 1636;
    static constexpr int klistsize = 20000;
    static constexpr int kshown = 2000;  // 1999 characters of a list are shown
    static constexpr int kmaxnames = 20;
    static constexpr int kmodesize = 20;
    static constexpr char kimportmode[] = "IMPORT_MODE";

    // exprs: never empty for the page's calls; dups and mode may be null.
    cmacdepdlg(const char* exprs, const char* dups, const char* mode, CWnd* parent = nullptr);
    ~cmacdepdlg() override;

    BOOL OnInitDialog() override;

    clistctrl list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void fill();

    char exprs_[klistsize] = {};
    char dups_[klistsize] = {};
    char mode_[kmodesize] = {};
};
