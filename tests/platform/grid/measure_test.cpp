// The grid window's text widths against the GDI's measure of the same text
// in the same font: a text measured from its characters and their pairs
// is as wide as its layout, in fonts that kern digits and letters and in
// those that do not, with and without ligatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gridhost.h"

namespace {

// The grid window with its measure in reach.
struct measuring : CGXGridWnd {
    using CGXGridWnd::CalcTextWidth;
};

using MeasureTest = gridhost<measuring>;

int gdiwidth(const CGXFont& f, const char* text) {
    LOGFONT lf;
    f.GetLogFont(lf);
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return -1;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return -1;
    CFont* old = dc.SelectObject(&font);
    const int w = dc.GetTextExtent(CString(text)).cx;
    dc.SelectObject(old);
    return w;
}

TEST_F(MeasureTest, WidthsAreTheGdiWidths) {
    open(4, 4);
    const struct {
        const char* face;
        double points;
        bool bold;
    } fonts[] = {
        {"Liberation Sans", 9, false}, {"DejaVu Sans", 10, true},      {"DejaVu Serif", 11, false},
        {"Liberation Mono", 8, false}, {"Liberation Serif", 14, true},
    };
    // Digits beside each other and beside letters that kern in many fonts
    // (T, V, Y, A, 7, 1), signs, texts with ligatures and kerned letters.
    const std::vector<std::string> texts = {"0000.00",
                                            "8576.53",
                                            "1111.11",
                                            "7474.74",
                                            "100002",
                                            "199999",
                                            "Company 84165",
                                            "Company 11111",
                                            "Company 77777",
                                            "T1",
                                            "1T",
                                            "V7.4",
                                            "Y1,234",
                                            "A11",
                                            "11A",
                                            "-0.05",
                                            "+7",
                                            "7/7",
                                            "(NA)",
                                            "N.A.",
                                            "Annual Financial Statements",
                                            "Row Count = 100000",
                                            "1",
                                            "7",
                                            "",
                                            "Ind 10: 7.1%",
                                            "L'1' \"7\"",
                                            "1.1.1.1",
                                            "77.77",
                                            "11.11"};
    for (const auto& f : fonts) {
        CGXStyle style;
        style.SetFont(CGXFont().SetFaceName(f.face).SetSize(f.points).SetBold(f.bold));
        // Twice over: the second pass answers from what the first asked.
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& t : texts)
                EXPECT_EQ(grid.CalcTextWidth(style, CString(t.c_str())), gdiwidth(style.GetFont(), t.c_str()))
                    << f.face << " " << f.points << (f.bold ? " bold" : "") << " \"" << t << "\" pass "
                    << pass;
    }
}

// A column of many numbers is fitted to its widest text, as measured by
// the GDI.
TEST_F(MeasureTest, FitOfManyNumbers) {
    open(3000, 2);
    CGXStyle standard;
    standard.SetFont(CGXFont().SetFaceName("DejaVu Serif").SetSize(10));
    grid.ChangeStandardStyle(standard);
    int widest = 0;
    for (ROWCOL r = 1; r <= 3000; ++r) {
        const std::string t = std::to_string((r * 7919) % 100000) + "." + std::to_string(r % 10) + "1";
        ASSERT_TRUE(grid.SetValueRange(CGXRange(r, 2), t.c_str()));
        widest = std::max(widest, gdiwidth(grid.StandardStyle().GetFont(), t.c_str()));
    }
    ASSERT_TRUE(grid.ResizeColWidthsToFit(CGXRange().SetCols(2)));
    EXPECT_EQ(grid.GetColWidth(2), widest + 5);
}

}  // namespace
