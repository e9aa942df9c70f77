// Charts in report grid cells: the chart over its cell, its name in the
// value store, chart lines reaching it, and what "clear" and a seventh
// chart leave behind.
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "rcodgridtest.h"

namespace rcodtest {
namespace {

using RcodGridChart = GridTest;

// Child windows of w that are visible.
int visiblechildren(HWND w) {
    int n = 0;
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::IsWindowVisible(c)) ++n;
    return n;
}

TEST_F(RcodGridChart, ChartSitsInItsCell) {
    start(8, 4);
    ASSERT_EQ(run("setheight R0C0r8c4 60"), 0);
    ASSERT_EQ(run("setwidth R0C0r8c4 120"), 0);
    EXPECT_EQ(run("makechart R1C1r1c1 -chartobj{c1}"), 0);
    cchart* chart = g->charts().findchart("c1");
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->ctrl, nullptr);
    EXPECT_EQ(::GetParent(chart->ctrl->m_hWnd), grid().m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(chart->ctrl->m_hWnd));
    EXPECT_EQ(style(2, 2).GetControl(), 3023);
    EXPECT_TRUE(grid().IsControlRegistered(3023));
    char name[2000];
    ASSERT_EQ(g->getashyperlink(name, sizeof name, 2, 2), 0);
    EXPECT_STREQ(name, "c1");
    // The chart window lies over its cell.
    grid().Redraw();
    mxtest::pump();
    RECT cell{}, win{};
    ASSERT_TRUE(grid().GetCellRect(2, 2, &cell));
    chart->ctrl->GetWindowRect(&win);
    POINT origin{0, 0};
    grid().ClientToScreen(&origin);
    EXPECT_NEAR(win.left - origin.x, cell.left, 2);
    EXPECT_NEAR(win.top - origin.y, cell.top, 2);
    EXPECT_NEAR(win.right - origin.x, cell.right, 2);

    // A line that names the chart reaches the chart part.
    std::vector<std::string> lines;
    crcod::crcodchart::settap(
        [](void* ctx, const cchart*, const char* line) {
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(line);
        },
        &lines);
    EXPECT_EQ(run("setlegend -chartobj{c1}-showlegend{1}"), 0);
    EXPECT_EQ(run("setlegend -chartobj{c9}-showlegend{1}"), -1) << "no such chart: the base's unknown line";
    crcod::crcodchart::settap(nullptr, nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "showlegend 1");

    // "clear" leaves no chart window and no control pointing at one.
    EXPECT_EQ(run("clear"), 0);
    EXPECT_FALSE(grid().IsControlRegistered(3023));
    EXPECT_EQ(visiblechildren(grid().m_hWnd), 0);
    EXPECT_EQ(g->charts().findchart("c1"), nullptr);
    start(8, 4);
    grid().Redraw();
    mxtest::pump();
    EXPECT_EQ(cellpixel(2, 2), cellpixel(3, 3));
}

// The cell's control takes the chart up at once: over a cell that shows,
// hidden for a cell scrolled away until the cell comes into view.
TEST_F(RcodGridChart, ChartCellTakesUpItsChartAtOnce) {
    start(60, 4);
    ASSERT_EQ(run("setheight R0C0r60c4 60"), 0);
    ASSERT_EQ(run("makechart R49C0r1c1 -chartobj{far}"), 0);
    cchart* chart = g->charts().findchart("far");
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->ctrl, nullptr);
    CGXControl* cell = grid().GetRegisteredControl(3023);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetRow(), 50u);
    EXPECT_EQ(cell->GetCol(), 1u);
    EXPECT_FALSE(::IsWindowVisible(chart->ctrl->m_hWnd)) << "row 50 lies below the window";

    ASSERT_TRUE(grid().ScrollCellInView(50, 1));
    grid().Redraw();
    mxtest::pump();
    EXPECT_TRUE(::IsWindowVisible(chart->ctrl->m_hWnd));
    cell->Init(50, 1);
    RECT rect{}, win{};
    ASSERT_TRUE(grid().GetCellRect(50, 1, &rect));
    chart->ctrl->GetWindowRect(&win);
    POINT origin{0, 0};
    grid().ClientToScreen(&origin);
    EXPECT_EQ(win.left - origin.x, rect.left);
    EXPECT_EQ(win.top - origin.y, rect.top);
    EXPECT_EQ(win.bottom - origin.y, rect.bottom);
}

TEST_F(RcodGridChart, SeventhChartShowsNothing) {
    start(8, 4);
    for (int i = 1; i <= 6; ++i) {
        const std::string line =
            "makechart R" + std::to_string(i) + "C0r1c1 -chartobj{c" + std::to_string(i) + "}";
        ASSERT_EQ(run(line.c_str()), 0);
        EXPECT_TRUE(grid().IsControlRegistered(static_cast<WORD>(3022 + i)));
    }
    EXPECT_EQ(visiblechildren(grid().m_hWnd), 6);
    EXPECT_EQ(run("makechart R7C0r1c1 -chartobj{c7}"), 0);
    EXPECT_EQ(visiblechildren(grid().m_hWnd), 6);
    EXPECT_EQ(g->charts().findchart("c7"), nullptr);
    char name[20];
    EXPECT_EQ(g->getashyperlink(name, sizeof name, 8, 1), -1);
    EXPECT_NE(style(8, 1).GetControl(), 3029);
    EXPECT_EQ(run("makechart R0C0r1c1 -nochart{x}"), 0) << "0 whatever happens";
}

}  // namespace
}  // namespace rcodtest
