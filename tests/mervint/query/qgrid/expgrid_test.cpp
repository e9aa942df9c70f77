// The expression list grid: rows added and replaced (plain texts ignoring
// case, so a "*" in an expression is no wildcard), unique headers, the
// command text both ways, the kept expression list, column widths, and
// the checks of an edited cell under user simulation.
#include <string>

#include "query/qgrid/cexpgrid.h"
#include "qgridtest.h"

namespace {

using mx::modal_kind;

// Each test gets its own host window and grid. The order in SetUp matters: the resource set is
// registered before any window exists, the host is created before the grid that names it as
// parent, and init runs on a created grid.
struct ExpGrid : ::testing::Test {
    CWnd top;
    cexpgrid grid{&top, 1, 1};
    void SetUp() override {
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 400), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 600, 300), &top, 1331));
        ASSERT_EQ(grid.init(), 0);
    }
    // The child window goes before its parent, and both are gone before the C++ members are
    // destroyed.
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    std::string cell(ROWCOL r, ROWCOL c) const { return grid.GetValueRowCol(r, c).GetString(); }
    // The buffer starts as "x", so a getcmd that returned 0 without writing would show up in the
    // compared text. "@" parts the rows and "|" the fields.
    std::string cmd() {
        char buf[2000] = "x";
        EXPECT_EQ(grid.getcmd(buf, sizeof buf, "@", "|"), 0);
        return buf;
    }
};

TEST_F(ExpGrid, HeadersAndAnEmptyGrid) {
    // Column 0 is not counted, so three columns go with four headings.
    EXPECT_EQ(grid.GetColCount(), 3u);
    EXPECT_EQ(grid.GetRowCount(), 0u);
    const char* heads[] = {"Order", "Expression", "Header", "Unit"};
    for (ROWCOL c = 0; c < 4; ++c) EXPECT_EQ(cell(0, c), heads[c]);
    grid.addexpr("a", "h", "", "", "u", 0, -1, -1);
    char buf[100] = "";
    ASSERT_EQ(grid.getcmd(buf, sizeof buf, "@", "|"), 0);
    grid.clear();
    char empty[10] = "x";
    EXPECT_EQ(grid.getcmd(empty, sizeof empty, "@", "|"), 0);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(grid.exprlist(), "a") << "an empty grid leaves the kept list";
}

TEST_F(ExpGrid, ReplacingComparesPlainTexts) {
    struct step {
        const char* expr;
        const char* header;
        int rows;
    };
    // The steps build on one another in a single grid, and rows is the total after each step. Read
    // as a pattern, "a*b" would fit the "A+B" row and leave the count at 1.
    const step steps[] = {
        {"a+b", "Sum", 1},
        {"A+B", "Total", 1},    // the same expression in other case: replaced
        {"a*b", "Product", 2},  // no wildcard: a row of its own
        {"a?b", "Other", 3},
    };
    for (const step& s : steps) {
        ASSERT_EQ(grid.addexprtext(s.expr, s.header, "Rs", 0, -1, -1), 0);
        EXPECT_EQ(static_cast<int>(grid.GetRowCount()), s.rows) << s.expr;
    }
    EXPECT_EQ(cell(1, 2), "Total");
    EXPECT_EQ(cell(2, 1), "a*b");
    EXPECT_EQ(grid.search("a*", 1, 1, ""), 1) << "the search keeps its wildcards";
    // Line breaks go from expression and header.
    grid.addexprtext("x\r\n+y", "H\nead", "", 0, 0, 0);
    EXPECT_EQ(cell(4, 1), "x+y");
    EXPECT_EQ(cell(4, 2), "Head");
}

