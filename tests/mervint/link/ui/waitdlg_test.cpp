// The wait notice: its line by mode, its own timer ends it with OK, and
// Enter and Escape do nothing.
#include <gtest/gtest.h>

#include <string>

#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "support/testkit.h"
#include "link/ui/cwaitdlg.h"

namespace {

using dlgtest::text_of;
using mx::modal_kind;

// The callback runs inside DoModal. The mode is compared with case, so "WorkerReady" shows an
// empty line, as do "" and null.
TEST(WaitDialog, LineByModeAndOkAtTheFirstTick) {
    dlgtest::sets res;
    struct row {
        const char* mode;
        const char* line;
    } rows[] = {{"workerready", cwaitdlg::kready}, {"WorkerReady", ""}, {"", ""}, {nullptr, ""}};
    for (const row& r : rows) {
        cwaitdlg dlg(r.mode);
        // Starting at false, this also fails the test when the callback did not run.
        bool alive = false;
        mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                     EXPECT_EQ(text_of(w, cwaitdlg::ktext), r.line);
                                     mxtest::press_key(w, VK_RETURN);
                                     mxtest::press_key(w, VK_ESCAPE);
                                     // Messages left by the two keys are handled before the window
                                     // is looked at; otherwise a late close would go unseen.
                                     mxtest::pump();
                                     alive = ::IsWindow(w) != FALSE;
                                     EXPECT_TRUE(mxtest::fire_timer(w, cwaitdlg::ktimer));
                                 }),
                                 cwaitdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDOK) << (r.mode ? r.mode : "null");
        EXPECT_TRUE(alive);
    }
}

// The callback does nothing, so the dialog's own timer has to end the loop.
TEST(WaitDialog, ClosesItselfWithoutHelp) {
    dlgtest::sets res;
    cwaitdlg dlg("workerready");
    mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([](HWND) {}), cwaitdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Of 250 characters the first 199 are kept, and the copy still ends with a null. No window is
// needed for this.
TEST(WaitDialog, LongModeIsCut) {
    const std::string mode(250, 'm');
    cwaitdlg dlg(mode.c_str());
    EXPECT_EQ(std::string(dlg.mode()), mode.substr(0, 199));
}

}  // namespace
