// Axes of the second tier without a window: split panes on custom axes,
// per-cent positions, extremes, date increments, label styles and the
// value and date pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/model/tcchart.h"
#include "chart/model/tclayout.h"

namespace {

using tchart::AxisId;
using tchart::Chart;
using tchart::ChartError;
using tchart::Series;

// Builds small charts in memory, sets axis properties on them and compares the results with
// expected numbers. A chart gets its series and points first; chart.layout() or an axis getter
// then yields the plot rectangle, ticks, positions and extremes. Settings change between queries,
// so the checks also need each query to reflect the latest state. The table-driven chart tests
// build a fresh chart per row, so no row inherits settings from another. The last two tests need
// no chart and call the picture formatters directly.
TEST(ChartAxes, CustomAxesSplitThePlotIntoPanes) {
    Chart chart;
    chart.setCanvasSize(800, 600);
    Series& price = chart.series(chart.addSeries(11));
    Series& volume = chart.series(chart.addSeries(14));
    for (int i = 0; i < 10; ++i) {
        price.asCandle().add(45000 + i, 10, 12, 8, 11);
        volume.addXY(45000 + i, 100 * (i + 1));
    }
    // Per cents run down from the top of the plot: the left axis ends at 75 and the custom one
    // starts at 80, which leaves a gap of 5 per cent between the panes.
    chart.axes().left().setEndPosition(75);
    const int v = chart.axes().addCustom(false);
    chart.axes().custom(v).setStartPosition(80);
    chart.axes().custom(v).setEndPosition(100);
    volume.setCustomVerticalAxis(v);
    // One custom axis exists, so 1 is past the end and -1 before the start. Both must throw and
    // leave the series on axis v, which the pane checks below rely on.
    EXPECT_THROW(volume.setCustomVerticalAxis(1), ChartError);
    EXPECT_THROW(volume.setCustomHorizontalAxis(-1), ChartError);

    const tchart::Layout& L = chart.layout();
    const tchart::Rect& p = L.plot;
    const double h = p.height();
    for (int i = 0; i < 10; ++i) {
        const int py = price.calcYPos(i), vy = volume.calcYPos(i);
        // One pixel of slack absorbs rounding: calcYPos yields whole pixels, while the pane limits
        // are fractions of the plot height.
        EXPECT_LE(py, p.top + 0.75 * h + 1);
        EXPECT_GE(vy, p.top + 0.80 * h - 1);
        EXPECT_LE(vy, p.bottom + 1);
        EXPECT_EQ(price.calcXPos(i), volume.calcXPos(i)) << "one bottom axis for both panes";
    }
    // The volume axis scales on its own series only.
    EXPECT_EQ(chart.axes().custom(v).maxYValue(), 1000);
    // 12 is the candles' high, not their close of 11, and the volumes up to 1000 must not reach
    // this axis.
    EXPECT_EQ(chart.axes().left().maxYValue(), 12);
    EXPECT_EQ(chart.axes().custom(v).calcPosValue(chart.axes().custom(v).maximum()),
              static_cast<int>(std::lround(p.top + 0.8 * h)));

    // Removing the custom axes puts their series back on the default one.
    chart.axes().removeAllCustom();
    EXPECT_EQ(volume.verticalAxisId(), AxisId::left);
    EXPECT_THROW(chart.axes().custom(0), ChartError);
}

// One row of the position table. The per cent counts from the axis's own edge but the expected
// fraction from the left or top, so right at 25 expects 1 - 0.25 = 0.75 and bottom at 20 expects
// 0.8.
struct PositionCase {
    AxisId axis;  // a default axis, or left for a custom vertical one
    bool custom;
    double percent;
    double expect_fraction;  // of the plot width (vertical) or height from the top
};

TEST(ChartAxes, PerCentPositionsFromEachAxisOwnEdge) {
    const PositionCase cases[] = {
        {AxisId::left, false, 0, 0},      {AxisId::left, false, 50, 0.5}, {AxisId::right, false, 0, 1},
        {AxisId::right, false, 25, 0.75}, {AxisId::left, true, 30, 0.3},  {AxisId::bottom, false, 0, 1},
        {AxisId::bottom, false, 20, 0.8}, {AxisId::top, false, 10, 0.1},
    };
    for (const PositionCase& c : cases) {
        Chart chart;
        chart.setCanvasSize(600, 400);
        Series& s = chart.series(chart.addSeries(0));
        s.addXY(0, 0);
        s.addXY(1, 1);
        tchart::Axis* a = &chart.axes().axis(c.axis);
        // addCustom(false) makes a vertical axis, so a custom row is checked against the plot
        // width below.
        if (c.custom) a = &chart.axes().custom(chart.axes().addCustom(false));
        a->setPositionPercent(c.percent);
        const tchart::Rect& p = chart.layout().plot;
        const bool vertical = !a->horizontal();
        const double want =
            vertical ? p.left + c.expect_fraction * p.width() : p.top + c.expect_fraction * p.height();
        EXPECT_NEAR(a->position(), want, 1) << static_cast<int>(c.axis) << " at " << c.percent;
    }
}

TEST(ChartAxes, ExtremesCountHighLowAndSkipNulls) {
    Chart chart;
    EXPECT_EQ(chart.axes().left().minYValue(), 0);
    EXPECT_EQ(chart.axes().left().maxYValue(), 0) << "an axis without data answers 0 and 0";
    Series& c = chart.series(chart.addSeries(11));
    // The values are x, open, high, low and close. The lows 2 and 4 and the highs 9 and 8 give the
    // range 2 to 9; opens and closes alone would give 5 to 6.
    c.asCandle().add(10, 5, 9, 2, 6);
    c.asCandle().add(11, 6, 8, 4, 5);
    // The null point keeps its slot, so the count is 3, yet neither its -100 nor its x of 12 may
    // widen an axis.
    c.addNullXY(12, -100);
    EXPECT_EQ(chart.axes().left().minYValue(), 2);
    EXPECT_EQ(chart.axes().left().maxYValue(), 9);
    EXPECT_EQ(chart.axes().bottom().minXValue(), 10);
    EXPECT_EQ(chart.axes().bottom().maxXValue(), 11);
    ASSERT_EQ(c.yValues().count(), 3);
    EXPECT_EQ(c.yValues().value(1), 5) << "a candle's Y values are its closes";
    EXPECT_EQ(c.openValues().value(1), 6);
    EXPECT_EQ(c.highValues().value(0), 9);
    EXPECT_EQ(c.lowValues().value(0), 2);
    Series& hl = chart.series(chart.addSeries(32));
    hl.asHighLow().add(10, 20, -3, "x");
    EXPECT_EQ(chart.axes().left().minYValue(), -3);
    EXPECT_EQ(chart.axes().left().maxYValue(), 20);

    // Automatic minimum and maximum switch separately.
    chart.axes().left().setMinMax(-50, 50);
    // setMinMax fixed both ends. Making the maximum automatic again drops the 50 and returns to
    // the data's 20, give or take a small margin, while the minimum stays at -50.
    chart.axes().left().setAutomaticMaximum(true);
    EXPECT_EQ(chart.axes().left().minimum(), -50);
    EXPECT_GT(chart.axes().left().maximum(), 19.9);
    EXPECT_LT(chart.axes().left().maximum(), 21);
}

struct IncrementCase {
    double increment;
    double from, to;  // OLE days
    const char* first;
    const char* second;
    int ticks;  // -1: not checked
};

TEST(ChartAxes, DateIncrementCodesStepByTheirNames) {
    const double jan1 = tchart::date_to_ole(2024, 1, 1);
    const IncrementCase cases[] = {
        {15, jan1, jan1 + 10, "1-1-24", "2-1-24", 11},
        // Day steps count from day 0 (30 December 1899, a Saturday).
        {18, jan1, jan1 + 28, "6-1-24", "13-1-24", 4},
        {20, jan1, tchart::date_to_ole(2024, 12, 31), "1-1-24", "1-2-24", 12},
        {21, jan1, tchart::date_to_ole(2024, 12, 31), "1-1-24", "1-3-24", 6},
        {23, jan1, tchart::date_to_ole(2027, 6, 1), "1-1-24", "1-1-25", 4},
        {3.5, jan1, jan1 + 7, "2-1-24", "6-1-24", 2},
    };
    for (const IncrementCase& c : cases) {
        Chart chart;
        chart.setCanvasSize(4000, 300);
        Series& s = chart.series(chart.addSeries(0));
        s.xValues().setDateTime(true);
        s.addXY(c.from, 1);
        s.addXY(c.to, 2);
        tchart::Axis& b = chart.axes().bottom();
        // Day steps fall on multiples counted from day 0, not from the first point. 1 January 2024
        // is day 45292, so a step of 7 first lands on 7 * 6471 = 45297, 6 January. A plain 3.5
        // lands on 45293.5, noon of 2 January, and then on 45297. Month and year steps land on the
        // first of a month.
        b.setIncrement(c.increment);
        b.labels().setDateTimeFormat("d-m-yy");
        const tchart::AxisScale& sc = chart.layout().axis[static_cast<int>(AxisId::bottom)];
        // Fatal on purpose: the next two checks index ticks 0 and 1.
        ASSERT_GE(sc.ticks.size(), 2u) << c.increment;
        EXPECT_EQ(sc.ticks[0].text, c.first) << c.increment;
        EXPECT_EQ(sc.ticks[1].text, c.second) << c.increment;
        if (c.ticks >= 0) {
            EXPECT_EQ(static_cast<int>(sc.ticks.size()), c.ticks) << c.increment;
        }
    }
}

TEST(ChartAxes, LabelStylesAndValueIncrements) {
    Chart chart;
    chart.setCanvasSize(800, 400);
    Series& s = chart.series(chart.addSeries(0));
    s.addXY(1, 10, "one");
    s.addXY(2, 20, "two");
    s.addXY(3, 35, "three");
    // Asks for the layout on every call, so it sees the style set just before. The bar after each
    // tick keeps empty labels countable.
    auto texts = [&](AxisId a) {
        std::string all;
        for (const tchart::Tick& t : chart.layout().axis[static_cast<int>(a)].ticks) all += t.text + "|";
        return all;
    };
    EXPECT_EQ(texts(AxisId::bottom), "one|two|three|") << "automatic: point labels when there are some";
    chart.axes().bottom().labels().setStyle(2);
    chart.axes().bottom().setIncrement(1);
    EXPECT_EQ(texts(AxisId::bottom), "1|2|3|");
    chart.axes().bottom().labels().setStyle(1);
    EXPECT_EQ(texts(AxisId::bottom), "|||") << "no label texts (grid and ticks stay)";
    chart.axes().bottom().labels().setStyle(3);
    EXPECT_EQ(texts(AxisId::bottom), "1|2|3|");
    chart.axes().bottom().labels().setStyle(4);
    EXPECT_EQ(texts(AxisId::bottom), "one|two|three|");
    EXPECT_THROW(chart.axes().bottom().labels().setStyle(5), ChartError);

    tchart::Axis& left = chart.axes().left();
    // 0 to 40 in steps of 10 gives five ticks, since both ends get one.
    left.setMinMax(0, 40);
    left.setIncrement(10);
    left.labels().setValueFormat("0.0 \"kg\"");
    EXPECT_EQ(texts(AxisId::left), "0.0 kg|10.0 kg|20.0 kg|30.0 kg|40.0 kg|");
}

struct PictureCase {
    double v;
    const char* picture;
    const char* want;
};

TEST(ChartAxes, ValuePictures) {
    const PictureCase cases[] = {
        {1234.5678, "#,##0.###", "1,234.568"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "#,##0.", "1,235"},
        {0.25, "0%", "25%"},
        {-3.5, "0.0", "-3.5"},
        {-3.5, "0.0;(0.0)", "(3.5)"},
        {0.5, "#.##", ".5"},
        {7, "\"USD \"0", "USD 7"},
        {1e6, "#,##0", "1,000,000"},
        {12, "00000", "00012"},
    };
    // A half rounds away from zero, so 1234.5 without decimals gives 1,235. The section after a
    // semicolon formats negatives and replaces the minus sign.
    for (const PictureCase& c : cases) EXPECT_EQ(tchart::format_picture(c.v, c.picture), c.want) << c.picture;
}

TEST(ChartAxes, DatePictures) {
    // 2024-03-05 14:07:09 (a Tuesday).
    const double t = tchart::date_to_ole(2024, 3, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0;
    const PictureCase cases[] = {
        {t, "d-m-yy", "5-3-24"},       {t, "dd/mm/yyyy", "05/03/2024"},
        {t, "ddd d mmm", "Tue 5 Mar"}, {t, "dddd, mmmm d", "Tuesday, March 5"},
        {t, "hh:mm", "14:07"},         {t, "h:nn:ss", "14:07:09"},
        {t, "h:mm am/pm", "2:07 PM"},  {t, "yyyy-mm-dd 'at' hh:nn", "2024-03-05 at 14:07"},
    };
    // mm means minutes after an hour field and the month elsewhere, while nn gives minutes. An
    // am/pm field switches the hour to twelve-hour form, 14 to 2.
    for (const PictureCase& c : cases) EXPECT_EQ(tchart::format_date(c.v, c.picture), c.want) << c.picture;
}

}  // namespace
