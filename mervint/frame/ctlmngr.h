#pragma once
// ctlmngr (tree-list manager of coded hierarchies): turns a coded list held
// in a data master (industry groups, products, states and districts, ...)
// into a tree in a ctreectrl, keeps a paired clistctrl in step with it,
// marks items through their images (0 unmarked, 1 marked) and turns the
// marked items back into a compact list of codes ("|"-joined, "*" after a
// code for its whole branch).
//
// A code is a fixed-width string of digit segments, one per level, under
// the level format ("2|2|2": three levels of two digits) found in the
// application's level master (index "tlvldtk1", keyed by the code column's
// name, column "trcode_lvl_format") or else given by the owner. Codes are
// compared in their padded form: the code followed by zeros up to the
// total length. Tree items carry their own segment's value as item data; a
// code is rebuilt from the item and its ancestors.
//
// The manager owns its own master when made from a path, never an outside
// master, the tree or the list. Only pastecodes reports to the user.
// Failures answer -1 or null.
#include <cstddef>

#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "recol/master.h"

class ctlmngr {
public:
    static constexpr int knamesize = 200;  // names of the index and the columns
    static constexpr int klevels = 20;     // widths of a level format
    static constexpr int kcodesize = 200;  // codes and padded codes
    static constexpr int kpastelimit = 1200;
    static constexpr char kpastefailed[] =
        "Failed to perform paste operation on the tree / list control.\nPlease reduce the codes and try "
        "again.";

    using visittest = tudlrbase<HTREEITEM>::visittest;
    using visitaggregate = tudlrbase<HTREEITEM>::visitaggregate;

    // Over a master read from path (owned) or an outside master (not
    // owned; must be given). extra: the extra column's name, or null.
    ctlmngr(const char* path, const char* index, const char* codecol, const char* defformat,
            const char* desccol, const char* extracol) noexcept;
    ctlmngr(crecol::cmaster* master, const char* index, const char* codecol, const char* defformat,
            const char* desccol, const char* extracol) noexcept;
    virtual ~ctlmngr();
    ctlmngr(const ctlmngr&) = delete;
    ctlmngr& operator=(const ctlmngr&) = delete;

    int isloaded() const noexcept { return loaded_; }
    int getlevelcount() const noexcept { return levels_; }
    int gettotallength() const noexcept { return total_; }
    // Width of level i (0 past the widths).
    int getwidth(int i) const noexcept { return i >= 0 && i < klevels ? widths_[i] : 0; }

    // Finds the columns and the index (and the extra column in the extra
    // master) and opens the index; -1 when one is missing.
    int bindcolumns() noexcept;
    int unbindcolumns() noexcept;
    // Loads path into the second master and makes it the extra master; -1
    // for an empty path, else the load's answer.
    int setextramaster(const char* path) noexcept;

    // The code followed by zeros, cut to the total length (cut to size-1).
    char* padcode(char* buf, int size, const char* code) const noexcept;

    // For item and then every child of its parent (top level without one)
    // whose image is not in keep ("|"-joined, up to 20; empty: none kept):
    // the image becomes image in the tree and the list. 0, -1 without tree.
    int marksiblings(HTREEITEM item, ctreectrl* tree, clistctrl* list, int image, const char* keep);
    // Marks the items whose codes are pasted ("|" or ","-joined; "01*"
    // matches every code beginning with 01, ignoring case; others must
    // equal padded). 1200 codes or more: a message and nothing marked (-1).
    // 0 otherwise.
    int pastecodes(const char* text, ctreectrl* tree, clistctrl* list, int* state);
    int pastecodes(ctreectrl* tree, clistctrl* list, const char* text) {
        int state = 0;
        return pastecodes(text, tree, list, &state);
    }

