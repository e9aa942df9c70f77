// Drawing tools and annotations on a real chart window, used with the
// mouse: lines drawn with the button a line chose, selected and deleted;
// marks dragged and put back; text boxes at a point or in a corner.
#include <gtest/gtest.h>

#include <algorithm>

#include "charthost.h"
#include "platform/chart/chartprobe.h"

namespace {

using charttest::ChartHost;

struct ChartTools : ChartHost {
    void SetUp() override {
        ChartHost::SetUp();
        ASSERT_EQ(run({"add_series Line def def", "xyadd 0 * 1 10", "xyadd 0 * 2 30", "xyadd 0 * 3 20",
                       "showlegend 0", "seriescolor 0 12632256"}),
                  0);
    }
    int count(int kind) {
        int n = 0;
        for (int k = 0; k < model().tools().count(); ++k) n += model().tools().tool(k).kind() == kind;
        return n;
    }
    tchart::Tool& first(int kind) {
        for (int k = 0; k < model().tools().count(); ++k)
            if (model().tools().tool(k).kind() == kind) return model().tools().tool(k);
        throw tchart::ChartError("no tool");
    }
    // Pixels near a colour inside a rectangle.
    static int pixels(const mxtest::image& img, COLORREF c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
                if (chartprobe::near_colour(img, x, y, c, 0)) ++n;
        return n;
    }
    // Dark pixels (text and frames) inside a rectangle.
    static int dark(const mxtest::image& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
                const COLORREF c = img.at(x, y);
                n += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
            }
        return n;
    }
    void drag(int x0, int y0, int x1, int y1, UINT button) {
        ASSERT_TRUE(mxtest::mouse_press(window.m_hWnd, x0, y0, button));
        ASSERT_TRUE(mxtest::mouse_move(window.m_hWnd, (x0 + x1) / 2, (y0 + y1) / 2));
        ASSERT_TRUE(mxtest::mouse_move(window.m_hWnd, x1, y1));
        ASSERT_TRUE(mxtest::mouse_release(window.m_hWnd, x1, y1, button));
    }
};

// A left drag draws a red line; clicking it selects it and "delseldrawline"
// removes it; "delalldrawlines" empties the tool, which stays.
TEST_F(ChartTools, LinesDrawnSelectedAndDeleted) {
    ASSERT_EQ(obj.runcmd("drawlinetool left 0 255"), 0);
    const tchart::Rect plot = model().layout().plot;
    const int x0 = plot.left + 40, y0 = plot.bottom - 40, x1 = plot.right - 40, y1 = plot.top + 40;
    const int before =
        pixels(mxtest::grab(window.m_hWnd), RGB(255, 0, 0), plot.left, plot.top, plot.right, plot.bottom);
    drag(x0, y0, x1, y1, MK_LBUTTON);
    tchart::Tool& t = first(3);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(model().zoom().isZoomed(), false) << "the tool's button draws instead of zooming";
    const mxtest::image img = mxtest::grab(window.m_hWnd);
    EXPECT_GT(pixels(img, RGB(255, 0, 0), plot.left, plot.top, plot.right, plot.bottom), before + 50);

    // A second line changes the same tool: middle button, green pen.
    ASSERT_EQ(obj.runcmd("drawlinetool middle 0 65280"), 0);
    EXPECT_EQ(count(3), 1);
    EXPECT_EQ(first(3).button, 4);
    EXPECT_EQ(first(3).pen.color(), 65280u);
    EXPECT_EQ(first(3).unnamed(8), 1.0);
    drag(x0, y1, x1, y0, MK_MBUTTON);
    ASSERT_EQ(first(3).lines.size(), 2u);

    // A middle click on the first line selects it.
    ASSERT_TRUE(mxtest::click_at(window.m_hWnd, (x0 + x1) / 2 + 20,
                                 (y0 + y1) / 2 - (y0 - y1) * 20 / (x1 - x0), MK_MBUTTON));
    ASSERT_EQ(first(3).asDrawLine().selected(), 0);
    ASSERT_EQ(obj.runcmd("delseldrawline"), 0);
    ASSERT_EQ(first(3).lines.size(), 1u);
    EXPECT_EQ(obj.runcmd("delseldrawline"), 0) << "nothing selected: nothing deleted";
    EXPECT_EQ(first(3).lines.size(), 1u);
    ASSERT_EQ(obj.runcmd("delalldrawlines"), 0);
    EXPECT_EQ(first(3).lines.size(), 0u);
    EXPECT_EQ(count(3), 1) << "the tool stays";
}

