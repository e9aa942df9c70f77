/*
 * Checks the scanners that read dates and times out of text and the formatter that turns them back
 * into text. Most tests walk a table whose rows pair an input with a packed result, such as
 * 20050112 for a date or 93015 for a time, and a failing check prints the input or pattern of its
 * row. The DateText tests run under a fixture that sets the UTC zone and a fixed clock, because
 * some patterns take the current date or widen a two-digit year from it. The DateNames and
 * DateFormat tests do without the fixture. Formatting is compared with the C library where both
 * agree and with literal texts elsewhere.
 */
#include "textutil/datetext.h"

#include "textutil/dates.h"
#include "textutil/clocale.h"
#include "win32/clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "envvar.h"
#include "wallclock.h"

namespace {

// Now is 2012-06-15 10:20:30 UTC, so two-digit years widen around 2012.
std::int64_t whole_second_now() { return 1339755630LL * 1000000; }

// GoogleTest builds a new fixture object for each test, so the zone and the clock are in place
// before a test body runs and go away after it, in reverse order of declaration.
class DateText : public ::testing::Test {
protected:
    mxtest::TimeZone tz_{"UTC"};
    mxtest::WallClock clock_{whole_second_now};
};

TEST_F(DateText, BuiltInDatePatterns) {
    struct Case {
        const char* text;
        int ymd;
        // Characters from the start of the text to the stored end. Leading blanks count: "
        // 2005.1.2" uses 10.
        int used;
    };
    // The order in which patterns are tried decides texts that fit several. "01.02.03" fits both
    // Y.M.D and D.M.Y and gives 3 February 2001, because Y.M.D comes first. With dashes the month
    // needs two digits, so "2005-1-12" fails, and a year with too many digits is an error rather
    // than a wrapped number.
    const Case cases[] = {
        {"2005.01.12", 20050112, 10},
        {"12.01.2005", 20050112, 10},
        {"01.02.03", 20010203, 8},
        {"12/01/2005", 20050112, 10},
        {"2005/01/12", 20050112, 10},
        {"20050112", 20050112, 8},
        {"050112", 20050112, 6},
        {"12Jan2005", 20050112, 9},
        {"12 Jan 2005", 20050112, 11},
        {"2005-01-12", 20050112, 10},
        {"2005.01.12xyz", 20050112, 10},
        {"  2005.1.2", 20050102, 10},
        {"2005-1-12", -1, 0},
        {"", -1, 0},
        {"29.02.2005", -1, 0},
        {"99999999999999999999.1.1", -1, 0},
    };
    for (const Case& c : cases) {
        // Starting from 0 makes the -1 visible that a failed scan must store in the value; the
        // null end below shows in the same way that the end was left alone.
        int v = 0;
        const char* end = nullptr;
        const int r = ymdscan(&v, c.text, &end);
        EXPECT_EQ(v, c.ymd) << c.text;
        EXPECT_EQ(r, c.ymd < 0 ? -1 : 0) << c.text;
        if (c.ymd >= 0)
            EXPECT_EQ(end - c.text, c.used) << c.text;
        else
            EXPECT_EQ(end, nullptr) << c.text;  // not stored on failure
    }
}

TEST_F(DateText, BuiltInTimePatterns) {
    struct Case {
        const char* text;
        int hms;
        int used;
    };
    // Hour 24 is accepted only with zero minutes and seconds. "24:00:01" therefore fails as h:m:s,
    // and a later h:m pattern takes "24:00" and ends after 5 characters, in front of ":01". With
    // "pm", 9 becomes 21 while 12 stays 12.
    const Case cases[] = {
        {"0930", 93000, 4},
        {"09:30", 93000, 5},
        {"9:30:15", 93015, 7},
        {"0930pm", 213000, 6},
        {"093015", 93015, 6},
        {"24:00:00", 240000, 8},
        {"24:00:01", 240000, 5},
        {"12.30.15pm", 123015, 10},
        {"9:5 am", 90500, 6},
        {"25:00", -1, 0},
        {"x", -1, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        const char* end = nullptr;
        EXPECT_EQ(hmsscan(&v, c.text, &end), c.hms < 0 ? -1 : 0) << c.text;
        EXPECT_EQ(v, c.hms) << c.text;
        if (c.hms >= 0) {
            EXPECT_EQ(end - c.text, c.used) << c.text;
        }
    }
    int h = 0, m = 0, s = 0;
    EXPECT_EQ(timescan(&h, &m, &s, "09:30", nullptr, "   "), 0);  // blank pattern reads nothing
}

// The built-in lists tried one by one through datepattern: datescan and
// timescan (which skip patterns that cannot fit) must give the same result,
// fields (on failure too), and end.
int sequence(const char* const* pats, int n, int f[8], const char* text, const char** end) {
    // The first pattern that fits ends the loop. The fields are not cleared between tries, so
    // whatever a failed pattern stored stays behind and takes part in the comparison.
    for (int i = 0; i < n; ++i)
        if (datepattern(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], text, end, pats[i]) == 0)
            return 0;
    return -1;
}

TEST_F(DateText, BuiltInScansMatchPatternsTriedInOrder) {
    // K widens a two-digit year; the two patterns that read exactly four year digits do without
    // it. The closing vYMD rejects impossible dates, so that a text such as "15.01.1990" can go on
    // to a later pattern.
    static const char* const kDates[] = {
        "Y.M.D K vYMD",  "D/M/Y K vYMD", "4Y2M2D vYMD",  "DMY K vYMD",
        "2Y2M2D K vYMD", "Y/M/D K vYMD", "D.M.Y K vYMD", "4Y>-2M>-2D vYMD",
    };
    // A pattern with the am/pm step p stands ahead of its twin without it. In the other order
    // "0705am" would already fit the plain form and the scan would end in front of "am".
    static const char* const kTimes[] = {
        "2h2m2sp         vhms", "2h2m2s          vhms", "1,2h:1,2m:1,2sp vhms",
        "1,2h:1,2m:1,2s  vhms", "Z 1,2h:1,2mp    vhms", "Z 1,2h:1,2m     vhms",
        "Z 2h2mp         vhms", "Z 2h2m          vhms", "1,2h.1,2m.1,2sp vhms",
    };
    const char* const texts[] = {
        "2004.02.29",  "1.2.1990",
        "15.01.1990",  "31/12/1999",
        "1990/01/15",  "19900102",
        "900101",      "1Jan1990",
        "12 mar 04",   "  7 Feb 2001x",
        "1990-01-02",  "1990-1-2",
        "2004jan15",   "200401",
        "20040230",    "15.13.1990",
        "99.12.31",    "1.2.3",
        "ab",          "",
        " 2004.02.29", "12sep",
        "2004-02-30",  "1999.9.9.9",
        "0101",        "7 7 7",
        "12:30",       "1230",
        "12:30:45pm",  "7:5",
        "0705am",      "24:00:00",
        "12.30.45",    "25:00",
        "9 pm",        "1230p",
        "00:00",       "99999999999.1.1",
        "1/2/3/4",     "3 June 2020",
    };
    for (const char* t : texts) {
        int a[8], b[8];
        // -77 is a value no scan gives, so a field that one way stores and the other leaves alone
        // shows up as a difference.
        for (int k = 0; k < 8; ++k) a[k] = b[k] = -77;
        const char *ea = nullptr, *eb = nullptr;
        const int ra = datescan(&a[0], &a[1], &a[2], t, &ea);
        const int rb = sequence(kDates, 8, b, t, &eb);
        EXPECT_EQ(ra, rb) << t;
        EXPECT_EQ(ea, eb) << t;
        // Only the first three fields are compared, since datescan gets no pointers to the others,
        // while the patterns run through sequence may touch them.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]) << t << " field " << k;

        for (int k = 0; k < 8; ++k) a[k] = b[k] = -77;
        ea = eb = nullptr;
        // Hour, minute and second go to slots 3 to 5 because sequence hands its array to
        // datepattern in the order year, month, day, hour, minute, second and two smaller units.
        const int ta = timescan(&a[3], &a[4], &a[5], t, &ea);
        const int tb = sequence(kTimes, 9, b, t, &eb);
        EXPECT_EQ(ta, tb) << t;
        EXPECT_EQ(ea, eb) << t;
        for (int k = 3; k < 6; ++k) EXPECT_EQ(a[k], b[k]) << t << " field " << k;
    }
}

TEST_F(DateText, DateTimesAndConvertingScanners) {
    int y, m, d, h, mi, s;
    const char* end = nullptr;
    EXPECT_EQ(dtscan(&y, &m, &d, &h, &mi, &s, "2005.01.12 09:30:15 rest", &end), 0);
    // ymdmake packs three numbers as two-digit groups, so it serves for times as well: 9, 30, 15
    // gives 93015. The LL factor moves the sum to 64 bits, as 20050112093015 does not fit an int.
    EXPECT_EQ(ymdmake(y, m, d) * 1000000LL + ymdmake(h, mi, s), 20050112093015LL);
    EXPECT_STREQ(end, " rest");
    const char* text = "2005.01.12 later";
    // A date without a time is a failure here. Unlike ymdscan, which leaves the end unset, dtscan
    // then stores the start of the text.
    EXPECT_EQ(dtscan(&y, &m, &d, &h, &mi, &s, text, &end), -1);
    EXPECT_EQ(end, text);  // the start on failure
    int dn = 0;
    EXPECT_EQ(daynumscan(&dn, "1970.01.01"), 0);
    EXPECT_EQ(dn, 79258);
    EXPECT_EQ(daynumscan(&dn, "nonsense"), -1);
    EXPECT_EQ(dn, -1);
}

TEST_F(DateText, PatternSteps) {
    struct Case {
        const char* pattern;
        const char* text;
        int rc;
        int ymd;
        int hms;
    };
    // Date arithmetic goes from years to months to days and cuts the day to the length of the
    // month. 2004.01.31 with "+1 1 1" becomes January 2005, then 28 February, then 1 March;
    // 2004.03.31 less one month becomes 29 February. In "2,4Y" the two blanks use up two of the
    // four places, leaving "05". "1950 K" moves the base for two-digit years, so 60 becomes 1960.
    const Case cases[] = {
        {"4Y2M2D", "20050112", 0, 20050112, 0},
        {"2,4Y.M.D", "  05.1.2", 0, 50102, 0},  // two counts count the blanks
        {"Y xT M", "2005T3", 0, 20050300, 0},
        {"Y>-M>-D", "2005-3/4", -1, 0, 0},
        {"Y>-M>/D", "2005-3/4", 0, 20050304, 0},
        {"Y.M.D +1 1 1", "2004.01.31", 0, 20050301, 0},
        {"Y.M.D -0 1 0", "2004.03.31", 0, 20040229, 0},
        {"Y K", "12", 0, 20120000, 0},
        {"1950 K Y K", "60", 0, 19600000, 0},
        {"zY =M < =D", "", 0, 15, 0},  // defaults: 0 until "<" takes now
        {"Y M D vYMD", "2005 2 29", -1, 0, 0},
        {"Y M D vMD", "2004 2 29", -1, 0, 0},  // a common year
        {"Y M D vYMD", "2004 2 29", 0, 20040229, 0},
        {"h:m:s vhms", "24:00:00", 0, 0, 240000},
        {"h:m:s vhms", "24:00:01", -1, 0, 0},
        {"h:m p", "12:05 PM", 0, 0, 120500},
        {"h:m p", "1:05", -1, 0, 0},
        {"3M Y", "Sep2005", 0, 20050900, 0},
        {"1M Y", "Mar2005", -1, 0, 0},  // Mar needs three letters
        {"M Y", "june 2005", 0, 20050600, 0},
        {"#Y", "2005", -1, 0, 0},  // "#" and "*" read nothing
        {"*Y", "2005", -1, 0, 0},
        {"i0/Y/ Y", "2005", -1, 0, 0},  // repeat count 0 is refused
        {"i2/Y.M.D +0 0 1/ Y", "2005", 0, 20050000, 0},
        {"i10000/Y/ Y", "2005", 0, 20050000, 0},
        {"i10001/Y/ Y", "2005", -1, 0, 0},      // more sub-pattern runs are refused
        {"i200/i100.Y./ Y", "2005", -1, 0, 0},  // nested runs count too
        {"2000Y", "2005", -1, 0, 0},            // 2000 digits and more are refused
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 Y", "2005", -1, 0, 0},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 Y", "2005", -1, 0, 0},
        {"Y l u", "2005", 0, 20050000, 0},  // ms and us are optional
        {"Y M D Z", "2005 1 2", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Zeroed for each row, so a field the pattern never stores packs as 0: "2005T3" has no day
        // and gives 20050300.
        int f[8] = {};
        const int rc =
            datepattern(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], c.text, nullptr, c.pattern);
        EXPECT_EQ(rc, c.rc) << c.pattern << " / " << c.text;
        // The fields are looked at only if the pattern was meant to succeed and did; a wrong
        // return code has been reported by then.
        if (rc == 0 && c.rc == 0) {
            EXPECT_EQ(ymdmake(f[0], f[1], f[2]), c.ymd) << c.pattern << " / " << c.text;
            EXPECT_EQ(ymdmake(f[3], f[4], f[5]), c.hms) << c.pattern << " / " << c.text;
        }
    }
    // A sub-pattern longer than its 200-byte buffer is refused.
    std::string sub = "i1/" + std::string(250, ' ') + "/ Y";
    int y = 0;
    EXPECT_EQ(datepattern(&y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "2005", nullptr,
                          sub.c_str()),
              -1);
}

