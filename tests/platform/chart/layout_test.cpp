// The layout on demand, without a window: the plot rectangle, hit tests,
// screen-to-value conversion, zoom and scroll on a 600 x 400 chart; the
// legend wrapped when its entries do not fit in one row or column.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"

namespace {

struct ChartLayout : ::testing::Test {
    tchart::Chart chart;
    tchart::Series* line = nullptr;
    void SetUp() override {
        chart.setCanvasSize(600, 400);
        line = &chart.series(chart.addSeries(0));
        for (int i = 0; i <= 20; ++i) line->addXY(i * 10, (i % 5) * 3 + 1);
    }
};

TEST_F(ChartLayout, PlotRectangleComesFromTheAxesBeforeAnyPaint) {
    const tchart::Axes& axes = chart.axes();
    EXPECT_LT(axes.left().position(), axes.right().position());
    EXPECT_LT(axes.top().position(), axes.bottom().position());
    EXPECT_GT(axes.left().position(), 0);
    EXPECT_LT(axes.bottom().position(), 400);
    EXPECT_EQ(chart.canvas().width(), 600);
    EXPECT_EQ(chart.canvas().height(), 400);
    // Automatic scaling spans the data.
    EXPECT_EQ(axes.bottom().minimum(), 0);
    EXPECT_EQ(axes.bottom().maximum(), 200);
    EXPECT_EQ(axes.left().minimum(), 1);
    EXPECT_EQ(axes.left().maximum(), 13);
}

TEST_F(ChartLayout, ClickedAnswersThePointUnderTheCursor) {
    for (int i : {0, 7, 20}) {
        const int x = line->calcXPos(i), y = line->calcYPos(i);
        EXPECT_EQ(line->clicked(x, y), i);
    }
    // On the segment between points 3 and 4, nearer 4.
    const int x = (line->calcXPos(3) + 3 * line->calcXPos(4)) / 4;
    const int y = (line->calcYPos(3) + 3 * line->calcYPos(4)) / 4;
    EXPECT_EQ(line->clicked(x, y), 4);
    // Five pixels below the lowest point of a valley, away from every line.
    const int vx = line->calcXPos(5), vy = line->calcYPos(5);
    EXPECT_EQ(line->clicked(vx, vy + 5), -1);
    EXPECT_EQ(line->clicked(vx, vy + 3), 5);
    // Hidden series answer nothing.
    line->setVisible(false);
    EXPECT_EQ(line->clicked(vx, vy), -1);
}

TEST_F(ChartLayout, ScreenToValueInvertsValueToScreen) {
    const tchart::Axis& bottom = chart.axes().bottom();
    const tchart::Axis& left = chart.axes().left();
    const double xpx =
        (bottom.maximum() - bottom.minimum()) / (bottom.calcPosValue(200) - bottom.calcPosValue(0));
    const double ypx = (left.maximum() - left.minimum()) / (left.calcPosValue(1) - left.calcPosValue(13));
    for (double v : {0.0, 33.3, 150.0, 200.0})
        EXPECT_NEAR(line->xScreenToValue(bottom.calcPosValue(v)), v, xpx) << v;
    for (double v : {1.0, 6.5, 13.0}) EXPECT_NEAR(line->yScreenToValue(left.calcPosValue(v)), v, ypx) << v;
}

TEST_F(ChartLayout, ZoomNarrowsAndUndoRestores) {
    tchart::Axes& axes = chart.axes();
    const int l = axes.left().position(), t = axes.top().position();
    const int r = axes.right().position(), b = axes.bottom().position();
    chart.zoom().zoomRect(l + 10, t + 10, r - 10, b - 10);
    EXPECT_TRUE(chart.zoom().isZoomed());
    EXPECT_GT(axes.bottom().minimum(), 0);
    EXPECT_LT(axes.bottom().maximum(), 200);
    EXPECT_FALSE(axes.bottom().automatic());
    chart.zoom().undo();
    EXPECT_FALSE(chart.zoom().isZoomed());
    EXPECT_TRUE(axes.bottom().automatic());
    EXPECT_EQ(axes.bottom().minimum(), 0);
    EXPECT_EQ(axes.bottom().maximum(), 200);

    // A rectangle without width or height does nothing.
    for (auto rect :
         {std::array<int, 4>{l, t, l, b}, std::array<int, 4>{l, t, r, t}, std::array<int, 4>{r, t, l, b}}) {
        chart.zoom().zoomRect(rect[0], rect[1], rect[2], rect[3]);
        EXPECT_FALSE(chart.zoom().isZoomed());
        EXPECT_TRUE(axes.bottom().automatic());
    }
}

TEST_F(ChartLayout, ScrollStaysWithinTheData) {
    tchart::Axis& bottom = chart.axes().bottom();
    bottom.scroll(10, true);  // at the data's end already
    EXPECT_TRUE(bottom.automatic());
    EXPECT_EQ(bottom.maximum(), 200);

    bottom.setMinMax(100, 195);
    bottom.scroll(10, true);  // only 5 of room
    EXPECT_EQ(bottom.minimum(), 105);
    EXPECT_EQ(bottom.maximum(), 200);
    bottom.scroll(10, true);
    EXPECT_EQ(bottom.maximum(), 200);
    bottom.scroll(-10, true);
    EXPECT_EQ(bottom.minimum(), 95);
    bottom.scroll(50, false);  // unchecked
    EXPECT_EQ(bottom.maximum(), 240);
}

TEST_F(ChartLayout, TinyCanvasesLayOutWithoutFault) {
    // A chart window starts at 1 x 1 pixels.
    chart.addSeries(1);
    chart.series(1).addXY(3, 4, "a");
    chart.aspect().setView3D(true);
    for (auto size : {std::array<int, 2>{0, 0}, std::array<int, 2>{1, 1}, std::array<int, 2>{3, 2}}) {
        chart.setCanvasSize(size[0], size[1]);
        const tchart::Rect& p = chart.layout().plot;
        EXPECT_LE(p.left, p.right);
        EXPECT_LE(p.top, p.bottom);
        EXPECT_GE(line->clicked(0, 0), -1);
        EXPECT_GE(chart.series(1).clicked(0, 0), -1);
        chart.zoom().zoomRect(0, 0, size[0], size[1]);
        EXPECT_LT(chart.axes().bottom().minimum(), chart.axes().bottom().maximum());
        chart.zoom().undo();
    }
}

// With X ascending the hit test looks only around the cursor's column;
// the same points with one null point out of order behind them (scaled
// alike, since null points take no part in the extremes) are searched in
// full. Both answer alike at every pixel of the plot, for lines, lines
// with markers and points, on even and uneven steps (repeated X values,
// gaps, a null point) at least a pixel apart.
TEST(ChartHitTest, AscendingSearchAnswersAsTheFullScan) {
    struct Case {
        const char* what;
        int kind;
        bool markers;
        std::vector<double> xs;
    };
    std::vector<double> even, uneven;
    for (int i = 0; i <= 60; ++i) even.push_back(i * 1.5);
    for (int i = 0; i <= 40; ++i)
        uneven.push_back(i < 10 ? i * 0.5 : i < 20 ? 5 + (i / 2) * 2.0 : i * i / 16.0);
    const Case cases[] = {
        {"line, even steps", 0, false, even},
        {"line with markers, even steps", 0, true, even},
        {"points, even steps", 4, false, even},
        {"line, uneven steps", 0, false, uneven},
        {"line with markers, uneven steps", 0, true, uneven},
        {"points, uneven steps", 4, false, uneven},
    };
    for (const Case& c : cases) {
        tchart::Chart one, all;
        tchart::Series* s[2] = {&one.series(one.addSeries(c.kind)), &all.series(all.addSeries(c.kind))};
        for (tchart::Chart* chart : {&one, &all}) chart->setCanvasSize(600, 400);
        for (tchart::Series* t : s) {
            t->asLine().pointer().setVisible(c.markers);
            for (std::size_t i = 0; i < c.xs.size(); ++i) {
                const double y = std::sin(static_cast<double>(i) * 0.7) * 40 + static_cast<double>(i % 7) * 3;
                if (i == c.xs.size() / 2)
                    t->addNullXY(c.xs[i], y);
                else
                    t->addXY(c.xs[i], y);
            }
        }
        s[1]->addNullXY(c.xs.front() - 10, 0);
        ASSERT_TRUE(s[0]->extremes().ascending) << c.what;
        ASSERT_FALSE(s[1]->extremes().ascending) << c.what;
        const tchart::Layout &a = one.layout(), &b = all.layout();
        ASSERT_EQ(a.plot.left, b.plot.left) << c.what;
        ASSERT_EQ(a.plot.top, b.plot.top) << c.what;
        ASSERT_EQ(a.plot.right, b.plot.right) << c.what;
        ASSERT_EQ(a.plot.bottom, b.plot.bottom) << c.what;
        for (int axis : {0, 3}) {
            ASSERT_EQ(a.axis[static_cast<std::size_t>(axis)].min, b.axis[static_cast<std::size_t>(axis)].min);
            ASSERT_EQ(a.axis[static_cast<std::size_t>(axis)].max, b.axis[static_cast<std::size_t>(axis)].max);
        }
        int hits = 0, misses = 0;
        for (int x = a.plot.left - 2; x <= a.plot.right + 2; ++x)
            for (int y = a.plot.top - 2; y <= a.plot.bottom + 2; ++y) {
                const int got = s[0]->clicked(x, y);
                ASSERT_EQ(got, s[1]->clicked(x, y)) << c.what << " at " << x << ", " << y;
                (got >= 0 ? hits : misses)++;
            }
        EXPECT_GT(hits, 100) << c.what;
        EXPECT_GT(misses, 100) << c.what;
    }
}

TEST_F(ChartLayout, BarsStandSideBySideAtTheirXValues) {
    chart.removeAllSeries();
    tchart::Series& a = chart.series(chart.addSeries(1));
    tchart::Series& b = chart.series(chart.addSeries(1));
    for (int i = 1; i <= 3; ++i) {
        a.addXY(i, 10 * i);
        b.addXY(i, 5 * i);
    }
    // The value axis stands on zero and the category axis has half a bar
    // of room on each side.
    EXPECT_EQ(chart.axes().left().minimum(), 0);
    EXPECT_EQ(chart.axes().bottom().minimum(), 0.5);
    EXPECT_EQ(chart.axes().bottom().maximum(), 3.5);
    EXPECT_LT(a.calcXPos(1), b.calcXPos(1));
    EXPECT_EQ(a.clicked(a.calcXPos(1), (a.calcYPos(1) + chart.axes().bottom().position()) / 2), 1);
    EXPECT_EQ(b.clicked(a.calcXPos(1), a.calcYPos(1) + 2), -1);
}

}  // namespace

