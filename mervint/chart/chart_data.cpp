// Chart-wide settings and series data: "clear", size, zooming, printing,
// the panel's background, image tools, adding series and their points.
#include <string>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// The chart's method 0x37, called by "clear" without a role of its own:
// kept in the chart's role-less store.
constexpr int kClearMethod = 0x37;

// A word missing from this table counts as 1, the left button, when chtzoom looks it up.
constexpr word kButtons[] = {{"Left", 1}, {"Right", 2}, {"Middle", 4}};
// bggradient looks these up with -1 as the answer for a miss, because 0 is a real direction here.
constexpr word kGradients[] = {{"NS", 0}, {"SN", 1}, {"WE", 2}, {"EW", 3}, {"CN", 4}, {"NW", 5}, {"SW", 6}};
// Axis words of "add_series": the default axis choice (-1: a record name).
constexpr word kHorizontal[] = {{"Bottom", 1}, {"Bottom Axis", 1}, {"BottomAxis", 1}, {"def", 1},
                                {"Top", 0},    {"Top Axis", 0},    {"TopAxis", 0}};
// The numbering is separate from the horizontal one: the default side is 0 here but 1 there, so
// the two tables cannot be swapped.
constexpr word kVertical[] = {{"Left", 0},  {"Left Axis", 0},  {"LeftAxis", 0}, {"def", 0},
                              {"Right", 1}, {"Right Axis", 1}, {"RightAxis", 1}};

// A date argument turned into an OLE day; false (one log line) for a
// value that names no day.
bool todate(const char* command, double v, double* out) noexcept {
    // The out value is used by callers only after true; on false they leave without adding the
    // point.
    if (cchart::oledate(v, out) == 0) return true;
    dlog("chart %s: %.17g names no day, no point added", command, v);
    return false;
}

}  // namespace

// Shared by sertype and add_series. The new series is taken to be the last one, so its index is
// the count less one: with three series present the count becomes 4 and the answer is 3. A count
// still at 0 gives -1. Bars start with their marks hidden and pies with an automatic radius.
int cchart::addseries(tchart::Chart& c, int kind) {
    c.addSeries(kind);
    const int last = c.seriesCount() - 1;
    if (last < 0) return -1;
    if (kind == tchart::kBar) c.series(last).marks().setVisible(false);
    if (kind == tchart::kPie) c.series(last).asPie().setAutoRadius(true);
    return last;
}

// Series go before the custom axes that sertype or add_series may have tied them to. The named
// records go as well, since the axis numbers they hold would otherwise outlive the axes just
// removed.
int cchart::clear() {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->tools().clear();
    c->removeAllSeries();
    if (c->header().text().count() > 0) c->header().text().setItem(0, "");
    c->axes().left().setStartPosition(0);
    c->axes().left().setEndPosition(100);
    c->axes().bottom().setStartPosition(0);
    c->axes().bottom().setEndPosition(100);
    c->axes().removeAllCustom();
    c->setUnnamed(kClearMethod, 1);
    c->repaint();
    clearrecords();
    return 0;
}

int cchart::size(std::int32_t w, std::int32_t h) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->setWidth(w);
    c->setHeight(h);
    return 0;
}

// Any nonzero isanimated turns animation on. The step count is passed on unchanged.
int cchart::chtzoom(std::int32_t isanimated, std::int32_t ani_steps, const char* mbutton) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int button = lookup(kButtons, mbutton, 1);
    c->zoom().setAnimated(isanimated != 0);
    c->zoom().setAnimationSteps(ani_steps);
    c->zoom().setMouseButton(button);
    return 0;
}

int cchart::chtint_repaint() {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->internalRepaint();
    return 0;
}

