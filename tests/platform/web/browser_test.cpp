// The embedded browser: a local page renders, the marquee steps on its
// timer (looping left, sliding up once, a wide line moved left to its
// end), remote addresses and http links
// go to the opener, other schemes are ignored, and a template's control
// by class id becomes the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/common_ids.h"
#include "common/tempdir.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"
#include "web/webbrowser.h"

namespace {

class top : public CWnd {
public:
    top() { CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 120), nullptr, 0); }
};

struct browser_fixture : ::testing::Test {
    mxtest::TempDir dir;
    top frame;
    CWebBrowser2 web;
    void SetUp() override {
        ASSERT_TRUE(web.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1002));
        mxtest::pump();
    }
    HWND page() const { return ::GetWindow(web.m_hWnd, GW_CHILD); }
    std::string show(const std::string& html) {
        std::string p = dir.write("page.html", html);
        web.Navigate(p.c_str(), nullptr, nullptr, nullptr, nullptr);
        mxtest::pump();
        return p;
    }
};

bool reddish(COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// The leftmost and topmost columns/rows holding red marquee text; -1 when none.
int first_red_column(const mxtest::image& im) {
    for (int x = 0; x < im.width; ++x)
        for (int y = 0; y < im.height; ++y)
            if (reddish(im.at(x, y))) return x;
    return -1;
}
int first_red_row(const mxtest::image& im) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (reddish(im.at(x, y))) return y;
    return -1;
}

TEST_F(browser_fixture, LocalPageRendersWithItsBackgroundAndAnswersItsLocation) {
    std::string p = show(
        "<html><body bgcolor='#00FF00'><p>Hello</p><script>document.write('GONE')</script>"
        "<img src='http://127.0.0.1:9/x.png'></body></html>");
    char cls[64] = {};
    ::GetClassNameA(web.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "Shell Embedding");
    ASSERT_NE(page(), nullptr);
    ::GetClassNameA(page(), cls, sizeof cls);
    EXPECT_STREQ(cls, "Internet Explorer_Server");
    mxtest::image im = mxtest::grab(web.m_hWnd);
    ASSERT_EQ(im.width, 200);
    EXPECT_EQ(im.at(190, 90), RGB(0, 255, 0));
    EXPECT_EQ(im.at(150, 50), RGB(0, 255, 0));
    EXPECT_EQ(std::string(web.get_LocationURL().GetString()), "file://" + p);
    EXPECT_TRUE(mxtest::opened().empty());
}

