#pragma once
// cifcsdlg (combined statements dialog): the query dialog "Financial
// Statements - Combined". The analyst ticks statement indicators, with
// optional ranges, on one of three tabs (1248): "Annual Finance", "Annual
// Finance – Ind AS" and "Interim Finance" (quarterly or annual interim
// indicators), gives the year of the query (1032) and sends
// "QueryOnCSFinanceStatements", "QueryOnCSINDASStatements" or
// "QueryOnCSInterimStatements", the verb of the tab shown.
//
// The dialog owns its three pages (cifcstabdlg, made when their tabs are
// added, freed with the dialog) and hands them their list files from the
// query kind's masters. Refusals show the numbered query messages (31 no
// indicator, 14 more than 200 ticked rows, 8 options that do not fit) or
// the output type's boxes, and send nothing. Recalled values longer than
// their fields are skipped with a log line. UI thread only; nothing throws.
#include <memory>

#include "coinfo/cifcstabdlg.h"
#include "qkit/pagetabs.h"
#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "query/cqdialog.h"

class cifcsdlg : public cqdialog {
public:
    enum : int { kidd = 443, ktab = 1248, kyear = 1032 };
    enum : UINT { ktabicon = 343 };
    static constexpr char ktitle[] = "Financial Statements - Combined";
    static constexpr int kpages = 3;
    static constexpr int kinterim = 2;      // the interim page
    static constexpr int kcmdsize = 20000;  // the command, the indicator list
    static constexpr int kyearsize = 200;   // the year text
    static constexpr int ktypesize = 20;    // a recalled "-type"
    static constexpr int koutsize = 400;    // the output options
    static constexpr int kmaxsel = 200;     // ticked rows a command may carry

    // One tab: its title (Windows-1252), the kind of its page, its verb.
    struct tabdef {
        const char* title;
        int kind;
        const char* verb;
    };
    static const tabdef ktabs[kpages];

    // The tab control's callbacks: make, place, show and hide the pages; a
    // page shown sets its verb and hides the date help.
    class ctabcb : public cpagetabs {
    public:
        explicit ctabcb(cifcsdlg* dlg) noexcept : cpagetabs("ifcstab", dlg), dlg_(dlg) {}

    private:
        ctabctrl& tabs() const override;
        CWnd* pagewnd(LPARAM page) const override;
        bool makepage(LPARAM page) override;
        void shown(LPARAM page) override;
        cifcsdlg* dlg_;
    };

    cifcsdlg();
    ~cifcsdlg() override;

    CImageList tabimages;
    ctabcb tabcb{this};
    ctabctrl tabs{"ifcstab", &tabcb, nullptr, -1, 5, 5, 5, 5};
    cycombo year;
    std::unique_ptr<cifcstabdlg> pages[kpages];

    // ---- overrides of cqdialog ----
    // The base's, "ALL", the year check, the three tabs (page 0 shown).
    BOOL OnInitDialog() override;
    // Tab 0, the base's (masters downloaded, setmasters), then each page
    // loaded in order: the last page's answer.
    int loadmasters() override;
    // The clipboard's first line recalled (flag 1) when it begins with one
    // of the three verbs (case ignored): the recall's answer; another line
    // 0 and nothing changed; no verb set or no clipboard -1.
    int paste() override;
    // The tab of the first verb the text holds (none: the tab stays); on
    // the interim page "-type" Q or A chooses the period; clearall; the
    // indicators, the year ("" when missing), the base's recall. 0.
    int recallcmd(const char* text, int mode) override;
    // " -ficexprlist{} -refyear{}", the output options, the common options
    // "ace" and, on the interim page, " -type{Q|A}": 0, or -1 without a
    // page or when an option with 20 more characters does not fit size.
    int getoptions(char* buf, int size) override;
    // The shown grid's ranges, then 1-200 ticked rows with a non-empty
    // list (31, 14 "Indicator"), then the base's.
    int validate(const char* code) override;
    // "-finc", "-indfinc", "-expfinc", "-scitmcqtr", "-scitmcann",
    // "-expitmc" to their pages.
    void setmasters(const char* opt) override;
    // The base's reset, the current page's clear, "ALL": the base's answer.
    int clearall() noexcept override;
    const char* getclassname() override { return "ifcsdlg"; }
    // "csfinname" on the annual pages, "csitmqname" or "csitmaname" on the
    // interim page by its period; then the base's.
    void loadguihelp() override;

    // ---- added operations ----
    // "Cos".
    virtual const char* getentitykind();
    // The output-type options (outputopts) into buf: 0; -1 for a null
    // buffer, a size of 40 or less, the output type's refusals and a text
    // of 400 characters or more (refused whole, never cut).
    virtual int getoutputopts(char* buf, int size);

    // The current tab, -1 for none; its page, or null.
    int curtab() const;
    cifcstabdlg* curpage() const;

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
