#pragma once
// cprdrawdlg (product and raw-material data query): the query dialog "Name
// of Products / Raw Materials Produced / Traded" (navigator "Products &
// Raw Materials", template 344). A host: the category radios (1028
// products, 1029 raw materials) and the tab control "QTTAB" (1248) pick
// one of four pages, "Structured Query" (cprdstructdlg, crawstructdlg,
// template 350) or "Query On Name" (cprdnamedlg, crawnamedlg, template
// 346); the page names the verb and writes its options, the dialog adds
// the dates, the output options and the common options and sends the
// command. A hidden page keeps its choices.
//
// The dialog owns the four pages (made when their tabs are added; their
// windows are its children). Refusals: the page's messages, the base's
// date and dump-file checks, query message 8 when the command would reach
// 20000 characters; nothing is sent then. UI thread only; nothing throws.
#include <memory>

#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "products/prdnamedlg.h"
#include "products/prdstructdlg.h"
#include "products/rawnamedlg.h"
#include "products/rawstructdlg.h"
#include "query/cqdialog.h"

class cprdrawdlg : public cqdialog {
    DECLARE_DYNAMIC(cprdrawdlg)

public:
    enum : int { kidd = 344, kproducts = 1028, kraws = 1029, ktab = 1248 };
    enum : UINT { ktabicon = 343 };
    static constexpr char ktitle[] = "Name of Products / Raw Materials Produced / Traded";
    static constexpr int kdatesize = 200;
    // The six verbs, in the order paste compares them.
    static constexpr const char* kverbs[] = {
        "QueryOnProductDataNonClubbed",  "QueryOnProductDataClubbed", "QueryOnRawMaterialDataNonClubbed",
        "QueryOnRawMaterialDataClubbed", "QueryOnProductNames",       "QueryOnRawMaterialNames",
    };

    // The tab control's callbacks: make, place, show and hide the pages.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cprdrawdlg* dlg) noexcept : ctabctrl::cqualifier("QTTAB"), dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int activate(int index, LPARAM page, const char* key) override;

    private:
        // The two pages of tab page (products first, raw materials
        // second) into pages; both null for another tab.
        void pagesof(LPARAM page, CWnd* pages[2]) const;

        cprdrawdlg* dlg_;
    };

    cprdrawdlg();
    ~cprdrawdlg() override;

    ctabcb tabcb{this};
    ctabctrl tabs{"QTTAB", &tabcb, nullptr, -1, 0, 0, 0, 0};
    CImageList tabimages;
    std::unique_ptr<cprdstructdlg> prdstruct;
    std::unique_ptr<crawstructdlg> rawstruct;
    std::unique_ptr<cprdnamedlg> prdname;
    std::unique_ptr<crawnamedlg> rawname;
    cycombo refdate{""};  // 1032
    cycombo outdate{""};  // 1440

    BOOL OnInitDialog() override;
    int loadmasters() override;
    void setmasters(const char* opt) override;
    int paste() override;
    int recallcmd(const char* text, int mode) override;
    int getoptions(char* buf, int size) override;
    // The page's verb and date words (-1 without a page), then the base's
    // press (head, a blank, options).
    int execute(const char* code) override;
    int validate(const char* code) override;
    int clearall() noexcept override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    const char* getclassname() override { return "prdrawdlg"; }

    // The current tab (0 structured, 1 names), -1 for none; 1 while
    // products are the category.
    int curtab() const;
    int isproducts() const;
    // The current page's window (null for none) and the structured page of
    // the category.
    CWnd* curpage() const;
    cprdstructdlg* curstruct() const;
    cprdnamedlg* curname() const;
    // Re-shows the current tab with the page of the category.
    void oncategory();
    // A query-on date of two years joined by "-" becomes its first year
    // (the entry naming the range leaves the list, the year joins it).
    void fixclubdate();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnCategory() { oncategory(); }
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void showtab(LPARAM page);
    int ischecked(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
};