// Button words, series kept for -1, any other negative index and one
// beyond the series; without arguments: right button, colour 0.
TEST_F(ChartTools, LineToolWordsAndSeries) {
    ASSERT_EQ(run({"add_series Line def def", "xyadd 1 * 1 1"}), 0);
    struct row {
        const char* line;
        int button, series;
    } rows[] = {
        {"drawlinetool Left 1 0", 1, 1},   {"drawlinetool MIDDLE -1 0", 4, 1},
        {"drawlinetool right -5 0", 2, 1}, {"drawlinetool Top 2 0", 2, 1},
        {"drawlinetool left 0 0", 1, 0},   {"drawlinetool", 2, 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        ASSERT_EQ(count(3), 1) << r.line;
        EXPECT_EQ(first(3).button, r.button) << r.line;
        EXPECT_EQ(first(3).series, r.series) << r.line;
        EXPECT_TRUE(first(3).active()) << r.line;
    }
    EXPECT_EQ(first(3).pen.color(), 0u);
    // Without a tool the deletions do nothing.
    ASSERT_EQ(obj.runcmd("clear"), 0);
    EXPECT_EQ(obj.runcmd("delalldrawlines"), 0);
    EXPECT_EQ(obj.runcmd("delseldrawline"), 0);
    EXPECT_EQ(model().tools().count(), 0);
}

// Two tools for one series; a drag moves a mark, "resetmarkpos" puts it
// back; a series the chart lacks adds no tool.
TEST_F(ChartTools, MarksDraggedAndReset) {
    ASSERT_EQ(obj.runcmd("dragmarktool 0 5 2 255"), 0);
    ASSERT_EQ(obj.runcmd("dragmarktool 0 5 2 255"), 0);
    EXPECT_EQ(count(1), 2);
    const tchart::Series& s = model().series(0);
    EXPECT_EQ(s.asLine().pointer().style(), 5);
    EXPECT_TRUE(s.marks().visible());
    EXPECT_TRUE(s.marks().transparent());
    EXPECT_EQ(s.marks().arrowLength(), 35);
    EXPECT_EQ(s.marks().style(), 2);
    EXPECT_EQ(s.marks().color(), 255u);
    EXPECT_EQ(s.color(), 255u);
    EXPECT_EQ(s.marks().arrowPen().color(), 255u);
    EXPECT_EQ(s.marks().unnamed(6), 0.0);
    EXPECT_EQ(model().axes().bottom().labels().style(), 2);

    const int x = s.calcXPos(1), y = s.calcYPos(1) - 35 - 6;
    drag(x, y, x + 40, y + 30, MK_LBUTTON);
    int dx = 0, dy = 0;
    s.marks().offset(1, &dx, &dy);
    EXPECT_EQ(dx, 40);
    EXPECT_EQ(dy, 30);
    EXPECT_EQ(obj.runcmd("resetmarkpos 0"), 0);
    s.marks().offset(1, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    for (const char* l :
         {"resetmarkpos 1", "resetmarkpos -1", "dragmarktool 1 5 2 255", "dragmarktool -2 5 2 255"})
        EXPECT_EQ(obj.runcmd(l), -1) << l;
    EXPECT_EQ(count(1), 2) << "no tool for a series the chart lacks";
}

// Corner words in any case, an unknown word at the left top; a box at a
// point, transparent only when asked.
TEST_F(ChartTools, Annotations) {
    struct row {
        const char* line;
        int corner, left, top;
        bool transparent;
    } rows[] = {
        {"addannotation3 Note 0 rightbottom", 3, -1, -1, false},
        {"addannotation3 x 0 middle", 0, -1, -1, false},
        {"addannotation3 y 0 LEFTBOTTOM", 1, -1, -1, false},
        {"addannotation4 400 300 Note 0 1", 0, 400, 300, true},
        {"addannotation4 20 30 Boxed 255 0", 0, 20, 30, false},
    };
    for (const row& r : rows) {
        ASSERT_EQ(run({"clear"}), 0);
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        ASSERT_EQ(model().tools().count(), 1) << r.line;
        const tchart::Tool& t = model().tools().tool(0);
        EXPECT_EQ(t.kind(), 10) << r.line;
        EXPECT_EQ(t.corner, r.corner) << r.line;
        EXPECT_EQ(t.left, r.left) << r.line;
        EXPECT_EQ(t.top, r.top) << r.line;
        EXPECT_EQ(t.transparent, r.transparent) << r.line;
    }
    EXPECT_EQ(model().tools().tool(0).text, "Boxed");
    EXPECT_EQ(model().tools().tool(0).font.color(), 255u);
}

// What the user sees: "Note" in the bottom-right quarter; the error box
// of reports at (400, 300) without a frame.
TEST_F(ChartTools, AnnotationsAsDrawn) {
    const mxtest::image img0 = mxtest::grab(window.m_hWnd);
    const int w = img0.width, h = img0.height;
    ASSERT_EQ(obj.runcmd("addannotation3 Note 0 rightbottom"), 0);
    const mxtest::image img1 = mxtest::grab(window.m_hWnd);
    EXPECT_GT(dark(img1, w / 2, h / 2, w, h), dark(img0, w / 2, h / 2, w, h) + 30);
    EXPECT_EQ(dark(img1, 0, 0, w / 2, h / 2), dark(img0, 0, 0, w / 2, h / 2));

    ASSERT_EQ(run({"clear", "add_series Line def def", "xyadd 0 * 1 10", "xyadd 0 * 2 30"}), 0);
    model().canvas().brush().setColor(RGB(0, 0, 255));
    ASSERT_EQ(obj.runcmd("addannotation4 400 300 Note 0 1"), 0);
    const mxtest::image img2 = mxtest::grab(window.m_hWnd);
    EXPECT_EQ(pixels(img2, RGB(255, 255, 255), 400, 300, 440, 320), 0) << "a transparent box: no white face";
    EXPECT_GT(dark(img2, 400, 300, 450, 325), 20) << "the text at the point";
}

}  // namespace
