// The connection profiles dialog and the proxy credentials: passwords stay
// in the secret store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/cproxyoptions.h"
#include "core/cstartupdlg.h"
#include "core/glob/parts.h"
#include "core/svc/svcserver.h"
#include "dlgtest.h"
#include "envvar.h"
#include "secret/secret.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "streams/ckdf.h"
#include "tempdir.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/folders.h"
#include "xdg_env.h"

namespace {

using mx::modal_kind;
using namespace dlgtest;

constexpr const char* kbothundefined =
    "At least one valid connection profile should be defined for Merovanix to connect to the internet!";
constexpr const char* kinsecure = "Merovanix connections will no longer be secure over the network.";
// This question belongs to a dialog in mode 1 and can be declined; the text below it is a notice
// for mode 0 with OK as its answer.
constexpr const char* krestart = "Merovanix needs to restart with the applied changes. Restart now?";
constexpr const char* krestartg = "Kindly restart Merovanix without /g parameter";

// Answers the connection dialog by writing the profile text a user typed.
struct profileserver : svcserver {
    // The profile names in the order in which the dialog asked for them.
    std::vector<std::string> asked;
    // While this is empty, editconnection() changes no setting, as if the user had typed nothing.
    std::string typed;
    int answer = IDOK;
    // The object puts itself in as the server for as long as it lives; the destructor takes it out
    // again so that no pointer to a dead object stays behind.
    profileserver() { svc::install(this); }
    ~profileserver() override { svc::install(static_cast<svcserver*>(nullptr)); }
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char* profile, char*, int) override {
        // A std::string cannot be made from a null pointer, so null is recorded as a word.
        asked.push_back(profile ? profile : "null");
        // The text is written straight into the settings, password included, so the caller has to
        // take the password out afterwards. The name is compared without case; whatever is not
        // profile2 goes to Profile1.
        if (!typed.empty())
            winisettext("Connections", profile && strieq(profile, "profile2") ? "Profile2" : "Profile1",
                        typed.c_str());
        return answer;
    }
    const char* loginid() override { return "alice"; }
};

// The restart hook is a plain function without a context argument, so the count has to be a
// global. SetUp() and each step of the table below set it to 0.
int restarts = 0;
void countrestart() { ++restarts; }

// The item that is found is used without a check, so the section and key must exist in the
// registry.
std::string itemtext(const char* section, const char* key) {
    char buf[2000];
    winifind(section, key)->totext(buf);
    return buf;
}

// Settings, paths, trace and secret store are all process-wide, so SetUp() points them at
// temporary places and TearDown() puts them back. The members are built before SetUp() runs, so
// the environment is already changed when the configuration folder is asked for.
struct Profiles : ::testing::Test {
    sets res;
    mxtest::XdgEnv xdg;
    mxtest::EnvVar store{"MEROVANIX_SECRET_STORE", "file"};
    mxtest::TempDir dir;
    profileserver server;
    // Reads dir, so it has to stay declared after it.
    std::string log = dir.file("trace.log");
    char oldwork[cglob::kfolder] = {}, old1[cglob::kfolder] = {}, old2[cglob::kfolder] = {};
    void SetUp() override {
        // The secret store is a file for these tests, so they need no desktop key service and can
        // look at the file itself.
        win32::set_secret_backend(win32::secret_backend::file);
        winidefaults("Connections");
        winidefault("ZANT_Masters", "Directory");
        strncpyz(oldwork, glob.workdir);
        strncpyz(old1, glob.uproxylog);
        strncpyz(old2, glob.uproxy2log);
        strncpyz(glob.workdir, dir.path().c_str());
        // Asked for only now, with the temporary XDG environment in place, so both proxy stores
        // land there and not in the user's own folder.
        const std::string config = win32::config_dir();
        joinpath(glob.uproxylog, config.c_str(), "uproxy.log");
        joinpath(glob.uproxy2log, config.c_str(), "uproxy2.log");
        restarts = 0;
        // A restart asked for by the dialog is counted and the test process goes on.
        cstartupdlg::setrestarthook(countrestart);
        // Clears earlier trace settings first, then the trace goes to a file that a later test
        // searches for passwords.
        tu::dlog_reset();
        dlogctl(("+w" + log + "|t(l_oN)").c_str());
    }
    void TearDown() override {
        // The trace ends before its folder is removed, which happens when the members are
        // destroyed after this function.
        tu::dlog_reset();
        // Null takes the counting function out again, so later tests are not counted here.
        cstartupdlg::setrestarthook(nullptr);
        winidefaults("Connections");
        winidefault("ZANT_Masters", "Directory");
        strncpyz(glob.workdir, oldwork);
        strncpyz(glob.uproxylog, old1);
        strncpyz(glob.uproxy2log, old2);
        win32::set_secret_backend(win32::secret_backend::automatic);
    }
};

