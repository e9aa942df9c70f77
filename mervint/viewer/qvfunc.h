#pragma once
// cqvfunc (series function dialog): the modal dialog 5050 over the chart
// of the output view's on-top chart sheet. In function mode it adds a line
// series computed by the chart from one source series (the function kind,
// the source's name, a period of points); in delete mode it removes the
// selected series. The chart computes; the dialog sets. Without a chart
// sheet the list stays empty and OK says "Invalid selections". The dialog
// stays open after each action. UI thread only.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class CTCHTChart;

class cqvfunc : public CDialogEx {
public:
    enum { IDD = 5050 };
    static constexpr int kmaxsel = 200;  // rows deleted at most
    static constexpr int kname = 40;     // a kind's name with its terminator

    // del 1: delete mode (kind -1); else the function kind.
    cqvfunc(int del, int kind, CWnd* parent);

    // The kind's name into buf (kname bytes): 0, or -1 with "Function
    // Unknown" for a kind without a name.
    static int functionname(char* buf, int kind) noexcept;
    // 1 for the period kinds 8, 9, 10 and 12.
    static int isperiodkind(int kind) noexcept;

    // The chart the dialog works on (null without an on-top chart sheet);
    // tests may set the finder.
    CTCHTChart* chart = nullptr;
    static inline CTCHTChart* (*findchart)() = nullptr;

    CListBox list;
    int allpoints = 0;
    int points = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnAllPoints();
    afx_msg void OnPointsChange();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void fill();
    void deleteselected();
    void addfunction();

    int del = 0;
    int kind = -1;
    int busy = 0;  // the dialog writes the controls itself
};
