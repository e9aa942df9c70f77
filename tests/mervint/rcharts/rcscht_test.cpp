// The stock chart on a real chart window: its options and the blocks of
// the sheet, the axes of a template, legends, skipped companies, gaps,
// candles, events, the series registry and the expansion of indicators.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "expr/macexp.h"
#include "kits/condsplit.h"
#include "rchartfix.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

using rctest::StockChart;

using rctest::kDate0;

// Company 100 in the block at row 10 (rows 11-15) and index 200 in the
// block at row 17 (rows 18-22); close and volume columns for each.
void standard(rctest::Sheet& s, const std::string& second = "INDEX|200") {
    // Company 100 uses columns 4 and 5 and index 200 columns 6 and 7, so a value read from the
    // wrong block or column shows at once: closes run 10 to 14 and 500 to 504, volumes 1000 to
    // 1004 and 9000 to 9004.
    s.column(4, 100, "close");
    s.column(5, 100, "volume");
    s.column(6, 200, "close");
    s.column(7, 200, "volume");
    s.block(10, "STK|100", 5, kDate0);
    // The text in a block's head row above a column is the name its legend shows, as in "Alpha
    // close{A - Nse}", so the tests of legends and company entries depend on these four texts.
    s.text(10, 4, "Alpha close");
    s.text(10, 5, "Alpha volume");
    s.block(17, second, 5, kDate0);
    s.text(17, 6, "Index close");
    s.text(17, 7, "Index volume");
    for (int k = 0; k < 5; ++k) {
        s.num(11 + k, 4, 10 + k);
        s.num(11 + k, 5, 1000 + k);
        s.num(18 + k, 6, 500 + k);
        s.num(18 + k, 7, 9000 + k);
    }
}

std::string series(const char* indicator, const char* type, const char* pos, const char* title) {
    // The braces are written even around an empty title, so a test that passes "" still sends the
    // title option, with nothing in it.
    return std::string("-dataindicator{") + indicator + "} -datapltype{" + type + "} -dataplpos{" + pos +
           "} -datapltitle{" + title + "}";
}

TEST_F(StockChart, OptionsAndBlockCounts) {
    // A sheet is taken with one to nine blocks; with none or with ten setopts returns -1.
    const struct {
        int blocks;
        int want;
    } counts[] = {{0, -1}, {1, 0}, {9, 0}, {10, -1}};
    for (const auto& c : counts) {
        rctest::Sheet s;
        // Each block takes a head row and two data rows, and the next one starts four rows on. The
        // tenth starts at row 46, so row 60 lies after the last block in every case.
        for (int b = 0; b < c.blocks; ++b) s.block(10 + 4 * b, "STK|100", 2, kDate0);
        s.num(60, 0, 0);  // a row after the last block
        s.write(dir.file("s.f"), dir.file("s.v"));
        crcscht chart(&window);
        EXPECT_EQ(chart.setopts("-cocode{|100} -rcspath{s.f|s.v}"), c.want) << c.blocks << " blocks";
        if (c.want == 0) {
            EXPECT_EQ(chart.rangecount(), c.blocks);
        }
    }
    standard(sheet);
    writesheet();
    // The first case is the only good one. The others have three or one names in the path, a name
    // with a folder in it, files that do not exist, and code lists with nothing in them or only a
    // separator.
    const struct {
        const char* options;
        int want;
    } cases[] = {
        {"-cocode{|100|200} -rcspath{s.f|s.v} -shexdt{1} -islive{1} -level1{1}", 0},
        {"-rcspath{s.f|s.v|t.v} -cocode{|100}", -1},
        {"-rcspath{s.f} -cocode{|100}", -1},
        {"-rcspath{../s.f|s.v} -cocode{|100}", -1},  // names outside the working folder
        {"-rcspath{s.f|sub/s.v} -cocode{|100}", -1},
        {"-rcspath{x.f|x.v} -cocode{|100}", -1},  // both files missing
        {"-rcspath{s.f|s.v} -cocode{}", -1},
        {"-rcspath{s.f|s.v} -cocode{|}", -1},
    };
    for (const auto& c : cases) {
        crcscht chart(&window);
        EXPECT_EQ(chart.setopts(c.options), c.want) << c.options;
    }
    // A pair with one part, either one, or none: refused, and no part made.
    std::filesystem::copy_file(dir.file("s.v"), dir.file("y.v"));
    // The pair y now has only its .v file and the pair z only its .f file, while x has neither, so
    // each way of being incomplete is tried once.
    std::filesystem::copy_file(dir.file("s.f"), dir.file("z.f"));
    for (const char* paths : {"x.f|x.v", "y.f|y.v", "z.f|z.v"}) {
        crcscht chart(&window);
        EXPECT_EQ(chart.setopts((std::string("-cocode{|100} -rcspath{") + paths + "}").c_str()), -1) << paths;
    }
    // These are the four names that were absent before the calls. An open that creates what it
    // does not find would leave one of them in the folder.
    for (const char* made : {"x.f", "x.v", "y.f", "z.v"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(made))) << made;
    // The first character of the code list is its separator, so a comma serves as well as the bar
    // used elsewhere, and ",100,200,7" is three codes with 7 at index 2.
    crcscht chart(&window, "-cocode{,100,200,7} -rcspath{s.f|s.v} -shexdt{1} -islive{1} -level1{1}");
    EXPECT_EQ(chart.codecount(), 3);
    EXPECT_EQ(chart.code(2), 7);
    // Each of the three flags was given as 1, so the sum falls short of 3 if one of the options is
    // not read.
    EXPECT_EQ(chart.shexdt() + chart.islive() + chart.level1(), 3);
    // A range names the data rows without the head row: the block at row 10 with five rows is
    // "11~15".
    EXPECT_EQ(std::string(chart.range(0)), "11~15");
    EXPECT_EQ(std::string(chart.range(1)), "18~22");
}

