// The client-computed studies against values worked out by hand, and the
// dates of their input points against the plain day-number conversion.
#include "rcharts/rcstudy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "textutil/dates.h"

namespace {

using rcstudy::line;

// The points of a line as (first, values) with NaN gaps compared as gaps.
void expectline(const line& got, int first, const std::vector<double>& want, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.v.size(), want.size());
    if (!want.empty()) {
        EXPECT_EQ(got.first, first);
    }
    for (std::size_t k = 0; k < want.size(); ++k) {
        if (std::isnan(want[k])) {
            EXPECT_TRUE(std::isnan(got.v[k])) << k;
        } else {
            EXPECT_NEAR(got.v[k], want[k], 1e-9) << k;
        }
    }
}

const double kGap = std::nan("");

TEST(RcStudy, Table) {
    const std::vector<double> six = {10, 11, 12, 13, 14, 15};
    // Weighted average of period 5: (5*14 + 4*13 + 3*12 + 2*11 + 10) / 15.
    expectline(rcstudy::wma(six, 5), 4, {190.0 / 15, 205.0 / 15}, "wma 5 on 6");
    expectline(rcstudy::wma({10, 11, 12, 13}, 5), 0, {}, "wma 5 on 4");
    expectline(rcstudy::wma({-4, -2}, 2), 1, {8.0 / 3}, "wma takes the absolute value");
    expectline(rcstudy::wma(six, 0), 0, {}, "period 0");
    expectline(rcstudy::sma(six, 3), 2, {11, 12, 13, 14}, "sma 3");
    // Momentum of period 2: y[k] / y[k-1] x 100; a base of 0 is a gap.
    expectline(rcstudy::momentum({0, 5, 10, 5}, 2), 1, {kGap, 200, 50}, "momentum");
    // Volume oscillator: SMA(1) / SMA(2) from point 1; a zero long average
    // is a gap.
    expectline(rcstudy::oscillator({2, 6, 0, 0}, 1, 2), 1, {1.5, 0, kGap}, "oscillator");
    expectline(rcstudy::oscillator({2, 6, 0, 0}, 2, 1), 1, {4.0 / 6, kGap, kGap},
               "oscillator, periods swapped");
    // CCI of period 2: d = {_, 0.5, 1, -1.5}, m from point 2 = {0.75, 1.25}.
    expectline(rcstudy::cci({1, 2, 4, 1}, 2, 0.5), 2, {2 * 1 / 0.75, 2 * -1.5 / 1.25}, "cci");
    expectline(rcstudy::cci({1, 2, 4, 1}, 2, 0), 2, {kGap, kGap}, "cci with constant 0");
    expectline(rcstudy::cci({3, 3, 3}, 2, 0.015), 2, {kGap}, "cci without deviation");
}

TEST(RcStudy, Envelope) {
    line up, down;
    rcstudy::envelope({10, 20, 30}, 2, 10, &up, &down);
    expectline(up, 1, {16.5, 27.5}, "upper");
    expectline(down, 1, {13.5, 22.5}, "lower");
}

TEST(RcStudy, Stochastics) {
    // Close, high and low of five points; period 2.
    const std::vector<double> c = {5, 6, 7, 6, 8}, h = {6, 8, 8, 7, 9}, w = {4, 5, 6, 6, 6};
    line k, d;
    rcstudy::fast(c, h, w, 2, &k, &d);
    // HH = {_, 8, 8, 8, 9}, LL = {_, 4, 5, 6, 6}: C - LL = {_, 2, 2, 0, 2},
    // HH - LL = {_, 4, 3, 2, 3}; %D sums both over two points.
    expectline(k, 1, {50, 2.0 / 3 * 100, 0, 2.0 / 3 * 100}, "%K");
    expectline(d, 2, {4.0 / 7 * 100, 2.0 / 5 * 100, 2.0 / 5 * 100}, "%D");
    expectline(rcstudy::slow(c, h, w, 2), 2, {4.0 / 7 * 100, 2.0 / 5 * 100, 2.0 / 5 * 100}, "slow");
    // A flat window is a gap, a window of flat ranges too.
    rcstudy::fast({1, 1}, {1, 1}, {1, 0}, 1, &k, &d);
    expectline(k, 0, {kGap, 100}, "flat %K");
    expectline(d, 0, {kGap, 100}, "zero sum of ranges");
    // Period 5 over eleven points: the first line starts at point 8; a
    // close a quarter up the range reads 25 wherever the prices stand.
    const std::vector<double> many(11, 202.0), lows(11, 198.0), closes(11, 199.0);
    expectline(rcstudy::slow(closes, many, lows, 5), 8, {25, 25, 25}, "slow from 2K-2");
    rcstudy::fast(c, h, w, 9, &k, &d);
    EXPECT_TRUE(k.empty() && d.empty());
}

