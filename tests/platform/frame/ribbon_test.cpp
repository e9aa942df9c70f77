// The ribbon built from the tests' ribbon resource, the status bar and
// the caption bar on a main frame: searches over the whole tree (also in
// collapsed panels), tab switching and its notice, CCmdUI on elements,
// combo items, key tips, and a picture of the frame probed by pixels.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "client/client_ids.h"
#include "fixtures/fixtures_ids.h"
#include "mfc/frame/captionbar.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/frame/statusbar.h"
#include "support/testkit.h"

extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

namespace {

std::vector<std::string> g_ribbonlog;

class Frame : public CMDIFrameWndEx {
public:
    CMFCRibbonBar ribbon;
    CMFCStatusBar status;
    CMFCCaptionBar caption;
    int category_notices = 0;
    bool pane_freeze_on = false;
    CString refresh_label = "Refresh";

    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        if (!ribbon.Create(this) || !ribbon.LoadFromResource(IDR_RIBBON_FIXTURE)) return -1;
        static const UINT panes[] = {ID_SEPARATOR, ID_PANE_CAPTION, ID_PANE_FREEZE, ID_PANE_PLANMODE,
                                     ID_INDICATOR_CAPS};
        if (!status.Create(this) || !status.SetIndicators(panes, 5)) return -1;
        if (!caption.Create(WS_CHILD | WS_VISIBLE, this, 221)) return -1;
        caption.SetButton("Options...", 220, CMFCCaptionBar::ALIGN_LEFT, FALSE);
        return 0;
    }
    void OnRefresh() { g_ribbonlog.push_back("refresh"); }
    void OnUpdateRefresh(CCmdUI* ui) {
        ui->SetText(refresh_label);
        // The element being updated comes with the update.
        auto* b = (CMFCRibbonBaseElement*)ui->m_pOther;
        g_ribbonlog.push_back(b && b->GetID() == 32822 ? "update:element" : "update:other");
    }
    void OnToggle() { g_ribbonlog.push_back("toggle"); }
    void OnExchange() { g_ribbonlog.push_back("exchange"); }
    void OnCheck() {}
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    void OnOptions() { g_ribbonlog.push_back("options"); }
    void OnUpdateFreeze(CCmdUI* ui) { ui->Enable(pane_freeze_on); }
    LRESULT OnCategory(WPARAM, LPARAM lp) {
        EXPECT_EQ(reinterpret_cast<CMFCRibbonBar*>(lp), &ribbon);
        ++category_notices;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(32822, &Frame::OnRefresh)
    ON_UPDATE_COMMAND_UI(32822, &Frame::OnUpdateRefresh)
    ON_COMMAND(32947, &Frame::OnToggle)
    ON_COMMAND(32830, &Frame::OnExchange)
    ON_COMMAND(40003, &Frame::OnCheck)
    ON_UPDATE_COMMAND_UI(40003, &Frame::OnUpdateCheck)
    ON_COMMAND(220, &Frame::OnOptions)
    ON_UPDATE_COMMAND_UI(ID_PANE_FREEZE, &Frame::OnUpdateFreeze)
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, &Frame::OnCategory)
END_MESSAGE_MAP()

struct Ribbon : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&res_fixtures);
        g_ribbonlog.clear();
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        frame->MoveWindow(0, 0, 800, 600);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        mxtest::pump();
    }
    void TearDown() override { frame->DestroyWindow(); }
    CMFCRibbonCategory* cat(int i) { return frame->ribbon.GetCategory(i); }
    Frame* frame = new Frame;
};