    // The item whose padded code equals code (given padded), or null.
    virtual HTREEITEM findcode(const char* code, ctreectrl* tree);
    // Writes "tlvldtk1" and "trcode_lvl_format" into the buffers given.
    virtual int formatcolumns(char* index, int isize, char* column, int csize);
    // The value of the code's last non-zero segment; -1 when the first is 0.
    virtual int getlevel(const char* code);
    // The item's code from its and its ancestors' item data (each modulo
    // 1000, zero-padded to its level's width); pad: padded to the total
    // length; prefix: put in front. Cut to size-1; "" for a null item.
    virtual char* itemcode(char* buf, int size, HTREEITEM item, ctreectrl* tree, int pad, const char* prefix);
    // Number of ancestors; -1 for none.
    virtual int itemdepth(HTREEITEM item, ctreectrl* tree);
    // Leading non-zero segments under widths, less 1.
    virtual int countlevels(const char* code, const int* widths);
    // countlevels and getlevel of a code read as padded with zeros to len
    // characters, in one pass: each segment's leading digits read as a
    // number, the walk ending at the first that reads 0. The depth (-1 when
    // the first segment is 0) and the last non-zero segment's value in
    // *value (-1 then). A null code reads as all zeros.
    static int codelevels(const char* code, int len, const int* widths, int* value) noexcept;
    // The same for a code padded to len characters (every one of them
    // there, as padcode makes it), read without looking for its end: for
    // fills that pad each code before placing it.
    static int paddedlevels(const char* padded, int len, const int* widths, int* value) noexcept {
        return levels(padded, len, len, widths, value);
    }
    // Fills the tree from the master in index order; records whose code
    // has no depth are skipped (and logged once). -1 when the master is
    // not usable, the columns cannot be bound or there are no widths.
    virtual int filltree(ctreectrl* tree, int expandlevels);
    // Clears the list and adds a row per item of depth <= level, then
    // copies the tree's images.
    virtual int filllist(clistctrl* list, ctreectrl* tree, int level, const char* header, int exact);
    // Rows for every item without children in item's subtree (all: none).
    virtual int addleafrows(clistctrl* list, ctreectrl* tree, HTREEITEM item);
    // Rows of parent's children while parentdepth < level, recursing while
    // parentdepth + 1 < level; a header sets the one column's title.
    virtual int addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth, HTREEITEM parent,
                        const char* header, int exact);
    // Clears the list, adds every leaf and sets every row's image to 0.
    virtual int fillleaves(clistctrl* list, ctreectrl* tree);
    // Mark of a real item: 1 when force or its image is 0, else 0; on the
    // item or its whole subtree, mirrored in the list (even when vetoed).
    virtual int selectitem(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int subtree,
                           int force);
    // Marks every item of depth level in item's top-level subtree (all for
    // none), with force and the subtree flag.
    virtual int selectlevel(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int level,
                            int subtree);
    // In item's subtree marks the items of depth level and, with leaves,
    // the childless items above it.
    virtual int selectlevelin(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int level,
                              int leaves);
    // Marks every childless item of item's subtree; state 1.
    virtual int selectleaves(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state);
    // Every item of image 1 gets 0; state 0.
    virtual int clearselection(ctreectrl* tree, clistctrl* list, int* state);
    // Walks the tree with the callbacks (which fill items, whole and last),
    // then joins the codes of items[0..last] (below capacity and maximum)
    // with "|", "*" after whole ones, into work (cut to worksize-1).
    virtual char* selectedcodes(char* work, int worksize, ctreectrl* tree, visittest test, void* tdata,
                                visitaggregate aggregate, void* adata, int* last, HTREEITEM* items,
                                int capacity, const int* whole, int maximum, int pad, const char* prefix);
    // The same, copied into result.
    char* selectedcodes(char* result, int rsize, char* work, int worksize, ctreectrl* tree, visittest test,
                        void* tdata, visitaggregate aggregate, void* adata, int* last, HTREEITEM* items,
                        int capacity, const int* whole, int maximum, int pad, const char* prefix);

    // Other names the dialogs use.
    char* getcode(char* b, int s, HTREEITEM i, ctreectrl* t, int pad, const char* prefix) {
        return itemcode(b, s, i, t, pad, prefix);
    }
    int getdepth(HTREEITEM i, ctreectrl* t) { return itemdepth(i, t); }
    int markitem(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int sub, int f) {
        return selectitem(t, l, i, s, sub, f);
    }
    int toggleitem(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int sub, int f) {
        return selectitem(t, l, i, s, sub, f);
    }
    int marklevel(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int sub) {
        return selectlevel(t, l, i, s, lv, sub);
    }
    int markdepth(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int sub) {
        return selectlevel(t, l, i, s, lv, sub);
    }
    int selectlevelall(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int sub) {
        return selectlevel(t, l, i, s, lv, sub);
    }
    int marksublevel(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int lf) {
        return selectlevelin(t, l, i, s, lv, lf);
    }
    int markdepthunder(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int lf) {
        return selectlevelin(t, l, i, s, lv, lf);
    }
    int selectrellevel(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s, int lv, int lf) {
        return selectlevelin(t, l, i, s, lv, lf);
    }
    int markleaves(ctreectrl* t, clistctrl* l, HTREEITEM i, int* s) { return selectleaves(t, l, i, s); }
    int clearmarks(ctreectrl* t, clistctrl* l, int* s) { return clearselection(t, l, s); }
    int unmarkall(ctreectrl* t, clistctrl* l, int* s) { return clearselection(t, l, s); }
    int unselectall(ctreectrl* t, clistctrl* l, int* s) { return clearselection(t, l, s); }
    int addlistrows(clistctrl* l, ctreectrl* t, int lv, int pd, HTREEITEM p, const char* h, int e) {
        return addrows(l, t, lv, pd, p, h, e);
    }
    template <class... A>
    char* getcodelist(A... a) {
        return selectedcodes(a...);
    }
    template <class... A>
    char* selcodes(A... a) {
        return selectedcodes(a...);
    }
    template <class... A>
    char* getcodes(A... a) {
        return selectedcodes(a...);
    }

