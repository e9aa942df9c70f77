// The window cell: inactive on a scroll of the grid, and a chart printed
// into its cell's rectangle on paper.
#include <gtest/gtest.h>

#include "chart/view/tchtchart.h"
#include "grid/view/gxall.h"
#include "mfc/wnd/print.h"
#include "pdftools.h"
#include "query/qgrid/cgwndwrapper.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

// Places real child windows into grid cells through a wrapper control and checks them on screen
// and on paper. A wrapper is registered under a control id first, and a cell's style then names
// that id, which ties the window to the cell. The 30 rows of 100 pixels are far taller than the
// 280-pixel grid, so there is room to scroll, and the fixed cell size lets the print test work out
// where a cell lands on the page.
struct QgridWindowCell : ::testing::Test {
    CWnd top;
    CGXGridWnd grid;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 380, 280), &top, 100));
        grid.Initialize();
        grid.SetRowCount(30);
        grid.SetColCount(3);
        grid.SetColWidth(1, 3, 100);
        grid.SetRowHeight(1, 30, 100);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST_F(QgridWindowCell, AScrollSwitchesTheWindowInactive) {
    auto* wnd = new CWnd;
    ASSERT_TRUE(wnd->Create(nullptr, "plain", WS_CHILD, CRect(0, 0, 10, 10), &grid, 200));
    auto* cell = new cgwndwrapper(&top, &grid, wnd, TRUE, TRUE);
    grid.RegisterControl(3023, cell);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 2), CGXStyle().SetControl(3023)));
    // Grabbing the picture has the grid draw its cells before the control in one of them is made
    // active.
    mxtest::grab(grid.m_hWnd);
    cell->SetActive(TRUE);
    EXPECT_TRUE(cell->IsActive());
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_FALSE(cell->IsActive());
    EXPECT_EQ(grid.GetTopRow(), 2u) << "the grid still scrolls";
    EXPECT_EQ(cell->owner(), &top);
}

TEST_F(QgridWindowCell, PrintingDrawsTheChartIntoItsCell) {
    const COLORREF green = RGB(0, 160, 0);
    auto* chart = new CTCHTChart;
    // The chart window is 50 x 50 while its cell is 100 x 100, so the print shows whether the
    // cell's size or the window's is used.
    ASSERT_TRUE(chart->Create("", WS_CHILD, CRect(0, 0, 50, 50), &grid, 1431));
    chart->chart().panel().setColor(green);
    grid.RegisterControl(3023, new cgwndwrapper(chart, &grid, chart, TRUE));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(3023)));
    mxtest::TempDir dir;
    const std::string pdf = dir.file("cell.pdf");
    HDC h = mx::create_printer_dc(std::string(), pdf);
    CDC* dc = CDC::FromHandle(h);
    CPrintInfo info;
    // Begin comes before the page loop and end after it, on the same DC and print info; the PDF is
    // read only once the DC is deleted.
    grid.OnGridBeginPrinting(dc, &info);
    mx::run_page_loop(
        nullptr, *dc, info, "grid", [this](CDC& d, CPrintInfo& i) { grid.OnGridPrepareDC(&d, &i); },
        [this](CDC& d, CPrintInfo& i) { grid.OnGridPrint(&d, &i); });
    grid.OnGridEndPrinting(dc, &info);
    DeleteDC(h);
    const mxtest::pdf_picture pic = mxtest::pdf_render(pdf, 1);
    ASSERT_GT(pic.width, 0);
    // Cell (2, 2) of 100 x 100 pixels: 75 points from 72 + 75 on.
    auto near = [](unsigned long c, COLORREF want) {
        auto d = [](int a, int b) { return a > b ? a - b : b - a; };
        // Up to 11 steps of difference per colour channel pass, which leaves room for rounding in
        // the rendering.
        return d(GetRValue(c), GetRValue(want)) < 12 && d(GetGValue(c), GetGValue(want)) < 12 &&
               d(GetBValue(c), GetBValue(want)) < 12;
    };
    EXPECT_TRUE(near(pic.at(72 + 75 + 4, 72 + 75 + 4), green))
        << std::hex << pic.at(72 + 75 + 4, 72 + 75 + 4);
    // The cell spans 147 to 222 points, and this point lies at 218. A chart drawn at its window's
    // 50 pixels, 37.5 points, would end near 184 and miss it.
    EXPECT_TRUE(near(pic.at(72 + 150 - 4, 72 + 150 - 4), green));
    EXPECT_FALSE(near(pic.at(72 + 75 + 37, 72 + 30), green)) << "cell (1, 2) is an ordinary cell";
}

}  // namespace
