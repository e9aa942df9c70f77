#pragma once
// ccrdtratingdlg (credit ratings dialog): the query dialog "Credit
// Ratings". The analyst marks rating agencies (list 1350) and grades
// (list 1349), instrument types (tree 1447, ten levels of two digits) and
// rating statuses (tree 1446), may ask for issuers not co-operating with
// the agency (1098), and sends "QueryOnCreditRatings" ("All Ratings",
// with Query-on and Output dates) or "QueryOnLatestCreditRatings"
// ("Latest Ratings", the Query-on date only). A whole marked branch goes
// out as its code and "*"; a partly marked parent after its marked
// descendants ("0102|01").
//
// The dialog owns its two masters, the two tree managers (made by
// setmasters), the controls and their callbacks. Refusals show numbered
// query messages (6 no agency for all companies or Not, 99 an amount
// range whose To is below its From, 8 options that do not fit: nothing
// is ever cut) and send nothing; the search says "Search string too long.
// Please reduce the search string." or "Search string not found". UI
// thread only; nothing throws.
#include <memory>
#include <string>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/cselmenu.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class ccrdtratingdlg : public cqdialog {
public:
    enum : int {
        kidd = IDD_CRDTRATINGDLG,
        kgrades = 1349,
        kagencies = 1350,
        kinsttree = 1447,
        kstatustree = 1446,
        ksearchtext = 1186,
        ksearch = 1127,
        klatest = 1025,
        kallratings = 1026,
        kcoperating = 1098,
        kfrom = 1271,
        kto = 1273,
        koutlabel = 1740,
        kfromlabel = 30069,
        ktolabel = 30070,
        kbox = 30066,
        kmodebox = 30083,
        kmodelabel = 30067,
    };
    enum : UINT { kiconoff = 151, kiconon = 156 };
    static constexpr char ktitle[] = "Credit Ratings";
    static constexpr char kallverb[] = "QueryOnCreditRatings";
    static constexpr char klatestverb[] = "QueryOnLatestCreditRatings";
    static constexpr int kstoresize = 2000;   // entries of a tree's selected codes
    static constexpr int ksearchlimit = 196;  // longer searches are refused
    static constexpr int kvaluesize = 2000;   // a master option's value

    // A tree's callback: a press on an item's icon toggles it (its whole
    // branch with Ctrl).
    class ctcb : public ctreectrl::cqualifier {
    public:
        ctcb(ccrdtratingdlg* dlg, ctreectrl* tree) noexcept : dlg_(dlg), tree_(tree) {}
        ~ctcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;

    private:
        ccrdtratingdlg* dlg_;
        ctreectrl* tree_;
    };
    // A list's callback: a press on a row's icon flips its mark.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(clistctrl* list) noexcept : list_(list) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        clistctrl* list_;
    };
    // A tree manager with its master in reach of the dialog's own fill.
    class cmngr : public ctlmngr {
    public:
        using ctlmngr::ctlmngr;
        crecol::cmaster* data() noexcept { return master_; }
    };
    // One tree's selected codes: the entries the code walk records.
    struct store {
        HTREEITEM items[kstoresize] = {};
        int whole[kstoresize] = {};
        int last = -1;
        int overflow = 0;  // 1 when the walk needed more than kstoresize entries
    };

    ccrdtratingdlg();
    ~ccrdtratingdlg() override;

    crecol::cmaster agencymast;  // "-agency": one entry per agency and grade
    crecol::cmaster grademast;   // "-grade": the grades' sort order
    int agencyndx = -1, agencygradendx = -1, agencycol = -1, agencygradecol = -1;
    int gradendx = -1, ordercol = -1;
    std::unique_ptr<cmngr> instmngr, statusmngr;
    clcb agencycb{&agencies};
    clcb gradecb{&grades};
    ctcb instcb{this, &insttree};
    ctcb statuscb{this, &statustree};
    clistctrl agencies{&agencycb, this, -1};
    clistctrl grades{&gradecb, this, -1};
    ctreectrl insttree{&instcb, this};
    ctreectrl statustree{&statuscb, this};
    CImageList images;
    cycombo refdate{""};  // 1032
    cycombo outdate{""};  // 1440
    cselmenu menus;       // tree 0: the instruments

    BOOL OnInitDialog() override;
    // An empty spec logs "No master files were specified!". Otherwise
    // "-agency" and "-grade" load their masters, and "-instcode" and
    // "-status" make a tree manager only when the last of those loads
    // before them succeeded.
    void setmasters(const char* opt) override;
    // The base's load (its failure returned); the lists and trees filled,
    // "All Ratings", "D365" and "AP". The status tree's fill answers.
    int loadmasters() override;
    // The options in list and tree order (see the class comment); 0, or
    // -1 (null buffer, size < 1, a part that does not fit, a tree whose
    // marks need more than kstoresize entries).
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    // A text beginning "QueryOnCreditRatings" switches to "All Ratings";
    // every named agency, grade and code is marked (values read whole),
    // then the base's recall. 0.
    int recallcmd(const char* text, int mode) override;
    // The clipboard's first line, only when it begins
    // "QueryOnCreditRatings": cleared and recalled. -1 without a verb or a
    // readable clipboard, else the recall's answer or 0.
    int paste() override;
    // Every mark off, the amounts, boxes and search emptied, the dates of
    // the mode; the mode stays. 0.
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "crdtratingdlg"; }
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    int loadagencies();
    int loadinstruments();
    int loadgrades();
    int loadstatuses();
    // The new image (1 when forced or the item is unmarked, else 0) on the
    // item, or with branch on it and every item below it. -1 for no item.
    int toggleitem(ctreectrl* tree, HTREEITEM item, int branch, int force);
    // Marks (the item alone) every item whose padded code one of the
    // "|"-joined codes names: "01*" every code beginning with 01 (case
    // ignored), others the equal padded code. 0.
    int selectcodes(ctreectrl* tree, ctlmngr* mngr, const char* codes);
    // The marked codes of a tree into buf: 0, or -1 (null buffer, size
    // < 1, a text that does not fit, more than kstoresize entries).
    int getinstcodes(char* buf, int size) { return treecodes(insttree, instmngr.get(), inst_, buf, size); }
    int getstatuscodes(char* buf, int size) {
        return treecodes(statustree, statusmngr.get(), status_, buf, size);
    }
    // The checked rows' column-0 texts joined by "|" in row order.
    std::string checkedrows(const clistctrl& list) const;
    void onlatest();
    void onall();
    // Button 1127: 0 on a hit, else -1.
    int onsearch();
    // The instrument tree's menu at a screen point: 169 over an item, 168
    // elsewhere, none for an empty tree.
    void instmenu(CPoint screen) {
        menus.treepopup(0, screen, this, cselmenu::kmenuitem, cselmenu::kmenulevels);
    }
    int expandlevel() { return menus.gettree(0) ? menus.gettree(0)->level : 0; }
    int islatest() const { return hasctl(klatest) && IsDlgButtonChecked(klatest) == BST_CHECKED ? 1 : 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnLatest() { onlatest(); }
    afx_msg void OnAll() { onall(); }
    afx_msg void OnSearch() { onsearch(); }
    afx_msg void OnInstMenu(NMHDR* nm, LRESULT* result);
    afx_msg void OnStatusMenu(NMHDR* nm, LRESULT* result);
    afx_msg void OnAgencyMenu(NMHDR* nm, LRESULT* result);
    afx_msg void OnGradeMenu(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int treecodes(ctreectrl& tree, ctlmngr* mngr, store& s, char* buf, int size);
    void listmenu(CWnd* ctl);
    static int ismarked(void* tree, HTREEITEM item);
    static int record(void* store, int first, int next, HTREEITEM item, int flag, int items, int passing);

    store inst_, status_;
};
