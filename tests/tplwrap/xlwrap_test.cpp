// The spreadsheet wrapper over the real engine: conversions and limits,
// refusals outside the sheet, styles and borders, reading cells back,
// sheets, paste, saving (in place, over an old file, through the dialog,
// failing) read back by the wrapper and by LibreOffice, attachment and the
// not-installed branch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "clipboard.h"
#include "office/xl.h"
#include "support/testkit.h"
#include "tplwrap/xlwrap.h"
#include "wrap_fixture.h"

namespace xlwraptest {

using office::xl::Application;
using office::xl::Border;
using office::xl::Style;
using office::xl::Worksheet;

namespace {

// Drives the spreadsheet wrapper against the engine and checks both the codes it returns, 0 or -1,
// and what the engine then holds. A typical test makes a workbook through the wrapper, calls its
// setters, and looks at sheets and styles directly through activesheet() and application(). The
// later tests follow a workbook out to disk and back, through the save dialog, and through an
// application shared between wrappers. Many tests finish with saveas(0), which gives the workbook
// up without writing it. Replies to dialogs have to be queued in a responder before the call that
// raises the dialog.
class XlWrap : public officetest::OfficeTest {
protected:
    // The style of a cell of the wrapper's active sheet.
    static const Style& style_of(cxlwrap& xl, int row, int col) {
        Worksheet* s = xl.activesheet();
        // Static because the function returns a reference, which must outlive the call.
        static const Style kDefault;
        const office::xl::Cell* c = s ? s->cell(row, col) : nullptr;
        // A cell holds only an index into the workbook's style table, so the result refers into
        // that table. A cell that was never created answers with the default style, which lets
        // untouched cells compare equal to Style{}.
        return c ? s->Parent()->styles[c->style] : kDefault;
    }
};

// Builds a file dialog's reply. An empty path adds nothing to the list, which is how a cancelled
// dialog looks.
mx::modal_reply chosen(int code, const std::string& path) {
    mx::modal_reply r = mxtest::answer(code);
    if (!path.empty()) r.paths.push_back(path);
    return r;
}

// Heights are pixels / 1.33 capped at 409, so 600 pixels would be 451.1 and becomes 409. Widths
// are pixels / 7.5 capped at 255, so 3000 pixels would be 400 and becomes 255. Zero, negative and
// NaN sizes all end as 0 and are still accepted.
TEST_F(XlWrap, SizesAreConvertedFromPixelsAndLimited) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    struct Case {
        double pixels;
        double points;  // row height
        double chars;   // column width
    } cases[] = {
        {15, 15 / 1.33, 2}, {75, 75 / 1.33, 10}, {600, 409, 80}, {3000, 409, 255},
        {0, 0, 0},          {-20, 0, 0},         {NAN, 0, 0},
    };
    int row = 1;
    for (const Case& c : cases) {
        // The counter serves as row and as column, so each case sizes its own row and its own
        // column on the diagonal and cannot be satisfied by an earlier case's value.
        EXPECT_EQ(xl.setrowheight(row, row, c.pixels), 0) << c.pixels;
        EXPECT_EQ(xl.setcolwidth(row, row, c.pixels), 0) << c.pixels;
        EXPECT_NEAR(xl.activesheet()->row_heights.at(row), c.points, 1e-9) << c.pixels;
        EXPECT_NEAR(xl.activesheet()->col_widths.at(row), c.chars, 1e-9) << c.pixels;
        ++row;
    }
    // The first case again as a plain number, 15 / 1.33 = 11.278, so the check does not rest on
    // the table's own formula alone.
    EXPECT_NEAR(xl.activesheet()->row_heights.at(1), 11.28, 0.01);
    xl.saveas(0);
}

TEST_F(XlWrap, CellsOutsideTheSheetAreRefusedWithoutTouchingIt) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    office::xl::Workbook* book = xl.activesheet()->Parent();
    cxlwrap::cxlstyles bold;
    bold.setbold(1);
    // The sheet is 65536 rows by 256 columns, counted from 1. The pairs step just past each limit,
    // then to zero, below zero and far out on both axes.
    const int bad[][2] = {{65537, 1}, {1, 257}, {0, 1}, {1, 0}, {-1, -1}, {2000000, 20000}};
    for (const auto& rc : bad) {
        const int r = rc[0], c = rc[1];
        char text[16] = "x";
        // The outputs start with values no refusal leaves behind, so the checks prove that a
        // refused read overwrites them: text becomes empty, the integer -1, the double 0.
        std::int32_t n = 7;
        double d = 7;
        EXPECT_EQ(xl.settext(r, c, "x"), -1) << r << "," << c;
        EXPECT_EQ(xl.setint(r, c, 1), -1);
        EXPECT_EQ(xl.setdouble(r, c, 1.5), -1);
        EXPECT_EQ(xl.gettext(r, c, text), -1);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(xl.getint(r, c, &n), -1);
        EXPECT_EQ(n, -1);
        EXPECT_EQ(xl.getdouble(r, c, &d), -1);
        EXPECT_EQ(d, 0);
        EXPECT_EQ(xl.selectcell(r, c), -1);
        EXPECT_EQ(xl.setrowheight(r, c, 20), -1);
        EXPECT_EQ(xl.setcolwidth(r, c, 20), -1);
        EXPECT_EQ(xl.setbgcolor(r, c, RGB(255, 0, 0)), -1);
        EXPECT_EQ(xl.setfontcolor(r, c, RGB(255, 0, 0)), -1);
        EXPECT_EQ(xl.setfontname(r, c, "Arial"), -1);
        EXPECT_EQ(xl.setfontsize(r, c, 12), -1);
        EXPECT_EQ(xl.setbold(r, c, 1), -1);
        EXPECT_EQ(xl.setunderline(r, c, 2), -1);
        EXPECT_EQ(xl.setstyle(r, c, bold), -1);
        // A range with one corner outside.
        EXPECT_EQ(xl.setboxborder(1, 1, r, c, 0), -1);
        // Here the first corner is the bad one, whereas the box above and the merge below have it
        // second.
        EXPECT_EQ(xl.setborder(r, c, 3, 3, 0, 8), -1);
        EXPECT_EQ(xl.mergecells(1, 1, r, c), -1);
    }
    // Refusal has to come before any work in the engine: no cell, merge or size may appear, and
    // the style table keeps its single entry. A setter that registered its style first and checked
    // the cell afterwards would fail on the table's size.
    EXPECT_FALSE(book->touched);
    EXPECT_EQ(xl.activesheet()->last_row(), 0);
    EXPECT_TRUE(xl.activesheet()->merges.empty());
    EXPECT_TRUE(xl.activesheet()->row_heights.empty());
    EXPECT_TRUE(xl.activesheet()->col_widths.empty());
    EXPECT_EQ(book->styles.size(), 1u);
    // The last cell of the sheet is inside.
    EXPECT_EQ(xl.settext(65536, 256, "corner"), 0);
    // A range that ends exactly on the last row and column must pass, which catches a limit check
    // that is off by one.
    EXPECT_EQ(xl.setboxborder(65535, 255, 65536, 256, 0), 0);
    // The columns run backwards here, from 5 to 1, and the answer is 0 although both cells lie
    // inside the sheet. Equal corners, as in the next line, are valid.
    EXPECT_EQ(cxlwrap::isvalidcell(5, 5, 6, 1), 0);
    EXPECT_EQ(cxlwrap::isvalidcell(5, 5, 5, 5), 1);
    xl.saveas(0);
}

