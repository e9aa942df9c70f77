// Edits and buttons as a program sees them: multi-line positions count a
// line end as "\r\n", the text limit holds for what the user types into a
// multi-line edit, push-like check boxes, picture buttons without text, and
// the list's key notifications for keys it does not move on.
#include <gtest/gtest.h>

#include <string>

#include "common/common_ids.h"
#include "host.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/listctrl.h"
#include "support/testkit.h"

namespace {

using ctltest::host;

std::string textof(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s.GetString();
}

TEST(EditPositions, MultiLineCountsLineEndsAsTwo) {
    host parent;
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 80), &parent, 5));
    e.SetWindowText("ab\r\ncd\r\nef");
    // (program position, selection end, the selected text's replacement result)
    struct row {
        int start, end;
        const char* after;
    } rows[] = {
        {4, 6, "ab\r\nX\r\nef"},      // "cd"
        {0, 2, "X\r\ncd\r\nef"},      // "ab"
        {2, 4, "abXcd\r\nef"},        // the line end itself
        {8, -1, "ab\r\ncd\r\nX"},     // to the end
        {10, 10, "ab\r\ncd\r\nefX"},  // caret at the end
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.after);
        e.SetWindowText("ab\r\ncd\r\nef");
        e.SetSel(r.start, r.end);
        int s = -1, en = -1;
        e.GetSel(s, en);
        EXPECT_EQ(s, r.start);
        EXPECT_EQ(en, r.end < 0 ? 10 : r.end);
        e.ReplaceSel("X");
        EXPECT_EQ(textof(e), r.after);
        e.GetSel(s, en);
        EXPECT_EQ(s, r.start + 1);
        EXPECT_EQ(en, s);
    }
    // A position inside a line end stands before it.
    e.SetWindowText("ab\r\ncd");
    e.SetSel(3, 3);
    int s = -1, en = -1;
    e.GetSel(s, en);
    EXPECT_EQ(s, 2);
}

TEST(EditPositions, MultiLineLimitHoldsForTyping) {
    host parent;
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP,
                         CRect(0, 0, 200, 80), &parent, 5));
    e.SetLimitText(6);
    EXPECT_EQ(e.GetLimitText(), 6u);
    e.SetWindowText("ab\r\ncd");  // the program may set any text
    EXPECT_EQ(textof(e), "ab\r\ncd");
    e.SetSel(6, 6);
    e.SetFocus();
    const std::size_t before = mxtest::beeps().size();
    ASSERT_TRUE(mxtest::type_text(e.m_hWnd, "xyz"));
    EXPECT_EQ(textof(e), "ab\r\ncd");  // full: nothing typed is kept
    EXPECT_GT(mxtest::beeps().size(), before);
    e.SetWindowText("ab");
    e.SetSel(2, 2);
    ASSERT_TRUE(mxtest::type_text(e.m_hWnd, "wxyz"));
    EXPECT_EQ(textof(e), "abwxyz");
    int s = -1, en = -1;
    e.GetSel(s, en);
    EXPECT_EQ(s, 6);
    // Typing in the middle keeps the text after the caret.
    e.SetWindowText("ab");
    e.SetSel(1, 1);
    ASSERT_TRUE(mxtest::type_text(e.m_hWnd, "123456"));
    EXPECT_EQ(textof(e), "a1234b");
}

TEST(Buttons, PushLikeCheckBoxAndPictureButtons) {
    mx::add_resource_set(&res_common);
    host parent;
    CButton check;
    ASSERT_TRUE(check.Create("Hold", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE,
                             CRect(0, 0, 80, 24), &parent, 7));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    ASSERT_TRUE(mxtest::click(parent.m_hWnd, 7));
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    ASSERT_TRUE(mxtest::click(parent.m_hWnd, 7));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // Unchecked it looks like a push button of the same text.
    CButton push;
    ASSERT_TRUE(
        push.Create("Hold", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 0, 180, 24), &parent, 10));
    EXPECT_EQ(mxtest::grab(check.m_hWnd).pixels, mxtest::grab(push.m_hWnd).pixels);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_NE(mxtest::grab(check.m_hWnd).pixels, mxtest::grab(push.m_hWnd).pixels);  // held down

    // A picture button shows its picture alone; its text stays its text.
    CButton picture;
    ASSERT_TRUE(picture.Create("Caption", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(0, 30, 80, 54), &parent, 8));
    picture.SetIcon(reinterpret_cast<HICON>(static_cast<UINT_PTR>(IDI_APPICON)));
    EXPECT_EQ(textof(picture), "Caption");
    picture.SetWindowText("Other");
    EXPECT_EQ(textof(picture), "Other");
    CButton plain;
    ASSERT_TRUE(plain.Create("Caption", WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 84), &parent, 9));
    plain.SetIcon(reinterpret_cast<HICON>(static_cast<UINT_PTR>(IDI_APPICON)));
    // Compare the faces: the picture button has no text pixels beside its
    // picture, so it differs from the plain button that shows both.
    mxtest::image a = mxtest::grab(picture.m_hWnd), b = mxtest::grab(plain.m_hWnd);
    ASSERT_FALSE(a.pixels.empty());
    EXPECT_NE(a.pixels, b.pixels);
}

TEST(ListKeys, EveryKeyIsNotified) {
    host parent;
    CListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_TABSTOP, CRect(0, 0, 300, 200), &parent, 11));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
    list.InsertItem(0, "one");
    list.SetFocus();
    parent.only = {LVN_KEYDOWN};
    for (UINT vk : {VK_INSERT, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_BACK, VK_F5}) {
        parent.notes.clear();
        ASSERT_TRUE(mxtest::press_key(list.m_hWnd, vk));
        EXPECT_EQ(parent.codes(), std::vector<UINT>{LVN_KEYDOWN}) << vk;
    }
}

}  // namespace
