#pragma once
// Calendar of the system: Gregorian dates of the years 1753-2740 as `ymd`
// integers (yyyymmdd), triples and day numbers (1753-01-01 is day 1,
// 1970-01-01 day 79258, 2740-12-31 day 360859); weekdays 0 = Sunday .. 6;
// weeks of the year beginning on Sunday with week 1 holding 1 January;
// year-months, month numbers, times of day, date-times of eight fields
// (year, month, day, hour, minute, second, millisecond, microsecond),
// 64-bit time values and broken-down times (`struct tm`) in natural form
// (full year, month 1-12, day of year 1-366) or C form.
//
// Arithmetic on dates outside the range or on invalid triples never reads
// outside a table and never loops; its result is then simply unspecified.
// "Now" comes from win32::unixtime / win32::wallclock, so tests can fix it.
#include <cstdint>
#include <ctime>

// ---- ymd integers -------------------------------------------------------
int ymdmake(int y, int m, int d) noexcept;
int ymdyear(int v) noexcept;
int ymdmonth(int v) noexcept;
int ymdday(int v) noexcept;
int ymdsplit(int* y, int* m, int* d, int v) noexcept;
// The same with the value first (used by callers that read a date into parts).
int ymdsplit(int v, int* y, int* m, int* d) noexcept;
int ymdvalid(int v) noexcept;
int ymdinvalid(int v) noexcept;
int ymdmin() noexcept;
int ymdmax() noexcept;
int ymdtoday() noexcept;
int ymddoy(int v) noexcept;
// ymddaynum and daynumymd are defined inline below (they run by the million
// in sheets and record stores).
inline int ymddaynum(int v) noexcept;
inline int daynumymd(int dn) noexcept;
int ymdweek(int v) noexcept;
int ymdweekday(int v) noexcept;
int ymdweekwd(int* week, int* wday, int v) noexcept;
int ymdadd(int v, int years, int months, int days, const char* steps = nullptr) noexcept;
int ymddiff(int a, int b) noexcept;
int ymdprev(int v) noexcept;
int ymdnext(int v) noexcept;
int ymdchange(int* out, int v, const char* change, const char** end = nullptr) noexcept;
int ymdsetyear(int v, int y) noexcept;
int ymdsetmonth(int v, int m) noexcept;
int ymdsetday(int v, int d) noexcept;
int ymdwiden(int v, int refyear) noexcept;
int ymdcentury(int value, int refyear) noexcept;
struct tm* ymdtotm(struct tm* t, int v) noexcept;
char* ymdtext(char* buf, int v) noexcept;  // "%08d", at most 12 bytes

// ---- triples ------------------------------------------------------------
int ymdvalid3(int y, int m, int d) noexcept;
int ymdinvalid3(int y, int m, int d) noexcept;
int ymdmin3(int* y, int* m, int* d) noexcept;
int ymdmax3(int* y, int* m, int* d) noexcept;
int daynum3(int y, int m, int d) noexcept;
int doy3(int y, int m, int d) noexcept;
int monthleft(int y, int m, int d) noexcept;
int yearleft(int y, int m, int d) noexcept;
int weekday3(int y, int m, int d) noexcept;
int week3(int y, int m, int d) noexcept;
int weekwd3(int* week, int* wday, int y, int m, int d) noexcept;
// Steps: D add days, M add months, Y add years, C carry the month and clamp
// the day, J result = day number, j result = ymd; default "DCMCYCJ".
int ymdadd3(int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
            const char* steps = nullptr) noexcept;
// As ymdadd3, but D lets a day beyond the month's end roll into the next.
int ymdadd3m(int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
             const char* steps = nullptr) noexcept;
