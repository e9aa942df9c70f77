#pragma once
// CAboutDlg (the notifier's About box, template 100): icon 128, the name
// and version, OK. Shown from the hidden dialog's system menu.
#include "mfc/wnd/dialog.h"

class CAboutDlg : public CDialogEx {
public:
    static constexpr UINT kidd = 100;
    CAboutDlg() : CDialogEx(kidd) {}
};
