// The two selection grids on list files written here: the names indented
// by level, which rows go into the command text and what they carry, a
// saved selection matched back (exact names, the trim flag, codes ignoring
// case), the header row of the statement grid, and the range cells under
// user simulation (numeric filter, Delete) with the sizing rules.
#include <fstream>
#include <sstream>
#include <string>

#include "query/qgrid/cfqmacgrid.h"
#include "query/qgrid/cmacgrid.h"
#include "qgridtest.h"
#include "textutil/dlog.h"

namespace {

using qgridtest::head;
using qgridtest::writelist;

// A grid of type G on a host window, bound and filled from text.
template <class G>
struct host {
    // The host is declared before the grid because the grid's constructor takes its address.
    CWnd top;
    G grid{&top};
    // The checks are EXPECT, not ASSERT, because a failing ASSERT returns from the function, which
    // a constructor does not allow.
    host() {
        mx::add_resource_set(&res_client);
        EXPECT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 900, 400), nullptr, 0));
        EXPECT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 880, 380), &top, 100));
        EXPECT_EQ(grid.init(0), 0);
    }
    // The child window is destroyed before its parent, while both members are still alive.
    ~host() {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    // The grid was given the address of the window beside it, so a copied grid could end up tied
    // to the host of another object.
    host(const host&) = delete;
    host& operator=(const host&) = delete;
    // No default groups are passed, so the list file has to bring its own group line.
    void load(const std::string& path) { ASSERT_EQ(grid.load(path.c_str(), nullptr, "|"), 0); }
    std::string cell(ROWCOL r, ROWCOL c) const { return grid.GetValueRowCol(r, c).GetString(); }
    // Writing the cell and counting the tick are two steps, and selected() relies on the second.
    // Range cells need only putcell.
    void tick(ROWCOL r, ROWCOL c) {
        ASSERT_TRUE(macgrid::putcell(grid, r, c, "1"));
        grid.updatecount(1, static_cast<int>(r), static_cast<int>(c), 0);
    }
    std::string cmd(int trim = 1) {
        char buf[2000] = "x";
        EXPECT_EQ(grid.getcmd(buf, sizeof buf, "@", "|", trim), 0);
        return buf;
    }
};

// Rows: 1 group (no sixth field), 2 its child, 3 a grandchild, 4 and 5
// top level (5 with limits).
const std::string kmaclist = head("mac") + "0100000|Identity|||||\n" +
                             "0101000|Year of Incorporation|Year|||x|-min{1900} -max{2100} -isfloat{0}\n" +
                             "0101001|Deep|Unit|||x|\n" + "0200000|Top|USD|||x|\n" +
                             "0300000|Founded|Year|||x|-min{1900} -max{2100} -isfloat{0}\n";

struct MacGrid : ::testing::Test {
    mxtest::TempDir dir;
    host<cmacgrid> h;
    // Loading waits for SetUp, when the temporary folder and the created grid both exist.
    void SetUp() override { h.load(writelist(dir, "mac.fld", kmaclist)); }
};

TEST_F(MacGrid, NamesAreIndentedByLevelUnderOneSpanningHeader) {
    // Each level below the top adds four blanks, so the third-level code 0101001 is shown with
    // eight.
    EXPECT_EQ(h.cell(1, 3), "Identity");
    EXPECT_EQ(h.cell(2, 3), "    Year of Incorporation");
    EXPECT_EQ(h.cell(3, 3), "        Deep");
    EXPECT_EQ(h.cell(4, 3), "Top");
    CGXRange span;
    // The first heading covers columns 1 to 3, which makes column 4 the first range column.
    ASSERT_TRUE(h.grid.GetCoveredCellsRowCol(0, 1, span));
    EXPECT_EQ(span.right, 3u);
    EXPECT_EQ(h.cell(0, 4), "Range From");
}

TEST_F(MacGrid, OnlyTickedExpressionRowsGoIntoTheCommand) {
    h.tick(1, 2);  // the group row: no user mark
    h.tick(2, 2);
    macgrid::putcell(h.grid, 2, 4, "1990");
    macgrid::putcell(h.grid, 2, 5, "2000");
    macgrid::putcell(h.grid, 4, 5, "7");  // a range without a tick
    // The fields are name, from, to and unit. Row 1 is ticked but has no user mark, and row 4 has
    // a range but no tick, so neither appears.
    EXPECT_EQ(h.cmd(), "Year of Incorporation|1990|2000|Year");
    EXPECT_EQ(h.cmd(0), "    Year of Incorporation|1990|2000|Year") << "untrimmed";
    char small[10] = "x";
    // The row does not fit into ten bytes. The call fails and leaves an empty text, not part of a
    // row.
    EXPECT_EQ(h.grid.getcmd(small, sizeof small, "@", "|", 1), -1);
    EXPECT_STREQ(small, "") << "cleared first";
}

