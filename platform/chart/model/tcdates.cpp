// OLE day numbers (0 = 30 December 1899) to calendar dates and back.
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/model/tclayout.h"

namespace tchart {

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long days_from_civil(long y, unsigned m, unsigned d) noexcept {
    // The year is taken to begin in March, so January and February count with the year before and
    // a leap day falls at the very end.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // gives era -1 and year 399 within it.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306. The -3 wraps in
    // unsigned arithmetic, but the sum comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1 January 1970 is era 4 plus 135080 days, 719468 in
    // all, so the subtraction makes it day 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}
// Undoes days_from_civil() step by step: era, year of the era, day of the year, then month and
// day.
void civil_from_days(long z, int* y, int* m, int* d) noexcept {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The terms take out the leap days before dividing by 365. On the last day of an era, 146096,
    // they leave 145999 and so year 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: day 306 gives 10, which becomes January and moves the year on
    // by one.
    const unsigned mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yy + (*m <= 2));
}
constexpr long kOleToUnix = 25569;  // 1970-01-01 as an OLE day number
}  // namespace

void ole_to_date(double days, int* year, int* month, int* day, int* hour, int* minute) noexcept {
    // Values that are not finite or lie far out become day 0, which keeps the cast to long below
    // within range.
    if (!std::isfinite(days) || std::fabs(days) > 1e8) days = 0;
    double whole = std::floor(days);
    long minutes = std::lround((days - whole) * 1440);
    // Rounding can reach a full day: a fraction of 0.9999 is 1439.856 minutes, rounded to 1440. It
    // is carried over as 00:00 of the next day, so the hour never reads 24.
    if (minutes >= 1440) {
        minutes -= 1440;
        whole += 1;
    }
    civil_from_days(static_cast<long>(whole) - kOleToUnix, year, month, day);
    *hour = static_cast<int>(minutes / 60);
    *minute = static_cast<int>(minutes % 60);
}

// The month has to be 1 to 12. The day is simply added on, so 31 April gives the number of 1 May.
double date_to_ole(int year, int month, int day) noexcept {
    return static_cast<double>(
        days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kOleToUnix);
}

void ole_to_time(double days, int* year, int* month, int* day, int* hour, int* minute, int* second,
                 int* ms) noexcept {
    if (!std::isfinite(days) || std::fabs(days) > 1e8) days = 0;
    double whole = std::floor(days);
    long long msec = std::llround((days - whole) * 86400000.0);
    // The same carry as in ole_to_date(), here for a time that rounds up to midnight at the
    // millisecond.
    if (msec >= 86400000LL) {
        msec -= 86400000LL;
        whole += 1;
    }
    civil_from_days(static_cast<long>(whole) - kOleToUnix, year, month, day);
    *hour = static_cast<int>(msec / 3600000);
    *minute = static_cast<int>(msec / 60000 % 60);
    *second = static_cast<int>(msec / 1000 % 60);
    *ms = static_cast<int>(msec % 1000);
}

namespace {
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string num(int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, v);
    return b;
}
// Only the text is lowered, so w has to be given in lower case. Text that ends before w does is no
// match.
bool starts(const std::string& s, std::size_t i, const char* w) {
    for (std::size_t k = 0; w[k]; ++k) {
        if (i + k >= s.size()) return false;
        char c = s[i + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != w[k]) return false;
    }
    return true;
}
}  // namespace

