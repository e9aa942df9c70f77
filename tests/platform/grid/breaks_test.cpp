// Page breaks follow structure changes, stay at their numbers through
// sorts, and are restored by undo; covered blocks list in the order they
// were made whatever moves them.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "grid/core/gxcore.h"

namespace {

// The steps run in order on one grid, so each expected set builds on the one before. Recording is
// on before the first break is set, which lets the undo loop near the end reach back to a grid
// without breaks.
TEST(GridBreaks, FollowInsertsAndRemovalsAndUndo) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(20);
    g.SetColCount(5);
    g.GetParam()->EnableUndo(TRUE);
    ASSERT_TRUE(g.SetRowBreak(5));
    ASSERT_TRUE(g.SetRowBreak(12));
    ASSERT_TRUE(g.SetColBreak(3));
    // With 20 rows the header row 0 and row 21 are both refused, and a refused call must leave no
    // break behind, or the first step's set would hold an extra number.
    EXPECT_FALSE(g.SetRowBreak(0));
    EXPECT_FALSE(g.SetRowBreak(21));
    using set = std::set<ROWCOL>;
    // Rows start at {5, 12}. Three rows inserted before row 2 give {8, 15}; removing rows 8-9
    // drops the break at 8 and moves 15 up by two to 13.
    const struct {
        const char* what;
        std::function<bool()> change;
        set rows, cols;
    } steps[] = {
        {"insert before the first", [&] { return g.InsertRows(2, 3) != FALSE; }, {8, 15}, {3}},
        {"remove the row of one", [&] { return g.RemoveRows(8, 9) != FALSE; }, {13}, {3}},
        {"a sort keeps the numbers",
         [&] {
             CGXSortInfoArray keys;
             keys.Add({1, GX_SORT_TEXT, GX_SORT_DESCENDING, FALSE});
             g.SetValueRange(CGXRange(1, 1), "a");
             g.SetValueRange(CGXRange(19, 1), "z");
             // The grid has 20 + 3 - 2 = 21 rows here, so row 19 exists. The descending sort
             // carries its "z" to the top, yet the break at 13 does not travel with any row.
             return g.SortRows(CGXRange().SetTable(), keys) != FALSE;
         },
         {13},
         {3}},
        {"insert a column before the break", [&] { return g.InsertCols(1, 1) != FALSE; }, {13}, {4}},
        {"clear",
         [&] {
             g.ClearRowBreaks();
             return true;
         },
         {},
         {4}},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(s.change()) << s.what;
        EXPECT_EQ(g.GetRowBreaks(), s.rows) << s.what;
        EXPECT_EQ(g.GetColBreaks(), s.cols) << s.what;
    }
    while (g.CanUndo()) g.Undo();
    EXPECT_TRUE(g.GetRowBreaks().empty());
    while (g.CanRedo()) g.Redo();
    EXPECT_TRUE(g.GetRowBreaks().empty());
    // Redo ends after the clear, which empties the row breaks alone; the column break stays at 4,
    // where the inserted column pushed it.
    EXPECT_EQ(g.GetColBreaks(), set{4});
    g.Undo();  // the clear
    EXPECT_EQ(g.GetRowBreaks(), set{13});
}

// The blocks are made at rows 9, 2 and 5, out of sheet order, so a list sorted by position would
// fail the first comparison.
TEST(GridBreaks, CoveredBlocksListInCreationOrder) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(20);
    g.SetColCount(5);
    g.GetParam()->EnableUndo(TRUE);
    ASSERT_TRUE(g.SetCoveredCellsRowCol(9, 1, 9, 2));
    ASSERT_TRUE(g.SetCoveredCellsRowCol(2, 1, 3, 1));
    ASSERT_TRUE(g.SetCoveredCellsRowCol(5, 3, 5, 4));
    auto list = [&] {
        CGXRangeList l;
        g.GetCoveredCellsList(l);
        std::vector<CGXRange> out;
        for (POSITION p = l.GetHeadPosition(); p;) out.push_back(*l.GetNext(p));
        return out;
    };
    using v = std::vector<CGXRange>;
    EXPECT_EQ(list(), (v{CGXRange(9, 1, 9, 2), CGXRange(2, 1, 3, 1), CGXRange(5, 3, 5, 4)}));
    ASSERT_TRUE(g.InsertRows(1, 1));
    EXPECT_EQ(list(), (v{CGXRange(10, 1, 10, 2), CGXRange(3, 1, 4, 1), CGXRange(6, 3, 6, 4)}));
    // A descending sort of rows 5-12 by column 5 moves the one-row blocks.
    for (ROWCOL r = 5; r <= 12; ++r) g.SetValueRange(CGXRange(r, 5), static_cast<long>(r));
    CGXSortInfoArray keys;
    keys.Add({5, GX_SORT_NUMERIC, GX_SORT_DESCENDING, FALSE});
    // Column 5 holds the row numbers, so row r of 5-12 lands at 17 - r: the block at row 10 goes
    // to 7 and the one at 6 to 11. Rows 3-4 lie outside the sorted range and keep their two-row
    // block.
    ASSERT_TRUE(g.SortRows(CGXRange(5, 1, 12, 5), keys));
    EXPECT_EQ(list(), (v{CGXRange(7, 1, 7, 2), CGXRange(3, 1, 4, 1), CGXRange(11, 3, 11, 4)}));
    // This removes the two-row block whole, and the others move up by two, 7 to 5 and 11 to 9,
    // still in the order they were made.
    ASSERT_TRUE(g.RemoveRows(3, 4));
    EXPECT_EQ(list(), (v{CGXRange(5, 1, 5, 2), CGXRange(9, 3, 9, 4)}));
    while (g.CanUndo()) g.Undo();
    CGXRangeList none;
    // The call answers FALSE when no block is left, which is the case once everything recorded is
    // undone.
    EXPECT_FALSE(g.GetCoveredCellsList(none));
}

}  // namespace
