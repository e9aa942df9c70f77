// The second tier's drawing in real windows: split panes with nothing in
// their gap, candles up and down, a volume line down to the axis minimum,
// a study passing through its computed points, legend check boxes and
// styles, title blocks and the panel's gradient, margins and picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/view/tchtchart.h"
#include "common/tempdir.h"
#include "chartprobe.h"
#include "support/testkit.h"

namespace {

using tchart::Series;

using chartprobe::near_colour;

// The fixture puts a borderless 800 x 600 chart at the client origin of a larger top window, so
// the model's layout coordinates serve directly as pixel coordinates in a grabbed image: column
// 799 and row 599 are the last ones.
struct ChartPanes : ::testing::Test {
    CWnd top;
    CTCHTChart chart;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 840, 640),
                                 nullptr, 0));
        ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 9));
    }
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    tchart::Chart& model() { return chart.chart(); }
    // Grid lines would cross the pixels that the tests compare exactly. The loop covers only the
    // axes that exist when it is called, so an axis added later keeps its grid.
    void no_grid() {
        for (int a = 0; a < model().axes().total(); ++a)
            model().axes().axis(static_cast<tchart::AxisId>(a)).gridPen().setVisible(false);
    }
};

TEST_F(ChartPanes, GapBetweenPanesHoldsOnlyThePanel) {
    // This reference is used again after two more addSeries calls, so the model has to keep
    // references to series valid while its list grows.
    Series& price = model().series(model().addSeries(11));
    price.xValues().setDateTime(true);
    for (int i = 0; i < 20; ++i) price.asCandle().add(45000 + i, 10 + i % 3, 14 + i % 3, 8, 12);
    // Positions are percentages of the plot's height from its top. The left axis stops at 75 and
    // the custom one starts at 80, which leaves a gap of 5 percent between the panes.
    model().axes().left().setEndPosition(75);
    const int v = model().axes().addCustom(false);
    model().axes().custom(v).setStartPosition(80);
    Series& vol = model().series(model().addSeries(14));
    vol.setCustomVerticalAxis(v);
    for (int i = 0; i < 20; ++i) vol.addXY(45000 + i, 500 + i * 10);
    Series& sma = model().series(model().addSeries(0));
    sma.setFunctionType(23);  // Bollinger bands reach beyond the price pane's range
    sma.function().setPeriod(3);
    // The study finds its source by the series' name, not by index or reference.
    sma.setDataSource(price.name());
    const tchart::Layout& L = model().layout();
    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    // Rounding inwards plus two pixels keeps the edges of both panes out of the scan. With the
    // plot's top at 20 and a height of 500, the gap runs from 395 to 420 and the rows scanned are
    // 397 to 418.
    const int from = static_cast<int>(std::ceil(L.plot.top + 0.75 * L.plot.height())) + 2;
    const int to = static_cast<int>(std::floor(L.plot.top + 0.80 * L.plot.height())) - 2;
    ASSERT_LT(from, to);
    for (int y = from; y <= to; ++y)
        for (int x = L.plot.left + 2; x < L.plot.right - 2; ++x)
            ASSERT_EQ(img.at(x, y), tchart::kPanelColour) << x << "," << y;
    // The study's line passes through its computed points.
    for (int i = 0; i < sma.count(); i += 4) {
        EXPECT_TRUE(near_colour(img, sma.calcXPos(i), sma.calcYPos(i), sma.drawnColor(), 2)) << "point " << i;
    }
}

