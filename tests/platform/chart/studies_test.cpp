// Studies against hand computations (the decisions of the design's table:
// SMA, EMA seeded with the first SMA, Wilder's RSI, MACD, Bollinger with a
// population deviation, least squares, groups and point-by-point sources).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "chart/model/tcstudy.h"
#include "common/platformlog.h"
#include "extremes.h"

namespace {

using chartextremes::expect_plain_extremes;
using tchart::Chart;
using tchart::Series;

struct Expect {
    double x, y;
    bool null = false;
};

// One study over one or more sources. A period of 0 means one group over all points for the
// grouping types and the default 26 for MACD. want lists every point, so its length is checked
// too.
struct StudyCase {
    const char* what;
    int type;
    double period;
    double parameter;                          // MACD's fast period, Bollinger's deviations
    std::vector<std::vector<double>> sources;  // Y values at X 1, 2, 3...
    std::vector<Expect> want;
};

TEST(ChartStudies, EachTypeAgainstHandComputedValues) {
    const std::vector<double> one_to_five = {1, 2, 3, 4, 5};
    std::vector<double> linear;
    for (int i = 0; i < 40; ++i) linear.push_back(i);
    // EMA(n) of a linear run seeded with its SMA lags it by (n - 1) / 2, so
    // MACD 26/12 of it is 12.5 - 5.5 = 7 from the 26th point on.
    std::vector<Expect> macd;
    // The 26-point average has its first value at index 25, which is X 26, so 15 points are
    // expected, up to X 40.
    for (int i = 25; i < 40; ++i) macd.push_back({i + 1.0, 7});
    const double sd3 = std::sqrt(2.0 / 3);  // population deviation of 1, 2, 3
    // EMA 3 of 1, 2, 3, 10 starts with the mean 2 and goes half of the way, 2 / (3 + 1), to the
    // next value: 2 + 0.5 * (10 - 2) = 6. RSI 2 of 1, 2, 1, 2 sees +1, -1, +1: gain and loss
    // average 0.5 each, giving 50, then 0.75 and 0.25, giving 75. Std dev 3 divides by n - 1, so
    // 1, 2, 3 gives 1, unlike Bollinger's population deviation.
    const StudyCase cases[] = {
        {"SMA 3", 8, 3, 0, {one_to_five}, {{3, 2}, {4, 3}, {5, 4}}},
        {"EMA 3 (18)", 18, 3, 0, {one_to_five}, {{3, 2}, {4, 3}, {5, 4}}},
        {"EMA 3 (9)", 9, 3, 0, {{1, 2, 3, 10}}, {{3, 2}, {4, 6}}},
        {"RSI 2", 12, 2, 0, {{1, 2, 1, 2}}, {{3, 50}, {4, 75}}},
        {"RSI without loss", 12, 2, 0, {{1, 2, 3}}, {{3, 100}}},
        {"MACD defaults", 21, 0, 0, {linear}, macd},
        {"Bollinger 3", 23, 3, 2, {one_to_five}, {{3, 2}, {4, 3}, {5, 4}}},
        {"trend", 13, 0, 0, {{1, 3, 5}}, {{1, 1}, {2, 3}, {3, 5}}},
        {"curve fit", 11, 0, 0, {{1, 4, 9, 16, 25}}, {{1, 1}, {2, 4}, {3, 9}, {4, 16}, {5, 25}}},
        {"momentum 2", 10, 2, 0, {{1, 4, 9, 16}}, {{3, 8}, {4, 12}}},
        {"std dev 3", 14, 3, 0, {one_to_five}, {{3, 1}, {4, 1}, {5, 1}}},
        {"average, one group", 5, 0, 0, {one_to_five}, {{1, 3}, {5, 3}}},
        {"add, groups of 2", 1, 2, 0, {one_to_five}, {{2, 3}, {4, 7}, {5, 5}}},
        {"high, point by point", 6, 1, 0, {one_to_five}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"count", 16, 0, 0, {one_to_five}, {{1, 5}, {5, 5}}},
        {"copy", 0, 1, 0, {{7, 8}}, {{1, 7}, {2, 8}}},
        {"divide by zero", 4, 0, 0, {{4, 6}, {2, 0}}, {{1, 2}, {2, 0, true}}},
        {"subtract two", 2, 0, 0, {{4, 6}, {1, 2}}, {{1, 3}, {2, 4}}},
        {"period past the points", 8, 10, 0, {one_to_five}, {}},
    };
    for (const StudyCase& c : cases) {
        Chart chart;
        std::string names;
        for (const std::vector<double>& ys : c.sources) {
            Series& src = chart.series(chart.addSeries(0));
            for (std::size_t i = 0; i < ys.size(); ++i) src.addXY(i + 1.0, ys[i]);
            // Several sources go in as one comma-separated list of names, such as
            // "Series1,Series2". Their order matters: subtracting and dividing take the first as
            // the left side, as in 4 - 1 = 3.
            names += (names.empty() ? "" : ",") + src.name();
        }
        Series& st = chart.series(chart.addSeries(0));
        st.setFunctionType(c.type);
        st.function().setPeriod(c.period);
        if (c.type == 21) st.function().macd().setParameter(c.parameter);
        if (c.type == 23) st.function().bollinger().setParameter(c.parameter);
        st.setDataSource(names);
        // Asserted before the loop, so that it cannot index past the study. Groups of 2 over five
        // points give three points, the last from the lone 5 at X 5; one group over all gives a
        // point at the first and at the last X, both 3; a period of 10 over five points gives
        // none.
        ASSERT_EQ(st.count(), static_cast<int>(c.want.size())) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_NEAR(st.xValues().value(static_cast<int>(i)), c.want[i].x, 1e-9)
                << c.what << " point " << i;
            // A null point is compared by its X and this flag alone; the y in the table is a
            // filler then.
            EXPECT_EQ(st.isNull(static_cast<int>(i)), c.want[i].null) << c.what << " point " << i;
            if (!c.want[i].null) {
                EXPECT_NEAR(st.yValues().value(static_cast<int>(i)), c.want[i].y, 1e-9)
                    << c.what << " point " << i;
            }
        }
        if (c.type == 23) {
            // The bands are drawn beside the study, not read back.
            const auto& bands = chart.studyLines(st.index());
            // bands[0] is the upper line and bands[1] the lower, and entry 0 belongs to the first
            // study point: the window 1, 2, 3 has mean 2 and deviation 0.8165, so the lines stand
            // at about 3.633 and 0.367.
            ASSERT_EQ(bands.size(), 2u);
            EXPECT_NEAR(bands[0][0], 2 + 2 * sd3, 1e-9);
            EXPECT_NEAR(bands[1][0], 2 - 2 * sd3, 1e-9);
        }
    }
}

