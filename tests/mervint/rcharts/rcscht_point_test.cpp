// The stock chart drawn while no one listens to the chart route (its
// points go to the chart without their lines) against the same draw with
// a tap: the chart models must be bit for bit the same. And the point
// lines of a draw (which reads each company's rows in one pass) against
// the lines made from the sheet cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "mervint/chart/samepoints.h"
#include "rchartfix.h"
#include "rcharts/rcsheet.h"
#include "textutil/dates.h"

namespace {

// Values whose "%f" text is awkward to read back: seventh-decimal ties,
// half-millionths, signs and zeros, and the sizes where the text is the
// only way.
const double kAwkward[] = {100.25, 0.0078125, -0.0078125, 1.0000005, -0.0000005,    0.0,
                           -0.0,   1.0 / 3,   -2.0 / 3,   1e-9,      -1e-9,         3999999999.9999995,
                           4e9,    1e12,      -1e15,      1e31,      12345.0234375, 0.9999995,
                           5e-324};

struct QuietDraw : rctest::StockChart {
    static constexpr int kRows = 160;
    CTCHTChart quiet;

    void SetUp() override {
        StockChart::SetUp();
        ASSERT_TRUE(quiet.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 7001));
        rctest::writedefs(dir.file("stknse.exp"), "-Name{price} -Value{close}\n");
        std::mt19937_64 rng(31);
        std::uniform_real_distribution<double> unit(-1, 1);
        for (int i = 0; i < 2; ++i) {
            const int code = 100 + i, c = 4 + 2 * i, at = 10 + i * (kRows + 2);
            sheet.column(c, code, "close");
            sheet.column(c + 1, code, "volume");
            sheet.block(at, "STK|" + std::to_string(code), kRows, 20090101);
            for (int k = 0; k < kRows; ++k) {
                const int r = at + 1 + k;
                if (k % 17 == 5) continue;  // a gap in both series
                const double v = k % 3 == 0 ? kAwkward[k / 3 % std::size(kAwkward)]
                                            : unit(rng) * std::pow(10.0, static_cast<int>(rng() % 12) - 3);
                sheet.num(r, c, v);
                sheet.num(r, c + 1, std::fabs(v) * 1000.5);
            }
        }
        writesheet();
    }
    void TearDown() override {
        quiet.DestroyWindow();
        StockChart::TearDown();
    }
    static void draw(crcscht& c) {
        c.adddataseries("-dataindicator{price} -datapltype{Line} -dataplpos{Full Left} -datapltitle{A|B}");
        c.adddataseries("-dataindicator{volume} -datapltype{Volume} -dataplpos{Split Left 25}");
        c.setmaxidata(2);
        c.addfuncseries(
            "-funcindi{Weighted Mov. Avg} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left} "
            "-funcpltitle{WMA} -fparam1{I~3} -funcmaxp{1}");
        c.addfuncseries(
            "-funcindi{Price Momentum} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Right} "
            "-funcpltitle{MOM} -fparam1{I~4} -funcmaxp{1}");
        c.setmaxifunc(2);
        EXPECT_EQ(c.draw(), 0);
    }
};

TEST_F(QuietDraw, LeavesTheModelTheLinesLeave) {
    // With the fixture's tap: every point as its line.
    draw(*make("|100|101"));
    const std::size_t heard = tap.lines.size();
    ASSERT_GT(heard, 4u * kRows);
    // Without it (the chart sink stays lxlnull): no one hears the points.
    crcod::crcodchart::settap(nullptr, nullptr);
    {
        auto c = std::make_unique<crcscht>(&quiet);
        ASSERT_EQ(c->setopts("QueryOnStockForChart -cocode{|100|101} -rcspath{s.f|s.v} -shexdt{0} "), 0);
        draw(*c);
    }
    EXPECT_EQ(tap.lines.size(), heard);

    ASSERT_GE(window.chart().seriesCount(), 6);
    charttest::expectsamepoints(window.chart(), quiet.chart());
}

