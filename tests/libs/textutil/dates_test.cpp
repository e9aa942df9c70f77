/*
 * Checks the calendar library in its several date forms: packed numbers such as 20040131, day
 * numbers starting at 1753-01-01, months counted from year 0, and fractional days. Conversions are
 * run over whole ranges against std::chrono or a slower general form, while stepping, carrying and
 * change texts are pinned by tables. Tests that need the current time use a fixture with an
 * injected clock and time zone, so their results do not depend on the machine.
 */
#include "textutil/dates.h"

#include "win32/clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "envvar.h"
#include "wallclock.h"

namespace {

namespace chr = std::chrono;

// A fixed "now": 2012-06-15 10:20:30.456789 UTC, in zone UTC or a zone with
// daylight saving.
std::int64_t fixed_now() { return 1339755630LL * 1000000 + 456789; }

// GoogleTest builds a new fixture for each test, so every test starts in UTC at the fixed time,
// whatever zone the one before it chose.
class DatesClock : public ::testing::Test {
protected:
    void zone(const char* tz) const { tz_.set(tz); }
    mxtest::TimeZone tz_{"UTC"};
    mxtest::WallClock clock_{fixed_now};
};

// Every day of the range against the C++ civil calendar: day number both
// ways, validity, weekday and day of year.
TEST(Dates, EveryDayAgreesWithStdChrono) {
    // The base is the day before the range starts, which makes 1753-01-01 day number 1. The last
    // number in the loop, 360859, is 2740-12-31.
    const chr::sys_days base = chr::sys_days{chr::year{1753} / 1 / 1} - chr::days{1};
    for (int dn = 1; dn <= 360859; ++dn) {
        const chr::year_month_day ymd{base + chr::days{dn}};
        const int y = int(ymd.year()), m = unsigned(ymd.month()), d = unsigned(ymd.day());
        // Packs the date into decimal digits: 2004, 1, 31 becomes 20040131.
        const int v = y * 10000 + m * 100 + d;
        ASSERT_EQ(daynumymd(dn), v) << dn;
        ASSERT_EQ(ymddaynum(v), dn) << v;
        ASSERT_EQ(ymdvalid(v), 1) << v;
        ASSERT_EQ(weekday3(y, m, d), int(chr::weekday{base + chr::days{dn}}.c_encoding())) << v;
        // Day of year counts from 1, hence the added one.
        const int doy = (chr::sys_days{ymd} - chr::sys_days{ymd.year() / 1 / 1}).count() + 1;
        ASSERT_EQ(ymddoy(v), doy) << v;
    }
}

// The inline conversions against the general forms over the whole range
// where they take their own path (years 1000-9999, any month 0-99 carried
// into the year, any day 0-99), and at its borders.
TEST(Dates, InlineDayNumbersMatchGeneralForms) {
    for (int dn = -5; dn <= 3000005; ++dn) ASSERT_EQ(daynumymd(dn), tu::cal::daynumymd_any(dn)) << dn;
    for (int y = 999; y <= 10000; ++y)
        for (int m = 0; m <= 13; ++m)
            for (int d : {0, 1, 2, 27, 28, 29, 30, 31, 32, 99}) {
                // Month and day have two digits each, so even month 13 or day 99 does not spill
                // into the next field.
                const int v = y * 10000 + m * 100 + d;
                ASSERT_EQ(ymddaynum(v), tu::cal::ymddaynum_any(v)) << v;
            }
    // Months past 13 carry whole years (eight at most), leap years among them.
    for (int y = 999; y <= 10000; ++y)
        for (int m = 14; m <= 99; ++m)
            for (int d : {0, 1, 29, 99}) {
                const int v = y * 10000 + m * 100 + d;
                ASSERT_EQ(ymddaynum(v), tu::cal::ymddaynum_any(v)) << v;
            }
    // These sit on the borders of the packed form: 9999999 is the last value with year 999,
    // 10000000 the first with year 1000, and 100000000 the first with year 10000.
    for (int v : {9999999, 10000000, 99999999, 100000000, -17530101, 2147483647})
        EXPECT_EQ(ymddaynum(v), tu::cal::ymddaynum_any(v)) << v;
}

TEST(Dates, ValidityAgreesWithStdChronoOnDayAndMonthEdges) {
    for (int y : {1752, 1753, 1800, 1900, 2000, 2004, 2100, 2740, 2741})
        for (int m = 0; m <= 13; ++m)
            for (int d = -1; d <= 32; ++d) {
                // A chrono day is built from an unsigned number, so -1 is replaced by 99, which is
                // just as invalid.
                const bool ok = chr::year_month_day{chr::year{y}, chr::month(unsigned(m)),
                                                    chr::day(unsigned(d < 0 ? 99 : d))}
                                    .ok() &&
                                y >= 1753 && y <= 2740;
                ASSERT_EQ(ymdvalid3(y, m, d), ok ? 1 : 0) << y << "-" << m << "-" << d;
            }
}

// Reference values from Python's datetime (day number = toordinal() - 639905,
// weekday = isoweekday() % 7, tm_yday); weeks by the Sunday-week rule, which
// gives 53 for 2004-12-31 where strftime's %U says 52.
TEST(Dates, FixedPointsOfTheCalendar) {
    struct Case {
        int ymd, dn, wday, week, doy;
    };
    // Week 1 holds January 1 and a new week begins each Sunday, so 2005-01-01, a Saturday, is week
    // 1 and the next day is week 2. For 2004-12-31, with January 1 a Thursday (4): (365 + 4) / 7 +
    // 1 = 53.
    const Case cases[] = {
        {17530101, 1, 1, 1, 1},     {17530107, 7, 0, 2, 7},         {19700101, 79258, 4, 1, 1},
        {20000101, 90215, 6, 1, 1}, {20041231, 92041, 5, 53, 366},  {20050101, 92042, 6, 1, 1},
        {20050102, 92043, 0, 2, 2}, {27401231, 360859, 2, 53, 366}, {20240229, 99040, 4, 9, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ymddaynum(c.ymd), c.dn) << c.ymd;
        EXPECT_EQ(daynumymd(c.dn), c.ymd) << c.ymd;
        EXPECT_EQ(ymdweekday(c.ymd), c.wday) << c.ymd;
        EXPECT_EQ(ymdweek(c.ymd), c.week) << c.ymd;
        EXPECT_EQ(ymddoy(c.ymd), c.doy) << c.ymd;
        EXPECT_EQ(daynumdoy(c.dn), c.doy) << c.ymd;
        int w = 0, wd = 0;
        ymdweekwd(&w, &wd, c.ymd);
        EXPECT_EQ(w, c.week);
        EXPECT_EQ(ydweek(c.doy, c.ymd / 10000), c.week) << c.ymd;
        EXPECT_EQ(ydweekday(c.doy, c.ymd / 10000), c.wday) << c.ymd;
    }
    EXPECT_EQ(ymdvalid(17521231), 0);
    EXPECT_EQ(ymdvalid(27410101), 0);
    EXPECT_EQ(ymdvalid(19000229), 0);
    EXPECT_EQ(ymdvalid(20000229), 1);
    // The day itself is counted, so the first of February 2004 has 29 days left and December 31
    // has one.
    EXPECT_EQ(monthleft(2004, 2, 1), 29);
    EXPECT_EQ(yearleft(2004, 12, 31), 1);
    EXPECT_EQ(yearleft(2004, 1, 1), 366);
}

// Out-of-range input gives some value without reading outside a table,
// overflowing or looping (checked by the sanitizers).
TEST(Dates, OutOfRangeInputIsHarmless) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    const int bad[] = {0, -1, -360859, 2147483647, -2147483647 - 1, 999999999};
    for (int v : bad) {
        (void)daynumymd(v);
        (void)ymddaynum(v);
        (void)ymdweek(v);
        (void)ymdadd(v, v, v, v, nullptr);
        (void)ymdnext(v);
        (void)daynumadd(v, 1, 1, 1, nullptr);
        (void)monthdays(v, v);
        (void)ydmonth(v, v);
        // Source and target are the same array here, so dtcarry also has to work in place.
        int f[8] = {v, v, v, v, v, v, v, v};
        (void)dtcarry(f, f, "cDJ");
    }
    EXPECT_EQ(monthdays(2004, 13), 0);
}

