// The grid core's undo and redo (exact round trips over random operation
// sequences, transactions, rollback, recording off) and its key sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxundo.h"

namespace {

// The whole model as text: counts, frozen counts, sizes, hidden state,
// covered blocks, base styles, row and column styles and every cell's own
// value and style.
std::string model(CGXGridCore& g) {
    // The tests compare grids by comparing this text, so a kind of state that is not written here
    // can be lost in an undo without a round-trip test failing. Extend it when the core gains
    // something that undo must restore.
    std::string out = std::to_string(g.GetRowCount()) + "x" + std::to_string(g.GetColCount()) + " frozen " +
                      std::to_string(g.GetFrozenRows()) + "," + std::to_string(g.GetFrozenCols()) + "\n";
    CGXStyle std_style = g.StandardStyle();
    out += "std " + std::to_string(std_style.GetInterior().GetColor()) + "\n";
    // Rows and columns start at 0, so the header row and header column are compared along with the
    // cells.
    for (ROWCOL r = 0; r <= g.GetRowCount(); ++r) {
        // The mark is added apart: GCC 12 warns falsely when a one-letter literal is put before a number's
        // text.
        out += "r";
        out += std::to_string(r) + " h" + std::to_string(g.GetRowHeight(r)) +
               (g.IsRowHidden(r) ? " hidden" : "");
        CGXStyle rs;
        // Column 0 with type -1 reads the style set on the row as a whole, the one SetRows gives
        // it. A row without such a style adds no text.
        if (g.GetStyleRowCol(r, 0, rs, gxCopy, -1))
            out += " rowstyle " + std::to_string(rs.GetInterior().GetColor());
        out += ":";
        for (ROWCOL c = 0; c <= g.GetColCount(); ++c) {
            CGXStyle s;
            // A cell with nothing of its own is left out. One with a style prints 0 for a missing
            // interior and 99 for a missing format, so the text keeps the same shape either way.
            if (g.GetStyleRowCol(r, c, s)) {
                out += " [" + std::to_string(c) + " '" + std::string(s.GetValue().GetString()) + "' " +
                       std::to_string(s.GetIncludeInterior() ? s.GetInterior().GetColor() : 0) + " f" +
                       std::to_string(s.GetIncludeFormat() ? s.GetFormat() : 99) + "]";
            }
            CGXRange b;
            // The lookup answers for a cell anywhere in a block, so the block is written at its
            // top left cell alone. A block over rows 4-4 and columns 2-3 appears once, as "
            // cover4,3" after cell (4, 2).
            if (g.GetCoveredCellsRowCol(r, c, b) && b.top == r && b.left == c)
                out += " cover" + std::to_string(b.bottom) + "," + std::to_string(b.right);
        }
        out += "\n";
    }
    for (ROWCOL c = 0; c <= g.GetColCount(); ++c) {
        out += "c";
        out += std::to_string(c) + " w" + std::to_string(g.GetColWidth(c)) +
               (g.IsColHidden(c) ? " hidden" : "") + "\n";
    }
    return out;
}

// One random operation, bracketed as one transaction.
void random_op(CGXGridCore& g, std::mt19937& rng) {
    // Gives an index from 1 to n, and 1 when n is 0. The columns can all be removed by case 5, so
    // an index is still needed when C is 0.
    auto pick = [&](ROWCOL n) { return n == 0 ? 1 : 1 + static_cast<ROWCOL>(rng() % n); };
    // The counts are read once, before the operation, so the bounds below describe the sheet as it
    // was when the operation started.
    const ROWCOL R = g.GetRowCount(), C = g.GetColCount();
    // When the caller has already opened a transaction this one nests in it, and the operation
    // becomes part of the caller's step.
    g.BeginTrans("op");
    // Cases 0 to 12 are listed and 13 falls to the default. C++ does not fix the order in which
    // two draws in one argument list happen, so a seed need not give the same sequence with
    // another compiler. The tests compare against states recorded in the same run and don't depend
    // on it.
    switch (rng() % 14) {
    case 0: g.SetValueRange(CGXRange(pick(R), pick(C)), std::to_string(rng() % 50).c_str()); break;
    case 1: {
        const ROWCOL r = pick(R), c = pick(C);
        // The block is up to three rows by two columns and is cut at the sheet's edge by std::min,
        // so a pick in the last row or column stays inside.
        g.SetStyleRange(CGXRange(r, c, std::min(R, r + 2), std::min(C, c + 1)),
                        CGXStyle().SetInterior(RGB(rng() % 255, 0, 0)).SetValue("s"));
        break;
    }
    case 2: g.InsertRows(pick(R), 1 + rng() % 2); break;
    case 3:
        // Both ends come from 1 to R - 1, so the last row is never among those removed and the
        // sheet keeps at least one row. The two ends are drawn separately and may come in either
        // order.
        if (R > 4) g.RemoveRows(pick(R - 1), pick(R - 1));
        break;
    case 4: g.InsertCols(pick(C), 1); break;
    case 5:
        if (C > 3) g.RemoveCols(pick(C), pick(C));
        break;
    // The last draw chooses between hiding and showing, so rows hidden by an earlier operation can
    // come back.
    case 6: g.HideRows(pick(R), pick(R), rng() % 2); break;
    case 7: {
        const ROWCOL r = pick(R), c = pick(C);
        g.SetCoveredCellsRowCol(r, c, std::min(R, r + 1), std::min(C, c + 1));
        break;
    }
    case 8: g.SetFrozenRows(rng() % 3); break;
    case 9: {
        CGXSortInfoArray keys;
        CGXSortInfo k;
        k.nRC = pick(C);
        // 0 sorts ascending and 1 descending, as the sort table further down shows with the same
        // two literals.
        k.sortOrder = static_cast<int>(rng() % 2);
        keys.Add(k);
        g.SortRows(CGXRange().SetTable(), keys);
        break;
    }
    case 10: g.SetRowHeight(pick(R), pick(R), 10 + static_cast<int>(rng() % 30)); break;
    case 11: g.SetColWidth(pick(C), pick(C), 20 + static_cast<int>(rng() % 60)); break;
    case 12:
        g.SetStyleRange(CGXRange().SetRows(pick(R)), CGXStyle().SetInterior(RGB(0, rng() % 255, 0)));
        break;
    // Grows the sheet by one to three rows, which offsets the removals of case 3 over a long
    // sequence.
    default: g.SetRowCount(R + 1 + rng() % 3); break;
    }
    // An operation that changed nothing leaves no step here. Callers find that out by comparing
    // the length of the undo list before and after.
    g.CommitTrans();
}

struct undo_fixture : ::testing::Test {
    CGXGridCore g;
    // Recording is on while the sheet gets its 12 rows and 5 columns, so the list is emptied last.
    // Otherwise a test that undoes to the end would also undo the sizing.
    void SetUp() override {
        g.OnGridInitialUpdate();
        g.GetParam()->EnableUndo(TRUE);
        g.SetRowCount(12);
        g.SetColCount(5);
        g.GetParam()->EmptyUndoList();
    }
};

TEST_F(undo_fixture, RandomSequencesRoundTripExactly) {
    // The grid is not reset between seeds. Each later seed starts from the sheet the previous one
    // left after its redos, with an empty undo list.
    for (unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 rng(seed);
        g.GetParam()->EmptyUndoList();
        // The first entry is the state before any step, so states holds one more entry than there
        // are steps, and step i leads from states[i - 1] to states[i].
        std::vector<std::string> states{model(g)};
        for (int i = 0; i < 90; ++i) {
            // A growing list is the sign that a step was recorded. That works because 90
            // operations stay below the list's limit of 100 steps; at the limit the length would
            // stop changing and recorded steps would go unnoticed.
            const std::size_t steps = g.GetParam()->UndoList().size();
            random_op(g, rng);
            if (g.GetParam()->UndoList().size() != steps)
                states.push_back(model(g));
            else
                ASSERT_EQ(states.back(), model(g))
                    << "an operation that changed nothing left no step, seed " << seed;
        }
        // Goes from the newest step to the oldest and compares the whole model after each, so the
        // first step that restores something wrongly is the one reported.
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(g.Undo());
            ASSERT_EQ(states[i - 1], model(g)) << "undo to state " << i - 1 << ", seed " << seed;
        }
        // The number of recorded states and the number of steps must agree, so nothing may be left
        // to undo once state 0 is back.
        EXPECT_FALSE(g.Undo());
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(g.Redo());
            ASSERT_EQ(states[i], model(g)) << "redo to state " << i << ", seed " << seed;
        }
        EXPECT_FALSE(g.Redo());
    }
}

