// Controls keep the font they are given (WM_SETFONT / WM_GETFONT), as
// plain windows do.
#include <gtest/gtest.h>

#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/gdi.h"
#include "support/testkit.h"

namespace {

// Gives one bold font to a static, a button and an edit that share a popup parent. Each control
// must hand the same font back through GetFont, matching in handle and in the height and weight
// read by GetLogFont.
TEST(ControlFont, SetAndGet) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CFont font;
    ASSERT_TRUE(font.CreateFont(25, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif"));
    CStatic label;
    CButton button;
    CEdit edit;
    ASSERT_TRUE(label.Create("text", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &parent, 1));
    ASSERT_TRUE(button.Create("ok", WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 60), &parent, 2));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 90), &parent, 3));
    for (CWnd* w : {static_cast<CWnd*>(&label), static_cast<CWnd*>(&button), static_cast<CWnd*>(&edit)}) {
        // A control that was never given a font answers null, so this has to be checked before
        // SetFont.
        EXPECT_EQ(w->GetFont(), nullptr);
        w->SetFont(&font);
        CFont* got = w->GetFont();
        ASSERT_NE(got, nullptr);
        // Handles are compared, not CFont pointers: GetFont need not return the very object passed
        // in.
        EXPECT_EQ(got->m_hObject, font.m_hObject);
        LOGFONT lf{};
        got->GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, 25);
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
    }
    parent.DestroyWindow();
}

}  // namespace
