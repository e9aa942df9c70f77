// Loading worksheet data: the target sheet by mode, the title, where the
// report lands, the column count and freeze rules, Abort, undo, the "rcs"
// route and the refusals.
#include "core/cglob.h"
#include "frame/clpd.h"
#include "wintest.h"

namespace wintest {
namespace {

// Report files written to the temporary folder are loaded through view->loadsheet, and the cells,
// tabs and names are checked afterwards. Its last argument picks the target: 0 makes a sheet, 1
// uses the current one, 2 empties that first. A report's R0C0 is not a fixed cell: it lands two
// rows below the content already there, in the content's left column, or in row 2, column 1 of an
// empty sheet. The member first is the sheet the fixture starts with.
class Load : public WindowTest {
protected:
    casgrid* first = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        first = grids().at(0);
    }
    std::string at(casgrid* g, ROWCOL r, ROWCOL c) { return g->GetValueRowCol(r, c).GetString(); }
    // Values in the corners of rows top-bottom and columns left-right.
    void use(casgrid* g, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
        // Two filled corners are enough to mark the used area, from which a load works out where
        // the report goes.
        g->SetValueRange(CGXRange(top, left), "tl");
        g->SetValueRange(CGXRange(bottom, right), "br");
    }
};

TEST_F(Load, ANewSheetTakesItsTitleOrItsName) {
    writetmp("wstitle.list", "[WS000001]\ntitle=Quarterly view\niscurrent=1\n");
    writetmp("WS000001.rcod", "setst R0C0r1c1 \"a b\"\n");
    writetmp("WS000002.rcod", "setst R0C0r1c1 x\n");
    struct row {
        const char* name;
        const char* tab;
    } rows[] = {{"WS000001", "Quarterly view"}, {"WS000002", "WS000002"}};
    int tabs = 1;
    for (const row& r : rows) {
        ASSERT_EQ(view->loadsheet("rcod", r.name, "", 0), 0) << r.name;
        ASSERT_EQ(tab().getcount(), ++tabs);
        EXPECT_EQ(tabtitle(tabs - 1), r.tab);
        EXPECT_EQ(tab().GetCurSel(), tabs - 1);
        casgrid* g = grids().back();
        EXPECT_STREQ(g->tabname, r.tab);
        EXPECT_STREQ(g->dataname, r.name);
        EXPECT_EQ(g->tabstate, TB_CURNT);
        EXPECT_EQ(at(g, 1, 1), "") << "the report starts in row 2";
    }
    EXPECT_EQ(at(grids()[1], 2, 1), "a b");
}

TEST_F(Load, TheCurrentSheetTakesTheReportBelowItsContent) {
    use(first, 3, 3, 30, 8);
    writetmp("WS1.rcod", "setst R0C0r1c1 first\n");
    ASSERT_EQ(view->loadsheet("RCOD", "WS1", "", 1), 0);
    EXPECT_EQ(tab().getcount(), 1) << "no new sheet";
    // Row 30 + 2 = 32, in the content's left column 3; row 31 stays blank as a gap and becomes the
    // top row on screen.
    EXPECT_EQ(at(first, 32, 3), "first");
    EXPECT_EQ(at(first, 31, 3), "");
    EXPECT_EQ(at(first, 30, 8), "br") << "the content stays";
    EXPECT_EQ(first->GetTopRow(), 31u);
}

TEST_F(Load, ColumnCountsOnlyWidenAndFreezesStayNearTheTop) {
    // Content down to row 10 still lets rows be frozen, content down to row 11 does not; for
    // columns, content out to column 11 is too wide.
    struct row {
        ROWCOL bottom, right;
        const char* line;
        bool changed;  // the line took effect
    } rows[] = {
        {30, 8, "setcolcount 5", false},        {30, 8, "setcolcount 12", true},
        {30, 8, "setcolcount twelve", false},   {30, 8, "setcolcount 99999", false},
        {10, 10, "freezerows R0C0r1c1", true},  {11, 10, "freezerows R0C0r1c1", false},
        {10, 11, "freezecols R0C0r1c1", false},
    };
    for (const row& r : rows) {
        // A sheet of 100 x 100 cells, as New makes it.
        ASSERT_EQ(view->newsheet(), 0);
        casgrid* g = grids().back();
        use(g, 1, 1, r.bottom, r.right);
        ASSERT_EQ(at(g, r.bottom, r.right), "br");
        writetmp("WS2.rcod", std::string(r.line) + "\n");
        const ROWCOL cols = r.right;
        const ROWCOL frozen = g->GetFrozenRows() + g->GetFrozenCols();
        // Without a current sheet mode 1 would make a new one, and the checks below would look at
        // the wrong grid.
        ASSERT_EQ(g->tabstate, TB_CURNT) << r.line;
        const std::size_t sheets = grids().size();
        ASSERT_EQ(view->loadsheet("rcod", "WS2", "", 1), 0) << r.line;
        EXPECT_EQ(grids().size(), sheets) << r.line << ": no new sheet";
        const bool colcount = std::string(r.line).rfind("setcolcount", 0) == 0;
        // The sheet has 100 columns before the load, but the check is against the used width:
        // after setcolcount 5 at most 8 may be left. That holds only if the load cuts the sheet to
        // its content first; setcolcount 12 then widens it again.
        if (colcount)
            EXPECT_EQ(g->GetColCount() > cols, r.changed) << r.line << " over " << r.right << " columns";
        else
            EXPECT_EQ(g->GetFrozenRows() + g->GetFrozenCols() != frozen, r.changed)
                << r.line << " below row " << r.bottom;
    }
}

TEST_F(Load, ReplaceEmptiesTheSheetFirst) {
    use(first, 5, 5, 40, 9);
    writetmp("WS3.rcod", "setst R0C0r1c1 only\n");
    ASSERT_EQ(view->loadsheet("rcod", "WS3", "", 2), 0);
    EXPECT_EQ(at(first, 5, 5), "");
    // Without the clearing the report would land in row 42, column 5.
    EXPECT_EQ(at(first, 2, 1), "only");
}

TEST_F(Load, WithoutACurrentSheetANewOneIsMade) {
    view->dlg.markblank();
    writetmp("WS4.rcod", "setst R0C0r1c1 y\n");
    ASSERT_EQ(view->loadsheet("rcod", "WS4", "", 1), 0);
    ASSERT_EQ(tab().getcount(), 2);
    EXPECT_EQ(at(grids().back(), 2, 1), "y");
    EXPECT_EQ(at(first, 2, 1), "");
}

TEST_F(Load, RefusalsChangeNothing) {
    // The file exists, so the calls with type xls and with a null type further down are refused
    // for the type alone.
    writetmp("x.rcod", "setst R0C0r1c1 y\n");
    for (const char* name : {"../x", "", ".", "..", "a/b", "a\\b", "a{b", "a\x01"}) {
        EXPECT_EQ(view->loadsheet("rcod", name, "", 0), -1) << name;
        // A refused name must not reach dataname, whereas a valid name whose file is missing does.
        EXPECT_STREQ(first->dataname, "");
    }
    EXPECT_EQ(view->loadsheet("rcod", std::string(200, 'a').c_str(), "", 0), -1);
    EXPECT_EQ(view->loadsheet("xls", "x", "", 0), -1);
    EXPECT_EQ(view->loadsheet(nullptr, "x", "", 0), -1);
    EXPECT_EQ(tab().getcount(), 1) << "no sheet made";
    EXPECT_EQ(grids().size(), 1u);
}

TEST_F(Load, AMissingFileFailsAfterNamingTheSheet) {
    view->newsheet();
    tab().selectitem(0);
    first->settabstate(TB_CURNT);
    EXPECT_EQ(view->loadsheet("rcod", "NOFILE", "", 1), -1);
    EXPECT_STREQ(first->dataname, "NOFILE");
    EXPECT_EQ(tab().GetCurSel(), 0);
    EXPECT_EQ(view->loadrcod(nullptr, "x"), -1);
    EXPECT_EQ(view->loadrcod(first, ""), -1);
}

TEST_F(Load, AbortKeepsTheRowsLoadedSoFar) {
    writetmp("WS5.rcod", "setst R0C0r1c1 one\nsetst R1C0r1c1 two\nsetst R2C0r1c1 three\n");
    // Set up before the load because the dialog comes up while loadsheet runs. Abort is clicked as
    // soon as the dialog exists, yet the first line still takes effect, and the aborted load
    // returns 0 like a full one.
    mxtest::when_created(clpd::IDD, [](HWND w) {
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDABORT, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(w, IDABORT)));
    });
    ASSERT_EQ(view->loadsheet("rcod", "WS5", "", 1), 0);
    EXPECT_EQ(at(first, 2, 1), "one");
    EXPECT_EQ(at(first, 3, 1), "") << "reading stopped after the first line";
    EXPECT_GE(first->GetRowCount(), 2u);
}

