// Check cells, the count and the limit under user simulation (header
// click, Shift-click, drag, Ctrl-click on a node), selection to text and
// back, the range checks with their messages, search and the counts.
#include <string>

#include "query/qdesc.h"
#include "qgridtest.h"

namespace {

using mx::modal_kind;
using qgridtest::bench;
using qgridtest::head;
using qgridtest::line;
using qgridtest::writelist;

// Drives a six-column grid, loaded from a small tree list, through ticks, clicks, drags, searches
// and text conversion, and compares the cells with the grid's own count. That count is kept apart
// from the check cells: writing a cell leaves it alone and updatecount moves it, so a test that
// sets cells directly must do both to keep them in step. The fixture writes the list, loads its
// properties and then its rows, and sets a high limit that single tests lower. Where a message box
// is expected, a responder is in scope before the action that opens it.
const char* kmax = "Indicator selections attained max limit!";

// A grid whose selection takes the ticked rows and whose saved rows match
// by name, ticking the row, as the ready-made grids do.
struct pickgrid : ctexg<6> {
    using ctexg<6>::ctexg;
    // Nonzero leaves the row out of getsel. The plain grid takes unticked rows too, so this
    // override is what limits the text to the ticked ones.
    int skipsel(int row) override { return GetValueRowCol(static_cast<ROWCOL>(row), 2) != "1"; }
    // Answers 0 for a match and 1 for none. The field count is tested first, so f[0] is read only
    // when there is a field.
    int matchrow(int n, char* const* f, int row, int) override {
        if (n < 1 || GetValueRowCol(static_cast<ROWCOL>(row), 3) != f[0]) return 1;
        // The tick comes before the count because updatecount unticks the cell it refuses. At the
        // limit the row therefore ends unticked and is answered as no match.
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 2), "1");
        return updatecount(1, row, 2, 1) == -1 ? 1 : 0;
    }
};

// Rows: 1 Top > 2 Child > 3 Grand, 1 > 4 Second; 5..8 top level.
struct QgridSelect : ::testing::Test {
    mxtest::TempDir dir;
    bench<6> b{qgridtest::maccols()};
    void SetUp() override {
        // The codes split by 2,2,3 digits into levels: 0101001 is 01, 01, 001, so Grand sits under
        // 0101000 (Child), which sits under 0100000 (Top). Alpha, with 0200000, opens a new
        // top-level branch.
        const std::string path = writelist(
            dir, "l.lst",
            head("mac") + line("0100000", "Top", "-min{0} -max{100} -isfloat{0}") + line("0101000", "Child") +
                line("0101001", "Grand") + line("0102000", "Second", "-min{10}") + line("0200000", "Alpha") +
                line("0300000", "Beta") + line("0400000", "Gamma") + line("0500000", "Alpine"));
        b.grid.loadprops(path.c_str());
        ASSERT_EQ(b.grid.load(path.c_str(), "2,2,3", "|"), 0);
        ASSERT_EQ(b.grid.GetRowCount(), 8u);
        b.grid.setmaxsel(200);
    }
    // Writes the cell and, for "1" only, adds one to the count; writing another value does not
    // take one off. Row 0 in the updatecount call names no cell, so tick suits tests that stay
    // within the limit.
    void tick(ROWCOL r, const char* v = "1") {
        ASSERT_TRUE(b.grid.SetValueRange(CGXRange(r, 2), v));
        if (std::string(v) == "1") b.grid.updatecount(1, 0, 0, 0);
    }
    // Counts the check cells themselves, independently of selected(), so a test can tell when the
    // two differ.
    int ticked() {
        int n = 0;
        for (ROWCOL r = 1; r <= b.grid.GetRowCount(); ++r) n += b.cell(r, 2) == "1";
        return n;
    }
};

TEST_F(QgridSelect, TheCountShowsInTheHeader) {
    for (int i = 0; i < 3; ++i) b.grid.updatecount(1, 0, 0, 0);
    EXPECT_EQ(b.cell(0, 1), "Select Expression (3 / 200)");
    b.grid.setmaxsel(0);
    // The first argument is a mode, not an amount: 1 adds one, 0 takes one off, and -1 leaves the
    // count and only renews the header. The 3 therefore stays, and with the limit at 0 the header
    // drops the "/ 200" part.
    b.grid.updatecount(-1, 0, 0, 0);
    EXPECT_EQ(b.cell(0, 1), "Select Expression (3)");
    // Five steps down from 3 would reach -2; the count stops at 0 and the header loses its
    // brackets.
    for (int i = 0; i < 5; ++i) b.grid.updatecount(0, 0, 0, 0);
    EXPECT_EQ(b.grid.selected(), 0) << "never below 0";
    EXPECT_EQ(b.cell(0, 1), "Select Expression");
}

