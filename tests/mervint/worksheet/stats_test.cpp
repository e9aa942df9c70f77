// The statistics blocks on real worksheet grids with the formula engine:
// the texts they write, their results against hand-computed values, the
// value check, growth that moves no cell, and one undo step.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// 3, -2, 8, 5, 1, 9, 4 in A1:A7: sorted -2 1 3 4 5 8 9, n 7, sum 28,
// mean 4, squared deviations 88.
const char* const kdata[] = {"3", "-2", "8", "5", "1", "9", "4"};

// A null grid is passed through, so that the caller's own assertion reports it.
casgrid* withdata(casgrid* g) {
    if (!g) return g;
    ROWCOL r = 1;
    for (const char* v : kdata) g->SetExpressionRowCol(r++, 1, v);
    return g;
}

std::string text(casgrid* g, ROWCOL r, ROWCOL c) { return g->GetValueRowCol(r, c).GetString(); }
double number(casgrid* g, ROWCOL r, ROWCOL c) {
    // The start value is one that no test expects, so a cell without a number also fails the
    // comparison that follows. The message names the cell and its text.
    double v = -12345;
    EXPECT_TRUE(g->GetComputedNumber(r, c, &v)) << r << "," << c << " " << text(g, r, c);
    return v;
}

TEST_F(WorksheetTest, SummaryBlockTextsAndResults) {
    casgrid* g = withdata(make());
    ASSERT_NE(g, nullptr);
    // The block starts at C2, clear of the data in column A. Labels go to column C and results to
    // D, with the percentiles beside them in E and F.
    const ROWCOL a = 2, b = 3;
    ASSERT_EQ(g->statsummary(a, b, "A1:A7"), 0);
    struct cell {
        ROWCOL dr, dc;
        const char* text;
        double value;  // the result of a formula, else unused
    };
    // Places are offsets from the block's corner, but the formula texts hold real addresses:
    // "=D4-D3" is Max less Min, 9 - (-2) = 11. Quantiles interpolate at p * (n - 1) in the sorted
    // data. For 0.05 that is 0.3 of the way from -2 to 1, giving -1.1; the third quartile lies at
    // 4.5, halfway between 5 and 8, giving 6.5. The skewness result is left out because its cell
    // holds a number, not a formula.
    const cell cells[] = {
        {0, 0, "Statistics Summary", 0},
        {1, 0, "Min", 0},
        {1, 1, "= MIN(A1:A7)", -2},
        {2, 0, "Max", 0},
        {2, 1, "= MAX(A1:A7)", 9},
        {3, 0, "Range", 0},
        {3, 1, "=D4-D3", 11},
        {4, 0, "Mean", 0},
        {4, 1, "= AVG(A1:A7)", 4},
        {5, 0, "Count", 0},
        {5, 1, "= COUNT(A1:A7)", 7},
        {6, 0, "Sum", 0},
        {6, 1, "= SUM(A1:A7)", 28},
        {7, 0, "variance", 0},
        {7, 1, "= VAR(A1:A7)", 88.0 / 6},
        {8, 0, "Std Deviation", 0},
        {8, 1, "= STD(A1:A7)", 3.8297084310253524},
        {9, 0, "Skewness", 0},
        {10, 0, "1st Quartile", 0},
        {10, 1, "= QUARTILE(A1:A7, 1)", 2},
        {11, 0, "2nd Quartile", 0},
        {11, 1, "= QUARTILE(A1:A7, 2)", 4},
        {12, 0, "3rd Quartile", 0},
        {12, 1, "= QUARTILE(A1:A7, 3)", 6.5},
        {1, 2, "5th Percentile", 0},
        {1, 3, "= PERCENTILE(A1:A7, 0.05)", -1.1},
        {2, 2, "10th Percentile", 0},
        {2, 3, "= PERCENTILE(A1:A7, 0.10)", -0.2},
        {3, 2, "20th Percentile", 0},
        {3, 3, "= PERCENTILE(A1:A7, 0.20)", 1.4},
        {4, 2, "30th Percentile", 0},
        {4, 3, "= PERCENTILE(A1:A7, 0.30)", 2.6},
        {5, 2, "40th Percentile", 0},
        {5, 3, "= PERCENTILE(A1:A7, 0.40)", 3.4},
        {6, 2, "50th Percentile", 0},
        {6, 3, "= PERCENTILE(A1:A7, 0.50)", 4},
        {7, 2, "60th Percentile", 0},
        {7, 3, "= PERCENTILE(A1:A7, 0.60)", 4.6},
        {8, 2, "70th Percentile", 0},
        {8, 3, "= PERCENTILE(A1:A7, 0.70)", 5.6},
        {9, 2, "80th Percentile", 0},
        {9, 3, "= PERCENTILE(A1:A7, 0.80)", 7.4},
        {10, 2, "90th Percentile", 0},
        {10, 3, "= PERCENTILE(A1:A7, 0.90)", 8.4},
        {11, 2, "95th Percentile", 0},
        {11, 3, "= PERCENTILE(A1:A7, 0.95)", 8.7},
        {12, 2, "99th Percentile", 0},
        {12, 3, "= PERCENTILE(A1:A7, 0.99)", 8.94},
        {13, 2, "100th Percentile", 0},
        {13, 3, "= PERCENTILE(A1:A7, 1.00)", 9},
    };
    for (const cell& c : cells) {
        EXPECT_EQ(text(g, a + c.dr, b + c.dc), c.text) << c.dr << "," << c.dc;
        // Labels have no number to compare, so their value column is not looked at.
        if (c.text[0] == '=') {
            EXPECT_NEAR(number(g, a + c.dr, b + c.dc), c.value, 1e-9) << c.text;
        }
    }
    // Nothing else in the block's rectangle.
    for (ROWCOL dr : {0u, 13u})
        for (ROWCOL dc = 0; dc <= 3; ++dc) {
            // The first row holds just the title. The thirteen percentiles start one row below it
            // and so run one row past the statistics, which leaves the last row with its
            // right-hand pair alone.
            const bool written = (dr == 0 && dc == 0) || (dr == 13 && dc >= 2);
            if (!written) {
                EXPECT_EQ(text(g, a + dr, b + dc), "") << dr << "," << dc;
            }
        }
    // The skewness by hand, -0.224323; the cell holds it with four places
    // and agrees with what the formulas beside it give.
    EXPECT_EQ(text(g, a + 9, b + 1), "-0.2243");
    // Count, mean and deviation are taken from the block's own cells, so this also ties the
    // written skewness to the formulas around it.
    const double n = number(g, a + 5, b + 1), mean = number(g, a + 4, b + 1), s = number(g, a + 8, b + 1);
    double cubes = 0;
    for (ROWCOL r = 1; r <= 7; ++r) cubes += std::pow((number(g, r, 1) - mean) / s, 3);
    // This is the adjusted sample skewness, n / ((n - 1)(n - 2)) times the sum of cubed standard
    // scores. The tolerance is half a unit of the fourth decimal, the most that rounding to four
    // places can take away.
    EXPECT_NEAR(number(g, a + 9, b + 1), n / ((n - 1) * (n - 2)) * cubes, 5e-5);
    wstest::shot(g->m_hWnd, "stats_summary");
}

