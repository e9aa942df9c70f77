#pragma once
// cqvmulti (multiple report print / export): dialog 318, from which the
// report viewer prints many reports or exports them to workbooks, company
// by company or report by report. In multi mode it offers every report
// (with each of its shades) under a tree item of the viewer's report tree;
// in single mode the one report and shade given.
//
// The viewer stays the owner of all state: the dialog reads its masters,
// hands its choice to the viewer's printreports, exportcompanywise and
// exportreportwise, and sets the viewer's auto-name flag. Shown modally
// and destroyed after it closes. UI thread only.
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"
#include "viewer/qvdlg.h"

class cqvmulti : public CDialog {
public:
    enum { IDD = 318 };
    static constexpr int klist = 1201, kselectall = 1590, kclearall = 1591, kdirect = 1610, kprint = 1609,
                         kcosheets = 1625, kcoone = 1626, krepsheets = 1627, krepone = 1628, kauto = 1624,
                         kprefix = 1622, kbrowse = 1623, kexport = 7;
    static constexpr int kmaxreports = 150;
    static constexpr int klistsize = 20000;
    static constexpr const char* klisttoolong =
        "Too many reports selected.\nThe list of the selected reports may hold at most %d characters.";

    // Multi mode: the reports under item of the viewer's tree.
    cqvmulti(HTREEITEM item, cqvdlg* viewer);
    // Single mode: one report code and shade (each cut to 199 characters).
    cqvmulti(const char* code, const char* shade, cqvdlg* viewer);
    ~cqvmulti() override;

    // The selected rows as "code~shade" joined by "|", copied into buf: 0;
    // "Please Select Some Item" and -1 when no row is selected; klisttoolong
    // and -1 (buf "") when the list would reach 19999 characters or size:
    // a selection is never cut.
    int selectedreports(char* buf, int size);
    // A report's row caption: the title for the shade "DEF", else
    // "%s(%s-%s)" of title, group and option from the shade master; -1
    // for a shade the master does not know.
    static int caption(char* buf, int size, const char* title, const char* shade);

    clistctrl list{nullptr, this, -1};
    CString prefix = "demo";
    int direct = 0;
    int autocheck = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    afx_msg void OnAuto();
    afx_msg void OnPrefixChange();
    afx_msg void OnPrint();
    afx_msg void OnExport();
    BOOL OnHelpInfo(HELPINFO*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    void fillrows();
    void addrow(const char* caption, const char* code, const char* shade);
    void selectall(bool on);
    cqvdlg* viewer_;
    HTREEITEM item_ = nullptr;
    int single_ = 0;
    char code_[200] = {};
    char shade_[200] = {};
};
