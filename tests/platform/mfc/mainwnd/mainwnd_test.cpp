// A destroyed frame deletes itself; when it was the application's main
// window, the application forgets it first, so AfxGetMainWnd answers null
// instead of reading the freed frame (a timer that asks for the main
// window after the exit command must find none). Another frame's
// destruction leaves the main window as it was.
#include <gtest/gtest.h>

#include "mfc/frame/framewnd.h"
#include "support/testkit.h"

namespace {

CWinAppEx g_app;

TEST(MainWnd, DestroyedMainFrameIsForgotten) {
    struct row {
        const char* name;
        bool main;  // the destroyed frame is the main window
    };
    for (const row& r : {row{"the main frame", true}, row{"another frame", false}}) {
        SCOPED_TRACE(r.name);
        CFrameWnd* keep = new CFrameWnd;
        CFrameWnd* gone = new CFrameWnd;
        ASSERT_TRUE(keep->LoadFrame(1));
        ASSERT_TRUE(gone->LoadFrame(1));
        AfxGetApp()->m_pMainWnd = r.main ? gone : keep;
        gone->DestroyWindow();
        mxtest::pump();
        if (r.main) {
            EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
            EXPECT_EQ(AfxGetMainWnd(), nullptr);
        } else {
            EXPECT_EQ(AfxGetApp()->m_pMainWnd, keep);
            EXPECT_EQ(AfxGetMainWnd(), keep);
        }
        AfxGetApp()->m_pMainWnd = nullptr;
        keep->DestroyWindow();
        mxtest::pump();
    }
}

}  // namespace