TEST_F(XlWrap, AutofitClampsItsRangeToTheSheet) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    Worksheet* s = xl.activesheet();
    xl.settext(1, 1, "ab");
    xl.settext(65536, 256, "a longer text in the last cell");
    // Beyond the wrapper's sheet, written straight into the engine.
    s->Cells(65537, 1).SetValue("a very much longer text below the last row");
    // The engine takes cells beyond column 256, so the limit tested here is the wrapper's own.
    s->Cells(1, 257).SetValue("beyond the last column");
    // The range 0,0 to 70000,300 is cut to 1,1 to 65536,256 instead of being refused as the cell
    // setters would do.
    EXPECT_EQ(xl.autofit(0, 0, 70000, 300), 0);
    ASSERT_TRUE(s->col_widths.count(1));
    // The width of "ab" at size 11 shows that row 65537 was not measured; its longer text would
    // have made column 1 wider.
    EXPECT_DOUBLE_EQ(s->col_widths.at(1), office::xl::text_width_chars("ab", 11));
    EXPECT_DOUBLE_EQ(s->col_widths.at(256),
                     office::xl::text_width_chars("a longer text in the last cell", 11));
    EXPECT_FALSE(s->col_widths.count(257));
    EXPECT_EQ(xl.autofit(5, 5, 2, 2), 0);  // corners in either order
    xl.saveas(0);
}

