#pragma once
// indicedlg (index selection box, cindicedlg): the modal "Select Index"
// box (template 30055) of the technical charts. Its sorted list (1574)
// holds the names of the index background master (mindbkgrd, index
// "indbkey"), each row's item data the index's code; OK (or a double
// click) ends the box only while a row is selected. Escape and the close
// box cancel. The caller reads the chosen code after the box ends: -1
// until a row is chosen, and the last selected row's code even after a
// cancel. An empty list of a loaded master shows "No Indices found in
// database." and cancels. Nothing else is shown; UI thread only.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cindicedlg : public CDialog {
public:
    enum : int { kidd = 30055, klist = 1574 };
    static constexpr char knone[] = "No Indices found in database.";

    explicit cindicedlg(CWnd* parent = nullptr);
    ~cindicedlg() override;

    CListBox list;
    long code = -1;  // the chosen index code

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelChange();
    afx_msg void OnDblClk() { OnOK(); }
    DECLARE_MESSAGE_MAP()
};