// Several operations in one transaction: writes keep only their rows
// until a line operation in the same step makes it keep every cell.
TEST_F(undo_fixture, TransactionsOfSeveralOperationsRoundTripExactly) {
    for (unsigned seed : {3u, 11u}) {
        std::mt19937 rng(seed);
        g.GetParam()->EmptyUndoList();
        std::vector<std::string> states{model(g)};
        for (int i = 0; i < 40; ++i) {
            const std::size_t steps = g.GetParam()->UndoList().size();
            // random_op opens and commits its own transaction inside this one. The inner commits
            // must not end the step, so one to four operations are undone together.
            g.BeginTrans("several");
            for (unsigned k = 1 + rng() % 4; k > 0; --k) random_op(g, rng);
            g.CommitTrans();
            // A group may cancel itself out or be refused as a whole, in which case no state is
            // added. The 40 groups also stay below the limit of 100 steps.
            if (g.GetParam()->UndoList().size() != steps) states.push_back(model(g));
        }
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(g.Undo());
            ASSERT_EQ(states[i - 1], model(g)) << "undo to state " << i - 1 << ", seed " << seed;
        }
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(g.Redo());
            ASSERT_EQ(states[i], model(g)) << "redo to state " << i << ", seed " << seed;
        }
    }
}

// A change to one cell of a large sheet keeps that cell's row, not the
// sheet; a removed row keeps the sheet. Both undo exactly.
TEST_F(undo_fixture, AStepKeepsTheRowsItChanged) {
    // The sheet is filled with recording off, so the two writes below are the first steps in the
    // list. The fill sets columns 1, 8, 15 and so on to 50, which is 8 cells in each of 2000 rows,
    // the 16,000 cells named in the message.
    g.GetParam()->EnableUndo(FALSE);
    g.SetRowCount(2000);
    g.SetColCount(50);
    for (ROWCOL r = 1; r <= 2000; ++r)
        for (ROWCOL c = 1; c <= 50; c += 7) g.SetValueRange(CGXRange(r, c), static_cast<long>(r * c));
    g.GetParam()->EnableUndo(TRUE);
    const std::string before = model(g);
    // Column 8 already holds a number (1500 * 8 = 12000) and column 9 is empty, so the undo has to
    // put back a value in one and emptiness in the other.
    g.SetValueRange(CGXRange(1500, 8), "changed");
    g.SetValueRange(CGXRange(1500, 9), "next to it");
    // Held by reference, so list.back() is the step of the second write at first and the step of
    // the removal after RemoveRows.
    auto& list = g.GetParam()->UndoList();
    ASSERT_EQ(2u, list.size());
    EXPECT_LT(list.back()->bytes, 8u * 1024) << "one row, not 16,000 cells";
    ASSERT_TRUE(g.RemoveRows(10, 10));
    EXPECT_GT(list.back()->bytes, 200u * 1024) << "a removal keeps every cell";
    // With row 10 gone, old row 1500 is now row 1499.
    EXPECT_EQ("changed", std::string(g.GetValueRowCol(1499, 8).GetString()));
    // Undoes the removal and both writes, three steps in all, before comparing with the sheet as
    // it was filled.
    while (g.Undo()) {}
    EXPECT_EQ(before, model(g));
    while (g.Redo()) {}
    EXPECT_EQ("next to it", std::string(g.GetValueRowCol(1499, 9).GetString()));
}

