// The login's post-login steps against the stand-in: access points and
// status, the worker, the agreement and the update notice, and the
// communication failure.
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/cglob.h"
#include "link/ui/clienthost.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;
namespace fs = std::filesystem;

// The login dialog as the user would leave it: the record filled by the
// access point's reply, or cancelled.
struct logindlg : apptest::classes<svcmainwnd> {
    // The defaults describe a login that succeeds. A test changes only the fields its case needs
    // before it calls login().
    int answer = IDOK;
    std::string addprd = "mervint", status = "OK";
    int logindialog(CWnd*) override {
        // Any answer but IDOK leaves before the user record is touched, as a cancelled dialog
        // would.
        if (answer != IDOK) return answer;
        cuser* u = glob.user();
        u->setloginid("tester");
        getclientuser().setloginid("tester");  // the server service's record names the user's folder
        u->setpassword("pw");
        u->setaddprd(addprd.c_str());
        u->setstatus(status.c_str());
        return IDOK;
    }
};

// The notice hook is a plain function without an object to hold state, so the texts are collected
// in this shared list. SetUp empties it, and tests with several cases clear it between them.
std::vector<std::string> notices;
void notice(const char* text) { notices.emplace_back(text); }

class Login : public AppTest {
protected:
    logindlg dlg;
    void SetUp() override {
        AppTest::SetUp();
        notices.clear();
        svc::setnotice(&notice);
        std::snprintf(glob.workdir, sizeof glob.workdir, "%s", folder("work").c_str());
        fs::remove_all(glob.workdir);
        fs::create_directories(glob.workdir);
    }
    void TearDown() override {
        svc::setnotice(nullptr);
        // The installed pointer came from a Session local to the test body, which has ended by
        // now, so glob must not keep it. The cast gives the null pointer the cuser type that
        // install needs.
        glob.install(static_cast<cuser*>(nullptr));
        AppTest::TearDown();
    }
    // A stand-in whose user "tester" has these extra lines.
    static std::function<void(const mxtest::TempDir&)> user(const std::string& lines) {
        // The lines are captured by value because the function runs later, when the session sets
        // up its files and the caller's string may be gone.
        return [lines](const mxtest::TempDir& fix) {
            std::ofstream(fix.file("users.ini")) << "[tester]\npassword=pw\nuid=T1\naddprd=mervint\n"
                                                 << lines;
        };
    }
    // The user has to be installed before app.login() runs, because the replaced dialog writes
    // into glob.user(). The uid T1 is the one that users.ini gives to tester.
    int login(apptest::Session& s) {
        glob.install(s.user.get());
        s.user->setuid("T1");
        return app.login();
    }
    std::string caption() {
        CString c;
        frame->GetWindowText(c);
        return c.GetString();
    }
};

TEST_F(Login, CancelledOrRefused) {
    const struct {
        int answer;
        const char* addprd;
        const char* status;
        // Cancelling ends quietly with 0. An empty addprd or a status other than OK, each after
        // IDOK, also gives 0 but shows the critical error box first.
        bool box;
    } rows[] = {{IDCANCEL, "mervint", "OK", false}, {IDOK, "", "OK", true}, {IDOK, "mervint", "NOTOK", true}};
    for (const auto& r : rows) {
        apptest::Session s(user("has_agree_lisc=Y\n"));
        dlg.answer = r.answer;
        dlg.addprd = r.addprd;
        dlg.status = r.status;
        if (r.box) {
            // The responder stands for the user and answers the one box expected here. The
            // cancelled row has none, since no box should open.
            mxtest::responder resp(
                {{modal_kind::message_box, "",
                  "CRITICAL ERROR:\nFailed to initialize postlogin environment.\nPlease contact ZANT",
                  mxtest::answer(IDOK), -1, MB_OK | MB_ICONSTOP}});
            EXPECT_EQ(login(s), 0);
        } else {
            EXPECT_EQ(login(s), 0);
        }
        EXPECT_TRUE(s.posts("").empty());
    }
}

