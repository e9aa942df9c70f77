#pragma once
// cawsmultidlg (worksheet multiple choice): the "Sort" dialog (5014). In
// sort mode the user orders keys taken from a grid's first selected range
// (its columns for sortmode 1, its rows for 2), each ascending or
// descending, and "&Sort" sorts the range's whole rows (columns) by them
// in the one step "Sorting", optionally ranking them 1, 2, 3 ... in a new
// column (row) before the first key. In delete mode the user picks
// worksheet sheets by tab name and choice gets "name~ticket" entries
// joined by "|" (the unit ticket of each sheet, which the caller looks up
// among the live sheets). The grid belongs to the caller; any grid of the
// kit will do. UI thread only.
#include "grid/core/gxcore.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/listctrl.h"

struct NMHDR;

class cawsmultidlg : public CDialog {
public:
    enum { IDD = 5014 };
    static constexpr int kleftlabel = 1013;
    static constexpr int kleft = 1254;
    static constexpr int kaddall = 1223;
    static constexpr int kaddone = 1255;
    static constexpr int kremoveone = 1193;
    static constexpr int kremoveall = 1256;
    static constexpr int krightlabel = 1014;
    static constexpr int kright = 1257;
    static constexpr int krank = 1234;
    static constexpr int kiconasc = 158;
    static constexpr int kicondsc = 161;
    static constexpr int kchoice = 20000;

    cawsmultidlg(CWnd* parent, CGXGridCore* grid, int sortmode, int deletemode);
    ~cawsmultidlg() override;

    // The left entry selected goes to the end of the right list (ascending,
    // with its sheet); nothing without a selection.
    void addone();
    // The marked right entry goes back to the end of the left list.
    void removeone();
    void addall();
    void removeall();
    // The marked right entry's direction flips.
    void toggleorder();

    int sortmode;
    int deletemode;
    CGXGridCore* grid;
    CGXRange range;
    char choice[kchoice] = {};

    BOOL OnInitDialog() override;
    void OnOK() override;
    // F1 asks for no help here.
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

protected:
    afx_msg void onleftdblclk();
    afx_msg void onrightclick(NMHDR* nm, LRESULT* result);
    afx_msg void onrightdblclk(NMHDR* nm, LRESULT* result);
    afx_msg void onheader(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void listsheets();
    void listkeys();
    int sort();
    CListBox* left();
    CListCtrl* right();
    CImageList images_;
};
