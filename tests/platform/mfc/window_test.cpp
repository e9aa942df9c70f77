// The window table, destruction order, temporary objects and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/testkit.h"

namespace {

// Creates CWnd objects, drives them through lookup, text changes, styles and closing, and compares
// what the C++ objects report with what the handle functions report. CLogWnd's handlers append to
// this log, which stands outside the objects because one of them deletes itself before the log is
// read. The log is cleared before a sequence is recorded, so that earlier entries can't mix in.
// Handles are copied to locals before a window dies, since the object's own m_hWnd is null
// afterwards.
std::vector<std::string> g_winlog;

class CLogWnd : public CWnd {
public:
    std::string name;
    bool delete_self = false;
    bool refuse_create = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        g_winlog.push_back(name + " create");
        // -1 from WM_CREATE refuses the window: CreateEx then returns false and leaves m_hWnd
        // null.
        if (refuse_create) return -1;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy() {
        g_winlog.push_back(name + " destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy() {
        g_winlog.push_back(name + " ncdestroy");
        CWnd::OnNcDestroy();
    }
    void PostNcDestroy() override {
        g_winlog.push_back(name + " post");
        // Must stay the last statement, as no member may be touched after it. Set delete_self only
        // on objects made with new; a window on the stack keeps it false.
        if (delete_self) delete this;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST(WindowTest, DestroyOrderAndDeadHandles) {
    g_winlog.clear();
    CLogWnd top;
    top.name = "top";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    auto* kid = new CLogWnd;
    kid->name = "kid";
    kid->delete_self = true;
    ASSERT_TRUE(kid->Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 5));
    HWND kh = kid->m_hWnd, th = top.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(kh), kid);
    EXPECT_TRUE(top.DestroyWindow());
    // The parent hears of its destruction while its child still exists; the child then goes
    // completely, its object included, before the parent's ncdestroy. From here on kid dangles.
    EXPECT_EQ(g_winlog, (std::vector<std::string>{"top create", "kid create", "top destroy", "kid destroy",
                                                  "kid ncdestroy", "kid post", "top ncdestroy", "top post"}));
    EXPECT_EQ(top.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(th));
    EXPECT_FALSE(::IsWindow(kh));
    EXPECT_FALSE(::DestroyWindow(th));
    EXPECT_EQ(CWnd::FromHandle(th), nullptr);

    // A new window never answers to the old handle.
    CWnd again;
    ASSERT_TRUE(again.CreateEx(0, nullptr, "a", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_NE(again.m_hWnd, th);
    EXPECT_FALSE(::IsWindow(th));
    // Handles survive a trip through a 32-bit long.
    auto asl = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(again.m_hWnd));
    // The way back sign-extends, so this holds only for handle values that fit a signed 32-bit
    // integer: on a 64-bit build 0x80000000 would return as 0xFFFFFFFF80000000.
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(asl)), again.m_hWnd);

