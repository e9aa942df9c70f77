#pragma once
// grpdlg (product and raw-material group query, cgrpdlg): the query dialog
// "Structured Search on Products & Raw Materials Groups" (template 5065).
// The analyst browses the product classification (the product picker's
// tree or flat list, names with their aliases), drags products into groups
// of his own (the user group tree 1323), ticks the groups to query, picks
// indicators in the grid of the chosen category (products produced or
// traded, raw materials consumed), may restrict the query to units of
// measure (the unit panel), and sends
//   QueryOnProductAggregateByGroups <head> -groupinfo{Steel@0101*,0203}
//   -refyear{L} -outyear{AP} -exprlist{Sales value|||c} -unitinfo{}
//   -currency{INR} -annualise{0} -awstmpl{spec} -category{1}
//   -repeatcompinaws{0}
// (QueryOnRawMaterialAggregateByGroups and -category{2} for raw
// materials).
//
// The code is split by concern: grpdlg.cpp (life, masters, views, the
// command, recall), grpgroups.cpp (the group tree, its rules, commands and
// group files), grpdrag.cpp (drag and drop into and inside the group tree)
// and grpunits.cpp (the unit panel). The dialog owns the picker (its
// masters and manager), the unit master, both grids, the date combos, the
// image lists and the drop target. Refusals show the numbered query
// messages (8, 13, 14, 16, 22, 23) or the dialog's boxes and send nothing.
// Group names that would split the "-groupinfo" text, and file names that
// are not plain, are refused. UI thread only; nothing throws.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/client_ids.h"
#include "frame/cycombo.h"
#include "mfc/wnd/afxole.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/prdpicker.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cgrpdlg : public cqdialog {
public:
    enum : int {
        kidd = 5065,
        kproducts = 1373,      // "Products Produced/Traded"
        krawmaterials = 1376,  // "Raw Materials Consumed"
        ksearchedit = 1185,
        ksearch = 1016,
        kbyname = 1598,
        kbyalias = 1198,
        ktree = 1046,
        klist = 1201,
        kcaption = 1229,
        kview = 1084,
        khiddenedit = 1071,
        kgroups = 1323,
        kaddnew = 1351,
        kdelete = 1184,
        kdeleteall = 1439,
        ksaveselected = 1097,
        kunselect = 1170,
        krename = 1393,
        ksave = 1356,
        kimport = 1359,
        kshowunits = 1715,
        kprdgrid = 1377,
        krawgrid = 1379,
        kframe = 1053,
        kunitframe = 1048,
        kselectedlist = 1603,  // the picker's selection list, made hidden
    };
    enum : UINT {
        kunittimer = 2,
        kunitms = 500,
        kedittimer = 4,
        keditms = 100,
        kgroupmenu = 237,
        klistmenu = 415,
        ktreemenu = 416,
        kcollapse = ID_SEL_COLLAPSEALL,
        kunselectcmd = ID_SEL_UNSELECTALL,
        kcopycursor = 1007,  // moving a group item with Ctrl held
        kmovecursor = 1008,
        kicongroup = 151,
        kiconticked = 156,
        kiconmember = 342,
        kiconunitall = 205,
        kiconunitsome = 291,
    };
    static constexpr char ktitle[] = "Structured Search on Products & Raw Materials Groups";
    static constexpr char kprdverb[] = "QueryOnProductAggregateByGroups";
    static constexpr char krawverb[] = "QueryOnRawMaterialAggregateByGroups";
    static constexpr char kformatname[] = "Products Clipboard Format";
    static constexpr char kviewcaption[] =
        "Arrange Products/Services Classification into Groups (Drag and Drop):";
    static constexpr char knotfound[] = "Search string not found";
    static constexpr char kaddcaption[] = "Error: Could not Add Product";
    static constexpr char kpresent[] = "[%s] is already present in this Group.";
    static constexpr char kdouble[] =
        "Selections will cause Double Counting. [%s] & [%s] have a Parent-Child Relationship.";
    static constexpr char ktoomanycodes[] = "Please reduce number of product codes of a group";
    static constexpr char ktoomanyexprs[] = "No of selected Indicator excceds Max Limit!";
    static constexpr char kreplacegroups[] = "Replace all User Groups ?";
    static constexpr char kselectgroup[] = "Please select group to save.";
    static constexpr char kbadnamechars[] = "{|}',$@";  // "@" splits a "-groupinfo" group too
    static constexpr int kmaxmembers = 100;             // products per ticked group in a query
    static constexpr int kmaxticked = 25;               // ticked groups in a query
    static constexpr int krecallgroups = 200;           // groups a recalled "-groupinfo" brings back
    static constexpr int krecallcodes = 200;            // codes per recalled group
    static constexpr int krecalltext = 2000;            // characters of either list
    static constexpr int kpayloadsize = 21;             // the drag payload's block
    static constexpr int klinesize = 20000;             // lines of a group file
    static constexpr int kdatesize = 200;               // a date text (199 characters)
    static constexpr int kdatehistory = 5;
    static constexpr int kexprsize = 20000;   // the chosen indicators' text
    static constexpr int kscrollmargin = 10;  // pixels from an edge that scroll the group tree

    // The unit panel's rows.
    struct unitrow {
        const char* field;  // "CAP"
        const char* name;   // "Capacity"
        int combo;
        int label;
        const char* labeltext;
        int products;  // 1 products, 0 raw materials
    };
    static const unitrow kunitrows[6];

    cgrpdlg();
    ~cgrpdlg() override;

    // ---- the product classification (grpdlg.cpp) ----
    cprdpicker picker;
    crecol::cmaster unitmast;  // "-prunitmast"
    int unitndx = -1, unitproduct = -1, unitfield = -1, unitname = -1;
    cmacgrid prdgrid{this};         // 1377
    cmacgrid rawgrid{this};         // 1379
    cycombo refdate{"!-,~^'@${}"};  // 1032
    cycombo outdate{"!~^'@${}"};    // 1440
    CComboBoxEx unitcombos[6];      // in the order of kunitrows
    CImageList groupimages, productimages, unitimages;
    UINT clipformat = 1;
    int viewflag = 1;  // 1 the tree shown, 0 the flat list
    int sortflag = 0;
    int stale[2] = {0, 0};  // [0] products, [1] raw materials: the unit combos need rebuilding
    int unitsflag = 0;      // the last validation found an indicator of type "Units"
    std::string searchtext, hiddentext;

    // ---- the user groups (grpgroups.cpp) ----
    // The group tree's callback: a click on a group's icon ticks or
    // unticks it; its begin-drag starts the move inside the tree.
    class cgcb : public ctreectrl::cqualifier {
    public:
        explicit cgcb(cgrpdlg* d) noexcept : dlg_(d) {}
        ~cgcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int begindrag(void* user, HTREEITEM item, data_t data, const char* text, int flag, int x,
                      int y) override;

    private:
        cgrpdlg* dlg_;
    };
    cgcb gcb{this};
    ctreectrl groups{&gcb, nullptr};
    int labelediting = 0;
    std::string oldname;

    // ---- drag and drop (grpdrag.cpp) ----
    // The product tree's and the flat list's callbacks: a begin-drag
    // starts the transfer of the product; nothing is ever moved there.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cgrpdlg* d) noexcept : dlg_(d) {}
        ~ctcb() override;
        int begindrag(void* user, HTREEITEM item, data_t data, const char* text, int flag, int x,
                      int y) override;
        int drop(void* user, HTREEITEM target, data_t data, const char* text, int flag, int x,
                 int y) override;

    private:
        cgrpdlg* dlg_;
    };
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cgrpdlg* d) noexcept : dlg_(d) {}
        ~clcb() override;
        int onbegindrag(CWnd* owner, int row, clistctrl::data_t data, const char* record, int flag, int x,
                        int y) override;
        int onlbuttonup(CWnd* owner, int row, clistctrl::data_t data, const char* record, int flag, int x,
                        int y) override;

    private:
        cgrpdlg* dlg_;
    };
    class coledroptarget : public COleDropTarget {
    public:
        explicit coledroptarget(cgrpdlg* d) noexcept : dlg_(d) {}
        ~coledroptarget() override;
        DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point) override;
        BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
        void OnDragLeave(CWnd* wnd) override;

    private:
        cgrpdlg* dlg_;
    };
    ctcb tcb{this};
    clcb lcb{this};
    coledroptarget droptarget{this};
    // The move inside the group tree.
    int dragging = 0, dragctrl = 0;
    HTREEITEM dragitem = nullptr, dropitem = nullptr;
    CImageList* dragimage = nullptr;

    // ---- cqdialog ----
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int loadmasters() override;
    void setmasters(const char* opt) override;
    int paste() override;
    int recallcmd(const char* text, int mode) override;
    int getoptions(char* buf, int size) override;
    // The dates remembered, the group checked (its refusal reported), the
    // verb; then the base's press, the options first.
    int execute(const char* code) override;
    // Query message 23 for -2, else 8; -1.
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    int clearall() noexcept override;
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "grpdlg"; }
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // ---- the dialog's own operations (grpdlg.cpp) ----
    // The verb of the checked category into the query-name field.
    void setverb();
    int isproducts() const;  // 1 while 1373 is checked
    cmacgrid& categorygrid() { return isproducts() ? prdgrid : rawgrid; }
    // The product tree (and the flat list) from the product manager and
    // the alias master. -1 without either.
    int filltreewithaliases();
    void showtree();
    void showlist();
    void onview();
    // "Expand Upto Levels" e (0-9) on the view shown.
    void expandlevel(int e);
    // The search of edit 1185: 0 found; -1 for an empty text or after the
    // beep and "Search string not found".
    int onsearch();
    // The category radios: the unit panel, the grids, timer 2.
    void oncategory();
    void treemenu(CPoint screen);
    void listmenu(CPoint screen);
    // A menu command of menus 415, 416 and 237: 1 when taken.
    int runcommand(UINT id);

    // ---- groups (grpgroups.cpp) ----
    // The group of exactly name, or a new unticked one at the end; with
    // a null name a new group of the default name. The group; null for a
    // name that breaks the name rule.
    HTREEITEM addgroup(const char* name);
    // "Group %d" with the smallest free number.
    std::string defaultname() const;
    // 1 when the product of text may join group (report: the refusals are
    // shown), else 0.
    int canaddproduct(HTREEITEM group, const char* text, int report);
    // The product-tree item of the padded code, or null.
    HTREEITEM findproduct(const char* padded);
    // 1 when no group other than item has name (trimmed, case ignored).
    int isuniquename(HTREEITEM item, const char* name) const;
    // The name rule: trimmed not empty, none of kbadnamechars, unique.
    int isgoodname(HTREEITEM item, const std::string& trimmed) const;
    // A member of group for the product-tree item (no check). The member.
    HTREEITEM addmember(HTREEITEM group, HTREEITEM product);
    // "-groupinfo{...}" of the ticked groups: 0; -1 no group, -5 a group
    // of more than 100 members, -4 none ticked, -2 a ticked group empty,
    // -3 more than 25 ticked.
    int buildgroupinfo(std::string& out);
    // Shows the failure of buildgroupinfo.
    void reportgroupinfo(int rc);
    // The unpadded (pad 0) or padded code of a product-tree item.
    std::string productcode(HTREEITEM product, int pad);
    HTREEITEM productof(HTREEITEM member) const;
    HTREEITEM grouproot(HTREEITEM item) const;
    int isticked(HTREEITEM group) const;
    void settick(HTREEITEM group, int on);
    // Every change of membership or ticks: both units stale, timer 2.
    void groupschanged();
    int readgroupfile(const char* path);
    int loadusergroups();
    // The groups (all, or the ticked ones) in the group file format into
    // path: the number of groups written, -1 when it does not open.
    int writegroupfile(const char* path, int tickedonly);
    // The commands of the buttons and of menu 237.
    void onaddnew();
    void onrename();
    void ondelete();
    void ondeleteall();
    void onunselect();
    void onsave();
    void onsaveselected();
    void onimport();
    void groupmenu(CPoint screen);
    // Accepts or refuses the edited name of item (null: cancelled); a
    // refused name keeps the old one. 1 accepted.
    int endlabeledit(HTREEITEM item, const char* text);
    int beginlabeledit(HTREEITEM item);
    // The recalled "-groupinfo" value into the tree.
    void recallgroups(const char* info, int loading);

    // ---- drag and drop (grpdrag.cpp) ----
    // The OLE drag of a product-tree item; the effect.
    DROPEFFECT dragproduct(HTREEITEM product);
    int adddropped(const char* payload);
    int copyitems(HTREEITEM item, HTREEITEM group);
    void autoscroll(CPoint screen);
    // The move inside the group tree: begun on item (ctrl: Ctrl held, the
    // dragged item goes after the copy), followed at a point in the
    // dialog's client coordinates, ended by the button's release.
    void begingroupdrag(HTREEITEM item, int ctrl);
    void groupdragmove(CPoint client);
    void groupdragend();

    // ---- units (grpunits.cpp) ----
    void enableunitcombos();
    void applyunits();
    void refreshunits(int products);
    int collectcodes(int products, int* counts);
    int addunits(CComboBoxEx& combo, const char* code, const char* field, int* count);
    // The unit texts of records (each distinct text once, in the order
    // met) and how many records name each.
    using unittally = std::vector<std::pair<std::string, long>>;
    // addunits in two steps: the records of code under field counted into
    // units (-1 without the unit master), then the counts put into combo.
    int tallyunits(const char* code, const char* field, int* count, unittally& units);
    void putunits(CComboBoxEx& combo, const unittally& units);
    // The "-unitinfo" text; empty with 1715 unchecked.
    std::string unitinfo();
    void recallunits(const char* text);
    void ontimer2();
    CComboBoxEx* unitcombo(int id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnDestroy();
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAndButton() { onand(); }
    afx_msg void OnAddDataButton() { onadddata(); }
    DECLARE_MESSAGE_MAP()

private:
    int ison(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
    void restarttimer(UINT ms);
    std::string recalledgroups_;  // "-groupinfo" of a recall, for modes 0 and 1
};
