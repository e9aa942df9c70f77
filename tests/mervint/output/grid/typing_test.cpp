// Keys typed into a loaded output sheet as a user types them: a click on
// a cell, then keys through the application (the shortcut check, the
// window with the focus, its parents). The sheet is read-only: numbers,
// texts and formulas open no editor and change no cell, Delete and
// Backspace clear nothing, and the arrows still move the current cell.
// The click comes straight after the load, before anything is painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridtest.h"

namespace {

using gridtest::companies;

class Typing : public gridtest::GridTest {
protected:
    void click(ROWCOL r, ROWCOL c) {
        RECT rc;
        ASSERT_TRUE(sheet->GetCellRect(r, c, &rc));
        ASSERT_TRUE(mxtest::click_at(sheet->m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        mxtest::pump();
        ASSERT_TRUE(sheet->IsCurrentCell(r, c));
        ASSERT_EQ(::GetFocus(), sheet->m_hWnd);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (ROWCOL r = 0; r <= sheet->GetRowCount(); ++r)
            for (ROWCOL c = 0; c <= sheet->GetColCount(); ++c) out.push_back(cell(r, c));
        return out;
    }
};

TEST_F(Typing, TypedKeysChangeNoCell) {
    ASSERT_EQ(load(companies()), 0);
    const std::vector<std::string> before = texts();
    const ROWCOL row = 4, col = 3;
    ASSERT_EQ(cell(row, col), "3.20");
    const struct {
        const char* typed;
        UINT key;  // a key pressed after the text (0 none)
    } typing[] = {{"12.5", 0},     {"Steel", 0},  {"=S", 0},       {"=SUM(C3:C4)", 0},
                  {"", VK_DELETE}, {"", VK_BACK}, {"7", VK_RETURN}};
    for (const auto& t : typing) {
        SCOPED_TRACE(t.typed);
        SCOPED_TRACE(t.key);
        click(row, col);
        ASSERT_TRUE(mxtest::keyboard_type(sheet->m_hWnd, t.typed));
        if (t.key) {
            ASSERT_TRUE(mxtest::keyboard_key(sheet->m_hWnd, t.key));
        }
        EXPECT_FALSE(sheet->IsEditing());
        click(row, col);
        ASSERT_TRUE(mxtest::keyboard_key(sheet->m_hWnd, VK_UP));
        EXPECT_TRUE(sheet->IsCurrentCell(row - 1, col)) << "the arrows still move";
    }
    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(::IsWindow(sheet->m_hWnd));
}

}  // namespace
