// Mouse work in a real chart window, by user simulation: lines drawn,
// selected and deleted; a mark dragged and reset; the crosshair; mark
// tips; the zoom's button and the animation's length; links; event 1 once
// per change of what is shown.
#include <gtest/gtest.h>

#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/view/tccanvas.h"
#include "chart/view/tcevents.h"
#include "chart/view/tchtchart.h"
#include "chart/view/tcnavigator.h"
#include "chart/view/tcpainter.h"
#include "mfc/wnd/qtbridge.h"
#include "chartprobe.h"
#include "support/testkit.h"

namespace {

using tchart::Series;

// The same number goes to Create and to the event sink map; if the two differed, event 1 would not
// reach the host.
constexpr UINT kToolsId = 1613;
const COLORREF kToolsBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 160, 0);

using chartprobe::near_colour;

int& repaints() {
    static int n = 0;
    return n;
}

// The host of 16.117's kind: on event 1 it writes the source caption into
// the subfooter, as its handler does on every repaint.
struct toolhost : CWnd {
    CTCHTChart* chart = nullptr;
    // Changes the chart from inside its own repaint event. This settles because equal values count
    // as no change: the first call adds the caption and so brings a second event, and the second
    // call writes the same text and brings no third.
    void after_draw() {
        ++repaints();
        tchart::Title& f = chart->chart().subFooter();
        // The first call adds the line and later ones replace it, so the subfooter stays at one
        // line however often the event comes.
        if (f.text().count() > 0)
            f.text().setItem(0, "SOURCE: test");
        else
            f.text().add("SOURCE: test");
        f.font().setItalic(false);
        f.setAlignment(0);
        chart->chart().canvas().setUnnamed(2, 1);
        chart->chart().internalRepaint();
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(toolhost, CWnd)
    ON_EVENT(toolhost, kToolsId, 1, after_draw, VTS_NONE)
END_EVENTSINK_MAP()

struct ChartTools : ::testing::Test {
    toolhost top;
    CTCHTChart chart;
    void SetUp() override {
        repaints() = 0;
        // Set before the windows exist, as the handler follows this pointer from the first event
        // on.
        top.chart = &chart;
        ASSERT_TRUE(top.CreateEx(0, nullptr, "tools", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 440),
                                 nullptr, 0));
        ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, kToolsId));
    }
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    tchart::Chart& model() { return chart.chart(); }
    Series& line() {
        Series& s = model().series(model().addSeries(0));
        for (int i = 0; i <= 10; ++i) s.addXY(i, i);
        return s;
    }
    // Press, a move halfway, a move to the end, release. The button is passed with the moves too,
    // as it is held down during a drag. A failed ASSERT leaves this helper, not the calling test.
    void drag(int x0, int y0, int x1, int y1, UINT button = MK_LBUTTON) {
        ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, x0, y0, button));
        ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, (x0 + x1) / 2, (y0 + y1) / 2, button));
        ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, x1, y1, button));
        ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, x1, y1, button));
    }
    // Paints now and delivers what the paint posted.
    void show() {
        model().internalRepaint();
        mxtest::pump();
    }
};

