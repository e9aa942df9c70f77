// The grid core without windows: style composition and merge modes, the
// read-only lock, the current cell, inserts and removals, formats, sizes
// and geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"
#include "grid/core/gxstore.h"
#include "gridcolours.h"

namespace {

using gridtest::kBlue;
using gridtest::kRed;
using gridtest::kWhite;
const COLORREF kDarkGreen = RGB(0, 128, 0);

// A core that records its hooks.
struct recording_core : CGXGridCore {
    // One line of text for each hook call, in the order received. Tests compare the whole list, so
    // an extra or repeated call fails as surely as a missing one.
    std::vector<std::string> calls;
    void OnModifyCell(ROWCOL r, ROWCOL c) override {
        calls.push_back("modify " + std::to_string(r) + "," + std::to_string(c));
    }
    void OnMovedCurrentCell(ROWCOL r, ROWCOL c) override {
        calls.push_back("moved " + std::to_string(r) + "," + std::to_string(c));
    }
};

// Gives each test a fresh grid of 10 rows and 5 columns, not counting the header row 0 and header
// column 0.
struct grid_fixture : ::testing::Test {
    recording_core g;
    void SetUp() override {
        g.OnGridInitialUpdate();
        g.SetRowCount(10);
        g.SetColCount(5);
    }
    // Answers the colour the cell shows, composed from its own, row, column and standard styles,
    // rather than what is stored for the cell alone.
    COLORREF interior(ROWCOL r, ROWCOL c) {
        CGXStyle s;
        g.ComposeStyleRowCol(r, c, &s);
        return s.GetInterior().GetColor();
    }
};

using CompositionTest = grid_fixture;

TEST_F(CompositionTest, FirstStyleOfTheChainToSetAnAttributeWins) {
    struct row {
        const char* what;
        bool own, row_style, col_style;
        ROWCOL r, c;
        COLORREF expect;
    };
    // The order tried is own, row, column, standard. Header cells have a grey of their own, and a
    // column style does not reach the header row nor a row style the header column; only a style
    // set on the header cell itself replaces the grey.
    const row rows[] = {
        {"only the standard style", false, false, false, 2, 2, kWhite},
        {"column style", false, false, true, 2, 2, kDarkGreen},
        {"row style over column style", false, true, true, 2, 2, kBlue},
        {"own style over both", true, true, true, 2, 2, kRed},
        {"header row ignores column styles", false, false, true, 0, 2, RGB(240, 240, 240)},
        {"header column ignores row styles", false, true, false, 2, 0, RGB(240, 240, 240)},
        {"own style of a header cell", true, false, false, 0, 2, kRed},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.what);
        // Each case gets a new grid, because styles left by the case before would take part in the
        // composition.
        recording_core h;
        h.SetRowCount(10);
        h.SetColCount(5);
        // The column style is set first, then the row's and last the cell's own. The order
        // matters: a style set on a whole column clears the same attributes from its cells, so a
        // cell style set earlier would be lost.
        if (t.col_style) {
            ASSERT_TRUE(
                h.SetStyleRange(CGXRange().SetCols(t.c == 0 ? 2 : t.c), CGXStyle().SetInterior(kDarkGreen)));
        }
        if (t.row_style) {
            ASSERT_TRUE(
                h.SetStyleRange(CGXRange().SetRows(t.r == 0 ? 2 : t.r), CGXStyle().SetInterior(kBlue)));
        }
        if (t.own) {
            ASSERT_TRUE(h.SetStyleRange(CGXRange(t.r, t.c), CGXStyle().SetInterior(kRed)));
        }
        CGXStyle s;
        h.ComposeStyleRowCol(t.r, t.c, &s);
        EXPECT_EQ(s.GetInterior().GetColor(), t.expect);
    }
}

TEST_F(CompositionTest, FontsComposePartByPartAndValuesNever) {
    // Row 3 asks for bold and column 4 for not bold, so the composed font shows which of them
    // wins. The face name is set by the column alone and must come through even though the row and
    // the cell have fonts too.
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetRows(3),
                                CGXStyle().SetFont(CGXFont().SetBold(TRUE)).SetValue("row value")));
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetCols(4),
                                CGXStyle().SetFont(CGXFont().SetFaceName("Courier New").SetBold(FALSE))));
    ASSERT_TRUE(g.SetStyleRange(CGXRange(3, 4), CGXStyle().SetFont(CGXFont().SetItalic(TRUE))));
    CGXStyle s;
    g.ComposeStyleRowCol(3, 4, &s);
    EXPECT_TRUE(s.GetFont().GetItalic());                    // own
    EXPECT_TRUE(s.GetFont().GetBold());                      // row over column
    EXPECT_STREQ(s.GetFont().GetFaceName(), "Courier New");  // column
    EXPECT_EQ(s.GetFont().GetSize(), 8);                     // standard
    EXPECT_FALSE(s.GetIncludeValue()) << "a row style's value is never composed";
    EXPECT_STREQ(g.GetValueRowCol(3, 4), "");
}