TEST_F(StockChart, TemplateAxes) {
    standard(sheet);
    writesheet();
    auto c = make("|100");
    // Three series share two axes. "Full Left" and "full left" are the same position whatever the
    // case and use the default axis, while "Split Right 25" needs an axis of its own, cust0, from
    // 80 to 100 percent of the height.
    c->adddataseries(series("close", "Line", "Full Left", "").c_str());
    c->adddataseries(series("volume", "Volume", "full left", "").c_str());
    c->adddataseries(series("close", "Line", "Split Right 25", "").c_str());
    c->setmaxidata(3);
    ASSERT_EQ(c->draw(), 0);
    const auto lines = drawn();
    EXPECT_EQ(tap.starting("createcustaxis").size(), 1u);
    EXPECT_EQ(tap.count("createcustaxis \"cust0\" 0 0 0 100 80 100"), 1);
    EXPECT_EQ(tap.count("ymitickhide \"cust0\" 0"), 1);
    // Each of these lines must come exactly once. The default axis carries two series but gets its
    // percentage line a single time, so settings of an axis must not be sent again for each series
    // on it.
    for (const char* line : {"sertype def \"Line\"", "sertype def \"Volume\"", "sertype cust0 \"Line\"",
                             "lymaxpercent 05", "ymaxpercent cust0 5", "bxvgridvisible 0"})
        EXPECT_EQ(tap.count(line), 1) << line;
    ASSERT_FALSE(lines.empty());
    // The margin line has to be the last one of the draw, so anything sent after it fails here.
    EXPECT_EQ(lines.back(), "ltmargin 10 3");
    EXPECT_EQ(model().seriesCount(), 3);
    EXPECT_EQ(model().series(2).count(), 5);
}

TEST_F(StockChart, Legends) {
    standard(sheet);
    writesheet();
    const struct {
        const char* title;
        int exchange;
        const char* company;
        const char* index;
    } cases[] = {
        {"A|B", 1, "Alpha close{A - Nse}", "Index close{B - Nse}"},
        {"", 1, "Alpha close{Nse}", "Index close{Nse}"},
        {"Price", 0, "Alpha close{Price - Bse}", "Index close{Price - Bse}"},
        {"A \"q\"|B", 1, "Alpha close{A 'q' - Nse}", "Index close{B - Nse}"},
    };
    for (const auto& c : cases) {
        // The exchange is set before the chart is made and drawn; entry 1 gives "Nse" in the
        // legend and entry 0 gives "Bse".
        glob.curexchange = cglob::exchanges[c.exchange];
        // The tap keeps lines from earlier rounds, so it is emptied here; otherwise the counts of
        // exactly one below could be met or broken by another case.
        tap.lines.clear();
        auto chart = make("|100|200");
        chart->adddataseries(series("close", "Line", "Full Left", c.title).c_str());
        chart->setmaxidata(1);
        ASSERT_EQ(chart->draw(), 0);
        EXPECT_EQ(tap.count(std::string("legend 0 \"") + c.company + "\""), 1) << c.title;
        EXPECT_EQ(tap.count(std::string("legend 1 \"") + c.index + "\""), 1) << c.title;
        ASSERT_NE(chart->companyentry(0), nullptr);
        EXPECT_EQ(std::string(chart->companyentry(1)->head), "Index close");
        // Series are numbered across the codes in their order: the one data series of code 100 is
        // series 0 and that of code 200 is series 1. The registry gets an entry for each, hence
        // the count of 2.
        EXPECT_EQ(chart->companyentry(1)->series, 1);
        EXPECT_EQ(chart->registrycount(), 2);
        sendclear();
    }
}

TEST_F(StockChart, CompaniesWithoutTheirBlockAreSkipped) {
    const struct {
        const char* codes;
        const char* second;  // identity of block 1
        int series;
    } cases[] = {
        {"|100|200", "INDEX|200", 2},  {"|100|200", "index|200", 2},  // the kind word of an index in any case
        {"|100|999", "STK|999", 1},                                   // a code in neither master
        {"|100|200", "STK|200", 1},                                   // an index named as a company
        {"|100|200", "INDEX|101", 1},                                 // another company's block
        {"|100|200", "EVENT|200", 1},                                 // an event list
        {"|100|200", "INDEX|x200", 1}, {"|100|200", "INDEX|200|1", 1},
    };
    // Company 100 has its proper block in each case, so a refused second code costs only its own
    // series: the draw still returns 0 and one series is left instead of two.
    for (const auto& c : cases) {
        // A local sheet is built for each case, so the identity of the second block is the only
        // thing that differs between rounds.
        rctest::Sheet s;
        standard(s, c.second);
        s.write(dir.file("s.f"), dir.file("s.v"));
        tap.lines.clear();
        auto chart = make(c.codes);
        chart->adddataseries(series("close", "Line", "Full Left", "").c_str());
        chart->setmaxidata(1);
        ASSERT_EQ(chart->draw(), 0);
        // The tap shows what the draw asked for and the model what the chart holds. Checking both
        // catches a skipped company that still leaves an empty series behind.
        EXPECT_EQ(tap.starting("sertype").size(), static_cast<std::size_t>(c.series)) << c.codes << c.second;
        EXPECT_EQ(model().seriesCount(), c.series) << c.second;
        sendclear();
    }
}

