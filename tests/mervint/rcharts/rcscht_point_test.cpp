// The stock chart drawn while no one listens to the chart route (its
// points go to the chart without their lines) against the same draw with
// a tap: the chart models must be bit for bit the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "chart/model/tcchart.h"
#include "mervint/chart/samepoints.h"
#include "rchartfix.h"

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

}  // namespace