TEST_F(MacGrid, SavedRowsMatchNamesExactly) {
    struct row {
        const char* text;
        int trim;
        ROWCOL ticked;     // 0: none
        const char* from;  // its Range From afterwards
    };
    // The trim flag decides whether the indentation counts: without it the saved name differs from
    // the one shown with four blanks. "Top" has no indentation and so matches either way.
    const row cases[] = {
        {"Year of Incorporation|1990|2000|Year", 1, 2, "1990"},
        {"Year of Incorporation|1990|2000|Year", 0, 0, ""},
        {"year of incorporation|1990|2000|Year", 1, 0, ""},
        {"Top|5||USD", 0, 4, "5"},
    };
    for (const row& c : cases) {
        // Removes the tick and ranges of the case before, so that the counts below belong to one
        // case.
        h.grid.clearfrom(1);
        EXPECT_EQ(h.grid.setcmd(c.text, "@", "|", c.trim), 0);
        // All five rows are checked, so a tick on a wrong row fails too. A ticked value of 0
        // matches none of them.
        for (ROWCOL r = 1; r <= 5; ++r)
            EXPECT_EQ(h.cell(r, 2) == "1", r == c.ticked) << c.text << " row " << r;
        EXPECT_EQ(h.grid.selected(), c.ticked ? 1 : 0) << c.text;
        if (c.ticked) {
            EXPECT_EQ(h.cell(c.ticked, 4), c.from) << c.text;
        }
    }
    EXPECT_EQ(h.cell(4, 3), "Top") << "read-only names stay as shown";
    // Recalling a ticked row again counts it once.
    h.grid.setcmd("Top|5||USD", "@", "|", 0);
    // Row 4 was already ticked by the last case; the count must not become 2.
    EXPECT_EQ(h.grid.selected(), 1);
    EXPECT_EQ(h.cmd(), "Top|5||USD");
}

TEST_F(MacGrid, RangesAreCheckedBeforeTheText) {
    h.tick(5, 2);
    // The list gives this row a minimum of 1900, so 1850 is refused with a message and the output
    // is emptied.
    macgrid::putcell(h.grid, 5, 4, "1850");
    CString out = "x";
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "",
              "'Founded' Range From Value fails to meet minimum criteria: 1900", mxtest::answer(IDOK)}});
        EXPECT_NE(h.grid.getseltext(out, "@", "|", 1), 0);
    }
    EXPECT_STREQ(out, "");
    macgrid::putcell(h.grid, 5, 4, "1950");
    // The empty upper end passes the check and leaves an empty field in the text.
    EXPECT_EQ(h.grid.getseltext(out, "@", "|", 1), 0);
    EXPECT_STREQ(out, "Founded|1950||Year");
}

TEST(MacGridRange, TheFilterKeepsTheLeadingNumber) {
    const std::string longdigits(300, '7');
    // The filter cuts at the first character that is no digit, point or minus, so "12a34" gives
    // "12" and not "1234". It looks at characters, not at the form of a number, and therefore
    // leaves "1.-2" whole. The result is 1 when something was cut.
    const std::pair<std::string, std::string> cases[] = {
        {"12a34", "12"},  {"-1.5%", "-1.5"}, {"abc", ""},
        {"1.-2", "1.-2"}, {"2000", "2000"},  {longdigits + "x9", longdigits},
    };
    for (const auto& [in, out] : cases) {
        CString t(in.c_str());
        EXPECT_EQ(macgrid::rangefilter(t), in != out ? 1 : 0) << in;
        EXPECT_EQ(std::string(t.GetString()), out) << in;
    }
}

TEST_F(MacGrid, TypingAndDeleteUnderTheUser) {
    ASSERT_TRUE(h.grid.SetCurrentCell(5, 4));
    ASSERT_TRUE(mxtest::type_text(h.grid.m_hWnd, "-1.5%"));
    CString text;
    ASSERT_TRUE(h.grid.GetEditText(text));
    EXPECT_STREQ(text, "-1.5") << "the sign is cut as it comes";
    ASSERT_TRUE(mxtest::press_key(h.grid.m_hWnd, VK_RETURN));
    // The value is stored although the row asks for at least 1900. The limits are checked when the
    // command text is built, as in the test above.
    EXPECT_EQ(h.cell(5, 4), "-1.5");
    // Names and units never go into edit mode.
    ASSERT_TRUE(h.grid.SetCurrentCell(5, 3));
    EXPECT_FALSE(h.grid.StartEditing());
    // Delete empties a range cell and logs; elsewhere nothing.
    mxtest::TempDir logdir;
    const std::string log = logdir.file("d.log");
    dlogctl("+w%s", log.c_str());
    ASSERT_TRUE(h.grid.SetCurrentCell(5, 4));
    ASSERT_TRUE(mxtest::press_key(h.grid.m_hWnd, VK_DELETE));
    EXPECT_EQ(h.cell(5, 4), "");
    h.tick(4, 2);
    ASSERT_TRUE(h.grid.SetCurrentCell(4, 2));
    ASSERT_TRUE(mxtest::press_key(h.grid.m_hWnd, VK_DELETE));
    EXPECT_EQ(h.cell(4, 2), "1") << "a check cell keeps its tick";
    // Logging ends before the file is read back and before its temporary folder is removed.
    dlogctl("-");
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("Deletion status: SUCCESS"), std::string::npos) << all.str();
}