TEST_F(CompositionTest, MergeModes) {
    // The two styles share only the interior. The start alone has a text colour and a value, the
    // change alone an alignment, so each mode can be told from the others by what is left.
    const CGXStyle start = CGXStyle().SetInterior(kRed).SetTextColor(kBlue).SetValue("v");
    const CGXStyle change = CGXStyle().SetInterior(kDarkGreen).SetHorizontalAlignment(DT_RIGHT);
    struct row {
        GXModifyType mode;
        bool has_interior;
        COLORREF interior;
        bool has_text_colour, has_align;
        const char* value;
    };
    // Override takes the change's interior and keeps the rest; apply-new keeps red and adds just
    // the missing alignment; copy leaves nothing of the start, so the text colour and the value
    // go; exclude removes the interior, and the alignment was never there to remove.
    const row rows[] = {
        {gxOverride, true, kDarkGreen, true, true, "v"},
        {gxApplyNew, true, kRed, true, true, "v"},
        {gxCopy, true, kDarkGreen, false, true, ""},
        {gxExclude, false, 0, true, false, "v"},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(static_cast<int>(t.mode));
        CGXStyle s = start;
        s.ChangeStyle(change, t.mode);
        EXPECT_EQ(s.GetIncludeInterior() != 0, t.has_interior);
        // An interior that is not included has no colour to compare.
        if (t.has_interior) {
            EXPECT_EQ(s.GetInterior().GetColor(), t.interior);
        }
        EXPECT_EQ(s.GetIncludeTextColor() != 0, t.has_text_colour);
        EXPECT_EQ(s.GetIncludeHorizontalAlignment() != 0, t.has_align);
        EXPECT_STREQ(s.GetValue(), t.value);
    }
}

TEST_F(CompositionTest, WholeColumnStyleClearsItsAttributesFromCellsButKeepsValues) {
    ASSERT_TRUE(
        g.SetStyleRange(CGXRange(2, 3), CGXStyle().SetInterior(kRed).SetTextColor(kBlue).SetValue("x")));
    // The red interior of cell (2, 3) would hide the new column style, so setting the column
    // removes that one attribute from the cell. Its text colour and value are not part of the
    // change and stay.
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetCols(3), CGXStyle().SetInterior(kDarkGreen)));
    EXPECT_EQ(interior(2, 3), kDarkGreen) << "the column style shows everywhere in the column";
    CGXStyle s;
    g.ComposeStyleRowCol(2, 3, &s);
    EXPECT_EQ(s.GetTextColor(), kBlue) << "other attributes of the cell stay";
    EXPECT_STREQ(g.GetValueRowCol(2, 3), "x");
    // Apply-new leaves cells alone.
    ASSERT_TRUE(g.SetStyleRange(CGXRange(4, 3), CGXStyle().SetInterior(kRed)));
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetCols(3), CGXStyle().SetInterior(kBlue), gxApplyNew));
    EXPECT_EQ(interior(4, 3), kRed);
    // A whole header row is written into its cells.
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetRows(0), CGXStyle().SetInterior(kBlue)));
    EXPECT_EQ(interior(0, 1), kBlue);
    EXPECT_EQ(interior(0, 5), kBlue);
    EXPECT_EQ(interior(1, 1), kWhite);
}

TEST_F(CompositionTest, EmptiedStylesAreDroppedSoStorageStaysSparse) {
    // A million rows must cost no storage by themselves; only cells that hold something are
    // counted.
    ASSERT_TRUE(g.SetRowCount(1000000));
    EXPECT_EQ(g.GetStoredCellCount(), 0u);
    ASSERT_TRUE(g.SetValueRange(CGXRange(999999, 5), "far"));
    EXPECT_EQ(g.GetStoredCellCount(), 1u);
    // The cell had nothing but a value. Excluding the value leaves an empty style, and the entry
    // is dropped, not kept empty.
    ASSERT_TRUE(g.SetStyleRange(CGXRange(999999, 5), CGXStyle().SetValue(""), gxExclude));
    EXPECT_EQ(g.GetStoredCellCount(), 0u);
    ASSERT_TRUE(g.SetValueRange(CGXRange(500, 1, 502, 2), "x"));
    // Three rows of two cells make six. With 501 rows left, row 502 loses its two cells and four
    // remain.
    ASSERT_TRUE(g.SetRowCount(501));
    EXPECT_EQ(g.GetStoredCellCount(), 4u) << "rows cut off lose their cells";
    EXPECT_FALSE(g.SetValueRange(CGXRange(502, 1), "beyond"));
}

