#pragma once
// cqstgidialog (grouped statement indicator page, template 414): the
// "Query" page whose indicators are a tree of groups ("Tree of
// Indicators", 1752, with its search 1735/1802) beside a statement grid
// ("Select Indicators", 1653) that holds only the ticked indicators.
// Ticking a tree item adds its indicator row to the grid with column 3
// ticked; unticking removes it; a double click on a grid row removes the
// row and unticks the item. A right-click menu (168 off an item, 169 on
// one) ticks levels, leaves or siblings, expands, collapses and unticks.
//
// Each line read from the list file and the user-defined expression file
// goes into the hidden line store (1353) in reading order; an item's data
// are (line position from 1) * 10000 + the value of its own code group, so
// a grid row is built from the stored line only when its item is ticked.
// A line whose data would not fit (an own group value of 10000 or more, or
// more than 214,747 lines) gets no item and is logged. An item's image is
// its tick: 0 icon 151, 1 icon 156. Every image change passes the tree
// qualifier, which keeps the grid in step.
//
// The tree, the grid and the line store are reached through pointers a
// derived page may point at a second set. Enter and Escape do nothing;
// failures answer -1; UI thread only.
#include <string>
#include <unordered_set>
#include <vector>

#include "frame/ctreectrl.h"
#include "idialog/cqtidialog.h"
#include "mfc/wnd/imagelist.h"
#include "query/qgrid/cfqmacgrid.h"

class cqstgidialog : public cidialog::cqtidialog {
public:
    enum : int {
        kidd = 414,
        kgrid = 1653,
        ktree = 1752,
        kstore = 1353,
        ktreesearch = 1735,
        ktreefind = 1802,
        kiconoff = 151,  // image 0: not ticked
        kiconon = 156,   // image 1: ticked
        kmenulevels = 168,
        kmenuitem = 169,
    };
    static constexpr int kmaxgroups = 20;                  // code groups of the list
    static constexpr int kmaxwidth = 200;                  // a code width must stay below
    static constexpr int kdatastep = 10000;                // item data per store line
    static constexpr int kmaxlines = 214747;               // store lines an item's data can name
    static constexpr int kfindmax = 196;                   // a tree search text
    static constexpr int klevelslots = 20;                 // the last item of each level
    static constexpr int kfirstcheck = 3, klastcheck = 8;  // the grid's tick columns
    static constexpr int kgridcode = 6;                    // grid codes: six digits

