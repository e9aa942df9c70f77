// The grid and report kit: its traps run by a worksheet run on a prepared
// grid, the functions without a target grid, borders and bands probed in
// pixels, the sorts' messages and the debug-log function.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>
#include <string>

#include "dlogfile.h"
#include "repextest.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

using repextest::folders;
using repextest::gridhost;

// Joins the numbers with single blanks so that one probe can compare several values as one text; a
// bool shows as 1 or 0. A braced list refuses narrowing, which is why some callers cast their
// counts to long long first.
std::string cat(std::initializer_list<long long> v) {
    std::string s;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (long long x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    // Closes the pair opened above, so the warnings are off for the loop alone.
    MX_STRING_WARNINGS_ON
    return s;
}
// Reads the composed style, so a format set for the whole table is seen at a single cell too.
CGXStyle st(CGXGridWnd& g, ROWCOL r, ROWCOL c) {
    CGXStyle s;
    g.ComposeStyleRowCol(r, c, &s);
    return s;
}

// One program of the work section on a grid of rows x cols whose column 1
// holds "1" ... "rows"; "out" holds the last function's result.
struct gridcase {
    const char* work;
    ROWCOL rows, cols;
    // The value -2 means that the result is not compared, as for a fitted height, which depends on
    // the font.
    int out;
    // Reads the grid after the run and turns what it finds into a text to compare with want.
    std::function<std::string(CGXGridWnd&)> probe;
    std::string want;
};

TEST(GridKit, TrapsThroughAWorksheetRun) {
    // Refused calls must leave the grid alone: a fill down to row 9 of a three-row grid answers -1
    // and colours nothing, and setvalue with nul keeps the old "1". A negative row count answers 0
    // but changes nothing. Colour parts keep their low byte, so 511, 0, 256 becomes 255, 0, 0.
    // Corners may come in reverse: rows 3 to 1 still colour row 2. A cell with only a blank does
    // not count as filled, and a cell outside the grid answers -1.
    const gridcase cases[] = {
        {"out = setrowcount(-5);", 3, 1, 0, [](CGXGridWnd& g) { return cat({g.GetRowCount()}); }, "3"},
        {"out = setrowcount(\"x\");", 3, 1, -1, [](CGXGridWnd& g) { return cat({g.GetRowCount()}); }, "3"},
        {"out = setcolcount(4);", 3, 1, 0, [](CGXGridWnd& g) { return cat({g.GetColCount()}); }, "4"},
        {"out = setfrozenrows(2);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // Freezing rows must not turn them into header rows, so the second number stays 0.
             return cat({g.GetFrozenRows(), g.GetHeaderRows()});
         },
         "2 0"},
        {"out = setfrozencols(1);", 3, 2, 0,
         [](CGXGridWnd& g) {
             return cat({g.GetFrozenCols(), g.GetHeaderCols()});
         },
         "1 0"},
        {"out = setcolwidth(40, 60);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // The widths apply from column 1 on, and the one-column grid grows to hold the
             // second.
             return cat({g.GetColCount(), g.GetColWidth(1), g.GetColWidth(2)});
         },
         "2 40 60"},
        {"out = setcolwidth(\"a\", 60);", 3, 1, -1,
         [](CGXGridWnd& g) {
             // The text argument makes the answer -1, but the width after it is still applied and
             // the grid still grows.
             return cat({g.GetColCount(), g.GetColWidth(2)});
         },
         "2 60"},
        {"out = setrowheight(25, 26, 27, 28);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // Four heights on three rows add a fourth row.
             return cat({g.GetRowCount(), g.GetRowHeight(1), g.GetRowHeight(4)});
         },
         "4 25 28"},
        {"out = setheight(5, 30, 2);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // The third argument counts further rows, so 5 and 2 cover rows 5 to 7 and the grid
             // grows to 7. Row 4 is added on the way but does not get the height 30.
             return cat({g.GetRowCount(), g.GetRowHeight(5), g.GetRowHeight(7), g.GetRowHeight(4) != 30});
         },
         "7 30 30 1"},
        {"out = setwidth(2, 50);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // Without a third argument only the named column is set; the grid grows up to it.
             return cat({g.GetColCount(), g.GetColWidth(2)});
         },
         "2 50"},
        {"setvalue(2, 1, \"a\\nb\\nc\\nd\"); out = setheighttofit(1, 1, 2, 1);", 3, 1, -2,
         [](CGXGridWnd& g) { return cat({g.GetRowHeight(2) > 19}); }, "1"},
        {"out = setspan(1, 1, 2, 2);", 3, 2, 0,
         [](CGXGridWnd& g) {
             CGXRange r;
             // Asking at the far corner must return the whole span, not just that cell.
             g.GetCoveredCellsRowCol(2, 2, r);
             return cat({r.top, r.left, r.bottom, r.right});
         },
         "1 1 2 2"},
        {"out = setrowbreak(2);", 3, 1, 0,
         [](CGXGridWnd& g) { return cat({static_cast<long long>(g.GetRowBreaks().count(2))}); }, "1"},
        {"setcolbreak(1); out = setcolbreakclear();", 3, 1, 0,
         [](CGXGridWnd& g) { return cat({static_cast<long long>(g.GetColBreaks().size())}); }, "0"},
        {"out = setfontsize(-1, -1, -1, -1, 12);", 3, 2, 0,
         [](CGXGridWnd& g) { return cat({static_cast<long long>(st(g, 3, 2).GetFont().GetSize())}); }, "12"},
        {"out = setfontsize(2, 2, -1, -1, 14);", 3, 2, 0,
         [](CGXGridWnd& g) {
             // A -1 as the lower or right edge reaches to the last row or column, so (3,2) is
             // covered, while (1,1) lies before the start.
             return cat({static_cast<long long>(st(g, 3, 2).GetFont().GetSize()),
                         static_cast<long long>(st(g, 1, 1).GetFont().GetSize()) != 14});
         },
         "14 1"},
        {"out = setbcolor(1, 1, 9, 1, 255, 0, 0);", 3, 1, -1,
         [](CGXGridWnd& g) { return cat({st(g, 1, 1).GetInterior().GetColor() == RGB(255, 0, 0)}); }, "0"},
        {"out = setbcolor(1, 1, -1, 1, 511, 0, 256);", 3, 1, 0,
         [](CGXGridWnd& g) { return cat({st(g, 3, 1).GetInterior().GetColor() == RGB(255, 0, 0)}); }, "1"},
        {"out = settcolor(3, 1, 1, 1, 0, 0, 255);", 3, 1, 0,
         [](CGXGridWnd& g) { return cat({st(g, 2, 1).GetTextColor() == RGB(0, 0, 255)}); }, "1"},
        {"out = setbold(1, 1, 1, 1);", 3, 1, 0,
         [](CGXGridWnd& g) { return cat({st(g, 1, 1).GetFont().GetBold()}); }, "1"},
        {"out = setfont(1, 1, 1, 1, \"Courier\");", 3, 1, 0,
         [](CGXGridWnd& g) { return std::string(st(g, 1, 1).GetFont().GetFaceName()); }, "Courier"},
        {"sethright(1, 1, 1, 1); sethcenter(2, 1, 2, 1); setvbottom(1, 1, 1, 1); setvcenter(2, 1, 2, 1); "
         "out = setvtop(3, 1, 3, 1);",
         3, 1, 0,
         [](CGXGridWnd& g) {
             // The numbers follow the calls: right 2 and centre 1 across, then bottom 8, centre 4
             // and top 0 down.
             return cat({st(g, 1, 1).GetHorizontalAlignment(), st(g, 2, 1).GetHorizontalAlignment(),
                         st(g, 1, 1).GetVerticalAlignment(), st(g, 2, 1).GetVerticalAlignment(),
                         st(g, 3, 1).GetVerticalAlignment()});
         },
         "2 1 8 4 0"},
        {"out = setvalue(1, 1, 3.14159);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // The cell keeps the full number; only its formatted view is cut to two decimals.
             return std::string(g.GetValueRowCol(1, 1)) + " " + std::string(g.GetFormattedValueRowCol(1, 1));
         },
         "3.14159 3.14"},
        {"out = setvalue(1, 1, nul);", 3, 1, -1,
         [](CGXGridWnd& g) { return std::string(g.GetValueRowCol(1, 1)); }, "1"},
        {"out = setvalue(1, 1, err);", 3, 1, 0,
         [](CGXGridWnd& g) { return std::string(g.GetValueRowCol(1, 1)); }, "Error"},
        {"out = setvalue(2, 1, 42, 0, 1, 1, 255, 0, 0);", 3, 1, 0,
         [](CGXGridWnd& g) {
             const CGXStyle s = st(g, 2, 1);
             // After the value come bold, italic and underline as 0, 1, 1, and then the three
             // parts of the text colour.
             return std::string(g.GetValueRowCol(2, 1)) + " " +
                    cat({s.GetFont().GetBold(), s.GetFont().GetItalic(), s.GetFont().GetUnderline(),
                         s.GetTextColor() == RGB(255, 0, 0)});
         },
         "42 0 1 1 1"},
        {"out = setvalue(1, 1, nullpd);", 3, 1, 0,
         [](CGXGridWnd& g) { return std::string(g.GetValueRowCol(1, 1)); }, ""},
        {"out = divtext(10, 1, 5, \"a\\nb\\nc\");", 20, 5, 13,
         [](CGXGridWnd& g) {
             // Three lines starting at row 10 fill rows 10 to 12, each covered across columns 1 to
             // 5. The answer 13 is the row after them, and the grid shrinks from 20 rows to 12. An
             // empty text answers its start row and keeps all 20.
             CGXRange r;
             g.GetCoveredCellsRowCol(11, 3, r);
             return cat({g.GetRowCount(), r.top, r.left, r.right}) + " " +
                    std::string(g.GetValueRowCol(11, 1));
         },
         "12 11 1 5 b"},
        {"out = divtext(10, 1, 5, \"\");", 20, 5, 10, [](CGXGridWnd& g) { return cat({g.GetRowCount()}); },
         "20"},
        {"out = isdatafilled(0, 1);", 3, 1, -1, [](CGXGridWnd&) { return std::string(); }, ""},
        {"setvalue(2, 1, \" \"); out = isdatafilled(2, 1);", 3, 1, 0,
         [](CGXGridWnd&) { return std::string(); }, ""},
        {"out = isdatafilled(1, 2);", 3, 1, -1, [](CGXGridWnd&) { return std::string(); }, ""},
        {"out = sortrows(1, 1, 3, 0);", 3, 1, 0,
         [](CGXGridWnd& g) {
             // The arguments are the column, the first and last row and the direction; 0 sorts
             // downwards, so 1, 2, 3 becomes 3, 2, 1.
             return std::string(g.GetValueRowCol(1, 1)) + std::string(g.GetValueRowCol(2, 1)) +
                    std::string(g.GetValueRowCol(3, 1));
         },
         "321"},
    };
    for (const gridcase& c : cases) {
        folders f;
        gridhost h(c.rows, c.cols);
        // Every row starts with its own number in column 1, which the sort and the unchanged-value
        // cases rely on.
        for (ROWCOL r = 1; r <= c.rows; ++r) h.grid.SetValueRange(CGXRange(r, 1), std::to_string(r).c_str());
        f.report("r", c.work);
        auto ex = std::make_unique<crepex::csectex>();
        // No case expects -99, so a program that never sets out cannot pass by chance.
        ex->setctxnum("out", -99);
        const int rc = ex->runaws(&h.grid, "s", "r");
        // The run itself succeeds even where a grid function answers -1, and although no sheet
        // named "s" was saved.
        EXPECT_EQ(rc, 0) << c.work << "\n" << ex->errtext();
        const ckv::kv_t* out = ex->ctxvalue("out");
        if (c.out != -2) {
            EXPECT_EQ(kittest::show(*out), "sn:" + std::to_string(c.out)) << c.work;
        }
        EXPECT_EQ(c.probe(h.grid), c.want) << c.work;
        // The run must drop its target grid before it returns; otherwise later programs would
        // still reach a grid that is about to be destroyed.
        EXPECT_EQ(crepex::targetgrid(), nullptr);
    }
}

