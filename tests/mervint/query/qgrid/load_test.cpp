// Loading list files through the scrambling stream: rows, the tree of
// codes, kinds and limits, refused rows, row options, masks, user
// expressions; group cells opened and closed by mouse and keys.
#include <string>

#include "query/qgrid/cgxshc.h"
#include "qgridtest.h"

namespace {

using qgridtest::bench;
using qgridtest::head;
using qgridtest::line;
using qgridtest::writelist;

struct QgridLoad : ::testing::Test {
    mxtest::TempDir dir;
    bench<6> b{qgridtest::maccols()};
    // Writes the text to a file, reads its properties and then its rows. The groups argument gives
    // the lengths of the code parts, so "2,2,3" splits 0101001 into 01, 01 and 001. It is the
    // default for a list without a group line of its own.
    int load(const std::string& text, const char* groups = "2,2,3") {
        const std::string path = writelist(dir, "list.lst", text);
        b.grid.loadprops(path.c_str());
        return b.grid.load(path.c_str(), groups, "|");
    }
    // Returns a copy parsed from the text in the tree column. A change to it reaches the grid only
    // through storecell.
    cgxshc::cnodeinf node(ROWCOL r) {
        cgxshc::cnodeinf n;
        n.loadcell(&b.grid, r, 1);
        return n;
    }
    std::string rows(ROWCOL r) { return node(r).rows(); }
};

TEST_F(QgridLoad, ReadsTheTreeOfCodes) {
    const std::string text = "0100000|ignored before the property line|\n" + head("mac") +
                             line("0100000", "Income") + line("0101000", "Sales") +
                             line("0101001", "Net sales") + line("0102000", "Costs") + "##_REM_##=9\n" +
                             line("0200000", "Balance");
    // Five rows come from eight or more lines: the one before the property line is skipped, and
    // the late ##_REM_## line neither makes a row nor changes the code lengths, as the seven-digit
    // code after it still loads.
    ASSERT_EQ(load(text), 0);
    EXPECT_STREQ(b.grid.kind(), "mac");
    ASSERT_EQ(b.grid.GetRowCount(), 5u);
    EXPECT_EQ(b.cell(1, 3), "Income");
    EXPECT_EQ(b.cell(1, 6), "USD");
    // A node lists its direct children only. Row 3 has the code 0101001 and so belongs to row 2,
    // not to row 1.
    EXPECT_EQ(rows(1), "2,4");
    EXPECT_EQ(rows(2), "3");
    EXPECT_STREQ(node(3).xtra0(), "0101001");
    EXPECT_FALSE(b.grid.IsRowHidden(1));
    EXPECT_TRUE(b.grid.IsRowHidden(2)) << "children start closed";
    EXPECT_TRUE(b.grid.IsRowHidden(3));
    EXPECT_FALSE(b.grid.IsColHidden(1)) << "the tree has children";
    EXPECT_EQ(b.grid.maxsel(), 5);
    EXPECT_EQ(b.grid.usermark(1, 3), 1);
    ROWCOL r, c;
    ASSERT_TRUE(b.grid.GetCurrentCell(r, c));
    EXPECT_EQ(r, 1u);
    CGXStyle s;
    b.grid.ComposeStyleRowCol(5, 4, &s);
    EXPECT_EQ(s.GetBorders(gxBorderRight).GetStyle(), static_cast<UINT>(PS_SOLID))
        << "the last row's right border";
    // The parent's alignment follows its own level; the tree cell shows no
    // description text.
    b.grid.ComposeStyleRowCol(2, 1, &s);
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_CENTER));
}

TEST_F(QgridLoad, AChildBeforeItsParentStaysHiddenWithoutAParent) {
    // Rows are tied to a parent that has already been read. The later parent does not pick up the
    // earlier child, so its list stays empty and the child stays hidden.
    ASSERT_EQ(load(head("mac") + line("0101000", "Orphan") + line("0100000", "Late parent")), 0);
    EXPECT_TRUE(b.grid.IsRowHidden(1));
    EXPECT_EQ(rows(2), "");
}

