// Calendar arithmetic: ymd integers, triples, day numbers, year-months,
// month numbers and days of the year. Computed in closed form (no tables
// indexed by outside values, no searches), in 64 bits so that any int input
// is defined arithmetic.
#include "textutil/dates.h"

#include "textutil/clocale.h"

#include <cstdint>

namespace {

using i64 = std::int64_t;

// Rounds towards minus infinity where plain division rounds towards zero: floordiv(-1, 12) is -((1
// + 11) / 12) = -1, not 0. The divisor must be positive.
constexpr i64 floordiv(i64 a, i64 b) noexcept { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// For a positive b the result lies in 0..b-1 even when a is negative: floormod(-1, 12) is -1 + 12
// = 11.
constexpr i64 floormod(i64 a, i64 b) noexcept { return a - floordiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (any month value is
// reduced into the year first, so the arithmetic never misbehaves).
constexpr i64 days_from_civil(i64 y, i64 m, i64 d) noexcept {
    // The year takes the carry before m is reduced, since the carry needs the original month:
    // month 0 becomes December of the year before, month 13 January of the next.
    y += floordiv(m - 1, 12);
    m = floormod(m - 1, 12) + 1;
    // From here the year begins in March, which puts the leap day at its very end; January and
    // February therefore count with the year before.
    y -= m <= 2;
    const i64 era = floordiv(y, 400);
    const i64 yoe = y - era * 400;
    // The months from March run in a five-month pattern of 153 days, which the division
    // reproduces: March gives 0 days before it, April (153 + 2) / 5 = 31. The day is simply added,
    // so one outside the month counts on into its neighbours.
    const i64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const i64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

// One less than the first supported date, so that subtracting it makes 1753-01-01 day 1. The value
// is -79258, which puts 1970-01-01 at day 79258.
constexpr i64 kDayOffset = days_from_civil(1753, 1, 1) - 1;

// Saturates at the int limits, so an oversized result doesn't wrap to an unrelated date.
inline int clampint(i64 v) noexcept {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

inline bool isleap(i64 y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Lets callers pass null for the parts they don't want.
inline void setp(int* p, int v) noexcept {
    if (p) *p = v;
}

}  // namespace

namespace tu::cal {

int dn_of(i64 y, i64 m, i64 d) noexcept { return clampint(days_from_civil(y, m, d) - kDayOffset); }

// The inverse of dn_of. Day 1 gives z = 640211, era 4, day 55823 of the era, year 152 of the era
// and day 306 from March; that is month index 10, so 1 January of 152 + 1600 + 1 = 1753.
void dn_split(i64 dn, int* py, int* pm, int* pd) noexcept {
    i64 z = dn + kDayOffset + 719468;
    const i64 era = floordiv(z, 146097);
    const i64 doe = z - era * 146097;
    // The three corrections take the leap days out of doe, so that dividing by 365 doesn't slip
    // into the next year near a year's end. The result is 0..399.
    const i64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const i64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month index counts from March (0) to February (11); the next line reverses the 153-day
    // formula of days_from_civil to find the day.
    const i64 mp = (5 * doy + 2) / 153;
    const i64 d = doy - (153 * mp + 2) / 5 + 1;
    const i64 m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows the March-based one.
    const i64 y = yoe + era * 400 + (m <= 2);
    setp(py, clampint(y));
    setp(pm, static_cast<int>(m));
    setp(pd, static_cast<int>(d));
}

// Day 1 was a Monday, so multiples of 7 are Sundays and the remainder is already the weekday. The
// floored form keeps days before 1753 in 0..6 as well.
int wd_of(i64 dn) noexcept { return static_cast<int>(floormod(dn, 7)); }

// Month carry: bring the month into 1-12 with whole years carried.
void carry_month(int& y, int& m) noexcept {
    // Widened before the subtraction so that the smallest int can't overflow. Month 14 of 2023
    // gives m0 = 13, hence a carry of 1 and February 2024.
    const i64 m0 = static_cast<i64>(m) - 1;
    y = clampint(static_cast<i64>(y) + floordiv(m0, 12));
    m = static_cast<int>(floormod(m0, 12)) + 1;
}

i64 fdiv(i64 a, i64 b) noexcept { return floordiv(a, b); }
i64 fmod(i64 a, i64 b) noexcept { return floormod(a, b); }
int clamp32(i64 v) noexcept { return clampint(v); }

}  // namespace tu::cal

using namespace tu::cal;

// ---- ymd integers ------------------------------------------------------
int ymdmake(int y, int m, int d) noexcept { return clampint(i64{y} * 10000 + i64{m} * 100 + d); }
int ymdyear(int v) noexcept { return v / 10000; }
int ymdmonth(int v) noexcept { return v / 100 % 100; }
int ymdday(int v) noexcept { return v % 100; }
// Hands v back unchanged, so the value can be split and used in one expression.
int ymdsplit(int* y, int* m, int* d, int v) noexcept {
    setp(y, ymdyear(v));
    setp(m, ymdmonth(v));
    setp(d, ymdday(v));
    return v;
}
int ymdsplit(int v, int* y, int* m, int* d) noexcept { return ymdsplit(y, m, d, v); }
int ymdvalid(int v) noexcept {
    if (v < 17530101 || v > 27401231) return 0;
    const int y = v / 10000, m = v / 100 % 100, d = v % 100;
    // February is listed with 29 days and the leap year is tested afterwards; slot 0 only lets the
    // month index directly, as the checks in front of the lookup exclude month 0.
    static const unsigned char len[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > len[m]) return 0;
    return m != 2 || d < 29 || isleap(y);
}
int ymdinvalid(int v) noexcept { return !ymdvalid(v); }
int ymdmin() noexcept { return 17530101; }
int ymdmax() noexcept { return 27401231; }
int ymdtoday() noexcept {
    int y, m, d;
    nowymd(&y, &m, &d);
    return ymdmake(y, m, d);
}
int ymddoy(int v) noexcept { return doy3(ymdyear(v), ymdmonth(v), ymdday(v)); }
// General forms of the day-number conversions (the header's inline forms
// handle the usual range themselves and call these for the rest).
int tu::cal::ymddaynum_any(int v) noexcept { return daynum3(ymdyear(v), ymdmonth(v), ymdday(v)); }
int tu::cal::daynumymd_any(int dn) noexcept {
    int y, m, d;
    dn_split(dn, &y, &m, &d);
    return ymdmake(y, m, d);
}
int ymdweek(int v) noexcept { return week3(ymdyear(v), ymdmonth(v), ymdday(v)); }
int ymdweekday(int v) noexcept { return weekday3(ymdyear(v), ymdmonth(v), ymdday(v)); }
int ymdweekwd(int* week, int* wday, int v) noexcept {
    return weekwd3(week, wday, ymdyear(v), ymdmonth(v), ymdday(v));
}
// The steps string sets the order of the additions, see add3; its own result is dropped here
// because the ymd value is rebuilt from the three fields.
int ymdadd(int v, int years, int months, int days, const char* steps) noexcept {
    int y, m, d;
    ymdadd3(&y, &m, &d, ymdyear(v), ymdmonth(v), ymdday(v), years, months, days, steps);
    return ymdmake(y, m, d);
}
// Goes through day numbers, since subtracting the ymd integers would not count days: 20240301
// against 20240228 gives 2.
int ymddiff(int a, int b) noexcept { return clampint(i64{ymddaynum(a)} - ymddaynum(b)); }
int ymdprev(int v) noexcept { return daynumymd(ymddaynum(v) - 1); }
int ymdnext(int v) noexcept { return daynumymd(ymddaynum(v) + 1); }
// out receives the changed value even when the return is -1 for a date that is not valid.
int ymdchange(int* out, int v, const char* change, const char** end) noexcept {
    int y, m, d;
    ymdchange3(&y, &m, &d, ymdyear(v), ymdmonth(v), ymdday(v), change, end);
    const int r = ymdmake(y, m, d);
    setp(out, r);
    return ymdvalid(r) ? 0 : -1;
}
int ymdsetyear(int v, int y) noexcept { return ymdmake(y, ymdmonth(v), ymdday(v)); }
// The setters replace one field without adjusting the others: 20240131 with month 2 becomes
// 20240231, which ymdvalid rejects.
int ymdsetmonth(int v, int m) noexcept { return ymdmake(ymdyear(v), m, ymdday(v)); }
int ymdsetday(int v, int d) noexcept { return ymdmake(ymdyear(v), ymdmonth(v), d); }
int ymdwiden(int v, int refyear) noexcept { return ymdsetyear(v, ymdcentury(ymdyear(v), refyear)); }
// Widens a short year, or the year part of a yymmdd value. Results depend on size: 0..99 is placed
// near refyear, 100..199 counts from 1900 (124 is 2024), and other values below 10000 stay as they
// are.
int ymdcentury(int value, int refyear) noexcept {
    if (value >= 100000000) return value;
    // Only the digits above mmdd are widened, then mmdd is put back: 240315 with reference 2024
    // becomes 20240315. The quotient is below 10000, so the recursion goes one level deep.
    if (value >= 10000) return clampint(i64{ymdcentury(value / 10000, refyear)} * 10000 + value % 10000);
    if (value < 0 || value >= 1000) return value;
    if (value >= 200) return value;
    if (value >= 100) return value + 1900;
    // Only a two-digit year needs the reference (the current year by default).
    if (refyear <= 100) refyear = nowyear();
    const int c = refyear - refyear % 100;
    const int r = refyear % 100;
    // Each century is cut into halves at 50. The same half as the reference keeps its century;
    // otherwise the neighbouring one is taken: with reference 2024, 30 is 2030 and 75 is 1975,
    // while with 1980, 10 is 2010.
    if ((value < 50) == (r < 50)) return c + value;
    return value < 50 ? c + 100 + value : c - 100 + value;
}
// Stores the natural form, with full year and month 1-12, and leaves the remaining fields of t
// untouched.
struct tm* ymdtotm(struct tm* t, int v) noexcept {
    if (t) {
        t->tm_year = ymdyear(v);
        t->tm_mon = ymdmonth(v);
        t->tm_mday = ymdday(v);
    }
    return t;
}
char* ymdtext(char* buf, int v) noexcept {
    // Twelve bytes hold the longest int, eleven characters with its sign, and the terminator.
    tu::snprintf_c(buf, 12, "%08d", v);
    return buf;
}

// ---- triples -------------------------------------------------------------
int ymdvalid3(int y, int m, int d) noexcept {
    return y >= 1753 && y <= 2740 && m >= 1 && m <= 12 && d >= 1 && d <= monthdays(y, m);
}
int ymdinvalid3(int y, int m, int d) noexcept { return !ymdvalid3(y, m, d); }
int ymdmin3(int* y, int* m, int* d) noexcept {
    setp(y, 1753);
    setp(m, 1);
    setp(d, 1);
    return 0;
}
int ymdmax3(int* y, int* m, int* d) noexcept {
    setp(y, 2740);
    setp(m, 12);
    setp(d, 31);
    return 0;
}
int daynum3(int y, int m, int d) noexcept { return dn_of(y, m, d); }
// Differences two day numbers, so leap years need no special case: 1 March 2024 is 31 + 29 + 1 =
// 61.
int doy3(int y, int m, int d) noexcept { return clampint(i64{dn_of(y, m, d)} - dn_of(y, 1, 1) + 1); }
// Counts the day itself, so the last day of a month gives 1; yearleft counts in the same way.
int monthleft(int y, int m, int d) noexcept { return monthdays(y, m) - d + 1; }
int yearleft(int y, int m, int d) noexcept { return (isleap(y) ? 366 : 365) - doy3(y, m, d) + 1; }
int weekday3(int y, int m, int d) noexcept { return wd_of(dn_of(y, m, d)); }
int week3(int y, int m, int d) noexcept {
    const i64 dn = dn_of(y, m, d);
    const i64 j1 = dn_of(y, 1, 1);
    // Both dates are moved back to the Sunday that begins their week, so whole weeks lie between
    // them. 1 January 2024 was a Monday, so its week began on 31 December; 7 January starts the
    // next one and gives 7 / 7 + 1 = 2.
    const i64 sun = dn - wd_of(dn);
    const i64 sun1 = j1 - wd_of(j1);
    return clampint(floordiv(sun - sun1, 7) + 1);
}
int weekwd3(int* week, int* wday, int y, int m, int d) noexcept {
    setp(week, week3(y, m, d));
    setp(wday, weekday3(y, m, d));
    return 0;
}

namespace {

// Runs the steps from left to right on y, m and d, so their order decides the result. By default
// 2024-01-31 plus one month becomes month 2 and is clamped to the 29th, and 2024-02-29 plus one
// year ends as 2025-02-28.
int add3(bool rolling, int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
         const char* steps) noexcept {
    if (!steps || !*steps) steps = "DCMCYCJ";
    int result = 0;
    for (const char* p = steps; *p; ++p) {
        switch (*p) {
        case 'D':
            // With no days to add the fields stay as given; going through the day number would
            // turn 30 February into a date in March before a C step could clamp it.
            if (days != 0) {
                i64 dn;
                if (rolling) {
                    carry_month(y, m);
                    dn = i64{dn_of(y, m, 1)} + (i64{d} - 1) + days;
                } else {
                    dn = i64{dn_of(y, m, d)} + days;
                }
                dn_split(dn, &y, &m, &d);
            }
            break;
        // The month may leave 1-12 here; it stays so until a later C step carries it into the
        // year.
        case 'M': m = clampint(i64{m} + months); break;
        case 'Y': y = clampint(i64{y} + years); break;
        case 'C': {
            carry_month(y, m);
            const int len = monthdays(y, m);
            // Only a day beyond the month's end is changed; one below 1 stays as it is.
            if (d > len) d = len;
            break;
        }
        // J and j share one result, so the last of them wins, and without either the function
        // returns 0.
        case 'J': result = dn_of(y, m, d); break;
        case 'j': result = ymdmake(y, m, d); break;
        default: break;
        }
    }
    setp(oy, y);
    setp(om, m);
    setp(od, d);
    return result;
}

}  // namespace

int ymdadd3(int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
            const char* steps) noexcept {
    return add3(false, oy, om, od, y, m, d, years, months, days, steps);
}
int ymdadd3m(int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
             const char* steps) noexcept {
    return add3(true, oy, om, od, y, m, d, years, months, days, steps);
}
// Positive when the first date is the later one.
int ymddiff3(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return clampint(i64{dn_of(y1, m1, d1)} - dn_of(y2, m2, d2));
}
int ymdprev3(int* oy, int* om, int* od, int y, int m, int d) noexcept {
    dn_split(i64{dn_of(y, m, d)} - 1, oy, om, od);
    return 0;
}
int ymdnext3(int* oy, int* om, int* od, int y, int m, int d) noexcept {
    dn_split(i64{dn_of(y, m, d)} + 1, oy, om, od);
    return 0;
}
int ymdchange3(int* oy, int* om, int* od, int y, int m, int d, const char* change,
               const char** end) noexcept {
    // The change text sets the fields as they stand; the month is then
    // carried and a day beyond (or before) the month carried through the day
    // number, so the result is a real date again.
    int f[8] = {y, m, d, 0, 0, 0, 0, 0};
    // The array is both input and output, and the fields may be out of range until dtcarry has
    // run.
    dtchange8(f, f, change, end);
    dtcarry(f, f, "D");
    setp(oy, f[0]);
    setp(om, f[1]);
    setp(od, f[2]);
    return 0;
}
// Compares the fields as they stand, without carrying: month 13 of 2023 sorts before January 2024
// although both have the same day number.
int ymdcmp(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    if (y1 != y2) return y1 < y2 ? -1 : 1;
    if (m1 != m2) return m1 < m2 ? -1 : 1;
    if (d1 != d2) return d1 < d2 ? -1 : 1;
    return 0;
}
int ymdlt(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) < 0;
}
int ymdle(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) <= 0;
}
int ymdeq(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) == 0;
}
int ymdge(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) >= 0;
}
int ymdgt(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) > 0;
}
int ymdne(int y1, int m1, int d1, int y2, int m2, int d2) noexcept {
    return ymdcmp(y1, m1, d1, y2, m2, d2) != 0;
}
char* ymdtext3(char* buf, int y, int m, int d) noexcept {
    // Three ints of up to eleven characters, two dots and the terminator need 36 bytes, so odd
    // values still fit the limit if buf has that room.
    tu::snprintf_c(buf, 40, "%04d.%02d.%02d", y, m, d);
    return buf;
}

// ---- day numbers -----------------------------------------------------------
int daynumyd(int* year, int* doy, int dn) noexcept {
    int y;
    dn_split(dn, &y, nullptr, nullptr);
    setp(year, y);
    // Day 1 is 1 January itself, hence the + 1 after subtracting that date's day number.
    setp(doy, clampint(i64{dn} - dn_of(y, 1, 1) + 1));
    return 0;
}
int daynumsplit(int* y, int* m, int* d, int dn) noexcept {
    dn_split(dn, y, m, d);
    return 0;
}
int daynumyear(int dn) noexcept {
    int y;
    dn_split(dn, &y, nullptr, nullptr);
    return y;
}
int daynummonth(int dn) noexcept {
    int m;
    dn_split(dn, nullptr, &m, nullptr);
    return m;
}
int daynumday(int dn) noexcept {
    int d;
    dn_split(dn, nullptr, nullptr, &d);
    return d;
}
int daynumdoy(int dn) noexcept {
    int doy;
    daynumyd(nullptr, &doy, dn);
    return doy;
}
int daynumweekday(int dn) noexcept { return wd_of(dn); }
// The upper bound is the day number of 2740-12-31 and must move together with ymdmax.
int daynumvalid(int dn) noexcept { return dn >= 1 && dn <= 360859; }
int daynuminvalid(int dn) noexcept { return !daynumvalid(dn); }
int daynummin() noexcept { return 1; }
int daynummax() noexcept { return 360859; }
int daynumtoday() noexcept { return ymddaynum(ymdtoday()); }
int daynumtime(std::int64_t t) noexcept {
    int y, m, d;
    timetoymdhms(&y, &m, &d, nullptr, nullptr, nullptr, t);
    return daynum3(y, m, d);
}
int daynumdiff(int a, int b) noexcept { return clampint(i64{a} - b); }
int daynumprev(int a) noexcept { return clampint(i64{a} - 1); }
int daynumnext(int a) noexcept { return clampint(i64{a} + 1); }
int daynumadd(int dn, int years, int months, int days, const char* steps) noexcept {
    int y, m, d;
    dn_split(dn, &y, &m, &d);
    ymdadd3(&y, &m, &d, y, m, d, years, months, days, steps);
    // Computed again from the fields rather than taken from ymdadd3, so a steps string without J
    // works too.
    return dn_of(y, m, d);
}
int daynumchange(int* out, int dn, const char* change, const char** end) noexcept {
    int y, m, d;
    dn_split(dn, &y, &m, &d);
    ymdchange3(&y, &m, &d, y, m, d, change, end);
    const int r = dn_of(y, m, d);
    // Stored before the range test, so the caller gets the number even when the return is -1.
    setp(out, r);
    return daynumvalid(r) ? 0 : -1;
}

// ---- year-months -------------------------------------------------------------
int ymmake(int y, int m) noexcept { return clampint(i64{y} * 100 + m); }
int ymyear(int v) noexcept { return v / 100; }
int ymsplit(int* y, int* m, int v) noexcept {
    setp(y, v / 100);
    setp(m, v % 100);
    return 0;
}
int ymvalid(int v) noexcept { return ymvalid2(v / 100, v % 100); }
int ymcheck(int v) noexcept { return ymvalid(v) ? 0 : -1; }
int ymmin() noexcept { return 175301; }
int ymmax() noexcept { return 274012; }
int ymadd(int v, int years, int months) noexcept {
    int y, m;
    ymadd2(&y, &m, v / 100, v % 100, years, months);
    return ymmake(y, m);
}
int ymsub(int v, int years, int months) noexcept {
    int y, m;
    ymsub2(&y, &m, v / 100, v % 100, years, months);
    return ymmake(y, m);
}
// The year is carried by ymadd2: 202401 gives 202312, not 202400.
int ymprev(int v) noexcept { return ymadd(v, 0, -1); }
int ymnext(int v) noexcept { return ymadd(v, 0, 1); }
int ymchange(int v, const char* change, const char** end) noexcept {
    int y, m;
    // The status is not passed on; a result out of range shows only through ymvalid or ymcheck.
    ymchange2(&y, &m, v / 100, v % 100, change, end);
    return ymmake(y, m);
}
char* ymtext(char* buf, int v) noexcept { return ymtext2(buf, v / 100, v % 100); }
int ymvalid2(int y, int m) noexcept { return y >= 1753 && y <= 2740 && m >= 1 && m <= 12; }
int ymcheck2(int y, int m) noexcept { return ymvalid2(y, m) ? 0 : -1; }
int ymmin2(int* y, int* m) noexcept {
    setp(y, 1753);
    setp(m, 1);
    return 0;
}
int ymmax2(int* y, int* m) noexcept {
    setp(y, 2740);
    setp(m, 12);
    return 0;
}
int ymadd2(int* oy, int* om, int y, int m, int years, int months) noexcept {
    // Counts months from year 0 so that one floored division settles every carry: 2023-11 plus 3
    // months is 24276 + 10 + 3 = 24289, which splits into year 2024 and month 2.
    const i64 mn = i64{y} * 12 + (i64{m} - 1) + i64{years} * 12 + months;
    setp(oy, clampint(floordiv(mn, 12)));
    setp(om, static_cast<int>(floormod(mn, 12)) + 1);
    return 0;
}
int ymsub2(int* oy, int* om, int y, int m, int years, int months) noexcept {
    // Negated in 64 bits and then clamped, because the smallest int has no positive counterpart.
    return ymadd2(oy, om, y, m, clampint(-i64{years}), clampint(-i64{months}));
}
int ymprev2(int* oy, int* om, int y, int m) noexcept { return ymadd2(oy, om, y, m, 0, -1); }
int ymnext2(int* oy, int* om, int y, int m) noexcept { return ymadd2(oy, om, y, m, 0, 1); }
int ymchange2(int* oy, int* om, int y, int m, const char* change, const char** end) noexcept {
    // The day is a placeholder; whatever the change text does to it is ignored.
    int f[8] = {y, m, 1, 0, 0, 0, 0, 0};
    dtchange8(f, f, change, end);
    carry_month(f[0], f[1]);
    setp(oy, f[0]);
    setp(om, f[1]);
    return ymcheck2(f[0], f[1]);
}
int monthdays(int y, int m) noexcept {
    static const unsigned char len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a bad month makes ymdvalid3 reject any day, and the test keeps the table index in
    // range.
    if (m < 1 || m > 12) return 0;
    return len[m - 1] + (m == 2 && isleap(y));
}
char* ymtext2(char* buf, int y, int m) noexcept {
    tu::snprintf_c(buf, 30, "%04d.%02d", y, m);
    return buf;
}
// A month number counts months from January of year 0: March 2024 is 24288 + 2 = 24290. mnyear and
// mnmonth undo this for values from 0 up.
int mnmake(int y, int m) noexcept { return clampint(i64{y} * 12 + m - 1); }
int mnyear(int v) noexcept { return v / 12; }
int mnmonth(int v) noexcept { return v % 12 + 1; }
int mnsplit(int* y, int* m, int v) noexcept {
    setp(y, mnyear(v));
    setp(m, mnmonth(v));
    return 0;
}
int mnadd(int v, int years, int months) noexcept { return clampint(i64{v} + i64{years} * 12 + months); }
int mnsub(int v, int years, int months) noexcept { return clampint(i64{v} - i64{years} * 12 - months); }
int mnprev(int v) noexcept { return clampint(i64{v} - 1); }
int mnnext(int v) noexcept { return clampint(i64{v} + 1); }
int mnmin() noexcept { return 1753 * 12; }
int mnmax() noexcept { return 2740 * 12 + 11; }
int mnvalid(int v) noexcept { return v >= mnmin() && v <= mnmax(); }
int mncheck(int v) noexcept { return mnvalid(v) ? 0 : -1; }
int mnchange(int* out, int v, const char* change, const char** end) noexcept {
    int y, m;
    // The returned status is ignored, as mncheck tests the same range on the final number.
    ymchange2(&y, &m, mnyear(v), mnmonth(v), change, end);
    const int r = mnmake(y, m);
    setp(out, r);
    return mncheck(r);
}
char* mntext(char* buf, int v) noexcept { return ymtext2(buf, mnyear(v), mnmonth(v)); }
// Counts on from 1 January, so the leap year is accounted for: day 60 is in February in 2024 but
// in March in 2023.
int ydmonth(int doy, int y) noexcept {
    int m;
    dn_split(i64{dn_of(y, 1, 1)} + doy - 1, nullptr, &m, nullptr);
    return m;
}
int ydday(int doy, int y) noexcept {
    int d;
    dn_split(i64{dn_of(y, 1, 1)} + doy - 1, nullptr, nullptr, &d);
    return d;
}
// The year reached is not reported, so doy should lie within y; day 0 comes out as 31 December
// with no sign that it belongs to the year before.
int ydsplit(int* m, int* d, int doy, int y) noexcept {
    dn_split(i64{dn_of(y, 1, 1)} + doy - 1, nullptr, m, d);
    return 0;
}
// Needs no month or day, since the weekday follows from the day number alone.
int ydweekday(int doy, int y) noexcept { return wd_of(i64{dn_of(y, 1, 1)} + doy - 1); }
int ydweek(int doy, int y) noexcept {
    int m, d;
    ydsplit(&m, &d, doy, y);
    return week3(y, m, d);
}
int ydweekwd(int* week, int* wday, int doy, int y) noexcept {
    setp(week, ydweek(doy, y));
    setp(wday, ydweekday(doy, y));
    return 0;
}
int ydvalid(int doy, int y) noexcept {
    return y >= 1753 && y <= 2740 && doy >= 1 && doy <= (isleap(y) ? 366 : 365);
}
int ydcheck(int doy, int y) noexcept { return ydvalid(doy, y) ? 0 : -1; }