// The stored used range, kept between calls, always equals a walk over
// every cell's value: after writes, clears, line operations, sorts, size
// changes, undo and redo.
TEST_F(undo_fixture, StoredUsedRangeFollowsEveryChange) {
    // The slow reference: it visits each cell from row 1 and column 1, leaving out the headers,
    // and widens the box around the non-empty ones. Values in (2, 3) and (5, 1) give "2,1:5,3".
    auto walked = [&] {
        std::string out = "none";
        ROWCOL t = 0, l = 0, b = 0, r = 0;
        bool any = false;
        for (ROWCOL row = 1; row <= g.GetRowCount(); ++row)
            for (ROWCOL col = 1; col <= g.GetColCount(); ++col) {
                if (std::string(g.GetValueRowCol(row, col).GetString()).empty()) continue;
                // The first value found sets all four edges. Starting from the zeros instead would
                // pin the top and left edges at 0, since std::min could never raise them.
                if (!any) t = b = row, l = r = col, any = true;
                t = std::min(t, row), b = std::max(b, row), l = std::min(l, col), r = std::max(r, col);
            }
        if (any)
            out = std::to_string(t) + "," + std::to_string(l) + ":" + std::to_string(b) + "," +
                  std::to_string(r);
        return out;
    };
    auto stored = [&] {
        ROWCOL t = 0, l = 0, b = 0, r = 0;
        // FALSE means that no cell holds a value, written as "none" to match the walk.
        if (!g.GetStoredUsedRange(&t, &l, &b, &r)) return std::string("none");
        return std::to_string(t) + "," + std::to_string(l) + ":" + std::to_string(b) + "," +
               std::to_string(r);
    };
    std::mt19937 rng(5);
    int steps = 0;
    for (int i = 0; i < 120; ++i) {
        // One step in five, from step 4 on, writes empty text to two opposite corners. Shrinking
        // is the hard direction for a kept range, because a cleared edge cell says nothing about
        // where the next value lies.
        if (i % 5 == 4) {
            // Clear the range's corner cells: the range shrinks.
            ROWCOL t = 0, l = 0, b = 0, r = 0;
            if (g.GetStoredUsedRange(&t, &l, &b, &r)) {
                g.SetValueRange(CGXRange(t, l), "");
                g.SetValueRange(CGXRange(b, r), "");
            }
        } else if (i % 11 == 10) {
            // Cuts three rows off the end and with them any values there. At six rows or fewer the
            // present count is passed again, so the sheet is not cut down to nothing.
            g.SetRowCount(g.GetRowCount() > 6 ? g.GetRowCount() - 3 : g.GetRowCount());
        } else {
            random_op(g, rng);
            ++steps;
        }
        ASSERT_EQ(stored(), walked()) << "step " << i;
        // The first call may have had to work the range out anew; the second must give the same
        // answer from what was kept.
        ASSERT_EQ(stored(), walked()) << "step " << i << ", asked again";
    }
    while (g.Undo()) ASSERT_EQ(stored(), walked()) << "after an undo";
    while (g.Redo()) ASSERT_EQ(stored(), walked()) << "after a redo";
    // Guards against an edit to the conditions above that would leave the random operations out of
    // the loop.
    EXPECT_GT(steps, 0);
}

TEST_F(undo_fixture, TransactionsNestingRollbackAndRecordingOff) {
    // Counts the calls that set the flag and passes each one on, so the core behaves as usual
    // while the test can see how often a transaction reports a change.
    struct flagging : CGXGridCore {
        int modified = 0;
        void SetModifiedFlag(BOOL b) override {
            modified += b ? 1 : 0;
            CGXGridCore::SetModifiedFlag(b);
        }
    } f;
    // The test uses this grid instead of the fixture's g, so the fixture's set-up is repeated for
    // it. The count is reset last because sizing the sheet may have raised it.
    f.OnGridInitialUpdate();
    f.GetParam()->EnableUndo(TRUE);
    f.SetRowCount(5);
    f.SetColCount(3);
    f.GetParam()->EmptyUndoList();
    f.modified = 0;
    // Nested brackets make one named step.
    f.BeginTrans("Outer");
    f.SetValueRange(CGXRange(1, 1), "a");
    f.BeginTrans("Inner");
    f.SetValueRange(CGXRange(2, 1), "b");
    f.CommitTrans();
    f.CommitTrans();
    EXPECT_EQ(1u, f.GetParam()->UndoList().size());
    EXPECT_STREQ("Outer", f.GetUndoText().GetString());
    // Two writes and two commits set the flag once, so the report belongs to the outer transaction
    // and not to each write or inner commit.
    EXPECT_EQ(1, f.modified);
    // An empty transaction leaves no step.
    f.BeginTrans("Nothing");
    f.CommitTrans();
    EXPECT_EQ(1u, f.GetParam()->UndoList().size());
    // Rollback puts back the state of BeginTrans and records nothing.
    const std::string before = model(f);
    f.BeginTrans("Gone");
    f.SetValueRange(CGXRange(3, 3), "x");
    // The insertion moves lines and the write before it changes one cell, so the rollback has to
    // reverse both kinds of change in the same open step.
    f.InsertRows(1, 2);
    EXPECT_TRUE(f.Rollback());
    EXPECT_EQ(before, model(f));
    EXPECT_EQ(1u, f.GetParam()->UndoList().size());
    // The first rollback closed the transaction, so there is nothing left to roll back.
    EXPECT_FALSE(f.Rollback());
    // A change outside a transaction is its own step; a new step empties redo.
    EXPECT_TRUE(f.Undo());
    EXPECT_TRUE(f.CanRedo());
    EXPECT_EQ("", std::string(f.GetValueRowCol(1, 1).GetString()));
    f.SetValueRange(CGXRange(1, 2), "c");
    // The undone step "Outer" cannot be applied on top of the new value in (1, 2), so recording
    // that write drops it and the list again holds one step.
    EXPECT_FALSE(f.CanRedo());
    EXPECT_EQ(1u, f.GetParam()->UndoList().size());
    // Recording off: nothing recorded, the lists kept, Rollback restores nothing.
    f.GetParam()->EnableUndo(FALSE);
    f.SetValueRange(CGXRange(1, 3), "d");
    EXPECT_EQ(1u, f.GetParam()->UndoList().size());
    f.BeginTrans("Off");
    f.SetValueRange(CGXRange(2, 3), "e");
    // The write made with recording off stays, and FALSE tells the caller that the earlier state
    // could not be restored.
    EXPECT_FALSE(f.Rollback());
    EXPECT_EQ("e", std::string(f.GetValueRowCol(2, 3).GetString()));
}