TEST_F(Ribbon, FindByIdCoversTabsMenuAndTabRow) {
    CMFCRibbonBar& rb = frame->ribbon;
    ASSERT_EQ(rb.GetCategoryCount(), 6);  // the application category, then the five tabs
    EXPECT_EQ(rb.GetMainCategory(), cat(0));
    EXPECT_STREQ(cat(1)->GetName(), "Query Builder");
    EXPECT_EQ(rb.GetActiveCategory(), cat(1));
    struct row {
        UINT id;
        const CRuntimeClass* cls;  // null: not found
        int category;              // -1: the tab row
    } rows[] = {
        {32830, RUNTIME_CLASS(CMFCRibbonComboBox), 1}, {32837, RUNTIME_CLASS(CMFCRibbonComboBox), 1},
        {32822, RUNTIME_CLASS(CMFCRibbonButton), 1},   {33230, RUNTIME_CLASS(CMFCRibbonComboBox), 2},
        {32845, RUNTIME_CLASS(CMFCRibbonButton), 2},   {32952, RUNTIME_CLASS(CMFCRibbonComboBox), 3},
        {13, RUNTIME_CLASS(CMFCRibbonButton), 0},      {32824, RUNTIME_CLASS(CMFCRibbonButton), 0},
        {32947, RUNTIME_CLASS(CMFCRibbonButton), -1},  {54321, nullptr, 0},
    };
    for (const row& r : rows) {
        CMFCRibbonBaseElement* e = rb.FindByID(r.id);
        if (!r.cls) {
            EXPECT_EQ(e, nullptr) << r.id;
            continue;
        }
        ASSERT_NE(e, nullptr) << r.id;
        EXPECT_TRUE(e->IsKindOf(r.cls)) << r.id;
        EXPECT_EQ(e->GetParentCategory(), r.category < 0 ? nullptr : cat(r.category)) << r.id;
        if (r.category > 0) {
            EXPECT_EQ(cat(r.category)->FindByID(r.id), e) << r.id;
        }
    }
    // One category answers only for itself; duplicates are all found.
    EXPECT_EQ(cat(2)->FindByID(32830), nullptr);
    EXPECT_NE(cat(3)->FindByID(32830), nullptr);
    std::vector<CMFCRibbonBaseElement*> all;
    rb.GetElementsByID(32830, all);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(Ribbon, FindByIdReachesACollapsedPanel) {
    frame->MoveWindow(0, 0, 200, 400);
    frame->RecalcLayout();
    mxtest::pump();
    CMFCRibbonPanel* market = cat(1)->GetPanel(1);
    ASSERT_NE(market, nullptr);
    EXPECT_STREQ(market->GetName(), "Market");
    EXPECT_TRUE(market->IsCollapsed());
    CMFCRibbonBaseElement* e = frame->ribbon.FindByID(32837);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParentPanel(), market);
    // Wide again: the panel opens.
    frame->MoveWindow(0, 0, 1200, 600);
    frame->RecalcLayout();
    EXPECT_FALSE(market->IsCollapsed());
}

