// The output view's file commands: Excel's limits and the range texts,
// the workbook and text files the dialogs lead to, and the user-set
// commands in and out of plan mode with the refusal of unsafe texts.
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "cmdtest.h"
#include "core/cglob.h"
#include "frame/cfiledialog.h"
#include "streams/fdio.h"

namespace cmdtest {
namespace {

using FileCommands = CmdTest;

// Calls excelranges directly in mode 1, the whole sheet. The header counts are arguments here, so
// a grid that was never loaded is enough.
TEST_F(FileCommands, ExcelLimitsOfTheWholeSheet) {
    coutdvgrid* g = addempty();
    ASSERT_NE(g, nullptr);
    struct row {
        // Grid counts with the headers included; hr and hc are taken off before the limits apply.
        ROWCOL rows, cols;
        int hr, hc;
        const char* ranges;   // null: refused
        const char* message;  // the refusal's message
    };
    // The first row leaves 65537 - 2 = 65535 data rows and 256 - 1 = 255 columns, which still
    // pass. One row more, 65538 - 2 = 65536, is refused, and so is 65536 with no header rows. In
    // the last row both counts are too big and the message names the rows, so rows are checked
    // before columns.
    const row rows[] = {
        {65535 + 2, 255 + 1, 2, 1, "0 0 0 0", nullptr},
        {65536 + 2, 10, 2, 1, nullptr, "Output has too many rows to Export to Excel"},
        {65536, 10, 0, 0, nullptr, "Output has too many rows to Export to Excel"},
        {20, 300 + 1, 2, 1, nullptr, "Output has too many columns to Export to Excel"},
        {70000, 300, 0, 0, nullptr, "Output has too many rows to Export to Excel"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.rows) + " x " + std::to_string(r.cols));
        g->SetRowCount(r.rows);
        g->SetColCount(r.cols);
        std::string text;
        const char* message = nullptr;
        EXPECT_EQ(coutview::excelranges(g, 1, r.hr, r.hc, &text, &message), r.ranges ? 0 : -1);
        // A refusal must leave the text empty, so a caller cannot pick up a half-built range.
        EXPECT_EQ(text, r.ranges ? r.ranges : "");
        EXPECT_STREQ(message, r.message);
    }
}

// Mode 2 takes the ranges from the grid's selection, and the header counts passed are 0. Each
// range has its own limit check, then the sums over all ranges are checked.
TEST_F(FileCommands, ExcelRangesOfTheSelection) {
    coutdvgrid* g = addempty();
    ASSERT_NE(g, nullptr);
    // Large enough to hold every range below, and with 140000 rows a selection of whole columns is
    // over the row limit.
    g->SetRowCount(140000);
    g->SetColCount(600);
    struct row {
        std::vector<CGXRange> ranges;  // each (top, left, bottom, right)
        const char* text;              // null: refused
        const char* message;
    };
    // The text puts columns first: CGXRange(2, 1, 10, 3), given as top, left, bottom, right,
    // becomes "1 2 3 10", and further ranges follow after "|". A single range may have 65536 rows,
    // one more than the whole sheet is allowed. The totals are refused when rows and columns are
    // both over, as with 40000 + 40000 rows and 200 + 200 columns.
    const row rows[] = {
        {{CGXRange(2, 1, 10, 3)}, "1 2 3 10", nullptr},
        {{CGXRange(2, 1, 10, 3), CGXRange(5, 5, 6, 5)}, "1 2 3 10|5 5 5 6", nullptr},
        {{CGXRange(1, 1, 65536, 2)}, "1 1 2 65536", nullptr},
        {{CGXRange(1, 1, 65537, 2)},
         nullptr,
         "Some of the selected ranges are out of Excel Range limits. Cannot Export to Excel"},
        {{CGXRange(1, 1, 2, 257)},
         nullptr,
         "Some of the selected ranges are out of Excel Range limits. Cannot Export to Excel"},
        // 70000 rows over 10 columns: only one total is over.
        {{CGXRange(1, 1, 35000, 5), CGXRange(35001, 6, 70000, 10)}, "1 1 5 35000|6 35001 10 70000", nullptr},
        {{CGXRange(1, 1, 40000, 200), CGXRange(40001, 201, 80000, 400)},
         nullptr,
         "Total selected ranges are out of Excel Range limits. Cannot Export to Excel"},
        // Whole columns count the grid's rows.
        {{CGXRange().SetCols(2, 3)},
         nullptr,
         "Some of the selected ranges are out of Excel Range limits. Cannot Export to Excel"},
        // Nothing selected fails without a message.
        {{}, nullptr, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text ? r.text : r.message ? r.message : "nothing selected");
        // The grid is shared by all rows and SelectRange adds to the selection, so the previous
        // row's ranges must go first.
        g->SetSelection(nullptr);
        for (const CGXRange& range : r.ranges) g->SelectRange(range, TRUE, FALSE);
        std::string text;
        const char* message = nullptr;
        EXPECT_EQ(coutview::excelranges(g, 2, 0, 0, &text, &message), r.text ? 0 : -1);
        if (r.text) {
            EXPECT_EQ(text, r.text);
        }
        EXPECT_STREQ(message, r.message);
    }
}

// Unlike the two tests above, this one goes through the menu command, which has to find the header
// counts itself: with HC 1, 256 grid columns pass and 257 do not.
TEST_F(FileCommands, SaveAsExcelReadsTheHeaderCountsFromThePair) {
    coutdvgrid* g = addgrid("MS000123");
    ASSERT_NE(g, nullptr);
    // 256 grid columns: 255 data columns after the pair's one header column.
    ASSERT_EQ(g->HC, 1) << g->path;
    g->SetColCount(256);
    const std::string book = std::string(glob.userdir) + "/Book1.xlsx";
    {
        // Must exist before the command is sent, because SendMessage returns after the dialog has
        // been answered.
        mxtest::responder r({savedialog("Export to Excel", false)});
        command(ID_FILE_EXCEL);
    }
    EXPECT_TRUE(fexist(book.c_str()));
    ::remove(book.c_str());
    // One column more is refused with the message, and nothing is written.
    g->SetColCount(257);
    {
        // The save dialog comes before the refusal, since the choice between whole sheet and
        // selection is made in it.
        mxtest::responder r({savedialog("Export to Excel", false),
                             {mx::modal_kind::message_box, "",
                              "Output has too many columns to Export to Excel", mxtest::answer(IDOK)}});
        command(ID_FILE_EXCEL);
    }
    // The first book was removed above, so a file found here could come from the refused export
    // alone.
    EXPECT_FALSE(fexist(book.c_str()));
    // Selection with nothing selected: no message, no file.
    g->SetSelection(nullptr);
    {
        mxtest::responder r({savedialog("Export to Excel", true)});
        command(ID_FILE_EXCEL);
    }
    EXPECT_FALSE(fexist(book.c_str()));
    // Selection of a range: its cells only.
    g->SetColCount(7);
    // Rows 3 to 4 of columns 2 to 3, which excelranges would write as "2 3 3 4".
    g->SelectRange(CGXRange(3, 2, 4, 3), TRUE, FALSE);
    {
        mxtest::responder r({savedialog("Export to Excel", true)});
        command(ID_FILE_EXCEL);
    }
    EXPECT_TRUE(fexist(book.c_str()));
}

TEST_F(FileCommands, SaveAsTextWithTabOrPipe) {
    ASSERT_NE(addgrid("MS000123"), nullptr);
    const std::string file = std::string(glob.userdir) + "/Text1.txt";
    // The order matters: the tab pass creates the file that the pipe pass is asked to overwrite.
    for (bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "tab" : "pipe");
        // The second save of the same name is asked about first.
        if (tab) {
            // Tab is the dialog's second choice and pipe its first, so the flag doubles as the
            // choice.
            mxtest::responder r({savedialog("Save As Text", tab)});
            command(ID_FILE_SAVETEXT);
        } else {
            mxtest::responder r({savedialog("Save As Text", tab),
                                 {mx::modal_kind::message_box, "Save As Text", "Text1.txt already exists",
                                  mxtest::answer(IDYES)}});
            command(ID_FILE_SAVETEXT);
        }
        const std::string text = mxtest::TempDir::read(file);
        // Compares the heading line up to its carriage return. In the pipe pass this also shows
        // that the old tab text was replaced.
        EXPECT_EQ(text.substr(0, text.find('\r')),
                  tab ? "Name\tSales\tMargin\tStaff\tSince\tNote" : "Name|Sales|Margin|Staff|Since|Note");
    }
}

