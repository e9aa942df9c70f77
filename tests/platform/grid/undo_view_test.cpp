// The grid window's undo, redo and cut keys, and the new number formats as
// they show, under user simulation offscreen.
#include <gtest/gtest.h>

#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

// Each test gets a fresh 12 by 4 grid inside a visible host window. The host must exist before the
// grid, which is created as its child, and teardown destroys them in the reverse order. Undo is
// not switched on here, so a test that needs it calls EnableUndo itself.
struct UndoKeysTest : ::testing::Test {
    CWnd top;
    CGXGridWnd grid;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 420, 260), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 400, 240), &top, 100));
        grid.Initialize();
        grid.SetRowCount(12);
        grid.SetColCount(4);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST_F(UndoKeysTest, CtrlZAndCtrlYWhileUndoIsOn) {
    grid.SetValueRange(CGXRange(1, 1), "before");
    // "before" is stored ahead of this call, so the write of "after" is the only value change made
    // while undo is on.
    grid.GetParam()->EnableUndo(TRUE);
    grid.SetValueRange(CGXRange(1, 1), "after");
    // Moving off cell (1, 1) shows that undo and redo act on the recorded change, not on the
    // current cell.
    grid.SetCurrentCell(2, 2);
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'Z', MK_CONTROL));
    EXPECT_STREQ("before", grid.GetValueRowCol(1, 1).GetString());
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'Y', MK_CONTROL));
    EXPECT_STREQ("after", grid.GetValueRowCol(1, 1).GetString());
    // This undo gives Ctrl+R something to redo; Ctrl+R must then act as Ctrl+Y did.
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'Z', MK_CONTROL));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'R', MK_CONTROL));
    EXPECT_STREQ("after", grid.GetValueRowCol(1, 1).GetString());
    // Recording off: the keys do nothing.
    grid.GetParam()->EnableUndo(FALSE);
    mxtest::press_key(grid.m_hWnd, 'Z', MK_CONTROL);
    EXPECT_STREQ("after", grid.GetValueRowCol(1, 1).GetString());
}

TEST_F(UndoKeysTest, CtrlXCutsTheCurrentCellAsOneStep) {
    grid.GetParam()->EnableUndo(TRUE);
    grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetValue("cut me").SetInterior(RGB(255, 0, 0)));
    grid.SetCurrentCell(3, 2);
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'X', MK_CONTROL));
    CGXStyle s;
    // FALSE here means the cut took the cell's whole style, the red interior included, and did not
    // just empty the value.
    EXPECT_FALSE(grid.GetStyleRowCol(3, 2, s));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'Z', MK_CONTROL));
    // One Ctrl+Z is enough to bring the value back, so the cut counts as a single step.
    EXPECT_STREQ("cut me", grid.GetValueRowCol(3, 2).GetString());
}

TEST_F(UndoKeysTest, FormatsShowInTheWindow) {
    const struct {
        UINT fmt;
        const char* value;
    } cells[] = {{GX_FMT_DOLLARS, "1234.5"},
                 {GX_FMT_DAYMONYEAR, "45000"},
                 {GX_FMT_PERCENT, "0.25"},
                 {GX_FMT_HEX, "255"}};
    // Entry i goes to column i + 1, as column 0 holds the row headers. The bound must match the
    // table and fit the grid's four columns.
    for (ROWCOL i = 0; i < 4; ++i)
        grid.SetStyleRange(CGXRange(1, i + 1),
                           CGXStyle().SetFormat(cells[i].fmt).SetPlaces(2).SetValue(cells[i].value));
    grid.SetColWidth(1, 4, 90);
    const mxtest::image img = mxtest::grab(grid.m_hWnd);
    ASSERT_GT(img.width, 0);
    // Each formatted cell draws dark text pixels.
    for (ROWCOL c = 1; c <= 4; ++c) {
        RECT r;
        ASSERT_TRUE(grid.GetCellRect(1, c, &r));
        int dark = 0;
        // Leaving out two pixels on each side keeps lines at the cell's edge out of the count.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x)
                if (GetRValue(img.at(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 10) << "column " << c;
    }
    EXPECT_STREQ("$1,234.50", grid.GetFormattedValueRowCol(1, 1).GetString());
    // 45000 is a day count from 30 December 1899, which falls on 15 March 2023.
    EXPECT_STREQ("15-Mar-23", grid.GetFormattedValueRowCol(1, 2).GetString());
}

TEST_F(UndoKeysTest, PaintsThreeDFramesAndHatches) {
    grid.SetColWidth(1, 3, 80);
    // The taller row gives the hatch scan below enough pixel rows to meet several lines.
    grid.SetRowHeight(2, 2, 40);
    grid.SetStyleRange(CGXRange(2, 1), CGXStyle().SetDraw3dFrame(1).SetInterior(RGB(192, 192, 192)));
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetDraw3dFrame(2).SetInterior(RGB(192, 192, 192)));
    grid.SetStyleRange(CGXRange(2, 3), CGXStyle().SetInterior(CGXBrush(BS_HATCHED, HS_HORIZONTAL,
                                                                       RGB(255, 0, 0), RGB(255, 255, 255))));
    const mxtest::image img = mxtest::grab(grid.m_hWnd);
    RECT raised, inset, hatched;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &raised));
    ASSERT_TRUE(grid.GetCellRect(2, 2, &inset));
    ASSERT_TRUE(grid.GetCellRect(2, 3, &hatched));
    // Raised: white top edge, dark bottom edge; inset the reverse.
    const int mid = (raised.top + raised.bottom) / 2;
    // The height in mid comes from the raised cell but serves the inset one too, since both are in
    // row 2.
    EXPECT_EQ(RGB(255, 255, 255), img.at((raised.left + raised.right) / 2, raised.top));
    EXPECT_EQ(RGB(255, 255, 255), img.at(raised.left, mid));
    EXPECT_EQ(RGB(128, 128, 128), img.at(inset.left, mid));
    EXPECT_EQ(RGB(192, 192, 192), img.at((inset.left + inset.right) / 2, mid));
    // Horizontal hatch lines: some rows red, some rows white, in one column.
    int red = 0, white = 0;
    const int x = (hatched.left + hatched.right) / 2;
    // Walking down one column crosses the horizontal lines, so both colours turn up. Only exact
    // matches count.
    for (int y = hatched.top + 2; y < hatched.bottom - 2; ++y) {
        if (img.at(x, y) == RGB(255, 0, 0)) ++red;
        if (img.at(x, y) == RGB(255, 255, 255)) ++white;
    }
    EXPECT_GT(red, 2);
    EXPECT_GT(white, 2);
}

}  // namespace
