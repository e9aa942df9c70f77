// casgrid: the grid's own message map (its context menu and accelerators),
// the context menu itself, and the mouse, key and clipboard hooks the
// worksheet adds to the kit's.
#include "client/client_ids.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/menu.h"
#include "win32/ui.h"
#include "worksheet/asgrid.h"

namespace {

// Routes the grid's menu and accelerator commands to their handlers and adds worksheet behaviour
// to the kit's mouse, key, clipboard and copy hooks. Handlers that need arguments go through small
// wrappers, because a command entry passes none. The hooks do their own part first and then mostly
// call the base class; growfor enlarges the grid ahead of a copy or move, and fitheaders gets the
// first look at a double click. The find message has no fixed number: Windows assigns it when the
// string is registered, so the map reads it from this variable.
const UINT kfindmsg = ::RegisterWindowMessageA(FINDMSGSTRING);
// Append Rows and Append Columns (the ribbon's own ids).

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(casgrid, CGXGridWnd)
    ON_COMMAND(ID_EDIT_PASTE, &casgrid::paste)
    ON_COMMAND(ID_EDIT_COPY, &casgrid::copy)
    ON_COMMAND(ID_EDIT_CUT, &casgrid::Cut)
    ON_COMMAND(ID_EDIT_UNDO, &casgrid::Undo)
    ON_COMMAND(ID_EDIT_REDO, &casgrid::Redo)
    ON_COMMAND(ID_EDIT_COPYFORMULA, &casgrid::oncopyformula)
    ON_COMMAND(ID_INSERT_ROW, &casgrid::insertrows)
    ON_COMMAND(ID_INSERT_COL, &casgrid::insertcols)
    ON_COMMAND(ID_APPENDROWS, &casgrid::onappendrow)
    ON_COMMAND(ID_APPENDCOLS, &casgrid::onappendcol)
    ON_COMMAND(ID_EDIT_DELROWS, &casgrid::deleterows)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELROWS, &casgrid::onenabled)
    ON_COMMAND(ID_EDIT_DELCOLS, &casgrid::deletecols)
    ON_COMMAND(ID_FORMAT_CELLS, &casgrid::onformatcells)
    ON_COMMAND(ID_TOOLS_FORMULAWIZ, &casgrid::formulawizard)
    ON_COMMAND(ID_TOOLS_SORTRADV, &casgrid::sortrowsmulti)
    ON_COMMAND(ID_TOOLS_SORTCADV, &casgrid::sortcolsmulti)
    ON_COMMAND(ID_TOOLS_SORTRASC, &casgrid::onsortrasc)
    ON_COMMAND(ID_TOOLS_SORTRDSC, &casgrid::onsortrdsc)
    ON_COMMAND(ID_TOOLS_SORTCASC, &casgrid::onsortcasc)
    ON_COMMAND(ID_TOOLS_SORTCDSC, &casgrid::onsortcdsc)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, &casgrid::onclearall)
    ON_COMMAND(ID_EDIT_CLEAR_CELLS, &casgrid::onclearcells)
    ON_COMMAND(ID_WS_FREEZEROW, &casgrid::freezerow)
    ON_COMMAND(ID_WS_FREEZECOL, &casgrid::freezecol)
    ON_COMMAND(ID_WS_UNFREEZEROWS, &casgrid::unfreezerows)
    ON_COMMAND(ID_WS_UNFREEZECOLS, &casgrid::unfreezecols)
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(kfindmsg, &casgrid::onfindmsg)
END_MESSAGE_MAP()
// clang-format on

void casgrid::oncopyformula() { copyas(2); }
void casgrid::onappendrow() { appendrows(1); }
void casgrid::onappendcol() { appendcols(1); }
void casgrid::onformatcells() { formatcells(0); }
void casgrid::onsortrasc() { sortsel(1, 1); }
void casgrid::onsortrdsc() { sortsel(1, 2); }
void casgrid::onsortcasc() { sortsel(2, 1); }
void casgrid::onsortcdsc() { sortsel(2, 2); }
void casgrid::onclearall() { clearsheet(); }
void casgrid::onclearcells() { clearcells(); }
void casgrid::onenabled(CCmdUI* ui) { ui->Enable(TRUE); }

// The menu is loaded for each click and destroyed with the local CMenu. Naming this grid as the
// owner sends the chosen command to the message map above. The result is TRUE even when the menu
// cannot be loaded.
BOOL casgrid::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint pt) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_WSGRID)) return TRUE;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CPoint at = pt;
        // TrackPopupMenu expects screen coordinates, while pt is relative to the grid's window.
        ClientToScreen(&at);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    }
    return TRUE;
}