TEST(DateNames, MinimumPrefixes) {
    struct Case {
        const char* text;
        int month;
        int used;
    };
    // A name may be shortened as long as it stays unique. "Ja" is enough for January, "Ma" could
    // be March or May, "Ju" June or July, and a lone S can only be September, so "Sx" uses one
    // letter. Matching ends at the first letter that differs: "Augusta" uses 6.
    const Case cases[] = {
        {"Ja", 1, 2},  {"Janu", 1, 4}, {"January", 1, 7}, {"J", -1, 0},      {"Mar", 3, 3},
        {"Ma", -1, 0}, {"Ju", -1, 0},  {"jul", 7, 3},     {"Sx", 9, 1},      {"  DEC", 12, 5},
        {"12", 12, 2}, {"13", -1, 0},  {"0", -1, 0},      {"Augusta", 8, 6}, {"", -1, 0},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(monthscan(c.text, &end), c.month) << c.text;
        if (c.month > 0) {
            EXPECT_EQ(end - c.text, c.used) << c.text;
        }
    }
    // Days count from Sunday as 0 to 6. "S" and "T" each begin two day names and are refused, as
    // is the number 7.
    EXPECT_EQ(wdayscan("Su", nullptr), 0);
    EXPECT_EQ(wdayscan("S", nullptr), -1);
    EXPECT_EQ(wdayscan("thurs", nullptr), 4);
    EXPECT_EQ(wdayscan("T", nullptr), -1);
    EXPECT_EQ(wdayscan("6", nullptr), 6);
    EXPECT_EQ(wdayscan("7", nullptr), -1);
    EXPECT_EQ(monthscan(nullptr, nullptr), -1);
}

