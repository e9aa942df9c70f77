#pragma once
// caddrdlg (address dialog): the query dialog "Address". The user picks an
// office type (four radios), then on tab 1248 either types pincodes (page
// caddrpindlg) or ticks states and districts (page caddrdistdlg), may type
// a pattern the address must hold (1412) and tick expressions with ranges
// (grid 1327). The current tab chooses the verb, "QueryOnAddressByPincode"
// or "QueryOnAddressByDistcode", and the location option ("-pin" or
// "-sdcodes"); the rest is the query dialog base's.
//
// The dialog owns both pages (made when their tabs are added, freed with
// the dialog) and the grid. Refusals show the numbered query messages (17
// no location and no pattern, 8 options that do not fit) or the pincode
// page's boxes, and send nothing. Braces never reach the pattern (they
// would end or open an option). UI thread only; nothing throws.
#include <memory>

#include "coinfo/caddrdistdlg.h"
#include "coinfo/caddrpindlg.h"
#include "qkit/pagetabs.h"
#include "frame/ctabctrl.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class caddrdlg : public cqdialog {
public:
    enum : int {
        kidd = 30059,
        ktab = 1248,
        kpattern = 1412,
        kpatternlabel = 1733,
        kexprgrid = 1327,
        kregistered = 1637,
        khead = 1638,
        kregistrar = 1639,
        kcorporate = 1640,
    };
    enum : UINT { ktabicon = 292 };
    static constexpr char kpinverb[] = "QueryOnAddressByPincode";
    static constexpr char kdistverb[] = "QueryOnAddressByDistcode";
    static constexpr int kpatternsize = 20000;
    static constexpr int krecallmax = 2000;  // recalled "-exprlist" and "-address"
    static constexpr int katypemax = 200;    // recalled "-atype"

    // The tab control's callbacks: make, place, show and hide the pages.
    class ctabcb : public cpagetabs {
    public:
        explicit ctabcb(caddrdlg* dlg) noexcept : cpagetabs("addrtab", dlg), dlg_(dlg) {}

    private:
        ctabctrl& tabs() const override;
        CWnd* pagewnd(LPARAM page) const override;
        bool makepage(LPARAM page) override;
        caddrdlg* dlg_;
    };

    caddrdlg();
    ~caddrdlg() override;

    cmacgrid exprgrid{this};
    CImageList tabimages;
    ctabcb tabcb{this};
    ctabctrl tabs{"addrtab", &tabcb, nullptr, -1, 5, 5, 5, 5};
    std::unique_ptr<caddrdistdlg> distpage;
    std::unique_ptr<caddrpindlg> pinpage;

    BOOL OnInitDialog() override;
    // The clipboard's first line: a line of either verb picks its tab and
    // is recalled (flag 1) into the cleared dialog; another verb -1 (the
    // dialog stays cleared); an empty line 0.
    int paste() override;
    // The tab the text's location asks for ("-sdcodes{" tab 1, "-pin{"
    // tab 0), its page's recall, the base's, then "-exprlist", "-atype",
    // "-address" (longer than 1999, 1999 and 199 characters: skipped with
    // a log line). 0, or -1 without a page for the tab.
    int recallcmd(const char* text, int mode) override;
    // " -atype{} -pin{}|-sdcodes{} -address{} -awstmpl{} -exprlist{}" and
    // the common options "ac": 0, or -1 when a step does not fit its
    // 20000-character work text or the text does not fit size.
    int getoptions(char* buf, int size) override;
    // The tab's verb, then the base's press (head, a blank, options).
    int execute(const char* code) override;
    // With "All Companies" or the code "n": a location or a pattern
    // (query message 17, or the pincode page's boxes); then the base's.
    int validate(const char* code) override;
    // Each "-adddir": the expression grid; then the picker's masters.
    void setmasters(const char* opt) override;
    // The base's reset, the current page's, the grid's, "Registered
    // Office", the labels, no pattern, the base's reset again: the page's
    // answer.
    int clearall() noexcept override;
    const char* getclassname() override { return "addrdlg"; }

    // The checked office type's caption to the picker's label and the
    // pattern label 1733.
    void updatelabels();
    // The current tab (0 pincodes, 1 states and districts), -1 for none.
    int curtab() const;
    // The "-atype" value of the checked office type, "" for none.
    const char* atype() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnOffice() { updatelabels(); }
    afx_msg void OnPatternChange();
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()

private:
    char pattern_[kpatternsize] = {};
    int filtering_ = 0;
};
