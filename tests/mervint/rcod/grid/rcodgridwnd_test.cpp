// The report grid window as the user meets it: Shift+Delete, Ctrl+Up,
// double-clicks with and without "setedit", and a derived grid.
#include <string>
#include <vector>

#include "rcodgridtest.h"

namespace rcodtest {
namespace {

using RcodGridWnd = GridTest;

POINT centre(CGXGridWnd& grid, ROWCOL row, ROWCOL col) {
    RECT r{};
    grid.GetCellRect(row, col, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(RcodGridWnd, ShiftDeleteDoesNotCut) {
    start(3, 3);
    ASSERT_EQ(run("setst R0C0r1c1 keep"), 0);
    ASSERT_EQ(run("setst R1C0r1c1 gone"), 0);
    ASSERT_EQ(run("setcurrentcell R0C0r1c1"), 0);
    grid().SetFocus();
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_DELETE, MK_SHIFT));
    EXPECT_EQ(value(1, 1), "keep");
    // Delete alone empties the cell: the key reached the grid above.
    ASSERT_EQ(run("setcurrentcell R1C0r1c1"), 0);
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_DELETE));
    EXPECT_EQ(value(2, 1), "");
}

TEST_F(RcodGridWnd, CtrlUpAndCtrlLeftScrollToTheFirstRowAndColumn) {
    start(200, 60);
    ASSERT_EQ(run("setcurrentcell R150C7r1c1"), 0);
    ASSERT_TRUE(grid().SetLeftCol(5));
    ASSERT_GT(grid().GetTopRow(), 1u);
    grid().SetFocus();
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_UP, MK_CONTROL));
    EXPECT_EQ(grid().GetTopRow(), 1u);
    // Column 1 comes into view; the grid's own Left still moves the cell.
    ASSERT_EQ(grid().GetLeftCol(), 5u);
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_LEFT, MK_CONTROL));
    EXPECT_EQ(grid().GetLeftCol(), 1u);
    EXPECT_EQ(run("getccol"), 6);
}

TEST_F(RcodGridWnd, DoubleClickEditsOnlyAfterSetedit) {
    start(3, 3);
    ASSERT_EQ(run("setst R0C0r1c1 text"), 0);
    POINT p = centre(grid(), 1, 1);
    ASSERT_TRUE(mxtest::double_click_at(grid().m_hWnd, p.x, p.y));
    EXPECT_FALSE(grid().IsEditing());
    EXPECT_EQ(run("setedit 1"), 0);
    ASSERT_TRUE(mxtest::double_click_at(grid().m_hWnd, p.x, p.y));
    EXPECT_TRUE(grid().IsEditing());
}

// A host's grid derived from the report grid window.
struct hostgrid : crcod::crcodgrid::cthegrid {
    using cthegrid::cthegrid;
    std::vector<std::string> clicks;
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override {
        clicks.push_back(std::to_string(row) + "," + std::to_string(col));
        return cthegrid::OnLButtonDblClkRowCol(row, col, flags, pt);
    }
};

TEST_F(RcodGridWnd, DerivedGridGetsItsDoubleClicks) {
    hostgrid host(g.get());
    EXPECT_EQ(g->setgrid(nullptr), -1);
    ASSERT_EQ(g->setgrid(&host), 0);
    start(3, 3);
    EXPECT_EQ(g->grid(), &host);
    EXPECT_EQ(host.GetDlgCtrlID(), kGridControl);
    EXPECT_EQ(host.GetRowCount(), 3u);
    POINT p = centre(host, 2, 3);
    ASSERT_TRUE(mxtest::double_click_at(host.m_hWnd, p.x, p.y));
    EXPECT_EQ(host.clicks, std::vector<std::string>{"2,3"});
    EXPECT_FALSE(host.IsEditing()) << "the owner's edit field governs the derived grid too";
    EXPECT_EQ(g->enableundo(1), 0);
    EXPECT_TRUE(host.GetParam()->IsEnableUndo());
    // "clear" empties a host's grid cell by cell, read-only cells too.
    ASSERT_EQ(run("setst R0C0r1c1 old"), 0);
    ASSERT_EQ(run("setreadonly R0C0r1c1 1"), 0);
    EXPECT_EQ(run("clear"), 0);
    EXPECT_EQ(host.GetRowCount(), 0u);
    start(3, 3);
    EXPECT_EQ(host.GetValueRowCol(1, 1), "");
    EXPECT_FALSE(host.IsReadOnlyRowCol(1, 1));
    g.reset();
}

}  // namespace
}  // namespace rcodtest