TEST(Dates, AddStepsAddDaysFirstAndClampMonths) {
    struct Case {
        int ymd, years, months, days;
        const char* steps;
        int want;
    };
    // The default order adds days before months: January 30 plus one day and one month goes
    // through January 31 to February 31, which is cut to the 29th. Months first would have ended
    // on March 1. With "M" alone nothing is cut and 20040231 comes back; "C" does the cutting, and
    // unknown letters change nothing.
    const Case cases[] = {
        {20040131, 0, 1, 0, nullptr, 20040229},    {20040131, 0, -1, 0, nullptr, 20031231},
        {20040131, 0, 12, 0, nullptr, 20050131},   {20040229, 1, 0, 0, nullptr, 20050228},
        {20040130, 0, 1, 1, nullptr, 20040229},    {20041231, 0, 0, 1, "", 20050101},
        {20040115, 0, 13, 0, "DCMCYCJ", 20050215}, {20040131, 0, 1, 0, "M", 20040231},
        {20040131, 1, 1, 1, "xyz", 20040131},      {20040331, 0, -1, 0, "MC", 20040229},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ymdadd(c.ymd, c.years, c.months, c.days, c.steps), c.want)
            << c.ymd << " " << (c.steps ? c.steps : "null");
    int y, m, d;
    // The last letter selects the return value: J gives the day number, j the packed date, and
    // without either the result is 0.
    EXPECT_EQ(ymdadd3(&y, &m, &d, 2004, 1, 31, 0, 1, 0, "MCJ"), ymddaynum(20040229));
    EXPECT_EQ(ymdadd3(&y, &m, &d, 2004, 1, 31, 0, 1, 0, "MCj"), 20040229);
    EXPECT_EQ(ymdadd3(&y, &m, &d, 2004, 1, 31, 0, 1, 0, "MC"), 0);
    // The rolling variant: the day is counted from the first of the month.
    ymdadd3m(&y, &m, &d, 2004, 1, 31, 0, 1, 1, "MD");
    // January 31 plus a month and a day becomes day 32 counted from February 1. February 2004 has
    // 29 days, so 32 - 29 = 3 and the date is March 3.
    EXPECT_EQ(ymdmake(y, m, d), 20040303);
    ymdadd3m(&y, &m, &d, 2004, 14, 10, 0, 0, 1, "D");
    EXPECT_EQ(ymdmake(y, m, d), 20050211);
    EXPECT_EQ(daynumadd(ymddaynum(20040131), 0, 1, 0), ymddaynum(20040229));
    EXPECT_EQ(ymdstep(&y, &m, &d, 2004, 2, 29, 1, 0, 0), ymddaynum(20050228));
}

