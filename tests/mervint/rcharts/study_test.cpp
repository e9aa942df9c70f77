// The stock chart's studies on a real chart window: the lines of the
// built-in studies, removed studies, and the computed studies read back
// from the chart or from the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "rchartfix.h"

namespace {

using rctest::StockChart;

using rctest::kDate0;

// Company 100: a block at row 10 with n rows of close 10, 11, ... and the
// stochastics' close, high and low columns.
void closes(rctest::Sheet& s, int n, const std::vector<double>& values = {}) {
    // Row 10 holds the block's heading, so its n rows of data start at row 11.
    s.column(4, 100, "close");
    s.block(10, "STK|100", n, kDate0);
    // Given values replace the first closes and the count goes on behind them: with no values and
    // n = 6 the closes are 10 to 15.
    for (int k = 0; k < n; ++k) s.num(11 + k, 4, k < static_cast<int>(values.size()) ? values[k] : 10 + k);
}

// Studies refer to this series as source 1, the number in their -funcsrcdata{1}.
const char kSource[] = "-dataindicator{close} -datapltype{Line} -dataplpos{Full Left} -datapltitle{}";

// Builds a study's option line. The params text goes in as it stands, and count is written to
// -funcmaxp separately, so a test can let the two disagree: study("CCI", "-fparam1{I~2}", 2)
// announces two parameters and gives one.
std::string study(const std::string& name, const std::string& params, int count,
                  const std::string& title = "T") {
    return "-funcindi{" + name + "} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left} -funcpltitle{" +
           title + "} " + params + " -funcmaxp{" + std::to_string(count) + "}";
}

struct StudyChart : StockChart {
    // Draws company 100's close and one study.
    std::unique_ptr<crcscht> drawstudy(const std::string& line) {
        // One data series and one study are added, hence both maxima of 1, set before draw(). A
        // caller that drops the returned pointer destroys the chart object at the end of its
        // statement; the tapped lines and model() are still read after that.
        auto c = make("|100");
        c->adddataseries(kSource);
        c->setmaxidata(1);
        c->addfuncseries(line.c_str());
        c->setmaxifunc(1);
        EXPECT_EQ(c->draw(), 0);
        return c;
    }
};

// Parameters carry a type letter before the ~: I~20 is sent as 20, F~14.5 as 14.500000d, and " i
// ~12" still counts as an integer. MACD's third parameter and the text parameter of Bollinger
// Bands do not appear in the lines wanted.
TEST_F(StudyChart, BuiltInLines) {
    closes(sheet, 6);
    writesheet();
    const struct {
        std::string line;
        std::vector<std::string> want;  // lines sent for the study
    } cases[] = {
        {study("Trendlines", "", 0), {"addfunc4 1 0 0 \"Trendlines\""}},
        {study("Simple Moving Avg", "-fparam1{I~20}", 1, "SMA(20 Days)"),
         {"legend 1 \"SMA(20 Days)\"", "addfunc4 1 0 20 \"Simple Mov. Avg\""}},
        {study("Exponential Moving Average", "-fparam1{I~9} -fparam2{I~4}", 1),
         {"addfunc4 1 0 9 \"Exponential Moving Average\""}},
        {study("RSI", "-fparam1{F~14.5}", 1), {"addfunc4 1 0 14.500000d \"RSI\""}},
        {study("MACD", "-fparam1{I~26} -fparam2{ i ~12} -fparam3{I~9}", 3), {"addfunc5 1 0 26 12 \"MACD\""}},
        {study("Bollinger Bands", "-fparam1{I~20} -fparam2{S~two}", 2),
         {"addfunc5 1 0 20 \"Bollinger Bands\""}},
        {study("Japanese Candle Sticks", "", 0), {"removeseries 1"}},
    };
    for (const auto& c : cases) {
        // The counts below are for one case, so the lines of the case before must go first.
        tap.lines.clear();
        auto chart = drawstudy(c.line);
        for (const std::string& l : c.want) EXPECT_EQ(tap.count(l), 1) << c.line << "\n" << l;
        // The last wanted line decides: if it starts with "addfunc", exactly one such line may be
        // sent, otherwise none. That is why the moving average lists its legend first.
        EXPECT_EQ(tap.starting("addfunc").size(), c.want.back().compare(0, 7, "addfunc") == 0 ? 1u : 0u)
            << c.line;
        // Each case expects its study at series index 1 again, so the chart is cleared in between.
        sendclear();
    }
    // A single parameter that was never given sends nothing.
    tap.lines.clear();
    // The 14 has no type letter and ~, so it counts as not given although -funcmaxp says 1.
    drawstudy(study("RSI", "-fparam1{14}", 1));
    EXPECT_TRUE(tap.starting("addfunc").empty());
    sendclear();
    // A removed study leaves no series behind and gives its index back.
    drawstudy(study("Index Relative", "", 0));
    // The one series left is the close at index 0, so the next free index is 1 again.
    EXPECT_EQ(model().seriesCount(), 1);
    EXPECT_EQ(crcscht::nextseries(), 1);
}

// The weights run from 1 for the oldest close to 5 for the newest: closes 10 to 14 give (10 + 22 +
// 36 + 52 + 70) / 15 = 12.666667, dated at the fifth row.
TEST_F(StudyChart, WeightedAverageFromTheFifthPoint) {
    for (int n : {4, 6}) {
        // A sheet of its own for each pass, so that the six rows are not laid over the four of the
        // pass before.
        rctest::Sheet s;
        closes(s, n);
        s.write(dir.file("s.f"), dir.file("s.v"));
        tap.lines.clear();
        drawstudy(study("Weighted Mov. Avg", "-fparam1{I~5}", 1));
        const auto points = tap.starting("xyadd 1 ");
        if (n == 4) {
            EXPECT_TRUE(points.empty());
            EXPECT_EQ(tap.count("legend 1 \"T\""), 1) << "the series and its legend stay";
        } else {
            ASSERT_EQ(points.size(), 2u);
            EXPECT_EQ(points[0], "xyadd 1 * 20240105 12.666667d");
            EXPECT_EQ(points[1], "xyadd 1 * 20240106 13.666667d");
        }
        sendclear();
    }
}

// With period 2 the base is the close one row earlier: 10 on 5 gives 200 and 5 on 10 gives 50. The
// base of the second row is 0, so that point is sent with the mark ~ and the value 0 instead of a
// quotient.
TEST_F(StudyChart, MomentumBaseZeroIsAGap) {
    closes(sheet, 4, {0, 5, 10, 5});
    writesheet();
    drawstudy(study("Price Momentum", "-fparam1{I~2}", 1));
    EXPECT_EQ(tap.starting("xyadd 1 "),
              (std::vector<std::string>{"xyadd 1 ~ 20240102 0", "xyadd 1 * 20240103 200.000000d",
                                        "xyadd 1 * 20240104 50.000000d"}));
}

// A missing period, a real, a zero and a text are refused alike.
TEST_F(StudyChart, PeriodsThatAreNoPeriodsDrawNothing) {
    closes(sheet, 6);
    writesheet();
    for (const char* p : {"", "-fparam1{F~2.5}", "-fparam1{I~0}", "-fparam1{S~5}"}) {
        tap.lines.clear();
        drawstudy(study("Volume Momentum", p, 1));
        EXPECT_TRUE(tap.starting("xyadd 1 ").empty()) << p;
        // The close and the study's own series: unlike a removed study, this one keeps its series,
        // just without points.
        EXPECT_EQ(model().seriesCount(), 2) << p;
        sendclear();
    }
}

// The average of two closes is moved up and down by 10 percent: 15 gives 16.5 and 13.5, 25 gives
// 27.5 and 22.5. The upper line is series 1, the lower one series 2 with its own legend.
TEST_F(StudyChart, EnvelopeAddsItsLowerLine) {
    closes(sheet, 3, {10, 20, 30});
    writesheet();
    drawstudy(study("Envelop", "-fparam1{I~2} -fparam2{I~10}", 2));
    EXPECT_EQ(tap.count("add_series \"Line\" def def"), 1);
    EXPECT_EQ(tap.starting("xyadd 1 "),
              (std::vector<std::string>{"xyadd 1 * 20240102 16.500000d", "xyadd 1 * 20240103 27.500000d"}));
    EXPECT_EQ(tap.starting("xyadd 2 "),
              (std::vector<std::string>{"xyadd 2 * 20240102 13.500000d", "xyadd 2 * 20240103 22.500000d"}));
    EXPECT_EQ(tap.count("legend 2 \"SMA\""), 1);
}

TEST_F(StudyChart, SlowStochastics) {
    // Twelve rows, the latest first: the arrays run from the last row back
    // to the second, so entry k has the date of row 22 - k, 20240101 + k.
    sheet.column(4, 100, "close");
    sheet.column(5, 100, "high");
    sheet.column(6, 100, "low");
    sheet.block(10, "STK|100", 12, kDate0);
    for (int k = 0; k < 12; ++k) {
        // Writes over the dates the block set: row 11 gets 20240112 and row 22 gets 20240101.
        sheet.num(11 + k, 0, kDate0 + 11 - k);
        sheet.num(11 + k, 4, 5);
        // The highs repeat 6, 7, 8, so a window of five rows holds an 8 wherever it starts and the
        // range stays 4 to 8.
        sheet.num(11 + k, 5, 6 + (k % 3));
        sheet.num(11 + k, 6, 4);
    }
    writesheet();
    // The data series below asks for "stoch", and this definition turns that name into the three
    // columns.
    rctest::writedefs(dir.file("stknse.exp"), "-Name{stoch} -Value{close, high, low}\n");
    auto c = make("|100");
    c->adddataseries("-dataindicator{stoch} -datapltype{Line} -dataplpos{Full Left}");
    c->setmaxidata(1);
    c->addfuncseries(study("Slow Stochastics", "-fparam1{I~5} -fparam2{I~3}", 2).c_str());
    c->setmaxifunc(1);
    ASSERT_EQ(c->draw(), 0);
    const auto first = tap.starting("xyadd 1 ");
    const auto second = tap.starting("xyadd 2 ");
    // A window of five has its first value at entry 4, averaging five of those starts at entry 8,
    // and averaging three more at entry 10. The last entry is 10, which leaves three points and
    // one.
    ASSERT_EQ(first.size(), 3u);
    // The first 19 characters are the command, series, mark, date and a blank; the value starts
    // behind them.
    EXPECT_EQ(first[0].substr(0, 19), "xyadd 1 * 20240109 ") << "entry 8";
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(0, 19), "xyadd 2 * 20240111 ") << "the first line's third point";
    // Close 5 over a range of 4 to 8 in every window: a quarter up the
    // range, 25 on both lines (never the ratio of the extremes, 200).
    for (const std::string& l : first) EXPECT_EQ(l.substr(19), "25.000000d") << l;
    EXPECT_EQ(second[0].substr(19), "25.000000d");
    EXPECT_EQ(tap.count("legend 2 \"%D Slow\""), 1);
    // The fast form of period 5 over the same rows: %K from entry 4, %D
    // from entry 8.
    sendclear();
    tap.lines.clear();
    auto f = make("|100");
    f->adddataseries("-dataindicator{stoch} -datapltype{Line} -dataplpos{Full Left}");
    f->setmaxidata(1);
    f->addfuncseries(study("Fast Stochastics", "-fparam1{I~5}", 1).c_str());
    f->setmaxifunc(1);
    ASSERT_EQ(f->draw(), 0);
    const auto k = tap.starting("xyadd 1 ");
    const auto d = tap.starting("xyadd 2 ");
    ASSERT_EQ(k.size(), 7u);
    EXPECT_EQ(k[0].substr(0, 19), "xyadd 1 * 20240105 ");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].substr(0, 19), "xyadd 2 * 20240109 ");
    for (const std::string& l : d) EXPECT_EQ(l.substr(19), "25.000000d") << l;
    EXPECT_EQ(tap.count("legend 2 \"%D Fast\""), 1);
}

