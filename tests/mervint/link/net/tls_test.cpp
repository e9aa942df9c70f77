// HTTPS: the CA bundle in the temporary folder, verification on when the
// setting is missing, and a direct profile that ignores the environment's
// proxies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "envvar.h"
#include "linktest.h"
#include "link/net/downloader.h"

namespace {

using linktest::LinkTest;

class TlsTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Not Defined}"}};
    }
    int get(const std::string& listener, linktest::lines* got = nullptr) {
        return get(listener, "/favicon.ico", got);
    }
    int get(const std::string& listener, const char* path, linktest::lines* got = nullptr) {
        cdownloader dl(&host);
        return dl.download(dest().c_str(), url(listener, path).c_str(), nullptr,
                           got ? &linktest::lines::cb : nullptr, got, 0);
    }
    std::string cafile() const { return tmp.file("cacert.crt"); }
};

TEST_F(TlsTest, VerificationWithoutASetting) {
    struct Case {
        const char* listener;
        int verify;  // -1: no setting
        int result;
    } cases[] = {
        {"https", -1, 0},          {"https_wronghost", -1, -1}, {"https_untrusted", -1, -1},
        {"https_expired", -1, -1}, {"https_untrusted", 0, 0},   {"https_untrusted", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listener) + " " + std::to_string(c.verify));
        host.cs.verifypeer = c.verify;
        linktest::lines got;
        EXPECT_EQ(get(c.listener, &got), c.result);
        ASSERT_FALSE(got.got.empty());
        if (c.result != 0) {
            EXPECT_TRUE(linktest::linematch("CURLURL$Error in Downloading *", got.got[1]));
            EXPECT_TRUE(linktest::linematch("CURLERR$Error : *", got.got[2]));
        }
    }
}

