// The client-computed studies over value arrays.
#include "rcharts/rcstudy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "textutil/dates.h"

namespace rcstudy {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// An infinity becomes a gap too. A NaN in the input carries through the sums, so each average
// whose window holds one ends up as a gap here.
double finite(double v) noexcept { return std::isfinite(v) ? v : kGap; }

int size(const std::vector<double>& y) noexcept { return static_cast<int>(y.size()); }

// The mean of the window of n ending at k.
double mean(const std::vector<double>& y, int k, int n) noexcept {
    // Summed afresh for each window: with a running sum, one NaN would spoil every later point,
    // not just the windows holding it. The caller keeps k - n + 1 at 0 or more.
    double s = 0;
    for (int m = 0; m < n; ++m) s += y[k - m];
    return s / n;
}

// The lowest of w and the highest of h over windows of n, from point n-1
// (entries before it stay 0).
void extremes(const std::vector<double>& h, const std::vector<double>& w, int n, std::vector<double>* hh,
              std::vector<double>* ll) {
    const int count = std::min(size(h), size(w));
    hh->assign(count, 0);
    ll->assign(count, 0);
    // std::max and std::min keep their first argument when a comparison with NaN fails, so a NaN
    // at k stays as the extreme, while one earlier in the window is passed over.
    for (int k = n - 1; k < count; ++k) {
        double hi = h[k], lo = w[k];
        for (int m = 1; m < n; ++m) {
            hi = std::max(hi, h[k - m]);
            lo = std::min(lo, w[k - m]);
        }
        (*hh)[k] = hi;
        (*ll)[k] = lo;
    }
}

// The smoothed stochastic over windows of n, from point 2n-2: the sum of
// C - LL over the window against the sum of HH - LL, times 100. It stays
// within 0..100 as %K does; a window whose extremes never part is a gap.
line smoothed(const std::vector<double>& c, const std::vector<double>& hh, const std::vector<double>& ll,
              int n) {
    line out;
    const int count = std::min({size(c), size(hh), size(ll)});
    // The extremes start at n-1 and the window reaches back n-1 further: with n = 3 they exist
    // from point 2, so the first full window is 2 to 4.
    out.first = 2 * n - 2;
    for (int k = out.first; k < count; ++k) {
        double above = 0, range = 0;
        for (int m = 0; m < n; ++m) {
            above += c[k - m] - ll[k - m];
            range += hh[k - m] - ll[k - m];
        }
        // A ratio of sums, not a mean of ratios: distances 3 and 1 over ranges 5 and 3 give 4 / 8,
        // so 50.
        out.v.push_back(range == 0 ? kGap : finite(above / range * 100));
    }
    return out;
}

}  // namespace

line wma(const std::vector<double>& y, int n) {
    line out;
    if (n < 1) return out;
    out.first = n - 1;
    const double weights = n * (n + 1) / 2.0;
    for (int k = n - 1; k < size(y); ++k) {
        double s = 0;
        // The newest value weighs n and the oldest 1: for 1, 2, 3 with n = 3 the sum is 9 + 4 + 1
        // = 14, and 14 / 6 is about 2.33.
        for (int m = 0; m < n; ++m) s += (n - m) * y[k - m];
        out.v.push_back(finite(std::fabs(s) / weights));
    }
    return out;
}

line sma(const std::vector<double>& y, int n) {
    line out;
    if (n < 1) return out;
    out.first = n - 1;
    for (int k = n - 1; k < size(y); ++k) out.v.push_back(finite(mean(y, k, n)));
    return out;
}

void envelope(const std::vector<double>& y, int n, double p, line* upper, line* lower) {
    *upper = sma(y, n);
    *lower = *upper;
    // With p = 5 an average of 200 gives 210 above and 190 below; a gap in the average stays a gap
    // in both.
    for (double& a : upper->v) a = finite(a * (p + 100) / 100);
    for (double& a : lower->v) a = finite(a * (100 - p) / 100);
}

