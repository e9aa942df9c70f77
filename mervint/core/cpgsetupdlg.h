#pragma once
// cpgsetupdlg (page setup dialog): the "Page Setup" dialog of the grids:
// margins in inches, the parts of the grid that are printed, centring on
// the page, a live preview grid and a button that closes the dialog asking
// for a print preview.
//
// It edits the properties object it is given (the caller owns it and the
// styles map); the preview grid uses both without owning them. The six
// print switches of check boxes 1214-1219 reach the preview at once; the
// row and column headers and the margins when the dialog ends with OK.
// While it is open the properties' display lines are off; OK and Cancel
// switch them on again. Without properties or styles map it ends at once
// with Cancel. A margin that is no number is refused with the framework's
// message and the dialog stays open.
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"

class cpgsetupdlg : public CDialog {
public:
    enum { IDD = 5026 };
    static constexpr int kpreview = 1204;
    static constexpr int kprintpreview = 1220;

    cpgsetupdlg(CGXProperties* properties, CGXStylesMap* styles, CWnd* parent = nullptr);
    ~cpgsetupdlg() override;

    // 1 writes the fields into the grid's properties (margins: inches x 72
    // truncated, set top, left, bottom, right) and redraws it; 0 reads
    // them back (points / 72). A null grid is the preview. 0.
    int syncgrid(int direction, CGXGridWnd* grid = nullptr);

    int previewrequested = 0;  // "Print Preview" closed the dialog
    CGXProperties* properties;
    CGXStylesMap* styles;
    CGXGridWnd preview;
    // The fields.
    int printframe = 0;
    int blackwhite = 0;
    int vertlines = 0;
    int horzlines = 0;
    int centerh = 0;
    int centerv = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    double top = 0;
    int rowheaders = 0;
    int colheaders = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void onswitch(UINT id);
    afx_msg void onprintpreview();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Sets up the preview grid; -1 without properties or styles map.
    int initpreview();
    void displaylines(BOOL on);
    void accept(int preview_too);
};
