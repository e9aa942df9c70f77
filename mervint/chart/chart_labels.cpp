// Axis label commands: font, font colour, angle, format and margin of the
// labels, each in the six prefixed forms of chart_axes.h.
#include <string>

#include "chart/chart.h"
#include "chart/model/tcchart.h"

namespace {

int axisop_labelfont(tchart::Axis& a, bool, const char* desc) {
    cchart::setfont(a.labels().font(), desc);
    return 0;
}
int axisop_labelcolor(tchart::Axis& a, bool, std::int32_t colour) {
    a.labels().font().setColor(static_cast<COLORREF>(colour));
    return 0;
}
int axisop_labelangle(tchart::Axis& a, bool, std::int32_t degree) {
    a.labels().setAngle(degree);
    return 0;
}
// Only labels of style 0 (automatic), 2 (values) or 3 (dates) take a
// format: the date-time one on a date-time axis, else the value one.
int axisop_labelformat(tchart::Axis& a, bool, const char* format) {
    const int style = a.labels().style();
    if (style != 0 && style != 2 && style != 3) return 0;
    const std::string f = format ? format : "";
    if (a.isDateTime())
        a.labels().setDateTimeFormat(f);
    else
        a.labels().setValueFormat(f);
    return 0;
}
int axisop_labelmargin(tchart::Axis& a, bool, std::int32_t margin) {
    a.labels().setMargin(margin);
    return 0;
}

}  // namespace

MX_CHART_AXIS_LABELS(MXC_AXIS_DEF_OP)
