// The main frame's close against the loopback stand-in: after a login the
// settings and user-report files go up and the session ends; a failed
// settings upload keeps the local file; a multiple login uploads nothing.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "linktest.h"
#include "mainwndtest.h"
#include "link/net/downloader.h"
#include "link/net/user.h"
#include "link/net/webtask.h"

namespace {

// Adds a local server and a logged-in session to the main window fixture, so that closing the
// frame makes real uploads that posts() can look up.
class CloseTest : public mwtest::MainWndTest {
protected:
    // The order of the members matters: they are destroyed from the last to the first, so web goes
    // before the user and dl it refers to, and dl before its host.
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost host;
    std::unique_ptr<cdownloader> dl;
    cuser user;
    std::unique_ptr<cwebtask> web;
    cuser* olduser = nullptr;
    cwebtask* oldweb = nullptr;

    void SetUp() override {
        MainWndTest::SetUp();
        mx::link::global_init();
        fix.write("users.ini", "[demo]\npassword=pw\nuid=D1\naddprd=1\n");
        standin::Options opt;
        opt.fixture_dir = fix.path();
        opt.run_dir = run.path();
        srv = std::make_unique<standin::Server>(opt);
        ASSERT_TRUE(srv->ok()) << srv->error();
        host.temp = tmp.path();
        host.cabundle = mxtest::TempDir::read(srv->ca_path());
        // The port is known only once the server runs, so the addresses are filled in after the
        // ok() check.
        host.primary = host.fallback = "127.0.0.1:" + std::to_string(srv->port("https"));
        host.loginaddr = host.curaddr = srv->url("https") + "/divuro/bin/sr.php";
        host.messages = false;
        host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        dl = std::make_unique<cdownloader>(&host);
        web = std::make_unique<cwebtask>(user, *dl);
        // No login is run here: the server's state and the client's record are both set by hand,
        // with the uid given in users.ini.
        srv->brain().set_logged_in("demo");
        user.setloginid("demo");
        user.setuid("D1");
        user.setworker(host.primary.c_str());
        olduser = glob.user();
        oldweb = glob.webtask();
        glob.install(&user);
        glob.install(web.get());
        cwebtask::multiplelogin = 0;
        // The unnamed streams close at the end of their statements, so both files are complete on
        // disk before the frame looks for them.
        std::ofstream(glob.settingsini) << "[On_Merovanix_Start_Up]\n";
        std::ofstream(std::string(glob.userrepsdir) + "/" + glob.favreps) << "my reports";
    }
    void TearDown() override {
        // The base is torn down while the test's user and web task are still installed. The old
        // pointers go back before the members are destroyed, or glob would keep pointing at dead
        // objects.
        MainWndTest::TearDown();
        glob.install(olduser);
        glob.install(oldweb);
        cwebtask::multiplelogin = 0;
    }
    // The upload posts of a type.
    std::vector<standin::Recorded> posts(const std::string& type) const {
        std::vector<standin::Recorded> out;
        for (const auto& r : srv->requests())
            for (const auto& p : r.parts)
                if (p.name == "type" && p.data == type) out.push_back(r);
        return out;
    }
    // SendMessage returns after the close was handled. frame and m_pMainWnd are then set to null
    // so that later code does not use a window that is gone.
    void close() {
        frame->SendMessage(WM_CLOSE);
        mxtest::pump();
        frame = nullptr;
        app.m_pMainWnd = nullptr;
    }
    static bool exists(const std::string& p) { return std::filesystem::exists(p); }
};

TEST_F(CloseTest, UploadsTheUsersFilesAndEndsTheSession) {
    const std::string reps = std::string(glob.userrepsdir) + "/" + glob.favreps;
    close();
    ASSERT_EQ(posts("profile").size(), 1u);
    ASSERT_EQ(posts("userreps").size(), 1u);
    const auto profile = posts("profile");
    std::string all;
    // The parts are joined into one text, so the file name is found whichever part carries it.
    for (const auto& p : profile[0].parts) all += p.name + "=" + p.data + ";";
    EXPECT_NE(all.find("user_settings.ini"), std::string::npos) << all;
    EXPECT_FALSE(exists(glob.settingsini));
    EXPECT_TRUE(exists(reps));
    EXPECT_STREQ(user.getloginid(), "");
}

TEST_F(CloseTest, FailedSettingsUploadKeepsTheFile) {
    std::string err;
    // The rule matches on the type field, so only the settings upload is answered with status 500.
    ASSERT_TRUE(srv->add_rules_text("rule\nfield type profile\nstatus 500\n", &err)) << err;
    close();
    EXPECT_FALSE(posts("profile").empty());  // the link tries again
    EXPECT_TRUE(exists(glob.settingsini));
}

TEST_F(CloseTest, MultipleLoginUploadsNothing) {
    cwebtask::multiplelogin = 1;
    close();
    EXPECT_TRUE(posts("profile").empty());
    EXPECT_TRUE(posts("userreps").empty());
    EXPECT_TRUE(exists(glob.settingsini));
}

TEST_F(CloseTest, TransferInProgressKeepsTheWindow) {
    cdownloader* d = cwinappex::getdownloader();
    ASSERT_NE(d, nullptr);
    d->busy = 1;
    // Sent directly and not through close(), which would null the frame that the checks below
    // still need.
    frame->SendMessage(WM_CLOSE);
    mxtest::pump();
    // The flag is on the application's own object and is put back so that it does not hold up a
    // later close.
    d->busy = 0;
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_TRUE(posts("profile").empty());
    EXPECT_STREQ(user.getloginid(), "demo");
}

TEST_F(CloseTest, CloseDuringACommandWaitsForItsEnd) {
    cchildfrm* child = openquery();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(view()->showquery("Address"), 0);
    mwtest::fakeqd* dlg = mwtest::fakeqd::all().back();
    // The handle is kept by value because the frame object cannot be asked once the window is
    // destroyed.
    const HWND main = frame->GetSafeHwnd();
    bool alive = false;
    // The close arrives while the paste command is still on the stack. Destroying the frame at
    // that point would pull the window and its view from under the running handler.
    dlg->onpaste = [&] {
        ::SendMessageA(main, WM_CLOSE, 0, 0);
        alive = ::IsWindow(main) && child->GetSafeHwnd();
    };
    frame->MDIActivate(child);
    frame->SendMessage(WM_COMMAND, 57637);  // Paste, through the frame to the view
    EXPECT_EQ(dlg->verbs.back(), "paste");
    EXPECT_TRUE(alive);
    // The window still stands when the command returns; it goes only in the message loop that
    // follows.
    EXPECT_TRUE(::IsWindow(main));
    mxtest::run_until([&] { return !::IsWindow(main); });
    EXPECT_FALSE(::IsWindow(main));
    frame = nullptr;
    app.m_pMainWnd = nullptr;
}

}  // namespace
