// The chart's date conversion (a yyyymmdd value to an OLE day) against the
// plain form it replaced: trunc, ymdvalid, then the day-number difference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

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
        {18991230, 0, 0},      {18991231, 0, 1},         {19000101, 0, 2},        {20000101, 0, 36526},
        {20000229, 0, 36585},  {19000229, -1, -1},       {21000229, -1, -1},      {20240229.9, 0, 45351},
        {0, 0, 0},             {0.7, 0, 0},              {-0.7, 0, 0},            {17530101, 0, -53688},
        {17521231, -1, -1},    {27401231, 0, 307170},    {27410101, -1, -1},      {20001301, -1, -1},
        {20000100, -1, -1},    {20000431, -1, -1},       {-20000101, -1, -1},     {2147483648.0, -1, -1},
        {-2147483648.0, -1, -1},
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
    for (double v : {2147483647.0, 2147483647.5, 2147483647.999, 2147483648.0, 2147483648.5, 4294967296.0,
                     -2147483647.0, -2147483647.5, -2147483648.0, -2147483648.5, -2147483649.0, 1e300, -1e300,
                     inf, -inf, std::numeric_limits<double>::quiet_NaN(), -0.0, 1e-300, -1e-300,
                     std::numeric_limits<double>::denorm_min(), 99999999.0, 100000000.0, 10000000.0, 9999999.0,
                     27401231.99, 17530100.99, 17530101.0})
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

}  // namespace
