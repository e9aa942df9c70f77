// Scale and range lines on a real chart window: what "date", "value" and
// "text" leave on axes, value lists and marks; bounds from the data moved
// to a multiple or by a percentage on every kind of axis.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charthost.h"

namespace {

using charttest::ChartHost;
using tchart::Axis;
using tchart::Chart;

// The switch every scale word turns on (kept without a role).
double switch26(const Axis& a) { return a.unnamed(26); }

struct ChartScale : ChartHost {
    // One line series with marks shown in style 4 (so that hiding them and
    // their date style show), c1 with custom axes 0 (X) and 1 (Y), "h" with
    // only a horizontal one (2).
    void chart() {
        ASSERT_EQ(run({"clear", "add_series Line def def", "seriesmarks 0 -style{LabelValue}",
                       "createcustaxis c1 10 0 100 10 0 100", "createcustaxis h 5 0 0 0 0 0"}),
                  0);
        ASSERT_STREQ(obj.record(1), "h|2|-1");
    }
};

TEST_F(ChartScale, ScaleWords) {
    using check = std::function<void(Chart&)>;
    const check unchanged = [](Chart&) {};
    struct row {
        std::vector<const char*> lines;  // the last one's answer is checked
        int answer;
        check expect;  // on the chart as it was before the lines
    } rows[] = {
        {{"bxscaletype 0 value"},
         0,
         [](Chart& c) {
             c.axes().bottom().labels().setStyle(2);
             c.axes().bottom().setUnnamed(26, 1);
         }},
        {{"lyscaletype 0 date"},
         0,
         [](Chart& c) {
             c.axes().left().setDateTime(true);
             c.series(0).yValues().setDateTime(true);
             c.series(0).marks().setVisible(false);
             c.series(0).marks().setStyle(0);
             c.axes().left().labels().setStyle(3);
             c.axes().left().setUnnamed(26, 1);
         }},
        {{"bxscaletype 0 DATE"},
         0,
         [](Chart& c) {
             c.axes().bottom().setDateTime(true);
             c.series(0).xValues().setDateTime(true);
             c.series(0).marks().setVisible(false);
             c.series(0).marks().setStyle(8);
             c.axes().bottom().labels().setStyle(3);
             c.axes().bottom().setUnnamed(26, 1);
         }},
        {{"xyscaletype C1 0 Date"},
         0,
         [](Chart& c) {
             for (int i : {0, 1}) {
                 c.axes().custom(i).setDateTime(true);
                 c.axes().custom(i).labels().setStyle(3);
                 c.axes().custom(i).setUnnamed(26, 1);
             }
             c.series(0).xValues().setDateTime(true);
             c.series(0).yValues().setDateTime(true);
             c.series(0).marks().setVisible(false);
             c.series(0).marks().setStyle(8);
         }},
        {{"txryscaletype 0 text"},
         0,
         [](Chart& c) {
             for (Axis* a : {&c.axes().top(), &c.axes().right()}) {
                 a->labels().setStyle(4);
                 a->setUnnamed(26, 1);
             }
         }},
        {{"yscaletype c1 0 text"},
         0,
         [](Chart& c) {
             c.axes().custom(1).labels().setStyle(4);
             c.axes().custom(1).setUnnamed(26, 1);
         }},
        // Nothing undoes "date".
        {{"bxscaletype 0 date", "bxscaletype 0 value"},
         0,
         [](Chart& c) {
             c.axes().bottom().setDateTime(true);
             c.series(0).xValues().setDateTime(true);
             c.series(0).marks().setVisible(false);
             c.series(0).marks().setStyle(8);
             c.axes().bottom().labels().setStyle(2);
             c.axes().bottom().setUnnamed(26, 1);
         }},
        // Refused, nothing changed: names, the record's missing direction,
        // series indexes, words.
        {{"xyscaletype nosuch 0 date"}, -1, unchanged},
        {{"xyscaletype h 0 date"}, -1, unchanged},
        {{"yscaletype h 0 value"}, -1, unchanged},
        {{"bxscaletype 1 text"}, -1, unchanged},
        {{"lyscaletype -1 date"}, -1, unchanged},
        {{"bxscaletype 0 year"}, -1, unchanged},
        {{"bxlyscaletype 0 ''"}, -1, unchanged},
    };
    for (const row& r : rows) {
        chart();
        Chart expect;
        ASSERT_TRUE(expect.loadFromStream(model().saveToStream(true)));
        r.expect(expect);
        int answer = 0;
        for (const char* l : r.lines) answer = obj.runcmd(l);
        const std::string what = r.lines.back();
        EXPECT_EQ(answer, r.answer) << what;
        EXPECT_TRUE(model() == expect) << what;
        for (int i = 0; i < model().axes().total(); ++i) {
            const auto id = static_cast<tchart::AxisId>(i);
            EXPECT_EQ(switch26(model().axes().axis(id)), switch26(expect.axes().axis(id)))
                << what << " axis " << i;
        }
    }
    // On a chart without series every scale line fails.
    ASSERT_EQ(obj.runcmd("clear"), 0);
    const int style = model().axes().left().labels().style();
    EXPECT_EQ(obj.runcmd("lyscaletype 0 text"), -1);
    EXPECT_EQ(model().axes().left().labels().style(), style);
}

// Where the data value comes from: a series on each kind of axis, its
// values along the axis's direction.
struct place {
    const char* prefix;  // with the name where the form takes one
    const char* series;  // the add_series line
    bool horizontal;
    std::function<Axis&(Chart&)> axis;
};

TEST_F(ChartScale, BoundsFromTheData) {
    const place places[] = {
        {"ly", "add_series Line def def", false, [](Chart& c) -> Axis& { return c.axes().left(); }},
        {"ry", "add_series Line def Right", false, [](Chart& c) -> Axis& { return c.axes().right(); }},
        {"bx", "add_series Line def def", true, [](Chart& c) -> Axis& { return c.axes().bottom(); }},
        {"tx", "add_series Line Top def", true, [](Chart& c) -> Axis& { return c.axes().top(); }},
        {"y", "add_series Line def c1", false, [](Chart& c) -> Axis& { return c.axes().custom(1); }},
        {"x", "add_series Line c1 def", true, [](Chart& c) -> Axis& { return c.axes().custom(0); }},
    };
    struct row {
        const char*
            op;  // "min..." set the minimum from the lowest value, "max..." the maximum from the highest
        int n;
        double v, bound;
    } rows[] = {
        {"minpercent", 10, 200, 180},
        {"minpercent", 10, -200, -220},
        {"minpercent", 10, 0, 0},
        {"minpercent", -10, 200, 220},
        {"maxpercent", 10, 200, 220},
        {"maxpercent", 10, -200, -180},
        {"maxpercent", -10, 200, 180},
        {"maxpercent", -10, -200, -220},
        {"maxpercent", 0, 37, 37},
        {"minmul", 10, 37, 30},
        {"minmul", 10, 40, 40},
        {"minmul", 10, -37, -44},
        {"maxmul", 10, 37, 44},
        {"maxmul", 10, 40, 40},
        {"maxmul", 10, -37, -30},
        {"maxmul", 10, -40, -40},
        {"maxmul", -10, 37, 44},
        {"maxmul", -10, -37, -30},
        {"min", 5, 900, 5},
        {"max", -3, 900, -3},
    };
    for (const place& p : places)
        for (const row& r : rows) {
            const bool lowest = r.op[1] == 'i';
            ASSERT_EQ(run({"clear", "createcustaxis c1 10 0 100 10 0 100", p.series}), 0);
            // Two points whose extreme on the axis is v.
            for (const double at : {r.v, lowest ? r.v + 50 : r.v - 50}) {
                const std::string pt = p.horizontal ? std::to_string(at) + " 1" : "1 " + std::to_string(at);
                ASSERT_EQ(obj.runcmd(("xyadd 0 * " + pt).c_str()), 0);
            }
            const Axis& a = p.axis(model());
            const bool automatic = a.automatic(), amin = a.automaticMinimum(), amax = a.automaticMaximum();
            const std::string line =
                std::string(p.prefix) + r.op + (p.prefix[1] ? " " : " c1 ") + std::to_string(r.n);
            EXPECT_EQ(obj.runcmd(line.c_str()), 0) << line << " with " << r.v;
            EXPECT_EQ(lowest ? a.userMinimum() : a.userMaximum(), r.bound) << line << " with " << r.v;
            EXPECT_EQ(a.automatic(), automatic) << line;
            EXPECT_EQ(a.automaticMinimum(), amin) << line;
            EXPECT_EQ(a.automaticMaximum(), amax) << line;
        }
}

TEST_F(ChartScale, AutomaticSwitchesAndRefusals) {
    struct row {
        const char* line;
        bool left_auto, left_min, left_max, bottom_auto, bottom_min, bottom_max;
    } rows[] = {
        {"bxautomin -1", true, false, false, false, false, false},  // n > 0 on a horizontal axis
        {"lyautomin -1", true, true, false, false, false, false},   // n != 0 on a vertical one
        {"bxautomax -1", true, true, false, true, false, true},
        {"bxautomin 2", true, true, false, true, true, true},
        {"lyautomax 0", false, true, false, true, true, true},
        {"bxmin 5", false, true, false, true, true, true},  // a bound leaves the switches
    };
    for (const row& r : rows) {
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        const Axis &l = model().axes().left(), &b = model().axes().bottom();
        EXPECT_EQ(l.automatic(), r.left_auto) << r.line;
        EXPECT_EQ(l.automaticMinimum(), r.left_min) << r.line;
        EXPECT_EQ(l.automaticMaximum(), r.left_max) << r.line;
        EXPECT_EQ(b.automatic(), r.bottom_auto) << r.line;
        EXPECT_EQ(b.automaticMinimum(), r.bottom_min) << r.line;
        EXPECT_EQ(b.automaticMaximum(), r.bottom_max) << r.line;
    }
    EXPECT_EQ(model().axes().bottom().userMinimum(), 5.0);

    // A remainder by 0 is no bound; an unknown name changes nothing.
    ASSERT_EQ(run({"add_series Line def def", "xyadd 0 * 1 37", "createcustaxis c1 0 0 0 0 10 100"}), 0);
    Chart before;
    ASSERT_TRUE(before.loadFromStream(model().saveToStream(true)));
    const double lmin = model().axes().left().userMinimum(), rmax = model().axes().right().userMaximum();
    for (const char* l : {"lyminmul 0", "rymaxmul 0", "ymaxmul c1 0", "ymax nosuch 5", "xmin c1 5"}) {
        EXPECT_EQ(obj.runcmd(l), -1) << l;
        EXPECT_TRUE(model() == before) << l;
        EXPECT_EQ(model().axes().left().userMinimum(), lmin) << l;
        EXPECT_EQ(model().axes().right().userMaximum(), rmax) << l;
    }
}

// The report charts' fixed range: what the axis then spans.
TEST_F(ChartScale, FixedRangeFromTheData) {
    ASSERT_EQ(run({"add_series Line def def", "xyadd 0 * 1 200", "xyadd 0 * 2 250", "xyadd 0 * 3 230",
                   "lyautomin 0", "lyautomax 0", "lyminpercent 10", "lymaxpercent 10"}),
              0);
    EXPECT_DOUBLE_EQ(model().axes().left().minimum(), 180);
    EXPECT_DOUBLE_EQ(model().axes().left().maximum(), 275);
    // A minimum above the maximum takes the maximum along.
    ASSERT_EQ(obj.runcmd("lymin 400"), 0);
    EXPECT_EQ(model().axes().left().userMaximum(), 400);
    ASSERT_EQ(obj.runcmd("lymax 100"), 0);
    EXPECT_EQ(model().axes().left().userMinimum(), 100);
}

}  // namespace
