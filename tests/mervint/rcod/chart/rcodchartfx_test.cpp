// The chart keywords that act on the chart directly, checked on the model
// of a real chart window, and the lines they send beside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mfc/wnd/afxwin.h"
#include "rcod/rcodchart.h"
#include "support/testkit.h"

namespace {

// Each test drives one real chart, named c, in a real window. Setup goes straight to the chart
// with runcmd, the keyword under test goes through run(), and the outcome is read from two places:
// the chart's model, and the lines the tap records. A keyword may change the model with no line
// sent, so both are checked.
struct RcodDirect : ::testing::Test {
    CWnd top;
    crcod::crcodchart target;
    std::vector<std::string> lines;
    cchart* c = nullptr;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "report host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_EQ(
            target.addchart("-chartobj{c}", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &top, 10, nullptr),
            0);
        c = target.chartat(0);
        // The tap belongs to the class, not to one target, and takes a plain function pointer. The
        // lambda therefore captures nothing and gets the vector through ctx.
        crcod::crcodchart::settap(
            [](void* ctx, const cchart*, const char* line) {
                static_cast<std::vector<std::string>*>(ctx)->emplace_back(line);
            },
            &lines);
    }
    // The tap goes first because it holds a pointer to this fixture's lines. The custom axis name
    // is shared between targets, so it is put back to "def" or the next test would start on
    // another axis. The chart is closed before its parent window.
    void TearDown() override {
        crcod::crcodchart::settap(nullptr, nullptr);
        crcodsetcaxis("def");
        target.reset();
        top.DestroyWindow();
    }
    tchart::Chart& model() { return c->ctrl->chart(); }
    // Gives back what exec returns and drops the result argument. Clearing first means lines holds
    // just what this keyword sent, in order.
    int run(const char* line) {
        lines.clear();
        int result = 0;
        return target.exec(result, line);
    }
    // Adds one Line series on the default axes and feeds it the values, split at single spaces. "5
    // 50" sends "yadd 0 * 5", moves p to 2, sends "yadd 0 * 50" and stops at p = 5. A failed
    // ASSERT leaves this helper but not the test that called it.
    void leftseries(const char* values) {
        ASSERT_EQ(c->runcmd("add_series Line def def"), 0);
        const int n = model().seriesCount() - 1;
        std::string v(values);
        for (size_t p = 0; p < v.size();) {
            size_t e = v.find(' ', p);
            if (e == std::string::npos) e = v.size();
            const std::string line = "yadd " + std::to_string(n) + " * " + v.substr(p, e - p);
            ASSERT_EQ(c->runcmd(line.c_str()), 0);
            p = e + 1;
        }
    }
};

TEST_F(RcodDirect, SetCustomMovesASeries) {
    leftseries("1 2");
    leftseries("3 4");
    ASSERT_EQ(c->runcmd("createcustaxis a0 0 0 100 50 0 100"), 0);
    ASSERT_EQ(c->runcmd("createcustaxis a1 0 0 100 80 0 100"), 0);
    EXPECT_EQ(run("setcustom -chartobj{c}-seriesix{0}-caxisno{1}"), 0);
    // Series 1 is put on the same custom axis through the model, so the id it gets serves as the
    // expected value and no axis number is written here.
    model().series(1).setCustomVerticalAxis(1);
    EXPECT_EQ(model().series(0).verticalAxisId(), model().series(1).verticalAxisId());
    // Two series both left on the left axis would also compare equal; this rules that out.
    EXPECT_NE(model().series(0).verticalAxisId(), tchart::AxisId::left);
    EXPECT_EQ(run("setcustom -chartobj{c}-seriesix{0}-caxisno{7}"), -1) << "no such axis";
    EXPECT_EQ(run("setcustom -chartobj{c}-seriesix{9}-caxisno{1}"), -1) << "no such series";
    EXPECT_EQ(run("setcustom -chartobj{c}-seriesix{0}"), -1);
}

TEST_F(RcodDirect, MarksBarAndPie) {
    leftseries("1 2");
    // The style is the number before the bar, so "4|label and value" gives 4. The quotes hold the
    // argument together across its spaces. The keyword also leaves the marks multi-line.
    EXPECT_EQ(run("setmarkstyle '-chartobj{c}-seriesix{0}-style{4|label and value}'"), 0);
    EXPECT_EQ(model().series(0).marks().style(), 4);
    EXPECT_TRUE(model().series(0).marks().multiLine());
    EXPECT_EQ(run("setmarkstyle -chartobj{c}-seriesix{0}-style{12}"), -1) << "styles are 0 to 9";
    EXPECT_EQ(run("setmarkstyle -chartobj{c}-seriesix{3}-style{1}"), -1);

    // With srstype{Bar} the width lands on the border pen and no line is sent, whereas
    // setpieradius below does send one: series, x radius, y radius.
    EXPECT_EQ(run("setlserwidth -chartobj{c}-srstype{Bar}-seriesix{0}-width{4}"), 0);
    EXPECT_EQ(model().series(0).asBar().borderPen().width(), 4);
    EXPECT_TRUE(lines.empty());

    EXPECT_EQ(run("setpieradius -chartobj{c}-seriesix{0}-xradius{40}-yradius{30}"), 0);
    EXPECT_FALSE(model().series(0).asPie().autoRadius());
    EXPECT_EQ(lines, (std::vector<std::string>{"setpieradius 0 40 30"}));
}

