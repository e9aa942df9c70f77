#pragma once
// iwxdlg (industry-wise exposure dialog, ciwxdlg): the query dialog
// "Industry-wise Exposure" (template 352) for the companies by the
// industry-wise exposure of banks. Industries are picked with the entity
// picker out of the industry classification ("-indproj", only the codes
// beginning "01"), expressions with value ranges are ticked in the
// expression grid ("-inxdir", control 1327), and the command reads
//   QueryOnBanksIndustrywiseExposure <head> -indcode{010102|0102|02*}
//   -exprlist{Exposure Amount|100||Crore} -awstmpl{spec} -refyear{L}
//   -outyear{AP} -repeatcompinaws{0} -currency{INR} -annualise{0}
// Exact codes stay unpadded, a wholly picked subtree is its code and "*".
//
// Beside the picker's common ways the dialog has no auto search (edit
// 1000 with "Search" 1016, enabled from three characters, searches the
// view shown), tree menu 169 without "Select All Levels", menu 351 on the
// flat list, expand levels that never collapse, and the selection list
// followed by the tree after timer 2. The dialog owns the picker and the
// grid. Refusals: query message 14 "Industry" above 300 code entries, the
// grid's range messages, the industry-or-expression box under "All
// Companies", message 8 for options that do not fit or marks beyond the
// code table; nothing is sent then. "&And" and "Add data" send without
// the checks. UI thread only; nothing throws.
#include "frame/cycombo.h"
#include "groupq/entpicker.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class ciwxdlg : public cqdialog {
public:
    enum : int {
        kidd = 352,
        ksearchedit = 1000,
        ksearch = 1016,
        ktreelabel = 1600,
        ktree = 1046,
        klist = 1201,
        kview = 1302,
        kunselect = 1391,
        kselected = 1295,
        kexprgrid = 1327,
        knone = 0x7ffe,  // no control of the template (the picker's auto search)
    };
    static constexpr char kverb[] = "QueryOnBanksIndustrywiseExposure";
    static constexpr char kword[] = "Industry";
    static constexpr char knothing[] =
        "Please select at least one industry\nOR\nPlease select some expression with valid range.";
    static constexpr int kmostcodes = 300;    // code entries a validated command may carry
    static constexpr int kcodessize = 20000;  // the code list and a recalled "-indcode"
    static constexpr int ksearchlimit = 150;  // characters edit 1000 takes
    static constexpr int ksearchfrom = 3;     // characters that enable "Search"
    static constexpr UINT kfollowtimer = 2;   // the tree follows the selection list
    static constexpr UINT kfollowms = 10;
    static const centpicker::conf kpicker;

    ciwxdlg();
    ~ciwxdlg() override;

    centpicker picker{this, kpicker};
    cmacgrid exprgrid{this};
    cycombo outdate;  // 1440
    cycombo refdate;  // 1032

    // The unpadded code list of the marks into buf and the number of code
    // entries it needs: 0; -2 when the marks need more entries than the
    // code table holds; -1 when it does not fit size-1.
    int getcodes(char* buf, int size, int* entries);
    // The tree from the manager: only the "01" codes, the first top-level
    // item open two levels down; the flat list with every item. -1
    // without a usable master.
    int filltree();

    BOOL OnInitDialog() override;
    // "-indproj": a new picker manager over its local file (the earlier
    // one freed) and the tree filled; "-inxdir": the grid's list. Then the
    // base's masters.
    void setmasters(const char* opt) override;
    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    // The base's recall, then dates, expressions and the repeat box; the
    // marks replaced by the recalled codes. 0.
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    const char* getclassname() override { return "ciwxdlg"; }

    // ---- the menus ----
    void treemenu(CPoint screen);
    void listmenu(CPoint screen);
    // A menu command of this dialog's menus: 1 when it is one of theirs.
    int runcommand(UINT id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAndButton() { onand(); }
    afx_msg void OnAddDataButton() { onadddata(); }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void expandlevel(int e);
    void caption();
};
