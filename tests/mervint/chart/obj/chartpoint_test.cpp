// Points and point queries run on their argument values (runxyadd,
// runsrsval) against the same commands run as lines, and runs of them
// (runxyadds, runsrsvals) against the points and queries one by one, on
// real chart windows: the same statuses, results, log lines and chart
// models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "charthost.h"
#include "mervint/chart/samepoints.h"
#include "chart/model/tcchart.h"
#include "chart/model/tcerror.h"
#include "tempdir.h"
#include "textutil/dlog.h"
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
    // The points added to the host's chart one by one, as its xyadd lines
    // add them: 0, or -1 when the chart refused one.
    int addbyone(int js, const cchartbase::chartpoint* run, int n) {
        int r = 0;
        for (int i = 0; i < n; ++i) {
            chartargs::xyadd_args x;
            x.js = js;
            x.snull.s[0] = run[i].mark;
            x.snull.s[1] = 0;
            x.sx = run[i].x;
            x.sy = run[i].y;
            if (obj.runxyadd(x, nullptr, nullptr) != 0) r = -1;
        }
        return r;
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

// The debug log's lines while f runs (message and line end only).
template <class F>
std::string logged(F&& f) {
    mxtest::TempDir dir;
    const std::string path = dir.file("log");
    dlogctl("+t(oN)w%s", path.c_str());
    f();
    dlogctl("-");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run's points: plain and date X values, gaps, empty and other marks,
// values no day names (refused on a date series), a zero between days and
// values of every size.
const cchartbase::chartpoint kRun[] = {
    {5, 1.5, '*'},          {6, -2.25, '~'},         {7, 3, 0},
    {20091231, 152.5, '*'}, {20091340, 1, '*'},      {0, 1, '*'},
    {20000229, -0.0, '~'},  {20000230, 3, '~'},      {20000301, 1e300, 'x'},
    {20000302, 4e9, '*'},   {20000302.75, -7, '*'},  {-20000303, 2, '*'},
    {17521231, 2, '~'},     {27401231, 5e-324, '*'}, {20000303, 0.1, '*'},
    {20000303, 0.2, '~'},
};
constexpr int kRunSize = static_cast<int>(sizeof kRun / sizeof kRun[0]);

TEST_F(ChartPoint, RunsOfPointsAsThePointsOneByOne) {
    // Series 0 plain, series 1 dates, then series the chart lacks.
    for (int js : {0, 1, 2, -1}) {
        int byone = 0, byrun = 0;
        const std::string a = logged([&] { byone = addbyone(js, kRun, kRunSize); });
        const std::string b = logged([&] { byrun = other.runxyadds(js, kRun, kRunSize, nullptr, nullptr); });
        EXPECT_EQ(byrun, byone) << js;
        EXPECT_EQ(b, a) << js;
        // The date series refuses the values that name no day, in a line each.
        if (js == 1) {
            EXPECT_NE(a.find("20091340 names no day"), std::string::npos) << a;
        }
    }
    EXPECT_EQ(other.runxyadds(0, kRun, 0, nullptr, nullptr), 0);
    charttest::expectsamepoints(model(), otherwnd.chart());
}

// Every field of two series' extremes.
void expect_same_extremes(const tchart::Series& a, const tchart::Series& b, const std::string& what) {
    const tchart::Series::Extremes &p = a.extremes(), &q = b.extremes();
    EXPECT_EQ(p.any, q.any) << what;
    EXPECT_EQ(p.xmin, q.xmin) << what;
    EXPECT_EQ(p.xmax, q.xmax) << what;
    EXPECT_EQ(p.ymin, q.ymin) << what;
    EXPECT_EQ(p.ymax, q.ymax) << what;
    EXPECT_EQ(p.ascending, q.ascending) << what;
    EXPECT_EQ(p.min_gap, q.min_gap) << what;
}

// The model's run of points (what the chart adds a piece with) against
// the same points added one by one.
TEST(ChartRun, ARunOfPointsAddsAsThePointsOneByOne) {
    struct RunCase {
        const char* what;
        int kind;
        std::vector<double> before;  // X of points added first (Y = X)
        std::vector<double> xs;
        std::vector<unsigned char> nulls;  // empty: no null given
        COLORREF colour;
        bool labelled;  // a point before the run has a label
    };
    const std::vector<double> up = {1, 2, 2, 4.5, 7};
    const std::vector<double> shuffled = {3, -1, 8, 8, 0.5};
    const RunCase cases[] = {
        {"plain", 0, {}, up, {}, tchart::kDefaultColour, false},
        {"after points", 0, {-3, 0}, up, {}, tchart::kDefaultColour, false},
        {"out of order", 0, {}, shuffled, {}, tchart::kDefaultColour, false},
        {"going back behind earlier points", 0, {10}, up, {}, tchart::kDefaultColour, false},
        {"nulls", 0, {}, up, {0, 1, 0, 0, 1}, tchart::kDefaultColour, false},
        {"nulls first", 0, {}, shuffled, {1, 1, 0, 0, 0}, tchart::kDefaultColour, false},
        {"all null", 0, {}, up, {1, 1, 1, 1, 1}, RGB(1, 2, 3), false},
        {"a colour", 0, {}, up, {0, 1, 0, 0, 0}, RGB(1, 2, 3), false},
        {"after a label", 0, {5}, up, {0, 0, 1, 0, 0}, tchart::kDefaultColour, true},
        {"none", 0, {1, 2}, {}, {}, tchart::kDefaultColour, false},
        {"candles", 11, {}, up, {0, 1, 0, 0, 0}, tchart::kDefaultColour, false},
        {"candles after candles", 11, {1, 2}, shuffled, {}, RGB(9, 9, 9), false},
    };
    for (const RunCase& c : cases) {
        tchart::Chart one_chart, run_chart;
        tchart::Series& one = one_chart.series(one_chart.addSeries(c.kind));
        tchart::Series& run = run_chart.series(run_chart.addSeries(c.kind));
        for (tchart::Series* s : {&one, &run})
            for (double x : c.before) {
                if (c.kind == 11)
                    s->asCandle().add(x, x, x + 2, x - 2, x + 1);
                else
                    s->addXY(x, x, c.labelled ? "label" : "");
            }
        std::vector<double> ys;
        for (std::size_t i = 0; i < c.xs.size(); ++i) ys.push_back(std::sin(static_cast<double>(i)) * 4);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            if (!c.nulls.empty() && c.nulls[i])
                one.addNullXY(c.xs[i], ys[i]);
            else
                one.addXY(c.xs[i], ys[i], "", c.colour);
        }
        const int first = run.addXYs(c.xs.data(), ys.data(), c.nulls.empty() ? nullptr : c.nulls.data(),
                                     static_cast<int>(c.xs.size()), c.colour);
        EXPECT_EQ(first, static_cast<int>(c.before.size())) << c.what;
        EXPECT_TRUE(run == one) << c.what;
        ASSERT_EQ(run.count(), one.count()) << c.what;
        for (int k = 0; k < run.count(); ++k) {
            EXPECT_EQ(run.isNull(k), one.isNull(k)) << c.what << " point " << k;
            EXPECT_EQ(run.pointColor(k), one.pointColor(k)) << c.what << " point " << k;
            EXPECT_EQ(run.pointLabel(k), one.pointLabel(k)) << c.what << " point " << k;
        }
        EXPECT_EQ(run.openValues().values(), one.openValues().values()) << c.what;
        expect_same_extremes(run, one, c.what);
    }
}

// A run longer than the pieces the chart adds at once: gaps, refused days
// and points before and after every piece's end leave what the points one
// by one leave, extremes included.
TEST_F(ChartPoint, LongRunsAsThePointsOneByOne) {
    std::vector<cchartbase::chartpoint> run;
    for (int i = 0; i < 1300; ++i) {
        const double day = 20000101 + (i / 28) * 100 + i % 28;
        run.push_back({i % 97 == 5 ? 20000230 : day, 100 + (i * 37 % 101) * 0.25, i % 13 == 0 ? '~' : '*'});
    }
    for (int js : {0, 1}) {
        const int byone = addbyone(js, run.data(), static_cast<int>(run.size()));
        EXPECT_EQ(other.runxyadds(js, run.data(), static_cast<int>(run.size()), nullptr, nullptr), byone)
            << js;
    }
    // The date series refused the days that are none.
    EXPECT_LT(model().series(1).count(), model().series(0).count());
    charttest::expectsamepoints(model(), otherwnd.chart());
    for (int js : {0, 1})
        expect_same_extremes(otherwnd.chart().series(js), model().series(js), "series " + std::to_string(js));
}

TEST_F(ChartPoint, RunsOfQueriesAsTheQueriesOneByOne) {
    for (cchart* c : {&obj, &other}) {
        c->runxyadds(0, kRun, kRunSize, nullptr, nullptr);
        c->runxyadds(1, kRun, kRunSize, nullptr, nullptr);
        // A study over series 0, whose values the chart computes.
        c->runcmd("sertype def \"Line\"");
        c->runcmd("addfunc4 2 0 3 \"Simple Mov. Avg\"");
    }
    ASSERT_GE(otherwnd.chart().series(2).functionType(), 0);
    struct name {
        int js;
        static void text(const void* ctx, int i, char* buf, int size) {
            std::snprintf(buf, static_cast<std::size_t>(size), "%s %d %d",
                          i % 2 == 0 ? "getsrs_y_val" : "getsrs_x_val", static_cast<const name*>(ctx)->js,
                          i / 2);
        }
    };
    for (int js : {0, 1, 2, 3, -1}) {
        const int count = js >= 0 && js < 3 ? otherwnd.chart().series(js).count() : 0;
        // Whole series, a part, none, and past the last point.
        for (int n : {count, count / 2, 0, count + 2}) {
            std::vector<double> ya(static_cast<std::size_t>(n) + 1, 7.25), xa = ya, yb = ya, xb = ya;
            const name nm{js};
            const std::string a = logged([&] {
                for (int k = 0; k < n; ++k) {
                    const std::string y = "getsrs_y_val " + std::to_string(js) + " " + std::to_string(k);
                    const std::string x = "getsrs_x_val " + std::to_string(js) + " " + std::to_string(k);
                    struct line {
                        static void of(const void* ctx, char* buf, int size) {
                            std::snprintf(buf, static_cast<std::size_t>(size), "%s",
                                          static_cast<const std::string*>(ctx)->c_str());
                        }
                    };
                    EXPECT_EQ(obj.runsrsval(true, js, k, &ya[static_cast<std::size_t>(k)], line::of, &y), -1);
                    EXPECT_EQ(obj.runsrsval(false, js, k, &xa[static_cast<std::size_t>(k)], line::of, &x),
                              -1);
                }
            });
            const std::string b = logged(
                [&] { EXPECT_EQ(other.runsrsvals(js, n, yb.data(), xb.data(), name::text, &nm), -1); });
            EXPECT_EQ(b, a) << js << ' ' << n;
            if (n > count) {
                EXPECT_NE(a.find("getsrs_x_val " + std::to_string(js) + " " + std::to_string(n - 1)),
                          std::string::npos)
                    << a;
            }
            for (std::size_t k = 0; k < ya.size(); ++k) {
                EXPECT_EQ(bits(yb[k]), bits(ya[k])) << js << ' ' << n << ' ' << k;
                EXPECT_EQ(bits(xb[k]), bits(xa[k])) << js << ' ' << n << ' ' << k;
            }
        }
    }
}

// A chart base whose points fail with a ChartError at some places: the run
// logs each failure with its point's text and goes on with the next point,
// as the points one by one do.
struct Failing : cchartbase {
    std::vector<std::string> added;
    int xyadd(std::int32_t js, const char* snull, double sx, double, const char*, std::int32_t) override {
        if (static_cast<int>(sx) % 3 == 0) throw tchart::ChartError("no room");
        added.push_back(std::to_string(js) + snull + std::to_string(static_cast<int>(sx)));
        return static_cast<int>(sx) % 5 == 0 ? -1 : 0;
    }
};

TEST(ChartPointRun, AFailingPointEndsOnlyItself) {
    const std::vector<std::vector<int>> kXs = {{1, 2, 3, 4}, {3},    {3, 6, 9},
                                               {1, 2},       {5, 7}, {10, 11, 12, 13, 14, 15}};
    for (const auto& xs : kXs) {
        std::vector<cchartbase::chartpoint> run;
        for (int x : xs) run.push_back({static_cast<double>(x), 0.5, '*'});
        auto text = [](const void* ctx, int i, char* buf, int size) {
            std::snprintf(
                buf, static_cast<std::size_t>(size), "point %d of %d", i,
                static_cast<int>(static_cast<const std::vector<cchartbase::chartpoint>*>(ctx)->size()));
        };
        Failing one, all;
        int byone = 0;
        const std::string a = logged([&] {
            for (std::size_t i = 0; i < run.size(); ++i) {
                chartargs::xyadd_args x;
                x.js = 4;
                x.snull.s[0] = '*';
                x.snull.s[1] = 0;
                x.sx = run[i].x;
                x.sy = run[i].y;
                struct at {
                    std::size_t i, n;
                    static void of(const void* ctx, char* buf, int size) {
                        const at& p = *static_cast<const at*>(ctx);
                        std::snprintf(buf, static_cast<std::size_t>(size), "point %d of %d",
                                      static_cast<int>(p.i), static_cast<int>(p.n));
                    }
                } where{i, run.size()};
                if (one.runxyadd(x, at::of, &where) != 0) byone = -1;
            }
        });
        int byrun = 0;
        const std::string b =
            logged([&] { byrun = all.runxyadds(4, run.data(), static_cast<int>(run.size()), text, &run); });
        EXPECT_EQ(byrun, byone);
        EXPECT_EQ(b, a);
        EXPECT_EQ(all.added, one.added);
        if (xs[0] % 3 == 0) {
            EXPECT_NE(a.find("\"point 0 of"), std::string::npos) << a;
        }
    }
}

}  // namespace
