// Current date and time, broken-down times and the C library's time
// functions. "Now" comes from the platform clock so that tests can fix it.
#include "textutil/dates.h"

#include "win32/clock.h"
#include "textutil/clocale.h"

#include <cstdint>
#include <cstring>
#include <ctime>

namespace {
// Reads the current time from the platform clock, splits it into fields, and converts, edits and
// formats broken-down times. Whole-second callers go through win32::unixtime, those wanting
// fractions through win32::wallclock. A struct tm comes in two forms here: the C form (year less
// 1900, month and day of year from 0) and the natural form (full year, both from 1); tmtoc and
// tmfromc convert between them. Output pointers passed to setp may be null, and that field is then
// skipped. The only state kept between calls is the per-thread year cache in nowyear.
inline void setp(int* p, int v) noexcept {
    if (p) *p = v;
}
void localnow(struct tm* t) noexcept {
    const time_t now = win32::unixtime();
    localtime_r(&now, t);
}
void fill6(const struct tm& t, int* y, int* m, int* d, int* h, int* mi, int* s) noexcept {
    setp(y, t.tm_year + 1900);
    setp(m, t.tm_mon + 1);
    setp(d, t.tm_mday);
    setp(h, t.tm_hour);
    setp(mi, t.tm_min);
    setp(s, t.tm_sec);
}
void wallnow(struct tm* t, int* usec) noexcept {
    time_t secs = 0;
    int us = 0;
    win32::wallclock(&secs, &us);
    localtime_r(&secs, t);
    *usec = us;
}
}  // namespace