TEST_F(undo_fixture, KeepsAtMostAHundredSteps) {
    // Writes 0 to 129, and the list keeps the last hundred steps, those that wrote 30 to 129.
    // Undoing all of them goes back to just before 30 was written, so the cell shows 29.
    for (int i = 0; i < 130; ++i) g.SetValueRange(CGXRange(1, 1), static_cast<long>(i));
    EXPECT_EQ(100u, g.GetParam()->UndoList().size());
    int undone = 0;
    while (g.Undo()) ++undone;
    EXPECT_EQ(100, undone);
    EXPECT_EQ("29", std::string(g.GetValueRowCol(1, 1).GetString()));
}

// ---- sorts ----

struct sort_case {
    const char* name;
    // A row may give fewer values than the three columns of the grid; the remaining cells stay
    // empty.
    std::vector<std::vector<const char*>> rows;  // column values per row
    std::vector<CGXSortInfo> keys;
    std::vector<const char*> first_col_after;  // column 1 after the sort
};

TEST(GridSort, Table) {
    // With GX_SORT_AUTO the values decide how the key is read. "1,200" counts as 1200 and an empty
    // cell as 0, giving -1, 0, 900, 1200. One value that is not a number turns the whole key into
    // text: "3x" puts "12" before it, where numbers would give -5, 3, 12. Dates in different
    // notations are ordered by day, so 2021-01-02 comes before 12/31/2022.
    const sort_case cases[] = {
        // Column 3 descending, then column 1 ascending; ties keep their order.
        {"two keys",
         {{"b", "1", "x"}, {"a", "2", "y"}, {"c", "3", "x"}, {"a", "4", "y"}, {"a", "5", "x"}},
         {{3, GX_SORT_AUTO, GX_SORT_DESCENDING, FALSE}, {1, GX_SORT_AUTO, GX_SORT_ASCENDING, FALSE}},
         {"a", "a", "a", "b", "c"}},
        {"numbers", {{"12"}, {"3"}, {"-5"}}, {{1, GX_SORT_AUTO, 0, FALSE}}, {"-5", "3", "12"}},
        {"thousands and empty as 0",
         {{"1,200"}, {""}, {"-1"}, {"900"}},
         {{1, GX_SORT_AUTO, 0, FALSE}},
         {"-1", "", "900", "1,200"}},
        {"a letter makes text", {{"12"}, {"3x"}, {"-5"}}, {{1, GX_SORT_AUTO, 0, FALSE}}, {"-5", "12", "3x"}},
        {"a minus inside makes text",
         {{"12"}, {"3-1"}, {"2"}},
         {{1, GX_SORT_AUTO, 0, FALSE}},
         {"12", "2", "3-1"}},
        {"dates",
         {{"03/15/2023 00:00:00"}, {"2021-01-02"}, {"12/31/2022"}},
         {{1, GX_SORT_AUTO, 0, FALSE}},
         {"2021-01-02", "12/31/2022", "03/15/2023 00:00:00"}},
        {"texts ignore case",
         {{"beta"}, {"Alpha"}, {"alpha"}, {"Gamma"}},
         {{1, GX_SORT_AUTO, 0, FALSE}},
         {"Alpha", "alpha", "beta", "Gamma"}},
        {"numeric key on text descending",
         {{"1"}, {"10"}, {"9"}},
         {{1, GX_SORT_NUMERIC, 1, FALSE}},
         {"10", "9", "1"}},
        {"text key on numbers", {{"1"}, {"10"}, {"9"}}, {{1, GX_SORT_TEXT, 0, FALSE}}, {"1", "10", "9"}},
    };
    for (const sort_case& tc : cases) {
        // A new grid for each case, so values, sizes and order left by one case cannot affect the
        // next.
        CGXGridCore g;
        g.OnGridInitialUpdate();
        g.SetRowCount(static_cast<ROWCOL>(tc.rows.size()));
        g.SetColCount(3);
        for (std::size_t r = 0; r < tc.rows.size(); ++r)
            for (std::size_t c = 0; c < tc.rows[r].size(); ++c)
                g.SetValueRange(CGXRange(static_cast<ROWCOL>(r + 1), static_cast<ROWCOL>(c + 1)),
                                tc.rows[r][c]);
        CGXSortInfoArray keys;
        for (const auto& k : tc.keys) keys.Add(k);
        ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys)) << tc.name;
        for (std::size_t r = 0; r < tc.first_col_after.size(); ++r)
            EXPECT_STREQ(tc.first_col_after[r], g.GetValueRowCol(static_cast<ROWCOL>(r + 1), 1).GetString())
                << tc.name << " row " << r + 1;
    }
}

// In the table's case with the same data the first column reads a, a, a, b, c whichever "a" row
// comes first. Column 2 numbers the rows, so here a swapped tie shows.
TEST(GridSort, TwoKeysKeepTiesInOrder) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(5);
    g.SetColCount(3);
    const char* data[5][3] = {
        {"b", "1", "x"}, {"a", "2", "y"}, {"c", "3", "x"}, {"a", "4", "y"}, {"a", "5", "x"}};
    for (ROWCOL r = 0; r < 5; ++r)
        for (ROWCOL c = 0; c < 3; ++c) g.SetValueRange(CGXRange(r + 1, c + 1), data[r][c]);
    CGXSortInfoArray keys;
    keys.Add({3, GX_SORT_AUTO, GX_SORT_DESCENDING, FALSE});
    keys.Add({1, GX_SORT_AUTO, GX_SORT_ASCENDING, FALSE});
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys));
    std::string order;
    for (ROWCOL r = 1; r <= 5; ++r) order += std::string(g.GetValueRowCol(r, 2).GetString()) + " ";
    EXPECT_EQ("2 4 5 1 3 ", order);  // y rows (a, a) first, then x rows a, b, c
}