// The points of SMA, EMA and RSI are the moving values of study_sma,
// study_ema and study_rsi where those have one (an infinite value is a
// null point); the Bollinger bands are the mean and population deviation
// of each window summed plainly. Over a long wandering run with a NaN and
// an infinity in it, so every kind of value and the bands' fresh sums
// every 256 points take part.
TEST(ChartStudies, PointsFollowTheMovingValuesAndBandsTheirWindows) {
    std::vector<double> xs, ys;
    double y = 100;
    for (int i = 0; i < 1500; ++i) {
        y += std::sin(i * 0.37) * 2 + (i % 11 == 0 ? -3 : 0.5);
        xs.push_back(i * 2.0);
        ys.push_back(y);
    }
    std::vector<double> odd = ys;
    odd[700] = std::nan("");
    odd[1200] = HUGE_VAL;
    struct Kind {
        int type, period;
        // Returns one value for each source point, with NaN where the study has no point.
        std::vector<double> (*values)(const std::vector<double>&, int);
    };
    const Kind kinds[] = {
        {8, 20, tchart::study_sma}, {18, 20, tchart::study_ema}, {12, 14, tchart::study_rsi}};
    for (const std::vector<double>* source : {&ys, &odd})
        for (const Kind& k : kinds) {
            Chart chart;
            Series& src = chart.series(chart.addSeries(0));
            for (std::size_t i = 0; i < xs.size(); ++i) src.addXY(xs[i], (*source)[i]);
            Series& st = chart.series(chart.addSeries(0));
            st.setFunctionType(k.type);
            st.function().setPeriod(k.period);
            st.setDataSource(src.name());
            const std::vector<double> want = k.values(*source, k.period);
            int at = 0;
            for (std::size_t i = 0; i < want.size(); ++i) {
                // NaN entries make no point, so at lags behind i: with SMA 20 the first 19 entries
                // are NaN, and study point 0 stands at source index 19.
                if (std::isnan(want[i])) continue;
                ASSERT_LT(at, st.count()) << k.type;
                EXPECT_EQ(st.xValues().value(at), xs[i]) << k.type << " point " << i;
                EXPECT_EQ(st.isNull(at), std::isinf(want[i])) << k.type << " point " << i;
                // Compared exactly, since the study must hold these very values; a null point
                // stores 0 in place of the infinity.
                EXPECT_EQ(st.yValues().value(at), std::isinf(want[i]) ? 0 : want[i])
                    << k.type << " point " << i;
                ++at;
            }
            EXPECT_EQ(at, st.count()) << k.type;
        }
    Chart chart;
    Series& src = chart.series(chart.addSeries(0));
    for (std::size_t i = 0; i < xs.size(); ++i) src.addXY(xs[i], ys[i]);
    Series& boll = chart.series(chart.addSeries(0));
    boll.setFunctionType(23);
    boll.function().setPeriod(20);
    boll.function().bollinger().setParameter(2.5);
    boll.setDataSource(src.name());
    const auto& bands = chart.studyLines(boll.index());
    ASSERT_EQ(bands.size(), 2u);
    // A window of 20 is full from index 19 on, so 1500 points give 1481, and entry i - 19 belongs
    // to source index i.
    ASSERT_EQ(boll.count(), static_cast<int>(xs.size()) - 19);
    ASSERT_EQ(bands[0].size(), xs.size() - 19);
    ASSERT_EQ(bands[1].size(), xs.size() - 19);
    for (std::size_t i = 19; i < xs.size(); ++i) {
        // Mean and deviation are summed anew from the window in two passes, and divided by 20, not
        // 19. The comparison needs a tolerance because the study carries its sums along between
        // fresh ones and rounds differently.
        double m = 0, q = 0;
        for (std::size_t j = i - 19; j <= i; ++j) m += ys[j];
        m /= 20;
        for (std::size_t j = i - 19; j <= i; ++j) q += (ys[j] - m) * (ys[j] - m);
        const double sd = std::sqrt(q / 20);
        ASSERT_NEAR(boll.yValues().value(static_cast<int>(i - 19)), m, 1e-9) << i;
        ASSERT_NEAR(bands[0][i - 19], m + 2.5 * sd, 1e-9) << i;
        ASSERT_NEAR(bands[1][i - 19], m - 2.5 * sd, 1e-9) << i;
    }
}

