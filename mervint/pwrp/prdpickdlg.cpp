// prdpickdlg: the handling the product picker's dialogs share.
#include "pwrp/prdpickdlg.h"

#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"

namespace pwrp {

// Connects a dialog to its product picker: controls are attached, the picker is described to the
// selection menus, and commands, keys and column clicks become picker calls. Binding comes first,
// since the other functions work on the attached controls. It skips ids the dialog lacks and
// controls already attached, so it can run at every data exchange.
void bindpicker(cqdialog& dlg, CDataExchange* dx, cprdpicker& picker, int treeid, int listid, int selid) {
    if (dlg.hasctl(treeid) && !picker.tree.GetSafeHwnd()) DDX_Control(dx, treeid, picker.tree);
    if (dlg.hasctl(listid) && !picker.list.GetSafeHwnd()) DDX_Control(dx, listid, picker.list);
    if (dlg.hasctl(selid) && !picker.selected.GetSafeHwnd()) DDX_Control(dx, selid, picker.selected);
}

int unselectcommand(cprdpicker& picker, WPARAM wp, LPARAM lp, int button, UINT cmd) {
    const UINT id = LOWORD(wp);
    // A menu or accelerator command has a zero lp, so a control that happens to share cmd's id is
    // not mistaken for it.
    if ((id == static_cast<UINT>(button) && HIWORD(wp) == BN_CLICKED) || (lp == 0 && id == cmd)) {
        picker.unselectall();
        return 1;
    }
    return 0;
}

// State and level are copied as they are now; later changes in the picker need another call. The
// menus keep pointers into the picker, which must outlive their use.
void describepicker(cselmenu& menus, cprdpicker& picker) {
    cselmenu::tree t;
    t.ctl = &picker.tree;
    t.mngr = picker.manager();
    t.listview = &picker.list;
    t.sellist = &picker.selected;
    t.caption = "Selected Products/Services:";
    t.state = picker.segstate();
    t.level = picker.expandlevel();
    menus.settree(0, t);
}

// The number is passed as the user reads it, without the subtraction treecommand makes.
int pickercommand(cprdpicker& picker, const cselmenu::command& c) {
    switch (c.what) {
    case cselmenu::kind::selectlevel: picker.selectlevel(c.n, 0); return 1;
    case cselmenu::kind::levelorlast: picker.selectlevel(c.n, 1); return 1;
    case cselmenu::kind::last: picker.selectlast(); return 1;
    case cselmenu::kind::siblings: picker.selectsiblings(); return 1;
    case cselmenu::kind::expand: picker.expandlevel(c.n); return 1;
    case cselmenu::kind::collapse: picker.collapseall(); return 1;
    case cselmenu::kind::unselect: picker.unselectall(); return 1;
    case cselmenu::kind::alllevels:
    case cselmenu::kind::none: break;
    }
    return 0;
}

int unmarkcurrent(cprdpicker& picker) {
    // Only the first selected row is unmarked.
    const int row = picker.selected.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? picker.unmarkrow(row) : -1;
}

bool followskey(WORD key) noexcept {
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
           key == VK_END || key == VK_SPACE || (key >= 'A' && key <= 'Z');
}

void treekey(cprdpicker& picker, WORD key) {
    if (key != VK_SPACE) return;
    // The high bit means Ctrl is down; the low bit is only its toggle state.
    picker.markselected((::GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0);
}

void sortcolumn(cqdialog& dlg, clistctrl& list, int& direction, int column) {
    if (!list.GetSafeHwnd() || column < 0) return;
    CWaitCursor wait;
    // Flipped before sorting: a direction of 0 sorts with 1 first, then 0.
    direction = direction ? 0 : 1;
    dlg.setlistsel(&list, column, direction);
    list.sortbycolumn(column, direction, 0, -1);
}

}  // namespace pwrp