TEST(Dates, CenturyWidening) {
    struct Case {
        int value, ref, want;
    };
    // Two-digit years fall between year 50 of one century and year 49 of the next, and the
    // reference picks the pair. With 2012, 49 gives 2049 and 50 gives 1950; with 2075, 10 gives
    // 2110. Values from 100 to 199 count from 1900, so 105 is 2005, and 1050101 is widened the
    // same way. 200, 999, negative numbers and full dates come back unchanged.
    const Case cases[] = {
        {0, 2049, 2000},
        {0, 2050, 2100},
        {5, 2012, 2005},
        {49, 2012, 2049},
        {50, 2012, 1950},
        {10, 2075, 2110},
        {60, 2075, 2060},
        {991231, 2010, 19991231},
        {101231, 2010, 20101231},
        {105, 2010, 2005},
        {199, 2010, 2099},
        {200, 2010, 200},
        {999, 2010, 999},
        {1999, 2010, 1999},
        {-5, 2010, -5},
        {1050101, 2010, 20050101},
        {100000000, 2010, 100000000},
        {12345678, 2010, 12345678},
    };
    for (const Case& c : cases) EXPECT_EQ(ymdcentury(c.value, c.ref), c.want) << c.value;
    EXPECT_EQ(ymdwiden(50101, 2010), 20050101);
}