TEST_F(ChartTools, LinesAreDrawnSelectedAndDeleted) {
    line();
    tchart::Tool& t = model().tools().tool(model().tools().add(3));
    t.asDrawLine().setSeries(0);
    t.asDrawLine().pen().setColor(kToolsBlue);
    t.asDrawLine().pen().setWidth(3);
    const tchart::Layout& L = model().layout();
    const int x0 = L.plot.left + 40, y0 = L.plot.top + 40, x1 = L.plot.right - 60, y1 = L.plot.bottom - 50;
    drag(x0, y0, x1, y1);
    ASSERT_EQ(t.asDrawLine().lines().count(), 1);
    EXPECT_FALSE(model().zoom().isZoomed()) << "the tool took the drag, not the zoom";
    const tchart::DrawnLine& l = t.asDrawLine().lines().line(0);
    // The line is stored in axis values, not pixels, so the expected ends are converted through
    // the layout the drag was measured in.
    EXPECT_NEAR(l.x0, L.value(static_cast<int>(tchart::AxisId::bottom), x0), 1e-9);
    EXPECT_NEAR(l.y1, L.value(static_cast<int>(tchart::AxisId::left), y1), 1e-9);
    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    EXPECT_TRUE(near_colour(img, (x0 + x1) / 2, (y0 + y1) / 2, kToolsBlue));

    // A click on the line selects it; one beside every line selects none.
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, (x0 + x1) / 2, (y0 + y1) / 2 + 2));
    EXPECT_EQ(t.asDrawLine().selected(), 0);
    EXPECT_EQ(t.asDrawLine().lines().count(), 1) << "a click draws nothing";
    // The click above hit the line from two pixels off its middle. The corner (x1, y0) lies far
    // from the diagonal, so this one clears the selection.
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, x1, y0));
    EXPECT_EQ(t.asDrawLine().selected(), -1);
    // Nothing is selected at this point, so the line is picked again, at a quarter of its length,
    // to give deleteSelected something to act on.
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, x0 + (x1 - x0) / 4, y0 + (y1 - y0) / 4));
    t.asDrawLine().deleteSelected();
    EXPECT_EQ(t.asDrawLine().lines().count(), 0);

    // Its button only: a right drag stays a pan, a left drag with the
    // tool set to the right button zooms.
    t.asDrawLine().setButton(2);
    // Button 2 is the right one, so the same left drag that drew a line before now passes the tool
    // by and reaches the zoom.
    drag(x0, y0, x1, y1);
    EXPECT_TRUE(model().zoom().isZoomed());
    EXPECT_EQ(t.asDrawLine().lines().count(), 0);
}

TEST_F(ChartTools, MarksAreDraggedAndReset) {
    Series& s = model().series(model().addSeries(1));
    for (int i = 0; i < 5; ++i) s.add(10 + i);
    s.marks().setVisible(true);
    s.marks().setColor(RGB(0, 255, 255));
    model().tools().tool(model().tools().add(1)).asMarksDrag().setSeries(0);
    // Taken from the view's own placing of mark 2, so the drag starts on the mark wherever the
    // layout puts it. The copy keeps the old place for the comparison after the move.
    const QRect box = tcview::mark_place(model().layout(), s, 2).box;
    drag(box.center().x(), box.center().y(), box.center().x() + 40, box.center().y() + 30);
    int dx = 0, dy = 0;
    s.marks().offset(2, &dx, &dy);
    EXPECT_EQ(dx, 40);
    EXPECT_EQ(dy, 30);
    EXPECT_FALSE(model().zoom().isZoomed());
    const QRect moved = tcview::mark_place(model().layout(), s, 2).box;
    EXPECT_EQ(moved.topLeft(), box.topLeft() + QPoint(40, 30));
    // The box's edge, away from its text, shows the mark's colour.
    EXPECT_EQ(mxtest::grab(chart.m_hWnd).at(moved.left() + 2, moved.top() + 2), RGB(0, 255, 255));
    s.marks().resetPositions();
    s.marks().offset(2, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(ChartTools, CrosshairFollowsTheMouseInItsSeriesPane) {
    line();
    tchart::Tool& t = model().tools().tool(model().tools().add(0));
    t.asCrosshair().setSeries(0);
    t.pen.setColor(kGreen);
    const tchart::Layout& L = model().layout();
    const int x = L.plot.left + 100, y = L.plot.top + 60;
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, x, y));
    const mxtest::image img = mxtest::grab(chart.m_hWnd);
    // Both samples lie 5 pixels inside the plot's edge, away from the mouse, so they show that the
    // lines run across the pane.
    EXPECT_EQ(img.at(x, L.plot.bottom - 5), kGreen);
    EXPECT_EQ(img.at(L.plot.right - 5, y), kGreen);
    // Outside the plot: no lines.
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 3, 3));
    EXPECT_NE(mxtest::grab(chart.m_hWnd).at(x, L.plot.bottom - 5), kGreen);
}

