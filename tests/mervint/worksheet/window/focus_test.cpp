// The "Work Sheet" ribbon tab follows the focus into the worksheet view
// once the start-up has finished: the ribbon refuses every switch before
// that (glob.uiready 0), so these tests run as after the start-up.
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "wintest.h"

namespace wintest {
namespace {

class Focus : public WindowTest {
protected:
    cmfcribbonbar* bar = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        asstarted();
        bar = app.getribbon();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        glob.uiready = 0;
        WindowTest::TearDown();
    }
    int active() const { return bar->GetCategoryIndex(bar->GetActiveCategory()); }
};

TEST_F(Focus, TheViewsFocusBringsTheWorkSheetTab) {
    ASSERT_STREQ(bar->GetCategory(cwinappex::kcatworksheet)->GetName(), "Work Sheet");
    struct row {
        const char* name;
        bool minimised;
        int chosen;  // glob.nocatswitch: the user picked a tab
        int want;
    } rows[] = {
        {"shown ribbon", false, 0, cwinappex::kcatworksheet},
        {"the user's tab", false, 1, cwinappex::kcatquery},
        {"minimised ribbon", true, 0, cwinappex::kcatquery},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (bar->IsMinimized()) bar->ToggleMimimizeState();
        ASSERT_TRUE(bar->SetActiveCategory(bar->GetCategory(cwinappex::kcatquery)));
        ASSERT_EQ(active(), cwinappex::kcatquery);
        if (r.minimised) bar->ToggleMimimizeState();
        glob.nocatswitch = r.chosen;
        view->SendMessage(WM_SETFOCUS);
        mxtest::pump();
        EXPECT_EQ(active(), r.want);
        EXPECT_EQ(glob.nocatswitch, 0) << "cleared in every case";
    }
    if (bar->IsMinimized()) bar->ToggleMimimizeState();
}

}  // namespace
}  // namespace wintest