TEST_F(grid_fixture, ReadOnlyLockRefusesProgramWritesWholeUntilLifted) {
    ASSERT_TRUE(g.IsLockReadOnly()) << "on by default";
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 1, 1, 3), "old"));
    // The values are written before this cell becomes read-only, as the lock is on from the start
    // and would refuse them afterwards.
    ASSERT_TRUE(g.SetStyleRange(CGXRange(1, 2), CGXStyle().SetReadOnly(TRUE)));
    struct row {
        const char* what;
        CGXRange range;
        BOOL expect;
    };
    // One read-only cell is enough to refuse a whole range. The cells are checked before any is
    // written, so (1, 1) keeps "old" although it is writable itself.
    const row rows[] = {
        {"the read-only cell", CGXRange(1, 2), FALSE},
        {"a range holding it", CGXRange(1, 1, 1, 3), FALSE},
        {"its whole row", CGXRange().SetRows(1), FALSE},
        {"a writable cell", CGXRange(1, 3), TRUE},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(g.SetValueRange(t.range, "new"), t.expect);
    }
    EXPECT_STREQ(g.GetValueRowCol(1, 1), "old") << "a refused range changes nothing";
    EXPECT_STREQ(g.GetValueRowCol(1, 2), "old");
    // Lifting the lock answers the previous state.
    EXPECT_TRUE(g.LockReadOnly(FALSE));
    EXPECT_TRUE(g.SetValueRange(CGXRange(1, 2), "lifted"));
    // FALSE is the state before this call: the lock was still lifted. Callers can keep this answer
    // to restore the lock as they found it.
    EXPECT_FALSE(g.LockReadOnly(TRUE));
    EXPECT_STREQ(g.GetValueRowCol(1, 2), "lifted");
    // Users never write read-only cells, lock or not.
    g.LockReadOnly(FALSE);
    // The user's path looks at the cell's own read-only mark and takes no notice of the lifted
    // lock, unlike writes by the program.
    EXPECT_FALSE(g.StoreValueByUser(1, 2, "user"));
    g.LockReadOnly(TRUE);
    EXPECT_TRUE(g.StoreValueByUser(1, 3, "user"));
    // The modify hook has run once, for the one user write that succeeded. Neither the program's
    // writes nor the refused user write called it.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"modify 1,3"}));
    // This makes the whole grid read-only for the user, so cell (1, 3), written a moment ago, now
    // refuses.
    g.SetReadOnly(TRUE);
    EXPECT_FALSE(g.StoreValueByUser(1, 3, "again"));
    g.SetReadOnly(FALSE);
    ASSERT_TRUE(g.SetStyleRange(CGXRange(1, 1), CGXStyle().SetEnabled(FALSE)));
    EXPECT_FALSE(g.StoreValueByUser(1, 1, "disabled"));
    // The count is still one: a write refused by a read-only grid or a disabled cell does not
    // reach the modify hook.
    EXPECT_EQ(g.calls.size(), 1u);
}

TEST_F(grid_fixture, UpdateLockAnswersThePreviousState) {
    EXPECT_FALSE(g.LockUpdate(TRUE));
    EXPECT_TRUE(g.IsLockUpdate());
    EXPECT_TRUE(g.LockUpdate(FALSE));
    // A second unlock is harmless and answers FALSE, so the lock is a plain switch and does not
    // count its calls.
    EXPECT_FALSE(g.LockUpdate(FALSE));
}

TEST_F(grid_fixture, CurrentCellMoves) {
    struct row {
        ROWCOL r, c;
        BOOL ok;
    };
    // The program may make a header cell current (a find starts after it).
    const row sets[] = {{0, 1, TRUE},  {1, 0, TRUE},  {11, 1, FALSE},
                        {1, 6, FALSE}, {10, 5, TRUE}, {1, 1, TRUE}};
    // Row 11 and column 6 are beyond the 10 x 5 grid. A refused cell leaves the current one where
    // it was.
    for (const row& t : sets) EXPECT_EQ(g.SetCurrentCell(t.r, t.c), t.ok) << t.r << "," << t.c;
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(g.GetCurrentCell(r, c));
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, 1u);
    // Moves stop at the edges.
    EXPECT_FALSE(g.MoveCurrentCell(GX_UP));
    EXPECT_FALSE(g.MoveCurrentCell(GX_LEFT));
    EXPECT_TRUE(g.MoveCurrentCell(GX_DOWN, 3));
    EXPECT_TRUE(g.MoveCurrentCell(GX_MOSTRIGHT));
    EXPECT_TRUE(g.IsCurrentCell(4, 5));
    // From row 4 a move by 100 stops at the last row, 10. It still answers TRUE, because the cell
    // did move.
    EXPECT_TRUE(g.MoveCurrentCell(GX_DOWN, 100));
    EXPECT_TRUE(g.IsCurrentCell(10, 5));
    // Seven entries: the four accepted cells and three accepted moves. Refused ones call no hook.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"moved 0,1", "moved 1,0", "moved 10,5", "moved 1,1",
                                                 "moved 4,1", "moved 4,5", "moved 10,5"}));
    // A read-only cell can be current.
    ASSERT_TRUE(g.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(TRUE)));
    EXPECT_TRUE(g.SetCurrentCell(2, 2));
}