TEST_F(StockChart, EmptyCellIsAGapAtTheAxisMinimum) {
    standard(sheet);
    // Rows 13 and 14 are the third and fourth days. One loses its cell and the other holds a text,
    // and both must come out as gaps dated 20240103 and 20240104.
    sheet.cells.erase({13, 4});
    sheet.text(14, 4, "n.a.");
    writesheet();
    auto c = make("|100");
    c->adddataseries(series("close", "Line", "Full Left", "").c_str());
    c->setmaxidata(1);
    ASSERT_EQ(c->draw(), 0);
    // The minimum is read after the draw, when the axis has been given its scale, because the
    // height of the gap points is judged against it.
    const double lo = model().axes().left().minYValue();
    EXPECT_EQ(tap.count("xyadd 0 * 20240101 10.000000d"), 1);
    EXPECT_EQ(tap.starting("xyadd 0 ~ 20240103 ").size(), 1u);
    EXPECT_EQ(tap.starting("xyadd 0 ~ 20240104 ").size(), 1u);
    EXPECT_EQ(tap.starting("xyadd 0 * 20240103").size(), 0u);
    const std::string gap = tap.starting("xyadd 0 ~ 20240103 ")[0];
    // A gap line still carries a number after its date, and like the value of a real point it ends
    // in d.
    EXPECT_EQ(gap.back(), 'd');
    // The prefix "xyadd 0 ~ 20240103 " is 19 characters long, so the height starts at offset 19,
    // and atof stops at the closing d. The height must not lie above the axis minimum.
    EXPECT_LE(std::atof(gap.c_str() + 19), lo);
}

