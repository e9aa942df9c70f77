// The cell style text: styles written and read back, the format table both
// ways, the reader's tolerance of odd texts and its limits on outside input.
#include <gtest/gtest.h>

#include <string>

#include "worksheet/asgrid.h"

namespace {

// Styles go out through casgrid::formatstyle and come back through casgrid::parsestyle. The
// writing side compares exact strings, blanks included, and can hand out the result code through
// rc; the reading side starts from an empty style and compares it with one built by setters. The
// text does not carry a whole style: flags that are off, formats outside the table and plain
// values get lost, and separate tests pin those losses.
std::string styletext(const CGXStyle& s, int* rc = nullptr) {
    char out[20000];
    const int r = casgrid::formatstyle(out, sizeof out, s);
    if (rc) *rc = r;
    // out is not initialised, so the writer has to put a terminating null there even when it
    // writes no item.
    return out;
}

// The 0 expected here covers odd and null texts too: input without a usable item counts as read,
// not as failed.
CGXStyle parse(const char* t) {
    CGXStyle s;
    EXPECT_EQ(casgrid::parsestyle(t, s), 0);
    return s;
}

CGXFont font() { return CGXFont(); }

TEST(StyleText, WritesEachKeyAndReadsItBack) {
    struct row {
        const char* what;
        CGXStyle style;
        const char* text;
    };
    // A brush is written as style, hatch, two colours and a closing 0, so BS_HATCHED (2) with
    // HS_CROSS (4) starts '2 4'; a pen is style, width, one colour and a 0. The 3D frame is stored
    // one higher than its value, 0 as 1 and 2 as 3. The last row calls the setters in another
    // order than the items appear, so the order written is the writer's own.
    const row rows[] = {
        {"face", CGXStyle().SetFont(font().SetFaceName("Times New Roman")), "fname: 'Times New Roman' "},
        {"size", CGXStyle().SetFont(font().SetSize(12)), "fsize: 12 "},
        {"bold", CGXStyle().SetFont(font().SetBold(TRUE)), "fbold: 1 "},
        {"italic", CGXStyle().SetFont(font().SetItalic(TRUE)), "fital: 1 "},
        {"underline", CGXStyle().SetFont(font().SetUnderline(TRUE)), "fudln: 1 "},
        {"angle", CGXStyle().SetFont(font().SetOrientation(900)), "fortn: 900 "},
        {"strike", CGXStyle().SetFont(font().SetStrikeOut(TRUE)), "fstrk: 1 "},
        {"frame 0", CGXStyle().SetDraw3dFrame(0), "c3dfr: 1 "},
        {"frame 2", CGXStyle().SetDraw3dFrame(2), "c3dfr: 3 "},
        {"wrap", CGXStyle().SetWrapText(TRUE), "cwrpt: 1 "},
        {"auto size", CGXStyle().SetAutoSize(TRUE), "cauts: 1 "},
        {"left", CGXStyle().SetHorizontalAlignment(DT_LEFT), "chagn: 1 "},
        {"centre", CGXStyle().SetHorizontalAlignment(DT_CENTER), "chagn: 2 "},
        {"right", CGXStyle().SetHorizontalAlignment(DT_RIGHT), "chagn: 3 "},
        {"top", CGXStyle().SetVerticalAlignment(DT_TOP), "cvagn: 1 "},
        {"middle", CGXStyle().SetVerticalAlignment(DT_VCENTER), "cvagn: 2 "},
        {"bottom", CGXStyle().SetVerticalAlignment(DT_BOTTOM), "cvagn: 3 "},
        {"places", CGXStyle().SetPlaces(4), "cplcs: 4 "},
        {"interior", CGXStyle().SetInterior(CGXBrush(BS_HATCHED, HS_CROSS, RGB(1, 2, 3), RGB(4, 5, 6))),
         "cintr: '2 4 1 2 3 4 5 6 0' "},
        {"text colour", CGXStyle().SetTextColor(RGB(10, 20, 30)), "ffclr: 10 20 30 "},
        {"top border", CGXStyle().SetBorders(gxBorderTop, CGXPen(PS_DOT, 2, RGB(9, 8, 7))),
         "cbdup: '2 2 9 8 7 0' "},
        {"bottom border", CGXStyle().SetBorders(gxBorderBottom, CGXPen(PS_SOLID, 1, 0)),
         "cbddn: '0 1 0 0 0 0' "},
        {"left border", CGXStyle().SetBorders(gxBorderLeft, CGXPen(PS_NULL, 0, 0)), "cbdlt: '5 0 0 0 0 0' "},
        {"right border", CGXStyle().SetBorders(gxBorderRight, CGXPen(PS_DASH, 3, RGB(255, 0, 0))),
         "cbdrt: '1 3 255 0 0 0' "},
        {"in order",
         CGXStyle()
             .SetBorders(gxBorderTop, CGXPen(PS_SOLID, 1, 0))
             .SetTextColor(RGB(255, 0, 0))
             .SetFormat(5)
             .SetHorizontalAlignment(DT_CENTER)
             .SetFont(font().SetBold(TRUE).SetFaceName("Arial").SetSize(10)),
         "fname: 'Arial' fsize: 10 fbold: 1 chagn: 2 cfrmt: 1 ffclr: 255 0 0 cbdup: '0 1 0 0 0 0' "},
    };
    for (const row& r : rows) {
        int rc = -1;
        EXPECT_EQ(styletext(r.style, &rc), r.text) << r.what;
        EXPECT_EQ(rc, 0) << r.what;
        EXPECT_TRUE(parse(r.text) == r.style) << r.what;
    }
}

TEST(StyleText, FormatCodesBothWays) {
    // Left is the code in the text, right the grid's format number. Codes 1 to 28 cover formats 0
    // to 27 once each, but in another order, so an offset cannot replace the table.
    const int table[][2] = {{1, 5},   {2, 14},  {3, 4},   {4, 0},   {5, 1},   {6, 2},   {7, 3},
                            {8, 6},   {9, 7},   {10, 8},  {11, 9},  {12, 10}, {13, 11}, {14, 12},
                            {15, 13}, {16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 25}, {21, 26},
                            {22, 27}, {23, 23}, {24, 24}, {25, 19}, {26, 20}, {27, 21}, {28, 22}};
    for (const auto& t : table) {
        const std::string item = "cfrmt: " + std::to_string(t[0]) + " ";
        EXPECT_EQ(styletext(CGXStyle().SetFormat(static_cast<UINT>(t[1]))), item);
        const CGXStyle s = parse(item.c_str());
        // Code 4 is format 0, which a style without a format could report as well; the include
        // flag tells the two apart.
        EXPECT_TRUE(s.GetIncludeFormat()) << item;
        EXPECT_EQ(s.GetFormat(), static_cast<UINT>(t[1])) << item;
    }
    // A format outside the table writes no item.
    int rc = -1;
    EXPECT_EQ(styletext(CGXStyle().SetFormat(40), &rc), "");
    EXPECT_EQ(rc, 0);
    // The size is written without its fraction.
    EXPECT_EQ(styletext(CGXStyle().SetFont(font().SetSize(12.75))), "fsize: 12 ");
}

TEST(StyleText, FlagsWrittenOffAreNotReadBack) {
    // Setting a flag to FALSE still includes it in the style, so the writer emits an item with 0
    // instead of leaving it out.
    const CGXStyle off =
        CGXStyle()
            .SetFont(font().SetBold(FALSE).SetItalic(FALSE).SetUnderline(FALSE).SetStrikeOut(FALSE))
            .SetWrapText(FALSE)
            .SetAutoSize(FALSE);
    EXPECT_EQ(styletext(off), "fbold: 0 fital: 0 fudln: 0 fstrk: 0 cwrpt: 0 cauts: 0 ");
    EXPECT_TRUE(parse(styletext(off).c_str()).IsEmpty());
    // Pasting "fbold: 0" onto a bold cell keeps it bold: nothing is carried.
    EXPECT_FALSE(parse("fbold: 0 ").GetIncludeFont());
}

TEST(StyleText, ResultTellsWhetherAnythingIsCarried) {
    int rc = 0;
    EXPECT_EQ(styletext(CGXStyle(), &rc), "");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(styletext(CGXStyle().SetValue("12"), &rc), "");
    EXPECT_EQ(rc, 1);
    // The control writes no item yet counts as carried, while the value above does not, so a
    // caller must go by the result and not by the text.
    EXPECT_EQ(styletext(CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX), &rc), "");
    EXPECT_EQ(rc, 0);
}