line momentum(const std::vector<double>& y, int n) {
    line out;
    if (n < 1) return out;
    out.first = n - 1;
    for (int k = n - 1; k < size(y); ++k) {
        // The base lies n-1 points back, so a period of 1 sets each value against itself.
        const double b = y[k - n + 1];
        out.v.push_back(b == 0 ? kGap : finite(y[k] / b * 100));
    }
    return out;
}

line oscillator(const std::vector<double>& y, int s, int l) {
    line out;
    if (s < 1 || l < 1) return out;
    // The longer period decides the start, so that both windows are full.
    out.first = std::max(s, l) - 1;
    for (int k = out.first; k < size(y); ++k) {
        const double a = mean(y, k, s), b = mean(y, k, l);
        out.v.push_back(b == 0 ? kGap : finite(a / b));
    }
    return out;
}

line cci(const std::vector<double>& v, int n, double c) {
    line out;
    if (n < 1 || size(v) < n) return out;
    std::vector<double> d(v.size(), 0);
    // Each deviation is taken from the mean of its own window. For 1, 3, 9 with n = 2, d[1] = 1
    // and d[2] = 3, so m = 2; with c = 0.015 the point is 100.
    for (int k = n - 1; k < size(v); ++k) d[k] = v[k] - mean(v, k, n);
    out.first = 2 * n - 2;
    for (int k = out.first; k < size(v); ++k) {
        double m = 0;
        for (int j = 0; j < n; ++j) m += std::fabs(d[k - j]);
        m /= n;
        out.v.push_back(m == 0 ? kGap : finite((1 / c) * d[k] / m));
    }
    return out;
}

void fast(const std::vector<double>& c, const std::vector<double>& h, const std::vector<double>& w, int n,
          line* k, line* d) {
    *k = line{};
    *d = line{};
    // Inputs of unequal length are read only as far as the shortest.
    const int count = std::min({size(c), size(h), size(w)});
    if (n < 1 || count < n) return;
    std::vector<double> hh, ll;
    extremes(h, w, n, &hh, &ll);
    k->first = n - 1;
    for (int j = n - 1; j < count; ++j)
        k->v.push_back(hh[j] == ll[j] ? kGap : finite((c[j] - ll[j]) / (hh[j] - ll[j]) * 100));
    *d = smoothed(c, hh, ll, n);
}

line slow(const std::vector<double>& c, const std::vector<double>& h, const std::vector<double>& w, int n) {
    const int count = std::min({size(c), size(h), size(w)});
    if (n < 1 || count < n) return line{};
    std::vector<double> hh, ll;
    extremes(h, w, n, &hh, &ll);
    return smoothed(c, hh, ll, n);
}

int ymdofdays::turn(double x) noexcept {
    // The day numbers of the calendar's bounds, counted once (read back by
    // the thousand points).
    static const int zero = ymddaynum(18991230), first = ymddaynum(ymdmin()), last = ymddaynum(ymdmax());
    if (!std::isfinite(x)) return 0;
    const double day = std::floor(x) + zero;
    // Checked before the cast, since converting a double outside the int range is undefined. A
    // refused day leaves the kept month as it was.
    if (!(day >= first && day <= last)) return 0;
    const int n = static_cast<int>(day);
    if (n >= lo_ && n <= hi_) return ymd_ + (n - lo_);
    const int ymd = daynumymd(n);
    const int d = ymdday(ymd);
    // For 20240215, lo_ becomes n - 14 and ymd_ 20240201; get then answers a day 19 past from_ as
    // 20240220.
    lo_ = n - (d - 1);
    hi_ = n + monthleft(ymdyear(ymd), ymdmonth(ymd), d) - 1;
    ymd_ = ymd - (d - 1);
    from_ = lo_ - zero;
    to_ = hi_ - zero + 1.0;
    return ymd;
}

}  // namespace rcstudy