// A study over its source: its points and their extremes, computed anew
// and after the source shrank and grew again (the new points written over
// the earlier ones), the same as a fresh chart's.
TEST(ChartStudies, ExtremesAndRecomputedPointsMatchAFreshCount) {
    struct Source {
        const char* what;
        std::vector<double> xs, ys;
        int null_at;  // a null source point, -1 for none
    };
    std::vector<Source> sources;
    std::vector<double> up, repeats, shuffled, ys, odd;
    for (int i = 0; i < 90; ++i) {
        up.push_back(i * 1.5 - 20);
        repeats.push_back((i / 3) * 2.0);
        // 37 and 90 share no factor, so the remainders take each value from 0 to 89 once in a
        // mixed order; the X values start 0, 36.75, 73.5, 20.25.
        shuffled.push_back((i * 37) % 90 - 0.25 * i);
        ys.push_back(std::cos(i * 0.7) * 10 + i * 0.1);
    }
    odd = ys;
    odd[30] = HUGE_VAL;  // the windows over it give null points
    odd[60] = std::nan("");
    sources.push_back({"ascending", up, ys, -1});
    sources.push_back({"repeated X", repeats, ys, -1});
    sources.push_back({"out of order", shuffled, ys, -1});
    sources.push_back({"a null source point", up, ys, 40});
    sources.push_back({"infinite and NaN values", up, odd, -1});
    const int types[] = {8, 9, 10, 12, 14, 18, 21, 23};
    auto fill = [](Series& src, const Source& c, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (static_cast<int>(i) == c.null_at)
                src.addNullXY(c.xs[i], c.ys[i]);
            else
                src.addXY(c.xs[i], c.ys[i]);
        }
    };
    auto study = [](Chart& chart, const Series& src, int type) -> Series& {
        Series& st = chart.series(chart.addSeries(0));
        st.setFunctionType(type);
        // Period 0 leaves MACD at its default 26, which the shortest source of 50 points still
        // fills; the other types get a window of 5.
        st.function().setPeriod(type == 21 ? 0 : 5);
        if (type == 23) st.function().bollinger().setParameter(2);
        st.setDataSource(src.name());
        return st;
    };
    for (const Source& c : sources)
        for (int type : types) {
            const std::string what = std::string(c.what) + ", type " + std::to_string(type);
            Chart chart;
            Series& src = chart.series(chart.addSeries(0));
            fill(src, c, c.xs.size());
            // src is used again after this call has added another series, so a chart must keep its
            // existing Series objects in place when it grows. The references held in these tests
            // depend on that.
            Series& st = study(chart, src, type);
            ASSERT_GT(st.count(), 0) << what;
            expect_plain_extremes(st, what);
            // Shorter, then longer again through new points.
            while (src.count() > 50) src.remove(src.count() - 1);
            // Reading the study while 50 source points are left has it computed for the shorter
            // source, so the growth below starts from that state and not from the first one.
            ASSERT_GT(st.count(), 0) << what;
            expect_plain_extremes(st, what + ", shorter");
            // No point from 50 on is null (null_at is 40 or -1), so addXY is enough here.
            for (std::size_t i = 50; i < c.xs.size(); ++i) src.addXY(c.xs[i], c.ys[i]);
            Chart fresh_chart;
            Series& fresh_src = fresh_chart.series(fresh_chart.addSeries(0));
            // Copied from src as it stands and not filled from c again, so both studies read the
            // same points in the same order, whatever the removing and adding did to an unsorted
            // source.
            for (int k = 0; k < src.count(); ++k) {
                if (src.isNull(k))
                    fresh_src.addNullXY(src.xValues().value(k), src.yValues().value(k));
                else
                    fresh_src.addXY(src.xValues().value(k), src.yValues().value(k));
            }
            Series& fresh = study(fresh_chart, fresh_src, type);
            ASSERT_EQ(st.count(), fresh.count()) << what;
            EXPECT_EQ(st.xValues().values(), fresh.xValues().values()) << what;
            EXPECT_EQ(st.yValues().values(), fresh.yValues().values()) << what;
            EXPECT_EQ(st.nulls(), fresh.nulls()) << what;
            // The lines beside the study (NaN where the MACD signal has none).
            const auto& lines = chart.studyLines(st.index());
            const auto& want = fresh_chart.studyLines(fresh.index());
            ASSERT_EQ(lines.size(), want.size()) << what;
            for (std::size_t l = 0; l < lines.size(); ++l) {
                ASSERT_EQ(lines[l].size(), want[l].size()) << what;
                for (std::size_t k = 0; k < lines[l].size(); ++k) {
                    // NaN is unequal to itself, so two NaN entries are accepted as a match; NaN
                    // against a number still fails.
                    if (!(std::isnan(lines[l][k]) && std::isnan(want[l][k]))) {
                        EXPECT_EQ(lines[l][k], want[l][k]) << what << " line " << l << " at " << k;
                    }
                }
            }
            expect_plain_extremes(st, what + ", longer again");
        }
}

