// The client's host of the server link and the installed server service:
// the CA bundle with the deployment's extra CA file, the settings the
// downloader reads, and the core's server calls reaching the stand-in.
#include <gtest/gtest.h>

#include <string>

#include "core/svc/svcserver.h"
#include "shared/frameutil.h"
#include "link/net/host.h"
#include "support/testkit.h"
#include "textutil/dlog.h"
#include "uitest.h"

namespace {

int ignore(void*, const char*) { return 0; }

class ClientHost : public uitest::LinkUi {
protected:
    std::string log = run.file("trace.log");
    void SetUp() override {
        LinkUi::SetUp();
        tu::dlog_reset();
        // The trace goes to a file of this run, which UnusableCaFileIsSkipped reads back. The
        // reset just before drops what an earlier test had set.
        dlogctl(("+w" + log + "|t(l_oN)").c_str());
    }
    void TearDown() override {
        tu::dlog_reset();
        logout();
        LinkUi::TearDown();
    }
    // Writes the program's own CACERT resource to a file and reads it back, so ensurecafile is
    // compared with the bytes the program carries and the tests need no copy of them.
    std::string bundle() {
        const std::string path = run.file("bundle.pem");
        extractresource(path.c_str(), "CACERT");
        return mxtest::TempDir::read(path);
    }
};

TEST_F(ClientHost, IsInstalled) {
    // Compares addresses after the cast to the base: both accessors have to give the same object,
    // not two equal ones.
    EXPECT_EQ(&mx::link::gethost(), static_cast<mx::link::host*>(&getclienthost()));
    char buf[1100];
    ASSERT_EQ(mx::link::gethost().tempdir(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), tmp);
    winisettext("Connections", "Con_Timeout(secs)", "20");
    winisettext("Connections", "Timeout(minutes)", "6");
    winisettext("Connections", "Verify_Peer", "1");
    const mx::link::connsettings cs = mx::link::gethost().settings();
    EXPECT_EQ(cs.conntimeout, 20);
    // The timeout is set in minutes and read in seconds, 6 * 60 = 360, while the connection
    // timeout is in seconds on both sides.
    EXPECT_EQ(cs.timeout, 360);
    EXPECT_EQ(cs.verifypeer, 1);
    // This test writes no Profile2, yet the call succeeds with the Not Defined text; the unknown
    // Profile9 gets -1 instead.
    ASSERT_EQ(mx::link::gethost().storedprofile("Profile2", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-type{Not Defined}");
    EXPECT_EQ(mx::link::gethost().storedprofile("Profile9", buf, sizeof buf), -1);
}

// The bundle is the built-in one followed by the deployment's CA file; the
// stand-in then verifies with Verify_Peer 1.
TEST_F(ClientHost, CaBundleTakesTheDeploymentsCaFile) {
    startserver();
    const std::string path = tmp + "/cacert.crt";
    ::unlink(path.c_str());
    strncpyz(glob.deploy.cafile, srv->ca_path().c_str());
    ASSERT_EQ(getclienthost().ensurecafile(path.c_str()), 0);
    const std::string builtin = bundle(), ca = mxtest::TempDir::read(srv->ca_path());
    const std::string got = mxtest::TempDir::read(path);
    // Guards the subtraction below: with a shorter file, got.size() - ca.size() would wrap round
    // and substr would throw. A longer file is accepted, so bytes may stand between the two parts.
    ASSERT_GE(got.size(), builtin.size() + ca.size());
    EXPECT_EQ(got.substr(0, builtin.size()), builtin);
    EXPECT_EQ(got.substr(got.size() - ca.size()), ca);
    EXPECT_EQ(uitest::filemode(path), 0600);
    winisettext("Connections", "Verify_Peer", "1");
    const std::string dest = run.file("icon.ico");
    EXPECT_EQ(getdownloader().download(dest.c_str(), (srv->url("https") + "/favicon.ico").c_str(), nullptr,
                                       ignore, nullptr, 0),
              0);
    EXPECT_TRUE(uitest::exists(dest));
}

TEST_F(ClientHost, UnusableCaFileIsSkipped) {
    const std::string notpem = run.write("notpem.crt", "just text\n");
    // 2 << 20 is 2,097,152 bytes of filler, so this file has the markers that notpem.crt lacks but
    // is over 2 MiB long.
    const std::string big = run.write("big.crt", "-----BEGIN CERTIFICATE-----\n" + std::string(2 << 20, 'A') +
                                                     "\n-----END CERTIFICATE-----\n");
    const std::string missing = run.file("missing.crt");
    const std::string path = tmp + "/cacert.crt";
    for (const std::string& extra : {notpem, big, missing, run.path()}) {
        strncpyz(glob.deploy.cafile, extra.c_str());
        ::unlink(path.c_str());
        ASSERT_EQ(getclienthost().ensurecafile(path.c_str()), 0) << extra;
        EXPECT_EQ(mxtest::TempDir::read(path), bundle()) << extra;
        EXPECT_EQ(uitest::filemode(path), 0600);
        // The log grows over the rounds, so the message is searched with the path in it; a line
        // from an earlier round cannot satisfy a later one.
        EXPECT_NE(mxtest::TempDir::read(log).find("CAFile " + extra + " skipped"), std::string::npos)
            << extra;
    }
}

// The core's calls go through the installed service to the stand-in.
TEST_F(ClientHost, ServerServiceReachesTheServer) {
    uitest::put(fix, "users.ini", "[ann]\npassword=pw\nuid=U1\n");
    uitest::put(fix, "masters/masters/vocab.ini", "[vocab]\n");
    uitest::put(fix, "masters/masters/units.dt", "units");
    startserver();
    login();
    getclientuser().setpassword("pw");
    EXPECT_STREQ(svc::server().loginid(), "ann");
    EXPECT_EQ(glob.loadvocabini(), 0);
    EXPECT_EQ(mxtest::TempDir::read(work.file("masters/vocab.ini")), "[vocab]\n");
    const std::string sums = run.file("sums.txt");
    // The remote name has ~ where the local path has a slash: masters~units.dt arrives as
    // masters/units.dt under work.
    EXPECT_EQ(svc::server().getmd5infile("masters~units.dt", sums.c_str()), 0);
    EXPECT_NE(mxtest::TempDir::read(sums).find("units.dt"), std::string::npos);
    EXPECT_EQ(svc::server().dfileusingmd5("masters~units.dt"), 0);
    EXPECT_EQ(mxtest::TempDir::read(work.file("masters/units.dt")), "units");
    work.write("tmp/q.que", "DATA0\nQueryOne\nDATA2\n");
    char reply[200] = "";
    EXPECT_EQ(svc::server().sendquery(tmp.c_str(), "q.que", reply, sizeof reply), 0);
    // A new login through the access point in use (last: it starts a new
    // session).
    EXPECT_EQ(svc::server().getworker("lg"), 1);
}

}  // namespace