TEST(StyleText, ReaderTable) {
    struct row {
        const char* text;
        CGXStyle want;
    };
    // Keys are found even inside a longer word such as xfbold, and unknown ones are passed over.
    // Codes outside their table (cfrmt 0 and 29, chagn 4) and incomplete brushes or pens set
    // nothing. Colour parts keep their low byte: 256 257 511 becomes 0 1 255. Angles are brought
    // into one turn of 3600: -900 + 3600 = 2700, and -2147483000 leaves -200, so 3400. Sizes of 0
    // and less are dropped, large ones capped at 409.
    const row rows[] = {
        {"ctype: 5 fital: 1 ", CGXStyle().SetFont(font().SetItalic(TRUE))},
        {"fname: 'Times New Roman' fsize: 12",
         CGXStyle().SetFont(font().SetFaceName("Times New Roman").SetSize(12))},
        {"ffclr: 255 0 0", CGXStyle().SetTextColor(RGB(255, 0, 0))},
        {"ffclr: 255,0,0", CGXStyle().SetTextColor(RGB(255, 0, 0))},
        {"ffclr: 256 257 511", CGXStyle().SetTextColor(RGB(0, 1, 255))},
        {"chagn: 2 cfrmt: 1", CGXStyle().SetHorizontalAlignment(DT_CENTER).SetFormat(5)},
        {"cfrmt: 0 cfrmt: 29 chagn: 4 cvagn: x", CGXStyle()},
        {"xfbold: 1", CGXStyle().SetFont(font().SetBold(TRUE))},
        {"\t  fbold:1", CGXStyle().SetFont(font().SetBold(TRUE))},
        // A missing number takes the next one on, even a later item's.
        {"fsize: fortn: 450", CGXStyle().SetFont(font().SetSize(450 > 409 ? 409 : 450))},
        {"cplcs: 37", CGXStyle().SetPlaces(5)},
        {"fortn: 900", CGXStyle().SetFont(font().SetOrientation(900))},
        {"fortn: -900", CGXStyle().SetFont(font().SetOrientation(2700))},
        {"fortn: -2147483000", CGXStyle().SetFont(font().SetOrientation(3400))},
        {"fsize: 0", CGXStyle()},
        {"fsize: -3", CGXStyle()},
        {"fsize: 99999999", CGXStyle().SetFont(font().SetSize(409))},
        {"cintr: '1 2'", CGXStyle()},
        {"cbdlt: 'x'", CGXStyle()},
        {"unknown: 7 ", CGXStyle()},
    };
    for (const row& r : rows)
        EXPECT_TRUE(parse(r.text) == r.want) << r.text << " read as " << styletext(parse(r.text));
}

