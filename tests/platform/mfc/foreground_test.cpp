// GetForegroundWindow: the active top-level window of the program while it
// is the active application, null when none of its windows is active.
#include <gtest/gtest.h>

#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winmsg.h"
#include "support/testkit.h"

TEST(Foreground, FollowsTheActiveTopLevelWindow) {
    auto* a = new CWnd;
    auto* b = new CWnd;
    ASSERT_TRUE(
        a->CreateEx(0, nullptr, "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    ASSERT_TRUE(
        b->CreateEx(0, nullptr, "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(300, 0, 500, 100), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), a, 1));
    for (CWnd* w : {a, b, a}) {
        ::SetForegroundWindow(w->m_hWnd);
        EXPECT_TRUE(mxtest::run_until([&] { return ::GetForegroundWindow() == w->m_hWnd; }));
    }
    // A child is never the foreground window; its top-level parent is.
    EXPECT_NE(::GetForegroundWindow(), child.m_hWnd);
    EXPECT_EQ(child.GetTopLevelParent()->m_hWnd, ::GetForegroundWindow());
    child.DestroyWindow();
    a->DestroyWindow();
    b->DestroyWindow();
    delete a;
    delete b;
    EXPECT_TRUE(mxtest::run_until([] { return ::GetForegroundWindow() == nullptr; }));
}
