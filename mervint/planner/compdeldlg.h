#pragma once
// ccompdeldlg (delete-companies dialog, template 381 "Delete Companies"):
// the editor of the plan command "DeleteRows -info{...}" that removes row
// ranges from the top or the bottom of an output sheet. It opens on a
// command (empty for a new one), edits its ranges one at a time, shows the
// command in "Preview: " and, on "Done", ends with OK and the preview as
// its result (result()). A command with more than 400 ranges ends it at
// once as cancelled; input errors are message boxes that leave it open.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "planner/io/pldelrows.h"

class ccompdeldlg : public CDialogEx {
public:
    enum { IDD = 381 };
    static constexpr int kcount = 1070;    // "No of ranges:"
    static constexpr int krange = 1020;    // "Current Range:"
    static constexpr int ktop = 1031;      // "Top "
    static constexpr int kbottom = 1024;   // "Bottom"
    static constexpr int kstart = 1000;    // "Start Row:"
    static constexpr int krows = 1009;     // "Number of rows:"
    static constexpr int kupdate = 1038;   // "Update"
    static constexpr int kpreview = 1734;  // "Preview: "
    static constexpr int kdone = 1006;     // "Done"
    static constexpr int kcmd = 20000;

    // cmd: the command to edit (null or "" for a new one; cut to 19999).
    explicit ccompdeldlg(const char* cmd = nullptr, CWnd* parent = nullptr);
    ~ccompdeldlg() override;

    // The command built, read after an OK end ("" before "Done").
    const char* result() const noexcept { return result_; }
    int rangecount() const noexcept { return count_; }
    const plio::delrange& range(int i) const noexcept { return tab_[i >= 0 && i < plio::kMaxRanges ? i : 0]; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { done(); }
    afx_msg void oncountchange();
    afx_msg void onrangechange();
    afx_msg void update();
    afx_msg void done();
    DECLARE_MESSAGE_MAP()

private:
    void showrange(int i);
    void fillranges(int n);

    CComboBox ranges_;
    char cmd_[kcmd] = {};
    char result_[kcmd] = {};
    plio::delrange tab_[plio::kMaxRanges];
    int count_ = 0;
};