// Conversions for which the C library's strftime in the C locale is a
// reference give the same text.
TEST(DateFormat, AgreesWithStrftimeWhereItIsAReference) {
    // Each character is one conversion letter; the last one makes the picture "%%".
    const char* convs = "aAbBdeHIjmMpSyY%";
    const int dates[][6] = {{2005, 1, 5, 0, 0, 0},
                            {2004, 12, 31, 12, 59, 1},
                            {1999, 7, 4, 13, 5, 59},
                            {2024, 2, 29, 23, 30, 30},
                            {1970, 1, 1, 11, 0, 0}};
    for (const auto& dt : dates)
        for (const char* c = convs; *c; ++c) {
            if (*c == 'I' && dt[3] == 0) continue;  // hour 0 stays "00" here, strftime says 12
            const char pic[3] = {'%', *c, 0};
            struct tm t {};
            // struct tm counts years from 1900 and months from 0.
            t.tm_year = dt[0] - 1900, t.tm_mon = dt[1] - 1, t.tm_mday = dt[2];
            t.tm_hour = dt[3], t.tm_min = dt[4], t.tm_sec = dt[5];
            // strftime does not work out the weekday or the day of the year but prints what these
            // two members hold, so %a and %j need them filled. tm_yday counts from 0, hence the
            // minus 1.
            t.tm_wday = weekday3(dt[0], dt[1], dt[2]);
            t.tm_yday = doy3(dt[0], dt[1], dt[2]) - 1;
            char want[64], got[64];
            // The explicit C locale keeps month and day names independent of the locale the test
            // program runs in.
            strftime_l(want, sizeof want, pic, &t, tu::c_locale());
            dtfmt(got, sizeof got, pic, dt[0], dt[1], dt[2], dt[3], dt[4], dt[5]);
            EXPECT_STREQ(got, want) << pic << " " << dt[0] << "-" << dt[1] << "-" << dt[2];
        }
}

