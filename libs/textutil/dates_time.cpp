// Times of day, date-times of eight fields, change texts, carries and
// fractional day numbers.
#include "textutil/dates.h"

#include "textutil/ascii.h"
#include "textutil/clocale.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace tu::cal {
// Computes with times of day and date-times by turning them into seconds or day numbers and
// splitting the result back into fields. Sums are formed in 64 bits and passed through clamp32
// before they are stored as int. The change and carry functions share an eight-field array: year,
// month, day, hour, minute, second, millisecond, microsecond. dtchange8 only alters field values
// and may leave them out of range; bringing them back is a separate dtcarry call. Day fractions go
// through dtdayfrac one way and dayfracdt the other.
int dn_of(std::int64_t y, std::int64_t m, std::int64_t d) noexcept;
void dn_split(std::int64_t dn, int* py, int* pm, int* pd) noexcept;
void carry_month(int& y, int& m) noexcept;
std::int64_t fdiv(std::int64_t a, std::int64_t b) noexcept;
std::int64_t fmod(std::int64_t a, std::int64_t b) noexcept;
int clamp32(std::int64_t v) noexcept;
}  // namespace tu::cal

using namespace tu::cal;
using i64 = std::int64_t;

namespace {
inline void setp(int* p, int v) noexcept {
    if (p) *p = v;
}
}  // namespace