TEST_F(ChartPanes, CandlesVolumeAndHighLowBars) {
    no_grid();
    Series& c = model().series(model().addSeries(11));
    c.setColor(RGB(0, 0, 160));
    // After X come open, high, low and close. This candle's body spans 10 to 30 and its upper wick
    // runs to 40, so value 20 samples the body and 38 the wick. In the next one the body spans 30
    // down to 15, and 22 lies inside it.
    c.asCandle().add(1, 10, 40, 5, 30);   // up: white body
    c.asCandle().add(2, 30, 35, 10, 15);  // down: red body
    Series& v = model().series(model().addSeries(14));
    v.setColor(RGB(0, 150, 0));
    v.setVerticalAxis(1);
    v.addXY(1.5, 200);
    v.addXY(1.6, 300);
    // The line for 200 is therefore drawn from 100 up to 200: values 110 and 190 must show its
    // colour and 215 must not. The neighbour at X 1.6 reaches 300, so it has to stand far enough
    // away not to be picked up at 215.
    model().axes().right().setMinMax(100, 400);  // 0 is out of range: from the minimum
    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    const tchart::Axis& left = model().axes().left();
    const int x1 = c.calcXPos(0), x2 = c.calcXPos(1);
    // Two pixels right of the centre keeps the sample off the column where the wick runs.
    EXPECT_EQ(img.at(x1 + 2, left.calcPosValue(20)), RGB(255, 255, 255));
    EXPECT_EQ(img.at(x2 + 2, left.calcPosValue(22)), RGB(255, 0, 0));
    EXPECT_TRUE(near_colour(img, x1, left.calcPosValue(38), RGB(0, 0, 160)))
        << "the wick in the series colour";
    const int vx = v.calcXPos(0);
    const tchart::Axis& right = model().axes().right();
    EXPECT_TRUE(near_colour(img, vx, right.calcPosValue(110), RGB(0, 150, 0)));
    EXPECT_TRUE(near_colour(img, vx, right.calcPosValue(190), RGB(0, 150, 0)));
    EXPECT_FALSE(near_colour(img, vx, right.calcPosValue(215), RGB(0, 150, 0)));

    // The references c and v belong to the list emptied here and must not be used below.
    model().removeAllSeries();
    Series& hl = model().series(model().addSeries(32));
    // The values are X, high and low. Value 20 lies inside this bar, which spans 10 to 30, while
    // 28 lies above the second one, which ends at 25.
    hl.asHighLow().add(1, 30, 10, "a", RGB(200, 0, 200));
    hl.asHighLow().add(2, 25, 5, "b", RGB(200, 0, 200));
    const mxtest::image img2 = mxtest::grab(chart.m_hWnd);
    EXPECT_EQ(img2.at(hl.calcXPos(0), model().axes().left().calcPosValue(20)), RGB(200, 0, 200));
    EXPECT_NE(img2.at(hl.calcXPos(1), model().axes().left().calcPosValue(28)), RGB(200, 0, 200));
}

TEST_F(ChartPanes, LegendCheckBoxesStylesAndSeriesColours) {
    Series& a = model().series(model().addSeries(0));
    a.addXY(1, 1);
    a.addXY(2, 5);
    Series& b = model().series(model().addSeries(0));
    b.addXY(1, 2);
    model().legend().setCheckBoxes(true);
    // The layout is asked for afresh on each call, so the text reflects the style set just before.
    auto texts = [&]() {
        std::string all;
        for (const tchart::LegendItem& it : model().layout().legend_items) all += it.text + "|";
        return all;
    };
    EXPECT_EQ(texts(), "Series1|Series2|");
    model().legend().setStyle(3);
    // Style 3 lists each series with its last value: 5 for the first, 2 for the second.
    EXPECT_EQ(texts(), "5|2|");
    model().legend().setStyle(2);
    // Style 2 lists the points of the first series, 1 and 5, instead of the series.
    EXPECT_EQ(texts(), "1|5|");
    // The entries must stand for series again before the click, since entry 1 is taken below as
    // the second series.
    model().legend().setStyle(0);
    // A click on a check box hides its series; another shows it again.
    const tchart::Rect box = model().layout().legend_items[1].check;
    ASSERT_GT(box.width(), 0);
    // The same point is clicked twice, which works only because hiding the series leaves its
    // entry, and so its check box, in place.
    const int cx = box.left + box.width() / 2, cy = box.top + box.height() / 2;
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, cx, cy));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, cx, cy));
    EXPECT_FALSE(b.visible());
    EXPECT_EQ(texts(), "Series1|Series2|") << "a hidden series stays listed, unchecked";
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, cx, cy));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, cx, cy));
    EXPECT_TRUE(b.visible());

    model().legend().setTextInSeriesColours(true);
    a.setColor(RGB(0, 0, 255));
    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    const tchart::LegendItem& it = model().layout().legend_items[0];
    // The scan starts at the text and not at the symbol, which also takes the series' colour and
    // would pass the test by itself. One pixel of pure blue is enough, as smoothed glyph edges may
    // be blends.
    bool blue = false;
    for (int y = it.text_y; y < it.text_y + 13; ++y)
        for (int x = it.text_x; x < it.text_x + 30; ++x)
            blue = blue || near_colour(img, x, y, RGB(0, 0, 255), 0);
    EXPECT_TRUE(blue);
}

