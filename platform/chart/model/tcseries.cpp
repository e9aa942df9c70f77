// Series: points, kept extremes, pixel positions and the hit test.
#include "chart/model/tcseries.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/model/tcchart.h"
#include "chart/model/tcruns.h"
#include "chart/model/tcstate.h"

namespace tchart {

namespace {
const std::string kEmpty;
}

// For a series with a function type of 0 or more that sits in a chart, refreshStudies() runs
// before the size is read, so the size is taken after the refresh. Code that reads v_ directly, as
// most of Series does, does not trigger it.
int ValueList::count() const noexcept {
    if (series_ && series_->function_type_ >= 0 && series_->chart_) series_->chart_->refreshStudies();
    return static_cast<int>(v_.size());
}
// Refreshes like count(). The result refers to the list itself, not to a copy, so a later change
// to the points shows through it and may invalidate iterators taken from it.
const std::vector<double>& ValueList::values() const noexcept {
    if (series_ && series_->function_type_ >= 0 && series_->chart_) series_->chart_->refreshStudies();
    return v_;
}

double ValueList::value(int i) const {
    // count() may run a refresh, so the index is checked against the size the list has afterwards,
    // the same one the next line reads.
    check_index("value", i, count());
    return v_[static_cast<std::size_t>(i)];
}
void ValueList::setDateTime(bool on) noexcept {
    datetime_ = on;
    touch();
}
// X and Y answer from the series' extremes, which leave out null points and let high and low
// values widen Y. Open, high and low (which_ 2 to 4) have no kept extremes and are scanned on each
// call, null points included. With nothing to measure the answer is 0.
double ValueList::minimum() const noexcept {
    if (which_ >= 2) return v_.empty() ? 0 : *std::min_element(v_.begin(), v_.end());
    const Series::Extremes& e = series_->extremes();
    return e.any ? (x_ ? e.xmin : e.ymin) : 0;
}
double ValueList::maximum() const noexcept {
    if (which_ >= 2) return v_.empty() ? 0 : *std::max_element(v_.begin(), v_.end());
    const Series::Extremes& e = series_->extremes();
    return e.any ? (x_ ? e.xmax : e.ymax) : 0;
}

namespace {

// The runs a thread's series leave, while the thread lives: a series
// removed as the thread ends frees its own.
struct Kept {
    KeptRuns<double> values;
    KeptRuns<unsigned char> flags;
};
// Kept apart from Holder because a plain bool has no destructor: it can still be read after Holder
// has been destroyed at the end of the thread, which is when kept() must start to answer null.
thread_local bool kept_gone = false;
// The calling thread's store, built on first use. Callers must handle null, which they get once
// the thread's store has been destroyed.
Kept* kept() noexcept {
    if (kept_gone) return nullptr;
    thread_local struct Holder {
        Kept k;
        ~Holder() { kept_gone = true; }
    } holder;
    return &holder.k;
}

// Room for n more values in v, in a kept run when v is full.
template <class T>
void room(std::vector<T>& v, std::size_t n, KeptRuns<T> Kept::*runs) {
    // The usual push has capacity left and returns here, without looking up the thread's store.
    if (v.size() + n <= v.capacity()) return;
    // The result of grow() does not matter: when no kept run suits, v is unchanged and the
    // caller's push_back, resize or insert allocates as usual.
    if (Kept* k = kept()) (k->*runs).grow(v, n);
}

}  // namespace

// Gives each part a pointer back to this series, through which the parts reach its points. A
// member-by-member copy or move of a series would leave these pointers on the source object.
Series::Series() {
    x_.series_ = this;
    x_.x_ = true;
    x_.which_ = 0;
    y_.series_ = this;
    ValueList* more[] = {&open_, &high_, &low_};
    for (int k = 0; k < 3; ++k) {
        more[k]->series_ = this;
        // Open, high and low get 2, 3 and 4; minimum() and maximum() tell them from X and Y by
        // which_ >= 2.
        more[k]->which_ = 2 + k;
    }
    candle_.s_ = this;
    highlow_.s_ = this;
    marks_.series_ = this;
}

// Hands the large point lists to the thread's store. give() ignores a run under 64 KiB, which is
// 8192 doubles or 65536 null flags, and such a run is freed with its member. Labels and colours
// are not kept.
Series::~Series() {
    Kept* k = kept();
    if (!k) return;
    for (ValueList* l : {&x_, &y_, &open_, &high_, &low_}) k->values.give(l->v_);
    k->flags.give(null_);
}

// Takes 0 for top and 1 for bottom. The check comes before the assignment, so a rejected value
// leaves the axis as it was.
void Series::setHorizontalAxis(int a) {
    if (a != 0 && a != 1) throw ChartError("horizontal axis " + std::to_string(a) + " not in 0..1");
    haxis_ = a == 0 ? AxisId::top : AxisId::bottom;
    touch();
}
void Series::setVerticalAxis(int a) {
    if (a != 0 && a != 1) throw ChartError("vertical axis " + std::to_string(a) + " not in 0..1");
    vaxis_ = a == 0 ? AxisId::left : AxisId::right;
    touch();
}
void Series::setCustomHorizontalAxis(int i) {
    if (!chart_) throw ChartError("series without a chart");
    // Runs before haxis_ is assigned, so if the lookup throws, the series keeps its former axis.
    chart_->axes().custom(i);
    // Custom axes share the AxisId numbering with the built-in ones: custom axis i is
    // kFirstCustomAxis + i, and default_axes() recognises them by that bound.
    haxis_ = static_cast<AxisId>(kFirstCustomAxis + i);
    touch();
}
void Series::setCustomVerticalAxis(int i) {
    if (!chart_) throw ChartError("series without a chart");
    chart_->axes().custom(i);
    vaxis_ = static_cast<AxisId>(kFirstCustomAxis + i);
    touch();
}
// Moves a series off custom axes, back to bottom and left; a built-in axis stays. Unlike the
// setters it does not call touch().
void Series::default_axes() noexcept {
    if (static_cast<int>(haxis_) >= kFirstCustomAxis) haxis_ = AxisId::bottom;
    if (static_cast<int>(vaxis_) >= kFirstCustomAxis) vaxis_ = AxisId::left;
}
void Series::setColorEachPoint(bool on) noexcept {
    if (each_ == on) return;
    each_ = on;
    touch();
}
void Series::setFunctionType(int t) noexcept {
    if (function_type_ == t) return;
    function_type_ = t;
    touch();
}
// Splits at commas, semicolons, spaces and tabs. A run of separators gives no empty name, so "a,
// b;;c" yields a, b and c.
void Series::setDataSource(const std::string& names) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : names) {
        if (c == ',' || c == ' ' || c == ';' || c == '\t') {
            if (!cur.empty()) v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) v.push_back(cur);
    // The parsed names are compared, not the text, so "a,b" after "a b" counts as no change and
    // does not call touch().
    if (v == sources_) return;
    sources_ = std::move(v);
    touch();
}