TEST_F(QgridSelect, OneAboveTheLimitIsUntickedAgain) {
    b.grid.setmaxsel(2);
    tick(5);
    tick(6);
    // Written without tick, because the count must still be 2 when updatecount is asked for the
    // third. Row 7 and column 2 tell it which cell to untick.
    b.grid.SetValueRange(CGXRange(7, 2), "1");
    {
        mxtest::responder r({{modal_kind::message_box, "", kmax, mxtest::answer(IDOK)}});
        EXPECT_EQ(b.grid.updatecount(1, 7, 2, 1), -1);
    }
    EXPECT_EQ(b.cell(7, 2), "0");
    EXPECT_EQ(b.grid.selected(), 2);
    b.grid.SetValueRange(CGXRange(7, 2), "1");
    EXPECT_EQ(b.grid.updatecount(1, 7, 2, 0), -1) << "no box without the flag";
    EXPECT_EQ(b.grid.selected(), 2);
}

TEST_F(QgridSelect, HeaderClickTicksFromTheTopUntilTheLimitThenClears) {
    // Rows 1, 2 and 3 fill the limit, and row 4 is the one that brings the message and ends the
    // run.
    b.grid.setmaxsel(3);
    {
        mxtest::responder r({{modal_kind::message_box, "", kmax, mxtest::answer(IDOK)}});
        b.click(0, 1);
    }
    EXPECT_EQ(ticked(), 3);
    EXPECT_EQ(b.cell(3, 2), "1");
    EXPECT_NE(b.cell(4, 2), "1");
    EXPECT_EQ(b.grid.selected(), 3);
    b.click(0, 1);
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(b.grid.selected(), 0);
}

TEST_F(QgridSelect, ShiftClickCopiesTheAnchorAndCtrlClicksKeepIt) {
    b.click(8, 2);
    EXPECT_EQ(b.grid.anchorrow(), 8);
    b.click(1, 2, MK_CONTROL);
    EXPECT_EQ(b.grid.anchorrow(), 8) << "Ctrl-clicks leave the anchor";
    // The range runs from the clicked row 5 to the anchor, row 8, and the clicked row then becomes
    // the new anchor.
    b.click(5, 2, MK_SHIFT);
    for (ROWCOL r = 5; r <= 8; ++r) EXPECT_EQ(b.cell(r, 2), "1") << r;
    // Eight rows are ticked but only 5 are counted: in this plain grid the directly clicked cells,
    // rows 8, 1 and 5, do not go through the count. Only the cells the grid fills in itself do.
    EXPECT_EQ(b.grid.selected(), 2 + 3) << "rows 6 and 7, and the subtree of row 1";
    EXPECT_EQ(b.grid.anchorrow(), 5);
}

TEST_F(QgridSelect, ShiftClickStopsAtTheLimitWithOneMessage) {
    // With the clicks on rows 8 and 5 uncounted, row 6 takes the single place and row 7 is
    // refused.
    b.grid.setmaxsel(1);
    b.click(8, 2);
    {
        mxtest::responder r({{modal_kind::message_box, "", kmax, mxtest::answer(IDOK)}});
        b.click(5, 2, MK_SHIFT);
    }
    EXPECT_EQ(b.cell(5, 2), "1") << "the click itself";
    EXPECT_EQ(b.cell(6, 2), "1");
    EXPECT_EQ(b.cell(7, 2), "0") << "refused";
    EXPECT_EQ(b.grid.selected(), 1);
}

