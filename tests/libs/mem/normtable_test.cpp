// The standard normal table against the C library's erfc.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mem/normtable.h"

namespace {

TEST(NormTable, EveryRowAgainstErfc) {
    const normrow_t* t = normtable();
    // Row i stands for x = (i - 400) / 100. The two end rows are left out because they are set to
    // exactly 0 and 1, while the true value at -4 is about 0.00003, far outside the tolerance.
    for (int i = 1; i < 800; ++i) {
        const double x = (i - 400) / 100.0;
        EXPECT_DOUBLE_EQ(t[i].x, x);
        EXPECT_NEAR(t[i].p, 0.5 * std::erfc(-x / std::sqrt(2.0)), 1.000001e-7) << i;
        EXPECT_EQ(t[i].n, i - 399);
    }
    EXPECT_EQ(t[0].p, 0.0);
    EXPECT_EQ(t[800].p, 1.0);
    EXPECT_EQ(t[800].n, 0);
    struct Row {
        int i;
        double p;
    } rows[] = {{1, 0.0000330},   {100, 0.0013499}, {300, 0.1586553}, {400, 0.5},
                {500, 0.8413448}, {596, 0.9750021}, {700, 0.9986501}, {799, 0.9999670}};
    for (const Row& r : rows) EXPECT_EQ(t[r.i].p, r.p) << r.i;
}

// The hundredths are cut, not rounded: -2.345 gives -234 and row 400 - 234 = 166. Values beyond 4
// on either side go to the end rows, and a NaN goes to the middle row.
TEST(NormTable, LookupsTruncateTowardZero) {
    struct Case {
        double x;
        int row;
    } cases[] = {{0, 400},     {0.999, 499},  {-0.015, 399}, {-3.005, 100},
                 {2.345, 634}, {-2.345, 166}, {7, 800},      {-7, 0},
                 {4, 800},     {-4, 0},       {1.969, 596},  {std::numeric_limits<double>::quiet_NaN(), 400}};
    for (const Case& c : cases) EXPECT_EQ(normindex(c.x), c.row) << c.x;
    EXPECT_DOUBLE_EQ(normgrid(2.345), 2.34);
    EXPECT_DOUBLE_EQ(normgrid(-2.345), -2.34);
    EXPECT_EQ(normcdf(1.96), 0.9750021);
    EXPECT_EQ(normcdf(1.969), normcdf(1.96));
    EXPECT_EQ(stdnormcdf(-9), 0.0);
    EXPECT_EQ(stdnormx(9), 4.0);
}

}  // namespace