TEST_F(DatesClock, CenturyReferenceOfHundredOrLessIsTheCurrentYear) {
    EXPECT_EQ(ymdcentury(60, 0), 1960);  // now is 2012
    EXPECT_EQ(ymdcentury(30, 100), 2030);
}

// nowyear reads the year off the UTC day away from the turn of the year:
// around it, and in zones far from UTC, it must still give localtime's year.
std::int64_t g_now_usec = 0;
// The clock source is a function without arguments, so the time it reports is held in a global
// that the loop below sets.
std::int64_t test_now() { return g_now_usec; }

TEST_F(DatesClock, CurrentYearMatchesLocalTimeAroundTheTurnOfTheYear) {
    // Takes the place of the fixture's fixed clock, since this test has to move the time.
    win32::set_wallclock_source(test_now);
    const std::int64_t turns[] = {1325376000LL /* 2012-01-01 UTC */, 946684800LL /* 2000 */,
                                  4102444800LL /* 2100 */, 0LL /* 1970 */};
    // The zones reach from 14 hours ahead of UTC to 12 behind. In names such as XXX-14 and
    // Etc/GMT+12 the sign is reversed: minus means east of Greenwich.
    for (const char* tz :
         {"UTC", "Pacific/Kiritimati", "Etc/GMT+12", "America/New_York", "Asia/Tokyo", "XXX-14", "YYY+12"}) {
        setenv("TZ", tz, 1);
        // localtime_r is not required to reread TZ by itself, so tzset must follow each change.
        tzset();
        for (std::int64_t turn : turns)
            for (std::int64_t h = -100; h <= 100; h += 1) {
                // A hundred hours on each side is well beyond the largest zone offset, so both the
                // turn itself and the days where a shortcut could apply are covered.
                const std::int64_t t = turn + h * 3600;
                g_now_usec = t * 1000000;
                struct tm lt {};
                const time_t tt = static_cast<time_t>(t);
                localtime_r(&tt, &lt);
                ASSERT_EQ(nowyear(), lt.tm_year + 1900) << tz << " " << t;
            }
    }
}

TEST(Dates, ChangeTextsSetFieldsWithoutNormalising) {
    struct Case {
        const char* text;
        int f[6];
        int stop;
    };
    const int base[6] = {2004, 10, 15, 12, 30, 45};
    // Each change is an amount, an operator and a unit letter. Results are left as they fall, so
    // month 10 plus 5 stays 15. An amount carries on to the next operator: "3+D-h" adds 3 days and
    // takes off 3 hours. The last column is the offset where reading stopped; in "7=s abc" the
    // blank is passed, which gives 4.
    const Case cases[] = {
        {"5+M", {2004, 15, 15, 12, 30, 45}, 3},
        {" 1+D 2+h", {2004, 10, 16, 14, 30, 45}, 8},
        {"3+D-h", {2004, 10, 18, 9, 30, 45}, 5},  // the amount persists
        {"2000=Y 1=M", {2000, 1, 15, 12, 30, 45}, 10},
        {"1+Mx", {2004, 10, 15, 12, 30, 45}, 1},  // a unit followed by a letter stops
        {"1+Q", {2004, 10, 15, 12, 30, 45}, 1},
        {"", {2004, 10, 15, 12, 30, 45}, 0},
        {"7=s abc", {2004, 10, 15, 12, 30, 7}, 4},
    };
    for (const Case& c : cases) {
        int out[6];
        const char* end = nullptr;
        EXPECT_EQ(dtchange(out, base, c.text, &end), 0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], c.f[i]) << c.text << " field " << i;
        EXPECT_EQ(end - c.text, c.stop) << c.text;
    }
    // Unlike dtchange, this form normalises: month 15 of 2004 becomes March 2005.
    EXPECT_EQ(ymchange(200410, "5+M"), 200503);
    int v = 0;
    EXPECT_EQ(ymdchange(&v, 20040131, "1+D", nullptr), 0);
    EXPECT_EQ(v, 20040201);
    EXPECT_EQ(mnchange(&v, mnmake(2004, 12), "1+M", nullptr), 0);
    EXPECT_EQ(v, mnmake(2005, 1));
    // Day 1 minus one is 0, below the first day number, so the call reports -1.
    EXPECT_EQ(daynumchange(&v, 1, "1-D", nullptr), -1);
}

