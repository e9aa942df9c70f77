// Axis range commands: automatic scaling with its automatic minimum or
// maximum, fixed bounds, and bounds from the axis's data moved to a
// multiple or by a percentage, each in the six prefixed forms of
// chart_axes.h. The bounds are the axis's own; its automatic switches stay.
#include <cmath>

#include "chart/chart.h"
#include "chart/model/tcchart.h"

namespace {

// The lowest and highest data value on the axis along its own direction.
double lowest(const tchart::Axis& a, bool horizontal) { return horizontal ? a.minXValue() : a.minYValue(); }
double highest(const tchart::Axis& a, bool horizontal) { return horizontal ? a.maxXValue() : a.maxYValue(); }

// Horizontal forms switch on for n > 0, vertical ones for any n but 0.
int axisop_automin(tchart::Axis& a, bool horizontal, std::int32_t n) {
    const bool on = horizontal ? n > 0 : n != 0;
    a.setAutomatic(on);
    a.setAutomaticMinimum(on);
    return 0;
}
int axisop_automax(tchart::Axis& a, bool, std::int32_t n) {
    a.setAutomatic(n != 0);
    a.setAutomaticMaximum(n != 0);
    return 0;
}
int axisop_min(tchart::Axis& a, bool, std::int32_t n) {
    a.setUserMinimum(n);
    return 0;
}
int axisop_max(tchart::Axis& a, bool, std::int32_t n) {
    a.setUserMaximum(n);
    return 0;
}
// A remainder by 0 is not a number: refused. The "max" forms mirror the
// "min" ones, so that a positive n always raises the maximum: a chart of
// losses (every value below 0) keeps its top points inside the axis.
int axisop_minmul(tchart::Axis& a, bool horizontal, std::int32_t n) {
    if (n == 0) return -1;
    const double v = lowest(a, horizontal), r = std::fmod(v, n);
    a.setUserMinimum(v > 0 ? v - r : v + r);
    return 0;
}
int axisop_maxmul(tchart::Axis& a, bool horizontal, std::int32_t n) {
    if (n == 0) return -1;
    const double v = highest(a, horizontal);
    a.setUserMaximum(v + std::fabs(std::fmod(v, n)));
    return 0;
}
int axisop_minpercent(tchart::Axis& a, bool horizontal, std::int32_t n) {
    const double v = lowest(a, horizontal), q = n * v / 100.0;
    a.setUserMinimum(v > 0 ? v - q : v + q);
    return 0;
}
int axisop_maxpercent(tchart::Axis& a, bool horizontal, std::int32_t n) {
    const double v = highest(a, horizontal);
    a.setUserMaximum(v + n * std::fabs(v) / 100.0);
    return 0;
}

}  // namespace

MX_CHART_AXIS_RANGES(MXC_AXIS_DEF_OP)
