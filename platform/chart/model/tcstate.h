#pragma once
// PRIVATE to the chart targets: everything a chart holds, swapped whole
// when a stream loads, and the geometry shared by hit tests and the
// painter (plat_chart draws with it).
#include <functional>
#include <memory>
#include <vector>

#include "chart/model/tcchart.h"
#include "chart/model/tctools.h"

namespace tchart {

class ChartState {
public:
    ChartState();
    // Points every part at its chart (after building or swapping).
    void adopt(Chart* chart) noexcept;
    static void adopt_axis(Axis& a, Chart* chart) noexcept;
    static void adopt_tool(Tool& t, Chart* chart) noexcept;
    // Every part, in an order fixed by the chart's shape (series, custom
    // axes and tools): the stream numbers unnamed settings' parts by it.
    void each_part(const std::function<void(Part&)>& fn);
    // The next series name's number.
    int next_name = 1;
    // The stream reader's ways into a series.
    static void set_name(ChartState& st, Series& s, const std::string& name);
    static void set_axes(Series& s, int h, int v) noexcept;
    static void set_ohl(Series& s, std::vector<double> open, std::vector<double> high,
                        std::vector<double> low);
    // Lines drawn beside studies, by series.
    std::vector<std::vector<std::vector<double>>> study_lines;

    std::vector<std::unique_ptr<Series>> series;
    Part own;  // the chart's own settings without a role
    Axes axes;
    Legend legend;
    Title header, footer, subtitle, subfooter;
    Panel panel;
    Pages pages;
    Tools tools;
    int pages_current = 0;  // the page a stream names, set once its points are in
    Walls walls;
    Aspect aspect;
    Zoom zoom;
    Scroll scroll;
    Canvas canvas;
    PrinterSettings printer;
};

// The automatic range of an axis over the visible series on it; any is
// false when no point lies on it.
void auto_range(const Chart& chart, AxisId id, double* min, double* max, bool* any);
// The axis a series' X (or Y) values go on.
AxisId x_axis_of(const Series& s) noexcept;
AxisId y_axis_of(const Series& s) noexcept;

// Geometry of point i of s in layout L: its centre, and for bars the bar.
void point_xy(const Layout& L, const Series& s, int i, int* x, int* y) noexcept;
Rect bar_rect(const Layout& L, const Series& s, int i) noexcept;
// A pie's slices: start angle and sweep in degrees, counter-clockwise from
// three o'clock, per point (null and zero points sweep 0).
void pie_angles(const Series& s, std::vector<double>* start, std::vector<double>* sweep);

}  // namespace tchart
