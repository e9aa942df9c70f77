// Downloads through the stand-in's proxy: methods chosen from the proxy's
// offers, refused credentials, proxies without credentials, and scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linktest.h"
#include "link/net/credcopy.h"
#include "link/net/downloader.h"

namespace {

using linktest::LinkTest;

struct ProxyRow {
    const char* what;
    standin::ProxyAuth mode;
    const char* profile;   // Profile1; {proxy} is the proxy's port
    const char* password;  // the saved password (user "puser"; the proxy wants "ppass")
    int result;
    std::vector<std::string> lines;  // {http}: the URL; "*" at the end: a prefix
    int proxied;                     // requests the proxy saw; -1: not counted
};

using text = std::vector<std::string>;

// Takes the left side by value and appends to that copy, so constants such as kRefused stay
// unchanged. The alias makes no new type: within this namespace the operator applies to all
// vectors of strings.
text operator+(text a, const text& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The type is echoed as the profile spells it, which is why one row expects "authenticated" in
// lower case.
text profile(const char* type) { return {linktest::profileline("Profile1", type)}; }
text method(const char* name) { return {std::string("CURLURL$Authentication Type Used: ") + name}; }
// This and the constants below are used to build kTwoRefusals and kRows. Initialisation follows
// the order of definition in a file, so they must stay above their users.
const text kRefused = {"HTTPURL$Error in Downloading {http}",
                       "HTTPERR$HTTP Status 407 :  Proxy Authentication Required"};
const text kDone = {linktest::doneline("Profile1")};
text connerr(int n, const char* name, const char* type) { return {linktest::connerrline(n, name, type)}; }
// Two tries against a proxy that always refuses: NTLM, then the Basic it offers.
const text kTwoRefusals = method("NTLM") + kRefused + method("BASIC") + kRefused;

// In proxied, a refused BASIC try costs one request, while DIGEST and NTLM cost two, one to get
// the challenge and one to answer it. So BASIC followed by DIGEST gives 3, and DIGEST alone with a
// wrong password gives 2. In the row that always refuses, Profile1 gets three rounds of two tries;
// Profile2 is Not Defined and adds just an error line between them, which takes the error numbers
// from 2 to 6.
const ProxyRow kRows[] = {
    {"BASIC against a digest proxy: a second try with DIGEST", standin::ProxyAuth::digest,
     "-type{Authenticated} -ip{127.0.0.1} -port{{proxy}} -proxyauthtype{BASIC}", "ppass", 0,
     profile("Authenticated") + method("BASIC") + kRefused + method("DIGEST") + kDone, 3},
    {"an NTLM proxy: the second try speaks NTLM", standin::ProxyAuth::ntlm,
     "-type{Authenticated} -ip{127.0.0.1} -port{{proxy}}", "anything", 0,
     profile("Authenticated") + method("BASIC") + kRefused + method("NTLM") + kDone, 3},
    {"a wrong digest password: the later 407 ends the download", standin::ProxyAuth::digest,
     "-type{authenticated} -ip{127.0.0.1} -port{{proxy}} -proxyauthtype{DIGEST}", "wrong", -1,
     profile("authenticated") + method("DIGEST") +
         text{"CURLURL$Error in Downloading {http}", "CURLERR$Error : *"} + kRefused,
     2},
    {"a proxy that always refuses: two tries, then the other profile", standin::ProxyAuth::always407,
     "-type{Authenticated} -ip{127.0.0.1} -port{{proxy}} -proxyauthtype{NTLM}", "ppass", -1,
     profile("Authenticated") + kTwoRefusals + connerr(2, "Profile1", "Authenticated") +
         connerr(3, "Profile2", "Not Defined") + profile("Authenticated") + kTwoRefusals +
         connerr(4, "Profile1", "Authenticated") + connerr(5, "Profile2", "Not Defined") +
         profile("Authenticated") + kTwoRefusals + connerr(6, "Profile1", "Authenticated"),
     -1},
    {"a proxy without credentials", standin::ProxyAuth::none,
     "-type{Non-Authenticated} -ip{127.0.0.1} -port{{proxy}}", "", 0, profile("Non-Authenticated") + kDone,
     1},
};

TEST_F(LinkTest, ProxyScenarios) {
    for (const ProxyRow& r : kRows) {
        SCOPED_TRACE(r.what);
        // Empties the request log so that proxied() and the loop over the requests below see this
        // row alone.
        srv->clear();
        proxymode(r.mode);
        // The placeholder sits inside the braces of the option: with port 8080, -port{{proxy}}
        // becomes -port{8080}.
        host.profiles = {{"Profile1", linktest::fill(r.profile, vars())}, {"Profile2", "-type{Not Defined}"}};
        host.user = "puser";
        host.password = r.password;
        cdownloader dl(&host);
        linktest::lines got;
        const std::string u = url("http");
        EXPECT_EQ(dl.download(dest().c_str(), u.c_str(), nullptr, &linktest::lines::cb, &got, 0), r.result);
        std::vector<std::string> want;
        // {http} is filled here and not in the table, because the URL is known only once the
        // server runs.
        for (const auto& l : r.lines) want.push_back(linktest::fill(l, {{"http", u}}));
        linktest::expectlines(want, got.got);
        if (r.proxied >= 0) {
            EXPECT_EQ(proxied(), r.proxied);
        }
        for (const auto& req : srv->requests()) {
            // The host has a user name in this row as well; a Non-Authenticated profile must not
            // send it to the proxy.
            if (req.listener == "proxy" && r.mode == standin::ProxyAuth::none) {
                EXPECT_EQ(req.header("Proxy-Authorization"), "");
            }
        }
    }
}

TEST_F(LinkTest, NtlmTypeOneOnTheSecondTry) {
    proxymode(standin::ProxyAuth::ntlm);
    host.profiles = {{"Profile1", "-type{Authenticated} -ip{127.0.0.1} -port{" + proxyport() + "}"}};
    host.user = "PUSER";
    host.password = "x";
    cdownloader dl(&host);
    ASSERT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, nullptr, nullptr, 0), 0);
    std::vector<std::string> auth;
    for (const auto& req : srv->requests())
        if (req.listener == "proxy") auth.push_back(req.header("Proxy-Authorization"));
    // Three requests from two tries: Basic is refused, then NTLM needs its type 1 and type 3
    // messages. A count other than 3 would make the indexes below invalid, hence the ASSERT.
    ASSERT_EQ(auth.size(), 3u);
    EXPECT_EQ(auth[0].rfind("Basic ", 0), 0u) << auth[0];
    // Twelve base64 characters hold nine bytes, the eight of the signature and the low byte of the
    // message type. Type 1 therefore ends in AAB and type 3 in AAD.
    EXPECT_EQ(auth[1].rfind("NTLM TlRMTVNTUAAB", 0), 0u) << auth[1];  // "NTLMSSP\0" and type 1
    EXPECT_EQ(auth[2].rfind("NTLM TlRMTVNTUAAD", 0), 0u) << auth[2];  // type 3
    char user[256], pass[256];
    // After the download the credential copy still holds the login that was used, with the user
    // name in its original upper case.
    mx::link::credsplit(mx::link::credcopy(), user, sizeof user, pass, sizeof pass);
    EXPECT_STREQ(user, "PUSER");
    EXPECT_STREQ(pass, "x");
    // The saved login is asked for once per try, not once per request: two entries against three
    // requests.
    EXPECT_EQ(host.loginasked, (std::vector<std::string>{"Profile1", "Profile1"}));
}