TEST_F(WorksheetTest, SummaryGrowsWithoutMovingCells) {
    // Into (1, 1) of a 5 x 2 sheet: 18 rows and 5 columns.
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(5);
    g->SetColCount(2);
    for (ROWCOL r = 1; r <= 5; ++r) g->SetExpressionRowCol(r, 2, std::to_string(r * 10).c_str());
    // Forgets the writes that set up the sheet, so that the undo list starts with the block.
    g->GetParam()->EmptyUndoList();
    ASSERT_EQ(g->insertformula(1, 1, "statistics summary", "B1:B5"), 0);
    // The growth is the block's size less one, added to the old counts, not just the rows that are
    // lacking. Fourteen rows make 5 + 13 = 18, and four columns make 2 + 3 = 5.
    EXPECT_EQ(g->GetRowCount(), 18u);
    EXPECT_EQ(g->GetColCount(), 5u);
    EXPECT_EQ(text(g, 4, 2), "=B3-B2");
    // The data in the last row stays where the formulas look for it.
    casgrid* h = make();
    ASSERT_NE(h, nullptr);
    h->SetRowCount(10);
    h->SetColCount(6);
    for (ROWCOL r = 1; r <= 10; ++r) h->SetExpressionRowCol(r, 1, std::to_string(r).c_str());
    // The last row gets a value that stands out. If growing the sheet moved it out of A1:A10, Max
    // would fall to 9.
    h->SetExpressionRowCol(10, 1, "100");
    h->GetParam()->EmptyUndoList();
    ASSERT_EQ(h->insertformula(5, 2, "STATISTICS SUMMARY", "A1:A10"), 0);
    // The block needs rows 5 to 18, yet the count becomes 10 + 13 = 23 by the same rule.
    EXPECT_EQ(h->GetRowCount(), 23u);
    EXPECT_EQ(text(h, 10, 1), "100");
    EXPECT_EQ(number(h, 7, 3), 100) << "Max";
    EXPECT_EQ(number(h, 10, 3), 10) << "Count";
    // One undo takes the block and the added rows back.
    EXPECT_STREQ(h->GetUndoText().GetString(), "ChangeFormulaRowCol");
    ASSERT_TRUE(h->Undo());
    EXPECT_EQ(h->GetRowCount(), 10u);
    EXPECT_EQ(text(h, 5, 2), "");
    EXPECT_EQ(text(h, 6, 3), "");
    EXPECT_EQ(text(h, 10, 1), "100");
    // The undo list was emptied just before the block was written, so nothing left to undo means
    // that the block and the added rows made up a single step.
    EXPECT_FALSE(h->CanUndo());
}

