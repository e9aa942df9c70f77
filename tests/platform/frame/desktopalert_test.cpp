// The desktop alert: its place, focus, texts, auto-close through the
// subclass's OnClose, the body's keys, the owner's end, the slide and a run
// without a display.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/frame/desktopalert.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Puts an alert over an owner window whose edit has the focus and checks how it is placed, how it
// slides and how it ends. The alert's body is a dialog built from the template below, found by id
// in a resource set that the fixture registers. Most timers are fired by hand, so no test waits
// out a real closing time. Closes and the body's OK and Cancel calls are counted in two globals,
// which are zeroed before each test.
constexpr UINT kBody = 9333;
constexpr int kCounts = 1011;

// The static takes the multi-line counts, and the edit gives the key test a control to type into.
// Positions and sizes are in dialog units, not pixels.
const mx::dlg_item kBodyItems[] = {
    {"Static", WS_CHILD | WS_VISIBLE | SS_LEFT, WS_EX_CLIENTEDGE, kCounts, "", 33, 7, 186, 37, nullptr, 0, 0},
    {"Edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1012, "keys", 14, 50, 100, 12, nullptr, 0, 0},
};
// The body is 226 by 72 dialog units; the 2 at the end must match the number of items above.
const mx::dlg_template kAlertDialogs[] = {
    {static_cast<int>(kBody), "", WS_CHILD | WS_BORDER | WS_SYSMENU | DS_SETFONT, 0, 0, 0, 226, 72, false,
     "MS Shell Dlg", 8, true, kBodyItems, 2},
};
const mx::resource_set kAlertSet = {"alert-test", nullptr, 0, kAlertDialogs, 1, nullptr, 0};

// Kept outside the alert, because the alert object is already gone when the tests read the count.
int g_closes = 0;
int g_ok = 0;

class CTestAlertDlg : public CMFCDesktopAlertDialog {
    DECLARE_DYNCREATE(CTestAlertDlg)
public:
    // The base is not called, so neither key ends the body dialog. Both handlers raise the same
    // counter, so Enter and Escape together give 2.
    void OnOK() override { ++g_ok; }
    void OnCancel() override { ++g_ok; }
};
IMPLEMENT_DYNCREATE(CTestAlertDlg, CMFCDesktopAlertDialog)

// As the notifier's alert: counts its closes, then lets the base close.
class CTestAlertWnd : public CMFCDesktopAlertWnd {
protected:
    afx_msg void OnClose() {
        ++g_closes;
        CMFCDesktopAlertWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestAlertWnd, CMFCDesktopAlertWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class Alert : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&kAlertSet);
        g_closes = 0;
        g_ok = 0;
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &owner, 77));
        owner.ShowWindow(SW_SHOW);
        // The focus is put here so that a test can see whether a new alert takes it away.
        edit.SetFocus();
        mxtest::pump();
    }
    void TearDown() override {
        // One test destroys the owner itself, so the handle is checked first.
        if (owner.m_hWnd) owner.DestroyWindow();
        mxtest::pump();
        mx::reset_resource_sets();
    }
    // A new alert of the test body at pos, or null.
    CTestAlertWnd* make(int close_ms, int type, CPoint pos = CPoint(-1, -1)) {
        auto* a = new CTestAlertWnd;
        // The settings go in before Create, so the alert starts out with them. The tests use type
        // 0 for no slide and type 2 for a slide.
        a->SetAutoCloseTime(close_ms);
        a->SetAnimationType(type);
        a->SetAnimationSpeed(2);
        a->SetSmallCaption(FALSE);
        // A point of -1, -1 asks for the default place. If creation fails there is no window to
        // delete the object, so it is deleted here. After success the alert deletes itself when
        // its window ends, and callers must not.
        if (!a->Create(&owner, kBody, nullptr, pos, RUNTIME_CLASS(CTestAlertDlg))) {
            delete a;
            return nullptr;
        }
        return a;
    }
    static CRect rect_of(HWND w) {
        CRect r;
        ::GetWindowRect(w, &r);
        return r;
    }
    CWnd owner;
    CEdit edit;
};