// The probe through a digest proxy over HTTPS (a CONNECT tunnel) stores the
// method that worked.
TEST_F(LinkTest, ProbeThroughProxyStoresDigest) {
    proxymode(standin::ProxyAuth::digest);
    host.profiles = {
        {"Profile1", "-type{Authenticated} -ip{127.0.0.1} -port{" + proxyport() + "} -proxyauthtype{BASIC}"},
        {"Profile2", "-type{Not Defined}"}};
    host.user = "puser";
    host.password = "ppass";
    cdownloader dl(&host);
    linktest::lines got;
    ASSERT_EQ(dl.checkconnection(&linktest::lines::cb, &got), 0);
    ASSERT_FALSE(host.updates.empty());
    // The stored text is written out anew: BASIC has become DIGEST, and -script{} and -auth{0}
    // appear although the profile that was read had neither.
    EXPECT_EQ(host.updates.back().second, "-type{Authenticated} -ip{127.0.0.1} -port{" + proxyport() +
                                              "} -script{} -auth{0} -proxyauthtype{DIGEST}");
    EXPECT_EQ(got.got.back(), "DOWNLOAD$Download Successful with: \"Profile1\"");
}

// Credentials written into an explicit profile text win over saved ones.
TEST_F(LinkTest, CredentialsFromTheProfileText) {
    // User and password both contain a colon, the separator of Basic credentials. Splitting
    // dom:user:pw:1 at its first colon would give the user dom, at its last the password 1.
    proxymode(standin::ProxyAuth::basic, "dom:user", "pw:1");
    host.user = "saved";
    host.password = "saved";
    cdownloader dl(&host);
    dl.setconndata(("-profile{Profile1} -type{Authenticated} -ip{127.0.0.1} -port{" + proxyport() +
                    "} -uname{dom:user} -upass{pw:1}")
                       .c_str());
    EXPECT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, nullptr, nullptr, 0), 0);
    // The saved login would be refused by this proxy, and an empty list proves that it was not
    // even asked for.
    EXPECT_TRUE(host.loginasked.empty());
}

