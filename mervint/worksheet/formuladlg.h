#pragma once
// CGXFormulaDialog (the formula assistant, a dialog of this client despite
// its name): "Formula Assistant" (template 5016) offers the functions and
// shows the expression that the chosen function over the selected ranges
// makes. One per worksheet grid, a member of it: created modeless, hidden
// and without parent while the grid is made, shown at the grid's current
// cell, hidden by Cancel or a successful OK, destroyed with the grid. It
// refers to the grid without owning it. Its ranges text follows the
// grid's selection whether it shows or not; its cell text changes only
// when it is opened.
//
// The grid hears of it through the callback: 1 the ranges or the function
// changed, 2 the cell changed, 3 OK pressed (the assistant hides only when
// the callback answers 0).
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"

class CGXFormulaDialog : public CDialogEx {
public:
    enum { IDD = 5016 };
    static constexpr int kfunctions = 1107;   // function list, sorted, upper case
    static constexpr int kcell = 1123;        // "Insert at:", read-only
    static constexpr int kexpression = 1117;  // "Expression:", read-only
    // Callback event codes.
    enum { kchanged = 1, kcellchanged = 2, kok = 3 };
    // The functions in the order they are added (the list sorts them).
    static constexpr const char* kfunctionnames[] = {
        "SUM", "AVG", "COUNT",      "STD",      "MEDIAN",   "MIN",
        "MAX", "VAR", "PERCENTILE", "QUARTILE", "SKEWNESS", "STATISTICS SUMMARY",
    };
    // A range text is cut to this many characters.
    static constexpr int krangetext = 199;
    using callback = int (*)(CGXGridWnd* grid, int event);

    explicit CGXFormulaDialog(CGXGridWnd* grid);
    ~CGXFormulaDialog() override;

    // The window, modeless and hidden, moved to (0, 0) keeping its size;
    // FALSE when it could not be made.
    BOOL create();
    // 0.
    int setgrid(CGXGridWnd* grid, callback cb);
    // The ranges text from the list (each range's text in list order,
    // joined by ", "); compose; callback 1; compose's answer.
    int setranges(const CGXRangeList& list);
    // The cell text from range; compose; callback 2; 0.
    int setcell(const CGXRange& range);
    // The expression: "=" + name + "(" + ranges + ")" when both are set
    // (0), else the ranges text (-1); the cell and expression shown.
    int compose();

    CGXGridWnd* grid;
    callback cb = nullptr;
    CString cell;
    CString ranges;
    CString name;
    CString expression;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void onselchange();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    int notify(int event);
};
