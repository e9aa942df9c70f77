// Chart queries through the result cell and the remaining settings on a
// real chart window: counts, colours, values and axis extremes read back
// as the stock chart reads them; each setting against the state it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charthost.h"

namespace {

using charttest::ChartHost;
using tchart::Chart;

// A line on the left axis, a bar on the right one, a point series on a
// custom vertical axis "vol" and a custom horizontal one "hz".
struct ChartQuery : ChartHost {
    // The custom axes are made first because the point series names "vol". The order also fixes
    // the indexes used below: "vol" is custom axis 0 and "hz" 1; the line is series 0, the bar 1
    // and the points 2.
    void SetUp() override {
        ChartHost::SetUp();
        ASSERT_EQ(
            run({"createcustaxis vol 0 0 0 10 0 100", "createcustaxis hz 10 0 100 0 0 0",
                 "add_series Line def def", "xyadd 0 * 1 5", "xyadd 0 * 2 -3", "xyadd 0 * 3 8",
                 "add_series Bar def right", "xyadd 1 * 1 40", "xyadd 1 * 2 60", "add_series Point def vol",
                 "xyadd 2 * 1 1000", "xyadd 2 * 2 1500", "seriescolor 1 255"}),
            0);
    }
    // Runs a query on a cell holding 1234.5, a value no query here yields, so getting it back
    // means that the cell was not written.
    double dval(const char* line, int* status) {
        double d = 1234.5;
        *status = obj.parsecmd(&d, line);
        return d;
    }
};

// Index 3, one past the last series, reads as colour -1, an answer written to the cell. A negative
// index is an error instead and is tested with the double queries.
TEST_F(ChartQuery, IntQueries) {
    struct row {
        const char* line;
        int want;
    } rows[] = {
        {"getseriescount", 3},
        {"getseriescolor 1", 255},
        {"getseriescolor 0", static_cast<int>(tchart::palette_colour(0))},
        {"getseriescolor 3", -1},
        {"getsrs_y_valcount 0", 3},
        {"getsrs_x_valcount 1", 2},
    };
    for (const row& r : rows) EXPECT_EQ(obj.runcmdint(r.line), r.want) << r.line;
    // Clearing removes the series, and the count that follows is a real 0, not an untouched cell.
    ASSERT_EQ(obj.runcmd("clear"), 0);
    EXPECT_EQ(obj.runcmdint("getseriescount"), 0);
}

// The extremes come from the points on the axis asked for: left has -3 to 8 from series 0, right
// 40 to 60 from series 1. Axis names ignore case. An unknown name, or "hz", which is not a
// vertical axis, gives 0.0, the same as a real zero would.
TEST_F(ChartQuery, DoubleQueries) {
    struct row {
        const char* line;
        double want;
    } rows[] = {
        {"getsrs_y_val 0 1", -3}, {"getsrs_x_val 0 2", 3}, {"getsrs_y_val 2 1", 1500}, {"getminly", -3},
        {"getmaxly", 8},          {"getminry", 40},        {"getmaxry", 60},           {"getminy vol", 1000},
        {"getmaxy VOL", 1500},    {"getminy nosuch", 0.0}, {"getmaxy nosuch", 0.0},    {"getminy hz", 0.0},
    };
    for (const row& r : rows) {
        // Starts at 0 because a query answers -1 even when it succeeds; only the cell tells a good
        // answer from a failed one.
        int status = 0;
        EXPECT_EQ(dval(r.line, &status), r.want) << r.line;
        EXPECT_EQ(status, -1) << r.line << ": a query's status";
    }
    // Indexes go to the model unchecked: its error leaves the cell as it was.
    for (const char* l : {"getsrs_y_val 0 99", "getsrs_x_val 0 -1", "getsrs_y_val 7 0"}) {
        int status = 0;
        EXPECT_EQ(dval(l, &status), 1234.5) << l;
        EXPECT_EQ(status, -1) << l;
    }
    // runcmdint has no cell of the caller's to leave alone, so a failed query shows as -39 there.
    for (const char* l : {"getsrs_y_valcount 7", "getsrs_x_valcount -1", "getseriescolor -1"})
        EXPECT_EQ(obj.runcmdint(l), -39) << l << ": the cell untouched";
}

// Each setting answers 0 and leaves its state; rows whose series, name or
// word names nothing leave the chart as it was.
TEST_F(ChartQuery, Settings) {
    // Adds series 3, a pie, and 4, a horizontal bar, for the rows that need those kinds. Index 9
    // stays outside the chart.
    ASSERT_EQ(run({"add_series Pie def def", "yadd 3 * 4", "add_series HorizBar def def", "yadd 4 * 2"}), 0);
    struct row {
        const char* line;
        std::function<bool(Chart&)> holds;  // null: the chart unchanged
    } rows[] = {
        {"bsetwall 0", [](Chart& c) { return !c.walls().back().visible(); }},
        {"lbsetwidth 0 3", [](Chart& c) { return c.series(0).asLine().pen().width() == 3; }},
        {"lbsetwidth 0 0", nullptr},
        {"lbsetwidth 0 -3", nullptr},
        {"lbsetwidth 1 3", nullptr},
        {"setpieradius 3 50 60",
         [](Chart& c) { return c.series(3).asPie().xRadius() == 50 && c.series(3).asPie().yRadius() == 60; }},
        {"setpieradius 3 -1 80",
         [](Chart& c) { return c.series(3).asPie().xRadius() == 0 && c.series(3).asPie().yRadius() == 80; }},
        {"setpieradius 0 50 60", nullptr},
        {"setpieradius 9 -1 -1", nullptr},
        {"bxvgridvisible 0", [](Chart& c) { return !c.axes().bottom().gridPen().visible(); }},
        {"txvgridvisible 0", [](Chart& c) { return !c.axes().top().gridPen().visible(); }},
        {"lxvgridvisible 0", [](Chart& c) { return !c.axes().left().gridPen().visible(); }},
        {"rxvgridvisible 0", [](Chart& c) { return !c.axes().right().gridPen().visible(); }},
        {"xvgridvisible hz 0", [](Chart& c) { return !c.axes().custom(1).gridPen().visible(); }},
        {"yvgridvisible vol 0", [](Chart& c) { return !c.axes().custom(0).gridPen().visible(); }},
        {"xvgridvisible nosuch 0", nullptr},
        {"xvgridvisible vol 0", nullptr},  // "vol" has no horizontal axis
        {"yvgridvisible hz 0", nullptr},
        {"bxdincrement 15",
         [](Chart& c) { return c.axes().bottom().dateTime() && c.axes().bottom().increment() == 15.0; }},
        {"txdincrement 15",
         [](Chart& c) { return !c.axes().top().dateTime() && c.axes().top().increment() == 15.0; }},
        {"lydincrement 2.5", [](Chart& c) { return c.axes().left().increment() == 2.5; }},
        {"rydincrement 7", [](Chart& c) { return c.axes().right().increment() == 7; }},
        {"xdincrement hz 3", [](Chart& c) { return c.axes().custom(1).increment() == 3; }},
        {"ydincrement vol 100", [](Chart& c) { return c.axes().custom(0).increment() == 100; }},
        {"ydincrement nosuch 100", nullptr},
        {"xdincrement vol 3", nullptr},
        {"setmultibar stacked100 1", [](Chart& c) { return c.series(1).asBar().multiBar() == 3; }},
        {"setmultibar STACKED 1", [](Chart& c) { return c.series(1).asBar().multiBar() == 2; }},
        {"setmultibar none 4", [](Chart& c) { return c.series(4).asBar().multiBar() == 0; }},
        {"setmultibar Sideways 1", nullptr},
        {"setmultibar '' 1", nullptr},
        {"setmultibar Stacked 0", nullptr},
        {"setmultibar Sideways 9", nullptr},
        {"setstackgroup 2 1", [](Chart& c) { return c.series(1).asBar().stackGroup() == 2; }},
        {"setstackgroup 2 0", nullptr},
        {"setserborder '-serno{1} -setvisible{0}'",
         [](Chart& c) { return !c.series(1).asBar().borderPen().visible(); }},
        {"setserborder '-serno{4} -setvisible{0}'", nullptr},  // a HorizBar
        {"setserborder '-setvisible{0}'", nullptr},
        {"setserborder '-serno{1}'", nullptr},
        {"setserborder '-serno{9} -setvisible{0}'", nullptr},
        {"setserborder", nullptr},
    };
    // Each row starts from the same chart: the state is saved, the command run, the result checked
    // and the state loaded back. Without the reload a setting left by one row could satisfy a
    // later one.
    for (const row& r : rows) {
        Chart& c = model();
        const tchart::ChartValue start = c.saveToStream(true);
        // The status is 0 for rows that change nothing as well, so it cannot show whether a
        // setting took effect; the check below does.
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        // An empty std::function tests false, which sends the nullptr rows to the comparison of
        // saved bytes.
        if (r.holds)
            EXPECT_TRUE(r.holds(c)) << r.line;
        else
            EXPECT_EQ(c.saveToStream(true).bytes, start.bytes) << r.line << ": nothing changed";
        // An ASSERT, since the rows after a failed reload would be judged against the wrong chart.
        ASSERT_TRUE(c.loadFromStream(start));
    }
}

// A bad series index reaches the model: -1 from the entry point, and
// nothing half made.
TEST_F(ChartQuery, BadSeriesIndexes) {
    // Here the fixture's three series stand alone, so 9 and -2 both lie outside.
    const tchart::ChartValue start = model().saveToStream(true);
    // These differ from the harmless rows in Settings by their other arguments. "setmultibar
    // Sideways 9" answers 0 because the word names no style and the index does not matter, while
    // "side" is a known word and the bad index fails. Likewise "setpieradius 9 -1 -1" answers 0,
    // but real radii with a bad index give -1.
    for (const char* l : {"lbsetwidth 9 2", "setpieradius -2 5 5", "setmultibar side 9", "setstackgroup 1 9"})
        EXPECT_EQ(obj.runcmd(l), -1) << l;
    // Compares the whole saved chart, so a command that failed halfway would show whichever saved
    // part it had touched.
    EXPECT_EQ(model().saveToStream(true).bytes, start.bytes);
}

}  // namespace
