// The list view's check boxes (LVS_EX_CHECKBOXES): a box per row from state
// image 1 (clear) and 2 (checked), toggled by a click on the box or by
// Space on the focused row, set by the program with SetCheck; every change
// tells the parent LVN_ITEMCHANGING and LVN_ITEMCHANGED with the old and
// new states, and a click also NM_CLICK. A list without the style keeps
// its rows as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/listctrl.h"
#include "support/testkit.h"

namespace {

constexpr int kCheckList = 1009;

// The parent keeps the list's notices as "code item old>new" (state images).
class Parent : public CWnd {
public:
    std::vector<std::string> log;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr && hdr->idFrom == kCheckList) {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lp);
            auto img = [](UINT s) { return std::to_string((s & LVIS_STATEIMAGEMASK) >> 12); };
            if (hdr->code == LVN_ITEMCHANGING && (lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK)
                log.push_back("changing " + std::to_string(lv->iItem) + " " + img(lv->uOldState) + ">" +
                              img(lv->uNewState));
            else if (hdr->code == LVN_ITEMCHANGED && (lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK)
                log.push_back("changed " + std::to_string(lv->iItem) + " " + img(lv->uOldState) + ">" +
                              img(lv->uNewState));
            else if (hdr->code == static_cast<UINT>(NM_CLICK))
                log.push_back("click " + std::to_string(reinterpret_cast<const NMITEMACTIVATE*>(lp)->iItem));
        }
        return CWnd::OnNotify(wp, lp, result);
    }
};

class ListCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "types", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &top, kCheckList));
        list.InsertColumn(0, "Select Information Types:", LVCFMT_LEFT, 200);
        list.InsertItem(0, "Addresses");
        top.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override { top.DestroyWindow(); }
    void rows() {
        list.InsertItem(1, "Annual Financial Statements");
        list.InsertItem(2, "Directors");
    }
    Parent top;
    CListCtrl list;
};

TEST_F(ListCheck, ClickSpaceAndProgramToggleWithNotices) {
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    rows();  // rows before and after the style both get a clear box
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetItemState(i, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << i;
        EXPECT_FALSE(list.GetCheck(i)) << i;
    }
    top.log.clear();

    // A click on the box.
    ASSERT_TRUE(mxtest::click_checkbox(list.m_hWnd, 1));
    mxtest::pump();
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(top.log, (std::vector<std::string>{"changing 1 1>2", "changed 1 1>2", "click 1"}));

    // A click on the text selects without toggling.
    top.log.clear();
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
    ASSERT_TRUE(mxtest::click_at(list.m_hWnd, 80, (r.top + r.bottom) / 2));
    mxtest::pump();
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(top.log, (std::vector<std::string>{"click 1"}));

    // Space on the focused row (1) clears it; again checks it.
    top.log.clear();
    ASSERT_TRUE(mxtest::press_key(list.m_hWnd, VK_SPACE));
    mxtest::pump();
    EXPECT_FALSE(list.GetCheck(1));
    ASSERT_TRUE(mxtest::press_key(list.m_hWnd, VK_SPACE));
    mxtest::pump();
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(top.log, (std::vector<std::string>{"changing 1 2>1", "changed 1 2>1", "changing 1 1>2",
                                                 "changed 1 1>2"}));

    // The program's changes send the same notices; an unchanged state none.
    top.log.clear();
    EXPECT_TRUE(list.SetCheck(2, TRUE));
    EXPECT_TRUE(list.SetCheck(2, TRUE));
    EXPECT_TRUE(list.SetCheck(1, FALSE));
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_EQ(top.log, (std::vector<std::string>{"changing 2 1>2", "changed 2 1>2", "changing 1 2>1",
                                                 "changed 1 2>1"}));

    // The box is drawn: the checked row's box holds dark pixels inside,
    // the clear one's inside stays white.
    mxtest::pump();
    const mxtest::image img = mxtest::grab(list.m_hWnd);
    RECT r0{}, r2{};
    ASSERT_TRUE(list.GetItemRect(0, &r0, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(2, &r2, LVIR_BOUNDS));
    auto dark = [&](const RECT& row) {
        int n = 0;
        const int cy = (row.top + row.bottom) / 2;
        for (int x = 5; x < 11; ++x)
            for (int y = cy - 2; y < cy + 3; ++y)
                if (GetRValue(img.at(x, y)) < 100) ++n;
        return n;
    };
    EXPECT_GT(dark(r2), 4);
    EXPECT_EQ(dark(r0), 0);
}

TEST_F(ListCheck, ListWithoutTheStyleIsUnchanged) {
    rows();
    top.log.clear();
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
    ASSERT_FALSE(mxtest::click_checkbox(list.m_hWnd, 0));
    RECT r{};
    ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_BOUNDS));
    ASSERT_TRUE(mxtest::click_at(list.m_hWnd, 8, (r.top + r.bottom) / 2));
    ASSERT_TRUE(mxtest::press_key(list.m_hWnd, VK_SPACE));
    mxtest::pump();
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
    EXPECT_EQ(top.log, (std::vector<std::string>{"click 0"}));
}

}  // namespace