TEST(DateFormat, OwnConversions) {
    struct Case {
        const char* pic;
        int f[6];
        const char* want;
    };
    const Case cases[] = {
        {"%d-%b-%Y", {2005, 1, 5, 0, 0, 0}, "05-Jan-2005"},
        {"%-5d|", {2005, 1, 5, 0, 0, 0}, "5    |"},
        {"%j", {2004, 12, 31, 0, 0, 0}, "366"},
        {"%I %p %l", {2005, 1, 5, 0, 0, 0}, "00 AM  0"},
        {"%I %p %l", {2005, 1, 5, 12, 0, 0}, "12 PM  0"},
        {"%I %P %r", {2005, 1, 5, 13, 4, 5}, "01 pm 01:04:05 PM"},
        {"%U %V %W %u %w", {2005, 1, 2, 0, 0, 0}, "-1 -1 00 7 0"},
        {"%s", {2100, 1, 1, 0, 0, 0}, "4102444800"},
        {"%s", {1970, 1, 1, 0, 0, 1}, "1"},
        {"%c", {2005, 1, 5, 14, 7, 0}, "05-Jan-2005 02:07 PM"},
        {"%x %X", {2005, 1, 5, 14, 7, 0}, "05-Jan-2005 02:07 PM"},
        {"%D %F %R %T", {2005, 1, 5, 14, 7, 9}, "01/05/05 2005-01-05 14:07 14:07:09"},
        {"%C %y %k %e", {2005, 1, 5, 9, 7, 9}, "20 05  9  5"},
        {"%n%t", {2005, 1, 5, 0, 0, 0}, "\n\t"},
        {"%q %5q", {2005, 1, 5, 0, 0, 0}, "%q %5q"},
        {"ab%", {2005, 1, 5, 0, 0, 0}, "ab%"},
        {"ab%-3", {2005, 1, 5, 0, 0, 0}, "ab%-3"},
        {"%-10B|%5.3a|", {2005, 1, 5, 0, 0, 0}, "January   |  Wed|"},
        {"%+05d", {2005, 1, 5, 0, 0, 0}, "+0005"},
    };
    for (const Case& c : cases) {
        char buf[100];
        const int n = dtfmt(buf, sizeof buf, c.pic, c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]);
        EXPECT_STREQ(buf, c.want) << c.pic;
        // The return value is the length of the text without its terminator.
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want))) << c.pic;
    }
}