    g_winlog.clear();
    CLogWnd refused;
    refused.name = "r";
    refused.refuse_create = true;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "r", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(refused.m_hWnd, nullptr);
}

class CSpecial : public CWnd {
public:
    static CWnd* make() { return new CSpecial; }
    int special() const { return 42; }
};

TEST(WindowTest, TemporaryObjectsFollowTheWindowClass) {
    mx::register_window_class("MxSpecial", &CSpecial::make);
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd a, b, c;
    // The object a is a plain CWnd; the registered class name, not the C++ type, decides what a
    // later lookup builds.
    ASSERT_TRUE(a.Create("MxSpecial", "", 0, CRect(0, 0, 5, 5), &top, 10));
    ASSERT_TRUE(b.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &top, 11));
    ASSERT_TRUE(c.Create(nullptr, "", 0, CRect(0, 0, 5, 5), &top, 12));
    // The window lives on without a permanent object, so GetDlgItem has to supply a temporary, and
    // the test must destroy the window by its handle.
    HWND ha = a.Detach();
    CWnd* t = top.GetDlgItem(10);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<CSpecial*>(t)->special(), 42);
    EXPECT_EQ(top.GetDlgItem(10), t);  // the same temporary while the window lives
    EXPECT_EQ(CWnd::FromHandlePermanent(ha), nullptr);
    char cls[32];
    // The count leaves out the terminator: "MxSpecial" is 9 characters.
    EXPECT_EQ(GetClassNameA(ha, cls, sizeof cls), 9);
    EXPECT_STREQ(cls, "MxSpecial");

    // Children are walked in creation order.
    EXPECT_EQ(::GetWindow(top.m_hWnd, GW_CHILD), ha);
    EXPECT_EQ(::GetWindow(ha, GW_HWNDNEXT), b.m_hWnd);
    EXPECT_EQ(::GetWindow(b.m_hWnd, GW_HWNDNEXT), c.m_hWnd);
    EXPECT_EQ(::GetWindow(c.m_hWnd, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(b.GetParent(), &top);
    EXPECT_TRUE(top.IsChild(&c));

    // Attach replaces the temporary.
    CWnd perm;
    EXPECT_TRUE(perm.Attach(ha));
    EXPECT_EQ(top.GetDlgItem(10), &perm);
    perm.Detach();
    ::DestroyWindow(ha);
    // The registration isn't tied to this test's objects, so it is taken back here for the tests
    // that follow.
    mx::register_window_class("MxSpecial", nullptr);
}

TEST(WindowTest, BytesSurviveARoundTripThroughAWidget) {
    CWnd w;
    // A lone 0x96 is not valid UTF-8, while the later C3 A9 pair is; both must come back byte for
    // byte.
    const char* bytes = "Annual Finance \x96 Ind AS";
    ASSERT_TRUE(w.CreateEx(0, nullptr, bytes, WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    CString got;
    w.GetWindowText(got);
    EXPECT_STREQ(got, bytes);
    char buf[8];
    // Eight bytes hold 7 characters and the terminator, so the text is cut just after the space.
    EXPECT_EQ(GetWindowTextA(w.m_hWnd, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Annual ");
    EXPECT_EQ(GetWindowTextLengthA(w.m_hWnd), static_cast<int>(std::strlen(bytes)));
    EXPECT_TRUE(SetWindowTextA(w.m_hWnd, "caf\xC3\xA9"));
    w.GetWindowText(got);
    EXPECT_STREQ(got, "caf\xC3\xA9");
}

TEST(WindowTest, PropertiesStylesAndVisibility) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    int x = 0;
    EXPECT_TRUE(w.SetProp("k", &x));
    EXPECT_EQ(w.GetProp("k"), &x);
    EXPECT_EQ(w.RemoveProp("k"), &x);
    EXPECT_EQ(w.GetProp("k"), nullptr);
    EXPECT_FALSE(w.IsWindowVisible());
    w.ShowWindow(SW_SHOW);
    EXPECT_TRUE(w.GetStyle() & WS_VISIBLE);
    w.EnableWindow(FALSE);
    EXPECT_FALSE(w.IsWindowEnabled());
    EXPECT_TRUE(w.GetStyle() & WS_DISABLED);
    // True because the style really changes: WS_OVERLAPPEDWINDOW doesn't include WS_VSCROLL.
    EXPECT_TRUE(w.ModifyStyle(0, WS_VSCROLL));
    EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);
}

TEST(WindowTest, CloseBoxSendsCloseWhoseDefaultDestroys) {
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    HWND h = w.m_hWnd;
    // A disabled top-level window gets no WM_CLOSE from its close box.
    w.EnableWindow(FALSE);
    // The helper returns true even though the window stays, so only IsWindow tells whether it
    // closed.
    EXPECT_TRUE(mxtest::close_box(h));
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_TRUE(w.IsWindowVisible());
    w.EnableWindow(TRUE);
    EXPECT_TRUE(mxtest::close_box(h));
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(WindowTest, GrabProbesPixels) {
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    mxtest::image img = mxtest::grab(w.m_hWnd);
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 30);
    // The two pixels are compared with each other, not with a fixed colour, so the background
    // colour doesn't matter.
    EXPECT_EQ(img.at(5, 5), img.at(30, 20));  // a plain window is one colour
}

}  // namespace