int cchart::printchart(std::int32_t stpt, std::int32_t endpt) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // An endpt of -1 stands for the last page: stpt 2 and endpt -1 on a five-page chart print
    // pages 2 to 5. Without paging (no points per page) both arguments are ignored and the whole
    // chart is printed.
    const int last = endpt == -1 ? c->pages().pageCount() : endpt;
    if (c->pages().pointsPerPage() > 0)
        ctrl->printer().printPages(stpt, last);
    else
        ctrl->printer().print();
    return 0;
}

int cchart::shprintpreview() {
    // The preview belongs to ctrl, not to the model; the model is asked for only to answer -1 when
    // there is none.
    if (!model()) return -1;
    ctrl->printer().showPreview();
    return 0;
}

int cchart::bgcolor(std::int32_t color) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // A COLORREF keeps red in its lowest byte, so 255 is pure red and 0xFF0000 pure blue.
    c->panel().setColor(static_cast<COLORREF>(color));
    return 0;
}

int cchart::bgimage(const char* filepath) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->panel().loadBackImage(filepath ? filepath : "");
    return 0;
}

int cchart::bggradient(const char* direction, std::int32_t color1, std::int32_t color2) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // The direction is settled before the panel is touched, so an unknown word leaves the old
    // background whole.
    const int d = lookup(kGradients, direction, -1);
    if (d < 0) return -1;
    c->panel().gradient().setDirection(d);
    c->panel().gradient().setStartColor(static_cast<COLORREF>(color1));
    c->panel().gradient().setEndColor(static_cast<COLORREF>(color2));
    c->panel().gradient().setVisible(true);
    return 0;
}

int cchart::seriesimage(std::int32_t js, const char* imgfilepath) {
    tchart::Chart* c = model();
    // Checked before the tool is added, so a bad index leaves no tool without a series. Each
    // successful call adds one more tool, even for the same series; clear removes them.
    if (!c || !hasseries(*c, js)) return -1;
    const int t = c->tools().add(9);
    c->tools().tool(t).asImage().setSeries(static_cast<std::int16_t>(js));
    c->tools().tool(t).asImage().loadImage(imgfilepath ? imgfilepath : "");
    return 0;
}

// Answers the index of the new series, where add_series answers 0. An unknown type is refused
// before anything is added. With "def" the series keeps the axes it was created with.
int cchart::sertype(const char* curaxis, const char* stype) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int kind = seriestype(stype);
    if (kind < 0) return -1;
    const int n = addseries(*c, kind);
    if (n < 0 || strieq(curaxis ? curaxis : "", "def")) return n;
    // -1 means the record has no axis that way. X and Y are decided apart, so a record with only a
    // Y axis moves the series vertically and leaves its horizontal axis alone.
    int x = -1, y = -1;
    if (getpropxy(curaxis, "X", &x) == 0 && x != -1) c->series(n).setCustomHorizontalAxis(x);
    if (getpropxy(curaxis, "Y", &y) == 0 && y != -1) c->series(n).setCustomVerticalAxis(y);
    return n;
}

int cchart::add_series(const char* stype, const char* xaxis, const char* yaxis) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int kind = seriestype(stype);
    if (kind < 0) return -1;
    const int n = addseries(*c, kind);
    if (n < 0) return 0;
    int v = -1;
    // The fixed words are tried first, so a record named like one of them is not reached from
    // here.
    if (const int h = lookup(kHorizontal, xaxis, -1); h >= 0)
        c->series(n).setHorizontalAxis(h);
    else if (getpropxy(xaxis, "X", &v) == 0 && v != -1)
        c->series(n).setCustomHorizontalAxis(v);
    // Reset so that the number found for X cannot pass for a missing Y.
    v = -1;
    if (const int w = lookup(kVertical, yaxis, -1); w >= 0)
        c->series(n).setVerticalAxis(w);
    else if (getpropxy(yaxis, "Y", &v) == 0 && v != -1)
        c->series(n).setCustomVerticalAxis(v);
    return 0;
}