TEST(GridKit, SetHeightToFitAnswersTheFittedHeight) {
    gridhost h(3, 1);
    repextest::onrunner on(&h.grid);
    const std::string got = on.run("setvalue(2, 1, \"a\\nb\\nc\"); setheighttofit(1, 1, 2, 1)");
    // The range covers rows 1 and 2, and the answer is the height of row 2, the one with three
    // lines.
    EXPECT_EQ(got, "sn:" + std::to_string(h.grid.GetRowHeight(2)));
    EXPECT_GT(h.grid.GetRowHeight(2), h.grid.GetRowHeight(1));
}

TEST(GridKit, EveryFunctionWithoutATargetGrid) {
    const char* calls[] = {
        "setcolcount(1)",
        "setrowcount(1)",
        "setfrozenrows(1)",
        "setfrozencols(1)",
        "setrowbreakclear()",
        "setrowbreak(1)",
        "setcolbreak(1)",
        "setcolwidth(1)",
        "setrowheight(1)",
        "setheight(1, 2)",
        "setheighttofit(1, 1, 1, 1)",
        "setwidth(1, 2)",
        "setspan(1, 1, 1, 1)",
        "setborder(1, 1, 1, 1)",
        "settborder(1, 1, 1, 1)",
        "setlborder(1, 1, 1, 1)",
        "setrborder(1, 1, 1, 1)",
        "setbborder(1, 1, 1, 1)",
        "setaborder(1, 1, 1, 1)",
        "setvalue(1, 1, 1)",
        "settcolor(1, 1, 1, 1, 0, 0, 0)",
        "setfont(1, 1, 1, 1, \"x\")",
        "setfontsize(1, 1, 1, 1, 9)",
        "settablefont(\"x\")",
        "setbold(1, 1, 1, 1)",
        "setitalic(1, 1, 1, 1)",
        "setunderline(1, 1, 1, 1)",
        "sethright(1, 1, 1, 1)",
        "sethcenter(1, 1, 1, 1)",
        "setvbottom(1, 1, 1, 1)",
        "setvcenter(1, 1, 1, 1)",
        "setvtop(1, 1, 1, 1)",
        "setbcolor(1, 1, 1, 1, 0, 0, 0)",
        "setbandloop(1, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
        "divtext(1, 1, 1, \"x\")",
        "isdatafilled(1, 1)",
    };
    // The calls below mean something only if no earlier run or runner has left a target grid
    // behind.
    ASSERT_EQ(crepex::targetgrid(), nullptr);
    folders f;
    mxtest::DlogFile log;
    using repextest::onrunner;
    for (const char* call : calls) EXPECT_EQ(onrunner::show(call), "sn:-1") << call;
    // Unlike setrowbreakclear, this one answers 0 without a grid.
    EXPECT_EQ(onrunner::show("setcolbreakclear()"), "sn:0");
    EXPECT_EQ(onrunner::show("dlog(5)"), "sn:0");
    EXPECT_NE(log.text().find(": error: wrong parameters\n"), std::string::npos);
    // Without a grid the sorts show this box and answer -1, even with the four arguments that sort
    // a grid elsewhere. There is one entry for each of the two calls.
    mxtest::responder box(
        {{mx::modal_kind::message_box, "", "Invalid number of parameters.", mxtest::answer(IDOK)},
         {mx::modal_kind::message_box, "", "Invalid number of parameters.", mxtest::answer(IDOK)}});
    EXPECT_EQ(onrunner::show("sortrows(1, 1, 2, 1)"), "sn:-1");
    EXPECT_EQ(onrunner::show("sortcols(1, 1, 2, 1)"), "sn:-1");
}