TEST_F(QgridLoad, TopLevelListsHideTheTreeColumn) {
    // No row has children here, so the tree column would have nothing to open.
    ASSERT_EQ(load(head("mac") + line("0100000", "A") + line("0200000", "B")), 0);
    EXPECT_TRUE(b.grid.IsColHidden(1));
}

TEST_F(QgridLoad, MacListsSetTheLimitByTheirRows) {
    for (int n : {150, 500}) {
        // One group of three digits makes every code top level and leaves room for 001 to 500.
        std::string text = head("mac", "3");
        for (int i = 1; i <= n; ++i) {
            char code[12];  // any int
            std::snprintf(code, sizeof code, "%03d", i);
            text += line(code, "row");
        }
        b.grid.clear();
        ASSERT_EQ(load(text, "3"), 0);
        // The limit follows the row count up to 200: 150 rows give 150, and 500 rows give 200.
        EXPECT_EQ(b.grid.maxsel(), n > 199 ? 200 : n) << n;
    }
}

TEST_F(QgridLoad, RefusedRowsAndGroupsFailTheLoad) {
    // The second code has five digits where 2,2,3 asks for seven. The whole load fails, and the
    // good first row goes with it.
    EXPECT_EQ(load(head("mac") + line("0100000", "A") + line("01000", "short code")), -1);
    EXPECT_EQ(b.grid.GetRowCount(), 0u) << "a refused row clears the grid";
    // A malformed group line in the file is an error. The valid default passed by load does not
    // step in for it.
    EXPECT_EQ(load("##_REM_##= 2,2,3\n##_PROPERTY_##=mac|\n" + line("0100000", "A")), -1)
        << "a blank after =";
    EXPECT_EQ(b.grid.GetRowCount(), 0u);
    // Without a group line in the file the argument decides: "2,10" fails the load, while "2,2,3"
    // in the next call reads the same text.
    EXPECT_EQ(load("##_PROPERTY_##=mac|\n" + line("0100000", "A"), "2,10"), -1) << "a refused default";
    EXPECT_EQ(load("##_PROPERTY_##=mac|\n" + line("0100000", "A"), "2,2,3"), 0) << "the default groups";
    EXPECT_EQ(b.grid.load(dir.file("none.lst").c_str(), "2,2,3", "|"), -1);
    EXPECT_EQ(b.grid.addrow(nullptr, "|"), -1);
    EXPECT_EQ(b.grid.addrow("", "|"), -1);
}

TEST_F(QgridLoad, RowOptionsColourAndLockTheRangeCells) {
    ASSERT_EQ(
        load(head("mac") + line("0100000", "Group", "-nonclick{1}") +
             line("0200000", "Fixed", "-readonly{1}") + line("0300000", "Free", "-readcell{1} -readonly{0}") +
             line("0400000", "Cell", "-readcell{1}") +
             line("0500000", "Limited", "-min{1} -max{10} -isfloat{0}")),
        0);
    CGXStyle s;
    // Column 4 and column 5 are the range cells. A nonclick row paints them grey and a readonly
    // row yellow, and both kinds refuse input.
    b.grid.ComposeStyleRowCol(1, 4, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), RGB(200, 200, 200));
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(1, 5));
    b.grid.ComposeStyleRowCol(2, 5, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), RGB(255, 255, 0));
    EXPECT_FALSE(b.grid.IsReadOnlyRowCol(3, 4)) << "-readonly after -readcell wins";
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(4, 4));
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(2, 3)) << "the read-only name column";
    char lim[64];
    EXPECT_EQ(b.grid.rowlimits(lim, sizeof lim, 5), 0);
    // The limits come back in the fixed order minimum, maximum, float flag.
    EXPECT_STREQ(lim, "1|10|0");
}