// Numeric keys against std::stable_sort of the same numbers: negative and
// fractional values, -0 beside 0, the largest magnitudes, many ties, one key
// each way; every row must land where the reference puts it. The pools
// give whole numbers whose ranges pack into 32 or 64 bits (with -0 beside
// 0), whole numbers whose ranges together take more than 64 bits or reach
// past 2^52, keys whose differing bytes fit one word (a key all lines
// share) and keys that do not (fractions, the widest doubles).
TEST(GridSort, NumericKeysMatchAStableSortOfTheNumbers) {
    struct pool {
        const char* name;
        std::vector<std::string> values;
    };
    std::vector<std::string> whole;
    // Gives 27 multiples of 977 from -39080 to 37126, a narrow range of whole numbers; the -0
    // added after the loop is a value whose sign bit is set although it equals 0.
    for (int v = -40; v <= 40; v += 3) whole.push_back(std::to_string(v * 977));
    whole.push_back("-0");
    // In the last pool both texts read as the number 5, so all rows tie on each key and the sort
    // must leave the order untouched.
    const pool pools[] = {
        {"wide", {"0", "-0", "7", "-1.5", "3.25", "1e300", "-1e300", "-7", "12", "0.001"}},
        {"whole", whole},
        {"whole, wide ranges",
         {"4503599627370000", "-4503599627370000", "0", "1", "-1", "123456789012345", "-98765"}},
        {"whole, past 2^52", {"9007199254740993", "4503599627370497", "-4503599627370497", "3", "-3"}},
        {"one value", {"5", "5.0"}},
    };
    for (const pool& p : pools)
        for (const int nkeys : {1, 2, 3}) {
            // The seed depends on the number of keys alone, so a failing combination can be run
            // again with the same choice of values.
            std::mt19937 rng(static_cast<unsigned>(nkeys));
            constexpr ROWCOL kRows = 3000;
            CGXGridCore g;
            g.OnGridInitialUpdate();
            g.SetRowCount(kRows);
            g.SetColCount(4);
            std::vector<std::array<double, 3>> nums(kRows);
            for (ROWCOL r = 0; r < kRows; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const std::size_t size = p.values.size();
                    // Column 1 draws from at most the first four values of the pool, so 3000 rows
                    // leave hundreds of ties there and the later keys have work to do. The minimum
                    // keeps the index inside a pool of two values.
                    const std::string& v = p.values[rng() % (c == 0 ? std::min<std::size_t>(4, size) : size)];
                    nums[r][static_cast<std::size_t>(c)] = std::strtod(v.c_str(), nullptr);
                    g.SetValueRange(CGXRange(r + 1, static_cast<ROWCOL>(c + 1)), v.c_str());
                }
                // Column 4 is not a key. It holds the row's starting index, counted from 0, and so
                // tells after the sort which row landed where.
                g.SetValueRange(CGXRange(r + 1, 4), std::to_string(r).c_str());
            }
            CGXSortInfoArray keys;
            for (int k = 0; k < nkeys; ++k)
                keys.Add({static_cast<ROWCOL>(k + 1), GX_SORT_NUMERIC,
                          k == 1 ? GX_SORT_DESCENDING : GX_SORT_ASCENDING, FALSE});
            ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys));
            std::vector<ROWCOL> want(kRows);
            for (ROWCOL r = 0; r < kRows; ++r) want[r] = r;
            // The second key is compared the other way round to match GX_SORT_DESCENDING above. -0
            // and 0 compare equal as doubles and fall through to the next key. Rows equal on all
            // keys return false, which leaves their order to the stable sort.
            std::stable_sort(want.begin(), want.end(), [&](ROWCOL a, ROWCOL b) {
                for (int k = 0; k < nkeys; ++k) {
                    const double x = nums[a][static_cast<std::size_t>(k)],
                                 y = nums[b][static_cast<std::size_t>(k)];
                    if (x != y) return k == 1 ? x > y : x < y;
                }
                return false;
            });
            for (ROWCOL r = 0; r < kRows; ++r)
                ASSERT_EQ(std::to_string(want[r]), std::string(g.GetValueRowCol(r + 1, 4).GetString()))
                    << p.name << ", " << nkeys << " keys, row " << r + 1;
        }
}

// A numeric key that reads as NaN ("nan" is left to strtod) orders with
// nothing: the sort still ends with every row once.
TEST(GridSort, NotANumberKeyKeepsEveryRow) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    const char* const col1[] = {"3", "nan", "1", "nan", "2"};
    g.SetRowCount(5);
    g.SetColCount(2);
    for (ROWCOL r = 0; r < 5; ++r) {
        g.SetValueRange(CGXRange(r + 1, 1), col1[r]);
        g.SetValueRange(CGXRange(r + 1, 2), std::to_string(r).c_str());
    }
    CGXSortInfoArray keys;
    keys.Add({1, GX_SORT_NUMERIC, GX_SORT_ASCENDING, FALSE});
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys));
    // The order is deliberately not checked, since comparisons with NaN give no place to those
    // rows. Sorting the collected digits shows a lost or doubled row as something other than
    // "01234".
    std::string seen;
    for (ROWCOL r = 1; r <= 5; ++r) seen += g.GetValueRowCol(r, 2).GetString();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ("01234", seen);
}