TEST_F(grid_fixture, RowAndColumnStylesReadRightAfterEachChange) {
    // Each change follows a read of the same cell, so a lookup kept from
    // before the change would answer the old colour.
    g.GetParam()->EnableUndo(TRUE);
    // Column 5 holds each row's number, which makes the outcome of the later sort easy to work
    // out.
    for (ROWCOL r = 1; r <= 10; ++r) ASSERT_TRUE(g.SetValueRange(CGXRange(r, 5), static_cast<long>(r)));
    const CGXStyle red = CGXStyle().SetInterior(kRed), blue = CGXStyle().SetInterior(kBlue);
    CGXSortInfoArray down;
    down.Add({5, GX_SORT_NUMERIC, GX_SORT_DESCENDING, FALSE});
    // The steps are one running history: every undo and redo in the list depends on the commands
    // recorded before it, so a step cannot be moved, added or left out without reworking those
    // that follow.
    const struct {
        const char* what;
        std::function<BOOL()> change;
        ROWCOL r, c;
        COLORREF expect;
    } steps[] = {
        {"a row style", [&] { return g.SetStyleRange(CGXRange().SetRows(3), red); }, 3, 1, kRed},
        {"stored as a row style", [&] { return g.StoreStyleRowCol(3, 0, &blue, gxOverride, -1); }, 3, 1,
         kBlue},
        {"a row inserted above", [&] { return g.InsertRows(3, 1); }, 3, 1, kWhite},
        {"the row removed again", [&] { return g.RemoveRows(3, 3); }, 3, 1, kBlue},
        {"the colour excluded", [&] { return g.SetStyleRange(CGXRange().SetRows(3), blue, gxExclude); }, 3, 1,
         kWhite},
        {"undone", [&] { return g.Undo(); }, 3, 1, kBlue},
        {"redone", [&] { return g.Redo(); }, 3, 1, kWhite},
        {"a row style sorted in",
         [&] {
             // There are 10 rows, and sorting their numbers downwards sends row r to 11 - r. Row
             // 8, just made red, therefore arrives at row 3 and brings its row style with it.
             return g.SetStyleRange(CGXRange().SetRows(8), red) && g.SortRows(CGXRange().SetTable(), down);
         },
         3, 1, kRed},
        {"a column style", [&] { return g.SetStyleRange(CGXRange().SetCols(2), blue); }, 1, 2, kBlue},
        {"a column inserted before", [&] { return g.InsertCols(2, 1); }, 1, 2, kWhite},
        {"the column removed again", [&] { return g.RemoveCols(2, 2); }, 1, 2, kBlue},
        {"undone twice", [&] { return g.Undo() && g.Undo(); }, 1, 2, kBlue},
        {"undone once more", [&] { return g.Undo(); }, 1, 2, kWhite},
    };
    for (const auto& s : steps) {
        // The answer is not needed. The read gives the grid a chance to keep a lookup that the
        // change must then make void.
        interior(s.r, s.c);
        ASSERT_TRUE(s.change()) << s.what;
        EXPECT_EQ(interior(s.r, s.c), s.expect) << s.what;
    }
}

// Follows one marked cell, its row and its column through inserts and removals. Value, row style,
// column style, sizes and current cell must all move by the same amount.
TEST_F(grid_fixture, InsertAndRemoveKeepStylesSizesAndTheCurrentCellInPlace) {
    ASSERT_TRUE(g.SetValueRange(CGXRange(3, 2), "r3c2"));
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetRows(3), CGXStyle().SetInterior(kRed)));
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetCols(2), CGXStyle().SetTextColor(kBlue)));
    ASSERT_TRUE(g.SetRowHeight(3, 3, 40));
    ASSERT_TRUE(g.SetColWidth(2, 2, 90));
    ASSERT_TRUE(g.SetCurrentCell(3, 2));

    // Two rows go in before row 2, so the marked row moves from 3 to 5 and rows 2 and 3 are new.
    // The new row 3 must not inherit the colour or height that were once at that number.
    ASSERT_TRUE(g.InsertRows(2, 2));
    EXPECT_EQ(g.GetRowCount(), 12u);
    EXPECT_STREQ(g.GetValueRowCol(5, 2), "r3c2");
    EXPECT_STREQ(g.GetValueRowCol(3, 2), "");
    EXPECT_EQ(interior(5, 1), kRed);
    EXPECT_EQ(interior(3, 1), kWhite);
    EXPECT_EQ(g.GetRowHeight(5), 40);
    EXPECT_EQ(g.GetRowHeight(3), g.GetDefaultRowHeight());
    EXPECT_TRUE(g.IsCurrentCell(5, 2));

    // A column before the first moves the marked column from 2 to 3, with its width of 90 and its
    // blue text.
    ASSERT_TRUE(g.InsertCols(1, 1));
    EXPECT_STREQ(g.GetValueRowCol(5, 3), "r3c2");
    EXPECT_EQ(g.GetColWidth(3), 90);
    CGXStyle s;
    g.ComposeStyleRowCol(1, 3, &s);
    EXPECT_EQ(s.GetTextColor(), kBlue);
    EXPECT_TRUE(g.IsCurrentCell(5, 3));

    // Removing rows 1-2 and column 1 takes the marked cell from (5, 3) back to (3, 2), where it
    // began.
    ASSERT_TRUE(g.RemoveRows(1, 2));
    ASSERT_TRUE(g.RemoveCols(1, 1));
    EXPECT_STREQ(g.GetValueRowCol(3, 2), "r3c2");
    EXPECT_EQ(interior(3, 1), kRed);
    EXPECT_EQ(g.GetRowHeight(3), 40);
    EXPECT_TRUE(g.IsCurrentCell(3, 2));

    // Removing the current cell's row moves it to the nearest row left: the
    // row that took the removed one's place, else the new last row; no
    // rows, no current cell.
    ASSERT_TRUE(g.RemoveRows(3, 3));
    EXPECT_TRUE(g.IsCurrentCell(3, 2));
    // Nine rows are left, and this removes rows 3 to 9. No row follows to take the place, so the
    // current cell goes to row 2, the new last one.
    ASSERT_TRUE(g.RemoveRows(3, g.GetRowCount()));
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
    ASSERT_TRUE(g.RemoveRows(1, 2));
    EXPECT_FALSE(g.IsCurrentCell());
    ASSERT_TRUE(g.SetRowCount(5));
    // The header row is not a place to insert before.
    EXPECT_FALSE(g.InsertRows(0, 1));
    // A removal that runs past the last row is refused whole rather than cut down to the five rows
    // there are.
    EXPECT_FALSE(g.RemoveRows(1, 99));
}

