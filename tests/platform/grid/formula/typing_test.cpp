// A formula typed into a grid window: the cell paints its result and
// keeps the text for the next edit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "grid/core/gxinit.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

// B2:B6 hold 2 to 6, which add up to 20. Typing 12 over the 2 in B2 adds 10, so the formula must
// then show 30 without being entered again.
TEST(FormulaTyping, TypedSumShowsItsResult) {
    GXEnableWorksheetFunctions();
    CWnd top;
    CGXGridWnd grid;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                             nullptr, 0));
    ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 100));
    grid.Initialize();
    grid.SetRowCount(10);
    grid.SetColCount(3);
    ASSERT_TRUE(grid.EnableFormulaEngine());
    for (ROWCOL r = 2; r <= 6; ++r) grid.SetValueRange(CGXRange(r, 2), static_cast<double>(r));
    ASSERT_TRUE(grid.SetCurrentCell(7, 2));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "= SUM(B2:B6)"));
    // Leaving the cell ends the edit and stores the typed text; the checks come after this move
    // for that reason.
    ASSERT_TRUE(grid.SetCurrentCell(8, 2));
    EXPECT_STREQ(grid.GetValueRowCol(7, 2), "= SUM(B2:B6)");
    EXPECT_STREQ(grid.GetFormattedValueRowCol(7, 2), "20");
    // A precedent typed over updates it.
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "12"));
    ASSERT_TRUE(grid.SetCurrentCell(3, 2));
    EXPECT_STREQ(grid.GetFormattedValueRowCol(7, 2), "30");
    // The picture is written only when the variable names a file, and a file that cannot be opened
    // is skipped without failing the test.
    if (const char* out = std::getenv("MX_GRAB_PPM")) {  // a picture to look at
        const mxtest::image img = mxtest::grab(grid.m_hWnd);
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6 %d %d 255\n", img.width, img.height);
            for (COLORREF c : img.pixels) {
                // Binary PPM wants three bytes per pixel in the order red, green, blue, so each
                // COLORREF is taken apart instead of being written whole.
                const unsigned char px[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                std::fwrite(px, 1, 3, f);
            }
            std::fclose(f);
        }
    }
    grid.DestroyWindow();
    top.DestroyWindow();
}

}  // namespace
