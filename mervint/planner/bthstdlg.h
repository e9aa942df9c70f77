#pragma once
// cbthstdlg (batch history page, template 102): the planner's page of the
// commands the server executed for the user, on its tab "History of
// Commands". The user picks a date range or a recent period and loads the
// history file of that span ("outqhist.txt", planner/io/plqueue.h reads
// it); the rows can be searched, exported as text and copied into the
// planner.
//
// The request runs only while the planner shows this page. Failures go to
// message boxes; a failed load keeps the rows. Enter and Escape do
// nothing. UI thread only.
#include <string>

#include "core/cardialoglist.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"
#include "planner/btplpage.h"
#include "planner/io/plqueue.h"

class CFindReplaceDialog;

class cbthstdlg : public CDialogEx, public cbtplpage {
public:
    enum { IDD = 102 };
    static constexpr int kgrid = 1000;
    static constexpr int krange = 1031;
    static constexpr int kfromlabel = 1093;
    static constexpr int kfrom = 1009;
    static constexpr int kfromcal = 1038;
    static constexpr int ktolabel = 1092;
    static constexpr int kto = 1086;
    static constexpr int ktocal = 1039;
    static constexpr int kloadrange = 1089;
    static constexpr int kperiod = 1024;
    static constexpr int kperiods = 1020;
    static constexpr int kloadperiod = 1367;
    static constexpr int kexcel = 7;
    static constexpr int ktext = 1006;
    static constexpr int kcalicon = 428;

    class coutqgrid : public CGXGridWnd {
    public:
        explicit coutqgrid(cbthstdlg* owner) noexcept : owner_(owner) {}
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
        BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;

    private:
        cbthstdlg* owner_;
    };

    explicit cbthstdlg(CWnd* parent = nullptr);
    ~cbthstdlg() override;

    // ---- the planner's page interface ----
    int create(cbtpldlg* planner) override;
    CWnd* wnd() override { return GetSafeHwnd() ? this : nullptr; }
    int copytoplanner() override { return addtoplanner(); }
    void showfind() override;
    void hidefind() override;
    int findshown() override;
    int hasrows() override { return grid_.GetSafeHwnd() && grid_.GetRowCount() > 0 ? 1 : 0; }

    // The span of the two date edits ("%s-%s" of yyyymmdd sides, either
    // possibly empty) into out: 0, or -1 with "Please enter valid date
    // range!" when neither side reads as a date. A from date after the to
    // date is said ("From Date is greater than to date") and kept.
    int rangespan(char* out, int size);
    // The span of the chosen period ending today: 0, or -1 with "Please
    // enter / select a valid date range!" when the period radio is off.
    int periodspan(char* out, int size);
    // The two buttons: the span requested and loaded.
    void loadrange();
    void loadperiod();
    // The history of a span from the server into the grid (only while the
    // planner's current tab is this page): the load's answer, -1 when the
    // request or the file failed.
    int request(const char* span);
    // Loads a history file: 0, or -1 when it cannot be read (rows kept).
    int loadhistory(const char* path);
    // Every cell from (0, 0), hidden columns included, as lines joined by
    // sep; 0, or -1 when the file cannot be written.
    int writetext(const char* path, const char* sep);
    // The whole grid (choice 1) or its selection (2) through the clipboard
    // into a new workbook of the spreadsheet wrapper, columns fitted, saved
    // at path: 0, or -1 without the application, for a path of 260
    // characters or more (refused, never cut) or a failed save.
    int writeexcel(const char* path, int choice);
    // The rows acted on (the selection, else the current row) to the
    // planner; "No selections found to copy!" without one. The number added.
    int addtoplanner();
    // Finds the next hit of text as the queue page does; a message goes
    // over the find window while it shows.
    int findnext(const char* text, BOOL matchcase);
    void setcolwidths();
    void enablerange();
    // The row of the two spans laid out again where its anchors would put
    // a control past an edge or cut a text (a window narrower than the
    // row, a font wider than the anchors allow).
    void fitrow(int cx);
    void enableperiod();

    coutqgrid& grid() noexcept { return grid_; }
    cbtpldlg* planner() const noexcept { return planner_; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnRange() { enablerange(); }
    afx_msg void OnPeriod() { enableperiod(); }
    afx_msg void OnFromCal();
    afx_msg void OnToCal();
    afx_msg void OnLoadRange() { loadrange(); }
    afx_msg void OnLoadPeriod() { loadperiod(); }
    afx_msg void OnExportText();
    afx_msg void OnExportExcel();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT onfindmsg(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()

private:
    friend class coutqgrid;
    void contextmenu(ROWCOL row, ROWCOL col, CPoint screen);
    void setheader();

    cbtpldlg* planner_ = nullptr;
    CFindReplaceDialog* find_ = nullptr;
    // Room for the records of a load, kept empty between loads.
    std::vector<plio::hrow> hrows_;
    tardialoglist<24> resizer_{this};
    coutqgrid grid_{this};
};
