// The client's ribbon bar on a main frame loaded from ribbon 307: nothing
// switches during start-up, a tab the user picks sets nocatswitch only
// while the ribbon is shown in full and only while the frame follows the
// pick, a switch the program makes never sets it, double clicks never
// minimise, the bar shows no menu of its own, and the category steps.
#include <gtest/gtest.h>

#include <vector>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "mfc/frame/framewnd.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// The frame notes the mark at each switch it hears of and follows it as
// the program's frame does: the tab's window comes forward and its view
// asks for its own tab (the same one) unless the mark is set, then clears
// the mark.
class RibbonFrame : public CMDIFrameWndEx {
public:
    cmfcribbonbar ribbon;
    std::vector<int> marks;  // glob.nocatswitch at each switch
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON) ? 0 : -1;
    }
    LRESULT OnCategory(WPARAM, LPARAM) {
        marks.push_back(glob.nocatswitch);
        if (!glob.nocatswitch) ribbon.SetActiveCategory(ribbon.GetActiveCategory());
        glob.nocatswitch = 0;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RibbonFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, &RibbonFrame::OnCategory)
END_MESSAGE_MAP()

struct ClientBar : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        glob.uiready = 0;
        glob.nocatswitch = 0;
        glob.catquery = 1;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        frame->MoveWindow(0, 0, 1200, 600);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        mxtest::pump();
    }
    void TearDown() override {
        frame->DestroyWindow();
        glob.uiready = 0;
        glob.nocatswitch = 0;
    }
    cmfcribbonbar& bar() { return frame->ribbon; }
    int active() { return bar().GetCategoryIndex(bar().GetActiveCategory()); }
    void clicktab(int i) {
        const CRect r = bar().GetTabRect(i);
        ASSERT_FALSE(r.IsRectEmpty());
        mxtest::click_at(bar().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        mxtest::pump();
    }
    void wheel(short delta) {
        const CRect r = bar().GetTabRect(1);
        bar().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                          MAKELPARAM(r.left + 5, r.top + 5));
        mxtest::pump();
    }
    RibbonFrame* frame = new RibbonFrame;
};

TEST_F(ClientBar, NothingSwitchesDuringStartUp) {
    ASSERT_EQ(active(), 1);
    clicktab(3);
    EXPECT_EQ(active(), 1);
    wheel(-120);
    EXPECT_EQ(active(), 1);
    EXPECT_FALSE(bar().SetActiveCategory(bar().GetCategory(2)));
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(glob.nocatswitch, 0);
}

TEST_F(ClientBar, AfterStartUpTabsSwitchAndAreRemembered) {
    glob.uiready = 1;
    clicktab(3);
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(frame->marks, std::vector<int>{1}) << "shown in full: the mark while the frame follows";
    EXPECT_EQ(glob.nocatswitch, 0) << "and none after";
    frame->marks.clear();
    wheel(-120);
    EXPECT_EQ(active(), 4) << "the wheel reaches the base";
    EXPECT_EQ(frame->marks, std::vector<int>{1});
    // Minimised: the category shows without the mark.
    frame->marks.clear();
    bar().ToggleMimimizeState();
    ASSERT_TRUE(bar().IsMinimized());
    clicktab(2);
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(frame->marks, std::vector<int>{0});
    EXPECT_EQ(glob.nocatswitch, 0);
}

// A switch the program makes (the start-up's, the output queue's Continue,
// a command bringing its window forward) is no pick of the user's: it
// never sets the mark, so the next view to get the focus shows its own
// tab. Before, the mark stayed set after such a switch and the query view
// kept the output tab while the query window was in front.
TEST_F(ClientBar, TheProgramsSwitchLeavesNoMark) {
    glob.uiready = 1;
    const struct {
        const char* how;
        int tab;
        bool minimised;
    } rows[] = {{"shown in full", 2, false},
                {"the same tab again", 2, false},
                {"another tab", 4, false},
                {"minimised", 3, true}};
    for (const auto& r : rows) {
        if (bar().IsMinimized() != (r.minimised ? TRUE : FALSE)) bar().ToggleMimimizeState();
        frame->marks.clear();
        const int before = active();
        EXPECT_TRUE(bar().SetActiveCategory(bar().GetCategory(r.tab))) << r.how;
        EXPECT_EQ(active(), r.tab) << r.how;
        EXPECT_EQ(frame->marks, before == r.tab ? std::vector<int>{} : std::vector<int>{0}) << r.how;
        EXPECT_EQ(glob.nocatswitch, 0) << r.how;
    }
}

TEST_F(ClientBar, DoubleClickNeitherMinimisesNorRestores) {
    glob.uiready = 1;
    const CRect r = bar().GetTabRect(1);
    for (bool minimised : {false, true}) {
        if (minimised) bar().ToggleMimimizeState();
        mxtest::double_click_at(bar().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        mxtest::pump();
        EXPECT_EQ(bar().IsMinimized() != FALSE, minimised);
    }
}

TEST_F(ClientBar, NoMenuOfItsOwn) {
    // The strict responder fails the test on any popup menu.
    EXPECT_EQ(bar().OnShowRibbonContextMenu(&bar(), 10, 10, nullptr), 0);
    bar().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar().m_hWnd), MAKELPARAM(10, 10));
    mxtest::pump();
    EXPECT_TRUE(mxtest::unexpected_requests().empty());
}

TEST_F(ClientBar, ShowCategoryAndSteps) {
    glob.uiready = 1;
    const int count = bar().GetCategoryCount();
    ASSERT_EQ(count, 6);
    bar().showcategory(-1, FALSE);
    for (int i = 1; i < count; ++i) EXPECT_TRUE(bar().GetCategory(i)->IsVisible()) << i;
    bar().showcategory(5, FALSE);
    EXPECT_FALSE(bar().GetCategory(5)->IsVisible());
    EXPECT_TRUE(bar().GetTabRect(5).IsRectEmpty()) << "laid out again";
    // Steps: n -> the next visible one, wrapping to catquery.
    bar().GetCategory(2)->set_visible(FALSE);
    const struct { int from, next; } rows[] = {{1, 3}, {3, 4}, {4, 1}, {5, 1}, {0, 1}};
    for (const auto& r : rows) EXPECT_EQ(bar().nextvisiblecategory(r.from), r.next) << r.from;
    bar().GetCategory(1)->set_visible(FALSE);
    EXPECT_EQ(bar().nextvisiblecategory(4), 3) << "catquery hidden: the one after it";
    bar().showcategory(5, TRUE);
    EXPECT_TRUE(bar().GetCategory(5)->IsVisible());
    bar().SetActiveCategory(bar().GetCategory(4));
    EXPECT_EQ(bar().nextcategoryindex(), 5);
    bar().SetActiveCategory(bar().GetCategory(5));
    EXPECT_EQ(bar().nextcategoryindex(), 1);
}

}  // namespace
