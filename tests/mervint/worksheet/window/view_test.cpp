// The worksheet view and frame: the first sheet, new sheets, closing,
// focus and the document title.
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

using View = WindowTest;

// The fixture's SetUp has already opened the document, so the sheet checked here is the one that
// the view makes by itself.
TEST_F(View, AFreshWindowShowsOneEmptySheet) {
    ASSERT_EQ(tab().getcount(), 1);
    EXPECT_EQ(tabtitle(0), "WS-Sheet0");
    const std::vector<casgrid*> all = grids();
    ASSERT_EQ(all.size(), 1u);
    casgrid* g = all[0];
    EXPECT_EQ(g->GetRowCount(), 100u);
    EXPECT_EQ(g->GetColCount(), 100u);
    EXPECT_EQ(g->ontop, 1);
    EXPECT_EQ(g->tabstate, TB_CURNT);
    EXPECT_EQ(g->modified, 0);
    EXPECT_EQ(g->tabindex, 0);
    EXPECT_STREQ(g->tabname, "WS-Sheet0");
    cawsmdlg* page = view->dlg.pageof(0);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->members[0].name, "WS Sheet (1)");
    cvu::cv* unit = nullptr;
    EXPECT_EQ(view->getactivegrid(&unit), 1);
    EXPECT_EQ(unit, static_cast<cvu::cv*>(g));
    EXPECT_EQ(tabimage(0), 1);

    wstest::shot(view->GetParentFrame()->m_hWnd, "worksheet_window");
}

// The first sheet keeps tab 0, so two more give tabs 1 and 2. The newest is selected and on top,
// and the first must give up both its on-top flag and its current state.
TEST_F(View, NewSheetsGetTabsOfTheirOwn) {
    EXPECT_EQ(view->newsheet(), 0);
    EXPECT_EQ(view->newsheet(), 0);
    wstest::shot(view->GetParentFrame()->m_hWnd, "worksheet_tabs");
    ASSERT_EQ(tab().getcount(), 3);
    EXPECT_EQ(tabtitle(1), "WS-Sheet1");
    EXPECT_EQ(tabtitle(2), "WS-Sheet2");
    EXPECT_EQ(tab().GetCurSel(), 2);
    const std::vector<casgrid*> all = grids();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->ontop, 1);
    EXPECT_EQ(all[0]->ontop, 0);
    EXPECT_EQ(all[0]->tabstate, TB_BLANK) << "one current sheet";
    // An unknown kind returns -1 before any tab is added; the count stays 3.
    EXPECT_EQ(view->createsheet(nullptr, "Chart"), -1);
    EXPECT_EQ(tab().getcount(), 3) << "a wrong kind adds nothing";
}

// WM_CLOSE must only hide the frame. The same view object has to survive with its two sheets,
// since casview::get still hands it out afterwards.
TEST_F(View, TheCloseBoxHidesTheFrame) {
    CFrameWnd* wsframe = view->GetParentFrame();
    view->newsheet();
    wsframe->SendMessage(WM_CLOSE);
    mxtest::pump();
    ASSERT_TRUE(::IsWindow(wsframe->m_hWnd));
    EXPECT_FALSE(wsframe->IsWindowVisible());
    wsframe->ShowWindow(SW_SHOW);
    EXPECT_EQ(casview::get(), view);
    EXPECT_EQ(tab().getcount(), 2) << "the same tabs";
    EXPECT_EQ(grids().size(), 2u);
}

TEST_F(View, FocusLeavesTheRibbonWhenSuppressed) {
    cmfcribbonbar* bar = app.getribbon();
    ASSERT_NE(bar, nullptr);
    CMFCRibbonCategory* ws = bar->GetCategory(cwinappex::kcatworksheet);
    ASSERT_NE(ws, nullptr);
    // Another category is made active first; otherwise the check below could not tell a suppressed
    // switch from one that took place.
    bar->SetActiveCategory(bar->GetCategory(1));
    // The flag holds for one focus change: the handler skips the switch and sets it back to 0.
    glob.nocatswitch = 1;
    view->SendMessage(WM_SETFOCUS);
    EXPECT_NE(bar->GetActiveCategory(), ws) << "a suppressed switch";
    EXPECT_EQ(glob.nocatswitch, 0) << "the flag is cleared";
}

TEST_F(View, ResizingTitlesTheDocument) {
    // A different title is set first, so that the expected one can only come from the resize.
    view->GetDocument()->SetTitle("other");
    CRect r;
    view->GetClientRect(&r);
    // The message is sent by hand and the view itself keeps its size. A bar 10 pixels narrower,
    // 1190 for a client width of 1200, shows that the handler lays out by the size in the message.
    view->SendMessage(WM_SIZE, 0, MAKELPARAM(r.Width() - 10, r.Height()));
    EXPECT_STREQ(view->GetDocument()->GetTitle().GetString(), "Work Sheet");
    CRect bar;
    view->dlg.GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), r.Width() - 10) << "the tab bar fills the view";
}

}  // namespace
}  // namespace wintest