TEST_F(RcodDirect, MinMax) {
    // Automatic scaling goes off at both ends first. The order of the two percent lines then
    // depends on the data: a lowest value of 5 puts the maximum first, -5 puts the minimum first.
    // With no percent given, 10 is sent.
    const struct {
        const char* values;
        std::vector<std::string> sent;
    } cases[] = {
        {"5 50", {"lyautomin 0", "lyautomax 0", "lymaxpercent 10", "lyminpercent 10"}},
        {"-5 50", {"lyautomin 0", "lyautomax 0", "lyminpercent 10", "lymaxpercent 10"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.values);
        // Each case needs an empty chart, or the values of the case before would still count in
        // the range.
        ASSERT_EQ(c->runcmd("clear"), 0);
        leftseries(k.values);
        EXPECT_EQ(run("setminmax -chartobj{c}"), 0);
        EXPECT_EQ(lines, k.sent);
        EXPECT_FALSE(model().axes().left().automaticMinimum());
        EXPECT_FALSE(model().axes().left().automaticMaximum());
    }
    EXPECT_EQ(run("setminmax -chartobj{c}-axisname{Right}-percent{5}"), 0);
    EXPECT_EQ(lines[0], "ryautomin 0");
    // A bottom axis that holds no dates is left alone: the answer is still 0, but no line goes
    // out.
    EXPECT_EQ(run("setminmax -chartobj{c}-axisname{Bottom}"), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(model().axes().bottom().automatic()) << "not a date-time axis";
    EXPECT_EQ(run("setminmax -chartobj{x}"), -1);

    // A custom axis the chart does not have: -1 and nothing sent.
    crcodsetcaxis("nosuch");
    // No axisname is given here, so the current custom axis name decides the axis; under "def" the
    // same line worked on the left one.
    EXPECT_EQ(run("setminmax -chartobj{c}"), -1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(RcodDirect, AxisValueFormat) {
    const struct {
        const char* values;
        // The decimals follow the span of the axis: 100 needs none, 9 and 0.1 get two, 0.05 gets
        // three.
        const char* want;
    } cases[] = {{"0 100", "#,##0."}, {"1 10", "#,##0.00"}, {"1 1.1", "#,##0.00"}, {"1 1.05", "#,##0.000"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.values);
        ASSERT_EQ(c->runcmd("clear"), 0);
        leftseries(k.values);
        // Both ends come off automatic before the limits are set by hand, so that the keyword sees
        // the span of this row.
        ASSERT_EQ(c->runcmd("lyautomax 0"), 0);
        ASSERT_EQ(c->runcmd("lyautomin 0"), 0);
        std::string v(k.values);
        const std::string lo = v.substr(0, v.find(' ')), hi = v.substr(v.find(' ') + 1);
        model().axes().left().setMinimum(std::stod(lo));
        model().axes().left().setMaximum(std::stod(hi));
        EXPECT_EQ(run("setaxisvalfmt -chartobj{c}-axisname{Left}"), 0);
        EXPECT_EQ(model().axes().left().labels().valueFormat(), k.want);
    }
    EXPECT_EQ(run("setaxisvalfmt -chartobj{c}-axisname{right}-format{0.0%}"), 0);
    EXPECT_EQ(model().axes().right().labels().valueFormat(), "0.0%");
    // An unknown chart answers 0 here, unlike setminmax, which answers -1; an empty argument does
    // give -1.
    EXPECT_EQ(run("setaxisvalfmt -chartobj{nochart}-axisname{Left}"), 0);
    EXPECT_EQ(run("setaxisvalfmt ''"), -1);
}

TEST_F(RcodDirect, ColourBand) {
    leftseries("1 5");
    // With just an axis named, the band takes its defaults: -200000 to 200000, transparency 35 and
    // the colour 0:230:230.
    EXPECT_EQ(run("setcolorband -chartobj{c}-axisname{Left}"), 0);
    ASSERT_EQ(model().tools().count(), 1);
    const tchart::Tool& t = model().tools().tool(0);
    EXPECT_EQ(t.kind(), 5);
    EXPECT_EQ(t.axis, 0);
    EXPECT_EQ(t.start, -200000);
    EXPECT_EQ(t.end, 200000);
    EXPECT_EQ(t.transparency, 35);
    EXPECT_EQ(t.colour, static_cast<COLORREF>(0 + 230 * 256 + 230 * 65536));
    EXPECT_TRUE(lines.empty());
    // The arguments may come in any order, and the first needs no dash. Left is axis 0 and Right
    // is axis 2; the colour is 1 + 512 + 196608 = 197121.
    EXPECT_EQ(run("setcolorband axisname{Right}-r{1}-g{2}-b{3}-startvalue{2}-endvalue{4}-chartobj{c}"), 0);
    EXPECT_EQ(model().tools().tool(1).axis, 2);
    EXPECT_EQ(model().tools().tool(1).colour, static_cast<COLORREF>(1 + 2 * 256 + 3 * 65536));
    // No such custom axis (the chart has none): -1, no tool.
    EXPECT_EQ(run("setcolorband -chartobj{c}-axisname{a1}"), -1);
    EXPECT_EQ(run("setcolorband -chartobj{c}"), -1);
    // Still two tools: neither of the refused lines above left one behind.
    EXPECT_EQ(model().tools().count(), 2);
    ASSERT_EQ(c->runcmd("createcustaxis a1 0 0 100 50 0 100"), 0);
    int y = -1;
    ASSERT_EQ(c->getpropxy("a1", "Y", &y), 0);
    EXPECT_EQ(run("setcolorband -chartobj{c}-axisname{a1}"), 0);
    // A custom axis is numbered from 5 up by the Y that getpropxy reports, so Y = 0 would give 5.
    EXPECT_EQ(model().tools().tool(2).axis, 5 + y) << "custom axis y";
}

}  // namespace
