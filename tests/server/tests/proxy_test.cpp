// The forward proxy: authentication modes, forwarding and refusals.
#include <gtest/gtest.h>

#include "helpers.h"
#include "server/proxy.h"
#include "server/standin.h"
#include "tempdir.h"

namespace {

// Declaration order matters here: the server takes its run directory from run.path(), so run is
// built first and is destroyed only after the server has gone.
struct ProxyFixture : ::testing::Test {
    mxtest::TempDir run;
    standin::Server srv{standin::Options{"", run.path(), true, {}}};

    // Sends one request through the proxy listener. An auth of 0 leaves libcurl's default methods
    // and an empty userpwd sends no credentials; tunnel asks for CONNECT, which libcurl uses for
    // https targets anyway.
    sttest::Got through(const std::string& url, unsigned long auth, const std::string& userpwd,
                        bool tunnel = false) {
        return sttest::fetch(url, [&](CURL* h) -> curl_mime* {
            curl_easy_setopt(h, CURLOPT_PROXY, srv.url("proxy").c_str());
            curl_easy_setopt(h, CURLOPT_NOPROXY, nullptr);
            if (auth) curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(auth));
            if (!userpwd.empty()) curl_easy_setopt(h, CURLOPT_PROXYUSERPWD, userpwd.c_str());
            if (tunnel) curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
            curl_easy_setopt(h, CURLOPT_CAINFO, srv.ca_path().c_str());
            return nullptr;
        });
    }
    // Replaces the whole proxy configuration on the running server. The account is the same in
    // each mode, so a test varies only what the client sends.
    void mode(standin::ProxyAuth m, std::vector<std::string> offers = {}) {
        standin::ProxyConfig c;
        c.mode = m;
        c.user = "mufasa";
        c.password = "Circle of Life";
        c.offers = std::move(offers);
        srv.set_proxy(c);
    }
};