// A cxlstyles record carries a flag or an "unset" value for its fields, and setstyle passes on
// just those that were set. The cell therefore keeps whatever earlier calls gave it.
TEST_F(XlWrap, SetStyleAppliesOnlyTheSetFieldsInOrder) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    cxlwrap::cxlstyles st;
    st.setbold(1);
    EXPECT_EQ(xl.setstyle(1, 1, st), 0);
    Style expected;
    expected.bold = true;
    EXPECT_EQ(style_of(xl, 1, 1), expected);

    st.reset();
    // -1 marks the colour as unset; 0 could not, since it is black.
    EXPECT_EQ(st.bgcolor, -1);
    EXPECT_EQ(st.isbold, 0);
    // The bold from the first call must survive, because an empty record means "leave alone" and
    // not "back to default".
    EXPECT_EQ(xl.setstyle(1, 1, st), 0);  // nothing set: nothing changes
    EXPECT_EQ(style_of(xl, 1, 1), expected);

    st.setbgcolor(RGB(255, 0, 0));
    st.setfontcolor(RGB(0, 0, 255));
    st.setfontname("Arial");
    st.setfontsize(14);
    st.setunderline(2);
    EXPECT_EQ(xl.setstyle(2, 2, st), 0);
    const Style& all = style_of(xl, 2, 2);
    // RGB() keeps red in the low byte, so RGB(255, 0, 0) is 0x0000FF, while the engine's colours
    // read 0xRRGGBB. The wrapper has to swap the bytes, and a missing swap would turn this red
    // into blue.
    EXPECT_EQ(all.fill, 0xFF0000);
    EXPECT_EQ(all.font_color, 0x0000FF);
    EXPECT_EQ(all.font_name, "Arial");
    EXPECT_EQ(all.font_size, 14);
    EXPECT_EQ(all.underline, 2);
    EXPECT_FALSE(all.bold);

    // A refused field answers -1; the fields after it are still applied.
    cxlwrap::cxlstyles odd;
    // A size of 0 counts as set, so it reaches the engine and is refused there or on the way; the
    // cell keeps the default size of 11.
    odd.setfontsize(0.0);
    odd.setbold(1);
    EXPECT_EQ(xl.setstyle(3, 3, odd), -1);
    EXPECT_TRUE(style_of(xl, 3, 3).bold);
    EXPECT_EQ(style_of(xl, 3, 3).font_size, 11);

    // The single setters agree with the record.
    EXPECT_EQ(xl.setbgcolor(4, 4, RGB(255, 0, 0)), 0);
    EXPECT_EQ(xl.setfontcolor(4, 4, RGB(0, 0, 255)), 0);
    EXPECT_EQ(xl.setfontname(4, 4, "Arial"), 0);
    EXPECT_EQ(xl.setfontsize(4, 4, 14), 0);
    EXPECT_EQ(xl.setunderline(4, 4, 2), 0);
    // Compares whole styles, so a single setter that changed one field too many would show up as
    // well.
    EXPECT_EQ(style_of(xl, 4, 4), all);
    xl.saveas(0);
}

