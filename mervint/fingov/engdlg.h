#pragma once
// cengdlg (energy consumption dialog): the query dialog "Energy
// Consumption". The analyst marks sources of energy in list 1201 (one row
// per distinct energy code of the energy master, named from the product
// master), may tick "Show Units" to pick one unit those energies are
// measured in (from the unit master), ticks expressions in grid 1327 and
// sends "QueryOnTotalEnergyConsumption" with the marked codes, the unit,
// the output sheet's kind and the dates.
//
// The dialog owns its three masters, the list and its callback, the image
// list and the combos. Refusals show numbered query messages (13 nothing
// marked for all companies or Not, 14 more than 1000 marked, 8 options
// that do not fit) and send nothing. UI thread only; nothing throws.
#include <string>

#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/cselmenu.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cengdlg : public cqdialog {
public:
    enum : int { kidd = 30061, klist = 1201, kshowunits = 1715, kunits = 1574, kexprgrid = 1327 };
    enum : UINT { kiconoff = 151, kiconon = 156 };
    static constexpr char ktitle[] = "Energy Consumption";
    static constexpr char kverb[] = "QueryOnTotalEnergyConsumption";
    static constexpr char kallunits[] = "All Units";
    static constexpr char kwhat[] = "Source of Energy";  // the word of query messages 13 and 14
    static constexpr int kmaxmarked = 1000;              // more marked energies are refused
    static constexpr int kvaluesize = 2000;              // a recalled value, a name, a code

    // The list's callback: a press on a row's icon flips its mark under
    // the wait cursor; a press elsewhere does nothing.
    class cdlist : public clistctrl::cqualifier {
    public:
        explicit cdlist(clistctrl* list) noexcept : list_(list) {}
        ~cdlist() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        clistctrl* list_;
    };

    cengdlg();
    ~cengdlg() override;

    crecol::cmaster engmast;                    // "-engmast": energy codes with their products
    crecol::cmaster prcodmast;                  // "-prcodmast": product names by code
    crecol::cmaster unitmast;                   // "-prunitmast": units of each product
    int engndx = -1, prndx = -1, unitndx = -1;  // -1 until the master loads
    cdlist cb{&list};
    clistctrl list{&cb, this, -1};
    CImageList images;
    CComboBox units;
    // The unit a recall asks for; "" after clearing.
    char unittext[kvaluesize] = {};
    cycombo refdate{""};  // 1032
    cycombo outdate{""};  // 1440
    cmacgrid exprgrid{this};
    cselmenu menus;
    int sortdir = 0;  // flipped by each column click; the first gives 1

    BOOL OnInitDialog() override;
    // Column 0 "Select Sources of Energy:0" as wide as the list, column 1
    // (the codes) empty and 0 wide. 0, or -1 before the list exists.
    int initlistcols() override;
    // "-engmast", "-prcodmast", "-prunitmast" loaded with their indexes;
    // "-direng" into the expression grid; then the base's.
    void setmasters(const char* opt) override;
    // The base's load (its failure returned), then one row per distinct
    // energy code; whatever the masters held, the unit list "All Units",
    // the dates "L" and "AP" and the header with the row count.
    int loadmasters() override;
    // " -engcodes{} -exprlist{} -unitinfo{}", the output sheet's kind, the
    // dates, " -repeatcompinaws{}" and the common options "ac", appended
    // only when all fit with 20 characters to spare: 0; -1 (size < 1, a
    // part that does not fit, an output spec that is not two fields).
    int getoptions(char* buf, int size) override;
    // 13 with nothing marked for all companies or Not; 14 above 1000
    // marked; else the base's checks.
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cengdlg"; }
    // And and Add data send without any check.
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // The unit list from the unit master: with "Show Units" ticked, enabled
    // and filled with "All Units" and then every unit of the marked
    // energies once; else disabled.
    void refreshunits();
    // The marked rows' codes joined by "|" in list order.
    std::string markedcodes() const;
    // The unit the command names: the chosen entry with "Show Units"
    // ticked, else "All Units".
    std::string unitchoice();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnShowUnits() { refreshunits(); }
    afx_msg void OnListColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnListChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnListMenu(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int ison(int id) const { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
    // Every row's image, then the units refreshed.
    void markall(int image);
    // The unit list holding "All Units" alone, chosen.
    void resetunits();
    // One row per distinct energy code: 0, or -1 without masters, indexes
    // or columns.
    int fillenergies();
};