void FunctionPart::setPeriod(double d) noexcept {
    // The finite test also keeps NaN out: NaN equals nothing, itself included, so the first
    // comparison alone would let it through.
    if (period_ == d || !std::isfinite(d)) return;
    period_ = d;
    touch();
}
void FunctionPart::Parameter::setParameter(double v) noexcept {
    if (v_ == v || !std::isfinite(v)) return;
    v_ = v;
    touch();
}

void BarPart::setWidthPercent(int p) noexcept {
    width_ = p;
    touch();
}
void BarPart::setMultiBar(int m) {
    if (m < 0 || m > 3) throw ChartError("multi-bar " + std::to_string(m) + " not in 0..3");
    multi_ = m;
    touch();
}
void BarPart::setStackGroup(int g) noexcept {
    group_ = g;
    touch();
}

void Marks::setStyle(int st) {
    if (st < 0 || st > 9) throw ChartError("marks style " + std::to_string(st) + " not in 0..9");
    style_ = st;
    touch();
}
void Marks::setDrawEvery(int n) noexcept {
    // Values below 1 are raised to 1, so every_ set here is at least 1.
    every_ = n < 1 ? 1 : n;
    touch();
}
void Marks::setArrowLength(int px) noexcept {
    arrow_len_ = px;
    touch();
}
void Marks::setShape(int st) {
    if (st != 0 && st != 1) throw ChartError("marks shape " + std::to_string(st) + " not in 0..1");
    shape_ = st;
    touch();
}
void Marks::setMultiLine(bool on) noexcept {
    multi_ = on;
    touch();
}
void Marks::setTransparent(bool on) noexcept {
    transparent_ = on;
    touch();
}
void Marks::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
void Marks::resetPositions() noexcept {
    offsets_.clear();
    touch();
}
// offsets_ may be empty or shorter than the series, since only setOffset() fills it. Any index
// outside it, negative ones included, gives 0, 0.
void Marks::offset(int i, int* dx, int* dy) const noexcept {
    *dx = *dy = 0;
    if (i >= 0 && static_cast<std::size_t>(i) < offsets_.size()) {
        *dx = offsets_[static_cast<std::size_t>(i)].first;
        *dy = offsets_[static_cast<std::size_t>(i)].second;
    }
}
void Marks::setOffset(int i, int dx, int dy) {
    check_index("point", i, series_->count());
    // The first offset sizes the list to all present points, the others at 0, 0. Points added
    // later have no entry until the next call, and offset() answers 0, 0 for them.
    if (offsets_.size() < static_cast<std::size_t>(series_->count()))
        offsets_.resize(static_cast<std::size_t>(series_->count()));
    offsets_[static_cast<std::size_t>(i)] = {dx, dy};
    touch();
}

namespace {
// Up to ten significant digits in the shorter of fixed and exponent form, whatever the locale:
// 12345678.912 gives 12345678.91. to_chars writes no closing zero, so the string is cut at r.ptr.
std::string number_text(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}
std::string percent_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f %%", v);
    return buf;
}
}  // namespace

