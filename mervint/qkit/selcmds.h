#pragma once
// selcmds (selection menu commands): the context menus of the code trees
// and their list views (168 on a tree away from any item, 169 over an
// item, 223 on a list view; 414 and 415 for ten-level trees) and what
// each of their commands stands for, read from the shared selection
// menus' table. The pickers of the query families show the menus and
// carry the commands out on their own tree.
//
// Also the small helpers the pickers share: drawing held off while marks
// change, and the tree item that a list row's item data names. Nothing is
// reported to the user; unknown ids decode to selcmds::kind::none.
#include <cstdint>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"
#include "pwrp/cselmenu.h"

namespace selcmds {

enum : UINT {
    kmenulevels = 168,  // a tree, no item under the click
    kmenuitem = 169,    // a tree, an item under the click
    kmenuview = 223,    // a list view standing in for a tree
    kmenutree10 = 414,  // a ten-level tree (products), greyed "Select Level" off an item
    kmenuview10 = 415,  // a list view standing in for a ten-level tree
};
enum : UINT { kexpandfirst = ID_SEL_EXPAND1, kexpandlast = ID_SEL_EXPAND6 };

// The commands' meanings and their one table are the shared selection
// menus' (pwrp/cselmenu.h).
using kind = cselmenu::kind;
using command = cselmenu::command;

// The command of a menu id.
inline command decode(UINT id) noexcept { return cselmenu::decode(id); }

// Holds a window's drawing off for its lifetime (nothing for a null or
// windowless one).
class holddraw {
public:
    explicit holddraw(CWnd* w) noexcept : w_(w && w->GetSafeHwnd() ? w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~holddraw() {
        if (w_ && w_->GetSafeHwnd()) {
            w_->SetRedraw(TRUE);
            w_->Invalidate(TRUE);
        }
    }
    holddraw(const holddraw&) = delete;
    holddraw& operator=(const holddraw&) = delete;

private:
    CWnd* w_;
};

// The tree's context menu at the screen point: 169 over an item (which
// becomes the selected one), 168 elsewhere, with "Expand Upto Levels"
// entry `level` (0-based) checked; its commands go to owner. With
// alllevels, "Select &All Levels" (greyed in the resource) works over an
// item. Nothing for a tree without items.
void treepopup(CTreeCtrl& tree, CWnd* owner, CPoint screen, int level, bool alllevels);

// A tree item's row in the list of ticked items follows its image: image
// 0 deletes the row, image 1 adds one (with the list image rowimage) unless
// the item is ticked already. The tree callbacks' maychangeimage.
void followtick(ctreectrl& tree, clistctrl& ticked, HTREEITEM item, const char* text, int image,
                int rowimage);

// A tree item carried as a list row's 32-bit item data, and back.
inline HTREEITEM toitem(std::int32_t data) noexcept {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}
inline std::int32_t todata(HTREEITEM item) noexcept {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(item));
}

}  // namespace selcmds