namespace {

TEST(ChartDates, OleDayNumbersAndCalendarTicks) {
    // OLE day numbers as spreadsheets count them: 2 is 1 January 1900.
    struct Case {
        double ole;
        int y, m, d, hh, mm;
    };
    const Case cases[] = {
        {0, 1899, 12, 30, 0, 0},    {2, 1900, 1, 1, 0, 0},          {36526, 2000, 1, 1, 0, 0},
        {45000, 2023, 3, 15, 0, 0}, {45000.75, 2023, 3, 15, 18, 0}, {-1, 1899, 12, 29, 0, 0},
    };
    for (const Case& c : cases) {
        int y, m, d, hh, mm;
        tchart::ole_to_date(c.ole, &y, &m, &d, &hh, &mm);
        EXPECT_EQ((std::array<int, 5>{y, m, d, hh, mm}), (std::array<int, 5>{c.y, c.m, c.d, c.hh, c.mm}))
            << c.ole;
        if (c.hh == 0) {
            EXPECT_EQ(tchart::date_to_ole(c.y, c.m, c.d), c.ole);
        }
    }

    tchart::Chart chart;
    chart.setCanvasSize(600, 400);
    tchart::Series& s = chart.series(chart.addSeries(0));
    s.xValues().setDateTime(true);
    const double jan1 = tchart::date_to_ole(2024, 1, 1);
    for (int i = 0; i <= 366; ++i) s.addXY(jan1 + i, i);
    EXPECT_TRUE(chart.axes().bottom().isDateTime());
    EXPECT_FALSE(chart.axes().left().isDateTime());
    // A year in 600 pixels: month starts.
    const tchart::AxisScale& year = chart.layout().axis[static_cast<int>(tchart::AxisId::bottom)];
    ASSERT_GE(year.ticks.size(), 3u);
    for (const tchart::Tick& t : year.ticks) {
        int y, m, d, hh, mm;
        tchart::ole_to_date(t.value, &y, &m, &d, &hh, &mm);
        EXPECT_EQ(d, 1) << t.text;
    }
    EXPECT_EQ(year.ticks.front().text, "Jan 2024");
    // Five days: day steps written dd/mm/yy.
    chart.axes().bottom().setMinMax(jan1 + 31, jan1 + 36);
    const tchart::AxisScale& days = chart.layout().axis[static_cast<int>(tchart::AxisId::bottom)];
    ASSERT_FALSE(days.ticks.empty());
    EXPECT_EQ(days.ticks.front().text, "01/02/24");
    EXPECT_EQ(days.ticks.size(), 6u);
}

struct HitCase {
    const char* name;
    int kind;
    bool sorted;
};

TEST(ChartHits, EachKindAnswersItsPointAndMissesBeside) {
    const HitCase cases[] = {
        {"line", 0, true},  {"line unsorted", 0, false},  {"fast line", 6, true}, {"area", 3, true},
        {"point", 4, true}, {"point unsorted", 4, false}, {"bar", 1, true},       {"horizontal bar", 2, true},
    };
    for (const HitCase& c : cases) {
        tchart::Chart chart;
        chart.setCanvasSize(600, 400);
        tchart::Series& s = chart.series(chart.addSeries(c.kind));
        const int xs[] = {1, 2, 3, 4, 5, 6};
        const int order[] = {0, 1, 2, 3, 4, 5};
        const int shuffled[] = {3, 0, 5, 1, 4, 2};
        for (int k = 0; k < 6; ++k) {
            const int j = c.sorted ? order[k] : shuffled[k];
            s.addXY(xs[j], 10 + 10 * (j % 2));
        }
        for (int i = 0; i < 6; ++i) {
            int x = s.calcXPos(i), y = s.calcYPos(i);
            // Bars: halfway along the bar.
            if (c.kind == 1) y = (y + chart.axes().bottom().position()) / 2;
            if (c.kind == 2) x = (x + chart.axes().left().position()) / 2;
            EXPECT_EQ(s.clicked(x, y), i) << c.name << " point " << i;
        }
        // Above the high points, far from everything.
        EXPECT_EQ(s.clicked(chart.axes().left().position() + 2, chart.axes().top().position() + 2), -1)
            << c.name;
    }
}

TEST(ChartHits, PieSlicesByAngle) {
    tchart::Chart chart;
    chart.setCanvasSize(600, 400);
    for (int kind : {5, 25}) {
        chart.removeAllSeries();
        tchart::Series& pie = chart.series(chart.addSeries(kind));
        pie.add(1, "a");
        pie.add(1, "b");
        pie.add(2, "c");
        const tchart::Rect& r = chart.layout().pie;
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, rad = r.width() / 2;
        // Counter-clockwise from three o'clock: a is 0-90 degrees, b 90-180,
        // c the lower half.
        EXPECT_EQ(pie.clicked(cx + rad * 3 / 5, cy - rad * 3 / 5), 0) << kind;
        EXPECT_EQ(pie.clicked(cx - rad * 3 / 5, cy - rad * 3 / 5), 1) << kind;
        EXPECT_EQ(pie.clicked(cx, cy + rad * 4 / 5), 2) << kind;
        EXPECT_EQ(pie.clicked(cx + rad + 5, cy), -1) << kind;
        EXPECT_EQ(pie.clicked(cx + 2, cy + 2), kind == 25 ? -1 : 2) << "the hole of kind 25";
    }
    // Its own radii: an ellipse 200 x 100 in the plot's middle.
    tchart::Series& pie = chart.series(0);
    pie.asPie().setXRadius(100);
    pie.asPie().setYRadius(50);
    const tchart::Rect& r = chart.layout().pie;
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(r.height(), 100);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    EXPECT_EQ(pie.clicked(cx + 90, cy), 0);
    EXPECT_EQ(pie.clicked(cx, cy + 45), 2);
    EXPECT_EQ(pie.clicked(cx, cy + 55), -1);
}

}  // namespace