// Builds the text of one mark. Each call sums the whole series for the percentage, whatever the
// style, so the cost for all marks grows with the square of the point count.
std::string Marks::text(int i) const {
    const Series& s = *series_;
    check_index("point", i, s.count());
    const double y = s.yValues().values()[static_cast<std::size_t>(i)];
    // The total takes absolute values and skips null points. With values 1 and -3 it is 4, and the
    // second point shows 75 %.
    double total = 0;
    for (std::size_t k = 0; k < s.yValues().values().size(); ++k)
        if (!s.nulls()[k]) total += std::fabs(s.yValues().values()[k]);
    // An empty or all-zero series has a total of 0; the test avoids dividing by it and shows 0 %.
    const std::string pct = percent_text(total > 0 ? std::fabs(y) / total * 100 : 0);
    const std::string& label = s.pointLabel(i);
    const std::string value = number_text(y);
    const std::string sep = multi_ ? "\n" : " ";
    // A lambda, so that the X text is made only for styles 8 and 9. X is written as a
    // day/month/year date when the list holds date-times, else as a number.
    auto xtext = [&]() {
        const double x = s.xValues().values()[static_cast<std::size_t>(i)];
        if (!s.xValues().dateTime()) return number_text(x);
        int yy, mm, dd, h, mi;
        ole_to_date(x, &yy, &mm, &dd, &h, &mi);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d/%d/%04d", dd, mm, yy);
        return std::string(buf);
    };
    switch (style_) {
    case 0: return value;
    case 1: return pct;
    case 2: return label.empty() ? value : label;
    case 3: return label + sep + pct;
    case 4: return label + sep + value;
    case 5: return s.title().empty() ? s.name() : s.title();
    case 6: return pct + sep + "of " + number_text(total);
    case 7: return label + sep + pct + sep + "of " + number_text(total);
    case 8: return xtext();
    case 9: return xtext() + sep + value;
    }
    // Reached only with a style outside 0 to 9, which setStyle() refuses.
    return value;
}

int CandlePart::add(double date, double open, double high, double low, double close) {
    // The open, high and low go in before the point. push() then finds open_ one longer than x_
    // and adds no values of its own; in the other order it could append a second set. Close
    // becomes the point's Y.
    s_->push_ohl(open, high, low);
    return s_->push(date, close, std::string(), kDefaultColour, false);
}
int HighLowPart::add(double date, double high, double low, const std::string& label, COLORREF colour) {
    // A high-low bar has no open, so high stands in for it and is the point's Y as well.
    s_->push_ohl(high, high, low);
    return s_->push(date, high, label, colour, false);
}
// Appends the values for a point that push() has yet to add, so x_ still holds the old count here.
// Earlier points without such values get 0, which keeps the index the same across all lists.
void Series::push_ohl(double open, double high, double low) {
    // Lists filled only by candles and high-low bars; other points pad.
    const std::size_t n = x_.v_.size();
    for (ValueList* l : {&open_, &high_, &low_}) {
        // Asks for room for the padding and the new value together. With five points and an empty
        // list that is 5 + 1 - 0 = 6; with a list already level it is 1.
        room(l->v_, n + 1 - std::min(n, l->v_.size()), &Kept::values);
        l->v_.resize(n, 0);
    }
    open_.v_.push_back(open);
    high_.v_.push_back(high);
    low_.v_.push_back(low);
}

void Series::setTitle(const std::string& t) {
    title_ = t;
    touch();
}
void Series::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
COLORREF Series::drawnColor() const noexcept {
    // The palette colour follows index_, so a series without a colour of its own changes colour
    // when its index changes.
    return colour_ == kDefaultColour ? palette_colour(index_) : colour_;
}
void Series::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Series::setLineWidth(int w) noexcept {
    line_width_ = w < 1 ? 1 : w;
    touch();
}

// Updates the extremes for the point just appended, at constant cost. The lists must already hold
// it, and last_x_ must still be the X of the point before.
void Series::note_point(double x, double y, bool null) noexcept {
    const bool first = x_.v_.size() == 1;
    double ylo = y, yhi = y;
    // Equal sizes mean that the last low and high belong to this point, so they can widen its Y
    // range.
    if (low_.v_.size() == x_.v_.size() && !low_.v_.empty()) {
        ylo = std::min({y, low_.v_.back(), high_.v_.back()});
        yhi = std::max({y, low_.v_.back(), high_.v_.back()});
    }
    if (!first) {
        if (x < last_x_) ext_.ascending = false;
        const double gap = x - last_x_;
        if (gap > 0 && (ext_.min_gap == 0 || gap < ext_.min_gap)) ext_.min_gap = gap;
    }
    // A null point still counts for the order and the smallest step, but the return below keeps it
    // out of the minimum and maximum.
    last_x_ = x;
    if (null) return;
    if (!ext_.any) {
        ext_.any = true;
        ext_.xmin = ext_.xmax = x;
        ext_.ymin = ylo;
        ext_.ymax = yhi;
        return;
    }
    ext_.xmin = std::min(ext_.xmin, x);
    ext_.xmax = std::max(ext_.xmax, x);
    ext_.ymin = std::min(ext_.ymin, ylo);
    ext_.ymax = std::max(ext_.ymax, yhi);
}