TEST(DateFormat, TimeZoneNameAndLimits) {
    char buf[64];
    {
        mxtest::TimeZone zone("CET-1CEST");
        dtfmt(buf, sizeof buf, "[%Z]", 2005, 1, 5, 0, 0, 0);
        EXPECT_STREQ(buf, "[CET]");
        zone.set(nullptr);
        dtfmt(buf, sizeof buf, "[%Z]", 2005, 1, 5, 0, 0, 0);
        EXPECT_STREQ(buf, "[]");
    }

    // A cut text returns 0, yet the buffer holds what fitted, terminated: size 5 leaves room for
    // "2005".
    EXPECT_EQ(dtfmt(buf, 5, "%Y%m%d", 2005, 1, 12, 0, 0, 0), 0);
    EXPECT_STREQ(buf, "2005");
    EXPECT_EQ(dtfmt(buf, 9, "%Y%m%d", 2005, 1, 12, 0, 0, 0), 8);  // an exact fit is not cut
    EXPECT_EQ(dtfmt(buf, 3, "abcdef", 2005, 1, 12, 0, 0, 0), 0);
    EXPECT_STREQ(buf, "ab");
    // Widths far beyond any buffer print what fits, at once.
    EXPECT_EQ(dtfmt(buf, 8, "%-2000000000d|", 2005, 1, 5, 0, 0, 0), 0);
    EXPECT_STREQ(buf, "5      ");
    EXPECT_EQ(dtfmt(buf, 8, "%2000000000d|", 2005, 1, 5, 0, 0, 0), 0);
    EXPECT_STREQ(buf, "       ");
    EXPECT_EQ(dtfmt(buf, 6, "%02000000000.999999999d", 2005, 1, 5, 0, 0, 0), 0);
    EXPECT_STREQ(buf, "00000");
    // datefmt takes no time, so hour and minute print as zero.
    EXPECT_STREQ(datefmt(buf, "%d-%b-%Y %H:%M", 2005, 1, 5), "05-Jan-2005 00:00");
    EXPECT_STREQ(datetimefmt(buf, "%T", 2005, 1, 5, 1, 2, 3), "01:02:03");
}

}  // namespace
