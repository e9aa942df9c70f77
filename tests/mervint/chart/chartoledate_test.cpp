// The chart's date conversion (a yyyymmdd value to an OLE day) against the
// plain form it replaced: trunc, ymdvalid, then the day-number difference;
// and the conversion over runs of dates (daymemo) against it, whatever the
// order of the dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "chart/chart.h"
#include "textutil/dates.h"

namespace {

int plain(double v, double* out) {
    const double whole = std::trunc(v);
    if (!(whole > -2147483648.0 && whole < 2147483648.0)) return -1;
    const int ymd = static_cast<int>(whole);
    double day = 0;
    if (ymd != 0) {
        if (!ymdvalid(ymd)) return -1;
        day = ymddaynum(ymd) - ymddaynum(18991230);
    }
    if (out) *out = day;
    return 0;
}

// Same answer, same day to the bit, and the output untouched on a refusal.
void same(double v) {
    double a = -12345.5, b = -12345.5;
    const int ra = cchart::oledate(v, &a);
    const int rb = plain(v, &b);
    ASSERT_EQ(ra, rb) << v;
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << v << " " << a << " " << b;
    ASSERT_EQ(cchart::oledate(v, nullptr), rb) << v;
}

TEST(ChartOleDate, KnownDays) {
    const struct {
        double v;
        int answer;
        double day;
    } rows[] = {
        {18991230, 0, 0},     {18991231, 0, 1},       {19000101, 0, 2},
        {20000101, 0, 36526}, {20000229, 0, 36585},   {19000229, -1, -1},
        {21000229, -1, -1},   {20240229.9, 0, 45351}, {0, 0, 0},
        {0.7, 0, 0},          {-0.7, 0, 0},           {17530101, 0, -53688},
        {17521231, -1, -1},   {27401231, 0, 307170},  {27410101, -1, -1},
        {20001301, -1, -1},   {20000100, -1, -1},     {20000431, -1, -1},
        {-20000101, -1, -1},  {2147483648.0, -1, -1}, {-2147483648.0, -1, -1},
    };
    for (const auto& r : rows) {
        double day = -1;
        EXPECT_EQ(cchart::oledate(r.v, &day), r.answer) << r.v;
        EXPECT_EQ(day, r.day) << r.v;
        same(r.v);
    }
}

// Every whole value from before the first accepted day to after the last,
// every day 1900-2100 with fractions, and the edges of the int range.
TEST(ChartOleDate, MatchesThePlainFormEverywhere) {
    for (int v = 17000000; v <= 28000000; ++v) {
        double a = -1, b = -1;
        const int ra = cchart::oledate(v, &a);
        if (ra != plain(v, &b) || a != b) FAIL() << v;
    }
    for (int dn = ymddaynum(19000101); dn <= ymddaynum(21001231); ++dn) {
        const int ymd = daynumymd(dn);
        for (double f : {0.0, 0.25, 0.5, 0.999999})
            for (double s : {1.0, -1.0}) same(s * (ymd + f));
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {2147483647.0,  2147483647.5,  2147483647.999, 2147483648.0,
                     2147483648.5,  4294967296.0,  -2147483647.0,  -2147483647.5,
                     -2147483648.0, -2147483648.5, -2147483649.0,  1e300,
                     -1e300,        inf,           -inf,           std::numeric_limits<double>::quiet_NaN(),
                     -0.0,          1e-300,        -1e-300,        std::numeric_limits<double>::denorm_min(),
                     99999999.0,    100000000.0,   10000000.0,     9999999.0,
                     27401231.99,   17530100.99,   17530101.0})
        same(v);
    std::mt19937_64 gen(20261215);
    std::uniform_int_distribution<std::int64_t> whole(-3000000000LL, 3000000000LL);
    std::uniform_real_distribution<double> frac(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) same(static_cast<double>(whole(gen)) + frac(gen));
    std::uint64_t bits = 0;
    for (int i = 0; i < 200000; ++i) {
        bits = gen();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        same(v);
    }
}

// daymemo along a run of values: the same answer and day as oledate at
// every step, and the output untouched on a refusal.
void samerun(const std::vector<double>& run) {
    cchart::daymemo m;
    for (std::size_t k = 0; k < run.size(); ++k) {
        double a = -12345.5, b = -12345.5;
        const int ra = m.get(run[k], &a);
        ASSERT_EQ(ra, cchart::oledate(run[k], &b)) << k << " " << run[k];
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << k << " " << run[k];
    }
}

TEST(ChartOleDate, RunsOfDatesAsOneByOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Days inside a kept month and just past it, months of every length,
    // leap and common Februaries, the first and last months, refusals and
    // zero between kept days, fractions and negative values.
    const std::vector<std::vector<double>> kRuns = {
        {20000101, 20000102, 20000131, 20000132, 20000100, 20000201, 20000229, 20000230},
        {19000201, 19000228, 19000229, 19000301, 21000228, 21000229, 24000229, 24000230},
        {20240229.9, 20240201, 20240200.5, 0, 20240215, -20240215, 20240216, 0.7, -0.7},
        {17530101, 17530131, 17521231, 17530100, 27401201, 27401231, 27401232, 27410101},
        {20091231, 20091340, 20091200, 20091299, 20091131, 20091130, 20091101, 20091100},
        {20000115, nan, 20000116, inf, 20000117, -inf, 20000118, 2147483648.0, 20000119},
        {20000115, 200001.15, 2000011, 200001, 20000, 100, 1, 99, 20000120},
        {20000131, 20000101, 19991231, 19991201, 20000101, 20000131, 20000201},
    };
    for (const auto& run : kRuns) samerun(run);
    // The days of a series one after another, forward and backward, over
    // two centuries of month ends and leap days.
    std::vector<double> days;
    for (int dn = ymddaynum(19000101); dn <= ymddaynum(21001231); ++dn) days.push_back(daynumymd(dn));
    samerun(days);
    samerun(std::vector<double>(days.rbegin(), days.rend()));
    // Every whole value of a few months in order, the invalid ones between.
    std::vector<double> whole;
    for (int v = 20231125; v <= 20240310; ++v) whole.push_back(v);
    samerun(whole);
    // Random days and values near them, so that the kept month changes
    // at random.
    std::mt19937_64 gen(715);
    std::vector<double> mixed;
    for (int i = 0; i < 200000; ++i) {
        const int dn = ymddaynum(17521201) + static_cast<int>(gen() % 360000);
        const double near = daynumymd(dn) + static_cast<int>(gen() % 5) - 2;
        mixed.push_back(gen() % 4 == 0 ? near + static_cast<double>(gen() % 1000) / 1000 : near);
    }
    samerun(mixed);
}

}  // namespace