TEST_F(XlWrap, BordersAreMediumContinuousEdgesOfTheColour) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    // The box spans rows 2 to 4 and columns 2 to 5. Each corner cell gets just the two edges on
    // the outline, and the inner cell (3, 3) stays at the default style.
    EXPECT_EQ(xl.setboxborder(2, 2, 4, 5, RGB(255, 0, 0)), 0);
    const Border red{1, -4138, 0xFF0000};
    const Border none{};
    const Border green{1, -4138, 0x00FF00};
    // left, top, bottom, right of the corners and of an inner cell
    EXPECT_EQ(style_of(xl, 2, 2).border[0], red);
    EXPECT_EQ(style_of(xl, 2, 2).border[1], red);
    EXPECT_EQ(style_of(xl, 2, 2).border[2], none);
    EXPECT_EQ(style_of(xl, 4, 5).border[2], red);
    EXPECT_EQ(style_of(xl, 4, 5).border[3], red);
    EXPECT_EQ(style_of(xl, 4, 5).border[0], none);
    EXPECT_EQ(style_of(xl, 3, 3), Style{});
    // Pairs each one-edge setter with its slot in Style::border, so one loop can check all four.
    struct Edge {
        int (cxlwrap::*set)(int, int, int, int, COLORREF);
        int index;
    } edges[] = {{&cxlwrap::setleftborder, 0},
                 {&cxlwrap::settopborder, 1},
                 {&cxlwrap::setbottomborder, 2},
                 {&cxlwrap::setrightborder, 3}};
    int row = 10;
    for (const Edge& e : edges) {
        EXPECT_EQ((xl.*e.set)(row, 1, row, 1, RGB(0, 255, 0)), 0);
        // All four slots are read after each call, so a setter that also drew a neighbouring edge
        // would fail. Each setter works on a row of its own, 10 to 13, to keep the results apart.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(style_of(xl, row, 1).border[i], i == e.index ? green : none) << row;
        ++row;
    }
    // An unknown edge number has to be refused even though the cell itself is valid.
    EXPECT_EQ(xl.setborder(1, 1, 1, 1, 0, 11), -1);  // no such edge
    xl.saveas(0);
}

TEST_F(XlWrap, MergeCellsSetsAlignmentWrapAndMerge) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    xl.settext(1, 1, "Title");
    EXPECT_EQ(xl.mergecells(1, 1, 2, 3), 0);
    ASSERT_EQ(xl.activesheet()->merges.size(), 1u);
    EXPECT_EQ(xl.activesheet()->merges[0], (office::xl::Rect{1, 1, 2, 3}));
    // Reads the far corner of the merged range, not the cell holding the text, to show that the
    // formatting covers the whole range.
    const Style& s = style_of(xl, 2, 3);
    EXPECT_EQ(s.halign, 1);
    EXPECT_EQ(s.valign, -4160);
    EXPECT_TRUE(s.wrap);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_FALSE(s.shrink);
    xl.saveas(0);
}

