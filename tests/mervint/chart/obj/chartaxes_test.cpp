// The prefixed axis commands on a real chart window: every keyword of the
// line, tick, title, range and label families, as prefix times operation,
// sets exactly its property on exactly its axis; the name forms refuse a
// name no record holds and a record without an axis in their direction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charthost.h"

namespace {

using charttest::ChartHost;
using tchart::Axis;

// The axis prefixes: a name form takes the record name "c1" first.
struct prefix {
    const char* word;
    bool named;
    bool horizontal;
    std::function<Axis&(tchart::Chart&)> axis;
};

const std::vector<prefix>& prefixes() {
    static const std::vector<prefix> p = {
        {"x", true, true, [](tchart::Chart& c) -> Axis& { return c.axes().custom(0); }},
        {"bx", false, true, [](tchart::Chart& c) -> Axis& { return c.axes().bottom(); }},
        {"tx", false, true, [](tchart::Chart& c) -> Axis& { return c.axes().top(); }},
        {"y", true, false, [](tchart::Chart& c) -> Axis& { return c.axes().custom(1); }},
        {"ly", false, false, [](tchart::Chart& c) -> Axis& { return c.axes().left(); }},
        {"ry", false, false, [](tchart::Chart& c) -> Axis& { return c.axes().right(); }},
    };
    return p;
}

// An operation, the argument of the line, and what it does to the axis
// (horizontal: the prefix's direction).
struct operation {
    const char* word;
    const char* arg;
    std::function<void(Axis&, bool horizontal)> expect;
};

void font(tchart::Font& f) {
    f.setItalic(true);
    f.setBold(true);
    f.setName("Courier New");
    f.setSize(10);
}

const std::vector<operation>& operations() {
    static const std::vector<operation> ops = {
        // lines and ticks: values pass unchanged, "hide" 0 hides
        {"axiscolor", "-1", [](Axis& a, bool) { a.axisPen().setColor(0xFFFFFFFFu); }},
        {"axissize", "3", [](Axis& a, bool) { a.axisPen().setWidth(3); }},
        {"matickcolor", "255", [](Axis& a, bool) { a.ticksPen().setColor(255); }},
        {"maticksize", "9", [](Axis& a, bool) { a.setTickLength(9); }},
        {"matickhide", "0", [](Axis& a, bool) { a.ticksPen().setVisible(false); }},
        {"mainntickcolor", "65280", [](Axis& a, bool) { a.innerTicksPen().setColor(65280); }},
        {"mainnticksize", "6", [](Axis& a, bool) { a.setInnerTickLength(6); }},
        {"mainntickhide", "0", [](Axis& a, bool) { a.innerTicksPen().setVisible(false); }},
        {"mitickcolor", "-5", [](Axis& a, bool) { a.minorTicksPen().setColor(static_cast<COLORREF>(-5)); }},
        {"miticksize", "7", [](Axis& a, bool) { a.setMinorTickLength(7); }},
        {"mitickcount", "4", [](Axis& a, bool) { a.setMinorTickCount(4); }},
        {"mitickhide", "0", [](Axis& a, bool) { a.minorTicksPen().setVisible(false); }},
        // titles
        {"title", "'Net sales'",
         [](Axis& a, bool horizontal) {
             a.title().setText("Net sales");
             if (horizontal) a.title().setVisible(true);
         }},
        {"titlecolor", "-2", [](Axis& a, bool) { a.title().font().setColor(static_cast<COLORREF>(-2)); }},
        {"titlefont", "'10ibCourier New'", [](Axis& a, bool) { font(a.title().font()); }},
        {"titlemargin", "7", [](Axis& a, bool) { a.setTitleMargin(7); }},
        {"titleangle", "45", [](Axis& a, bool) { a.title().setAngle(45); }},
        // ranges (no data on the chart: every data value is 0)
        {"automin", "-1",
         [](Axis& a, bool horizontal) {
             a.setAutomatic(!horizontal);
             a.setAutomaticMinimum(!horizontal);
         }},
        {"automax", "-1",
         [](Axis& a, bool) {
             a.setAutomatic(true);
             a.setAutomaticMaximum(true);
         }},
        {"min", "5", [](Axis& a, bool) { a.setUserMinimum(5); }},
        {"max", "-5", [](Axis& a, bool) { a.setUserMaximum(-5); }},
        // labels (style 0 on a value axis: the value format)
        {"labelfont", "'10ibCourier New'", [](Axis& a, bool) { font(a.labels().font()); }},
        {"labelcolor", "16711680", [](Axis& a, bool) { a.labels().font().setColor(16711680); }},
        {"labelangle", "-30", [](Axis& a, bool) { a.labels().setAngle(-30); }},
        {"labelformat", "'#,##0.00'", [](Axis& a, bool) { a.labels().setValueFormat("#,##0.00"); }},
        {"labelmargin", "6", [](Axis& a, bool) { a.labels().setMargin(6); }},
    };
    return ops;
}

// What Chart::operator== leaves aside: the range kept while automatic and
// the settings without a role, for every axis.
std::vector<double> extras(const tchart::Chart& c) {
    std::vector<double> v;
    for (int i = 0; i < c.axes().total(); ++i) {
        const Axis& a = c.axes().axis(static_cast<tchart::AxisId>(i));
        v.insert(v.end(), {a.userMinimum(), a.userMaximum(), a.unnamed(26)});
    }
    return v;
}

struct ChartAxes : ChartHost {
    // c1 has a horizontal (custom 0) and a vertical axis (custom 1); "high"
    // only a vertical one (custom 2), "wide" only a horizontal one (3).
    void custom() {
        ASSERT_EQ(run({"clear", "createcustaxis c1 10 20 80 30 40 90", "createcustaxis high 0 0 0 0 50 100",
                       "createcustaxis wide 0 10 90 0 0 0"}),
                  0);
        ASSERT_STREQ(obj.record(0), "c1|0|1");
        ASSERT_STREQ(obj.record(1), "high|-1|2");
        ASSERT_STREQ(obj.record(2), "wide|3|-1");
        for (int i : {0, 1}) {  // as the default axes, so that "automin" and "automax" show
            model().axes().custom(i).setAutomaticMinimum(false);
            model().axes().custom(i).setAutomaticMaximum(false);
        }
    }
    // A copy of the chart's settings through its value stream.
    void copy(tchart::Chart& to) { ASSERT_TRUE(to.loadFromStream(model().saveToStream(true))); }
};

TEST_F(ChartAxes, EachKeywordSetsItsPropertyOnItsAxisOnly) {
    for (const operation& op : operations())
        for (const prefix& p : prefixes()) {
            const std::string keyword = std::string(p.word) + op.word;
            custom();
            tchart::Chart before, expect;
            copy(before);
            copy(expect);
            ASSERT_TRUE(before == model()) << "the copy holds every setting";
            op.expect(p.axis(expect), p.horizontal);
            ASSERT_FALSE(before == expect && extras(before) == extras(expect))
                << keyword << ": a change to see";
            ASSERT_GE(chartfind(keyword.c_str()), 0) << keyword;

            const std::string line = keyword + (p.named ? " c1 " : " ") + op.arg;
            EXPECT_EQ(obj.runcmd(line.c_str()), 0) << line;
            EXPECT_TRUE(model() == expect) << line;
            EXPECT_EQ(extras(model()), extras(expect)) << line;
        }
}

TEST_F(ChartAxes, NameFormsWithoutTheirAxisChangeNothing) {
    for (const operation& op : operations())
        for (const prefix& p : prefixes()) {
            if (!p.named) continue;
            const std::string keyword = std::string(p.word) + op.word;
            // An unknown name; a record without an axis in this direction.
            for (const char* name : {"nosuch", p.horizontal ? "high" : "wide"}) {
                custom();
                tchart::Chart before;
                copy(before);
                const std::string line = keyword + " " + name + " " + op.arg;
                EXPECT_EQ(obj.runcmd(line.c_str()), -1) << line;
                EXPECT_TRUE(model() == before) << line;
                EXPECT_EQ(extras(model()), extras(before)) << line;
            }
        }
    // A record's name in another case finds it; after "clear" nothing does.
    custom();
    EXPECT_EQ(obj.runcmd("yaxissize C1 4"), 0);
    EXPECT_EQ(model().axes().custom(1).axisPen().width(), 4);
    EXPECT_EQ(obj.runcmd("xaxissize c1 2"), 0);
    EXPECT_EQ(model().axes().custom(0).axisPen().width(), 2) << "x and y of one name: two axes";
    EXPECT_EQ(model().axes().custom(1).axisPen().width(), 4);
    ASSERT_EQ(obj.runcmd("clear"), 0);
    EXPECT_EQ(obj.runcmd("yaxissize c1 4"), -1);
}

TEST_F(ChartAxes, WithoutAControlEveryFormAnswersMinusOne) {
    cchart none(nullptr);
    for (const char* l : {"bxaxiscolor 255", "lytitle x", "rymaxmul 10", "txlabelformat x", "xtitle c1 x",
                          "lyscaletype 0 date", "createcustaxis c1 0 0 0 0 80 100", "defshowaxis Left 0",
                          "setaxisprop -axis{Left}"})
        EXPECT_EQ(none.runcmd(l), -1) << l;
}

// "hide" sets the visibility itself; the inner length is not the major one.
TEST_F(ChartAxes, TickVisibilityAndLengths) {
    struct row {
        const char* line;
        bool shown;
    } rows[] = {{"bxmatickhide 0", false},
                {"bxmatickhide 1", true},
                {"bxmatickhide 0", false},
                {"bxmatickhide 5", true}};
    for (const row& r : rows) {
        ASSERT_EQ(obj.runcmd(r.line), 0);
        EXPECT_EQ(model().axes().bottom().ticksPen().visible(), r.shown) << r.line;
    }
    const int major = model().axes().top().tickLength();
    EXPECT_EQ(obj.runcmd("txmainnticksize 11"), 0);
    EXPECT_EQ(model().axes().top().innerTickLength(), 11);
    EXPECT_EQ(model().axes().top().tickLength(), major);
    EXPECT_EQ(obj.runcmd("ymitickcount nosuch 3"), -1);
    EXPECT_EQ(obj.runcmd("lymitickcount 3"), 0);
    EXPECT_EQ(model().axes().left().minorTickCount(), 3);
}

}  // namespace