// Checks the calculation by itself, without a server or libcurl, so a mistake in it shows up apart
// from the exchange tested below. The nonce count goes in as its eight-digit text.
TEST(StandinDigest, Rfc7616Example) {
    // RFC 7616 section 3.9.1, the MD5 response.
    EXPECT_EQ(standin::digest_response("Mufasa", "http-auth@example.org", "Circle of Life", "GET",
                                       "/dir/index.html", "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v",
                                       "00000001", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ", "auth"),
              "8ca523f5e9506fed4657c9700eebdbec");
}

TEST_F(ProxyFixture, AuthenticationModes) {
    const std::string url = srv.url("http") + "/favicon.ico";
    // The NTLM rows show that this mode decides on the user name alone: "mufasa" passes with a
    // password that is not the configured one, while "scar" gets 407. The always407 row sends the
    // right account and is still refused.
    struct Case {
        standin::ProxyAuth mode;
        unsigned long auth;
        std::string userpwd;
        long want;
    } cases[] = {
        {standin::ProxyAuth::none, 0, "", 200},
        {standin::ProxyAuth::basic, CURLAUTH_BASIC, "mufasa:Circle of Life", 200},
        {standin::ProxyAuth::basic, CURLAUTH_BASIC, "mufasa:wrong", 407},
        {standin::ProxyAuth::basic, 0, "", 407},
        {standin::ProxyAuth::digest, CURLAUTH_DIGEST, "mufasa:Circle of Life", 200},
        {standin::ProxyAuth::digest, CURLAUTH_DIGEST, "mufasa:wrong", 407},
        {standin::ProxyAuth::ntlm, CURLAUTH_NTLM, "mufasa:anything", 200},
        {standin::ProxyAuth::ntlm, CURLAUTH_NTLM, "scar:anything", 407},
        {standin::ProxyAuth::always407, CURLAUTH_ANY, "mufasa:Circle of Life", 407},
    };
    // All rows share one server; mode() must run before each fetch, or the row would be judged
    // under the previous row's setting.
    for (const auto& c : cases) {
        mode(c.mode);
        auto g = through(url, c.auth, c.userpwd);
        EXPECT_EQ(g.status, c.want) << static_cast<int>(c.mode) << " " << c.userpwd;
    }
}

TEST_F(ProxyFixture, OfferListsTheChallengesInOrderAndRecordsCredentials) {
    mode(standin::ProxyAuth::offer, {"NTLM", "Basic realm=\"x\""});
    auto g = sttest::fetch(srv.url("http") + "/favicon.ico", [&](CURL* h) -> curl_mime* {
        curl_easy_setopt(h, CURLOPT_PROXY, srv.url("proxy").c_str());
        // Puts the response headers in front of the body, so that the order of the two challenges
        // can be read from g.body.
        curl_easy_setopt(h, CURLOPT_HEADER, 1L);
        return nullptr;
    });
    EXPECT_EQ(g.status, 407);
    auto a = g.body.find("Proxy-Authenticate: NTLM\r\n"),
         b = g.body.find("Proxy-Authenticate: Basic realm=\"x\"");
    // Both finds are checked for npos before the comparison, because a missing Basic challenge
    // would give the largest value and let a < b pass.
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    EXPECT_LT(a, b);

    // The pair u:p is not the account that mode() sets, yet the answer is 200: in offer mode the
    // proxy takes these credentials and the test then looks for them in the records.
    EXPECT_EQ(through(srv.url("http") + "/favicon.ico", CURLAUTH_BASIC, "u:p").status, 200);
    auto recs = srv.requests();
    bool seen = false;
    // "dTpw" is the Base64 form of "u:p". The request without credentials is recorded too, so the
    // loop searches the records instead of testing a fixed position.
    for (const auto& r : recs)
        if (r.listener == "proxy" && r.header("Proxy-Authorization") == "Basic dTpw") seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(ProxyFixture, TunnelsOnlyToOwnListeners) {
    mode(standin::ProxyAuth::none);
    auto ok = through(srv.url("https") + "/favicon.ico", 0, "", true);
    EXPECT_EQ(ok.rc, CURLE_OK);
    EXPECT_EQ(ok.status, 200);

    // The name only the proxy knows: tunnelled, and the certificate names it.
    const std::string proxied = "https://" + std::string(standin::kProxiedHost) + ":" +
                                std::to_string(srv.port("https")) + "/favicon.ico";
    // With an HTTP proxy libcurl passes the host name on in CONNECT without resolving it, so only
    // the proxy has to know this name.
    auto named = through(proxied, 0, "", true);
    EXPECT_EQ(named.rc, CURLE_OK);
    EXPECT_EQ(named.status, 200);

    // The rows cover a loopback port that is not a listener, a foreign name and a foreign address
    // with a listener's port, a plain request to a foreign address, and the proxy asked to forward
    // to itself.
    struct Case {
        std::string url;
        bool tunnel;
    } refused[] = {{"https://127.0.0.1:1/x", true},
                   {"https://other.invalid:" + std::to_string(srv.port("https")) + "/x", true},
                   {"https://10.0.0.1:" + std::to_string(srv.port("https")) + "/x", true},
                   {"http://192.0.2.1:" + std::to_string(srv.port("http")) + "/x", false},
                   {"http://127.0.0.1:" + std::to_string(srv.port("proxy")) + "/x", false}};
    for (const auto& c : refused) {
        // Empties the records so that recs.back() below belongs to this row.
        srv.clear();
        auto g = through(c.url, 0, "", c.tunnel);
        // A refused CONNECT makes the transfer itself fail, while a refused plain request arrives
        // as an ordinary reply. A failed transfer is counted as 403 here; the record checked below
        // proves the actual refusal.
        EXPECT_NE(g.rc == CURLE_OK ? g.status : 403, 200) << c.url;
        auto recs = srv.requests();
        ASSERT_FALSE(recs.empty()) << c.url;
        EXPECT_EQ(recs.back().status, 403) << c.url;
    }
}

}  // namespace