TEST_F(Alert, DefaultPlaceFocusAndTexts) {
    // Both are taken before the alert exists, to compare with after it is shown.
    HWND focus = ::GetFocus();
    HWND active = ::GetActiveWindow();
    CTestAlertWnd* a = make(5000, 0);
    ASSERT_NE(a, nullptr);
    a->SetWindowText("Merovanix Alert:");
    a->GetBody()->SetDlgItemText(kCounts,
                                 "Queries in queue @Server: 2\nQuery in progress: 1\nNew Outputs: 3");
    mxtest::pump();
    EXPECT_EQ(::GetFocus(), focus);
    EXPECT_EQ(::GetActiveWindow(), active);

    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CRect r = rect_of(a->m_hWnd);
    // The default place is 8 pixels in from the right and bottom of the usable screen area. With
    // an area of 800 by 600 at 0, 0 the right edge is 792 and the bottom 592.
    EXPECT_EQ(r.right, area.x() + area.width() - 8);
    EXPECT_EQ(r.bottom, area.y() + area.height() - 8);
    EXPECT_GT(r.left, area.x() + area.width() / 2);
    EXPECT_GT(r.top, area.y() + area.height() / 2);
    EXPECT_GT(r.Width(), 226);  // the body's 226 units and the frame

    CString caption, counts;
    a->GetWindowText(caption);
    a->GetBody()->GetDlgItemText(kCounts, counts);
    EXPECT_STREQ(caption, "Merovanix Alert:");
    EXPECT_STREQ(counts, "Queries in queue @Server: 2\nQuery in progress: 1\nNew Outputs: 3");
    EXPECT_TRUE(a->GetExStyle() & WS_EX_TOPMOST);

    // Writes a picture of the alert for a person to look at, only when the variable names a
    // directory; otherwise the block is skipped.
    if (const char* dir = std::getenv("MX_ALERT_PNG")) {
        mxtest::image shot = mxtest::grab(a->m_hWnd);
        QImage img(shot.width, shot.height, QImage::Format_RGB32);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                COLORREF c = shot.at(x, y);
                // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels
                // are taken apart and put together again.
                img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        img.save(QString::fromUtf8(dir) + "/alert.png");
    }
    a->DestroyWindow();
}

TEST_F(Alert, AutoCloseReachesOnCloseOnce) {
    CTestAlertWnd* a = make(5000, 0);
    ASSERT_NE(a, nullptr);
    // The handles are copied first, because the alert object must not be touched once its window
    // has closed.
    HWND h = a->m_hWnd;
    HWND body = a->GetBody()->m_hWnd;
    ASSERT_TRUE(mxtest::fire_timer(h, CMFCDesktopAlertWnd::auto_close_timer));
    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_FALSE(::IsWindow(body));
    EXPECT_TRUE(::IsWindow(owner.m_hWnd));
}

TEST_F(Alert, ZeroTimeClosesAtTheFirstTick) {
    CTestAlertWnd* a = make(0, 0);
    ASSERT_NE(a, nullptr);
    HWND h = a->m_hWnd;
    // A time of 0 means close at once, not stay open. The lambda holds the handle and not the
    // alert, which is deleted while this waits.
    EXPECT_TRUE(mxtest::run_until([h] { return !::IsWindow(h); }));
    EXPECT_EQ(g_closes, 1);
}

