// The spreadsheet engine: a styled workbook saved as .xlsx and read by
// LibreOffice and by the engine's own reader; saving's safe forms; paste.
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

#include "clipboard.h"
#include "office/xl.h"
#include "office_fixture.h"
#include "win32/folders.h"

namespace workbooktest {

using namespace office;
using namespace office::xl;

namespace {

// An application with a reference held for the test, released at the end.
struct App {
    Application* a = Application::Create();
    ~App() {
        if (a) a->Release();
    }
    Application* operator->() const { return a; }
};

// True for a folder as well as a file; the test of failed saves uses it for both.
bool exists(const std::string& p) {
    struct ::stat st;
    return ::stat(p.c_str(), &st) == 0;
}

class Workbooks : public officetest::OfficeTest {};

// Two sheets, the first (active, so the one LibreOffice's CSV holds) with
// texts (a comma and quotes; Windows-1252 bytes), numbers 2.5 and 7, a
// merged range, borders, a fill and no gridlines.
Workbook* build_sample(Application* app) {
    // Has to come before Add, since it sets how many sheets the next new workbook gets.
    app->SetSheetsInNewWorkbook(2);
    Workbook* book = app->Workbooks().Add();
    Worksheet* data = book->Sheets().Item(1);
    data->SetName("Data");
    // ActiveWindow below acts on the active sheet, and the sheet that is active when saving is
    // active again after reading.
    data->Activate();
    data->Cells(1, 1).SetValue("Name");
    data->Cells(1, 2).SetValue("Value");
    data->Cells(2, 1).SetValue("say \"hi\", now");
    data->Cells(2, 2).SetValue(2.5);
    data->Cells(3, 1).SetValue("caf\xE9");
    data->Cells(3, 2).SetValue(7);
    Range total = data->Range(data->Cells(4, 1), data->Cells(4, 2));
    // Merged before the value is set; the text belongs to the first cell, and the CSV shows the
    // second one empty.
    total.SetMergeCells(true);
    total.SetValue("Total");
    total.SetHorizontalAlignment(xlCenter);
    data->Cells(1, 1).Interior().SetColor(0x000000FF);  // COLORREF red
    data->Cells(1, 1).Font().SetBold(true);
    data->Cells(1, 1).Font().SetColor(0x00FF0000);  // COLORREF blue
    data->Cells(1, 1).Font().SetName("Arial");
    data->Cells(1, 1).Font().SetSize(14);
    data->Cells(1, 1).Font().SetUnderline(xlUnderlineDouble);
    Range head = data->Range(data->Cells(1, 1), data->Cells(1, 2));
    // Set on the range, the edge reaches both of its cells, which is why the second one is also
    // checked for it after reading.
    head.Borders(xlEdgeBottom).SetLineStyle(xlContinuous);
    head.Borders(xlEdgeBottom).SetWeight(xlMedium);
    head.Borders(xlEdgeBottom).SetColor(0x0000FF00);
    data->Cells(1, 1).SetColumnWidth(20);
    data->Cells(2, 1).SetRowHeight(30);
    app->ActiveWindow().SetDisplayGridlines(false);
    book->Sheets().Item(2)->Cells(1, 1).SetValue("elsewhere");
    return book;
}

TEST_F(Workbooks, StyledWorkbookConvertsToCsvAndReadsBack) {
    App app;
    ASSERT_TRUE(app.a);
    Workbook* book = build_sample(app.a);
    const std::string path = dir().file("sample.xlsx");
    ASSERT_TRUE(book->SaveAs(path.c_str()));

    const std::string csv =
        officetest::convert(path, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", dir());
    ASSERT_FALSE(csv.empty());
    // The comma and the quotes force the field into quotes, with the inner ones doubled. The last
    // line ends in a comma for the empty half of the merged range.
    EXPECT_EQ(mxtest::TempDir::read(csv), "Name,Value\n\"say \"\"hi\"\", now\",2.5\ncaf\xC3\xA9,7\nTotal,\n");

    Workbook* back = app->Workbooks().Open(path.c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Sheets().Count(), 2);
    // The second sheet was never named, so this is its default name.
    EXPECT_EQ(back->Sheets().Item(2)->Name(), "Sheet2");
    EXPECT_EQ(back->Sheets().Item(2)->Cells(1, 1).Value(), Value::of_text("elsewhere"));
    Worksheet* data = back->Sheets().Item(1);
    EXPECT_EQ(data->Name(), "Data");
    // The workbook just opened becomes the active one.
    EXPECT_EQ(app->ActiveSheet(), data);
    EXPECT_EQ(data->Cells(2, 1).Value(), Value::of_text("say \"hi\", now"));
    EXPECT_EQ(data->Cells(3, 1).Value(), Value::of_text("caf\xC3\xA9"));
    EXPECT_EQ(data->Cells(2, 2).Value(), Value::of_number(2.5));
    EXPECT_EQ(data->Cells(3, 2).Value(), Value::of_number(7));
    // Reading a cell that was never written gives an empty value, not a failure.
    EXPECT_TRUE(data->Cells(9, 9).Value().empty());
    ASSERT_EQ(data->merges.size(), 1u);
    EXPECT_EQ(data->merges[0], (Rect{4, 1, 4, 2}));
    EXPECT_FALSE(data->gridlines);
    EXPECT_DOUBLE_EQ(data->col_widths.at(1), 20);
    EXPECT_DOUBLE_EQ(data->row_heights.at(2), 30);

    const Style& a1 = back->styles[data->cell(1, 1)->style];
    // A COLORREF has red in its lowest byte, while the style keeps red in the highest: 0x0000FF
    // set above is 0xFF0000 here.
    EXPECT_EQ(a1.fill, 0xFF0000);
    EXPECT_EQ(a1.font_color, 0x0000FF);
    EXPECT_TRUE(a1.bold);
    EXPECT_EQ(a1.font_name, "Arial");
    EXPECT_EQ(a1.font_size, 14);
    EXPECT_EQ(a1.underline, xlUnderlineDouble);
    // Index 2 of border is the bottom edge.
    EXPECT_EQ(a1.border[2], (Border{xlContinuous, xlMedium, 0x00FF00}));
    EXPECT_EQ(a1.border[0].line_style, xlNone);
    EXPECT_EQ(back->styles[data->cell(4, 1)->style].halign, xlCenter);
    EXPECT_EQ(back->styles[data->cell(1, 2)->style].border[2], (Border{xlContinuous, xlMedium, 0x00FF00}));
}

TEST_F(Workbooks, ValuesBehaveAsTheApplications) {
    App app;
    Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    EXPECT_TRUE(s->Cells(1, 1).SetValue(7));
    EXPECT_EQ(s->Cells(1, 1).Value(), Value::of_number(7.0));
    // Infinity and NaN are refused, and the number set before stays in the cell.
    EXPECT_FALSE(s->Cells(1, 1).SetValue(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(s->Cells(1, 1).SetValue(std::nan("")));
    EXPECT_EQ(s->Cells(1, 1).Value(), Value::of_number(7.0));
    // Rows and columns count from 1. A cell outside the sheet can still be asked for; it answers
    // that it is not valid and refuses values.
    EXPECT_FALSE(s->Cells(0, 1).valid());
    EXPECT_FALSE(s->Cells(kMaxRows + 1, 1).valid());
    EXPECT_FALSE(s->Cells(1, kMaxCols + 1).SetValue("x"));
    EXPECT_TRUE(s->Cells(kMaxRows, kMaxCols).SetValue("corner"));
}

TEST_F(Workbooks, SheetNamesAreChecked) {
    App app;
    Workbook* book = app->Workbooks().Add();
    Worksheet* second = book->Sheets().Add();
    Worksheet* first = book->Sheets().Item(2);
    ASSERT_EQ(book->Sheets().Item(1), second);  // added before the active sheet
    EXPECT_EQ(second->Name(), "Sheet2");
    // The sheet named first is renamed against a second one called Sheet2, so "sheet2" fails as a
    // duplicate that differs only in case. The two long names have 31 and 32 characters, on either
    // side of the limit.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"Totals", true},
        {"", false},
        {"sheet2", false},
        {"a[b", false},
        {"a]b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a/b", false},
        {"a\\b", false},
        {"1234567890123456789012345678901", true},
        {"12345678901234567890123456789012", false},
    };
    for (const Case& c : cases) {
        // Names that are accepted stay for the following cases, so the name a refusal must
        // preserve is read anew each time.
        const std::string before = first->Name();
        EXPECT_EQ(first->SetName(c.name), c.ok) << c.name;
        EXPECT_EQ(first->Name(), c.ok ? std::string(c.name) : before) << c.name;
    }
}

TEST_F(Workbooks, PasteEntersTextAsTyped) {
    App app;
    Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    // The quoted field keeps its tab inside one cell. The tab after it makes an empty cell, and
    // the last line end starts no further row, as the empty cells expected at 5,3 and 6,2 show.
    ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "a\tb\r\n1\t2.50\r\n007\t=1+2\r\n\"x\ty\"\t\r\n"));
    s->Cells(2, 2).Select();
    ASSERT_TRUE(s->Paste());
    struct Case {
        int r, c;
        Value v;
    } cases[] = {
        {2, 2, Value::of_text("a")},
        {2, 3, Value::of_text("b")},
        {3, 2, Value::of_number(1)},
        {3, 3, Value::of_number(2.5)},
        {4, 2, Value::of_text("007")},
        {4, 3, Value::of_text("=1+2")},
        {5, 2, Value::of_text("x\ty")},
        {5, 3, Value{}},
        {6, 2, Value{}},
    };
    for (const Case& c : cases) EXPECT_EQ(s->Cells(c.r, c.c).Value(), c.v) << c.r << "," << c.c;
    // Pasted text that looks like a formula is kept as plain text.
    EXPECT_FALSE(s->cell(4, 3)->formula);

    const std::string path = dir().file("pasted.xlsx");
    ASSERT_TRUE(s->SaveAs(path.c_str()));
    const std::string sheet = officetest::member(path, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.find("<f>"), std::string::npos);  // no formula reached the file
}

TEST_F(Workbooks, TypedNumbers) {
    // A number may have a sign, a point with digits on both sides and an exponent, but no needless
    // leading zero. 15 digits pass and 16 do not, since a double cannot hold every 16-digit number
    // exactly. 0.000000000000001 passes although 16 digits are written, so its leading zeros do
    // not count. The value is compared only where a number is expected.
    struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"0", true, 0},
        {"-12", true, -12},
        {"+3.25", true, 3.25},
        {"1e3", true, 1000},
        {"0.5", true, 0.5},
        {"123456789012345", true, 123456789012345.0},
        {"1234567890123456", false, 0},
        {"0.000000000000001", true, 1e-15},
        {"007", false, 0},
        {"00.5", false, 0},
        {".5", false, 0},
        {"5.", false, 0},
        {"1e", false, 0},
        {"=1+2", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"@x", false, 0},
        {" 1", false, 0},
        {"1,5", false, 0},
        {"1e999", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // None of the cases expects -1, so a success that does not store its result is noticed.
        double d = -1;
        EXPECT_EQ(typed_number(c.text, &d), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
    }
}

TEST_F(Workbooks, PasteStopsAtTheSheetsEdge) {
    App app;
    Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "1\t2\n3\t4\n"));
    // Only the first of the four values fits. The other three fall outside the sheet and are
    // dropped, yet the paste counts as done.
    s->Cells(kMaxRows, kMaxCols).Select();
    ASSERT_TRUE(s->Paste());
    EXPECT_EQ(s->Cells(kMaxRows, kMaxCols).Value(), Value::of_number(1));
    EXPECT_EQ(s->last_row(), kMaxRows);
}

