// The point lines of the chart route: with no one listening, a point goes
// to the chart as the values its line reads back as; the chart models left
// must be bit for bit those the written and read line leaves.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/model/tcerror.h"
#include "chart/view/tchtchart.h"
#include "dlogfile.h"
#include "mervint/chart/samepoints.h"
#include "rcod/rcodchart.h"
#include "textutil/logsink.h"
#include "textutil/numscan.h"

namespace {

using route = crcod::crcodchart;

using charttest::bits;

// What the line's value reads back as: written as the route writes it,
// read as the chart language reads it.
double textvalue(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, 6);
    *r.ptr = 0;
    return strto_sd(buf);
}

// Hand-picked values: ties at the seventh decimal (exact binary halves),
// the half-millionth and its neighbours, signs, zeros, sizes at the edges
// of the worked-out range and beyond, and the values not finite.
const double kValues[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    100.25,
    1234.5678,
    -1234.5678,
    0.0078125,
    -0.0078125,
    0.0234375,
    0.0390625,
    1.0000005,
    2.0000005,
    0.0000005,
    -0.0000005,
    0.00000049999999999999,
    0.00000050000000000001,
    0.0000015,
    0.0000025,
    1e-7,
    -1e-7,
    1e-9,
    -1e-9,
    5e-324,
    -5e-324,
    2.2250738585072014e-308,
    1e-300,
    0.1,
    0.2,
    0.3,
    1.0 / 3,
    2.0 / 3,
    -2.0 / 3,
    123456.7890125,
    999999.9999995,
    999999.9999994999,
    3999999999.9999995,
    3999999999.999999,
    4e9,
    -4e9,
    4000000000.0000005,
    1e10,
    -1e10,
    4503599627.370496,
    1e15,
    1e22,
    1e30,
    -1e30,
    1e31,
    1e300,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    // k / 128 + a binary tie for every seventh-decimal digit pattern
    12345.0078125,
    12345.0234375,
    76543.9921875,
    0.9999995,
    9.9999995,
    99.9999995,
};

