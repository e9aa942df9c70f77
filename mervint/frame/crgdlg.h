#pragma once
// crgdlg (rename pop-up): a borderless one-line edit (5009) that pops up
// 10 pixels right of and 25 below its owner's top-left corner, keeping its
// own size; without an owner the system places it. The text takes at most
// 180 characters (a longer one is refused with the framework's message);
// Enter ends it with OK and the text member takes the edit's text.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class crgdlg : public CDialogEx {
public:
    enum { IDD = 5009 };
    static constexpr int kedit = 1156;
    static constexpr int kmax = 180;

    explicit crgdlg(const char* text = nullptr, CWnd* owner = nullptr);
    ~crgdlg() override;

    CString text;
    CRect ownerrect;  // empty without an owner

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CEdit edit_;
};
