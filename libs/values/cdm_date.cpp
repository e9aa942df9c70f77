// Date functions of the DA class over the calendar of the date library.
#include <cstdint>

#include "textutil/dates.h"
#include "values/cdm.h"

namespace ckv::cdm {

namespace {
// Day-number arithmetic without overflow: the sum wraps to 32 bits.
int dayplus(int dn, std::int64_t n) noexcept {
    // The 64-bit sum is cut to its low 32 bits: 2147483647 plus 1 gives -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(dn) + n));
}
}  // namespace

int cda::make(int y, int m, int d) noexcept { return ymdmake(y, m, d); }
int cda::make(int refyear, int y, int m, int d) noexcept { return ymdmake(ymdcentury(y, refyear), m, d); }
int cda::split(int* y, int* m, int* d, int date) noexcept {
    ymdsplit(y, m, d, date);
    return 0;
}
int cda::widen(int date, int refyear) noexcept { return ymdwiden(date, refyear); }
int cda::daynum(int date) noexcept { return ymddaynum(date); }
int cda::fromdaynum(int dn) noexcept { return daynumymd(dn); }
int cda::days(int a, int b) noexcept { return ymddiff(a, b); }
int cda::add(int date, int n) noexcept { return daynumymd(dayplus(ymddaynum(date), n)); }
int cda::sub(int date, int n) noexcept {
    // The negation is done in 64 bits because -INT32_MIN does not fit an int.
    return daynumymd(dayplus(ymddaynum(date), -static_cast<std::int64_t>(n)));
}
int cda::diff(int a, int b) noexcept { return dayplus(ymddaynum(a), -std::int64_t{ymddaynum(b)}); }

int cda::addchk(int* out, int date, int n) noexcept {
    int ok = 0;
    std::int64_t dn = 0;
    if (ymdvalid(date)) {
        // The sum is 64 bits wide so that the range test sees the true day number and not a
        // wrapped one.
        dn = std::int64_t{ymddaynum(date)} + n;
        ok = dn >= 1 && dn < kDayBound;
    }
    // On failure the caller gets its own date back unchanged, and the return value of 0 is the
    // only sign of it.
    if (out) *out = ok ? daynumymd(static_cast<int>(dn)) : date;
    return ok;
}

int cda::subchk(int* out, int date, int n) noexcept {
    // INT32_MIN has no positive counterpart in an int, so INT32_MAX takes its place, one day short
    // of the true amount.
    return addchk(out, date, n == INT32_MIN ? INT32_MAX : -n);
}

}  // namespace ckv::cdm