TEST_F(WorksheetTest, StatisticsRefuseWhatTheyCannotUse) {
    // There are two kinds of refusal with different answers. Several ranges for a function that
    // takes one show a message and still answer 0, while ranges without a number answer -1.
    // SKEWNESS accepts several ranges, so its two ranges get the message about numeric values.
    const struct {
        const char* name;
        std::vector<const char*> data;  // A1 down
        const char* ranges;
        const char* message;
        int rc;
    } cases[] = {
        {"STATISTICS SUMMARY", {"1", "2"}, "A1:A2, B1:B2", "Multiple Ranges Are Not Allowed", 0},
        {"QUARTILE", {"1", "2"}, "A1:A2,A3", "Multiple Ranges Are Not Allowed", 0},
        {"PERCENTILE", {"1", "2"}, "A1, A2", "Multiple Ranges Are Not Allowed", 0},
        {"STATISTICS SUMMARY", {"1,200", "abc", ""}, "A1:A3", "Please Select Some Numeric Values", -1},
        {"SKEWNESS", {"1,200", "abc"}, "A1:A2, A3:A9", "Please Select Some Numeric Values", -1},
        {"QUARTILE", {"=\"x\"", "abc"}, "A1:A2", "Please Select Some Numeric Values", -1},
        {"PERCENTILE", {"7"}, "not a range", "Please Select Some Numeric Values", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.ranges);
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        ROWCOL r = 1;
        for (const char* v : c.data) g->SetExpressionRowCol(r++, 1, v);
        {
            // One box with exactly this message is expected, and it must be answered before
            // insertformula can return.
            mxtest::responder resp({{modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(g->insertformula(20, 3, c.name, c.ranges), c.rc);
        }
        // Covers the rows and columns that the largest block, the summary, would have filled from
        // C20, and one row more.
        for (ROWCOL row = 20; row <= 34; ++row)
            for (ROWCOL col = 3; col <= 6; ++col) EXPECT_EQ(text(g, row, col), "") << row << "," << col;
        EXPECT_EQ(g->GetRowCount(), 100u);
        g->release();
    }
}

TEST_F(WorksheetTest, ValueCheckCountsWhatTheAggregatesCount) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // Thousands of writes: none painted, none recorded for undo.
    g->LockUpdate(TRUE);
    // Switched off before the row count is raised, so that neither the growth nor the writes are
    // recorded.
    g->GetParam()->EnableUndo(FALSE);
    g->SetRowCount(3000);
    // A minus sign, a fraction and a formula's result count; texts do not.
    const char* cells[] = {"-3", "2.5", "=A1*2", "1,200", "abc", "=\"7\"", "1e2"};
    ROWCOL r = 1;
    for (const char* v : cells) g->SetExpressionRowCol(r++, 1, v);
    std::vector<double> values;
    EXPECT_EQ(g->numericvalues("A1:A7", values), 4);
    // The values come in cell order. A3 contributes its computed result, -3 * 2 = -6, and "1e2"
    // reads as 100. "1,200" stays text because of its comma, and the formula giving "7" has a text
    // result, so neither counts.
    EXPECT_EQ(values, (std::vector<double>{-3, 2.5, -6, 100}));
    // Every part is read, past twenty of them.
    std::string many;
    for (int i = 1; i <= 25; ++i) {
        g->SetExpressionRowCol(100 + i, 2, "1");
        // Builds "B101, B102" and so on up to B125, with each cell as a separate part.
        many += (i > 1 ? ", B" : "B") + std::to_string(100 + i);
    }
    EXPECT_EQ(g->numericvalues(many.c_str(), values), 25);
    // Any number of cells: 2500 numbers in a column of 3000 rows.
    for (ROWCOL row = 201; row <= 2700; ++row) g->SetExpressionRowCol(row, 3, "2");
    // Rows 201 to 2700 are filled. The empty cells above and below them do not count.
    EXPECT_EQ(g->numericvalues("C1:C3000", values), 2500);
    // Blanks and tabs around a part are ignored. C1 is named twice but is empty, so it does not
    // change the count.
    EXPECT_EQ(g->numericvalues(" \tC1:C3000\t , C1 ", values), 2500);
}

TEST_F(WorksheetTest, QuartileSkewnessAndPercentileBlocks) {
    casgrid* g = withdata(make());
    ASSERT_NE(g, nullptr);
    // Four columns are just enough for the quartile block in C and D, and they make column 4 the
    // last one for the skewness block further down.
    g->SetColCount(4);
    ASSERT_EQ(g->insertformula(2, 3, "quartile", "A1:A7"), 0);
    const char* quartiles[][2] = {{"1st Quartile", "= QUARTILE(A1:A7, 1)"},
                                  {"2nd Quartile", "= QUARTILE(A1:A7, 2)"},
                                  {"3rd Quartile", "= QUARTILE(A1:A7, 3)"}};
    for (ROWCOL k = 0; k < 3; ++k) {
        EXPECT_EQ(text(g, 2 + k, 3), quartiles[k][0]);
        EXPECT_EQ(text(g, 2 + k, 4), quartiles[k][1]);
    }
    EXPECT_EQ(number(g, 4, 4), 6.5);
    // Skewness takes several ranges; a block at the last column grows
    // the sheet by one column.
    ASSERT_EQ(g->insertformula(10, 4, "SKEWNESS", "A1:A3, A4:A7"), 0);
    EXPECT_EQ(g->GetColCount(), 5u);
    EXPECT_EQ(text(g, 10, 4), "skewness");
    // The two ranges are pooled into one sample. Together they hold the same seven values as
    // A1:A7, hence the same result.
    EXPECT_EQ(text(g, 10, 5), "-0.2243");
    // Two values: the engine's division error.
    ASSERT_EQ(g->insertformula(12, 4, "SKEWNESS", "A1:A2"), 0);
    // With n = 2 the factor n - 2 is zero. The insertion itself still answers 0, and the error
    // shows in the cell alone.
    EXPECT_STREQ(g->GetComputedValueRowCol(12, 5).GetString(), "#DIV/0!");
    // Equal values: no deviation, the same error.
    g->SetExpressionRowCol(8, 1, "4");
    g->SetExpressionRowCol(9, 1, "4");
    g->SetExpressionRowCol(10, 1, "4");
    ASSERT_EQ(g->skewness(14, 4, "A8:A10"), 0);
    EXPECT_STREQ(g->GetComputedValueRowCol(14, 5).GetString(), "#DIV/0!");
    // Percentiles near the bottom: twelve more rows, nothing moved.
    g->SetRowCount(30);
    ASSERT_EQ(g->insertformula(25, 1, "PERCENTILE", "A1:A7"), 0);
    // Thirteen rows starting at row 25 end at row 37, and the count grows by the block's height
    // less one: 30 + 12 = 42.
    EXPECT_EQ(g->GetRowCount(), 42u);
    EXPECT_EQ(text(g, 25, 1), "5th Percentile");
    EXPECT_EQ(text(g, 37, 1), "100th Percentile");
    EXPECT_EQ(text(g, 37, 2), "= PERCENTILE(A1:A7, 1.00)");
    // Row 28 is the 30th percentile. Its position is 0.3 * 6 = 1.8 in the sorted data, between 1
    // and 3, which gives 1 + 0.8 * 2 = 2.6.
    EXPECT_NEAR(number(g, 28, 2), 2.6, 1e-12);
}

TEST(WorksheetSkewness, AdjustedSampleSkewness) {
    // Fewer than three values, or values without any spread, have no skewness and answer -1; the
    // last column is then unused. Symmetric data such as 1, 2, 3 gives 0, and a long upper tail
    // such as 1, 2, 10 gives a positive result.
    const struct {
        std::vector<double> values;
        int rc;
        double want;
    } cases[] = {
        {{3, -2, 8, 5, 1, 9, 4}, 0, -0.22432279756109275},
        {{1, 2, 3}, 0, 0},
        {{1, 2, 10}, 0, 1.652316740332991},
        {{1, 2}, -1, 0},
        {{}, -1, 0},
        {{5, 5, 5, 5}, -1, 0},
    };
    for (const auto& c : cases) {
        // Works on a copy, because skewof sorts the vector it is given and the cases are const.
        std::vector<double> v = c.values;
        double got = 0;
        EXPECT_EQ(casgrid::skewof(v, &got), c.rc) << c.values.size();
        if (c.rc == 0) {
            EXPECT_NEAR(got, c.want, 1e-12);
        }
        // The sorting is part of what callers get back. The first case is the one that shows it,
        // since the other inputs are already in order.
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }
}

}  // namespace