namespace {

// Lowest and highest of v[0..n) (n > 0) in four lanes, so the comparisons
// do not wait on each other.
struct Span {
    double lo, hi;
};
Span span_of(const double* v, std::size_t n) {
    // All lanes start from v[0], which is why n must not be 0. With n = 6 one round fills the four
    // lanes and the last two values go to lane 0.
    double l[4] = {v[0], v[0], v[0], v[0]}, h[4] = {v[0], v[0], v[0], v[0]};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) {
            l[k] = v[i + k] < l[k] ? v[i + k] : l[k];
            h[k] = v[i + k] > h[k] ? v[i + k] : h[k];
        }
    for (; i < n; ++i) {
        l[0] = v[i] < l[0] ? v[i] : l[0];
        h[0] = v[i] > h[0] ? v[i] : h[0];
    }
    return {std::min({l[0], l[1], l[2], l[3]}), std::max({h[0], h[1], h[2], h[3]})};
}

// The same over X values, with in the same pass whether they ascend and
// the smallest step up between neighbours (0: none; meant for ascending
// values).
struct Steps {
    Span span;
    bool ascending;
    double min_gap;
};
Steps steps_of(const double* v, std::size_t n) {
    double l[4] = {v[0], v[0], v[0], v[0]}, h[4] = {v[0], v[0], v[0], v[0]};
    double g[4] = {0, 0, 0, 0};
    bool down = false;
    auto step = [&](std::size_t i, int k) {
        l[k] = v[i] < l[k] ? v[i] : l[k];
        h[k] = v[i] > h[k] ? v[i] : h[k];
        // The first value has no neighbour before it; reading v[i - 1] would leave the array.
        if (i == 0) return;
        // Compares with the neighbour in the array, not with the lane's own state. Equal
        // neighbours still count as ascending and give no step: 1, 2, 4, 4, 7 ascends with a
        // smallest step of 1.
        down |= v[i] < v[i - 1];
        const double gap = v[i] - v[i - 1];
        g[k] = gap > 0 && (g[k] == 0 || gap < g[k]) ? gap : g[k];
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) step(i + static_cast<std::size_t>(k), k);
    for (; i < n; ++i) step(i, 0);
    double min_gap = 0;
    for (double d : g)
        if (d > 0 && (min_gap == 0 || d < min_gap)) min_gap = d;
    return {{std::min({l[0], l[1], l[2], l[3]}), std::max({h[0], h[1], h[2], h[3]})}, !down, min_gap};
}

}  // namespace

// Rebuilds from the lists what note_point() and note_points() otherwise keep up to date. Needed
// after points are taken away, since a removed point may have held an extreme or the smallest
// step.
void Series::recompute() noexcept {
    ext_ = Extremes{};
    const std::size_t n = x_.v_.size();
    const std::size_t ohl = std::min(low_.v_.size(), high_.v_.size());
    const double* xv = x_.v_.data();
    const double* yv = y_.v_.data();
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false, gap_known = false;
    // The search for the byte 1 finds any null point because the flags are stored only as 0 or 1.
    // The test of n comes first, as both run functions read the first value.
    if (n > 0 && ohl == 0 && std::memchr(null_.data(), 1, null_.size()) == nullptr) {
        // No null point and no high or low: plain runs over X and Y, the
        // X run also telling the order and the smallest step.
        const Steps sx = steps_of(xv, n);
        const Span sy = span_of(yv, n);
        xmin = sx.span.lo;
        xmax = sx.span.hi;
        ymin = sy.lo;
        ymax = sy.hi;
        any = true;
        ext_.ascending = sx.ascending;
        ext_.min_gap = sx.min_gap;
        // Without ascending order, steps between neighbours are not the smallest distance. For 1,
        // 5, 2 the only step up is 4, while the sorted values 1, 2, 5 lie 1 apart, so the code
        // below works it out again.
        gap_known = sx.ascending;
    } else {
        for (std::size_t i = 1; i < n; ++i)
            if (xv[i] < xv[i - 1]) {
                ext_.ascending = false;
                break;
            }
    }
    // Starts at n, and so does nothing, when the plain runs above have already found the extremes.
    for (std::size_t i = any ? n : 0; i < n; ++i) {
        if (null_[i]) continue;
        const double x = xv[i];
        double ylo = yv[i], yhi = yv[i];
        if (i < ohl) {
            ylo = std::min({ylo, low_.v_[i], high_.v_[i]});
            yhi = std::max({yhi, low_.v_[i], high_.v_[i]});
        }
        if (!any) {
            any = true;
            xmin = xmax = x;
            ymin = ylo;
            ymax = yhi;
            continue;
        }
        xmin = x < xmin ? x : xmin;
        xmax = x > xmax ? x : xmax;
        ymin = ylo < ymin ? ylo : ymin;
        ymax = yhi > ymax ? yhi : ymax;
    }
    ext_.any = any;
    ext_.xmin = xmin;
    ext_.xmax = xmax;
    ext_.ymin = ymin;
    ext_.ymax = ymax;
    // Left as the X of the last point so that the next append measures its step from there.
    last_x_ = n ? x_.v_[n - 1] : 0;
    if (gap_known) return;
    // The smallest step: over the values as they are when they ascend,
    // else over a sorted copy.
    std::vector<double> xs;
    if (!ext_.ascending) {
        xs = x_.v_;
        std::sort(xs.begin(), xs.end());
    }
    const std::vector<double>& sorted = ext_.ascending ? x_.v_ : xs;
    double min_gap = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const double gap = sorted[i] - sorted[i - 1];
        if (gap > 0 && (min_gap == 0 || gap < min_gap)) min_gap = gap;
    }
    ext_.min_gap = min_gap;
}