// Built on the whole-second clock, so ms and us are set to 0; nowdtms and nowdtus deliver real
// fractions.
int nowdt(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us) noexcept {
    struct tm t {};
    localnow(&t);
    fill6(t, y, m, d, h, mi, s);
    setp(ms, 0);
    setp(us, 0);
    return 0;
}
int nowymdhms(int* y, int* m, int* d, int* h, int* mi, int* s) noexcept {
    return nowdt(y, m, d, h, mi, s, nullptr, nullptr);
}
int nowymd(int* y, int* m, int* d) noexcept {
    return nowdt(y, m, d, nullptr, nullptr, nullptr, nullptr, nullptr);
}
int nowtime(int* h, int* mi, int* s) noexcept {
    return nowdt(nullptr, nullptr, nullptr, h, mi, s, nullptr, nullptr);
}
int nowyear() noexcept {
    // The local year is the UTC year unless the time lies within a day or
    // so of a new year (no zone is that far from UTC): away from the turn of
    // the year the year is read off the UTC day number, which spares the
    // time-zone conversion; near it the local broken-down time decides.
    const std::int64_t now = win32::unixtime();
    // Rounds down for times before 1970 as well, where plain division would round towards zero:
    // -86401 gives day -2.
    const std::int64_t days = now >= 0 ? now / 86400 : -((-now + 86399) / 86400);
    // The last day found away from a turn of the year, and its year.
    static thread_local std::int64_t lastday = -1;
    static thread_local int lastyear = 0;
    // A day is stored only after passing the margin test below, so a match needs no further check.
    if (days == lastday) return lastyear;
    if (days >= 0 && days < 2900000) {                  // 1970 .. about 9900
        const int dn = static_cast<int>(days) + 79258;  // 1970-01-01 is day 79258
        // daynumymd returns the date packed as yyyymmdd, so dividing by 10000 leaves the year, and
        // y * 10000 + 101 is 1 January.
        const int v = daynumymd(dn);
        const int y = v / 10000;
        const int doy = dn - ymddaynum(y * 10000 + 101);  // 0-based
        const int ylen = ymddaynum((y + 1) * 10000 + 101) - ymddaynum(y * 10000 + 101);
        // Accepts 4 January to 28 December. In a 365-day year the last index taken is 361, which
        // is 28 December; 29 December to 3 January go to the local conversion.
        if (doy >= 3 && doy <= ylen - 4) {
            lastday = days;
            lastyear = y;
            return y;
        }
    }
    int v;
    nowymd(&v, nullptr, nullptr);
    return v;
}
int nowmonth() noexcept {
    int v;
    nowymd(nullptr, &v, nullptr);
    return v;
}
int nowday() noexcept {
    int v;
    nowymd(nullptr, nullptr, &v);
    return v;
}
int nowhour() noexcept {
    int v;
    nowtime(&v, nullptr, nullptr);
    return v;
}
int nowminute() noexcept {
    int v;
    nowtime(nullptr, &v, nullptr);
    return v;
}
int nowsecond() noexcept {
    int v;
    nowtime(nullptr, nullptr, &v);
    return v;
}
int nowdtms(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms) noexcept {
    struct tm t {};
    int us;
    wallnow(&t, &us);
    fill6(t, y, m, d, h, mi, s);
    setp(ms, us / 1000);
    return 0;
}
int nowdtus(int* y, int* m, int* d, int* h, int* mi, int* s, int* us) noexcept {
    struct tm t {};
    int u;
    wallnow(&t, &u);
    fill6(t, y, m, d, h, mi, s);
    setp(us, u);
    return 0;
}
int nowhms() noexcept {
    int h, mi, s;
    // One call fetches all three fields, so they belong to the same instant; separate calls could
    // straddle a minute change. 14:05:09 becomes 140509.
    nowtime(&h, &mi, &s);
    return h * 10000 + mi * 100 + s;
}
std::int64_t nowtime64() noexcept { return static_cast<std::int64_t>(win32::unixtime()); }
// Returns the seconds and stores them in t if given. Fractions come in whole milliseconds: with
// 123456 microseconds, ms gets 123 and us 0, while us alone gets 123000.
std::int64_t nowtimeval(std::int64_t* t, int* ms, int* us) noexcept {
    std::int64_t v;
    if (!ms && !us) {
        v = static_cast<std::int64_t>(win32::unixtime());
    } else {
        time_t secs = 0;
        int usec = 0;
        win32::wallclock(&secs, &usec);
        v = static_cast<std::int64_t>(secs);
        if (ms) {
            *ms = usec / 1000;
            setp(us, 0);
        } else {
            *us = usec / 1000 * 1000;
        }
    }
    if (t) *t = v;
    return v;
}
std::int64_t nowtimems(int* ms) noexcept {
    int local;
    // The local stands in for a null pointer so that nowtimeval still takes its wallclock branch.
    return nowtimeval(nullptr, ms ? ms : &local, nullptr);
}
std::int64_t nowtimeus(int* us) noexcept {
    int local;
    return nowtimeval(nullptr, nullptr, us ? us : &local);
}
int nowparts(int* y, int* m, int* d, int* h, int* mi, int* s, int* x1, int* x2) noexcept {
    struct tm t {};
    const time_t now = win32::unixtime();
    // Asking for x1 or x2 switches the result to UTC; with both null it is local time.
    if (x1 || x2)
        gmtime_r(&now, &t);
    else
        localtime_r(&now, &t);
    fill6(t, y, m, d, h, mi, s);
    setp(x1, 0);
    setp(x2, 0);
    return 0;
}

