#pragma once
// The tree view's bulk access (ours, no Windows call or message):
// - the bulk read: every item in depth-first order (pre-order: an item,
//   then its children's subtrees), each read as TVM_GETITEM would read it,
//   in one call. For a walk over a whole tree that would otherwise ask for
//   the first child, the next sibling and the item itself once per item;
// - the direct insertion: an item put in as the tree's own procedure puts
//   it for TVM_INSERTITEM, past the window object's WindowProc and message
//   map, for fills of a whole tree by a control that keeps its own books;
// - the append run: many items appended in a row, the tree looked up once
//   and repainted once, for fills that make thousands of items.
#include <cstddef>

#include "mfc/wnd/treectrl.h"

namespace mx {
class tree_widget;
struct tree_node;
}  // namespace mx

// Called once per item with the item read into `item` (hItem set to it;
// the text cut to cchTextMax-1 bytes as TVM_GETITEM cuts it); false stops
// the walk.
typedef bool (*TVREADITEMPROC)(void* context, const TVITEMA& item);

// Reads every item of the tree with the mask, text buffer and its size of
// `item`, depth-first, and passes each to proc. The items read, or -1 when
// the tree has no window. The tree must not change while the walk runs.
int TreeReadItems(const CTreeCtrl& tree, TVITEMA& item, TVREADITEMPROC proc, void* context);

// Inserts as the tree's own procedure does for TVM_INSERTITEM with ins:
// the new item, or null (no tree window, unknown parent).
HTREEITEM TreeInsertItem(CTreeCtrl& tree, const TVINSERTSTRUCTA& ins);

// A run of appends to one tree. Each item goes in as TreeInsertItem with
// TVI_LAST and the mask TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE |
// TVIF_SELECTEDIMAGE would put it (no message, no notification); the tree
// is repainted once, when the run ends. Nothing may delete the tree's items
// or destroy its window while the run lasts.
class CTreeAppendRun {
public:
    explicit CTreeAppendRun(CTreeCtrl& tree) noexcept;
    ~CTreeAppendRun();
    CTreeAppendRun(const CTreeAppendRun&) = delete;
    CTreeAppendRun& operator=(const CTreeAppendRun&) = delete;

    // The item with the first len bytes of text (null: ""), as the last
    // child of parent (null or TVI_ROOT: a top item). The new item, or null
    // (no tree window, unknown parent).
    HTREEITEM Append(HTREEITEM parent, LPCSTR text, std::size_t len, int image, int selimage, LPARAM data);

private:
    mx::tree_widget* tree_;
    HTREEITEM lastparent_ = nullptr;  // the parent asked for last and its item
    mx::tree_node* lastnode_ = nullptr;
    bool any_ = false;  // an item went in: repaint at the end
};
