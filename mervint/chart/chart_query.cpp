// Chart queries and the remaining chart settings: the number, colours and
// values of the series, the vertical extremes of an axis, the back wall,
// line widths, pie radii, grid lines, axis increments, bar layout and bar
// borders. The settings answer 0 whatever they find; a series or value
// index the model lacks raises ChartError (the entry points answer -1).
// A part a series' kind does not draw (a bar's line pen, a line's pie
// radii or bar mode) is left alone, so a setting never lands where it
// shows nowhere.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

using chartwords::lookup;
using chartwords::word;
using tchart::Drawn;

constexpr word kMultiBar[] = {{"None", 0}, {"Side", 1}, {"Stacked", 2}, {"Stacked100", 3}};

// The kinds drawn with each part.
bool drawnwithline(const tchart::Series& s) noexcept {
    const Drawn d = s.drawn().drawn;
    return d == Drawn::line || d == Drawn::fastline || d == Drawn::area;
}
bool drawnaspie(const tchart::Series& s) noexcept { return s.drawn().drawn == Drawn::pie; }
bool drawnasbars(const tchart::Series& s) noexcept {
    const Drawn d = s.drawn().drawn;
    return d == Drawn::bar || d == Drawn::horizbar;
}

}  // namespace

// ---- series queries --------------------------------------------------------

int cchart::getseriescount() {
    const tchart::Chart* c = model();
    return c ? c->seriesCount() : -1;
}

// The colour the series is drawn in (its own, else its palette colour); -1
// for an index not below the count, a negative one raises ChartError.
int cchart::getseriescolor(std::int32_t js) {
    const tchart::Chart* c = model();
    if (!c) return -1;
    if (js >= c->seriesCount()) return -1;
    return static_cast<int>(c->series(js).drawnColor());
}

int cchart::getsrs_y_valcount(std::int32_t js) {
    const tchart::Chart* c = model();
    return c ? c->series(js).yValues().count() : -1;
}

int cchart::getsrs_x_valcount(std::int32_t js) {
    const tchart::Chart* c = model();
    return c ? c->series(js).xValues().count() : -1;
}

double cchart::getsrs_y_val(std::int32_t js, std::int32_t yix) {
    const tchart::Chart* c = model();
    return c ? c->series(js).yValues().value(yix) : -1.0;
}

double cchart::getsrs_x_val(std::int32_t js, std::int32_t xix) {
    const tchart::Chart* c = model();
    return c ? c->series(js).xValues().value(xix) : -1.0;
}

void cchart::srsvalrun(std::int32_t js, int first, int end, double* ys, double* xs, int* at) {
    // A whole run over the points of a series that is no study (whose
    // lists a count would recompute) reads its lists as they stand; any
    // other run asks point by point.
    const tchart::Chart* c = model();
    if (c && first == 0 && end % 2 == 0 && hasseries(*c, js)) {
        const tchart::Series& s = c->series(js);
        const std::size_t n = static_cast<std::size_t>(end / 2);
        if (s.functionType() < 0) {
            const std::vector<double>& y = s.yValues().values();
            const std::vector<double>& x = s.xValues().values();
            if (n <= y.size() && n <= x.size()) {
                std::copy(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n), ys);
                std::copy(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), xs);
                return;
            }
        }
    }
    cchartbase::srsvalrun(js, first, end, ys, xs, at);
}

// ---- axis extremes -------------------------------------------------------------

// A name without a vertical custom axis (no record, or one made without
// a vertical axis) answers 0.0 as an axis without data does.
double cchart::vertical(const chartaxis& which, const char* name, bool highest) {
    if (!model()) return -1.0;
    const tchart::Axis* a = axisof(which, name);
    if (!a) return 0.0;
    return highest ? a->maxYValue() : a->minYValue();
}

double cchart::getminly() { return vertical(chartaxes::kLeft, nullptr, false); }
double cchart::getminry() { return vertical(chartaxes::kRight, nullptr, false); }
double cchart::getminy(const char* curaxis) { return vertical(chartaxes::kCustomY, curaxis, false); }
double cchart::getmaxly() { return vertical(chartaxes::kLeft, nullptr, true); }
double cchart::getmaxry() { return vertical(chartaxes::kRight, nullptr, true); }
double cchart::getmaxy(const char* curaxis) { return vertical(chartaxes::kCustomY, curaxis, true); }

