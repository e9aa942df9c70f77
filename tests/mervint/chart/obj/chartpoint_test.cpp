// Points and point queries run on their argument values (runxyadd,
// runsrsval) against the same commands run as lines, on real chart
// windows: the same statuses, results and chart models.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "charthost.h"
#include "mervint/chart/samepoints.h"
#include "textutil/logsink.h"

namespace {

using charttest::ChartHost;

using charttest::bits;

// A second chart beside the host's: the host's runs the lines, this one
// the values.
struct ChartPoint : ChartHost {
    CTCHTChart otherwnd;
    cchart other{&otherwnd};
    clxl::cbase* oldsink = nullptr;
    void SetUp() override {
        ChartHost::SetUp();
        ASSERT_TRUE(
            otherwnd.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, charttest::kChartId + 1));
        oldsink = setchartsink(&lxlnull);
        for (cchart* c : {&obj, &other}) {
            c->runcmd("sertype def \"Line\"");
            c->runcmd("sertype def \"Bar\"");
            c->runcmd("bxscaletype 1 date");
        }
    }
    void TearDown() override {
        setchartsink(oldsink);
        otherwnd.DestroyWindow();
        ChartHost::TearDown();
    }
};

TEST_F(ChartPoint, XyaddOnValuesAsItsLine) {
    // Series 1 has dates: a number that is no date fails there.
    const struct {
        const char* line;
        int js;
        const char* snull;
        double sx, sy;
        const char* label;
        int color;
    } kCases[] = {
        {"xyadd 0 * 5 1.5", 0, "*", 5, 1.5, "", 0},
        {"xyadd 0 ~ 6 -2.25", 0, "~", 6, -2.25, "", 0},
        {"xyadd 0 * 7 3 \"lab\" 255", 0, "*", 7, 3, "lab", 255},
        {"xyadd 0 ~ 8 -0.0 \"gap\"", 0, "~", 8, -0.0, "gap", 0},
        {"xyadd 1 * 20091231 152.5", 1, "*", 20091231, 152.5, "", 0},
        {"xyadd 1 ~ 20000229 0", 1, "~", 20000229, 0, "", 0},
        {"xyadd 1 * 20091340 1", 1, "*", 20091340, 1, "", 0},
        {"xyadd 1 * 0 1", 1, "*", 0, 1, "", 0},
        {"xyadd 2 * 5 1", 2, "*", 5, 1, "", 0},
        {"xyadd -1 * 5 1", -1, "*", 5, 1, "", 0},
    };
    for (const auto& c : kCases) {
        chartargs::xyadd_args a;
        a.js = c.js;
        std::snprintf(a.snull.s, sizeof a.snull.s, "%s", c.snull);
        a.sx = c.sx;
        a.sy = c.sy;
        std::snprintf(a.label.s, sizeof a.label.s, "%s", c.label);
        a.color = c.color;
        EXPECT_EQ(other.runxyadd(a, nullptr, nullptr), obj.runcmd(c.line)) << c.line;
    }
    const tchart::Chart& p = model();
    const tchart::Chart& q = otherwnd.chart();
    ASSERT_EQ(p.seriesCount(), q.seriesCount());
    for (int s = 0; s < p.seriesCount(); ++s) {
        ASSERT_EQ(p.series(s).count(), q.series(s).count()) << s;
        EXPECT_TRUE(p.series(s) == q.series(s)) << s;
        for (int k = 0; k < p.series(s).count(); ++k) {
            EXPECT_EQ(bits(p.series(s).xValues().value(k)), bits(q.series(s).xValues().value(k)));
            EXPECT_EQ(bits(p.series(s).yValues().value(k)), bits(q.series(s).yValues().value(k)));
            EXPECT_EQ(p.series(s).pointLabel(k), q.series(s).pointLabel(k));
            EXPECT_EQ(p.series(s).pointColor(k), q.series(s).pointColor(k));
        }
    }
}

TEST_F(ChartPoint, PointQueriesOnValuesAsTheirLines) {
    run({"xyadd 0 * 5 1.5", "xyadd 0 ~ 6 -2.25", "xyadd 1 * 20091231 152.5"});
    // Series and points outside the chart leave the cell as it was.
    for (bool y : {true, false})
        for (int js : {-1, 0, 1, 2})
            for (int k : {-1, 0, 1, 2}) {
                const std::string line = std::string(y ? "getsrs_y_val " : "getsrs_x_val ") +
                                         std::to_string(js) + " " + std::to_string(k);
                double byline = 7.25, byvalue = 7.25;
                const int st = obj.parsecmd(&byline, line.c_str());
                EXPECT_EQ(obj.runsrsval(y, js, k, &byvalue, nullptr, nullptr), st) << line;
                EXPECT_EQ(bits(byvalue), bits(byline)) << line;
            }
}

}  // namespace