TEST_F(Profiles, OpeningShowsTheSettings) {
    winisettext("Connections", "Profile1", "-type{Direct}");
    // An empty profile is shown as "-type{Not Defined}", not as an empty caption.
    winisettext("Connections", "Profile2", "");
    winisettext("Connections", "Verify_Peer", "0");
    winisettext("Connections", "Timeout(minutes)", "15");
    winisettext("ZANT_Masters", "Directory", dir.path().c_str());
    // The two modes differ here in one point: the masters folder can be edited in mode 0 and is
    // greyed in mode 1.
    for (int mode : {0, 1}) {
        cstartupdlg d(nullptr, mode);
        mxtest::responder r({{modal_kind::dialog, "Merovanix Startup Settings", "", mxtest::run([&](HWND w) {
                                  // 1031 and 1032 are the radio buttons of the two profiles, with
                                  // the profile text as their caption; 1098 is the check box for
                                  // Verify_Peer, 1009 the timeout in minutes and 1000 the masters
                                  // folder.
                                  EXPECT_EQ(text_of(w, 1031), "-type{Direct}");
                                  EXPECT_EQ(text_of(w, 1032), "-type{Not Defined}");
                                  EXPECT_TRUE(checked(w, 1031));
                                  EXPECT_FALSE(checked(w, 1098));
                                  EXPECT_EQ(text_of(w, 1009), "15");
                                  EXPECT_EQ(text_of(w, 1000), dir.path());
                                  EXPECT_EQ(enabled(w, 1000), mode == 0);
                                  // Profile1 is defined, so Cancel closes without the question
                                  // about undefined profiles.
                                  mxtest::click(w, IDCANCEL);
                              }),
                              cstartupdlg::IDD}});
        EXPECT_EQ(d.DoModal(), IDCANCEL);
    }
}

TEST_F(Profiles, BothUndefinedAsksOnOkAndCancel) {
    winisettext("Connections", "Profile1", "");
    winisettext("Connections", "Profile2", "");
    cstartupdlg d(nullptr, 1);
    // The boxes are answered in the order of the clicks: OK and No, Cancel and No, Cancel and Yes.
    // Only the third answer closes the dialog.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              mxtest::click(w, IDOK);
                              EXPECT_TRUE(::IsWindow(w)) << "No keeps the dialog open";
                              mxtest::click(w, IDCANCEL);
                              EXPECT_TRUE(::IsWindow(w));
                              mxtest::click(w, IDCANCEL);
                          }),
                          cstartupdlg::IDD},
                         {modal_kind::message_box, "", kbothundefined, mxtest::answer(IDNO)},
                         {modal_kind::message_box, "", kbothundefined, mxtest::answer(IDNO)},
                         {modal_kind::message_box, "", kbothundefined, mxtest::answer(IDYES)}});
    // Yes lets the Cancel through, so the result is that of the button and not of the message box.
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