TEST(GridFormatTest, FormatsOfTheShownText) {
    struct row {
        UINT format;
        UINT places;
        const char* value;
        const char* shown;
    };
    // The fixed format gives "-2.2" for the tie -2.25, while the comma family rounds ties away
    // from zero and works on fifteen digits: 1.005, which a double holds slightly low, becomes
    // "1.01". Text that is not a number throughout, such as "12abc", is shown unchanged, and 40
    // places are cut to 15.
    const row rows[] = {
        {GX_FMT_FIXED, 0, "12.6", "13"},
        {GX_FMT_FIXED, 2, "3", "3.00"},
        {GX_FMT_FIXED, 1, " -2.25 ", "-2.2"},
        {GX_FMT_FIXED, 2, "-0.001", "0.00"},
        {GX_FMT_FIXED, 0, "abc", "abc"},
        {GX_FMT_FIXED, 0, "", ""},
        {GX_FMT_FIXED, 0, "12abc", "12abc"},
        {GX_FMT_TEXT, 2, "007", "007"},
        {GX_FMT_DEFAULT, 0, "1.50", "1.50"},
        {GX_FMT_FIXED, 40, "1", "1.000000000000000"},
        // A zero shows no minus; a tiny number keeps it where it shows.
        {GX_FMT_DEFAULT, 0, "-0", "0"},
        {GX_FMT_DEFAULT, 0, " -0.00", " 0.00"},
        {GX_FMT_FLOAT, 2, "-0", "0.00e+00"},
        {GX_FMT_FLOAT, 1, "-1e-9", "-1.0e-09"},
        {GX_FMT_GEN, 0, "-0.0", "0"},
        {GX_FMT_GEN, 2, "-0.001", "-0.001"},
        {GX_FMT_FIXED, 2, "-0e5", "0.00"},
        {GX_FMT_DEFAULT, 0, "-0.5", "-0.5"},
        {GX_FMT_TEXT, 0, "-0", "-0"},
        // The spreadsheet formats round the number's fifteen significant
        // digits half away from zero, as a spreadsheet shows them.
        {GX_FMT_COMMA, 0, "12.5", "13"},
        {GX_FMT_COMMA, 0, "-12.5", "-13"},
        {GX_FMT_COMMA, 2, "1.005", "1.01"},
        {GX_FMT_COMMA, 2, "999999.995", "1,000,000.00"},
        {GX_FMT_COMMA, 1, "1234.56", "1,234.6"},
        {GX_FMT_COMMA, 2, "-0.004", "0.00"},
        {GX_FMT_COMMA, 3, "0.0005", "0.001"},
        {GX_FMT_COMMA, 0, "0.4", "0"},
        {GX_FMT_COMMA, 0, "1e20", "100,000,000,000,000,000,000"},
        {GX_FMT_COMMA, 15, "123456.1", "123,456.100000000000000"},
        {GX_FMT_DOLLARS, 2, "-2.675", "-$2.68"},
        {GX_FMT_PERCENT, 0, "0.125", "13%"},
        {GX_FMT_PERCENT, 1, "0.00125", "0.1%"},
    };
    for (const row& t : rows) {
        // The format and places are all that the function needs from the style, so no grid is
        // involved.
        CGXStyle s = CGXStyle().SetFormat(t.format).SetPlaces(t.places);
        EXPECT_STREQ(GXFormatValue(s, t.value), t.shown)
            << t.value << " format " << t.format << "." << t.places;
    }
}

TEST_F(grid_fixture, AComputedZeroShowsNoMinusInAnyFormat) {
    const double change = 0.0 * -1.0;
    // A comparison cannot tell -0.0 from 0.0, as the two are equal, so the sign bit is checked to
    // be sure the test really starts from a negative zero.
    ASSERT_TRUE(std::signbit(change));
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 1), change));
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 2), 0.0));
    // The minus is already gone from the stored value, before a format comes into play.
    EXPECT_STREQ(g.GetValueRowCol(1, 1), "0");
    struct row {
        UINT format;
        UINT places;
        const char* shown;  // null: checked only against +0.0 and for a minus
    };
    std::vector<row> rows = {
        {GX_FMT_DEFAULT, 0, "0"},
        {GX_FMT_FLOAT, 2, "0.00e+00"},
        {GX_FMT_FIXED, 0, "0"},
        {GX_FMT_FIXED, 2, "0.00"},
        {GX_FMT_GEN, 0, "0"},
        {GX_FMT_GEN, 4, "0"},
        {12, 0, ""},
        {GX_FMT_TEXT, 0, "0"},
    };
    // These rows give no expected text. They are checked only for a minus and against the cell
    // holding +0.0, which works for formats whose zero looks nothing like a number.
    for (UINT f = 0; f <= 27; ++f) rows.push_back({f, 3, nullptr});  // every entry of the table
    for (const row& t : rows) {
        // Both cells get the same format, so a difference in their texts can only come from the
        // sign of the zero.
        ASSERT_TRUE(
            g.SetStyleRange(CGXRange(1, 1, 1, 2), CGXStyle().SetFormat(t.format).SetPlaces(t.places)));
        const CString shown = g.GetFormattedValueRowCol(1, 1);
        SCOPED_TRACE(testing::Message()
                     << "format " << t.format << "." << t.places << " shows " << shown.GetString());
        // The date pictures 8 to 10 separate their fields by '-'.
        const bool dashed_picture = t.format >= GX_FMT_DAYMONYEAR && t.format <= GX_FMT_MONYEAR;
        // In the date formats left out here a dash belongs to the picture and says nothing about
        // the sign. The comparison with the second cell still covers them.
        if (!dashed_picture) {
            EXPECT_EQ(shown.Find('-'), -1);
        }
        EXPECT_STREQ(shown, g.GetFormattedValueRowCol(1, 2));  // as +0.0 shows
        if (t.shown) {
            EXPECT_STREQ(shown, t.shown);
        }
    }
}

