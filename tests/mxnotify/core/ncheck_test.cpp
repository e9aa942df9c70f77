// One queue check against the loopback stand-in, the worker scheme rule,
// the work folder and the alert's display time.
#include "core/ncheck.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

#include <string>

#include "core/nhost.h"
#include "core/nstatus.h"
#include "link/net/host.h"
#include "server/standin.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"

namespace {

bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

// The worker is spoken to in the scheme of the client's access point:
// plain http only when that is http (a loopback access point) and the
// worker is loopback too; never by the worker's name alone.
TEST(NotifyCheck, WorkerScheme) {
    const struct {
        const char* worker;
        const char* apscheme;
        const char* scheme;
    } cases[] = {
        {"127.0.0.1:8443", "https", "https"},  // an https loopback server, as the demo's
        {"localhost:8443", "https", "https"},
        {"[::1]:8443", "https", "https"},
        {"w1.maker.example", "https", "https"},
        {"w1.other.example", "https", "https"},
        {"203.0.113.5:80", "https", "https"},
        {"127.0.0.1:8080", "http", "http"},  // an http loopback access point
        {"127.9.9.9", "http", "http"},
        {"localhost:81", "http", "http"},
        {"[::1]:81", "HTTP", "http"},
        {"w1.maker.example", "http", "https"},  // never plain http off the machine
        {"203.0.113.5:80", "http", "https"},
        {"127.0.0.1.evil.example", "http", "https"},
        {"localhost.evil.example", "http", "https"},
        {"", "http", "https"},
    };
    for (const auto& c : cases) {
        settings::cdeploy d;
        strncpyz(d.apscheme, c.apscheme);
        EXPECT_STREQ(notify::workerscheme(c.worker, d), c.scheme) << c.worker << " " << c.apscheme;
    }
}

TEST(NotifyCheck, DisplayTime) {
    const struct {
        const char* d;
        int ms;
    } cases[] = {
        {"", 5000},
        {"12", 12000},
        {"0", 0},
        {"x", 0},
        {"-3", 0},
        {"1", 1000},
        {"3600", 3600000},
        {"9999999999999", 3600000},
        {"99999999999999999999", 3600000},
    };
    for (const auto& c : cases) EXPECT_EQ(notify::displayms(c.d), c.ms) << c.d;
}

TEST(NotifyCheck, WorkFolder) {
    mxtest::TempDir dir;
    notify::nargs a;
    EXPECT_EQ(notify::workfolder(a), -1);  // none given
    a.t = dir.file("missing");
    EXPECT_EQ(notify::workfolder(a), -1);
    a.t = dir.write("plain", "x");
    EXPECT_EQ(notify::workfolder(a), -1);
    ::mkdir(dir.file("real").c_str(), 0700);
    ASSERT_EQ(::symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
    a.t = dir.file("link");
    EXPECT_EQ(notify::workfolder(a), -1);
    EXPECT_FALSE(exists(dir.file("real/downloads")));
    a.t = dir.file("real");
    EXPECT_EQ(notify::workfolder(a), 0);
    struct ::stat st {};
    ASSERT_EQ(::stat(dir.file("real/downloads").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(NotifyCheck, AlertText) {
    notify::checkresult r;
    r.queued = 2;
    r.processing = 1;
    r.newoutputs = 3;
    char buf[200];
    notify::alerttext(buf, sizeof buf, r);
    EXPECT_STREQ(buf, "Queries in queue @Server: 2\nQuery in progress: 1\nNew Outputs: 3");
}

class NotifyCheckServer : public ::testing::Test {
protected:
    mxtest::TempDir fix, run, t;
    std::unique_ptr<standin::Server> srv;
    notify::nargs a;
    settings::cdeploy d;

    void SetUp() override {
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U5\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        srv->brain().set_logged_in("ann");
        a.t = t.path();
        a.l = "ann";
        a.u = "U5";
        a.f = "newout";
        a.q = "qpage";
        // The client's access point is the stand-in's https listener, as in
        // a user's demo run; the client's CA file in the work folder holds
        // the stand-in's authority (here alone: no built-in bundle).
        a.w = "127.0.0.1:" + std::to_string(srv->port("https"));
        const std::string ca = t.write("cacert.crt", mxtest::TempDir::read(srv->ca_path()));
        ::chmod(ca.c_str(), 0600);
        a.g = 10;
        a.h = 5;
        ASSERT_EQ(notify::workfolder(a), 0);
    }
};

TEST_F(NotifyCheckServer, QueuedAndFinishedCounted) {
    srv->brain().add_command("QueryOne");
    srv->brain().add_command("QueryTwo");
    const long k = srv->brain().add_command("QueryThree");
    srv->brain().complete(k, {"-work{x} -outdata{MS1}"});
    t.write("noqtask", "");
    const notify::checkresult r = notify::checkqueue(a, d);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.queued, 2);
    EXPECT_EQ(r.processing, 0);
    EXPECT_EQ(r.newoutputs, 1);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), notify::statuspage(2, 0));
    EXPECT_TRUE(exists(t.file("newout")));
    EXPECT_FALSE(exists(t.file("noqtask")));
    // Two key requests, then the archive; no key was acknowledged yet, so
    // the guide asks for everything after key 0 of either queue.
    const auto reqs = srv->requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].field("type"), "cmdkey");
    EXPECT_EQ(reqs[1].field("type"), "aggcmdkey");
    EXPECT_EQ(reqs[2].field("type"), "alloutqf");
    EXPECT_EQ(reqs[2].field("guide"), "-cmdkey[0]~-aggcmdkey[0]");
    for (const auto& q : reqs) {
        EXPECT_EQ(q.listener, "https");
        EXPECT_EQ(q.field("loginid"), "ann");
        EXPECT_EQ(q.field("uid"), "U5");
    }
}

