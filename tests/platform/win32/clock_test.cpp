/*
 * Checks that the clock functions read through replaceable sources, using frozen times to make
 * unit conversions exact, then tests the real clocks loosely.
 */
#include "win32/clock.h"

#include <gtest/gtest.h>

namespace {
std::int64_t fake_mono() { return 5'000'123'456LL; }
std::int64_t fake_wall() { return 1'700'000'000'250'000LL; }
}  // namespace

TEST(Clock, TestSourcesReplaceTheRealClocks) {
    win32::set_monotonic_source(fake_mono);
    win32::set_wallclock_source(fake_wall);
    EXPECT_EQ(win32::monotonic_usec(), 5'000'123'456LL);
    // Whole milliseconds: 5,000,123,456 us / 1000 drops the last 456 us.
    EXPECT_EQ(win32::tickcount(), 5'000'123u);
    EXPECT_EQ(win32::unixtime(), 1'700'000'000);
    std::time_t s = 0;
    int us = 0;
    win32::wallclock(&s, &us);
    EXPECT_EQ(s, 1'700'000'000);
    EXPECT_EQ(us, 250'000);
    // Null brings the real clocks back, so the frozen times do not leak into later tests.
    win32::set_monotonic_source(nullptr);
    win32::set_wallclock_source(nullptr);
    std::int64_t a = win32::monotonic_usec();
    std::int64_t b = win32::monotonic_usec();
    EXPECT_LE(a, b);
    EXPECT_NEAR(static_cast<double>(win32::unixtime()), static_cast<double>(time(nullptr)), 2.0);
}
