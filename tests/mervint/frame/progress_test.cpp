// The level progress window: growing by message type, percentages, the
// buttons, the owner's state and the message pump.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/clpd.h"
#include "mfc/base/resources.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

// The application of this program (the command-line suite uses it too).
CWinApp theapp("Merovanix");

namespace {

// A main window for the progress window to disable.
class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(mainwnd.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 600, 400), nullptr, 0));
        AfxGetApp()->m_pMainWnd = &mainwnd;
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        mainwnd.DestroyWindow();
        mx::reset_resource_sets();
    }
    // Whether the platform lets a program resize a dialog window.
    static bool resizable(clpd& p) {
        CRect r;
        p.GetWindowRect(&r);
        p.MoveWindow(r.left, r.top, r.Width(), r.Height() + 1, FALSE);
        CRect after;
        p.GetWindowRect(&after);
        p.MoveWindow(r.left, r.top, r.Width(), r.Height(), FALSE);
        return after.Height() == r.Height() + 1;
    }
    int clientheight(clpd& p) {
        CRect r;
        p.GetClientRect(&r);
        return r.Height();
    }
    std::string text(clpd& p, int id) {
        char buf[128] = {};
        p.GetDlgItemText(id, buf, sizeof buf);
        return buf;
    }
    CWnd mainwnd;
};

TEST_F(Progress, GrowsToTheGroupOfEachType) {
    clpd p;
    ASSERT_TRUE(p.create());
    EXPECT_FALSE(p.IsWindowVisible());
    const bool sized = resizable(p);
    EXPECT_EQ(p.shown, 1);
    if (sized) {
        EXPECT_EQ(clientheight(p), 70);
    }
    CRect before;
    p.GetWindowRect(&before);
    struct Case {
        int type;
        const char* text;
        int groups;
        int height;
        int control;  // the text lands here (0: nowhere)
    } cases[] = {
        {5, "line one", 1, 70, 1063}, {15, "Downloading", 1, 70, 0},    {10, "left two", 2, 121, 1041},
        {5, "again", 2, 121, 1063},   {13, "left three", 3, 173, 1051}, {4, "caption", 3, 173, 1037},
        {16, "nothing", 3, 173, 0},   {3, "nothing", 3, 173, 0},
    };
    for (const Case& c : cases) {
        p.setmsg(c.text, c.type);
        EXPECT_EQ(p.shown, c.groups) << c.type;
        if (sized) {
            EXPECT_EQ(clientheight(p), c.height) << c.type;
        }
        if (c.control) {
            EXPECT_EQ(text(p, c.control), c.text) << c.type;
        }
    }
    char caption[64] = {};
    p.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Downloading");
    CRect after;
    p.GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width());
    p.DestroyWindow();
    if (!sized) GTEST_SKIP() << "the platform keeps dialogs at their template size: heights unchecked";
}

TEST_F(Progress, AnimationAndBarTypesGrowWithoutText) {
    for (int type : {7, 8}) {
        clpd p;
        ASSERT_TRUE(p.create());
        p.shown = 0;  // as before the first sizing
        p.setmsg("x", type);
        EXPECT_EQ(p.shown, 1);
        EXPECT_EQ(text(p, 1060), "");
        EXPECT_EQ(text(p, 1063), "");
        p.DestroyWindow();
    }
    clpd p;
    ASSERT_TRUE(p.create());
    const bool sized = resizable(p);
    p.setlines(2);
    p.setlines(1);  // never shrinks
    EXPECT_EQ(p.shown, 2);
    if (sized) {
        EXPECT_EQ(clientheight(p), 121);
    }
    p.shown = 0;
    p.setlines(9);  // any other count asks for 70 pixels and is stored as 0
    EXPECT_EQ(p.shown, 0);
    if (sized) {
        EXPECT_EQ(clientheight(p), 70);
    }
    p.DestroyWindow();
    if (!sized) GTEST_SKIP() << "the platform keeps dialogs at their template size: heights unchecked";
}

TEST_F(Progress, Percentages) {
    struct Case {
        int lower, upper, pos;
        int want;
    } cases[] = {
        {0, 0, 0, 100},
        {5, 1, 3, 100},
        {1, 5, 3, 50},
        {1, 5, 5, 100},
        {0, 2000000000, 1000000000, 50},
        {0, 100000, 99999, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clpd::percentof(c.lower, c.upper, c.pos), c.want);
        clpd p;
        ASSERT_TRUE(p.create());
        p.setrange(c.lower, c.upper, 8, c.pos);
        EXPECT_EQ(text(p, 1060), std::to_string(c.want) + "% Done") << c.lower << ".." << c.upper;
        p.DestroyWindow();
    }
}