// ---- broken-down times ---------------------------------------------------------
char* tmtext(char* buf, const struct tm* t) noexcept {
    if (!t) {
        std::memcpy(buf, "null", 5);
        return buf;
    }
    // Prints the fields as stored, in whichever form t is, so the C form shows 2024 as 0124. The
    // buffer must hold 160 bytes.
    tu::snprintf_c(buf, 160, "ymd %04d.%02d.%02d, hms %02d:%02d:%02d, ywi %d.%d.%d", t->tm_year, t->tm_mon,
                   t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, t->tm_yday, t->tm_wday, t->tm_isdst);
    return buf;
}
struct tm* tmclear(struct tm* t) noexcept {
    if (t) *t = tm{};
    return t;
}
struct tm* tmcopy(struct tm* dst, const struct tm* src) noexcept {
    if (dst && src) *dst = *src;
    return dst;
}
// Natural to C form, with no test of the form it gets: converting twice would subtract 1900 twice.
// The weekday and DST flag are the same in both forms. dst and n may be the same object.
struct tm* tmtoc(struct tm* dst, const struct tm* n) noexcept {
    if (!dst || !n) return dst;
    *dst = *n;
    dst->tm_year -= 1900;
    dst->tm_mon -= 1;
    dst->tm_yday -= 1;
    return dst;
}
struct tm* tmfromc(struct tm* dst, const struct tm* c) noexcept {
    if (!dst || !c) return dst;
    *dst = *c;
    dst->tm_year += 1900;
    dst->tm_mon += 1;
    dst->tm_yday += 1;
    return dst;
}
// A year below 1900 counts as C form, from 1900 on as natural form.
const struct tm* tmnatural(const struct tm* t, struct tm* tmp) noexcept {
    // The result is either t itself or tmp, so tmp must live as long as the returned pointer is
    // used. Year 124 is converted to 2024; without a tmp, t comes back unconverted.
    if (!t || t->tm_year >= 1900 || !tmp) return t;
    return tmfromc(tmp, t);
}
const struct tm* tmcform(const struct tm* t, struct tm* tmp) noexcept {
    if (!t || t->tm_year < 1900 || !tmp) return t;
    return tmtoc(tmp, t);
}
// Yields the natural form in UTC, unlike gmtime64, which leaves the C form.
struct tm* tmgm(struct tm* t, std::int64_t tv) noexcept {
    if (!t) return t;
    struct tm c {};
    const time_t tt = static_cast<time_t>(tv);
    gmtime_r(&tt, &c);
    return tmfromc(t, &c);
}
struct tm* tmlocal(struct tm* t, std::int64_t tv) noexcept {
    if (!t) return t;
    struct tm c {};
    const time_t tt = static_cast<time_t>(tv);
    localtime_r(&tt, &c);
    return tmfromc(t, &c);
}
struct tm* tmgmnow(struct tm* t) noexcept {
    return tmgm(t, nowtime64());
}
struct tm* tmlocalnow(struct tm* t) noexcept {
    return tmlocal(t, nowtime64());
}
// The getters return the field as stored, without converting between forms, and 0 for a null
// pointer.
int tmsec(const struct tm* t) noexcept { return t ? t->tm_sec : 0; }
int tmmin(const struct tm* t) noexcept { return t ? t->tm_min : 0; }
int tmhour(const struct tm* t) noexcept { return t ? t->tm_hour : 0; }
int tmmday(const struct tm* t) noexcept { return t ? t->tm_mday : 0; }
int tmmon(const struct tm* t) noexcept { return t ? t->tm_mon : 0; }
int tmyear(const struct tm* t) noexcept { return t ? t->tm_year : 0; }
int tmwday(const struct tm* t) noexcept { return t ? t->tm_wday : 0; }
int tmyday(const struct tm* t) noexcept { return t ? t->tm_yday : 0; }
int tmisdst(const struct tm* t) noexcept { return t ? t->tm_isdst : 0; }
// Defines tmsetsec, tmsetmin, tmsethour, tmsetmday, tmsetmon, tmsetyear, tmsetwday, tmsetyday,
// tmsetisdst.
#define MX_TMSET(name, field)                       \
    struct tm* name(struct tm* t, int v) noexcept { \
        if (t) t->field = v;                        \
        return t;                                   \
    }
