// The axes: ranges, positions, conversions and scrolling over the layout.
#include "chart/model/tcaxis.h"

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"

namespace tchart {

void Axis::setAutomatic(bool on) noexcept {
    automatic_ = on;
    touch();
}

double Axis::minimum() const { return chart_->layout().axis[static_cast<int>(id_)].min; }
double Axis::maximum() const { return chart_->layout().axis[static_cast<int>(id_)].max; }

void Axis::setMinMax(double min, double max) {
    if (!(min <= max)) throw ChartError("axis minimum above maximum");
    min_ = min;
    max_ = max;
    automatic_ = false;
    touch();
}
void Axis::setMinimum(double v) { setMinMax(v, automatic_ ? maximum() : (max_ < v ? v : max_)); }
void Axis::setMaximum(double v) { setMinMax(automatic_ ? minimum() : (min_ > v ? v : min_), v); }

double Axis::dataMinimum() const {
    double mn = 0, mx = 0;
    bool any = false;
    auto_range(*chart_, id_, &mn, &mx, &any);
    return mn;
}
double Axis::dataMaximum() const {
    double mn = 0, mx = 0;
    bool any = false;
    auto_range(*chart_, id_, &mn, &mx, &any);
    return mx;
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
    if (datetime_) return true;
    return chart_->layout().axis[static_cast<int>(id_)].datetime;
}

int Axis::position() const {
    const Rect& p = chart_->layout().plot;
    switch (id_) {
    case AxisId::left: return p.left;
    case AxisId::top: return p.top;
    case AxisId::right: return p.right;
    case AxisId::bottom: return p.bottom;
    }
    return 0;
}

int Axis::calcPosValue(double value) const { return chart_->layout().pos(static_cast<int>(id_), value); }
double Axis::calcPosPoint(int pixel) const { return chart_->layout().value(static_cast<int>(id_), pixel); }

void Axis::scroll(double delta, bool check_limits) {
    const AxisScale& s = chart_->layout().axis[static_cast<int>(id_)];
    const double mn = s.min, mx = s.max;
    if (check_limits) {
        double dmin = 0, dmax = 0;
        bool any = false;
        auto_range(*chart_, id_, &dmin, &dmax, &any);
        if (!any) return;
        const double room = delta > 0 ? dmax - mx : dmin - mn;
        if (delta > 0) delta = room < delta ? room : delta;
        else delta = room > delta ? room : delta;
        // No room, or already beyond the data on that side.
        if (delta == 0 || (delta > 0) != (room > 0)) return;
    }
    if (delta == 0) return;
    min_ = mn + delta;
    max_ = mx + delta;
    automatic_ = false;
    touch();
}

bool Axis::operator==(const Axis& o) const noexcept {
    return id_ == o.id_ && automatic_ == o.automatic_ && (automatic_ || (min_ == o.min_ && max_ == o.max_)) &&
           visible_ == o.visible_ && datetime_ == o.datetime_ && grid_ == o.grid_ && line_ == o.line_;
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
    return visible_ == o.visible_;
}

}  // namespace tchart
