// The engine attached to a grid: values as typed, results under the
// cell's format, structure changes, copies, fills, moves, sorts and undo
// keeping formulas right, and the range texts.
#include <gtest/gtest.h>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"

namespace {

// Each test gets a new grid whose B2:B6 hold 20, 30, 40, 50 and 60, 200 in all, and the results
// expected below follow from these numbers. Worksheet functions are enabled first because
// EnableFormulaEngine fails without them.
class FormulaGrid : public ::testing::Test {
protected:
    void SetUp() override {
        GXEnableWorksheetFunctions();
        g.OnGridInitialUpdate();
        g.SetRowCount(30);
        g.SetColCount(8);
        g.GetParam()->EnableUndo(TRUE);
        ASSERT_TRUE(g.EnableFormulaEngine());
        for (ROWCOL r = 2; r <= 6; ++r) g.SetValueRange(CGXRange(r, 2), static_cast<double>(r * 10));
    }
    CString text(ROWCOL r, ROWCOL c) { return g.GetValueRowCol(r, c); }
    CString shown(ROWCOL r, ROWCOL c) { return g.GetFormattedValueRowCol(r, c); }
    CGXGridCore g;
};

// GXTerminate takes back what an earlier test in the same process may have enabled, so the outcome
// does not hang on test order. Without the engine a text starting with = is shown as typed.
TEST(FormulaGridSwitch, OffUntilWorksheetFunctionsAreEnabled) {
    GXTerminate();
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(5);
    g.SetColCount(5);
    EXPECT_FALSE(g.EnableFormulaEngine());
    EXPECT_FALSE(g.IsFormulaEngineEnabled());
    g.SetValueRange(CGXRange(1, 1), "=1+1");
    EXPECT_EQ(g.GetFormattedValueRowCol(1, 1), "=1+1");
}

TEST_F(FormulaGrid, TypedFormulaShowsItsResultAndKeepsItsText) {
    ASSERT_TRUE(g.SetExpressionRowCol(7, 2, "= SUM(B2:B6)"));
    EXPECT_EQ(text(7, 2), "= SUM(B2:B6)");
    EXPECT_EQ(shown(7, 2), "200");
    double v = 0;
    ASSERT_TRUE(g.GetComputedNumber(7, 2, &v));
    EXPECT_EQ(v, 200);
    EXPECT_EQ(g.GetComputedValueRowCol(7, 2), "200");
    g.SetValueRange(CGXRange(2, 2), 25.0);  // a precedent changes
    EXPECT_EQ(shown(7, 2), "205");
    // The leading apostrophe marks plain text: it is not shown, and the rest is not evaluated
    // although it starts with =.
    g.SetExpressionRowCol(8, 2, "'=not a formula");
    EXPECT_EQ(shown(8, 2), "=not a formula");
    g.SetExpressionRowCol(9, 2, "=1/0");
    EXPECT_EQ(shown(9, 2), "#DIV/0!");
    EXPECT_FALSE(g.GetComputedNumber(9, 2, &v));
    // The result is formatted as the cell says.
    g.SetStyleRange(CGXRange(10, 2), CGXStyle().SetFormat(GX_FMT_FIXED).SetPlaces(2));
    g.SetExpressionRowCol(10, 2, "=B3/9");
    EXPECT_EQ(shown(10, 2), "3.33");
}

// Two rows inserted before row 3 push B4 to B6 and the formula from row 8 to row 10, and the range
// grows with its moved end. The new rows are empty, so the result stays 200 + 40 = 240.
TEST_F(FormulaGrid, InsertAndRemoveAdjustAndUndoRestores) {
    g.SetExpressionRowCol(8, 3, "=SUM(B2:B6)+B4");
    g.InsertRows(3, 2);
    EXPECT_EQ(text(10, 3), "=SUM(B2:B8)+B6");
    EXPECT_EQ(shown(10, 3), "240");
    g.RemoveRows(6, 6);  // the old B4
    EXPECT_EQ(text(9, 3), "=SUM(B2:B7)+#REF!");
    EXPECT_EQ(shown(9, 3), "#REF!");
    // Undo has to restore the earlier formula text itself, since #REF! no longer tells which cell
    // was meant.
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(text(10, 3), "=SUM(B2:B8)+B6");
    EXPECT_EQ(shown(10, 3), "240");
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(text(8, 3), "=SUM(B2:B6)+B4");
    EXPECT_EQ(shown(8, 3), "240");
    ASSERT_TRUE(g.Redo());
    EXPECT_EQ(text(10, 3), "=SUM(B2:B8)+B6");
    g.InsertCols(1, 1);
    EXPECT_EQ(text(10, 4), "=SUM(C2:C8)+C6");
    EXPECT_EQ(shown(10, 4), "240");
}

TEST_F(FormulaGrid, CopyFillMoveSort) {
    g.SetValueRange(CGXRange(1, 1), 1.0);
    g.SetValueRange(CGXRange(2, 1), 2.0);
    g.SetValueRange(CGXRange(3, 1), 3.0);
    g.SetValueRange(CGXRange(1, 8), 100.0);
    g.SetExpressionRowCol(1, 4, "=A1+$H$1");
    ASSERT_TRUE(g.ExcelLikeFillCells(CGXRange(1, 4), CGXRange(1, 4, 3, 4)));
    EXPECT_EQ(text(2, 4), "=A2+$H$1");
    EXPECT_EQ(text(3, 4), "=A3+$H$1");
    EXPECT_EQ(shown(3, 4), "103");
    // From D1 to E5 is four rows down and one column right, so A1 becomes B5, which holds 50: 50 +
    // 100 = 150.
    ASSERT_TRUE(g.CopyCells(CGXRange(1, 4), 5, 5));
    EXPECT_EQ(text(5, 5), "=B5+$H$1");
    EXPECT_EQ(shown(5, 5), "150");

    // A move: the formula naming the moved cell follows it.
    g.SetExpressionRowCol(12, 1, "=A1*2");
    ASSERT_TRUE(g.MoveCells(CGXRange(1, 1), 20, 1));
    EXPECT_EQ(text(12, 1), "=A20*2");
    EXPECT_EQ(shown(12, 1), "2");

    // A sort by column A of rows 2..3 (descending): row formulas move as
    // copies, the one naming them from outside keeps its text.
    g.SetExpressionRowCol(2, 6, "=A2*10");
    g.SetExpressionRowCol(3, 6, "=A3*10");
    CGXSortInfoArray keys;
    CGXSortInfo k;
    k.nRC = 1;
    k.sortOrder = GX_SORT_DESCENDING;
    keys.Add(k);
    // Rows 2 and 3 change places. The formula from F3 arrives in F2 reading A2, now 3, and gives
    // 30; the one from D3 gives 3 + 100 = 103.
    ASSERT_TRUE(g.SortRows(CGXRange().SetRows(2, 3), keys));
    EXPECT_EQ(text(2, 1), "3");
    EXPECT_EQ(text(2, 6), "=A2*10");
    EXPECT_EQ(shown(2, 6), "30");
    EXPECT_EQ(text(2, 4), "=A2+$H$1");  // moved with its row, same-row reference
    EXPECT_EQ(shown(2, 4), "103");
}

// A formula column sorts by its results, not by its texts.
TEST_F(FormulaGrid, SortsByResults) {
    const char* f[] = {"=5*2", "=1+1", "=30/3"};  // 10, 2, 10
    for (ROWCOL r = 1; r <= 3; ++r) g.SetExpressionRowCol(r, 5, f[r - 1]);
    // The letters travel with their rows and show where each went. The row giving 2 is marked y
    // and must come first; the other two tie at 10, so their order is not checked.
    g.SetValueRange(CGXRange(1, 6), "x");
    g.SetValueRange(CGXRange(2, 6), "y");
    g.SetValueRange(CGXRange(3, 6), "z");
    CGXSortInfoArray keys;
    CGXSortInfo k;
    k.nRC = 5;
    keys.Add(k);
    ASSERT_TRUE(g.SortRows(CGXRange().SetRows(1, 3), keys));
    EXPECT_EQ(text(1, 6), "y");
    EXPECT_EQ(shown(1, 5), "2");
    EXPECT_EQ(shown(3, 5), "10");
}

// The expected numbers are top, left, bottom, right, so AA10 is row 10 and column 26 + 1 = 27.
// Swapped corners are put in order, and $ signs and lower case are accepted but not written back.
// The whole text has to match: a trailing blank or an open colon fails.
TEST(FormulaGridRanges, TextsBothWays) {
    const struct {
        const char* text;
        bool ok;
        ROWCOL t, l, b, r;
        const char* back;
    } cases[] = {
        {"C5", true, 5, 3, 5, 3, "C5"},
        {"B2:B6", true, 2, 2, 6, 2, "B2:B6"},
        {"$b$2:$C$6", true, 2, 2, 6, 3, "B2:C6"},
        {"C6:A1", true, 1, 1, 6, 3, "A1:C6"},
        {"AA10", true, 10, 27, 10, 27, "AA10"},
        {"B", false, 0, 0, 0, 0, ""},
        {"B0", false, 0, 0, 0, 0, ""},
        {"B2:", false, 0, 0, 0, 0, ""},
        {"B2 ", false, 0, 0, 0, 0, ""},
        {"ABCD1", false, 0, 0, 0, 0, ""},
        {"", false, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        CGXRange r;
        EXPECT_EQ(GXTextToRange(c.text, r) != FALSE, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(r, CGXRange(c.t, c.l, c.b, c.r)) << c.text;
        CString back;
        EXPECT_TRUE(GXRangeToText(r, back));
        EXPECT_EQ(back, c.back);
    }
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(100);
    g.SetColCount(5);
    CString t;
    // A column range names no rows, so the grid's own method takes them from its row count of 100.
    // The free function has no grid to ask and fails for whole rows.
    EXPECT_TRUE(g.RangeToText(CGXRange().SetCols(2), t));
    EXPECT_EQ(t, "B1:B100");
    EXPECT_FALSE(GXRangeToText(CGXRange().SetRows(3), t));
}

}  // namespace