// The lines are those of the report-code reader the viewer uses: a lone CR
// ends a line, and of a line over 19999 characters only those run, its
// rest never running as a command of its own.
TEST_F(Load, LinesAreTheReportCodeReadersLines) {
    const std::string head = "setst R2C0r1c1 ";
    // head is 15 characters, so 19984 x's fill the line to exactly 19999 and the setst R3C0 behind
    // them falls wholly into the part cut off. Had it run, row 5 would hold "tail".
    const std::string longline = head + std::string(19999 - head.size(), 'x') + "setst R3C0r1c1 tail\n";
    writetmp("WS8.rcod", "setrowcount 6\nsetcolcount 2\nsetst R0C0r1c1 a\rsetst R1C0r1c1 b\n" + longline +
                             "setst R4C0r1c1 c\r\n");
    ASSERT_EQ(view->loadsheet("rcod", "WS8", "", 1), 0);
    EXPECT_EQ(at(first, 2, 1), "a");
    EXPECT_EQ(at(first, 3, 1), "b") << "the text after a lone CR runs";
    EXPECT_EQ(at(first, 4, 1).size(), 19999 - head.size());
    EXPECT_EQ(at(first, 5, 1), "") << "the rest of a long line never runs";
    EXPECT_EQ(at(first, 6, 1), "c");
}

