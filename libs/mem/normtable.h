#pragma once
// The cumulative standard normal distribution on a grid of hundredths from
// -4 to 4: 801 rows, row i at x = (i - 400) / 100.
#include <array>
#include <cstdint>
#include <utility>

struct normrow_t {
    double x;        // the grid point
    double p;        // P(X <= x), 7 decimals; row 0 exactly 0, row 800 exactly 1
    std::int32_t n;  // row - 399 (0 in row 800); read by no lookup
};

// The 801 rows.
const normrow_t* normtable() noexcept;
// The row of x: 0 at or below -4, 800 at or above 4, else 400 + 100 x
// truncated toward zero; NaN gives 400.
int normindex(double x) noexcept;
// x of that row (the expression language's "stixx").
double normgrid(double x) noexcept;
// p of that row ("stixcdf").
double normcdf(double x) noexcept;
// The names the expression language uses.
double stdnormx(double x) noexcept;
double stdnormcdf(double x) noexcept;