TEST(GridKit, SortsRefuseWithTheirMessagesAndKeepTheCurrentCell) {
    gridhost h(3, 3);
    // Column 2 holds 3, 2, 1 from the top, so an upward sort has to turn it round.
    for (ROWCOL r = 1; r <= 3; ++r) h.grid.SetValueRange(CGXRange(r, 2), std::to_string(4 - r).c_str());
    h.grid.SetCurrentCell(2, 3);
    repextest::onrunner on(&h.grid);
    {
        // The entries are in call order: the one-row range from 1 to 1 is refused first, then the
        // text given as an index.
        mxtest::responder box(
            {{mx::modal_kind::message_box, "", "Invalid range.", mxtest::answer(IDOK)},
             {mx::modal_kind::message_box, "", "Variable initialization failed!", mxtest::answer(IDOK)}});
        EXPECT_EQ(on.run("sortrows(2, 1, 1, 1)"), "sn:-1");
        EXPECT_EQ(on.run("sortcols(\"a\", 1, 2, 1)"), "sn:-1");
    }
    // The row bounds may come in reverse, 3 before 1, and the last argument 1 sorts upwards.
    EXPECT_EQ(on.run("sortrows(2, 3, 1, 1)"), "sn:0");
    EXPECT_STREQ(h.grid.GetValueRowCol(1, 2), "1");
    EXPECT_STREQ(h.grid.GetValueRowCol(3, 2), "3");
    ROWCOL r = 0, c = 0;
    // The current cell is set before the sorts and must still be at row 2, column 3 after them.
    ASSERT_TRUE(h.grid.GetCurrentCell(r, c));
    EXPECT_EQ(cat({r, c}), "2 3");
}

