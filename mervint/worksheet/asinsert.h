#pragma once
// casinsert (the worksheet's insert dialog): "Insert Row(s) / Col(s)"
// (342) asks how many rows and columns to insert and where. Built with
// the counts to show, run modally without a parent; after IDOK rows, cols
// (each 0 to kmax, the framework's range check refusing others) and where
// (0 at the selection, 1 at the start, 2 at the end) hold the answer.
#include "mfc/wnd/dialog.h"

class casinsert : public CDialog {
public:
    enum { IDD = 342 };
    static constexpr int krows = 1627;
    static constexpr int kcols = 1628;
    static constexpr int katsel = 1625;
    static constexpr int katstart = 1624;
    static constexpr int katlast = 1626;
    // The largest count: each row is inserted on its own.
    static constexpr int kmax = 10000;

    casinsert(int rows, int cols);
    ~casinsert() override;

    int rows;
    int cols;
    int where = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