TEST_F(QgridLoad, ExpandNodeOpensTheRowAndItsPath) {
    ASSERT_EQ(load(head("mac") + line("0100000", "A") + line("0101000", "B", "-expandnode{1}") +
                   line("0101001", "C") + line("0200000", "D")),
              0);
    // The option stands on row 2 only, yet row 1 is open too. Without the open parent, row 3 would
    // stay hidden, as children otherwise start closed.
    EXPECT_EQ(node(1).open(), 1);
    EXPECT_EQ(node(2).open(), 1);
    EXPECT_FALSE(b.grid.IsRowHidden(3));
}

// Several hundred children of one node: consecutive rows join into one
// range, so every child stays in the list and toggles with its node.
TEST_F(QgridLoad, HundredsOfChildrenAllToggle) {
    b.grid.clear();
    // With groups 2,5 the children 0100001 to 0100300 all fall under 0100000. The parent is row 1,
    // so they fill rows 2 to 301.
    std::string flat = head("mac", "2,5");
    flat += "0100000|Parent|USD|||x|\n";
    for (int i = 1; i <= 300; ++i) {
        // Seven digits and the terminating zero fill the array exactly.
        char code[8];
        std::snprintf(code, sizeof code, "01%05d", i);
        flat += line(code, "child");
    }
    ASSERT_EQ(load(flat, "2,5"), 0);
    // Written one by one, the 300 row numbers would take 794 digits and 299 commas; the range
    // takes five characters.
    EXPECT_EQ(rows(1), "2-301");
    b.click(1, 1);
    EXPECT_EQ(node(1).open(), 1);
    // The first, a middle and the last child stand for the whole range.
    for (ROWCOL r : {2u, 150u, 301u}) EXPECT_FALSE(b.grid.IsRowHidden(r)) << r;
    b.click(1, 1);
    for (ROWCOL r : {2u, 150u, 301u}) EXPECT_TRUE(b.grid.IsRowHidden(r)) << r;
}

TEST(QgridNode, TextFormParsesAndFormats) {
    cgxshc::cnodeinf n;
    EXPECT_EQ(
        n.parse("-rows{3,5-7} -cols{} -open{1} -open_bmp{328} -close_bmp{330} -xtra0{0102000} -xtra1{x}"), 0);
    EXPECT_STREQ(n.rows(), "3,5-7");
    EXPECT_EQ(n.open(), 1);
    EXPECT_EQ(n.openbmp(), 328);
    EXPECT_EQ(n.closebmp(), 330);
    EXPECT_STREQ(n.xtra0(), "0102000");
    char buf[400];
    EXPECT_EQ(n.format(buf, sizeof buf), 0);
    EXPECT_STREQ(buf,
                 "-rows{3,5-7} -cols{} -open{1} -open_bmp{328} -close_bmp{330} -xtra0{0102000} -xtra1{x}");
    // The size check is an estimate made before writing: the texts have 5, 7 and 1 characters, and
    // 13 plus 200 is above 210. The finished text has only 86 characters and is refused all the
    // same.
    EXPECT_EQ(n.format(buf, 210), -2) << "texts plus 200 above the size";
    // A plain code without any key is no error but resets the node: the former rows are gone and
    // the bitmap is -1.
    n.parse("0102000");
    EXPECT_STREQ(n.rows(), "");
    EXPECT_EQ(n.openbmp(), -1);
    // A row list may have at most 1999 characters; one more is refused with -2.
    EXPECT_EQ(n.setrows(std::string(2000, '1').c_str()), -2);
    EXPECT_EQ(n.setrows(std::string(1999, '1').c_str()), 0);
    struct add {
        const char* before;
        ROWCOL row;
        const char* after;
    };
    // A new row joins the last entry only when it follows it directly: 7 and 8 become 7-8, while 7
    // and 9 stay apart. A range at the end just gets a new upper bound.
    const add adds[] = {
        {"", 4, "4"}, {"7", 8, "7-8"}, {"7-9", 10, "7-10"}, {"7", 9, "7,9"}, {"3,5-7", 8, "3,5-8"}};
    for (const add& a : adds) {
        n.setrows(a.before);
        EXPECT_EQ(n.addchild(a.row), 0);
        EXPECT_STREQ(n.rows(), a.after) << a.before << " + " << a.row;
    }
    // The list now has 1998 characters. Row 9 does not follow 3, so ",9" would have to be added,
    // which makes 2000, one too many.
    n.setrows((std::string(1996, '1') + ",3").c_str());
    EXPECT_EQ(n.addchild(9), -2);
}

