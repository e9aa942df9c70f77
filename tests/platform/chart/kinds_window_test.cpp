// Every series kind 0-37 drawn in a real window from one small data set,
// each probed for what identifies it: bar interiors, the hole of 25, up
// and down candle bodies, a volume line down to the axis minimum, a
// high-low bar, markers without lines, lines, an area's fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/view/tchtchart.h"
#include "chartprobe.h"
#include "support/testkit.h"

namespace {

using tchart::Drawn;
using tchart::Series;

// Builds a fresh chart for each kind number, fills it with five points in blue, grabs the window
// and tests single pixels. The shape reported by s.drawn() steers both halves: it picks the call
// that adds the points and the case that probes them, so kinds sharing a shape share their checks.
// Probe positions come from the chart's own layout and calcXPos/calcYPos, not from fixed
// coordinates, and are therefore read only after the points are in.
const COLORREF kBlue = RGB(0, 0, 255);

using chartprobe::near_colour;

// Point i lies at X = 1 + i, so point 1 is (2, 5) and point 2 is (3, 2); most probes use these
// two.
const double kY[] = {3, 5, 2, 6, 4};

TEST(ChartKinds, EveryKindDrawsWhatIdentifiesIt) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "kinds", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 440),
                             nullptr, 0));
    for (int kind = 0; kind <= 37; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        CTCHTChart chart;
        ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 5));
        tchart::Chart& c = chart.chart();
        // The legend and grid lines are hidden so that they cannot cover a probed pixel.
        c.legend().setVisible(false);
        for (int a = 0; a < 4; ++a) c.axes().axis(static_cast<tchart::AxisId>(a)).gridPen().setVisible(false);
        Series& s = c.series(c.addSeries(kind));
        EXPECT_EQ(s.kind(), kind) << "read-backs answer the creation number";
        s.setColor(kBlue);
        s.setLineWidth(3);
        const Drawn d = s.drawn().drawn;
        for (int i = 0; i < 5; ++i) {
            if (d == Drawn::candle) {
                // Up on even days, down on odd ones.
                const double open = i % 2 ? kY[i] + 1 : kY[i] - 1, close = i % 2 ? kY[i] - 1 : kY[i] + 1;
                // The arguments are open, high, low, close. Point 1 becomes 6, 7, 3, 4, a falling
                // day, and point 2 becomes 1, 4, 0, 3, a rising one. High and low reach one unit
                // past the body, which leaves a wick to probe.
                s.asCandle().add(1 + i, open, kY[i] + 2, kY[i] - 2, close);
            } else if (d == Drawn::highlow) {
                s.asHighLow().add(1 + i, kY[i] + 2, kY[i] - 2);
            } else {
                s.addXY(1 + i, kY[i]);
            }
        }
        const tchart::Layout& L = c.layout();
        const int bottom = static_cast<int>(tchart::AxisId::bottom),
                  left = static_cast<int>(tchart::AxisId::left);
        const mxtest::image img = mxtest::grab(chart.m_hWnd);
        const int x0 = s.calcXPos(0), y0 = s.calcYPos(0);
        const int x1 = s.calcXPos(1), y1 = s.calcYPos(1), x2 = s.calcXPos(2), y2 = s.calcYPos(2);
        switch (d) {
        case Drawn::line:
        case Drawn::fastline:
            // Halfway between two points only a connecting line can be blue; ten pixels above the
            // plot's bottom only a fill can.
            EXPECT_TRUE(near_colour(img, (x0 + x1) / 2, (y0 + y1) / 2, kBlue)) << "the line between points";
            EXPECT_FALSE(near_colour(img, (x0 + x1) / 2, L.plot.bottom - 10, kBlue))
                << "nothing filled below";
            break;
        case Drawn::area:
            EXPECT_EQ(img.at((x0 + x1) / 2, L.plot.bottom - 10), kBlue) << "filled below the line";
            break;
        case Drawn::point:
            EXPECT_EQ(img.at(x1, y1), kBlue) << "a marker";
            EXPECT_FALSE(near_colour(img, (x1 + x2) / 2, (y1 + y2) / 2, kBlue)) << "no line between markers";
            break;
        case Drawn::bar:
        case Drawn::horizbar: {
            const int cx = d == Drawn::bar ? x1 : s.calcXPos(1);
            // The bar of point 1 from its base to its value.
            const int base = d == Drawn::bar ? L.pos(left, 0) : L.pos(bottom, 0);
            if (d == Drawn::bar) {
                EXPECT_EQ(img.at(cx, (y1 + base) / 2), kBlue) << "a bar's interior";
                EXPECT_NE(img.at(cx, y1 - 6), kBlue) << "above the bar";
            } else {
                // Horizontal bars stand on the left axis at their Y.
                const int y = L.pos(left, 2);
                const int x = (L.pos(bottom, 5) + base) / 2;
                EXPECT_EQ(img.at(x, y), kBlue) << "a horizontal bar's interior";
            }
            break;
        }
        case Drawn::pie: {
            const int cx = (L.pie.left + L.pie.right) / 2, cy = (L.pie.top + L.pie.bottom) / 2;
            const COLORREF centre = img.at(cx, cy);
            // Three eighths of the width is three quarters of the radius, far enough out to meet a
            // slice even when the middle is empty.
            const COLORREF ring = img.at(cx + L.pie.width() * 3 / 8, cy);
            EXPECT_NE(ring, tchart::kPanelColour) << "a slice";
            if (s.drawn().hole)
                EXPECT_EQ(centre, tchart::kPanelColour) << "the hole";
            else
                EXPECT_NE(centre, tchart::kPanelColour) << "no hole";
            break;
        }
        case Drawn::candle: {
            // calcYPos gives the close, so this is the middle of the body between open and close.
            const auto body = [&](int i) {
                return (L.pos(left, s.openValues().value(i)) + s.calcYPos(i)) / 2;
            };
            // Three pixels to the right steps off the wick, which runs through the candle's
            // centre.
            EXPECT_EQ(img.at(s.calcXPos(2) + 3, body(2)), RGB(255, 255, 255)) << "up: a white body";
            EXPECT_EQ(img.at(s.calcXPos(1) + 3, body(1)), RGB(255, 0, 0)) << "down: a red body";
            // For point 1 this is 6.5, between the open at 6 and the high at 7, where only the
            // wick is drawn.
            EXPECT_EQ(img.at(s.calcXPos(1), L.pos(left, kY[1] + 1.5)), kBlue) << "the wick";
            break;
        }
        case Drawn::volume: {
            const tchart::AxisScale& y = L.axis[static_cast<std::size_t>(left)];
            // The smallest value is 2 and the axis starts above zero, so the line must end at the
            // axis minimum; a base of zero would lie outside the plot.
            EXPECT_GT(y.min, 0) << "zero is out of range";
            EXPECT_TRUE(near_colour(img, x1, L.pos(left, y.min) - 2, kBlue, 0)) << "down to the axis minimum";
            EXPECT_TRUE(near_colour(img, x1, y1 + 2, kBlue, 0));
            EXPECT_FALSE(near_colour(img, (x1 + x2) / 2, L.pos(left, y.min) - 2, kBlue, 0))
                << "nothing between";
            break;
        }
        case Drawn::highlow:
            // Point 1 spans 3 to 7: the probes at 5 and 6.5 fall on the bar, and 7.5 is above it.
            EXPECT_EQ(img.at(x1, L.pos(left, kY[1])), kBlue) << "the bar from low to high";
            EXPECT_EQ(img.at(x1 + 1, L.pos(left, kY[1] + 1.5)), kBlue);
            EXPECT_NE(img.at(x1, L.pos(left, kY[1] + 2.5)), kBlue) << "above the high";
            break;
        }
        // The next round creates its chart under the same parent with the same id, so this window
        // goes first.
        chart.DestroyWindow();
    }
    top.DestroyWindow();
}

}  // namespace
