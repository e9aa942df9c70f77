// The axes: ranges, positions, conversions and scrolling over the layout.
#include "chart/model/tcaxis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"

namespace tchart {

// Holds the axis settings and answers questions about the axis from the chart's computed layout.
// Setters store a value and call touch; range, position and conversion getters go through chart_,
// so they need an axis that belongs to a chart. A fixed range sits in min_ and max_: setMinMax and
// scroll store it and switch automatic_ off, while the user setters store an end and leave the
// switch alone. Axes owns four built-in axes plus a list of custom ones, and an AxisId selects
// from either.
void Axis::setAutomatic(bool on) noexcept {
    automatic_ = on;
    touch();
}

double Axis::minimum() const { return chart_->layout().axis[static_cast<int>(id_)].min; }
double Axis::maximum() const { return chart_->layout().axis[static_cast<int>(id_)].max; }

void Axis::setMinMax(double min, double max) {
    // Written as a negated test so that NaN is refused too, since a comparison with NaN is false.
    // Equal ends are accepted.
    if (!(min <= max)) throw ChartError("axis minimum above maximum");
    min_ = min;
    max_ = max;
    automatic_ = false;
    touch();
}
// On an automatic axis the other end is frozen at the maximum now in use, and a v above it makes
// setMinMax throw. On a fixed axis the stored maximum is pushed along instead: 0 to 10 with v = 12
// becomes 12 to 12.
void Axis::setMinimum(double v) { setMinMax(v, automatic_ ? maximum() : (max_ < v ? v : max_)); }
// The mirror case: a fixed range of 5 to 10 with v = 3 becomes 3 to 3.
void Axis::setMaximum(double v) { setMinMax(automatic_ ? minimum() : (min_ > v ? v : min_), v); }
void Axis::setUserMinimum(double v) {
    // Checked before anything is stored, so a refused value leaves the old range whole.
    if (!std::isfinite(v)) throw ChartError("axis minimum not a number");
    min_ = v;
    if (max_ < v) max_ = v;
    touch();
}
void Axis::setUserMaximum(double v) {
    if (!std::isfinite(v)) throw ChartError("axis maximum not a number");
    max_ = v;
    if (min_ > v) min_ = v;
    touch();
}

double Axis::dataMinimum() const {
    double mn = 0, mx = 0;
    bool any = false;
    // Asks for the data range directly, so the answer does not depend on whether the axis
    // currently has a fixed range.
    auto_range(*chart_, id_, &mn, &mx, &any);
    return mn;
}
double Axis::dataMaximum() const {
    double mn = 0, mx = 0;
    bool any = false;
    auto_range(*chart_, id_, &mn, &mx, &any);
    return mx;
}

void Axis::setAutomaticMinimum(bool on) noexcept {
    auto_min_ = on;
    touch();
}
void Axis::setAutomaticMaximum(bool on) noexcept {
    auto_max_ = on;
    touch();
}

namespace {
// The extremes of the visible series whose X (or Y) values lie on axis id.
void series_extremes(const Chart& c, AxisId id, bool y, double* mn, double* mx) {
    bool have = false;
    double lo = 0, hi = 0;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!s.visible() || !s.extremes().any) continue;
        // y picks both the values to read and the axis to compare. Asking for X extremes on an
        // axis that carries only Y values therefore matches no series and gives 0 and 0.
        if ((y ? y_axis_of(s) : x_axis_of(s)) != id) continue;
        const Series::Extremes& e = s.extremes();
        const double a = y ? e.ymin : e.xmin, b = y ? e.ymax : e.xmax;
        // The first matching series seeds the range, so the initial 0 never enters it: series
        // spanning 5 to 9 and 7 to 12 give 5 to 12.
        lo = have ? std::min(lo, a) : a;
        hi = have ? std::max(hi, b) : b;
        have = true;
    }
    *mn = lo;
    *mx = hi;
}
}  // namespace

