#pragma once
// csubdlg (subsidiaries dialog): the query dialog "Subsidiaries" with two
// tabs on 1248: "All Subsidiaries" (page csuballdlg: companies with the
// selected subsidiaries, all, new or dropped) and "Subsidiaries which are
// Merovan companies" (page csubmervdlg: the database's companies that are
// subsidiaries of the output sheet's companies, always over "Companies in
// OS"). The current tab chooses the verb, the options, the checks, the
// output types, the domain and whether the Output date shows.
//
// The dialog owns both pages (made when their tabs are added, freed with
// the dialog). Refusals: the page's messages, the base's output checks,
// query message 8 (options that do not fit, shown once); nothing is sent.
// UI thread only; nothing throws.
#include <memory>

#include "coinfo/csuballdlg.h"
#include "coinfo/csubmervdlg.h"
#include "qkit/pagetabs.h"
#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"

class csubdlg : public cqdialog {
public:
    enum : int { kidd = 341, ktab = 1248, koutlabel = 1740 };
    enum : UINT { ktabicon = 343 };
    static constexpr char kmervverb[] = "QueryOnCompanySubsidiaries";
    static constexpr int kdate = 200;

    // The tab control's callbacks: make, place, show and hide the pages.
    class ctabcb : public cpagetabs {
    public:
        explicit ctabcb(csubdlg* dlg) noexcept : cpagetabs("QTTAB", dlg), dlg_(dlg) {}

    private:
        ctabctrl& tabs() const override;
        CWnd* pagewnd(LPARAM page) const override;
        bool makepage(LPARAM page) override;
        void shown(LPARAM page) override;
        csubdlg* dlg_;
    };

    csubdlg();
    ~csubdlg() override;

    cycombo refdate;  // 1032
    cycombo outdate;  // 1440
    CImageList tabimages;
    ctabcb tabcb{this};
    ctabctrl tabs{"QTTAB", &tabcb, nullptr, -1, 5, 5, 5, 5};
    std::unique_ptr<csuballdlg> allpage;
    std::unique_ptr<csubmervdlg> mervpage;

    BOOL OnInitDialog() override;
    // Page 0's paste, then page 1's: page 1's answer when it exists, else
    // page 0's, else 0.
    int paste() override;
    // The verb picks the tab (page 0's recall for its three verbs; tab 1
    // for "QueryOnCompanySubsidiaries"; a text with no verb but "-names{"
    // goes to page 0 as a saved state does), then the dates and their
    // histories, then the base's recall. -1 when no page took the text.
    int recallcmd(const char* text, int mode) override;
    // Tab 0: page 0's options, " -refyear{} -outyear{}"; tab 1:
    // " -refyear{}"; then " -awstmpl{} -repeatcompinaws{}". 0 or -1.
    int getoptions(char* buf, int size) override;
    // The tab's verb (-1 for another tab), then the base's press (head, a
    // blank, options).
    int execute(const char* code) override;
    // Tab 0: page 0's checks first; then the base's.
    int validate(const char* code) override;
    // The output types of the current tab's key (name is not used).
    int loadoutputtypes(const char* name) override;
    // Page 0's masters, then the base's.
    void setmasters(const char* opt) override;
    // The base's reset, the page's (tab 1 selected again on tab 1), "Sort
    // friendly" cleared, the dates "L" and "AP".
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    const char* getclassname() override { return "csubdlg"; }

    // The current tab (0 or 1), -1 for none.
    int curtab() const;
    // The output-type key of the current tab, "" for none.
    const char* otkey() const;
    // The controls and the domain in line with the tab on show.
    void showtab(int tab);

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