TEST(GridSort, WholeRowsMoveAndCrossingBlocksUncover) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.GetParam()->EnableUndo(TRUE);
    g.SetRowCount(4);
    g.SetColCount(3);
    const char* keys_col[4] = {"3", "1", "4", "2"};
    // The keys 3, 1, 4, 2 send old row 2 to 1, old row 4 to 2, old row 1 to 3 and old row 3 to 4.
    // The height, row style, hidden state and covered block set below are looked for at those
    // places.
    for (ROWCOL r = 1; r <= 4; ++r) g.SetValueRange(CGXRange(r, 1), keys_col[r - 1]);
    g.SetRowHeight(1, 1, 40);  // the "3" row
    g.SetStyleRange(CGXRange().SetRows(1), CGXStyle().SetInterior(RGB(255, 0, 0)));
    g.HideRows(2, 2);                     // the "1" row
    g.SetCoveredCellsRowCol(3, 2, 3, 3);  // within the "4" row: moves
    g.SetCoveredCellsRowCol(1, 3, 2, 3);  // across rows 1-2: uncovered
    g.GetParam()->EmptyUndoList();
    const std::string before = model(g);
    CGXSortInfoArray keys;
    keys.Add({1, GX_SORT_AUTO, GX_SORT_ASCENDING, FALSE});
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys));
    // Now 1, 2, 3, 4.
    EXPECT_TRUE(g.IsRowHidden(1));
    EXPECT_FALSE(g.IsRowHidden(2));
    EXPECT_EQ(40, g.GetRowHeight(3));
    CGXStyle rs;
    ASSERT_TRUE(g.GetStyleRowCol(3, 0, rs, gxCopy, -1));
    EXPECT_EQ(RGB(255, 0, 0), rs.GetInterior().GetColor());
    CGXRange b;
    EXPECT_TRUE(g.GetCoveredCellsRowCol(4, 3, b));
    EXPECT_EQ(CGXRange(4, 2, 4, 3).bottom, b.bottom);
    EXPECT_EQ(2u, b.left);
    // Old rows 1 and 2 end up as rows 3 and 1, no longer side by side, so the block that joined
    // them cannot survive. Both new places are checked.
    EXPECT_FALSE(g.GetCoveredCellsRowCol(3, 3, b));
    EXPECT_FALSE(g.GetCoveredCellsRowCol(1, 3, b));
    // Moving the rows and uncovering the block must be one step, so that a single undo brings back
    // the block together with the order.
    EXPECT_EQ(1u, g.GetParam()->UndoList().size());
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(before, model(g));
}

TEST(GridSort, ColumnsByARow) {
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(2);
    g.SetColCount(3);
    const char* r1[3] = {"c", "a", "b"};
    for (ROWCOL c = 1; c <= 3; ++c) {
        g.SetValueRange(CGXRange(1, c), r1[c - 1]);
        g.SetValueRange(CGXRange(2, c), static_cast<long>(c));
    }
    g.SetColWidth(1, 1, 99);
    CGXSortInfoArray keys;
    // For SortCols the key's number is a row: row 1 holds c, a, b. Row 2 numbers the columns, so
    // the sorted order reads 2, 3, 1, and the width of 99 travels with old column 1 to place 3.
    keys.Add({1, GX_SORT_AUTO, GX_SORT_ASCENDING, FALSE});
    ASSERT_TRUE(g.SortCols(CGXRange().SetTable(), keys));
    EXPECT_STREQ("2", g.GetValueRowCol(2, 1).GetString());
    EXPECT_STREQ("3", g.GetValueRowCol(2, 2).GetString());
    EXPECT_STREQ("1", g.GetValueRowCol(2, 3).GetString());
    EXPECT_EQ(99, g.GetColWidth(3));
}

TEST(GridDates, ReadsTheSortForms) {
    // A serial counts days from 12/30/1899, with the time as a fraction of a day, so 06:00:00 is
    // 0.25. A day that the calendar lacks, an hour past the clock, trailing characters and a bare
    // number are refused.
    struct {
        const char* text;
        bool ok;
        double serial;
    } cases[] = {
        {"03/15/2023 00:00:00", true, 45000},
        {"2023-03-15", true, 45000},
        {"12/30/1899", true, 0},
        {"12:00", true, 0.5},
        {"06:00:00", true, 0.25},
        {"02/30/2023", false, 0},
        {"25:00", false, 0},
        {"2023-03-15x", false, 0},
        {"12", false, 0},
    };
    for (const auto& c : cases) {
        double d = -1;
        EXPECT_EQ(c.ok, GXParseDateTime(c.text, &d)) << c.text;
        // The serial is compared for accepted texts alone; what d holds after a refusal is not
        // checked.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(c.serial, d) << c.text;
        }
    }
}

}  // namespace

namespace {

TEST(GridFormats, Table) {
    // Besides the plain cases, the table fixes some edges. Text that the format cannot read comes
    // back as it is ("soon", "abc"), and a leading apostrophe is dropped. With one place,
    // -1234567.25 becomes -1,234,567.3, rounding the half away from zero. In format 6 the fraction
    // is cut, 255.9 giving FF, and the sign stays in front, -16 giving -10.
    struct {
        UINT fmt;
        UINT places;
        const char* value;
        const char* shown;
    } cases[] = {
        {0, 2, "12.5", "12.5"},
        {1, 2, "1234.5", "1.23e+03"},
        {2, 2, "1234.5", "1234.50"},
        {3, 0, "0.25", "0.25"},
        {4, 2, "1234567.5", "$1,234,567.50"},
        {4, 0, "-1234", "-$1,234"},
        {5, 1, "-1234567.25", "-1,234,567.3"},
        {5, 0, "999", "999"},
        {6, 0, "255.9", "FF"},
        {6, 0, "-16", "-10"},
        {7, 0, "2", "TRUE"},
        {7, 0, "0", "FALSE"},
        {8, 0, "45000", "15-Mar-23"},
        {8, 0, "03/15/2023 00:00:00", "15-Mar-23"},
        {9, 0, "45000", "15-Mar"},
        {10, 0, "45000", "Mar-23"},
        {11, 0, "45000", "03/15/23"},
        {12, 0, "45000", ""},
        {13, 0, "45000.75", "18:00:00"},
        {14, 1, "0.125", "12.5%"},
        {15, 0, "007", "007"},
        {16, 0, "45000", "03/15/2023"},
        {17, 0, "0.5625", "01:30 PM"},
        {18, 0, "45000.5", "03/15/2023 12:00"},
        {20, 3, "1.5", "1.5"},
        {8, 0, "soon", "soon"},
        {2, 2, "'12", "12"},
        {4, 2, "abc", "abc"},
    };
    for (const auto& c : cases) {
        CGXStyle s;
        s.SetFormat(c.fmt).SetPlaces(c.places);
        EXPECT_STREQ(c.shown, GXFormatValue(s, CString(c.value)).GetString()) << c.fmt << " " << c.value;
    }
}

}  // namespace