// The draw reads the sheet the options found while it stays as it was;
// replaced by another program, or written by this one, it is read again.
TEST_F(StockChart, DrawReadsTheSheetAgainOnceItChanged) {
    const struct {
        const char* name;
        int change;  // 0 none, 1 the pair replaced, 2 a cell written here
        const char* want;
    } cases[] = {{"as it was", 0, "xyadd 0 * 20240101 10.000000d"},
                 {"replaced", 1, "xyadd 0 * 20240101 77.000000d"},
                 {"written here", 2, "xyadd 0 * 20240101 55.000000d"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        sendclear();
        tap.lines.clear();
        // The sheet of the fixture is replaced by a blank one, so each round starts from the same
        // cells and writes the same s.f and s.v before its change.
        sheet = rctest::Sheet{};
        standard(sheet);
        writesheet();
        rctest::Sheet other;
        standard(other);
        // The second pair differs from the first in a single cell, the close of the first day, 77
        // instead of 10. One line of the draw is thus enough to tell which pair was read.
        other.num(11, 4, 77);
        other.write(dir.file("n.f"), dir.file("n.v"));
        auto c = make("|100");
        c->adddataseries(series("close", "Line", "Full Left", "").c_str());
        c->setmaxidata(1);
        // The change falls after make has set the options and before the draw, the only span in
        // which a sheet read early can become out of date.
        if (k.change == 1) {
            // On POSIX a rename puts the new file under the old name, while a handle opened before
            // still refers to the old file. A draw that trusted such a handle would show 10 and
            // not 77.
            ASSERT_EQ(std::rename(dir.file("n.f").c_str(), dir.file("s.f").c_str()), 0);
            ASSERT_EQ(std::rename(dir.file("n.v").c_str(), dir.file("s.v").c_str()), 0);
        } else if (k.change == 2) {
            // This branch changes the same cell through the sheet classes themselves, in the
            // pair's own files, so the names stay and only the content differs. The inner scope
            // ends before the draw begins.
            chfvkv::cffvf f(dir.file("s.f").c_str(), dir.file("s.v").c_str());
            cwrcs w(&f);
            ASSERT_EQ(w.load(), 0);
            w.sethead(0, 0);
            w.setsd(11, 4, 55);
            ASSERT_EQ(w.save(0), 0);
        }
        ASSERT_EQ(c->draw(), 0);
        EXPECT_EQ(tap.count(k.want), 1);
        // Five rows must give five lines, so a draw that reads the sheet again may not add its
        // points to those of the first reading.
        EXPECT_EQ(tap.starting("xyadd 0 ").size(), 5u);
    }
}

TEST_F(StockChart, CandlesAndHighLow) {
    standard(sheet);
    // High, low and open beside the close of column 4 (10, 11, ...): the
    // first row closes below its open; the third row misses its low.
    const char* names[] = {"high", "low", "open"};
    for (int k = 0; k < 3; ++k) sheet.column(8 + k, 100, names[k]);
    // Each row is high, low and open, in the order of the columns 8 to 10. The 0 in the third row
    // is only a filler, since its cell is erased below.
    const double rows[5][3] = {{20, 5, 18}, {21, 6, 7}, {22, 0, 8}, {23, 7, 9}, {24, 8, 10}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) sheet.num(11 + r, 8 + k, rows[r][k]);
    // Without its low the third day has no candle and no high-low bar either, which leaves four of
    // each from five rows. Such a day is left out altogether and not sent as a gap.
    sheet.cells.erase({13, 9});
    writesheet();
    auto c = make("|100");
    c->adddataseries(series("ohlc", "Candle", "Full Left", "").c_str());
    c->adddataseries(series("ohlc", "HighLow", "Full Right", "").c_str());
    c->setmaxidata(2);
    ASSERT_EQ(c->draw(), 0);
    // The line gives open, high, low and close, an order unlike that of the sheet's columns: the
    // first day has open 18, high 20, low 5 and close 10.
    EXPECT_EQ(tap.count("addcandle 0 20240101 18.000000d 20.000000d 5.000000d 10.000000d"), 1);
    EXPECT_EQ(tap.starting("addcandle").size(), 4u);
    EXPECT_EQ(tap.starting("addcandle 0 20240103").size(), 0u);
    EXPECT_EQ(tap.count("add_series \"HighLow\" def Right"), 1);
    // The high-low series takes the same indicator but sends only the high and the low, here 20
    // and 5, under its own number 1.
    EXPECT_EQ(tap.count("addhighlow 1 20240101 20.000000d 5.000000d"), 1);
    EXPECT_EQ(tap.starting("addhighlow").size(), 4u);
}

TEST_F(StockChart, EventHeightsCycle) {
    standard(sheet);
    // The event list of company 100: dates in column 2, texts in column 4.
    sheet.block(30, "EVENT|100", 8, kDate0);
    const char* texts[] = {"e1", "", "e2", "e3", "e4", "e5", "e6", "one two three four five six seven"};
    for (int k = 0; k < 8; ++k) {
        sheet.num(31 + k, 2, kDate0 + k);
        if (*texts[k]) sheet.text(31 + k, 4, texts[k]);
    }
    writesheet();
    // Flags are switched off here and level1 on, so the one series added after the price is the
    // events, number 1.
    auto c = make("|100", "-level1{1} -shexdt{0} ");
    c->adddataseries(series("close", "Line", "Full Left", "").c_str());
    c->setmaxidata(1);
    ASSERT_EQ(c->draw(), 0);
    EXPECT_EQ(tap.count("add_series \"Point\" def left"), 1);
    EXPECT_EQ(tap.count("legend 1 Events"), 1);
    const auto points = tap.starting("xyadd 1 ");
    ASSERT_EQ(points.size(), 8u);
    std::vector<double> h;
    for (const std::string& p : points) h.push_back(std::atof(p.c_str() + 19));
    EXPECT_EQ(points[1].substr(0, 10), "xyadd 1 ~ ") << "an empty row is a gap";
    // Levels 0, (1), 1, 2, 3, 4, 0, 1: the empty row keeps its level.
    const double base = h[0] - 0.12 / (0.05 - 0.12) * (h[2] - h[0]);  // m
    // A height is m + M * f, with f the fraction of its level. Rows 0 and 2 have f = 0.12 and
    // 0.05, so their difference divided by 0.05 - 0.12 gives M, and m follows from row 0. No scale
    // of the axis has to be known.
    const double top = (h[2] - h[0]) / (0.05 - 0.12);                 // M
    // The fractions of levels 0 to 4 are 0.12, 0.05, 0.22, 0.3 and 0.17. Row 1 is empty and takes
    // 0.05 without using the level up, so row 2 has 0.05 too; row 6 starts the cycle again at
    // 0.12.
    const double f[] = {0.12, 0.05, 0.05, 0.22, 0.3, 0.17, 0.12, 0.05};
    // The heights come back from text with six decimals, and the division by 0.07 enlarges that
    // rounding, so the comparison allows 1e-4.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(h[k], base + top * f[k], 1e-4) << k;
    // A long text is broken after every third word, with the space kept before the carriage
    // return, so seven words make three lines.
    EXPECT_NE(points[7].find("\"one two three \rfour five six \rseven\""), std::string::npos) << points[7];
}

TEST_F(StockChart, FlagsOnTheReferenceAxis) {
    standard(sheet);
    sheet.column(8, 100, "flagtext");
    // Only the second day has a flag text. All five rows still send a line, the other four as
    // gaps, so the points of the flag series stay in step with the days.
    sheet.text(12, 8, "split");
    for (int k = 0; k < 5; ++k) sheet.num(11 + k, 2, kDate0 + k);
    writesheet();
    auto c = make("|100", "-shexdt{1} ");
    c->adddataseries(series("close", "Line", "Split Left 75", "").c_str());
    c->setmaxidata(1);
    ASSERT_EQ(c->draw(), 0);
    // The price lies on a split axis, so the flags must go to cust0 with it and not to the default
    // axis, which has no series in this draw.
    EXPECT_EQ(tap.count("add_series \"Point\" def cust0"), 1);
    EXPECT_EQ(tap.count("legend 1 Flags"), 1);
    const auto flags = tap.starting("xyadd 1 ");
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[1].substr(0, 19), "xyadd 1 * 20240102 ");
    EXPECT_NE(flags[1].find("d \"split\" "), std::string::npos);
    EXPECT_EQ(flags[0].substr(0, 19), "xyadd 1 ~ 20240101 ");
    EXPECT_EQ(tap.starting("dragmarktool 1 5 2 ").size(), 1u);
}