TEST(StyleText, OutsideInputStaysInBounds) {
    // Only the first 1999 characters are read.
    std::string longtext(1990, ' ');
    // 1990 blanks and the 8 characters of the bold item make 1998, the blank after it is the
    // 1999th, and fital starts just past the limit.
    longtext += "fbold: 1 fital: 1";
    const CGXStyle s = parse(longtext.c_str());
    EXPECT_TRUE(s.GetFont().GetBold());
    EXPECT_FALSE(s.GetFont().GetIncludeItalic());
    std::string huge(5000, 'x');
    EXPECT_TRUE(parse(huge.c_str()).IsEmpty());
    // A face longer than the font's face buffer is cut.
    const CGXStyle face = parse("fname: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789' ");
    // 31 of the 36 characters stay, as LF_FACESIZE is 32 with the terminating null.
    EXPECT_EQ(std::string(face.GetFont().GetFaceName().GetString()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_TRUE(parse(nullptr).IsEmpty());
}

TEST(StyleText, PendingFontLaysOverTheStylesFont) {
    CGXStyle s;
    s.SetFont(font().SetFaceName("Arial").SetSize(10));
    // Called directly because parse would start from an empty style. The font items must be merged
    // into the font already there: size 10 becomes 14, bold is added and the unnamed face
    // survives.
    casgrid::parsestyle("fbold: 1 fsize: 14", s);
    EXPECT_EQ(std::string(s.GetFont().GetFaceName().GetString()), "Arial");
    EXPECT_EQ(s.GetFont().GetSize(), 14);
    EXPECT_TRUE(s.GetFont().GetBold());
}

}  // namespace