int Series::addXY(double x, double y, const std::string& label, COLORREF colour) {
    return push(x, y, label, colour, false);
}

// The one way in for single points. It keeps x_, y_ and null_ the same length, with open, high and
// low level once they are in use, and returns the new point's index.
int Series::push(double x, double y, const std::string& label, COLORREF colour, bool null) {
    // Once a series has candles, a plain point gets its Y as open, high and low. Equal sizes mean
    // that no values were pushed for this point; after CandlePart::add() open_ is one longer and
    // the step is skipped.
    if (!open_.v_.empty() && open_.v_.size() == x_.v_.size()) push_ohl(y, y, y);
    room(x_.v_, 1, &Kept::values);
    room(y_.v_, 1, &Kept::values);
    room(null_, 1, &Kept::flags);
    x_.v_.push_back(x);
    y_.v_.push_back(y);
    null_.push_back(null ? 1 : 0);
    const std::size_t n = x_.v_.size();
    // Labels are stored only from the first one given. The resize then gives earlier points empty
    // labels, and from there on each point has an entry. Colours work the same way with
    // kDefaultColour.
    if (!label.empty() || !labels_.empty()) {
        labels_.resize(n);
        labels_[n - 1] = label;
    }
    if (colour != kDefaultColour || !colours_.empty()) {
        colours_.resize(n, kDefaultColour);
        colours_[n - 1] = colour;
    }
    note_point(x, y, null);
    touch();
    return static_cast<int>(n - 1);
}

// Appends n points at once and returns the index of the first. A null pointer for the flags means
// no null points. With n of 0 or less nothing changes, and the result is the current point count.
int Series::addXYs(const double* x, const double* y, const unsigned char* null, int n, COLORREF colour) {
    const std::size_t first = x_.v_.size();
    if (n <= 0) return static_cast<int>(first);
    if (!open_.v_.empty() || !high_.v_.empty() || !low_.v_.empty()) {
        // Candles and bars keep an open, high and low beside each point.
        for (int i = 0; i < n; ++i) {
            const bool gap = null && null[i];
            push(x[i], y[i], kEmpty, gap ? kDefaultColour : colour, gap);
        }
        return static_cast<int>(first);
    }
    const std::size_t count = static_cast<std::size_t>(n), m = first + count;
    // Room for the whole block is asked for before inserting, so a full list moves to a larger run
    // at most once.
    room(x_.v_, count, &Kept::values);
    room(y_.v_, count, &Kept::values);
    room(null_, count, &Kept::flags);
    x_.v_.insert(x_.v_.end(), x, x + n);
    y_.v_.insert(y_.v_.end(), y, y + n);
    null_.resize(m, 0);
    bool coloured = false;  // a point takes a colour of its own
    for (std::size_t i = 0; i < count; ++i) {
        const bool gap = null && null[i];
        null_[first + i] = gap ? 1 : 0;
        coloured |= !gap && colour != kDefaultColour;
    }
    if (!labels_.empty()) labels_.resize(m);
    if (coloured || !colours_.empty()) {
        // Earlier points and null points keep kDefaultColour. Two red points added to three
        // uncoloured ones give three defaults and then two reds.
        colours_.resize(m, kDefaultColour);
        for (std::size_t i = 0; i < count; ++i)
            if (!null_[first + i]) colours_[first + i] = colour;
    }
    note_points(first);
    touch();
    return static_cast<int>(first);
}

// note_point over the points from index from on, for a series without
// high and low values.
void Series::note_points(std::size_t from) noexcept {
    const std::size_t n = x_.v_.size();
    if (from >= n) return;
    // Works on a local copy and writes it back once at the end.
    Extremes e = ext_;
    const double* xv = x_.v_.data();
    const double* yv = y_.v_.data();
    const unsigned char* nv = null_.data();
    // The first point of the series has no step before it.
    double last = from == 0 ? xv[0] : last_x_;
    // With from at 0, last equals the first X, so that point gives a step of 0 and counts neither
    // as a descent nor as a gap.
    bool down = false;
    double gap_min = e.min_gap;
    for (std::size_t i = from; i < n; ++i) {
        const double x = xv[i], y = yv[i];
        down |= x < last;
        const double gap = x - last;
        gap_min = gap > 0 && (gap_min == 0 || gap < gap_min) ? gap : gap_min;
        last = x;
        if (nv[i]) continue;
        if (!e.any) {
            e.any = true;
            e.xmin = e.xmax = x;
            e.ymin = e.ymax = y;
            continue;
        }
        e.xmin = x < e.xmin ? x : e.xmin;
        e.xmax = e.xmax < x ? x : e.xmax;
        e.ymin = y < e.ymin ? y : e.ymin;
        e.ymax = e.ymax < y ? y : e.ymax;
    }
    if (down) e.ascending = false;
    e.min_gap = gap_min;
    ext_ = e;
    last_x_ = last;
}

