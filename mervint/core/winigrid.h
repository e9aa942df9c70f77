#pragma once
// winigrid (settings items in the settings dialog's grid): for each item type
// the behaviour of its value cell, registered while static objects are made
// under the type's event word (cwinihandler, settings/cwini.h), so every
// item reaches it through its onevent.
//
// The dialog sends the grid events with its grid window, the row and the
// column (row 0 is the header row, column 0 the names, column 1 the
// values): "init" shows the value with the type's cell kind, "pdialog"
// (double click) opens the type's picker, "lbuttonclick" (click),
// "postlbuttonclick" (the user changed the cell), "validate" checks the
// cell's text (0 refuses it after the type's message box) and "assign"
// takes the cell's text into the item. Cells that are read-only for the
// user are written with the grid's read-only lock released around each
// write. Pickers that belong to other subsystems are reached through the
// core's services (core/svc/svcserver.h, core/svc/svcpicker.h); messages
// appear in plain message boxes with an OK button.
#include "grid/view/gxwnd.h"
#include "settings/cwini.h"

// Sends a grid event to an item: its onevent with the grid, row and column.
// 1 when the event is known and succeeded, 0 otherwise.
int winigridevent(cwini* item, const char* event, CGXGridWnd* grid, ROWCOL row, ROWCOL col) noexcept;