// A 2 x 2, 24-bit CF_DIB.
std::string tiny_dib() {
    // The 40 bytes are a BITMAPINFOHEADER; fields not set below stay zero, which for the
    // compression means none.
    std::string d(40, '\0');
    // Writes the n low bytes of v, lowest first, as the format requires: 24 in two bytes is 18 00.
    auto put = [&d](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) d[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 40, 4);
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, 24, 2);
    // The size of the pixels: two pixels of 3 bytes make 6, each row is padded to a multiple of
    // four, so 8, and two rows make 16.
    put(20, 16, 4);
    d += std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8) +
         std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);
    return d;
}

TEST_F(Workbooks, PastedBitmapBecomesAPicture) {
    App app;
    Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    ASSERT_TRUE(mxtest::clipboard_put(CF_DIB, tiny_dib()));
    s->Cells(3, 2).Select();
    ASSERT_TRUE(s->Paste());
    const std::string path = dir().file("picture.xlsx");
    ASSERT_TRUE(s->SaveAs(path.c_str()));
    bool media = false;
    // rfind from position 0 matches only at the start, so this asks whether the name begins with
    // xl/media/.
    for (const std::string& m : officetest::members(path)) media |= m.rfind("xl/media/", 0) == 0;
    EXPECT_TRUE(media);
    // Drawing anchors count columns from 0, so sheet column 2 is written as 1.
    EXPECT_NE(officetest::member(path, "xl/drawings/drawing1.xml").find("<xdr:col>1</xdr:col>"),
              std::string::npos);
}

