// Map order, reflection, _EX entries and Default().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testkit.h"

namespace {

std::vector<std::string> g_log;

const UINT kCtl = 1001;
const UINT NM_TESTCODE = static_cast<UINT>(-900);

class CBaseWnd : public CWnd {
protected:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        g_log.push_back("base size");
        CWnd::OnSize(type, cx, cy);
    }
    afx_msg LRESULT OnApp(WPARAM, LPARAM) {
        g_log.push_back("base app");
        return 1;
    }
    afx_msg LRESULT OnApp1(WPARAM, LPARAM) {
        g_log.push_back("base app1");
        return 11;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_APP, &CBaseWnd::OnApp)
    ON_MESSAGE(WM_APP + 1, &CBaseWnd::OnApp1)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    bool call_default = true;
    int clicks = 0;

protected:
    afx_msg LRESULT OnApp(WPARAM, LPARAM) {
        g_log.push_back("derived app");
        return 2;
    }
    afx_msg void OnClicked() { g_log.push_back("parent clicked"); }
    afx_msg void OnNotifyTest(NMHDR*, LRESULT* r) {
        g_log.push_back("parent notify");
        *r = 5;
    }
    afx_msg void OnCommand7() { g_log.push_back("command 7"); }
    afx_msg void OnLButtonDown(UINT, CPoint pt) {
        g_log.push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y));
        if (call_default) {
            Default();
            Default();  // a second call does nothing
        }
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_MESSAGE(WM_APP, &CDerivedWnd::OnApp)
    ON_BN_CLICKED(kCtl, &CDerivedWnd::OnClicked)
    ON_NOTIFY(NM_TESTCODE, kCtl, &CDerivedWnd::OnNotifyTest)
    ON_COMMAND(7, &CDerivedWnd::OnCommand7)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A control that handles its own notifications by reflection.
class CReflectCtl : public CWnd {
public:
    BOOL pass_on = FALSE;

protected:
    afx_msg void OnReflectClick() { g_log.push_back("control clicked"); }
    afx_msg BOOL OnReflectNotify(NMHDR*, LRESULT*) {
        g_log.push_back("control notify");
        return pass_on ? FALSE : TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectCtl, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectCtl::OnReflectClick)
    ON_NOTIFY_REFLECT_EX(NM_TESTCODE, &CReflectCtl::OnReflectNotify)
END_MESSAGE_MAP()

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    }
    CDerivedWnd top;
};

TEST_F(DispatchTest, DerivedEntryHidesTheBaseOne) {
    EXPECT_EQ(top.SendMessage(WM_APP), 2);
    EXPECT_EQ(top.SendMessage(WM_APP + 1), 11);  // not overridden: the base's entry
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived app", "base app1"}));
    // Unmapped messages get the default procedure: WM_SETTEXT sets the text.
    top.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
    CString t;
    top.GetWindowText(t);
    EXPECT_STREQ(t, "new");
}

TEST_F(DispatchTest, ReflectionReachesTheControlFirst) {
    CReflectCtl ctl;
    ASSERT_TRUE(ctl.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &top, kCtl));
    // A plain reflect entry consumes the command.
    top.SendMessage(WM_COMMAND, MAKEWPARAM(kCtl, BN_CLICKED), reinterpret_cast<LPARAM>(ctl.m_hWnd));
    EXPECT_EQ(g_log, (std::vector<std::string>{"control clicked"}));

    // An _EX entry answering TRUE consumes; FALSE passes on to the parent.
    NMHDR nm{ctl.m_hWnd, kCtl, NM_TESTCODE};
    g_log.clear();
    top.SendMessage(WM_NOTIFY, kCtl, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(g_log, (std::vector<std::string>{"control notify"}));
    g_log.clear();
    ctl.pass_on = TRUE;
    EXPECT_EQ(top.SendMessage(WM_NOTIFY, kCtl, reinterpret_cast<LPARAM>(&nm)), 5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"control notify", "parent notify"}));

    // A control without reflection entries: the parent's map only.
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &top, kCtl + 1));
    g_log.clear();
    top.SendMessage(WM_COMMAND, MAKEWPARAM(kCtl + 1, BN_CLICKED), reinterpret_cast<LPARAM>(plain.m_hWnd));
    EXPECT_TRUE(g_log.empty());
    top.SendMessage(WM_COMMAND, 7, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"command 7"}));
}

TEST_F(DispatchTest, BaseHandlerRunsDefaultSynchronously) {
    top.ShowWindow(SW_SHOW);
    top.MoveWindow(0, 0, 300, 120);
    mxtest::pump();
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back(), "base size");
    CRect rc;
    top.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 300);
}

// A child whose own behaviour (the widget's) reports clicks to its parent.
class CClicker : public CWnd {
public:
    bool call_default = true;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) {
        if (call_default) Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClicker, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(DispatchTest, DefaultRunsTheWidgetsBehaviourOnceAndSkippingSwallows) {
    top.ShowWindow(SW_SHOW);
    CClicker child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 60, 40), &top, 5));
    mxtest::pump();
    g_log.clear();
    // The Qt side of a plain widget ignores the press, so it travels to the
    // parent widget as an unhandled event: seen there only when the child's
    // Default() ran it.
    ASSERT_TRUE(mxtest::mouse_press(child.m_hWnd, 3, 4));
    ASSERT_TRUE(mxtest::mouse_release(child.m_hWnd, 3, 4));
    EXPECT_EQ(g_log, (std::vector<std::string>{"down 13,14"}));
    g_log.clear();
    child.call_default = false;
    ASSERT_TRUE(mxtest::mouse_press(child.m_hWnd, 3, 4));
    ASSERT_TRUE(mxtest::mouse_release(child.m_hWnd, 3, 4));
    EXPECT_TRUE(g_log.empty());
}

}  // namespace