TEST(ChartPointValue, ReadsBackAsTheLine) {
    for (double v : kValues) {
        double got = 0;
        if (!route::readsback(v, &got)) {
            EXPECT_FALSE(std::fabs(v) < 4e9) << v;
            continue;
        }
        EXPECT_EQ(bits(got), bits(textvalue(v))) << v;
    }
    // Random values over many sizes, and values near the ties.
    std::mt19937_64 rng(20091231);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-12, 10);
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        double v = unit(rng) * std::pow(10.0, scale(rng));
        if (i % 4 == 1) v = (std::floor(v * 1e6) + 0.5) / 1e6;  // close to a tie
        if (i % 4 == 2) v = std::nextafter((std::floor(v * 1e6) + 0.5) / 1e6, i % 8 < 4 ? 0.0 : 1e300);
        if (i % 4 == 3) v = std::ldexp(static_cast<double>(rng() >> 20), scale(rng) * 3 - 20);
        double got = 0;
        if (!route::readsback(v, &got)) continue;
        ++checked;
        ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
    }
    EXPECT_GT(checked, 300000);
    // Values of few significant bits (quarters, 1/1024ths, ...), whose
    // product by a million is exact, and their neighbours.
    for (int i = 0; i < 100000; ++i) {
        const double q = std::ldexp(static_cast<double>(rng() >> 44), -static_cast<int>(rng() % 30));
        for (double v : {q, -q, std::nextafter(q, 0.0), std::nextafter(q, 1e300)}) {
            double got = 0;
            if (!route::readsback(v, &got)) {
                ASSERT_FALSE(std::fabs(v) < 4e9) << v;
                continue;
            }
            ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
    // Whole numbers of every size up to the limit, with their neighbours.
    for (int i = 0; i < 100000; ++i) {
        const double w =
            std::floor(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 53)));
        for (double v : {w, -w, std::nextafter(w, 0.0), std::nextafter(w, 1e300), w - 1, w + 1}) {
            double got = 0;
            if (!route::readsback(v, &got)) {
                ASSERT_FALSE(std::fabs(v) < 4e9) << v;
                continue;
            }
            ASSERT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
    for (double v : {3999999999.0, -3999999999.0, 2147483648.0, 4294967295.0, 1e9, 7.0, -7.0}) {
        double got = 0;
        ASSERT_EQ(route::readsback(v, &got), std::fabs(v) < 4e9) << v;
        if (std::fabs(v) < 4e9) {
            EXPECT_EQ(bits(got), bits(textvalue(v))) << v;
        }
    }
}

// Two charts on offscreen windows: one fed straight, one by its lines.
struct ChartPoints : ::testing::Test {
    CTCHTChart straightwnd, linewnd;
    cchart straight{&straightwnd};
    cchart lines{&linewnd};
    clxl::cbase* oldsink = nullptr;
    void SetUp() override {
        oldsink = setchartsink(&lxlnull);
        for (cchart* c : {&straight, &lines}) {
            c->runcmd("sertype def \"Line\"");
            c->runcmd("sertype def \"Volume\"");
            c->runcmd("bxscaletype 1 date");
        }
    }
    void TearDown() override { setchartsink(oldsink); }
    // Sends a point to both: straight with no tap, by its line through a tap.
    void both(int s, char mark, int date, double v, bool withd) {
        const int a = route::sendxyadd(&straight, s, mark, date, v, withd);
        route::settap([](void*, const cchart*, const char*) {}, nullptr);
        const int b = route::sendxyadd(&lines, s, mark, date, v, withd);
        route::settap(nullptr, nullptr);
        EXPECT_EQ(a, b) << s << ' ' << mark << ' ' << date << ' ' << v;
    }
    void same() { charttest::expectsamepoints(straightwnd.chart(), linewnd.chart()); }
};

TEST_F(ChartPoints, StraightLeavesTheModelTheLinesLeave) {
    // Series 0 plain, 1 with dates; -1 and 2 are no series; marks other
    // than "*" and "~" go by their lines either way.
    const struct {
        int s;
        char mark;
        int date;
    } kPlaces[] = {{0, '*', 5},        {0, '~', -3}, {1, '*', 20091231}, {1, '~', 20000229},
                   {1, '*', 19000101}, {1, '*', 0},  {1, '*', 20091340}, {-1, '*', 20091231},
                   {2, '*', 20091231}, {0, '!', 7}};
    for (const auto& p : kPlaces)
        for (double v : kValues)
            for (bool withd : {true, false}) both(p.s, p.mark, p.date, v, withd);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-8, 9);
    for (int i = 0; i < 20000; ++i)
        both(i % 2, '*', 20000101 + i % 28, unit(rng) * std::pow(10.0, scale(rng)), true);
    same();
}

TEST_F(ChartPoints, ListenersStillSeeEveryLine) {
    std::vector<std::string> seen;
    route::settap([](void* ctx, const cchart*,
                     const char* line) { static_cast<std::vector<std::string>*>(ctx)->emplace_back(line); },
                  &seen);
    route::sendxyadd(&lines, 1, '*', 20091231, 152.5, true);
    route::sendxyadd(&lines, 0, '~', 3, -0.0, false);
    route::sendxyadd(&lines, 0, '*', 4, std::numeric_limits<double>::infinity(), true);
    route::settap(nullptr, nullptr);
    const std::vector<std::string> want = {"xyadd 1 * 20091231 152.500000d", "xyadd 0 ~ 3 -0.000000",
                                           "xyadd 0 * 4 infd"};
    EXPECT_EQ(seen, want);
}

