// The black-box responder: a script answers modal requests by kind,
// template id and caption; the transcript records requests (matched and
// unexpected), dialogs created and destroyed, and texts set on them.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>

#include "common/tempdir.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/winapp.h"
#include "support/blackbox.h"
#include "support/testkit.h"

namespace {

constexpr DWORD kBoxChild = WS_CHILD | WS_VISIBLE;
// Shared by templates 9101 and 9102. The static has an id of its own, 201, so that a text can be
// set on it and found in the transcript.
const mx::dlg_item kBoxItems[] = {
    {"Static", kBoxChild, 0, 201, "", 5, 5, 80, 10, nullptr, 0, 0},
    {"Button", kBoxChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 5, 20, 40, 14, nullptr, 0, 0},
};
// Field 302 has ES_PASSWORD; its text appears in the transcript as asterisks, while that of 301 is
// written out.
const mx::dlg_item kLoginItems[] = {
    {"Edit", kBoxChild | WS_TABSTOP, 0, 301, "", 5, 5, 80, 12, nullptr, 0, 0},
    {"Edit", kBoxChild | WS_TABSTOP | ES_PASSWORD, 0, 302, "", 5, 20, 80, 12, nullptr, 0, 0},
    {"Button", kBoxChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "Login", 5, 35, 40, 14, nullptr, 0, 0},
};
// The number after each item array is its length and has to be kept in step with the array by
// hand, as does the 3 in kBoxSet for the dialogs.
const mx::dlg_template kBoxDialogs[] = {
    {9101, "Modal one", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 40, false, "MS Sans Serif", 8, true,
     kBoxItems, 2},
    {9102, "Waiting", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 40, false, "MS Sans Serif", 8, true,
     kBoxItems, 2},
    {9103, "Login", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 60, false, "MS Sans Serif", 8, true,
     kLoginItems, 3},
};
const mx::resource_set kBoxSet = {"blackbox", nullptr, 0, kBoxDialogs, 3, nullptr, 0};

// A dialog that keeps what its two fields held when Login was pressed.
class LoginDialog : public CDialog {
public:
    LoginDialog() : CDialog(9103u) {}
    CString user, password;
    void OnOK() override {
        // Both fields are read before the base class ends the dialog, while the controls still
        // exist. The caller can then look at the members after DoModal has returned.
        GetDlgItemText(301, user);
        GetDlgItemText(302, password);
        CDialog::OnOK();
    }
};

class BlackBox : public ::testing::Test {
protected:
    void SetUp() override { mx::add_resource_set(&kBoxSet); }
    // Also runs when an ASSERT has left a test early, so a responder or resource set still active
    // does not reach the next test. Stopping twice, here and in the test body, is expected.
    void TearDown() override {
        mxtest::black_box_stop();
        mx::reset_resource_sets();
    }
    mxtest::TempDir dir;
};

TEST_F(BlackBox, ScriptAnswersAndTranscriptRecords) {
    // Captions and texts match as parts: "Confirm" fits "Confirm delete", and an empty caption
    // fits any. The comment, the blank line and the line ending in \r\n check that the reader
    // copes with them. The file and menu rules are parsed but not called on.
    std::string script = dir.write("script.txt",
                                   "# answers for one run\n"
                                   "msgbox * \"\" \"Other text\" -> answer IDYES\n"
                                   "msgbox * \"Confirm\" -> answer IDYES\n"
                                   "\n"
                                   "dialog 9101 \"\" -> answer 5\n"
                                   "file * \"Save\" -> path \"/tmp/a b.xlsx\"\r\n"
                                   "menu * \"\" -> command 33167\n");
    std::string transcript = dir.file("transcript.txt");
    std::string error;
    ASSERT_TRUE(mxtest::black_box_start(script, transcript, &error)) << error;

    EXPECT_EQ(MessageBoxA(nullptr, "Delete \"x\"?\n", "Confirm delete", MB_YESNO), IDYES);
    // The text "Other" does not contain "Other text" and the caption lacks "Confirm", so no rule
    // fits. The answer is IDNO, written in the transcript as its number, 7.
    EXPECT_EQ(MessageBoxA(nullptr, "Other", "Other", MB_YESNO), IDNO) << "unexpected: answered as strict";
    EXPECT_EQ(MessageBoxA(nullptr, "Some Other text here", "Any", MB_YESNO), IDYES) << "matched by its text";
    CDialog modal(9101u);
    // The dialog is answered without being opened, which is why the transcript has no "created
    // 9101" line.
    EXPECT_EQ(modal.DoModal(), 5);
    {
        CDialog waiting(9102u);
        ASSERT_TRUE(waiting.Create(9102u));
        waiting.SetDlgItemText(201, "Loading\tdata...");
        // The dialog's own caption is recorded as a text on control 0, while the static above is
        // recorded under 201 with its tab escaped.
        waiting.SetWindowText("Still waiting");
        waiting.DestroyWindow();
    }
    mxtest::black_box_stop();
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal msgbox 0 \"Confirm delete\" \"Delete \\\"x\\\"?\\n\" -> answer IDYES\n"
              "modal msgbox 0 \"Other\" \"Other\" -> unexpected 7\n"
              "modal msgbox 0 \"Any\" \"Some Other text here\" -> answer IDYES\n"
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
    // Registered before DoModal, which does not return until the dialog is closed. With the reply
    // "show" the dialog really runs, so something has to press OK from inside.
    mxtest::when_created(9101, [](HWND w) { ::SendMessageA(w, WM_COMMAND, IDOK, 0); });
    CDialog modal(9101u);
    EXPECT_EQ(modal.DoModal(), IDOK);
    mxtest::black_box_stop();
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal dialog 9101 \"Modal one\" \"\" -> show\n"
              "created 9101 \"Modal one\" modal\n"
              "destroyed 9101\n");
}

