// The black-box responder: a script answers modal requests by kind,
// template id and caption; the transcript records requests (matched and
// unexpected), dialogs created and destroyed, and texts set on them.
#include <gtest/gtest.h>

#include <string>

#include "common/tempdir.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/blackbox.h"
#include "support/testkit.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const mx::dlg_item kItems[] = {
    {"Static", kChild, 0, 201, "", 5, 5, 80, 10, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 5, 20, 40, 14, nullptr, 0, 0},
};
const mx::dlg_template kDialogs[] = {
    {9101, "Modal one", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 40, false, "MS Sans Serif", 8, true,
     kItems, 2},
    {9102, "Waiting", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 40, false, "MS Sans Serif", 8, true,
     kItems, 2},
};
const mx::resource_set kSet = {"blackbox", nullptr, 0, kDialogs, 2, nullptr, 0};

class BlackBox : public ::testing::Test {
protected:
    void SetUp() override { mx::add_resource_set(&kSet); }
    void TearDown() override {
        mxtest::black_box_stop();
        mx::reset_resource_sets();
    }
    mxtest::TempDir dir;
};

TEST_F(BlackBox, ScriptAnswersAndTranscriptRecords) {
    std::string script = dir.write("script.txt",
                                   "# answers for one run\n"
                                   "msgbox * \"Confirm\" -> answer IDYES\n"
                                   "\n"
                                   "dialog 9101 \"\" -> answer 5\n"
                                   "file * \"Save\" -> path \"/tmp/a b.xlsx\"\r\n"
                                   "menu * \"\" -> command 33167\n");
    std::string transcript = dir.file("transcript.txt");
    std::string error;
    ASSERT_TRUE(mxtest::black_box_start(script, transcript, &error)) << error;

    EXPECT_EQ(MessageBoxA(nullptr, "Delete \"x\"?\n", "Confirm delete", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Other", "Other", MB_YESNO), IDNO) << "unexpected: answered as strict";
    CDialog modal(9101u);
    EXPECT_EQ(modal.DoModal(), 5);
    {
        CDialog waiting(9102u);
        ASSERT_TRUE(waiting.Create(9102u));
        waiting.SetDlgItemText(201, "Loading\tdata...");
        waiting.SetWindowText("Still waiting");
        waiting.DestroyWindow();
    }
    mxtest::black_box_stop();
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal msgbox 0 \"Confirm delete\" \"Delete \\\"x\\\"?\\n\" -> answer IDYES\n"
              "modal msgbox 0 \"Other\" \"Other\" -> unexpected 7\n"
              "modal dialog 9101 \"Modal one\" \"\" -> answer 5\n"
              "created 9102 \"Waiting\" modeless\n"
              "text 9102 201 \"Loading\\tdata...\"\n"
              "text 9102 0 \"Still waiting\"\n"
              "destroyed 9102\n");
}

TEST_F(BlackBox, ShownDialogsAreRecordedAsModal) {
    std::string script = dir.write("s.txt", "dialog 9101 \"Modal\" -> show\n");
    std::string transcript = dir.file("t.txt");
    ASSERT_TRUE(mxtest::black_box_start(script, transcript));
    mxtest::when_created(9101, [](HWND w) { ::SendMessageA(w, WM_COMMAND, IDOK, 0); });
    CDialog modal(9101u);
    EXPECT_EQ(modal.DoModal(), IDOK);
    mxtest::black_box_stop();
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal dialog 9101 \"Modal one\" \"\" -> show\n"
              "created 9101 \"Modal one\" modal\n"
              "destroyed 9101\n");
}

TEST_F(BlackBox, BrokenScriptsAreRefusedWithTheirLine) {
    struct row {
        const char* text;
        const char* why;
    };
    const row rows[] = {
        {"window * \"\" -> answer 1\n", ":1: unknown kind window"},
        {"# fine\nmsgbox x \"\" -> answer 1\n", ":2: bad template id"},
        {"msgbox * Confirm -> answer 1\n", ":1: missing quoted caption"},
        {"msgbox * \"\" answer 1\n", ":1: missing ->"},
        {"msgbox * \"\" -> answer MAYBE\n", ":1: bad number MAYBE"},
        {"msgbox * \"\" ->\n", ":1: missing reply"},
        {"file * \"\" -> path \"unterminated\n", ":1: missing quoted text after path"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string script = dir.write("bad.txt", r.text);
        std::string error;
        EXPECT_FALSE(mxtest::black_box_start(script, "", &error));
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
        EXPECT_FALSE(mxtest::black_box_active());
    }
    std::string error;
    EXPECT_FALSE(mxtest::black_box_start(dir.file("missing.txt"), "", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