// ---- settings ---------------------------------------------------------------------

int cchart::bsetwall(std::int32_t value) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->walls().back().setVisible(value != 0);
    return 0;
}

int cchart::lbsetwidth(std::int32_t js, std::int32_t value) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (value <= 0) return 0;
    tchart::Series& s = c->series(js);
    if (drawnwithline(s)) s.asLine().pen().setWidth(value);
    return 0;
}

// X first, then Y; a negative radius stays as it was.
int cchart::setpieradius(std::int32_t js, std::int32_t xvalue, std::int32_t yvalue) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (xvalue < 0 && yvalue < 0) return 0;
    tchart::Series& s = c->series(js);
    if (!drawnaspie(s)) return 0;
    if (xvalue >= 0) s.asPie().setXRadius(xvalue);
    if (yvalue >= 0) s.asPie().setYRadius(yvalue);
    return 0;
}

// A name form whose name no record holds, or whose record has no axis
// that way, changes nothing.
int cchart::gridvisible(const chartaxis& which, const char* name, std::int32_t value) {
    if (!model()) return -1;
    if (tchart::Axis* a = axisof(which, name)) a->gridPen().setVisible(value != 0);
    return 0;
}

int cchart::xvgridvisible(const char* curaxis, std::int32_t value) {
    return gridvisible(chartaxes::kCustomX, curaxis, value);
}
int cchart::yvgridvisible(const char* curaxis, std::int32_t value) {
    return gridvisible(chartaxes::kCustomY, curaxis, value);
}
int cchart::bxvgridvisible(std::int32_t value) { return gridvisible(chartaxes::kBottom, nullptr, value); }
int cchart::txvgridvisible(std::int32_t value) { return gridvisible(chartaxes::kTop, nullptr, value); }
int cchart::lxvgridvisible(std::int32_t value) { return gridvisible(chartaxes::kLeft, nullptr, value); }
int cchart::rxvgridvisible(std::int32_t value) { return gridvisible(chartaxes::kRight, nullptr, value); }

int cchart::increment(const chartaxis& which, const char* name, double value) {
    if (!model()) return -1;
    if (tchart::Axis* a = axisof(which, name)) a->setIncrement(value);
    return 0;
}

int cchart::xdincrement(const char* curaxis, double value) {
    return increment(chartaxes::kCustomX, curaxis, value);
}
int cchart::ydincrement(const char* curaxis, double value) {
    return increment(chartaxes::kCustomY, curaxis, value);
}
int cchart::txdincrement(double value) { return increment(chartaxes::kTop, nullptr, value); }
int cchart::lydincrement(double value) { return increment(chartaxes::kLeft, nullptr, value); }
int cchart::rydincrement(double value) { return increment(chartaxes::kRight, nullptr, value); }

// The bottom axis becomes a date-time axis first, then takes the step.
int cchart::bxdincrement(double value) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->axes().bottom().setDateTime(true);
    c->axes().bottom().setIncrement(value);
    return 0;
}

int cchart::setmultibar(const char* guide, std::int32_t js) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (!guide || !guide[0]) return 0;
    const int mode = lookup(kMultiBar, guide, -1);
    if (mode < 0) return 0;
    tchart::Series& s = c->series(js);
    if (drawnasbars(s)) s.asBar().setMultiBar(mode);
    return 0;
}

// The group first, the series second.
int cchart::setstackgroup(std::int32_t value, std::int32_t js) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Series& s = c->series(js);
    if (drawnasbars(s)) s.asBar().setStackGroup(value);
    return 0;
}

// "-serno n -setvisible v": the border of a bar series (type 1) shown or
// hidden; any other series, or none named, changes nothing.
int cchart::setserborder(const char* guide) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (!guide || !guide[0]) return 0;
    std::int32_t serno = -1, visible = 0;
    bool given = false;
    cparse p;
    p.set(guide);
    while (p.skip(" \t"), p.more()) {
        if (p.key("-setvisible")) {
            visible = p.getint();
            given = true;
        } else if (p.key("-serno")) {
            serno = p.getint();
        } else {
            p.step();
        }
    }
    if (!hasseries(*c, serno)) return 0;
    if (given && c->series(serno).kind() == tchart::kBar)
        c->series(serno).asBar().borderPen().setVisible(visible != 0);
    return 0;
}
