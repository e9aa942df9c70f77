#pragma once
// inddlg (index selection dialog, cinddlg): the query dialog "Select
// Indices by Name" (template 5082) for an output sheet of indices. One
// index master ("-indproj") feeds two pickers: the classification tree
// (codes beginning "02" or "03") and the VORSA indices (codes beginning
// "04") as a tree or a flat list; both mark into one selection list. The
// command reads
//   SelectIndices <head> -codes{0201|04*} -flag{MKTWTD} -ot{INDEX}
//   -source{NONE}
// the classification's codes first, exact codes unpadded (a second-level
// entry has four digits), a wholly picked subtree its code and "*".
//
// The dialog owns the master's manager (a later "-indproj" replaces and
// frees it) and lends it to both pickers; each picker keeps its own marks
// and code table, the expand level is the dialog's. Refusals: query
// message 6 "index" with nothing picked, message 8 when the options do not
// fit or a pane's picks need more code entries than its table holds;
// nothing is sent then. UI thread only; nothing throws.
#include <memory>
#include <string>
#include <unordered_set>

#include "groupq/entpicker.h"
#include "groupq/itlmngr.h"
#include "query/cqdialog.h"

class cinddlg : public cqdialog {
public:
    enum : int {
        kidd = 5082,
        kclstree = 1676,
        kclsedit = 1375,
        kclssearch = 1006,
        kclsunselect = 1026,
        kclslabel = 1599,
        kvtree = 1673,
        kvlist = 1677,
        kvedit = 1016,
        kvsearch = 1262,
        kvlabel = 1598,
        kvview = 1367,
        kvunselect = 1285,
        kselected = 1362,
        kmktwtd = 1686,
        kequated = 1687,
        kboth = 1654,
        knone = 0x7ffe,  // no control of the template
    };
    static constexpr char kverb[] = "SelectIndices";
    static constexpr char kword[] = "index";
    static constexpr char kosi[] = "Indices in Current OSI";
    static constexpr int kcodessize = 20000;  // "-codes" of a recall, with its end
    static constexpr int kflagsize = 200;     // "-flag" of a recall, with its end
    static const centpicker::conf kvorsaconf;
    static const centpicker::conf kclsconf;

    // The classification tree's callback: icon clicks toggle (Ctrl: the
    // subtree); its items' rows go to the shared selection list.
    class cindcb : public ctreectrl::cqualifier {
    public:
        explicit cindcb(cinddlg* d) noexcept : dlg_(d) {}
        ~cindcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cinddlg* dlg_;
    };

    cinddlg();
    ~cinddlg() override;

    centpicker vorsa{this, kvorsaconf};  // 1673, 1677 and the selection list 1362
    centpicker cls{this, kclsconf};      // 1676 (its rows in vorsa.selected)
    cindcb clscb{this};
    std::unique_ptr<citlmngr> mngr;
    int level = 0;  // the last "Expand Upto Levels" choice (n-1), both trees

    // The unpadded code list of one pane into out: 0; -2 when its marks
    // need more entries than its code table holds.
    int panecodes(centpicker& p, std::string& out);
    // The classification's codes, "|" when both have some, the VORSA's:
    // 0, -2 (see panecodes) or -1 when it does not fit size-1.
    int getcodes(char* buf, int size);
    // Toggles (force: marks) an item of the classification tree or the
    // subtree under it; the toggle heading. -1 for no item.
    int togglecls(HTREEITEM item, int subtree, int force);
    // Every mark of one pane cleared (nothing when the selection list is
    // empty); the unselect heading. 0.
    int unselectvorsa();
    int unselectind();
    // The pane whose tree holds the item (null: neither).
    centpicker* holder(HTREEITEM item);
    // Unmarks the entity of every selected row of the selection list. 0.
    int delrows();
    void showtree();
    void showlist();

    BOOL OnInitDialog() override;
    // "-indproj": a new manager over its local file, the earlier freed and
    // both trees emptied. Then the base's masters.
    void setmasters(const char* opt) override;
    // The base's load, then the VORSA tree ("04") and its flat list, the
    // classification tree ("02|03"). The base's failure as is.
    int loadmasters() override;
    // Fills both trees from the manager: 0, -1 without one.
    int filltrees();
    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    // The base's recall; "-codes" replaces both panes' marks, "-flag" the
    // calculation type; the description's "companies" become "indices".
    // 0.
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    const char* getclassname() override { return "cinddlg"; }

    // ---- the menus ----
    void treemenu(ctreectrl& tree, CPoint screen);
    void listmenu(CPoint screen);
    // A menu command of the trees' and the list's menus, on the pane under
    // the last right click: 1 when it is one of theirs.
    int runcommand(UINT id);
    CPoint rpoint{-1, -1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAndButton() { onand(); }
    DECLARE_MESSAGE_MAP()

private:
    int inwindow(CWnd& w) const;
    void caption(const char* format) { vorsa.caption(format); }
    void follow();
    // Checks the calculation type's radio (0: none).
    void checkflag(int radio);
    std::unordered_set<HTREEITEM> clsitems_;
};