// Tells whether any pixel from x0 to x1, both included, is pure black at height y. The callers
// pass four pixels, so a line may lie a little to either side.
bool black(const mxtest::image& img, int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
        if (img.at(x, y) == RGB(0, 0, 0)) return true;
    return false;
}

// setborder draws the outline of the block only, setaborder the lines
// between its cells too; a colour from the 5th to 7th argument.
TEST(GridKit, BorderOutlineAndInnerLinesInPixels) {
    // The second case names its corners in reverse and must still cover the same block, rows and
    // columns 2 to 4.
    const struct {
        const char* call;
        bool inner;
    } cases[] = {{"setborder(2, 2, 4, 4)", false}, {"setaborder(4, 4, 2, 2)", true}};
    for (const auto& c : cases) {
        gridhost h(6, 6);
        repextest::onrunner on(&h.grid);
        ASSERT_EQ(on.run(c.call), "sn:0");
        const mxtest::image img = mxtest::grab(h.grid.m_hWnd);
        // Rows are 19 pixels high, so three of them, the header and rows 1 and 2, end at 57, and 9
        // more is the middle of row 3, inside the block.
        const int midrow = 19 * 3 + 9;
        // Columns start 64 pixels apart, the first near 30, so column 2 starts near 94, column 3
        // near 158 and column 5 near 286. Those are the left edge, the inner line and the right
        // edge that are probed.
        EXPECT_TRUE(black(img, 92, 95, midrow)) << c.call << ": left edge";
        EXPECT_TRUE(black(img, 284, 287, midrow)) << c.call << ": right edge";
        EXPECT_EQ(black(img, 156, 159, midrow), c.inner) << c.call << ": between columns 2 and 3";
        // Three rows further down is row 6, below the block, at the left side of column 1, where
        // no border may appear.
        EXPECT_FALSE(black(img, 28, 31, midrow + 19 * 3)) << c.call << ": outside";
    }
    gridhost h(6, 6);
    repextest::onrunner on(&h.grid);
    ASSERT_EQ(on.run("setlborder(2, 2, 2, 2, 255, 0, 0)"), "sn:0");
    // The colour is read from the style, as the pixel checks above look for black only.
    EXPECT_EQ(st(h.grid, 2, 2).GetBorders(gxBorderLeft).GetColor(), RGB(255, 0, 0));
}

