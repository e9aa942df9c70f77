#pragma once
// clegenddlg (legend dialog, template 420 "Legend Information"): what the
// row colours of the command queue lists mean, as a fixed table of eight
// sample cells and their explanations. Modal; OK closes it. The grid takes
// no edits and its columns cannot be dragged.
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"

class clegenddlg : public CDialogEx {
public:
    enum { IDD = 420 };
    static constexpr int kgrid = 1015;

    class clegendgrid : public CGXGridWnd {
    public:
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
        BOOL OnTrackColWidth(ROWCOL col) override;
    };

    // A null parent: the application's main window.
    explicit clegenddlg(CWnd* parent = nullptr);
    ~clegenddlg() override;

    BOOL OnInitDialog() override;
    clegendgrid& grid() noexcept { return grid_; }

private:
    clegendgrid grid_;
};
