// The grid core's calls for callers that write many single cells and apply
// the same few styles again and again: SetTextRowCol and SetAttributesRange
// give what SetValueRange and SetStyleRange give (results, cells, styles,
// refusals, hooks, steps, the modified flag), whatever the grid's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/core/gxcore.h"
#include "gridcolours.h"

namespace {

using gridtest::kBlue;
using gridtest::kRed;

// Logs the program's writes into the current cell.
struct logging_core : CGXGridCore {
    std::vector<std::string> log;
    void OnValuesWritten(const CGXRange& r) override {
        log.push_back("written " + std::to_string(r.top) + "," + std::to_string(r.left));
    }
};

// Also sees every write of a cell's own style through the hook.
struct hooked_core : logging_core {
    // Logs before forwarding, so a store the base class refuses is logged too. It shares one log
    // with OnValuesWritten, which makes the order of stores and notifications part of what is
    // compared.
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode = gxOverride,
                          int type = 0) override {
        log.push_back("store " + std::to_string(row) + "," + std::to_string(col));
        return CGXGridCore::StoreStyleRowCol(row, col, style, mode, type);
    }
};

// Row 0 and column 0 are the headers, so valid indexes run from 0 to 10 and 0 to 5; kRows + 1 is
// the first row outside.
constexpr ROWCOL kRows = 10, kCols = 5;

// One write, through the range calls or through the lean ones.
struct write {
    // Chooses the fields that count: when true, value goes to the top left cell of range and style
    // is ignored; when false, style goes to the whole range and value stays null.
    bool text;
    CGXRange range;
    const char* value;
    CGXStyle style;
};

// The order matters, as each write meets what the earlier ones left. The red interior is applied
// twice to rows 1-3, with a bold font put on cell (2, 2) in between, so the second pass meets
// cells that already have it. The range (5, 1, 12, 9) reaches past the 10 x 5 grid, and the last
// text lands in a row that has a style of its own.
std::vector<write> writes() {
    const CGXFont bold = CGXFont().SetWeight(700).SetSize(9);
    return {
        {true, CGXRange(1, 1), "abc", {}},
        {true, CGXRange(2, 3), "a text longer than a cell keeps inline", {}},
        {true, CGXRange(0, 2), "header", {}},
        {true, CGXRange(kRows + 1, 1), "below", {}},
        {true, CGXRange(3, kCols + 1), "right", {}},
        {true, CGXRange(2, 2), "on the read-only cell", {}},
        {true, CGXRange(4, 4), "", {}},
        {false, CGXRange(1, 1, 3, kCols), nullptr, CGXStyle().SetInterior(kRed)},
        {false, CGXRange(2, 2), nullptr, CGXStyle().SetFont(bold)},
        {false, CGXRange(1, 1, 3, kCols), nullptr, CGXStyle().SetInterior(kRed)},
        {false, CGXRange(5, 1, 12, 9), nullptr, CGXStyle().SetTextColor(kBlue)},
        {false, CGXRange(kRows + 1, 1, kRows + 2, 2), nullptr, CGXStyle().SetInterior(kBlue)},
        {false, CGXRange().SetRows(6, 7), nullptr, CGXStyle().SetFont(bold)},
        {false, CGXRange(6, 1, 7, kCols), nullptr, CGXStyle().SetInterior(kBlue)},
        {true, CGXRange(6, 2), "after the row style", {}},
    };
}

struct state {
    const char* what;
    bool undo, transaction, readonly, current;
};

template <class Grid>
void prepare(Grid& g, const state& s) {
    g.OnGridInitialUpdate();
    g.SetRowCount(kRows);
    g.SetColCount(kCols);
    if (s.readonly) {
        // The lock is lifted while the read-only style is set and put back afterwards, so that the
        // later writes to cell (2, 2) meet it.
        g.LockReadOnly(FALSE);
        g.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(TRUE));
        g.LockReadOnly(TRUE);
    }
    if (s.current) g.SetCurrentCell(1, 1);
    g.GetParam()->EnableUndo(s.undo ? TRUE : FALSE);
    // The flag and the log are cleared last, so that what the set-up did does not count as an
    // effect of the writes under test.
    g.SetModifiedFlag(FALSE);
    g.log.clear();
}

