// Axis line and tick commands: the axis line's pen, the major, inner and
// minor ticks' pens, lengths and the minor tick count, each in the six
// prefixed forms of chart_axes.h.
#include "chart/chart.h"
#include "chart/model/tcchart.h"

namespace {

// Each sets one property to the value unchanged; a "hide" value of 0
// hides, any other shows.
int axisop_axiscolor(tchart::Axis& a, bool, std::uint32_t v) {
    a.axisPen().setColor(static_cast<COLORREF>(v));
    return 0;
}
int axisop_axissize(tchart::Axis& a, bool, std::int32_t v) {
    a.axisPen().setWidth(v);
    return 0;
}
int axisop_matickcolor(tchart::Axis& a, bool, std::int32_t v) {
    a.ticksPen().setColor(static_cast<COLORREF>(v));
    return 0;
}
int axisop_maticksize(tchart::Axis& a, bool, std::int32_t v) {
    a.setTickLength(v);
    return 0;
}
int axisop_matickhide(tchart::Axis& a, bool, std::int32_t v) {
    a.ticksPen().setVisible(v != 0);
    return 0;
}
int axisop_mainntickcolor(tchart::Axis& a, bool, std::int32_t v) {
    a.innerTicksPen().setColor(static_cast<COLORREF>(v));
    return 0;
}
int axisop_mainnticksize(tchart::Axis& a, bool, std::int32_t v) {
    a.setInnerTickLength(v);
    return 0;
}
int axisop_mainntickhide(tchart::Axis& a, bool, std::int32_t v) {
    a.innerTicksPen().setVisible(v != 0);
    return 0;
}
int axisop_mitickcolor(tchart::Axis& a, bool, std::int32_t v) {
    a.minorTicksPen().setColor(static_cast<COLORREF>(v));
    return 0;
}
int axisop_miticksize(tchart::Axis& a, bool, std::int32_t v) {
    a.setMinorTickLength(v);
    return 0;
}
int axisop_mitickcount(tchart::Axis& a, bool, std::int32_t v) {
    a.setMinorTickCount(v);
    return 0;
}
int axisop_mitickhide(tchart::Axis& a, bool, std::int32_t v) {
    a.minorTicksPen().setVisible(v != 0);
    return 0;
}

}  // namespace

MX_CHART_AXIS_LINES(MXC_AXIS_DEF_OP)
