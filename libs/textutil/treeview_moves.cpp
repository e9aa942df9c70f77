/*
 * Steps through a tree window by parent, child and sibling, and builds pre-order walks, level
 * counts and data paths from those steps. The single steps go through next_of, which makes a new
 * treeaccess for the query. Null is both the answer when a step leads nowhere and the starting
 * position for tvchild and the two in-order walks.
 */
#include "textutil/treeview.h"

using tu::treeaccess;

namespace {

HTREEITEM next_of(HWND w, HTREEITEM item, UINT relation) noexcept {
    treeaccess t(w);
    return t ? t->nextitem(item, relation) : nullptr;
}

}  // namespace

HTREEITEM tvroot(HWND w) noexcept { return next_of(w, nullptr, TVGN_ROOT); }

HTREEITEM tvparent(HWND w, HTREEITEM item) noexcept { return item ? next_of(w, item, TVGN_PARENT) : nullptr; }

HTREEITEM tvchild(HWND w, HTREEITEM item) noexcept {
    return item ? next_of(w, item, TVGN_CHILD) : next_of(w, nullptr, TVGN_ROOT);
}

HTREEITEM tvprev(HWND w, HTREEITEM item) noexcept { return item ? next_of(w, item, TVGN_PREVIOUS) : nullptr; }

HTREEITEM tvnext(HWND w, HTREEITEM item) noexcept { return item ? next_of(w, item, TVGN_NEXT) : nullptr; }

HTREEITEM tvnextinorder(HWND w, HTREEITEM item) noexcept {
    if (!item) return tvroot(w);
    if (HTREEITEM c = tvchild(w, item)) return c;
    // Without children, climb until the item or an ancestor has a next sibling. With roots A and
    // D, B under A and C under B, the step from C passes B and finds D beside A.
    for (HTREEITEM p = item; p; p = tvparent(w, p))
        if (HTREEITEM n = tvnext(w, p)) return n;
    return nullptr;
}

namespace {

// The last item of the subtree below (and including) the item.
HTREEITEM deepest_last(HWND w, HTREEITEM item) noexcept {
    for (;;) {
        HTREEITEM c = tvchild(w, item);
        if (!c) return item;
        while (HTREEITEM n = tvnext(w, c)) c = n;
        item = c;
    }
}

}  // namespace

HTREEITEM tvprevinorder(HWND w, HTREEITEM item) noexcept {
    if (!item) {
        HTREEITEM r = tvroot(w);
        if (!r) return nullptr;
        while (HTREEITEM n = tvnext(w, r)) r = n;
        return deepest_last(w, r);
    }
    // The whole subtree of the previous sibling comes before this item, so its deepest last item
    // is the predecessor; the parent is the predecessor only of the first item in a row.
    if (HTREEITEM p = tvprev(w, item)) return deepest_last(w, p);
    return tvparent(w, item);
}

int tvlevel(HWND w, HTREEITEM item) noexcept {
    if (!item) return -1;
    int n = 0;
    for (HTREEITEM p = tvparent(w, item); p; p = tvparent(w, p)) ++n;
    return n;
}

// The caller's array gets at most cap entries; the count tells the caller
// how many there were, so a short array is never overrun.
int tvdatapath(HWND w, HTREEITEM item, LPARAM* out, int cap, int* count) noexcept {
    int n = item ? tvlevel(w, item) + 1 : 0;
    if (!out) cap = 0;
    int i = n - 1;
    // Fills from the item back to the root, so out[0] is the root's data. With level 2 and cap 2,
    // n is 3: index 2 is skipped, 1 and 0 are written, and the count is still 3.
    for (HTREEITEM p = item; p && i >= 0; p = tvparent(w, p), --i)
        if (i < cap) out[i] = tvgetdata(w, p);
    if (count) *count = n;
    return n;
}