TEST_F(XlWrap, CellsReadBackByKind) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    // Every row gives the expected return code and output for each of the three readers. Numbers
    // read as text with two decimals and as integers cut towards zero, so -2.9 gives "-2.90" and
    // -2. Text gives the number it starts with, leading blank allowed, so " 12.75 m" gives 12 and
    // 12.75. The value 1e12 does not fit 32 bits, so just the integer read fails. "inf" must stay
    // plain text, although C's strtod would take it for a number.
    struct Case {
        const char* what;
        std::function<int(cxlwrap&)> set;  // into (1, 1)
        int text_rc;
        const char* text;
        int int_rc;
        std::int32_t n;
        int double_rc;
        double d;
    } cases[] = {
        {"2.5", [](cxlwrap& x) { return x.setdouble(1, 1, 2.5); }, 0, "2.50", 0, 2, 0, 2.5},
        {"-2.9", [](cxlwrap& x) { return x.setdouble(1, 1, -2.9); }, 0, "-2.90", 0, -2, 0, -2.9},
        {"42", [](cxlwrap& x) { return x.setint(1, 1, 42); }, 0, "42", 0, 42, 0, 42},
        {"1e12", [](cxlwrap& x) { return x.setdouble(1, 1, 1e12); }, 0, "1000000000000.00", -1, -1, 0, 1e12},
        {"abc", [](cxlwrap& x) { return x.settext(1, 1, "abc"); }, 0, "abc", -1, -1, -1, 0},
        {"12.75 m", [](cxlwrap& x) { return x.settext(1, 1, " 12.75 m"); }, 0, " 12.75 m", 0, 12, 0, 12.75},
        {"+7", [](cxlwrap& x) { return x.settext(1, 1, "+7"); }, 0, "+7", 0, 7, 0, 7},
        {"empty", [](cxlwrap& x) { return x.settext(1, 1, ""); }, -1, "", -1, -1, -1, 0},
        {"inf text", [](cxlwrap& x) { return x.settext(1, 1, "inf"); }, 0, "inf", -1, -1, -1, 0},
    };
    // The cases share cell (1, 1), so each write must fully replace the kind and value left by the
    // one before. The presets expose a reader that fails without writing its output.
    for (const Case& c : cases) {
        ASSERT_EQ(c.set(xl), 0) << c.what;
        char text[32] = "preset";
        std::int32_t n = 99;
        double d = 99;
        EXPECT_EQ(xl.gettext(1, 1, text), c.text_rc) << c.what;
        EXPECT_STREQ(text, c.text) << c.what;
        EXPECT_EQ(xl.getint(1, 1, &n), c.int_rc) << c.what;
        EXPECT_EQ(n, c.n) << c.what;
        EXPECT_EQ(xl.getdouble(1, 1, &d), c.double_rc) << c.what;
        EXPECT_DOUBLE_EQ(d, c.d) << c.what;
    }
    // A boolean (as a workbook may hold) is no text and no number.
    xl.activesheet()->cell_for_write(1, 1)->value = office::Value::of_bool(true);
    char text[8] = "x";
    EXPECT_EQ(xl.gettext(1, 1, text), -1);
    // A text cut to the buffer keeps whole characters: "café" in 5 bytes.
    xl.settext(2, 1, "caf\xE9!");
    // No length is passed, so the size comes from the array's type; hand gettext an array, not a
    // pointer. As a single byte the é would fit, 4 plus the terminator making 5. The expected
    // "caf" goes with a two-byte UTF-8 é, which would need 6, so the character is dropped whole.
    char small[5];
    EXPECT_EQ(xl.gettext(2, 1, small), 0);
    EXPECT_STREQ(small, "caf");
    // A cell holds finite numbers only, so infinity is refused on the way in.
    EXPECT_EQ(xl.setdouble(3, 1, INFINITY), -1);
    xl.saveas(0);
}

// The wrapper's sheet and the application's active sheet are separate things. They agree after
// adding or inserting, and part when activatefirstsheet moves just the application's.
TEST_F(XlWrap, SheetsAreAddedInsertedAndTheFirstActivated) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook("A", 0), 0);
    // The added sheet goes to the end and becomes active, and that decides where the insert on the
    // next line lands.
    EXPECT_EQ(xl.addsheet("C"), 0);
    EXPECT_EQ(xl.insertsheet("B"), 0);  // before the active sheet C
    office::xl::Workbook* book = xl.activesheet()->Parent();
    ASSERT_EQ(book->Sheets().Count(), 3);
    EXPECT_EQ(book->Sheets().Item(1)->Name(), "A");
    EXPECT_EQ(book->Sheets().Item(2)->Name(), "B");
    EXPECT_EQ(book->Sheets().Item(3)->Name(), "C");
    EXPECT_EQ(xl.activesheet()->Name(), "B");
    EXPECT_EQ(xl.activatefirstsheet(), 0);
    EXPECT_EQ(xl.application()->ActiveSheet()->Name(), "A");
    EXPECT_EQ(xl.settext(1, 1, "on B"), 0);  // the wrapper's sheet stays B
    EXPECT_EQ(book->Sheets().Item(2)->Cells(1, 1).Value(), office::Value::of_text("on B"));
    EXPECT_EQ(xl.setsheetname("A"), -1);  // taken
    EXPECT_EQ(xl.setsheetname("bad:name"), -1);
    // An empty name is accepted and changes nothing, unlike a taken or malformed one.
    EXPECT_EQ(xl.setsheetname(""), 0);
    EXPECT_EQ(xl.activesheet()->Name(), "B");
    EXPECT_EQ(xl.showgridlines(0), 0);
    EXPECT_FALSE(book->Sheets().Item(1)->gridlines);  // the application's active sheet
    EXPECT_TRUE(book->Sheets().Item(2)->gridlines);
    // The -1 reports the name only. The workbook exists and is already the wrapper's, as the
    // default sheet name below shows, so a caller must still save or close it.
    EXPECT_EQ(xl.newworkbook("bad/name", 0), -1);  // made, but not named
    EXPECT_EQ(xl.activesheet()->Name(), "Sheet1");
    xl.saveas(0);
}

