// Series appearance and study lines on a real chart window, and the chart
// object without a control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charthost.h"

namespace {

using charttest::ChartHost;

// Runs series and study commands as text lines through the chart object, then reads the chart
// model to see what each line left there. The tests rebuild the chart between table rows, because
// a command changes it in place and later rows would inherit earlier settings. Series are
// addressed by index in the order they were added, so the order of the add lines decides what a
// later index means. The last test leaves the fixture's own object aside and drives the shared
// one, first with no control and then pointed at the fixture's window.
struct ChartSeries : ChartHost {
    // A line series of Y 1..5 at X 1..5 and an empty one for a study.
    void source() {
        // The leading "clear" lets a test call this repeatedly: series 0 is again the source and
        // series 1 the empty target.
        ASSERT_EQ(run({"clear", "add_series Line def def", "add_series Line def def"}), 0);
        for (int i = 1; i <= 5; ++i)
            ASSERT_EQ(obj.runcmd(("xyadd 0 * " + std::to_string(i) + " " + std::to_string(i)).c_str()), 0);
    }
};

// Each row gives one option text and the complete mark state expected after it, so an option that
// is absent or not understood shows up as its fallback value.
TEST_F(ChartSeries, MarksFromOptionTexts) {
    // Colour parts keep only their low byte: green 300 becomes 300 - 256 = 44. When an option is
    // repeated the last one wins, so "-drawevery 7 -drawevery 5" ends at 5. An unknown or
    // swallowed style word gives style 0, while no style option at all gives 8.
    struct row {
        const char* options;
        bool shown;
        int style, every;
        COLORREF arrow;
        int length, shape;
        bool multi;
    } rows[] = {
        {"-style{Percent} -arrowred{255} -drawevery{3}", true, 1, 3, RGB(255, 0, 0), 9, 1, true},
        {"x", true, 8, 1, 0, 9, 1, true},  // no option: the defaults
        {"-style{LabelValue} -arrowgreen 300 -arrowblue 1 -arrowlength 4 -multiline 0 -shapestyle rectangle",
         true, 4, 1, RGB(0, 44, 1), 4, 0, false},
        {"-style Percent -drawevery 2", true, 0, 1, 0, 9, 1, true},  // the word takes the rest
        {"-style() -shapestyle{oval} -style(xy) -drawevery 7 -drawevery 5", true, 9, 5, 0, 9, 1, true},
        {"-style{Bogus}", true, 0, 1, 0, 9, 1, true},
        {"-shapestyle{rectangle} -shapestyle{ROUNDRECTANGLE}", true, 8, 1, 0, 9, 1, true},
    };
    for (const row& r : rows) {
        ASSERT_EQ(run({"clear", "add_series Bar def def"}), 0);
        // The single quotes keep an option text with spaces together as one argument.
        EXPECT_EQ(obj.runcmd(("seriesmarks 0 '" + std::string(r.options) + "'").c_str()), 0) << r.options;
        const tchart::Marks& m = model().series(0).marks();
        EXPECT_EQ(m.visible(), r.shown) << r.options;
        EXPECT_EQ(m.style(), r.style) << r.options;
        EXPECT_EQ(m.drawEvery(), r.every) << r.options;
        EXPECT_EQ(m.arrowPen().color(), r.arrow) << r.options;
        EXPECT_EQ(m.arrowLength(), r.length) << r.options;
        EXPECT_EQ(m.shape(), r.shape) << r.options;
        EXPECT_EQ(m.multiLine(), r.multi) << r.options;
        EXPECT_EQ(m.unnamed(6), 0) << r.options;
    }
    // An empty text, a series that does not exist, a negative index: 0, nothing changed.
    for (const char* l : {"seriesmarks 0 ''", "seriesmarks 1 -style{XY}", "seriesmarks -1 -style{XY}"}) {
        // A fresh bar series has hidden marks and style 0, so any effect of the ignored line would
        // show in the two checks.
        ASSERT_EQ(run({"clear", "add_series Bar def def"}), 0);
        EXPECT_EQ(obj.runcmd(l), 0) << l;
        EXPECT_FALSE(model().series(0).marks().visible()) << l;
        EXPECT_EQ(model().series(0).marks().style(), 0) << l;
    }
}

TEST_F(ChartSeries, ColoursBordersPagesAndRemoval) {
    ASSERT_EQ(run({"add_series Line def def", "add_series Bar def def", "add_series HorizBar def def"}), 0);
    // Switched on first so that the check below can see "seriescolor" switch it off.
    model().series(0).setColorEachPoint(true);
    // 16711680 is 255 * 65536, and a COLORREF holds blue in its third byte, hence RGB(0, 0, 255).
    EXPECT_EQ(obj.runcmd("seriescolor 0 16711680"), 0);
    EXPECT_EQ(model().series(0).color(), RGB(0, 0, 255));
    EXPECT_FALSE(model().series(0).colorEachPoint());
    EXPECT_EQ(obj.runcmd("seriescolor 3 255"), -1);
    EXPECT_EQ(obj.runcmd("seriescolor -1 255"), -1);

    EXPECT_EQ(obj.runcmd("seriescolor 1 65280"), 0);
    // After the width come red, green and blue; three times -1 selects the series' colour, set to
    // green just above.
    EXPECT_EQ(obj.runcmd("barsrsborderw_color 1 3 -1 -1 -1"), 0);
    EXPECT_EQ(model().series(1).asBar().borderPen().color(), RGB(0, 255, 0)) << "the series' own colour";
    EXPECT_EQ(model().series(1).asBar().borderPen().width(), 3);
    // Each part is cut to its low byte: 256 gives 0, 1 stays, 511 gives 255.
    EXPECT_EQ(obj.runcmd("barsrsborderw_color 1 2 256 1 511"), 0);
    EXPECT_EQ(model().series(1).asBar().borderPen().color(), RGB(0, 1, 255));
    // Only series 1 is a plain bar: 0 is a line, 2 a horizontal bar, and -1 and 3 lie outside the
    // chart.
    for (const char* l : {"barsrsborderw_color 0 2 0 0 0", "barsrsborderw_color 2 2 0 0 0",
                          "barsrsborderw_color -1 2 0 0 0", "barsrsborderw_color 3 2 0 0 0"})
        EXPECT_EQ(obj.runcmd(l), -1) << l;
    // Still 2 from the last accepted line, so the refusals left the pen alone.
    EXPECT_EQ(model().series(1).asBar().borderPen().width(), 2);

    EXPECT_EQ(obj.runcmd("ptsperpage 10"), 0);
    EXPECT_EQ(model().pages().pointsPerPage(), 10);
    EXPECT_EQ(obj.runcmd("ptsperpage 0"), 0);
    EXPECT_EQ(model().pages().pointsPerPage(), 0);

    EXPECT_EQ(obj.runcmd("removeseries 0"), 0);
    ASSERT_EQ(model().seriesCount(), 2);
    EXPECT_EQ(model().series(0).kind(), 1) << "the indexes shift";
    // Index 0 was refused while the line series held it; now the bar series has moved there.
    EXPECT_EQ(obj.runcmd("barsrsborderw_color 0 5 0 0 0"), 0);
    // Index 2 was valid before the removal and is now one past the end.
    EXPECT_EQ(obj.runcmd("removeseries 2"), -1);
    EXPECT_EQ(obj.runcmd("removeseries -1"), -1);
    EXPECT_EQ(model().seriesCount(), 2);
}

// Type -1 marks a name that must be refused. Accepted names include aliases and differ in case.
TEST_F(ChartSeries, StudyNames) {
    struct row {
        const char* name;
        int type;
    } rows[] = {{"Simple Moving Average", 8},
                {"simple mov. avg", 8},
                {"Exponential Moving Average", 18},
                {"RSI", 12},
                {"macd", 21},
                {"Bollinger Bands", 23},
                {"Trendlines", 13},
                {"Weighted Moving Average", -1},
                {"CCI", -1},
                {"Slow Stochastics", -1},
                {"", -1}};
    for (const row& r : rows) {
        source();
        EXPECT_EQ(obj.runcmd(("addfunc4 1 0 3 '" + std::string(r.name) + "'").c_str()), r.type < 0 ? -1 : 0)
            << r.name;
        const tchart::Series& s = model().series(1);
        EXPECT_EQ(s.functionType(), r.type) << r.name;
        // A refused name must leave the target without source or period, not half set up.
        if (r.type < 0) {
            EXPECT_TRUE(s.dataSource().empty()) << r.name;
            EXPECT_EQ(s.function().period(), 0) << r.name;
            continue;
        }
        EXPECT_EQ(s.function().period(), 3.0) << r.name;
        EXPECT_EQ(s.function().unnamed(5), 0) << r.name;
        // Stops the test here if the list is empty, since the next check reads element 0.
        ASSERT_EQ(s.dataSource().size(), 1u) << r.name;
        EXPECT_EQ(s.dataSource()[0], model().series(0).name()) << r.name;
        EXPECT_EQ(s.function().rsi().parameter(), r.type == 12 ? 1 : 0) << r.name;
    }
}

TEST_F(ChartSeries, StudiesComputeFromTheSource) {
    source();
    EXPECT_EQ(obj.runcmd("addfunc4 1 0 3 'Simple Mov. Avg'"), 0);
    // Recalculates the studies before their points are read.
    model().refreshStudies();
    const tchart::Series& s = model().series(1);
    std::vector<std::pair<double, double>> got;
    // Null points are skipped, leaving just those where the average has a value.
    for (int i = 0; i < s.count(); ++i)
        if (!s.isNull(i)) got.emplace_back(s.xValues().value(i), s.yValues().value(i));
    // With period 3 the first full window ends at X 3: (1 + 2 + 3) / 3 = 2, then 3 and 4.
    const std::vector<std::pair<double, double>> want = {{3, 2}, {4, 3}, {5, 4}};
    EXPECT_EQ(got, want);

    source();
    // "addfunc5" takes one number more than "addfunc4": 12 is the period, 9 the study's own
    // parameter.
    EXPECT_EQ(obj.runcmd("addfunc5 1 0 12 9 MACD"), 0);
    EXPECT_EQ(model().series(1).function().macd().parameter(), 9.0);
    EXPECT_EQ(model().series(1).function().period(), 12.0);
    source();
    EXPECT_EQ(obj.runcmd("addfunc5 1 0 20 2 'bollinger bands'"), 0);
    EXPECT_EQ(model().series(1).function().bollinger().parameter(), 2.0);
    source();
    // A moving average has no use for the extra 7, so neither parameter may pick it up.
    EXPECT_EQ(obj.runcmd("addfunc5 1 0 5 7 'Simple Moving Average'"), 0);
    EXPECT_EQ(model().series(1).function().macd().parameter(), 0);
    EXPECT_EQ(model().series(1).function().bollinger().parameter(), 0);

    // Only series 0 and 1 exist; each line has either the target (first number) or the source
    // (second) out of range.
    for (const char* l : {"addfunc4 1 2 3 RSI", "addfunc4 2 0 3 RSI", "addfunc4 1 -1 3 RSI",
                          "addfunc4 -1 0 3 RSI", "addfunc5 1 2 3 9 MACD", "addfunc5 -1 0 3 9 MACD"}) {
        source();
        EXPECT_EQ(obj.runcmd(l), -1) << l;
        EXPECT_EQ(model().series(1).functionType(), -1) << l;
        EXPECT_EQ(model().series(1).kind(), 0) << l;
    }
}

// Every command here on a chart object without a control: -1 and no
// crash; pointed at a control, the same object works.
TEST_F(ChartSeries, NoControlAnswersMinusOne) {
    const char* lines[] = {
        "clear",
        "size 10 10",
        "chtzoom 1 2 Left",
        "chtint_repaint",
        "printchart 1 -1",
        "shprintpreview",
        "bgcolor 255",
        "bgimage x.png",
        "bggradient NS 1 2",
        "seriesimage 0 x.png",
        "sertype def Line",
        "add_series Line def def",
        "xyadd 0 * 1 1",
        "yadd 0 * 1",
        "addcandle 0 0 1 2 0 1",
        "addhighlow 0 0 2 1 x 1",
        "legend 0 x",
        "legendpos top",
        "showlegend 1",
        "legendcheck 1",
        "legfontsrscolor 1",
        "legsyblw 5",
        "legendstyle auto",
        "legbgvisible 1",
        "legbgcolor 1 2 3",
        "legshadowsize 2",
        "legfrmvisible 1",
        "legfrmstyle RoundFrame",
        "legendfont 10ibArial",
        "legsymbolwidth 5 0",
        "ptsperpage 3",
        "seriescolor 0 255",
        "removeseries 0",
        "seriesmarks 0 -style{XY}",
        "barsrsborderw_color 0 1 0 0 0",
        "addfunc4 0 0 3 RSI",
        "addfunc5 0 0 3 2 MACD",
    };
    cchart& shared = sharedchart();
    // Both calls must return the same object, so whatever is set on it stays for later users.
    EXPECT_EQ(&shared, &sharedchart());
    ASSERT_EQ(shared.ctrl, nullptr);
    for (const char* l : lines) EXPECT_EQ(shared.runcmd(l), -1) << l;

    // The fixture's window becomes the control, which is why model() shows the results of these
    // lines.
    shared.ctrl = &window;
    EXPECT_EQ(shared.runcmd("clear"), 0);
    EXPECT_EQ(shared.runcmd("add_series Line def def"), 0);
    EXPECT_EQ(shared.runcmd("xyadd 0 * 1 2"), 0);
    EXPECT_EQ(model().series(0).count(), 1);
    // Detached again because the object outlives this test. The checks since attaching are EXPECT,
    // which carry on after a failure, so this line is still reached.
    shared.ctrl = nullptr;
}

}  // namespace