TEST_F(BlackBox, TypedTextsAndPressDriveTheDialogAndPasswordsStayOut) {
    // Only the first line, without its \r\n, is to be typed; the second line shows that the rest
    // of the file is ignored.
    std::string secret = dir.write("pw", "S3cret-Pw\r\nsecond line\n");
    std::string script = dir.write(
        "s.txt", "dialog 9103 \"Log\" -> type 301 \"demo\" type 302 file \"" + secret + "\" press IDOK\n");
    std::string transcript = dir.file("t.txt");
    std::string error;
    ASSERT_TRUE(mxtest::black_box_start(script, transcript, &error)) << error;
    LoginDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.user, "demo");
    EXPECT_STREQ(dlg.password, "S3cret-Pw");
    mxtest::black_box_stop();
    // The transcript repeats the reply with the path of the file but not its content, and shows
    // the typed password as asterisks.
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal dialog 9103 \"Login\" \"\" -> type 301 \"demo\" type 302 file \"" + secret +
                  "\" press IDOK\n"
                  "created 9103 \"Login\" modal\n"
                  "text 9103 301 \"demo\"\n"
                  "text 9103 302 *****\n"
                  "destroyed 9103\n");
}

TEST_F(BlackBox, SnapshotOnTheSignalDescribesAndPicturesTheMainWindow) {
    std::string transcript = dir.file("t.txt");
    ASSERT_TRUE(mxtest::black_box_start("", transcript));
    ASSERT_TRUE(mxtest::black_box_snapshot_signal());
    mxtest::black_box_set_picture(dir.file("main.png"));
    std::unique_ptr<CWinApp> own;
    // Makes an application object only if the test program does not already have one. own keeps it
    // alive to the end of the test, as AfxGetApp() is used below.
    if (!AfxGetApp()) own = std::make_unique<CWinApp>("blackbox");
    CDialog main;
    ASSERT_TRUE(main.Create(9101u));
    main.SetWindowText("Main window");  // a text set arms the snapshot
    main.ShowWindow(SW_SHOW);
    AfxGetApp()->m_pMainWnd = &main;
    ::raise(SIGUSR1);
    // Pumped before the main window is cleared, so that the first signal is handled while main is
    // still set; otherwise both snapshots could report none.
    mxtest::pump();
    // Besides preparing the "snapshot none" case, this keeps the application from pointing at main
    // after the local dialog is gone.
    AfxGetApp()->m_pMainWnd = nullptr;
    ::raise(SIGUSR1);  // no main window
    mxtest::pump();
    main.DestroyWindow();
    mxtest::black_box_stop();
    // A window line gives depth, control id, class, text and visibility: the dialog is at depth 0,
    // its two controls at depth 1, and the button's id 1 is IDOK.
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "created 9101 \"Modal one\" modeless\n"
              "text 9101 0 \"Main window\"\n"
              "snapshot \"Main window\"\n"
              "window 0 0 \"#32770\" \"Main window\" visible\n"
              "window 1 201 \"Static\" \"\" visible\n"
              "window 1 1 \"Button\" \"OK\" visible\n"
              "picture \"" +
                  dir.file("main.png") +
                  "\" saved\n"
                  "snapshot end\n"
                  "snapshot none\n"
                  "destroyed 9101\n");
    // A PNG file starts with one non-text byte followed by these three letters, so the check skips
    // the first byte.
    EXPECT_EQ(mxtest::TempDir::read(dir.file("main.png")).substr(1, 3), "PNG");
}

