// One report to a workbook and to paper: the shown report grid copied with
// its texts, its numbers as numbers, bold red text, a border, a covered
// block and a chart as a picture; two reports on two sheets; no workbook
// without a report, with a message; refused paths; printing into a PDF
// through the print dialog; many-report printing refused for user reports.
#include <filesystem>

#include "mfc/wnd/print.h"
#include "office/package.h"
#include "office_fixture.h"
#include "office/xl.h"
#include "pdftools.h"
#include "qvtest.h"
#include "tplwrap/xlwrap.h"

namespace {

using mx::modal_kind;
namespace fs = std::filesystem;

// Grid positions count from 0 and workbook cells from 1, so R0C0 is looked for in cell (1,1) and
// the chart at R3C2 in (4,3). Between them the commands give the export one case each of text,
// number, colour, bold, border, span and chart.
constexpr char kreport[] =
    "setrowcount 4\nsetcolcount 3\nsetst R0C0r1c1 Assets\nsetst R0C1r1c1 100\n"
    "setfgcolor R0C0r1c1 color{255:0:0}\nsetsfont R0C0r1c1 'bold'\n"
    "setborder R2C1r1c1 's PS_SOLID a tblr'\nsetst R1C0r1c1 Block\nsetspan R1C0r1c2\n"
    "makechart R3C2r1c1 -chartobj{c1}\n";

// The reply of a user who picks path in the file dialog and presses OK.
mx::modal_reply saveas(const std::string& path) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.paths.push_back(path);
    return r;
}

// Starts each export from a viewer with a known report, so that the tests differ only in the
// command they send.
class Export : public qvtest::ReportsTest {
protected:
    // A viewer showing kreport for TATA STEEL's Balance Sheet (SA), its run
    // not armed.
    cqvdlg* shown() {
        cqvdlg* q = openviewer("ReportContainer -type{SR}");
        if (!q) return nullptr;
        // The grid is filled from a command file, without a server run; the entity and report are
        // then set by hand so that the export knows what is shown. The changed mark is cleared
        // last, after both setters.
        EXPECT_EQ(q->run(dir.write("r.rcod", kreport).c_str()), 0);
        q->delegate->setentity(q->view, "0|TATA STEEL LTD.|123");
        q->delegate->setreport(q->view, "0101000000", "SA");
        q->changed = 0;
        return q;
    }
};

// Exports through the menu command, then reads the file back in three ways: through the workbook
// wrapper, as a package, and with LibreOffice where it is installed.
TEST_F(Export, ShownReportToWorkbook) {
    cqvdlg* q = shown();
    ASSERT_NE(q, nullptr);
    const std::string path = docs + "/r1.xlsx";
    {
        mxtest::responder r({{modal_kind::file_dialog, "", "", saveas(path)}});
        q->cmd("OnFileExcel");
    }
    ASSERT_TRUE(fs::exists(path));
    cxlwrap rb;
    ASSERT_EQ(rb.openworkbook(path.c_str(), 0), 0);
    office::xl::Worksheet* sh = rb.activesheet();
    ASSERT_NE(sh, nullptr);
    char text[100];
    // The last row is the chart's cell: the chart is exported as a picture, so its cell must carry
    // no text.
    const struct {
        int row, col;
        const char* want;
    } values[] = {{1, 1, "Assets"}, {1, 2, "100"}, {2, 1, "Block"}, {4, 3, ""}};
    for (const auto& v : values) {
        rb.gettext(v.row, v.col, text);
        EXPECT_STREQ(text, v.want) << v.row << "," << v.col;
    }
    const auto& styles = sh->Parent()->styles;
    const office::xl::Style& a = styles.at(sh->cell(1, 1)->style);
    EXPECT_TRUE(a.bold);
    // The workbook's styles hold colours with red in the high byte, the reverse of a COLORREF, so
    // the grid's 255:0:0 is 0xFF0000 here and the blue of the box is 0x0000FF.
    EXPECT_EQ(a.font_color, 0xFF0000) << "red";
    EXPECT_EQ(a.fill, -1) << "the grid's white is left out";
    EXPECT_FALSE(styles.at(sh->cell(1, 2)->style).bold);
    // The cell's own border and the block's box (COLORREF 0xFF0000, blue).
    const office::xl::Style& b = styles.at(sh->cell(3, 2)->style);
    // Cell (3,2) is the grid's R2C1, whose border was set with all four letters of tblr, so no
    // edge may be missing.
    for (int e = 0; e < 4; ++e) EXPECT_NE(b.border[e].line_style, office::xl::xlNone) << e;
    EXPECT_EQ(styles.at(sh->cell(1, 2)->style).border[1].color, 0x0000FFu) << "the box's top edge";
    EXPECT_EQ(styles.at(sh->cell(4, 3)->style).border[2].color, 0x0000FFu) << "the box's bottom edge";
    // The span of two columns at R1C0 becomes a merge of row 2, columns 1 to 2.
    EXPECT_NE(std::find(sh->merges.begin(), sh->merges.end(), office::xl::Rect{2, 1, 2, 2}),
              sh->merges.end());
    EXPECT_FALSE(sh->gridlines);
    rb.saveas(0);
    // The chart went in as a picture.
    auto pkg = office::Package::open(path);
    ASSERT_TRUE(pkg);
    int media = 0;
    // Pictures are stored under xl/media/ in the package, so the number of such names is the
    // number of pictures: one for the one chart.
    for (std::int64_t i = 0; i < pkg->count(); ++i) media += pkg->name_at(i).rfind("xl/media/", 0) == 0;
    EXPECT_EQ(media, 1);
    // LibreOffice reads the same cells.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    const std::string csv = officetest::convert(path, "csv", "csv", dir);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(mxtest::TempDir::read(csv).rfind("Assets,100", 0), 0u) << mxtest::TempDir::read(csv);
}