TEST_F(NotifyCheckServer, GuideFromBothAcknowledgedKeys) {
    std::string err;
    ASSERT_TRUE(
        srv->add_rules_text("rule\nfield type cmdkey\nbody CMDKEY=41\n"
                            "rule\nfield type aggcmdkey\nbody CMDKEY=7\n",
                            &err))
        << err;
    notify::checkqueue(a, d);
    const auto reqs = srv->requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[2].field("guide"), "-cmdkey[41]~-aggcmdkey[7]");
}

TEST_F(NotifyCheckServer, NothingFoundWritesNoqtask) {
    t.write("qpage", "old");
    t.write("newout", "");
    const notify::checkresult r = notify::checkqueue(a, d);
    EXPECT_EQ(r.ok, 1);
    EXPECT_TRUE(exists(t.file("noqtask")));
    EXPECT_FALSE(exists(t.file("qpage")));
    EXPECT_FALSE(exists(t.file("newout")));
}

// A failed check changes none of the status files: the last known state
// stays and the client keeps checking.
TEST_F(NotifyCheckServer, FailedCheckLeavesTheStatusFiles) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);  // a port nobody listens on
    a.w = "127.0.0.1:" + std::to_string(ntohs(sa.sin_port));
    a.g = 2;
    a.h = 1;
    t.write("qpage", "old page");
    t.write("newout", "");
    const notify::checkresult r = notify::checkqueue(a, d);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), "old page");
    EXPECT_TRUE(exists(t.file("newout")));
    EXPECT_FALSE(exists(t.file("noqtask")));

    // An error reply fails the check the same way.
    a.w = "127.0.0.1:" + std::to_string(srv->port("https"));
    std::string err;
    ASSERT_TRUE(
        srv->add_rules_text("rule\nfield type alloutqf\ntype text/error\n"
                            "body DATA0\\nmessage=busy\\nerrtitle=Server\\nDATA2\\n\n",
                            &err))
        << err;
    EXPECT_EQ(notify::checkqueue(a, d).ok, 0);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), "old page");
    EXPECT_FALSE(exists(t.file("noqtask")));
}

// The stand-in's http listener behind an http access point: plain http;
// behind an https one the same worker is never spoken to in the clear,
// and the authority the client trusts is the one checked.
TEST_F(NotifyCheckServer, SchemeOfTheAccessPoint) {
    srv->brain().add_command("QueryOne");
    a.w = "127.0.0.1:" + std::to_string(srv->port("http"));
    strncpyz(d.apscheme, "http");
    const notify::checkresult plain = notify::checkqueue(a, d);
    EXPECT_EQ(plain.ok, 1);
    EXPECT_EQ(plain.queued, 1);
    auto reqs = srv->requests();
    ASSERT_EQ(reqs.size(), 3u);
    for (const auto& q : reqs) EXPECT_EQ(q.listener, "http");

    strncpyz(d.apscheme, "https");
    EXPECT_EQ(notify::checkqueue(a, d).ok, 0);  // https spoken to an http listener
    EXPECT_EQ(srv->requests().size(), 3u);

    // An https listener whose authority the client does not trust.
    a.w = "127.0.0.1:" + std::to_string(srv->port("https_untrusted"));
    EXPECT_EQ(notify::checkqueue(a, d).ok, 0);
    for (const auto& q : srv->requests()) EXPECT_NE(q.listener, "https_untrusted");
}

// A worker that is not a host name sends nothing and fails the check.
TEST_F(NotifyCheckServer, BadWorkerSendsNothing) {
    for (const char* w : {"127.0.0.1/x?y", "user@127.0.0.1", "", "a b"}) {
        a.w = w;
        EXPECT_EQ(notify::checkqueue(a, d).ok, 0) << w;
    }
    EXPECT_TRUE(srv->requests().empty());
    EXPECT_FALSE(exists(t.file("noqtask")));
}

}  // namespace
