// Docking panes and the outlook bar in an MDI child frame, the caption bar
// hosting a child dialog, the manager dialogs through the responder and
// the visual managers' stored choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/frame/captionbar.h"
#include "mfc/frame/mgrdialogs.h"
#include "mfc/frame/outlookbar.h"
#include "mfc/frame/ribbon.h"
#include "mfc/frame/visualmgr.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

extern const mx::resource_set res_client;

namespace {

constexpr COLORREF kTicker = RGB(0, 0, 160);

// A child dialog for the caption bar and a page dialog for the outlook bar.
const mx::dlg_item kPageItems[] = {
    {"Static", WS_CHILD | WS_VISIBLE, 0, 1001, "page", 2, 2, 40, 8, nullptr, 0, 0},
};
const mx::dlg_template kOutlookDialogs[] = {
    {9301, "", WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 14, false, "MS Sans Serif", 8, true, nullptr, 0},
    {9302, "", WS_CHILD | DS_SETFONT, 0, 0, 0, 100, 100, false, "MS Sans Serif", 8, true, kPageItems, 1},
};
const mx::resource_set kTestSet = {"outlook-test", nullptr, 0, kOutlookDialogs, 2, nullptr, 0};

class Ticker : public CDialogEx {
public:
    Ticker() : CDialogEx(9301u) {}
};

// The caption bar subclass: creates its dialog on WM_CREATE and fills
// its client area on WM_SIZE.
class HostBar : public CMFCCaptionBar {
public:
    Ticker dlg;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMFCCaptionBar::OnCreate(cs) == -1) return -1;
        if (dlg.Create(9301u, this)) {
            dlg.SetBackgroundColor(kTicker);
            CRect rc;
            GetClientRect(&rc);
            dlg.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
            dlg.ShowWindow(SW_SHOW);
        }
        return 0;
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        CMFCCaptionBar::OnSize(type, cx, cy);
        if (dlg.m_hWnd) dlg.MoveWindow(0, 0, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HostBar, CMFCCaptionBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

// The navigation bar of a client: pages in its creation message, a
// recorded page-switch notice and an add-tab override that may decline.
class NavBar : public CMFCOutlookBar {
public:
    std::vector<int> switches;
    std::vector<std::string> added;     // titles the override saw
    std::vector<int> found_during_add;  // index of the page window in tabwnds
    std::vector<CWnd*> tabwnds;
    std::vector<CDialog*> pages;
    std::string refuse;
    ~NavBar() override {
        for (CDialog* p : pages) delete p;
    }
    BOOL AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable) override {
        if (refuse == (title ? title : "")) return FALSE;
        if (!CMFCOutlookBar::AddTab(wnd, title, image, detachable)) return FALSE;
        added.push_back(title ? title : "");
        int found = -1;
        for (std::size_t i = 0; i < tabwnds.size(); ++i)
            if (tabwnds[i] == wnd) found = static_cast<int>(i);
        found_during_add.push_back(found);
        return TRUE;
    }
    void OnAfterAnimation(int page) override { switches.push_back(page); }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMFCOutlookBar::OnCreate(cs) == -1) return -1;
        GetUnderlyingWindow()->SetPageButtonTextAlign(TA_LEFT);
        const char* titles[] = {"Companies and Sets", "Financial Statements", "CapEx and M&&A"};
        for (int i = 0; i < 3; ++i) {
            auto* d = new CDialog(9302u);
            pages.push_back(d);
            if (!d->Create(9302u, this)) return -1;
            CWnd* tw = GetUnderlyingWindow()->AddControl(
                d, titles[i], i, FALSE, AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE);
            tabwnds.push_back(tw);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NavBar, CMFCOutlookBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class QueryFrame : public CMDIChildWndEx {
    DECLARE_DYNCREATE(QueryFrame)
public:
    NavBar bar;
    HostBar caption;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIChildWndEx::OnCreate(cs) == -1) return -1;
        EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
        if (!caption.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, this, 221, -1, FALSE)) return -1;
        caption.SetButton("Options...", 220, CMFCCaptionBar::ALIGN_LEFT, FALSE);
        if (!bar.Create("Navigator Pane", this, CRect(0, 0, 300, 200), 101, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                        AFX_CBRS_RESIZE))
            return -1;
        bar.SetPaneStyle(bar.GetPaneStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar.SetOwner(this);
        if (!DockPane(&bar)) return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(QueryFrame, CMDIChildWndEx)
BEGIN_MESSAGE_MAP(QueryFrame, CMDIChildWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class View : public CView {
    DECLARE_DYNCREATE(View)
};
IMPLEMENT_DYNCREATE(View, CView)

struct Outlook : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&kTestSet);
        ASSERT_TRUE(main->LoadFrame(IDR_MAINFRM));
        main->MoveWindow(0, 0, 1000, 700);
        main->ShowWindow(SW_SHOW);
        AfxGetApp()->m_pMainWnd = main;
        child = new QueryFrame;
        ASSERT_TRUE(child->LoadFrame(IDR_MAINFRM, WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, main));
        child->MDIMaximize();
        mxtest::pump();
        child->RecalcLayout();
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        main->DestroyWindow();
        CMFCVisualManager::reset();
        CDockingManager::SetDockingMode(DT_IMMEDIATE);
    }
    // The left edge of what the frame leaves to its client (the view's
    // place): the first pixel right of the docked pane.
    int pane_width() const {
        CRect rc;
        child->bar.GetWindowRect(&rc);
        return rc.Width();
    }
    CMDIFrameWndEx* main = new CMDIFrameWndEx;
    QueryFrame* child = nullptr;
};

