#pragma once
// prdpicker (product classification picker): the product and service
// classification a segment-wise query is narrowed to. The code master
// ("-prcodmast", ten levels of two digits) is shown as a tree and a flat
// list, each product's names from the alias master ("-prdalmast") beside
// its own as " {alias,alias}"; marked items are listed in the selected
// list and collected as "|"-joined codes ("01*" for a whole marked branch).
//
// The owning dialog binds the three controls to its own ids (tree, list
// view, selected list: DDX or Create) before setup, and hands the picker
// the mapped master paths. The picker owns the alias master, the tree
// manager (over the code master), the callbacks and the record table of
// the code walk; it is the owner the segment callbacks ask (csegowner), so
// a dialog that wants its own heading derives and overrides
// updateselheader. Failures answer -1; the code collection answers -2 for
// a selection the query cannot take (too many codes, more records than the
// table holds, or a text that does not fit), never a cut list. UI thread
// only; nothing is shown to the user.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "recol/master.h"
#include "query/sets/segcallbacks.h"

class cprdpicker : public csegowner {
public:
    static constexpr int kcodelimit = 1000;  // codes one query takes (999 pass)
    static constexpr char kheader[] = "|.|0.Selected Products/Services: (%d)..%d";

    cprdpicker() noexcept;
    ~cprdpicker() override;
    cprdpicker(const cprdpicker&) = delete;
    cprdpicker& operator=(const cprdpicker&) = delete;

    // Image list (icons 151 unmarked, 156 marked) to the tree and the list
    // view, full-row selection, the selected list's one column; owner (the
    // dialog, may be null) is what the list view's callbacks are given and
    // whose parent gets its menu commands. Once the controls exist; -1 when
    // one does not.
    int setup(CWnd* owner = nullptr);

    // "-prdalmast": the alias master reset to path and loaded; its index
    // "prdalk2" and columns "product_alias", "prdally_product_code" are
    // looked up (all -1 when it does not load). 0 or -1.
    int setaliasmaster(const char* path);
    // "-prcodmast": a new tree manager over the code master at path
    // (index "mrprkey", column "product_code", ten levels of two digits,
    // names "product_name_mst", extra column "product_alias"). 0, or -1
    // when its master does not load (the manager is kept: marking then
    // does nothing).
    int setcodemaster(const char* path);
    // A picker without aliases (a district hierarchy, say): a new plain
    // tree manager over the code master at path, with its index, code
    // column, default level format and name column and no extra column.
    // 0, or -1 when its master does not load (the manager is kept).
    int setplainmaster(const char* path, const char* index, const char* codecol, const char* format,
                       const char* namecol);
    // With both masters loaded: the alias master becomes the manager's
    // extra master, the tree is filled, the list view gets its columns
    // "Products" and "Alliases" and every level. -1 when one is missing.
    // A plain picker's tree is the manager's own fill (nothing expanded)
    // and needs only the code master.
    int fill();
    // The tree from the code master in index order, each name followed by
    // its aliases (those equal to the name, ignoring case, left out); codes
    // whose first level is 0 have no place and are skipped. -1 without the
    // alias index or code column, or when the manager cannot bind.
    int filltree();

    // Marking, each ending with the heading: every mark cleared; the item
    // of row `row` of the selected list unmarked (-1 for no such row); the
    // codes of a recalled "-codes" field marked (the manager's paste).
    int unselectall();
    int unmarkrow(int row);
    // Space on the tree: its selected item toggled, with its branch when
    // Ctrl was held as the key arrived (branch 1). -1 without an item.
    int markselected(int branch);
    int paste(const char* codes);
    // Recalled codes ("|"-joined, any number; blanks are part of a code)
    // marked, every item tried in tree order: "01*" marks every item whose
    // code begins with 01 (case ignored), another code the item whose
    // padded code equals it; an item already marked stays. The number of
    // items marked; -1 without a manager or tree. The heading is the
    // caller's.
    int markcodes(const char* codes);

    // The marked codes, "|"-joined, into work, and their number. 0; -2
    // when there are kcodelimit codes or more, when the record table
    // overflowed, or when the text does not fit in size-1 characters (work
    // is then ""); -1 for no buffer.
    int collect(char* work, int size, int* count) { return collect(work, size, count, kcodelimit); }
    // The same with limit codes or more refused instead of kcodelimit.
    int collect(char* work, int size, int* count, int limit);