TEST_F(Alert, CloseBoxAndOtherTimers) {
    CTestAlertWnd* a = make(5000, 0);
    ASSERT_NE(a, nullptr);
    HWND h = a->m_hWnd;
    // A program's own timer id passes through the base untouched.
    a->SetTimer(150, 100000);
    EXPECT_TRUE(mxtest::fire_timer(h, 150));
    EXPECT_TRUE(::IsWindow(h));
    CRect box = a->close_box_rect();
    ASSERT_TRUE(mxtest::click_at(h, box.CenterPoint().x, box.CenterPoint().y));
    // Lets a posted close take effect before the checks.
    mxtest::pump();
    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(Alert, EnterAndEscapeInTheBodyChangeNothing) {
    CTestAlertWnd* a = make(5000, 0);
    ASSERT_NE(a, nullptr);
    HWND h = a->m_hWnd;
    HWND keys = ::GetDlgItem(a->GetBody()->m_hWnd, 1012);
    ASSERT_NE(keys, nullptr);
    // The keys go to the edit inside the body, so they must travel through the dialog's own key
    // handling to count.
    ASSERT_TRUE(mxtest::press_key(keys, VK_RETURN));
    ASSERT_TRUE(mxtest::press_key(keys, VK_ESCAPE));
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_TRUE(::IsWindowVisible(a->GetBody()->m_hWnd));
    EXPECT_EQ(g_closes, 0);
    EXPECT_EQ(g_ok, 2) << "Enter and Escape reached the body's OnOK and OnCancel";
    a->DestroyWindow();
}

TEST_F(Alert, OwnersEndEndsTheAlert) {
    // With a minute to the auto-close, only the owner's end can close the alert within the wait.
    // It is also still set to slide, so it may go in mid-move.
    CTestAlertWnd* a = make(60000, 2);
    ASSERT_NE(a, nullptr);
    HWND h = a->m_hWnd;
    owner.DestroyWindow();
    EXPECT_TRUE(mxtest::run_until([h] { return !::IsWindow(h); }));
}

TEST_F(Alert, SlideEndsWhereNoSlideIs) {
    CTestAlertWnd* still = make(60000, 0);
    ASSERT_NE(still, nullptr);
    // An alert without a slide supplies the place where the sliding one has to end.
    CRect want = rect_of(still->m_hWnd);
    still->DestroyWindow();

    CTestAlertWnd* a = make(60000, 2);
    ASSERT_NE(a, nullptr);
    HWND h = a->m_hWnd;
    EXPECT_GT(rect_of(h).top, want.top) << "starts below its place";
    EXPECT_EQ(a->final_rect(), want);
    int ticks = 0, last_top = rect_of(h).top;
    // The limit of 100 ticks ends the loop if the alert never reaches its place; the check after
    // it then fails.
    while (rect_of(h) != want && ticks < 100) {
        ASSERT_TRUE(mxtest::fire_timer(h, CMFCDesktopAlertWnd::slide_timer));
        EXPECT_LE(rect_of(h).top, last_top) << "moves up only";
        last_top = rect_of(h).top;
        ++ticks;
    }
    EXPECT_EQ(rect_of(h), want);
    // Ticks times the step length is the slide's nominal time, as the timer is fired by hand and
    // no real time is measured.
    EXPECT_LE(ticks * CMFCDesktopAlertWnd::slide_step_ms, 500);
    // fire_timer returns false once the window no longer has that timer, so the slide must have
    // stopped it.
    EXPECT_FALSE(mxtest::fire_timer(h, CMFCDesktopAlertWnd::slide_timer)) << "the slide timer is over";
    a->DestroyWindow();
}

TEST_F(Alert, APointPlacesTheTopLeftCorner) {
    CTestAlertWnd* a = make(60000, 0, CPoint(40, 60));
    ASSERT_NE(a, nullptr);
    CRect r = rect_of(a->m_hWnd);
    EXPECT_EQ(r.TopLeft(), CPoint(40, 60));
    a->DestroyWindow();
}

TEST_F(Alert, WithoutADisplayNothingIsMade) {
    // The window count is compared afterwards, to show that a failed creation leaves no half-made
    // window behind.
    std::size_t before = mx::table_all().size();
    mx::set_display_missing(true);
    testing::internal::CaptureStderr();
    CTestAlertWnd* a = make(5000, 2);
    std::string log = testing::internal::GetCapturedStderr();
    // The flag is global, so it is put back before the checks and before another test can see it.
    mx::set_display_missing(false);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(mx::table_all().size(), before);
    // Needed before the next check: for an empty log both sides would be the largest size_t value
    // and it would pass. For "abc" and a newline, the first newline is at 3 and the size less one
    // is 3, so there is exactly one line.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
}

}  // namespace