TEST_F(Ribbon, SetActiveCategoryNotifiesOnRealChangesOnly) {
    CMFCRibbonBar& rb = frame->ribbon;
    struct row {
        int index;
        BOOL answer;
        int active;
        int notices;
    } rows[] = {
        {2, TRUE, 2, 1},   // a change: one notice
        {2, TRUE, 2, 1},   // the same tab: none
        {0, FALSE, 2, 1},  // the application category is no tab
        {4, TRUE, 4, 2},
    };
    for (const row& r : rows) {
        EXPECT_EQ(rb.SetActiveCategory(cat(r.index)), r.answer) << r.index;
        EXPECT_EQ(rb.GetActiveCategory(), cat(r.active)) << r.index;
        EXPECT_EQ(frame->category_notices, r.notices) << r.index;
    }
    // A hidden tab cannot be chosen; hiding the shown tab moves to the next.
    rb.ShowCategory(5, FALSE);
    EXPECT_FALSE(cat(5)->IsVisible());
    EXPECT_FALSE(rb.SetActiveCategory(cat(5)));
    rb.ShowCategory(4, FALSE);
    EXPECT_EQ(rb.GetActiveCategory(), cat(3));
    rb.ShowCategory(5, TRUE);
    rb.ShowCategory(4, TRUE);
    // A click on a tab goes through SetActiveCategory.
    CRect tab = rb.GetTabRect(1);
    ASSERT_FALSE(tab.IsRectEmpty());
    int before = frame->category_notices;
    ASSERT_TRUE(mxtest::click_at(rb.m_hWnd, tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_EQ(rb.GetActiveCategory(), cat(1));
    EXPECT_EQ(frame->category_notices, before + 1);
}

TEST_F(Ribbon, CmdUiEnablesChecksAndLabelsElements) {
    CMFCRibbonPanel* market = cat(1)->GetPanel(1);
    auto* check = new CMFCRibbonCheckBox(40003, "Annualise");
    market->Add(check);
    frame->ribbon.SetActiveCategory(cat(1));
    frame->refresh_label = "Planner ON";
    mx::update_command_ui();
    CMFCRibbonBaseElement* refresh = frame->ribbon.FindByID(32822);
    struct row {
        CMFCRibbonBaseElement* e;
        BOOL disabled;
        BOOL checked;
    } rows[] = {
        {refresh, FALSE, FALSE},
        {check, FALSE, TRUE},                           // checked by its update handler
        {frame->ribbon.FindByID(32837), TRUE, FALSE},   // no handler anywhere: disabled
        {frame->ribbon.FindByID(32830), FALSE, FALSE},  // a handler, no update handler
        {frame->ribbon.FindByID(32947), FALSE, FALSE},  // the tab row is updated too
    };
    for (const row& r : rows) {
        ASSERT_NE(r.e, nullptr);
        EXPECT_EQ(r.e->IsDisabled(), r.disabled) << r.e->GetID();
        EXPECT_EQ(r.e->IsChecked(), r.checked) << r.e->GetID();
    }
    EXPECT_STREQ(refresh->GetText(), "Planner ON");
    EXPECT_NE(std::find(g_ribbonlog.begin(), g_ribbonlog.end(), "update:element"), g_ribbonlog.end());
    // A click sends the command to the frame; a disabled element sends nothing.
    g_ribbonlog.clear();
    refresh->OnClick();
    frame->ribbon.FindByID(32837)->OnClick();
    EXPECT_EQ(g_ribbonlog, (std::vector<std::string>{"refresh"}));
}

class PickCombo : public CMFCRibbonComboBox {
public:
    PickCombo() : CMFCRibbonComboBox(32830, FALSE, 80, "Exchange") {}
    std::vector<int> picked;
    void OnSelectItem(int item) override {
        picked.push_back(item);
        CMFCRibbonComboBox::OnSelectItem(item);
    }
};

TEST_F(Ribbon, ComboItemsDataAndSelection) {
    auto* c = new PickCombo;
    cat(1)->GetPanel(0)->Add(c);
    EXPECT_EQ(c->AddItem("BSE", 0), 0);
    EXPECT_EQ(c->AddItem("NSE", 1), 1);
    EXPECT_EQ(c->AddItem("CapEx and M&&A", 7), 2);
    EXPECT_EQ(c->GetCount(), 3);
    EXPECT_EQ(c->GetItemData(2), 7u);
    EXPECT_EQ(c->GetItem(5), nullptr);
    EXPECT_EQ(c->FindItem("nse"), 1);  // case ignored
    EXPECT_EQ(c->GetCurSel(), -1);
    struct row {
        int how;  // 0 index, 1 text, 2 data
        int index;
        const char* text;
        DWORD_PTR data;
        BOOL ok;
        int cur;
    } rows[] = {
        {0, 1, nullptr, 0, TRUE, 1},  {1, 0, "bse", 0, TRUE, 0},  {2, 0, nullptr, 7, TRUE, 2},
        {0, 9, nullptr, 0, FALSE, 2}, {1, 0, "LSE", 0, FALSE, 2}, {2, 0, nullptr, 99, FALSE, 2},
    };
    for (const row& r : rows) {
        BOOL ok = r.how == 0   ? c->SelectItem(r.index)
                  : r.how == 1 ? c->SelectItem(r.text)
                               : c->SelectItem(r.data);
        EXPECT_EQ(ok, r.ok);
        EXPECT_EQ(c->GetCurSel(), r.cur);
    }
    EXPECT_EQ(c->GetEditText(), CString("CapEx and M&&A"));
    // Deleting before the selection keeps the same item selected.
    EXPECT_TRUE(c->DeleteItem(0));
    EXPECT_EQ(c->GetCurSel(), 1);
    EXPECT_TRUE(c->DeleteItem(1));
    EXPECT_EQ(c->GetCurSel(), -1);
    // The user's pick runs OnSelectItem and sends the command.
    g_ribbonlog.clear();
    c->picked.clear();
    c->user_select(0);
    EXPECT_EQ(c->picked, std::vector<int>{0});
    EXPECT_EQ(g_ribbonlog, std::vector<std::string>{"exchange"});
    c->RemoveAllItems();
    EXPECT_EQ(c->GetCount(), 0);
    EXPECT_EQ(c->GetCurSel(), -1);
}

TEST(RibbonText, AmpersandsShowOnce) {
    struct row {
        const char* in;
        const char* out;
    } rows[] = {
        {"CapEx and M&&A", "CapEx and M&A"}, {"E&xit", "Exit"}, {"a&&&&b", "a&&b"}, {"", ""}, {"&", ""}};
    for (const row& r : rows) EXPECT_EQ(AfxRibbonDisplayText(r.in), CString(r.out)) << r.in;
}

// A bar that notes, at each switch, whether the user picked the tab; its
// frame follows a switch to tab 2 by asking for tab 3, as a program's
// frame brings the tab's window forward and that window asks for its tab.
class PickBar : public CMFCRibbonBar {
public:
    BOOL SetActiveCategory(CMFCRibbonCategory* category, BOOL force_restore = FALSE) override {
        picks.push_back({GetCategoryIndex(category), user_pick()});
        return CMFCRibbonBar::SetActiveCategory(category, force_restore);
    }
    std::vector<std::pair<int, bool>> picks;  // the tab asked for, by the user
};

class PickFrame : public CMDIFrameWndEx {
public:
    PickBar ribbon;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON_FIXTURE) ? 0 : -1;
    }
    LRESULT OnCategory(WPARAM, LPARAM) {
        if (ribbon.GetActiveCategory() == ribbon.GetCategory(2))
            ribbon.SetActiveCategory(ribbon.GetCategory(3));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, &PickFrame::OnCategory)
END_MESSAGE_MAP()

// A tab the user picks (a click, the wheel, a key tip) is told from one
// the program asks for, also one asked for while the frame follows the
// user's pick.
TEST(RibbonPick, TheUsersPickIsToldFromTheProgramsSwitch) {
    mx::add_resource_set(&res_client);
    mx::add_resource_set(&res_fixtures);
    auto* frame = new PickFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    mxtest::pump();
    PickBar& rb = frame->ribbon;
    using picks = std::vector<std::pair<int, bool>>;
    auto click = [&rb](int tab) {
        const CRect r = rb.GetTabRect(tab);
        ASSERT_FALSE(r.IsRectEmpty()) << tab;
        ASSERT_TRUE(mxtest::click_at(rb.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    };
    const struct {
        const char* how;
        std::function<void()> act;
        picks want;
        int active;
    } rows[] = {
        {"the program", [&] { rb.SetActiveCategory(rb.GetCategory(4)); }, {{4, false}}, 4},
        {"a click", [&] { click(1); }, {{1, true}}, 1},
        {"a click the frame follows", [&] { click(2); }, {{2, true}, {3, false}}, 3},
        {"the wheel",
         [&] {
             const CRect r = rb.GetTabRect(1);
             rb.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                            MAKELPARAM(r.left + 5, r.top + 5));
         },
         {{4, true}},
         4},
        {"a key tip",
         [&] { rb.ProcessKeyTip(VK_MENU), rb.ProcessKeyTip('R'), rb.ProcessKeyTip(VK_ESCAPE); },
         {{3, true}},
         3},
        {"the program after the picks", [&] { rb.SetActiveCategory(rb.GetCategory(1)); }, {{1, false}}, 1},
    };
    for (const auto& r : rows) {
        rb.picks.clear();
        r.act();
        mxtest::pump();
        EXPECT_EQ(rb.picks, r.want) << r.how;
        EXPECT_EQ(rb.GetActiveCategory(), rb.GetCategory(r.active)) << r.how;
        EXPECT_FALSE(rb.user_pick()) << r.how << ": the pick ends with its switch";
    }
    frame->DestroyWindow();
}

TEST_F(Ribbon, KeyTipsPickTabThenElement) {
    CMFCRibbonBar& rb = frame->ribbon;
    struct step {
        UINT vk;
        int active;
        const char* logged;  // command sent, or null
    } steps[] = {
        {VK_MENU, 1, nullptr},                       // Alt
        {VK_SHIFT, 1, nullptr},                      // Shift, as for the capital the tip shows
        {'R', 3, nullptr},                           // the report tab's key tip
        {'F', 3, "refresh"},                         // the report tab's Refresh
        {VK_MENU, 3, nullptr},  {'M', 3, "toggle"},  // an element of the tab row
        {'Q', 3, nullptr},                           // key tips ended: nothing
    };
    for (const step& s : steps) {
        g_ribbonlog.clear();
        rb.ProcessKeyTip(s.vk);
        EXPECT_EQ(rb.GetActiveCategory(), cat(s.active)) << s.vk;
        if (s.logged)
            EXPECT_EQ(g_ribbonlog, std::vector<std::string>{s.logged}) << s.vk;
        else
            EXPECT_TRUE(g_ribbonlog.empty()) << s.vk;
    }
    EXPECT_FALSE(rb.IsKeyTipMode());
}

TEST_F(Ribbon, MinimiseLeavesTheTabRow) {
    CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
    CRect full, small;
    client->GetWindowRect(&full);
    frame->ribbon.ToggleMimimizeState();
    EXPECT_TRUE(frame->ribbon.IsMinimized());
    EXPECT_EQ(frame->ribbon.GetHideFlags(), static_cast<DWORD>(AFX_RIBBONBAR_HIDE_ELEMENTS));
    client->GetWindowRect(&small);
    EXPECT_EQ(full.top - small.top, CMFCRibbonBar::panel_area_height);
    frame->ribbon.ToggleMimimizeState();
    EXPECT_FALSE(frame->ribbon.IsMinimized());
}

TEST_F(Ribbon, StatusPanesTextsWidthsAndUpdates) {
    CMFCStatusBar& sb = frame->status;
    ASSERT_EQ(sb.GetCount(), 5);
    EXPECT_EQ(sb.GetPaneText(0), CString("Ready"));
    EXPECT_EQ(sb.GetPaneText(2), CString("Freeze Reports / Charts"));
    EXPECT_EQ(sb.GetPaneText(4), CString(""));  // CAP stays blank
    EXPECT_EQ(sb.CommandToIndex(ID_PANE_PLANMODE), 3);
    EXPECT_NE(sb.GetFont(), nullptr);
    EXPECT_TRUE(sb.SetPaneText(1, "Ticker", FALSE));
    EXPECT_FALSE(sb.SetPaneText(9, "x"));
    sb.SetPaneWidth(1, 57);
    EXPECT_EQ(sb.GetPaneWidth(1), 57);
    CRect r;
    sb.GetItemRect(1, &r);
    EXPECT_EQ(r.Width(), 57);
    sb.SetPaneWidth(1, 0);  // a pane of only blanks has no width
    EXPECT_EQ(sb.GetPaneWidth(1), 0);
    // A pane whose update handler disables it shows nothing; one without
    // a handler keeps its text.
    mx::update_command_ui();
    EXPECT_FALSE(sb.IsPaneEnabled(2));
    EXPECT_TRUE(sb.IsPaneEnabled(3));
    frame->pane_freeze_on = true;
    mx::update_command_ui();
    EXPECT_TRUE(sb.IsPaneEnabled(2));
    // A pane id without a string fails.
    CMFCStatusBar other;
    ASSERT_TRUE(other.Create(frame));
    const UINT bad[] = {ID_SEPARATOR, 54321};
    EXPECT_FALSE(other.SetIndicators(bad, 2));
}

TEST_F(Ribbon, CaptionBarHeightButtonAndHiding) {
    CMFCCaptionBar& cb = frame->caption;
    CRect rc;
    cb.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), CMFCCaptionBar::default_height);
    g_ribbonlog.clear();
    ASSERT_TRUE(mxtest::click_at(cb.m_hWnd, 10, 10));
    EXPECT_EQ(g_ribbonlog, std::vector<std::string>{"options"});
    CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
    CRect shown, hidden;
    client->GetWindowRect(&shown);
    cb.ShowWindow(SW_HIDE);
    frame->RecalcLayout();
    client->GetWindowRect(&hidden);
    EXPECT_EQ(shown.top - hidden.top, CMFCCaptionBar::default_height);
}

