/*
 * Inserts items along the last branch of a tree window and expands, collapses or toggles branches
 * down to a depth. tvexpandact, tvexpand, tvexpandx and tvcollapse choose the action and start
 * tvexpandto at level 0, which then recurses through the children. tvshowpath uses both
 * directions: it opens an item with its ancestors and collapses the rows beside them.
 */
#include "textutil/treeview.h"

// Each level moves to the last item of the current row. With roots A and B, and C and D under B,
// depth 2 inserts under D; if B had no children, the item would go under B.
HTREEITEM tvinsertdeep(HWND w, int depth, UINT mask, HTREEITEM item, UINT state, UINT statemask,
                       const char* text, int textsize, int image, int selimage, int children,
                       LPARAM data) noexcept {
    HTREEITEM parent = nullptr;
    for (int level = 0; level < depth; ++level) {
        HTREEITEM c = tvchild(w, parent);
        if (!c) break;
        while (HTREEITEM n = tvnext(w, c)) c = n;
        parent = c;
    }
    return tvinsert(w, parent, TVI_LAST, mask, item, state, statemask, text, textsize, image, selimage,
                    children, data);
}

int tvexpandto(HWND w, HTREEITEM item, int depth, UINT action, int level) noexcept {
    if (!item) return -1;
    tu::treeaccess t(w);
    if (!t) return -1;
    // A negative depth means no limit; depth 0 changes nothing.
    if (depth >= 0 && level >= depth) return 0;
    if (!t->expand(item, action)) return -1;
    if (depth >= 0 && level + 1 >= depth) return 0;  // the children lie at the depth
    for (HTREEITEM c = tvchild(w, item); c; c = tvnext(w, c)) {
        int r = tvexpandto(w, c, depth, action, level + 1);
        if (r != 0) return r;
    }
    return 0;
}

int tvexpandact(HWND w, HTREEITEM item, int depth, UINT action) noexcept {
    return tvexpandto(w, item, depth, action, 0);
}

int tvexpand(HWND w, HTREEITEM item, int depth, UINT setflags, UINT clearflags) noexcept {
    // The cleared flags are removed last, so they can alter the action itself: TVE_TOGGLE is 3,
    // and clearing TVE_COLLAPSE (1) leaves TVE_EXPAND (2).
    return tvexpandto(w, item, depth, (setflags | TVE_TOGGLE) & ~clearflags, 0);
}

int tvexpandx(HWND w, HTREEITEM item, int depth, UINT setflags, UINT clearflags) noexcept {
    return tvexpandto(w, item, depth, (setflags | TVE_EXPAND) & ~clearflags, 0);
}

int tvcollapse(HWND w, HTREEITEM item, int depth, UINT setflags, UINT clearflags) noexcept {
    return tvexpandto(w, item, depth, (setflags | TVE_COLLAPSE) & ~clearflags, 0);
}

namespace {

// Collapses, to the depth, every item of the row that starts at first,
// except keep.
void collapse_row(HWND w, HTREEITEM first, HTREEITEM keep, int depth) noexcept {
    for (HTREEITEM s = first; s; s = tvnext(w, s))
        if (s != keep) tvexpandto(w, s, depth, TVE_COLLAPSE, 0);
}

}  // namespace

int tvshowpath(HWND w, HTREEITEM item, int depth) noexcept {
    if (!item) {
        collapse_row(w, tvroot(w), nullptr, depth);
        return 0;
    }
    tvexpandto(w, item, 1, TVE_EXPAND, 0);
    collapse_row(w, tvchild(w, item), nullptr, depth);
    for (HTREEITEM p = item; p; p = tvparent(w, p)) {
        tvexpandto(w, p, 1, TVE_EXPAND, 0);
        // For a root item tvparent gives null, and tvchild of null is the first root, so the top
        // row is collapsed around the path too.
        collapse_row(w, tvchild(w, tvparent(w, p)), p, depth);
    }
    return 0;
}