// The numbers of a report, as a report shows them, go into the workbook as
// numbers a spreadsheet sums; texts stay texts.
TEST_F(Export, NumbersAreStoredAsNumbers) {
    cqvdlg* q = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(q, nullptr);
    // Each row pairs a text with a number. Grouping commas are dropped whatever their spacing, so
    // -1,234.50 gives -1234.5 and 1,23,456 gives 123456. A percent sign, a second point or a month
    // name keeps the cell a text, and a plain 0 is still a number.
    constexpr char figures[] =
        "setrowcount 4\nsetcolcount 2\nsetst R0C0r1c1 Assets\nsetst R0C1r1c1 930.10\n"
        "setst R1C0r1c1 'Mar 2024'\nsetst R1C1r1c1 -1,234.50\nsetst R2C0r1c1 12%\nsetst R2C1r1c1 1,23,456\n"
        "setst R3C0r1c1 1.2.3\nsetst R3C1r1c1 0\n";
    ASSERT_EQ(q->run(dir.write("n.rcod", figures).c_str()), 0);
    q->delegate->setentity(q->view, "0|TATA STEEL LTD.|123");
    q->delegate->setreport(q->view, "0101000000", "SA");
    q->changed = 0;
    const std::string path = docs + "/n.xlsx";
    {
        mxtest::responder r({{modal_kind::file_dialog, "", "", saveas(path)}});
        q->cmd("OnFileExcel");
    }
    cxlwrap rb;
    ASSERT_EQ(rb.openworkbook(path.c_str(), 0), 0);
    office::xl::Worksheet* sh = rb.activesheet();
    ASSERT_NE(sh, nullptr);
    const struct {
        int row, col;
        office::Value want;
    } cells[] = {
        {1, 1, office::Value::of_text("Assets")},   {1, 2, office::Value::of_number(930.10)},
        {2, 1, office::Value::of_text("Mar 2024")}, {2, 2, office::Value::of_number(-1234.50)},
        {3, 1, office::Value::of_text("12%")},      {3, 2, office::Value::of_number(123456)},
        {4, 1, office::Value::of_text("1.2.3")},    {4, 2, office::Value::of_number(0)},
    };
    for (const auto& c : cells) {
        const office::xl::Cell* cell = sh->cell(c.row, c.col);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(cell->value, c.want) << c.row << "," << c.col << " " << cell->value.text;
    }
    rb.saveas(0);
    // LibreOffice, asked to quote every text cell, quotes the texts only.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    // In the filter's options 44 and 34 are the character codes of the comma and the double quote.
    const std::string csv =
        officetest::convert(path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "csv", dir);
    ASSERT_FALSE(csv.empty());
    // The quotes tell the two kinds apart: "12%" and "1.2.3" are quoted, the figures are not.
    // 930.10 comes back as 930.1 because a number keeps no trailing zero.
    EXPECT_EQ(mxtest::TempDir::read(csv),
              "\"Assets\",930.1\n\"Mar 2024\",-1234.5\n\"12%\",123456\n\"1.2.3\",0\n");
}

// With no report shown the command writes no workbook and says why.
TEST_F(Export, NoReportShownWritesNothing) {
    cqvdlg* q = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(q, nullptr);
    // A company alone is not enough: no report has been run or set in this viewer.
    q->delegate->setentity(q->view, "0|TATA STEEL LTD.|123");
    const std::string path = docs + "/empty.xlsx";
    {
        // The replies stand in the order the dialogs come: the path is asked for first, and the
        // message follows.
        mxtest::responder r(
            {{modal_kind::file_dialog, "", "", saveas(path)},
             {modal_kind::message_box, "", "There is no report to export", mxtest::answer(IDOK)}});
        q->cmd("OnFileExcel");
    }
    EXPECT_FALSE(fs::exists(path));
}