int Series::add(double y, const std::string& label, COLORREF colour) {
    // X is the number of points already there: the first point gets 0, and with three present the
    // next gets 3.
    return addXY(static_cast<double>(count()), y, label, colour);
}

int Series::addNullXY(double x, double y, const std::string& label) {
    return push(x, y, label, kDefaultColour, true);
}

// Removes the points but leaves settings such as title, colour and axes. The vectors keep their
// capacity for refilling, and recompute() on the empty lists resets the extremes and last_x_.
void Series::clear() noexcept {
    x_.v_.clear();
    y_.v_.clear();
    null_.clear();
    labels_.clear();
    colours_.clear();
    open_.v_.clear();
    high_.v_.clear();
    low_.v_.clear();
    marks_.offsets_.clear();
    recompute();
    touch();
}

void Series::remove(int i) {
    check_index("point", i, count());
    x_.v_.erase(x_.v_.begin() + i);
    y_.v_.erase(y_.v_.begin() + i);
    null_.erase(null_.begin() + i);
    // Labels and colours are either empty or as long as the series, so the emptiness test is
    // enough. The open, high, low and offset lists may be shorter and need the index compared with
    // their size.
    if (!labels_.empty()) labels_.erase(labels_.begin() + i);
    if (!colours_.empty()) colours_.erase(colours_.begin() + i);
    for (ValueList* l : {&open_, &high_, &low_})
        if (static_cast<std::size_t>(i) < l->v_.size()) l->v_.erase(l->v_.begin() + i);
    if (static_cast<std::size_t>(i) < marks_.offsets_.size())
        marks_.offsets_.erase(marks_.offsets_.begin() + i);
    recompute();
    touch();
}

bool Series::isNull(int i) const {
    check_index("point", i, count());
    return null_[static_cast<std::size_t>(i)] != 0;
}
const std::string& Series::pointLabel(int i) const {
    check_index("point", i, count());
    return labels_.empty() ? kEmpty : labels_[static_cast<std::size_t>(i)];
}
COLORREF Series::pointColor(int i) const {
    check_index("point", i, count());
    return colours_.empty() ? kDefaultColour : colours_[static_cast<std::size_t>(i)];
}

// Needs a series that belongs to a chart, as do the position functions below: chart_ is used
// without a test.
const Axis& Series::xAxis() const { return chart_->axes().axis(x_axis_of(*this)); }
const Axis& Series::yAxis() const { return chart_->axes().axis(y_axis_of(*this)); }

int Series::calcXPos(int i) const {
    check_index("point", i, count());
    int x = 0, y = 0;
    point_xy(chart_->layout(), *this, i, &x, &y);
    return x;
}
int Series::calcYPos(int i) const {
    check_index("point", i, count());
    int x = 0, y = 0;
    point_xy(chart_->layout(), *this, i, &x, &y);
    return y;
}

double Series::xScreenToValue(int x) const {
    return chart_->layout().value(static_cast<int>(AxisId::bottom), x);
}
double Series::yScreenToValue(int y) const {
    return chart_->layout().value(static_cast<int>(AxisId::left), y);
}

namespace {

constexpr int kTolerance = 3;  // pixels from a line
constexpr int kMarker = 4;     // half a marker's side
constexpr double kReach = kTolerance + 0.5, kReach2 = kReach * kReach;
constexpr int kNeighbours = 3;            // points looked at each side of the cursor
constexpr double kClear = kMarker + 1.5;  // farther than any reach, with a pixel to spare

// Squared distance from (px, py) to the segment (ax, ay)-(bx, by).
double seg_dist2(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // t is the place along the segment nearest the point, held to 0..1 so that beyond an end the
    // distance is to that end. A segment of no length takes t = 0 and measures to its single
    // point.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return cx * cx + cy * cy;
}

// Where v falls in ascending values, guessed by interpolation between the
// first and last (an index below the count; any guess will do for
// find_ascending). The one division does not wait for v.
std::size_t guess_ascending(const std::vector<double>& xs, double v) {
    const std::size_t n = xs.size();
    if (n < 2) return 0;
    const double per = static_cast<double>(n - 1) / (xs.back() - xs.front());
    const double g = (v - xs.front()) * per;
    // Written as a negated test so that NaN lands here too. When all values are equal the scale is
    // infinite: v equal to them gives 0 times infinity, which is NaN, and a larger v gives
    // infinity and ends at n - 1.
    if (!(g > 0)) return 0;
    return g < static_cast<double>(n - 1) ? static_cast<std::size_t>(g) : n - 1;
}

// The first index whose value is not below v in ascending values: a
// galloping search out from the guess at and bisection of the bracket
// found. Near-even steps (the usual price series) take a few probes near
// a guess by interpolation instead of a bisection over all points.
std::size_t find_ascending(const std::vector<double>& xs, double v, std::size_t at) {
    const std::size_t n = xs.size();
    // This test and the next settle values outside the range, so the search below can rely on the
    // answer lying within the array. A NaN v gives 0.
    if (n == 0 || !(v > xs.front())) return 0;
    if (v > xs.back()) return n;
    std::size_t lo, hi;  // xs[lo] < v <= xs[hi - 1] brackets the answer
    // For 0, 10, 20, 30, 40 and v = 25 the guess is 2. 20 is below v and index 3 holds 30, so the
    // loop stops at once; the bracket becomes indexes 2 and 3, and the bisection returns 3.
    if (xs[at] < v) {
        lo = at;
        std::size_t step = 1;
        hi = std::min(n, at + step);
        while (hi < n && xs[hi] < v) {
            lo = hi;
            step *= 2;
            hi = std::min(n, at + step);
        }
        // hi moves one past the value that stopped the loop, because lower_bound excludes its end
        // and that value may be the answer.
        hi = std::min(n, hi + 1);
    } else {
        // xs[at] is not below v, so it may itself be the answer; the bracket includes it and
        // reaches back in doubling steps until a smaller value is found.
        hi = at + 1;
        std::size_t step = 1;
        lo = at >= step ? at - step : 0;
        while (lo > 0 && !(xs[lo] < v)) {
            hi = lo + 1;
            step *= 2;
            lo = at >= step ? at - step : 0;
        }
    }
    return static_cast<std::size_t>(std::lower_bound(xs.begin() + static_cast<std::ptrdiff_t>(lo),
                                                     xs.begin() + static_cast<std::ptrdiff_t>(hi), v) -
                                    xs.begin());
}

}  // namespace

