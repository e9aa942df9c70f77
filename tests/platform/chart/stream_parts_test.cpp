// The value stream with custom axes, axis labels, titles and ticks,
// series parts (names, axes, bars, marks, studies, candles), title
// blocks, legend, panel and pages: every setting round-trips, and streams
// naming what does not exist are refused whole.
#include <gtest/gtest.h>

#include <string>

#include "chart/model/tcchart.h"

namespace {

using tchart::Chart;
using tchart::ChartValue;
using tchart::Series;

// Fills one chart with two custom axes, five series, the title blocks, legend, panel, pages and
// four tools for the first two tests below. The refusal test searches for literal stream text that
// these values produce ("panel.gradient 1 6" comes from the gradient direction 6), so a changed
// value or order of adds here needs its table changed too.
void fillparts(Chart& c) {
    // A series refers to a custom axis by axis id, not by the index returned here: v becomes id 4
    // and h id 5, which the stream holds as "series.axes 5 4", horizontal first.
    const int v = c.axes().addCustom(false);
    const int h = c.axes().addCustom(true);
    tchart::Axis& cv = c.axes().custom(v);
    cv.setStartPosition(80);
    cv.setEndPosition(100);
    cv.setPositionPercent(12.5);
    cv.setIncrement(250);
    cv.labels().setValueFormat("#,##0.0");
    cv.labels().setAngle(45);
    cv.labels().font().setName("Courier New");
    cv.labels().font().setBold(true);
    // The quotes here, and the line break in the annotation text further down, are characters that
    // a stream made of text lines must carry without ending the value early.
    cv.title().setText("Volume \"shares\"");
    cv.title().font().setSize(12);
    cv.setMinorTickCount(4);
    cv.setInnerTickLength(3);
    cv.innerTicksPen().setColor(RGB(1, 2, 3));
    c.axes().bottom().labels().setStyle(2);
    c.axes().bottom().labels().setDateTimeFormat("d-m-yy");
    c.axes().bottom().setIncrement(20);
    c.axes().left().setEndPosition(75);
    c.axes().left().setMinMax(0, 50);
    c.axes().left().setAutomaticMaximum(true);
    c.axes().right().title().setVisible(false);

    Series& candle = c.series(c.addSeries(11));
    candle.setTitle("Price");
    candle.xValues().setDateTime(true);
    // The arguments are X, open, high, low and close; the second candle's low, 7, is read back
    // after the round trip.
    candle.asCandle().add(45000, 10, 14, 9, 12);
    candle.asCandle().add(45001, 12, 13, 7, 8);
    Series& vol = c.series(c.addSeries(14));
    vol.setCustomVerticalAxis(v);
    vol.setCustomHorizontalAxis(h);
    vol.addXY(45000, 1000);
    Series& bars = c.series(c.addSeries(1));
    bars.asBar().setMultiBar(3);
    bars.asBar().setStackGroup(2);
    bars.asBar().setWidthPercent(55);
    bars.asBar().borderPen().setVisible(false);
    bars.setColorEachPoint(true);
    bars.marks().setVisible(true);
    bars.marks().setStyle(7);
    bars.marks().setDrawEvery(2);
    bars.marks().setShape(1);
    bars.marks().setMultiLine(true);
    bars.marks().arrowPen().setColor(RGB(9, 8, 7));
    bars.add(3, "a");
    Series& rsi = c.series(c.addSeries(0));
    rsi.setFunctionType(12);
    rsi.function().setPeriod(14);
    rsi.function().rsi().setParameter(1);
    rsi.setDataSource(candle.name());
    rsi.asLine().pen().setWidth(2);
    rsi.asLine().pointer().setStyle(7);
    Series& pie = c.series(c.addSeries(25));
    pie.asPie().setAutoRadius(true);

    c.subTitle().text().add("sub");
    c.subTitle().setColor(RGB(0, 255, 0));
    c.subFooter().text().add("subfoot");
    c.subFooter().setAlignment(1);
    c.header().font().setItalic(true);
    c.legend().setCheckBoxes(true);
    c.legend().setStyle(3);
    c.legend().setTransparent(true);
    c.legend().setShadowSize(3);
    c.legend().setRoundFrame(true);
    c.legend().symbol().setWidthUnit(0);
    c.legend().symbol().setWidth(150);
    c.legend().framePen().setVisible(false);
    c.panel().setMargins(1, 5, 1, 5);
    c.panel().gradient().setVisible(true);
    c.panel().gradient().setDirection(6);
    c.walls().back().setVisible(false);
    c.pages().setPointsPerPage(1);
    c.pages().setCurrentPage(2);

    tchart::Tools& tools = c.tools();
    tchart::Tool& band = tools.tool(tools.add(5));
    band.asColorBand().setAxis(5);
    band.asColorBand().setStartValue(100);
    band.asColorBand().setEndValue(200);
    band.asColorBand().setTransparency(70);
    tchart::Tool& note = tools.tool(tools.add(10));
    note.asAnnotation().setCorner(3);
    note.asAnnotation().setText("note\nsecond");
    note.asAnnotation().shape().setLeft(20);
    note.asAnnotation().shape().font().setColor(RGB(255, 0, 0));
    tchart::Tool& lines = tools.tool(tools.add(3));
    lines.asDrawLine().setSeries(0);
    lines.asDrawLine().setButton(2);
    lines.asDrawLine().lines().add({45000, 10, 45001, 12.5});
    tools.tool(tools.add(12)).asPageNumber().setText("Page %d of %d");
}

TEST(ChartStreamParts, EverySettingRoundTrips) {
    Chart source;
    fillparts(source);
    // Once with the points and once with the settings alone. Each pass loads into a fresh chart,
    // so nothing left from the other can hide a lost setting.
    for (bool data : {true, false}) {
        const ChartValue v = source.saveToStream(data);
        Chart copy;
        ASSERT_TRUE(copy.loadFromStream(v)) << v.bytes;
        // Without data the copy lacks the points, so equality is asked of the full stream alone.
        // Saving the copy again must give the same bytes, which also catches a difference that the
        // chart's own comparison does not look at.
        if (data) {
            EXPECT_TRUE(copy == source) << v.bytes;
            EXPECT_EQ(copy.saveToStream(true).bytes, v.bytes);
            EXPECT_EQ(copy.series(3).count(), source.series(3).count()) << "the study recomputes";
            EXPECT_EQ(copy.series(0).lowValues().value(1), 7);
            EXPECT_EQ(copy.pages().currentPage(), 2);
        }
        EXPECT_EQ(copy.series(1).verticalAxisId(), static_cast<tchart::AxisId>(4));
        // A study finds its source by name, so names must survive both kinds of stream. With five
        // series loaded the next name is Series6; a count starting afresh would hand out one
        // already taken.
        EXPECT_EQ(copy.series(0).name(), source.series(0).name());
        // Names go on after the loaded ones.
        EXPECT_EQ(copy.series(copy.addSeries(0)).name(), "Series6");
    }
}

TEST(ChartStreamParts, StreamsNamingMissingPartsAreRefused) {
    Chart source;
    fillparts(source);
    const std::string good = source.saveToStream(true).bytes;
    // One edit of the good stream: the first occurrence of from is replaced by to, and an empty to
    // removes it.
    struct Cut {
        const char* what;
        std::string from, to;
    };
    // Each row breaks one thing. For example "series.axes 5 4" becomes "5 9", an id no axis has,
    // or "4 4", where the first axis exists but is vertical.
    const Cut cuts[] = {
        {"a custom axis that does not exist", "axes.custom 1\n", ""},
        {"a series on a missing axis", "series.axes 5 4", "series.axes 5 9"},
        {"a vertical axis as horizontal", "series.axes 5 4", "series.axes 4 4"},
        {"a label style beyond 4", "axis.labels bottom 1 2", "axis.labels bottom 1 7"},
        {"a gradient direction beyond 6", "panel.gradient 1 6", "panel.gradient 1 9"},
        {"more candle rows than points", "series.ohl 2", "series.ohl 3"},
        {"a marks style beyond 9", "series.markstyle 7", "series.markstyle 10"},
        {"an unknown axis pen", "axis.pen left ticks", "axis.pen left other"},
        {"an unknown tool kind", "tool 10\n", "tool 2\n"},
        {"a tool on a missing series", "tool.set 1 0 2", "tool.set 1 9 2"},
    };
    for (const Cut& c : cuts) {
        std::string bad = good;
        const std::size_t at = bad.find(c.from);
        // If the stream no longer holds this text, the test must stop here, since replace at npos
        // would throw.
        ASSERT_NE(at, std::string::npos) << c.what;
        bad.replace(at, c.from.size(), c.to);
        Chart chart;
        // The target starts with one series, a left axis ending at 50 and no custom axes or tools,
        // while the stream brings five series, 75, two axes and four tools. A part applied before
        // the refusal would show in the checks below.
        chart.addSeries(4);
        chart.axes().left().setEndPosition(50);
        EXPECT_FALSE(chart.loadFromStream(ChartValue{bad})) << c.what;
        EXPECT_EQ(chart.seriesCount(), 1) << c.what;
        EXPECT_EQ(chart.axes().customCount(), 0) << c.what;
        EXPECT_EQ(chart.axes().left().endPosition(), 50) << c.what;
        EXPECT_EQ(chart.tools().count(), 0) << c.what;
    }
}

TEST(ChartStreamParts, SettingsWithoutARoleAreKeptAndReadBack) {
    Chart chart;
    Series& s = chart.series(chart.addSeries(0));
    s.marks().setUnnamed(6, 1);
    s.marks().setUnnamed(103, 2.5);
    chart.axes().bottom().setUnnamed(26, 1);
    chart.zoom().setUnnamed(3, 7);
    // The second write to number 6 replaces the 1 stored before, while 103 in the same part must
    // keep its 2.5.
    s.marks().setUnnamed(6, 4);
    EXPECT_EQ(s.marks().unnamed(6), 4);
    EXPECT_EQ(s.marks().unnamed(103), 2.5);
    EXPECT_EQ(chart.axes().bottom().unnamed(26), 1);
    EXPECT_EQ(chart.zoom().unnamed(3), 7);
    EXPECT_EQ(chart.zoom().unnamed(4), 0) << "never set";
}

}  // namespace