// The point lines of series s as the sheet's cells read one by one (rows
// first to first + rows - 1, values in column col), as they have always
// been made: the date as an integer (0 when it is none), the value as a
// finite real, else a gap ("xyadd s ~ d " and whatever the gap line adds).
std::vector<std::string> celllines(cwrcs& w, int s, int first, int col, int rows) {
    std::vector<std::string> want;
    for (int k = 0; k < rows; ++k) {
        const int r = first + k;
        int d = 0;
        rcsheet::integer(w, r, 0, &d);
        double v = 0;
        char line[600];
        if (rcsheet::real(w, r, col, &v) == 0)
            std::snprintf(line, sizeof line, "xyadd %d * %d %fd", s, d, v);
        else
            std::snprintf(line, sizeof line, "xyadd %d ~ %d ", s, d);
        want.push_back(line);
    }
    return want;
}

// Every line as celllines gives it; a gap line by its start.
void expectlines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (want[k].back() == ' ')
            EXPECT_EQ(got[k].compare(0, want[k].size(), want[k]), 0)
                << k << ": " << got[k] << " | " << want[k];
        else
            EXPECT_EQ(got[k], want[k]) << k;
    }
}

// A sheet of awkward cells: dates that are texts, fractions, out of range
// or missing; values that are texts, missing, not finite, of every size;
// company 100 with more data columns than a draw reads at once (its volume
// column read apart), company 101 with an open, high and low column too.
struct BlockRead : rctest::StockChart {
    static constexpr int kRows = 40;
    CTCHTChart quiet;
    // (company code, close column, volume column, first row)
    struct company {
        int code, close, volume, at;
    };
    std::vector<company> companies;

    void SetUp() override {
        StockChart::SetUp();
        ASSERT_TRUE(quiet.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 7002));
        rctest::writedefs(dir.file("stknse.exp"),
                          "-Name{price} -Value{close}\n-Name{ohlc} -Value{high, low, open, close}\n");
        // Company 100: ten columns of its own before its volume.
        for (int k = 0; k < 10; ++k) sheet.column(4 + k, 100, "extra" + std::to_string(k));
        sheet.column(4, 100, "close");
        sheet.column(14, 100, "volume");
        sheet.column(15, 101, "close");
        sheet.column(16, 101, "volume");
        sheet.column(17, 101, "open");
        sheet.column(18, 101, "high");
        sheet.column(19, 101, "low");
        companies = {{100, 4, 14, 10}, {101, 15, 16, 10 + kRows + 2}};
        std::mt19937_64 rng(7);
        const double inf = std::numeric_limits<double>::infinity();
        const double awkward[] = {0.0,
                                  -0.0,
                                  1e31,
                                  -4e9,
                                  3999999999.9999995,
                                  1.0 / 3,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1e-9,
                                  12345.0234375};
        for (const company& c : companies) {
            sheet.block(c.at, "STK|" + std::to_string(c.code), kRows, 20090101);
            for (int k = 0; k < kRows; ++k) {
                const int r = c.at + 1 + k;
                switch (k % 9) {
                case 1: sheet.text(r, 0, "20090105"); break;
                case 3: sheet.num(r, 0, 20090105.75); break;
                case 5: sheet.num(r, 0, 1e12); break;
                case 7: sheet.cells.erase({r, 0}); break;
                case 8: sheet.num(r, 0, 20091340); break;
                default: break;
                }
                for (int col = c.close; col <= (c.code == 100 ? 14 : 19); ++col) {
                    if (c.code == 100 && col > 4 && col < 14 && k % 2 == 0) continue;
                    switch ((k + col) % 7) {
                    case 0: sheet.text(r, col, "n.a."); break;
                    case 1: break;
                    case 2: sheet.num(r, col, awkward[(k + col) % std::size(awkward)]); break;
                    default: sheet.num(r, col, static_cast<double>(rng() % 100000) / 64 + 1); break;
                    }
                }
            }
        }
        writesheet();
    }
    void TearDown() override {
        quiet.DestroyWindow();
        StockChart::TearDown();
    }
    static void draw(crcscht& c) {
        c.adddataseries("-dataindicator{price} -datapltype{Line} -dataplpos{Full Left} -datapltitle{A|B}");
        c.adddataseries("-dataindicator{volume} -datapltype{Volume} -dataplpos{Split Left 25}");
        c.adddataseries("-dataindicator{ohlc} -datapltype{Candle} -dataplpos{Full Right}");
        c.setmaxidata(3);
        EXPECT_EQ(c.draw(), 0);
    }
};

