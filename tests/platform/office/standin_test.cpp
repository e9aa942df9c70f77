// The applications' main windows as other code looks for them: found by
// class while the application runs, shown and hidden through ShowWindow,
// gone afterwards.
#include <gtest/gtest.h>

#include <string>

#include "mfc/wnd/winmsg.h"
#include "office/wd.h"
#include "office/xl.h"
#include "office_fixture.h"

namespace {

class StandIn : public officetest::OfficeTest {};

template <class App>
void check_main_window(const char* wndclass) {
    // Holds only while no other application of this kind is running, so earlier tests must have
    // released theirs.
    EXPECT_EQ(FindWindowA(wndclass, nullptr), nullptr) << wndclass;
    App* app = App::Create();
    ASSERT_TRUE(app);
    HWND h = FindWindowA(wndclass, nullptr);
    ASSERT_NE(h, nullptr) << wndclass;
    std::string lower = wndclass;
    // Lowers the ASCII letters only, which is enough for class names: XLMAIN becomes xlmain.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_EQ(FindWindowA(lower.c_str(), nullptr), h) << "the class compares ignoring case";
    EXPECT_TRUE(IsWindow(h));
    EXPECT_FALSE(app->Visible());
    // Showing the window from outside has to change the application's own state, not just the
    // window's.
    ShowWindow(h, SW_SHOWNORMAL);
    EXPECT_TRUE(app->Visible());
    EXPECT_TRUE(UpdateWindow(h));
    EXPECT_TRUE(SetForegroundWindow(h));
    EXPECT_TRUE(BringWindowToTop(h));
    ShowWindow(h, SW_HIDE);
    EXPECT_FALSE(app->Visible());
    app->Release();
    EXPECT_EQ(FindWindowA(wndclass, nullptr), nullptr) << wndclass;
    // The handle taken while the application ran is dead as well, not merely missing from the
    // search by class.
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(StandIn, MainWindowsLiveWithTheirApplications) {
    check_main_window<office::xl::Application>("XLMAIN");
    check_main_window<office::wd::Application>("OpusApp");
}

}  // namespace
