// The debug log of a login-shaped transfer through an authenticating proxy
// never shows the password.
#include <gtest/gtest.h>

#include <string>

#include "linktest.h"
#include "link/net/downloader.h"
#include "textutil/dlog.h"

namespace {

using linktest::LinkTest;

TEST_F(LinkTest, LogShowsNoPassword) {
    const std::string secret = "S3cretPw9";
    proxymode(standin::ProxyAuth::basic, "me", secret);
    const std::string log = tmp.file("merovanix_local_log.txt");
    tu::dlog_reset();
    dlogctl("+w%s", log.c_str());

    cdownloader dl(&host);
    const std::string profile = "-profile{Profile1} -type{Authenticated} -ip{127.0.0.1} -port{" +
                                proxyport() + "} -uname{me} -upass{" + secret + "}";
    dl.setconndata(profile.c_str());
    // The password within the first 150 characters that the entry line shows.
    const std::string form =
        "-formvar{var|loginid|me} -formvar{var|password|" + secret +
        "} -formvar{var|kall|receptionist}-formvar{var|work|lg} -formvar{var|builddt|20230331} "
        "-formvar{var|product|MERVINT} ";
    const int r =
        dl.download(dest().c_str(), url("http", "/login").c_str(), form.c_str(), nullptr, nullptr, 0);
    EXPECT_EQ(dl.checkconnection(nullptr, nullptr), 0);
    tu::dlog_reset();

    EXPECT_EQ(r, -1);  // the stand-in has no /login: 404 after the proxy let it through
    ASSERT_TRUE(srv->wait_requests(2, linktest::in_ms(2000)));
    bool posted = false;
    for (const auto& req : srv->requests())
        if (req.listener == "http" && req.field("password") == secret) posted = true;
    EXPECT_TRUE(posted) << "the password still goes to the server";
    const std::string text = mxtest::TempDir::read(log);
    EXPECT_NE(text.find("cdownloader::download(url"), std::string::npos);
    EXPECT_NE(text.find("-formvar{var|password|*****}"), std::string::npos);
    EXPECT_NE(text.find("Profile Settings -profile{Profile1} -type{Authenticated}"), std::string::npos);
    EXPECT_NE(text.find("-uname{me}"), std::string::npos) << "the guide's log line";
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

}  // namespace