TEST_F(QgridSelect, DragCopiesTheReleasedCellsValue) {
    b.grid.setmaxsel(2);
    tick(8);
    // Takes the count back to 0 while row 8 stays ticked, so the drag has both places of the limit
    // free.
    b.grid.updatecount(0, 0, 0, 0);
    // The value comes from the cell under the release, row 8, and goes to the rows from the press
    // on. Unlike a click, this counts row 5 too: rows 5 and 6 make 2, and row 7 is over the limit.
    const CPoint from = b.centre(5, 2), to = b.centre(8, 2);
    {
        mxtest::responder r({{modal_kind::message_box, "", kmax, mxtest::answer(IDOK)}});
        mxtest::mouse_press(b.grid.m_hWnd, from.x, from.y);
        mxtest::mouse_move(b.grid.m_hWnd, to.x, to.y);
        mxtest::mouse_release(b.grid.m_hWnd, to.x, to.y);
    }
    EXPECT_EQ(b.cell(5, 2), "1");
    EXPECT_EQ(b.cell(6, 2), "1");
    EXPECT_EQ(b.cell(7, 2), "0") << "the third is refused";
    EXPECT_EQ(b.grid.selected(), 2);
}

TEST_F(QgridSelect, CtrlClickOnANodeTicksItsSubtreeUntilTheLimit) {
    // Row 1 is the clicked cell and is not counted. Row 2 and its child row 3 take the two places
    // before row 4 is tried, since a child's own subtree is finished before the next sibling.
    b.grid.setmaxsel(2);
    {
        mxtest::responder r({{modal_kind::message_box, "", kmax, mxtest::answer(IDOK)}});
        b.click(1, 2, MK_CONTROL);
    }
    EXPECT_EQ(b.cell(1, 2), "1");
    EXPECT_EQ(b.cell(2, 2), "1");
    EXPECT_EQ(b.cell(3, 2), "1") << "the grandchild through its parent";
    EXPECT_EQ(b.cell(4, 2), "0");
    EXPECT_EQ(b.grid.selected(), 2);
    b.click(1, 2, MK_CONTROL);
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(b.grid.selected(), 0);
}

TEST_F(QgridSelect, SelectionTextOfAMacList) {
    // The name column is read-only, so the lock must be lifted before names can be overwritten.
    b.grid.LockReadOnly(FALSE);
    b.grid.SetValueRange(CGXRange(6, 3), "");
    b.grid.SetValueRange(CGXRange(6, 5), "7");
    b.grid.SetValueRange(CGXRange(7, 3), "  Gamma");
    b.grid.SetValueRange(CGXRange(7, 4), "1");
    CString text;
    ASSERT_EQ(b.grid.getsel(text, "@", "|", 1), 0);
    const std::string t = text.GetString();
    // Empty fields at the start of a row are dropped with their separators: row 6 has no name and
    // no From, so it gives "7|USD". Once a field has been written, later empty ones keep their
    // place, as in "Gamma|1||USD", where the leading blanks of the name are gone too.
    EXPECT_NE(t.find("@7|USD@Gamma|1||USD@"), std::string::npos) << t;
    EXPECT_EQ(t.rfind("Top|||USD@", 0), 0u) << t;
    // A buffer that is too short is answered with -1 and keeps its old content instead of a cut
    // text.
    char small[8] = "keep";
    EXPECT_EQ(b.grid.getselbuf(small, sizeof small, "@", "|", 1), -1);
    EXPECT_STREQ(small, "keep");
    bench<6> unmade(qgridtest::maccols());
    unmade.grid.DestroyWindow();
    CString none = "untouched";
    EXPECT_EQ(unmade.grid.getsel(none, "@", "|", 1), 0);
    EXPECT_STREQ(none.GetString(), "untouched") << "nothing without a window";
}

