#pragma once
// cdsgdlg (designation dialog): the query dialog "Designation of Director /
// Manager". Two pages under tab control 1248: tab 0 "Query by Director
// Designation Category" (cdsgcatdlg) and tab 1 "Query by Designation"
// (cdsgsmpldlg); beside them the expression grid 1327 ("dsg.fld"), the
// Query-on and Output dates. The current tab alone decides the command:
// "QueryOnDirectorDesigCat" with the marked categories or
// "QueryOnDirectorDesig" with the marked designations; each page keeps its
// marks across tab switches, commands and the other tab's reset.
//
// The dialog owns both pages (made when their tabs are added, freed with
// the dialog). Refusals: the current page's messages, the grid's range
// check, the base's checks, query message 8 when the options do not fit;
// nothing is sent then. UI thread only; nothing throws.
#include <memory>

#include "fingov/dsgcatdlg.h"
#include "fingov/dsgsmpldlg.h"
#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class cdsgdlg : public cqdialog {
    DECLARE_DYNAMIC(cdsgdlg)

public:
    enum : int { kidd = 367, ktab = 1248, kexprgrid = 1327 };
    enum : UINT { ktabicon = 343 };
    static constexpr char ktitle[] = "Designation of Director / Manager";
    static constexpr char kcatverb[] = "QueryOnDirectorDesigCat";
    static constexpr char kdsgverb[] = "QueryOnDirectorDesig";
    static constexpr char kfldfile[] = "dsg.fld";
    static constexpr int kdatesize = 200;
    static constexpr int kworkroom = 19800;  // the date and grid options go in below this

    // The tab control's callbacks: make, place, show and hide the pages.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cdsgdlg* dlg) noexcept : ctabctrl::cqualifier("QTTAB"), dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int activate(int index, LPARAM page, const char* key) override;

    private:
        cdsgdlg* dlg_;
    };

    cdsgdlg();
    ~cdsgdlg() override;

    cmacgrid exprgrid{this};  // 1327
    CImageList tabimages;
    ctabcb tabcb{this};
    cycombo refdate;  // 1032
    cycombo outdate;  // 1440
    ctabctrl tabs{"QTTAB", &tabcb, nullptr, -1, 5, 5, 5, 5};
    std::unique_ptr<cdsgcatdlg> catpage;
    std::unique_ptr<cdsgsmpldlg> dsgpage;

    BOOL OnInitDialog() override;
    // The base's download and hand-over (its failure returned), the pages'
    // loads, the grid from "dsg.fld" of the user-macro master folder.
    int loadmasters() override;
    // The whole master text to the designation page, then to the category page.
    void setmasters(const char* opt) override;
    // Tab 0 " -categories{..} ", tab 1 " -designations{..} ", then the
    // dates, " -awstmpl{}", " -exprlist{}", " -repeatcompinaws{}" and the
    // common options "ace": 0, or -1 (no tab, a page or part failing).
    int getoptions(char* buf, int size) override;
    // The tab's verb (-1 for another tab), then the base's press (head, a
    // blank, options).
    int execute(const char* code) override;
    // The current page's check, the grid's ranges, the base's checks.
    int validate(const char* code) override;
    // The verb picks the tab, whose page reads the text; then the base's
    // recall, the dates, their histories, the grid rows and the sort box.
    int recallcmd(const char* text, int mode) override;
    // The base's reset, the current page's (the other keeps its marks),
    // "Sort friendly" off, the grid rows, "L" and "AP". -1 without a tab.
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cdsgdlg"; }

    // The current tab (0 or 1), -1 for none.
    int curtab() const;
    // The page window of a tab's page number; null for none.
    CWnd* pagewnd(LPARAM page) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()
};