// ---- times of day ----------------------------------------------------------
int hmsvalid3(int h, int mi, int s) noexcept {
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}
int hmscheck3(int h, int mi, int s) noexcept { return hmsvalid3(h, mi, s) ? 0 : -1; }
// Widening before the multiplication matters: 600000 hours is 2160000000 seconds, more than an int
// holds.
int hmssecs(int h, int mi, int s) noexcept { return clamp32(i64{h} * 3600 + i64{mi} * 60 + s); }
// Hours are not wrapped at 24: 90061 seconds give 25:01:01. A negative count gives fields that are
// negative or zero, so -3661 becomes -1, -1, -1.
int secshms(int* h, int* mi, int* s, int secs) noexcept {
    setp(h, secs / 3600);
    setp(mi, secs % 3600 / 60);
    setp(s, secs % 60);
    return 0;
}
int secshmsday(int* days, int* h, int* mi, int* s, int secs) noexcept {
    int hh = secs / 3600;
    int dd = 0;
    // Only hours of 24 or more are moved into days; a negative count keeps days at 0 and carries
    // its sign in the time fields.
    if (hh >= 24) {
        dd = hh / 24;
        hh %= 24;
    }
    setp(days, dd);
    setp(h, hh);
    setp(mi, secs % 3600 / 60);
    setp(s, secs % 60);
    return 0;
}
int hmsadd(int* days, int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept {
    // 23:00:00 plus 02:30:00 is 91800 seconds, which comes out as 1 day and 01:30:00; hmsadd3 has
    // no day output and reports 25:30:00.
    return secshmsday(days, h, mi, s, clamp32(i64{hmssecs(h1, m1, s1)} + hmssecs(h2, m2, s2)));
}
int hmssub(int* days, int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept {
    return secshmsday(days, h, mi, s, clamp32(i64{hmssecs(h1, m1, s1)} - hmssecs(h2, m2, s2)));
}
int hmsadd3(int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept {
    return secshms(h, mi, s, clamp32(i64{hmssecs(h1, m1, s1)} + hmssecs(h2, m2, s2)));
}
int hmssub3(int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept {
    return secshms(h, mi, s, clamp32(i64{hmssecs(h1, m1, s1)} - hmssecs(h2, m2, s2)));
}
int hmsprevsec(int* borrow, int* h, int* mi, int* s, int h0, int m0, int s0) noexcept {
    i64 secs = i64{hmssecs(h0, m0, s0)} - 1;
    int b = 0;
    // Before midnight the time wraps: 00:00:00 becomes 23:59:59 with a borrow of -1, which
    // dtprevsec uses to step the date back.
    if (secs < 0) {
        secs += 86400;
        b = -1;
    }
    secshms(h, mi, s, clamp32(secs));
    setp(borrow, b);
    return b;
}
int hmsnextsec(int* carry, int* h, int* mi, int* s, int h0, int m0, int s0) noexcept {
    i64 secs = i64{hmssecs(h0, m0, s0)} + 1;
    int c = 0;
    // 23:59:59 reaches 86400 and wraps to 00:00:00 with a carry of 1, the signal for dtnextsec to
    // advance the date.
    if (secs >= 86400) {
        secs -= 86400;
        c = 1;
    }
    secshms(h, mi, s, clamp32(secs));
    setp(carry, c);
    return c;
}
int secmin() noexcept { return 0; }
int secmax() noexcept { return 86399; }
// A packed hhmmss has the same digit layout as yyyymmdd, with the hour in the year's place, so the
// date setters serve for times too.
int hmssethour(int v, int h) noexcept { return ymdsetyear(v, h); }
int hmssetmin(int v, int mi) noexcept { return ymdsetmonth(v, mi); }
int hmssetsec(int v, int s) noexcept { return ymdsetday(v, s); }
struct tm* hmstotm(struct tm* t, int hhmmss) noexcept {
    // Splits the packed time, 140509 into 14, 5 and 9, and leaves the date fields as they were.
    if (t) {
        t->tm_hour = hhmmss / 10000;
        t->tm_min = hhmmss / 100 % 100;
        t->tm_sec = hhmmss % 100;
    }
    return t;
}
char* hmstext(char* buf, int v) noexcept { return hmstext3(buf, v / 10000, v / 100 % 100, v % 100); }
char* hmstext3(char* buf, int h, int mi, int s) noexcept {
    tu::snprintf_c(buf, 40, "%02d:%02d:%02d", h, mi, s);
    return buf;
}

// ---- date-times ------------------------------------------------------------
int ymdhmsvalid(int y, int m, int d, int h, int mi, int s) noexcept {
    return ymdvalid3(y, m, d) && hmsvalid3(h, mi, s);
}
int ymdhmscheck(int y, int m, int d, int h, int mi, int s) noexcept {
    return ymdhmsvalid(y, m, d, h, mi, s) ? 0 : -1;
}
int ymdhmscmp(int y1, int m1, int d1, int h1, int mi1, int s1, int y2, int m2, int d2, int h2, int mi2,
              int s2) noexcept {
    const int a[6] = {y1, m1, d1, h1, mi1, s1};
    const int b[6] = {y2, m2, d2, h2, mi2, s2};
    // Runs from the largest unit down, so the first difference decides. Fields are compared as
    // given: 01:60:00 and 02:00:00 are not equal.
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}
// Seconds between date-times span centuries, so the difference is 64-bit.
std::int64_t ymdhmsdiff(int y1, int m1, int d1, int h1, int mi1, int s1, int y2, int m2, int d2, int h2,
                        int mi2, int s2) noexcept {
    // First minus second, with every day counted as 86400 seconds and no time zone involved:
    // 2024.03.01 00:00:00 less 2024.02.29 23:59:59 is 86400 - 86399 = 1.
    return (i64{dn_of(y1, m1, d1)} - dn_of(y2, m2, d2)) * 86400 + (i64{h1} * 3600 + i64{mi1} * 60 + s1) -
           (i64{h2} * 3600 + i64{mi2} * 60 + s2);
}
// Treats the fields as local time and lets mktime settle summer time; a result of -1 can also mean
// that mktime failed.
std::int64_t ymdhmstotime(int y, int m, int d, int h, int mi, int s) noexcept {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&t));
}
int timetoymdhms(int* y, int* m, int* d, int* h, int* mi, int* s, std::int64_t tv) noexcept {
    struct tm t {};
    const time_t tt = static_cast<time_t>(tv);
    localtime_r(&tt, &t);
    setp(y, t.tm_year + 1900);
    setp(m, t.tm_mon + 1);
    setp(d, t.tm_mday);
    setp(h, t.tm_hour);
    setp(mi, t.tm_min);
    setp(s, t.tm_sec);
    return 0;
}
int dtprevsec(int* oy, int* om, int* od, int* oh, int* omi, int* os, int y, int m, int d, int h, int mi,
              int s) noexcept {
    // The time is always written; the date moves only when the second crossed midnight.
    if (hmsprevsec(nullptr, oh, omi, os, h, mi, s) < 0)
        ymdprev3(oy, om, od, y, m, d);
    else
        setp(oy, y), setp(om, m), setp(od, d);
    return 0;
}
int dtnextsec(int* oy, int* om, int* od, int* oh, int* omi, int* os, int y, int m, int d, int h, int mi,
              int s) noexcept {
    if (hmsnextsec(nullptr, oh, omi, os, h, mi, s) > 0)
        ymdnext3(oy, om, od, y, m, d);
    else
        setp(oy, y), setp(om, m), setp(od, d);
    return 0;
}
double dtdayfrac(int y, int m, int d, int h, int mi, int s, int ms, int us) noexcept {
    // A date that ymdvalid3 rejects makes d a plain count of days, so d = 2 with h = 12 gives 2.5.
    const double days = ymdvalid3(y, m, d) ? dn_of(y, m, d) : d;
    return days + h / 24.0 + mi / 1440.0 + s / 86400.0 + ms / 86400000.0 + us / 86400000000.0;
}
int dayfracdt(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us, double frac) noexcept {
    // Non-finite and huge values count as 0, which also keeps the whole days within the range of
    // int.
    if (!std::isfinite(frac) || frac > 2e9 || frac < -2e9) frac = 0;
    double whole = std::floor(frac);
    // A double near day 360859 carries only about 5 microseconds of the
    // time, so truncating the fraction as it stands gives 00:00:00.999...
    // for 00:00:01 in half of all cases. Round to the microsecond first and
    // snap onto a whole millisecond within 10 microseconds, so that a value
    // made by dtdayfrac comes back exactly; then split by truncation.
    i64 usec = std::llround((frac - whole) * 86400e6);
    // Nearest whole millisecond: 999995 gives 1000000, 5 away, and is snapped; 123456 gives
    // 123000, 456 away, and stays.
    const i64 msnear = (usec + 500) / 1000 * 1000;
    if (usec - msnear <= 10 && msnear - usec <= 10) usec = msnear;
    // Rounding can fill up the day; the excess then moves to the next day, since the hour would
    // otherwise come out as 24.
    if (usec >= i64{86400} * 1000000) {
        usec -= i64{86400} * 1000000;
        whole += 1;
    }
    // Below day 1 there is no date, only a time: 0.5 gives 0, 0, 0 and 12:00:00.
    if (whole >= 1) {
        dn_split(static_cast<i64>(whole), y, m, d);
    } else {
        setp(y, 0), setp(m, 0), setp(d, 0);
    }
    setp(h, static_cast<int>(usec / 3600000000LL));
    setp(mi, static_cast<int>(usec / 60000000LL % 60));
    setp(s, static_cast<int>(usec / 1000000 % 60));
    const int frac_us = static_cast<int>(usec % 1000000);
    // The outputs depend on which pointers are given. For 123456, ms and us together get 123 and
    // 456, us alone gets 123456, and ms alone gets 123.
    if (ms && us) {
        *ms = frac_us / 1000;
        *us = frac_us % 1000;
    } else if (us) {
        *us = frac_us;
    } else if (ms) {
        *ms = frac_us / 1000;
    }
    return 0;
}

namespace {
// Carries field i into field i-1 (the larger unit) in steps of `base`.
void carry_into(int* f, int small, int large, int base) noexcept {
    // With base 60, 75 seconds leave 15 and add 1 to the minutes. The quotient is 64-bit, so the
    // sum cannot overflow before clamp32.
    const i64 q = tu::cal::fdiv(f[small], base);
    f[small] = static_cast<int>(tu::cal::fmod(f[small], base));
    f[large] = clamp32(f[large] + q);
}
}  // namespace

// Runs the letters of steps in order on a private copy, so out8 and in8 may be the same array. A
// null in8 counts as all zeros. The return value is 0 unless a 'J' step sets it.
int dtcarry(int* out8, const int* in8, const char* steps) noexcept {
    int f[8] = {};
    if (in8) std::memcpy(f, in8, sizeof f);
    if (!steps || !*steps) steps = "cCJ";
    int result = 0;
    for (const char* p = steps; *p; ++p) {
        // Each known letter uses continue to go on with the loop; an unknown one falls out of the
        // switch to the break below and ends the run, keeping the work done so far.
        switch (*p) {
        case 'u': carry_into(f, 7, 6, 1000); continue;
        case 'l': carry_into(f, 6, 5, 1000); continue;
        case 's': carry_into(f, 5, 4, 60); continue;
        case 'm': carry_into(f, 4, 3, 60); continue;
        case 'h': carry_into(f, 3, 2, 24); continue;
        case 'c':
            // Smallest unit first, so that a carry can ripple upwards: 1000 ms on top of 23:59:59
            // ends as 00:00:00 on the next day number.
            carry_into(f, 7, 6, 1000);
            carry_into(f, 6, 5, 1000);
            carry_into(f, 5, 4, 60);
            carry_into(f, 4, 3, 60);
            carry_into(f, 3, 2, 24);
            continue;
        case 'M': carry_month(f[0], f[1]); continue;
        case 'C': {
            // The month must be settled before monthdays is asked for its length. Too late a day
            // is then cut to the month's end: 31 February 2024 becomes the 29th.
            carry_month(f[0], f[1]);
            const int len = monthdays(f[0], f[1]);
            if (f[2] > len) f[2] = len;
            continue;
        }
        case 'D':
            carry_month(f[0], f[1]);
            // Unlike 'C', surplus days run on into the following month: 31 April is day 1 of April
            // plus 30, thus 1 May.
            if (f[2] < 1 || f[2] > monthdays(f[0], f[1]))
                dn_split(i64{dn_of(f[0], f[1], 1)} + f[2] - 1, &f[0], &f[1], &f[2]);
            continue;
        // Takes the day number of the fields as they stand at this point, so carry steps must come
        // earlier in the text to count.
        case 'J': result = dn_of(f[0], f[1], f[2]); continue;
        case 'Y': continue;
        default: break;
        }
        break;
    }
    if (out8) std::memcpy(out8, f, sizeof f);
    return result;
}

// The position in units is the field index, and case matters: 'M' is the month (1), 'm' the minute
// (4). The loop stops before the terminator, so a letter of 0 gives -1.
int dtunit(int letter) noexcept {
    static const char units[] = "YMDhmslu";
    for (int i = 0; i < 8; ++i)
        if (units[i] == letter) return i;
    return -1;
}

// The number comes before its operator and stays in force until the next one: "1+M+D" adds one
// month and one day. A null in8 starts from zeros.
int dtchange8(int* out8, const int* in8, const char* change, const char** end) noexcept {
    i64 f[8] = {};
    for (int i = 0; i < 8; ++i) f[i] = in8 ? in8[i] : 0;
    i64 amount = 0;
    const char* p = change ? change : "";
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (tu::isdigit(*p)) {
            amount = 0;
            while (tu::isdigit(*p)) {
                // Further digits are consumed but ignored, so amount stays below 10^12 and cannot
                // overflow.
                if (amount < 100000000000LL) amount = amount * 10 + (*p - '0');
                ++p;
            }
            continue;
        }
        // p[2] is read only once p[1] is a unit letter, so the scan never passes the terminator. A
        // letter right after the unit stops parsing: "5+Dx" leaves end at "+Dx".
        if ((*p == '=' || *p == '+' || *p == '-') && dtunit(p[1]) >= 0 && !tu::isalpha(p[2])) {
            const int u = dtunit(p[1]);
            if (*p == '=')
                f[u] = amount;
            else if (*p == '+')
                f[u] += amount;
            else
                f[u] -= amount;
            f[u] = clamp32(f[u]);
            p += 2;
            continue;
        }
        break;
    }
    if (end) *end = p;
    if (out8)
        for (int i = 0; i < 8; ++i) out8[i] = static_cast<int>(f[i]);
    return 0;
}
int dtchange(int* out6, const int* in6, const char* change, const char** end) noexcept {
    // Milliseconds and microseconds start at 0 here, and changes to them are dropped because only
    // six fields are copied out.
    int f[8] = {};
    if (in6) std::memcpy(f, in6, 6 * sizeof(int));
    dtchange8(f, f, change, end);
    if (out6) std::memcpy(out6, f, 6 * sizeof(int));
    return 0;
}
int dtnorm(int* out, const int* in, int nfields, const char*) noexcept {
    if (out && in && out != in && nfields > 0)
        std::memmove(out, in, static_cast<size_t>(nfields > 8 ? 8 : nfields) * sizeof(int));
    return 0;
}
char* ymdhmsstamp(char* buf, int y, int m, int d, int h, int mi, int s) noexcept {
    // Zero padding makes stamps of valid date-times with four-digit years sort as text in time
    // order. The buffer must hold 80 bytes.
    tu::snprintf_c(buf, 80, "%04d.%02d.%02d.%02d.%02d.%02d", y, m, d, h, mi, s);
    return buf;
}
