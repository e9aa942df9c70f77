/*
 * Checks conversions between calendar parts, OLE dates, Unix seconds and FILETIME ticks, mostly
 * against fixed values and in both directions. The clock test swaps in fake time sources, which
 * are shared state, to make the current time predictable.
 */
#include <gtest/gtest.h>

#include "win32/clock.h"
#include "win32/wintime.h"

namespace {

TEST(OleDate, KnownDates) {
    // Days count from 1899-12-30. Before that the fraction still adds time of day, away from zero:
    // 1899-12-29 06:00 is day -1 with a quarter day, so -1.25 and not -0.75.
    struct {
        int y, m, d, h, mi, s;
        double want;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},       {1900, 1, 1, 0, 0, 0, 2.0},      {2000, 1, 1, 0, 0, 0, 36526.0},
        {1899, 12, 31, 12, 0, 0, 1.5},      {1899, 12, 29, 6, 0, 0, -1.25},  {1970, 1, 1, 0, 0, 0, 25569.0},
        {9999, 12, 31, 0, 0, 0, 2958465.0}, {100, 1, 1, 0, 0, 0, -657434.0},
    };
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(win32::oledate_from_parts(c.y, c.m, c.d, c.h, c.mi, c.s), c.want) << c.want;
        SYSTEMTIME st{};
        ASSERT_TRUE(win32::oledate_to_parts(c.want, &st)) << c.want;
        EXPECT_EQ(st.wYear, c.y);
        EXPECT_EQ(st.wMonth, c.m);
        EXPECT_EQ(st.wDay, c.d);
        EXPECT_EQ(st.wHour, c.h);
    }
    SYSTEMTIME st{};
    // The range ends with 9999-12-31 (2958465) and starts with 100-01-01 (-657434); these are one
    // day beyond each end.
    EXPECT_FALSE(win32::oledate_to_parts(2958466.0, &st));
    EXPECT_FALSE(win32::oledate_to_parts(-657435.0, &st));
    EXPECT_DOUBLE_EQ(win32::oledate_from_unix(0), 25569.0);
    // 36526.5 - 25569 is 10957.5 days, times 86400 gives 946728000 seconds.
    EXPECT_EQ(win32::unix_from_oledate(36526.5), 946728000);
}

TEST(OleDate, VariantConversionsRoundToSeconds) {
    // SYSTEMTIME puts the day of the week before the day, so this is Saturday, 1 January.
    SYSTEMTIME st{2000, 1, 6, 1, 23, 59, 59, 999};
    DATE v = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &v));  // milliseconds ignored
    EXPECT_DOUBLE_EQ(v, 36526.0 + 86399.0 / 86400.0);
    SYSTEMTIME back{};
    // 86399.6 seconds round to 86400, a whole day, so the date has to carry over as well.
    ASSERT_TRUE(VariantTimeToSystemTime(36526.0 + 86399.6 / 86400.0, &back));  // rounds into the next day
    EXPECT_EQ(back.wDay, 2);
    EXPECT_EQ(back.wHour, 0);
    EXPECT_EQ(back.wDayOfWeek, 0);  // 2000-01-02 was a Sunday
    st.wMonth = 2;
    // 30 February must be refused, not carried over into March.
    st.wDay = 30;
    EXPECT_FALSE(SystemTimeToVariantTime(&st, &v));
}

TEST(FileTime, RoundTripsAndEpoch) {
    SYSTEMTIME st{1970, 1, 4, 1, 0, 0, 0, 0};
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // FILETIME counts steps of 100 ns from 1601, so the Unix epoch is 11644473600 seconds times
    // 10000000.
    EXPECT_EQ(ticks, 116444736000000000ULL);
    EXPECT_EQ(win32::unix_from_filetime(ft), 0);
    SYSTEMTIME in{2024, 2, 4, 29, 13, 14, 15, 678};
    SYSTEMTIME out{};
    ASSERT_TRUE(SystemTimeToFileTime(&in, &ft));
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &out));
    EXPECT_EQ(out.wYear, 2024);
    EXPECT_EQ(out.wDay, 29);
    EXPECT_EQ(out.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(out.wMilliseconds, 678);
    // The year before the first one that FILETIME can hold.
    SYSTEMTIME bad{1600, 12, 0, 31, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

// In microseconds: 2^32 + 5 milliseconds, of which a 32-bit tick count keeps 5.
std::int64_t time_fake_mono() { return (0x100000000LL + 5) * 1000; }
std::int64_t time_fake_wall() { return 946728000LL * 1000000 + 250000; }  // 2000-01-01 12:00:00.25 UTC

TEST(Clock, TickCountWrapsAndLocalTimeUsesTheClock) {
    win32::set_monotonic_source(time_fake_mono);
    win32::set_wallclock_source(time_fake_wall);
    EXPECT_EQ(GetTickCount(), 5u);  // 32 bits
    SYSTEMTIME st{};
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wHour, 12);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
    // The sources outlive this test, so the fakes are taken out before other tests read the time.
    win32::set_monotonic_source(nullptr);
    win32::set_wallclock_source(nullptr);
}

}  // namespace
