// The typed point query of the study read-back against the query by word:
// the same values (bit for bit) and the same trace lines, with no one
// listening and with a sink, for points inside and beyond the series.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "linesink.h"
#include "rchartfix.h"

namespace {

// Comparing raw bits tells 0.0 from -0.0 and lets a NaN equal the same NaN, which == on doubles
// would not.
std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The using declarations make both queries public members here, so the test can call them
// directly.
struct Query : crcscht {
    using crcscht::crcscht;
    using crcscht::querypoint;
    using crcscht::querysrsval;
};

struct TypedQuery : rctest::StockChart {
    void SetUp() override {
        StockChart::SetUp();
        rctest::writedefs(dir.file("stknse.exp"), "-Name{price} -Value{close}\n");
        sheet.column(4, 100, "close");
        sheet.block(10, "STK|100", 12, 20090101);
        // Row k holds 10 / (k + 3), so k = 0 gives 3.333..., a value that shows any rounding; k =
        // 4 gets no cell and becomes a gap.
        for (int k = 0; k < 12; ++k)
            if (k != 4) sheet.num(11 + k, 4, 10.0 / (k + 3));
        writesheet();
    }
};

TEST_F(TypedQuery, AnswersAsTheWord) {
    auto c = std::make_unique<Query>(&window);
    ASSERT_EQ(c->setopts("QueryOnStockForChart -cocode{|100} -rcspath{s.f|s.v} -shexdt{0} "), 0);
    c->adddataseries("-dataindicator{price} -datapltype{Line} -dataplpos{Full Left} -datapltitle{A}");
    c->setmaxidata(1);
    ASSERT_EQ(c->draw(), 0);
    Query& q = *c;
    // Pairs of series and point. One code and one data series give series 0 with points 0 to 11,
    // so {0, 4} is the gap, and 12, -1 and the other series lie outside.
    const int points[][2] = {{0, 0}, {0, 3}, {0, 4}, {0, 11}, {0, 12}, {0, -1}, {1, 0}, {-1, 0}, {40, 2}};
    for (const bool listened : {false, true}) {
        for (const auto& p : points) {
            for (const bool y : {true, false}) {
                const char* word = y ? "getsrs_y_val" : "getsrs_x_val";
                mxtest::LineSink a, b;
                clxl::cbase* old = setchartsink(listened ? static_cast<clxl::cbase*>(&a) : &lxlnull);
                const double byword = q.querypoint(word, p[0], p[1]);
                setchartsink(listened ? static_cast<clxl::cbase*>(&b) : &lxlnull);
                const double typed = q.querysrsval(y, p[0], p[1]);
                // The sinks a and b live for one round only, so the first saved sink must be back
                // before they are destroyed.
                setchartsink(old);
                EXPECT_EQ(bits(typed), bits(byword)) << word << ' ' << p[0] << ' ' << p[1] << ' ' << listened;
                EXPECT_EQ(b.lines, a.lines) << word << ' ' << p[0] << ' ' << p[1];
            }
        }
    }
}

}  // namespace
