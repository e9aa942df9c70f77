// The timer service: slots, re-arming, kills, the end of the service and
// callbacks that re-arm themselves.
#include <gtest/gtest.h>

#include <vector>

#include "support/testkit.h"
#include "link/ui/ctimers.h"

namespace {

struct ticks {
    std::vector<int> ids;
    std::vector<int> counts;
    std::vector<std::int64_t> prevs;
    static int cb(void* data, int userid, int count, std::int64_t prev) {
        auto* t = static_cast<ticks*>(data);
        t->ids.push_back(userid);
        t->counts.push_back(count);
        t->prevs.push_back(prev);
        return 0;
    }
};

TEST(Timers, TenSlotsThenNoMore) {
    ctimers t;
    ticks seen;
    for (int id = 100; id < 110; ++id) EXPECT_EQ(t.arm(nullptr, id, 1000, ticks::cb, &seen, 2), 0) << id;
    EXPECT_EQ(t.arm(nullptr, 999, 1000, ticks::cb, &seen, 2), -1);
    EXPECT_EQ(t.last(), 9);
    EXPECT_EQ(t.find(999), -1);
    for (int i = 0; i < ctimers::kslots; ++i) {
        EXPECT_EQ(t.at(i).userid, 100 + i);
        EXPECT_EQ(t.at(i).stopped, 0);
    }
    // A known id still re-arms when the table is full.
    EXPECT_EQ(t.arm(nullptr, 105, 500, ticks::cb, &seen, 2), 0);
    EXPECT_EQ(t.at(5).period, 500u);
    t.stopall();
}

TEST(Timers, RearmingKeepsTheCountAndStopsTheOldTimer) {
    ctimers t;
    ticks seen;
    ASSERT_EQ(t.arm(nullptr, 22222, 60000, ticks::cb, &seen, 2), 0);
    const UINT_PTR first = t.at(0).sysid;
    ASSERT_TRUE(mxtest::fire_timer(nullptr, first));
    ASSERT_TRUE(mxtest::fire_timer(nullptr, first));
    EXPECT_EQ(seen.counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen.prevs.front(), 0);
    EXPECT_GT(seen.prevs.back(), 0);
    ASSERT_EQ(t.arm(nullptr, 22222, 30000, ticks::cb, &seen, 2), 0);
    EXPECT_EQ(t.last(), 0);
    EXPECT_FALSE(mxtest::fire_timer(nullptr, first));
    ASSERT_TRUE(mxtest::fire_timer(nullptr, t.at(0).sysid));
    EXPECT_EQ(seen.counts.back(), 3);
    // Kind 1 only fills the slot.
    ASSERT_EQ(t.arm(nullptr, 7, 1000, ticks::cb, &seen, 1), 0);
    EXPECT_EQ(t.at(1).sysid, 0u);
    t.stopall();
}

TEST(Timers, KillTwiceOrUnknown) {
    ctimers t;
    ticks seen;
    ASSERT_EQ(t.arm(nullptr, 1, 60000, ticks::cb, &seen, 2), 0);
    EXPECT_GT(t.kill(1), 0);
    EXPECT_EQ(t.kill(1), -1);
    EXPECT_EQ(t.kill(42), -1);
    t.stopall();
}

// stopall stops the thread timer of kind 2 as well: no system timer is left
// ticking, no callback runs, and nothing can be armed any more.
TEST(Timers, StopallEndsEverySlot) {
    ctimers t;
    ticks seen;
    ASSERT_EQ(t.arm(nullptr, 22222, 60000, ticks::cb, &seen, 2), 0);
    ASSERT_EQ(t.arm(nullptr, 33333, 60000, ticks::cb, &seen, 2), 0);
    const UINT_PTR a = t.at(0).sysid, b = t.at(1).sysid;
    EXPECT_EQ(t.stopall(), 0);
    EXPECT_FALSE(mxtest::fire_timer(nullptr, a));
    EXPECT_FALSE(mxtest::fire_timer(nullptr, b));
    t.tick(a);
    ctimers::timerproc(nullptr, 0, b, 0);
    EXPECT_TRUE(seen.ids.empty());
    EXPECT_EQ(t.at(0).stopped, 1);
    EXPECT_EQ(t.at(1).stopped, 1);
    EXPECT_EQ(t.arm(nullptr, 22222, 1000, ticks::cb, &seen, 2), -1);
    EXPECT_EQ(t.arm(nullptr, 44444, 1000, ticks::cb, &seen, 2), -1);
}

// A callback that kills and re-arms its own id, as the notifier launcher
// does, keeps ticking on real timers.
struct selfrearm {
    ctimers* t;
    int n = 0;
    static int cb(void* data, int userid, int, std::int64_t) {
        auto* s = static_cast<selfrearm*>(data);
        ++s->n;
        s->t->kill(userid);
        s->t->arm(nullptr, userid, 10, selfrearm::cb, s, 2);
        return 0;
    }
};

TEST(Timers, CallbackRearmingItselfKeepsTicking) {
    ctimers t;
    selfrearm s{&t};
    ASSERT_EQ(t.arm(nullptr, 22222, 10, selfrearm::cb, &s, 2), 0);
    EXPECT_TRUE(mxtest::run_until([&] { return s.n >= 3; }, 3000));
    EXPECT_EQ(t.at(0).count, s.n);
    t.stopall();
    const int after = s.n;
    mxtest::run_until([] { return false; }, 60);
    EXPECT_EQ(s.n, after);
}

}  // namespace