// Groups: 1 > 2 (open) > 3, 4 (open) > 5; 6 with only child columns.
struct QgridGroupCells : QgridLoad {
    void SetUp() override {
        ASSERT_EQ(
            load(head("mac") + line("0100000", "Top") + line("0101000", "Child") + line("0101001", "Grand") +
                 line("0102000", "Second") + line("0102001", "Grand2") + line("0200000", "Cols")),
            0);
        // Only the stored state of row 2 changes; its child stays hidden because row 1 is still
        // closed. Row 4 is left closed, which gives the tests one open and one closed child below
        // the same node.
        cgxshc::cnodeinf n = node(2);
        n.setopen(1);
        n.storecell(&b.grid, 2, 1);
        n = node(6);
        // Row 6 gets a child column but no child rows, so toggling it has no row to show or hide.
        n.setcols("3");
        n.storecell(&b.grid, 6, 1);
    }
    bool shown(ROWCOL r) { return !b.grid.IsRowHidden(r); }
};

TEST_F(QgridGroupCells, ClickOpensAndClosesDescendants) {
    // Opening shows the direct children and goes further down only through those that are open
    // themselves.
    b.click(1, 1);
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3)) << "the open child shows its children";
    EXPECT_TRUE(shown(4));
    EXPECT_FALSE(shown(5)) << "the closed child keeps its children hidden";
    // Closing hides the rows of all levels below but leaves the open state of row 2 alone. That is
    // why the third click shows row 3 again.
    b.click(1, 1);
    for (ROWCOL r = 2; r <= 5; ++r) EXPECT_FALSE(shown(r)) << r;
    b.click(1, 1);
    EXPECT_TRUE(shown(3)) << "reopened: the still open child shows its own";
}

TEST_F(QgridGroupCells, KeysToggleTheCurrentNode) {
    // The keys act on the current cell, so the tree cell has to be made current first.
    b.grid.SetCurrentCell(1, 1);
    b.key(cgxshc::kvkminus);
    EXPECT_EQ(node(1).open(), 0) << "minus on a closed node changes nothing";
    b.key(cgxshc::kvkplus);
    EXPECT_EQ(node(1).open(), 1);
    EXPECT_TRUE(shown(2));
    // Plus on an open node changes nothing. Plus and minus set a state, while the space bar
    // further down switches it.
    b.key(cgxshc::kvkplus);
    EXPECT_EQ(node(1).open(), 1);
    b.key(cgxshc::kvkminus);
    EXPECT_FALSE(shown(2));
    mxtest::press_key(b.grid.m_hWnd, VK_SPACE);
    EXPECT_EQ(node(1).open(), 1);
    EXPECT_TRUE(shown(2));
}

TEST_F(QgridGroupCells, OpenPathOpensEveryNodeAbove) {
    cgxshc::cnodeinf n = node(1);
    // The range replaces the list "2,4", so row 4 no longer appears as an entry that ends or
    // stands alone by a comma. The search for the parent has to read ranges, not just compare
    // numbers.
    n.setrows("2-4");
    n.storecell(&b.grid, 1, 1);
    auto* shc = dynamic_cast<cgxshc*>(b.grid.GetRegisteredControl(cexg::kshcid));
    ASSERT_NE(shc, nullptr);
    // Starts from row 5 and works upwards: row 4 lists it, and row 1 lists row 4. Row 5 can be
    // seen only when both are open.
    shc->openpath(5, 1);
    EXPECT_EQ(node(4).open(), 1);
    EXPECT_EQ(node(1).open(), 1) << "row 4 inside the range 2-4";
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(shown(3));
}