// Other pieces call ymdadd3 by this name.
inline int ymdstep(int* oy, int* om, int* od, int y, int m, int d, int years, int months, int days,
                   const char* steps = nullptr) noexcept {
    return ymdadd3(oy, om, od, y, m, d, years, months, days, steps);
}
int ymddiff3(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdprev3(int* oy, int* om, int* od, int y, int m, int d) noexcept;
int ymdnext3(int* oy, int* om, int* od, int y, int m, int d) noexcept;
int ymdchange3(int* oy, int* om, int* od, int y, int m, int d, const char* change,
               const char** end = nullptr) noexcept;
int ymdcmp(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdlt(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdle(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdeq(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdge(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdgt(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
int ymdne(int y1, int m1, int d1, int y2, int m2, int d2) noexcept;
char* ymdtext3(char* buf, int y, int m, int d) noexcept;  // "%04d.%02d.%02d"

// ---- day numbers --------------------------------------------------------
int daynumyd(int* year, int* doy, int dn) noexcept;
int daynumsplit(int* y, int* m, int* d, int dn) noexcept;
int daynumyear(int dn) noexcept;
int daynummonth(int dn) noexcept;
int daynumday(int dn) noexcept;
int daynumdoy(int dn) noexcept;
int daynumweekday(int dn) noexcept;
int daynumvalid(int dn) noexcept;
int daynuminvalid(int dn) noexcept;
int daynummin() noexcept;
int daynummax() noexcept;
int daynumtoday() noexcept;
int daynumtime(std::int64_t t) noexcept;
int daynumdiff(int a, int b) noexcept;
int daynumprev(int a) noexcept;
int daynumnext(int a) noexcept;
int daynumadd(int dn, int years, int months, int days, const char* steps = nullptr) noexcept;
int daynumchange(int* out, int dn, const char* change, const char** end = nullptr) noexcept;

// ---- year-months, month numbers, days of the year ------------------------
int ymmake(int y, int m) noexcept;
int ymyear(int v) noexcept;
int ymsplit(int* y, int* m, int v) noexcept;
int ymvalid(int v) noexcept;
int ymcheck(int v) noexcept;
int ymmin() noexcept;
int ymmax() noexcept;
int ymadd(int v, int years, int months) noexcept;
int ymsub(int v, int years, int months) noexcept;
int ymprev(int v) noexcept;
int ymnext(int v) noexcept;
int ymchange(int v, const char* change, const char** end = nullptr) noexcept;
char* ymtext(char* buf, int v) noexcept;
int ymvalid2(int y, int m) noexcept;
int ymcheck2(int y, int m) noexcept;
int ymmin2(int* y, int* m) noexcept;
int ymmax2(int* y, int* m) noexcept;
int ymadd2(int* oy, int* om, int y, int m, int years, int months) noexcept;
int ymsub2(int* oy, int* om, int y, int m, int years, int months) noexcept;
int ymprev2(int* oy, int* om, int y, int m) noexcept;
int ymnext2(int* oy, int* om, int y, int m) noexcept;
int ymchange2(int* oy, int* om, int y, int m, const char* change, const char** end = nullptr) noexcept;
int monthdays(int y, int m) noexcept;
char* ymtext2(char* buf, int y, int m) noexcept;
int mnmake(int y, int m) noexcept;
int mnyear(int v) noexcept;
int mnmonth(int v) noexcept;
int mnsplit(int* y, int* m, int v) noexcept;
int mnadd(int v, int years, int months) noexcept;
int mnsub(int v, int years, int months) noexcept;
int mnprev(int v) noexcept;
int mnnext(int v) noexcept;
int mnmin() noexcept;
int mnmax() noexcept;
int mnvalid(int v) noexcept;
int mncheck(int v) noexcept;
int mnchange(int* out, int v, const char* change, const char** end = nullptr) noexcept;
char* mntext(char* buf, int v) noexcept;
int ydmonth(int doy, int y) noexcept;
int ydday(int doy, int y) noexcept;
int ydsplit(int* m, int* d, int doy, int y) noexcept;
int ydweekday(int doy, int y) noexcept;
int ydweek(int doy, int y) noexcept;
int ydweekwd(int* week, int* wday, int doy, int y) noexcept;
int ydvalid(int doy, int y) noexcept;
int ydcheck(int doy, int y) noexcept;

// ---- times of day (ymdmake/ymdyear/... also build and split hhmmss) ------
int hmsvalid3(int h, int mi, int s) noexcept;
int hmscheck3(int h, int mi, int s) noexcept;
int hmssecs(int h, int mi, int s) noexcept;
int secshms(int* h, int* mi, int* s, int secs) noexcept;
int secshmsday(int* days, int* h, int* mi, int* s, int secs) noexcept;
int hmsadd(int* days, int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept;
int hmssub(int* days, int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept;
int hmsadd3(int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept;
int hmssub3(int* h, int* mi, int* s, int h1, int m1, int s1, int h2, int m2, int s2) noexcept;
int hmsprevsec(int* borrow, int* h, int* mi, int* s, int h0, int m0, int s0) noexcept;
int hmsnextsec(int* carry, int* h, int* mi, int* s, int h0, int m0, int s0) noexcept;
int secmin() noexcept;
int secmax() noexcept;
int hmssethour(int v, int h) noexcept;
int hmssetmin(int v, int mi) noexcept;
int hmssetsec(int v, int s) noexcept;
struct tm* hmstotm(struct tm* t, int hhmmss) noexcept;
char* hmstext(char* buf, int hhmmss) noexcept;
char* hmstext3(char* buf, int h, int mi, int s) noexcept;

// ---- date-times -----------------------------------------------------------
int ymdhmsvalid(int y, int m, int d, int h, int mi, int s) noexcept;
int ymdhmscheck(int y, int m, int d, int h, int mi, int s) noexcept;
int ymdhmscmp(int y1, int m1, int d1, int h1, int mi1, int s1, int y2, int m2, int d2, int h2, int mi2,
              int s2) noexcept;
std::int64_t ymdhmsdiff(int y1, int m1, int d1, int h1, int mi1, int s1, int y2, int m2, int d2, int h2,
                        int mi2, int s2) noexcept;
// Local time through mktime (daylight saving decided by the library). On
// Linux dates before 1970 give valid negative values, so -1 is both the
// failure value and the second before 1970-01-01 00:00:00 UTC.
std::int64_t ymdhmstotime(int y, int m, int d, int h, int mi, int s) noexcept;
int timetoymdhms(int* y, int* m, int* d, int* h, int* mi, int* s, std::int64_t t) noexcept;
int dtprevsec(int* oy, int* om, int* od, int* oh, int* omi, int* os, int y, int m, int d, int h, int mi,
              int s) noexcept;
int dtnextsec(int* oy, int* om, int* od, int* oh, int* omi, int* os, int y, int m, int d, int h, int mi,
              int s) noexcept;
double dtdayfrac(int y, int m, int d, int h, int mi, int s, int ms = 0, int us = 0) noexcept;
int dayfracdt(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us, double frac) noexcept;
// Steps u l s m h c M C D J Y (default "cCJ"); an unknown letter ends the
// walk. Returns the day number when a J step ran, else 0.
int dtcarry(int* out8, const int* in8, const char* steps = nullptr) noexcept;
// Change text over six fields (out and in may be the same array).
int dtchange(int* out6, const int* in6, const char* change, const char** end = nullptr) noexcept;
// Change text over all eight fields.
int dtchange8(int* out8, const int* in8, const char* change, const char** end = nullptr) noexcept;
int dtnorm(int* out, const int* in, int nfields, const char* steps = nullptr) noexcept;
int dtunit(int letter) noexcept;
char* ymdhmsstamp(char* buf, int y, int m, int d, int h, int mi, int s) noexcept;

// ---- current date and time (local) -----------------------------------------
int nowdt(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us) noexcept;
int nowymdhms(int* y, int* m, int* d, int* h, int* mi, int* s) noexcept;
int nowymd(int* y, int* m, int* d) noexcept;
int nowtime(int* h, int* mi, int* s) noexcept;
int nowyear() noexcept;
int nowmonth() noexcept;
int nowday() noexcept;
int nowhour() noexcept;
int nowminute() noexcept;
int nowsecond() noexcept;
// Date-time with the milliseconds (or microseconds) of the system clock.
int nowdtms(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms) noexcept;
int nowdtus(int* y, int* m, int* d, int* h, int* mi, int* s, int* us) noexcept;
int nowhms() noexcept;
std::int64_t nowtime64() noexcept;
std::int64_t nowtimeval(std::int64_t* t, int* ms, int* us) noexcept;
std::int64_t nowtimems(int* ms) noexcept;
std::int64_t nowtimeus(int* us) noexcept;
// Current date and time, full year and month 1-12. When either of the two
// last outs is given the fields are UTC (and those outs receive 0);
// otherwise they are local. Returns 0.
int nowparts(int* y, int* m, int* d, int* h, int* mi, int* s, int* x1 = nullptr, int* x2 = nullptr) noexcept;

// ---- broken-down times ------------------------------------------------------
char* tmtext(char* buf, const struct tm* t) noexcept;  // at most 80 bytes
struct tm* tmclear(struct tm* t) noexcept;
struct tm* tmcopy(struct tm* dst, const struct tm* src) noexcept;
struct tm* tmtoc(struct tm* dst, const struct tm* natural) noexcept;
struct tm* tmfromc(struct tm* dst, const struct tm* cform) noexcept;
// Returns t when already natural (C form), else a converted copy in *tmp.
const struct tm* tmnatural(const struct tm* t, struct tm* tmp) noexcept;
const struct tm* tmcform(const struct tm* t, struct tm* tmp) noexcept;
struct tm* tmgm(struct tm* t, std::int64_t tv) noexcept;
struct tm* tmlocal(struct tm* t, std::int64_t tv) noexcept;
struct tm* tmgmnow(struct tm* t) noexcept;
struct tm* tmlocalnow(struct tm* t) noexcept;
int tmsec(const struct tm* t) noexcept;
int tmmin(const struct tm* t) noexcept;
int tmhour(const struct tm* t) noexcept;
int tmmday(const struct tm* t) noexcept;
int tmmon(const struct tm* t) noexcept;
int tmyear(const struct tm* t) noexcept;
int tmwday(const struct tm* t) noexcept;
int tmyday(const struct tm* t) noexcept;
int tmisdst(const struct tm* t) noexcept;
struct tm* tmsetsec(struct tm* t, int v) noexcept;
struct tm* tmsetmin(struct tm* t, int v) noexcept;
struct tm* tmsethour(struct tm* t, int v) noexcept;
struct tm* tmsetmday(struct tm* t, int v) noexcept;
struct tm* tmsetmon(struct tm* t, int v) noexcept;
struct tm* tmsetyear(struct tm* t, int v) noexcept;
struct tm* tmsetwday(struct tm* t, int v) noexcept;
struct tm* tmsetyday(struct tm* t, int v) noexcept;
struct tm* tmsetisdst(struct tm* t, int v) noexcept;
struct tm* tmsetymd(struct tm* t, int y, int m, int d) noexcept;
struct tm* tmsethms(struct tm* t, int h, int mi, int s) noexcept;
struct tm* tmsetwyd(struct tm* t, int yday, int wday, int isdst) noexcept;
struct tm* tmsetdt(struct tm* t, int y, int m, int d, int h, int mi, int s) noexcept;
int tmgetdt(const struct tm* t, int* y, int* m, int* d, int* h, int* mi, int* s) noexcept;
int tmgetymd(const struct tm* t, int* y, int* m, int* d) noexcept;
std::int64_t tmtime(const struct tm* t) noexcept;
struct tm* tmnorm(struct tm* out, const struct tm* in) noexcept;
// strftime in the C locale (English names whatever the process locale) of a
// natural time after normalising it; at most size-1 characters (and never
// more than the 2000-byte work area). Returns the length, or the buffer.
int tmstrftime(char* buf, int size, const char* fmt, const struct tm* natural) noexcept;
char* tmstrftimeb(char* buf, int size, const char* fmt, const struct tm* natural) noexcept;
int ymdstrftime(char* buf, int size, const char* fmt, int y, int m, int d) noexcept;
struct tm* gmtime64(const std::int64_t* t, struct tm* out) noexcept;
struct tm* localtime64(const std::int64_t* t, struct tm* out) noexcept;
std::int64_t mktime64(struct tm* t) noexcept;
std::int64_t time64(std::int64_t* t) noexcept;

// ---- names (month 1-12, weekday 0-6; null outside) ------------------------------
int monthminlen(int m) noexcept;
int monthlen(int m) noexcept;
const char* monthabl(int m) noexcept;
const char* monthabu(int m) noexcept;
const char* monthab(int m) noexcept;
const char* monthnamel(int m) noexcept;
const char* monthnameu(int m) noexcept;
const char* monthname(int m) noexcept;
int wdayminlen(int w) noexcept;
int wdaylen(int w) noexcept;
const char* wdayabl(int w) noexcept;
const char* wdayabu(int w) noexcept;
const char* wdayab(int w) noexcept;
const char* wdaynamel(int w) noexcept;
const char* wdaynameu(int w) noexcept;
const char* wdayname(int w) noexcept;

// ---- small number texts (buffers of at least 20 bytes) ---------------------------
char* ptrhex(char* buf, const void* p) noexcept;
char* hextext(char* buf, unsigned int v) noexcept;
char* inttext(char* buf, int v) noexcept;

// ---- inline day-number conversions -------------------------------------------
namespace tu::cal {
// The general forms: any int, in 64-bit arithmetic.
int ymddaynum_any(int v) noexcept;
int daynumymd_any(int dn) noexcept;
}  // namespace tu::cal

// Years 1000-9999 (any month 0-99, any day 0-99) are computed in 32-bit
// unsigned arithmetic counting from 0000-03-01 (a year then ends with
// February, so leap days come last); a month outside 1-12 is carried into
// the year as the general form carries it (month 0 is December of the year
// before, month 13 January of the next). The day, month and year come out
// of multiply-and-shift steps instead of divisions, with no branch, so
// that loops over many dates can run several at once. Other values take
// the general form, which gives the same results on this range.
inline int ymddaynum(int v) noexcept {
    if (static_cast<unsigned>(v) - 10000000u < 90000000u) {
        const unsigned u = static_cast<unsigned>(v);
        // The year and the hundreds apart (not one after the other), so that
        // neither waits for the other.
        const unsigned y = u / 10000, h = u / 100, m = h - 100 * y, d = u - 100 * h;
        const unsigned t = m + 9;            // months since March of year y - 1 (9..108)
        const unsigned q = (t * 43) >> 9;    // t / 12 (exact up to t = 130)
        const unsigned y0 = y - 1 + q;       // year counted from March
        const unsigned m0 = t - 12 * q + 3;  // 3..14
        const unsigned c = y0 / 100;
        const unsigned yd = 1461 * y0 / 4 - c + c / 4;      // days before 1 March of y0
        const unsigned mdays = (979 * m0 - 2919) / 32;      // days from 1 March to month m0
        return static_cast<int>(yd + mdays + d - 640211u);  // 1753-01-01 is day 1
    }
    return tu::cal::ymddaynum_any(v);
}

inline int daynumymd(int dn) noexcept {
    if (dn >= 1 && dn <= 3000000) {
        const unsigned z = static_cast<unsigned>(dn) + 640210;  // days since 0000-03-01
        const unsigned n1 = 4 * z + 3;
        const unsigned cent = n1 / 146097;    // century
        const unsigned dc = n1 % 146097 / 4;  // day of the century
        const unsigned n2 = 4 * dc + 3;
        const std::uint64_t p2 = std::uint64_t{2939745} * n2;
        const unsigned yc = static_cast<unsigned>(p2 >> 32);                        // year of the century
        const unsigned dy = static_cast<unsigned>(p2 & 0xFFFFFFFFu) / 2939745 / 4;  // day from 1 March
        const unsigned n3 = 2141 * dy + 197913;
        const unsigned m0 = n3 >> 16;  // month 3..14
        const unsigned d = (n3 & 0xFFFFu) / 2141 + 1;
        // January or February (month 13 or 14 from March) belongs to the
        // next year: 10000 more and 12 months (1200) less. The terms of the
        // value are made side by side rather than from the whole year first.
        const unsigned j = dy >= 306 ? 10000 - 1200 : 0;
        const unsigned v = cent * 1000000 + yc * 10000 + m0 * 100 + j + d;
        // Day 3,000,000 falls in the year 9966: the value is one that
        // ymddaynum computes without its general form, which the compiler
        // may then leave out of a loop converting both ways.
        if (v - 10000000u >= 90000000u) __builtin_unreachable();
        return static_cast<int>(v);
    }
    return tu::cal::daynumymd_any(dn);
}
