// The enter-key action: where Enter moves the current cell, on the grid and
// after an edit; and the narrowest width a column border drag leaves.
#include <gtest/gtest.h>

#include "gridhost.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

struct EnterTest : gridhost<CGXGridWnd> {
    void SetUp() override { open(10, 5); }
};

TEST_F(EnterTest, EnterFollowsTheAction) {
    const struct {
        UINT action;
        ROWCOL row, col;
    } cases[] = {{0, 3, 3}, {1, 4, 3}, {2, 3, 2}, {3, 3, 4}, {4, 2, 3}, {9, 3, 3}};
    for (const auto& t : cases) {
        grid.GetParam()->SetEnterKeyAction(t.action);
        // On the grid.
        ASSERT_TRUE(grid.SetCurrentCell(3, 3));
        mxtest::press_key(grid.m_hWnd, VK_RETURN);
        EXPECT_TRUE(grid.IsCurrentCell(t.row, t.col)) << t.action;
        // After typing into the cell: the text is stored, then the move.
        ASSERT_TRUE(grid.SetCurrentCell(3, 3));
        ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "typed"));
        mxtest::press_key(grid.m_hWnd, VK_RETURN);
        EXPECT_STREQ(grid.GetValueRowCol(3, 3), "typed") << t.action;
        EXPECT_TRUE(grid.IsCurrentCell(t.row, t.col)) << t.action;
        grid.SetValueRange(CGXRange(3, 3), "");
    }
}

TEST_F(EnterTest, ColumnDragsStopAtTheMinimumWidth) {
    grid.GetParam()->SetMinTrackColWidth(20);
    // Column 1's right border is at x 94: dragged far left.
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, 93, 9));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, 31, 9));
    EXPECT_EQ(grid.GetColWidth(1), 20);
}

}  // namespace