// A print dialog answered with Print to File: OK, the PDF device and the
// file named; a print dialog answered plainly prints to no file.
TEST_F(BlackBox, PrintDialogPrintsToTheFileNamed) {
    // The order of the rules matters: "Print" is also part of "Print Setup", so with the lines
    // swapped the setup dialog would be answered by the tofile rule.
    std::string script = dir.write("s.txt",
                                   "print * \"Print Setup\" -> answer IDOK\n"
                                   "print * \"Print\" -> tofile \"/tmp/out put.pdf\"\n");
    std::string transcript = dir.file("t.txt");
    std::string error;
    ASSERT_TRUE(mxtest::black_box_start(script, transcript, &error)) << error;
    CPrintDialog print(FALSE);
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_TRUE(print.PrintToFile());
    EXPECT_STREQ(print.GetDeviceName(), "PDF");
    EXPECT_STREQ(print.GetFileName(), "/tmp/out put.pdf");
    // TRUE makes this the setup dialog, which the plain IDOK rule answers; no file name carries
    // over from the print dialog before it.
    CPrintDialog setup(TRUE);
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_FALSE(setup.PrintToFile());
    EXPECT_STREQ(setup.GetFileName(), "");
    mxtest::black_box_stop();
    EXPECT_EQ(mxtest::TempDir::read(transcript),
              "modal print 0 \"Print\" \"\" -> tofile \"/tmp/out put.pdf\"\n"
              "modal print 0 \"Print Setup\" \"\" -> answer IDOK\n");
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
        {"dialog 1 \"\" -> type x \"a\"\n", ":1: bad control after type"},
        {"dialog 1 \"\" -> type 5 file a\n", ":1: missing quoted text after type"},
        {"msgbox * \"\" -> press IDOK\n", ":1: type and press drive dialogs only"},
        {"file * \"\" -> tofile \"a.pdf\"\n", ":1: tofile answers print dialogs only"},
        {"print * \"\" -> tofile a.pdf\n", ":1: missing quoted path after tofile"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string script = dir.write("bad.txt", r.text);
        std::string error;
        EXPECT_FALSE(mxtest::black_box_start(script, "", &error));
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
        // A refused script must leave the responder off, so the next row starts from the same
        // state.
        EXPECT_FALSE(mxtest::black_box_active());
    }
    std::string error;
    // A path in the temporary directory that was not written: a file that cannot be read is
    // refused like a broken one.
    EXPECT_FALSE(mxtest::black_box_start(dir.file("missing.txt"), "", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