// The hooks the kit asks, opened for the test.
struct openmac : cmacgrid {
    using cmacgrid::cmacgrid;
    using cmacgrid::OnTrackColWidth;
    using cmacgrid::OnTrackRowHeight;
};

TEST(MacGridSizing, HiddenColumnsAndRowsStayPut) {
    host<openmac> h;
    // Column 1 is hidden, so it must refuse to be dragged wider, while the visible column 3 may be
    // resized. Row heights are fixed even for a row that is not hidden.
    ASSERT_TRUE(h.grid.HideCols(1, 1));
    EXPECT_FALSE(h.grid.OnTrackColWidth(1));
    EXPECT_TRUE(h.grid.OnTrackColWidth(3));
    EXPECT_FALSE(h.grid.OnTrackRowHeight(1));
}

// ---- the statement grid ----

const std::string kfqlist =
    head("fqmac") + "0100000|Sales||||x|\n" + "0101000|Net Sales|||Rs|x|\n" + "0200000|Profit||||x|\n";

struct FqGrid : ::testing::Test {
    mxtest::TempDir dir;
    host<cfqmacgrid> h;
    void SetUp() override { h.load(writelist(dir, "fq.fld", kfqlist)); }
};

TEST_F(FqGrid, HeaderRowOneHoldsTheSubLabels) {
    // Rows 0 and 1 are both headings, so the first list row is row 2 and "Net Sales" is row 3.
    EXPECT_EQ(h.grid.GetHeaderRows(), 1u);
    EXPECT_EQ(h.grid.GetFrozenCols(), 2u);
    // The 18 labels belong to columns 3 to 20, hence the index c - 3.
    const char* labels[] = {"S", "C", "SA", "SQ", "CA", "CQ", "A", "B", "A",
                            "B", "C", "D",  "A",  "B",  "A",  "B", "C", "D"};
    for (ROWCOL c = 3; c <= 20; ++c) EXPECT_EQ(h.cell(1, c), labels[c - 3]) << c;
    CGXRange span;
    ASSERT_TRUE(h.grid.GetCoveredCellsRowCol(0, 5, span));
    EXPECT_EQ(span.right, 8u);
    EXPECT_EQ(h.cell(0, 17), "SPAN 4");
    char code[10] = "";
    h.grid.cmdcode(code, sizeof code, 20);
    // The label D stands in columns 14 and 20, so the label alone would not tell them apart; the
    // code of column 20 carries a 4 as well.
    EXPECT_STREQ(code, "D4");
    EXPECT_EQ(h.cell(3, 2), "    Net Sales");
}

TEST_F(FqGrid, TickedCodesGoBetweenNameAndRanges) {
    h.tick(3, 3);
    h.tick(3, 4);
    h.tick(3, 20);
    macgrid::putcell(h.grid, 3, 21, "5");
    macgrid::putcell(h.grid, 4, 21, "9");  // ranges without a tick
    // Columns 3, 4 and 20 give the codes S, C and D4, joined by "~" in column order. Column 21
    // holds the lower end of the range.
    EXPECT_EQ(h.cmd(), "Net Sales|S~C~D4|5||Rs");
    char extra[200] = "keep";
    // Row 4 has no ticked code, so the call fails and leaves the buffer as it was.
    EXPECT_EQ(h.grid.rowextra(extra, sizeof extra, 4), -1);
    EXPECT_STREQ(extra, "keep");
}

TEST_F(FqGrid, SavedCodesTickIgnoringCaseAndHeaderRowStays) {
    // "s" ticks column 3 and "ca" column 7. The unknown "zz" is passed over, and the call still
    // returns 0.
    EXPECT_EQ(h.grid.setcmd("Net Sales|s~ca~zz|1|2|Rs@S|S|||", "@", "|", 1), 0);
    for (ROWCOL c = 3; c <= 20; ++c) EXPECT_EQ(h.cell(3, c) == "1", c == 3 || c == 7) << c;
    EXPECT_EQ(h.cell(3, 21), "1");
    EXPECT_EQ(h.cell(3, 22), "2");
    EXPECT_EQ(h.cell(1, 3), "S") << "the header row never matches";
    EXPECT_EQ(h.grid.setcmd("net sales|S|||", "@", "|", 1), 0);
    // The tick set by the first call is gone as well: a new call does not add to the former
    // selection, even when its own name matches no row.
    EXPECT_NE(h.cell(3, 3), "1") << "names compare with case";
    // Clearing is asked to start at row 1, which is a heading here, and must still spare its
    // labels.
    h.grid.clearfrom(1);
    EXPECT_EQ(h.cell(1, 4), "C") << "nor is it cleared";
}

}  // namespace
