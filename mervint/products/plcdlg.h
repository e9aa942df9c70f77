#pragma once
// cplcdlg (location of plants dialog): the query dialog "Location of
// Plants". The analyst marks districts in the location picker (left: tree
// 1012 or flat list 1045, selected list 1025) and products in the product
// classification picker (right: tree 1006 or flat list 1077, selected list
// 1018) and sends "QueryOnLocationOfPlants" with both code lists.
//
// The dialog owns both pickers (each its tree manager, the product side
// also its alias master) and the selection menus. A side without its
// master is an empty picker: its commands do nothing and its code list is
// empty. Refusals show the numbered query messages (13 nothing chosen for
// all companies or "n", 14 a side reaching 1000 code entries, 8 a command
// that does not fit) and send nothing; a code list is never sent cut. UI
// thread only; nothing throws.
#include <string>

#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "pwrp/cselmenu.h"
#include "pwrp/prdpicker.h"
#include "query/cqdialog.h"

class cplcdlg : public cqdialog {
public:
    enum : int {
        kidd = 5002,
        kprdsearchtext = 1052,
        kprdsearch = 1057,
        kprdtree = 1006,
        kprdlist = 1077,
        kprdview = 1090,
        kprdunselect = 1088,
        kprdselected = 1018,
        kprdlabel = 1458,
        klocsearchtext = 1062,
        klocsearch = 1064,
        kloctree = 1012,
        kloclist = 1045,
        klocview = 1096,
        klocunselect = 1092,
        klocselected = 1025,
        kloclabel = 1459,
        kprdauto = 1073,
        klocauto = 1081,
        knames = 1598,
        kaliases = 1198,
    };
    // The trees follow their selected lists on this timer.
    enum : UINT { kfollowtimer = 1, kfollowdelay = 10 };
    // The two pickers, as the menus know them.
    enum side : int { kproducts = 0, klocations = 1 };
    static constexpr char ktitle[] = "Location of Plants";
    static constexpr char kverb[] = "QueryOnLocationOfPlants";
    static constexpr int kmaxcodes = 1000;   // code entries one side may not reach
    static constexpr int kcodetext = 8000;   // one side's code list, terminator included
    static constexpr int ksearchsize = 196;  // characters of a search text used
    // One side's picker: the product picker's behaviour with the
    // dialog's headings. A tree-image click retitles with the counts form
    // over the list's client width.
    class cside : public cprdpicker {
    public:
        explicit cside(int location) noexcept : location_(location) {}
        // The selected list retitled with the row count and, when client
        // is 1, the list's client width, else column 0's width: in the
        // counts form ("Selected Products/Services: (n)") when counts is 1,
        // else in the form of the dialog's own marking (products without
        // the colon; locations always "Selected Location(s): (n)"). 0, or
        // -1 without the list.
        int retitle(int counts, int client);
        int updateselheader() override { return retitle(1, 1); }

    private:
        int location_;
    };

    // A press on a flat list's row image toggles the row's tree item
    // through the dialog's own marking (with Ctrl its subtree).
    class clistcb : public clistctrl::cqualifier {
    public:
        clistcb(cplcdlg* d, int s) noexcept : dlg(d), which(s) {}
        ~clistcb() override;
        int onlbuttondown(CWnd* w, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        cplcdlg* dlg;
        int which;
    };

    cplcdlg();
    ~cplcdlg() override;

    cside products{0};
    cside locations{1};
    clistcb cprlcb{this, kproducts};
    clistcb cpllcb{this, klocations};
    cselmenu menus;
    int sortdir = 0;                 // shared by both flat lists; the first click sorts ascending
    int prdlevel = 0, loclevel = 0;  // "Expand Upto Levels" last chosen, 0-based

    cside& picker(int which) { return which == klocations ? locations : products; }

    BOOL OnInitDialog() override;
    // "-prmast" (product codes), "-distmast" (districts), "-plcmast"
    // (product aliases); an empty path skips its option; an empty master
    // text is logged. The base's is not called.
    void setmasters(const char* opt) override;
    // The base's load (its failure returned); then both trees and flat
    // lists and the headings. 0.
    int loadmasters() override;
    // " -prdcodes{} -distcode{} -awstmpl{} -repeatcompinaws{}": 0; -2 (-3)
    // when the product (district) codes reach kmaxcodes entries or the
    // walk overflowed; -1 when a list is longer than kcodetext or an
    // option does not fit in size (buf is then "").
    int getoptions(char* buf, int size) override;
    // Query message 14 "Products/Services" for -2, "Location" for -3,
    // else 8; -1.
    int optionsfailed(int rc) override;
    // Both selected lists empty under "All Companies" or for "n": message
    // 13 and -1. Else the base's.
    int validate(const char* code) override;
    // Clears, then the base's recall, then -prdcodes and -distcode (read
    // whole, every code marked) and the description phrases. 0.
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "plcdlg"; }
    // "canrecall", "candelrows" (0 when either selected list has a
    // selected row, else -1) and "delrows" (the first selected row of each
    // list unmarked, then both counts headings); other verbs the base's.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

    // The dialog's own marking, on either side: an item toggled (forced:
    // marked), with its subtree when asked; every mark cleared (nothing
    // when the selected list is empty). Each retitles the side's selected
    // list in its own form. 0, or -1 when the side has no manager or no
    // item. The menus' "Select Level" marks through cselmenu's absolute
    // form.
    int toggle(int which, HTREEITEM item, int subtree, int force);
    int toggleprd(HTREEITEM item, int subtree, int force) { return toggle(kproducts, item, subtree, force); }
    int toggleloc(HTREEITEM item, int subtree, int force) { return toggle(klocations, item, subtree, force); }
    int unmark(int which);
    int unmarkprd() { return unmark(kproducts); }
    int unmarkloc() { return unmark(klocations); }
    // Recalled codes ("|"-joined, any number) marked on the side; the
    // number marked, -1 without its tree or manager.
    int markcodes(int which, const char* codes);
    int recallprdcodes(const char* codes) { return markcodes(kproducts, codes); }
    int recallloccodes(const char* codes) { return markcodes(klocations, codes); }
    // Both headings in the counts form over the lists' client widths.
    int showselcounts();

    void showtree(int which);
    void showlist(int which);
    void onview(int which);
    void onsearch(int which);
    void onsearchchange(int which);
    void onsortcolumn(clistctrl& list, int column);
    // A double click on row of the side's selected list: its item unmarked.
    void onseldblclk(int which, int row);
    void follow();
    // The tree menus (414/410 products, 169/168 locations) and the flat
    // lists' "Unselect All". 1 when a menu showed.
    int ontreemenu(int which, CPoint screen);
    int onlistmenu(int which, CPoint screen);
    // A tree command of the menus on the side under the last right click:
    // 1 when it is one.
    int onmenucommand(UINT id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnPrdSearch() { onsearch(kproducts); }
    afx_msg void OnLocSearch() { onsearch(klocations); }
    afx_msg void OnPrdSearchChange() { onsearchchange(kproducts); }
    afx_msg void OnLocSearchChange() { onsearchchange(klocations); }
    afx_msg void OnPrdView() { onview(kproducts); }
    afx_msg void OnLocView() { onview(klocations); }
    afx_msg void OnSelDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelFollow(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The side whose control id is id (tree, flat or selected list), -1.
    static int sideof(UINT_PTR id) noexcept;
    void describemenus();
};
