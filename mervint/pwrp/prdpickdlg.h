#pragma once
// prdpickdlg (product picker dialogs): the handling the query dialogs
// over the product classification picker (cprdpicker) share: its tree
// controls bound, its tree menus told the picker's controls, the tree
// commands and Unselect All run on it, the selected list's keys and double
// click, Space on the tree and a column sort with its header mark. Each dialog keeps its own ids, its menus'
// variant and what it does beyond these (Select All Levels, Delete on the
// selected list). The picker and the menus stay the dialog's; nothing is
// kept here. UI thread only; nothing throws.
#include "pwrp/cselmenu.h"
#include "pwrp/prdpicker.h"
#include "query/cqdialog.h"

namespace pwrp {

// The picker's tree, list view and selected list bound (DDX) to the
// dialog's ids, each once and only when dlg has that control.
void bindpicker(cqdialog& dlg, CDataExchange* dx, cprdpicker& picker, int treeid, int listid, int selid);

// Unselect All as a click of button or as the menu command cmd (lp 0):
// every mark cleared and 1; any other command 0.
int unselectcommand(cprdpicker& picker, WPARAM wp, LPARAM lp, int button, UINT cmd);

// Tree 0 of menus told the picker's tree, manager, list view and selected
// list, the caption "Selected Products/Services:", the picker's mark state
// and expand level. The menus' variant is left as the dialog set it.
void describepicker(cselmenu& menus, cprdpicker& picker);

// A decoded tree command run on the picker: Select Level n, "n or Last",
// Last, Select All Siblings, Expand Upto Levels, Collapse All and Unselect
// All answer 1 (done, or nothing to do); Select All Levels and none
// answer 0 and are the dialog's.
int pickercommand(cprdpicker& picker, const cselmenu::command& c);

// The selected list's first selected row unmarked (its double click); -1
// without one. The list's window is not checked.
int unmarkcurrent(cprdpicker& picker);

// A key on the selected list that moves its selection, after which the
// tree follows: the arrows up and down, Page Up, Page Down, Home, End,
// Space and A-Z. Delete and the rest answer false.
bool followskey(WORD key) noexcept;

// A key on the tree: Space toggles the selected item's mark, with its
// branch when Ctrl is held; another key does nothing.
void treekey(cprdpicker& picker, WORD key);

// A column click on list: direction toggled (from 0 the first click sorts
// ascending), dlg's header mark on the column, the rows sorted. Nothing
// for a list without window or a negative column.
void sortcolumn(cqdialog& dlg, clistctrl& list, int& direction, int column);

}  // namespace pwrp