// The script is not run: proxyrc and proxyanswer are what the host reports for it. Result 0 with
// an empty answer means a direct connection; -1 means the script failed, which also leads to a
// direct connection but with another status line. From a list, the entry before the first
// semicolon is used, and -auth{1} adds the saved login.
TEST_F(LinkTest, AutoConfigScripts) {
    struct Case {
        const char* what;
        const char* profile;
        int proxyrc;
        const char* proxyanswer;  // {proxy}: the stand-in's proxy port
        std::vector<const char*> lines;
        int proxied;
    } cases[] = {
        {"a script that answers DIRECT",
         "-type{Auto-Config Script} -script{http://wpad.invalid/p.pac}",
         0,
         "",
         {"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Auto-Config Script]",
          "PROFILE$Proxy auto-config script \"http://wpad.invalid/p.pac\" names a direct connection",
          "DOWNLOAD$Download Successful with: \"Profile1\""},
         0},
        {"a script that cannot be evaluated: direct",
         "-type{Auto-Config Script} -script{x}",
         -1,
         "",
         {"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Auto-Config Script]",
          "PROFILE$Proxy auto-config script \"x\" could not be evaluated: connecting directly",
          "DOWNLOAD$Download Successful with: \"Profile1\""},
         0},
        {"a list of proxies: the first is taken",
         "-type{Auto-Config Script} -script{x} -auth{1}",
         0,
         "127.0.0.1:{proxy};192.0.2.1:9",
         {"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Auto-Config Script]",
          "CURLURL$Authentication Type Used: BASIC", "DOWNLOAD$Download Successful with: \"Profile1\""},
         1},
        {"a script that names a proxy, with credentials",
         "-type{Auto-Config Script} -script{x} -auth{1}",
         0,
         "127.0.0.1:{proxy}",
         {"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Auto-Config Script]",
          "CURLURL$Authentication Type Used: BASIC", "DOWNLOAD$Download Successful with: \"Profile1\""},
         1},
    };
    proxymode(standin::ProxyAuth::basic);
    host.user = "puser";
    host.password = "ppass";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srv->clear();
        host.profiles = {{"Profile1", c.profile}};
        host.proxyrc = c.proxyrc;
        host.proxyanswer = c.proxyanswer;
        // Replaces the placeholder, 7 characters long, until none is left. The port has no braces,
        // so the loop ends.
        for (std::size_t at; (at = host.proxyanswer.find("{proxy}")) != std::string::npos;)
            host.proxyanswer.replace(at, 7, proxyport());
        cdownloader dl(&host);
        linktest::lines got;
        EXPECT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &got, 0),
                  0);
        linktest::expectlines(std::vector<std::string>(c.lines.begin(), c.lines.end()), got.got);
        // The status lines alone would not show the route; the proxy's count does, 0 for direct
        // and 1 for a request through it.
        EXPECT_EQ(proxied(), c.proxied);
    }
}

}  // namespace

namespace {

// The program makes its downloader before it reads its settings: the
// profiles read later are the ones its transfers take.
TEST_F(LinkTest, StoredProfilesReadAgain) {
    host.profiles = {};
    cdownloader dl(&host);
    // The constructor has read the profiles while there were none, so the field is empty, and the
    // assignment to host below does not change the downloader by itself.
    EXPECT_STREQ(dl.prof1_connsett, "");
    host.profiles = {{"Profile1", "-type{Non-Authenticated} -ip{127.0.0.1} -port{" + proxyport() + "}"},
                     {"Profile2", "-type{Direct}"}};
    // Copies the present profiles into the existing downloader.
    dl.readstored();
    EXPECT_EQ(std::string(dl.prof1_connsett), host.profiles["Profile1"]);
    EXPECT_STREQ(dl.prof2_connsett, "-type{Direct}");
    linktest::lines got;
    EXPECT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &got, 0), 0);
    // One request at the proxy shows that the transfer took Profile1 as read the second time.
    EXPECT_EQ(proxied(), 1);
}

}  // namespace
