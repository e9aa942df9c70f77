// Float cells, turned texts and grid lines, probed in offscreen grabs: a
// long text runs on over empty cells and stops at a cell that shows
// something or at a hidden column; a text at 90 degrees is taller than
// wide; the grid lines take their pen style and colour 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "gridhost.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

struct FloatTest : gridhost<CGXGridWnd> {
    void SetUp() override { open(8, 6); }
    // Dark pixels in the body of cell (r, c) at the default sizes (columns
    // 64, rows 19, the row header 30 wide), grid lines left out.
    static int dark_in_cell(const mxtest::image& img, ROWCOL r, ROWCOL c) {
        const int x0 = 30 + 64 * static_cast<int>(c - 1), y0 = 19 * static_cast<int>(r);
        int n = 0;
        for (int y = y0 + 1; y < y0 + 17; ++y)
            for (int x = x0 + 1; x < x0 + 62; ++x) {
                const COLORREF p = img.at(x, y);
                if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 100) ++n;
            }
        return n;
    }
    void save(const mxtest::image& img) {
        if (const char* out = std::getenv("MX_GRAB_PPM")) {  // a picture to look at
            if (FILE* f = std::fopen(out, "wb")) {
                std::fprintf(f, "P6 %d %d 255\n", img.width, img.height);
                for (COLORREF c : img.pixels) {
                    const unsigned char px[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    std::fwrite(px, 1, 3, f);
                }
                std::fclose(f);
            }
        }
    }
};

TEST_F(FloatTest, LongTextRunsOnUntilSomethingStopsIt) {
    const char* kLong = "a long text that runs on and on";
    grid.SetValueRange(CGXRange(1, 1), kLong);  // runs over 2 and 3, stopped at 4
    grid.SetValueRange(CGXRange(1, 4), " ");
    grid.SetValueRange(CGXRange(2, 1), kLong);  // column 2 hidden below
    grid.SetValueRange(CGXRange(3, 4), kLong);  // right-aligned: runs left over 3 and 2
    grid.SetStyleRange(CGXRange(3, 4), CGXStyle().SetHorizontalAlignment(DT_RIGHT));
    grid.SetValueRange(CGXRange(4, 3), kLong);  // centred: over 2 and 4
    grid.SetStyleRange(CGXRange(4, 3), CGXStyle().SetHorizontalAlignment(DT_CENTER));
    grid.SetValueRange(CGXRange(5, 1), kLong);  // wrapped: stays in its cell
    grid.SetStyleRange(CGXRange(5, 1), CGXStyle().SetWrapText(TRUE));
    grid.SetFloatCellsMode(1);
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    save(img);
    const struct {
        ROWCOL r, c;
        bool ink;
    } probes[] = {
        {1, 2, true}, {1, 3, true}, {1, 4, false}, {1, 5, false},  // " " stops it
        {3, 3, true}, {3, 2, true}, {3, 5, false}, {4, 2, true},  {4, 4, true}, {5, 2, false},
    };
    for (const auto& t : probes) EXPECT_EQ(dark_in_cell(img, t.r, t.c) > 0, t.ink) << t.r << "," << t.c;
    // Column 2 hidden: the texts stop at the hidden column (column 3 now
    // shows where column 2 was).
    ASSERT_TRUE(grid.HideCols(2, 2));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(dark_in_cell(img, 2, 2), 0);
    // Off: every text stays in its cell.
    ASSERT_TRUE(grid.HideCols(2, 2, FALSE));
    grid.SetFloatCellsMode(0);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(dark_in_cell(img, 1, 2), 0);
    EXPECT_EQ(grid.GetFloatCellsMode(), 0u);
}

TEST_F(FloatTest, NinetyDegreeTextIsTallerThanWide) {
    grid.SetRowHeight(2, 2, 90);
    CGXFont turned;
    turned.SetOrientation(900);
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("WWWWWWW").SetFont(turned));
    const mxtest::image img = mxtest::grab(grid.m_hWnd);
    save(img);
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    for (int y = 20; y < 19 + 90; ++y)
        for (int x = 95; x < 157; ++x) {
            const COLORREF p = img.at(x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) >= 3 * 100) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "the text shows";
    EXPECT_GT(y1 - y0, 2 * (x1 - x0)) << "taller than wide";
    EXPECT_GT(y1, 19 + 45) << "left-aligned: it starts at the bottom";
}

TEST_F(FloatTest, GridLineStyleAndColourIndexZero) {
    grid.GetProperties()->SetColor(0, RGB(0, 0, 255));
    auto blue_on_line = [&] {
        const mxtest::image img = mxtest::grab(grid.m_hWnd);
        int n = 0;
        for (int x = 31; x < 93; ++x) n += img.at(x, 37) == RGB(0, 0, 255);  // row 1's bottom line
        return n;
    };
    EXPECT_EQ(blue_on_line(), 62) << "solid";
    grid.GetProperties()->SetGridLineStyle(PS_DOT);
    grid.Redraw();
    const int dotted = blue_on_line();
    EXPECT_GT(dotted, 10);
    EXPECT_LT(dotted, 45);
    EXPECT_EQ(grid.GetProperties()->GetGridLineColor(), RGB(0, 0, 255));
}

}  // namespace
