#pragma once
// cqnamedlg (query-names dialog, template 424 "Query Names"): the fixed list
// of 43 query kinds from which the user picks the query the client opens
// at start-up (the settings' "DefaultQueryStartUp", whose editor is the
// picker "qnamedlg"). On entry the query name preselects its row (ignoring
// case; an empty name selects "Annual Financial Statements", an unknown
// one nothing); after OK it holds the selected row's text, or "" when no
// row is selected. Cancel leaves it as the caller set it.
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"

class cqnamedlg : public CDialogEx {
public:
    enum { IDD = 424 };
    static constexpr int klist = 1201;
    static constexpr int kname = 200;
    static constexpr int kkinds = 43;
    static const char* const kinds[kkinds];
    static constexpr char ktitle[] = "Select Query Name to Start Up with:";
    static constexpr char kdefault[] = "Annual Financial Statements";

    explicit cqnamedlg(CWnd* parent = nullptr);
    ~cqnamedlg() override;

    char queryname[kname] = {};
    clistctrl list;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void onok();
    DECLARE_MESSAGE_MAP()
};
