// The worksheet exports: the text file's exact bytes under each separator
// and a failed export that keeps the old file; the workbook read back with
// the spreadsheet wrapper, holding what the sheet shows.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "tempdir.h"
#include "tplwrap/xlwrap.h"
#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// Fills the 2 by 3 sheet that the text export test compares byte by byte. Grid rows and columns
// count from 1, hence the minus 1 into the array. The formula is entered before the cell it refers
// to: A2 is row 2, column 1, set to 1 on the next pass, so the sheet shows 2 only once the formula
// has been worked out again.
void fill23(casgrid* g) {
    g->SetRowCount(2);
    g->SetColCount(3);
    const char* v[2][3] = {{"a", "b c", "=A2*2"}, {"1", "", "3.5"}};
    for (ROWCOL r = 1; r <= 2; ++r)
        for (ROWCOL c = 1; c <= 3; ++c) g->SetExpressionRowCol(r, c, v[r - 1][c - 1]);
}

TEST_F(WorksheetTest, TextExportBytes) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    fill23(g);
    // The grid's own separator differs from both fixed ones, so the table below can tell which
    // mode uses it.
    g->GetParam()->SetTextSeparator(";");
    struct row {
        int mode;
        const char* bytes;
    };
    // Mode 1 writes bars, mode 2 tabs and mode 0 the grid's own separator. The empty cell in row 2
    // still gets its place, as two separators side by side, and each row ends in CR LF without a
    // trailing separator.
    const row rows[] = {
        {1, "a|b c|2\r\n1||3.5\r\n"},
        {2, "a\tb c\t2\r\n1\t\t3.5\r\n"},
        {0, "a;b c;2\r\n1;;3.5\r\n"},
    };
    mxtest::TempDir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        // The old text is longer than any expected result, so a file that was overwritten but not
        // cut short would fail the comparison.
        const std::string path =
            dir.write("out.txt", "an older and longer file that the export replaces whole");
        g->savetext(path.c_str(), r.mode);
        EXPECT_EQ(mxtest::TempDir::read(path), r.bytes);
        // An export with another separator must not leave it behind in the grid's parameters.
        EXPECT_STREQ(g->GetParam()->GetTextSeparator().GetString(), ";");
    }
    // An empty path writes nothing.
    g->savetext("", 1);
}

TEST_F(WorksheetTest, FailedTextExportKeepsTheOldFileAndSaysSo) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(300);
    g->SetColCount(3);
    // 300 lines of 29 characters make 8700 bytes before separators and line ends, well past the
    // 4096 allowed below.
    for (ROWCOL r = 1; r <= 300; ++r)
        g->SetValueRange(CGXRange(r, 1), "a line of text for the export", gxOverride, 0, 0);
    mxtest::TempDir dir;
    const std::string old = "the old export";
    const std::string path = dir.write("keep.txt", old);
    const mxtest::expect error{modal_kind::message_box, "", "An error occurred while accessing " + path + ".",
                               mxtest::answer(IDOK)};
    {
        // The disk takes no more than 4096 bytes of a file.
        rlimit was{};
        getrlimit(RLIMIT_FSIZE, &was);
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error that the export can report.
        const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard one stays, so the old value can be set again
        // afterwards.
        rlimit small = was;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        {
            mxtest::responder r({error});
            g->savetext(path.c_str(), 1);
        }
        setrlimit(RLIMIT_FSIZE, &was);
        signal(SIGXFSZ, handler);
    }
    EXPECT_EQ(mxtest::TempDir::read(path), old);
    chmod(path.c_str(), 0444);
    {
        mxtest::responder r({error});
        g->savetext(path.c_str(), 2);
    }
    EXPECT_EQ(mxtest::TempDir::read(path), old);
    const std::string nofolder = dir.file("missing/out.txt");
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "An error occurred while accessing " + nofolder + ".", mxtest::answer(IDOK)}});
        g->savetext(nofolder.c_str(), 2);
    }
}

TEST_F(WorksheetTest, WorkbookHoldsWhatTheSheetShows) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(3);
    g->SetColCount(2);
    g->SetExpressionRowCol(1, 1, "21");
    g->SetExpressionRowCol(1, 2, "text");
    g->SetExpressionRowCol(2, 1, "=A1*2");
    g->SetExpressionRowCol(3, 2, "x");
    g->SetCurrentCell(3, 2);
    mxtest::TempDir dir;
    const std::string whole = dir.file("whole.xlsx");
    g->SelectRange(CGXRange(1, 2));  // mode 1 takes the whole sheet whatever is selected
    g->savexlsx(whole.c_str(), 1);
    EXPECT_TRUE(g->GetParam()->GetRangeList()->IsEmpty());
    EXPECT_EQ(g->GetParam()->GetClipboardFlags(), 0x838u);
    {
        cxlwrap xl;
        ASSERT_EQ(xl.openworkbook(whole.c_str(), 0), 0);
        double v = 0;
        EXPECT_EQ(xl.getdouble(1, 1, &v), 0);
        EXPECT_EQ(v, 21.0);
        EXPECT_EQ(xl.getdouble(2, 1, &v), 0);
        EXPECT_EQ(v, 42.0);
        char text[100];
        EXPECT_EQ(xl.gettext(1, 2, text), 0);
        EXPECT_STREQ(text, "text");
        EXPECT_EQ(xl.gettext(3, 2, text), 0);
        EXPECT_STREQ(text, "x");
        // Row 4 lies below the sheet's 3 rows, so finding nothing there shows that the export
        // stopped at the last row.
        EXPECT_EQ(xl.gettext(4, 1, text), -1);
        EXPECT_EQ(xl.gettext(4, 2, text), -1);
        xl.saveas(0);
    }
    // Mode 2 with nothing selected: the current cell alone.
    const std::string one = dir.file("one.xlsx");
    // The current cell is still (3, 2), set before the first export. Its text lands in row 1,
    // column 1 of the new workbook, not at its place in the sheet.
    g->savexlsx(one.c_str(), 2);
    {
        cxlwrap xl;
        ASSERT_EQ(xl.openworkbook(one.c_str(), 0), 0);
        char text[100];
        EXPECT_EQ(xl.gettext(1, 1, text), 0);
        EXPECT_STREQ(text, "x");
        EXPECT_EQ(xl.gettext(1, 2, text), -1);
        EXPECT_EQ(xl.gettext(2, 1, text), -1);
        xl.saveas(0);
    }
    EXPECT_TRUE(g->IsCellSelected(3, 2));
    // An empty path exports nothing.
    g->savexlsx("", 1);
}

}  // namespace
