// The grid window's cell geometry after the window changes size, before
// anything is painted: cell rectangles, hit tests, clicks and scrolling
// follow the new size at once (they once kept the size of the last paint,
// so a click on a cell the window had just grown to show went nowhere).
#include <gtest/gtest.h>

#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

// Ten rows of 19 pixels under the header row, five columns of 64 right of
// a header column of 30: the whole sheet takes 350 x 209 pixels.
struct GridResize : ::testing::Test {
    CWnd top;
    CGXGridWnd grid;
    void open(int w, int h) {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 500, 320), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, w, h), &top, 100));
        grid.Initialize();
        grid.SetRowCount(10);
        grid.SetColCount(5);
        grid.SetColWidth(0, 0, 30);
        mxtest::pump();
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST_F(GridResize, GrownWindowShowsAndTakesClicksAtOnce) {
    open(150, 80);
    RECT rc;
    ASSERT_FALSE(grid.GetCellRect(10, 5, &rc)) << "out of the small window";
    grid.MoveWindow(0, 0, 400, 260);
    // No paint between the move and the questions.
    ASSERT_TRUE(grid.GetCellRect(10, 5, &rc));
    EXPECT_EQ(rc.left, 30 + 4 * 64);
    EXPECT_EQ(rc.top, 10 * 19);
    EXPECT_EQ(grid.GetLastVisibleRow(), 10u);
    EXPECT_EQ(grid.GetLastVisibleCol(), 5u);
    ROWCOL r = 0, c = 0;
    grid.HitTest(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), &r, &c);
    EXPECT_EQ(r, 10u);
    EXPECT_EQ(c, 5u);
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    EXPECT_TRUE(grid.IsCurrentCell(10, 5));
}

TEST_F(GridResize, ShrunkWindowScrollsToACellItNoLongerShows) {
    open(400, 260);
    ASSERT_TRUE(grid.GetCellRect(10, 5, nullptr));
    grid.MoveWindow(0, 0, 150, 80);
    EXPECT_FALSE(grid.GetCellRect(10, 5, nullptr)) << "out of the shrunk window";
    EXPECT_LT(grid.GetLastVisibleRow(), 10u);
    grid.ScrollCellInView(10, 5);
    EXPECT_GT(grid.GetTopRow(), 1u) << "scrolled down to the cell";
    EXPECT_GT(grid.GetLeftCol(), 1u) << "scrolled right to the cell";
    EXPECT_TRUE(grid.GetCellRect(10, 5, nullptr));
}

}  // namespace