// The closes of the two companies take series 0 and 1, so the studies become 2 and 3, each naming
// its own close as source. The second study asks for source 2 where one data series exists, and
// sends no line.
TEST_F(StudyChart, StudiesOfEachCompany) {
    sheet.column(4, 100, "close");
    sheet.column(5, 101, "close");
    sheet.block(10, "STK|100", 3, kDate0);
    sheet.block(14, "STK|101", 3, kDate0);
    for (int k = 0; k < 3; ++k) {
        sheet.num(11 + k, 4, 1 + k);
        sheet.num(15 + k, 5, 1 + k);
    }
    writesheet();
    auto c = make("|100|101");
    c->adddataseries(kSource);
    c->setmaxidata(1);
    c->addfuncseries(study("RSI", "-fparam1{I~2}", 1).c_str());
    c->addfuncseries("-funcindi{RSI} -funcsrcdata{2} -funcmaxp{0}");  // no such source
    c->setmaxifunc(2);
    ASSERT_EQ(c->draw(), 0);
    EXPECT_EQ(tap.starting("addfunc"),
              (std::vector<std::string>{"addfunc4 2 0 2 \"RSI\"", "addfunc4 3 1 2 \"RSI\""}));
}

}  // namespace

namespace {

TEST_F(StudyChart, CciReadsItsPriceFromTheSheet) {
    // Rows latest first; entries (rows 15 back to 12) 1, 2, 4, 1 from
    // 20240101 on; "cci_price" names the close as its second name.
    sheet.column(4, 100, "close");
    sheet.block(10, "STK|100", 5, kDate0);
    // The 9 is in the latest row, which is not among the entries; if it were read, the points
    // would change.
    const double closes[] = {9, 1, 4, 2, 1};
    for (int k = 0; k < 5; ++k) {
        sheet.num(11 + k, 0, kDate0 + 4 - k);
        sheet.num(11 + k, 4, closes[k]);
    }
    writesheet();
    rctest::writedefs(dir.file("stknse.exp"), "-Name{cci_price} -Value{high, close}\n");
    // The averages of two from entry 1 on are 1.5, 3 and 2.5, the distances from them 0.5, 1 and
    // -1.5. Entry 2 gives 1 / (0.5 * 0.75) = 2.666667, entry 3 gives -1.5 / (0.5 * 1.25) = -2.4,
    // where 0.75 and 1.25 are the means of the last two distances without sign.
    const struct {
        const char* params;
        std::vector<std::string> want;
    } cases[] = {
        {"-fparam1{I~2} -fparam2{F~0.5}", {"xyadd 1 * 20240103 2.666667d", "xyadd 1 * 20240104 -2.400000d"}},
        {"-fparam1{I~2} -fparam2{I~0}", {"xyadd 1 ~ 20240103 0", "xyadd 1 ~ 20240104 0"}},  // constant 0
        {"-fparam1{I~2}", {}},
    };
    for (const auto& c : cases) {
        tap.lines.clear();
        drawstudy(study("CCI", c.params, 2));
        EXPECT_EQ(tap.starting("xyadd 1 "), c.want) << c.params;
        sendclear();
    }
}

}  // namespace
