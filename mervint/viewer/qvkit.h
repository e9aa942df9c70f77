#pragma once
// qvkit (report viewer kit): small helpers the viewer's dialogs and the
// report windows' chart container share: fixed-size field splitting,
// control placement in a dialog's client coordinates, and reading a cell's
// text as a number for a workbook.
#include "mfc/wnd/afxwin.h"

namespace qv {

// Splits text at sep into at most n fields of 200 bytes (each cut at 199
// characters); the count.
int splitfields(const char* text, char sep, char (*fields)[200], int n);
// The control's rectangle in dlg's client coordinates; empty when dlg has
// no such control.
CRect rectof(const CWnd* dlg, int id);
// Moves the control (a negative size taken as 0) and repaints it; nothing
// when dlg has no such control.
void place(CWnd* dlg, int id, int x, int y, int cx, int cy);
// True when the whole text (blanks around it allowed) is a decimal number
// as a report shows one: an optional sign, digits with optional commas
// between them ("1,23,456.50"), an optional fraction; *value takes it.
// False for anything else ("", "-", "1.2.3", "12%", "Mar 2024", "1e5").
bool reportnumber(const char* text, double* value);

}  // namespace qv
