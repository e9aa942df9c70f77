#pragma once
// cidialogex (extended indicator dialog): the base of the statement query
// dialogs (annual, interim and aggregate statements, ownership, prices,
// index numbers). It adds to the tabbed base cidialog:
//  - the output-template master named by the master option
//    "-zanttmplmast" (the first one seen over the dialog's life wins),
//    loaded with the other masters and handed to the Advanced Query page;
//  - the output-type options of the command (" -ot{..} -source{..}" and,
//    for outputs other than output sheets, " -awstmpl{..}"), steered by the
//    dialog's dimension ("Cos", "Sets" or "Idx");
//  - the third-tab mode: while the third tab is current the reference
//    date is "L" and the date and period controls are disabled;
//  - the rows "Time" and the dimension in the output-type grid.
//
// The leaf owns its pages as cidialog says. Failures answer -1; the two
// messages of the output options are the only ones shown; a template
// master that does not load is passed over silently. UI thread only.
#include "idialog/cidialog.h"

class cidialogex : public cidialog {
public:
    // The controls the third-tab mode disables, besides "Query on" (1032).
    enum : int { kperiod = 1035, kinterval = 1460, kproximity = 1383 };
    enum : int { kthirdtab = 2 };           // the tab index of the third-tab mode
    static constexpr int kspecsize = 2000;  // a "-zanttmplmast" field
    static constexpr int kminsize = 41;     // the smallest buffer getoutputopts takes

    cidialogex(UINT template_id, CWnd* parent, cqtidialog* query, cqtedialog* advanced);
    ~cidialogex() override;

    // ---- fields ----
    int flag = 0;  // set by the statement leaves; nothing here reads it

    void setflag(int n) noexcept { flag = n; }

    // ---- overrides ----
    BOOL OnInitDialog() override;
    // cidialog's first (its non-zero answer returned); then, with a
    // template path, the template master loaded unless it is; loaded and
    // with an Advanced page, the page gets the index "zanttmk1" and the
    // columns "template_code", "template_description", "template_name",
    // "template_filename" (-1 for a missing one). 0 also when the load
    // fails.
    int loadmasters() override;
    // " -refhistory{..} -outhistory{..}" of the two date combos
    // (datehistory): 0, or -1 (buf "") unless it and 20 more stay below
    // size.
    int gethistory(char* buf, int size) override;
    int validate(const char* code) override;
    int initlayout(int row, int col, UINT flags, int x, int y) override;
    // The first "-zanttmplmast{prefix~file}" of the text becomes the
    // template master's path while it has none; empty text does nothing.
    void setmasters(const char* opt) override;
    int clearall() noexcept override;
    const char* getclassname() override;
    // cidialog's, then 1032, 1035, 1460 and 1383 (those present) enabled
    // exactly when the current tab is not the third. cidialog's answer.
    int ontabselect(ctabwnd* page, int unused) override;
    // "L" on the third tab, else cidialog's answer.
    int getrefyear(char* buf, int size) override;

    // ---- added operations, in slot order ----
    // "Cos" here; leaves on company sets answer "Sets", on indices "Idx".
    virtual const char* getdimension();
    // The output-type options into buf: 0 (buf untouched without the
    // output-type grid 1001); -1 for a null buffer or size below 41, and
    // after the message "Output Type information missing!" or "Report
    // creation filename for output missing!" (also for an output type
    // naming no file). Names compared ignoring case.
    virtual int getoutputopts(char* buf, int size);

    // The rows (1-8) of the chosen output type's column holding "Time" and
    // holding the dimension name (ignoring case), kept for the getters
    // (-1 when absent or without a grid or a chosen type). 0; the screen
    // is not changed.
    int findlayoutrows();
    int timerow() const noexcept { return timerow_; }
    int dimrow() const noexcept { return dimrow_; }

    // Other names of the same operations.
    const char* getdimname() { return getdimension(); }
    int getotopts(char* b, int n) { return getoutputopts(b, n); }
    int getrefdate(char* b, int n) { return getrefyear(b, n); }

protected:
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnDomainEx() { refreshoutputopts(); }
    DECLARE_MESSAGE_MAP()

private:
    int timerow_ = -1;
    int dimrow_ = -1;
    int thirdtab();
};