// The setters store the value unchecked and leave the other fields alone, so weekday and day of
// year can go stale until tmnorm recomputes them. Returning t allows chained calls.
MX_TMSET(tmsetsec, tm_sec)
MX_TMSET(tmsetmin, tm_min)
MX_TMSET(tmsethour, tm_hour)
MX_TMSET(tmsetmday, tm_mday)
MX_TMSET(tmsetmon, tm_mon)
MX_TMSET(tmsetyear, tm_year)
MX_TMSET(tmsetwday, tm_wday)
MX_TMSET(tmsetyday, tm_yday)
MX_TMSET(tmsetisdst, tm_isdst)
#undef MX_TMSET
struct tm* tmsetymd(struct tm* t, int y, int m, int d) noexcept {
    if (t) t->tm_year = y, t->tm_mon = m, t->tm_mday = d;
    return t;
}
struct tm* tmsethms(struct tm* t, int h, int mi, int s) noexcept {
    if (t) t->tm_hour = h, t->tm_min = mi, t->tm_sec = s;
    return t;
}
struct tm* tmsetwyd(struct tm* t, int yday, int wday, int isdst) noexcept {
    if (t) t->tm_yday = yday, t->tm_wday = wday, t->tm_isdst = isdst;
    return t;
}
struct tm* tmsetdt(struct tm* t, int y, int m, int d, int h, int mi, int s) noexcept {
    // A null t passes through both calls, since each setter returns what it was given.
    return tmsethms(tmsetymd(t, y, m, d), h, mi, s);
}
int tmgetdt(const struct tm* t, int* y, int* m, int* d, int* h, int* mi, int* s) noexcept {
    if (!t) return -1;
    // Either form is accepted and natural values come out: year 124, month 0 reads as 2024, month
    // 1. A null t returns -1 and leaves the outputs untouched.
    const bool cform = t->tm_year < 1900;
    setp(y, t->tm_year + (cform ? 1900 : 0));
    setp(m, t->tm_mon + (cform ? 1 : 0));
    setp(d, t->tm_mday);
    setp(h, t->tm_hour);
    setp(mi, t->tm_min);
    setp(s, t->tm_sec);
    return 0;
}
int tmgetymd(const struct tm* t, int* y, int* m, int* d) noexcept {
    return tmgetdt(t, y, m, d, nullptr, nullptr, nullptr);
}
std::int64_t tmtime(const struct tm* t) noexcept {
    if (!t) return -1;
    struct tm tmp {};
    // Works on a copy because mktime rewrites the struct it is given.
    struct tm c = *tmcform(t, &tmp);
    // A negative flag makes mktime find out itself whether summer time applies, whatever the
    // caller left in the field.
    c.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&c));
}
// The input must be in natural form. mktime carries fields that are out of range, and the trip
// back through localtime_r fills in the weekday, day of year and DST flag: 31 April becomes 1 May.
struct tm* tmnorm(struct tm* out, const struct tm* in) noexcept {
    if (!out || !in) return out;
    struct tm c {};
    tmtoc(&c, in);
    c.tm_isdst = -1;
    const time_t tt = mktime(&c);
    struct tm r {};
    localtime_r(&tt, &r);
    return tmfromc(out, &r);
}
int tmstrftime(char* buf, int size, const char* fmt, const struct tm* natural) noexcept {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    if (!fmt || !natural) return 0;
    struct tm n {};
    // Normalising first gives %a and %j a correct weekday and day of year even if the caller set
    // only the date.
    tmnorm(&n, natural);
    struct tm c {};
    tmtoc(&c, &n);
    char work[2000];
    // The fixed locale keeps names independent of the user's settings. strftime_l returns 0 when
    // the text does not fit in work, and the result is then an empty string.
    size_t len = strftime_l(work, sizeof work, fmt, &c, tu::c_locale());
    // Cuts the text to leave room for the terminator: size 5 turns "2024.03" into "2024" and
    // returns 4.
    if (len >= static_cast<size_t>(size)) len = static_cast<size_t>(size) - 1;
    std::memcpy(buf, work, len);
    buf[len] = 0;
    return static_cast<int>(len);
}
char* tmstrftimeb(char* buf, int size, const char* fmt, const struct tm* natural) noexcept {
    tmstrftime(buf, size, fmt, natural);
    return buf;
}
int ymdstrftime(char* buf, int size, const char* fmt, int y, int m, int d) noexcept {
    struct tm t {};
    tmsetdt(&t, y, m, d, 0, 0, 0);
    t.tm_isdst = -1;
    return tmstrftime(buf, size, fmt, &t);
}
// Fills the C form and returns nullptr when the conversion fails, as gmtime_r does.
struct tm* gmtime64(const std::int64_t* t, struct tm* out) noexcept {
    if (!t || !out) return nullptr;
    const time_t tt = static_cast<time_t>(*t);
    return gmtime_r(&tt, out);
}
struct tm* localtime64(const std::int64_t* t, struct tm* out) noexcept {
    if (!t || !out) return nullptr;
    const time_t tt = static_cast<time_t>(*t);
    return localtime_r(&tt, out);
}
// Takes the C form, honours the caller's tm_isdst and normalises *t in place; tmtime leaves its
// argument unchanged.
std::int64_t mktime64(struct tm* t) noexcept { return t ? static_cast<std::int64_t>(mktime(t)) : -1; }
std::int64_t time64(std::int64_t* t) noexcept {
    const std::int64_t v = nowtime64();
    if (t) *t = v;
    return v;
}