TEST_F(Ribbon, PictureOfTheFrameWithRibbonAndStatusBar) {
    frame->ribbon.SetActiveCategory(cat(2));
    frame->pane_freeze_on = false;
    mx::update_command_ui();
    mxtest::pump();
    mxtest::image img = mxtest::grab(frame->m_hWnd);
    ASSERT_GE(img.width, 700);
    CRect client;
    frame->GetClientRect(&client);
    // The grab is the frame's client area: bars in client coordinates.
    CRect rb;
    frame->ribbon.GetWindowRect(&rb);
    frame->ScreenToClient(&rb);
    int ox = rb.left, oy = rb.top;
    CRect active = frame->ribbon.GetTabRect(2), other = frame->ribbon.GetTabRect(3);
    const COLORREF panel = RGB(219, 229, 241), tabrow = RGB(240, 240, 240);
    EXPECT_EQ(img.at(ox + active.left + 3, oy + active.top + 3), panel);          // the shown tab
    EXPECT_EQ(img.at(ox + other.left + 3, oy + other.top + 3), tabrow);           // another tab
    EXPECT_EQ(img.at(ox + 700, oy + CMFCRibbonBar::tab_row_height + 60), panel);  // right of the panels
    // The status bar: "Ready" is drawn in pane 0, the disabled pane is blank.
    CRect sb;
    frame->status.GetWindowRect(&sb);
    frame->ScreenToClient(&sb);
    int sx = sb.left, sy = sb.top;
    auto dark_in = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = img.at(sx + x, sy + y);
                if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++n;
            }
        return n;
    };
    CRect p0, p2;
    frame->status.GetItemRect(0, &p0);
    frame->status.GetItemRect(2, &p2);
    EXPECT_GT(dark_in(p0), 10);
    EXPECT_EQ(dark_in(p2), 0);
}

}  // namespace