// A round frame leaves the legend's corners to the panel; a square one
// fills them.
TEST_F(ChartPanes, LegendRoundFrameLeavesItsCorners) {
    model().series(model().addSeries(0)).add(1);
    model().legend().setColor(RGB(255, 0, 0));
    for (bool round : {false, true}) {
        model().legend().setRoundFrame(round);
        const mxtest::image img = mxtest::grab(chart.m_hWnd);
        const tchart::Rect box = model().layout().legend;
        const COLORREF corner = img.at(box.left + 1, box.top + 1);
        // The middle of the top edge is the control: it must be red with either frame, so a corner
        // that is not red means rounding and not a missing fill.
        const COLORREF middle = img.at((box.left + box.right) / 2, box.top + 2);
        EXPECT_EQ(middle, RGB(255, 0, 0)) << round;
        EXPECT_EQ(corner == RGB(255, 0, 0), !round) << round;
    }
}

TEST_F(ChartPanes, TitleBlocksGradientMarginsAndPicture) {
    model().header().text().setItem(0, "Header");
    model().subTitle().text().add("Sub title");
    model().footer().text().add("Footer");
    model().subFooter().text().add("Sub footer");
    model().subTitle().setColor(RGB(0, 255, 0));
    const tchart::Layout& L = model().layout();
    ASSERT_EQ(L.header.size(), 2u);
    ASSERT_EQ(L.footer.size(), 2u);
    EXPECT_LT(L.header[0].rect.top, L.header[1].rect.top) << "the subtitle under the header";
    // The footer blocks are listed from the bottom up, so entry 0 is the lowest, whereas the
    // header blocks are listed from the top down.
    EXPECT_EQ(L.footer[0].text, "Sub footer");
    EXPECT_GT(L.footer[0].rect.top, L.footer[1].rect.top) << "the subfooter under the footer";
    mxtest::image img = mxtest::grab(chart.m_hWnd);
    EXPECT_EQ(img.at(L.header[1].rect.left + 2, L.header[1].rect.top + 1), RGB(0, 255, 0));

    model().panel().gradient().setStartColor(RGB(255, 0, 0));
    model().panel().gradient().setEndColor(RGB(0, 0, 255));
    model().panel().gradient().setDirection(0);
    model().panel().gradient().setVisible(true);
    // The refused direction must leave 0 in force: the image grabbed next still has to run from
    // red at the top to blue at the bottom.
    EXPECT_THROW(model().panel().gradient().setDirection(7), tchart::ChartError);
    img = mxtest::grab(chart.m_hWnd);
    // These are the first and last rows of the 600. The limit of 240 instead of 255 leaves room
    // for the rounding of the blend.
    const COLORREF t = img.at(2, 0), b = img.at(2, 599);
    EXPECT_GT(GetRValue(t), 240);
    EXPECT_GT(GetBValue(b), 240);

    model().panel().setMargins(10, 10, 10, 10);
    // Margins are percentages of the chart's size: 10 percent of 800 pixels is 80.
    EXPECT_GE(model().layout().plot.left, 80);

    mxtest::TempDir dir;
    const std::string png = dir.file("back.png");
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(pic.save(QString::fromStdString(png)));
    EXPECT_FALSE(model().panel().loadBackImage(dir.path())) << "a folder is not a picture";
    // This device never reaches an end of file, so a loader that read it to the end would not
    // return.
    EXPECT_FALSE(model().panel().loadBackImage("/dev/zero"));
    EXPECT_TRUE(model().panel().backImage().empty());
    EXPECT_TRUE(model().panel().loadBackImage(png));
    img = mxtest::grab(chart.m_hWnd);
    // The gradient is still switched on, so this also shows that the picture is painted over it.
    // PNG is lossless, which allows an exact comparison.
    EXPECT_EQ(img.at(3, 3), RGB(1, 2, 3));
}