namespace {

// Some of these settings sit on nested parts (the title of a custom axis, the RSI of a function),
// so the stream must tie each number to its own part. They are saved without data, as they are
// settings and not points.
TEST(ChartStreamParts, SettingsWithoutARoleRideInTheStream) {
    Chart chart;
    Series& s = chart.series(chart.addSeries(0));
    chart.series(chart.addSeries(1)).asBar().setUnnamed(2, 3);
    const int v = chart.axes().addCustom(false);
    chart.axes().custom(v).title().setUnnamed(9, -1.5);
    s.marks().setUnnamed(103, 2.5);
    s.function().rsi().setUnnamed(1, 14);
    chart.canvas().setUnnamed(2, 1);
    chart.tools().tool(chart.tools().add(8)).setUnnamed(3, 5);
    chart.setUnnamed(0x37, 1);
    Chart copy;
    ASSERT_TRUE(copy.loadFromStream(chart.saveToStream(false)));
    EXPECT_EQ(copy.series(0).marks().unnamed(103), 2.5);
    EXPECT_EQ(copy.series(0).function().rsi().unnamed(1), 14);
    EXPECT_EQ(copy.series(1).asBar().unnamed(2), 3);
    EXPECT_EQ(copy.axes().custom(v).title().unnamed(9), -1.5);
    EXPECT_EQ(copy.canvas().unnamed(2), 1);
    EXPECT_EQ(copy.tools().tool(0).unnamed(3), 5);
    EXPECT_EQ(copy.unnamed(0x37), 1);
    EXPECT_EQ(copy.series(0).marks().unnamed(6), 0);

    // A part beyond the chart's parts: refused whole.
    const std::string good = chart.saveToStream(false).bytes;
    std::string bad = good;
    // The line goes before the last "end", so it stands inside the stream; rfind passes over an
    // earlier "end" in other text.
    bad.insert(bad.rfind("end"), "unnamed 99999 1 1\n");
    // By now copy holds loaded content, so comparing full saves shows that the failed load left it
    // alone.
    const std::string was = copy.saveToStream(true).bytes;
    EXPECT_FALSE(copy.loadFromStream(ChartValue{bad}));
    EXPECT_EQ(copy.saveToStream(true).bytes, was);
}

}  // namespace