// The labelled points of "addxy": two report targets on two charts, one
// run while no one listens (its points handed to the chart as values), the
// other through a tap (its lines written and split). Both must answer the
// same, log the same and leave the same points, labels and colours.
struct AddxyPoints : ChartPoints {
    crcod::crcodchart straighttarget, linetarget;
    void SetUp() override {
        ChartPoints::SetUp();
        straighttarget.setdefchart(&straight);
        linetarget.setdefchart(&lines);
    }
    void TearDown() override {
        route::settap(nullptr, nullptr);
        ChartPoints::TearDown();
    }
    // Runs the report line on both targets.
    void both(const std::string& line) {
        int a = 12345, b = 12345;
        const int ra = straighttarget.exec(a, line.c_str());
        route::settap([](void*, const cchart*, const char*) {}, nullptr);
        const int rb = linetarget.exec(b, line.c_str());
        route::settap(nullptr, nullptr);
        EXPECT_EQ(ra, rb) << line;
        EXPECT_EQ(a, b) << line;
    }
};

// A real as the report line's option text holds it, read back whole.
std::string reportreal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

TEST_F(AddxyPoints, StraightLeavesTheModelTheLinesLeave) {
    const char* const kTitles[] = {
        "",
        "t",
        "Net sales",
        "a\tb",
        "\xe9t\xe9 \x80\xff",
        "~",
        "*",
        "a'b",  // (the report line's own quote, read away there)
        // The line's closing quote and escape character: by its line.
        "a\"b",
        "a\\b",
        "a\\",  // an escaped closing quote
        "a\\\\",
        "\\\"",
        "$x /* c */ // d",
        "-color(1:2:3)",
    };
    const char* const kColours[] = {"", "-color{255:0:0}", "-color{-1:0:0}", "-color{1:2}", "-color{0:0:0}"};
    const int kSeries[] = {0, 1, -1, 2};
    const double kXs[] = {3.7,
                          20091231,
                          20000229,
                          19000101,
                          0,
                          -0.0,
                          20091340,
                          2147483647.9,
                          -2147483648.9,
                          2147483648.0,
                          -2147483649.0,
                          5e9,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    int i = 0;
    for (const int s : kSeries)
        for (const double x : kXs)
            for (const int isdate : {0, 1}) {
                const double y = kValues[i % (sizeof kValues / sizeof kValues[0])];
                const char* title = kTitles[i % (sizeof kTitles / sizeof kTitles[0])];
                const char* colour = kColours[i % (sizeof kColours / sizeof kColours[0])];
                ++i;
                // In single quotes, so that a title's double quote reaches
                // the option text.
                both("addxy '-chartobj{TheChart}-seriesix{" + std::to_string(s) + "}-isdate{" +
                     std::to_string(isdate) + "}-xdata{" + reportreal(x) + "}-ydata{" + reportreal(y) +
                     "}-title{" + title + "}" + colour + "'");
            }
    // Every value of the list as x and y, with every title.
    for (const double v : kValues)
        for (const char* title : kTitles)
            for (const int s : {0, 1}) {
                both("addxy '-chartobj{TheChart}-seriesix{" + std::to_string(s) + "}-xdata{" + reportreal(v) +
                     "}-ydata{" + reportreal(v) + "}-title{" + title + "}-color{4:5:6}'");
                both("addxy '-chartobj{TheChart}-seriesix{" + std::to_string(s) + "}-isdate{1}-xdata{" +
                     reportreal(20000101 + v) + "}-ydata{" + reportreal(-v) + "}-title{" + title + "}'");
            }
    // Titles up to and past the line's room.
    for (int len = 150; len < 200; ++len)
        both("addxy -chartobj{TheChart}-seriesix{0}-xdata{1.5}-ydata{-2.25}-title{" + std::string(len, 't') +
             "}-color{7:8:9}");
    // The points of the benchmark.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-8, 9);
    for (int k = 0; k < 5000; ++k) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "addxy -chartobj{TheChart}-seriesix{%d}-isdate{%d}-xdata{%d}-ydata{%f}", k % 2,
                      k % 3 == 0 ? 0 : 1, 200000 + k, k % 97 * 0.5);
        both(buf);
        both("addxy -chartobj{TheChart}-seriesix{" + std::to_string(k % 2) + "}-xdata{" +
             reportreal(unit(rng) * std::pow(10.0, scale(rng))) + "}-ydata{" +
             reportreal(unit(rng) * std::pow(10.0, scale(rng))) + "}");
    }
    same();
}