// The smoothed lines of a rising and a falling market: closes at the top
// of their range read 100 and at the bottom 0, never the ratio of the
// extremes (about 100 whatever the close does).
TEST(RcStudy, StochasticsFollowTheClose) {
    const struct {
        const char* what;
        std::vector<double> c, h, w;
        double want;
    } cases[] = {
        {"closes at the highs",
         {11, 12, 13, 14, 15, 16},
         {11, 12, 13, 14, 15, 16},
         {9, 10, 11, 12, 13, 14},
         100},
        {"closes at the lows", {9, 8, 7, 6, 5, 4}, {11, 10, 9, 8, 7, 6}, {9, 8, 7, 6, 5, 4}, 0},
        {"closes mid range", {10, 10, 10, 10, 10, 10}, {12, 12, 12, 12, 12, 12}, {8, 8, 8, 8, 8, 8}, 50},
    };
    for (const auto& t : cases) {
        line k, d;
        rcstudy::fast(t.c, t.h, t.w, 3, &k, &d);
        expectline(d, 4, {t.want, t.want}, t.what);
        expectline(rcstudy::slow(t.c, t.h, t.w, 3), 4, {t.want, t.want}, t.what);
    }
}

// The date of an OLE day as the read-back of a series has always made it:
// the whole days, the calendar's bounds, then daynumymd.
int plainymd(double x) {
    const int zero = ymddaynum(18991230), first = ymddaynum(ymdmin()), last = ymddaynum(ymdmax());
    if (!std::isfinite(x)) return 0;
    const double day = std::floor(x) + zero;
    if (!(day >= first && day <= last)) return 0;
    return daynumymd(static_cast<int>(day));
}

void samedays(const std::vector<double>& xs) {
    rcstudy::ymdofdays days;
    for (std::size_t k = 0; k < xs.size(); ++k)
        ASSERT_EQ(days.get(xs[k]), plainymd(xs[k])) << k << ' ' << xs[k];
}

TEST(StudyDates, RunsOfDaysAsOneByOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int first = ymddaynum(ymdmin()) - ymddaynum(18991230);
    const int last = ymddaynum(ymdmax()) - ymddaynum(18991230);
    const int feb = ymddaynum(20000201) - ymddaynum(18991230);
    // Month ends and leap days, fractions and negative days, the bounds of
    // the calendar, values that name no day between days of one month.
    const std::vector<std::vector<double>> kRuns = {
        {36526, 36527, 36556, 36557, 36585, 36586, 36585.99, 36526.5},
        {static_cast<double>(feb), feb + 28.0, feb + 29.0, feb + 27.5, feb - 1.0, feb + 0.0},
        {-1, -0.5, 0, 0.5, 1, 2, -53688, -53689, -53688.25},
        {static_cast<double>(first), first - 1.0, first - 0.001, first + 30.0, first + 31.0},
        {static_cast<double>(last), last + 1.0, last + 0.999, last - 30.0, last - 31.0},
        {36526, nan, 36527, inf, 36528, -inf, 36529, 1e300, 36530, -1e300, 36531},
        {36556, 36526, 36556, 36557, 36526, 36555.5},
    };
    for (const auto& run : kRuns) samedays(run);
    // The days of a series forward and backward over two centuries.
    std::vector<double> xs;
    for (int x = ymddaynum(19000101) - ymddaynum(18991230); x <= ymddaynum(21001231) - ymddaynum(18991230);
         ++x)
        xs.push_back(x);
    samedays(xs);
    samedays(std::vector<double>(xs.rbegin(), xs.rend()));
    // Random days across the calendar and past it, some a few days apart.
    std::mt19937_64 gen(31);
    std::vector<double> mixed;
    double at = 0;
    for (int i = 0; i < 200000; ++i) {
        at = gen() % 4 == 0 ? static_cast<double>(static_cast<std::int64_t>(gen() % 420000) - 60000)
                            : at + static_cast<double>(gen() % 5) - 1;
        mixed.push_back(gen() % 3 == 0 ? at + static_cast<double>(gen() % 1000) / 1000 : at);
    }
    samedays(mixed);
}

}  // namespace
