// The main frame: the elements it adds to the ribbon, the exchange boxes,
// the status panes and their modes, the status text, the looks, the
// caption bar, the ribbon category changes, the close and the destroy.
#include <string>

#include "core/cglob.h"
#include "core/svc/svcplanner.h"
#include "mainwndtest.h"
#include "mainwnd/cquerytabcombo.h"
#include "mfc/frame/visualmgr.h"
#include "link/net/user.h"
#include "textutil/dlog.h"

namespace {

using mwtest::MainWndTest;

TEST_F(MainWndTest, QueryPanelHoldsTheFramesGroups) {
    CMFCRibbonCategory* cat = frame->getribbon()->GetCategory(1);
    ASSERT_NE(cat, nullptr);
    CMFCRibbonPanel* panel = cat->GetPanel(0);
    ASSERT_NE(panel, nullptr);
    // The two groups are taken from the end of the panel, so whatever stands in front of them does
    // not matter to the test. The count has to be at least 2 before n - 2 may serve as an index.
    const int n = panel->GetCount();
    ASSERT_GE(n, 2);
    auto* b = dynamic_cast<CMFCRibbonButtonsGroup*>(panel->GetElement(n - 2));
    auto* d = dynamic_cast<CMFCRibbonButtonsGroup*>(panel->GetElement(n - 1));
    ASSERT_TRUE(b && d);
    struct row {
        CMFCRibbonButtonsGroup* group;
        int index;
        UINT id;
        const char* text;
        const char* keys;
    };
    // Each row ties a position in its group to the command ID, text and key tip expected there, so
    // a button that moves within its group fails at its old index. The labels have ID 0 and no
    // keys; the edit box (107) and the combo (102) have keys but an empty text.
    const row rows[] = {
        {b, 0, 0, "Trigger Name:", ""}, {b, 1, 107, "", "QE"},
        {b, 2, 9, "Search", "QF"},      {d, 0, 0, "History           :", ""},
        {d, 1, 32948, "", "QB"},        {d, 2, 102, "", "QH"},
        {d, 3, 32949, "", "QN"},
    };
    for (const row& r : rows) {
        CMFCRibbonBaseElement* e = r.group->GetButton(r.index);
        ASSERT_NE(e, nullptr) << r.index;
        EXPECT_EQ(e->GetID(), r.id) << r.text;
        EXPECT_STREQ(e->GetText(), r.text);
        EXPECT_STREQ(e->GetKeys(), r.keys) << r.id;
    }
    EXPECT_EQ(dynamic_cast<CMFCRibbonEdit*>(b->GetButton(1))->GetWidth(), 260);
    auto* history = dynamic_cast<cquerytabcombo*>(d->GetButton(2));
    // This compares addresses: the frame's accessor must hand out the very element that stands in
    // the group, since a second combo with the same ID would not show what the user picks.
    ASSERT_EQ(history, frame->gethistory());
    EXPECT_EQ(history->GetWidth(), 198);
    EXPECT_EQ(history->GetDropDownHeight(), 300);
    EXPECT_FALSE(history->IsResizeDropDownList());
    EXPECT_FALSE(history->HasEditBox());
    EXPECT_EQ(frame->gettrigger(), b->GetButton(1));
    // The ribbon switch stands on the tab row; the page titles' combo on no
    // panel at all.
    CMFCRibbonBaseElement* sw = nullptr;
    for (CMFCRibbonBaseElement* e : frame->getribbon()->tab_row_elements())
        if (e->GetID() == 32947) sw = e;
    ASSERT_NE(sw, nullptr);
    EXPECT_STREQ(sw->GetKeys(), "M");
    ASSERT_NE(frame->getquerytabs(), nullptr);
    EXPECT_EQ(frame->getquerytabs()->GetWidth(), 246);
    // The second argument limits the search to one category: ID 9 is found in category 1 and gives
    // null in category 4, while -1 finds 102 without a category being named.
    EXPECT_EQ(frame->findelement(102, -1), history);
    EXPECT_EQ(frame->findelement(9, 1), b->GetButton(2));
    EXPECT_EQ(frame->findelement(9, 4), nullptr);
}

TEST_F(MainWndTest, ExchangeBoxesOfQueryAndReportTabs) {
    for (int c = 0; c < frame->getribbon()->GetCategoryCount(); ++c) {
        std::vector<CMFCRibbonBaseElement*> found;
        frame->getribbon()->GetCategory(c)->GetElementsByID(32830, found);
        for (CMFCRibbonBaseElement* e : found) {
            auto* box = dynamic_cast<CMFCRibbonComboBox*>(e);
            ASSERT_NE(box, nullptr);
            // Several categories may carry a box with this ID, but only those of categories 1 and
            // 3 get the two exchanges, with item data equal to the index. A box found anywhere
            // else must stay empty.
            if (c == 1 || c == 3) {
                ASSERT_EQ(box->GetCount(), 2) << c;
                EXPECT_STREQ(box->GetItem(0), "BSE");
                EXPECT_EQ(box->GetItemData(0), 0u);
                EXPECT_STREQ(box->GetItem(1), "NSE");
                EXPECT_EQ(box->GetItemData(1), 1u);
            } else {
                EXPECT_EQ(box->GetCount(), 0) << c;
            }
        }
    }
    // The loop above also passes when a category has no such box, so these two lines make sure
    // that the filled boxes exist.
    EXPECT_NE(frame->findelement(32830, 1), nullptr);
    EXPECT_NE(frame->findelement(32830, 3), nullptr);
}

TEST_F(MainWndTest, StatusPanesFollowTheModes) {
    CMFCStatusBar* bar = frame->getstatusbar();
    ASSERT_EQ(bar->GetCount(), 8);
    // The order matters as much as the IDs, because panes are addressed by index: 1 holds the
    // status text, 2 to 4 the modes, and the last three the keyboard indicators.
    const UINT ids[] = {ID_SEPARATOR, 4, 10, 6, 7, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bar->GetItemID(i), ids[i]) << i;
    // The mode flags are plain variables, and the command UI pass carries them over to the panes.
    // That is why it runs here with the flags cleared and again after they are set.
    mx::update_command_ui();
    EXPECT_TRUE(bar->IsPaneEnabled(1));
    for (int i : {2, 3, 4}) EXPECT_FALSE(bar->IsPaneEnabled(i)) << i;
    glob.planmode = 1;
    glob.annualise = 1;
    freezereports = 1;
    mx::update_command_ui();
    // The two leading nulls let the pane index serve as the array index, so texts[2] belongs to
    // pane 2.
    const char* texts[] = {nullptr, nullptr, "Freeze Reports / Charts", "PLAN MODE", "ANNUALISE"};
    for (int i : {2, 3, 4}) {
        EXPECT_TRUE(bar->IsPaneEnabled(i)) << i;
        EXPECT_STREQ(bar->GetPaneText(i).GetString(), texts[i]);
    }
    // The flags are globals and outlive this test's frame, so they are put back here; the
    // fixture's SetUp clears them as well.
    glob.planmode = 0;
    glob.annualise = 0;
    freezereports = 0;
}

TEST_F(MainWndTest, CaptionTextTrimsCutsAndMeasures) {
    CMFCStatusBar* bar = frame->getstatusbar();
    frame->setcaptiontext("before");
    const int before = bar->GetPaneWidth(1);
    EXPECT_GT(before, 0);
    // Null and the empty string are ignored: both the text and the pane width of the earlier call
    // stay. Text made of blanks alone is different, as the first row below shows, and clears the
    // pane.
    frame->setcaptiontext(nullptr);
    frame->setcaptiontext("");
    EXPECT_STREQ(bar->GetPaneText(1).GetString(), "before");
    EXPECT_EQ(bar->GetPaneWidth(1), before);
    const std::string longtext(250, 'x');
    struct row {
        std::string in, out;
        bool zero;
    };
    // The last two rows fix the order of the steps: the text is first cut to 199 characters and
    // then trimmed. With three leading blanks, the cut keeps 3 blanks and 196 x, and the trim
    // leaves 196. Trimming first would give 199. Blanks alone end as an empty text in a pane of
    // width 0.
    const row rows[] = {
        {" \t\r\n  ", "", true},
        {"\t Queue idle \r\n", "Queue idle", false},
        {longtext, std::string(199, 'x'), false},
        {"   " + longtext, std::string(196, 'x'), false},
    };
    for (const row& r : rows) {
        frame->setcaptiontext(r.in.c_str());
        EXPECT_EQ(std::string(frame->statustext()), r.out);
        EXPECT_EQ(std::string(bar->GetPaneText(1).GetString()), r.out);
        if (r.zero)
            EXPECT_EQ(bar->GetPaneWidth(1), 0);
        else
            EXPECT_GT(bar->GetPaneWidth(1), 0);
    }
    // The ticker's hook reaches the application's frame.
    cmainfrm::captionhook("from the ticker");
    EXPECT_STREQ(frame->statustext(), "from the ticker");
}

TEST_F(MainWndTest, LooksAreStoredAndKeepTheirStyle) {
    // SendMessage returns after the command has been handled, so the new look can be checked at
    // once without pumping messages.
    frame->SendMessage(WM_COMMAND, 217);
    EXPECT_EQ(frame->getlook(), 217);
    EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(), CMFCVisualManagerOffice2007::Office2007_Silver);
    EXPECT_EQ(app.GetInt("ApplicationLook", 0), 217);
    {
        // This second frame is only constructed and never gets a window. Its look can therefore
        // come only from the value stored by the command above.
        cmainfrm again;  // reads the stored look
        EXPECT_EQ(again.getlook(), 217);
    }
    frame->SendMessage(WM_COMMAND, 218);
    frame->SendMessage(WM_COMMAND, 212);
    // The style is a static of the manager class and is read after both commands, so it shows what
    // the pair leaves behind: Aqua, with an Office 2007 manager still installed.
    EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(), CMFCVisualManagerOffice2007::Office2007_Aqua);
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
    frame->SendMessage(WM_COMMAND, 219);
    EXPECT_TRUE(frame->getribbon()->IsWindows7Look());
    // The Windows 7 look is a flag on the ribbon itself, apart from the visual manager, so going
    // from 219 to another look has to switch it off again.
    frame->SendMessage(WM_COMMAND, 210);
    EXPECT_FALSE(frame->getribbon()->IsWindows7Look());
    EXPECT_EQ(app.GetInt("ApplicationLook", 0), 210);
}

