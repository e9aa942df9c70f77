// User events of the chart window: 21 on every press, 24 after a zoom,
// 22 after its undoing, 26 after panning, 27 after a resize; the same
// changes made by program calls raise none, so handlers that undo a zoom
// or resize cannot loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/view/tcevents.h"
#include "chart/view/tchtchart.h"
#include "support/testkit.h"

namespace {

// Logs the events a chart control sends to its parent window as short strings and compares the log
// with an expected list. A handler in owner appends its event number to the shared list behind
// seen(), and two of them then change the chart again, which must add nothing. The test first
// makes program calls and expects an empty log, then sends mouse input and a window move. The
// order of steps matters, because the whole sequence is compared at the end.
constexpr UINT kId = 1517;

std::vector<std::string>& seen() {
    static std::vector<std::string> e;
    return e;
}

// The handlers for 22 and 27 use chart without a null check, so it has to be set before either can
// fire.
struct owner : CWnd {
    CTCHTChart* chart = nullptr;
    void press(long button, long shift, long x, long y) {
        seen().push_back("21 " + std::to_string(button) + " " + std::to_string(shift) + " " +
                         std::to_string(x) + "," + std::to_string(y));
    }
    void undone() {
        seen().push_back("22");
        // A handler that zooms back by program raises nothing more.
        chart->chart().zoom().undo();
    }
    void zoomed() { seen().push_back("24"); }
    void scrolled() { seen().push_back("26"); }
    void resized() {
        seen().push_back("27");
        chart->chart().setWidth(300);
    }
    DECLARE_EVENTSINK_MAP()
};

// kId here must equal the id passed to chart.Create, or no event finds its handler. The VTS lists
// must match the handlers' parameters, four longs for press.
BEGIN_EVENTSINK_MAP(owner, CWnd)
    ON_EVENT(owner, kId, 21, press, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(owner, kId, 22, undone, VTS_NONE)
    ON_EVENT(owner, kId, 24, zoomed, VTS_NONE)
    ON_EVENT(owner, kId, 26, scrolled, VTS_NONE)
    ON_EVENT(owner, kId, 27, resized, VTS_NONE)
END_EVENTSINK_MAP()

TEST(ChartEvents, UserActionsRaiseThemAndProgramCallsDoNot) {
    seen().clear();
    owner top;
    CTCHTChart chart;
    top.chart = &chart;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "events", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 440),
                             nullptr, 0));
    ASSERT_TRUE(chart.Create("TChart", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, kId));
    tchart::Series& s = chart.chart().series(chart.chart().addSeries(0));
    for (int i = 0; i <= 100; ++i) s.addXY(i, i);

    chart.chart().zoom().zoomRect(100, 100, 300, 300);
    chart.chart().zoom().undo();
    chart.chart().axes().bottom().scroll(5, false);
    chart.chart().setWidth(500);
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(seen().empty()) << seen().front();

    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, 100, 100, MK_LBUTTON, MK_SHIFT));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 200, 200, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, 250, 250));
    // This drag runs up and to the left, the reverse of the zooming one, and is expected to undo
    // the zoom.
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, 250, 250));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 150, 150, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, 100, 100));
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, 300, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 250, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, 250, 200, MK_RBUTTON));
    chart.MoveWindow(0, 0, 450, 300);
    const std::vector<std::string> want = {
        "21 1 1 100,100", "24", "21 1 0 250,250", "22", "21 2 0 300,200", "26", "27"};
    EXPECT_EQ(seen(), want);
    // The move made the window 450 wide, then resized() set 300; a second 27 would have shown in
    // the list above.
    EXPECT_EQ(chart.chart().canvas().width(), 300) << "the handler's resize raised nothing";
    chart.DestroyWindow();
    top.DestroyWindow();
}

}  // namespace