TEST_F(grid_fixture, HeadersShowNumbersUntilGivenTexts) {
    EXPECT_STREQ(g.GetFormattedValueRowCol(0, 3), "3");
    EXPECT_STREQ(g.GetFormattedValueRowCol(7, 0), "7");
    // A text replaces the number of this one header cell.
    ASSERT_TRUE(g.SetValueRange(CGXRange(0, 1), "Setting Names"));
    EXPECT_STREQ(g.GetFormattedValueRowCol(0, 1), "Setting Names");
    ASSERT_TRUE(
        g.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue(12.0).SetFormat(GX_FMT_FIXED).SetPlaces(1)));
    EXPECT_STREQ(g.GetFormattedValueRowCol(2, 2), "12.0");
}

TEST_F(grid_fixture, GeometryAndHitTest) {
    // The sizes make positions easy to work out: the header column takes x 0-29 and column 1 x
    // 30-79, the header row y 0-19 and row 1 y 20-39.
    g.SetDefaultRowHeight(20);
    g.SetDefaultColWidth(50);
    ASSERT_TRUE(g.SetColWidth(0, 0, 30));
    g.SetGridClientSize(200, 100);
    RECT r;
    ASSERT_TRUE(g.GetCellRect(1, 1, &r));
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 40);
    // Row 5 would start at 20 + 4 x 20 = 100, just outside the client area.
    EXPECT_EQ(g.GetLastVisibleRow(), 4u);  // rows 1-4 start within 100 pixels
    // Column 4 starts at 180 and ends at 230. It counts as visible although the 200-pixel area
    // cuts it off.
    EXPECT_EQ(g.GetLastVisibleCol(), 4u);
    struct row {
        int x, y;
        int hit;
        ROWCOL r, c;
    };
    // The edge between columns 1 and 2 is at x 80, and both 79 and 81 hit it and name the column
    // on its left. Lines are hit in the headers only: at (10, 40) the edge under row 1 answers,
    // while (60, 40), at the same height among the cells, is plain cell (2, 1).
    const row rows[] = {
        {40, 25, GX_CELLHIT, 1, 1},  {10, 5, GX_CELLHIT, 0, 0},        {79, 10, GX_VERTLINE, 0, 1},
        {81, 10, GX_VERTLINE, 0, 1}, {30, 10, GX_VERTLINE, 0, 0},      {10, 40, GX_HORZLINE, 1, 0},
        {60, 40, GX_CELLHIT, 2, 1},  {-1, 5, GX_NOHIT, 0, GX_INVALID},
    };
    for (const row& t : rows) {
        // The start value 99 is no expected row or column, so an output that HitTest does not fill
        // in is noticed.
        ROWCOL hr = 99, hc = 99;
        EXPECT_EQ(g.HitTest(CPoint(t.x, t.y), &hr, &hc), t.hit) << t.x << "," << t.y;
        if (t.hit != GX_NOHIT) {
            EXPECT_EQ(hr, t.r) << t.x << "," << t.y;
            EXPECT_EQ(hc, t.c) << t.x << "," << t.y;
        }
    }
    // Making row 8 current scrolls it into view.
    ASSERT_TRUE(g.SetCurrentCell(8, 1));
    // Below the header 80 pixels are left, room for four rows of 20. The least scroll that shows
    // row 8 whole puts row 5 on top.
    EXPECT_EQ(g.GetTopRow(), 5u);
    EXPECT_EQ(g.CalcRowFromClientY(25), 5u);
    ASSERT_TRUE(g.SetCurrentCell(2, 1));
    // Row 2 was above the view, so scrolling stops as soon as it is the top row; it does not go on
    // to row 1.
    EXPECT_EQ(g.GetTopRow(), 2u);
    // Emptied and filled again (a list refilled), the grid shows its first
    // rows, not the place the old rows were scrolled to.
    ASSERT_TRUE(g.SetCurrentCell(8, 1));
    ASSERT_TRUE(g.SetRowCount(0));
    ASSERT_TRUE(g.SetRowCount(20));
    EXPECT_EQ(g.GetTopRow(), 1u);
    EXPECT_EQ(g.CalcRowFromClientY(25), 1u);
}

TEST_F(grid_fixture, RowHeightsFitTheirText) {
    ASSERT_TRUE(g.SetValueRange(CGXRange(2, 1), "one\ntwo\nthree"));
    ASSERT_TRUE(g.SetValueRange(CGXRange(3, 1), "one"));
    ASSERT_TRUE(g.ResizeRowHeightsToFit(CGXRange().SetRows(2, 3)));
    // Three lines of text need more than twice the height of one. Row 4 is outside the fitted
    // range and keeps the default height.
    EXPECT_GT(g.GetRowHeight(2), 2 * g.GetRowHeight(3));
    EXPECT_EQ(g.GetRowHeight(4), g.GetDefaultRowHeight());
}

