#pragma once
// csscryptdlg (executed-options dialog): the modeless "View Command
// Information" window (442) of the batch planner: a grid of the options an
// executed query ran with (its trigger name first) and the query's command
// text below it.
//
// The options text holds parts separated by "#": the trigger name (a
// leading comment up to the first "*/" dropped), then "name,value" parts.
// Rows are made for the first 20 parts; the rest are ignored (and logged
// once per text). The window is created once by its owner and afterwards
// hidden and shown: Enter does nothing, Cancel and the close box hide it.
#include "core/cardialoglist.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"

class csscryptdlg : public CDialogEx {
public:
    enum { IDD = 442 };
    static constexpr int kgrid = 1001;
    static constexpr int kcommand = 1103;
    static constexpr int kparts = 20;

    explicit csscryptdlg(CWnd* parent = nullptr);
    ~csscryptdlg() override;

    // Fills the grid from the options text and shows the command text. 0,
    // or -1 when either is null (nothing changes). An empty options text
    // leaves the header row only.
    int setdata(const char* options, const char* command);

    CGXGridWnd& grid() noexcept { return grid_; }
    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void setwidths();

    CGXGridWnd grid_;
    tardialoglist<200> resizer_;
};
