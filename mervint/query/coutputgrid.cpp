// coutputgrid: the output-type grid's cells, choice and hooks.
#include "query/coutputgrid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textutil/strings.h"

// Keeps a one-of-many choice in the header row: setseltype marks one type column and empties the
// others, and getselcol finds the mark again by scanning, which the other getters build on. No
// member holds the choice, so whatever writes header values changes it. A mouse hit updates the
// choice before the registered callback runs, so the callback already reads the new one.
void coutputgrid::setup() {
    EnableGridToolTips(TRUE);
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
}

int coutputgrid::setcallback(cqdialog* dlg, hitfn fn) {
    // Both are stored together or not at all, so a set fn_ has a dialog to be called with.
    if (!dlg || !fn) return -1;
    dlg_ = dlg;
    fn_ = fn;
    return 0;
}

int coutputgrid::settypetext(int col, const char* text) {
    if (col < 1 || col > static_cast<int>(GetColCount()) || !text || !*text) return 0;
    SetStyleRange(CGXRange(0, col), CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN).SetChoiceList(text));
    fitwidths();
    return 0;
}

void coutputgrid::fitwidths() {
    ResizeColWidthsToFit(CGXRange(0, 0, GetRowCount(), GetColCount()));
    // The fit measures values; a radio cell shows its choice beside the
    // button, so the column takes that text's width as well.
    for (int c = 1; c <= static_cast<int>(GetColCount()); ++c) {
        CGXStyle style;
        GetStyleRowCol(0, c, style);
        const int need = CalcTextWidth(style, style.GetChoiceList()) + kradiopad;
        // Columns are only widened here: a choice text 60 wide needs 84, so a column of 70 grows
        // to 84 and one of 90 stays.
        if (GetColWidth(c) < need) SetColWidth(c, c, need);
    }
}

void coutputgrid::setlooks() {
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    if (rows && cols)
        SetStyleRange(CGXRange(1, 1, rows, cols),
                      CGXStyle().SetHorizontalAlignment(DT_LEFT).SetInterior(RGB(255, 255, 255)));
    const CGXStyle font =
        CGXStyle().SetFont(CGXFont().SetFaceName(kfontface).SetSize(kfontsize).SetBold(TRUE));
    if (cols) SetStyleRange(CGXRange(0, 1, 0, cols), font);
    if (rows) SetStyleRange(CGXRange(1, 0, rows, 0), font);
    // Fitted last, because the bold font set above changes the text widths.
    fitwidths();
}

int coutputgrid::setseltype(int col) {
    const int n = static_cast<int>(GetColCount());
    // Tested before the clearing below, so a hit on label column 0 keeps the present choice.
    if (col < 1 || col > n) return 0;
    // getselcol takes the first non-empty header, so a mark left in column 2 would hide a new
    // choice of column 4.
    for (int c = 1; c <= n; ++c) SetValueRange(CGXRange(0, c), "");
    SetValueRange(CGXRange(0, col), "0");
    return 0;
}

int coutputgrid::getselcol() const {
    const int n = static_cast<int>(GetColCount());
    for (int c = 1; c <= n; ++c)
        if (!GetValueRowCol(0, c).IsEmpty()) return c;
    return -1;
}

const char* coutputgrid::classof(const char* code) noexcept {
    if (!code) return "WS";
    if (streq(code, "OSC") || streq(code, "OSS") || streq(code, "OSI")) return "OS";
    if (streq(code, "OSX")) return "OSX";
    if (streq(code, "TXT")) return "TXT";
    return "WS";
}

int coutputgrid::getseltype(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    const int col = getselcol();
    if (col < 0) return -1;
    const CString code = GetValueRowCol(kcode, col);
    // An empty code leaves buf empty; classof would answer "WS" for it.
    if (!code.IsEmpty() && buf && size > 0) strncpyz(buf, classof(code.GetString()), size);
    return col;
}

int coutputgrid::getcell(char* buf, int size, int row, int col) const {
    if (!buf || size <= 0 || col < 1 || row < 0) return -1;
    // A header cell's value is only the radio mark, so its text comes from the choice list.
    if (row == 0) {
        CGXStyle style;
        GetStyleRowCol(0, col, style);
        strncpyz(buf, style.GetChoiceList().GetString(), size);
        return 0;
    }
    strncpyz(buf, GetValueRowCol(row, col).GetString(), size);
    return 0;
}

int coutputgrid::getselrow(char* buf, int size, int row) const {
    const int col = getselcol();
    if (col < 0) return -1;
    return getcell(buf, size, row, col);
}

int coutputgrid::setselnum(int n) {
    const int cols = static_cast<int>(GetColCount());
    for (int c = 1; c <= cols; ++c)
        if (std::atoi(GetValueRowCol(knum, c).GetString()) == n) return setseltype(c);
    return 0;
}

int coutputgrid::getselspec(char* buf, int size) const {
    char file[200] = "", num[32] = "";
    if (!buf || size <= 0 || getselrow(file, sizeof file, kfile) != 0) return -1;
    getselrow(num, sizeof num, knum);
    // The 2 covers the bar and the closing zero: a name of 8 and a number of 2 characters need a
    // size of 12.
    if (static_cast<int>(std::strlen(file) + std::strlen(num)) + 2 > size) return -1;
    std::snprintf(buf, size, "%s|%s", file, num);
    return 0;
}

BOOL coutputgrid::OnLButtonHitRowCol(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col,
                                     CPoint pt, UINT flags, WORD hit_state) {
    if (hit_state == GX_HITSTART) {
        // The exact comparison means that a press with Ctrl or Shift held leaves the choice alone,
        // though the callback still runs.
        if (hit_row == 0 && flags == MK_LBUTTON) setseltype(static_cast<int>(hit_col));
        if (fn_) fn_(dlg_, static_cast<int>(hit_row), static_cast<int>(hit_col), flags, pt.x, pt.y);
    }
    return CGXGridWnd::OnLButtonHitRowCol(hit_row, hit_col, drag_row, drag_col, pt, flags, hit_state);
}

BOOL coutputgrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    ROWCOL row = 0, col = 0;
    switch (ch) {
    case VK_LEFT:
        // The comma drops the move's own result, so the key counts as handled even when the cell
        // cannot move.
        if (ctrl && GetCurrentCell(row, col)) return SetCurrentCell(row, 1), TRUE;
        return MoveCurrentCell(GX_LEFT), TRUE;
    case VK_UP:
        if (ctrl && GetCurrentCell(row, col)) return SetCurrentCell(1, col), TRUE;
        return MoveCurrentCell(GX_UP), TRUE;
    case VK_RIGHT: return MoveCurrentCell(GX_RIGHT), TRUE;
    case VK_DOWN: return MoveCurrentCell(GX_DOWN), TRUE;
    case VK_PRIOR:
    case VK_NEXT:
    // Swallowed here, so the base grid neither pages nor clears cells on these keys.
    case VK_DELETE: return TRUE;
    default: return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
    }
}

BOOL coutputgrid::OnTrackColWidth(ROWCOL) { return FALSE; }
