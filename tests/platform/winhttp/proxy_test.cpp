#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "envvar.h"
#include "platformlog.h"
#include "win32/lasterror.h"
#include "winhttp/proxy.h"
#include "winhttp/winhttp.h"

namespace {

const char* const kVars[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",           "all_proxy",
                             "ALL_PROXY",  "no_proxy",   "NO_PROXY",    "MEROVANIX_PROXY_SOURCE"};

// Discovery limited to the environment, with the proxy variables cleared
// before and put back after.
class ProxyEnv : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVars) vars_.push_back(std::make_unique<mxtest::EnvVar>(v, nullptr));
        setenv("MEROVANIX_PROXY_SOURCE", "env", 1);
        mxtest::PlatformLog::start();
        win32::proxy_detail::reset_script_log();
    }
    void TearDown() override {
        mxtest::PlatformLog::stop();
        vars_.clear();
    }
    static std::string take(LPWSTR w) {
        if (!w) return "(null)";
        char buf[512];
        int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
        EXPECT_EQ(GlobalFree(w), nullptr);
        return n > 0 ? std::string(buf) : "(bad)";
    }
    std::vector<std::unique_ptr<mxtest::EnvVar>> vars_;
};

TEST_F(ProxyEnv, EnvironmentAnswersInWinHttpForm) {
    struct {
        const char *http, *https, *all, *no;
        const char *proxy, *bypass;
    } cases[] = {
        {"http://proxy.example:8080", "http://proxy.example:8080", nullptr, nullptr, "proxy.example:8080",
         "(null)"},
        {"http://a.example:3128", "http://b.example:3129", nullptr, nullptr,
         "http=a.example:3128;https=b.example:3129", "(null)"},
        {nullptr, nullptr, "http://c.example:8000/", nullptr, "c.example:8000", "(null)"},
        {"http://user:secret@p.example:8080", "http://user:secret@p.example:8080", nullptr, nullptr,
         "p.example:8080", "(null)"},
        {"http://h.example:81", nullptr, nullptr, nullptr, "http=h.example:81", "(null)"},
        {nullptr, "h.example:82", nullptr, nullptr, "https=h.example:82", "(null)"},
        {nullptr, nullptr, "http://c.example:8000", "localhost, .corp.example", "c.example:8000",
         "localhost;.corp.example"},
        {"http://p.example:8080", "http://p.example:8080", nullptr, "*", "(null)", "(null)"},
        {nullptr, nullptr, "socks5://s.example:1080", nullptr, "(null)", "(null)"},
        {nullptr, nullptr, nullptr, nullptr, "(null)", "(null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proxy);
        auto set = [](const char* name, const char* v) {
            if (v)
                setenv(name, v, 1);
            else
                unsetenv(name);
        };
        set("http_proxy", c.http);
        set("https_proxy", c.https);
        set("all_proxy", c.all);
        set("no_proxy", c.no);
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG cfg{};
        ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&cfg));
        EXPECT_FALSE(cfg.fAutoDetect);
        EXPECT_EQ(take(cfg.lpszAutoConfigUrl), "(null)");
        EXPECT_EQ(take(cfg.lpszProxy), c.proxy);
        EXPECT_EQ(take(cfg.lpszProxyBypass), c.bypass);
    }
    for (const std::string& line : mxtest::PlatformLog::lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(ProxyEnv, UpperCaseVariablesCount) {
    setenv("HTTPS_PROXY", "http://u.example:9000", 1);
    setenv("HTTP_PROXY", "http://u.example:9000", 1);
    win32::proxy_config c = win32::discover_proxy();
    EXPECT_EQ(c.proxy, "u.example:9000");
}

TEST(ProxyText, HostPortTable) {
    struct {
        const char *in, *want;
    } cases[] = {
        {"http://proxy:8080", "proxy:8080"},
        {"proxy:8080", "proxy:8080"},
        {"http://proxy 8080", "proxy:8080"},  // KDE's form
        {"http://u:p@proxy:8080/", "proxy:8080"},
        {"http://u:p@ss@proxy:8080", "proxy:8080"},  // the last "@" ends the credentials
        {"http://[::1]:3128", "[::1]:3128"},
        {"http://proxy", "proxy:1080"},
        {"https://proxy", "proxy:443"},
        {"http://proxy:0", ""},
        {"http://proxy:99999", ""},
        {"http://proxy:80x", ""},
        {"http://:8080", ""},
        {"socks5h://proxy:1080", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::proxy_detail::host_port(c.in), c.want) << c.in;
}

TEST(ProxyText, DesktopSettingsTexts) {
    win32::proxy_config c;
    ASSERT_TRUE(
        win32::proxy_detail::from_kde("[General]\nx=1\n[Proxy Settings]\nProxyType=1\n"
                                      "httpProxy=http://k.example 3128\nhttpsProxy=http://k.example 3128\n"
                                      "NoProxyFor=localhost,127.0.0.1\n",
                                      &c));
    EXPECT_EQ(c.proxy, "k.example:3128");
    EXPECT_EQ(c.bypass, "localhost;127.0.0.1");
    ASSERT_TRUE(win32::proxy_detail::from_kde(
        "[Proxy Settings]\nProxyType=2\nProxy Config Script=http://w/p.pac\n", &c));
    EXPECT_EQ(c.script, "http://w/p.pac");
    EXPECT_EQ(c.proxy, "");
    ASSERT_TRUE(win32::proxy_detail::from_kde("[Proxy Settings]\nProxyType=0\nhttpProxy=http://k:1\n", &c));
    EXPECT_EQ(c.proxy, "");
    EXPECT_FALSE(win32::proxy_detail::from_kde("[Other]\nProxyType=1\n", &c));

    const char* gnome =
        "org.gnome.system.proxy autoconfig-url ''\n"
        "org.gnome.system.proxy ignore-hosts ['localhost', '127.0.0.0/8']\n"
        "org.gnome.system.proxy mode 'manual'\n"
        "org.gnome.system.proxy.http host 'g.example'\n"
        "org.gnome.system.proxy.http port 8080\n"
        "org.gnome.system.proxy.http authentication-password 'secret'\n"
        "org.gnome.system.proxy.https host 'g2.example'\n"
        "org.gnome.system.proxy.https port 8443\n";
    ASSERT_TRUE(win32::proxy_detail::from_gsettings(gnome, &c));
    EXPECT_EQ(c.proxy, "http=g.example:8080;https=g2.example:8443");
    EXPECT_EQ(c.bypass, "localhost;127.0.0.0/8");
    ASSERT_TRUE(
        win32::proxy_detail::from_gsettings("org.gnome.system.proxy mode 'auto'\n"
                                            "org.gnome.system.proxy autoconfig-url 'http://w/x.pac'\n",
                                            &c));
    EXPECT_EQ(c.script, "http://w/x.pac");
    EXPECT_FALSE(win32::proxy_detail::from_gsettings("", &c));
}

TEST(WideText, ConversionsTable) {
    struct {
        const char* in;
        std::u16string want;
    } cases[] = {
        {"abc", u"abc"},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"\x80 \x9f", u"\u20ac \u0178"},          // stray bytes are Windows-1252
        {"\xc3(", u"\u00c3("},                    // a cut sequence too
        {"\xf0\x9f\x98\x80", u"\U0001F600"},      // a surrogate pair
        {"\xed\xa0\x80", u"\u00ed\u00a0\u20ac"},  // encoded surrogates are not UTF-8
    };
    for (const auto& c : cases) {
        WCHAR w[16];
        int n = MultiByteToWideChar(CP_ACP, 0, c.in, -1, w, 16);
        ASSERT_GT(n, 0) << c.in;
        EXPECT_EQ(std::u16string(w, static_cast<std::size_t>(n - 1)), c.want) << c.in;
    }
    // Size query, short buffer, round trip.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "caf\xc3\xa9", -1, nullptr, 0), 5);
    WCHAR small[3];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, small, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char out[16];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"caf\u00e9\U0001F600", -1, out, 16, nullptr, nullptr), 10);
    EXPECT_STREQ(out, "caf\xc3\xa9\xf0\x9f\x98\x80");
    BOOL used = FALSE;
    const WCHAR lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 16, nullptr, &used), 5);
    EXPECT_STREQ(out, "\xef\xbf\xbdx");
    EXPECT_TRUE(used);
}

}  // namespace