protected:
    crecol::cmaster* master_;
    crecol::cmaster own_;
    crecol::cmaster* extra_;
    crecol::cmaster second_;

private:
    // codelevels over a code of which the first have characters are there
    // (the rest read as '0').
    static int levels(const char* code, int have, int len, const int* widths, int* value) noexcept {
        *value = -1;
        int depth = -1;
        for (int i = 0, off = 0; i < klevels && widths[i] > 0; off += widths[i], ++i) {
            int v = 0;
            const int end = off + widths[i] < len ? off + widths[i] : len;
            for (int k = off; k < end; ++k) {
                const unsigned d =
                    (k < have ? static_cast<unsigned char>(code[k]) : '0') - static_cast<unsigned>('0');
                if (d > 9) break;
                v = v * 10 + static_cast<int>(d);
            }
            if (v == 0) break;
            *value = v;
            ++depth;
        }
        return depth;
    }
    void setup(const char* index, const char* codecol, const char* defformat, const char* desccol,
               const char* extracol) noexcept;
    void parseformat(const char* defformat) noexcept;
    // One list row for a tree item.
    int addrowfor(clistctrl* list, ctreectrl* tree, HTREEITEM item);
    // Sets the item's mark in the tree and mirrors it in the list.
    void setmark(ctreectrl* tree, clistctrl* list, HTREEITEM item, int image);

    int ndx_ = -1, codecol_ = -1, desccol_ = -1, extracol_ = -1;
    char ndxname_[knamesize] = {};
    char codename_[knamesize] = {};
    char descname_[knamesize] = {};
    char extraname_[knamesize] = {};
    int levels_ = 0;
    int widths_[klevels] = {};
    int total_ = 0;
    int loaded_ = 0;
};

// Selects and answers the next item whose text contains text (whole 0) or
// matches it as a wildcard pattern (whole 1), ignoring case, after the
// selection (after the first top-level item without one), wrapping and
// testing the start last. Null when none matches or text is blank.
HTREEITEM searchtree(ctreectrl* tree, const char* text, int whole);
// Selects, focuses, shows and answers the next row whose column text
// contains text (prefix 0, after the first selected or focused row,
// wrapping) or begins with it (prefix 1, from the top), ignoring case; -1
// when none, for a blank text or a column beyond the list's.
int searchlist(clistctrl* list, const char* text, int column, int prefix);
// Collapses every item, depth-first.
int collapsetree(ctreectrl* tree);