double Axis::minXValue() const {
    double a, b;
    series_extremes(*chart_, id_, false, &a, &b);
    return a;
}
double Axis::maxXValue() const {
    double a, b;
    series_extremes(*chart_, id_, false, &a, &b);
    return b;
}
double Axis::minYValue() const {
    double a, b;
    series_extremes(*chart_, id_, true, &a, &b);
    return a;
}
double Axis::maxYValue() const {
    double a, b;
    series_extremes(*chart_, id_, true, &a, &b);
    return b;
}

void Axis::setPositionPercent(double p) noexcept {
    // A NaN or infinite value is ignored and the old position stays; the start and end setters do
    // the same.
    if (std::isfinite(p)) pos_percent_ = p;
    touch();
}
void Axis::setStartPosition(double p) noexcept {
    if (std::isfinite(p)) start_ = p;
    touch();
}
void Axis::setEndPosition(double p) noexcept {
    if (std::isfinite(p)) end_ = p;
    touch();
}
void Axis::setIncrement(double v) noexcept {
    // Zero, negative and non-finite steps all become 0, the automatic setting.
    increment_ = std::isfinite(v) && v > 0 ? v : 0;
    touch();
}
void Axis::setTitleMargin(int px) noexcept {
    title_margin_ = px;
    touch();
}
void Axis::setTickLength(int px) noexcept {
    tick_len_ = px;
    touch();
}
void Axis::setInnerTickLength(int px) noexcept {
    inner_len_ = px;
    touch();
}
void Axis::setMinorTickLength(int px) noexcept {
    minor_len_ = px;
    touch();
}
void Axis::setMinorTickCount(int n) noexcept {
    minor_count_ = n < 0 ? 0 : n;
    touch();
}

void AxisLabels::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void AxisLabels::setStyle(int st) {
    // The test comes before the assignment, so a refused style leaves the current one in force.
    if (st < 0 || st > 4) throw ChartError("label style " + std::to_string(st) + " not in 0..4");
    style_ = st;
    touch();
}
void AxisLabels::setAngle(int deg) noexcept {
    angle_ = deg;
    touch();
}
void AxisLabels::setMargin(int px) noexcept {
    margin_ = px;
    touch();
}
void AxisLabels::setValueFormat(const std::string& f) {
    value_format_ = f;
    touch();
}
void AxisLabels::setDateTimeFormat(const std::string& f) {
    datetime_format_ = f;
    touch();
}
void AxisTitle::setText(const std::string& t) {
    text_ = t;
    touch();
}
void AxisTitle::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void AxisTitle::setAngle(int deg) noexcept {
    angle_ = deg;
    touch();
}

void Axis::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Axis::setDateTime(bool on) noexcept {
    datetime_ = on;
    touch();
}

bool Axis::isDateTime() const {
    // The explicit switch wins without a layout being asked for; only when it is off does the
    // layout's finding from the data decide.
    if (datetime_) return true;
    return chart_->layout().axis[static_cast<int>(id_)].datetime;
}

int Axis::position() const {
    const Layout& L = chart_->layout();
    const std::size_t i = static_cast<std::size_t>(id_);
    // An id for which the layout has no entry answers 0 instead of reading past the end.
    return i < L.axis.size() ? L.axis[i].at : 0;
}

int Axis::calcPosValue(double value) const { return chart_->layout().pos(static_cast<int>(id_), value); }
double Axis::calcPosPoint(int pixel) const { return chart_->layout().value(static_cast<int>(id_), pixel); }

void Axis::scroll(double delta, bool check_limits) {
    const AxisScale& s = chart_->layout().axis[static_cast<int>(id_)];
    // The start is the range in use, not min_ and max_, so an automatic axis scrolls from what it
    // currently spans.
    const double mn = s.min, mx = s.max;
    if (check_limits) {
        double dmin = 0, dmax = 0;
        bool any = false;
        auto_range(*chart_, id_, &dmin, &dmax, &any);
        if (!any) return;
        // room is signed like the move and measures how far the leading end is from the data's
        // end. With 2 to 6 in use and data from 0 to 10, a delta of 7 is cut to 4 and gives 6 to
        // 10; a delta of -5 is cut to -2 and gives 0 to 4.
        const double room = delta > 0 ? dmax - mx : dmin - mn;
        if (delta > 0)
            delta = room < delta ? room : delta;
        else
            delta = room > delta ? room : delta;
        // No room, or already beyond the data on that side.
        if (delta == 0 || (delta > 0) != (room > 0)) return;
    }
    // Returning here keeps an automatic axis automatic when there is no move to make.
    if (delta == 0) return;
    // Both ends shift by the same amount, which keeps the width of the range.
    min_ = mn + delta;
    max_ = mx + delta;
    automatic_ = false;
    touch();
}

