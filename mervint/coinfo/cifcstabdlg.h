#pragma once
// cifcstabdlg (combined statements page, template 444): the indicator page
// of one tab of "Financial Statements - Combined". The annual pages are the
// grouped picker as it is. The interim page (kind 1) holds a second tree,
// grid and line store at the same place (1753, 1654, 1354) and the radios
// "Quarter" (1031) and "Annual" (1032): the quarterly indicators live in
// the first set, the annual ones in the second, each loaded from its own
// list file, and the checked radio decides which set is current and shown.
// Ticks of the set not shown stay.
//
// The page is made by its dialog's tab callback with the dialog as parent
// window and told its kind before its window exists; the dialog hands it
// its list files. Paths of 200 characters or more are cut; null paths are
// ignored. Enter and Escape do nothing. UI thread only.
#include "pwrp/cqstgidialog.h"

class cifcstabdlg : public cqstgidialog {
public:
    enum : int {
        kidd = 444,
        kquarter = 1031,
        kannual = 1032,
        kgrid2 = 1654,
        ktree2 = 1753,
        kstore2 = 1354,
    };
    static constexpr int kfilesize = 200;
    static constexpr int kinterimcol = 5;  // "Interim Financials"

    // owner: the dialog whose child window the page becomes.
    explicit cifcstabdlg(CWnd* owner);
    ~cifcstabdlg() override;

    // ---- the second set (annual interim indicators) ----
    cfqmacgridex grid2{this};
    ctreectrl tree2{&cb, this};
    CListCtrl store2;

    // 0 an annual page, 1 the interim page; set before the window exists.
    void setkind(int kind) noexcept { kind_ = kind; }
    int getkind() const noexcept { return kind_; }
    // -1 on an annual page; 1 while "Quarter" is checked; else 2.
    int getperiod() const;
    void setqtrfile(const char* path);
    void setannfile(const char* path);
    const char* getqtrfile() const noexcept { return qtrfile_; }
    const char* getannfile() const noexcept { return annfile_; }
    // The date help hidden, the radio checked and the other cleared, then
    // applyperiod.
    void selectquarterly();
    void selectannual();
    // The set of the checked period current and shown, the other hidden;
    // on the interim page its list file becomes the page's.
    void applyperiod();
    // The application's "Help on Date/s" window hidden when it exists.
    static void hidedatehelp();

    // ---- overrides ----
    // The page's window from its template, a hidden child of the owner:
    // 0, or -1 when it could not be made.
    int create() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The picker's; the radios shown on the interim page.
    BOOL OnInitDialog() override;
    // The interim page applies its period again; then the picker's clear
    // of the current set. 0.
    int clear() override;
    // Interim page: the second set filled from the annual file and bound
    // to 1654; then "Quarter" chosen and the picker's load of the first
    // set. 0.
    int initlayout() override;
    // The picker's, with the new rows ticked in column 5 on the interim
    // page whatever column is asked for.
    int addgridrows(HTREEITEM item, int subtree, int c) override;

protected:
    afx_msg void OnQuarter() { selectquarterly(); }
    afx_msg void OnAnnual() { selectannual(); }
    afx_msg void OnTree2RClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The first (1) or the second (2) set current.
    void useset(int set);
    void choose(int radio);
    CWnd* owner_;
    int kind_ = 0;
    char qtrfile_[kfilesize] = {};
    char annfile_[kfilesize] = {};
};
