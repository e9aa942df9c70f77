// Axis title commands: text, font colour, font, title margin and angle,
// each in the six prefixed forms of chart_axes.h; the font description
// setter shared with the label commands.
#include <string>

#include "chart/chart.h"
#include "chart/model/tcchart.h"

void cchart::setfont(tchart::Font& font, const char* desc) {
    int italic = 0, bold = 0, size = 0;
    char face[kFontSize];
    parsefont(desc, &italic, &bold, &size, face);
    font.setItalic(italic != 0);
    font.setBold(bold != 0);
    font.setName(face);
    font.setSize(size);
}

namespace {

// The horizontal forms show the title with its text; the vertical ones
// leave a hidden title hidden.
int axisop_title(tchart::Axis& a, bool horizontal, const char* text) {
    a.title().setText(text ? text : "");
    if (horizontal) a.title().setVisible(true);
    return 0;
}
int axisop_titlecolor(tchart::Axis& a, bool, std::int32_t colour) {
    a.title().font().setColor(static_cast<COLORREF>(colour));
    return 0;
}
int axisop_titlefont(tchart::Axis& a, bool, const char* desc) {
    cchart::setfont(a.title().font(), desc);
    return 0;
}
int axisop_titlemargin(tchart::Axis& a, bool, std::int32_t margin) {
    a.setTitleMargin(margin);
    return 0;
}
int axisop_titleangle(tchart::Axis& a, bool, std::int32_t degree) {
    a.title().setAngle(degree);
    return 0;
}

}  // namespace

MX_CHART_AXIS_TITLES(MXC_AXIS_DEF_OP)