TEST_F(Profiles, OkStoresAndStartUpModeSaysRestart) {
    // One defined profile is enough for OK to go through without the question about undefined
    // ones.
    winisettext("Connections", "Profile1", "-type{Direct}");
    cstartupdlg d(nullptr, 0);
    // The message about insecure connections comes from the click on the check box and the restart
    // notice from OK, which sets their order in the script.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              ::SetWindowTextA(::GetDlgItem(w, 1009), "42");
                              ::SetWindowTextA(::GetDlgItem(w, 1010), "");
                              ::SetWindowTextA(::GetDlgItem(w, 1000), "/data/masters");
                              mxtest::click(w, 1098);  // cleared
                              mxtest::click(w, IDOK);
                          }),
                          cstartupdlg::IDD},
                         {modal_kind::message_box, "", kinsecure, mxtest::answer(IDYES)},
                         {modal_kind::message_box, "", krestartg, mxtest::answer(IDOK)}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(itemtext("Connections", "Timeout(minutes)"), "42");
    // The edit 1010 was emptied, so the stored value is still the default of 30 seconds.
    EXPECT_EQ(itemtext("Connections", "Con_Timeout(secs)"), "30") << "an empty edit keeps the value";
    EXPECT_EQ(itemtext("ZANT_Masters", "Directory"), "/data/masters");
    EXPECT_EQ(itemtext("Connections", "Verify_Peer"), "0");
    EXPECT_EQ(itemtext("Connections", "Profile2"), "-type{Not Defined}") << "the caption is stored";
    // In mode 0 the user is told to restart, and the hook is not called.
    EXPECT_EQ(restarts, 0);
}

// Unchecking Verify_Peer asks at once. In mode 0 one Yes clears the box. In mode 1 a second
// question about the restart follows: No puts the check mark back, Yes stores the setting, closes
// the dialog with OK and restarts.
TEST_F(Profiles, VerifyPeerQuestions) {
    winisettext("Connections", "Profile1", "-type{Direct}");
    struct step {
        int mode;
        std::vector<mxtest::expect> answers;  // after the dialog
        // Compared only when the step ends with Cancel; in the last step the dialog is already
        // closed and the box can no longer be read.
        bool checkedafter;
        int result;
        int restarts;
    };
    const step steps[] = {
        {0, {{modal_kind::message_box, "", kinsecure, mxtest::answer(IDNO)}}, true, IDCANCEL, 0},
        {0, {{modal_kind::message_box, "", kinsecure, mxtest::answer(IDYES)}}, false, IDCANCEL, 0},
        {1, {{modal_kind::message_box, "", kinsecure, mxtest::answer(IDNO)}}, true, IDCANCEL, 0},
        {1,
         {{modal_kind::message_box, "", kinsecure, mxtest::answer(IDYES)},
          {modal_kind::message_box, "", krestart, mxtest::answer(IDNO)}},
         true,
         IDCANCEL,
         0},
        {1,
         {{modal_kind::message_box, "", kinsecure, mxtest::answer(IDYES)},
          {modal_kind::message_box, "", krestart, mxtest::answer(IDYES)}},
         false,
         IDOK,
         1},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(std::to_string(s.mode) + " " + std::to_string(s.answers.size()));
        restarts = 0;
        // Each step starts with the box checked, because the questions belong to clearing it.
        winisettext("Connections", "Verify_Peer", "1");
        cstartupdlg d(nullptr, s.mode);
        bool after = false;
        std::vector<mxtest::expect> script{{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                                mxtest::click(w, 1098);
                                                // The click returns after both questions are
                                                // answered, and by then the restart has closed the
                                                // window, so neither the box nor Cancel may be
                                                // touched.
                                                if (restarts > 0) return;  // closed with OK
                                                after = checked(w, 1098);
                                                mxtest::click(w, IDCANCEL);
                                            }),
                                            cstartupdlg::IDD}};
        script.insert(script.end(), s.answers.begin(), s.answers.end());
        std::unique_ptr<mxtest::responder> r;
        // The responder takes an initializer list, whose length is fixed in the source, so the
        // script is spelled out for its two lengths: the dialog with one answer or with two. A
        // step with three answers would need another branch.
        if (script.size() == 2)
            r = std::make_unique<mxtest::responder>(
                std::initializer_list<mxtest::expect>{script[0], script[1]});
        else
            r = std::make_unique<mxtest::responder>(
                std::initializer_list<mxtest::expect>{script[0], script[1], script[2]});
        EXPECT_EQ(d.DoModal(), s.result);
        if (s.result == IDCANCEL)
            EXPECT_EQ(after, s.checkedafter);
        else
            EXPECT_EQ(itemtext("Connections", "Verify_Peer"), "0");
        EXPECT_EQ(restarts, s.restarts);
    }
}

