/*
 * Presents a Windows tree-view control as a tree store, by forwarding each link query to a
 * tree-view helper with w_ and using the null handle as none.
 */
#include "textutil/udlr.h"

#include "textutil/treeview.h"

cudlrwtv::~cudlrwtv() = default;

HTREEITEM cudlrwtv::none() const noexcept { return nullptr; }
int cudlrwtv::isnone(HTREEITEM item) const noexcept { return item == nullptr ? 1 : 0; }
HTREEITEM cudlrwtv::first() const noexcept { return tvroot(w_); }
HTREEITEM cudlrwtv::upof(HTREEITEM item) const noexcept { return tvparent(w_, item); }
HTREEITEM cudlrwtv::downof(HTREEITEM item) const noexcept { return tvchild(w_, item); }
HTREEITEM cudlrwtv::leftof(HTREEITEM item) const noexcept { return tvprev(w_, item); }
HTREEITEM cudlrwtv::rightof(HTREEITEM item) const noexcept { return tvnext(w_, item); }
char* cudlrwtv::printnone(char* buf, int size) const noexcept { return hexdash(buf, size, 0ULL); }
// Goes straight to hexdash, so fmtprint has no effect on how these items print.
char* cudlrwtv::printitem(char* buf, int size, HTREEITEM item) const noexcept {
    return hexdash(buf, size, item);
}
