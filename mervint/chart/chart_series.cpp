// Series appearance and studies: pages, series colours, removing series,
// marks from an option text, bar borders, studies over other series.
#include <string>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// Settings made by number without a role of their own: the series' marks
// setting 6 and the study function's setting 5 (kept in their parts'
// role-less stores).
constexpr int kMarksSetting6 = 6;
constexpr int kFunctionSetting5 = 5;

// Looked up ignoring case, so "percent" and "Percent" both give 1.
constexpr word kMarkStyles[] = {
    {"Value", 0},      {"Percent", 1}, {"Label", 2},        {"LabelPercent", 3},
    {"LabelValue", 4}, {"Legend", 5},  {"PercentTotal", 6}, {"LabelPercentTotal", 7},
    {"XValue", 8},     {"XY", 9}};
constexpr word kMarkShapes[] = {{"rectangle", 0}, {"roundrectangle", 1}};

// The marks settings of an option text, from their defaults.
struct marks {
    // What an option text leaves out keeps these values: style 8 is the "XValue" entry, shape 1
    // "roundrectangle", and the arrow colour 0, 0, 0.
    int style = 8, every = 1, red = 0, green = 0, blue = 0, length = 9, multi = 1, shape = 1;
};

// Reads the options in any order in one pass; an option given twice keeps its last value, except
// that an empty style word changes nothing.
marks readmarks(const char* text) noexcept {
    marks m;
    cparse p;
    p.set(text);
    char w[200];
    while (p.skip(" \t"), p.more()) {
        if (p.key("-style")) {
            p.field(w);
            // A missing word keeps the style held so far, 8 by default, while an unknown word
            // gives 0, the same as "Value".
            if (w[0]) m.style = lookup(kMarkStyles, w, 0);
        } else if (p.key("-drawevery")) {
            m.every = p.getint();
        } else if (p.key("-arrowred")) {
            m.red = p.getint();
        } else if (p.key("-arrowgreen")) {
            m.green = p.getint();
        } else if (p.key("-arrowblue")) {
            m.blue = p.getint();
        } else if (p.key("-arrowlength")) {
            m.length = p.getint();
        } else if (p.key("-multiline")) {
            m.multi = p.getint();
        } else if (p.key("-shapestyle")) {
            p.field(w);
            // Unlike the style, an unknown shape word keeps the shape held so far.
            m.shape = lookup(kMarkShapes, w, m.shape);
        } else {
            // Text that matches no option still has to be consumed, or the loop would meet it
            // again and never end.
            p.step();
        }
    }
    return m;
}

}  // namespace

int cchart::ptsperpage(std::int32_t npts) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->pages().setPointsPerPage(npts);
    return 0;
}

int cchart::seriescolor(std::int32_t js, std::int32_t color) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    c->series(js).setColor(static_cast<COLORREF>(color));
    // Colouring by point is turned off so that the one colour set above holds for the whole
    // series.
    c->series(js).setColorEachPoint(false);
    return 0;
}

int cchart::removeseries(std::int32_t js) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    c->removeSeries(js);
    return 0;
}

int cchart::seriesmarks(std::int32_t js, const char* style) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // No option text or a missing series answers 0 and changes nothing; only a missing chart is -1
    // here.
    if (!style || !style[0] || !hasseries(*c, js)) return 0;
    // Every setting below is written on each call, so options do not add up: "-arrowlength 20"
    // followed later by "-style Percent" puts the length back to 9.
    const marks m = readmarks(style);
    c->series(js).marks().setVisible(true);
    c->series(js).marks().setUnnamed(kMarksSetting6, 0);
    c->series(js).marks().setStyle(m.style);
    c->series(js).marks().setDrawEvery(m.every);
    c->series(js).marks().arrowPen().setColor(static_cast<COLORREF>(rgb8(m.red, m.green, m.blue)));
    c->series(js).marks().setArrowLength(m.length);
    c->series(js).marks().setShape(m.shape);
    c->series(js).marks().setMultiLine(m.multi != 0);
    return 0;
}

int cchart::barsrsborderw_color(std::int32_t js, std::int32_t wsize, std::int32_t r, std::int32_t g,
                                std::int32_t b) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    // The kind is checked before asBar() is used below; a series of another kind is refused
    // unchanged.
    if (c->series(js).kind() != tchart::kBar) return -1;
    // Only -1 in all three parts selects the series' own drawn colour; -1, -1, 0 goes through rgb8
    // like any other triple.
    const COLORREF colour =
        r == -1 && g == -1 && b == -1 ? c->series(js).drawnColor() : static_cast<COLORREF>(rgb8(r, g, b));
    c->series(js).asBar().borderPen().setColor(colour);
    c->series(js).asBar().borderPen().setWidth(wsize);
    return 0;
}

// Makes series fseries a study computed from series dseries. Both series and the study word are
// checked before the first change, so an answer of -1 from these checks leaves the chart as it
// was.
int cchart::addfunc(std::int32_t fseries, std::int32_t dseries, std::int32_t period, bool withexinf,
                    std::int32_t exinf, const char* funcname) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, fseries) || !hasseries(*c, dseries)) return -1;
    const int type = studykind(funcname);
    if (type < 0) return -1;
    // The type is set first because the period and parameters below belong to the function it
    // selects.
    c->series(fseries).setFunctionType(type);
    c->series(fseries).function().setUnnamed(kFunctionSetting5, 0);
    c->series(fseries).function().setPeriod(static_cast<double>(period));
    // Type 12 gets its parameter 1 whether or not exinf was given; exinf itself reaches only types
    // 21 and 23 and is ignored for the rest.
    if (type == 12) c->series(fseries).function().rsi().setParameter(1);
    if (withexinf && type == 21)
        c->series(fseries).function().macd().setParameter(static_cast<double>(exinf));
    if (withexinf && type == 23) c->series(fseries).function().bollinger().setParameter(exinf);
    // The source is linked by the series' name, not by its index.
    const std::string source = c->series(dseries).name();
    c->series(fseries).setDataSource(source);
    return 0;
}

// The 0 passed for exinf is never applied, as withexinf is false; addfunc5 with exinf 0 does set a
// parameter of 0 for types 21 and 23.
int cchart::addfunc4(std::int32_t fseries, std::int32_t dseries, std::int32_t period, const char* funcname) {
    return addfunc(fseries, dseries, period, false, 0, funcname);
}

int cchart::addfunc5(std::int32_t fseries, std::int32_t dseries, std::int32_t period, std::int32_t exinf,
                     const char* funcname) {
    return addfunc(fseries, dseries, period, true, exinf, funcname);
}