TEST_F(ChartTools, MarkTipsShowThePointsMarkText) {
    Series& s = line();
    s.asLine().pointer().setVisible(true);
    s.marks().setStyle(0);
    model().tools().add(8);
    // The series gives the pixels to aim at. Point 4 is (4, 4), so its tip reads "4".
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, s.calcXPos(4), s.calcYPos(4)));
    EXPECT_EQ(chart.TipText(), s.marks().text(4));
    EXPECT_EQ(chart.TipText(), "4");
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 3, 3));
    EXPECT_EQ(chart.TipText(), "");
}

TEST_F(ChartTools, ZoomTakesItsButtonAndAnimatesWithinASecond) {
    line();
    EXPECT_THROW(model().zoom().setMouseButton(3), tchart::ChartError);
    // 4 is the chart's own number for the middle button, not MK_MBUTTON, the flag that mouse
    // messages carry.
    model().zoom().setMouseButton(4);
    model().zoom().setAnimated(true);
    // At 40 ms a step this would run for 4,000,000 ms, over an hour, so the limit of one second
    // has to act.
    model().zoom().setAnimationSteps(100000);
    const tchart::Layout& L = model().layout();
    drag(L.plot.left + 20, L.plot.top + 20, L.plot.left + 200, L.plot.top + 150, MK_LBUTTON);
    EXPECT_FALSE(model().zoom().isZoomed()) << "the left button no longer zooms";
    drag(L.plot.left + 20, L.plot.top + 20, L.plot.left + 200, L.plot.top + 150, MK_MBUTTON);
    EXPECT_TRUE(model().zoom().isZoomed());
    // The zoom grows from its rectangle and ends within a second, whatever
    // the steps.
    auto* canvas = dynamic_cast<tcview::ChartCanvas*>(mx::table_get(chart.m_hWnd)->widget.data());
    ASSERT_NE(canvas, nullptr);
    // isZoomed is already true while the view is still growing, so the end has to be waited for;
    // 1500 ms leaves room over the limit of 1000.
    EXPECT_TRUE(canvas->animating());
    EXPECT_TRUE(mxtest::run_until([&] { return !canvas->animating(); }, 1500));
    struct row {
        int steps, ms;
    };
    // A step takes 40 ms and at least one is counted: 10 steps give 400, 25 reach the limit of
    // 1000 exactly and 26 stay there. Two thousand million times 40 does not fit a 32-bit int, so
    // the limit must hold for such counts too.
    for (const row r :
         {row{0, 40}, row{1, 40}, row{10, 400}, row{25, 1000}, row{26, 1000}, row{2000000000, 1000}})
        EXPECT_EQ(tcview::zoom_animation_ms(r.steps), r.ms) << r.steps;
    // Zoom settings ride in the stream.
    tchart::Chart copy;
    ASSERT_TRUE(copy.loadFromStream(model().saveToStream(false))) << model().saveToStream(false).bytes;
    EXPECT_EQ(copy.zoom().mouseButton(), 4);
    EXPECT_TRUE(copy.zoom().animated());
    EXPECT_EQ(copy.zoom().animationSteps(), 100000);
}

TEST_F(ChartTools, LinksNameLiveChartsOnly) {
    const long link = chart.GetChartLink();
    EXPECT_NE(link, 0);
    EXPECT_EQ(chart.GetChartLink(), link);
    EXPECT_EQ(CTCHTChart::FromChartLink(link), &chart);
    long gone = 0;
    {
        // other never gets a window and still has a link. It is destroyed at the end of this
        // block, while gone keeps the number to show that a dead chart's link finds nothing.
        CTCHTChart other;
        gone = other.GetChartLink();
        EXPECT_NE(gone, link);
    }
    EXPECT_EQ(CTCHTChart::FromChartLink(gone), nullptr);
    EXPECT_EQ(CTCHTChart::FromChartLink(0), nullptr);
}