TEST_F(Outlook, PictureOfChildFrameWithPaneAndCaptionBar) {
    mxtest::image img = mxtest::grab(child->m_hWnd);
    ASSERT_GT(img.width, 400);
    CRect cap, pane, tabs;
    child->caption.GetWindowRect(&cap);
    child->bar.GetWindowRect(&pane);
    child->ScreenToClient(&cap);
    child->ScreenToClient(&pane);
    // The caption bar runs across the top; the pane sits below it at the left.
    EXPECT_EQ(cap.top, 0);
    EXPECT_EQ(cap.Height(), CMFCCaptionBar::default_height);
    EXPECT_EQ(pane.left, 0);
    EXPECT_EQ(pane.top, cap.bottom);
    EXPECT_EQ(pane.Width(), 300);
    // The hosted dialog covers the caption bar.
    EXPECT_EQ(img.at(cap.Width() - 5, cap.top + cap.Height() / 2), kTicker);
    // Active page button (page 0) at the top of the pane, later buttons at
    // the bottom, the border strip on the pane's right side.
    int y0 = pane.top + CMFCOutlookBarTabCtrl::button_height / 2;
    EXPECT_EQ(img.at(pane.left + 250, y0), RGB(255, 222, 140));
    EXPECT_EQ(img.at(pane.left + 250, pane.bottom - CMFCOutlookBarTabCtrl::button_height / 2),
              RGB(214, 223, 247));
    EXPECT_EQ(img.at(pane.right - 2, pane.top + 60), RGB(160, 160, 160));
    // The view starts right of the pane.
    CWnd* view = child->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (view) {
        CRect vr;
        view->GetWindowRect(&vr);
        child->ScreenToClient(&vr);
        EXPECT_EQ(vr.left, pane.right);
        EXPECT_EQ(vr.top, cap.bottom);
    }
}