TEST(GridParamTest, ParametersUseObjectsTheyDoNotOwn) {
    CGXProperties props;
    CGXStylesMap styles;
    // A colour unlike the usual standard style, so that finding it in the grid proves the shared
    // map is in use.
    styles.StandardStyle().SetInterior(kRed);
    {
        CGXGridCore preview;
        auto* param = new CGXGridParam;
        // FALSE leaves ownership with the caller. The properties and styles are locals of this
        // test, and deleting them along with the parameter object would be fatal.
        param->SetProperties(&props, FALSE);
        param->SetStylesMap(&styles, FALSE);
        // TRUE hands the parameter object itself to the grid, which deletes it; that is why it
        // comes from new and is not deleted here.
        preview.SetParam(param, TRUE);
        preview.SetRowCount(10);
        preview.SetColCount(10);
        CGXStyle s;
        preview.ComposeStyleRowCol(1, 1, &s);
        EXPECT_EQ(s.GetInterior().GetColor(), kRed) << "the shared styles map";
        // Written through the grid and read from the shared object after the grid has gone, which
        // shows that the grid worked on the object itself and not on a copy.
        preview.GetProperties()->SetBlackWhite(TRUE);
    }
    // The grid and its parameter object are gone; the shared objects live.
    EXPECT_TRUE(props.GetBlackWhite());
    // Four different numbers, in the order top, left, bottom, right for both calls, so two margins
    // exchanged would be noticed.
    props.SetMargins(54, 7, 36, 0);
    int t, l, b, r;
    props.GetMargins(t, l, b, r);
    EXPECT_EQ(t, 54);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(b, 36);
    EXPECT_EQ(r, 0);
    CGXProperties copy = props;
    EXPECT_TRUE(copy.GetBlackWhite());
}

TEST(GridInitTest, ControlNamesAndStartUp) {
    EXPECT_EQ(GXGetControlId("MFC DropDownList"), GX_IDS_CTRL_CBS_DROPDOWNLIST);
    EXPECT_EQ(GXGetControlId("Checkbox, 3d-Effect"), GX_IDS_CTRL_CHECKBOX3D);
    // An unknown name answers 0, so callers can tell it from a real control number.
    EXPECT_EQ(GXGetControlId("nothing"), 0);
    EXPECT_STREQ(GXGetControlName(GX_IDS_CTRL_CBS_DROPDOWNLIST), "MFC DropDownList");
    GXInit();
    GXEnableWorksheetFunctions();
    EXPECT_TRUE(gx::initialised());
    EXPECT_TRUE(gx::worksheet_functions_enabled());
    // One call ends both states, the start-up and the worksheet functions. They are shared by the
    // whole process, so the test leaves them switched off.
    GXTerminate();
    EXPECT_FALSE(gx::initialised());
    EXPECT_FALSE(gx::worksheet_functions_enabled());
}

TEST(GridAttrPool, ChangesInTurnGiveTheSetsComposingGives) {
    // The pool replays its last changes without composing: many changes in
    // turn (more than it remembers), from several sets, in every mode, each
    // give the one set of the attributes composing gives, and the same id
    // every time they come back.
    const CGXStyle srcs[] = {
        CGXStyle().SetBorders(gxBorderRight, CGXPen().SetStyle(PS_NULL)),
        CGXStyle().SetBorders(gxBorderRight, CGXPen().SetStyle(PS_SOLID)),
        CGXStyle().SetInterior(kDarkGreen).SetTextColor(kRed),
        CGXStyle().SetInterior(kWhite),
        CGXStyle().SetTextColor(kBlue),
        CGXStyle().SetUserAttribute(1, 7L),
        CGXStyle().SetUserAttribute(1, 8L),
        CGXStyle().SetInterior(kRed).SetValue("with a value"),
        CGXStyle().SetReadOnly(TRUE),
        CGXStyle(),
    };
    const GXModifyType modes[] = {gxOverride, gxApplyNew, gxExclude, gxCopy};
    gx::attr_pool pool;
    // Every change starts from one of these three sets: id 0 and two sets interned beforehand. The
    // results are never used as starting points, so each round repeats exactly the same changes.
    std::vector<std::uint32_t> from = {0, pool.intern(CGXStyle().SetInterior(kBlue).SetTextColor(kDarkGreen)),
                                       pool.intern(CGXStyle().SetUserAttribute(1, 7L))};
    std::map<std::tuple<std::uint32_t, std::size_t, int>, std::uint32_t> seen;
    // One round makes 3 x 10 x 4 = 120 changes. The second and third rounds meet each of them
    // again after many others have come between.
    for (int round = 0; round < 3; ++round)
        for (std::uint32_t id : from)
            for (std::size_t k = 0; k < std::size(srcs); ++k)
                for (GXModifyType mode : modes) {
                    SCOPED_TRACE(testing::Message() << "round " << round << " set " << id << " style " << k
                                                    << " mode " << static_cast<int>(mode));
                    const std::uint32_t to = pool.change(id, srcs[k], mode);
                    CGXStyle want = pool.get(id);
                    // Copying replaces the whole set, so the wanted result is the source style
                    // itself. Its value is taken out because the pool deals in attributes and
                    // leaves values aside.
                    if (mode == gxCopy) {
                        want = srcs[k];
                        want.SetIncludeValue(FALSE);
                    } else {
                        want.ChangeStyle(srcs[k], mode);
                    }
                    EXPECT_TRUE(pool.get(to).SameAttributes(want));
                    // Equal sets must have one id, so interning the composed style has to find the
                    // set that the change gave. Code that compares ids in place of styles relies
                    // on this.
                    EXPECT_EQ(to, pool.intern(want));
                    const auto key = std::make_tuple(id, k, static_cast<int>(mode));
                    // From the second round on the combination is known and must answer the id it
                    // had the first time.
                    if (auto it = seen.find(key); it != seen.end()) {
                        EXPECT_EQ(to, it->second);
                    } else {
                        seen[key] = to;
                    }
                }
}

