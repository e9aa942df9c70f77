// The tab bar: only the user's changes are reported, TCN_SELCHANGING may
// refuse them, items keep pointer-wide values, the page area, and a strip
// wider than its window scrolled by its arrows and to the current item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host.h"
#include "mfc/wnd/tabctrl.h"
#include "support/testkit.h"

namespace {

using ctltest::host;

TEST(TabCtrl, ProgramChangesAreSilentUserChangesAskFirst) {
    host parent;
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 12));
    static int page;
    auto wide = reinterpret_cast<LPARAM>(&page);
    tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, "One", -1, wide);
    tab.InsertItem(1, "Two");
    tab.InsertItem(2, "Three");
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_TRUE(parent.notes.empty());
    TCITEMA it{};
    it.mask = TCIF_PARAM;
    ASSERT_TRUE(tab.GetItem(0, &it));
    EXPECT_EQ(it.lParam, wide);

    parent.only = {TCN_SELCHANGING, TCN_SELCHANGE};
    RECT r{};
    ASSERT_TRUE(tab.GetItemRect(1, &r));
    mxtest::click_at(tab.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(parent.codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(tab.GetCurSel(), 1);
    parent.notes.clear();
    parent.answers[TCN_SELCHANGING] = TRUE;
    ASSERT_TRUE(tab.GetItemRect(0, &r));
    mxtest::click_at(tab.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(parent.codes(), (std::vector<UINT>{TCN_SELCHANGING}));
    EXPECT_EQ(tab.GetCurSel(), 1);

    // The page area lies below the tabs.
    RECT page_area{0, 0, 300, 200};
    tab.AdjustRect(FALSE, &page_area);
    EXPECT_GE(page_area.top, r.bottom);
    EXPECT_TRUE(tab.DeleteItem(1));
    EXPECT_EQ(tab.GetCurSel(), -1);
    EXPECT_EQ(tab.GetItemCount(), 2);
}

TEST(TabCtrl, PlacementAndHitTestOnTheIcon) {
    struct row {
        DWORD style;
        bool vertical;
        bool far;
    } rows[] = {{0, false, false},
                {TCS_BOTTOM, false, true},
                {TCS_VERTICAL, true, false},
                {TCS_VERTICAL | TCS_RIGHT, true, true}};
    for (const row& c : rows) {
        host parent;
        CTabCtrl tab;
        tab.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 300, 200), &parent, 12);
        CImageList icons;
        icons.Create(16, 16, ILC_COLOR32, 1, 0);
        icons.SetImageCount(1);
        tab.SetImageList(&icons);
        tab.InsertItem(0, "Tab", 0);
        RECT r{};
        ASSERT_TRUE(tab.GetItemRect(0, &r));
        if (c.vertical)
            EXPECT_EQ(c.far ? r.right : r.left, c.far ? 300 : 0);
        else
            EXPECT_EQ(c.far ? r.bottom : r.top, c.far ? 200 : 0);
        TCHITTESTINFO hi{{r.left + 2, r.top + 2}, 0};
        EXPECT_EQ(tab.HitTest(&hi), 0);
        // The icon sits 6 pixels in from the tab's leading edge.
        TCHITTESTINFO on{{c.vertical ? (r.left + r.right) / 2 : r.left + 10,
                          c.vertical ? r.top + 10 : (r.top + r.bottom) / 2},
                         0};
        EXPECT_EQ(tab.HitTest(&on), 0);
        EXPECT_EQ(on.flags, static_cast<UINT>(TCHT_ONITEMICON));
        TCHITTESTINFO off{
            {c.vertical ? (r.left + r.right) / 2 : 299, c.vertical ? 199 : (r.top + r.bottom) / 2}, 0};
        EXPECT_EQ(tab.HitTest(&off), -1);
        EXPECT_EQ(off.flags, static_cast<UINT>(TCHT_NOWHERE));
        EXPECT_TRUE(tab.HighlightItem(0));
        tab.SetImageList(nullptr);
    }
}

