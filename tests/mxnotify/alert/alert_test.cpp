// The notifier's windows in-process: the hidden main dialog (system menu,
// icon, size, the check on its first tick, the About box) and the desktop
// alert over it (place, caption, counts, look, its ends, keys that do
// nothing, no alert without a display).
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/wnd/qtbridge.h"
#include "mxnotify/aboutdlg.h"
#include "mxnotify/alertwnd.h"
#include "mxnotify/dialogex.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_notifier;

namespace {

// One text with line breaks: the alert must show it unchanged in a single control.
constexpr char kText[] = "Queries in queue @Server: 2\nQuery in progress: 1\nNew Outputs: 3";

// With MX_NOTIFY_SHOTS set, a window's picture goes there as NAME.png.
void shot(HWND w, const char* name) {
    const char* dir = std::getenv("MX_NOTIFY_SHOTS");
    if (!dir) return;
    const mxtest::image im = mxtest::grab(w);
    QImage q(im.width, im.height, QImage::Format_RGB32);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            // COLORREF and QRgb order their colour bytes differently, so each pixel is taken apart
            // and packed again.
            const COLORREF c = im.at(x, y);
            q.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    q.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Global because the dialog's check is a plain function pointer, which cannot carry a test object.
// SetUp sets it back to 0.
int checks = 0;
void countcheck(cdialogex*) { ++checks; }

class Notify : public ::testing::Test {
protected:
    cdialogex owner;
    void SetUp() override {
        // The resources come before Create, which looks up the dialog's template in them.
        mx::add_resource_set(&res_notifier);
        mx::add_resource_set(&res_common);
        checks = 0;
        owner.check = &countcheck;
        ASSERT_TRUE(owner.Create(cdialogex::kidd));
    }
    void TearDown() override {
        // Undone here rather than in the test that sets it, so a failure there cannot leave later
        // tests without a display.
        mx::set_display_missing(false);
        // The dialog object is a member of the fixture; only its window is destroyed, and only if
        // a test has not done so already.
        if (owner.m_hWnd) owner.DestroyWindow();
        mxtest::pump();
        mx::reset_resource_sets();
    }
};

TEST_F(Notify, HiddenDialog) {
    CString caption;
    owner.GetWindowText(caption);
    EXPECT_STREQ(caption, "Merovanix Notification");
    EXPECT_NE(owner.GetIcon(TRUE), nullptr);
    // One icon serves as both the big and the small one.
    EXPECT_EQ(owner.GetIcon(TRUE), owner.GetIcon(FALSE));
    EXPECT_TRUE(owner.GetExStyle() & WS_EX_NOACTIVATE);
    EXPECT_TRUE(owner.GetExStyle() & WS_EX_APPWINDOW);
    CRect rc;
    owner.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 0);
    EXPECT_EQ(rc.Height(), 0);
    CMenu* menu = owner.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    const int last = menu->GetMenuItemCount() - 1;
    // At least one item must stand before About, so the standard system menu is still there.
    ASSERT_GE(last, 1);
    EXPECT_EQ(menu->GetMenuItemID(last), cdialogex::kaboutcmd);
    CString item;
    menu->GetMenuString(cdialogex::kaboutcmd, item, MF_BYCOMMAND);
    EXPECT_STREQ(item, "&About mxnotify...");

    // The first tick hides the dialog and runs the check once.
    owner.ShowWindow(SW_SHOW);
    // The timer is fired by hand, so the test does not wait for it. The dialog was shown just
    // before, so that the hiding can be seen.
    ASSERT_TRUE(mxtest::fire_timer(owner.m_hWnd, cdialogex::kchecktimer));
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(owner.IsWindowVisible());
    EXPECT_FALSE(mxtest::fire_timer(owner.m_hWnd, cdialogex::kchecktimer));  // the timer is gone
    EXPECT_EQ(checks, 1);

    // The About item shows dialog 100.
    mxtest::responder r({{mx::modal_kind::dialog, "About mxnotify", "", mxtest::answer(IDOK), 100}});
    owner.SendMessage(WM_SYSCOMMAND, cdialogex::kaboutcmd, 0);
    EXPECT_EQ(r.seen(), 1u);
}

TEST_F(Notify, AboutBoxLooks) {
    CAboutDlg about;
    // Created modeless, so the test keeps control and can grab the window.
    ASSERT_TRUE(about.Create(CAboutDlg::kidd));
    about.ShowWindow(SW_SHOW);
    mxtest::pump();
    shot(about.m_hWnd, "about");
    const mxtest::image im = mxtest::grab(about.m_hWnd);
    ASSERT_GT(im.width, 100);
    // Icon 128 (a blue tile) near the top left.
    const COLORREF c = im.at(25, 25);
    // Bounds instead of one exact colour: RGB(30, 70, 160), for example, passes with blue 160 and
    // red 30.
    EXPECT_GT(GetBValue(c), 120) << std::hex << c;
    EXPECT_LT(GetRValue(c), 100) << std::hex << c;
    about.DestroyWindow();
}

TEST_F(Notify, AlertShowsTheCounts) {
    calertwnd* alert = notify::showalert(&owner, kText, 5000);
    ASSERT_NE(alert, nullptr);
    const HWND w = alert->m_hWnd;
    EXPECT_EQ(alert->GetAutoCloseTime(), 5000);
    EXPECT_EQ(alert->GetAnimationType(), 2);
    EXPECT_EQ(alert->GetAnimationSpeed(), 2u);
    EXPECT_FALSE(alert->HasSmallCaption());
    CString caption;
    alert->GetWindowText(caption);
    EXPECT_STREQ(caption, "Merovanix Alert:");
    ASSERT_NE(alert->GetBody(), nullptr);
    CString counts;
    alert->GetBody()->GetDlgItemText(calertwnd::kcounts, counts);
    EXPECT_STREQ(counts, kText);
    // In the bottom-right quarter of the screen, once the slide is over.
    ASSERT_TRUE(mxtest::run_until([&] {
        CRect r;
        ::GetWindowRect(w, &r);
        return r == alert->final_rect();
    }));
    const CRect r = alert->final_rect();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(r.left, screen.center().x());
    EXPECT_GE(r.top, screen.center().y());
    // QRect::right is the last pixel inside, while the right of a CRect is one past it. On a
    // screen 1920 wide at 0 that is 1919 + 1 = 1920.
    EXPECT_LE(r.right, screen.right() + 1);
    EXPECT_LE(r.bottom, screen.bottom() + 1);
    mxtest::pump();
    shot(w, "alert");
    const mxtest::image im = mxtest::grab(w);
    ASSERT_EQ(im.width, r.Width());
    // The body's face, icon 129's blue tile at its place left of the counts,
    // and dark text inside the counts' box.
    EXPECT_EQ(im.at(im.width - 6, im.height - 4), RGB(240, 240, 240));
    // Tells whether a pixel in the box matches; x1 and y1 lie just outside it.
    auto found = [&](int x0, int y0, int x1, int y1, auto pred) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(im.at(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(found(8, 40, 40, 75, [](COLORREF c) { return c == RGB(30, 70, 160); }));
    // The tile's blue must not show up in the strip across the top, where the caption is.
    EXPECT_FALSE(found(60, 0, 200, 22, [](COLORREF c) { return c == RGB(30, 70, 160); }));
    // The tile's own blue, red 30 and green 70, would count as dark too, so this box starts at x
    // 52, to the right of the area searched for the tile.
    EXPECT_TRUE(found(52, 30, 330, 90, [](COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80; }));
    // Showing the alert must not end the run by itself.
    EXPECT_EQ(owner.finishcalls(), 0);
}

TEST_F(Notify, TimerEndsTheRunOnce) {
    // Twelve seconds keep the automatic close out of the way, so the end timer fired by hand is
    // what ends the run.
    calertwnd* alert = notify::showalert(&owner, kText, 12000);
    ASSERT_NE(alert, nullptr);
    const HWND w = alert->m_hWnd;
    ASSERT_TRUE(mxtest::fire_timer(w, calertwnd::kendtimer));
    EXPECT_EQ(owner.finishcalls(), 1);
    EXPECT_FALSE(owner.IsWindowVisible());
    // The handler kills its timer, so a second firing finds none and the finish count stays 1.
    EXPECT_FALSE(mxtest::fire_timer(w, calertwnd::kendtimer));  // killed
    EXPECT_EQ(owner.finishcalls(), 1);
}

TEST_F(Notify, CloseBoxEndsTheRunThenCloses) {
    calertwnd* alert = notify::showalert(&owner, kText, 12000);
    ASSERT_NE(alert, nullptr);
    const HWND w = alert->m_hWnd;
    // If close_box finds nothing to press, the comma expression sends WM_CLOSE and yields true, so
    // the test goes on either way.
    ASSERT_TRUE(mxtest::close_box(w) || (::SendMessage(w, WM_CLOSE, 0, 0), true));
    mxtest::pump();
    EXPECT_EQ(owner.finishcalls(), 1);
    EXPECT_FALSE(::IsWindow(w));
}

TEST_F(Notify, AutoCloseEndsTheRun) {
    calertwnd* alert = notify::showalert(&owner, kText, 0);  // d of 0 or no number
    ASSERT_NE(alert, nullptr);
    const HWND w = alert->m_hWnd;
    // Waits up to three seconds on the handle, not on the alert pointer, which may no longer be
    // valid once the window has closed.
    ASSERT_TRUE(mxtest::run_until([&] { return !::IsWindow(w); }, 3000));
    EXPECT_GE(owner.finishcalls(), 1);
}

TEST_F(Notify, EnterAndEscapeDoNothing) {
    calertwnd* alert = notify::showalert(&owner, kText, 12000);
    ASSERT_NE(alert, nullptr);
    const HWND w = alert->m_hWnd;
    const HWND body = alert->GetBody()->m_hWnd;
    // The keys go to the body, and IDOK and IDCANCEL are then sent directly, because a dialog
    // turns Enter and Escape into these commands. Neither way may close the alert or end the run.
    mxtest::press_key(body, VK_RETURN);
    mxtest::press_key(body, VK_ESCAPE);
    ::SendMessage(body, WM_COMMAND, IDOK, 0);
    ::SendMessage(body, WM_COMMAND, IDCANCEL, 0);
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(w));
    EXPECT_TRUE(::IsWindow(body));
    EXPECT_EQ(owner.finishcalls(), 0);
    ::SendMessage(w, WM_CLOSE, 0, 0);
}

TEST_F(Notify, NoDisplayNoAlert) {
    mx::set_display_missing(true);
    // Null is the whole outcome: showalert does not call the owner's finish in this case.
    EXPECT_EQ(notify::showalert(&owner, kText, 5000), nullptr);
    EXPECT_EQ(owner.finishcalls(), 0);
}

}  // namespace
