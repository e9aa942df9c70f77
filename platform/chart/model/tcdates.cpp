// OLE day numbers (0 = 30 December 1899) to calendar dates and back.
#include <cmath>

#include "chart/model/tclayout.h"

namespace tchart {

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long days_from_civil(long y, unsigned m, unsigned d) noexcept {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}
void civil_from_days(long z, int* y, int* m, int* d) noexcept {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yy + (*m <= 2));
}
constexpr long kOleToUnix = 25569;  // 1970-01-01 as an OLE day number
}  // namespace

void ole_to_date(double days, int* year, int* month, int* day, int* hour, int* minute) noexcept {
    if (!std::isfinite(days) || std::fabs(days) > 1e8) days = 0;
    double whole = std::floor(days);
    long minutes = std::lround((days - whole) * 1440);
    if (minutes >= 1440) {
        minutes -= 1440;
        whole += 1;
    }
    civil_from_days(static_cast<long>(whole) - kOleToUnix, year, month, day);
    *hour = static_cast<int>(minutes / 60);
    *minute = static_cast<int>(minutes % 60);
}

double date_to_ole(int year, int month, int day) noexcept {
    return static_cast<double>(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kOleToUnix);
}

}  // namespace tchart