    // The context menus' commands on the tree's selected item (nothing
    // without a manager or an item; 0 when done, else -1):
    // "Select Level" n (n >= 2) and "n or Last" (leaves 1): the depth of
    // the item plus n - 1 within its branch; "&Last": the leaves of its
    // branch; "Select All Siblings": the item and its siblings marked, none
    // kept out.
    int selectlevel(int n, int leaves);
    int selectlast();
    int selectsiblings();
    // "Expand Upto Levels" n (1-10): the tree view collapsed and expanded
    // to level n - 1; the list view refilled down to it when it differs.
    int expandlevel(int n);
    int collapseall();
    int expandlevel() const noexcept { return listview_ ? listlevel_ : treelevel_; }

    // The view shown: the tree (0) or the list view (1); the other hidden.
    void showview(int listview);
    int islistview() const noexcept { return listview_; }
    // The next item or row holding text (blanks and tabs trimmed; in the
    // list view in column 0, or 1 for aliases). 0 found, -1 not found or
    // nothing to look for.
    int search(const char* text, int aliascolumn);
    // The hidden auto-search box: with the list view shown, the first row
    // whose name begins with text (ignoring case) is selected and 0
    // answered; -1 otherwise (the tree view shown, or no such row), and
    // the caller takes the last character off again.
    int autosearch(const char* text);
    // The tree selects the item of the selected list's first selected row
    // (the list following the picked row). -1 without one.
    int follow();

    ctlmngr* manager() noexcept { return mngr_.get(); }
    int aliasesloaded() const noexcept { return aliases_.isloaded(); }

    // csegowner
    ctlmngr* segmanager() override { return mngr_.get(); }
    ctreectrl& segtree() override { return tree; }
    clistctrl& seglist() override { return list; }
    clistctrl& segselected() override { return selected; }
    int& segstate() override { return state_; }
    csegwalk& segwalk() override { return walk_; }
    // The selected list's heading: kheader with the row count and the
    // list's client width. 0, or -1 without the list.
    int updateselheader() override;

    csegtcb tcb{this};
    cseglcb lcb{this};
    ctreectrl tree{&tcb, nullptr};
    clistctrl list{&lcb, nullptr, -1};
    clistctrl selected{-1};
    CImageList images;
    // The list view's second column title, given by fill when the owner
    // has not made the columns itself.
    const char* aliastitle = "Alliases";

private:
    // What the alias fill inserted into an empty tree: per item its
    // handle, the index of its parent among them (-1 at the top) and where
    // its text, as the tree holds it, begins in texts (-1 when the tree's
    // own copy must be read, the tree having stored it otherwise): already
    // split into the list view's fields (their number), or whole (0).
    struct made {
        HTREEITEM item;
        int parent;
        long text;
        int fields;
    };
    struct madelist {
        std::vector<made> items;
        std::string texts;  // the texts or their fields, each ended by a 0
        // Adds a tree text of len characters: split into its fields when
        // the split is plain (their number), else whole (0); nothing (-1)
        // for a text the tree does not keep as given.
        int addtext(const char* t, std::size_t len);
    };
    // The list view's rows as fillrows gathers them: the walk's links, the
    // fields, each row's first field and item data, rows x columns texts.
    struct rowlist {
        std::vector<int> firstchild, nextsibling, lastchild, firstfield;
        std::vector<const char*> fields, texts;
        std::vector<clistctrl::data_t> data;
        // The children links of items in the order they were appended: the
        // first top item, -1 for none.
        int link(const std::vector<made>& items);
        // Empties the rows, with room for n.
        void clear(std::size_t n);
        // A row of an item whose fields the fill split: their number.
        int addsplit(const made& m, const madelist& all);
        // A row of an item's whole text (changed in place), split into its
        // fields kept in parsed: their number.
        int addtext(HTREEITEM item, char* text, std::deque<std::string>& parsed);
        // The rows x columns texts of the rows added: the row count.
        std::size_t lay(int columns);
    };
    int filltree(madelist* out);
    // The steps of filltree over one pass of the code master.
    struct filling;
    // The list view's rows for the items made, as the manager's filllist
    // makes them from the tree down to level: in tree order, each item's
    // text split at "{" into name and aliases, every row unmarked.
    void fillrows(const madelist& all, int level);

    madelist made_;  // kept from fill to fill with their room
    rowlist rows_;
    crecol::cmaster aliases_;
    int extraset_ = 0;  // the manager's extra master is the alias master
    int aliasndx_ = -1, aliascol_ = -1, aliascode_ = -1;
    std::unique_ptr<ctlmngr> mngr_;
    int state_ = 0;
    int plain_ = 0;  // the manager is a plain ctlmngr (no aliases)
    int listview_ = 0, treelevel_ = 0, listlevel_ = 0;
    csegwalk walk_;
};
