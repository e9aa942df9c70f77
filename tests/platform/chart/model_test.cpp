// The chart model without a window: series and their class numbers, the
// title and legend parts, and the value stream (round trips and a table of
// refused streams that leave the chart unchanged).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "common/platformlog.h"
#include "extremes.h"

namespace {

using tchart::Chart;
using tchart::ChartError;
using tchart::ChartValue;
using tchart::Drawn;

struct KindCase {
    int kind;
    Drawn drawn;
    bool logged;  // drawn as a line for want of a relative
};

TEST(ChartModel, SeriesKeepTheirClassNumberAndDrawByRelative) {
    const KindCase cases[] = {
        {0, Drawn::line, false},     {1, Drawn::bar, false},      {2, Drawn::horizbar, false},
        {3, Drawn::area, false},     {4, Drawn::point, false},    {5, Drawn::pie, false},
        {6, Drawn::fastline, false}, {8, Drawn::horizbar, false}, {9, Drawn::point, false},
        {15, Drawn::bar, false},     {25, Drawn::pie, false},     {37, Drawn::line, false},
        {11, Drawn::candle, false},  {14, Drawn::volume, false},  {17, Drawn::line, true},
        {32, Drawn::highlow, false}, {12, Drawn::line, true},
    };
    for (const KindCase& c : cases) {
        mxtest::PlatformLog::start();
        Chart chart;
        const int i = chart.addSeries(c.kind);
        EXPECT_EQ(chart.series(i).kind(), c.kind);
        EXPECT_EQ(chart.series(i).drawn().drawn, c.drawn) << c.kind;
        EXPECT_EQ(mxtest::PlatformLog::lines().size(), c.logged ? 1u : 0u) << c.kind;
        mxtest::PlatformLog::stop();
    }
    EXPECT_TRUE(tchart::kind_info(25).hole);
}

// The extremes a series works out anew after a removal: lowest and
// highest X and Y of the non-null points, whether X never decreases and
// the smallest step up between X values in order, against a plain count
// over what is left. Runs of every length up to a dozen, ascending, with
// repeats, out of order and with a null point.
TEST(ChartModel, ExtremesWorkedOutAnewMatchAPlainCount) {
    struct Run {
        const char* what;
        std::vector<double> xs;
        int null_at;  // -1 for none
    };
    std::vector<Run> runs;
    for (int n = 2; n <= 13; ++n) {
        std::vector<double> up, repeats, shuffled;
        for (int i = 0; i < n; ++i) {
            up.push_back(i * 1.5 - 4);
            repeats.push_back((i / 2) * 3.0 + (i == n - 1 ? 0.25 : 0));
            shuffled.push_back((i * 7) % n - 0.5 * i);
        }
        runs.push_back({"ascending", up, -1});
        runs.push_back({"repeats", repeats, -1});
        runs.push_back({"out of order", shuffled, -1});
        runs.push_back({"ascending with a null point", up, n / 2});
    }
    for (const Run& r : runs) {
        tchart::Chart chart;
        tchart::Series& s = chart.series(chart.addSeries(0));
        for (std::size_t i = 0; i < r.xs.size(); ++i) {
            const double y = std::cos(static_cast<double>(i) * 1.3) * 10 - static_cast<double>(i);
            if (static_cast<int>(i) == r.null_at)
                s.addNullXY(r.xs[i], 1000);
            else
                s.addXY(r.xs[i], y);
        }
        s.addXY(-50, 500);  // out of order until it goes
        s.remove(s.count() - 1);
        const std::size_t n = r.xs.size();
        const std::string what = std::string(r.what) + ", " + std::to_string(n) + " points";
        EXPECT_TRUE(s.extremes().any) << what;
        chartextremes::expect_plain_extremes(s, what);
    }
}

TEST(ChartModel, SeriesListChangeTypeAndBadIndex) {
    Chart chart;
    EXPECT_EQ(chart.addSeries(0), 0);
    EXPECT_EQ(chart.addSeries(1), 1);
    EXPECT_EQ(chart.seriesCount(), 2);
    chart.removeAllSeries();
    EXPECT_EQ(chart.seriesCount(), 0);

    const int s = chart.addSeries(0);
    tchart::Series& line = chart.series(s);
    line.setTitle("Close");
    line.setColor(RGB(10, 20, 30));
    line.addXY(1, 5, "a");
    line.addNullXY(2, 0);
    line.add(7, "c");
    mxtest::PlatformLog::start();
    chart.changeSeriesType(s, 17);
    EXPECT_EQ(mxtest::PlatformLog::lines().size(), 1u);
    mxtest::PlatformLog::stop();
    EXPECT_EQ(line.kind(), 17);
    EXPECT_EQ(line.title(), "Close");
    EXPECT_EQ(line.color(), RGB(10, 20, 30));
    ASSERT_EQ(line.count(), 3);
    EXPECT_EQ(line.xValues().value(2), 2);  // add() takes the index as X
    EXPECT_TRUE(line.isNull(1));
    EXPECT_EQ(line.pointLabel(2), "c");
    EXPECT_EQ(line.yValues().maximum(), 7);
    EXPECT_EQ(line.yValues().minimum(), 5) << "null points are gaps, not values";

    // Retyped into a pie, the series colours its slices one by one as a
    // new pie does; back into a line, it takes its one colour again. A
    // series coloured by point on purpose keeps that between other kinds.
    EXPECT_FALSE(line.colorEachPoint());
    chart.changeSeriesType(s, 5);
    EXPECT_TRUE(line.colorEachPoint());
    chart.changeSeriesType(s, 25);  // a pie with a hole
    EXPECT_TRUE(line.colorEachPoint());
    chart.changeSeriesType(s, 0);
    EXPECT_FALSE(line.colorEachPoint());
    line.setColorEachPoint(true);
    chart.changeSeriesType(s, 1);
    EXPECT_TRUE(line.colorEachPoint());
    line.setColorEachPoint(false);
    chart.changeSeriesType(s, 17);

    EXPECT_THROW(chart.series(5), ChartError);
    EXPECT_THROW(chart.changeSeriesType(1, 0), ChartError);
    EXPECT_THROW(line.xValues().value(3), ChartError);
    EXPECT_THROW(line.asLine().pointer().setStyle(10), ChartError);
    EXPECT_EQ(chart.seriesCount(), 1);
}

TEST(ChartModel, LegendAndTitleBlocks) {
    Chart chart;
    chart.legend().setAlignment(2);
    chart.legend().setVisible(false);
    chart.legend().setVisible(true);
    EXPECT_EQ(chart.legend().alignment(), 2) << "hiding keeps the alignment";
    EXPECT_THROW(chart.legend().setAlignment(4), ChartError);
    EXPECT_EQ(chart.legend().alignment(), 2);

    // The header starts with one empty line that can be set.
    ASSERT_EQ(chart.header().text().count(), 1);
    chart.header().text().setItem(0, "Empty");
    EXPECT_EQ(chart.header().text().item(0), "Empty");

    tchart::TextList& footer = chart.footer().text();
    EXPECT_EQ(footer.count(), 0);
    footer.add("first");
    EXPECT_EQ(footer.add("SOURCE: Merovanix, maker"), 1);
    chart.footer().setAlignment(1);
    footer.remove(footer.count() - 1);
    ASSERT_EQ(footer.count(), 1);
    EXPECT_EQ(footer.item(0), "first");
    EXPECT_THROW(footer.item(1), ChartError);
    EXPECT_THROW(footer.remove(-1), ChartError);
    EXPECT_THROW(chart.footer().setAlignment(3), ChartError);
    EXPECT_EQ(chart.footer().alignment(), 1);
}

// A chart with every kind of setting and point the stream carries.
void fill(Chart& c) {
    c.header().text().setItem(0, "Prices \"daily\"\nsecond\\line");
    c.footer().text().add("foot");
    c.footer().setAlignment(0);
    c.legend().setAlignment(3);
    c.aspect().setView3D(true);
    c.canvas().brush().setColor(RGB(1, 2, 3));
    c.scroll().setEnable(1);
    c.printerSettings().setMargins(10, 20, 10, 20);
    c.axes().left().setMinMax(-1.5, 1e300);
    c.axes().bottom().gridPen().setVisible(false);
    const int a = c.addSeries(0);
    c.series(a).setTitle("Line");
    c.series(a).asLine().pointer().setVisible(true);
    c.series(a).asLine().pointer().setStyle(1);
    c.series(a).xValues().setDateTime(true);
    c.series(a).addXY(45000.5, 0.1 + 0.2, "x\ty", RGB(9, 9, 9));
    c.series(a).addNullXY(45001, 0);
    c.series(a).addXY(45002, -3e-17);
    const int b = c.addSeries(23);
    c.series(b).setColor(RGB(255, 0, 0));
    c.series(b).setVisible(false);
    c.series(b).marks().setVisible(true);
    c.series(b).setLineWidth(3);
    c.series(b).asPie().setXRadius(80);
    c.series(b).asPie().setYRadius(40);
    c.series(b).add(4);
}

TEST(ChartModel, StreamRoundTripsWithAndWithoutData) {
    Chart source;
    fill(source);
    const ChartValue full = source.saveToStream(true);
    EXPECT_EQ(full.bytes.rfind("MXCHART 1\n", 0), 0u);
    Chart copy;
    ASSERT_TRUE(copy.loadFromStream(full));
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.saveToStream(true).bytes, full.bytes);