TEST_F(BlockRead, PointLinesAsTheCellsReadOneByOne) {
    draw(*make("|100|101"));
    rcsheet::pair sheetpair(dir.file("s.f").c_str(), dir.file("s.v").c_str());
    ASSERT_EQ(sheetpair.open(), 0);
    cwrcs& w = sheetpair.sheet();
    int s = 0;
    for (const company& c : companies) {
        for (const int col : {c.close, c.volume}) {
            SCOPED_TRACE(s);
            expectlines(tap.starting("xyadd " + std::to_string(s) + " "),
                        celllines(w, s, c.at + 1, col, kRows));
            ++s;
        }
        // The candles: only rows whose four cells read.
        ++s;
    }
    // Company 101's candles: open, high, low and close all read.
    int candles = 0;
    for (int k = 0; k < kRows; ++k) {
        const int r = companies[1].at + 1 + k;
        // "ohlc" names high, low, open and close.
        const int cols[4] = {18, 19, 17, 15};
        bool all = true;
        for (const int col : cols) {
            double v = 0;
            all = all && rcsheet::real(w, r, col, &v) == 0;
        }
        candles += all;
    }
    EXPECT_EQ(static_cast<int>(tap.starting("addcandle 5 ").size()), candles);
    EXPECT_GT(candles, 0);

    // The same draw with no one listening leaves the same chart.
    crcod::crcodchart::settap(nullptr, nullptr);
    {
        auto c = std::make_unique<crcscht>(&quiet);
        ASSERT_EQ(c->setopts("QueryOnStockForChart -cocode{|100|101} -rcspath{s.f|s.v} -shexdt{0} "), 0);
        draw(*c);
    }
    charttest::expectsamepoints(window.chart(), quiet.chart());
}

// A draw reads the sheet as it is when it runs: cells rewritten between
// setopts and the draw, the files the same size, show their new values;
// with the sheet left alone, the draw leaves what a chart set up afresh
// leaves.
TEST_F(BlockRead, DrawReadsTheSheetAsItIsThen) {
    crcod::crcodchart::settap(nullptr, nullptr);
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "rewritten" : "as it was");
        sendclear();
        cchart(&quiet).runcmd("clear");
        auto ahead = std::make_unique<crcscht>(&quiet);
        ASSERT_EQ(ahead->setopts("QueryOnStockForChart -cocode{|100|101} -rcspath{s.f|s.v} -shexdt{0} "), 0);
        int changed = -1;  // the first row of company 101 rewritten
        if (rewrite) {
            // Only number cells take new numbers: the texts stay as they
            // were, and so do the sizes of both files.
            const auto f0 = std::filesystem::file_size(dir.file("s.f"));
            const auto v0 = std::filesystem::file_size(dir.file("s.v"));
            for (const company& c : companies)
                for (int k = 0; k < kRows; ++k) {
                    const auto at = sheet.cells.find({c.at + 1 + k, c.close});
                    if (at == sheet.cells.end() || at->second.text || !std::isfinite(at->second.v)) continue;
                    at->second.v = 5000.5 + k * 3 + c.code;
                    if (c.code == 101 && changed < 0) changed = k;
                }
            writesheet();
            ASSERT_EQ(std::filesystem::file_size(dir.file("s.f")), f0);
            ASSERT_EQ(std::filesystem::file_size(dir.file("s.v")), v0);
        }
        draw(*ahead);
        // A chart whose setopts ran after the sheet was written.
        draw(*make("|100|101"));
        charttest::expectsamepoints(window.chart(), quiet.chart());
        if (rewrite) {
            // Company 101's close line is series 3; its first row has a date.
            const tchart::Series& line = quiet.chart().series(3);
            ASSERT_GE(changed, 0);
            ASSERT_GT(line.count(), changed);
            EXPECT_EQ(line.yValues().value(changed), 5000.5 + changed * 3 + 101);
        }
    }
}

