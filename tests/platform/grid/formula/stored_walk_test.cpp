// The walk over a range's stored values and the number each stands for:
// only written cells inside the range, in row order, and the same numbers
// GetComputedNumber answers (formula results included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"

namespace {

struct visit {
    ROWCOL row, col;
    std::string value;
    bool operator==(const visit& o) const { return row == o.row && col == o.col && value == o.value; }
};

std::vector<visit> walk(const CGXGridCore& g, const CGXRange& range) {
    std::vector<visit> out;
    g.ForEachStoredValue(range, [&](ROWCOL r, ROWCOL c, std::string_view v) {
        out.push_back({r, c, std::string(v)});
    });
    return out;
}

class StoredWalk : public ::testing::Test {
protected:
    void SetUp() override {
        GXEnableWorksheetFunctions();
        g.OnGridInitialUpdate();
        g.SetRowCount(1000);
        g.SetColCount(6);
        ASSERT_TRUE(g.EnableFormulaEngine());
    }
    CGXGridCore g;
};

TEST_F(StoredWalk, VisitsTheFilledCellsOfTheRangeRowByRow) {
    g.SetValueRange(CGXRange(900, 2), "last");
    g.SetValueRange(CGXRange(3, 3), "c3");
    g.SetValueRange(CGXRange(3, 2), "b3");
    g.SetValueRange(CGXRange(5, 2), "b5");
    g.SetValueRange(CGXRange(4, 5), "e4");
    // A style alone and an emptied value are no values.
    g.SetStyleRange(CGXRange(6, 2), CGXStyle().SetInterior(RGB(255, 0, 0)));
    g.SetValueRange(CGXRange(7, 2), "gone");
    g.SetValueRange(CGXRange(7, 2), "");
    const struct {
        CGXRange range;
        std::vector<visit> want;
    } cases[] = {
        {CGXRange(3, 2, 5, 3), {{3, 2, "b3"}, {3, 3, "c3"}, {5, 2, "b5"}}},
        {CGXRange().SetCols(2), {{3, 2, "b3"}, {5, 2, "b5"}, {900, 2, "last"}}},
        {CGXRange().SetRows(3, 4), {{3, 2, "b3"}, {3, 3, "c3"}, {4, 5, "e4"}}},
        {CGXRange().SetTable(), {{3, 2, "b3"}, {3, 3, "c3"}, {4, 5, "e4"}, {5, 2, "b5"}, {900, 2, "last"}}},
        {CGXRange(6, 1, 899, 6), {}},
        // Cut to the counts: nothing beyond the last column.
        {CGXRange(1, 7, 10, 9), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(g, c.range), c.want) << c.range.top << "," << c.range.left;
    // Cells past a lowered count are not visited.
    g.SetRowCount(800);
    EXPECT_EQ(walk(g, CGXRange().SetCols(2)).size(), 2u);
}

TEST_F(StoredWalk, StoredNumberAgreesWithTheComputedNumber) {
    const char* values[] = {"12",  "-5",    " 7.5 ", "+3",    "1e3",    "1,200", "abc",          "inf",
                            "nan", "1e400", "0x10",  "=B1*2", "=\"x\"", "=1/0",  "= SUM(A1:A3)", "12abc"};
    ROWCOL row = 1;
    for (const char* v : values) g.SetExpressionRowCol(row++, 1, v);
    g.SetValueRange(CGXRange(1, 2), "4");
    int numbers = 0;
    g.ForEachStoredValue(CGXRange().SetCols(1), [&](ROWCOL r, ROWCOL c, std::string_view v) {
        double a = -1, b = -2;
        const BOOL got = g.GetStoredNumber(r, c, v, &a);
        const BOOL want = g.GetComputedNumber(r, c, &b);
        EXPECT_EQ(got, want) << v;
        if (got && want) {
            EXPECT_EQ(a, b) << v;
        }
        numbers += got ? 1 : 0;
    });
    // 12, -5, 7.5, 3, 1e3, B1*2 and the SUM.
    EXPECT_EQ(numbers, 7);
}

}  // namespace