namespace {

struct fill_grid : ::testing::Test {
    CGXGridCore g;
    void SetUp() override {
        g.OnGridInitialUpdate();
        g.GetParam()->EnableUndo(TRUE);
        g.SetRowCount(10);
        g.SetColCount(6);
        g.GetParam()->EmptyUndoList();
    }
    // Each cell is followed by a bar, so empty cells keep their place: "|1|2|" is an empty cell,
    // then 1, then 2.
    std::string column(ROWCOL c, ROWCOL from, ROWCOL to) {
        std::string out;
        for (ROWCOL r = from; r <= to; ++r) out += std::string(g.GetValueRowCol(r, c).GetString()) + "|";
        return out;
    }
};

TEST_F(fill_grid, FillTable) {
    // Two numbers set a step: 1, 3 goes on with 5, 7 downwards and with -1, -3, -5 upwards. A
    // single number is repeated. Text ending in a number counts by one and keeps its width, so
    // Item 09 is followed by Item 10. Other sources repeat in turn, and upwards the turn stays
    // aligned with the source: above x, y, z the nearest cell is z.
    struct {
        std::vector<const char*> source;  // rows 4.. of column 1
        bool down;
        const char* shown;  // rows 1..9 after the fill
    } cases[] = {
        {{"1", "3"}, true, "|||1|3|5|7|9|11|"},
        {{"1", "3"}, false, "-5|-3|-1|1|3|||||"},
        {{"2.5"}, true, "|||2.5|2.5|2.5|2.5|2.5|2.5|"},
        {{"Q1"}, true, "|||Q1|Q2|Q3|Q4|Q5|Q6|"},
        {{"Item 09"}, true, "|||Item 09|Item 10|Item 11|Item 12|Item 13|Item 14|"},
        {{"Q5"}, false, "Q2|Q3|Q4|Q5||||||"},
        {{"a", "b"}, true, "|||a|b|a|b|a|b|"},
        {{"a", "2"}, true, "|||a|2|a|2|a|2|"},
        {{"x", "y", "z"}, false, "x|y|z|x|y|z||||"},
    };
    for (const auto& c : cases) {
        // The cases share one grid. Copying an empty style over column 1 removes the values of the
        // previous fill, which would otherwise show in the expected text.
        g.SetStyleRange(CGXRange(1, 1, 10, 1), CGXStyle(), gxCopy);
        const ROWCOL n = static_cast<ROWCOL>(c.source.size());
        for (ROWCOL i = 0; i < n; ++i) g.SetValueRange(CGXRange(4 + i, 1), c.source[i]);
        const CGXRange src(4, 1, 3 + n, 1);
        // The target contains the source and extends it in one direction: down to row 9, or up to
        // row 1 while ending at the source's last row.
        ASSERT_TRUE(g.ExcelLikeFillCells(src, c.down ? CGXRange(4, 1, 9, 1) : CGXRange(1, 1, 3 + n, 1)))
            << c.source[0];
        EXPECT_EQ(c.shown, column(1, 1, 9)) << c.source[0];
    }
}

TEST_F(fill_grid, FillCarriesStylesAndIsOneStep) {
    g.SetStyleRange(CGXRange(1, 2), CGXStyle().SetValue("a").SetInterior(RGB(255, 0, 0)));
    g.SetValueRange(CGXRange(2, 2), "b");
    g.GetParam()->EmptyUndoList();
    ASSERT_TRUE(g.ExcelLikeFillCells(CGXRange(1, 2, 2, 2), CGXRange(1, 2, 5, 2)));
    CGXStyle s;
    // Row 3 is the first filled row and repeats row 1, so it must have both the text "a" and the
    // red interior.
    ASSERT_TRUE(g.GetStyleRowCol(3, 2, s));
    EXPECT_EQ(RGB(255, 0, 0), s.GetInterior().GetColor());
    EXPECT_STREQ("a", s.GetValue().GetString());
    EXPECT_EQ(1u, g.GetParam()->UndoList().size());
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ("a|b|||||", column(2, 1, 6));
    // A target that does not extend the source changes nothing.
    EXPECT_FALSE(g.ExcelLikeFillCells(CGXRange(1, 2, 2, 2), CGXRange(1, 3, 4, 4)));
    // Row 4 lies inside the target. One read-only cell refuses the whole fill, so rows 3 and 5
    // must stay empty too.
    g.SetStyleRange(CGXRange(4, 2), CGXStyle().SetReadOnly(TRUE));
    EXPECT_FALSE(g.ExcelLikeFillCells(CGXRange(1, 2, 2, 2), CGXRange(1, 2, 5, 2)));
    EXPECT_EQ("a|b|||||", column(2, 1, 6));
}

TEST_F(fill_grid, CopyAndMoveOverlapAndRefuseWhatDoesNotFit) {
    for (ROWCOL r = 1; r <= 3; ++r) g.SetValueRange(CGXRange(r, 1), static_cast<long>(r));
    // Move down by one over itself: the first source cell is emptied.
    ASSERT_TRUE(g.MoveCells(CGXRange(1, 1, 3, 1), 2, 1));
    EXPECT_EQ("|1|2|3|", column(1, 1, 4));
    ASSERT_TRUE(g.CopyCells(CGXRange(2, 1, 4, 1), 1, 2));
    EXPECT_EQ("1|2|3|", column(2, 1, 3));
    EXPECT_EQ("|1|2|3|", column(1, 1, 4));
    // Both columns in full, so that a refused copy or move that wrote the part that fits would be
    // noticed.
    const std::string before = column(1, 1, 10) + column(2, 1, 10);
    EXPECT_FALSE(g.CopyCells(CGXRange(2, 1, 4, 1), 9, 1));  // rows 9-11 of 10
    EXPECT_FALSE(g.MoveCells(CGXRange(2, 1, 4, 2), 1, 6));  // columns 6-7 of 6
    EXPECT_EQ(before, column(1, 1, 10) + column(2, 1, 10));
    // The two undos take back the copy and then the move. They are enough because the refused
    // calls left no steps of their own.
    ASSERT_TRUE(g.Undo());
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ("1|2|3||", column(1, 1, 4));
}

TEST(GridStructure, FrozenBandFollowsInsertsAndRemovals) {
    struct {
        bool rows, insert;
        ROWCOL at, n;
        ROWCOL frozen_after;
    } cases[] = {
        {true, true, 2, 2, 5},  {true, true, 4, 2, 3},  {true, false, 2, 2, 1},  {true, false, 3, 5, 2},
        {true, false, 5, 6, 3}, {false, true, 1, 1, 4}, {false, false, 1, 3, 0},
    };
    for (const auto& c : cases) {
        // A new grid for each case, because every case counts from a band of three lines in a
        // sheet of ten.
        CGXGridCore g;
        g.OnGridInitialUpdate();
        g.SetRowCount(10);
        g.SetColCount(10);
        g.SetFrozenRows(3);
        g.SetFrozenCols(3);
        if (c.rows)
            c.insert ? g.InsertRows(c.at, c.n) : g.RemoveRows(c.at, c.at + c.n - 1);
        else
            c.insert ? g.InsertCols(c.at, c.n) : g.RemoveCols(c.at, c.at + c.n - 1);
        EXPECT_EQ(c.frozen_after, c.rows ? g.GetFrozenRows() : g.GetFrozenCols()) << c.at << "+" << c.n;
    }
}

}  // namespace

