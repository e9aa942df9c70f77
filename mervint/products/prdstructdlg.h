#pragma once
// cprdstructdlg (structured product page): the "Structured Query" page of
// the product and raw-material data query (template 350, a child of its
// host cprdrawdlg) for products produced or traded. The analyst marks
// codes of the product classification in the picker (tree 1046 or flat
// list 1201, selected list 1295), chooses expressions in the non-clubbed
// grid 1029 or, with "Club Output" 1381 ticked, the clubbed grid 6080, and
// may fix the unit of each quantity ("Show Units" 1715, one unit box per
// field). The page names the verb (clubbed or not) and writes
// "-category{1} -club{..} -codes{..} -exprlist{..} -unitinfo{..}".
//
// crawstructdlg (rawstructdlg.h) is this page with the raw-material words
// of cstructwords. The page owns the picker, the unit master and the two
// grids; the host owns the page and is reached as the parent window
// (domain 1803, "Sort friendly" 1658, its query-on date box, its output
// types). Refusals: query messages 6 (nothing marked), 14 (too many codes,
// or more than the code table's 6000), 8 (options too long), 23 (a clubbed
// expression in "Units" without Show Units) and the grid's range check.
// UI thread only; nothing throws.
#include <string>

#include "client/client_ids.h"
#include "products/prdunits.h"
#include "pwrp/cselmenu.h"
#include "pwrp/prdpicker.h"
#include "query/qgrid/cmacgrid.h"
#include "mfc/wnd/dialog.h"

class cprdrawdlg;

// What the two structured pages differ in.
struct cstructwords {
    const char* clubverb;
    const char* nonclubverb;
    int category;
    const char* gridkey;      // the master option of grid 1029
    const char* clubgridkey;  // the master option of grid 6080
    const cunitfield* units;
    int nunits;
    const char* msgword;     // query message 6
    const char* descphrase;  // the recalled codes' phrase of a command's description
    int codelimit;           // code entries refused from (0: only the table's limit)
    const char* defexpr;     // the expression list when none is chosen
};

class cprdstructdlg : public CDialogEx {
    DECLARE_DYNAMIC(cprdstructdlg)

public:
    enum : int {
        kidd = 350,
        ksearchtext = 1185,
        ksearch = 1016,
        kview = 1084,
        kunselect = 1170,
        kbyname = 1598,
        kbyalias = 1198,
        ktree = 1046,
        klist = 1201,
        ksel = 1295,
        kgrid = 1029,
        kclubgrid = 6080,
        kclub = 1381,
        kshowunits = 1715,
    };
    enum : UINT {
        kfollowtimer = 2,
        kunittimer = 3,
        kdatetimer = 4,
        krecalltimer = 5,
        kunselectcmd = ID_SEL_UNSELECTALL,
    };
    static constexpr int kfollowms = 10, kunitms = 1000, kdatems = 100, krecallms = 1500;
    static constexpr int kcodessize = 20000;  // a recalled "-codes"
    static constexpr int kexprsize = 20000;   // the grids' texts
    static constexpr char kdescription[] = "Structured Search on Products & Raw Materials";
    static const cstructwords kwords;

    cprdstructdlg() : cprdstructdlg(kwords) {}
    ~cprdstructdlg() override;

    const cstructwords& words;
    cprdpicker picker;
    cprdunits units;
    cmacgrid grid{this};      // 1029
    cmacgrid clubgrid{this};  // 6080
    cselmenu menus;
    std::string storedunits;  // the recalled "-unitinfo" until timer 5
    int sortdir = 0;

    // ---- what the host calls ----
    void parsemasters(const char* text);
    // "Structured Search on Products & Raw Materials, club" (or
    // ", nonclub"), cut to size; answers buf.
    char* getdescription(char* buf, int size);
    char* getqueryname(char* buf, int size);
    int validate(const char* code);
    // 0; -1 after message 8 (the text does not fit size); -2 after message
    // 14 (too many codes). buf is left as it was on a refusal.
    int getoptions(char* buf, int size);
    int recallopts(const char* text, int mode);
    int clearpage();
    int isclub() const;

    // ---- the page's own steps ----
    void onclub();
    void onshowunits();
    void enableunits();
    void fillunits();
    void resetunits();
    std::string unitinfo();
    void showtree();
    void showlist();
    void onsearch();
    int ontreemenu(CPoint screen);
    int onlistviewmenu(CPoint screen);
    int onmenucommand(UINT id);
    // The grid of the current mode.
    cmacgrid& curgrid() { return isclub() ? clubgrid : grid; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    explicit cprdstructdlg(const cstructwords& w);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnClub() { onclub(); }
    afx_msg void OnShowUnits() { onshowunits(); }
    afx_msg void OnSearch() { onsearch(); }
    afx_msg void OnView();
    afx_msg void OnSelChange(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelFollow(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    cprdrawdlg* host() const;
    int ischecked(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
    void loadgrid(cmacgrid& g, int id, const char* path);
    // The host's mapping of a master item to its local file ("" without a host).
    void getmasterfile(char* buf, int size, const char* item);
};