TEST_F(MainWndTest, CaptionBarToggles) {
    cmfccaptionbar* bar = frame->getcaptionbar();
    ASSERT_TRUE(bar->GetSafeHwnd());
    EXPECT_STREQ(bar->GetButtonText().GetString(), "Options...");
    EXPECT_EQ(bar->GetButtonCommand(), 220u);
    EXPECT_STREQ(bar->button_tooltip().GetString(), "Click here to see more options");
    EXPECT_STREQ(bar->GetImageToolTip().GetString(), "Important");
    EXPECT_NE(bar->GetBitmap(), nullptr);
    // The ticker bar covers the caption bar.
    ASSERT_NE(frame->gettickbar(), nullptr);
    EXPECT_EQ(frame->gettickbar()->GetParent(), bar);
    // The starting state is read, not assumed, so the test holds whether the bar starts shown or
    // hidden. Comparing with FALSE turns the BOOL into a true bool, which makes the later
    // comparisons exact.
    const bool shown = bar->IsWindowVisible() != FALSE;
    frame->SendMessage(WM_COMMAND, 221);
    EXPECT_EQ(bar->IsWindowVisible() != FALSE, !shown);
    frame->SendMessage(WM_COMMAND, 221);
    EXPECT_EQ(bar->IsWindowVisible() != FALSE, shown);
}