BOOL casgrid::OnCheckClipboardFormat() {
    // A bitmap alone is enough to pass the check, before the kit looks for its own formats.
    if (IsClipboardFormatAvailable(CF_DIB)) return TRUE;
    return CGXGridWnd::OnCheckClipboardFormat();
}

// Enlarges the grid so that a block of the source's size fits with its top left cell at row, col.
// Flags of 0 grow nothing; 0x400 alone leaves the columns as they are, and 0x200 alone the rows.
void casgrid::growfor(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags) {
    // Whole rows, columns or the table become actual cell bounds here, which the width and height
    // below depend on.
    const CGXRange s = source.ExpandRange(GetRowCount(), GetColCount());
    if (!s.m_bValid) return;
    const ROWCOL width = s.right - s.left + 1, height = s.bottom - s.top + 1;
    // A source 3 columns wide placed at column 9 of a 10 column grid gives 10 < 12, so the count
    // becomes 11 and the block fills 9 to 11.
    if (GetColCount() < col + width && (flags & ~0x400u) != 0) SetColCount(col + width - 1);
    if (GetRowCount() < row + height && (flags & ~0x200u) != 0) SetRowCount(row + height - 1);
}

// The growth and the kit's copy (move) are one step.
BOOL casgrid::CopyCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags) {
    BeginTrans("Copy");
    growfor(source, row, col, flags);
    // Sets both header styles to read-only before the kit writes any cells.
    lockheaders(1);
    const BOOL done = CGXGridWnd::CopyCells(source, row, col, flags);
    CommitTrans();
    return done;
}

BOOL casgrid::MoveCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags) {
    BeginTrans("Move");
    growfor(source, row, col, flags);
    Redraw();
    lockheaders(1);
    // The result is held so that the transaction is closed on failure too; the growth then stays.
    const BOOL done = CGXGridWnd::MoveCells(source, row, col, flags);
    CommitTrans();
    return done;
}

// Fits column widths or row heights after a double click on a header border. Returns 1 when it
// handled the click and 0 when the kit should have it.
int casgrid::fitheaders(CPoint pt) {
    ROWCOL row = 0, col = 0;
    const int hit = HitTest(pt, &row, &col);
    // Only lines within the headers count: a vertical line in row 0 or a horizontal one in column
    // 0.
    const bool colborder = hit == GX_VERTLINE && row == 0, rowborder = hit == GX_HORZLINE && col == 0;
    if (!colborder && !rowborder) return 0;
    CRowColArray list;
    if (colborder)
        GetSelectedCols(list);
    else
        GetSelectedRows(list);
    CWaitCursor wait;
    const BOOL was = LockUpdate(TRUE);
    BeginTrans("LButtonDblClk");
    // With at most one column or row selected, the one at the clicked border is fitted. With
    // several, the selected ones are fitted instead, wherever the click fell.
    if (list.GetSize() <= 1) {
        if (colborder)
            ResizeColWidthsToFit(CGXRange().SetCols(col));
        else
            ResizeRowHeightsToFit(CGXRange().SetRows(row));
    } else {
        for (int i = 0; i < list.GetSize(); ++i) {
            // Index 0 is the header itself and keeps its size.
            if (list[i] == 0) continue;
            if (colborder)
                ResizeColWidthsToFit(CGXRange().SetCols(list[i]));
            else
                ResizeRowHeightsToFit(CGXRange().SetRows(list[i]));
        }
    }
    CommitTrans();
    // Puts back the earlier lock state instead of plainly unlocking, so a caller's own lock
    // survives.
    LockUpdate(was);
    Redraw();
    return 1;
}

void casgrid::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (fitheaders(pt)) return;
    CGXGridWnd::OnLButtonDblClk(flags, pt);
}

BOOL casgrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    ROWCOL row = 0, col = 0;
    if (GetCurrentCell(row, col)) {
        // The high bit of GetKeyState means the key is down; the low bit is only the toggle state.
        const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Scrolls to the first row but does not consume the key, which still reaches the kit
        // below.
        if (ctrl && ch == VK_UP) ScrollCellInView(1, col);
        if (ctrl && ch == VK_LEFT) ScrollCellInView(row, 1);
        // The kit would cut.
        if (shift && ch == VK_DELETE) return TRUE;
    }
    return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
}