TEST_F(Workbooks, XlsNamesMeanXlsx) {
    App app;
    Workbook* book = app->Workbooks().Add();
    book->Sheets().Item(1)->Cells(1, 1).SetValue("kept");
    book->Sheets().Add(nullptr, book->Sheets().Item(1));  // after the first, and active
    const std::string xls = dir().file("report.xls");
    ASSERT_TRUE(book->SaveAs(xls.c_str()));
    EXPECT_FALSE(exists(xls));
    EXPECT_TRUE(exists(xls + "x"));
    // Opening goes by the same rule as saving: the .xls name, which does not exist as a file,
    // leads to the .xlsx.
    Workbook* back = app->Workbooks().Open(xls.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Sheets().Item(1)->Cells(1, 1).Value(), Value::of_text("kept"));
    EXPECT_EQ(app->ActiveSheet(), back->Sheets().Item(2));
}

TEST_F(Workbooks, FailedSavesLeaveNothingAndKeepTheOldFile) {
    App app;
    Workbook* book = app->Workbooks().Add();
    book->Sheets().Item(1)->Cells(1, 1).SetValue("new");
    const std::string missing = dir().file("no/such/folder/x.xlsx");
    EXPECT_FALSE(book->SaveAs(missing.c_str()));
    // The failed save has not created the missing folders either.
    EXPECT_FALSE(exists(dir().file("no")));

    // A save that fails half-way (the file size limit stops the writer):
    // the old file stays whole and no temporary file is left.
    const std::string target = dir().file("old.xlsx");
    ASSERT_TRUE(book->SaveAs(target.c_str()));
    const std::string before = mxtest::TempDir::read(target);
    book->Sheets().Item(1)->Cells(1, 1).SetValue("changed");
    struct rlimit old_limit;
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the engine has to deal with it.
    auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered; a process may raise that again up to the hard one, so the
    // old value can be put back.
    small.rlim_cur = 2048;  // well below any workbook's size
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The answer is kept and checked later, because the limit holds for the whole process,
    // including any file the test program itself writes.
    const bool saved = book->SaveAs(target.c_str());
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    // Compared inside EXPECT_TRUE, so a failure does not print two binary files.
    EXPECT_TRUE(mxtest::TempDir::read(target) == before);
    // The whole folder is listed, so a temporary file left behind under whatever name would show.
    EXPECT_EQ(officetest::dir_names(dir().path()), (std::vector<std::string>{"cache", "old.xlsx"}));
}

TEST_F(Workbooks, OddTextsStillOpenInLibreOffice) {
    App app;
    Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    // Longer than a cell may hold; the text is cut to kMaxText rather than refused.
    s->Cells(1, 1).SetValue(std::string(40000, 'x').c_str());
    // The escape ends before the z, which is no hex digit. The control character is not allowed in
    // XML, and the CSV shows "az" without it.
    s->Cells(2, 1).SetValue("a\x01z");
    EXPECT_EQ(s->Cells(1, 1).Value().text.size(), kMaxText);
    const std::string path = dir().file("odd.xlsx");
    ASSERT_TRUE(s->SaveAs(path.c_str()));
    const std::string csv =
        officetest::convert(path, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", dir());
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(mxtest::TempDir::read(csv), std::string(kMaxText, 'x') + "\naz\n");
}

}  // namespace

}  // namespace workbooktest