TEST_F(MainWndTest, QueryCategoryOpensOrBringsTheQueryWindow) {
    ASSERT_EQ(app.findframe(app.querytemplate()), nullptr);
    // The fixture sets glob.catquery to 1, so this call tells the frame that the query category
    // was picked, without going through the ribbon.
    frame->categorychanged(1);
    mxtest::pump();
    auto* child = dynamic_cast<cchildfrm*>(app.findframe(app.querytemplate()));
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->IsWindowVisible());
    // Minimised: restored. Closed (hidden): the same window again.
    child->ShowWindow(SW_MINIMIZE);
    mxtest::pump();
    frame->categorychanged(1);
    mxtest::pump();
    EXPECT_FALSE(child->IsIconic());
    child->SendMessage(WM_CLOSE);
    mxtest::pump();
    EXPECT_FALSE(child->IsWindowVisible());
    // Closing only hides the window: the template still has the same frame, so the child pointer
    // stays valid. The next category change must show that frame and not open a second one.
    EXPECT_EQ(app.findframe(app.querytemplate()), child);
    frame->categorychanged(1);
    mxtest::pump();
    EXPECT_EQ(app.findframe(app.querytemplate()), child);
    EXPECT_TRUE(child->IsWindowVisible());
}

// The planner's window for its tab: a view whose refresh loses the focus,
// as the queue download's progress window does when it disables the main
// window and goes.
class plandoc : public CDocument {
    // The document template creates its document, frame and view from their runtime classes, which
    // needs the DYNCREATE macros on all three.
    DECLARE_DYNCREATE(plandoc)
};
IMPLEMENT_DYNCREATE(plandoc, CDocument)
class planframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(planframe)
};
IMPLEMENT_DYNCREATE(planframe, CMDIChildWndEx)
class planview : public CView {
    DECLARE_DYNCREATE(planview)
protected:
    // OnDraw is pure virtual in CView, so the view could not be created without this empty body.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(planview, CView)
struct planner : svcplanner {
    // refresh() uses this pointer unchecked, so a test must set it before the planner category is
    // picked.
    CWnd* main = nullptr;
    int refreshes = 0;
    // The object installs itself as the planner service for as long as it lives, and its
    // destructor puts null back, so a local one cannot leave a dangling service behind. The cast
    // on nullptr tells install() which service is meant.
    planner() { svc::install(static_cast<svcplanner*>(this)); }
    ~planner() override { svc::install(static_cast<svcplanner*>(nullptr)); }
    int docclasses(svc::docclasses& o) override {
        o = {RUNTIME_CLASS(plandoc), RUNTIME_CLASS(planframe), RUNTIME_CLASS(planview)};
        return 0;
    }
    void refresh() override {
        ++refreshes;
        // Disabling the main window takes the focus from the view inside it, and enabling it again
        // does not give it back. The view can hold the focus afterwards only if it is set after
        // the refresh.
        main->EnableWindow(FALSE);
        main->EnableWindow(TRUE);
    }
    void hidepopup() override {}
};

// The planner's tab (picked on the ribbon) opens or brings its window
// forward, refreshes it once and leaves its view focused, though the
// refresh took the focus.
TEST_F(MainWndTest, PlannerCategoryLeavesItsViewFocused) {
    planner p;
    p.main = frame;
    // SetUp made the templates before this planner was installed. They are made anew so that the
    // planner's template is built from the classes that docclasses() returns.
    app.deletetemplates();
    app.maketemplates();
    ASSERT_NE(app.plannertemplate(), nullptr);
    ASSERT_NE(openquery(), nullptr);
    cmfcribbonbar* bar = frame->getribbon();
    for (const char* round : {"opened", "brought forward"}) {
        SCOPED_TRACE(round);
        // Each round starts from the query tab, so that picking the planner's tab is a real change
        // of category. The first round has to open the window, and the second finds it behind the
        // query window.
        ASSERT_TRUE(bar->SetActiveCategory(bar->GetCategory(glob.catquery)));
        mxtest::pump();
        ASSERT_TRUE(bar->SetActiveCategory(bar->GetCategory(glob.catplanner)));
        mxtest::pump();
        CFrameWnd* f = app.findframe(app.plannertemplate());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(frame->MDIGetActive(), f);
        CWnd* focus = CWnd::GetFocus();
        EXPECT_TRUE(focus && focus == f->GetActiveView()) << "the planner's view holds the focus";
    }
    // Two rounds with one refresh each make 2; a higher count would mean that one tab change
    // refreshed more than once.
    EXPECT_EQ(p.refreshes, 2);
}

TEST_F(MainWndTest, CloseBeforeLoginKeepsTheWindow) {
    cuser user;
    cuser* old = glob.user();
    // The new user lives on this test's stack, so the old pointer has to be back before the body
    // ends, as TearDown still destroys the frame after that. The check in between is an EXPECT,
    // which lets the restore run even when it fails.
    glob.install(&user);
    frame->SendMessage(WM_CLOSE);
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    glob.install(old);
}

TEST_F(MainWndTest, DestroyLogsItsSteps) {
    mxtest::TempDir dir;
    const std::string path = dir.file("trace.log");
    tu::dlog_reset();
    dlogctl(("+w" + path + "|t(l_oN)").c_str());
    frame->DestroyWindow();
    // The frame object goes with its window, so both pointers are cleared here; TearDown tests
    // frame for null before it touches it.
    frame = nullptr;
    app.m_pMainWnd = nullptr;
    tu::dlog_reset();
    const std::string log = mxtest::TempDir::read(path);
    std::size_t at = 0;
    for (const char* line : {"REMOVING PROP INFORMATION", "PROP INFORMATION REMOVED SUCCESSFULLY!",
                             "RELEASING MAINFRAME...", "MAINFRAME RELEASED SUCCESSFULLY..."}) {
        // Each search starts where the previous line was found, so the four lines must come in
        // this order; a line that appears only earlier in the log counts as missing.
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
}

}  // namespace
