// A click into a worksheet grid while the output window is the active child
// brings the worksheet window forward, gives its view the focus and so the
// "Work Sheet" ribbon tab; activating the output window again (as its
// window menu entry does) gives back "Output View". Run as after the
// start-up (glob.uiready 1), when the ribbon takes switches.
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "output/outview.h"
#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

class ClickFocus : public WindowTest {
protected:
    cmfcribbonbar* bar = nullptr;
    coutview* out = nullptr;
    CMDIChildWnd* outframe = nullptr;
    CMDIChildWnd* wsframe = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        asstarted();
        bar = app.getribbon();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(app.outputtemplate(), nullptr);
        app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
        mxtest::pump();
        out = coutview::get();
        ASSERT_NE(out, nullptr);
        outframe = dynamic_cast<CMDIChildWnd*>(out->GetParentFrame());
        wsframe = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        ASSERT_TRUE(outframe && wsframe);
    }
    void TearDown() override {
        glob.uiready = 0;
        glob.nocatswitch = 0;
        if (bar && bar->IsMinimized()) bar->ToggleMimimizeState();
        WindowTest::TearDown();
    }
    int active() const { return bar->GetCategoryIndex(bar->GetActiveCategory()); }
    // The child activated, its view's focus handler run.
    void activate(CMDIChildWnd* child) {
        frame->MDIActivate(child);
        mxtest::pump();
        ASSERT_EQ(frame->MDIGetActive(), child);
    }
    // Whether the focus is in the view (on it or on one of its windows).
    static bool focusin(CView* v) {
        CWnd* f = CWnd::GetFocus();
        return f && (f->m_hWnd == v->m_hWnd || v->IsChild(f));
    }
    HWND grid() {
        cvu::cv* unit = nullptr;
        if (!view->getactivegrid(&unit)) return nullptr;
        auto* g = dynamic_cast<casgrid*>(unit);
        return g ? g->m_hWnd : nullptr;
    }
};

TEST_F(ClickFocus, AClickIntoTheGridBringsTheWorkSheetTab) {
    struct row {
        const char* name;
        bool minimised;
        int want;
    } rows[] = {
        {"shown ribbon", false, cwinappex::kcatworksheet},
        {"minimised ribbon", true, cwinappex::kcatoutput},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (bar->IsMinimized()) bar->ToggleMimimizeState();
        activate(wsframe);
        activate(outframe);
        ASSERT_EQ(active(), cwinappex::kcatoutput);
        if (r.minimised) bar->ToggleMimimizeState();
        HWND g = grid();
        ASSERT_NE(g, nullptr);
        // A cell well inside the grid, past the row and column headers.
        ASSERT_TRUE(mxtest::mouse_press(g, 120, 60));
        ASSERT_TRUE(mxtest::mouse_release(g, 120, 60));
        mxtest::pump();
        EXPECT_EQ(frame->MDIGetActive(), wsframe);
        EXPECT_EQ(active(), r.want);
        // The click leaves the keys with the grid.
        EXPECT_EQ(::GetFocus(), g);
        if (!r.minimised) wstest::shot(frame->m_hWnd, "worksheet_clickfocus");
    }
}

TEST_F(ClickFocus, ActivatingAWindowBringsItsTab) {
    // As the window menu and Ctrl+F6 do: each activation moves the focus
    // into the activated window's view, whose tab follows.
    activate(wsframe);
    struct row {
        CMDIChildWnd* child;
        CView* view;
        int want;
    } rows[] = {
        {outframe, out, cwinappex::kcatoutput},
        {wsframe, view, cwinappex::kcatworksheet},
        {outframe, out, cwinappex::kcatoutput},
    };
    for (const row& r : rows) {
        activate(r.child);
        EXPECT_EQ(active(), r.want);
        EXPECT_TRUE(focusin(r.view));
    }
}

}  // namespace
}  // namespace wintest
