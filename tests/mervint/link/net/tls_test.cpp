// HTTPS: the CA bundle in the temporary folder, verification on when the
// setting is missing, and a direct profile that ignores the environment's
// proxies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "envvar.h"
#include "linktest.h"
#include "net/downloader.h"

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
