#pragma once
// rcstudy (report chart studies): the studies the stock chart computes on
// the client, as plain functions of value arrays (earliest first). Each
// gives a line: the index of its first point and one value per point from
// there to the last input point. A NaN value is a gap: a division by zero
// and any result that is not finite are gaps, never infinite points. A
// period below 1, or fewer values than the study needs, gives an empty
// line.
#include <vector>

namespace rcstudy {

struct line {
    int first = 0;
    std::vector<double> v;  // v[k - first]; NaN is a gap
    bool empty() const noexcept { return v.empty(); }
};

// Weighted moving average of period n from point n-1: |sum (n-m) y[k-m]|
// over m = 0..n-1, divided by 1 + 2 + ... + n.
line wma(const std::vector<double>& y, int n);
// Simple moving average of period n from point n-1.
line sma(const std::vector<double>& y, int n);
// Envelope: the simple average a of period n times (p + 100) / 100 (upper)
// and (100 - p) / 100 (lower).
void envelope(const std::vector<double>& y, int n, double p, line* upper, line* lower);
// Momentum: y[k] / y[k-n+1] x 100 from point n-1; a base of 0 is a gap.
line momentum(const std::vector<double>& y, int n);
// Volume oscillator: SMA(s) / SMA(l) from point max(s, l) - 1.
line oscillator(const std::vector<double>& y, int s, int l);
// Commodity channel index of period n and constant c from point 2n-2:
// (1/c) d[k] / m, d the deviation from the average and m the mean
// absolute deviation over the window; m of 0 is a gap.
line cci(const std::vector<double>& v, int n, double c);
// Fast stochastics of period n over close, high and low: %K from point
// n-1, (C - LL) / (HH - LL) x 100 (HH = LL a gap); %D from point 2n-2, the
// smoothed form sum(C - LL) / sum(HH - LL) x 100 over the window of n (a
// zero sum of ranges a gap). Both lie within 0..100.
void fast(const std::vector<double>& c, const std::vector<double>& h, const std::vector<double>& w, int n,
          line* k, line* d);
// The first line of the slow stochastics of period n over close, high and
// low: the %D of fast, from point 2n-2.
line slow(const std::vector<double>& c, const std::vector<double>& h, const std::vector<double>& w, int n);

// The dates of a study's input points: an OLE day number x (its whole
// days) as the date yyyymmdd, 0 for one that is not finite or lies outside
// the calendar (ymdmin to ymdmax). Made for the days of a series one after
// another: the month of the last day turned is kept, and a day inside it
// is counted from its first.
class ymdofdays {
public:
    int get(double x) noexcept {
        // A day of the month kept: x lies in [from_, to_) exactly when its
        // whole days do (a NaN lies nowhere).
        if (x >= from_ && x < to_) return ymd_ + static_cast<int>(x - from_);
        return turn(x);
    }

private:
    // A day of another month (or none): counted, and its month kept.
    int turn(double x) noexcept;
    int lo_ = 1, hi_ = 0;       // the day numbers of the month kept (none)
    double from_ = 0, to_ = 0;  // its OLE days, its last one's end
    int ymd_ = 0;               // the date of its first day
};

}  // namespace rcstudy
