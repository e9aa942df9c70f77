// The wrapping integer arithmetic against wide arithmetic reduced modulo
// 2^32 (or 2^64 through __int128), and against the C library's division
// (std::lldiv) wherever the quotient does not overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "values/wrapint.h"

namespace {

constexpr std::int32_t kEdges32[] = {0,
                                     1,
                                     -1,
                                     2,
                                     -2,
                                     7,
                                     -7,
                                     46341,
                                     65536,
                                     -65536,
                                     100,
                                     10000,
                                     INT32_MAX,
                                     INT32_MIN,
                                     INT32_MAX - 1,
                                     INT32_MIN + 1};
constexpr std::int64_t kEdges64[] = {
    0, 1, -1, 3, -3, 1LL << 32, 1LL << 62, INT64_MAX, INT64_MIN, INT64_MIN + 1, -(1LL << 33)};

// The low 32 bits of a wide result, as two's complement.
std::int32_t low32(std::int64_t v) {
    const std::int64_t m = ((v % 4294967296LL) + 4294967296LL) % 4294967296LL;
    return m >= 2147483648LL ? static_cast<std::int32_t>(m - 4294967296LL) : static_cast<std::int32_t>(m);
}
std::int64_t low64(__int128 v) {
    const __int128 mod = static_cast<__int128>(1) << 64;
    const __int128 m = ((v % mod) + mod) % mod;
    return m >= (static_cast<__int128>(1) << 63) ? static_cast<std::int64_t>(m - mod)
                                                 : static_cast<std::int64_t>(m);
}

TEST(WrapInt, SumsDifferencesProductsAndNegations32) {
    for (const std::int32_t a : kEdges32) {
        EXPECT_EQ(ckv::wneg(a), low32(-std::int64_t{a})) << a;
        for (const std::int32_t b : kEdges32) {
            const std::int64_t x = a, y = b;
            EXPECT_EQ(ckv::wadd(a, b), low32(x + y)) << a << " + " << b;
            EXPECT_EQ(ckv::wsub(a, b), low32(x - y)) << a << " - " << b;
            EXPECT_EQ(ckv::wmul(a, b), low32(x * y)) << a << " * " << b;
        }
    }
}

TEST(WrapInt, SumsDifferencesProductsAndNegations64) {
    for (const std::int64_t a : kEdges64) {
        EXPECT_EQ(ckv::wneg64(a), low64(-static_cast<__int128>(a))) << a;
        for (const std::int64_t b : kEdges64) {
            const __int128 x = a, y = b;
            EXPECT_EQ(ckv::wadd64(a, b), low64(x + y)) << a << " + " << b;
            EXPECT_EQ(ckv::wsub64(a, b), low64(x - y)) << a << " - " << b;
            EXPECT_EQ(ckv::wmul64(a, b), low64(x * y)) << a << " * " << b;
        }
    }
}

// Quotient toward zero and remainder with the sign of the dividend, as
// lldiv gives them; the one overflowing quotient wraps to itself with
// remainder 0.
TEST(WrapInt, DivisionAndRemainder) {
    for (const std::int32_t a : kEdges32)
        for (const std::int32_t b : kEdges32) {
            if (b == 0) continue;
            const std::lldiv_t d = std::lldiv(a, b);
            EXPECT_EQ(ckv::wdiv(a, b), low32(d.quot)) << a << " / " << b;
            EXPECT_EQ(ckv::wrem(a, b), low32(d.rem)) << a << " % " << b;
        }
    for (const std::int64_t a : kEdges64)
        for (const std::int64_t b : kEdges64) {
            if (b == 0) continue;
            if (a == INT64_MIN && b == -1) {
                EXPECT_EQ(ckv::wdiv(a, b), INT64_MIN);
                EXPECT_EQ(ckv::wrem(a, b), 0);
                continue;
            }
            const std::lldiv_t d = std::lldiv(a, b);
            EXPECT_EQ(ckv::wdiv(a, b), d.quot) << a << " / " << b;
            EXPECT_EQ(ckv::wrem(a, b), d.rem) << a << " % " << b;
        }
}

// Any count: only |n| modulo 32 counts; towards the high bits a product
// with 2^c reduced modulo 2^32, towards the low bits the floor of a / 2^c.
TEST(WrapInt, ShiftsTakeAnyCount) {
    const std::int64_t counts[] = {0,  1,   5,   31,  32,        33,        63,        64,           -1,
                                   -5, -31, -32, -33, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN + 1};
    for (const std::int32_t a : kEdges32)
        for (const std::int64_t n : counts) {
            const std::uint64_t u = static_cast<std::uint64_t>(n);
            const int c = static_cast<int>((n < 0 ? 0ull - u : u) % 32);
            const std::int32_t want = n >= 0 ? low32(std::int64_t{a} * (std::int64_t{1} << c))
                                             : static_cast<std::int32_t>(std::floor(std::ldexp(a, -c)));
            EXPECT_EQ(ckv::wshift(a, n), want) << a << " shifted by " << n;
        }
}

}  // namespace
