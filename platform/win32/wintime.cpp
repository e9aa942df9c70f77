/*
 * Converts between calendar fields, 100-ns FILETIME ticks, Unix seconds and OLE dates, and
 * supplies the current time, tick counts and sleeping. Most conversions meet in one form, a day
 * number counted from 1970-01-01 plus a time within the day, with days_from_civil and
 * civil_from_days translating day numbers to and from dates. OLE dates first become linear
 * calendar milliseconds, because their negative values do not run evenly. The helpers expect
 * fields in range, so the public calls check them first. Local-time conversions use the C
 * library's time zone.
 */
#include "win32/wintime.h"

#include <cerrno>
#include <cmath>
#include <unistd.h>

#include "win32/clock.h"
#include "win32/lasterror.h"

namespace win32 {
namespace {

constexpr long long kTicksPerSec = 10000000LL;
// 134774 days of 86400 seconds.
constexpr long long kEpochDiff = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
constexpr long long kOleEpochDays = -25569LL;    // 1899-12-30 counted from 1970-01-01
constexpr long long kMsPerDay = 86400000LL;

// 2000 is a leap year, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the array; callers test the month first.
unsigned month_days(int y, unsigned m) {
    static const unsigned d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && leap(y)) ? 29 : d[m - 1];
}

// The order of the tests matters: the month is checked before month_days uses it as an index.
bool valid(const SYSTEMTIME& st, int ymin, int ymax) {
    return st.wYear >= ymin && st.wYear <= ymax && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= month_days(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 &&
           st.wSecond < 60 && st.wMilliseconds < 1000;
}

// ms_of_day must be 0 to 86399999, so callers with negative times move the borrow into days first.
void fill_from_days(long long days, long long ms_of_day, SYSTEMTIME* st) {
    int y;
    unsigned m, d;
    civil_from_days(days, &y, &m, &d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    // Adding 11 keeps the sum positive for negative days, as days % 7 can be as low as -6. Day 0
    // gives 11 % 7 = 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
    st->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    st->wHour = static_cast<WORD>(ms_of_day / 3600000);
    st->wMinute = static_cast<WORD>(ms_of_day / 60000 % 60);
    st->wSecond = static_cast<WORD>(ms_of_day / 1000 % 60);
    st->wMilliseconds = static_cast<WORD>(ms_of_day % 1000);
}

// Despite its name, ms carries microseconds, as both callers pass them: 250000 becomes 250
// milliseconds.
void from_tm(const std::tm& tm, int ms, SYSTEMTIME* st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    // A leap second arrives as 60, which SYSTEMTIME and valid() do not allow, so it is held at 59.
    st->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms / 1000);
}

// A value with the top bit set comes out negative; FileTimeToSystemTime refuses such input before
// calling this.
long long ticks_of(const FILETIME& ft) {
    return static_cast<long long>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) |
                                  ft.dwLowDateTime);
}
FILETIME of_ticks(long long t) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long long>(t));
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(t) >> 32);
    return ft;
}

}  // namespace

// Howard Hinnant's civil-date algorithms.
long long days_from_civil(int y, unsigned m, unsigned d) noexcept {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Subtracting 399 turns C++'s division towards zero into a floor, so yoe stays 0 to 399: year
    // -1 gives era -1 and yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March to July is 31+30+31+30+31 = 153 days and the pattern repeats, so this yields the days
    // before the month without a table.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, int* y, unsigned* m, unsigned* d) noexcept {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is 145999 / 365 = 399; a plain division would give 400, a year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (*m <= 2));
}

FILETIME filetime_from_unix(std::time_t sec, long nsec) noexcept {
    long long t = (static_cast<long long>(sec) + kEpochDiff) * kTicksPerSec + nsec / 100;
    // Times before 1601 are clamped to zero ticks, as they would otherwise be negative.
    return of_ticks(t < 0 ? 0 : t);
}

std::time_t unix_from_filetime(const FILETIME& ft, long* nsec) noexcept {
    long long t = ticks_of(ft);
    if (nsec) *nsec = static_cast<long>(t % kTicksPerSec) * 100;
    return static_cast<std::time_t>(t / kTicksPerSec - kEpochDiff);
}

