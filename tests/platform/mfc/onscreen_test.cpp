// Top-level windows stay on the screen: a window centred on a smaller
// owner, or on one near an edge, is kept inside the work area (the
// offscreen platform's 1920 x 1080 screen); a window shown maximised
// fills the work area, and SW_RESTORE gives back the rectangle it had.
#include <gtest/gtest.h>

#include <string>

#include "support/testkit.h"

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

std::string rect_text(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

CRect window_rect(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

CRect client_on_screen(CWnd& w) {
    CRect r;
    w.GetClientRect(&r);
    w.ClientToScreen(&r);
    return r;
}

}  // namespace

TEST(OnScreen, CentringKeepsTheWindowInsideTheWorkArea) {
    constexpr int kCentred = -1;  // centred on the owner along that axis
    struct tcase {
        const char* name;
        CRect owner;
        CSize size;
        int left, top;  // where the window's rectangle starts, or kCentred
    } cases[] = {
        // The "Output Downloader" (1230 px wide) over a small window in
        // the top-left corner would start at x = -215.
        {"wide window over a small owner at the corner", CRect(0, 0, 800, 600), CSize(1230, 549), 0,
         kCentred},
        {"owner at the bottom-right edge", CRect(1800, 1000, 1900, 1060), CSize(400, 300), 1520, 780},
        {"room enough: centred as before", CRect(200, 100, 1200, 900), CSize(400, 300), kCentred, kCentred},
        {"larger than the screen: its top-left corner shows", CRect(0, 0, 800, 600), CSize(2400, 1300), 0, 0},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd owner, w;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, c.owner, nullptr, 0));
        ASSERT_TRUE(w.CreateEx(0, nullptr, "centred", WS_POPUP, CRect(CPoint(0, 0), c.size), &owner, 0));
        w.CenterWindow(&owner);
        const CRect r = window_rect(w), o = window_rect(owner);
        if (c.left == kCentred)
            EXPECT_NEAR(r.CenterPoint().x, o.CenterPoint().x, 1);
        else
            EXPECT_EQ(r.left, c.left);
        if (c.top == kCentred)
            EXPECT_NEAR(r.CenterPoint().y, o.CenterPoint().y, 1);
        else
            EXPECT_EQ(r.top, c.top);
        if (c.size.cx <= kScreenW) {
            EXPECT_LE(r.right, kScreenW);
        }
        if (c.size.cy <= kScreenH) {
            EXPECT_LE(r.bottom, kScreenH);
        }
        w.DestroyWindow();
        owner.DestroyWindow();
    }
}

TEST(OnScreen, MaximisedFillsTheWorkAreaAndRestoreGivesItsRectangleBack) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0));
    w.MoveWindow(40, 30, 800, 600);
    const CRect before = client_on_screen(w);
    w.ShowWindow(SW_SHOWMAXIMIZED);
    mxtest::pump();
    // The client area is the screen's size; the window covers the screen.
    CRect client;
    w.GetClientRect(&client);
    EXPECT_EQ(rect_text(client), rect_text(CRect(0, 0, kScreenW, kScreenH)));
    const CRect whole = window_rect(w);
    EXPECT_TRUE(whole.left <= 0 && whole.top <= 0 && whole.right >= kScreenW && whole.bottom >= kScreenH)
        << rect_text(whole);
    w.ShowWindow(SW_RESTORE);
    mxtest::pump();
    EXPECT_EQ(rect_text(client_on_screen(w)), rect_text(before));
    w.DestroyWindow();
}
