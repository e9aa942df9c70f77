#pragma once
// cvdescopdlg (description page): a child page whose read-only text
// (control 1000) fills its whole area; its buttons 1006 and 1038 are
// hidden. The template is the caller's (366 in the client). Enter and
// Escape do nothing, so the page never closes itself.
#include "core/cardialoglist.h"
#include "mfc/wnd/dialog.h"

class cvdescopdlg : public CDialogEx {
public:
    static constexpr int ktext = 1000;
    static constexpr int kedit = 1006;
    static constexpr int ksave = 1038;

    explicit cvdescopdlg(UINT templateid = 366, CWnd* parent = nullptr);
    ~cvdescopdlg() override;

    // A non-empty text replaces the text of control 1000 when it exists;
    // a null or empty text changes nothing.
    void settext(const char* text);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    tardialoglist<200> resizer_;
};
