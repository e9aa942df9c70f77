#pragma once
// cbasedlg (base dialog): the resizable dialog base of the pane dialogs.
// Its controls keep their places by the auto-resize table (cardialoglist.h):
// the table is built from the children when the dialog opens and every
// size message moves them for the new client size. A derived pane may
// answer getentries, getcountptr and getcapacity with a table of its own.
#include "core/cardialoglist.h"
#include "mfc/wnd/dialog.h"

class cbasedlg : public CDialogEx {
public:
    static constexpr int kentries = 60;

    cbasedlg(UINT id, CWnd* parent = nullptr);
    ~cbasedlg() override;

    virtual ardlgentry* getentries();
    virtual int* getcountptr();
    virtual int getcapacity();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    ardlgentry entries_[kentries];
    int count_ = 0;
    int capacity_ = kentries;
    UINT id_;
};