TEST_F(QgridSelect, SelectionRoundTripsThroughText) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400), nullptr, 0));
    pickgrid g(&top);
    ASSERT_TRUE(g.Create(WS_VISIBLE, CRect(0, 0, 600, 380), &top, 100));
    g.init(0);
    for (int i = 0; i < 6; ++i) g.setcolspec(i, qgridtest::maccols()[static_cast<std::size_t>(i)].c_str());
    g.applycols();
    // The fixture's SetUp has already written this list; the second grid only reads it.
    const std::string path = dir.file("l.lst");
    g.loadprops(path.c_str());
    ASSERT_EQ(g.load(path.c_str(), "2,2,3", "|"), 0);
    g.SetValueRange(CGXRange(2, 2), "1");
    g.SetValueRange(CGXRange(2, 4), "1");
    g.SetValueRange(CGXRange(6, 2), "1");
    g.SetValueRange(CGXRange(6, 5), "9");
    CString saved;
    g.getsel(saved, "@", "|", 1);
    EXPECT_STREQ(saved.GetString(), "Child|1||USD@Beta||9|USD");
    // Clears ticks and ranges, so what setsel shows afterwards can come only from the saved text.
    g.clearfrom(1);
    EXPECT_EQ(g.GetValueRowCol(6, 5), "");
    qdesc::start();
    EXPECT_EQ(g.setsel(saved.GetString(), "@", "|", 0), 0);
    EXPECT_NE(std::string(qdesc::text).find(" for the selected indicators"), std::string::npos);
    qdesc::stop();
    CString again;
    g.getsel(again, "@", "|", 1);
    EXPECT_STREQ(again.GetString(), saved.GetString());
    // The ticks set by hand above were never counted; these 2 come from the updatecount calls in
    // matchrow.
    EXPECT_EQ(g.selected(), 2);
    g.DestroyWindow();
    top.DestroyWindow();
}

TEST(QgridSelectFq, SelectionTextHasFiveFieldsAndMasksLeaveNoBox) {
    mxtest::TempDir dir;
    bench<23> b(qgridtest::fqmaccols());
    const std::string path = writelist(
        dir, "f.lst", head("fqmac") + "0100000|Sales|1|2|USD|x|-maskcheck{S~C4}\n" + "0200000|Cost||||x|\n");
    b.grid.loadprops(path.c_str());
    ASSERT_EQ(b.grid.load(path.c_str(), "2,2,3", "|"), 0);
    // Check columns start at 3, so S is column 3, C is column 4 and C4, the 17th code, is column
    // 19. Comparing with the registered check control shows which cells still have a box.
    EXPECT_EQ(b.grid.GetRegisteredControl(cexg::kchkid), b.grid.GetControl(1, 4));
    EXPECT_NE(b.grid.GetRegisteredControl(cexg::kchkid), b.grid.GetControl(1, 3)) << "S is masked";
    EXPECT_NE(b.grid.GetRegisteredControl(cexg::kchkid), b.grid.GetControl(1, 19)) << "C4 is masked";
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(1, 19));
    EXPECT_EQ(b.grid.GetRegisteredControl(cexg::kchkid), b.grid.GetControl(2, 3));
    EXPECT_EQ(b.grid.usermark(1, 2), 1);
    CString text;
    ASSERT_EQ(b.grid.getsel(text, "@", "|", 1), 0);
    // The second field, between name and range, is empty here, where no check cell is ticked.
    EXPECT_STREQ(text.GetString(), "Sales||1|2|USD@Cost||||");
}