    Chart bare;
    ASSERT_TRUE(bare.loadFromStream(source.saveToStream(false)));
    EXPECT_FALSE(bare == source);
    for (int i = 0; i < source.seriesCount(); ++i) source.series(i).clear();
    EXPECT_TRUE(bare == source) << "settings without the points";
}

TEST(ChartModel, RefusedStreamsLeaveTheChartAsItWas) {
    const std::string body =
        "header 1 2\nheader.line \"t\"\nseries 1\nseries.points 2\np 1 2 0 0 \"a\"\np 2 3 0 0 \"b\"\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"wrong magic", "MXGRAPH 1\n" + body + "end\n"},
        {"version 99", "MXCHART 99\n" + body + "end\n"},
        {"no version", "MXCHART\nend\n"},
        {"no end", "MXCHART 1\n" + body},
        {"truncated point list", "MXCHART 1\nseries 0\nseries.points 3\np 1 2 0 0 \"\"\np 2 2 0 0 \"\"\n"},
        {"oversize count", "MXCHART 1\nseries 0\nseries.points 10000001\nend\n"},
        {"negative count", "MXCHART 1\nseries 0\nseries.points -1\nend\n"},
        {"open quote", "MXCHART 1\nheader.line \"abc\nend\n"},
        {"bad escape", "MXCHART 1\nheader.line \"a\\q\"\nend\n"},
        {"bad number", "MXCHART 1\nseries 0\nseries.points 1\np 1 nan 0 0 \"\"\nend\n"},
        {"bad alignment", "MXCHART 1\nlegend 1 9\nend\n"},
        {"points outside a series", "MXCHART 1\nseries.points 0\nend\n"},
        {"oversize text", "MXCHART 1\nheader.line \"" + std::string(65536, 'a') + "\"\nend\n"},
        {"min above max", "MXCHART 1\naxis left 0 5 1 1 0\nend\n"},
    };
    for (const Case& c : cases) {
        Chart chart;
        fill(chart);
        const std::string before = chart.saveToStream(true).bytes;
        EXPECT_FALSE(chart.loadFromStream(ChartValue{c.bytes})) << c.name;
        EXPECT_EQ(chart.saveToStream(true).bytes, before) << c.name;
    }
}

