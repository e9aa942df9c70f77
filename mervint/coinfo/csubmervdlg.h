#pragma once
// csubmervdlg (subsidiaries among the database's companies page): the
// second page of "Subsidiaries" (template 347), whose only control is the
// text 1605. Its query, "QueryOnCompanySubsidiaries", finds the companies
// of the database that are subsidiaries of the companies in the output
// sheet; the host builds and sends it. The page gives its output-type key
// and recalls a pasted command of its verb through the host. UI thread
// only; nothing throws.
#include "mfc/wnd/dialog.h"

class cqdialog;

class csubmervdlg : public CDialogEx {
public:
    enum : int { kidd = 347, ktext = 1605 };
    static constexpr char kverb[] = "QueryOnCompanySubsidiaries";
    static constexpr char kotkey[] = "Subsidiaries";

    // host: the dialog that clears and recalls (may be null: paste does
    // nothing).
    explicit csubmervdlg(cqdialog* host = nullptr);
    ~csubmervdlg() override;

    void OnOK() override {}
    void OnCancel() override {}

    // "Subsidiaries" into buf. 0; -1 without a buffer.
    int getotkey(char* buf, int size);
    // A clipboard line beginning with the verb (case ignored): the host's
    // clearall and recallcmd (flag 1), that answer; else 0; -1 without
    // clipboard.
    int paste();

private:
    cqdialog* host_;
};
