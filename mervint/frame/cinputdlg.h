#pragma once
// cinputdlg::cole (one-line input): the modal question "Annotation Text"
// (335) with the caller's caption, prompt and initial value. The value
// member takes the edit's text when the window is destroyed, whichever
// button closed it; callers use it after IDOK only.
#include "mfc/wnd/dialog.h"

namespace cinputdlg {

class cole : public CDialog {
public:
    enum { IDD = 335 };
    static constexpr int kprompt = 1012;
    static constexpr int kvalue = 1009;

    cole(const char* caption, const char* prompt, const char* value, CWnd* parent = nullptr);
    ~cole() override;

    CString caption;
    CString prompt;
    CString value;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

}  // namespace cinputdlg
