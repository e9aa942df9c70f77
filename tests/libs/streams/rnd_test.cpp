#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "streams/rnd.h"
#include "win32/clock.h"

namespace {

std::int64_t fixedclock() { return 1700000000LL * 1000000; }

class Rnd : public ::testing::Test {
protected:
    void SetUp() override {
        win32::set_wallclock_source(fixedclock);
        grnd_reset();
    }
    void TearDown() override {
        win32::set_wallclock_source(nullptr);
        grnd_reset();
    }
};

TEST_F(Rnd, SequenceMatchesTheGenerator) {
    int s = 0;
    EXPECT_EQ(rndseed(&s, 1), 1);
    EXPECT_EQ(rndnext(&s), 40692);
    EXPECT_EQ(rndnext(&s), 1655838864);
    EXPECT_EQ(rndnext(&s), 2103410263);
    // The same as s = 40692 * s mod 2147483399 in 64-bit arithmetic, for a
    // million draws from a few seeds.
    for (int seed : {1, 12345, 2147483398}) {
        rndseed(&s, seed);
        std::int64_t ref = seed;
        for (int i = 0; i < 1000000; ++i) {
            ref = 40692 * ref % 2147483399;
            ASSERT_EQ(rndnext(&s), ref) << seed << " draw " << i;
        }
    }
    EXPECT_EQ(rndmax(), 2147483400);
}

TEST_F(Rnd, TimeSeeding) {
    int s = 0;
    EXPECT_EQ(rndseed(&s, 0), 1700000000);
    EXPECT_EQ(rndseed(&s, -4), 1700000000);
    EXPECT_EQ(abtime(), 1700000000);
    s = -3;  // unseeded: seeded from the time before the draw
    EXPECT_EQ(rndnext(&s), static_cast<int>(40692LL * 1700000000 % 2147483399));
    EXPECT_EQ(grndstate(), 0);
    EXPECT_EQ(grndnext(), static_cast<int>(40692LL * 1700000000 % 2147483399));
    EXPECT_EQ(rndnext(nullptr), static_cast<int>(40692LL * 1700000000 % 2147483399));
}

TEST_F(Rnd, RangesAndDigits) {
    int s = 0;
    rndseed(&s, 777);
    EXPECT_EQ(rndbetween(&s, 5, 5), 5);
    EXPECT_EQ(s, 777);  // no draw
    // With n of 0 or less there is nothing to draw from: low, no draw.
    EXPECT_EQ(rndrange(&s, 42, 0), 42);
    EXPECT_EQ(rndrange(&s, 42, -5), 42);
    EXPECT_EQ(rndbelow(&s, 0), 0);
    EXPECT_EQ(grndrange(9, 0), 9);
    EXPECT_EQ(s, 777);
    struct Case {
        int a, b, lo, hi;  // digits a..b give values in [lo, hi]
    } digits[] = {{1, 1, 0, 9}, {3, 3, 100, 999}, {0, 0, 0, 1}, {12, 12, 100000000, 1000000000}};
    for (const auto& c : digits) {
        for (int i = 0; i < 2000; ++i) {
            int v = rnddigits(&s, c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rndbetween(&s, 9, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A draw of d gives low + d mod n.
    rndseed(&s, 1);
    EXPECT_EQ(rndrange(&s, 10, 1000), 10 + 40692 % 1000);
    // Wider than 2147483400: two draws combined in 32-bit arithmetic.
    rndseed(&s, 1);
    std::uint32_t d1 = 40692, d2 = 1655838864;
    std::uint32_t want = (d1 * 2147483400u + d2) % 2147483600u;
    EXPECT_EQ(rndrange(&s, 0, 2147483600), static_cast<int>(want));
}

TEST_F(Rnd, Pick) {
    int s = 0;
    rndseed(&s, 99);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(rndpick(&s, 0, 7, 8, 9, 0));
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));
    EXPECT_EQ(rndpick(&s, -1, -1), -1);
    rndseed(&s, 1);
    EXPECT_EQ(rndpick(&s, 0, 10, 20, 30, 40, 0), (40692 % 4 + 1) * 10);
}

TEST_F(Rnd, SharedForms) {
    grndseed(1);
    EXPECT_EQ(grndnext(), 40692);
    EXPECT_EQ(grndbit(), 1655838864 & 1);
    EXPECT_EQ(grndstate(), 1655838864);
    EXPECT_EQ(grndbelow(1), 0);
    EXPECT_EQ(grndbetween(4, 4), 4);
    int d = grnddigits(2, 2);
    EXPECT_GE(d, 10);
    EXPECT_LE(d, 99);
}

}  // namespace