TEST_F(Load, NoUndoAcrossALoad) {
    first->GetParam()->EnableUndo(TRUE);
    first->SetValueRange(CGXRange(1, 1), "typed");
    ASSERT_TRUE(first->CanUndo());
    writetmp("WS6.rcod", "setst R0C0r1c1 z\n");
    ASSERT_EQ(view->loadsheet("rcod", "WS6", "", 1), 0);
    // The step recorded before the load must be gone, as it belongs to the sheet's earlier
    // content.
    EXPECT_FALSE(first->CanUndo());
    EXPECT_TRUE(first->GetParam()->IsEnableUndo()) << "recording is back on";
}

TEST_F(Load, TheRcsRouteRunsTheUserReportOnceWithUndoOff) {
    first->GetParam()->EnableUndo(TRUE);
    ASSERT_EQ(view->loadsheet("rcs", "WS7", "myreport", 1), 0);
    // An ASSERT, since the lines below index the first call. No report file is written for this
    // route; the third argument of loadsheet arrives as the call's text.
    ASSERT_EQ(awscalls().size(), 1u);
    EXPECT_EQ(awscalls()[0].grid, static_cast<CGXGridCore*>(first));
    EXPECT_EQ(awscalls()[0].name, "WS7");
    EXPECT_EQ(awscalls()[0].text, "myreport");
    // This is the undo state during the call: it was enabled above, so the load itself switched it
    // off.
    EXPECT_FALSE(awscalls()[0].undo);
    EXPECT_STREQ(first->dataname, "WS7");
}

}  // namespace
}  // namespace wintest
