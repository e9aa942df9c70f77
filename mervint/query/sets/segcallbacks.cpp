// segcallbacks: the segment dialog's tree and list callbacks and its
// selected-code walk.
#include "query/sets/segcallbacks.h"

#include <cstdint>
#include <cstdio>

namespace {

// Turns presses on check images into marks on the classification tree, and image changes into rows
// of the selected list. Both press handlers end in the manager's markitem, and maychangeimage then
// keeps the rows in step. The item's handle, stored as row data, ties a list row to its tree item
// in both directions. segcodes later walks the tree with the two adapters below.
clistctrl::data_t dataof(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}
HTREEITEM itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}

// segcodes passes the owner as a csegowner pointer turned into void*, so the cast must go back to
// exactly that type.
int testfn(void* owner, HTREEITEM item) { return segischecked(*static_cast<csegowner*>(owner), item); }
int recordfn(void* owner, int first, int next, HTREEITEM item, int flag, int a, int b) {
    return segrecordcode(*static_cast<csegowner*>(owner), first, next, item, flag, a, b);
}

}  // namespace

csegowner::~csegowner() = default;
csegtcb::~csegtcb() = default;
cseglcb::~cseglcb() = default;

int csegtcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int, int) {
    if (!onicon) return 0;
    ctreectrl& tree = owner->segtree();
    owner->segmanager()->markitem(&tree, &owner->seglist(), item, &owner->segstate(), modifier == 1 ? 1 : 0,
                                  0);
    owner->updateselheader();
    tree.Invalidate();
    return 0;
}

int csegtcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    // Images other than 0 and 1 leave the selected list alone.
    if (image == 0) {
        owner->segselected().deletebydata(dataof(item));
    } else if (image == 1) {
        int current = 0;
        // Relies on the tree still holding the old image during this call; setting 1 over 1 would
        // otherwise add a second row for the item.
        if (owner->segtree().getimage(&current, item) == 0 && current == 1) return 0;
        // The row is formed in 2000 characters: a longer text is cut.
        char row[2000];
        std::snprintf(row, sizeof row, "|~|%ld||%s", static_cast<long>(dataof(item)), text ? text : "");
        owner->segselected().addrow(row, 0, -1, -1);
    }
    return 0;
}

int cseglcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage, int modifier,
                           int, int) {
    if (!onimage || row < 0) return 0;
    clistctrl& selected = owner->segselected();
    // One press with Ctrl can change many rows, so drawing is held until markitem is done. A
    // return added in between would leave the list frozen.
    selected.SetRedraw(FALSE);
    owner->segmanager()->markitem(&owner->segtree(), &owner->seglist(), itemof(data), &owner->segstate(),
                                  modifier == 1 ? 1 : 0, 0);
    selected.SetRedraw(TRUE);
    owner->updateselheader();
    owner->seglist().Invalidate();
    return 0;
}

int segischecked(csegowner& owner, HTREEITEM item) {
    int image = 0;
    // An image that can't be read counts as unchecked, while 2 counts as checked just like 1.
    return owner.segtree().getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}

int segrecordcode(csegowner& owner, int start, int end, HTREEITEM item, int checked, int counta, int countb) {
    return owner.segwalk().record(start, end, item, checked, counta, countb);
}

char* segcodes(csegowner& owner, char* work, int worksize) {
    if (!owner.segmanager()) {
        // Without a manager there is nothing to walk; the reset keeps records of an earlier walk
        // from being taken for the current choice.
        owner.segwalk().reset();
        if (work && worksize > 0) work[0] = 0;
        return work;
    }
    return owner.segwalk().codes(work, worksize, *owner.segmanager(), owner.segtree(), testfn, &owner,
                                 recordfn, &owner);
}