TEST_F(ExpGrid, CommandTextRoundTripsWithUniqueHeaders) {
    // Three equal headers (one in other case) and an incomplete last group.
    ASSERT_EQ(grid.setcmd("e1|H|||u1@e2|H|||u2@e3|h|||u3@e4|X", nullptr, nullptr, "@", "|"), 0);
    // The last group has two fields where the others have five; it is dropped without failing the
    // call.
    ASSERT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(cell(1, 2), "H");
    // A repeated header becomes unique through added blanks. The third one, "h", equals "H" when
    // case is ignored, and "h " equals "H ", so it needs two.
    EXPECT_EQ(cell(2, 2), "H ");
    EXPECT_EQ(cell(3, 2), "h  ");
    CGXStyle s;
    grid.ComposeStyleRowCol(3, 2, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), cexpgrid::kuniquecolor);
    EXPECT_EQ(cmd(), "e1|H|||u1@e2|H |||u2@e3|h  |||u3");
    EXPECT_EQ(grid.exprlist(), "e1,e2,e3");
    char list[100] = "";
    EXPECT_EQ(grid.getexprlist(list, sizeof list, 0, ";"), 0);
    EXPECT_STREQ(list, "e1;e2;e3");
    EXPECT_EQ(grid.getexprlist(nullptr, 10, 1, ","), -1);
    // A buffer that holds only the first row.
    char small[12] = "";
    // The first row takes 9 characters and the next would add 11, too many for 12 bytes. Only
    // whole rows are written, and the failed call leaves the kept list empty.
    EXPECT_EQ(grid.getcmd(small, sizeof small, "@", "|"), -1);
    EXPECT_STREQ(small, "e1|H|||u1");
    EXPECT_EQ(grid.exprlist(), "");
    // Long rows and a long kept list are like any other.
    grid.clear();
    const std::string big(5000, 'e');
    grid.addexpr(big.c_str(), "B", "", "", "", 0, -1, -1);
    // The buffer has no zero byte of its own, so the string end found by c_str below must come
    // from getcmd.
    std::string buf(6000, 'x');
    EXPECT_EQ(grid.getcmd(buf.data(), static_cast<int>(buf.size()), "@", "|"), 0);
    EXPECT_EQ(std::string(buf.c_str()), big + "|B|||");
}

TEST_F(ExpGrid, LockedUnitIsGreyAndReadOnly) {
    grid.addexpr("e", "h", "", "", "Rs", 1, -1, -1);
    CGXStyle s;
    grid.ComposeStyleRowCol(1, 3, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), cexpgrid::klockcolor);
    EXPECT_TRUE(s.GetReadOnly());
    EXPECT_FALSE(grid.SetValueRange(CGXRange(1, 1), "changed")) << "the expression is locked";
}

TEST_F(ExpGrid, NarrowWidthsKeepTheColumns) {
    grid.onsize(0, 400, 200);
    // The widths add up to 400. The outer columns take 28 and 44, and the two text columns share
    // the other 328 as 164 each.
    const int widths[] = {28, 164, 164, 44};
    for (ROWCOL c = 0; c < 4; ++c) EXPECT_EQ(grid.GetColWidth(c), widths[c]) << c;
    // With 40 pixels, 72 for the outer columns would leave less than nothing to share, so the
    // former widths stay.
    grid.onsize(0, 40, 200);
    for (ROWCOL c = 0; c < 4; ++c) EXPECT_EQ(grid.GetColWidth(c), widths[c]) << c;
}

TEST_F(ExpGrid, EditedCellsAreChecked) {
    grid.addexpr("e1", "Sales", "", "", "", 0, -1, -1);
    grid.addexpr("e2", "Cost", "", "", "", 0, -1, -1);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "ab#c"));
    {
        // The message box opens during the key press, so its answer has to be in place beforehand.
        mxtest::responder r({{modal_kind::message_box, "", "Text should not contain $ # or @ symbols",
                              mxtest::answer(IDOK)}});
        mxtest::press_key(grid.m_hWnd, VK_RETURN);
    }
    // A refused text keeps the cell current and in edit mode, ready to be corrected.
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_TRUE(grid.IsCurrentCell(2, 2));
    EXPECT_EQ(grid.warning(), 0);
    ASSERT_TRUE(grid.SetEditText("SALES"));
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Header 'SALES' already present. Please specify another header.",
              mxtest::answer(IDOK)}});
        mxtest::press_key(grid.m_hWnd, VK_RETURN);
    }
    EXPECT_TRUE(grid.IsEditing()) << "another row's header in other case";
    ASSERT_TRUE(grid.SetEditText("Margin"));
    // No answer is prepared here, because "Margin" has no barred character and matches no other
    // header.
    mxtest::press_key(grid.m_hWnd, VK_RETURN);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(cell(2, 2), "Margin");
}

}  // namespace