// Returns the index of the point under the pixel, or -1. Pies are tested by angle, bars by
// rectangle, and the rest by distance to points and segments. With ascending X only a small window
// of points is examined.
int Series::clicked(int x, int y) const {
    // count() also refreshes a computed series, so the lists read directly below are taken after
    // that.
    if (!visible_ || count() == 0) return -1;
    const Layout& L = chart_->layout();
    const KindInfo k = drawn();
    const std::size_t n = x_.v_.size();
    if (k.drawn == Drawn::pie) {
        if (L.pie_series != index_) return -1;
        const double rx = L.pie.width() / 2.0, ry = L.pie.height() / 2.0;
        if (rx <= 0 || ry <= 0) return -1;
        // Offsets are scaled by the radii, so the ellipse becomes a circle of radius 1. A hole
        // covers half the radius, hence 0.25 for the squared distance.
        const double dx = (x - (L.pie.left + rx)) / rx, dy = (y - (L.pie.top + ry)) / ry;
        const double r2 = dx * dx + dy * dy;
        if (r2 > 1 || (k.hole && r2 < 0.25)) return -1;
        // Pixel Y grows downwards, so dy is negated to make angles run anticlockwise from the
        // right. Straight above the centre gives 90; straight below gives -90, which becomes 270.
        double a = std::atan2(-dy, dx) * 180 / M_PI;
        if (a < 0) a += 360;
        std::vector<double> start, sweep;
        pie_angles(*this, &start, &sweep);
        for (std::size_t i = 0; i < n; ++i)
            if (sweep[i] > 0 && a >= start[i] && a < start[i] + sweep[i]) return static_cast<int>(i);
        return -1;
    }
    // The points to look at: with ascending X, those around the cursor's
    // column found by bisection (a few each side, walking out while they
    // stay within reach, and one beyond for the segment coming in); else
    // all of them.
    const std::vector<double>& xs = x_.v_;
    std::size_t lo = 0, hi = n;
    const AxisId xa = x_axis_of(*this);
    const Layout::PixelMap across = L.map(static_cast<int>(AxisId::bottom));
    const Layout::PixelMap up = L.map(static_cast<int>(AxisId::left));
    if (ext_.ascending) {
        const int along = xa == AxisId::bottom ? x : y;
        const Layout::PixelMap m = L.map(static_cast<int>(xa));
        const double k = m.k, o = m.o;
        // Inverts the axis map pixel = k * value + o to get the value under the cursor.
        const double v = (along - o) / k;
        // The cursor's neighbourhood in Y and the null flags is fetched
        // while the search runs.
        const std::size_t guess = guess_ascending(xs, v);
        __builtin_prefetch(y_.v_.data() + guess);
        __builtin_prefetch(null_.data() + guess);
        const std::size_t at = find_ascending(xs, v, guess);
        const double reach = kMarker + 0.5;
        // Points closer than a pixel: the ones around the cursor's column
        // stand for the rest of it.
        const std::size_t most = ext_.min_gap * std::fabs(k) < 1 ? 1 : static_cast<std::size_t>(kNeighbours);
        // The window is half open, lo to hi, around at. With points 10 pixels apart and the cursor
        // midway between points 3 and 4, at is 4 and both lie 5 pixels away, beyond reach. The
        // extra step each side then gives 3 to 5, the two ends of the segment under the cursor.
        lo = at;
        while (lo > 0 && at - lo < most && std::fabs(k * xs[lo - 1] + o - along) <= reach) --lo;
        if (lo > 0) --lo;
        hi = at;
        while (hi < n && hi - at < most && std::fabs(k * xs[hi] + o - along) <= reach) ++hi;
        if (hi < n) ++hi;
    }
    if (k.drawn == Drawn::bar || k.drawn == Drawn::horizbar) {
        for (std::size_t i = lo; i < hi; ++i) {
            if (null_[i]) continue;
            const Rect r = bar_rect(L, *this, static_cast<int>(i));
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return static_cast<int>(i);
        }
        return -1;
    }
    // Lines and points: pixel positions by one linear map per axis, before
    // the painter's rounding (half a pixel more of reach stands for it).
    const double ax = across.k, bx = across.o, ay = up.k, by = up.o;
    const std::vector<double>& ys = y_.v_;
    if (ext_.ascending) {
        // A cursor clear above or below every point of the few around it
        // reaches neither a point nor a segment between them (a pixel to
        // spare over any reach): the usual miss takes one pass of
        // comparisons.
        const double above = y - kClear, below = y + kClear;
        bool over = true, under = true;
        for (std::size_t i = lo; i < hi; ++i) {
            const double py = ay * ys[i] + by;
            const bool gap = null_[i] != 0;
            over &= gap || py < above;
            under &= gap || py > below;
        }
        if (over || under) return -1;
    }
    // A visible marker is hit within a square of 4.5 pixels each way; a bare point needs a
    // distance of at most 3.5. A line series has markers only while its pointer is visible.
    const bool markers = k.drawn == Drawn::point || (k.drawn == Drawn::line && line_.pointer().visible());
    const bool lines = k.drawn != Drawn::point;
    int best = -1;
    double best_d = 0;
    double prev_x = 0, prev_y = 0;
    bool prev = false;
    int seg = -1;
    for (std::size_t i = lo; i < hi; ++i) {
        if (null_[i]) {
            // A null point breaks the line, so no segment is tested across it.
            prev = false;
            continue;
        }
        const double px = ax * xs[i] + bx, py = ay * ys[i] + by;
        const double dx = px - x, dy = py - y;
        const double d = dx * dx + dy * dy;
        const bool hit =
            markers ? (std::fabs(dx) < kMarker + 0.5 && std::fabs(dy) < kMarker + 0.5) : d <= kReach2;
        // The nearest point wins, and on a tie the earlier one, since a later point must be
        // strictly closer.
        if (hit && (best < 0 || d < best_d)) {
            best = static_cast<int>(i);
            best_d = d;
        }
        // The bounding box, widened by the reach, rejects most segments before the costlier
        // distance. Only the first segment hit is kept.
        if (lines && prev && seg < 0 && std::min(prev_x, px) - kReach <= x &&
            std::max(prev_x, px) + kReach >= x && std::min(prev_y, py) - kReach <= y &&
            std::max(prev_y, py) + kReach >= y && seg_dist2(x, y, prev_x, prev_y, px, py) <= kReach2) {
            // On a segment: the nearer of its two points.
            const double pd = (prev_x - x) * (prev_x - x) + (prev_y - y) * (prev_y - y);
            // From (0, 0) to (100, 0) with the cursor at (30, 2), the squared distance to the
            // segment is 4, within 12.25. The ends are about 30 and 70 pixels away, so the first
            // end is chosen.
            seg = pd <= d ? static_cast<int>(i - 1) : static_cast<int>(i);
        }
        prev_x = px;
        prev_y = py;
        prev = true;
    }
    // A point hit directly takes precedence over a segment, even one found earlier in the loop.
    return best >= 0 ? best : seg;
}

