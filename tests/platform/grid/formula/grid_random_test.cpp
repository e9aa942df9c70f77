// Random sequences of edits, structure changes, copies, moves, fills and
// sorts on a formula-enabled grid: after every step the incremental
// results equal those of a sheet computed afresh from the same texts, and
// undo and redo give back every earlier state exactly, texts and results.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"

namespace {

// Every body cell's text as entered and what it shows.
std::string model(CGXGridCore& g) {
    // The size comes first, so that inserting or removing an empty row or column at the edge still
    // changes the text.
    std::string out = std::to_string(g.GetRowCount()) + "x" + std::to_string(g.GetColCount()) + "\n";
    for (ROWCOL r = 1; r <= g.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= g.GetColCount(); ++c) {
            const CString v = g.GetValueRowCol(r, c);
            if (v.GetLength() == 0) continue;
            out += std::to_string(r) + "," + std::to_string(c) + " '" + v.GetString() +
                   "' = " + g.GetFormattedValueRowCol(r, c).GetString() + "\n";
        }
    return out;
}

// The same texts entered into a fresh grid, in reverse order so that every
// formula is entered before what it reads.
std::string afresh(CGXGridCore& g) {
    CGXGridCore f;
    f.OnGridInitialUpdate();
    f.SetRowCount(g.GetRowCount());
    f.SetColCount(g.GetColCount());
    EXPECT_TRUE(f.EnableFormulaEngine());
    for (ROWCOL r = g.GetRowCount(); r >= 1; --r)
        for (ROWCOL c = g.GetColCount(); c >= 1; --c) {
            const CString v = g.GetValueRowCol(r, c);
            if (v.GetLength() > 0) f.SetValueRange(CGXRange(r, c), v.GetString());
        }
    return model(f);
}

// The name has a single letter, which holds for columns 1 to 26; random_op keeps the grid at 8 or
// fewer. Row 7, column 3 gives C7, or $C$7 with abs.
std::string cellname(ROWCOL r, ROWCOL c, bool abs) {
    std::string s;
    if (abs) s += '$';
    s += static_cast<char>('A' + c - 1);
    if (abs) s += '$';
    return s + std::to_string(r);
}

// The transaction turns an operation, however many cells it touches, into at most one undo step,
// and the test pairs each step with one saved state. A draw may also change nothing, for example a
// removal when only 6 rows are left.
void random_op(CGXGridCore& g, std::mt19937& rng) {
    const ROWCOL R = g.GetRowCount(), C = g.GetColCount();
    auto pick = [&](ROWCOL n) { return 1 + static_cast<ROWCOL>(rng() % n); };
    g.BeginTrans("op");
    switch (rng() % 11) {
    case 0:
    case 1: g.SetValueRange(CGXRange(pick(R), pick(C)), static_cast<double>(rng() % 20) - 5); break;
    case 2:
    case 3: {
        const ROWCOL r1 = pick(R), c1 = pick(C), r2 = pick(R), c2 = pick(C);
        std::string f;
        switch (rng() % 4) {
        case 0: f = "=" + cellname(r1, c1, rng() % 2) + "+" + cellname(r2, c2, false) + "*2"; break;
        case 1:
            // The two picked cells may lie either way round, so the corners are sorted: row 7,
            // column 4 and row 2, column 1 give A2:D7.
            f = "=SUM(" + cellname(std::min(r1, r2), std::min(c1, c2), false) + ":" +
                cellname(std::max(r1, r2), std::max(c1, c2), rng() % 2) + ")";
            break;
        case 2:
            f = "=IF(" + cellname(r1, c1, false) + ">2, MAX(" + cellname(1, c2, false) + ":" +
                cellname(R, c2, false) + "), 1/" + cellname(r2, c2, false) + ")";
            break;
        default: f = "=" + cellname(r1, c1, false) + "&\"x\""; break;
        }
        // The target is picked without regard to the cells the formula reads, so formulas may read
        // themselves or each other in a circle. Such cells are compared like the rest.
        g.SetExpressionRowCol(pick(R), pick(C), f.c_str());
        break;
    }
    case 4: g.InsertRows(pick(R), 1); break;
    case 5: {
        const ROWCOL r = pick(R);
        if (R > 6) g.RemoveRows(r, r);
        break;
    }
    case 6: {
        const ROWCOL c = pick(C);
        // Starting from 5, the columns grow to 8 and then swing between 7 and 8, which keeps their
        // names to one letter.
        if (C < 8)
            g.InsertCols(c, 1);
        else
            g.RemoveCols(c, c);
        break;
    }
    case 7: {
        CGXSortInfoArray keys;
        CGXSortInfo k;
        k.nRC = pick(C);
        keys.Add(k);
        const ROWCOL a = pick(R), b = pick(R);
        g.SortRows(CGXRange().SetRows(std::min(a, b), std::max(a, b)), keys);
        break;
    }
    case 8: g.CopyCells(CGXRange(pick(R), pick(C)), pick(R), pick(C)); break;
    case 9: g.MoveCells(CGXRange(pick(R), pick(C)), pick(R), pick(C)); break;
    default: {
        // With R of 3 or more, pick never gets zero to divide by, and the three filled cells stay
        // inside the grid: for R = 10 the fill starts at row 8 at the latest and ends at row 10.
        if (R < 3) break;
        const ROWCOL r = pick(R - 2), c = pick(C);
        g.ExcelLikeFillCells(CGXRange(r, c), CGXRange(r, c, r + 2, c));
        break;
    }
    }
    g.CommitTrans();
}

TEST(FormulaGridRandom, IncrementalEqualsAfreshAndUndoIsExact) {
    GXEnableWorksheetFunctions();
    for (unsigned seed : {3u, 11u, 29u}) {
        CGXGridCore g;
        g.OnGridInitialUpdate();
        g.GetParam()->EnableUndo(TRUE);
        g.SetRowCount(10);
        g.SetColCount(5);
        ASSERT_TRUE(g.EnableFormulaEngine());
        // The steps of the set-up are dropped, so the undo list is empty at the first saved state.
        g.GetParam()->EmptyUndoList();
        std::mt19937 rng(seed);
        std::vector<std::string> states{model(g)};
        for (int i = 0; i < 80; ++i) {
            const std::size_t steps = g.GetParam()->UndoList().size();
            random_op(g, rng);
            const std::string now = model(g);
            ASSERT_EQ(now, afresh(g)) << "step " << i << ", seed " << seed;
            // A state is saved only if the undo list changed its length. Saving one for an
            // operation that left no step would put the undo and redo loops below out of pace with
            // the list.
            if (g.GetParam()->UndoList().size() != steps) states.push_back(now);
        }
        // The last state is the current one, so n states take n - 1 undos, each compared with the
        // state before it.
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

}  // namespace