double oledate_from_parts(int y, int mo, int d, int h, int mi, int s, int ms) noexcept {
    long long days = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kOleEpochDays;
    double frac = (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / static_cast<double>(kMsPerDay);
    // Before day 0 the integer part counts back while the fraction still
    // runs forward through the day: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

// Calendar milliseconds since 1899-12-30 00:00 of an OLE date: the integer
// part counts days (back, when negative), the fraction is always the time
// of day forward.
bool ole_calendar_ms(double v, long long* total) noexcept {
    // 100-01-01 is -657434, 9999-12-31 ends before 2958466.
    if (!(v > -657435.0 && v < 2958466.0)) return false;
    double whole = std::trunc(v);
    // Rounding may give a full 86400000 for a fraction just below 1. Since the sum is linear, that
    // simply becomes midnight of the next day. For -1.25 the total is -86400000 + 21600000 =
    // -64800000.
    long long ms = std::llround(std::fabs(v - whole) * static_cast<double>(kMsPerDay));
    *total = static_cast<long long>(whole) * kMsPerDay + ms;
    return true;
}

// Splits with a floor, so negative totals keep a forward time of day: -64800000 gives day 0 and ms
// -64800000, corrected to day -1 and 21600000, which is 1899-12-29 06:00. *st is written even when
// the year check fails.
bool parts_of_calendar_ms(long long total, SYSTEMTIME* st) noexcept {
    long long days = total / kMsPerDay, ms = total % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
        --days;
    }
    fill_from_days(days + kOleEpochDays, ms, st);
    return st->wYear >= 100 && st->wYear <= 9999;
}

bool oledate_to_parts(double v, SYSTEMTIME* st) noexcept {
    long long total;
    return st && ole_calendar_ms(v, &total) && parts_of_calendar_ms(total, st);
}

double oledate_from_unix(std::time_t t) noexcept {
    long long days = static_cast<long long>(t) / 86400;
    long long rem = static_cast<long long>(t) % 86400;
    // Moves times before 1970 into the right day: -1 becomes day -1 with 86399 seconds, 1969-12-31
    // 23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    std::tm tm{};
    int y;
    unsigned m, d;
    civil_from_days(days, &y, &m, &d);
    (void)tm;
    return oledate_from_parts(y, static_cast<int>(m), static_cast<int>(d), static_cast<int>(rem / 3600),
                              static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
}

std::time_t unix_from_oledate(double v) noexcept {
    SYSTEMTIME st{};
    if (!oledate_to_parts(v, &st)) return static_cast<std::time_t>(-1);
    long long days = days_from_civil(st.wYear, st.wMonth, st.wDay);
    // Milliseconds from 500 up add a second, which may carry into the next minute or day because
    // the sum is plain seconds.
    long long secs =
        days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond + (st.wMilliseconds >= 500 ? 1 : 0);
    return static_cast<std::time_t>(secs);
}

}  // namespace win32

DWORD GetTickCount() { return win32::tickcount(); }
ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(win32::monotonic_usec() / 1000); }

void Sleep(DWORD ms) {
    if (ms == INFINITE) {
        // pause returns after a signal handler has run, so the loop is what makes the wait
        // endless.
        for (;;) ::pause();
    }
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full second
    // or more. An interrupted sleep goes on with the time left.
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

void GetLocalTime(LPSYSTEMTIME st) {
    if (!st) return;
    std::time_t s;
    int us;
    win32::wallclock(&s, &us);
    std::tm tm{};
    localtime_r(&s, &tm);
    win32::from_tm(tm, us, st);
}

void GetSystemTime(LPSYSTEMTIME st) {
    if (!st) return;
    std::time_t s;
    int us;
    win32::wallclock(&s, &us);
    std::tm tm{};
    gmtime_r(&s, &tm);
    win32::from_tm(tm, us, st);
}

void GetSystemTimeAsFileTime(LPFILETIME ft) {
    if (!ft) return;
    std::time_t s;
    int us;
    win32::wallclock(&s, &us);
    *ft = win32::filetime_from_unix(s, us * 1000L);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    if (!st || !ft || !win32::valid(*st, 1601, 30827)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    long long days =
        win32::days_from_civil(st->wYear, st->wMonth, st->wDay) - win32::days_from_civil(1601, 1, 1);
    // The LL factors keep the sum in 64 bits. One millisecond is 10000 ticks, so 1601-01-01 00:00
    // gives 0.
    long long ms = days * win32::kMsPerDay + st->wHour * 3600000LL + st->wMinute * 60000LL +
                   st->wSecond * 1000LL + st->wMilliseconds;
    *ft = win32::of_ticks(ms * 10000);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    if (!ft || !st || ft->dwHighDateTime & 0x80000000u) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    long long ms = win32::ticks_of(*ft) / 10000;
    win32::fill_from_days(ms / win32::kMsPerDay + win32::days_from_civil(1601, 1, 1), ms % win32::kMsPerDay,
                          st);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
    if (!ft || !local) return FALSE;
    std::time_t t = win32::unix_from_filetime(*ft);
    std::tm tm{};
    localtime_r(&t, &tm);
    *local =
        win32::of_ticks(win32::ticks_of(*ft) + static_cast<long long>(tm.tm_gmtoff) * win32::kTicksPerSec);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
    if (!local || !ft) return FALSE;
    std::time_t t = win32::unix_from_filetime(*local);
    std::tm tm{};
    gmtime_r(&t, &tm);  // the local fields, read back through mktime
    // Leaves it to mktime to decide whether daylight saving applies on that date. In a zone one
    // hour ahead of UTC, 12:00 local gives utc - t = -3600, and the ticks move back one hour.
    tm.tm_isdst = -1;
    std::time_t utc = mktime(&tm);
    *ft = win32::of_ticks(win32::ticks_of(*local) + (static_cast<long long>(utc) - t) * win32::kTicksPerSec);
    return TRUE;
}

INT SystemTimeToVariantTime(LPSYSTEMTIME st, DATE* out) {
    if (!st || !out || st->wMonth < 1 || st->wMonth > 12 || st->wYear < 100 || st->wYear > 9999 ||
        st->wDay < 1 || st->wDay > win32::month_days(st->wYear, st->wMonth) || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59)
        return FALSE;
    *out = win32::oledate_from_parts(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond);
    return TRUE;
}

INT VariantTimeToSystemTime(DATE v, LPSYSTEMTIME st) {
    long long total;
    // A local copy takes the fields, so the caller's *st stays untouched when the rounded date
    // falls outside the years allowed.
    SYSTEMTIME t{};
    if (!st || !win32::ole_calendar_ms(v, &total)) return FALSE;
    long long up = total + 500;  // to the nearest second (floor division)
    // Division towards zero would round negative totals the wrong way: total -1501 gives up -1001
    // and sec -2, where plain division gives -1.
    long long sec = up >= 0 ? up / 1000 : -((-up + 999) / 1000);
    if (!win32::parts_of_calendar_ms(sec * 1000, &t)) return FALSE;
    *st = t;
    return TRUE;
}