TEST(Dates, CarryStepsBorrowAndStopAtUnknownLetters) {
    int f[8];
    const int a[8] = {2004, 1, 31, 23, 59, 60, 0, 0};
    // The 60th second carries all the way up: minute 60, hour 24, then day 32, which D turns into
    // February 1. J makes the call return the day number.
    EXPECT_EQ(dtcarry(f, a, "cDJ"), ymddaynum(20040201));
    EXPECT_EQ(ymdmake(f[0], f[1], f[2]), 20040201);
    EXPECT_EQ(ymdmake(f[3], f[4], f[5]), 0);
    EXPECT_EQ(dtcarry(f, a, nullptr), ymddaynum(20040131));  // "cCJ" clamps the day
    const int b[8] = {2004, 3, 1, 0, 0, -1, 0, 0};
    dtcarry(f, b, "smhD");
    // One second is borrowed: second -1 becomes 59, minute and hour follow to 59 and 23, and day 0
    // of March is February 29.
    EXPECT_EQ(ymdmake(f[0], f[1], f[2]), 20040229);
    EXPECT_EQ(ymdmake(f[3], f[4], f[5]), 235959);
    const int c[8] = {2004, 13, 1, 0, 61, 61, 1500, 2500};
    // The walk goes from small units to large: 2500 microseconds leave 500 and carry 2, 1502
    // milliseconds leave 502 and carry 1, and 62 seconds leave 2 and carry 1 into the minutes.
    // Without a J the result is 0.
    EXPECT_EQ(dtcarry(f, c, "ulsXm"), 0);
    EXPECT_EQ(f[7], 500);
    EXPECT_EQ(f[6], 502);
    EXPECT_EQ(f[5], 2);
    EXPECT_EQ(f[4], 62);  // the walk ended at X
    EXPECT_EQ(f[1], 13);
    EXPECT_EQ(dtunit('u'), 7);
    EXPECT_EQ(dtunit('Y'), 0);
    EXPECT_EQ(dtunit('x'), -1);
}