TEST_F(Profiles, ModifyKeepsThePasswordOutOfEveryText) {
    winisettext("Connections", "Profile1", "-type{Direct}");
    // The password stands in the middle, so the check of the shown text also proves that the
    // options on both sides of it survive.
    server.typed = "-type{Proxy} -host{proxy.example.com} -uname{bob} -upass{s3cr3t-Pw} -port{3128}";
    std::string shown;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              // Modify works on the selected profile, which is the first one when
                              // the dialog opens.
                              mxtest::click(w, 1038);
                              shown = text_of(w, 1031);
                              // The second profile must be selected before the next Modify, and
                              // the server gets a new text first, so that each profile has its own
                              // password.
                              mxtest::click_at(::GetDlgItem(w, 1032), 6, 6);  // the radio's circle
                              server.typed = "-type{Proxy} -upass{an0ther} -uname{eve}";
                              mxtest::click(w, 1038);
                              mxtest::click(w, IDOK);
                          }),
                          cstartupdlg::IDD}});
    EXPECT_EQ(editprofiles(), IDOK);
    // Proves that both clicks reached the connection dialog, each for the profile selected at that
    // moment.
    EXPECT_EQ(server.asked, (std::vector<std::string>{"profile1", "profile2"}));
    EXPECT_EQ(shown, "-type{Proxy} -host{proxy.example.com} -uname{bob} -port{3128}");
    EXPECT_EQ(itemtext("Connections", "Profile2"), "-type{Proxy} -uname{eve}");
    char pass[100];
    // The profile texts no longer hold the passwords, so they have to come from the secret store;
    // the name is found without regard to case, as PROFILE2 shows.
    EXPECT_EQ(getprofilepass("Profile1", pass, sizeof pass), 0);
    EXPECT_STREQ(pass, "s3cr3t-Pw");
    EXPECT_EQ(getprofilepass("PROFILE2", pass, sizeof pass), 0);
    EXPECT_STREQ(pass, "an0ther");
    // The proxy store as the connection dialog writes it.
    EXPECT_EQ(cproxyoptions::saveproxyinfo("Profile1", "bob", "pr0xyPass"), 0);
    // The trace is stopped before its file is read below.
    tu::dlog_reset();
    const std::string ini = mxtest::TempDir::read(dir.file("local_settings.ini"));
    // Makes sure that the settings were written at all; the searches below would also succeed on
    // an empty file.
    EXPECT_NE(ini.find("-uname{bob}"), std::string::npos) << ini;
    // Four texts are searched for four words, 16 searches in all. The option name upass is among
    // the words, so not even an empty password option may remain.
    for (const std::string& text :
         {ini, mxtest::TempDir::read(glob.uproxylog), mxtest::TempDir::read(log), shown})
        for (const char* secret : {"s3cr3t-Pw", "an0ther", "pr0xyPass", "upass"})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    // The counterpart to the searches: the secrets were stored and not merely dropped.
    EXPECT_NE(mxtest::TempDir::read(win32::secret_file_path()).size(), 0u);
}

