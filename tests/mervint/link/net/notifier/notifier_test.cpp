// The notifier's build of the server link: this program links link_net and
// its libraries only (no Qt, no window classes) and downloads through a
// host shaped like the notifier's: its first profile from c, the proxy
// login from the scrambled p, no progress window, no message box, and
// failure lines without the connection type.
#include <gtest/gtest.h>

#include <string>

#include "../linktest.h"
#include "link/net/credcopy.h"
#include "link/net/downloader.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "unzip/unzip.h"

namespace {

class notifierhost : public mx::link::basichost {
public:
    std::string t;                                // t=: the temporary folder
    std::string c = "Profile2";                   // c=: the first profile
    std::string p;                                // p: "user:password", scrambled
    std::map<std::string, std::string> profiles;  // the shared settings file's profiles
    mx::link::connsettings cs;                    // g=, h=, m=, v=
    std::string cabundle;

    int tempdir(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", t.c_str());
        return 0;
    }
    mx::link::connsettings settings() override { return cs; }
    // A missing name gives -1 and leaves buf untouched, so a caller can tell a missing setting
    // from an empty one, which gives 0 and "".
    int storedprofile(const char* name, char* buf, int size) override {
        auto it = profiles.find(name);
        if (it == profiles.end()) return -1;
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", it->second.c_str());
        return 0;
    }
    void firstprofile(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", c.c_str());
    }
    // Ignores the profile name: the one login in p serves whichever profile asks.
    void proxylogin(const char*, char* user, int usize, char* password, int psize) override {
        mx::link::credsplit(p.c_str(), user, usize, password, psize);
    }
    int ensurecafile(const char* path) override {
        // Replaces the file at path with the bundle and reports a failed write or chmod as -1.
        return linktest::testhost::writefile(path, cabundle, 0600) ? 0 : -1;
    }
    bool conntypeinerror() override { return false; }
};

class NotifierTest : public ::testing::Test {
protected:
    // Declared before srv, so these folders are destroyed after the server that uses run.
    mxtest::TempDir tmp, run;
    std::unique_ptr<standin::Server> srv;
    notifierhost host;
    // Its constructor clears the shared list of texts, so a test sees only the boxes asked for
    // since its own fixture was built.
    linktest::msgboxes boxes;

    void SetUp() override {
        mx::link::global_init();
        srv = std::make_unique<standin::Server>(standin::Options{"", run.path(), true, {}});
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that did not start.
        ASSERT_TRUE(srv->ok()) << srv->error();
        host.t = tmp.path();
        host.cabundle = mxtest::TempDir::read(srv->ca_path());
        char scrambled[mx::link::kCredCopy];
        // The password itself holds a colon. The split has to cut at the first one, giving "puser"
        // and "pp:ass"; a cut at the last would give "puser:pp" and the proxy would refuse the
        // login.
        host.p = mx::link::credscramble(scrambled, sizeof scrambled, "puser:pp:ass");
        // The profile text carries no -uname or -upass, so the login has to come from proxylogin.
        const std::string proxy =
            "-type{Authenticated} -ip{127.0.0.1} -port{" + std::to_string(srv->port("proxy")) + "}";
        host.profiles = {{"Profile1", "-type{Not Defined}"}, {"Profile2", proxy}};
        standin::ProxyConfig pc;
        pc.mode = standin::ProxyAuth::basic;
        pc.user = "puser";
        pc.password = "pp:ass";
        srv->set_proxy(pc);
    }
    std::string dest() const { return tmp.file("gcmd.txt"); }
};

TEST_F(NotifierTest, DownloadsThroughTheSecondProfileWithTheHandedLogin) {
    cdownloader dl(&host);
    dl.setstatusmsg("Downloading session data...", 1, 1);  // the notifier has no window to show
    linktest::lines got;
    const std::string u = srv->url("https") + "/favicon.ico";
    ASSERT_EQ(dl.download(dest().c_str(), u.c_str(), nullptr, &linktest::lines::cb, &got, 0), 0);
    linktest::expectlines(
        {"PROFILE$Download Data Using Connection Profile: \"Profile2\" [Authenticated]",
         "CURLURL$Authentication Type Used: BASIC", "DOWNLOAD$Download Successful with: \"Profile2\""},
        got.got);
    EXPECT_EQ(dl.pwnd, nullptr);
    EXPECT_EQ(mxtest::TempDir::read(dest()).size(), 16u);
}

TEST_F(NotifierTest, FailureLinesWithoutTypeAndNoMessageBox) {
    // The short timeout set against the delayed /late rule is what makes the first download fail.
    host.cs.timeout = 1;
    std::string err;
    ASSERT_TRUE(srv->add_rules_text("rule\npath /late\ndelay 3000\n", &err)) << err;
    cdownloader dl(&host);
    linktest::lines got;
    const std::string late = srv->url("http") + "/late";
    EXPECT_EQ(dl.download(dest().c_str(), late.c_str(), nullptr, &linktest::lines::cb, &got, 0), -1);
    EXPECT_TRUE(linktest::msgboxes::texts().empty());

    standin::ProxyConfig pc;
    pc.mode = standin::ProxyAuth::always407;
    srv->set_proxy(pc);
    // A fresh recorder keeps the lines of the timed-out download out of the comparison below.
    linktest::lines refused;
    EXPECT_EQ(dl.download(dest().c_str(), (srv->url("http") + "/favicon.ico").c_str(), nullptr,
                          &linktest::lines::cb, &refused, 0),
              -1);
    std::vector<std::string> connerr;
    // The marker is searched for anywhere in the line because a "count:N " prefix comes before it.
    for (const auto& l : refused.got)
        if (l.find("CONNERR$") != std::string::npos) connerr.push_back(l);
    // Whole strings are compared, so a trailing " [Authenticated]" would fail the test. The order
    // also shows the retries alternating between the two profiles, starting from the first
    // profile, Profile2.
    EXPECT_EQ(connerr,
              (std::vector<std::string>{"count:2 CONNERR$Cannot establish connection with: \"Profile2\"",
                                        "count:3 CONNERR$Cannot establish connection with: \"Profile1\"",
                                        "count:4 CONNERR$Cannot establish connection with: \"Profile2\"",
                                        "count:5 CONNERR$Cannot establish connection with: \"Profile1\"",
                                        "count:6 CONNERR$Cannot establish connection with: \"Profile2\""}));
}

// The notifier's worker: https only inside the maker's domain (a deployment
// value), the login id and user id from l and u, unzip through the module
// table.
class notifierweb : public notifierhost {
public:
    std::string domain = "merovanix.example";
    void workerscheme(const char* worker, char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s",
                      std::string(worker).find(domain) != std::string::npos ? "https" : "http");
    }
};

