// cradiogrid: groups, options, codes and the choice of the radio strip.
#include "viewer/radiogrid.h"

#include "grid/core/gxparam.h"
#include "grid/core/gxstyle.h"
#include "textutil/strings.h"

namespace {

// Keeps the choice of the strip in the grid cells themselves, with no separate index. The owner
// first makes the rows and columns, then fills them through setgroup, setoption and setcode.
// selectcode and a user's click both end in select, which moves the mark in row 2, and getselected
// finds that mark and reads the code below it.
constexpr ROWCOL kheads = 1, kradios = 2, kcodes = 3;
constexpr int kgroupwidth = 100;  // the narrowest group
constexpr int koptionwidth = 30;  // the narrowest option
// The kit's switches the strip turns off and on (by number).
constexpr UINT kswitches[] = {1, 2, 3, 4};
constexpr long kswitchvalues[] = {0, 0, 1, 1};

}  // namespace

// The callback is kept as a bare pointer and not deleted here, so it must live as long as clicks
// can arrive.
cradiogrid::cradiogrid(CWnd* o, ccb* cb) : owner(o), callback(cb) {
    if (callback) callback->owner = o;
}

void cradiogrid::setup() {
    EnableIntelliMouse(TRUE);
    EnableAutoScroll(TRUE);
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    if (CGXGridParam* p = GetParam())
        for (std::size_t i = 0; i < sizeof kswitches / sizeof kswitches[0]; ++i)
            p->SetUnnamed(kswitches[i], kswitchvalues[i]);
    if (m_hWnd) Invalidate();
}

int cradiogrid::setgroup(ROWCOL a, ROWCOL b, const char* name) {
    if (!incol(a) || !incol(b) || !name || !*name) return 0;
    SetCoveredCellsRowCol(kheads, a, kheads, b);
    const CGXPen line(PS_SOLID, 1, RGB(0, 0, 0));
    SetStyleRange(CGXRange(kheads, a),
                  CGXStyle().SetValue(name).SetHorizontalAlignment(DT_CENTER).SetBorders(gxBorderAll, line));
    SetStyleRange(CGXRange(kradios, a, kradios, b), CGXStyle().SetBorders(gxBorderAll, line));
    int total = 0;
    for (ROWCOL c = a; c <= b; ++c) total += GetColWidth(c);
    // Widens a group that is too narrow by sharing 100 among its columns with integer division:
    // three columns get 33 each, 99 together. The widths are those at the time of the call, so a
    // later setoption can change them.
    if (total < kgroupwidth) {
        SetColWidth(a, a, kgroupwidth);
        const int n = static_cast<int>(b - a + 1);
        if (n > 1) SetColWidth(a, b, kgroupwidth / n);
    }
    RedrawRowCol(CGXRange(kheads, 1, kheads, GetColCount()));
    return 0;
}

int cradiogrid::setoption(ROWCOL c, const char* label) {
    if (!incol(c) || !label || !*label) return 0;
    SetStyleRange(
        CGXRange(kradios, c),
        CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN3D).SetChoiceList(label).SetHorizontalAlignment(DT_RIGHT));
    ResizeColWidthsToFit(CGXRange(kradios, c));
    if (GetColWidth(c) < koptionwidth) SetColWidth(c, c, koptionwidth);
    return 0;
}

int cradiogrid::setcode(ROWCOL c, const char* code) {
    if (!incol(c) || !code || !*code) return 0;
    SetValueRange(CGXRange(kcodes, c), code);
    return 0;
}

int cradiogrid::select(ROWCOL c) {
    if (!incol(c)) return 0;
    // Emptying the whole row first keeps at most one mark, which getselected relies on when it
    // stops at the first non-empty cell.
    SetValueRange(CGXRange(kradios, 1, kradios, GetColCount()), "");
    SetValueRange(CGXRange(kradios, c), "0");
    SetCurrentCell(kradios, c);
    return 0;
}

int cradiogrid::selectcode(const char* code) {
    if (!code || !*code) return 0;
    for (ROWCOL c = 1; c <= GetColCount(); ++c)
        if (strieq(GetValueRowCol(kcodes, c).GetString(), code)) return select(c);
    return select(1);
}

int cradiogrid::getselected(char* buf, int size) {
    if (!buf || size < 1 || GetColCount() == 0) return -1;
    for (ROWCOL c = 1; c <= GetColCount(); ++c) {
        if (GetValueRowCol(kradios, c).IsEmpty()) continue;
        const CString code = GetValueRowCol(kcodes, c);
        // A chosen column without a code also leaves the buffer alone and still answers 0, so
        // callers should fill the buffer beforehand.
        if (!code.IsEmpty()) strncpyz(buf, code.GetString(), size);
        break;
    }
    return 0;
}

BOOL cradiogrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    ROWCOL hr = 0, hc = 0;
    if (HitTest(pt, &hr, &hc) == GX_CELLHIT && row == kradios) {
        // The choice and the clicked code are stored before the callback runs, so it can already
        // read both. A choice made by select or selectcode alone reaches neither clicked nor the
        // callback.
        select(col);
        clicked = GetValueRowCol(kcodes, col);
        if (callback) callback->onclick(row, col, flags, pt.x, pt.y);
    }
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}