// Names two shades of one report, each as code~shade with a bar between them. Each gets its own
// sheet, and the first must be the active one although the second is added after it.
TEST_F(Export, TwoReportsTwoSheetsFirstActive) {
    cqvdlg* q = shown();
    ASSERT_NE(q, nullptr);
    const std::string path = docs + "/r2.xlsx";
    char cmd[2000];
    ASSERT_EQ(q->delegate->exportcmd(q->view, cmd, sizeof cmd, path.c_str(), "0101000000~SA|0101000000~CO"),
              0);
    EXPECT_EQ(q->cmd("exportreportxl", static_cast<const char*>(cmd)), 0);
    cxlwrap rb;
    ASSERT_EQ(rb.openworkbook(path.c_str(), 0), 0);
    office::xl::Workbook* book = rb.activesheet()->Parent();
    EXPECT_EQ(book->sheets.size(), 2u);
    EXPECT_EQ(book->active, 0);
    rb.saveas(0);
    // One report: a single sheet.
    ASSERT_EQ(q->delegate->exportcmd(q->view, cmd, sizeof cmd, (docs + "/r3.xlsx").c_str(), ""), 0);
    q->exportreportxl(cmd);
    ASSERT_EQ(rb.openworkbook((docs + "/r3.xlsx").c_str(), 0), 0);
    EXPECT_EQ(rb.activesheet()->Parent()->sheets.size(), 1u);
    rb.saveas(0);
}

TEST_F(Export, PathsWithBlanksAreRefused) {
    cqvdlg* q = shown();
    ASSERT_NE(q, nullptr);
    // Both folders exist, so a missing file afterwards comes from the refusal and not from a
    // folder that could not be written to.
    fs::create_directories(docs + "/x");
    fs::create_directories(docs + "/a b");
    // The blank is tried once in the file name and once in the folder, since the whole path is
    // judged.
    for (const std::string& path : {docs + "/x/a b.xlsx", docs + "/a b/x.xlsx"}) {
        mxtest::responder r(
            {{modal_kind::file_dialog, "", "", saveas(path)},
             {modal_kind::message_box, "", "contains spaces or special characters", mxtest::answer(IDOK)}});
        q->cmd("OnFileExcel");
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    // A colon is accepted after a drive letter but refused inside a name, and braces are refused
    // in a folder as well as in the file name. An empty path counts as bad too.
    const struct {
        const char* path;
        int bad;
    } rows[] = {{"/home/u/docs/r.xlsx", 0},
                {"C:\\docs\\r.xlsx", 0},
                {"/d/r{x}.xlsx", 1},
                {"/d/a|b.xlsx", 1},
                {"/d/a*b.xlsx", 1},
                {"/d/x?.xlsx", 1},
                {"/d/a:b.xlsx", 1},
                {"/d/\"r\".xlsx", 1},
                {"/d/a<b>.xlsx", 1},
                {"/d/{x}/r.xlsx", 1},
                {"", 1}};
    for (const auto& r : rows) EXPECT_EQ(cqvdlg::badexportpath(r.path), r.bad) << r.path;
}

// Prints in two steps, as the export does: printcmd writes the command for the shown report into
// the buffer, and printreport carries it out through the print dialog.
TEST_F(Export, PrintReportIntoPdf) {
    // The machine's own printers are hidden so that the result doesn't depend on them, and they
    // are made visible again at the end for the tests that follow.
    mx::set_system_printers_visible(false);
    cqvdlg* q = shown();
    ASSERT_NE(q, nullptr);
    const std::string pdf = docs + "/r.pdf";
    char cmd[4000];
    ASSERT_EQ(q->delegate->printcmd(q->view, cmd, sizeof cmd, 0), 0);
    mx::modal_reply reply = mxtest::answer(IDOK);
    // The scripted user chooses printing to a file, and the path in the reply names the PDF.
    reply.print_to_file = true;
    reply.paths.push_back(pdf);
    {
        mxtest::responder r({{modal_kind::print_dialog, "", "", reply}});
        EXPECT_EQ(q->cmd("printreport", static_cast<const char*>(cmd), 0), 0);
    }
    EXPECT_EQ(mxtest::pdf_pages(pdf), 1);
    // Finding the word shows that the page carries real text and is not blank.
    EXPECT_NE(mxtest::pdf_text(pdf).find("Assets"), std::string::npos);
    mx::set_system_printers_visible(true);
}

// With the "User reports" item selected, the command answers with a message box instead of
// printing.
TEST_F(Export, PrintMultipleRefusesUserReports) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    HTREEITEM user = item(q, "User reports");
    ASSERT_NE(user, nullptr);
    q->tree.SelectItem(user);
    mxtest::responder r({{modal_kind::message_box, "", "Cannot print multiple report for special reports",
                          mxtest::answer(IDOK)}});
    // The refusal is reported by the message alone; the command still returns 0.
    EXPECT_EQ(q->cmd("OnFilePrintMultiple"), 0);
}

}  // namespace