TEST(GridKit, BandLoopColoursPairsOfFilledRows) {
    gridhost h(12, 3);
    // Row 6 stays empty to show that a gap in the data does not shift the bands.
    for (ROWCOL r = 1; r <= 12; ++r)
        if (r != 6) h.grid.SetValueRange(CGXRange(r, 1), "x");
    repextest::onrunner on(&h.grid);
    ASSERT_EQ(on.run("setbandloop(200, 200, 200, -1, 0, 0, 3, 1, 0, 10, 1, 2)"), "sn:0");
    const COLORREF grey = RGB(200, 200, 200), window = GetSysColor(COLOR_WINDOW);
    // Starts at row 3 in pairs: 3 and 4 grey, 5 and 6 in the window colour, 7 and 8 grey, and so
    // on to 12. The -1 given for the second colour leaves the window colour.
    const COLORREF want[] = {grey, grey, window, window, grey, grey, window, window, grey, grey};
    for (ROWCOL r = 3; r <= 12; ++r) {
        EXPECT_EQ(st(h.grid, r, 1).GetInterior().GetColor(), want[r - 3]) << "row " << r;
        EXPECT_EQ(st(h.grid, r, 2).GetInterior().GetColor(), want[r - 3]) << "row " << r;
        // Column 3 lies right of the band. The interior counts only when the style includes one.
        EXPECT_FALSE(st(h.grid, r, 3).GetIncludeInterior() &&
                     st(h.grid, r, 3).GetInterior().GetColor() == grey);
    }
    // Row 2 is filled but lies above the first banded row, so it must not be grey.
    EXPECT_FALSE(st(h.grid, 2, 1).GetInterior().GetColor() == grey);
}

