// The screen and window-core extras: system colours and the palette, the
// desktop, cursors, beeps, the update lock, mouse over disabled children,
// registered pop-up classes, font enumeration and template hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/testkit.h"

namespace {

// Checks the emulated screen against fixed values: a 1920 by 1080 desktop, 96 dpi and set system
// colours. The tests also cover cursors, update locking, mouse routing, window classes, font
// enumeration and creation hooks. CCountWnd serves the locking and mouse tests by counting paints
// and logging clicks, while two callbacks collect font names. Tests that depend on painting first
// let the loop run, then compare counts taken before and after a step.
TEST(ScreenTest, ColoursMetricsAndDesktop) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetSysColorBrush(COLOR_MENU), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_MENU));
    // The palette follows the table: an empty top-level window shows the
    // button face.
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "face", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    EXPECT_EQ(mxtest::grab(w.m_hWnd).at(20, 15), GetSysColor(COLOR_BTNFACE));

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    HWND desk = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desk));
    EXPECT_EQ(GetDesktopWindow(), desk);
    CRect r;
    ASSERT_TRUE(GetWindowRect(desk, &r));
    EXPECT_EQ(r, CRect(0, 0, 1920, 1080));
    CWnd::GetDesktopWindow()->GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 1920, 1080));
    char cls[16];
    GetClassName(desk, cls, sizeof cls);
    EXPECT_STREQ(cls, "#32769");
    // The screen DC measures and reports the screen.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "Ready", 5, &s));
    EXPECT_GT(s.cx, 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0) << "a released DC is gone";
}

TEST(ScreenTest, CursorsAndBeeps) {
    HCURSOR we = LoadCursor(nullptr, IDC_SIZEWE);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(we, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(we, arrow);
    // Loading the same system cursor again must give the same handle, so callers may compare
    // handles.
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEWE), we);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(30001)), nullptr);
    // Resource cursors come from the resource layer's registrations.
    HINSTANCE self = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(1));
    // The id is unknown until register_cursor binds it to a shape. Afterwards the shapes are
    // compared rather than the handles, which need not be equal.
    EXPECT_EQ(LoadCursor(self, MAKEINTRESOURCE(30317)), nullptr);
    mx::register_cursor(30317, mx::cursor_shape(LoadCursor(nullptr, IDC_HAND)));
    HCURSOR hand = LoadCursor(self, MAKEINTRESOURCE(30317));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(mx::cursor_shape(hand), mx::cursor_shape(LoadCursor(nullptr, IDC_HAND)));

    // Sets a known starting point, because SetCursor answers the cursor it replaces.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(we), arrow);
    EXPECT_EQ(GetCursor(), we);
    EXPECT_EQ(SetCursor(arrow), we);

    // ShowCursor answers a counter that starts at 0; FALSE lowers it and TRUE raises it. The calls
    // are balanced, so the counter is back at 0 for later tests.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);

    MessageBeep(MB_ICONINFORMATION);
    MessageBeep(MB_OK);
    // Compares the whole record, so a beep from anywhere else would fail here as well.
    EXPECT_EQ(mxtest::beeps(), (std::vector<UINT>{MB_ICONINFORMATION, MB_OK}));
}

class CCountWnd : public CWnd {
public:
    int paints = 0;
    std::vector<std::string> clicks;
    std::string name;

protected:
    afx_msg void OnPaint() {
        // Constructing the paint DC validates the window; without it the window would stay invalid
        // and be painted over and over.
        CPaintDC dc(this);
        ++paints;
    }
    afx_msg void OnLButtonDown(UINT, CPoint pt) {
        // The point is relative to this window's client area, so the log shows which window's
        // coordinates were used.
        clicks.push_back(name + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(ScreenTest, LockWindowUpdateStopsPaintsUntilUnlocked) {
    // kid lies inside top, while owned is a separate popup that top merely owns. The lock has to
    // cover the first and spare the second.
    CCountWnd top, kid, owned;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(kid.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 50, 50), &top, 7));
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP | WS_VISIBLE, CRect(200, 0, 260, 60), &top, 0));
    // The first paints must be over before counts are taken, or a late one would look like a paint
    // through the lock.
    ASSERT_TRUE(mxtest::run_until([&] { return top.paints && kid.paints && owned.paints; }));

    ASSERT_TRUE(top.LockWindowUpdate());
    EXPECT_FALSE(LockWindowUpdate(owned.m_hWnd)) << "one lock at a time";
    int tp = top.paints, kp = kid.paints, op = owned.paints;
    top.Invalidate();
    kid.Invalidate();
    owned.Invalidate();
    // Waiting for the owned window also turns the loop, which gives top and kid their chance to
    // paint wrongly. The pump afterwards drains what is left.
    EXPECT_TRUE(mxtest::run_until([&] { return owned.paints > op; })) << "owned windows still paint";
    mxtest::pump();
    EXPECT_EQ(top.paints, tp);
    EXPECT_EQ(kid.paints, kp);

    top.UnlockWindowUpdate();
    EXPECT_EQ(mx::locked_window(), nullptr);
    EXPECT_TRUE(mxtest::run_until([&] { return top.paints > tp && kid.paints > kp; }))
        << "unlocking repaints";
    // Succeeds only because the earlier lock was released; a null window releases this one.
    EXPECT_TRUE(LockWindowUpdate(owned.m_hWnd));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