TEST_F(XlWrap, PasteEntersTheClipboardAtTheActiveCell) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    // The clipboard has to be open before it can be emptied, and closed again so that paste can
    // open it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(xl.paste(), -1);
    // Tabs part the columns and line ends the rows. From the active cell (2, 3) the four fields
    // land in (2, 3), (2, 4), (3, 3) and (3, 4).
    ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "name\tvalue\r\nacme\t12.5\r\n"));
    ASSERT_EQ(xl.selectcell(2, 3), 0);
    EXPECT_EQ(xl.paste(), 0);
    Worksheet* s = xl.activesheet();
    EXPECT_EQ(s->Cells(2, 3).Value(), office::Value::of_text("name"));
    // "12.5" arrives as a number, not as text, and the active cell stays where the paste began.
    EXPECT_EQ(s->Cells(3, 4).Value(), office::Value::of_number(12.5));
    EXPECT_EQ(xl.application()->ActiveCell().rect(), (office::xl::Rect{2, 3, 2, 3}));
    xl.saveas(0);
}

TEST_F(XlWrap, SavingReplacesTheOldFileAndReadsBack) {
    const std::string path = dir().file("out.xlsx");
    // The old content is no workbook at all, so reading the file back later proves it was
    // replaced.
    dir().write("out.xlsx", "an old file");
    {
        cxlwrap xl;
        ASSERT_EQ(xl.newworkbook("Export", 0), 0);
        xl.settext(1, 1, "Company");
        xl.settext(1, 2, "Sales");
        xl.settext(2, 1, "Acme, Ltd");
        xl.setdouble(2, 2, 1234.5);
        xl.setint(3, 2, -7);
        xl.setboxborder(1, 1, 3, 2, 0);
        xl.autofit(1, 1, 3, 2);
        xl.showgridlines(0);
        xl.activatefirstsheet();
        EXPECT_EQ(xl.saveas(1, path.c_str()), 0);
        // Saving also closes the workbook and makes the wrapper let go of it, so a second save has
        // nothing to work on and answers -1.
        EXPECT_EQ(xl.activesheet(), nullptr);
        EXPECT_EQ(xl.application()->books.size(), 0u);  // closed
        EXPECT_EQ(xl.saveas(1, path.c_str()), -1);      // nothing left to save
    }
    const std::string csv =
        officetest::convert(path, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", dir());
    ASSERT_FALSE(csv.empty());
    // The comma inside "Acme, Ltd" forces the quotes, and the empty first cell of row 3 leaves the
    // leading comma before -7.
    EXPECT_EQ(mxtest::TempDir::read(csv), "Company,Sales\n\"Acme, Ltd\",1234.5\n,-7\n");

    // Opened, changed and saved in place.
    cxlwrap xl;
    ASSERT_EQ(xl.openworkbook(path.c_str(), 0), 0);
    EXPECT_EQ(xl.activesheet()->Name(), "Export");
    char text[32];
    ASSERT_EQ(xl.gettext(2, 2, text), 0);
    EXPECT_STREQ(text, "1234.50");
    xl.settext(4, 1, "added");
    // A workbook that was opened is saved back to its own file. The path passed here is ignored,
    // yet the answer is 0.
    EXPECT_EQ(xl.saveas(1, dir().file("elsewhere.xlsx").c_str()), 0);
    EXPECT_FALSE(wraptest::exists(dir().file("elsewhere.xlsx")));
    // Saving closed the workbook, so it must be opened again to see what reached the disk.
    ASSERT_EQ(xl.openworkbook(path.c_str(), 0), 0);
    ASSERT_EQ(xl.gettext(4, 1, text), 0);
    EXPECT_STREQ(text, "added");
    xl.saveas(0);
    EXPECT_EQ(xl.openworkbook(nullptr, 0), -1);
    EXPECT_EQ(xl.openworkbook("", 0), -1);
    EXPECT_EQ(xl.openworkbook(dir().file("missing.xlsx").c_str(), 0), -1);
    // After the failed opens a new workbook is saved where it is asked to be.
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    // The .xls ending becomes .xlsx, so callers must look for the file under the longer name.
    EXPECT_EQ(xl.saveas(1, dir().file("fresh.xls").c_str()), 0);
    EXPECT_TRUE(wraptest::exists(dir().file("fresh.xlsx")));
}

TEST_F(XlWrap, AFailedSaveKeepsTheOldFile) {
    const std::string path = dir().write("keep.xlsx", "the user's old file");
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    // Two hundred rows push the file well past the 2 KiB limit, so the save is sure to break off
    // while writing.
    for (int r = 1; r <= 200; ++r) xl.settext(r, 1, "a text that makes the workbook large enough");
    int rc = 0;
    // Only the save runs under the limit. It holds for the whole process, so the checks wait until
    // it is lifted, and the result comes out through the captured rc.
    wraptest::with_tiny_files([&] { rc = xl.saveas(1, path.c_str()); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mxtest::TempDir::read(path), "the user's old file");
    EXPECT_TRUE(xl.application()->books.empty());  // closed all the same
    // The listing also shows that no half-written temporary file stays behind; the cache folder
    // belongs to the fixture.
    EXPECT_EQ(officetest::dir_names(dir().path()), (std::vector<std::string>{"cache", "keep.xlsx"}));
}

TEST_F(XlWrap, WithoutAPathTheSaveDialogAsks) {
    cxlwrap xl;
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "Save As", "", chosen(IDCANCEL, "")}});
        // Cancelling counts as a failed save, but the workbook is closed all the same and its
        // content is gone.
        EXPECT_EQ(xl.saveas(1, nullptr), -1);
    }
    EXPECT_TRUE(xl.application()->books.empty());  // closed unsaved
    ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
    xl.settext(1, 1, "chosen");
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", chosen(IDOK, dir().file("picked"))}});
        // An empty path asks the dialog just as a null one does.
        EXPECT_EQ(xl.saveas(1, ""), 0);
    }
    EXPECT_TRUE(wraptest::exists(dir().file("picked.xlsx")));  // ".xls" added, meaning ".xlsx"
}

