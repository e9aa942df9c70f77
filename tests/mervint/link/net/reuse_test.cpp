// Kept connections: a request reuses the connection of the one before it,
// never across proxy logins or from a tunnel to a direct route, and a
// connection that failed does not fail the request after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "linktest.h"
#include "link/net/downloader.h"
#include "link/net/ezcurl.h"
#include "textutil/strings.h"

namespace {

using linktest::LinkTest;

// The client ports of the requests one listener saw, in order.
std::vector<int> peers(const standin::Server& srv, const std::string& listener) {
    std::vector<int> out;
    for (const auto& r : srv.requests())
        if (r.listener == listener) out.push_back(r.peer_port);
    return out;
}

int get(cdownloader& dl, const std::string& dest, const std::string& url, linktest::lines* got = nullptr) {
    linktest::lines spare;
    return dl.download(dest.c_str(), url.c_str(), nullptr, &linktest::lines::cb, got ? got : &spare, 0);
}

TEST_F(LinkTest, TheNextRequestReusesTheConnection) {
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
    for (const char* listener : {"http", "https"}) {
        SCOPED_TRACE(listener);
        cdownloader dl(&host);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(get(dl, dest(), url(listener)), 0);
        const std::vector<int> p = peers(*srv, listener);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_NE(p[0], 0);
        EXPECT_EQ(p[1], p[0]);
        EXPECT_EQ(p[2], p[0]);
    }
}

// A tunnel through the proxy was opened with one login: a request with
// another login must open its own (and be refused with a wrong password),
// and a direct request must never ride in it.
TEST_F(LinkTest, ATunnelServesOnlyItsOwnLogin) {
    proxymode(standin::ProxyAuth::basic);
    const std::string viaproxy =
        linktest::fill("-type{Authenticated} -ip{127.0.0.1} -port{{proxy}} -proxyauthtype{BASIC}", vars());
    host.profiles = {{"Profile1", viaproxy}, {"Profile2", "-type{Not Defined}"}};
    host.user = "puser";
    host.password = "ppass";
    const std::string u = url("https");
    {
        cdownloader dl(&host);
        ASSERT_EQ(get(dl, dest(), u), 0);
    }
    ASSERT_EQ(served(), 1);
    const int tunnels = proxied();

    host.password = "wrong";
    {
        cdownloader dl(&host);
        linktest::lines got;
        EXPECT_EQ(get(dl, dest(), u, &got), -1);
        EXPECT_NE(std::find(got.got.begin(), got.got.end(),
                            "HTTPERR$HTTP Status 407 :  Proxy Authentication Required"),
                  got.got.end());
    }
    EXPECT_EQ(served(), 1) << "a request with the wrong password reached the server";
    EXPECT_GT(proxied(), tunnels);

    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Not Defined}"}};
    const int before = proxied();
    {
        cdownloader dl(&host);
        ASSERT_EQ(get(dl, dest(), u), 0);
    }
    EXPECT_EQ(proxied(), before);
    const std::vector<int> p = peers(*srv, "https");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NE(p[1], p[0]) << "the direct request went through the tunnel";
}

// A connection dropped, cut short or timed out under a kept connection
// leaves nothing behind: the request after it succeeds at its first try.
TEST_F(LinkTest, AFailedConnectionDoesNotFailTheNextRequest) {
    struct Case {
        const char* what;
        const char* listener;
        const char* fault;  // a rule for the second request
        int timeout;        // seconds; -1 the default
    } cases[] = {
        {"dropped over http", "http", "rule\npath /fault\ndrop\n", -1},
        {"dropped over https", "https", "rule\npath /fault\ndrop\n", -1},
        {"cut short over https", "https", "rule\npath /fault\ncut\n", -1},
        {"timed out over https", "https", "rule\npath /fault\ndelay 3000\n", 1},
    };
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Not Defined}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->clear();
        srv->clear_rules();
        rules(c.fault);
        host.cs.timeout = c.timeout;
        cdownloader dl(&host);
        ASSERT_EQ(get(dl, dest(), url(c.listener)), 0);
        EXPECT_EQ(get(dl, dest(), url(c.listener, "/fault")), -1);
        linktest::lines got;
        EXPECT_EQ(get(dl, dest(), url(c.listener), &got), 0);
        linktest::expectlines({linktest::profileline("Profile1", "Direct"), linktest::doneline("Profile1")},
                              got.got);
    }
}

// Handles on several threads at once share the caches of one route: every
// transfer completes whole, verified, and connections are reused.
TEST_F(LinkTest, ThreadsShareTheCachesSafely) {
    constexpr int kThreads = 4;
    constexpr int kEach = 15;
    const std::string u = url("https");
    const std::string ca = srv->ca_path();
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string out = tmp.file("thread" + std::to_string(t) + ".dat");
            for (int i = 0; i < kEach; ++i) {
                cezcurl ez;
                if (ez.init() != 0) continue;
                ez.seterrbuf();
                ez.seturl(u.c_str());
                strncpyz(ez.capath, ca.c_str());
                ez.setpeerverify(1);
                ::unlink(out.c_str());
                if (ez.performtofile(out.c_str(), "binary") == 0 && ez.hinfo.status == 200) ++good;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), kThreads * kEach);
    const std::vector<int> p = peers(*srv, "https");
    ASSERT_EQ(p.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> distinct = p;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_LT(distinct.size(), p.size()) << "no connection was reused";
}

}  // namespace