TEST_F(Outlook, PaneStyleAndPagesAsCreated) {
    NavBar& b = child->bar;
    EXPECT_FALSE(b.CanFloat());
    EXPECT_FALSE(b.CanAutoHide());
    EXPECT_FALSE(b.CanBeClosed());
    EXPECT_TRUE(b.CanBeResized());
    EXPECT_EQ(b.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(b.GetPaneStyle() & CBRS_TOOLTIPS);
    CMFCOutlookBarTabCtrl* t = b.GetUnderlyingWindow();
    ASSERT_EQ(t->GetTabsNum(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->GetTabWnd(i), b.tabwnds[static_cast<std::size_t>(i)]);
        EXPECT_EQ(t->GetTabIcon(i), static_cast<UINT>(i));
        EXPECT_FALSE(t->IsTabDetachable(i));
        // The page window holds the program's dialog.
        EXPECT_EQ(b.pages[static_cast<std::size_t>(i)]->GetParent(), t->GetTabWnd(i));
    }
    // The override ran for each page, before the page window was known.
    EXPECT_EQ(b.added,
              (std::vector<std::string>{"Companies and Sets", "Financial Statements", "CapEx and M&&A"}));
    EXPECT_EQ(b.found_during_add, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(t->button_text(2), CString("CapEx and M&A"));
    CString label;
    ASSERT_TRUE(t->GetTabLabel(2, label));
    EXPECT_EQ(label, CString("CapEx and M&&A"));
    EXPECT_EQ(t->GetPageButtonTextAlign(), static_cast<UINT>(TA_LEFT));
    EXPECT_EQ(t->GetActiveTab(), 0);
    EXPECT_TRUE(b.switches.empty());  // the first page is active without a switch
}

TEST_F(Outlook, AddTabOverrideMayDecline) {
    NavBar& b = child->bar;
    CMFCOutlookBarTabCtrl* t = b.GetUnderlyingWindow();
    auto* d = new CDialog(9302u);
    b.pages.push_back(d);
    ASSERT_TRUE(d->Create(9302u, &b));
    b.tabwnds.push_back(nullptr);
    b.refuse = "Miscellaneous";
    EXPECT_EQ(t->AddControl(d, "Miscellaneous", 7, FALSE), nullptr);
    EXPECT_EQ(t->GetTabsNum(), 3);
    EXPECT_EQ(d->GetParent(), &b);  // back where it was
    b.refuse.clear();
    CWnd* tw = t->AddControl(d, "Miscellaneous", 7, TRUE);
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(t->GetTabsNum(), 4);
    EXPECT_EQ(t->GetTabWnd(3), tw);
    EXPECT_EQ(t->GetTabFromHwnd(d->m_hWnd), 3);
    EXPECT_EQ(b.added.back(), "Miscellaneous");
    // The same window twice is refused.
    EXPECT_EQ(t->AddControl(d, "again"), nullptr);
    EXPECT_FALSE(t->AddTab(nullptr, "x"));
}

TEST_F(Outlook, PageSwitchNoticeByUserAndProgram) {
    NavBar& b = child->bar;
    CMFCOutlookBarTabCtrl* t = b.GetUnderlyingWindow();
    // A click on the last page's button at the bottom of the control.
    CRect r = t->button_rect(2);
    ASSERT_FALSE(r.IsRectEmpty());
    ASSERT_TRUE(mxtest::click_at(t->m_hWnd, r.left + 20, r.top + 5));
    EXPECT_EQ(t->GetActiveTab(), 2);
    EXPECT_EQ(b.switches, (std::vector<int>{2}));
    EXPECT_TRUE(b.pages[2]->IsWindowVisible());
    EXPECT_FALSE(b.pages[0]->IsWindowVisible());
    struct row {
        int call;
        BOOL ok;
        int active;
        std::vector<int> switches;
    } rows[] = {
        {2, TRUE, 2, {2}},  // already active: no notice
        {1, TRUE, 1, {2, 1}},
        {5, FALSE, 1, {2, 1}},  // no such page
        {-1, FALSE, 1, {2, 1}},
    };
    for (const row& w : rows) {
        EXPECT_EQ(t->SetActiveTab(w.call), w.ok) << w.call;
        EXPECT_EQ(t->GetActiveTab(), w.active) << w.call;
        EXPECT_EQ(b.switches, w.switches) << w.call;
    }
    // A hidden page cannot be activated; hiding the active one moves on.
    t->ShowTab(0, FALSE);
    EXPECT_FALSE(t->SetActiveTab(0));
    t->ShowTab(1, FALSE);
    EXPECT_EQ(t->GetActiveTab(), 2);
    t->ShowTab(0, TRUE, TRUE, TRUE);
    EXPECT_EQ(t->GetActiveTab(), 0);
    EXPECT_EQ(b.switches.back(), 0);
}

TEST_F(Outlook, ShowPaneLaysOutUnlessDelayed) {
    NavBar& b = child->bar;
    // Hide with delay: the pane is hidden but the frame is not laid out.
    b.ShowPane(FALSE, TRUE, FALSE);
    EXPECT_FALSE(b.IsPaneVisible());
    b.ShowPane(TRUE, FALSE, TRUE);
    EXPECT_TRUE(b.IsPaneVisible());
    CRect pane;
    b.GetWindowRect(&pane);
    child->ScreenToClient(&pane);
    EXPECT_EQ(pane.left, 0);
    EXPECT_EQ(pane.Width(), 300);
    // Hidden without delay: a second pane docked after it moves to the
    // left edge at once; with delay it stays until the next layout.
    CDockablePane second;
    ASSERT_TRUE(second.Create("second", child, CRect(0, 0, 80, 100), TRUE, 102,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_CBRS_RESIZE));
    ASSERT_TRUE(child->DockPane(&second));
    auto left_of_second = [&] {
        CRect r;
        second.GetWindowRect(&r);
        child->ScreenToClient(&r);
        return r.left;
    };
    EXPECT_EQ(left_of_second(), 300);
    b.ShowPane(FALSE, TRUE, FALSE);
    EXPECT_EQ(left_of_second(), 300);
    child->RecalcLayout();
    EXPECT_EQ(left_of_second(), 0);
    b.ShowPane(TRUE, FALSE, FALSE);
    EXPECT_EQ(left_of_second(), 300);
    b.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_EQ(left_of_second(), 0);
    second.DestroyWindow();
}

TEST_F(Outlook, DockingOnlyAtAllowedEdges) {
    CDockablePane bottom;
    ASSERT_TRUE(bottom.Create("b", child, CRect(0, 0, 100, 50), TRUE, 103,
                              WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_CBRS_RESIZE));
    EXPECT_FALSE(child->DockPane(&bottom));  // the frame allows no bottom docking
    EXPECT_FALSE(bottom.IsDocked());
    CDockablePane stranger;
    ASSERT_TRUE(
        stranger.Create("s", main, CRect(0, 0, 100, 50), TRUE, 104, WS_CHILD | CBRS_LEFT, AFX_CBRS_RESIZE));
    EXPECT_FALSE(child->DockPane(&stranger));  // not a child of this frame
}

TEST_F(Outlook, MinimumSizeHoldsForUserAndProgram) {
    NavBar& b = child->bar;
    b.SetMinSize(CSize(250, 100));
    CSize got;
    b.GetMinSize(got);
    EXPECT_EQ(got.cx, 250);
    EXPECT_EQ(got.cy, 100);
    // The user drags the border (at the pane's right edge).
    HWND h = b.m_hWnd;
    struct row {
        int by;  // pixels the border is dragged
        int width;
    } rows[] = {{100, 400}, {-50, 350}, {-300, 250}};
    for (const row& r : rows) {
        int from = pane_width() - 2;
        ASSERT_TRUE(mxtest::mouse_press(h, from, 50));
        ASSERT_TRUE(mxtest::mouse_move(h, from + r.by, 50, MK_LBUTTON));
        ASSERT_TRUE(mxtest::mouse_release(h, from + r.by, 50));
        EXPECT_EQ(pane_width(), r.width) << r.by;
    }
    // A press away from the border drags nothing.
    ASSERT_TRUE(mxtest::mouse_press(h, 100, 50));
    ASSERT_TRUE(mxtest::mouse_move(h, 300, 50, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(h, 300, 50));
    EXPECT_EQ(pane_width(), 250);
    // The program moves and sizes it: widths under the minimum are widened.
    b.MoveWindow(0, 0, 120, 300);
    EXPECT_EQ(pane_width(), 250);
    b.MoveWindow(0, 0, 420, 300);
    child->RecalcLayout();
    EXPECT_EQ(pane_width(), 420);
    CRect pane;
    b.GetWindowRect(&pane);
    child->ScreenToClient(&pane);
    EXPECT_EQ(pane.left, 0);  // still docked at the left edge
}

// ---- manager dialogs ------------------------------------------------------------

TEST_F(Outlook, WindowsManagerDialogOnItsCommand) {
    main->EnableWindowsDialog(131, "&Windows...", TRUE, FALSE);
    EXPECT_EQ(main->windows_dialog_text(), CString("&Windows..."));
    EXPECT_TRUE(main->windows_dialog_always());
    EXPECT_FALSE(main->windows_dialog_help());
    // The update asks find a handler: the command is enabled.
    struct probe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL on = TRUE) override { enabled = on; }
    } p;
    p.m_nID = 131;
    EXPECT_TRUE(main->OnCmdMsg(131, CN_UPDATE_COMMAND_UI, &p, nullptr));
    EXPECT_EQ(p.enabled, TRUE);
    bool help_hidden = false;
    std::vector<std::string> listed;
    {
        mxtest::responder r({{mx::modal_kind::dialog, "Windows", "", mxtest::run([&](HWND dlg) {
                                  CWnd* help = CWnd::FromHandle(dlg)->GetDlgItem(9);
                                  help_hidden = help && !help->IsWindowVisible();
                                  auto* list = static_cast<CListBox*>(
                                      CWnd::FromHandle(dlg)->GetDlgItem(IDC_AFX_WINDOWS_LIST));
                                  for (int i = 0; list && i < list->GetCount(); ++i) {
                                      CString s;
                                      list->GetText(i, s);
                                      listed.push_back(s.GetString());
                                  }
                                  mxtest::click(dlg, IDC_AFX_WINDOWS_ACTIVATE);
                              }),
                              static_cast<int>(IDD_AFX_WINDOWS_MANAGER)}});
        main->SendMessage(WM_COMMAND, MAKEWPARAM(131, 0), 0);
        EXPECT_EQ(r.seen(), 1u);
    }
    EXPECT_TRUE(help_hidden);
    ASSERT_EQ(listed.size(), 1u);
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(listed[0], std::string(title.GetString()));
}

TEST_F(Outlook, ManagerDialogsAnsweredByResponder) {
    struct row {
        const char* caption;
        int answer;
        int id;
    } rows[] = {{"Windows", IDCANCEL, static_cast<int>(IDD_AFX_WINDOWS_MANAGER)},
                {"Customize", IDOK, static_cast<int>(IDD_AFX_RIBBON_CUSTOMIZE)},
                {"Customize", IDCANCEL, static_cast<int>(IDD_AFX_RIBBON_CUSTOMIZE)}};
    for (const row& w : rows) {
        mxtest::responder r({{mx::modal_kind::dialog, w.caption, "", mxtest::answer(w.answer), w.id}});
        INT_PTR got;
        if (w.id == static_cast<int>(IDD_AFX_WINDOWS_MANAGER)) {
            main->EnableWindowsDialog(131, "&Windows...", TRUE, FALSE);
            got = main->ShowWindowsDialog();
        } else {
            CMFCRibbonCustomizeDialog dlg(main, nullptr);
            got = dlg.DoModal();
        }
        EXPECT_EQ(got, w.answer) << w.caption;
    }
    // Without EnableWindowsDialog the command is no one's.
    CMDIFrameWndEx other;
    EXPECT_FALSE(other.OnCmdMsg(131, CN_COMMAND, nullptr, nullptr));
}

// ---- visual managers ------------------------------------------------------------------

TEST(VisualManagers, LookTableStoresClassAndStyle) {
    struct row {
        const CRuntimeClass* cls;
        int style;  // -1: unchanged
        AFX_DOCK_TYPE dock;
    } rows[] = {
        {RUNTIME_CLASS(CMFCVisualManager), -1, DT_IMMEDIATE},
        {RUNTIME_CLASS(CMFCVisualManagerOfficeXP), -1, DT_IMMEDIATE},
        {RUNTIME_CLASS(CMFCVisualManagerWindows), -1, DT_IMMEDIATE},
        {RUNTIME_CLASS(CMFCVisualManagerOffice2003), -1, DT_SMART},
        {RUNTIME_CLASS(CMFCVisualManagerVS2005), -1, DT_SMART},
        {RUNTIME_CLASS(CMFCVisualManagerVS2008), -1, DT_SMART},
        {RUNTIME_CLASS(CMFCVisualManagerOffice2007), CMFCVisualManagerOffice2007::Office2007_Silver,
         DT_SMART},
        {RUNTIME_CLASS(CMFCVisualManagerOffice2007), CMFCVisualManagerOffice2007::Office2007_Aqua, DT_SMART},
        {RUNTIME_CLASS(CMFCVisualManagerWindows7), -1, DT_SMART},
    };
    for (const row& r : rows) {
        if (r.style >= 0)
            CMFCVisualManagerOffice2007::SetStyle(static_cast<CMFCVisualManagerOffice2007::Style>(r.style));
        CMFCVisualManager::SetDefaultManager(r.cls);
        CDockingManager::SetDockingMode(r.dock);
        CMFCVisualManager::RedrawAll();
        EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), r.cls) << r.cls->m_lpszClassName;
        EXPECT_EQ(CDockingManager::GetDockingMode(), r.dock);
        if (r.style >= 0) {
            EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(), r.style);
        }
    }
    // A class that is not a visual manager leaves the current one.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CObject));
    CMFCVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManagerWindows7));
    CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
    CMFCRibbonBar ribbon;
    ribbon.SetWindows7Look(TRUE);
    CMFCVisualManager::reset();
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManager));
    EXPECT_FALSE(CMFCVisualManagerWindows::m_b3DTabsXPTheme);
    CDockingManager::SetDockingMode(DT_IMMEDIATE);
}

}  // namespace