template <class Grid>
void expectalike(Grid& a, Grid& b) {
    // Catches a cell stored on one side only, even where it looks the same or lies outside the
    // cells walked below.
    EXPECT_EQ(a.GetStoredCellCount(), b.GetStoredCellCount());
    EXPECT_EQ(a.IsModified(), b.IsModified());
    EXPECT_EQ(a.log, b.log);
    for (ROWCOL r = 0; r <= kRows; ++r)
        for (ROWCOL c = 0; c <= kCols; ++c) {
            CGXStyle x, y;
            a.ComposeStyleRowCol(r, c, &x);
            b.ComposeStyleRowCol(r, c, &y);
            EXPECT_TRUE(x.SameAttributes(y)) << r << "," << c;
            EXPECT_STREQ(a.GetValueRowCol(r, c), b.GetValueRowCol(r, c)) << r << "," << c;
        }
}

template <class Grid>
void run(const state& s) {
    Grid ranged, lean;
    prepare(ranged, s);
    prepare(lean, s);
    if (s.transaction) {
        ranged.BeginTrans("Many");
        lean.BeginTrans("Many");
    }
    int k = 0;
    for (const write& w : writes()) {
        // The number counts from 0 in the order of writes(): "write 0" is the text "abc".
        SCOPED_TRACE(testing::Message() << "write " << k++);
        BOOL a, b;
        if (w.text) {
            a = ranged.SetValueRange(w.range, w.value);
            b = lean.SetTextRowCol(w.range.top, w.range.left, w.value);
        } else {
            a = ranged.SetStyleRange(w.range, w.style);
            b = lean.SetAttributesRange(w.range, lean.InternAttributes(w.style));
        }
        // The answers are only compared, not required to be TRUE, since some writes aim outside
        // the grid or at the read-only cell.
        EXPECT_EQ(a, b);
        // Comparing after every write ties a difference to the first write that causes it.
        expectalike(ranged, lean);
    }
    if (s.transaction) {
        ranged.CommitTrans();
        lean.CommitTrans();
    }
    EXPECT_STREQ(ranged.GetUndoText(), lean.GetUndoText());
    EXPECT_EQ(ranged.CanUndo(), lean.CanUndo());
    // One Undo on each side, so outside a transaction only the newest step is taken back and
    // compared.
    if (ranged.CanUndo()) {
        ranged.Undo();
        lean.Undo();
        expectalike(ranged, lean);
    }
}

TEST(GridLeanWrites, GiveWhatTheRangeCallsGive) {
    const state states[] = {
        {"plain", false, false, false, false},
        {"undo recorded", true, false, false, false},
        {"in a transaction", true, true, false, false},
        {"transaction without undo", false, true, false, false},
        {"a read-only cell under the lock", false, false, true, false},
        {"a current cell", false, false, false, true},
    };
    for (const state& s : states) {
        SCOPED_TRACE(s.what);
        run<logging_core>(s);
        // Placed after the first run, so this label marks only failures of the hooked grids.
        SCOPED_TRACE("hooked");
        run<hooked_core>(s);
    }
}

TEST(GridLeanWrites, IdsBelongToTheirGrid) {
    logging_core a, b;
    for (logging_core* g : {&a, &b}) {
        g->OnGridInitialUpdate();
        g->SetRowCount(3);
        g->SetColCount(3);
        // Sizing the grid comes first, so IsModified below tells only of the attribute calls.
        g->SetModifiedFlag(FALSE);
    }
    EXPECT_NE(a.GetSerial(), b.GetSerial());
    const std::uint32_t red = a.InternAttributes(CGXStyle().SetInterior(kRed));
    EXPECT_NE(red, 0u);
    EXPECT_EQ(a.InternAttributes(CGXStyle().SetInterior(kRed).SetValue("values are left out")), red);
    EXPECT_EQ(a.InternAttributes(CGXStyle()), 0u);
    // An id the grid never answered changes nothing.
    EXPECT_FALSE(b.SetAttributesRange(CGXRange(1, 1, 2, 2), red + 100));
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(b.GetStoredCellCount(), 0u);
    EXPECT_TRUE(a.SetAttributesRange(CGXRange(1, 1, 2, 2), red));
    CGXStyle s;
    // Cell (2, 2) is the far corner of the range, so the style must have reached beyond its first
    // cell.
    a.ComposeStyleRowCol(2, 2, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), kRed);
}

}  // namespace
