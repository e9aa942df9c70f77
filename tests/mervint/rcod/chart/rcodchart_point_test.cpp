// The point lines of the chart route: with no one listening, a point goes
// to the chart as the values its line reads back as; the chart models left
// must be bit for bit those the written and read line leaves.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mervint/chart/samepoints.h"
#include "rcod/rcodchart.h"
#include "textutil/logsink.h"
#include "textutil/numscan.h"

namespace {

using route = crcod::crcodchart;

using charttest::bits;

// What the line's value reads back as: written as the route writes it,
// read as the chart language reads it.
double textvalue(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, 6);
    *r.ptr = 0;
    return strto_sd(buf);
}

// Hand-picked values: ties at the seventh decimal (exact binary halves),
// the half-millionth and its neighbours, signs, zeros, sizes at the edges
// of the worked-out range and beyond, and the values not finite.
const double kValues[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    100.25,
    1234.5678,
    -1234.5678,
    0.0078125,
    -0.0078125,
    0.0234375,
    0.0390625,
    1.0000005,
    2.0000005,
    0.0000005,
    -0.0000005,
    0.00000049999999999999,
    0.00000050000000000001,
    0.0000015,
    0.0000025,
    1e-7,
    -1e-7,
    1e-9,
    -1e-9,
    5e-324,
    -5e-324,
    2.2250738585072014e-308,
    1e-300,
    0.1,
    0.2,
    0.3,
    1.0 / 3,
    2.0 / 3,
    -2.0 / 3,
    123456.7890125,
    999999.9999995,
    999999.9999994999,
    3999999999.9999995,
    3999999999.999999,
    4e9,
    -4e9,
    4000000000.0000005,
    1e10,
    -1e10,
    4503599627.370496,
    1e15,
    1e22,
    1e30,
    -1e30,
    1e31,
    1e300,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    // k / 128 + a binary tie for every seventh-decimal digit pattern
    12345.0078125,
    12345.0234375,
    76543.9921875,
    0.9999995,
    9.9999995,
    99.9999995,
};

TEST(ChartPointValue, ReadsBackAsTheLine) {
    for (double v : kValues) {
        double got = 0;
        if (!route::readsback(v, &got)) {
            EXPECT_FALSE(std::fabs(v) < 4e9) << v;
            continue;
        }
        EXPECT_EQ(bits(got), bits(textvalue(v))) << v;
    }
    // Random values over many sizes, and values near the ties.
    std::mt19937_64 rng(20091231);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-12, 10);
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        double v = unit(rng) * std::pow(10.0, scale(rng));
        if (i % 4 == 1) v = (std::floor(v * 1e6) + 0.5) / 1e6;  // close to a tie
        if (i % 4 == 2) v = std::nextafter((std::floor(v * 1e6) + 0.5) / 1e6, i % 8 < 4 ? 0.0 : 1e300);
        if (i % 4 == 3) v = std::ldexp(static_cast<double>(rng() >> 20), scale(rng) * 3 - 20);
        double got = 0;
        if (!route::readsback(v, &got)) continue;
        ++checked;
        ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
    }
    EXPECT_GT(checked, 300000);
    // Values of few significant bits (quarters, 1/1024ths, ...), whose
    // product by a million is exact, and their neighbours.
    for (int i = 0; i < 100000; ++i) {
        const double q = std::ldexp(static_cast<double>(rng() >> 44), -static_cast<int>(rng() % 30));
        for (double v : {q, -q, std::nextafter(q, 0.0), std::nextafter(q, 1e300)}) {
            double got = 0;
            if (!route::readsback(v, &got)) {
                ASSERT_FALSE(std::fabs(v) < 4e9) << v;
                continue;
            }
            ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
    // Whole numbers of every size up to the limit, with their neighbours.
    for (int i = 0; i < 100000; ++i) {
        const double w =
            std::floor(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 53)));
        for (double v : {w, -w, std::nextafter(w, 0.0), std::nextafter(w, 1e300), w - 1, w + 1}) {
            double got = 0;
            if (!route::readsback(v, &got)) {
                ASSERT_FALSE(std::fabs(v) < 4e9) << v;
                continue;
            }
            ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
    for (double v : {3999999999.0, -3999999999.0, 2147483648.0, 4294967295.0, 1e9, 7.0, -7.0}) {
        double got = 0;
        ASSERT_EQ(route::readsback(v, &got), std::fabs(v) < 4e9) << v;
        if (std::fabs(v) < 4e9) {
            EXPECT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
}

// Two charts on offscreen windows: one fed straight, one by its lines.
struct ChartPoints : ::testing::Test {
    CTCHTChart straightwnd, linewnd;
    cchart straight{&straightwnd};
    cchart lines{&linewnd};
    clxl::cbase* oldsink = nullptr;
    void SetUp() override {
        oldsink = setchartsink(&lxlnull);
        for (cchart* c : {&straight, &lines}) {
            c->runcmd("sertype def \"Line\"");
            c->runcmd("sertype def \"Volume\"");
            c->runcmd("bxscaletype 1 date");
        }
    }
    void TearDown() override { setchartsink(oldsink); }
    // Sends a point to both: straight with no tap, by its line through a tap.
    void both(int s, char mark, int date, double v, bool withd) {
        const int a = route::sendxyadd(&straight, s, mark, date, v, withd);
        route::settap([](void*, const cchart*, const char*) {}, nullptr);
        const int b = route::sendxyadd(&lines, s, mark, date, v, withd);
        route::settap(nullptr, nullptr);
        EXPECT_EQ(a, b) << s << ' ' << mark << ' ' << date << ' ' << v;
    }
    void same() { charttest::expectsamepoints(straightwnd.chart(), linewnd.chart()); }
};

TEST_F(ChartPoints, StraightLeavesTheModelTheLinesLeave) {
    // Series 0 plain, 1 with dates; -1 and 2 are no series; marks other
    // than "*" and "~" go by their lines either way.
    const struct {
        int s;
        char mark;
        int date;
    } kPlaces[] = {{0, '*', 5},        {0, '~', -3}, {1, '*', 20091231}, {1, '~', 20000229},
                   {1, '*', 19000101}, {1, '*', 0},  {1, '*', 20091340}, {-1, '*', 20091231},
                   {2, '*', 20091231}, {0, '!', 7}};
    for (const auto& p : kPlaces)
        for (double v : kValues)
            for (bool withd : {true, false}) both(p.s, p.mark, p.date, v, withd);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-8, 9);
    for (int i = 0; i < 20000; ++i)
        both(i % 2, '*', 20000101 + i % 28, unit(rng) * std::pow(10.0, scale(rng)), true);
    same();
}

TEST_F(ChartPoints, ListenersStillSeeEveryLine) {
    std::vector<std::string> seen;
    route::settap([](void* ctx, const cchart*,
                     const char* line) { static_cast<std::vector<std::string>*>(ctx)->emplace_back(line); },
                  &seen);
    route::sendxyadd(&lines, 1, '*', 20091231, 152.5, true);
    route::sendxyadd(&lines, 0, '~', 3, -0.0, false);
    route::sendxyadd(&lines, 0, '*', 4, std::numeric_limits<double>::infinity(), true);
    route::settap(nullptr, nullptr);
    const std::vector<std::string> want = {"xyadd 1 * 20091231 152.500000d", "xyadd 0 ~ 3 -0.000000",
                                           "xyadd 0 * 4 infd"};
    EXPECT_EQ(seen, want);
}

}  // namespace
