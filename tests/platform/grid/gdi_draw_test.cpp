// A cell control that draws its own cells through GDI calls on the pass's
// CDC: fills, pen lines, text and a blit from a memory DC show in an
// offscreen grab, in the body, in a frozen pane and zoomed (the rect Draw
// gets is already zoomed; the DC draws in device pixels, unscaled).
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "grid/view/gxall.h"
#include "gridcolours.h"
#include "support/testkit.h"

namespace {

using gridtest::kBlue;
using gridtest::kGreen;
using gridtest::kRed;
const WORD kGdiControl = 30001;

// Fills its rect green, draws a red line 5 pixels in from the right edge,
// "WW" in black at the top left and a 6 x 6 blue square blitted from a
// memory DC at the bottom middle; remembers the rect of every cell.
struct gdi_cell : CGXControl {
    using CGXControl::CGXControl;
    std::map<std::pair<ROWCOL, ROWCOL>, CRect> drawn;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle&, const CGXStyle*) override {
        drawn[{row, col}] = rect;
        dc->FillSolidRect(rect, kGreen);
        CPen pen(PS_SOLID, 1, kRed);
        CPen* old_pen = dc->SelectObject(&pen);
        dc->MoveTo(rect.right - 5, rect.top);
        dc->LineTo(rect.right - 5, rect.bottom);
        dc->SelectObject(old_pen);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(rect.left + 2, rect.top + 2, CString("WW"));
        CDC mem;
        CBitmap bits;
        if (!mem.CreateCompatibleDC(dc) || !bits.CreateCompatibleBitmap(dc, 6, 6)) return;
        CBitmap* old_bits = mem.SelectObject(&bits);
        mem.FillSolidRect(0, 0, 6, 6, kBlue);
        dc->BitBlt(rect.left + rect.Width() / 2, rect.bottom - 8, 6, 6, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old_bits);
    }
};

struct gdi_case {
    const char* name;
    int zoom;
    ROWCOL frozen_cols;
    ROWCOL left_col;
    ROWCOL row, col;  // the cell probed
    int min_width;    // of its rect
};

const gdi_case kCases[] = {
    {"body cell", 100, 0, 1, 2, 2, 60},
    {"frozen pane, scrolled body", 100, 1, 3, 2, 1, 60},
    {"body beside the frozen pane", 100, 1, 3, 2, 3, 60},
    {"zoom 200 %", 200, 0, 1, 1, 1, 120},
};

TEST(GridGdiDraw, OverrideDrawsThroughTheDc) {
    for (const gdi_case& k : kCases) {
        SCOPED_TRACE(k.name);
        CWnd top;
        CGXGridWnd grid;
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 100));
        grid.Initialize();
        grid.SetRowCount(20);
        grid.SetColCount(6);
        grid.SetColWidth(0, 0, 30);
        auto* ctl = new gdi_cell(&grid);
        grid.RegisterControl(kGdiControl, ctl);
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1, 3, 6), CGXStyle().SetControl(kGdiControl)));
        ASSERT_TRUE(grid.SetZoom(k.zoom));
        ASSERT_TRUE(grid.SetFrozenCols(k.frozen_cols));
        ASSERT_TRUE(grid.SetLeftCol(k.left_col));
        ctl->drawn.clear();
        const mxtest::image img = mxtest::grab(grid.m_hWnd);
        auto it = ctl->drawn.find({k.row, k.col});
        ASSERT_NE(it, ctl->drawn.end()) << "the cell was drawn";
        const CRect r = it->second;
        ASSERT_GE(r.Width(), k.min_width);
        ASSERT_LE(r.right, img.width);
        ASSERT_LE(r.bottom, img.height);
        const int mid_y = (r.top + r.bottom) / 2;
        EXPECT_EQ(img.at(r.right - 10, mid_y), kGreen) << "fill";
        EXPECT_EQ(img.at(r.right - 2, mid_y), kGreen) << "fill right of the line";
        EXPECT_EQ(img.at(r.right - 5, mid_y), kRed) << "line";
        EXPECT_EQ(img.at(r.left + r.Width() / 2 + 3, r.bottom - 5), kBlue) << "blit";
        int ink = 0;
        for (int y = r.top + 2; y < r.top + 16 && y < r.bottom; ++y)
            for (int x = r.left + 2; x < r.left + 24; ++x) {
                const COLORREF c = img.at(x, y);
                if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) ++ink;
            }
        EXPECT_GT(ink, 6) << "text";
        grid.DestroyWindow();
        top.DestroyWindow();
    }
}

}  // namespace
