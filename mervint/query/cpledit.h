#pragma once
// cpledit (command editor): a caption-less pop-up (template 5034) showing
// one query command in a large multi-line edit so that the user can change
// it by hand. OK takes the edit's text into the command member when it has
// at most 20000 characters; a longer text (however long) is refused with a
// message and the dialog stays open. Cancel leaves the command member as
// the caller gave it. F1 shows no help; a left press on the dialog's own
// surface is passed on as a press on the caption, so the body drags it.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cpledit : public CDialogEx {
public:
    enum { IDD = 5034 };
    static constexpr int klabel = 1243;
    static constexpr int kedit = 1244;
    static constexpr int kmax = 20000;
    static constexpr char ktoolarge[] = "Query Command too large for processing. Kindly reduce the options.";

    explicit cpledit(const char* command, CWnd* parent = nullptr);
    ~cpledit() override;

    CString command;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void onok();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    CEdit edit_;
};
