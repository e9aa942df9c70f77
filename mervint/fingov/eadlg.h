#pragma once
// ceadlg (economic activity dialog): the query dialog "Main
// Product/Services Group of Company". The analyst picks groups from two
// code classifications side by side, the database's own products/services
// classification ("(Zant)", tree 1029 or list view 1066, selected list
// 1050) and the NIC classification (tree 1017 or list view 1098, selected
// list 1040), and sends "QueryOnMainProductServiceGroup" for a reference
// date and an interval. A wholly marked branch goes out as its code and
// "*"; a partly marked parent after its marked descendants ("0102|01").
//
// NIC codes that are not linked to a product code show images 2 (unmarked)
// and 3 (marked); they can be marked but are never sent, and a branch
// holding one never becomes "*". Images 0 and 1 are the linked codes' and
// the products'.
//
// The dialog owns both tree managers (made by the master options), the
// alias master, the controls and their callbacks. Refusals show numbered
// query messages (14 for 1000 or more codes of one classification, 8 for
// a command that does not fit: nothing is ever cut) or the dialog's own
// messages, and send nothing. UI thread only; nothing throws.
#include <memory>
#include <string>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/cselmenu.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class ceadlg : public cqdialog {
public:
    enum : int {
        kidd = 5032,
        kprdlabel = 1093,
        kprdsearchtext = 1083,
        kprdsearch = 1085,
        kbyproducts = 1200,
        kbyalias = 1198,
        kprdcaption = 1389,
        kprdtree = 1029,
        kprdview = 1066,
        kprdswitch = 1113,
        kprdunselect = 1111,
        kprdsel = 1050,
        kniclabel = 1065,
        knicsearchtext = 1070,
        knicsearch = 1078,
        kbynicname = 1087,
        kbyniccode = 1089,
        kniccaption = 1387,
        knictree = 1017,
        knicview = 1098,
        knicswitch = 1109,
        knicunselect = 1108,
        knicsel = 1040,
        kintervallabel = 1067,
        kinterval = 1460,
        kshowcode = 1838,
        kshowall = 1641,
    };
    // Images 0-3: unmarked, marked, NIC not linked unmarked and marked.
    enum : UINT { kiconoff = 151, kiconon = 156, kiconunlinked = 440, kiconunlinkedon = 441 };
    // The classifications; also the menus' tree numbers.
    enum : int { knic = 0, kprd = 1 };
    static constexpr UINT kfollowtimer = 1;  // the trees follow the selected lists
    static constexpr UINT kfollowms = 10;
    static constexpr char ktitle[] = "Main Product/Services Group of Company";
    static constexpr char kverb[] = "QueryOnMainProductServiceGroup";
    static constexpr char knotfound[] = "Search string not found";
    static constexpr char knicheader[] = "Selected Products/Services (NIC):";
    static constexpr char kprdheader[] = "Selected Products/Services (Zant):";
    static constexpr int kcodelimit = 1000;  // entries of one classification a query takes (999 pass)
    static constexpr int kstoresize = 6000;  // entries of a code table
    static constexpr int ksearchsize = 150;  // the search edits' limit
    static constexpr int kmarklimit = 2000;  // recalled codes marked per classification
    static constexpr char knicfmt[] = "2|2|2|2|2|2";
    static constexpr char kprdfmt[] = "2|2|2|2|2|2|2|2|2|2";

    // The products classification's manager ("mrprkey", "product_code",
    // "product_name_mst", no extra column): each product named with its
    // aliases from the dialog's alias master, " {a,b}".
    class cprdtlmngr : public ctlmngr {
    public:
        cprdtlmngr(ceadlg* dlg, const char* path) noexcept;
        ~cprdtlmngr() override;
        // The tree from the master in index order: 0, or -1 (tree left
        // empty) without the alias master, its index or columns, or when
        // the own columns cannot be bound.
        int loadtree(ctreectrl* tree);
        // Rows "|~|%ld||%s~%s" (description, aliases) or "|~|%ld||%s".
        int addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth, HTREEITEM parent,
                    const char* header, int exact) override;

    private:
        ceadlg* dlg_;
    };

    // The NIC classification's manager ("nickey",
    // "nicmast_product_gp_code", "nic_name", extra "nic_prod_code"). Its
    // select operations keep an unlinked code's images (2/3) apart from a
    // linked one's (0/1): marked is image 1 or 3.
    class cnictlmngr : public ctlmngr {
    public:
        explicit cnictlmngr(const char* path) noexcept;
        ~cnictlmngr() override;
        // Items "{code} name"; "nic_linked_to_pcode" "N" (any case) gives
        // image 2, anything else (or no such column) 0. 0, or -1 when the
        // columns cannot be bound.
        int loadtree(ctreectrl* tree);
        // Rows "|~|%ld||%s~%s" (name part with its blank, code part).
        int addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth, HTREEITEM parent,
                    const char* header, int exact) override;
        // The new mark (marked when forced, else the opposite of the item's)
        // on the item or its branch, each item in its own form; state gets
        // the item's new image. -1 for no item.
        int selectitem(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int subtree,
                       int force) override;
        // Every leaf of the branch: 0 becomes 1, 2 becomes 3; state 1.
        int selectleaves(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state) override;
        // 1 becomes 0, 3 becomes 2; state 0.
        int clearselection(ctreectrl* tree, clistctrl* list, int* state) override;
    };

    // A tree's callback: an icon press marks (the branch with Ctrl); every
    // image change keeps the selected list in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        ctcb(ceadlg* dlg, int side) noexcept : dlg_(dlg), side_(side) {}
        ~ctcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        // Image 1 on an item not yet 1 adds "|~|%ld||%s"; image 0 deletes
        // its row; 2 and 3 leave the list. Always 0 (allowed).
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        ceadlg* dlg_;
        int side_;
    };
    class cntcb : public ctcb {
    public:
        explicit cntcb(ceadlg* dlg) noexcept : ctcb(dlg, knic) {}
    };
    class cptcb : public ctcb {
    public:
        explicit cptcb(ceadlg* dlg) noexcept : ctcb(dlg, kprd) {}
    };
    // A list view's callback: an icon press marks the row's tree item.
    class clcb : public clistctrl::cqualifier {
    public:
        clcb(ceadlg* dlg, int side) noexcept : dlg_(dlg), side_(side) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        ceadlg* dlg_;
        int side_;
    };
    class cnlcb : public clcb {
    public:
        explicit cnlcb(ceadlg* dlg) noexcept : clcb(dlg, knic) {}
    };
    class cplcb : public clcb {
    public:
        explicit cplcb(ceadlg* dlg) noexcept : clcb(dlg, kprd) {}
    };

    // One classification's code table: the entries the code walk records.
    struct store {
        HTREEITEM items[kstoresize] = {};
        int whole[kstoresize] = {};
        int last = -1;
        int nic = 0;  // the test: NIC image 1 exactly, products any image but 0
        ctreectrl* tree = nullptr;
    };

    ceadlg();
    ~ceadlg() override;

    crecol::cmaster aliasmast;  // "-prdmast": the products' aliases
    int aliasndx = -1, aliascol = -1, aliascodecol = -1;
    std::unique_ptr<cprdtlmngr> prdmngr;
    std::unique_ptr<cnictlmngr> nicmngr;
    cntcb nictcb{this};
    cptcb prdtcb{this};
    cnlcb niclcb{this};
    cplcb prdlcb{this};
    ctreectrl nictree{&nictcb, this};
    ctreectrl prdtree{&prdtcb, this};
    clistctrl nicview{&niclcb, this, -1};
    clistctrl prdview{&prdlcb, this, -1};
    clistctrl nicsel{-1};
    clistctrl prdsel{-1};
    CImageList images;
    cycombo refdate{""};        // 1032
    cycombo outdate{""};        // 1440, hidden
    cselmenu menus;             // tree 0 NIC, tree 1 products
    int treeshown[2] = {1, 1};  // 1 while the tree is shown, 0 the list view
    int listlevel[2] = {0, 0};
    int sortdir = 0;  // shared by both list views

    BOOL OnInitDialog() override;
    // "-prdmast" loads the alias master, "-prodmast" and "-nicmast" (with a
    // path) make the managers; then the base's.
    void setmasters(const char* opt) override;
    // The base's load (its failure returned), then both trees and list
    // views filled. 0.
    int loadmasters() override;
    // " -niccodes{..} -prdcodes{..} -refyear{..} -reffreq{..} -showall{..}
    // -showcode{..} -awstmpl{..} -repeatcompinaws{..}": 0; -2 (NIC) or -3
    // (products) for kcodelimit entries or more; -1 for a text that does
    // not fit.
    int getoptions(char* buf, int size) override;
    // A refused option list: query message 14 "NIC codes" (-2), "Product
    // codes" (-3), else 8; rc. The base's press asks the options first.
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    // Codes, dates, boxes and the interval of a stored command; the code
    // lists are marked afresh (at most kmarklimit codes each). 0.
    int recallcmd(const char* text, int mode) override;
    // Base, "L" and "AP", no marks, boxes and searches empty, "Quarterly".
    int clearall() noexcept override;
    const char* getclassname() override { return "eadlg"; }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

    // The classification's select: marked when forced, else the opposite
    // of the item's mark, on the item or its branch; the caption after.
    // -1 for no item.
    int selectnic(HTREEITEM item, int branch, int force);
    int selectprd(HTREEITEM item, int branch, int force);
    int select(int side, HTREEITEM item, int branch, int force) {
        return side == knic ? selectnic(item, branch, force) : selectprd(item, branch, force);
    }
    // Every mark of the classification off (NIC: 1 to 0, 3 to 2). 0.
    int unselectall(int side);
    // The selected list's one column: the caption, the row count, the width.
    void caption(int side);
    // The marked codes of a classification into buf: 0; -2 (NIC) or -3
    // (products) for kcodelimit entries or more; -1 for a text that does
    // not fit size-1.
    int getcodes(int side, char* buf, int size);
    // Marks every item of the tree whose padded code one of the "|" codes
    // names ("01*": every code beginning 01, case ignored; others padded
    // and equal), each through its classification's select. 0.
    int markcodes(int side, const char* codes);
    // The view switch: tree (1) or list view (0).
    void showview(int side, int tree);
    // Button 1078 or 1085: 0 on a hit, -1 for nothing to look for or none.
    int onsearch(int side);
    // The menus at a screen point (of the side's tree or list view).
    int treemenu(int side, CPoint screen);
    int viewmenu(int side, CPoint screen);
    int menucommand(UINT id);
    // Timer 1: the trees select the highlighted rows' items.
    void follow();

    ctreectrl& tree(int side) { return side == knic ? nictree : prdtree; }
    clistctrl& view(int side) { return side == knic ? nicview : prdview; }
    clistctrl& sel(int side) { return side == knic ? nicsel : prdsel; }
    ctlmngr* mngr(int side) {
        return side == knic ? static_cast<ctlmngr*>(nicmngr.get()) : static_cast<ctlmngr*>(prdmngr.get());
    }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()

private:
    void describemenus();
    int clearmarks();
    static int ismarked(void* store, HTREEITEM item);
    static int record(void* store, int first, int next, HTREEITEM item, int flag, int items, int passing);

    store codes_[2];
};
