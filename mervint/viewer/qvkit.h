#pragma once
// qvkit (report viewer kit): small helpers the viewer's dialogs and the
// report windows' chart container share: fixed-size field splitting and
// control placement in a dialog's client coordinates.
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

}  // namespace qv
