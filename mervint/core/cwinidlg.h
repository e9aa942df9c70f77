#pragma once
// cwinidlg (settings dialog, 5024): every setting that is not hidden, by
// section. The list on the left offers the sections; the grid on the right
// shows the chosen section's items, the key in column 0 and the value cell
// that the item's type supplies (core/winigrid.h) in column 1. Values reach
// the registry only when the rows are validated and assigned: at a section
// change and at Save. Cancel assigns nothing more. The dialog writes no
// file; the caller saves after OK.
//
// UI thread only.
#include "grid/view/gxwnd.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cwinidlg : public CDialog {
public:
    enum { IDD = 5024 };
    static constexpr int ksections = 1206;
    static constexpr int kgrid = 1207;
    static constexpr int kresetsection = 3005;
    static constexpr int kresetrow = 1006;
    static constexpr int klocal = 1038;
    static constexpr int ksection = 200;

    // The grid of the settings: it reports its cell events to the items of
    // the section shown and keeps the reset button in step with the current
    // row.
    class cwinigridwnd : public CGXGridWnd {
    public:
        explicit cwinigridwnd(cwinidlg* dlg) noexcept : dlg_(dlg) {}
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        void OnModifyCell(ROWCOL row, ROWCOL col) override;
        BOOL PreTranslateMessage(MSG* msg) override;

    private:
        // Sends event to the item of the row's name; nothing for column 0
        // or a name of no item.
        void notify(ROWCOL row, ROWCOL col, const char* event);
        cwinidlg* dlg_;
    };

    explicit cwinidlg(CWnd* parent = nullptr);
    ~cwinidlg() override;

    BOOL OnInitDialog() override;
    const char* section() const noexcept { return section_; }
    cwinigridwnd& grid() noexcept { return grid_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnSectionChange();
    afx_msg void OnResetSection();
    afx_msg void OnResetRow();
    afx_msg void OnLocalSettings();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Mode 1: the sections into the list; mode 2: the rows of the section
    // shown into the grid.
    void listsections();
    // The list as wide as its longest section name needs; the windows
    // right of it move over and the dialog grows by as much.
    void fitsections();
    void fillgrid();
    // Every row validated, then every row assigned; false at the first
    // refusal (the item has shown its message).
    bool validateassign();
    // The name of a row (column 0).
    CString rowname(ROWCOL row) const;

    cwinigridwnd grid_{this};
    CListBox list_;
    char section_[ksection] = {};
};
