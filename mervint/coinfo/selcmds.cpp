// selcmds: the table of the selection menus' commands.
#include "coinfo/selcmds.h"

#include <cstdio>

namespace selcmds {

namespace {

// Every command id of menus 168, 169, 223, 414 and 415 with its meaning.
constexpr struct {
    UINT id;
    kind what;
    int n;
} kcommands[] = {
    {32878, kind::selectlevel, 2}, {32881, kind::selectlevel, 3}, {32883, kind::selectlevel, 4},
    {32884, kind::selectlevel, 5}, {32885, kind::selectlevel, 6}, {33051, kind::last, 0},
    {33042, kind::levelorlast, 2}, {33044, kind::levelorlast, 3}, {33046, kind::levelorlast, 4},
    {33040, kind::levelorlast, 5}, {33048, kind::levelorlast, 6}, {32887, kind::alllevels, 1},
    {32889, kind::alllevels, 2},   {32890, kind::alllevels, 3},   {32892, kind::alllevels, 4},
    {32894, kind::alllevels, 5},   {32896, kind::alllevels, 6},   {32983, kind::expand, 1},
    {32984, kind::expand, 2},      {32985, kind::expand, 3},      {32986, kind::expand, 4},
    {32987, kind::expand, 5},      {32988, kind::expand, 6},      {32966, kind::collapse, 0},
    {32991, kind::unselect, 0},    {32899, kind::siblings, 0},
    // The ten-level menus 414 and 415 add levels 7 to 10.
    {33215, kind::selectlevel, 7}, {33216, kind::selectlevel, 8}, {33217, kind::selectlevel, 9},
    {33218, kind::selectlevel, 10}, {33219, kind::levelorlast, 7}, {33220, kind::levelorlast, 8},
    {33221, kind::levelorlast, 9}, {33222, kind::levelorlast, 10}, {33207, kind::alllevels, 7},
    {33208, kind::alllevels, 8},   {33209, kind::alllevels, 9},   {33210, kind::alllevels, 10},
    {33211, kind::expand, 7},      {33212, kind::expand, 8},      {33213, kind::expand, 9},
    {33214, kind::expand, 10},
};

}  // namespace

command decode(UINT id) noexcept {
    // Ids are compared one by one, so the table needs no order: 33044 gives levelorlast with 3. An
    // unknown id gives an empty command.
    for (const auto& c : kcommands)
        if (c.id == id) return {c.what, c.n};
    return {};
}

void treepopup(CTreeCtrl& tree, CWnd* owner, CPoint screen, int level, bool alllevels) {
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return;
    CPoint pt = screen;
    tree.ScreenToClient(&pt);
    HTREEITEM hit = tree.HitTest(pt);
    // A right click does not itself select in a tree control, so the item hit is selected first
    // and the menu's commands find it as the selection.
    if (hit) tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(hit ? kmenuitem : kmenulevels)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Positions count from 0, so this enables the third entry, and only for a click on an item.
    if (hit && alllevels) popup->EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED);
    // Level is added to the first id, so the menu's ids must run on without gaps. A sum that the
    // menu lacks changes nothing.
    popup->CheckMenuItem(kexpandfirst + static_cast<UINT>(level), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
}

void followtick(ctreectrl& tree, clistctrl& ticked, HTREEITEM item, const char* text, int image, int rowimage) {
    // The item's data value is the link between the two controls: the row is added with it and
    // later deleted by it.
    const std::int32_t data = todata(item);
    if (image == 0) {
        ticked.deletebydata(data);
    } else if (image == 1) {
        int current = 0;
        tree.getimage(&current, item);
        // An item already ticked in the tree has its row, so no second one is added. The call must
        // therefore come before the tree takes the new image; afterwards it would find 1 and add
        // nothing.
        if (current != 1) {
            char row[ctreectrl::ktextsize + 64];
            std::snprintf(row, sizeof row, "|~|%ld||%s", static_cast<long>(data), text ? text : "");
            ticked.addrow(row, 0, 0, rowimage);
        }
    }
}

}  // namespace selcmds