TEST(ChartModel, LaterMinorVersionsLoadSkippingUnknownKeys) {
    Chart chart;
    ASSERT_TRUE(chart.loadFromStream(ChartValue{"MXCHART 1.4\ntools.count 3\nview3d 1\nseries 11\nend\n"}));
    EXPECT_TRUE(chart.aspect().view3D());
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).kind(), 11);
}

}  // namespace

namespace {

// WCAG 2's relative luminance of a colour and the contrast ratio of two
// (https://www.w3.org/TR/WCAG21/#dfn-contrast-ratio).
double luminance(COLORREF c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double contrast(COLORREF a, COLORREF b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The series a chart takes its colours for first, and their legend texts
// drawn in them, stand out from the white the charts are drawn on: the
// contrast WCAG asks of graphics (3:1), which yellow (1.07:1) misses.
TEST(ChartModel, FirstSeriesColoursReadOnWhite) {
    EXPECT_NEAR(contrast(RGB(255, 255, 0), RGB(255, 255, 255)), 1.07, 0.01) << "the formula as published";
    Chart chart;
    for (int i = 0; i < 4; ++i) {
        const int s = chart.addSeries(0);
        EXPECT_GE(contrast(chart.series(s).color(), RGB(255, 255, 255)), 3.0) << "series " << i;
    }
}

}  // namespace