TEST(NotifierWeb, KeyAndQueueArchiveOverHttp) {
    mx::link::global_init();
    win32::unzip_register();
    mxtest::TempDir fix, run, tmp;
    fix.write("users.ini", "[ann]\npassword=pw\nuid=U5\n");
    standin::Server srv(standin::Options{fix.path(), run.path(), true, {}});
    ASSERT_TRUE(srv.ok()) << srv.error();
    srv.brain().set_logged_in("ann");
    srv.brain().add_command("QueryOne");
    notifierweb host;
    host.t = tmp.path();
    // Both profiles are direct, so a switch to the other one would still not use the proxy.
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
    ::mkdir(tmp.file("downloads").c_str(), 0700);
    cdownloader dl(&host);
    cuser user;
    user.setloginid("ann");  // l=
    user.setuid("U5");       // u=
    user.setworker(("127.0.0.1:" + std::to_string(srv.port("http"))).c_str());
    cwebtask web(user, dl);
    // Starts as "none" so that the "0" expected below can only have been written by getcmdkey.
    char key[200] = "none";
    EXPECT_EQ(web.getcmdkey(key, sizeof key, nullptr), 0);
    EXPECT_STREQ(key, "0") << "nothing acknowledged yet";
    EXPECT_EQ(web.downloadq("-cmdkey[0]~-aggcmdkey[0]", "alloutqf", tmp.file("downloads").c_str(), nullptr,
                            nullptr),
              0);
    EXPECT_NE(mxtest::TempDir::read(tmp.file("downloads/pendnoutq.txt")).find("QueryOne"), std::string::npos);
    auto reqs = srv.requests();
    // One request from getcmdkey and one from downloadq; a retry or an extra login would raise the
    // count.
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.listener, "http");
        EXPECT_EQ(r.field("loginid"), "ann");
        EXPECT_EQ(r.field("uid"), "U5");
    }
    EXPECT_TRUE(linktest::msgboxes::texts().empty());
    // The worker is changed after web was built, and the URL below must follow it, so cwebtask has
    // to read the user at call time rather than keep an earlier address.
    user.setworker("w1.merovanix.example:443");
    char url[300];
    web.getworkerurl(url, sizeof url);
    EXPECT_STREQ(url, "https://w1.merovanix.example:443/divuro/bin/sr.php");
}

}  // namespace