TEST(Dates, TimesOfDay) {
    int days, h, m, s, c;
    secshmsday(&days, &h, &m, &s, 90000);
    // Days, hours, minutes and seconds are packed into one number for the comparison: 90000
    // seconds are one day and one hour.
    EXPECT_EQ(days * 1000000 + h * 10000 + m * 100 + s, 1010000);
    secshmsday(&days, &h, &m, &s, 3600);
    EXPECT_EQ(days * 1000000 + h * 10000 + m * 100 + s, 10000);
    EXPECT_EQ(hmsnextsec(&c, &h, &m, &s, 23, 59, 59), 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(h + m + s, 0);
    EXPECT_EQ(hmsprevsec(&c, &h, &m, &s, 0, 0, 0), -1);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(ymdmake(h, m, s), 235959);
    EXPECT_EQ(hmsnextsec(&c, &h, &m, &s, 10, 59, 59), 0);
    EXPECT_EQ(ymdmake(h, m, s), 110000);
    hmsadd(&days, &h, &m, &s, 20, 0, 0, 5, 30, 0);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(ymdmake(h, m, s), 13000);
    hmssub(&days, &h, &m, &s, 1, 0, 0, 2, 0, 0);
    // Subtraction does not borrow from the day: 1:00 minus 2:00 stays at hour -1 with 0 days.
    // Adding does carry, as 25:30 above became one day and 1:30.
    EXPECT_EQ(days, 0);
    EXPECT_EQ(h, -1);
    hmsadd3(&h, &m, &s, 20, 0, 0, 5, 30, 0);
    // Having no output for days, this form leaves the hour at 25.
    EXPECT_EQ(h, 25);
    int y, mo, d;
    dtnextsec(&y, &mo, &d, &h, &m, &s, 2004, 12, 31, 23, 59, 59);
    EXPECT_EQ(ymdmake(y, mo, d), 20050101);
    dtprevsec(&y, &mo, &d, &h, &m, &s, 2004, 3, 1, 0, 0, 0);
    EXPECT_EQ(ymdmake(y, mo, d), 20040229);
    EXPECT_EQ(ymdmake(h, m, s), 235959);
    // The difference is about 31 billion seconds, too large for 32 bits, hence the long constant.
    EXPECT_EQ(ymdhmsdiff(2740, 12, 31, 0, 0, 1, 1753, 1, 1, 0, 0, 0), 360858LL * 86400 + 1);
    EXPECT_EQ(hmssethour(123456, 7), 73456);
    EXPECT_EQ(ymdhmscmp(2004, 1, 1, 0, 0, 1, 2004, 1, 1, 0, 0, 0), 1);
}

// Every whole second of the first, the 1970 and the last day comes back
// from its fractional day number exactly (plain truncation loses a second
// in half of the cases).
TEST(Dates, FractionalDayNumberRoundTripsEverySecond) {
    for (int dn : {1, 79258, 360859}) {
        int y0, m0, d0;
        daynumsplit(&y0, &m0, &d0, dn);
        for (int sec = 0; sec < 86400; ++sec) {
            const double f = dtdayfrac(y0, m0, d0, sec / 3600, sec / 60 % 60, sec % 60);
            int y, m, d, h, mi, s, ms, us;
            dayfracdt(&y, &m, &d, &h, &mi, &s, &ms, &us, f);
            ASSERT_EQ(daynum3(y, m, d), dn) << sec;
            ASSERT_EQ(h * 3600 + mi * 60 + s, sec) << dn;
            ASSERT_EQ(ms, 0) << sec;
            ASSERT_EQ(us, 0) << sec;
        }
    }
    int y, m, d, h, mi, s, ms, us;
    dayfracdt(&y, &m, &d, &h, &mi, &s, nullptr, nullptr, 79258.75);
    EXPECT_EQ(ymdmake(h, mi, s), 180000);
    EXPECT_EQ(ymdmake(y, m, d), 19700101);
    dayfracdt(&y, &m, &d, &h, &mi, &s, &ms, &us, dtdayfrac(2004, 2, 29, 1, 2, 3, 456, 789));
    EXPECT_NEAR(ms * 1000 + us, 456789, 2);  // a double holds about 1 us here
    dayfracdt(&y, &m, &d, &h, &mi, &s, nullptr, &us, dtdayfrac(2004, 2, 29, 1, 2, 3, 456, 0));
    // With no output for milliseconds, the microseconds take the whole fraction, 456000 instead of
    // 0.
    EXPECT_EQ(us, 456000);
    dayfracdt(&y, &m, &d, &h, &mi, &s, &ms, nullptr, 0.5);
    // Day number 0 lies outside the calendar, so the date comes back as zeros while the time of
    // day is still worked out.
    EXPECT_EQ(y + m + d, 0);
    EXPECT_EQ(h, 12);
    EXPECT_DOUBLE_EQ(dtdayfrac(0, 0, 5, 12, 0, 0), 5.5);  // invalid date: the day counts
}

TEST(Dates, YearMonthsAndMonthNumbers) {
    EXPECT_EQ(ymadd(200411, 1, 2), 200601);
    EXPECT_EQ(ymsub(200401, 0, 1), 200312);
    EXPECT_EQ(ymprev(175301), 175212);
    EXPECT_EQ(ymvalid(175301) + ymvalid(274012) + ymvalid(175213) + ymvalid(274101), 2);
    // A month number is year * 12 + month - 1: 2004 * 12 = 24048 for January, and 24059 is
    // December.
    EXPECT_EQ(mnmake(2004, 1), 24048);
    EXPECT_EQ(mnmonth(24048), 1);
    EXPECT_EQ(mnyear(24059), 2004);
    EXPECT_EQ(mnvalid(mnmin()) + mnvalid(mnmax()) + mnvalid(mnmin() - 1), 2);
    int m, d;
    // Day 60 is February 29 in a leap year (31 + 29) and March 1 in other years.
    ydsplit(&m, &d, 60, 2004);
    EXPECT_EQ(m * 100 + d, 229);
    ydsplit(&m, &d, 60, 2005);
    EXPECT_EQ(m * 100 + d, 301);
    EXPECT_EQ(ydvalid(366, 2004) + ydvalid(366, 2005), 1);
    char buf[40];
    EXPECT_STREQ(ymtext(buf, 200401), "2004.01");
    EXPECT_STREQ(mntext(buf, 24059), "2004.12");
    EXPECT_STREQ(ymdtext(buf, 20040101), "20040101");
    EXPECT_STREQ(ymdtext3(buf, 2004, 1, 2), "2004.01.02");
    // The packed time 93005 has lost its leading zero, and the text form puts it back.
    EXPECT_STREQ(hmstext(buf, 93005), "09:30:05");
    EXPECT_STREQ(ymdhmsstamp(buf, 2004, 1, 2, 3, 4, 5), "2004.01.02.03.04.05");
}

TEST(Dates, Names) {
    EXPECT_STREQ(monthname(5), "May");
    EXPECT_STREQ(monthab(5), "May");
    EXPECT_STREQ(monthnameu(9), "SEPTEMBER");
    EXPECT_STREQ(monthabl(12), "dec");
    // The shortest length that tells the name apart: "Ma" would fit both March and May. For
    // Thursday two letters are enough, since "Th" differs from "Tu".
    EXPECT_EQ(monthminlen(3), 3);
    EXPECT_EQ(monthlen(9), 9);
    EXPECT_STREQ(wdayname(0), "Sunday");
    EXPECT_STREQ(wdayab(4), "Thu");
    EXPECT_EQ(wdayminlen(4), 2);
    // Months count from 1 and weekdays from 0 for Sunday. Outside these ranges the name is a null
    // pointer, which callers must check before printing.
    EXPECT_EQ(monthname(13), nullptr);
    EXPECT_EQ(wdayname(-1), nullptr);
}

TEST_F(DatesClock, NowComesFromTheInjectedClock) {
    int y, m, d, h, mi, s, ms, us;
    nowdt(&y, &m, &d, &h, &mi, &s, &ms, &us);
    EXPECT_EQ(ymdmake(y, m, d), 20120615);
    EXPECT_EQ(ymdmake(h, mi, s), 102030);
    // nowdt works in whole seconds and sets both fractions to 0, although the clock stands at
    // 456789 microseconds.
    EXPECT_EQ(ms + us, 0);
    EXPECT_EQ(ymdtoday(), 20120615);
    EXPECT_EQ(nowhms(), 102030);
    EXPECT_EQ(nowtime64(), 1339755630);
    std::int64_t t = 0;
    // This form keeps milliseconds only: the 789 microseconds are dropped, and without a
    // millisecond output the other one receives 456000. nowdtus below returns the full 456789.
    EXPECT_EQ(nowtimeval(&t, &ms, &us), 1339755630);
    EXPECT_EQ(ms, 456);
    EXPECT_EQ(us, 0);
    nowtimeval(nullptr, nullptr, &us);
    EXPECT_EQ(us, 456000);
    nowdtus(&y, &m, &d, &h, &mi, &s, &us);
    EXPECT_EQ(us, 456789);
    // One hour ahead of UTC in winter and two in summer, from the last Sunday of March to the last
    // Sunday of October. June 10:20 UTC is therefore 12:20 local time.
    zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(nowhour(), 12);  // summer time
    // Started at 7 so that the zero sum below proves both were written.
    int x1 = 7, x2 = 7;
    nowparts(&y, &m, &d, &h, &mi, &s, &x1, &x2);
    EXPECT_EQ(h, 10);  // UTC when the two further outs are given
    EXPECT_EQ(x1 + x2, 0);
    nowparts(&y, &m, &d, &h, &mi, &s);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(ymdmake(y, m, d), 20120615);
    EXPECT_EQ(daynumtoday(), ymddaynum(20120615));
}

TEST_F(DatesClock, LocalTimesThroughTheCLibrary) {
    zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(ymdhmstotime(2012, 6, 15, 12, 20, 30), 1339755630);
    EXPECT_EQ(ymdhmstotime(2012, 1, 1, 1, 0, 0), 1325376000);
    // Before 1970 the value is a valid negative number.
    EXPECT_EQ(ymdhmstotime(1969, 12, 31, 23, 59, 59), -3601);
    int y, m, d, h, mi, s;
    timetoymdhms(&y, &m, &d, &h, &mi, &s, 1339755630);
    EXPECT_EQ(ymdmake(h, mi, s), 122030);
    // 1339797600 is local midnight at the start of June 16, and one second less still belongs to
    // the 15th.
    EXPECT_EQ(daynumtime(1339797600 - 1), ymddaynum(20120615));  // 23:59:59 local
    struct tm t {};
    tmsetdt(&t, 2012, 6, 15, 12, 20, 30);
    EXPECT_EQ(tmtime(&t), 1339755630);
    struct tm n {};
    // 2012 is a leap year, so February 30 is March 1, and hour 25 moves it on to 01:00 on March 2.
    tmsetdt(&t, 2012, 2, 30, 25, 0, 0);
    tmnorm(&n, &t);
    // This struct tm does not follow the C library's convention: the year is held in full and
    // months count from 1. The day of year starts at 1 as well, so March 2 is 31 + 29 + 2 = 62.
    EXPECT_EQ(n.tm_year * 10000 + n.tm_mon * 100 + n.tm_mday, 20120302);
    EXPECT_EQ(n.tm_hour, 1);
    EXPECT_EQ(n.tm_yday, 62);
    tmgm(&n, 1339755630);
    EXPECT_EQ(n.tm_hour, 10);
    EXPECT_EQ(n.tm_mon, 6);
    char buf[200];
    EXPECT_STREQ(tmtext(buf, &n), "ymd 2012.06.15, hms 10:20:30, ywi 167.5.0");
    EXPECT_STREQ(tmtext(buf, nullptr), "null");
    EXPECT_EQ(ymdstrftime(buf, sizeof buf, "%A %d %B %Y", 2012, 6, 15), 19);
    EXPECT_STREQ(buf, "Friday 15 June 2012");
    // The result is cut to the four characters that fit, where strftime itself would return 0 and
    // leave the buffer unspecified.
    EXPECT_EQ(ymdstrftime(buf, 5, "%Y-%m", 2012, 6, 15), 4);
    EXPECT_STREQ(buf, "2012");
    struct tm c {};
    tmtoc(&c, &n);
    tmgetdt(&c, &y, &m, &d, &h, &mi, &s);
    // Passing through tmtoc and tmgetdt gives back the full year and a month counted from 1.
    EXPECT_EQ(ymdmake(y, m, d), 20120615);
}

}  // namespace