TEST_F(ChartTools, EventOneFollowsEachChangeOnce) {
    line();
    show();
    show();
    // The first paint, then the handler's own caption: one round.
    EXPECT_EQ(repaints(), 2);
    ASSERT_EQ(model().subFooter().text().count(), 1);
    // Setters that leave values as they were change nothing.
    model().header().setVisible(model().header().visible());
    model().series(0).setTitle(model().series(0).title());
    // show forces a paint, yet no event may follow it, as nothing that is shown has changed.
    show();
    EXPECT_EQ(repaints(), 2);
    // A real change: once.
    model().series(0).addXY(11, 3);
    show();
    show();
    // One event more and not two: the handler runs again, but its caption and settings are already
    // in place.
    EXPECT_EQ(repaints(), 3);
    model().repaint();
    mxtest::pump();
    EXPECT_EQ(repaints(), 3);
}

TEST_F(ChartTools, NavigatorPagesItsChartAndFollowsIt) {
    Series& s = model().series(model().addSeries(1));
    // 25 points at 10 a page make three pages: X 0 to 9, 10 to 19 and 20 to 24.
    for (int i = 0; i < 25; ++i) s.addXY(i, 1 + i % 4);
    model().pages().setPointsPerPage(10);
    CTCHChartPageNavigator nav;
    // The bar begins at y 400, where the chart ends, so a click on one does not land on the other.
    ASSERT_TRUE(nav.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 400, 120, 424), &top, 77));
    // One digit for each button, the two backward ones first: "0011" on the first page, "1111" in
    // the middle, "1100" on the last.
    auto state = [&] {
        std::string r;
        for (int b = 0; b < 4; ++b) r += nav.IsButtonEnabled(b) ? '1' : '0';
        return r;
    };
    EXPECT_EQ(state(), "0000") << "not linked";
    nav.SetChartLink(chart.GetChartLink());
    EXPECT_EQ(state(), "0011");
    // The user presses "next" in the bar, then "last".
    QWidget* bar = mx::table_get(nav.m_hWnd)->widget.data();
    auto press = [&](const char* name) {
        auto* b = bar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(mxtest::click_inside(nav.m_hWnd, b->geometry().center().x(), b->geometry().center().y()));
    };
    press("next");
    EXPECT_EQ(model().pages().currentPage(), 2);
    EXPECT_EQ(state(), "1111");
    // Page 2 holds X 10 to 19. The axis reaches less than 1 beyond them on each side, short of the
    // neighbouring points 9 and 20.
    const tchart::AxisScale& x = model().layout().axis[static_cast<std::size_t>(tchart::AxisId::bottom)];
    EXPECT_LT(x.min, 10);
    EXPECT_GT(x.min, 9);
    EXPECT_GT(x.max, 19);
    EXPECT_LT(x.max, 20);
    press("last");
    EXPECT_EQ(model().pages().currentPage(), 3);
    EXPECT_EQ(state(), "1100");
    EXPECT_FALSE(bar->findChild<QToolButton*>(QStringLiteral("next"))->isEnabled());
    // The program pages the chart: the bar follows at the next paint.
    model().pages().setCurrentPage(1);
    show();
    EXPECT_FALSE(bar->findChild<QToolButton*>(QStringLiteral("first"))->isEnabled());
    EXPECT_TRUE(bar->findChild<QToolButton*>(QStringLiteral("last"))->isEnabled());
    // Paging off, then a stale link: nothing to press.
    model().pages().setPointsPerPage(0);
    EXPECT_EQ(state(), "0000");
    nav.SetChartLink(chart.GetChartLink() + 1000);
    EXPECT_EQ(state(), "0000");
    // Destroyed here, while nav is still alive and before TearDown takes down its parent window.
    nav.DestroyWindow();
}

}  // namespace
