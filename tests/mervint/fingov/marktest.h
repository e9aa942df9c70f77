#pragma once
// Marks as the user sees them, beside fingovtest::clickicon: a press on
// the text of a list row or a tree item, the texts of the marked rows and
// items, a right click that picks a command from the popup menu.
#include <gtest/gtest.h>

#include <string>

#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "markfix.h"
#include "support/testkit.h"

namespace marktest {

// A press on the text of a list row or tree item (the icons are pressed
// with fingovtest::clickicon).
inline void clicktext(clistctrl& list, int row) {
    ASSERT_GE(row, 0);
    CRect r;
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
    ASSERT_TRUE(mxtest::click_at(list.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
}

inline void clicktext(ctreectrl& tree, HTREEITEM item) {
    ASSERT_NE(item, nullptr);
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    ASSERT_TRUE(mxtest::click_at(tree.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
}

// Column 0 of the rows with image 1, ","-joined.
inline std::string markedrows(clistctrl& list) {
    std::string s;
    char text[2000];
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.getimage(r) == 1) s += (s.empty() ? "" : ",") + std::string(list.getitemtext(text, r, 0));
    return s;
}

inline std::string markeditems(ctreectrl& tree) {
    char b[20000] = "";
    tree.listbyimage(b, sizeof b, 1, 1, ",");
    return b;
}

// A right click at the client point of w whose popup must hold menutext;
// command is picked from it (0: the menu is only looked at).
inline void rightclick(HWND w, CPoint at, const char* menutext, UINT command) {
    mxtest::responder r({{mx::modal_kind::popup_menu, "", menutext, mxtest::run([command](HWND) {
                              if (command) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              }
                          })}});
    ASSERT_TRUE(mxtest::click_at(w, at.x, at.y, MK_RBUTTON));
    mxtest::pump();
}

}  // namespace marktest
