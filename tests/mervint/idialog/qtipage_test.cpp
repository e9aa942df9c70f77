// The "Query" page under the user: the Search button's state, searching
// the grid, "Unselect Indicators" against clearing, a check-box click
// against an edit of "Range From", the ticked rows as command text and
// back, the first load with and without its files, Enter and Escape.
#include <gtest/gtest.h>

#include <string>

#include "idialogtest.h"
#include "tempdir.h"

namespace {

using idialogtest::made;
using qtipage = cidialog::cqtidialog;

// Grid rows follow the order of this list, so a test's row 1 is "Net Sales", row 2 "Profit After
// Tax" and row 3 "Total Assets". Adding or moving a line here shifts the rows that the tests click
// and compare.
const std::string klist = qgridtest::head("mac") +
                          "0100000|Net Sales|Rs Cr|||x|\n"
                          "0200000|Profit After Tax|Rs Cr|||x|\n"
                          "0300000|Total Assets|Rs Cr|||x|\n";

// Starts each test with a two-page dialog whose Query grid is already loaded from files in a fresh
// folder. The helpers drive the page by clicks and typing, so the tests go through the same
// notifications as a user would.
struct QueryPage : ::testing::Test {
    mxtest::TempDir dir;
    made<2> d;
    // Bound while the fixture is constructed, so d has to stay declared above it.
    idialogtest::countquery& q = d->qpage;
    void SetUp() override {
        // Both paths must be set before initlayout, because that call fills the grid from them.
        d->setindfile(qgridtest::writelist(dir, "sinc.fld", klist).c_str());
        d->setumafile(
            qgridtest::writelist(dir, "sinu.uma", "-Desc{mine} -Name{MyRatio} -Value{a/b}\n").c_str());
        ASSERT_EQ(q.initlayout(), 0);
        ASSERT_TRUE(q.grid.isready());
    }
    HWND w() const { return q.m_hWnd; }
    std::string cell(ROWCOL r, ROWCOL c) const { return q.grid.GetValueRowCol(r, c).GetString(); }
    // GetCellRect gives the cell in the grid's own coordinates, and the click goes to its middle.
    // A failed ASSERT here leaves only this helper; the test itself goes on.
    void clickcell(ROWCOL r, ROWCOL c) {
        RECT rc{};
        ASSERT_TRUE(q.grid.GetCellRect(r, c, &rc)) << r << "," << c;
        mxtest::click_at(q.grid.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Empties the line first, so that the typed characters are the whole text and do not follow
    // what an earlier call left.
    void typesearch(const char* text) {
        q.SetDlgItemText(qtipage::ksearchtext, "");
        ASSERT_TRUE(mxtest::type_text(::GetDlgItem(w(), qtipage::ksearchtext), text));
    }
    // Rows are parted by "@" and fields by "|". The buffer starts as "x", so an empty answer
    // proves that getindlist wrote an empty string and did not just leave the buffer alone.
    std::string indlist() {
        char buf[500] = "x";
        EXPECT_EQ(d->getindlist(buf, sizeof buf, "@", "|"), 0);
        return buf;
    }
};

TEST_F(QueryPage, GridHoldsTheListAndTheUserExpressions) {
    EXPECT_EQ(cell(1, cmacgrid::kname), "Net Sales");
    EXPECT_EQ(cell(3, cmacgrid::kunit), "Rs Cr");
    // Three rows from the list, one heading row and one row for the single user expression: 3 + 1
    // + 1 = 5.
    ASSERT_EQ(q.grid.GetRowCount(), 5u);
    EXPECT_EQ(cell(4, cmacgrid::kname), "User-defined Expressions");
    EXPECT_NE(cell(5, cmacgrid::kname).find("MyRatio"), std::string::npos) << cell(5, cmacgrid::kname);
}

TEST_F(QueryPage, SearchButtonFollowsTheText) {
    CString tip;
    d->tooltip.GetText(tip, q.GetDlgItem(qtipage::kgrid));
    EXPECT_STREQ(tip, "Select Indicators");
    EXPECT_FALSE(dlgtest::enabled(w(), qtipage::ksearch));
    // Blanks and tabs alone do not count as text; one other character among them is enough to
    // enable the button.
    const struct {
        const char* typed;
        bool enabled;
    } cases[] = {{"a", true}, {"   ", false}, {" \t ", false}, {"  x ", true}};
    for (const auto& c : cases) {
        typesearch(c.typed);
        EXPECT_EQ(dlgtest::enabled(w(), qtipage::ksearch), c.enabled) << "'" << c.typed << "'";
    }
    // The line takes at most 150 characters.
    typesearch(std::string(160, 'n').c_str());
    EXPECT_EQ(dlgtest::text_of(w(), qtipage::ksearchtext).size(), 150u);
}

TEST_F(QueryPage, SearchFindsANameOrSaysSo) {
    // "after" stands in the middle of "Profit After Tax" and in another case, so the search has to
    // match part of a name and ignore case to land on row 2.
    typesearch("after");
    ASSERT_TRUE(mxtest::click(w(), qtipage::ksearch));
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(q.grid.GetCurrentCell(row, col));
    EXPECT_EQ(row, 2u);
    typesearch("ebitda");
    {
        // The message box is modal and opens inside the click, so its answer has to be lined up
        // beforehand.
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Expression 'ebitda' not found.", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(w(), qtipage::ksearch));
    }
    CRowColArray sel;
    EXPECT_EQ(q.grid.GetSelectedRows(sel, TRUE, FALSE), 0u) << "no row stays highlighted";
}

TEST_F(QueryPage, CheckBoxClicksTellThePageRangeEditsDoNot) {
    clickcell(1, cmacgrid::kcheck);
    EXPECT_EQ(q.selchanges, 1);
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    // The cell is reached without a mouse click, so that whatever selchanges shows afterwards
    // comes from the edit. Enter is what commits the typed "10" to the cell.
    ASSERT_TRUE(q.grid.SetCurrentCell(1, cmacgrid::kfrom));
    ASSERT_TRUE(mxtest::type_text(q.grid.m_hWnd, "10"));
    ASSERT_TRUE(mxtest::press_key(q.grid.m_hWnd, VK_RETURN));
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "10");
    EXPECT_EQ(q.selchanges, 1) << "editing Range From";
    // The range start is the second field of a row's text. The empty third field keeps its
    // separator, so the unit stays in fourth place.
    EXPECT_EQ(indlist(), "Net Sales|10||Rs Cr");
}

TEST_F(QueryPage, UnselectKeepsQuietClearTellsThePage) {
    clickcell(1, cmacgrid::kcheck);
    clickcell(3, cmacgrid::kcheck);
    ASSERT_EQ(q.selchanges, 2);
    typesearch("sales");
    ASSERT_TRUE(mxtest::click(w(), qtipage::kunselect));
    EXPECT_EQ(indlist(), "");
    EXPECT_EQ(q.selchanges, 2) << "Unselect does not run selchanged";
    EXPECT_EQ(dlgtest::text_of(w(), qtipage::ksearchtext), "sales");
    // The count goes from 2 to 3 with this click, and clear() makes it 4.
    clickcell(2, cmacgrid::kcheck);
    EXPECT_EQ(q.clear(), 0);
    EXPECT_EQ(indlist(), "");
    EXPECT_EQ(q.selchanges, 4);
    EXPECT_EQ(dlgtest::text_of(w(), qtipage::ksearchtext), "");
    EXPECT_FALSE(dlgtest::enabled(w(), qtipage::ksearch));
}

TEST_F(QueryPage, TickedRowsRoundTripAsCommandText) {
    clickcell(1, cmacgrid::kcheck);
    clickcell(3, cmacgrid::kcheck);
    const std::string text = indlist();
    EXPECT_EQ(text, "Net Sales|||Rs Cr@Total Assets|||Rs Cr");
    q.grid.clearfrom(1);
    ASSERT_EQ(indlist(), "");
    // Taken after clearfrom, so that the differences below measure only the recall calls.
    const int before = q.selchanges;
    EXPECT_EQ(d->setindlist(text.c_str(), "@", "|"), 0);
    EXPECT_EQ(indlist(), text);
    // Two rows were ticked again, yet the page is told once for the whole list.
    EXPECT_EQ(q.selchanges, before + 1);
    // A buffer too small for the selection.
    char small[8];
    EXPECT_EQ(d->getindlist(small, sizeof small, "@", "|"), -1);
    EXPECT_EQ(d->recallpage("Nothing Like It|||", "@", "|"), 0);
    EXPECT_EQ(q.selchanges, before + 2) << "also when nothing matched";
}

TEST_F(QueryPage, EnterAndEscapeCloseNothing) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        // Pumping afterwards lets messages that the key posted run, so a close that was only
        // queued would show in the checks below.
        ASSERT_TRUE(mxtest::press_key(::GetDlgItem(w(), qtipage::ksearchtext), key));
        mxtest::pump();
        EXPECT_TRUE(::IsWindow(w()));
        EXPECT_TRUE(::IsWindowVisible(w()));
        EXPECT_TRUE(::IsWindow(d->m_hWnd));
    }
}

TEST(QueryPageLoad, MissingFilesLeaveTheGridEmptyAndLoadingGoesOn) {
    made<1> d;
    auto& q = d->qpage;
    mxtest::TempDir dir;
    d->setindfile(dir.file("missing.fld").c_str());
    // Laying out the page succeeds even though the list cannot be read; only loadgrid itself
    // reports the missing file with -1.
    EXPECT_EQ(q.initlayout(), 0);
    EXPECT_EQ(q.loadgrid(), -1);
    EXPECT_EQ(q.grid.GetRowCount(), 0u);
    // Rows without a user-expression file: the rows' answer.
    d->setindfile(qgridtest::writelist(dir, "sinc.fld", klist).c_str());
    EXPECT_EQ(q.loadgrid(), 0);
    // Just the list's three rows: without an expression file there is no "User-defined
    // Expressions" heading either, unlike the five rows of the fixture.
    EXPECT_EQ(q.grid.GetRowCount(), 3u);
}

}  // namespace