// Compares content and settings; the owning chart and the index in it do not take part.
bool Series::operator==(const Series& o) const noexcept {
    // Reads an absent label list as empty labels, so a series that never stored labels equals one
    // that stores only empty ones. The colour helper does the same with kDefaultColour.
    auto label = [](const Series& s, std::size_t i) -> const std::string& {
        return s.labels_.empty() ? kEmpty : s.labels_[i];
    };
    auto colour = [](const Series& s, std::size_t i) {
        return s.colours_.empty() ? kDefaultColour : s.colours_[i];
    };
    if (kind_ != o.kind_ || title_ != o.title_ || colour_ != o.colour_ || visible_ != o.visible_ ||
        line_width_ != o.line_width_ || x_.datetime_ != o.x_.datetime_ || y_.datetime_ != o.y_.datetime_ ||
        !(line_.pointer_ == o.line_.pointer_) || !(pie_ == o.pie_) || !(marks_ == o.marks_) ||
        x_.v_ != o.x_.v_ || y_.v_ != o.y_.v_ || null_ != o.null_)
        return false;
    if (name_ != o.name_ || haxis_ != o.haxis_ || vaxis_ != o.vaxis_ || each_ != o.each_ ||
        !(bar_ == o.bar_) || !(line_.pen_ == o.line_.pen_) || function_type_ != o.function_type_ ||
        sources_ != o.sources_ || !(function_ == o.function_) || open_.v_ != o.open_.v_ ||
        high_.v_ != o.high_.v_ || low_.v_ != o.low_.v_)
        return false;
    // Runs last because it relies on the X lists being equal, and so of the same length: i is then
    // valid for both series.
    for (std::size_t i = 0; i < x_.v_.size(); ++i)
        if (label(*this, i) != label(o, i) || colour(*this, i) != colour(o, i)) return false;
    return true;
}

}  // namespace tchart