TEST_F(StockChart, RegistryHoldsTwoHundred) {
    crcscht c(&window);
    // Each registration up to the limit must return 0. The responder is set up only after this
    // loop, so it stands for the one message of the call beyond the limit.
    for (int i = 0; i < crcscht::kRegistry; ++i) ASSERT_EQ(c.registerseries(i, "close", i), 0);
    mxtest::responder box({{mx::modal_kind::message_box, "",
                            "Out of memory. Please reduce indicators selection.", mxtest::answer(IDOK)}});
    EXPECT_EQ(c.registerseries(7, "close", 7), -1);
    // The refused registration leaves the count at the limit and does not replace an entry.
    EXPECT_EQ(c.registrycount(), crcscht::kRegistry);
}

TEST_F(StockChart, NoSheetDrawsNothing) {
    // No options were set, so there is no sheet. The draw must return -1 before it sends a single
    // line to the chart.
    crcscht c(&window);
    EXPECT_EQ(c.draw(), -1);
    EXPECT_TRUE(tap.lines.empty());
}

TEST_F(StockChart, ExpansionSets) {
    // The set for a company depends on the exchange, stknse or stkbse, while an index uses sinc on
    // both.
    const struct {
        int index;
        int exchange;
        const char* set;
    } cases[] = {{0, 1, "stknse"}, {0, 0, "stkbse"}, {1, 1, "sinc"}, {1, 0, "sinc"}};
    for (const auto& c : cases) {
        glob.curexchange = cglob::exchanges[c.exchange];
        crcscht chart(&window);
        char out[100] = "";
        ASSERT_EQ(chart.expandexpr(out, sizeof out, "ohlc", c.index), 0);
        EXPECT_EQ(std::string(out), "high, low, open, close");
        ASSERT_FALSE(rctest::md5calls().empty());
        // The last call recorded for the md5 step ends in the name of the set's file, which shows
        // that the step ran for the set chosen and not for another one.
        EXPECT_EQ(rctest::md5calls().back(), dir.path() + "|dozivuv~" + c.set + ".exp");
    }
    // A definition that contains its own name can never be fully expanded, so "loop" must fail
    // instead of running on.
    rctest::writedefs(dir.file("stknse.exp"), "-Name{loop} -Value{loop + 1}\n");
    glob.curexchange = cglob::exchanges[1];
    crcscht chart(&window);
    // The buffer starts with a text of its own, so the check after each call shows that a failed
    // expansion leaves the destination as it was.
    char small[8] = "keep";
    for (const char* expr : {"loop", ""}) {
        mxtest::responder box(
            {{mx::modal_kind::message_box, "", "Unable to Expand Expression.", mxtest::answer(IDOK)}});
        EXPECT_EQ(chart.expandexpr(small, sizeof small, expr, 0), -1) << expr;
        EXPECT_EQ(std::string(small), "keep");
    }
}

// The expansion as it was made before answers were kept: a fresh expander
// for every call, reading the set's file. The return and what dest gets
// (the message box is the caller's to expect).
int freshexpand(char* dest, int size, const char* expr) {
    const std::string path = std::string(glob.mastersdir) + "\\stknse.exp";
    // The expression is held to a buffer of kExpansion bytes, which is what the overlong case in
    // the test below puts to use.
    char text[crcscht::kExpansion];
    strncpyz(text, expr);
    std::vector<char> out(crcscht::kExpansion, 0);
    auto m = std::make_unique<cmacexp>();
    m->open(path.c_str(), 1);
    m->resetstatus();
    const int rc = m->expand(out.data(), static_cast<int>(out.size()), text, -1);
    // An empty result counts as a failure even when expand does not return -1, and dest is written
    // only on success. The callers rely on that when they compare whole buffers afterwards.
    if (rc != -1 && out[0] && dest && size > 0) {
        strncpyz(dest, out.data(), size);
        return 0;
    }
    return -1;
}

