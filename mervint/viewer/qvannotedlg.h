#pragma once
// cqvannotedlg (annotation deletion dialog): the modal dialog 6082 that
// lists the annotation tools (kind 10) of a chart's tool collection by
// their text and deletes the ones the user selects. The collection is the
// caller's (may be null: nothing listed, nothing deleted). UI thread only.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

namespace tchart {
class Tools;
}

class cqvannotedlg : public CDialog {
public:
    enum { IDD = 6082 };
    static constexpr int kmaxsel = 200;  // rows taken at most
    static constexpr int kannotation = 10;

    cqvannotedlg(tchart::Tools* tools, CWnd* parent);

    CListBox list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    tchart::Tools* tools = nullptr;
};
