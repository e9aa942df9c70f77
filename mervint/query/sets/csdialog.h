#pragma once
// csdialog (company-set selection dialog): the query dialog base on which
// the analyst picks companies by whole sets. Three panes side by side,
// split by two movable bars: the maker sets (tree 1564 or list 1348, a code
// hierarchy from the set master), the companies of the set shown last
// (list 1295) and the user's own sets (list 1566 or tree 1622, from the
// server's listing of "usersets"); under the maker pane the selected sets
// (list 1753, one row per checked set, typed "ZANT" or "USER"). An item's
// image is its check mark: 0 unchecked, 1 checked, 2 not checkable.
//
// The base turns the checks into the two lists a leaf writes into its
// command (getsets, getusersets) and checks the sets of such lists again
// (recallsets, recallusersets). Leaves supply folders, extensions, the set
// master's names and the company hooks (initcolumns ... oncompanysel).
//
// Owns the set-hierarchy manager (made by setmasters) and the controls'
// callbacks; files live in the folders the leaf names and the temporary
// folder. Names that come from the server's listing or the set master are
// used as local file names only when they are plain names; a show of a set
// with any other name fails with -1 and a log line before any request.
// Failures answer -1 (or a download's code) and are shown to the user only
// where the operations below say so. UI thread only; nothing throws.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "query/sets/setwalk.h"

class csdialog : public cqdialog {
public:
    // The controls the base knows by id.
    enum : int {
        kmakertree = 1564,
        kmakerlist = 1348,
        kcompanies = 1295,
        kuserlist = 1566,
        kusertree = 1622,
        kselected = 1753,
        kmakersearch = 1568,
        kmakeredit = 1572,
        kusersearchedit = 1635,
        kreload = 1570,
        kuserview = 1621,
        ktitlemaker = 1069,
        kcount = 1074,
        ktitleuser = 1076,
    };
    // The context menu, its commands and the commands added to it.
    static constexpr UINT kmenu = 236;
    static constexpr UINT kcollapseall = ID_SETS_COLLAPSEALL, kunselectall = ID_SETS_UNSELECTALL,
                          kshowcos = ID_SETS_SHOWCOS;
    static constexpr UINT kviewdesc = 108;
    // Images of the check marks and their icons.
    enum : int { kunchecked = 0, kchecked = 1, knocheck = 2 };
    static constexpr UINT kiconunchecked = 151, kiconchecked = 156, kiconnocheck = 342;
    static constexpr int kfolder = 1024;
    static constexpr int kext = 20;
    static constexpr int kname = 200;
    static constexpr int kwalk = 2000;      // records of the selected-code walk
    static constexpr int krow = 2000;       // a selected-sets row's text
    static constexpr int kwork = 20000;     // the selection lists' work area
    static constexpr int ksearchmax = 196;  // the longest search text
    // The pane layout: gap and bar width, the closest a bar comes to a
    // pane's outer edge, and the smallest dialog that is laid out.
    static constexpr int kgap = 3, kmargin = 47, kminwidth = 150, kminheight = 50;
    static constexpr char ksetstitle[] = "Select Companies in Pre-defined Sets";
    static constexpr char kbatchtitle[] = "Ready Batches to Pick Stocks";

    // The set-hierarchy manager: a ctlmngr over the set master that lets
    // the dialog read the master's records.
    class csetmngr : public ctlmngr {
    public:
        using ctlmngr::ctlmngr;
        crecol::cmaster& master() noexcept { return *master_; }
    };

    // The maker tree's callback: checks by a press on an item's icon and
    // keeps the selected-sets list in step with every image change.
    class ccstcb : public ctreectrl::cqualifier {
    public:
        explicit ccstcb(csdialog* d) noexcept : dlg(d) {}
        ~ccstcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;
        csdialog* dlg;
        int state = 0;  // the last check value, kept by ctlmngr::markitem
    };
    // The user list's callback: a press on a set's icon flips row and tree
    // item. The editor derives the maker list's callback from it.
    class clcb : public clistctrl::cqualifier {
    public:
        clcb(clistctrl* l, ctreectrl* t, csdialog* d) noexcept : list(l), tree(t), dlg(d) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onsetimage(CWnd* owner, int row, clistctrl::data_t data, const char* record, int image) override;
        clistctrl* list;
        ctreectrl* tree;
        csdialog* dlg;
        int state = 0;
    };

    explicit csdialog(UINT template_id, CWnd* parent = nullptr);
    ~csdialog() override;