TEST_F(Progress, StepsAndPositions) {
    clpd p;
    ASSERT_TRUE(p.create());
    p.setrange(0, 1000, 8, 0);
    p.stepit(8, 0);
    EXPECT_EQ(p.getpos(), 10);
    p.setstep(250, 8);
    p.stepit(8, 0);
    EXPECT_EQ(p.getpos(), 260);
    p.stepit(8, 40);
    EXPECT_EQ(p.getpos(), 300);
    EXPECT_EQ(p.bar.GetPos(), 300);
    EXPECT_EQ(text(p, 1060), "30% Done");
    p.setpos(500, 9);  // not the bar's type: nothing but growing
    EXPECT_EQ(p.getpos(), 300);
    EXPECT_EQ(p.shown, 2);
    p.setpos(500, 8);
    EXPECT_EQ(text(p, 1060), "50% Done");
    // Past the end a step starts over from the beginning, as the bar does.
    p.setpos(900, 8);
    p.stepit(8, 0);
    EXPECT_EQ(p.getpos(), 0);
    EXPECT_EQ(p.bar.GetPos(), 0);
    p.stepit(8, 5000);
    EXPECT_EQ(p.bar.GetPos(), 1000);
    EXPECT_EQ(text(p, 1060), "100% Done");
    p.ShowWindow(SW_SHOW);
    p.startanim(7);
    EXPECT_FALSE(p.anim2.IsWindowVisible());
    p.showanim(1);
    EXPECT_TRUE(p.anim2.IsWindowVisible());
    p.DestroyWindow();
}

TEST_F(Progress, ButtonsSetTheStateAndTheOwnerStaysDisabled) {
    struct Case {
        int how;  // 0 Stop button, 1 Esc, 2 Abort, 3 close box, 4 Enter
        int state;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}, {3, 2}, {4, 0}};
    for (const Case& c : cases) {
        clpd p;
        ASSERT_TRUE(p.create());
        EXPECT_FALSE(mainwnd.IsWindowEnabled());
        p.ShowWindow(SW_SHOW);
        switch (c.how) {
        case 0: mxtest::click(p.m_hWnd, IDCANCEL); break;
        case 1: mxtest::press_key(p.m_hWnd, VK_ESCAPE); break;
        case 2: mxtest::click(p.m_hWnd, IDABORT); break;
        case 3: mxtest::close_box(p.m_hWnd); break;
        default: mxtest::press_key(p.m_hWnd, VK_RETURN); break;
        }
        p.pumpmessages();
        EXPECT_EQ(p.stop, c.state) << c.how;
        EXPECT_TRUE(IsWindow(p.m_hWnd)) << c.how;
        // The operation still runs: the main window stays disabled.
        EXPECT_FALSE(mainwnd.IsWindowEnabled()) << c.how;
        p.DestroyWindow();
        EXPECT_TRUE(mainwnd.IsWindowEnabled()) << c.how;
    }
}

TEST_F(Progress, NestedWindowsRestoreTheOwner) {
    auto outer = std::make_unique<clpd>();
    ASSERT_TRUE(outer->create());
    {
        clpd inner;
        ASSERT_TRUE(inner.create());
        inner.DestroyWindow();
        EXPECT_FALSE(mainwnd.IsWindowEnabled());
    }
    // A forgotten DestroyWindow: the destructor gives the owner back.
    outer.reset();
    EXPECT_TRUE(mainwnd.IsWindowEnabled());
}

// Disabling the main window takes the focus from the control that held
// it, and the progress window, the active one while it shows, goes away
// without handing it back: the window itself gives it back once gone,
// unless that control went away or hid meanwhile.
TEST_F(Progress, TheFocusComesBackAfterTheWindow) {
    struct Case {
        const char* name;
        bool show;      // the progress window showed (it became the active window)
        int meanwhile;  // 0 nothing, 1 the control hid, 2 the control was destroyed
        bool back;      // the control has the focus after the window went, else nothing has
    } cases[] = {
        {"shown", true, 0, true},
        {"never shown", false, 0, true},
        {"the control hid", true, 1, false},
        {"the control was destroyed", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 200, 34), &mainwnd, 100));
        edit.SetFocus();
        mxtest::pump();
        ASSERT_EQ(::GetFocus(), edit.m_hWnd);
        {
            clpd p;
            ASSERT_TRUE(p.create());
            if (c.show) p.ShowWindow(SW_SHOW);
            p.setmsg("working", 5);
            mxtest::pump();
            if (c.meanwhile == 1) edit.ShowWindow(SW_HIDE);
            if (c.meanwhile == 2) edit.DestroyWindow();
            p.DestroyWindow();
        }
        mxtest::pump();
        EXPECT_TRUE(mainwnd.IsWindowEnabled());
        EXPECT_EQ(::GetFocus(), c.back ? edit.m_hWnd : nullptr);
        if (edit.m_hWnd) edit.DestroyWindow();
    }
}

TEST_F(Progress, MessagesPostedElsewhereArriveInsideUpdates) {
    clpd p;
    ASSERT_TRUE(p.create());
    p.ShowWindow(SW_SHOW);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    other.SetWindowText("before");
    ::PostMessageA(other.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("after"));
    p.setmsg("pumping", 5);
    char buf[32] = {};
    other.GetWindowText(buf, sizeof buf);
    EXPECT_STREQ(buf, "after");
    p.pump = 0;
    ::PostMessageA(other.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("later"));
    p.setmsg("quiet", 5);
    other.GetWindowText(buf, sizeof buf);
    EXPECT_STREQ(buf, "after");
    mxtest::pump();
    other.DestroyWindow();
    p.DestroyWindow();
}

}  // namespace