TEST(GridKit, OneLetterBoldValueShowsBold) {
    gridhost h(2, 2);
    repextest::onrunner on(&h.grid);
    // The optional argument after the value switches bold on; the second cell leaves it out.
    ASSERT_EQ(on.run("setvalue(1, 1, \"W\", 1)"), "sn:0");
    ASSERT_EQ(on.run("setvalue(1, 2, \"W\")"), "sn:0");
    const mxtest::image img = mxtest::grab(h.grid.m_hWnd);
    // The bold letter puts more dark pixels into its cell than the plain one.
    auto ink = [&](int x0) {
        // Counts dark pixels from 2 to 59 pixels into the cell and from 21 to 35 down, which keeps
        // clear of the grid lines around row 1.
        int n = 0;
        for (int x = x0 + 2; x < x0 + 60; ++x)
            for (int y = 21; y < 36; ++y)
                if (GetRValue(img.at(x, y)) < 100) ++n;
        return n;
    };
    EXPECT_GT(ink(30), ink(94));
    // Without this check a plain letter that was not drawn at all would still let the comparison
    // above pass.
    EXPECT_GT(ink(94), 0);
}

TEST(GridKit, DlogWritesEachKind) {
    mxtest::DlogFile log;
    for (const char* call :
         {"dlog(42)", "dlog(2.5)", "dlog(\"hello\")", "dlog(nav)", "dlog(err)", "dlog(nul)", "dlog(nullpd)"})
        EXPECT_EQ(repextest::onrunner::show(call), "sn:0") << call;
    const std::string t = log.text();
    // A whole number is logged as it is, a fraction with two decimals, and the special values by
    // name. The lines are searched one by one, so the last text may come from either of the last
    // two calls.
    for (const char* line :
         {": 42\n", ": 2.50\n", ": hello\n", ": NA\n", ": ERROR\n", ": EVKREPORT tvt-UNKNOWN\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
}

}  // namespace

namespace {

// The used range the worksheet runs report: texts only, headers left out.
TEST(GridKit, UsedRange) {
    // The wanted text is the return value, then top, left, bottom and right. Cells (5,1), (2,3)
    // and (4,4) give 2, 1, 5, 4, where no single cell sets all four edges. Texts in row 0 or
    // column 0 are headers and do not count.
    const struct {
        std::vector<std::pair<ROWCOL, ROWCOL>> cells;
        const char* want;
    } cases[] = {
        {{}, "0 0 0 0 0"},
        {{{3, 2}}, "1 3 2 3 2"},
        {{{5, 1}, {2, 3}, {4, 4}}, "1 2 1 5 4"},
        {{{0, 2}, {2, 0}}, "0 0 0 0 0"},
    };
    for (const auto& c : cases) {
        gridhost h(8, 5);
        // An empty text and a cell with only a colour must not widen the range, although both lie
        // beyond the filled cells.
        h.grid.SetValueRange(CGXRange(6, 5), "");
        h.grid.SetStyleRange(CGXRange(7, 5), CGXStyle().SetInterior(RGB(1, 2, 3)));
        for (const auto& [r, col] : c.cells) h.grid.SetValueRange(CGXRange(r, col), "x");
        // The 9s show that the edges are written as 0 even when nothing is found.
        ROWCOL t = 9, l = 9, b = 9, r = 9;
        const BOOL any = h.grid.GetUsedRange(&t, &l, &b, &r);
        EXPECT_EQ(cat({any, t, l, b, r}), c.want);
    }
}

}  // namespace