// The bundle is written once and then used as it stands.
TEST_F(TlsTest, BundleWrittenWhenMissing) {
    ASSERT_EQ(get("https"), 0);
    EXPECT_EQ(host.ensured, 1);
    struct stat st;
    ASSERT_EQ(::stat(cafile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(get("https"), 0);
    EXPECT_EQ(host.ensured, 1);
}

// A bundle that is there before the first transfer is used: the host has
// nothing to write.
TEST_F(TlsTest, ExistingBundleIsUsed) {
    ASSERT_TRUE(linktest::testhost::writefile(cafile(), host.cabundle, 0600));
    host.cabundle.clear();
    EXPECT_EQ(get("https"), 0);
    EXPECT_EQ(host.ensured, 0);
}

// A bundle others may write is not trusted: it is written anew.
TEST_F(TlsTest, GroupWritableBundleIsReplaced) {
    ASSERT_TRUE(linktest::testhost::writefile(cafile(), "not a certificate\n", 0664));
    EXPECT_EQ(get("https"), 0);
    EXPECT_EQ(host.ensured, 1);
    EXPECT_EQ(mxtest::TempDir::read(cafile()), host.cabundle);
    struct stat st;
    ASSERT_EQ(::stat(cafile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Without a bundle of its own the system store serves, which does not know
// the stand-in's CA.
TEST_F(TlsTest, NoBundleMeansTheSystemStore) {
    host.cabundle.clear();
    EXPECT_EQ(get("https"), -1);
    EXPECT_FALSE(exists(cafile()));
}

// Redirects are followed, but never from https down to http.
TEST_F(TlsTest, RedirectsStayOnHttps) {
    rules(
        linktest::fill("rule\nlistener https\npath /down\nredirect 302 {http}\n"
                       "rule\nlistener http\npath /up\nredirect 302 {https}\n",
                       vars()));
    EXPECT_EQ(get("http", "/up"), 0);
    EXPECT_EQ(srv->requests().back().listener, "https");
    srv->clear();
    EXPECT_EQ(get("https", "/down"), -1);
    for (const auto& r : srv->requests()) EXPECT_EQ(r.listener, "https");
}

// Over HTTPS with peer verification on, a write error (23), a time-out (28)
// and an abort from the progress window (42) end the transfer at its first
// try, as over plain HTTP: the certificate log lines written after the
// transfer leave the transfer's code alone. The time-out tells the user.
TEST_F(TlsTest, VerifiedTransferEndsAtWriteErrorTimeOutAndAbort) {
    struct Case {
        const char* what;
        const char* rules;
        const char* path;
        bool nofolder;  // the destination's folder does not exist
        int timeout;    // seconds; -1 the default
        int stopstate;  // the progress window's, from the start
        int curlrc;
        std::vector<std::string> lines;  // {url} the URL
        int boxes;
    } cases[] = {
        {"write error: the destination cannot be written",
         "",
         "/favicon.ico",
         true,
         -1,
         0,
         CURLE_WRITE_ERROR,
         {linktest::profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {url}",
          "CURLERR$Error : *"},
         0},
        {"time-out: the reply comes later than the limit",
         "rule\npath /late\ndelay 4000\n",
         "/late",
         false,
         1,
         0,
         CURLE_OPERATION_TIMEDOUT,
         {linktest::profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {url}",
          "CURLERR$Error : Operation timed out*", "HTTPURL$Error in Downloading {url}",
          "HTTPERR$HTTP Status -99 : "},
         1},
        {"abort: the progress window's Abort button",
         "rule\npath /late\ndelay 4000\n",
         "/late",
         false,
         -1,
         1,
         CURLE_ABORTED_BY_CALLBACK,
         {linktest::profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {url}",
          "CURLERR$Error : *", "HTTPURL$Error in Downloading {url}", "HTTPERR$HTTP Status -99 : "},
         0},
    };
    linktest::progresslog window;
    host.progress = &window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->clear();
        srv->clear_rules();
        linktest::msgboxes::texts().clear();
        if (*c.rules) rules(c.rules);
        host.cs = {};
        host.cs.verifypeer = 1;
        host.cs.timeout = c.timeout;
        window = {};
        window.stopstate = c.stopstate;
        const std::string to = c.nofolder ? tmp.file("missing/out.dat") : dest();
        const std::string u = url("https", c.path);
        cdownloader dl(&host);
        dl.setstatusmsg("Downloading", 1, 1);
        linktest::lines got;
        EXPECT_EQ(dl.download(to.c_str(), u.c_str(), nullptr, &linktest::lines::cb, &got, 0), -1);
        EXPECT_EQ(dl.ez.curlrc, c.curlrc);
        std::vector<std::string> want;
        for (const auto& l : c.lines) want.push_back(linktest::fill(l, {{"url", u}}));
        linktest::expectlines(want, got.got);
        // One request at most: neither a second try nor the other
        // profile's attempts.
        EXPECT_LE(served(), 1);
        if (c.stopstate == 0) {
            EXPECT_EQ(served(), 1);
        }
        ASSERT_EQ(static_cast<int>(linktest::msgboxes::texts().size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(linktest::msgboxes::texts()[0],
                      "Download Operation timed out!\nPlease increase the Timeout duration in settings and "
                      "try again.");
        }
        EXPECT_FALSE(exists(to));
        EXPECT_EQ(dl.connlost, 0);
    }
}

TEST_F(TlsTest, DirectIgnoresTheEnvironmentsProxy) {
    const std::string proxy = "http://127.0.0.1:" + proxyport();
    mxtest::EnvVar a("https_proxy", proxy.c_str()), b("HTTPS_PROXY", proxy.c_str()),
        c("http_proxy", proxy.c_str()), d("all_proxy", proxy.c_str()), e("ALL_PROXY", proxy.c_str()),
        f("no_proxy", nullptr), g("NO_PROXY", nullptr);
    EXPECT_EQ(get("https"), 0);
    EXPECT_EQ(get("http"), 0);
    EXPECT_EQ(proxied(), 0);
    EXPECT_EQ(served(), 2);
}

}  // namespace
