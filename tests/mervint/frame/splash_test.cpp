// The splash window with the real bitmaps, offscreen.
#include <gtest/gtest.h>

#include <string>

#include "frame/csplashwnd.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/screen.h"
#include "tempdir.h"
#include "support/testkit.h"
#include "textutil/dlog.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

// Shows a splash and checks its place and kind; answers its handle and
// its owner's.
void showsplash(int id, csplashwnd*& splash, HWND& self, HWND& owner) {
    splash = new csplashwnd(id, 1000, nullptr);
    splash->watch(&splash);
    ASSERT_TRUE(splash->show());
    self = splash->m_hWnd;
    owner = splash->ownerwnd()->m_hWnd;
    EXPECT_TRUE(IsWindow(self));
    EXPECT_TRUE(splash->IsWindowVisible());
    EXPECT_FALSE(splash->ownerwnd()->IsWindowVisible());
    EXPECT_EQ(splash->GetStyle() & WS_CHILD, 0u);
    EXPECT_NE(splash->GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(splash->GetOwner(), splash->ownerwnd());
    CRect c, r;
    splash->GetClientRect(&c);
    EXPECT_EQ(c.Width(), 400);
    EXPECT_EQ(c.Height(), 240);
    // Centred on the screen (the owner is invisible), as the platform
    // places a centred pop-up of that size.
    splash->GetWindowRect(&r);
    EXPECT_EQ(r.left, (1920 - c.Width()) / 2);
    EXPECT_EQ(r.top, (1080 - c.Height()) / 2);
}

TEST_F(Splash, ShowsCentredAndClosesOnItsTimer) {
    for (int id : {407, 416}) {
        csplashwnd* splash = nullptr;
        HWND self = nullptr, owner = nullptr;
        showsplash(id, splash, self, owner);
        // The picture is painted (not the blank face of an empty window).
        mxtest::image img = mxtest::grab(self);
        ASSERT_EQ(img.width, 400);
        EXPECT_NE(img.at(200, 5), img.at(200, 230));
        ASSERT_TRUE(mxtest::fire_timer(self, csplashwnd::ktimer));
        EXPECT_TRUE(mxtest::run_until([&] { return !IsWindow(self); }));
        EXPECT_FALSE(IsWindow(owner));
        EXPECT_EQ(splash, nullptr);  // the watched pointer is cleared
    }
}

TEST_F(Splash, ClosesAtOnceOnClickOrKey) {
    struct Case {
        int kind;  // 0 left, 1 right, 2 middle click, 3 key, 4 Alt key
    } cases[] = {{0}, {1}, {2}, {3}, {4}};
    for (const Case& c : cases) {
        csplashwnd* splash = nullptr;
        HWND self = nullptr, owner = nullptr;
        showsplash(407, splash, self, owner);
        switch (c.kind) {
        case 0: mxtest::click_at(self, 10, 10); break;
        case 1: mxtest::click_at(self, 10, 10, MK_RBUTTON); break;
        case 2: mxtest::click_at(self, 10, 10, MK_MBUTTON); break;
        case 3: mxtest::press_key(self, 'A'); break;
        // A key with Alt reaches the window as WM_SYSKEYDOWN.
        default: ::SendMessageA(self, WM_SYSKEYDOWN, 'X', 1 << 29); break;
        }
        EXPECT_FALSE(IsWindow(self)) << c.kind;
        EXPECT_FALSE(IsWindow(owner)) << c.kind;
        EXPECT_EQ(splash, nullptr) << c.kind;
    }
}

TEST_F(Splash, MissingBitmapGivesFalseAndTheTraceLine) {
    mxtest::TempDir dir;
    tu::dlog_reset();
    dlogctl("+w%s", dir.file("log").c_str());
    csplashwnd splash(4711, 1000);
    EXPECT_FALSE(splash.show());
    EXPECT_EQ(splash.m_hWnd, nullptr);
    tu::dlog_reset();
    EXPECT_NE(mxtest::TempDir::read(dir.file("log")).find("Could not load bitmap resource - 4711"),
              std::string::npos);
}

}  // namespace
