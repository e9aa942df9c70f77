// The worksheet grid's set-up, clearing and header lock.
//
// The set-up's switches are also kept as settings of this grid
// (fillflags, floatmode/floaton, scrolltips, oleflags), read back by the
// sheet's commands; the fill flags, the four unnamed settings, the display
// property and the print header and footer tables are kept only here.
#include "worksheet/asgrid.h"

namespace {

CGXFont arial() {
    CGXFont f;
    f.SetDescription("Arial,10,0,0,0,0");
    return f;
}

}  // namespace

void casgrid::setfloatcells(int mode, BOOL on) {
    floatmode = mode;
    floaton = on;
    SetFloatCellsMode(static_cast<UINT>(mode), on);
}

void casgrid::setup() {
    if (!wsformula::get()) EnableFormulaEngine();
    Initialize();
    GetParam()->EnableUndo(FALSE);
    ImplementExcelLikeFill();
    ImplementFindReplace();
    ImplementCutPaste();
    ImplementDirectCopyMoveCells();
    EnableIntelliMouse(TRUE);
    fillflags = 3;
    // The spreadsheet-like choice: every way of selecting.
    GetParam()->EnableSelection(GX_SELROW | GX_SELCOL | GX_SELTABLE | GX_SELCELL | GX_SELMULTIPLE |
                                GX_SELSHIFT | GX_SELKEYBOARD);
    GetProperties()->SetGridLineColor(RGB(192, 192, 192));
    // As in a spreadsheet: Enter stores the entry and moves down one row.
    GetParam()->SetEnterKeyAction(1);

    CGXStyle header;
    header.SetFont(arial());
    for (GXBorderType side : {gxBorderTop, gxBorderLeft, gxBorderBottom, gxBorderRight})
        header.SetBorders(side, CGXPen(PS_NULL, 0, RGB(0, 0, 0)));
    ChangeColHeaderStyle(header);
    ChangeRowHeaderStyle(header);
    CGXStyle standard;
    standard.SetFont(arial()).SetPlaces(0).SetInterior(RGB(255, 255, 255));
    ChangeStandardStyle(standard);
    SetDefaultRowHeight(17);
    SetDefaultColWidth(80);

    clipflags = 0x838;
    GetParam()->SetClipboardFlags(clipflags);
    oleflags = clipflags;
    EnableOleDataSource(oleflags);
    scrolltips = TRUE;
    EnableScrollTips(scrolltips);
    setfloatcells(1, TRUE);
    modified = 0;
    GetParam()->EnableUndo(TRUE);
}

int casgrid::lockheaders(int flag) {
    CWaitCursor wait;
    undooff off(this);
    CGXStyle lock;
    lock.SetReadOnly(flag ? TRUE : FALSE);
    ChangeColHeaderStyle(lock);
    ChangeRowHeaderStyle(lock);
    return 0;
}

int casgrid::clearall() {
    CWaitCursor wait;
    {
        undooff off(this);
        setfloatcells(floatmode, FALSE);
        SetFrozenRows(0);
        SetFrozenCols(0);
        SetRowCount(0);
        SetColCount(0);
        SetRowCount(100);
        SetColCount(100);
        lockheaders(1);
        setfloatcells(floatmode, TRUE);
    }
    GetParam()->EnableUndo(TRUE);
    SetCurrentCell(1, 1);
    GetParam()->EmptyUndoList();
    GetParam()->EmptyRedoList();
    filepath[0] = 0;
    SetModifiedFlag(FALSE);
    return 0;
}
