#pragma once
// iconsdlg (index constituents dialog, ciconsdlg): the query dialog "Index
// Constituents" (template 363) with three tabs on 1248, each with its page
// and verb:
//   0 "Query on Index Constituents"          cindsmpldlg  QueryOnIndexConstituents
//   1 "Query on Changes in Index Constituents" cindhistdlg QueryOnChangesInIndexConstituents
//   2 "Query on Index Constituents Data"     cinddatadlg  QueryOnIndexConstituentsData
// The pages pick the indices (and the indicators); the dialog owns the
// date boxes (1032, 1440), the interval (1460, 1461) and proximity (1383,
// 1384) lists, "Sort friendly" and the output. The current tab decides
// the verb, the options, the checks, the output types and the saved
// state's verb:
//   <head>   <page options>  [-reffreq{} -outfreq{} -refprox{} -outprox{}]
//   [-refyear{}] [-outyear{}] <output options> [-currency{} -annualise{}]
//   [-repeatcompinaws{}]
//
// The dialog owns its three pages (made as their tabs are added, freed
// with it). Refusals: the page's messages, query message 26 (no date
// proximity on the Data tab), message 8 (options that do not fit); nothing
// is sent. UI thread only; nothing throws.
#include <memory>

#include "qkit/pagetabs.h"
#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "groupq/inddatadlg.h"
#include "groupq/indhistdlg.h"
#include "groupq/indsmpldlg.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"

class ciconsdlg : public cqdialog {
public:
    enum : int {
        kidd = 363,
        ktab = 1248,
        kreflabel = 1750,
        koutlabel = 1740,
        kreffreq = 1460,
        koutfreq = 1461,
        krefprox = 1383,
        koutprox = 1384,
        kreffreqlabel = 1678,
        koutfreqlabel = 1679,
        krefproxlabel = 1674,
        koutproxlabel = 1675,
    };
    enum : UINT { ktabicon = 343 };
    enum : int { kpicker = 0, khistory = 1, kdata = 2, ktabs = 3 };
    static constexpr char ktitle[] = "Index Constituents";
    static constexpr const char* kverbs[ktabs] = {
        "QueryOnIndexConstituents", "QueryOnChangesInIndexConstituents", "QueryOnIndexConstituentsData"};
    static constexpr int kdatesize = 200;
    static constexpr int khistorysize = 2000;

    // The tab control's callbacks: make, place, show and hide the pages,
    // found by the tab's page number.
    class ctabcb : public cpagetabs {
    public:
        explicit ctabcb(ciconsdlg* dlg) noexcept : cpagetabs("Industry", dlg), dlg_(dlg) {}
        int show(int index, LPARAM page, const char* key) override;

    private:
        ctabctrl& tabs() const override;
        CWnd* pagewnd(LPARAM page) const override;
        bool makepage(LPARAM page) override;
        ciconsdlg* dlg_;
    };

    ciconsdlg();
    ~ciconsdlg() override;

    ctabcb tabcb{this};
    ctabctrl tabs{"Industry", &tabcb, nullptr, -1, 0, 0, 0, 0};
    CImageList tabimages;
    std::unique_ptr<cindsmpldlg> pickerpage;
    std::unique_ptr<cindhistdlg> historypage;
    std::unique_ptr<cinddatadlg> datapage;
    cycombo refdate;   // 1032
    cycombo outdate;   // 1440
    int datemode = 0;  // 0 none, 1 Query-on, 2 Output, 3 both
    int freqflag = 0;  // the intervals and proximities shown

    // The current tab (0-2), -1 for none; its page (null for none).
    int curtab() const;
    cindsmpldlg* page(int tab) const;
    cindsmpldlg* curpage() const { return page(curtab()); }
    // The verb of the current tab into cmdname: 0, or -1 for no tab.
    int setverb();
    // The tab's row: title, date mode, texts, checks, intervals, "Sort
    // friendly", help key, and the output types for the title.
    void showtab(int tab);
    void setdatemode(int mode);
    void showfreq(int show);
    // The output options into buf (more than 40 characters): 0 or -1.
    int getoutputopts(char* buf, int size);
    // "Sort friendly" belongs to the Data tab: hidden on the others after
    // the base has laid out the output options.
    void sortfriendly();

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    int loadmasters() override;
    int paste() override;
    int recallcmd(const char* text, int mode) override;
    int getoptions(char* buf, int size) override;
    int execute(const char* code) override;
    int validate(const char* code) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    int savestate(char* name, int nsize, char* text, int tsize) override;
    int loadstate() override;
    int loadoutputtypes(const char* name) override;
    int initlayout(int row, int col, UINT flags, int x, int y) override;
    int gettitle(char* buf, int size) override;
    const char* getclassname() override { return "iconsdlg"; }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnDomainClick();
    DECLARE_MESSAGE_MAP()
};