namespace {

TEST(GridAttributes, FontOrientationAndDescription) {
    const struct {
        LONG set;
        // A full turn is 3600. The angle is first wrapped into one turn and then cut to a multiple
        // of 10: -3605 becomes 3595 and then 3590. Cutting first would make it -3600 and then 0.
        LONG got;
    } angles[] = {{900, 900}, {-900, 2700}, {455, 450}, {-3605, 3590}, {0, 0}};
    for (const auto& a : angles) EXPECT_EQ(a.got, CGXFont().SetOrientation(a.set).GetOrientation()) << a.set;

    CGXFont f;
    ASSERT_TRUE(f.SetDescription("Arial,10,0,0,0,0"));
    EXPECT_STREQ("Arial", f.GetFaceName().GetString());
    EXPECT_EQ(10.0, f.GetSize());
    // A weight of 0 in the text reads as 400, and the description writes it as 0 again, so this
    // text survives the round trip unchanged.
    EXPECT_EQ(400, f.GetWeight());
    EXPECT_STREQ("Arial,10,0,0,0,0", f.GetDescription().GetString());
    ASSERT_TRUE(f.SetDescription("Courier New,12,700,1,0,1"));
    EXPECT_TRUE(f.GetBold());
    EXPECT_TRUE(f.GetItalic());
    EXPECT_TRUE(f.GetStrikeOut());
    EXPECT_STREQ("Courier New,12,700,1,0,1", f.GetDescription().GetString());
    for (const char* bad : {"", ",10", "Arial,x", "Arial,1,2,3,4,5,6", "Arial,10,,0"}) {
        // A new font for each text, so IsEmpty shows that a refused description sets nothing, not
        // even the face name in "Arial,x" that comes before the bad part.
        CGXFont g;
        EXPECT_FALSE(g.SetDescription(bad)) << bad;
        EXPECT_TRUE(g.IsEmpty()) << bad;
    }
}

TEST(GridAttributes, BrushAndPenDescriptionsRoundTrip) {
    CGXBrush b(BS_HATCHED, 5, RGB(1, 2, 3), RGB(250, 251, 252), 0);
    // The numbers are the style, the hatch, the three parts of the colour, the three parts of the
    // background colour and the kind.
    EXPECT_STREQ("2 5 1 2 3 250 251 252 0", b.GetDescription().GetString());
    CGXBrush c;
    ASSERT_TRUE(c.SetDescription("3 7 10 20 30 40 50 60 128"));
    EXPECT_EQ(BS_PATTERN, c.GetStyle());
    EXPECT_EQ(7, c.GetHatch());
    EXPECT_EQ(RGB(10, 20, 30), c.GetColor());
    EXPECT_EQ(RGB(40, 50, 60), c.GetBkColor());
    EXPECT_EQ(128, c.GetKind());
    EXPECT_STREQ("3 7 10 20 30 40 50 60 128", c.GetDescription().GetString());
    // Exactly nine numbers are accepted; four are too few, and the ten in the next call are too
    // many.
    EXPECT_FALSE(c.SetDescription("3 7 10 20"));
    EXPECT_FALSE(c.SetDescription("3 7 10 20 30 40 50 60 128 9"));
    EXPECT_EQ(7, c.GetHatch());

    CGXPen p;
    // The style and the width come first, then the three parts of the colour.
    ASSERT_TRUE(p.SetDescription("2 3 255 0 0 0"));
    EXPECT_EQ(PS_DOT, p.GetStyle());
    EXPECT_EQ(3, p.GetWidth());
    EXPECT_EQ(RGB(255, 0, 0), p.GetColor());
    EXPECT_STREQ("2 3 255 0 0 0", p.GetDescription().GetString());
    EXPECT_FALSE(p.SetDescription("2 3 x 0 0 0"));

    // The new attributes keep styles apart and compose.
    CGXStyle s1, s2;
    // The two styles differ in the frame's value alone, so SameAttributes must compare the value
    // and not just whether the attribute is set.
    s1.SetDraw3dFrame(1).SetAllowEnter(TRUE);
    s2.SetDraw3dFrame(2).SetAllowEnter(TRUE);
    EXPECT_FALSE(s1.SameAttributes(s2));
    CGXStyle own;
    own.SetAutoSize(TRUE);
    // Inherit fills in what the style lacks and keeps what it has, so the frame and Allow Enter
    // arrive from s1 beside its own AutoSize.
    own.Inherit(s1);
    EXPECT_EQ(1, own.GetDraw3dFrame());
    EXPECT_TRUE(own.GetAllowEnter());
    EXPECT_TRUE(own.GetAutoSize());
}

}  // namespace
