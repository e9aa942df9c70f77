// The point storage a removed series leaves for the next one: what is
// kept and what is freed, and that a series grown into kept runs holds
// exactly the points it was given.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "chart/model/tcchart.h"
#include "chart/model/tcruns.h"
#include "chart/model/tcseries.h"

namespace {

using Runs = tchart::KeptRuns<double>;
constexpr std::size_t kLeast = Runs::least / sizeof(double);  // values in the smallest run kept

std::vector<double> run(std::size_t capacity) {
    std::vector<double> v;
    v.reserve(capacity);
    return v;
}

TEST(KeptRuns, KeepsRunsWithinItsBoundsDroppingTheSmallestFirst) {
    Runs k;
    std::vector<double> small = run(kLeast - 1), huge = run(Runs::most / sizeof(double) + 1);
    k.give(small);
    k.give(huge);
    EXPECT_EQ(k.runs(), 0u) << "a run below the least or above the most is the allocator's";
    EXPECT_GT(small.capacity(), 0u);

    std::vector<double> first = run(kLeast), v = run(kLeast * 4);
    v.push_back(1);
    k.give(first);
    k.give(v);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(k.runs(), 2u);
    EXPECT_EQ(k.bytes(), kLeast * 5 * sizeof(double));

    // More runs than the count: the smallest go.
    for (std::size_t i = 0; i < Runs::count; ++i) {
        std::vector<double> r = run(kLeast * 2);
        k.give(r);
    }
    EXPECT_EQ(k.runs(), Runs::count);
    EXPECT_EQ(k.bytes(), (kLeast * 4 + (Runs::count - 1) * kLeast * 2) * sizeof(double));

    // More bytes than the most: the smallest go until they fit.
    std::vector<double> big = run(Runs::most / sizeof(double) - kLeast * 4);
    k.give(big);
    EXPECT_LE(k.bytes(), Runs::most);
    EXPECT_EQ(k.runs(), 2u);
}

TEST(KeptRuns, GrowsIntoTheSmallestRunThatHoldsTwiceTheCapacity) {
    Runs k;
    // A vector that has room, or needs less than the least, or finds no
    // run: it grows as a vector does.
    std::vector<double> v = run(kLeast);
    EXPECT_FALSE(k.grow(v, 1));
    std::vector<double> tiny = run(4);
    tiny.assign(4, 2.5);
    std::vector<double> r1 = run(kLeast * 2);
    k.give(r1);
    EXPECT_FALSE(k.grow(tiny, 1)) << "a small vector is not given a large run";

    struct step {
        std::size_t size, more, runs;  // the vector's size and the values to come; kept capacities
        bool taken;
        std::size_t capacity;  // the vector's capacity after
    };
    const step steps[] = {
        {kLeast / 2, kLeast / 2 + 1, kLeast * 2, true, kLeast * 2},  // full at kLeast/2: wants kLeast+1
        {kLeast, 1, kLeast * 3, true, kLeast * 3},                   // wants twice kLeast: takes 3x
        {kLeast, kLeast * 5, kLeast * 2, false, 0},                  // no run holds 6x
        {kLeast, 1, kLeast * 2 * Runs::spread + 8, false, 0},        // a run too large for it
        {kLeast * 3, kLeast * 3, kLeast * 6 * Runs::spread, true, kLeast * 6 * Runs::spread},
    };
    for (const step& s : steps) {
        Runs kept;
        std::vector<double> r = run(s.runs);
        kept.give(r);
        std::vector<double> w = run(s.size);
        for (std::size_t i = 0; i < s.size; ++i) w.push_back(static_cast<double>(i) * 0.5);
        const double* before = w.data();
        ASSERT_EQ(w.size(), w.capacity());
        EXPECT_EQ(kept.grow(w, s.more), s.taken) << s.size << " + " << s.more;
        ASSERT_EQ(w.size(), s.size);
        for (std::size_t i = 0; i < s.size; ++i) ASSERT_EQ(w[i], static_cast<double>(i) * 0.5);
        if (s.taken) {
            EXPECT_EQ(w.capacity(), s.capacity);
            // The vector's own run went back, when worth keeping.
            EXPECT_EQ(kept.runs(), s.size * sizeof(double) >= Runs::least ? 1u : 0u);
        } else {
            EXPECT_EQ(w.data(), before);
            EXPECT_EQ(kept.runs(), 1u);
        }
    }
}

// The points of a plain count, for comparing.
struct Points {
    std::vector<double> x, y, open, high, low;
    std::vector<unsigned char> null;
};

void fill(tchart::Series& s, Points& p, int n, int seed, bool candles) {
    std::vector<double> bx, by;
    std::vector<unsigned char> bn;
    for (int i = 0; i < n; ++i) {
        const double x = seed + i, y = (i * 7 + seed) % 101 - 50;
        if (candles) {
            s.asCandle().add(x, y, y + 3, y - 2, y + 1);
            p.x.push_back(x), p.y.push_back(y + 1), p.null.push_back(0);
            p.open.push_back(y), p.high.push_back(y + 3), p.low.push_back(y - 2);
        } else if (i % 3 == 0) {
            // A block at a time, some of it gaps.
            bx.push_back(x), by.push_back(y), bn.push_back(i % 9 == 0);
            if (bx.size() == 5000 || i + 3 >= n) {
                s.addXYs(bx.data(), by.data(), bn.data(), static_cast<int>(bx.size()));
                p.x.insert(p.x.end(), bx.begin(), bx.end());
                p.y.insert(p.y.end(), by.begin(), by.end());
                p.null.insert(p.null.end(), bn.begin(), bn.end());
                bx.clear(), by.clear(), bn.clear();
            }
        } else {
            s.addXY(x, y);
            p.x.push_back(x), p.y.push_back(y), p.null.push_back(0);
        }
    }
    if (!bx.empty()) {
        s.addXYs(bx.data(), by.data(), bn.data(), static_cast<int>(bx.size()));
        p.x.insert(p.x.end(), bx.begin(), bx.end());
        p.y.insert(p.y.end(), by.begin(), by.end());
        p.null.insert(p.null.end(), bn.begin(), bn.end());
    }
}

void same(const tchart::Series& s, const Points& p) {
    EXPECT_EQ(s.xValues().values(), p.x);
    EXPECT_EQ(s.yValues().values(), p.y);
    EXPECT_EQ(s.nulls(), p.null);
    EXPECT_EQ(s.openValues().values(), p.open);
    EXPECT_EQ(s.highValues().values(), p.high);
    EXPECT_EQ(s.lowValues().values(), p.low);
}

// A chart drawn again on a thread of its own: the removed series' runs
// are written into by the next ones, which hold every point as given.
TEST(KeptRuns, SeriesMadeAnewHoldTheirPointsInTheRunsLeft) {
    std::thread([] {
        tchart::Chart c;
        std::set<const void*> left;
        // A line and a candle series (seven long lists), made three times.
        for (int round = 0; round < 3; ++round) {
            std::vector<Points> want(2);
            c.removeAllSeries();
            for (int i = 0; i < 2; ++i) {
                tchart::Series& s = c.series(c.addSeries(i == 1 ? tchart::kCandle : tchart::kLine));
                fill(s, want[static_cast<std::size_t>(i)], 100000 - round * 10000 + i * 1000, round * 7 + i,
                     i == 1);
            }
            for (int i = 0; i < 2; ++i) same(c.series(i), want[static_cast<std::size_t>(i)]);
            std::set<const void*> now;
            for (int i = 0; i < 2; ++i) {
                const tchart::Series& s = c.series(i);
                for (const tchart::ValueList* l :
                     {&s.xValues(), &s.yValues(), &s.openValues(), &s.highValues(), &s.lowValues()})
                    if (!l->values().empty()) now.insert(l->values().data());
            }
            EXPECT_EQ(now.size(), 7u);
            // From the second round on, every long list lies in a run the
            // round before left.
            if (round > 0) EXPECT_EQ(now, left) << round;
            left = now;
        }
        // A series removed alone leaves its runs too.
        c.removeSeries(0);
        Points p;
        tchart::Series& s = c.series(c.addSeries(tchart::kLine));
        fill(s, p, 120000, 3, false);
        same(s, p);
    }).join();
}

}  // namespace