bool Axis::operator==(const Axis& o) const noexcept {
    // The stored range is compared only when the axes are not automatic, so leftovers from an
    // earlier zoom do not make two automatic axes differ.
    return id_ == o.id_ && horizontal_ == o.horizontal_ && automatic_ == o.automatic_ &&
           (automatic_ || (min_ == o.min_ && max_ == o.max_)) && visible_ == o.visible_ &&
           datetime_ == o.datetime_ && grid_ == o.grid_ && line_ == o.line_ && auto_min_ == o.auto_min_ &&
           auto_max_ == o.auto_max_ && pos_percent_ == o.pos_percent_ && start_ == o.start_ &&
           end_ == o.end_ && increment_ == o.increment_ && title_margin_ == o.title_margin_ &&
           labels_ == o.labels_ && title_ == o.title_ && ticks_ == o.ticks_ && inner_ == o.inner_ &&
           minor_ == o.minor_ && tick_len_ == o.tick_len_ && inner_len_ == o.inner_len_ &&
           minor_len_ == o.minor_len_ && minor_count_ == o.minor_count_;
}

Axis& Axes::axis(AxisId id) {
    const int i = static_cast<int>(id);
    if (i >= 0 && i < 4) return a_[i];
    // Ids from 4 up map to list indexes: id 6 is custom axis 2. An id outside both groups ends in
    // the index check in custom.
    return custom(i - kFirstCustomAxis);
}
const Axis& Axes::axis(AxisId id) const {
    const int i = static_cast<int>(id);
    if (i >= 0 && i < 4) return a_[i];
    return custom(i - kFirstCustomAxis);
}
Axis& Axes::custom(int i) {
    check_index("custom axis", i, customCount());
    return *custom_[static_cast<std::size_t>(i)];
}
const Axis& Axes::custom(int i) const {
    check_index("custom axis", i, customCount());
    return *custom_[static_cast<std::size_t>(i)];
}
int Axes::addCustom(bool horizontal) {
    auto a = std::make_unique<Axis>();
    // Taken before the axis joins the list, so the count equals its coming index: the first gets
    // id 4, the second 5. Ids keep matching indexes because custom axes are only removed all
    // together.
    a->id_ = static_cast<AxisId>(kFirstCustomAxis + customCount());
    a->horizontal_ = horizontal;
    if (!horizontal) a->title_.angle_ = 90;
    // The list holds pointers, so a reference obtained from custom stays valid when the list
    // grows.
    custom_.push_back(std::move(a));
    if (chart_) ChartState::adopt_axis(*custom_.back(), chart_);
    touch();
    return customCount() - 1;
}
void Axes::removeAllCustom() noexcept {
    // This destroys the axes, so references to them end here, and the next addCustom starts again
    // at id 4.
    custom_.clear();
    if (chart_)
        for (int i = 0; i < chart_->seriesCount(); ++i) chart_->series(i).default_axes();
    touch();
}

void Axes::reset() noexcept {
    for (Axis& a : a_) a.automatic_ = true;
    touch();
}
void Axes::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
bool Axes::operator==(const Axes& o) const noexcept {
    for (int i = 0; i < 4; ++i)
        if (!(a_[i] == o.a_[i])) return false;
    // Sizes must match before the loop, which uses one index for both lists. It compares the axes
    // themselves, as comparing the pointers would only compare addresses.
    if (custom_.size() != o.custom_.size()) return false;
    for (std::size_t i = 0; i < custom_.size(); ++i)
        if (!(*custom_[i] == *o.custom_[i])) return false;
    return visible_ == o.visible_;
}

}  // namespace tchart