TEST_F(Login, UpdateNotice) {
    const struct {
        const char* lines;
        // The notice needs both a message and the type Major Update, compared without regard to
        // case. A major update without text and a minor one with text stay silent, and the login
        // succeeds in all four rows.
        bool notice;
    } rows[] = {{"has_agree_lisc=Y\nmsgtype=Major Update\nmessage=Version 4 is out\n", true},
                {"has_agree_lisc=Y\nmsgtype=major update\nmessage=Version 4 is out\n", true},
                {"has_agree_lisc=Y\nmsgtype=Major Update\n", false},
                {"has_agree_lisc=Y\nmsgtype=Minor Update\nmessage=Small fixes\n", false}};
    for (const auto& r : rows) {
        notices.clear();
        apptest::Session s(user(r.lines));
        ASSERT_EQ(login(s), 1) << r.lines;
        EXPECT_EQ(notices.size(), r.notice ? 1u : 0u) << r.lines;
        if (r.notice) {
            EXPECT_EQ(notices[0], "Version 4 is out");
        }
        // The update text equals the server's message in each row, also where no notice is shown.
        EXPECT_STREQ(s.user->getupdmsg(), s.user->getmessage());
        const std::string c = caption();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // caption begins with the text.
        EXPECT_EQ(c.rfind("Merovanix (3.00) ", 0), 0u) << c;
        EXPECT_NE(c.find("<Username: tester>"), std::string::npos) << c;
        EXPECT_TRUE(fs::exists(folder("work") + "/Users/tester")) << "the user's folders";
    }
}

TEST_F(Login, Agreement) {
    const struct {
        const char* url;
        int answer;  // the viewer's; 0: not shown
        int result;
        // Without an agreement address the login fails and no viewer opens. With one, the viewer's
        // answer decides: IDCANCEL gives 0 and posts nothing, IDOK gives 1 and posts acc_agreement
        // once.
        bool told;
    } rows[] = {{"", 0, 0, false},
                {"https://{https}/agree.pdf", IDCANCEL, 0, false},
                {"https://{https}/agree.pdf", IDOK, 1, true}};
    for (const auto& r : rows) {
        apptest::Session s(user(std::string("has_agree_lisc=N\nagree_pdf_url=") + r.url + "\n"));
        int rc;
        // The row with answer 0 runs without a responder, because no dialog is expected there.
        if (r.answer) {
            mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::answer(r.answer), 30065}});
            rc = login(s);
        } else {
            rc = login(s);
        }
        EXPECT_EQ(rc, r.result) << r.url;
        EXPECT_EQ(s.posts("acc_agreement").size(), r.told ? 1u : 0u);
        EXPECT_TRUE(notices.empty());
    }
}

// The worker refused: the server's message as the notice, else the box.
TEST_F(Login, CommunicationFailure) {
    {
        apptest::Session s(user("has_agree_lisc=Y\n"));
        s.rules("rule\nfield work lgwr\nbody DATA0\\nSTATUS=FAILED\\nmessage=Server is busy\\nDATA2\\n\n");
        EXPECT_EQ(login(s), 0);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "Server is busy");
    }
    notices.clear();
    {
        apptest::Session s(user("has_agree_lisc=Y\n"));
        s.rules("rule\nfield work lgwr\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n");
        // This reply has no message line, and the record's own message is cleared too, so the
        // login has no text to pass on and falls back to the box.
        s.user->setmessage("");
        mxtest::responder resp({{modal_kind::message_box, "",
                                 "CRITICAL ERROR:\nFailed to communicate to server.\nPlease contact ZANT",
                                 mxtest::answer(IDOK), -1, MB_OK | MB_ICONSTOP}});
        EXPECT_EQ(login(s), 0);
        EXPECT_TRUE(notices.empty());
    }
}

}  // namespace