// Twenty-four tabs in a strip far narrower than they are: every one is
// reached by the arrows at the strip's right end, a click there and the
// keys select it, and the current item is always scrolled into view.
TEST(TabCtrl, TooManyTabsScrollWithArrows) {
    host parent;
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 300, 120), &parent, 12));
    constexpr int kTabs = 24;
    for (int i = 0; i < kTabs; ++i) tab.InsertItem(i, ("Sheet " + std::to_string(i + 1)).c_str());
    RECT strip{};
    ASSERT_TRUE(tab.GetItemRect(0, &strip));
    const int s = strip.bottom - strip.top;
    const int y = (strip.top + strip.bottom) / 2;
    // The arrows take the strip's last two squares; what lies under them is
    // no tab.
    const POINT back{300 - 2 * s + s / 2, y}, forward{300 - s / 2, y};
    auto at = [&](POINT p) {
        TCHITTESTINFO hi{p, 0};
        return tab.HitTest(&hi);
    };
    EXPECT_EQ(at(back), -1);
    EXPECT_EQ(at(forward), -1);
    // The last tab is out of sight at first, its place beyond the arrows.
    RECT last{};
    ASSERT_TRUE(tab.GetItemRect(kTabs - 1, &last));
    EXPECT_GT(last.left, 300);

    // The forward arrow, pressed until the last tab shows whole.
    int presses = 0;
    for (; presses < kTabs && last.right > 300 - 2 * s; ++presses) {
        ASSERT_TRUE(mxtest::click_at(tab.m_hWnd, forward.x, forward.y));
        ASSERT_TRUE(tab.GetItemRect(kTabs - 1, &last));
    }
    EXPECT_LE(last.right, 300 - 2 * s);
    EXPECT_GE(last.left, 0);
    EXPECT_GT(presses, 0);
    // Further presses scroll no further; the program's page did not change.
    ASSERT_TRUE(mxtest::click_at(tab.m_hWnd, forward.x, forward.y));
    RECT again{};
    ASSERT_TRUE(tab.GetItemRect(kTabs - 1, &again));
    EXPECT_EQ(again.left, last.left);
    EXPECT_EQ(tab.GetCurSel(), 0);

    // The arrows tell the parent nothing; the user clicks the last tab: it
    // becomes current.
    EXPECT_TRUE(parent.notes.empty());
    parent.only = {TCN_SELCHANGE};
    mxtest::click_at(tab.m_hWnd, (last.left + last.right) / 2, y);
    EXPECT_EQ(tab.GetCurSel(), kTabs - 1);
    EXPECT_EQ(parent.codes(), (std::vector<UINT>{TCN_SELCHANGE}));

    // Back to the first by the program: it is scrolled into view, and the
    // back arrow then scrolls no further.
    tab.SetCurSel(0);
    RECT firstr{};
    ASSERT_TRUE(tab.GetItemRect(0, &firstr));
    EXPECT_EQ(firstr.left, 2);
    EXPECT_EQ(at(POINT{firstr.left + 4, y}), 0);
    ASSERT_TRUE(mxtest::click_at(tab.m_hWnd, back.x, back.y));
    ASSERT_TRUE(tab.GetItemRect(0, &firstr));
    EXPECT_EQ(firstr.left, 2);

    // The right arrow key walks to the last tab, each one shown as it comes.
    tab.SetFocus();
    for (int i = 1; i < kTabs; ++i) {
        ASSERT_TRUE(mxtest::press_key(tab.m_hWnd, VK_RIGHT));
        ASSERT_EQ(tab.GetCurSel(), i);
        RECT r{};
        ASSERT_TRUE(tab.GetItemRect(i, &r));
        EXPECT_GE(r.left, 0) << i;
        EXPECT_LE(r.right, 300 - 2 * s) << i;
    }

    // Wide enough for all: no arrows, the tabs from the left edge.
    tab.MoveWindow(0, 0, 3000, 120);
    ASSERT_TRUE(tab.GetItemRect(0, &firstr));
    EXPECT_EQ(firstr.left, 2);
    EXPECT_EQ(at(POINT{3000 - s / 2, y}), -1);
}

}  // namespace
