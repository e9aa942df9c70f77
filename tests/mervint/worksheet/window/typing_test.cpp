// Typing into the worksheet window's sheet as a user does: a click on a
// cell, then keys through the application (the shortcut check, the window
// with the focus, its parents), Enter after each entry. Numbers, texts
// and formulas land in their cells once each, formulas are computed, and
// the window lives on (a formula typed after numbers once ended the
// program: "=" then Shift+S).
#include <iterator>
#include <string>

#include "core/cglob.h"
#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

class Typing : public WindowTest {
protected:
    casgrid* g = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        const std::vector<casgrid*> all = grids();
        ASSERT_FALSE(all.empty());
        g = all.back();
    }
    void click(ROWCOL r, ROWCOL c) {
        RECT rc;
        ASSERT_TRUE(g->GetCellRect(r, c, &rc));
        ASSERT_TRUE(mxtest::click_at(g->m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        mxtest::pump();
        ASSERT_TRUE(g->IsCurrentCell(r, c));
        ASSERT_EQ(::GetFocus(), g->m_hWnd);
    }
    void enter(const char* typed) {
        ASSERT_TRUE(mxtest::keyboard_type(g->m_hWnd, typed));
        ASSERT_TRUE(mxtest::keyboard_key(g->m_hWnd, VK_RETURN));
        mxtest::pump();
    }
};

TEST_F(Typing, NumbersTextsAndFormulasLandInTheirCells) {
    // As the fault was met: two numbers down column B, then a formula.
    const struct {
        ROWCOL r, c;
        const char* typed;
    } typing[] = {{2, 2, "12.5"},  {3, 2, "7.5"}, {4, 2, "=SUM(B2:B3)"},    {2, 4, "=B2*2+B3"},
                  {3, 4, "Steel"}, {4, 4, "=S"},  {5, 4, "Key Ratios 2024"}};
    for (const auto& t : typing) {
        click(t.r, t.c);
        enter(t.typed);
    }
    const struct {
        ROWCOL r, c;
        const char* value;
        const char* computed;
    } cells[] = {
        {2, 2, "12.5", "12.5"},     {3, 2, "7.5", "7.5"},     {4, 2, "=SUM(B2:B3)", "20"},
        {2, 4, "=B2*2+B3", "32.5"}, {3, 4, "Steel", "Steel"}, {5, 4, "Key Ratios 2024", "Key Ratios 2024"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(g->GetValueRowCol(c.r, c.c).GetString(), c.value);
        EXPECT_STREQ(g->GetComputedValueRowCol(c.r, c.c).GetString(), c.computed);
    }
    EXPECT_STREQ(g->GetValueRowCol(4, 4).GetString(), "=S") << "typed once, stored as typed";
    EXPECT_FALSE(g->IsEditing());
    EXPECT_TRUE(::IsWindow(g->m_hWnd));
    // A number typed over a formula's input recomputes it.
    click(3, 2);
    enter("10");
    EXPECT_STREQ(g->GetComputedValueRowCol(4, 2).GetString(), "22.5");
    wstest::shot(frame->m_hWnd, "worksheet_typed");
}

// Enter stores the entry and moves down one row, so a column is typed
// without a click per cell. Typed numbers stay numbers, a leading
// apostrophe makes a text and formulas stay formulas through a save and
// an open of the file (once every typed number came back as a text).
TEST_F(Typing, EnterMovesDownAndEntriesKeepTheirKindThroughTheFile) {
    const struct {
        const char* typed;
        WORD kind;
        const char* value;
        const char* computed;
    } column[] = {
        {"12", GX_VT_NUMERIC, "12", "12"},
        {"7.5", GX_VT_NUMERIC, "7.5", "7.5"},
        {"-3", GX_VT_NUMERIC, "-3", "-3"},
        {"1e3", GX_VT_NUMERIC, "1e3", "1e3"},
        {"'12", GX_VT_STRING, "12", "12"},
        {"Steel", GX_VT_STRING, "Steel", "Steel"},
        {"=SUM(B2:B7)", GX_VT_STRING, "=SUM(B2:B7)", "1016.5"},
    };
    click(2, 2);
    ROWCOL row = 2;
    for (const auto& t : column) {
        SCOPED_TRACE(t.typed);
        enter(t.typed);
        ++row;
        EXPECT_TRUE(g->IsCurrentCell(row, 2)) << "Enter moves down one row";
    }
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < std::size(column); ++i) {
            const auto& t = column[i];
            SCOPED_TRACE(t.typed);
            const ROWCOL r = static_cast<ROWCOL>(2 + i);
            CGXStyle own;
            g->GetStyleRowCol(r, 2, own);
            EXPECT_TRUE(own.GetIncludeValue());
            EXPECT_EQ(own.GetIncludeValueType() ? own.GetValueType() : GX_VT_STRING, t.kind);
            EXPECT_STREQ(g->GetValueRowCol(r, 2).GetString(), t.value);
            EXPECT_STREQ(g->GetComputedValueRowCol(r, 2).GetString(), t.computed);
        }
    };
    check("typed");
    const std::string path = std::string(glob.tmpdir) + "/typed.aws";
    ASSERT_EQ(g->save(path.c_str()), 0);
    ASSERT_EQ(g->openfile(path.c_str()), 0);
    check("saved and opened again");
    wstest::shot(frame->m_hWnd, "worksheet_typed_column");
}

// Escape while typing leaves the cell as it was.
TEST_F(Typing, EscapeKeepsTheCell) {
    click(6, 3);
    enter("5");
    click(6, 3);
    ASSERT_TRUE(mxtest::keyboard_type(g->m_hWnd, "=SUM(C1:C5)"));
    ASSERT_TRUE(g->IsEditing());
    ASSERT_TRUE(mxtest::keyboard_key(g->m_hWnd, VK_ESCAPE));
    EXPECT_FALSE(g->IsEditing());
    EXPECT_STREQ(g->GetValueRowCol(6, 3).GetString(), "5");
}

}  // namespace
}  // namespace wintest
