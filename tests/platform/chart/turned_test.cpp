// Turned axis labels and a custom axis standing at the top, as the user
// sees them: the labels hang away from the plot and the layout makes room
// for them; the top axis's title stays on the canvas.
#include <gtest/gtest.h>

#include <string>

#include "chart/view/tchtchart.h"
#include "support/testkit.h"

namespace {

// Sets the axis positions the layout reports against the pixels of a grab, to show that turned
// labels and a top axis's title get room of their own. The fixture fills a chart with twelve red
// points, and the text under test is blue, so counting blue rows finds it. Each test notes a
// position first, changes the axes, reads the position again and then grabs the window.
const COLORREF kTurnBlue = RGB(0, 0, 255);

struct TurnedLabels : ::testing::Test {
    CWnd top;
    CTCHTChart chart;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1431));
        tchart::Chart& c = chart.chart();
        tchart::Series& s = c.series(c.addSeries(0));
        s.setColor(RGB(255, 0, 0));
        for (int i = 0; i < 12; ++i) s.addXY(i * 1000, i % 4);
        c.axes().bottom().gridPen().setVisible(false);
        c.axes().left().gridPen().setVisible(false);
        c.axes().bottom().labels().font().setColor(kTurnBlue);
    }
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    // The rows holding label pixels (blue) above and below y.
    static void blue_rows(const mxtest::image& img, int y, int* above, int* below) {
        *above = *below = 0;
        // A row counts once, at its first blue pixel, so the totals are heights in rows and not
        // amounts of ink. Row y itself goes to below.
        for (int r = 0; r < img.height; ++r)
            for (int x = 0; x < img.width; ++x) {
                const COLORREF c = img.at(x, r);
                // The margins let in the softened edges of letters: RGB(100, 100, 255) counts,
                // while a light grey or the red of the series does not.
                if (GetBValue(c) > 180 && GetRValue(c) < 120 && GetGValue(c) < 120) {
                    ++(r < y ? *above : *below);
                    break;
                }
            }
    }
};

TEST_F(TurnedLabels, HangBelowTheBottomAxisWithRoomMade) {
    tchart::Axis& bottom = chart.chart().axes().bottom();
    const int flat = bottom.position();
    for (int angle : {30, 90, -45, 330}) {
        SCOPED_TRACE(angle);
        bottom.labels().setAngle(angle);
        // Read again after each angle, since the layout moves the axis; flat keeps the position
        // from before the first turn.
        const int y = bottom.position();
        EXPECT_LT(y, flat) << "the plot gives way to the turned labels";
        int above = 0, below = 0;
        blue_rows(mxtest::grab(chart.m_hWnd), y, &above, &below);
        EXPECT_EQ(above, 0) << "no label inside the plot";
        EXPECT_GT(below, 12) << "the labels stand below the axis, taller than one line";
        EXPECT_LT(y + below, 400) << "and fit on the canvas";
    }
}

TEST_F(TurnedLabels, TitleOfACustomAxisAtTheTopStaysOnTheCanvas) {
    tchart::Chart& c = chart.chart();
    const int plain = c.axes().top().position();
    // The handle is needed twice: to reach the axis for its title, and below to tie the series to
    // it.
    const int h = c.axes().addCustom(true);
    tchart::Axis& x = c.axes().custom(h);
    x.title().setText("Upper scale");
    x.title().font().setColor(kTurnBlue);
    x.title().setVisible(true);
    c.series(0).setCustomHorizontalAxis(h);
    EXPECT_GT(c.axes().top().position(), plain) << "room made above the plot";
    int above = 0, below = 0;
    blue_rows(mxtest::grab(chart.m_hWnd), c.axes().top().position(), &above, &below);
    EXPECT_GT(above, 0) << "the title is drawn above the plot, on the canvas";
}

}  // namespace
