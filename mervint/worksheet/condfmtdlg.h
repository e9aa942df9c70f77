#pragma once
// CGXConditionalFormatDialog (the conditional formatting dialog, a dialog
// of this client despite its name): "Conditional Formatting" (5018) asks
// for an operator, a parameter and a cell style for casgrid::condformat.
// Run modally. It refers to the grid without owning it and owns its style
// (empty until "&Format..." is confirmed). OK is refused, with a message,
// without an operator or a parameter; however the dialog closes, oper
// holds the chosen operator's two-character code ("==", "!=", "> ", "< ",
// ">=", "<=") and parameter the text typed.
#include "grid/core/gxstyle.h"
#include "mfc/wnd/dialog.h"

class casgrid;

class CGXConditionalFormatDialog : public CDialogEx {
public:
    enum { IDD = 5018 };
    static constexpr int koperator = 1128;   // operator list, sorted
    static constexpr int kparameter = 1080;  // parameter edit
    static constexpr int kformat = 3001;     // "&Format..."
    // The six operator texts in the order they are added; the list sorts
    // them. An operator's code is its first two characters.
    static constexpr const char* koperators[] = {
        "== (Equal)",
        "!= (Not Equal)",
        ">  (Greater than)",
        "<  (Less than)",
        ">= (Greater than or Equal to)",
        "<= (Less than or Equal to)",
    };

    CGXConditionalFormatDialog(CWnd* parent, casgrid* grid);
    ~CGXConditionalFormatDialog() override;

    casgrid* grid;
    CGXStyle style;
    CString oper;
    CString parameter;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void onformat();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // The controls read once more and the operator cut to its code.
    void readback();
};