    // ---- fields, in declaration order (after cqdialog's) ----
    UINT setstemplate;
    char setsdir[kfolder] = {};
    char userdir[kfolder] = {};
    char setsext[kext] = {};
    char userext[kext] = {};
    int makersort = 0;
    int selsort = 0;
    int holdheader = 0;  // set while a recall checks many sets: one header update at its end
    char levelfmt[kname] = "2|2|2|2|2|2";
    int ndxno = -1, codecolno = -1, desccolno = -1, extracolno = -1;
    char ndxname[kname] = {};
    char codecol[kname] = {};
    char desccol[kname] = {};
    char extracol[kname] = {};
    char delnodes[kfolder + 16] = {};
    ccstcb makercb{this};
    ctreectrl makertree{&makercb, this};
    clistctrl makerlist{-1};
    clistctrl companylist{-1};
    clistctrl userlist{&usercb, this, -1};
    ctreectrl usertree;
    clistctrl sellist{-1};
    csetmngr* manager = nullptr;
    clcb usercb{&userlist, &usertree, this};
    CImageList images;
    tsetwalk<kwalk> walk;
    CRect prevrect, currect, pane1, pane2, pane3, barrect;
    int dragging = 0;
    int hitbar = 0;
    int splitmode = 1;   // 1 outline, 2 live
    int listsort = 0;    // the company and user lists' shared direction
    int menusource = 0;  // 1 maker list, 2 maker tree, 3 user list, 4 user tree, 5 company list
    // The dragged bar's vertical extent; -1: pane 1's top and bottom.
    int spantop = -1, spanbottom = -1;

    // ---- the added operations, in slot order ----
    virtual int setsetsdir(const char* text);
    virtual const char* getsetsdir();
    virtual int setuserdir(const char* text);
    virtual const char* getuserdir();
    virtual int setsetsext(const char* text);
    virtual const char* getsetsext();
    virtual int setuserext(const char* text);
    virtual const char* getuserext();
    virtual int setlevelfmt(const char* text);
    virtual const char* getlevelfmt();
    virtual int setindexname(const char* text);
    virtual const char* getindexname();
    virtual int setcodecol(const char* text);
    virtual const char* getcodecol();
    virtual int setdesccol(const char* text);
    virtual const char* getdesccol();
    virtual int setextracol(const char* text);
    virtual const char* getextracol();
    // The maker item's image, 2 counting as 0.
    virtual int ischecked(HTREEITEM item);
    // One record of the selected-code walk (setwalk.h); positions taken.
    virtual int recordcode(int start, int end, HTREEITEM item, int checked, int counta, int countb);
    // ---- panes (csdialog_panes.cpp) ----
    // Places a control of the panes by the width shares; 1 placed, 0 for
    // the caller to move it as proposed (also below 150 x 50).
    virtual int placecontrol(HWND w, int x, int y, int cx, int cy, int repaint);
    virtual int setsplitmode(int mode);
    virtual int getsplitmode();
    // 1 on bar 1, 2 on bar 2 (edges included, within pane 1's height), 0.
    virtual int hitsplitter(int x, int y);
    // Re-reads the pane of control id (1564, 1295, 1566), or all for 0. 0.
    virtual int updatepanes(int id);
    virtual int onresize(UINT type, int cx, int cy);
    virtual int onbuttondown(UINT flags, int x, int y);
    virtual int onbuttonup(UINT flags, int x, int y);
    virtual int onmousemove(UINT flags, int x, int y);
    // Inverts the bar rectangle with the halftone brush: a second call
    // erases it. 0.
    virtual int drawbar();
    virtual int movesplitter(UINT flags, int x, int y);
    virtual int onfocuslost();
    // ---- trees (csdialog_trees.cpp) ----
    virtual int loadsetstree();
    virtual int filltree(csetmngr* m, ctreectrl* tree, int unused);
    // ---- user sets (csdialog_users.cpp) ----
    virtual int refreshusersets();
    virtual int loaduserlist(const char* path);
    virtual int clearusersets();
    virtual int addlocalset(const char* base, const char* folder, const char* name, const char* desc);
    virtual int addsetnode(const char* base, const char* folder, const char* name, long long time,
                           const char* desc, int relative);
    virtual int unselectsets();
    virtual int unselectusersets();
    virtual int resetcompanies();
    virtual int removeselected();
    // ---- contents (csdialog_contents.cpp) ----
    virtual int showsetcos(const char* path);
    virtual int showusercos(const char* path);
    virtual int loadcompanies(const char* path);
    virtual int readsetdesc(char* buf, int size, const char* path);
    // ---- selection lists (csdialog_lists.cpp) ----
    virtual int recallsets(const char* list, const char* unused, const char* sep);
    virtual int recallusersets(const char* list, const char* sep);
    virtual int getsets(char* buf, int size, int mode, const char* sep);
    virtual int getusersets(char* buf, int size, int unused, const char* sep);
    // ---- leaf hooks ----
    virtual int initstep1();
    virtual int initstep2();
    virtual int initcolumns();
    virtual int showcount();
    virtual int opencompanies();
    virtual int parsecompany(char* buf, int size, long* code, const char* line);
    virtual int closecompanies();
    virtual int oncompanysel();
    // ---- the rest ----
    virtual int updateselheader();
    // 1 when the pane's tree is visible, else 2 (pane 1 maker, 2 user).
    virtual int viewmode(int pane);
    virtual int contextmenu(int source);
    virtual int checksel();
    virtual int search(const char* text, clistctrl* list, ctreectrl* tree);
    virtual int searchsets(const char* text);