// Expansions answered from the kept answers against a fresh expander for
// every call: the same answers and texts, the md5 step run and a failure's
// message shown on every call, and a file whose bytes change (to the same
// size as well) read again.
TEST_F(StockChart, KeptExpansionsAnswerAsAFreshExpander) {
    const std::string defs =
        "-Name{ohlc} -Value{high, low, open, close}\n-Name{price} -Value{close}\n"
        "-Name{twice} -Value{price + price}\n-Name{loop} -Value{loop + 1}\n";
    const std::string longexpr(crcscht::kExpansion + 50, 'x');
    // Size 8 cuts the expansion of "ohlc" short yet still succeeds. A name that is not defined, or
    // defined without a value, does not fail, whereas a and b defined by each other do. The cases
    // share one file name, so their order matters: each rewrite must replace what was kept from
    // the one before.
    const struct {
        const char* defs;  // null: the file above
        std::string expr;
        int size;
        bool fails;
    } cases[] = {
        {nullptr, "ohlc", 100, false},
        {nullptr, "price", 100, false},
        {nullptr, "twice", 100, false},
        {nullptr, "volume", 100, false},
        {nullptr, "ohlc", 8, false},
        {nullptr, "loop", 100, true},
        {nullptr, "", 100, true},
        {nullptr, "price * ohlc", 100, false},
        {nullptr, longexpr, crcscht::kExpansion, false},
        {"", "price", 100, false},
        {"-Name{price}\n", "price", 100, false},
        {"-Name{a} -Value{b}\n-Name{b} -Value{a}\n", "a", 100, true},
        // The same size as the file above, other bytes.
        {"-Name{ohlc} -Value{HIGH, low, open, close}\n-Name{price} -Value{close}\n"
         "-Name{twice} -Value{price + price}\n-Name{loop} -Value{loop + 1}\n",
         "ohlc", 100, false},
        {nullptr, "ohlc", 100, false},
    };
    glob.curexchange = cglob::exchanges[1];
    for (const auto& c : cases) {
        rctest::writedefs(dir.file("stknse.exp"), c.defs ? c.defs : defs);
        // Filling with # makes the comparison cover the bytes after the terminator and, for a
        // failure, the untouched buffer. The last byte is zero from the start.
        std::vector<char> want(static_cast<std::size_t>(c.size), '#');
        want.back() = 0;
        const int wantrc = freshexpand(want.data(), c.size, c.expr.c_str());
        EXPECT_EQ(wantrc, c.fails ? -1 : 0) << c.expr;
        crcscht chart(&window);
        // The repeats on the same chart can be answered from what the first call kept, and they
        // must match the fresh expander just as the first does.
        for (int k = 0; k < 3; ++k) {
            std::vector<char> got(static_cast<std::size_t>(c.size), '#');
            got.back() = 0;
            const std::size_t calls = rctest::md5calls().size();
            int rc = 0;
            {
                std::unique_ptr<mxtest::responder> box;
                // A responder exists only where a message is due, and a new one is made for each
                // call. A kept failure that stayed silent the second time would leave seen() at 0.
                if (c.fails)
                    box = std::make_unique<mxtest::responder>(std::initializer_list<mxtest::expect>{
                        {mx::modal_kind::message_box, "", "Unable to Expand Expression.",
                         mxtest::answer(IDOK)}});
                rc = chart.expandexpr(got.data(), c.size, c.expr.c_str(), 0);
                if (box) {
                    EXPECT_EQ(box->seen(), 1u) << c.expr;
                }
            }
            // Exactly one more step per call: a kept answer may spare the reading of the file but
            // not the step that brings it up to date.
            EXPECT_EQ(rctest::md5calls().size(), calls + 1) << c.expr;
            EXPECT_EQ(rc, wantrc) << c.expr << " " << k;
            EXPECT_EQ(got, want) << c.expr << " " << k;
        }
    }
}