TEST(ChartStudies, SourcesChangingRecomputeAndUnknownTypesStayEmpty) {
    Chart chart;
    Series& src = chart.series(chart.addSeries(0));
    for (int i = 1; i <= 3; ++i) src.addXY(i, i);
    Series& sma = chart.series(chart.addSeries(0));
    sma.setFunctionType(8);
    sma.function().setPeriod(2);
    sma.setDataSource(src.name());
    ASSERT_EQ(sma.count(), 2);
    src.addXY(4, 10);
    ASSERT_EQ(sma.count(), 3);
    // The added point reaches the study with no call to recompute it: (3 + 10) / 2 = 6.5.
    EXPECT_EQ(sma.yValues().value(2), 6.5);
    src.clear();
    EXPECT_EQ(sma.count(), 0);

    // A candle source is read by its closes.
    Series& candle = chart.series(chart.addSeries(11));
    candle.asCandle().add(1, 10, 30, 5, 20);
    candle.asCandle().add(2, 20, 50, 15, 40);
    Series& avg = chart.series(chart.addSeries(0));
    avg.setFunctionType(5);
    avg.setDataSource(candle.name());
    ASSERT_EQ(avg.count(), 2);
    // The closes are the last arguments, 20 and 40. With no period set they form one group, so the
    // mean 30 stands at both points.
    EXPECT_EQ(avg.yValues().value(0), 30);

    mxtest::PlatformLog::start();
    Series& odd = chart.series(chart.addSeries(0));
    odd.setFunctionType(15);
    odd.setDataSource(src.name());
    EXPECT_EQ(odd.count(), 0);
    // The repeat is on purpose: reading an unknown type again must not add a second log line.
    EXPECT_EQ(odd.count(), 0);
    EXPECT_EQ(mxtest::PlatformLog::lines().size(), 1u) << "one log line for an unknown type";
    mxtest::PlatformLog::stop();
}

TEST(ChartStudies, NamesAreUniqueAndNeverReused) {
    Chart chart;
    EXPECT_EQ(chart.series(chart.addSeries(0)).name(), "Series1");
    EXPECT_EQ(chart.series(chart.addSeries(0)).name(), "Series2");
    // Index 1 is Series2, and its name is not handed out again; clearing the chart does not
    // restart the count either. Studies name their sources, so a reused name could tie one to a
    // different series.
    chart.removeSeries(1);
    EXPECT_EQ(chart.series(chart.addSeries(0)).name(), "Series3");
    chart.removeAllSeries();
    EXPECT_EQ(chart.series(chart.addSeries(5)).name(), "Series4");
    EXPECT_TRUE(chart.series(0).colorEachPoint()) << "new pies colour each point";
    EXPECT_FALSE(chart.series(chart.addSeries(1)).colorEachPoint());
}

}  // namespace