TEST_F(browser_fixture, MarqueeScrollsLeftByItsAmountPerTickAndLoops) {
    show(
        "<html><body bgcolor='#000000'><marquee style='color:#FF0000; font-size:15px; position:relative; "
        "top:-15px;' "
        "scrolldelay=10 scrollamount=10><b>WWWWWWWW</b></marquee></body></html>");
    HWND pg = page();
    // It enters from the right edge.
    EXPECT_EQ(first_red_column(mxtest::grab(web.m_hWnd)), -1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    int a = first_red_column(mxtest::grab(web.m_hWnd));
    ASSERT_GE(a, 140);
    ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    int b = first_red_column(mxtest::grab(web.m_hWnd));
    EXPECT_EQ(a - b, 10);
    // Once past the left edge it comes back from the right.
    bool near_left = false, reentered = false;
    for (int i = 0; i < 80 && !reentered; ++i) {
        ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
        int c = first_red_column(mxtest::grab(web.m_hWnd));
        if (c >= 0 && c < 20) near_left = true;
        if (near_left && c >= 180) reentered = true;
    }
    EXPECT_TRUE(reentered);
}

TEST_F(browser_fixture, MarqueeSlidingUpStopsAndStays) {
    show(
        "<html><body bgcolor='#000000'><marquee style='color:red' height=40 direction='up' behavior='slide' "
        "scrolldelay=10 scrollamount=2><b>MESSAGE</b></marquee></body></html>");
    HWND pg = page();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    int start = first_red_row(mxtest::grab(web.m_hWnd));
    ASSERT_GT(start, 20);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    mxtest::image settled = mxtest::grab(web.m_hWnd);
    int row = first_red_row(settled);
    ASSERT_GE(row, 0);
    EXPECT_LT(row, 8);
    for (int i = 0; i < 5; ++i) mxtest::fire_timer(pg, mx::kMarqueeTimer);
    EXPECT_EQ(first_red_row(mxtest::grab(web.m_hWnd)), row);
}

bool greenish(COLORREF c) { return GetGValue(c) > 160 && GetRValue(c) < 90 && GetBValue(c) < 90; }

// The rows of the image from top to the row before bottom hold a greenish
// pixel.
bool green_within(const mxtest::image& im, int top, int bottom) {
    for (int y = top; y < bottom && y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (greenish(im.at(x, y))) return true;
    return false;
}

// A line sliding up that is wider than the page stays one line: once in,
// it moves left until its end (green here) shows, and there it stays. (A
// line wrapped at the page's width would show its first part only: its
// end would lie below the marquee's height.)
TEST_F(browser_fixture, MarqueeSlidingUpWiderThanThePageMovesLeftUntilItsEndShows) {
    std::string words;
    for (int i = 0; i < 12; ++i) words += "MESSAGE ";
    show(
        "<html><body bgcolor='#000000'><marquee style='color:red' height=20 direction='up' behavior='slide' "
        "scrolldelay=10 scrollamount=2><b>" +
        words + "<font color='#00FF00'>END</font></b></marquee></body></html>");
    HWND pg = page();
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    // In, at its start: the end is beyond the right edge.
    EXPECT_GE(first_red_column(mxtest::grab(web.m_hWnd)), 0);
    EXPECT_FALSE(green_within(mxtest::grab(web.m_hWnd), 0, 20));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    const mxtest::image settled = mxtest::grab(web.m_hWnd);
    EXPECT_TRUE(green_within(settled, 0, 20)) << "the line's end never shows";
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(mxtest::fire_timer(pg, mx::kMarqueeTimer));
    EXPECT_TRUE(green_within(mxtest::grab(web.m_hWnd), 0, 20)) << "the line's end does not stay";
}

TEST_F(browser_fixture, RemoteAddressGoesToTheOpenerAndTheControlShowsALink) {
    web.Navigate("https://example.com/terms.html");
    mxtest::pump();
    ASSERT_EQ(mxtest::opened(), std::vector<std::string>{"https://example.com/terms.html"});
    EXPECT_STREQ(web.get_LocationURL().GetString(), "https://example.com/terms.html");
    // Other schemes are not followed: the location stays.
    web.Navigate("javascript:alert(1)");
    web.Navigate("mailto:a@b.c");
    EXPECT_STREQ(web.get_LocationURL().GetString(), "https://example.com/terms.html");
    EXPECT_EQ(mxtest::opened().size(), 1u);
}

TEST_F(browser_fixture, HttpLinkIsHandedToTheOpenerAndJavascriptLinkIgnored) {
    show(
        "<html><body><div style='font-size:20px'><a href='javascript:alert(1)'>JJJJJJJJJJ</a></div>"
        "<div style='font-size:20px'><a href='http://example.org/a'>LLLLLLLLLL</a></div></body></html>");
    HWND pg = page();
    ASSERT_TRUE(mxtest::click_inside(pg, 20, 14));
    mxtest::pump();
    EXPECT_TRUE(mxtest::opened().empty());
    ASSERT_TRUE(mxtest::click_inside(pg, 20, 38));
    mxtest::pump();
    EXPECT_EQ(mxtest::opened(), std::vector<std::string>{"http://example.org/a"});
}

const mx::dlg_item kItems[] = {
    {MX_WEBBROWSER_CLSID, WS_CHILD | WS_VISIBLE, 0, 1002, "", 0, 0, 100, 50, nullptr, 0, 0},
    {"Button", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 100, 52, 30, 12, nullptr, 0, 0},
};
const mx::dlg_template kDialogs[] = {
    {9065, "Viewer", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 132, 66, false, "MS Sans Serif", 8, true,
     kItems, 2},
};
const mx::resource_set kTestSet = {"webtest", nullptr, 0, kDialogs, 1, nullptr, 0};

class viewer : public CDialog {
public:
    viewer() : CDialog(9065u) {}
    CWebBrowser2 web;
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1002, web); }
};

TEST(browser_template, ClassIdItemBecomesTheBrowserHost) {
    mx::add_resource_set(&kTestSet);
    mxtest::TempDir dir;
    std::string p = dir.write("t.html", "<html><body bgcolor='#0000FF'>x</body></html>");
    viewer v;
    ASSERT_TRUE(v.Create(9065u));
    v.ShowWindow(SW_SHOW);
    HWND host = ::GetDlgItem(v.m_hWnd, 1002);
    char cls[64] = {};
    ::GetClassNameA(host, cls, sizeof cls);
    EXPECT_STREQ(cls, "Shell Embedding");
    ASSERT_EQ(v.web.m_hWnd, host);
    v.web.Navigate(p.c_str());
    mxtest::pump();
    mxtest::image im = mxtest::grab(host);
    ASSERT_GT(im.width, 100);
    EXPECT_EQ(im.at(im.width - 5, im.height - 5), RGB(0, 0, 255));
    v.DestroyWindow();
    mx::reset_resource_sets();
}

}  // namespace