TEST_F(XlWrap, AttachedWrapperLeavesTheApplicationAsItFoundIt) {
    Application* running = Application::Create();
    ASSERT_TRUE(running);
    // Three differs from the single sheet the wrapper wants, so the test can tell whether the
    // wrapper put the setting back.
    running->SetSheetsInNewWorkbook(3);
    {
        cxlwrap xl;
        ASSERT_EQ(xl.isattached(), 1);
        EXPECT_EQ(xl.application(), running);
        ASSERT_EQ(xl.newworkbook(nullptr, 0), 0);
        EXPECT_EQ(xl.activesheet()->Parent()->Sheets().Count(), 1);
        EXPECT_EQ(std::string(xl.application()->Version()), "16.0");
    }
    // Having merely attached, the wrapper may neither quit the application nor close the workbook
    // it leaves behind.
    EXPECT_FALSE(running->quitting());
    EXPECT_EQ(running->SheetsInNewWorkbook(), 3);
    EXPECT_EQ(running->books.size(), 1u);  // not saved, so still open
    // Gives back the test's own reference first, because the next wrapper is meant to start the
    // application itself.
    running->Release();

    // A wrapper that started the application quits it: a workbook it showed
    // and never saved goes to the user's documents and opens there.
    {
        cxlwrap xl;
        ASSERT_EQ(xl.newworkbook("Shown", 1), 0);
        EXPECT_TRUE(xl.application()->Visible());
        xl.settext(1, 1, "for the user");
    }
    EXPECT_EQ(Application::GetActive(), nullptr);
    const std::vector<std::string> opened = mxtest::opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/Merovanix/Book"), std::string::npos) << opened[0];
}