TEST_F(QgridGroupCells, ChildColumnsToggleButHideNothing) {
    ASSERT_TRUE(shown(6));
    b.click(6, 1);
    EXPECT_EQ(node(6).open(), 1);
    EXPECT_TRUE(shown(6));
    // The box's black strokes around the cell's centre: a minus bar of
    // six pixels, a plus of eleven.
    auto strokes = [&] {
        b.grid.SetCurrentCell(1, 3);  // the current cell's frame elsewhere
        const mxtest::image img = mxtest::grab(b.grid.m_hWnd);
        const CPoint p = b.centre(6, 1);
        int n = 0;
        // Counts the pure black pixels in a square of 17 by 17 around the centre of the tree cell.
        // The plus has five more than the bar of the minus.
        for (int y = p.y - 8; y <= p.y + 8; ++y)
            for (int x = p.x - 8; x <= p.x + 8; ++x) n += img.at(x, y) == RGB(0, 0, 0);
        return n;
    };
    EXPECT_EQ(strokes(), 6) << "open: minus";
    b.click(6, 1);
    EXPECT_EQ(strokes(), 11) << "closed: plus";
    // A plain text in a tree cell: no box, no toggle.
    b.grid.LockReadOnly(FALSE);
    // The write needs the read-only lock lifted. The plain code replaces the node text, so the
    // cell no longer parses as a node with children.
    b.grid.SetValueRange(CGXRange(6, 1), "0200000");
    b.click(6, 1);
    EXPECT_EQ(b.cell(6, 1), "0200000");
    EXPECT_EQ(strokes(), 0) << "no box";
}

TEST_F(QgridLoad, UserExpressionsAppendAndReload) {
    ASSERT_EQ(load(head("mac") + line("0100000", "Income")), 0);
    // An empty name stands for the file loaded last, and there is none so far.
    EXPECT_EQ(b.grid.loaduser(""), -1) << "no file known yet";
    const std::string uma = writelist(dir, "user.uma",
                                      "-Desc{d} -Name{Margin} -Value{a/b} -Unit{%}\n"
                                      "-Name{Growth} -maskcheck{S~C}\n");
    ASSERT_EQ(b.grid.loaduser(uma.c_str()), 0);
    // One list row, the header node and two records make four rows.
    ASSERT_EQ(b.grid.GetRowCount(), 4u);
    // The header text stands in row 2, so this value is one below its row number.
    EXPECT_EQ(b.grid.userheaderrow(), 1);
    EXPECT_EQ(b.cell(2, 3), "User-defined Expressions");
    EXPECT_EQ(b.cell(3, 3), "Margin");
    EXPECT_EQ(rows(2), "3-4");
    EXPECT_EQ(b.grid.usermark(3, 3), 1);
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(2, 4)) << "the node's range cells";
    // The file grows; a reload replaces the rows.
    writelist(dir, "user.uma", "-Name{Only}\n");
    b.grid.LockReadOnly(FALSE);
    // Ticks the record in row 3 and counts it. The reload removes that row, so the count has to
    // fall back to 0 with it.
    b.grid.SetValueRange(CGXRange(3, 2), "1");
    b.grid.updatecount(1, 0, 0, 0);
    ASSERT_EQ(b.grid.reloaduser(), 0);
    EXPECT_EQ(b.grid.GetRowCount(), 3u);
    EXPECT_EQ(b.cell(3, 3), "Only");
    EXPECT_EQ(b.grid.selected(), 0) << "the cleared tick is counted down";
    writelist(dir, "user.uma", "-Desc{no name}\n");
    // The old user rows and their header are removed even though the reload fails, and only the
    // list row remains.
    EXPECT_EQ(b.grid.reloaduser(), -1);
    EXPECT_EQ(b.grid.GetRowCount(), 1u) << "a record without a name adds nothing";
}

}  // namespace