    // The tree's qualifier: clicks on icons and the image changes.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cqstgidialog* page) noexcept : page_(page) {}
        ~ctcb() override;
        // On the icon: the item toggled, with its subtree under Ctrl. 0.
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        // The grid follows the new image; 0 (always allowed).
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cqstgidialog* page_;
    };

    // The page's grid.
    class cfqmacgridex : public cfqmacgrid {
    public:
        explicit cfqmacgridex(cqstgidialog* page) noexcept : cfqmacgrid(page), page_(page) {}
        ~cfqmacgridex() override;
        // setcmd, then (on 0) the page's selchanged; setcmd's answer.
        virtual int recall(const char* text, const char* rowsep, const char* colsep);
        // The first data row whose name (column 2) equals text ignoring
        // case, or -1.
        int findrow(const char* text);
        // That row's ticks counted off and the row removed: 0, or -1 when
        // none matches.
        int removerow(const char* text);
        // Ticks rows r.. (n rows, all when negative) and columns c.. (m
        // columns, all when negative), data rows and columns 3-8 only:
        // "1" ticks each unticked cell while the limit allows (stops at
        // the limit, silently), "0" unticks each ticked one; only changed
        // cells are counted. -1 for r 0.
        int setchecks(int r, int c, int n, int m, const char* value);
        // A click on the last header row over columns 3-8 of a grid with
        // data rows ticks the column, or clears it when any is ticked. 1
        // when it acted.
        int togglecolumn(int row, int col);
        // The first data row.
        int firstdatarow() const;
        cqstgidialog* page() const noexcept { return page_; }

    protected:
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

    private:
        // The ticks of columns 3-8 of row counted off.
        void countoff(int row);
        cqstgidialog* page_;
    };

    cqstgidialog(UINT template_id, cidialog* host);
    ~cqstgidialog() override;

    // ---- fields ----
    ctcb cb{this};
    cfqmacgridex grid{this};
    ctreectrl tree{&cb, this};
    CListCtrl store;
    CImageList images;
    CString searchtext;
    int expandlevel = 0;
    int applystate = 0;
    HTREEITEM groupnode = nullptr;
    char groups[kmaxgroups][8] = {};
    int ngroups = 0;
    POINT rpoint{0, 0};
    ctreectrl* ptree = &tree;
    cfqmacgridex* pgrid = &grid;
    CListCtrl* pstore = &store;

    // ---- overrides of the Query page ----
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    int selchanged() override;
    int onsearchchange() override;
    int search() override;
    int clear() override;
    int reloaduma() override;
    int getindlist(char* buf, int size, const char* rowsep, const char* colsep) override;
    // Updates held; the tree ticked by the names (unselectall first),
    // then the grid's recall. The grid's answer.
    int setindlist(const char* text, const char* rowsep, const char* colsep) override;
    // Expand level 1, setupgrid, setuptree, the grid on 1653. 0.
    int initlayout() override;

    // ---- added operations, in slot order ----
    virtual int setupgrid();
    // "deletenodes", "refreshgrid", "clearnodes" (ignoring case); 0.
    virtual int exec(const char* verb);
    // Fills the tree (with reload: from both files, else only the
    // user-defined expressions again), expanded to level. -1 when the
    // user-defined expression file is unreadable, else 0.
    virtual int loadtree(int level, int reload);
    // The group line (first) or the expression line of a record into buf
    // (at most size characters): 0, or -1 for an empty record or one
    // without "-Name".
    virtual int makeudeline(char* buf, int size, const char* record, int first);
    virtual int setuptree();
    // The lines of item (and its subtree) not yet ticked into the grid,
    // column c ticked on each new row (c < 0: none). 0.
    virtual int addgridrows(HTREEITEM item, int subtree, int c);

    // ---- the tree ----
    // Groups from "w|w,w..." (1-20 widths summing below 200): 0 or -1 (no
    // groups then).
    int setgroups(const char* text);
    int codewidth() const noexcept;
    // The code padded with zeros to the code width into buf.
    int padcode(char* buf, int size, const char* code) const;
    int codelevel(const char* code) const;
    int codevalue(const char* code) const;
    // Nines over groups 0 to g of a code of the width (at most 30): 0 or -1.
    int makecode(char* buf, int size, int g) const;
    // The line-store index of an item, or -1.
    int storeindex(HTREEITEM item) const;
    int depth(HTREEITEM item) const;
    // The item (and subtree) to the apply state: image 1 when forced or
    // when the item is unticked, else 0. 0.
    int toggleitem(HTREEITEM item, int subtree, int forced);
    // Every ticked item unticked. 0.
    int unselectall();
    // The store indexes of item (and subtree) with image 0, joined by "|".
    int getitemcodes(char* buf, int size, HTREEITEM item, int subtree);
    // One stored line into the grid: 0, or -1 (not a user line, no key,
    // already present).
    int addgridrow(const char* line, int index);
    // Ticks the unticked items whose text is one of the "|" names.
    int checkbytext(const char* names, int count);
    int recalltree(const char* text, const char* rowsep, const char* colsep);
    // The first item whose text equals text exactly gets image 0 when
    // ticked. 0, or -1 when none.
    int setitembytext(const char* text);
    int selectlevel(HTREEITEM item, int depth, int leaves);
    int selectleaves(HTREEITEM item);
    int selectalllevels(int depth);
    int selectsiblings(HTREEITEM item);

    // ---- the tree commands ----
    // The right-click point stored; the menu (169 on an item, 168 off
    // one) at it while the tree has items. 0.
    int onrclick(CPoint screen);
    // A command of menus 168/169: 1 when it is one of theirs.
    int runcommand(UINT id);
    int ontreesearchchange();
    int ontreesearch();

    // Other names.
    int load() { return initlayout(); }
    int getlist(char* b, int n, const char* rs, const char* cs) { return getindlist(b, n, rs, cs); }
    int setlist(const char* t, const char* rs, const char* cs) { return setindlist(t, rs, cs); }
    int addfromtree(HTREEITEM item, int subtree, int c) { return addgridrows(item, subtree, c); }

    void OnOK() override {}
    void OnCancel() override {}

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnSearchChangeEx() { onsearchchange(); }
    afx_msg void OnSearchEx() { search(); }
    afx_msg void OnRefresh() { exec("refreshgrid"); }
    afx_msg void OnTreeFind() { ontreesearch(); }
    afx_msg void OnTreeFindChange() { ontreesearchchange(); }
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // An item of the tree as one walk read it: image (-1 when unreadable)
    // and whether its text, folded to lower case, is a wanted name.
    struct treeitem {
        HTREEITEM item;
        int image;
        bool wanted;
    };
    // The items in walk order that are ticked (image 1) or whose text is
    // in want (names in lower case), one read of image and text each.
    std::vector<treeitem> readitems(const std::unordered_set<std::string>& want) const;
    // Ticks the wanted items (image 0), in order, until count are ticked;
    // the grid's names are looked up in a set while it runs and its last
    // row is lined once at the end.
    void tickbytext(std::vector<treeitem>& items, int count);
    // While tickbytext runs: the grid rows' names (lower case), and
    // whether a tick changed the grid.
    std::unordered_set<std::string>* gridnames_ = nullptr;
    bool batchchanged_ = false;
    // While tickbytext runs: the rows [lo, hi] whose line the ticks took
    // off (each tick the one under the last row then), taken off together
    // when the batch ends (hi 0: none).
    ROWCOL unlinedlo_ = 0, unlinedhi_ = 0;
    void unlinebatch();
    // The item whose image and data the qualifier has just read, while it
    // has addgridrows add its line (null otherwise).
    HTREEITEM readitem_ = nullptr;
    int readimage_ = -1;
    ctreectrl::data_t readdata_ = 0;
    // A solid line under the grid's last row.
    void lastrowdone();

    int width_ = 0;            // the code width of the current load, 0 before its first line
    int gw_[kmaxgroups] = {};  // the widths of groups as numbers
    HTREEITEM last_[klevelslots] = {};
    // A line of the store: items and the store; the item inserted or null.
    HTREEITEM addline(const char* line);
    int insideTree() const;
    void tickto(HTREEITEM item, int image);
};