// Series longer than the pieces the draw hands its points over in, with
// gaps on both sides of a piece's end: the lines, one per row in row order,
// as the cells read one by one, and the chart left without a listener the
// same as with one (the studies' lines too).
struct LongDraw : rctest::StockChart {
    static constexpr int kRows = 1300;
    CTCHTChart quiet;

    void SetUp() override {
        StockChart::SetUp();
        ASSERT_TRUE(quiet.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 7003));
        rctest::writedefs(dir.file("stknse.exp"), "-Name{price} -Value{close}\n");
        sheet.column(4, 100, "close");
        sheet.column(5, 100, "volume");
        sheet.block(10, "STK|100", kRows, 20090101);
        for (int k = 0; k < kRows; ++k) {
            const int r = 11 + k;
            // One day after another, every one a date.
            sheet.num(r, sheet.time, daynumymd(ymddaynum(20090101) + k));
            // Gaps at and around the ends of the pieces, and a run of them.
            if (k == 511 || k == 512 || k == 1023 || k == 1024 || (k >= 700 && k < 720)) continue;
            sheet.num(r, 4, 50 + (k * 37 % 101) * 0.25);
            sheet.num(r, 5, k % 13 == 0 ? 0.0078125 : 1000 + k);
        }
        writesheet();
    }
    void TearDown() override {
        quiet.DestroyWindow();
        StockChart::TearDown();
    }
    static void draw(crcscht& c) {
        c.adddataseries("-dataindicator{price} -datapltype{Line} -dataplpos{Full Left} -datapltitle{A|B}");
        c.adddataseries("-dataindicator{volume} -datapltype{Volume} -dataplpos{Split Left 25}");
        c.setmaxidata(2);
        c.addfuncseries(
            "-funcindi{Weighted Mov. Avg} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left} "
            "-funcpltitle{WMA} -fparam1{I~5} -funcmaxp{1}");
        c.setmaxifunc(1);
        EXPECT_EQ(c.draw(), 0);
    }
};

TEST_F(LongDraw, PiecesLeaveWhatTheWholeRunLeaves) {
    draw(*make("|100"));
    rcsheet::pair sheetpair(dir.file("s.f").c_str(), dir.file("s.v").c_str());
    ASSERT_EQ(sheetpair.open(), 0);
    cwrcs& w = sheetpair.sheet();
    for (const int s : {0, 1}) {
        SCOPED_TRACE(s);
        expectlines(tap.starting("xyadd " + std::to_string(s) + " "), celllines(w, s, 11, 4 + s, kRows));
    }
    // The study's line: longer than a piece too.
    EXPECT_GT(tap.starting("xyadd 2 ").size(), 1024u);

    crcod::crcodchart::settap(nullptr, nullptr);
    {
        auto c = std::make_unique<crcscht>(&quiet);
        ASSERT_EQ(c->setopts("QueryOnStockForChart -cocode{|100} -rcspath{s.f|s.v} -shexdt{0} "), 0);
        draw(*c);
    }
    ASSERT_EQ(window.chart().seriesCount(), 3);
    EXPECT_EQ(window.chart().series(0).count(), kRows);
    charttest::expectsamepoints(window.chart(), quiet.chart());
}

}  // namespace
