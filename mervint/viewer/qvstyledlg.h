#pragma once
// cqvstyledlg (template viewer switch): the modal dialog 375 that lists the
// maker's layout templates (the zantmqv master) and the user's (the user
// reports folder), each with its description, marks the start-up template
// and answers the chosen name and kind. It changes no file and no setting;
// its caller does the switch. Without the maker's master it says so and
// ends as cancelled. UI thread only.
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/listctrl.h"

class cqvstyledlg : public CDialogEx {
public:
    enum { IDD = 375 };
    static constexpr int kname = 200;   // the chosen name: at most 199 characters
    static constexpr int kline = 2000;  // characters of a template line

    explicit cqvstyledlg(CWnd* parent = nullptr);

    // After OK: the chosen template's name and kind (1 user, 0 maker).
    const char* name() const noexcept { return chosen; }
    int kind() const noexcept { return user; }

    // The description of a template file: the second "="-part of its first
    // line whose first part is "desc" (any case); "" without file or line.
    static void description(char* buf, int size, const char* path);

    CListCtrl list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnDblclk(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int makerrows();
    void userrows();
    void addrow(const char* name, const char* kind, const char* path);
    void markstartup();

    char chosen[kname] = {};
    int user = 0;
};