// Reads the format from left to right: a run of one letter is a field and its length picks the
// form, quoted text is copied without its quotes, and other characters pass through.
std::string format_date(double days, const std::string& f) {
    int y, mo, d, h, mi, se, ms;
    ole_to_time(days, &y, &mo, &d, &h, &mi, &se, &ms);
    const long whole = static_cast<long>(std::floor(std::isfinite(days) ? days : 0));
    // The added 7 keeps the remainder from being negative: day 0 gives 6, a Saturday.
    const int wd = static_cast<int>(((whole - 1) % 7 + 7) % 7);  // 0 = Sunday (day 1 = 31 Dec 1899, a Sunday)
    // Searched for ahead of the loop, because the hour usually stands before the marker and must
    // already know whether to count to 12.
    const bool ampm = f.find("am/pm") != std::string::npos || f.find("AM/PM") != std::string::npos;
    std::string out;
    // Decides what m means: minutes after an hour, else the month. In "hh:mm dd/mm" the first mm
    // is minutes, which clears the flag, and the second is the month.
    bool after_hour = false;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        auto run = [&]() {
            std::size_t k = i;
            while (k < f.size() && (f[k] == c)) ++k;
            return k - i;
        };
        if (c == '"' || c == '\'') {
            // A quote that is never closed takes the rest of the format as text.
            const std::size_t e = f.find(c, i + 1);
            out += f.substr(i + 1, (e == std::string::npos ? f.size() : e) - i - 1);
            i = e == std::string::npos ? f.size() : e + 1;
            continue;
        }
        // Taken as a whole, so that its m is not read as a month.
        if (starts(f, i, "am/pm")) {
            out += h < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (lc == 'd') {
            const std::size_t n = run();
            out += n == 1 ? std::to_string(d) : n == 2 ? num(d, 2) : n == 3 ? kDayShort[wd] : kDayLong[wd];
            i += n;
            after_hour = false;
            continue;
        }
        if (lc == 'm') {
            const std::size_t n = run();
            // Three or more m are a month name even straight after an hour.
            if (after_hour && n <= 2)
                out += n == 1 ? std::to_string(mi) : num(mi, 2);
            else
                out += n == 1   ? std::to_string(mo)
                       : n == 2 ? num(mo, 2)
                       : n == 3 ? kMonthShort[mo - 1]
                                : kMonthLong[mo - 1];
            i += n;
            after_hour = false;
            continue;
        }
        if (lc == 'y') {
            const std::size_t n = run();
            // Adding 100 keeps two-digit years from going negative; 1999 gives 99.
            out += n <= 2 ? num(((y % 100) + 100) % 100, 2) : num(y, 4);
            i += n;
            continue;
        }
        if (lc == 'h') {
            const std::size_t n = run();
            // On the 12-hour clock, 0 and 12 both show as 12, and 13 shows as 1.
            const int hh = ampm ? (h % 12 == 0 ? 12 : h % 12) : h;
            out += n == 1 ? std::to_string(hh) : num(hh, 2);
            i += n;
            after_hour = true;
            continue;
        }
        if (lc == 'n') {
            const std::size_t n = run();
            out += n == 1 ? std::to_string(mi) : num(mi, 2);
            i += n;
            continue;
        }
        if (lc == 's') {
            const std::size_t n = run();
            out += n == 1 ? std::to_string(se) : num(se, 2);
            i += n;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Whole numbers from 0 to 23 are codes, not days: 1 is one second and 17 is two days. Codes from
// 20 up are months: 21 sets months to 2 and answers 60.88, an average length, so exact steps have
// to use months.
double date_increment_days(double inc, int* months) noexcept {
    *months = 0;
    static constexpr double kSec = 1.0 / 86400;
    static const double kDays[] = {kSec / 1000, kSec,      5 * kSec,   10 * kSec,  15 * kSec,
                                   30 * kSec,   60 * kSec, 300 * kSec, 600 * kSec, 900 * kSec,
                                   1800 * kSec, 1.0 / 24,  2.0 / 24,   6.0 / 24,   12.0 / 24,
                                   1,           2,         3,          7,          15};
    if (inc >= 0 && inc <= 23 && inc == std::floor(inc)) {
        const int code = static_cast<int>(inc);
        if (code <= 19) return kDays[code];
        static const int kMonths[] = {1, 2, 6, 12};
        *months = kMonths[code - 20];
        return *months * 30.44;
    }
    // Other values, such as 0.5 or 30, are already a number of days.
    return inc;
}

}  // namespace tchart