// The operands of an expansion against the condition splitter itself: the
// plain names it tells alone, the words the splitter takes for operators
// or keywords (in any case), and texts of several pieces, into buffers of
// every size around the answer.
TEST(StockChartOperands, AsTheSplitterAnswers) {
    std::vector<std::string> texts = {"close",     "volume",
                                      "x",         "_",
                                      "_x",        "x_1",
                                      "X9_y",      "flagtext",
                                      "Close",     "CLOSE",
                                      "1x",        "9",
                                      "x-y",       "high, low, open, close",
                                      "close ",    " close",
                                      "a b",       "nul",
                                      "Nul",       "NUL",
                                      "nulx",      "null",
                                      "(close)",   "close()",
                                      "a.b",       "a$",
                                      "$a",        "\"close\"",
                                      "'c'",       "close;",
                                      "",          "a\tb",
                                      "20240101",  "x1e5",
                                      "é",         "close == 1",
                                      "not close", "close and volume",
                                      "price * 2"};
    for (const char* w : {"iand", "ior",  "xor",  "and",     "or",    "not",  "yes",    "sizeof",
                          "var",  "gvar", "case", "default", "do",    "else", "elseif", "endif",
                          "for",  "if",   "then", "repeat",  "until", "loop", "switch", "while"}) {
        // Each word is tried as it is, in capitals, with a capital first letter, and with an x
        // after or before it. For "if" that is if, IF, If, ifx and xif; the last two are plain
        // names that only contain the keyword.
        std::string up = w, mixed = w;
        for (char& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (const std::string& t : {std::string(w), up, mixed, std::string(w) + "x", "x" + std::string(w)})
            texts.push_back(t);
        MX_STRING_WARNINGS_ON
    }
    texts.push_back(std::string(500, 'n'));
    for (const std::string& t : texts) {
        // The sizes t.size() and t.size() + 1 lie on either side of the smallest buffer that holds
        // the text with its terminator, which is where a cut is most easily one byte off.
        for (const int size : {0, 1, 2, static_cast<int>(t.size()), static_cast<int>(t.size()) + 1,
                               static_cast<int>(t.size()) + 2, 600}) {
            // The buffers are one byte longer than the size passed on, so a write just past the
            // end changes a # and shows up in the comparison.
            std::vector<char> a(static_cast<std::size_t>(size) + 1, '#'), b(a);
            // Both counts start at -7, a number no count can be, so it also shows when one
            // function sets the count and the other leaves it alone.
            int na = -7, nb = -7;
            const int ra = crcscht::operands(&na, a.data(), size, t.c_str());
            const int rb = mxkits::splitcond(&nb, b.data(), size, t.c_str());
            EXPECT_EQ(ra, rb) << "[" << t << "] " << size;
            EXPECT_EQ(na, nb) << "[" << t << "] " << size;
            EXPECT_EQ(a, b) << "[" << t << "] " << size;
        }
        int na = -7, nb = -7;
        // A null buffer with a size of 10, and below that a null count as well, must give the same
        // return as the splitter does.
        EXPECT_EQ(crcscht::operands(&na, nullptr, 10, t.c_str()),
                  mxkits::splitcond(&nb, nullptr, 10, t.c_str()));
        EXPECT_EQ(na, nb) << t;
    }
    EXPECT_EQ(crcscht::operands(nullptr, nullptr, 0, "close"),
              mxkits::splitcond(nullptr, nullptr, 0, "close"));
}

// The definitions as a draw reads them: once, at its first expansion,
// for every series of the draw, though the step that brings the file up to
// date still runs for each (here it rewrites the file on its second run);
// the next draw reads the file as it is then.
TEST_F(StockChart, ADrawExpandsByOneReadingOfTheDefinitions) {
    rctest::Sheet& s = sheet;
    s.column(4, 100, "close");
    s.column(5, 100, "open");
    s.column(6, 101, "close");
    s.column(7, 101, "open");
    s.block(10, "STK|100", 3, kDate0);
    s.block(14, "STK|101", 3, kDate0);
    for (int k = 0; k < 3; ++k) {
        s.num(11 + k, 4, 10 + k);
        s.num(11 + k, 5, 20 + k);
        s.num(15 + k, 6, 30 + k);
        s.num(15 + k, 7, 40 + k);
    }
    writesheet();
    rctest::writedefs(dir.file("stknse.exp"), "-Name{price} -Value{close}\n");
    // The step is a plain function pointer, and a lambda converts to one only without captures, so
    // the counter has to be static. It is set to 0 apart from its declaration because a static
    // keeps its value when the test is repeated in one process.
    static int steps;
    steps = 0;
    crcscht::setmd5step([](const char* folder, const char*) {
        if (++steps == 2)
            rctest::writedefs(std::string(folder) + "/stknse.exp", "-Name{price} -Value{open}\n");
        return 0;
    });
    // In the first draw step 1 leaves price as close, and step 2, for company 101, turns it into
    // open. That company must still show its close of 30 and not its open of 40. The second draw
    // reads the file anew and shows the opens, 20 and 40.
    const struct {
        int steps;
        const char* first;
        const char* second;
    } draws[] = {
        {2, "xyadd 0 * 20240101 10.000000d", "xyadd 1 * 20240101 30.000000d"},
        {4, "xyadd 0 * 20240101 20.000000d", "xyadd 1 * 20240101 40.000000d"},
    };
    for (const auto& d : draws) {
        tap.lines.clear();
        auto chart = make("|100|101");
        chart->adddataseries(series("price", "Line", "Full Left", "").c_str());
        chart->setmaxidata(1);
        ASSERT_EQ(chart->draw(), 0);
        // There is one step for each company in a draw, so the total is 2 after the first draw and
        // 4 after the second, although each draw reads the definitions once.
        EXPECT_EQ(steps, d.steps);
        EXPECT_EQ(tap.count(d.first), 1) << d.steps;
        EXPECT_EQ(tap.count(d.second), 1) << d.steps;
        sendclear();
    }
    // Outside a draw every expansion reads the file as it is.
    rctest::writedefs(dir.file("stknse.exp"), "-Name{price} -Value{high}\n");
    crcscht chart(&window);
    char out[100] = "";
    // The second draw worked with price as open. Getting "high" here shows that nothing a draw
    // held on to outlives it.
    ASSERT_EQ(chart.expandexpr(out, sizeof out, "price", 0), 0);
    EXPECT_EQ(std::string(out), "high");
}

TEST_F(StockChart, ConstructorsResetTheSharedCounters) {
    crcscht a(&window);
    a.adddataseries("-dataindicator{close}");
    a.addfuncseries("-funcindi{RSI}");
    EXPECT_EQ(crcscht::datafilled(), 1);
    EXPECT_EQ(crcscht::studiesfilled(), 1);
    // The counters belong to the class and not to the object, so making b sets them to zero for a
    // as well. Series must therefore be added to a chart before another one is constructed.
    crcscht b(&window);
    EXPECT_EQ(crcscht::datafilled() + crcscht::studiesfilled() + crcscht::nextseries(), 0);
    // All kSeries places take an entry, and one more returns -1. A maximum above the limit, 9
    // below, is brought down to kSeries.
    for (int i = 0; i < crcscht::kSeries; ++i) EXPECT_EQ(b.adddataseries("-dataindicator{x}"), 0);
    EXPECT_EQ(b.adddataseries("-dataindicator{x}"), -1);
    b.setmaxidata(9);
    EXPECT_EQ(b.maxidata(), crcscht::kSeries);
    EXPECT_EQ(crcscht::pltypenum("volume"), crcscht::kVolume);
    // A known name with more letters after it is not matched by its beginning: it falls back to a
    // line, as an unknown position falls back to full left. Case makes no difference to either
    // lookup.
    EXPECT_EQ(crcscht::pltypenum("HighLowxxxxxxxxxxxxxxxxx"), crcscht::kLine);
    EXPECT_EQ(crcscht::posofname("split right 75"), crcscht::kSplitRight75);
    EXPECT_EQ(crcscht::posofname("Middle"), crcscht::kFullLeft);
}

}  // namespace