TEST(ScreenTest, MouseOverDisabledChildGoesToEnabledAncestor) {
    CCountWnd top, mid, leaf;
    top.name = "top";
    mid.name = "mid";
    leaf.name = "leaf";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(mid.Create(nullptr, "", WS_VISIBLE, CRect(20, 20, 120, 120), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 50, 50), &mid, 2));
    // One point seen from three windows: leaf sits at 10,10 in mid and mid at 20,20 in top. A
    // click at 5,6 in leaf is therefore 15,16 in mid and 35,36 in top.
    struct row {
        bool mid_enabled, leaf_enabled;
        std::string expect;
    };
    const row rows[] = {
        {true, true, "leaf 5,6"},
        {true, false, "mid 15,16"},
        {false, false, "top 35,36"},
    };
    for (const row& r : rows) {
        mid.EnableWindow(r.mid_enabled);
        leaf.EnableWindow(r.leaf_enabled);
        top.clicks.clear();
        mid.clicks.clear();
        leaf.clicks.clear();
        ASSERT_TRUE(mxtest::click_at(leaf.m_hWnd, 5, 6));
        // The three logs are joined so that a click delivered twice, or to a second window, fails
        // the comparison.
        std::vector<std::string> all = top.clicks;
        all.insert(all.end(), mid.clicks.begin(), mid.clicks.end());
        all.insert(all.end(), leaf.clicks.begin(), leaf.clicks.end());
        EXPECT_EQ(all, std::vector<std::string>{r.expect});
    }
}

TEST(ScreenTest, RegisteredClassMakesCentredPopup) {
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), face);
    ASSERT_NE(cls, nullptr);
    // Equal arguments give back the same class name, while a different style gives another.
    EXPECT_STREQ(AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), face), cls);
    EXPECT_STRNE(AfxRegisterWndClass(0), cls);
    CWnd pop;
    ASSERT_TRUE(pop.CreateEx(0, cls, "busy", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CRect r;
    pop.GetWindowRect(&r);
    // The rectangle asks for 0,0, yet only its size is kept: the popup lands at 860,490, the
    // centre of the screen.
    EXPECT_EQ(r.left, (1920 - 200) / 2);
    EXPECT_EQ(r.top, (1080 - 100) / 2);
    char name[64];
    GetClassName(pop.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, cls);
}

// The LPARAM carries a pointer to the caller's vector, which must outlive the enumeration.
// Returning 1 asks for the next family.
int collect(const LOGFONTA* f, const TEXTMETRICA*, DWORD, LPARAM data) {
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(f->lfFaceName);
    return 1;
}
// Returning 0 ends the enumeration after one family, and the enumerator passes that 0 on as its
// own result.
int first_only(const LOGFONTA* f, const TEXTMETRICA*, DWORD, LPARAM data) {
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(f->lfFaceName);
    return 0;
}

TEST(ScreenTest, FontFamiliesOfferSubstitutedNames) {
    std::vector<std::string> all;
    LOGFONTA any{};
    any.lfCharSet = DEFAULT_CHARSET;
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &any, &collect, reinterpret_cast<LPARAM>(&all), 0), 1);
    for (const char* n : {"Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Liberation Sans"})
        EXPECT_NE(std::find(all.begin(), all.end(), n), all.end()) << n;
    // A family must be listed once, even if several fonts or substitutions lead to it.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Arial"), 1);

    std::vector<std::string> one;
    LOGFONTA arial{};
    // The name is matched without regard to case, and the callback receives the proper spelling
    // "Arial".
    std::snprintf(arial.lfFaceName, sizeof arial.lfFaceName, "%s", "arial");
    EnumFontFamiliesExA(nullptr, &arial, &collect, reinterpret_cast<LPARAM>(&one), 0);
    EXPECT_EQ(one, std::vector<std::string>{"Arial"});

    std::vector<std::string> stopped;
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &any, &first_only, reinterpret_cast<LPARAM>(&stopped), 0), 0);
    EXPECT_EQ(stopped.size(), 1u);
}

TEST(ScreenTest, TemplateHooksAndDialogMessages) {
    CWnd a;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    std::vector<HWND> seen;
    // The hook is tied to template 5024, so the report for 435 must leave the list empty. The same
    // window is used for both, which leaves the id as the only difference.
    mxtest::when_created(5024, [&](HWND w) { seen.push_back(w); });
    mx::template_created(435, a.m_hWnd);
    EXPECT_TRUE(seen.empty());
    mx::template_created(5024, a.m_hWnd);
    EXPECT_EQ(seen, std::vector<HWND>{a.m_hWnd});
    MSG m{a.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(a.IsDialogMessage(&m)) << "ordinary dispatch handles dialog keys";
}

}  // namespace