TEST_F(Profiles, ProxyInfoByProfileName) {
    ASSERT_EQ(cproxyoptions::saveproxyinfo("Profile1", "alice", "one"), 0);
    // Creates the second store, which the block below replaces with one in the older form.
    ASSERT_EQ(cproxyoptions::saveproxyinfo("PROFILE2", "bob", ""), 0);
    {
        // An older client's second store with the password in it, savecheck "uncheck".
        tkdf<10> k;
        ASSERT_EQ(k.setpath(glob.uproxy2log), 0);
        // The store just saved is removed first, so none of bob's members is left beside carol's.
        ASSERT_EQ(k.unlinkfile(), 0);
        ASSERT_EQ(k.create(), 0);
        k.addv("savecheck", "uncheck");
        k.addv("uusername", "carol");
        // The password is an ordinary member here, and reading must still find it; "uncheck" does
        // not hold it back, as the Profile2 cases show.
        k.addv("upassword", "oldpass");
    }
    // The name is compared without case, and any other name, such as "other", reads the first
    // store. An empty or null name reads nothing and leaves both buffers as they were.
    const struct {
        const char* profile;
        const char* user;
        const char* pass;
    } cases[] = {
        {"Profile1", "alice", "one"},
        {"profile1", "alice", "one"},
        {"other", "alice", "one"},
        {"Profile2", "carol", "oldpass"},
        {"PROFILE2", "carol", "oldpass"},
        {"", "u", "p"},
        {nullptr, "u", "p"},
    };
    // Made for Profile1, yet the name given to each call decides which store is read.
    cproxyoptions o("Profile1");
    for (const auto& c : cases) {
        // Preset to "u" and "p", which is how the last two cases can tell an untouched buffer from
        // an emptied one.
        char user[100] = "u", pass[100] = "p";
        o.getproxyinfo(user, sizeof user, pass, sizeof pass, c.profile);
        EXPECT_STREQ(user, c.user) << (c.profile ? c.profile : "null");
        EXPECT_STREQ(pass, c.pass) << (c.profile ? c.profile : "null");
    }
    // Small buffers get what fits with a terminator: 3 of the 5 letters of "alice" and 2 of the 3
    // letters of "one".
    char user[4], pass[3];
    o.getproxyinfo(user, sizeof user, pass, sizeof pass, "Profile1");
    EXPECT_STREQ(user, "ali");
    EXPECT_STREQ(pass, "on");
    // The password came back from the call above, but it is not in the store file in plain text.
    EXPECT_EQ(mxtest::TempDir::read(glob.uproxylog).find("one"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(glob.uproxylog, &st), 0);
    // The mask drops the file type bits; what remains must allow reading and writing to the owner
    // and nothing to others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The option is cut out of the text in place and its value handed over separately. The value may
// stand in braces, brackets or between two # signs, with or without a blank before them. The
// longer name -upassword is another option and stays. A value that is never closed is cut to the
// end of the text and keeps its opening brace: "{open".
TEST(ProfileText, PasswordOptionIsCut) {
    const struct {
        const char* in;
        const char* out;
        const char* pass;
    } cases[] = {
        {"-type{Proxy} -upass{x y} -port{1}", "-type{Proxy} -port{1}", "x y"},
        {"-upass{abc}", "", "abc"},
        {"-type{Proxy} -upass {abc}", "-type{Proxy}", "abc"},
        {"-type{Proxy} -upassword{abc}", "-type{Proxy} -upassword{abc}", ""},
        {"-type{Direct}", "-type{Direct}", ""},
        {"-type{Proxy} -upass{open", "-type{Proxy}", "{open"},
        {"-upass[a b]-port{1}", "-port{1}", "a b"},
        {"-type{P} -upass #c d# -x{1}", "-type{P} -x{1}", "c d"},
    };
    for (const auto& c : cases) {
        char text[200], pass[50];
        strncpyz(text, c.in);
        // One blank goes with the option: "-type{Proxy} -upass{x y} -port{1}" is left with a
        // single blank between its two options, and nothing trails when the option was last.
        winicutpass(text, pass, sizeof pass);
        EXPECT_STREQ(text, c.out) << c.in;
        // Without the option the password must be set to an empty string, since the buffer holds
        // no defined text before the call.
        EXPECT_STREQ(pass, c.pass) << c.in;
    }
}

}  // namespace