TEST_F(AddxyPoints, ASinkListeningStillGetsEveryLine) {
    std::vector<std::string> traced;
    clxl::cback sink(
        [](void* ctx, const char* text) {
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(text);
            return 0;
        },
        &traced);
    setchartsink(&sink);
    int r = 0;
    EXPECT_EQ(
        straighttarget.exec(r, "addxy -chartobj{TheChart}-seriesix{0}-isdate{1}-xdata{200000}-ydata{12.5}"),
        0);
    EXPECT_EQ(straighttarget.exec(
                  r, "addxy -chartobj{TheChart}-seriesix{0}-xdata{1.5}-ydata{2}-title{t}-color{1:2:3}"),
              0);
    setchartsink(&lxlnull);
    const std::vector<std::string> want = {
        "s: getseriescount ", "maxv: 1 ", "s: xyadd 0 * 200000 12.500000 \"\" 536870912 ", "maxv: 7 ",
        "s: getseriescount ", "maxv: 1 ", "s: xyadd 0 * 1.500000 2.000000 \"t\" 197121 ",  "maxv: 7 ",
    };
    EXPECT_EQ(traced, want);
    EXPECT_EQ(straightwnd.chart().series(0).count(), 2);
}

// A chart whose points fail with a ChartError at some places.
struct RefusingChart : cchart {
    using cchart::cchart;
    int xyadd(std::int32_t js, const char* snull, double sx, double sy, const char* label,
              std::int32_t color) override {
        if (static_cast<long long>(sx) % 3 == 0) throw tchart::ChartError("no room");
        return cchart::xyadd(js, snull, sx, sy, label, color);
    }
};

TEST_F(AddxyPoints, AChartErrorIsLoggedWithItsLine) {
    CTCHTChart onewnd, twownd;
    RefusingChart one{&onewnd}, two{&twownd};
    for (cchart* c : {static_cast<cchart*>(&one), static_cast<cchart*>(&two)})
        c->runcmd("sertype def \"Line\"");
    straighttarget.setdefchart(&one);
    linetarget.setdefchart(&two);
    std::vector<std::string> report;
    for (int x = 1; x <= 12; ++x)
        report.push_back("addxy -chartobj{TheChart}-seriesix{0}-xdata{" + std::to_string(x) + ".25}-ydata{" +
                         std::to_string(x) + "}-title{p" + std::to_string(x) + "}-color{1:2:3}");
    // With the debug log on, the chart sink set to lxlnull keeps the trace
    // lines out: only the ChartErrors are logged.
    std::vector<int> a, b;
    std::string byvalue, byline;
    {
        mxtest::DlogFile log;
        for (const std::string& l : report) {
            int r = 0;
            a.push_back(straighttarget.exec(r, l.c_str()));
        }
        byvalue = log.text();
    }
    {
        mxtest::DlogFile log;
        route::settap([](void*, const cchart*, const char*) {}, nullptr);
        for (const std::string& l : report) {
            int r = 0;
            b.push_back(linetarget.exec(r, l.c_str()));
        }
        route::settap(nullptr, nullptr);
        byline = log.text();
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(byvalue, byline);
    // The points of x 3, 6, 9 and 12 were refused, each logged with its line.
    EXPECT_NE(byvalue.find("xyadd 0 * 3.250000 3.000000 "), std::string::npos) << byvalue;
    EXPECT_NE(byvalue.find("no room"), std::string::npos) << byvalue;
    charttest::expectsamepoints(onewnd.chart(), twownd.chart());
    EXPECT_EQ(onewnd.chart().series(0).count(), 8);
    straighttarget.setdefchart(&straight);
    linetarget.setdefchart(&lines);
}

}  // namespace
