// The client-computed studies against values worked out by hand.
#include "rcharts/rcstudy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    expectline(rcstudy::oscillator({2, 6, 0, 0}, 2, 1), 1, {4.0 / 6, kGap, kGap}, "oscillator, periods swapped");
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
    // HH = {_, 8, 8, 8, 9}, LL = {_, 4, 5, 6, 6}.
    expectline(k, 1, {50, 2.0 / 3 * 100, 0, 2.0 / 3 * 100}, "%K");
    expectline(d, 2, {16.0 / 9 * 100, 16.0 / 11 * 100, 17.0 / 12 * 100}, "%D");
    expectline(rcstudy::slow(h, w, 2), 2, {16.0 / 9 * 100, 16.0 / 11 * 100, 17.0 / 12 * 100}, "slow");
    // A flat window is a gap, a zero low sum too.
    rcstudy::fast({1, 1}, {1, 1}, {1, 0}, 1, &k, &d);
    expectline(k, 0, {kGap, 100}, "flat %K");
    expectline(d, 0, {100, kGap}, "zero low sum");
    // Period 5 over eleven points: the first line starts at point 8.
    const std::vector<double> many(11, 2.0), lows(11, 1.0);
    expectline(rcstudy::slow(many, lows, 5), 8, {200, 200, 200}, "slow from 2K-2");
    rcstudy::fast(c, h, w, 9, &k, &d);
    EXPECT_TRUE(k.empty() && d.empty());
}

}  // namespace
