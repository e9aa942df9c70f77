// selcmds: the selection menus shown on a tree and a ticked list following its tree.
#include "qkit/selcmds.h"

#include <cstdio>

namespace selcmds {

void treepopup(CTreeCtrl& tree, CWnd* owner, CPoint screen, int level, bool alllevels) {
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return;
    CPoint pt = screen;
    // The hit test needs client coordinates, while TrackPopupMenu below takes the original screen
    // point.
    tree.ScreenToClient(&pt);
    HTREEITEM hit = tree.HitTest(pt);
    if (hit) tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(hit ? kmenuitem : kmenulevels)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    if (hit && alllevels) popup->EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED);
    // level is an offset from the first expand command and is not range-checked: 0 marks
    // kexpandfirst, 2 marks the third entry.
    popup->CheckMenuItem(kexpandfirst + static_cast<UINT>(level), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
}

void followtick(ctreectrl& tree, clistctrl& ticked, HTREEITEM item, const char* text, int image,
                int rowimage) {
    const std::int32_t data = todata(item);
    if (image == 0) {
        ticked.deletebydata(data);
    } else if (image == 1) {
        // The item's present image decides whether a row is added, so this must run before the
        // tree changes it; afterwards the item would already read as 1 and get no row.
        int current = 0;
        tree.getimage(&current, item);
        if (current != 1) {
            char row[ctreectrl::ktextsize + 64];
            std::snprintf(row, sizeof row, "|~|%ld||%s", static_cast<long>(data), text ? text : "");
            ticked.addrow(row, 0, 0, rowimage);
        }
    }
}

}  // namespace selcmds
