// Cell controls: taking up the cell a control is set up for.
#include "grid/view/gxcontrol.h"
#include "grid/view/gxwnd.h"

void CGXControl::Init(ROWCOL row, ROWCOL col) {
    init_row_ = row;
    init_col_ = col;
}

void CGXWndWrapper::Init(ROWCOL row, ROWCOL col) {
    CGXControl::Init(row, col);
    CWnd* wnd = GetWnd();
    if (!wnd || !wnd->m_hWnd || !Grid()) return;
    RECT r{0, 0, 0, 0};
    // Cells of the frozen part and the scrolled part alike: a rectangle
    // only for a cell that shows (the next paint widens it to a covered
    // block).
    if (!Grid()->GetCellRect(row, col, &r) || r.right <= r.left || r.bottom <= r.top) {
        if (wnd->IsWindowVisible()) wnd->ShowWindow(SW_HIDE);
        return;
    }
    wnd->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    if (!wnd->IsWindowVisible()) wnd->ShowWindow(SW_SHOW);
}
