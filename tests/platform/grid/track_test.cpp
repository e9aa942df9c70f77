// Header border drags through the tracking hooks: each move asks
// OnMoveTracking, the release goes to OnEndTracking, and the drag is one
// undo step even when it shows a hidden column.
#include <gtest/gtest.h>

#include "gridhost.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

struct capped_grid : CGXGridWnd {
    int cap = 100;  // OnMoveTracking refuses wider columns
    std::vector<std::string> calls;
    BOOL OnMoveTracking(ROWCOL rc, int size, BOOL rows) override {
        calls.push_back("move " + std::to_string(rc) + " " + std::to_string(size) + (rows ? " rows" : ""));
        return size <= cap;
    }
    void OnEndTracking(ROWCOL rc, int size, BOOL rows) override {
        calls.push_back("end " + std::to_string(rc) + " " + std::to_string(size));
        CGXGridWnd::OnEndTracking(rc, size, rows);
    }
};

struct TrackTest : gridhost<capped_grid> {
    void SetUp() override {
        open(10, 5);
        grid.GetParam()->EnableUndo(TRUE);
    }
};

TEST_F(TrackTest, RefusedMovesKeepTheLastAllowedSize) {
    // Column 1's right border is at x 94 in the header row.
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, 93, 9));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 120, 9));  // 91: allowed
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 200, 9));  // 171: refused
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, 210, 9));
    EXPECT_EQ(grid.GetColWidth(1), 91);
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"move 1 91", "move 1 171", "move 1 181", "end 1 91"}));
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetColWidth(1), 64);
    EXPECT_FALSE(grid.CanUndo());
}

TEST_F(TrackTest, ShowingAHiddenColumnIsOneStep) {
    ASSERT_TRUE(grid.HideCols(2, 2));
    grid.GetParam()->EmptyUndoList();
    // Column 2 is hidden at column 1's border (x 94): the drag is for it.
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, 94, 9));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, 134, 9));
    EXPECT_FALSE(grid.IsColHidden(2));
    EXPECT_EQ(grid.GetColWidth(2), 40);
    ASSERT_TRUE(grid.Undo());
    EXPECT_TRUE(grid.IsColHidden(2));
    EXPECT_FALSE(grid.CanUndo());
}

}  // namespace