TEST_F(ChartPanes, PagesShowTheirPointsAndWidthResizesTheWindow) {
    Series& s = model().series(model().addSeries(0));
    for (int i = 0; i < 25; ++i) s.addXY(i * 2, i);
    model().pages().setPointsPerPage(10);
    // 25 points at 10 to a page make two full pages and one of 5. Page 2 holds points 10 to 19,
    // and with X at twice the index the axis runs from 20 to 38.
    EXPECT_EQ(model().pages().pageCount(), 3);
    model().pages().setCurrentPage(2);
    EXPECT_EQ(model().axes().bottom().minimum(), 20);
    EXPECT_EQ(model().axes().bottom().maximum(), 38);
    model().pages().setCurrentPage(9);
    // A page past the end is brought back to the last one, whose final point, 24, has X 48.
    EXPECT_EQ(model().pages().currentPage(), 3);
    EXPECT_EQ(model().axes().bottom().maximum(), 48);
    model().pages().setPointsPerPage(-4);
    // A negative size becomes 0, which means no paging: all points on one page.
    EXPECT_EQ(model().pages().pointsPerPage(), 0);
    EXPECT_EQ(model().pages().pageCount(), 1);

    model().setWidth(611);
    model().setHeight(463);
    EXPECT_EQ(model().canvas().width(), 611);
    EXPECT_EQ(model().canvas().height(), 463);
    CRect r;
    chart.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, so the rectangle is converted to the parent's
    // client area, where the chart was created at 0, 0.
    top.ScreenToClient(&r);
    EXPECT_EQ(r.left, 0) << "the top-left stays";
}

TEST_F(ChartPanes, ToolsBandAnnotationPageNumberAndLines) {
    no_grid();
    Series& s = model().series(model().addSeries(0));
    for (int i = 0; i < 25; ++i) s.addXY(i, i);
    tchart::Tools& tools = model().tools();
    EXPECT_THROW(tools.add(2), tchart::ChartError);
    tchart::Tool& band = tools.tool(tools.add(5));
    band.asColorBand().setAxis(0);
    // The refused call must leave the band on axis 0; the pixels read further down depend on it.
    EXPECT_THROW(band.asColorBand().setAxis(5), tchart::ChartError) << "no custom axis 0";
    band.asColorBand().setStartValue(5);
    band.asColorBand().setEndValue(10);
    band.asColorBand().setColor(RGB(0, 0, 255));
    // Only an opaque band gives the exact blue compared below.
    band.asColorBand().setTransparency(0);
    band.asColorBand().pen().setVisible(false);
    tchart::Tool& note = tools.tool(tools.add(10));
    note.asAnnotation().setText("Note");
    note.asAnnotation().setCorner(3);
    tchart::Tool& page = tools.tool(tools.add(12));
    page.asPageNumber().setText("Page %d of %d");
    page.asAnnotation().shape().setLeft(10);
    page.asAnnotation().shape().setTop(10);
    model().pages().setPointsPerPage(10);
    model().pages().setCurrentPage(2);
    tchart::Tool& draw = tools.tool(tools.add(3));
    draw.asDrawLine().lines().add({11, 12, 18, 19});
    draw.asDrawLine().lines().add({12, 19, 18, 12});
    draw.asDrawLine().select(0);
    draw.asDrawLine().deleteSelected();
    ASSERT_EQ(draw.asDrawLine().lines().count(), 1);
    // The two lines start at Y 12 and 19, so 19 shows that the first was deleted and the second
    // moved up to index 0.
    EXPECT_EQ(draw.asDrawLine().lines().line(0).y0, 19);
    EXPECT_THROW(draw.asDrawLine().setSeries(3), tchart::ChartError);
    // Four tools hold indices 0 to 3, so 4 is the first one out of range. This also shows that the
    // refused add(2) left no entry behind.
    EXPECT_THROW(tools.tool(4), tchart::ChartError);

    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    const tchart::Axis& left = model().axes().left();
    const int mid = (model().layout().plot.left + model().layout().plot.right) / 2;
    EXPECT_EQ(img.at(mid + 3, left.calcPosValue(7.5)), RGB(0, 0, 255));
    EXPECT_NE(img.at(mid + 3, left.calcPosValue(15)), RGB(0, 0, 255));
    // The annotation's box stands in the bottom right corner.
    EXPECT_EQ(img.at(799 - 12, 599 - 10), RGB(255, 255, 255));
    tools.remove(1);
    EXPECT_EQ(tools.count(), 3);
    // Removing the annotation at index 1 moves the later tools down by one, so the page number
    // goes from 2 to 1. Indices kept from before a removal are stale.
    EXPECT_EQ(tools.tool(1).kind(), 12);
    tools.clear();
    EXPECT_EQ(tools.count(), 0);
}

}  // namespace