namespace {

TEST_F(StockChart, SplitPanesLeaveTheirBandEmpty) {
    standard(sheet);
    writesheet();
    auto c = make("|100");
    c->adddataseries(series("close", "Line", "Split Left 75", "").c_str());
    c->adddataseries(series("volume", "Volume", "Split Left 25", "").c_str());
    c->setmaxidata(2);
    ASSERT_EQ(c->draw(), 0);
    EXPECT_EQ(tap.count("createcustaxis \"cust0\" 0 0 0 0 0 75"), 1);
    // The upper pane ends at 75 percent and the lower starts at 80, so the band checked below is
    // the 5 percent between them.
    EXPECT_EQ(tap.count("createcustaxis \"cust1\" 0 0 0 0 80 100"), 1);
    const tchart::Layout& L = model().layout();
    const mxtest::image img = mxtest::grab(window.m_hWnd);
    // The band's edge is rounded up and drawn in by two pixels at each end, to keep clear of the
    // panes. With a plot 200 high the rows run from 152 to 158 below its top; a plot too low to
    // leave such rows fails the assertion.
    const int from = L.plot.top + (3 * L.plot.height() + 3) / 4 + 2;
    const int to = L.plot.top + (4 * L.plot.height()) / 5 - 2;
    ASSERT_LT(from, to);
    // One pixel inside the band gives the background colour, and the loop counts all pixels that
    // differ from it, so a line or label anywhere in the band is found.
    const COLORREF back = img.at(L.plot.left + 3, from);
    int inked = 0;
    for (int y = from; y <= to; ++y)
        for (int x = L.plot.left + 2; x < L.plot.right - 2; ++x) inked += img.at(x, y) != back;
    EXPECT_EQ(inked, 0);
    // The price pane above the band is drawn in.
    int above = 0;
    for (int y = L.plot.top + 2; y < from - 4; ++y)
        for (int x = L.plot.left + 2; x < L.plot.right - 2; ++x) above += img.at(x, y) != back;
    // This guards the check before it: an image with nothing drawn would have an empty band too.
    EXPECT_GT(above, 0);
    // Both panes hold their series.
    EXPECT_EQ(model().series(0).count(), 5);
    EXPECT_EQ(model().series(1).count(), 5);
}

// The price on the full left axis beside the volume on the lower split
// axis (a "Price and Volume" template): the price axis ends above the
// volume's band, so the two sets of labels are never drawn over each
// other, and a chart without a lower split axis keeps the full height.
TEST_F(StockChart, FullAxisEndsAboveTheLowerSplitAxis) {
    standard(sheet);
    writesheet();
    auto c = make("|100");
    c->adddataseries(series("close", "Line", "Full Left", "").c_str());
    c->adddataseries(series("volume", "Volume", "Split Left 25", "").c_str());
    c->setmaxidata(2);
    ASSERT_EQ(c->draw(), 0);
    // The image itself is dropped. The window is grabbed so that it has been painted before the
    // axes are asked for pixel positions.
    mxtest::grab(window.m_hWnd);
    const tchart::Axis& left = model().axes().left();
    const tchart::Axis& volume = model().axes().custom(0);
    EXPECT_EQ(left.endPosition(), 75);
    // Pixel rows grow downwards, so the lowest price having the smaller position means that the
    // whole price axis lies above the top of the volume axis.
    EXPECT_LT(left.calcPosValue(left.minimum()), volume.calcPosValue(volume.maximum()));
    sendclear();
    auto full = make("|100");
    full->adddataseries(series("close", "Line", "Full Left", "").c_str());
    full->setmaxidata(1);
    ASSERT_EQ(full->draw(), 0);
    // After the chart is cleared and drawn without the volume, the left axis must reach 100 again,
    // so the shortened end may not stay behind from the draw before.
    EXPECT_EQ(model().axes().left().endPosition(), 100);
}

TEST_F(StockChart, CandleClosingBelowItsOpenIsRed) {
    standard(sheet);
    const char* names[] = {"high", "low", "open"};
    for (int k = 0; k < 3; ++k) sheet.column(8 + k, 100, names[k]);
    // High, low and open for each day; the closes of column 4 run from 10 to 14. The first day
    // falls from 18 to 10 and the second rises from 7 to 11.
    const double rows[5][3] = {{20, 5, 18}, {21, 6, 7}, {22, 7, 8}, {23, 7, 9}, {24, 8, 10}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k) sheet.num(11 + r, 8 + k, rows[r][k]);
    writesheet();
    auto c = make("|100");
    c->adddataseries(series("ohlc", "Candle", "Full Left", "").c_str());
    c->setmaxidata(1);
    ASSERT_EQ(c->draw(), 0);
    const mxtest::image img = mxtest::grab(window.m_hWnd);
    tchart::Series& s = model().series(0);
    const tchart::Axis& left = model().axes().left();
    // The values 14 and 9 are the middles of the two bodies, 18 to 10 and 7 to 11, so the pixel
    // read lies inside the body. It is taken one pixel to the right of the candle's own x
    // position.
    EXPECT_EQ(img.at(s.calcXPos(0) + 1, left.calcPosValue(14)), RGB(255, 0, 0)) << "open 18, close 10";
    EXPECT_EQ(img.at(s.calcXPos(1) + 1, left.calcPosValue(9)), RGB(255, 255, 255)) << "open 7, close 11";
}

}  // namespace