// The range checks of rows 1 (min 0, max 100, whole numbers) and 4 (min
// 10): the cells, the answer, the message and the range state.
TEST_F(QgridSelect, RangeChecksTable) {
    struct row {
        const char* tick1;
        const char* from1;
        const char* to1;
        const char* from4;
        const char* to4;
        int rc;
        const char* message;
        int bad;
        int state;
    };
    // The state is 1 for a From alone, 2 for a To alone and 3 for both; it starts anew with each
    // call. In the first row it stays 0 because the From and To comparison fails before it is set.
    // In the last but one, row 1 has set 3, which holds for row 4, so its blank To is checked
    // against 10. In the last, row 4's lone From turns 2 into 1 and the blank To passes.
    const row rows[] = {
        {"1", "5", "3", "", "", -1, "Expression 'Top' Range From value is greater than Range To value.", 1,
         0},
        {"0", "5", "3", "", "", 0, "", 0, 0},
        {"1", "2.5", "", "", "", -1, "'Top' Range From has to be an integer value.", 1, 1},
        {"1", "2.0", "", "", "", 0, "", 0, 1},
        {"1", "-1", "", "", "", -1, "'Top' Range From Value fails to meet minimum criteria: 0", 1, 1},
        {"1", "", "101", "", "", -1, "'Top' Range To Value fails to meet maximum criteria: 100", 1, 2},
        {"1", "", "7.5", "", "", -1, "'Top' Range To has to be an integer value.", 1, 2},
        {"1", "1", "5", "20", "", -1, "'Second' Range To Value fails to meet minimum criteria: 10", 4, 3},
        {"1", "", "5", "20", "", 0, "", 0, 1},
    };
    b.grid.LockReadOnly(FALSE);
    for (const row& r : rows) {
        b.grid.SetValueRange(CGXRange(1, 2), r.tick1);
        b.grid.SetValueRange(CGXRange(1, 4), r.from1);
        b.grid.SetValueRange(CGXRange(1, 5), r.to1);
        // Row 4 is ticked only when it has a bound, since unticked rows are not checked.
        b.grid.SetValueRange(CGXRange(4, 2), r.from4[0] || r.to4[0] ? "1" : "0");
        b.grid.SetValueRange(CGXRange(4, 4), r.from4);
        b.grid.SetValueRange(CGXRange(4, 5), r.to4);
        int bad = 0;
        if (r.message[0]) {
            mxtest::responder box({{modal_kind::message_box, "", r.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(b.grid.checkranges(2, 3, 4, 5, -1, -1, &bad, 1), r.rc) << r.message;
        } else {
            EXPECT_EQ(b.grid.checkranges(2, 3, 4, 5, -1, -1, &bad, 1), r.rc) << r.from1;
        }
        EXPECT_EQ(bad, r.bad) << r.message;
        EXPECT_EQ(b.grid.rangestate(), r.state) << r.message << r.from1 << "/" << r.to1;
    }
    // Row 1 is still ticked from the last table row, so 2.5 fails as before; the pointer for the
    // failing row may be null.
    b.grid.SetValueRange(CGXRange(1, 4), "2.5");
    b.grid.SetValueRange(CGXRange(1, 5), "");
    EXPECT_EQ(b.grid.checkranges(2, 3, 4, 5, -1, -1, nullptr, 0), -1) << "no box without the flag";
}

TEST_F(QgridSelect, SearchWrapsAboveTheStart) {
    b.grid.SetCurrentCell(6, 3);
    EXPECT_EQ(b.grid.search("al*", 1, 3, "|GT_CUR|"), 8);
    // The search starts below the current row, so Alpine in row 8 is not found again itself.
    // Neither the pattern nor the option names depend on case.
    b.grid.SetCurrentCell(8, 3);
    EXPECT_EQ(b.grid.search("AL*", 1, 3, "|gt_cur|ST_SEL|"), 5) << "wrapped to the first row";
    CRowColArray sel;
    EXPECT_EQ(b.grid.GetSelectedRows(sel, TRUE, FALSE), 1u);
    EXPECT_EQ(b.grid.search("gr*", 1, 3, "|ST_CUR|"), 3);
    ROWCOL r, c;
    ASSERT_TRUE(b.grid.GetCurrentCell(r, c));
    EXPECT_EQ(r, 3u);
    EXPECT_FALSE(b.grid.IsRowHidden(3)) << "its path opened";
    EXPECT_EQ(b.grid.search("zz*", 1, 3, ""), -1);
    EXPECT_EQ(b.grid.search("a*", 1, 7, ""), -1) << "beyond the columns";
    // The row is passed by reference: it gives the start and receives the hit. Blanks around the
    // text are ignored.
    int row = 1;
    EXPECT_EQ(b.grid.findtextstr(row, 3, CString("  beta ")), 1);
    EXPECT_EQ(row, 6);
    row = 7;
    EXPECT_EQ(b.grid.findtext(row, 3, "beta"), 0) << "no wrap";
}

TEST_F(QgridSelect, CountsAndClearing) {
    tick(2);
    tick(5);
    EXPECT_EQ(b.grid.countchecked(), 2);
    EXPECT_EQ(b.grid.countfirstchk(), 2);
    EXPECT_EQ(b.grid.hasusersel(), 1);
    b.grid.LockReadOnly(FALSE);
    b.grid.SetValueRange(CGXRange(5, 4), "3");
    b.grid.SetValueRange(CGXRange(5, 3), "kept");
    // The name survives although the lock is lifted, so the column's own read-only setting decides
    // what is cleared.
    EXPECT_EQ(b.grid.clearfrom(1), 0);
    EXPECT_EQ(b.grid.selected(), 0);
    EXPECT_EQ(b.cell(5, 4), "");
    EXPECT_EQ(b.cell(5, 3), "kept") << "read-only columns stay";
    EXPECT_EQ(b.grid.hasusersel(), 0);
}

}  // namespace
