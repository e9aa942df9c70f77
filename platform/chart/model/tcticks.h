#pragma once
// PRIVATE to plat_chart_model: tick makers of the layout.
#include <string>

#include "chart/model/tclayout.h"

namespace tchart {

struct TickSpace {
    int font_px = 11;
    int line_h = 13;
    int gap = 4;
};

// Labels of v at a tick step (as many decimals as the step needs).
std::string format_value(double v, double step);
// Ticks (values and texts; positions later) over s.min..s.max along an
// axis of length pixels.
void numeric_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp);
void date_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp);
// Drops ticks whose labels would collide with the one before (positions
// set).
void thin_ticks(AxisScale& s, bool horizontal, const TickSpace& sp);

}  // namespace tchart