// The user-files dialog's answer the next Save as User Set gets.
coutview::usersetreply nextreply;
int nextanswer = IDOK;
// Stands in for the user-files dialog. It logs the listing path in the same list as the sent
// commands, so their order can be checked; the flag -1 differs from the plan flags 0 and 1.
int fakeuserset(const char* listing, coutview::usersetreply* reply) {
    CmdTest::sent().emplace_back(std::string("listing ") + listing, -1);
    *reply = nextreply;
    return nextanswer;
}

TEST_F(FileCommands, UserSetCommands) {
    // The hook is static and outlives the test, so it is put back at the end.
    auto* saved = coutview::askuserset;
    coutview::askuserset = &fakeuserset;
    coutdvgrid* g = addgrid("MS000123");
    ASSERT_NE(g, nullptr);
    const std::string listing = std::string("listing ") + glob.tmpdir + "/usersets.lst";
    // Outside plan mode this line precedes the command and names the sheet's pair; in plan mode it
    // is left out.
    const std::string ontop = "MakeOntopSheet -rcsname{MS000123}\n";
    struct row {
        const char* name;
        int plan;
        coutview::usersetreply reply;
        std::string sent;  // "": nothing
    };
    // A split cuts the destination at its last slash: "a/b/c" gives destpath "a/b" and basename
    // "c". An empty destination becomes a SplitSet even with the split flag 0.
    const row rows[] = {
        {"one set",
         0,
         {"usersets/top50", "Top fifty", "UserSetsCmd", 0, 0},
         ontop + "UserSetsCmd -op{saveuserset} -destpath{usersets/top50} -filedesc{Top fifty}"},
        {"split",
         0,
         {"usersets/top", "Top fifty", "UserSetsCmd", 1, 4},
         ontop + "SplitSet -noset{4} -destpath{usersets} -basename{top} -filedesc{Top fifty}"},
        {"one set, plan mode",
         1,
         {"usersets/top50", "Top fifty", "UserSetsCmd", 0, 0},
         "UserSetsCmd -op{saveuserset} -destpath{usersets/top50} -filedesc{Top fifty}"},
        {"split, plan mode",
         1,
         {"a/b/c", "", "UserSetsCmd", 1, 2},
         "SplitSet -noset{2} -destpath{a/b} -basename{c} -filedesc{}"},
        {"empty destination splits",
         0,
         {"", "d", "UserSetsCmd", 0, 3},
         ontop + "SplitSet -noset{3} -destpath{} -basename{} -filedesc{d}"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        sent().clear();
        glob.planmode = r.plan;
        nextreply = r.reply;
        command(ID_FILE_SET);
        // Two entries: the dialog's listing, then the command text sent as one piece.
        ASSERT_EQ(sent().size(), 2u);
        EXPECT_EQ(sent()[0].first, listing);
        EXPECT_EQ(sent()[1].first, r.sent);
        EXPECT_EQ(sent()[1].second, r.plan);
    }
    // Plan mode is global, and the cases below need it off.
    glob.planmode = 0;
    // Texts that would end an option or start a command: refused, nothing sent.
    for (const coutview::usersetreply& bad :
         {coutview::usersetreply{"usersets/top", "Top} -x{1", "UserSetsCmd", 0, 0},
          coutview::usersetreply{"usersets/a\nDeleteAll", "d", "UserSetsCmd", 0, 0},
          coutview::usersetreply{"usersets/{a", "d", "UserSetsCmd", 1, 2},
          coutview::usersetreply{"usersets/a", "line\rbreak", "UserSetsCmd", 1, 2}}) {
        SCOPED_TRACE(bad.dest + " " + bad.desc);
        sent().clear();
        nextreply = bad;
        mxtest::responder r(
            {{mx::modal_kind::message_box, "",
              "The name and description cannot contain braces or line breaks.", mxtest::answer(IDOK)}});
        command(ID_FILE_SET);
        // The one entry is the dialog's listing, as the texts are checked after the dialog
        // returns. Unrefused, "Top} -x{1" would read as -filedesc{Top} -x{1}, an extra option.
        EXPECT_EQ(sent().size(), 1u);
    }
    // Cancel, and a chart in front outside plan mode: nothing is sent.
    nextreply = rows[0].reply;
    nextanswer = IDCANCEL;
    sent().clear();
    command(ID_FILE_SET);
    EXPECT_EQ(sent().size(), 1u);
    // Back to OK, so that the chart in the next case is what stops the command, not a cancelled
    // dialog.
    nextanswer = IDOK;
    addchart();
    sent().clear();
    // Called directly because command() drops the result: the view reports the command as handled
    // although it sends nothing.
    EXPECT_EQ(view->runcommand(ID_FILE_SET), TRUE);
    EXPECT_EQ(sent().size(), 1u);
    coutview::askuserset = saved;
}

}  // namespace
}  // namespace cmdtest