    // ---- other names of the same operations ----
    int setzantdir(const char* t) { return setsetsdir(t); }
    int setzantext(const char* t) { return setsetsext(t); }
    int setnamecol(const char* t) { return setdesccol(t); }
    int setflagcol(const char* t) { return setextracol(t); }
    int setupcompanycols() { return initcolumns(); }
    int openlookup() { return opencompanies(); }
    int lookupcompany(char* b, int s, long* c, const char* l) { return parsecompany(b, s, c, l); }
    int closelookup() { return closecompanies(); }
    int ongo() { return oncompanysel(); }
    int showcompanies(const char* path) { return loadcompanies(path); }
    int getzantsets(char* b, int s, int m, const char* sep) { return getsets(b, s, m, sep); }
    int selectzantsets(const char* l, const char* e, const char* sep) { return recallsets(l, e, sep); }
    int selectusersets(const char* l, const char* sep) { return recallusersets(l, sep); }
    int delrows() { return removeselected(); }

    // ---- overrides ----
    int loadmasters() override;
    void setmasters(const char* opt) override;
    int clearall() noexcept override;
    int create(CWnd* parent, const char* text) override;
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    BOOL OnInitDialog() override;
    const char* getclassname() override { return "csdialog"; }

    // ---- helpers for the callbacks and the editor ----
    // Shows View Description for the picked user set. 0.
    int viewdescription();
    // The user-list row of a user-tree item, or -1.
    int userrowof(HTREEITEM item) const;
    // The picked user set's row: the selected tree item's row when the
    // tree shows, else the first highlighted row; -1 when none.
    int pickeduserrow() const;
    // Downloads the set file of a user row into the user-sets folder: 0,
    // or the download's code after its message; local receives the path.
    int fetchuserset(int row, const char* given, char* server, int ssize, char* local, int lsize);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnMakerSearch();
    afx_msg void OnReload();
    afx_msg void OnUserView();
    afx_msg void OnCollapseAll();
    afx_msg void OnUnselectAll();
    afx_msg void OnShowCos();
    afx_msg void OnViewDesc() { viewdescription(); }
    afx_msg void OnUserColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnCompanyColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnMakerColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnMakerTreeKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnUserListKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnMakerTreeRClick(NMHDR*, LRESULT*) { contextmenu(2); }
    afx_msg void OnMakerListRClick(NMHDR*, LRESULT*) { contextmenu(1); }
    afx_msg void OnUserListRClick(NMHDR*, LRESULT*) { contextmenu(3); }
    afx_msg void OnUserTreeRClick(NMHDR*, LRESULT*) { contextmenu(4); }
    afx_msg void OnCompanyClick(NMHDR*, LRESULT*) { oncompanysel(); }
    afx_msg void OnCompanyKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelDblClk(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // Builds the popup of menu 236 for source (the base's adaptations);
    // false when the menu is missing.
    bool basemenu(CMenu& menu, CMenu*& popup, int source);
    // Tracks the popup at the cursor, owned by the dialog.
    void trackmenu(CMenu* popup);
    // Sorts list by the clicked column in the toggled direction.
    void sortclick(clistctrl& list, int column, int& direction);
    // Removes one selected-sets row by its set type (ZANT or USER). 0.
    int unchecksetrow(int row);
    // 1 while the window of control id exists and is visible.
    int visible(int id) const;
    // The record of a padded maker code in the set master (index open for
    // the call): 1 found (its company-file value into file), else 0.
    int findsetrecord(const char* padded, char* code, int csize, char* file, int fsize);
    // The code column's text length (its byte width less 2), at most 199.
    int codewidth();
    // The record of a maker code (index open for the call), found by the
    // code padded with zeros to the code column's text length, else to the
    // level format's full length (a master whose codes do not fill their
    // column), else as it stands (a code of its own, such as "S01"): 1
    // found (its code and company-file value into code and file, each may
    // be null), else 0.
    int findsetcode(const char* code, char* reccode, int csize, char* file, int fsize);
    // The form two codes of one set share whichever way they are padded:
    // lower case, zeros up to the longer of the two lengths above.
    std::string setkey(const char* code);
    // The master's own code of a maker item whose code is not made of
    // numbers in the level format's widths (such as "S01"), which the
    // tree's segment values cannot give back; "" for every other item.
    std::string ownmakercode(HTREEITEM item) const;

public:
    // Adds the selected-sets row "|~|%ld||%s~%s" (item, name, type) in the
    // add-or-update form: a row that holds the item, or failing that the
    // same name (case ignored), is updated instead. The text is cut to the
    // row's 2000 characters. 0.
    int addselrow(HTREEITEM item, const char* name, const char* type);
    // Deletes the selected-sets row of item (none: nothing). 0.
    int delselrow(HTREEITEM item);

private:
    // What the selected-sets list holds (item data, folded names), so that
    // adding a row needs no search of the list when nothing matches; taken
    // again from the list whenever the counts disagree.
    void syncselindex();
    std::unordered_set<clistctrl::data_t> seldata_;
    std::unordered_multiset<std::string> selnames_;
    bool selindexok_ = false;
    // The maker items whose codes their segment values cannot give back,
    // with their codes as the master holds them (filled with the tree).
    std::unordered_map<clistctrl::data_t, std::string> owncodes_;
};