// The wrapper must notice that its workbook has gone, closed by other code or lost with the
// application, and answer -1 instead of using a stale pointer.
TEST_F(XlWrap, AnotherWrappersQuitLeavesThisOneSafe) {
    // Held by pointer so that it can be destroyed before the second wrapper. The order of creation
    // decides which of them started the application and so quits it.
    auto first = std::make_unique<cxlwrap>();  // starts the application
    cxlwrap second;                            // attaches to it
    ASSERT_EQ(second.newworkbook(nullptr, 0), 0);
    // Closed by someone else, then a new workbook: the wrapper's is gone.
    second.activesheet()->Parent()->Close(false);
    // With another workbook open, the wrapper must not take that one for its own.
    ASSERT_TRUE(second.application()->Workbooks().Add());
    EXPECT_EQ(second.activesheet(), nullptr);
    EXPECT_EQ(second.settext(1, 1, "x"), -1);
    EXPECT_EQ(second.addsheet("S"), -1);
    EXPECT_EQ(second.saveas(0), -1);
    ASSERT_EQ(second.newworkbook(nullptr, 0), 0);
    first.reset();  // quits: the second wrapper's workbook is gone
    EXPECT_EQ(second.activesheet(), nullptr);
    EXPECT_EQ(second.settext(1, 1, "x"), -1);
    // Even a new workbook is refused, since the application this wrapper is attached to has quit.
    EXPECT_EQ(second.newworkbook(nullptr, 0), -1);
    EXPECT_EQ(second.saveas(1, dir().file("x.xlsx").c_str()), -1);
}

TEST_F(XlWrap, NotInstalledShowsItsMessageOnceAndRefusesEverything) {
    // Declared before the wrapper, so the applications are still missing when the wrapper is
    // destroyed.
    wraptest::Unavailable off;
    // Expects a single message box, raised by the constructor; the many refused calls below must
    // stay silent.
    mxtest::responder r(
        {{mx::modal_kind::message_box, "",
          "The Microsoft Excel version necessary for this feature, could not be found installed on "
          "this computer. Please install Microsoft Excel to use this feature.",
          mxtest::answer(IDOK), -1, MB_OK | MB_ICONINFORMATION}});
    cxlwrap xl;
    EXPECT_EQ(xl.isattached(), 0);
    EXPECT_EQ(xl.application(), nullptr);
    char text[8];
    std::int32_t n;
    double d;
    cxlwrap::cxlstyles st;
    st.setbold(1);
    // The elements of a braced list are evaluated from left to right, so the index printed on
    // failure names the call.
    const int answers[] = {xl.newworkbook("A", 1),
                           xl.openworkbook("x.xlsx", 0),
                           xl.setsheetname("A"),
                           xl.addsheet("B"),
                           xl.insertsheet("C"),
                           xl.activatefirstsheet(),
                           xl.showgridlines(0),
                           xl.savesheetas("x.xlsx"),
                           xl.settext(1, 1, "x"),
                           xl.setint(1, 1, 1),
                           xl.setdouble(1, 1, 1),
                           xl.gettext(1, 1, text),
                           xl.getint(1, 1, &n),
                           xl.getdouble(1, 1, &d),
                           xl.selectcell(1, 1),
                           xl.setrowheight(1, 1, 10),
                           xl.setcolwidth(1, 1, 10),
                           xl.setbgcolor(1, 1, 0),
                           xl.setfontcolor(1, 1, 0),
                           xl.setfontname(1, 1, "A"),
                           xl.setfontsize(1, 1, 10),
                           xl.setbold(1, 1, 1),
                           xl.setunderline(1, 1, 1),
                           xl.setstyle(1, 1, st),
                           xl.setboxborder(1, 1, 2, 2, 0),
                           xl.mergecells(1, 1, 2, 2),
                           xl.autofit(1, 1, 2, 2),
                           xl.paste(),
                           xl.saveas(1, dir().file("x.xlsx").c_str()),
                           xl.saveas(0)};
    for (std::size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -1) << "operation " << i;
    // Showing is the exception: with no application it does nothing and still answers 0.
    EXPECT_EQ(xl.showapp(1), 0);
    EXPECT_FALSE(wraptest::exists(dir().file("x.xlsx")));
}

}  // namespace

}  // namespace xlwraptest
