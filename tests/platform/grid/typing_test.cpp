// Typing into cells as the keyboard types: keys through the application's
// input path (the shortcut check, then the window with the focus, then its
// parents) after a click on the cell. Each key reaches the in-place editor
// once, whether the editor or the grid holds the focus; a key the editor
// has no use for (Shift, F5) goes on to the grid once and ends there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridhost.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

// A grid that counts the key-down messages it gets by key.
struct key_grid : CGXGridWnd {
    std::vector<UINT> keys;
    BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override {
        keys.push_back(ch);
        return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
    }
    int count(UINT vk) const {
        int n = 0;
        for (UINT k : keys) n += k == vk;
        return n;
    }
};

struct Typing : gridhost<key_grid> {
    void SetUp() override { open(10, 5); }
    // Cell (r, c)'s centre: rows 19 pixels high, columns 64 wide after the
    // 30-pixel header column.
    void click(ROWCOL r, ROWCOL c) {
        ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 30 + 64 * static_cast<int>(c - 1) + 32,
                                     19 * static_cast<int>(r) + 9));
        mxtest::pump();
        ASSERT_TRUE(grid.IsCurrentCell(r, c));
    }
    std::string edited() {
        CString t;
        return grid.GetEditText(t) ? std::string(t.GetString()) : std::string("(not editing)");
    }
};

// Numbers, texts and formulas typed after a click, Enter to store: the
// cell holds what was typed, each character once.
TEST_F(Typing, ClickTypeEnterStoresTheText) {
    const struct {
        const char* typed;
    } cases[] = {{"12.5"}, {"7.5"},         {"-3"},       {"Steel"},         {"TATA Steel Ltd."},
                 {"=S"},   {"=SUM(A1:A3)"}, {"=a1*2+B2"}, {"Key Ratios (%)"}};
    ROWCOL row = 1;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.typed);
        click(row, 2);
        ASSERT_TRUE(mxtest::keyboard_type(grid.m_hWnd, t.typed));
        EXPECT_EQ(edited(), t.typed);
        ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, VK_RETURN));
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_STREQ(grid.GetValueRowCol(row, 2), t.typed);
        row = row % 9 + 1;
    }
}

// The editor keeps the focus while typing: the keys after the first go
// to it, and a key it leaves reaches the grid once.
TEST_F(Typing, KeysTheEditorLeavesReachTheGridOnce) {
    click(2, 2);
    ASSERT_TRUE(mxtest::keyboard_type(grid.m_hWnd, "="));
    ASSERT_TRUE(grid.IsEditing());
    const int shifts = grid.count(VK_SHIFT);
    ASSERT_TRUE(mxtest::keyboard_type(grid.m_hWnd, "S"));
    EXPECT_EQ(edited(), "=S");
    EXPECT_EQ(grid.count(VK_SHIFT), shifts + 1) << "the Shift the editor leaves, once";
    ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, VK_F5));
    EXPECT_EQ(grid.count(VK_F5), 1);
    EXPECT_EQ(edited(), "=S");
    ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, VK_ESCAPE));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "");
}

// Keys that reach the grid itself while its editor shows (the grid holds
// the focus, or they are sent to it) are the editor's, once each; what the
// editor leaves goes on to the grid once.
TEST_F(Typing, KeysSentToTheGridWhileEditingReachTheEditorOnce) {
    click(3, 3);
    ASSERT_TRUE(mxtest::keyboard_type(grid.m_hWnd, "1"));
    ASSERT_TRUE(grid.IsEditing());
    ::SetFocus(grid.m_hWnd);
    mxtest::pump();
    ASSERT_TRUE(mxtest::keyboard_type(grid.m_hWnd, "=SUM"));
    EXPECT_EQ(edited(), "1=SUM");
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "(B1)"));
    EXPECT_EQ(edited(), "1=SUM(B1)");
    const int shifts = grid.count(VK_SHIFT);
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_F5));
    ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, VK_SHIFT));
    EXPECT_EQ(grid.count(VK_F5), 1);
    EXPECT_EQ(grid.count(VK_SHIFT), shifts + 1);
    ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, VK_RETURN));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "1=SUM(B1)");
}

}  // namespace
