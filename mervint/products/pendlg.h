#pragma once
// cpendlg (product-wise energy consumption dialog): the query dialog
// "Product-wise Energy Consumption". The analyst marks products in the
// product classification picker (tree 1046 or flat list 1345, selected
// list 1603), ticks sources of energy in list 1201, may give a quantity
// range (1566, 1567) with a unit (1574, offered while "Show Available
// Units" 1715 is ticked) and sends "QueryOnProductwiseEnergyConsumption".
//
// The dialog owns the picker (its alias and code masters), the energy and
// unit masters, the date combos and the menus. Refusals show the numbered
// query messages (13 nothing chosen for all companies or "n", 14 too many
// product codes or energies, 25 a bad quantity, 99 a reversed range, 8 a
// command that does not fit) and send nothing; a code list is never sent
// cut. UI thread only; nothing throws.
#include <string>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/controls.h"
#include "pwrp/cselmenu.h"
#include "pwrp/prdpicker.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cpendlg : public cqdialog {
public:
    enum : int {
        kidd = 319,
        ksearchtext = 1593,
        ksearch = 1016,
        ktree = 1046,
        kproductlist = 1345,
        kviewbutton = 1302,
        kunselect = 1391,
        kselected = 1603,
        kenergies = 1201,
        kqtyfrom = 1566,
        kqtyto = 1567,
        kunits = 1574,
        kshowunits = 1715,
        kunitlabel = 1716,
        kdispprod = 1831,
        kshowdata = 1575,
        kviewcaption = 1600,
        kbyname = 1312,
        kbyalias = 1605,
        kautosearch = 1599,
        kautolabel = 1601,
    };
    // The selected list's follow timer; the energy list's menu commands.
    enum : UINT {
        kfollowtimer = 2,
        kfollowdelay = 10,
        kunselectcmd = ID_SEL_UNSELECTALL,
        kcheckall = ID_SEL_SELECTALL,
        kuncheckall = ID_SEL_DESELECTALL
    };
    static constexpr char ktitle[] = "Product-wise Energy Consumption";
    static constexpr char kverb[] = "QueryOnProductwiseEnergyConsumption";
    static constexpr char kallunits[] = "All Units";
    static constexpr int kcodestore = 2000;   // code entries the command can carry
    static constexpr int kmaxcodes = 1000;    // entries validate lets through
    static constexpr int kmaxenergies = 100;  // checked energies validate lets through
    static constexpr int kqtysize = 41;       // a quantity or unit text (40 characters)

    cpendlg();
    ~cpendlg() override;

    cprdpicker picker;
    crecol::cmaster prdnames;  // "-prcodmast" again: the energies' names
    crecol::cmaster engmast;   // "-engmast"
    crecol::cmaster unitmast;  // "-prunitmast"
    int prdndx = -1, prdcode = -1, prdname = -1;
    int engndx = -1, engproduct = -1, engcode = -1;
    int unitndx = -1, unitproduct = -1, unitname = -1;
    clistctrl energies{0};
    CComboBox units;
    cycombo refdate{""};  // 1032
    cycombo outdate{""};  // 1440
    cselmenu menus;
    int sortdir = 0;  // shared by the three lists; the first click sorts ascending

    BOOL OnInitDialog() override;
    // Energy list "Total Energy:0" (window width) and a locked column of
    // width 0; product list "Products" and "Alias"; selected list
    // "Selected Products:" 150 wide. 0, or -1 before the lists exist.
    int initlistcols() override;
    // "-prdalmast", "-prcodmast", "-engmast", "-prunitmast"; an empty path
    // skips its option. Then the base's.
    void setmasters(const char* opt) override;
    // The base's load (its failure returned); the energy list (-1 and an
    // empty list without the energy or code master), the picker's tree and
    // flat list, "All Units", the dates "L" and "AP", the caption.
    int loadmasters() override;
    // " -prdcodes{} -engcodes{} -exprlist{} -dispprod{} -showdata{}
    // -refyear{} -outyear{} [-awstmpl{}]", common options "c",
    // [" -repeatcompinaws{}"]: 0; -1 when an option does not fit in size
    // (buf is then "") or the code list holds more than kcodestore entries.
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "pendlg"; }

    // The energy codes (column 1) of the checked rows, "|"-joined, and
    // their number.
    std::string checkedenergies(int* count) const;
    // The unit combo refilled from the checked energies while 1715 is
    // ticked (enabled, "All Units" on top, first selected); disabled
    // otherwise, its contents kept.
    void loadunits();
    // Recalled codes ("|"-joined, any number) marked in the tree and the
    // flat list: "01*" marks every item whose code begins with 01 (case
    // ignored), another code the item whose padded code equals it. The
    // number of items marked; -1 without a tree manager.
    int markcodes(const char* codes);
    // The selected caption: "Selected Products/Services: (n)" over the
    // list's client width.
    int showselcount() { return picker.updateselheader(); }
    void showtree();
    void showlist();
    int islistview() const noexcept { return picker.islistview(); }

    // Handlers, callable by tests as a user's actions.
    void onsearch();
    void onview();
    void onquantity(int id);
    void onsortcolumn(clistctrl& list, int column);
    int ontreemenu(CPoint screen);
    int onlistviewmenu(CPoint screen);
    int onenergymenu(CPoint screen);
    // A command of the tree, flat list or energy menus: 1 when theirs.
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
    afx_msg void OnSearch() { onsearch(); }
    afx_msg void OnView() { onview(); }
    afx_msg void OnShowUnits() { loadunits(); }
    afx_msg void OnQtyFrom() { onquantity(kqtyfrom); }
    afx_msg void OnQtyTo() { onquantity(kqtyto); }
    afx_msg void OnEnergyChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelFollow(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnEnergyRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    int ison(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
    int fillenergies();
    void describemenus();
    std::string itemtext(int id) const;
    int loadingunits_ = 0;
};
