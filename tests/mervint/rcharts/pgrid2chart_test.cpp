// The chart from grid data on a real chart window: a grid with a layout
// (two title rows, a title column, a time row), a worksheet grid without
// one, selections, rectangles, the left axis's lines and the variant over
// one column of a sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "grid/core/gxcore.h"
#include "rchartfix.h"
#include "rcharts/pgrid2chart.h"
#include "rcs/gdspec.h"

namespace {

// Fixture for charting grid cells. The tap is a member, so it already listens before a test body
// runs and keeps collecting until the fixture goes. A test that draws several charts therefore
// empties tap.lines before each one, or the counts would add up.
struct GridChart : charttest::ChartHost {
    rctest::Tap tap;
    CGXGridCore grid;

    // Takes a one-based row and column. ASSERT leaves only this helper: a refused cell marks the
    // test failed, but the calling test runs on.
    void set(int r, int c, const std::string& v) {
        ASSERT_TRUE(grid.SetValueRange(CGXRange(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)), v.c_str()));
    }
    // Six rows, four columns: FR 2, FC 1, title rows 1 and 2, title column
    // 1, dates in row 3 (QVTRC 2), values in rows 4 to 6 (5, gap, -2.5 in
    // row 4).
    void layout() {
        grid.SetRowCount(6);
        grid.SetColCount(4);
        // The spec writes its settings into this buffer, so the text goes into cell (1, 1) only
        // after the last setter has run.
        char text[cgdspec::kTextSize] = {};
        cgdspec spec(text, sizeof text);
        spec.defaults();
        spec.setfr(2);
        spec.setfc(1);
        spec.setqvhr("1|2");
        spec.setqvhc("1");
        // This index counts from zero while the title rows and columns above count from one: 2
        // here is grid row 3, the row timerc() reports as 3.
        spec.setqvtrc(2);
        set(1, 1, text);
        // A nullptr leaves a cell alone, which keeps the layout text in (1, 1), whereas "" is
        // written as an empty cell. The blanks after "t2" are there to show that titles lose their
        // trailing white space.
        const char* cells[6][4] = {{nullptr, "t1", "a1", "b1"},
                                   {"", "t2 \t", "a2", ""},
                                   {"Dates", "20240101", "20240102", "20240103"},
                                   {"R4", "5", "", "-2.5"},
                                   {"R5", "1", "2", "3"},
                                   {"R6", "4", "x", "6"}};
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                if (cells[r][c]) set(r + 1, c + 1, cells[r][c]);
    }
    // Three rows, three columns without a layout: headings in row 1 and
    // column 1, values 1 to 4.
    void worksheet() {
        grid.SetRowCount(3);
        grid.SetColCount(3);
        // The corner stays empty, so the grid carries no layout text and the headings have to be
        // found from the selection's position.
        const char* cells[3][3] = {{"", "H2", "H3"}, {"L2", "1", "2"}, {"L3", "3", "4"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) set(r + 1, c + 1, cells[r][c]);
    }
};

// The rectangle reads left, top, right, bottom: columns 2 to 4 of row 4, so one series of three
// points.
TEST_F(GridChart, RowWiseWithLayout) {
    layout();
    cpgrid2chart c(&window);
    ASSERT_EQ(
        c.chartfgrid(
            &grid, "ChartFromGridData -selerect_ltrb{2, 4, 4, 4} -isrowwise{1} -isxdtaxis{0} -srstype{2}", 0),
        0);
    EXPECT_EQ(c.gridtype(), 1);
    EXPECT_EQ(c.titlerows(), 2);
    EXPECT_EQ(c.timerc(), 3);
    // A "*" marks a figure and a "~" a gap, which is sent with the value 0. A label joins the two
    // title rows as "first {second}", and the braces stay when the second is empty, as in "b1 {}".
    const std::vector<std::string> want = {"sertype def \"Line\"", "legend 0 \"R4\"",
                                           "yadd 0 * 5.000000 \"t1 {t2}\"", "yadd 0 ~ 0.000000 \"a1 {a2}\"",
                                           "yadd 0 * -2.500000 \"b1 {}\""};
    for (const std::string& l : want) EXPECT_EQ(tap.count(l), 1) << l;
    EXPECT_EQ(tap.lines.front(), "clear");
    EXPECT_EQ(tap.lines.back(), "legendcheck 1");
    EXPECT_EQ(tap.count("legendpos bottom"), 1);
    EXPECT_EQ(model().zoom().animationSteps(), 4);
    ASSERT_EQ(model().seriesCount(), 1);
    // The gap counts as a point: 5, gap and -2.5 make three.
    EXPECT_EQ(model().series(0).count(), 3);
}

TEST_F(GridChart, DatesAndClippedRectangles) {
    layout();
    cpgrid2chart c(&window);
    // The second rectangle runs past the grid and is clipped; the third is
    // no rectangle.
    ASSERT_EQ(c.chartfgrid(&grid, "-selerect_ltrb{2,4,3,4|3,6,99,99|1,2,3} -isxdtaxis{1} -srstype{1}", 0), 0);
    // With the date axis on, points go out as xyadd with the date of row 3 in place of the title
    // label.
    EXPECT_EQ(tap.count("bxscaletype 0 date"), 1);
    EXPECT_EQ(tap.count("xyadd 0 * 20240101 5.000000"), 1);
    EXPECT_EQ(tap.count("xyadd 0 ~ 20240102 0.000000"), 1);
    // The clipped rectangle is columns 3 and 4 of row 6, holding "x" and 6. The text becomes a gap
    // at its date, as an empty cell does.
    EXPECT_EQ(tap.count("xyadd 1 ~ 20240102 0.000000"), 1) << "a text is no number";
    EXPECT_EQ(tap.count("xyadd 1 * 20240103 6.000000"), 1);
    // Two lines for three rectangles: the one with only three numbers is skipped without failing
    // the call.
    EXPECT_EQ(tap.starting("sertype def \"Bar\"").size(), 2u);
    EXPECT_EQ(tap.starting("chart3Dview 0").size(), 2u) << "settings at the start of every rectangle";
}

TEST_F(GridChart, ColumnWiseWithLayoutUsesTheTitles) {
    layout();
    cpgrid2chart c(&window);
    // Columns 2 and 3 over rows 4 and 5. Each column is a series named by its title rows, and the
    // points take their names from title column 1, so 2 in row 5 of column 3 is series 1 at "R5".
    ASSERT_EQ(c.chartfgrid(&grid, "-selerect_ltrb{2,4,3,5} -isrowwise{0}", 0), 0);
    for (const char* l : {"legend 0 \"t1 {t2}\"", "legend 1 \"a1 {a2}\"", "yadd 0 * 5.000000 \"R4\"",
                          "yadd 1 ~ 0.000000 \"R4\"", "yadd 1 * 2.000000 \"R5\""})
        EXPECT_EQ(tap.count(l), 1) << l;
}

// An output sheet whose layout names no title rows or columns (FR 2, FC
// 2: a count row above the headings, a code column before the names): the
// series take the headings of the last fixed row and the points the names
// of the last fixed column.
TEST_F(GridChart, LayoutWithoutTitlesTakesTheHeaders) {
    grid.SetRowCount(5);
    grid.SetColCount(4);
    char text[cgdspec::kTextSize] = {};
    cgdspec spec(text, sizeof text);
    spec.defaults();
    // No title rows or columns are set after the defaults, so only the fixed counts can lead to
    // the headings: row 2 and column 2.
    spec.setfr(2);
    spec.setfc(2);
    set(1, 1, text);
    const char* cells[5][4] = {{nullptr, "No. of Companies = 3", "1", "2"},
                               {"", "Company Name", "Sales Mar 2024", "Sales Mar 2025"},
                               {"123", "Demo Steel Ltd", "2187.14", "2418.47"},
                               {"124", "Demo Power Ltd", "5716.84", "5931.03"},
                               {"125", "Demo Arvana Textiles Ltd", "-10434.74", "12000.97"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            if (cells[r][c]) set(r + 1, c + 1, cells[r][c]);
    // The same block of rows 3 to 5 and columns 3 to 4 is read both ways: two series of three
    // points by column, three series of two points by row.
    const struct {
        int rowwise;
        std::vector<std::string> want;
    } cases[] = {
        {0,
         {"legend 0 \"Sales Mar 2024\"", "legend 1 \"Sales Mar 2025\"",
          "yadd 0 * 2187.140000 \"Demo Steel Ltd\"", "yadd 0 * -10434.740000 \"Demo Arvana Textiles Ltd\"",
          "yadd 1 * 5931.030000 \"Demo Power Ltd\""}},
        {1,
         {"legend 0 \"Demo Steel Ltd\"", "legend 2 \"Demo Arvana Textiles Ltd\"",
          "yadd 0 * 2187.140000 \"Sales Mar 2024\"", "yadd 2 * 12000.970000 \"Sales Mar 2025\""}},
    };
    for (const auto& c : cases) {
        tap.lines.clear();
        cpgrid2chart chart(&window);
        const std::string opts = "ChartFromGridData -selerect_ltrb{3, 3, 4, 5} -isrowwise{" +
                                 std::to_string(c.rowwise) + "} -isxdtaxis{0} -srstype{0}";
        ASSERT_EQ(chart.chartfgrid(&grid, opts.c_str(), 0), 0);
        EXPECT_EQ(chart.gridtype(), 1);
        for (const std::string& l : c.want) EXPECT_EQ(tap.count(l), 1) << c.rowwise << " " << l;
        // An empty first legend would mean that the names were taken from a blank cell beside the
        // headings.
        EXPECT_EQ(tap.starting("legend 0 \"\"").size(), 0u);
    }
}

TEST_F(GridChart, WorksheetTitlesBesideTheSelection) {
    worksheet();
    // The selection starts at (2, 2), so row 1 supplies the headings and column 1 the row names.
    // Reading by column swaps their roles: 3 in row 3 of column 2 is series 0 at "L3".
    const struct {
        int rowwise;
        std::vector<std::string> want;
    } cases[] = {
        {1, {"legend 0 \"L2\"", "legend 1 \"L3\"", "yadd 0 * 1.000000 \"H2\"", "yadd 1 * 4.000000 \"H3\""}},
        {0, {"legend 0 \"H2\"", "legend 1 \"H3\"", "yadd 0 * 3.000000 \"L3\"", "yadd 1 * 2.000000 \"L2\""}},
    };
    for (const auto& c : cases) {
        tap.lines.clear();
        cpgrid2chart chart(&window);
        const std::string opts = "ChartFromAwsData -selerect_ltrb{2, 2, 3, 3} -isrowwise{" +
                                 std::to_string(c.rowwise) + "} -isxdtaxis{0} -srstype{0}";
        // The last argument is 1 for a grid without a layout, and the grid type then reads 3 where
        // the layout cases give 1.
        ASSERT_EQ(chart.chartfgrid(&grid, opts.c_str(), 1), 0);
        EXPECT_EQ(chart.gridtype(), 3);
        for (const std::string& l : c.want) EXPECT_EQ(tap.count(l), 1) << c.rowwise << " " << l;
    }
}

TEST_F(GridChart, WholeColumnsStartBelowTheFixedRows) {
    layout();
    // Only columns are named, so the rows have to come from the layout. The constructor draws at
    // once from the grid's selection, and the checks follow it without a chartfgrid call.
    grid.SelectRange(CGXRange().SetCols(2, 3));
    cpgrid2chart c(&window, &grid, 1, 0, 0);
    // Rows FR + 1 = 3 to the last row, 6.
    EXPECT_EQ(tap.starting("sertype").size(), 4u);
    // The date row lies just below the two fixed rows, so it is charted as the first of four
    // series, rows 3 to 6.
    EXPECT_EQ(tap.count("legend 0 \"Dates\""), 1);
    EXPECT_EQ(tap.count("legend 3 \"R6\""), 1);
    EXPECT_EQ(tap.starting("yadd 3 ").size(), 2u);
    // Without a selection of more than one row or column: the current cell.
    tap.lines.clear();
    grid.SetSelection(nullptr);
    // Row 5, column 4 holds 3, giving a single point under the title of column 4.
    grid.SetCurrentCell(5, 4);
    cpgrid2chart one(&window, &grid, 1, 0, 0);
    EXPECT_EQ(tap.starting("yadd").size(), 1u);
    EXPECT_EQ(tap.count("yadd 0 * 3.000000 \"b1 {}\""), 1);
    cpgrid2chart none(&window, nullptr, 1, 0, 0);
    // A null source is answered with -1 in each form of the call. The casts state which overload
    // is meant.
    EXPECT_EQ(none.chartfgrid(static_cast<CGXGridCore*>(nullptr)), -1);
    EXPECT_EQ(none.chartfgrid(nullptr, "-selerect_ltrb{1,1,1,1}", 0), -1);
    EXPECT_EQ(none.chartfgrid(static_cast<cwrcs*>(nullptr), 0, 0), -1);
}

TEST_F(GridChart, TypeNames) {
    const struct {
        int stype;
        const char* name;
    } cases[] = {{0, "Line"}, {1, "Bar"},      {2, "Line"}, {3, "Area"}, {4, "Point"},
                 {5, "Pie"},  {6, "FastLine"}, {7, "Line"}, {-1, "Line"}};
    // Types 7 and -1 lie outside the named ones: they fall back to "Line" and still return 0.
    for (const auto& c : cases) {
        char name[cpgrid2chart::kName] = "";
        EXPECT_EQ(cpgrid2chart::getstypename(c.stype, name, sizeof name), 0);
        EXPECT_STREQ(name, c.name) << c.stype;
    }
}

TEST_F(GridChart, LeftAxisLinesFollowTheRange) {
    const struct {
        const char* a;
        const char* b;
        std::vector<std::string> want;
    } cases[] = {
        {"1", "5", {"lymaxpercent 10", "lyminpercent 10"}},
        {"0", "0", {"lymaxpercent 10", "lyminpercent 10"}},
        {"-5", "-1", {"lyminpercent 10", "lymaxpercent 10"}},
        {"-5", "3", {"lymaxpercent 10", "lyminpercent 10"}},
        {"-5", "0", {}},
    };
    grid.SetRowCount(2);
    grid.SetColCount(3);
    for (const auto& c : cases) {
        set(2, 2, c.a);
        set(2, 3, c.b);
        tap.lines.clear();
        cpgrid2chart chart(&window);
        // Columns 2 and 3 of row 2 hold the two values of the case, which are the whole range the
        // axis sees.
        ASSERT_EQ(chart.chartfgrid(&grid, "-selerect_ltrb{2,2,3,2}", 1), 0);
        EXPECT_EQ(tap.starting("lym"), c.want) << c.a << " " << c.b;
    }
}

TEST_F(GridChart, OneColumnOfASheet) {
    mxtest::TempDir dir;
    // Both passes make the same chartfgrid call, so the sheet's own contents decide between the
    // labelled form and the one with x values.
    for (int k : {2, 4}) {
        rctest::Sheet s;
        s.fr = 1;
        s.fc = 1;
        s.text(0, 1, "Sales");
        if (k == 2) {
            // Column A and its flag: drawn when the flag is a number not 0.
            const char* labels[] = {"a", "b", "c"};
            // The -1 stands for a flag cell that is never written. Row "b" has flag 0 and row "c"
            // none, so only "a" with 5 is drawn.
            const double flags[] = {1, 0, -1};
            for (int i = 0; i < 3; ++i) {
                s.text(1 + i, 0, labels[i]);
                s.num(1 + i, 1, 5 + i);
                if (flags[i] >= 0) s.num(1 + i, 2, flags[i]);
            }
        } else {
            // Value, w, x and z: drawn unless w or z is 0.
            const double rows[3][4] = {{7, 1, 2.5, 1}, {8, 0, 3, 1}, {9, -7, 4, -7}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 4; ++j)
                    if (rows[i][j] != -7) s.num(1 + i, 1 + j, rows[i][j]);
        }
        s.write(dir.file("c.f"), dir.file("c.v"));
        chfvkv::cffvf f(dir.file("c.f").c_str(), dir.file("c.v").c_str());
        cwrcs w(&f);
        ASSERT_EQ(w.load(), 0);
        tap.lines.clear();
        cpgrid2chart chart(&window);
        ASSERT_EQ(chart.chartfgrid(&w, 0, 0), 0);
        w.save(0);
        EXPECT_EQ(tap.count("legend 0 \"Sales\""), 1);
        const std::vector<std::string> want =
            k == 2 ? std::vector<std::string>{"yadd 0 ` 5.000000 \"a\""}
                   : std::vector<std::string>{"xyadd 0 ! \"2.500000\" 7.000000",
                                              "xyadd 0 ! \"4.000000\" 9.000000"};
        std::vector<std::string> points = tap.starting(k == 2 ? "yadd" : "xyadd");
        // Comparing the whole list also proves that no dropped row was sent in another form.
        EXPECT_EQ(points, want) << k;
        EXPECT_EQ(tap.lines.back(), "legendcheck 1");
        ASSERT_EQ(model().tools().count(), 1);
        EXPECT_EQ(model().tools().tool(0).kind(), 8);
        // The window's model outlives the pass, so its tool is removed for the next pass to count
        // only its own.
        model().tools().clear();
    }
}

}  // namespace

namespace {

// Whole rows of an output sheet selected bring the names' column with the
// figures: the names are no series, the figures' columns are.
TEST_F(GridChart, ColumnsWithoutFiguresAreNoSeries) {
    grid.SetRowCount(4);
    grid.SetColCount(4);
    char text[cgdspec::kTextSize] = {};
    cgdspec spec(text, sizeof text);
    spec.defaults();
    spec.setfr(2);
    spec.setfc(2);
    set(1, 1, text);
    const char* cells[4][4] = {{nullptr, "n", "1", "2"},
                               {"", "Company Name", "Sales Mar 2024", "Sales Mar 2025"},
                               {"123", "Demo Steel Ltd", "2187.14", "2418.47"},
                               {"124", "Demo Power Ltd", "5716.84", "5931.03"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (cells[r][c]) set(r + 1, c + 1, cells[r][c]);
    cpgrid2chart c(&window);
    // Columns 2 to 4 of rows 3 and 4, with the company names in column 2.
    ASSERT_EQ(
        c.chartfgrid(&grid, "ChartFromGridData -selerect_ltrb{2, 3, 4, 4} -isrowwise{0} -srstype{0}", 0), 0);
    ASSERT_EQ(model().seriesCount(), 2);
    // The dropped name column uses up no number: column 3 becomes series 0 and column 4 series 1,
    // with no legend 2.
    EXPECT_EQ(tap.count("legend 0 \"Sales Mar 2024\""), 1);
    EXPECT_EQ(tap.count("legend 1 \"Sales Mar 2025\""), 1);
    EXPECT_EQ(tap.starting("legend 2").size(), 0u);
    EXPECT_EQ(model().series(0).count(), 2);
    EXPECT_EQ(tap.count("yadd 1 * 5931.030000 \"Demo Power Ltd\""), 1);
}

}  // namespace