int cchart::xyadd(std::int32_t js, const char* snull, double sx, double sy, const char* label,
                  std::int32_t color) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // 0 means no colour given, so black, which is also 0, comes out as the default colour.
    if (color == 0) color = kDefaultPointColour;
    if (!hasseries(*c, js)) return -1;
    tchart::Series& s = c->series(js);
    double x = sx;
    // Only a series whose X values are dates has sx converted; elsewhere it is used as it is.
    if (s.xValues().dateTime() && !todate("xyadd", sx, &x)) return -1;
    // Points come by the thousand and mostly without a label: an empty one
    // is not built from text.
    std::string text;
    if (label && label[0]) text = label;
    if (streq(snull ? snull : "", "~"))
        s.addNullXY(x, sy, text);
    else
        s.addXY(x, sy, text, static_cast<COLORREF>(color));
    return 0;
}

// Answers how many points were refused, or n when the series is missing. Of 600 points with 3 bad
// dates, 597 are added, as batches of 512 and 85, and the answer is 3. The index in hand is kept
// in *at, which stays unwritten when n is 0.
int cchart::xyaddrun(std::int32_t js, const chartpoint* pts, int n, int* at) {
    // Each point as xyadd takes it with no label and colour 0: the model,
    // the series and its kind of X do not change while points are added,
    // so they go to the series in batches.
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return n;
    tchart::Series& s = c->series(js);
    const bool dates = s.xValues().dateTime();
    daymemo days;
    constexpr int kBatch = 512;
    double xs[kBatch], ys[kBatch];
    unsigned char gaps[kBatch];
    int m = 0;
    // Setting m back to 0 lets the same arrays take the next batch.
    auto flush = [&] {
        s.addXYs(xs, ys, gaps, m, static_cast<COLORREF>(kDefaultPointColour));
        m = 0;
    };
    int refused = 0;
    for (int i = 0; i < n; ++i) {
        *at = i;
        const chartpoint& p = pts[i];
        double x = p.x;
        // A refused point leaves m where it was, so the batch has no hole and the order of the
        // others holds.
        if (dates && days.get(p.x, &x) != 0) {
            dlog("chart %s: %.17g names no day, no point added", "xyadd", p.x);
            ++refused;
            continue;
        }
        xs[m] = x;
        ys[m] = p.y;
        gaps[m] = p.mark == '~' ? 1 : 0;
        if (++m == kBatch) flush();
    }
    // Sends what is left of a batch that never filled up.
    flush();
    return refused;
}

// The series numbers the points itself. A gap has to name its X, and takes the current count:
// after five points it goes to X 5.
int cchart::yadd(std::int32_t js, const char* snull, double sy, const char* label, std::int32_t color) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (color == 0) color = kDefaultPointColour;
    if (!hasseries(*c, js)) return -1;
    tchart::Series& s = c->series(js);
    const std::string text = label ? label : "";
    // A label without a value stands where add would put its point.
    if (streq(snull ? snull : "", "~"))
        s.addNullXY(s.count(), 0, text);
    else
        s.add(sy, text, static_cast<COLORREF>(color));
    return 0;
}

// The date is converted whatever the series' X values are, unlike in xyadd, and a refused one adds
// nothing.
int cchart::addcandle(std::int32_t js, double sxdate, double openvalue, double highvalue, double lowvalue,
                      double closevalue) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    double date = 0;
    if (!todate("addcandle", sxdate, &date)) return -1;
    c->series(js).asCandle().add(date, openvalue, highvalue, lowvalue, closevalue);
    return 0;
}

int cchart::addhighlow(std::int32_t js, double sxdate, double shigh, double slow, const char* sxlabel,
                       std::int32_t scolor) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    // Negative colours also become the default here, where xyadd and yadd replace only 0.
    if (scolor < 1) scolor = kDefaultPointColour;
    double date = 0;
    if (!todate("addhighlow", sxdate, &date)) return -1;
    c->series(js).asHighLow().add(date, shigh, slow, sxlabel ? sxlabel : "", static_cast<COLORREF>(scolor));
    return 0;
}