TEST(GridStyleRangeTest, AttributesOverARangeGiveWhatEachCellGivesAlone) {
    // Cells of varied own styles and values, changed through one range and
    // cell by cell: the same styles, values and stored cells.
    auto seed = [](CGXGridCore& g) {
        g.OnGridInitialUpdate();
        g.SetRowCount(8);
        g.SetColCount(4);
        g.LockReadOnly(FALSE);
        for (ROWCOL r = 1; r <= 8; ++r)
            for (ROWCOL c = 1; c <= 4; ++c) {
                CGXStyle s;
                // The rules overlap on purpose, giving cells with none, one or several attributes,
                // with and without a value. Cell (1, 1), for example, gets just a value, and cell
                // (1, 2) has both a red interior and blue text.
                if ((r + c) % 3 == 0) s.SetInterior(kRed);
                if (c == 2) s.SetTextColor(kBlue);
                if (r % 4 == 0) s.SetBorders(gxBorderRight, CGXPen().SetStyle(PS_SOLID));
                if (r == 3 && c == 3) s.SetUserAttribute(1, static_cast<long>(r));
                if ((r * c) % 5 == 1) s.SetValue("v");
                // A cell that got nothing is not written. The value's condition is repeated
                // because HasAttributes does not answer for a style that holds a value alone.
                if (s.HasAttributes() || (r * c) % 5 == 1) g.SetStyleRange(CGXRange(r, c), s);
            }
    };
    const CGXStyle changes[] = {
        CGXStyle().SetBorders(gxBorderRight, CGXPen().SetStyle(PS_NULL)),
        CGXStyle().SetInterior(kDarkGreen).SetTextColor(kRed),
        CGXStyle().SetInterior(kWhite),
        CGXStyle().SetTextColor(kBlue),
    };
    const GXModifyType modes[] = {gxOverride, gxApplyNew, gxExclude};
    // A block of several rows, a single row, a single column, and a range that runs past the 8 x 4
    // grid.
    const CGXRange ranges[] = {CGXRange(2, 1, 7, 4), CGXRange(4, 1, 4, 4), CGXRange(1, 2, 8, 2),
                               CGXRange(5, 3, 12, 9)};
    for (std::size_t k = 0; k < std::size(changes); ++k)
        for (GXModifyType mode : modes)
            for (const CGXRange& range : ranges) {
                SCOPED_TRACE(testing::Message() << "change " << k << " mode " << static_cast<int>(mode)
                                                << " rows " << range.top << "-" << range.bottom);
                recording_core whole, each;
                seed(whole);
                seed(each);
                // The range goes in as it is, even where it reaches beyond the grid, and the call
                // must still succeed.
                ASSERT_TRUE(whole.SetStyleRange(range, changes[k], mode));
                // Single cells beyond the grid would be refused, so the loop stops at row 8 and
                // column 4. For the last range that leaves rows 5-8 and columns 3-4.
                for (ROWCOL r = range.top; r <= std::min<ROWCOL>(range.bottom, 8); ++r)
                    for (ROWCOL c = range.left; c <= std::min<ROWCOL>(range.right, 4); ++c)
                        ASSERT_TRUE(each.SetStyleRange(CGXRange(r, c), changes[k], mode));
                // Equal looks are not enough: a range change that stored needless cells, or
                // dropped one too many, would compose the same and differ only here.
                EXPECT_EQ(whole.GetStoredCellCount(), each.GetStoredCellCount());
                for (ROWCOL r = 1; r <= 8; ++r)
                    for (ROWCOL c = 1; c <= 4; ++c) {
                        CGXStyle a, b;
                        whole.ComposeStyleRowCol(r, c, &a);
                        each.ComposeStyleRowCol(r, c, &b);
                        EXPECT_TRUE(a.SameAttributes(b)) << r << "," << c;
                        EXPECT_STREQ(whole.GetValueRowCol(r, c), each.GetValueRowCol(r, c)) << r << "," << c;
                    }
            }
    // Attributes taken off every cell of a range drop the cells without
    // values, as cell by cell.
    recording_core whole, each;
    seed(whole);
    seed(each);
    // Names every attribute the seed hands out, so excluding it leaves a cell with its value or
    // with nothing.
    const CGXStyle all = CGXStyle()
                             .SetInterior(kRed)
                             .SetTextColor(kBlue)
                             .SetBorders(gxBorderRight, CGXPen().SetStyle(PS_SOLID))
                             .SetUserAttribute(1, 3L);
    ASSERT_TRUE(whole.SetStyleRange(CGXRange(1, 1, 8, 4), all, gxExclude));
    for (ROWCOL r = 1; r <= 8; ++r)
        for (ROWCOL c = 1; c <= 4; ++c) ASSERT_TRUE(each.SetStyleRange(CGXRange(r, c), all, gxExclude));
    EXPECT_EQ(whole.GetStoredCellCount(), each.GetStoredCellCount());
    // The grid has 32 cells, and the seed gives a value to the seven whose row times column leaves
    // 1 when divided by 5. The bound makes sure that cells were dropped at all, which two equal
    // counts alone would not show.
    EXPECT_LT(whole.GetStoredCellCount(), 32u);
}

}  // namespace
