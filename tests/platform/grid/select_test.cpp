// Ranges and the selection without windows: the field values of whole
// rows, columns and the table, the range list, the selected rows and
// columns in both forms, and the selection-changed notification.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid/core/gxcore.h"

namespace {

// Each row of the table gives a range, the four fields it must hold and the kind it must report.
// Whole columns leave top and bottom at 0, whole rows leave left and right at 0, and the table
// leaves the four at 0. Reversed arguments are put in order: SetCols(5, 3) gives left 3 and right
// 5, and the cells (4, 6, 2, 1) give 2, 1, 4, 6.
TEST(GridRangeTest, WholeRowsColumnsAndTableCarryZeroFields) {
    struct row {
        const char* what;
        CGXRange range;
        ROWCOL top, left, bottom, right;
        BOOL rows, cols, table;
    };
    const row rows[] = {
        {"columns 3-5", CGXRange().SetCols(5, 3), 0, 3, 0, 5, FALSE, TRUE, FALSE},
        {"rows 7-9", CGXRange().SetRows(7, 9), 7, 0, 9, 0, TRUE, FALSE, FALSE},
        {"the table", CGXRange().SetTable(), 0, 0, 0, 0, FALSE, FALSE, TRUE},
        {"cells in any order", CGXRange(4, 6, 2, 1), 2, 1, 4, 6, FALSE, FALSE, FALSE},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(t.range.top, t.top);
        EXPECT_EQ(t.range.left, t.left);
        EXPECT_EQ(t.range.bottom, t.bottom);
        EXPECT_EQ(t.range.right, t.right);
        EXPECT_EQ(t.range.IsRows(), t.rows);
        EXPECT_EQ(t.range.IsCols(), t.cols);
        EXPECT_EQ(t.range.IsTable(), t.table);
    }
    // The cells they stand for come from the kind.
    const CGXRange cols = CGXRange().SetCols(3, 5).ExpandRange(100, 10);
    // The arguments 100 and 10 are the last row and column. The expanded range starts at 0, so it
    // takes in the header row as well.
    EXPECT_EQ(cols, CGXRange(0, 3, 100, 5));
    EXPECT_EQ(CGXRange().SetRows(7, 9).ExpandRange(100, 10), CGXRange(7, 0, 9, 10));
    EXPECT_EQ(CGXRange().SetTable().ExpandRange(100, 10), CGXRange(0, 0, 100, 10));
    // The bottom field of a whole column is 0, so a plain comparison with it would refuse this
    // row. The row number is also above 2147483647 and would turn negative in a signed 32-bit
    // comparison.
    EXPECT_TRUE(CGXRange().SetCols(3).IsCellInRange(4000000000u, 3));
}

TEST(GridRangeTest, RangeListKeepsOrderAndOwnsItsItems) {
    CGXRangeList list;
    list.AddTail(new CGXRange(5, 1));
    list.AddTail(new CGXRange(1, 1));
    // The position is kept so that SetAt can swap this item later without walking the list.
    POSITION second = list.AddTail(new CGXRange(3, 3));
    EXPECT_EQ(list.GetCount(), 3);
    list.SetAt(second, new CGXRange(9, 9));
    std::vector<ROWCOL> tops;
    // GetNext returns the item at p and moves p on; p becomes null after the last item, which ends
    // the loop.
    for (POSITION p = list.GetHeadPosition(); p;) tops.push_back(list.GetNext(p)->top);
    EXPECT_EQ(tops, (std::vector<ROWCOL>{5, 1, 9}));
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(list.GetHead()->top, 1u);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

// Records each notification as text, so that a test can compare the whole sequence at once. Only
// the top and bottom rows are written down, and a null range is written as "all".
struct selection_core : CGXGridCore {
    std::vector<std::string> changes;
    void OnChangedSelection(const CGXRange* r, BOOL dragging, BOOL by_key) override {
        changes.push_back(r ? std::to_string(r->top) + "-" + std::to_string(r->bottom) +
                                  (dragging ? " drag" : "") + (by_key ? " key" : "")
                            : std::string("all"));
    }
};

using spans = std::vector<std::pair<ROWCOL, ROWCOL>>;

// Joins the two parallel arrays into first-last pairs. The loop runs by the size of from, so to
// must be at least as long.
spans pairs(const CRowColArray& from, const CRowColArray& to) {
    spans out;
    for (int i = 0; i < from.GetSize(); ++i) out.emplace_back(from[i], to[i]);
    return out;
}

// The spans come back sorted and merged, whatever the order of selection, and the return value
// counts spans, not rows: 3-6 and 5-8 give one span, 3-8, but six single rows.
TEST(GridSelectionTest, SelectedRowsAndColumnsAsRangesAndOneByOne) {
    struct row {
        const char* what;
        std::vector<CGXRange> selected;
        // ranges_only leaves out cell ranges and, when rows are asked for, whole columns; the
        // table still counts. use_current matters only when nothing is selected: a whole column
        // with both flags TRUE gives no rows, not the current row 4.
        BOOL ranges_only, use_current;
        spans rows;
        std::vector<ROWCOL> singles;
    };
    const row rows[] = {
        {"out of order",
         {CGXRange().SetRows(10, 11), CGXRange().SetRows(5, 7)},
         FALSE,
         TRUE,
         {{5, 7}, {10, 11}},
         {5, 6, 7, 10, 11}},
        {"overlapping merge",
         {CGXRange().SetRows(3, 6), CGXRange().SetRows(5, 8)},
         FALSE,
         TRUE,
         {{3, 8}},
         {3, 4, 5, 6, 7, 8}},
        {"a cell range counts", {CGXRange(2, 2, 3, 4)}, FALSE, TRUE, {{2, 3}}, {2, 3}},
        {"a cell range does not with ranges only",
         {CGXRange(2, 2, 3, 4), CGXRange().SetRows(9)},
         TRUE,
         TRUE,
         {{9, 9}},
         {9}},
        {"a whole column holds every row",
         {CGXRange().SetCols(2)},
         FALSE,
         TRUE,
         {{1, 12}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a whole column is no row range", {CGXRange().SetCols(2)}, TRUE, TRUE, {}, {}},
        {"the table",
         {CGXRange().SetTable()},
         TRUE,
         TRUE,
         {{1, 12}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"nothing: the current cell's row", {}, FALSE, TRUE, {{4, 4}}, {4}},
        {"nothing and no current cell", {}, FALSE, FALSE, {}, {}},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.what);
        selection_core g;
        g.SetRowCount(12);
        g.SetColCount(6);
        // Set in each case, so the last one gets its empty result from use_current being FALSE,
        // not from a missing current cell.
        ASSERT_TRUE(g.SetCurrentCell(4, 3));
        for (const CGXRange& r : t.selected) ASSERT_TRUE(g.SelectRange(r));
        CRowColArray from, to, singles;
        EXPECT_EQ(g.GetSelectedRows(from, to, t.ranges_only, t.use_current), t.rows.size());
        EXPECT_EQ(pairs(from, to), t.rows);
        g.GetSelectedRows(singles, t.ranges_only, t.use_current);
        std::vector<ROWCOL> got;
        for (int i = 0; i < singles.GetSize(); ++i) got.push_back(singles[i]);
        EXPECT_EQ(got, t.singles);
    }
    // Columns alike.
    selection_core g;
    g.SetRowCount(12);
    g.SetColCount(6);
    ASSERT_TRUE(g.SelectRange(CGXRange().SetCols(5, 6)));
    // Columns 1-2 of these cells overlap the columns 2-3 selected next, which gives 1-3 in the
    // first answer and only 2-3 with ranges only.
    ASSERT_TRUE(g.SelectRange(CGXRange(1, 1, 2, 2)));
    ASSERT_TRUE(g.SelectRange(CGXRange().SetCols(2, 3)));
    CRowColArray from, to;
    g.GetSelectedCols(from, to);
    EXPECT_EQ(pairs(from, to), (spans{{1, 3}, {5, 6}}));
    // The same arrays are passed again: the call replaces what they held and does not append to
    // it.
    g.GetSelectedCols(from, to, TRUE);
    EXPECT_EQ(pairs(from, to), (spans{{2, 3}, {5, 6}}));
}

TEST(GridSelectionTest, ProgramChangesNotifyAndTheListKeepsSelectionOrder) {
    selection_core g;
    g.SetRowCount(20);
    g.SetColCount(5);
    ASSERT_TRUE(g.SelectRange(CGXRange().SetRows(8, 9)));
    ASSERT_TRUE(g.SelectRange(CGXRange(2, 1, 3, 2)));
    ASSERT_TRUE(g.SelectRange(CGXRange().SetRows(1)));
    std::vector<ROWCOL> tops;
    // The list is fetched once, and the same pointer shows the later changes to the selection.
    const CGXRangeList* list = g.GetParam()->GetRangeList();
    for (POSITION p = list->GetHeadPosition(); p;) tops.push_back(list->GetNext(p)->top);
    EXPECT_EQ(tops, (std::vector<ROWCOL>{8, 2, 1}));
    EXPECT_TRUE(g.IsCellSelected(9, 4));
    // Row 3 is in the selected cells 2-3, but these reach only to column 2.
    EXPECT_FALSE(g.IsCellSelected(3, 3));
    // Deselecting takes out the ranges inside; SetSelection(0) clears.
    ASSERT_TRUE(g.SelectRange(CGXRange(2, 1, 3, 2), FALSE));
    EXPECT_EQ(list->GetCount(), 2);
    g.SetSelection(0);
    EXPECT_TRUE(list->IsEmpty());
    // Deselecting notifies with the range taken out, hence the second "2-3"; clearing passes a
    // null range. No entry carries " drag" or " key", as the changes come from the program.
    EXPECT_EQ(g.changes, (std::vector<std::string>{"8-9", "2-3", "1-1", "2-3", "all"}));
}

}  // namespace