namespace {

// A legend with more entries than one row (or column) of its room holds:
// the technical chart's titles on a narrow or short chart, the legend on
// each side. Every visible series keeps its entry: each entry (check box
// or symbol to the end of its text) lies inside the chart and inside the
// legend's box, no two overlap, no text is cut, and the plot keeps clear
// of the legend.
TEST(ChartLegend, EntriesThatDoNotFitInOneRowWrapOntoMore) {
    struct Case {
        const char* what;
        int alignment;  // 0 left, 1 right, 2 top, 3 bottom
        int width, height, series;
        bool checks;
    };
    const Case cases[] = {
        {"top, narrow", 2, 300, 400, 4, false},
        {"bottom, narrow", 3, 300, 400, 4, false},
        {"top, narrow, check boxes", 2, 300, 400, 6, true},
        {"bottom, very narrow", 3, 160, 400, 7, false},
        {"right, short", 1, 700, 120, 14, false},
        {"left, short", 0, 700, 120, 14, true},
    };
    const char* titles[] = {"Close", "Volume", "SMA 20(20 Days)", "SMA 50(50 Days)"};
    for (const Case& c : cases) {
        tchart::Chart chart;
        chart.setCanvasSize(c.width, c.height);
        chart.legend().setAlignment(c.alignment);
        chart.legend().setCheckBoxes(c.checks);
        for (int i = 0; i < c.series; ++i) {
            tchart::Series& s = chart.series(chart.addSeries(0));
            s.setTitle(std::string(titles[i % 4]) + (i < 4 ? "" : " " + std::to_string(i)));
            for (int k = 0; k <= 10; ++k) s.addXY(k, k * (i + 1));
        }
        const tchart::Layout& L = chart.layout();
        EXPECT_EQ(static_cast<int>(L.legend_items.size()), c.series) << c.what << ": every series listed";
        std::vector<tchart::Rect> entries;
        for (std::size_t i = 0; i < L.legend_items.size(); ++i) {
            const tchart::LegendItem& it = L.legend_items[i];
            EXPECT_EQ(it.series, static_cast<int>(i)) << c.what << ": in the series' order";
            const int textw = tchart::text_metrics().width(it.text, L.legend_font_px);
            EXPECT_GE(it.text_right, it.text_x + textw) << c.what << ": " << it.text << " cut";
            const tchart::Rect e{it.check.width() > 0 ? it.check.left : it.symbol.left, it.text_y,
                                 it.text_x + textw, it.text_y + L.legend_line_h};
            EXPECT_TRUE(e.left >= 0 && e.top >= 0 && e.right <= c.width && e.bottom <= c.height)
                << c.what << ": " << it.text << " outside the chart";
            EXPECT_TRUE(e.left >= L.legend.left && e.top >= L.legend.top && e.right <= L.legend.right &&
                        e.bottom <= L.legend.bottom)
                << c.what << ": " << it.text << " outside the legend";
            for (const tchart::Rect& o : entries)
                EXPECT_TRUE(e.right <= o.left || o.right <= e.left || e.bottom <= o.top || o.bottom <= e.top)
                    << c.what << ": " << it.text << " overlaps another entry";
            entries.push_back(e);
        }
        const bool rows = c.alignment >= 2;
        int lines = 0;
        for (std::size_t i = 0; i < L.legend_items.size(); ++i)
            if (i == 0 || (rows ? L.legend_items[i].text_y != L.legend_items[i - 1].text_y
                                : L.legend_items[i].text_x != L.legend_items[i - 1].text_x))
                ++lines;
        EXPECT_GT(lines, 1) << c.what << ": the case needs more than one " << (rows ? "row" : "column");
        const tchart::Rect& p = L.plot;
        EXPECT_TRUE(p.right <= L.legend.left || L.legend.right <= p.left || p.bottom <= L.legend.top ||
                    L.legend.bottom <= p.top)
            << c.what << ": the plot runs into the legend";
        EXPECT_LT(p.left, p.right) << c.what;
        EXPECT_LT(p.top, p.bottom) << c.what;
    }
}

}  // namespace
