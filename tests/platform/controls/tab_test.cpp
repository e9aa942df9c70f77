// The tab bar: only the user's changes are reported, TCN_SELCHANGING may
// refuse them, items keep pointer-wide values, the page area.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
