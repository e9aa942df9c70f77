#pragma once
// csegdlg (segment dialog): the query dialog "Business Segment-wise
// Information". The analyst asks for the figures companies report by
// product and service segment (the classification picked in the product
// picker, optionally clubbed) or by geography, for annual, quarterly
// interim or annual interim results, and sends
// "QueryOnSegmentwiseInformationClubbed", "...NonClubbed" or
// "QueryOnGeoSegmentwiseInformation".
//
// The dialog owns the picker (tree 1046, list view 1201, selected list
// 1295), the two indicator grids at one place (1472 annual from "-finc",
// 1471 interim from "-intc") and the two date combos over the class's
// Query-on and Output histories (kept for the run). Refusals show the
// numbered query messages (13 no product under "All Companies" or "n", 14
// too many codes, 8 a command that does not fit) and send nothing. UI
// thread only; nothing throws.
#include "client/client_ids.h"
#include "pwrp/cselmenu.h"
#include "pwrp/prdpicker.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"
#include "query/crcombo.h"

class csegdlg : public cqdialog {
public:
    enum : int {
        kidd = 5085,
        kbyproducts = 1024,
        kbygeography = 1025,
        kannual = 1469,
        kquarterly = 1470,
        kinterimannual = 1031,
        kclub = 1381,
        kgroup = 1054,
        kannualgrid = 1472,
        kinterimgrid = 1471,
        krefscope = 1473,
        koutscope = 1474,
        ktree = 1046,
        klistview = 1201,
        kselected = 1295,
        ksearchtext = 1185,
        ksearch = 1016,
        kviewbutton = 1084,
        kunselect = 1170,
        kviewcaption = 1229,
        ksearchcaption = 1228,
        kproducts = 1598,
        kaliases = 1198,
        kautosearch = 1071,
    };
    enum : UINT { kclubtimer = 4, kclubdelay = 100, kunselectcmd = ID_SEL_UNSELECTALL };
    // The selected list's follow timer: the tree selects the item of its
    // first selected row.
    enum : UINT { kfollowtimer = 2, kfollowdelay = 10 };
    enum : int { kautosearchmax = 150 };
    static constexpr char kquery[] = "QueryOnSegmentwiseInformation";
    static constexpr char kclubbed[] = "QueryOnSegmentwiseInformationClubbed";
    static constexpr char knonclubbed[] = "QueryOnSegmentwiseInformationNonClubbed";
    static constexpr char kgeography[] = "QueryOnGeoSegmentwiseInformation";
    static constexpr char ktitle[] = "Business Segment-wise Information";
    static constexpr char kcutref[] = ",~^'@${}";  // a Query-on text ends before these
    static constexpr char kcutout[] = "~^'@${}";   // an Output text too (a comma stays)
    static constexpr int kdatemax = 199;           // characters of a date text
    static constexpr int kheadmax = 200;           // the command's head

    // The Query-on and Output histories of every segment dialog of the run.
    static CRCombo::history_t refhistory, outhistory;

    csegdlg();
    ~csegdlg() override;

    cprdpicker picker;
    CRCombo refdate{&refhistory};   // 1032
    CRCombo outdate{&outhistory};   // 1440
    cmacgrid annualgrid{this};      // 1472
    cmacgrid interimgrid{this};     // 1471
    cselmenu menus;                 // 414 on the tree, 415 on the list view
    int listsort = 0, selsort = 0;  // the last sort direction of 1201 and 1295

    BOOL OnInitDialog() override;
    // "-prdalmast", "-prcodmast" to the picker (filled once both load),
    // "-finc" to grid 1472, "-intc" to grid 1471; then the base's.
    void setmasters(const char* opt) override;
    // The base's load; on success "Annual Financials".
    int loadmasters() override;
    // The base's with "%s, club" or "%s, nonclub" of the title.
    int loadoutputtypes(const char* name) override;
    // "-qtype{} [-codes{}] -refyear{} -outyear{} -club{} -reffreq{}
    // -outfreq{} -exprlist{} -awstmpl{}", the common options "ac",
    // " -repeatcompinaws{}": 0; -2 the codes (1000 or more, the record
    // table overflowed, a text that does not fit); -1 a piece that does
    // not fit (buf is then "").
    int getoptions(char* buf, int size) override;
    // The histories and the verb, then the base's press, the options first.
    int execute(const char* code) override;
    // Through the base's refusals: query message 14 for -2, 8 else; -1.
    int optionsfailed(int rc) override;
    // Products with nothing selected under "All Companies" or "n": message
    // 13; then the base's.
    int validate(const char* code) override;
    // The command's choices and marks back (always 0).
    int recallcmd(const char* text, int mode) override;
    // The clipboard's first line recalled when it begins with one of the
    // verbs (case ignored); another line changes nothing: 0. -1 without a
    // clipboard.
    int paste() override;
    int clearall() noexcept override;
    // " -rhistory{@a@b} -ohistory{@c}"; copied only when shorter than size:
    // 0, else -1.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "segdlg"; }
    // "candelrows", "delrows", "" here; the rest to the base.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // The segment kind, the period kind and the club box, as their
    // handlers.
    void onbyproducts();
    void onbygeography();
    void onannual();
    void onquarterly();
    void oninterimannual();
    void onclub();
    // The date boxes' edit handlers (the cuts) and timer 4.
    void onrefdateedit();
    void onoutdateedit();
    void onclubtimer();

    // The picker's handlers. Right click: menu 414 on the tree ("Select
    // Level" greyed off an item), 415 on the list view without its expand
    // submenu; nothing for an empty control. 1 when a menu showed.
    int ontreemenu(CPoint screen);
    int onlistviewmenu(CPoint screen);
    // A command of those menus: 1 when it is theirs (done, or nothing to
    // do; "Select All Levels" has no handler here), else 0.
    int onmenucommand(UINT id);
    // The hidden auto-search box: its text looked for in the list view;
    // no match (or the tree view shown) takes the last character off again.
    void onautosearch();
    // A column click on 1201 or 1295: the list's direction toggled (the
    // first click ascending), the header mark, the rows sorted.
    void onsortcolumn(clistctrl& list, int& direction, int column);

    // 1, 2 or 3 as the period radios; the verb of the current state.
    int periodkind() const;
    const char* verb() const;
    // The shown indicator grid.
    cmacgrid& periodgrid() { return periodkind() == 1 ? annualgrid : interimgrid; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnByProducts() { onbyproducts(); }
    afx_msg void OnByGeography() { onbygeography(); }
    afx_msg void OnAnnual() { onannual(); }
    afx_msg void OnQuarterly() { onquarterly(); }
    afx_msg void OnInterimAnnual() { oninterimannual(); }
    afx_msg void OnClub() { onclub(); }
    afx_msg void OnRefEdit() { onrefdateedit(); }
    afx_msg void OnOutEdit() { onoutdateedit(); }
    afx_msg void OnRefKillFocus();
    afx_msg void OnOutKillFocus();
    afx_msg void OnSearch();
    afx_msg void OnView();
    afx_msg void OnSelDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelFollow(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnAutoSearch() { onautosearch(); }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int ison(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
    void setperiod(int radio);
    void placegrids();
    void fillscopes();
    void cutdate(CRCombo& combo, const char* stops);
    static void settext(CRCombo& combo, const char* text);
    static void gettext(CRCombo& combo, char* buf, int size);
    // The menus told the picker's controls and its current level.
    void describemenus();
    int aliasloaded_ = 0, codeloaded_ = 0;
    int autosearching_ = 0;
};
