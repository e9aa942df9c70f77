// Proxy auto-config scripts: the helper functions and the answers' meaning
// against the PAC semantics of Netscape's original description (its
// examples) and of the browsers, scripts that never end, throw or eat
// memory, scripts read from files and over HTTP, and WinHttpGetProxyForUrl
// on top.
#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platformlog.h"
#include "server/standin.h"
#include "tempdir.h"
#include "win32/lasterror.h"
#include "winhttp/pac.h"
#include "winhttp/proxy.h"
#include "winhttp/winhttp.h"

namespace {

// Friday 15 March 2024, 14:30:45 UTC.
std::int64_t fixed_now_ms() {
    tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 45;
    return static_cast<std::int64_t>(timegm(&t)) * 1000;
}

// The value of a JavaScript expression as the script's answer, the
// helpers in scope and the clock fixed.
std::string eval(const std::string& expr) {
    win32::pac_limits lim;
    lim.now_ms = fixed_now_ms();
    std::string answer, why;
    const std::string script = "function FindProxyForURL(url, host) { return String(" + expr + "); }";
    if (!win32::pac_run(script, "http://x/", "x", lim, &answer, &why)) return "failed: " + why;
    return answer;
}

TEST(PacHelpers, Table) {
    struct {
        const char* expr;
        const char* want;
    } cases[] = {
        // Netscape's examples.
        {"isPlainHostName('www')", "true"},
        {"isPlainHostName('www.netscape.com')", "false"},
        {"dnsDomainIs('www.netscape.com', '.netscape.com')", "true"},
        {"dnsDomainIs('www', '.netscape.com')", "false"},
        {"dnsDomainIs('www.mcom.com', '.netscape.com')", "false"},
        {"localHostOrDomainIs('www.netscape.com', 'www.netscape.com')", "true"},
        {"localHostOrDomainIs('www', 'www.netscape.com')", "true"},
        {"localHostOrDomainIs('www.mcom.com', 'www.netscape.com')", "false"},
        {"localHostOrDomainIs('home.netscape.com', 'www.netscape.com')", "false"},
        {"isInNet('198.95.249.79', '198.95.249.79', '255.255.255.255')", "true"},
        {"isInNet('198.95.249.79', '198.95.0.0', '255.255.0.0')", "true"},
        {"dnsDomainLevels('www')", "0"},
        {"dnsDomainLevels('www.netscape.com')", "2"},
        {"shExpMatch('http://home.netscape.com/people/ari/index.html', '*/ari/*')", "true"},
        {"shExpMatch('http://home.netscape.com/people/montulli/index.html', '*/ari/*')", "false"},
        // Edges.
        {"isPlainHostName('::1')", "false"},
        {"dnsDomainIs('WWW.Netscape.COM', '.netscape.com')", "true"},
        {"isInNet('198.96.0.1', '198.95.0.0', '255.255.0.0')", "false"},
        {"isInNet('10.1.2.3', '10.0.0.0', '255.0.0.0')", "true"},
        {"isInNet('localhost', '127.0.0.0', '255.0.0.0')", "true"},
        {"isInNet('nowhere.invalid', '0.0.0.0', '0.0.0.0')", "false"},
        {"isInNet('10.1.2.3', '10.0.0.0', '255.0.0')", "false"},
        {"isInNet('10.1.2.300', '10.0.0.0', '255.0.0.0')", "false"},
        {"isResolvable('localhost')", "true"},
        {"isResolvable('nowhere.invalid')", "false"},
        {"dnsResolve('localhost')", "127.0.0.1"},
        {"dnsResolve('127.0.0.5')", "127.0.0.5"},
        {"dnsResolve('nowhere.invalid')", "null"},
        {"/^\\d+\\.\\d+\\.\\d+\\.\\d+$/.test(myIpAddress())", "true"},
        {"shExpMatch('a.b', 'a?b')", "true"},
        {"shExpMatch('axb', 'a.b')", "false"},
        {"shExpMatch('(x)+[y]', '(x)+[y]')", "true"},
        {"shExpMatch('abc', '*')", "true"},
        {"shExpMatch('abc', 'ab')", "false"},
        // The clock: a Friday, 15 March 2024, 14:30:45 GMT.
        {"weekdayRange('MON', 'FRI', 'GMT')", "true"},
        {"weekdayRange('FRI', 'GMT')", "true"},
        {"weekdayRange('THU', 'GMT')", "false"},
        {"weekdayRange('SAT', 'MON', 'GMT')", "false"},
        {"weekdayRange('FRI', 'MON', 'GMT')", "true"},
        {"weekdayRange('MOO', 'GMT')", "false"},
        {"dateRange(15, 'GMT')", "true"},
        {"dateRange(16, 'GMT')", "false"},
        {"dateRange('MAR', 'GMT')", "true"},
        {"dateRange('JAN', 'FEB', 'GMT')", "false"},
        {"dateRange('DEC', 'MAR', 'GMT')", "true"},
        {"dateRange(2024, 'GMT')", "true"},
        {"dateRange(2023, 'GMT')", "false"},
        {"dateRange(2020, 2025, 'GMT')", "true"},
        {"dateRange(1, 'MAR', 31, 'MAR', 'GMT')", "true"},
        {"dateRange(16, 'MAR', 14, 'MAR', 'GMT')", "false"},
        {"dateRange('FEB', 2024, 'APR', 2024, 'GMT')", "true"},
        {"dateRange(1, 'JAN', 2024, 31, 'DEC', 2024, 'GMT')", "true"},
        {"dateRange(1, 'JAN', 2025, 31, 'DEC', 2025, 'GMT')", "false"},
        {"dateRange(1, 'JUN', 'GMT')", "false"},
        {"dateRange()", "false"},
        {"timeRange(14, 'GMT')", "true"},
        {"timeRange(15, 'GMT')", "false"},
        {"timeRange(9, 17, 'GMT')", "true"},
        {"timeRange(15, 17, 'GMT')", "false"},
        {"timeRange(13, 14, 'GMT')", "true"},
        {"timeRange(22, 6, 'GMT')", "false"},
        {"timeRange(12, 2, 'GMT')", "true"},
        {"timeRange(14, 0, 14, 30, 'GMT')", "true"},
        {"timeRange(14, 31, 15, 0, 'GMT')", "false"},
        {"timeRange(14, 30, 45, 14, 30, 45, 'GMT')", "true"},
        {"timeRange(14, 30, 46, 14, 31, 0, 'GMT')", "false"},
        {"timeRange(1, 2, 3)", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.want) << c.expr;

    // Without "GMT" the helpers read the local time.
    const time_t now = static_cast<time_t>(fixed_now_ms() / 1000);
    tm local{};
    localtime_r(&now, &local);
    const char* days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    EXPECT_EQ(eval("timeRange(" + std::to_string(local.tm_hour) + ")"), "true");
    EXPECT_EQ(eval("weekdayRange('" + std::string(days[local.tm_wday]) + "')"), "true");
    EXPECT_EQ(eval("dateRange(" + std::to_string(local.tm_mday) + ")"), "true");
}

TEST(PacAnswer, WinHttpListTable) {
    struct {
        const char* answer;
        bool ok;
        const char* list;
    } cases[] = {
        {"PROXY proxy.example:8080", true, "proxy.example:8080"},
        {"PROXY a:1; PROXY b:2; DIRECT", true, "a:1;b:2"},
        {"DIRECT", true, ""},
        {"DIRECT; PROXY a:1", true, ""},
        {"PROXY a:1; DIRECT; PROXY b:2", true, "a:1"},
        {"PROXY a", true, "a:80"},
        {"HTTP a:3128", true, "a:3128"},
        {"HTTPS h:8443", true, "https://h:8443"},
        {"HTTPS h", true, "https://h:443"},
        {"SOCKS s:1080", true, "socks4://s:1080"},
        {"SOCKS4 s", true, "socks4://s:1080"},
        {"SOCKS5 s:9050", true, "socks5://s:9050"},
        {"  proxy   a:1  ;  direct ", true, "a:1"},
        {"PROXY [::1]:8080", true, "[::1]:8080"},
        {"FOO a:1; PROXY b:2", true, "b:2"},
        {"PROXY a:99999; DIRECT", true, ""},
        {"PROXY a:1 b:2", false, ""},
        {"PROXY :80", false, ""},
        {"", false, ""},
        {"garbage", false, ""},
        {"DIRECT x", false, ""},
    };
    for (const auto& c : cases) {
        std::string list = "untouched";
        EXPECT_EQ(win32::pac_winhttp_list(c.answer, &list), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(list, c.list) << c.answer;
        }
    }
}

TEST(PacAnswer, HostTable) {
    struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://ap.example.com:8443/divuro/bin/sr.php", "ap.example.com"},
        {"http://user:pw@h.example/", "h.example"},
        {"https://[::1]:9/", "::1"},
        {"http://h?x=1", "h"},
        {"plainhost", "plainhost"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::pac_host(c.url), c.host) << c.url;
}

// A run of a script that fails: false, and the reason starts as given.
std::string failure(const std::string& script, win32::pac_limits lim = {}) {
    std::string answer = "untouched", why;
    if (win32::pac_run(script, "https://ap.example/", "ap.example", lim, &answer, &why))
        return "answered " + answer;
    EXPECT_EQ(answer, "");
    return why;
}

TEST(PacRun, FailuresAreReasonsNotHangs) {
    win32::pac_limits quick;
    quick.run_ms = 300;
    struct {
        const char* what;
        const char* script;
        const char* why;  // the start of the reason
    } cases[] = {
        {"never ends at its top level", "while (true) {}", "the script ran past its 300 ms"},
        {"never ends in the call", "function FindProxyForURL(u, h) { for (;;) {} }",
         "the script ran past its 300 ms"},
        {"catches the end and goes on",
         "function FindProxyForURL(u, h) { for (;;) { try { while (true) {} } catch (e) {} } }",
         "the script ran past its 300 ms"},
        {"throws", "function FindProxyForURL(u, h) { throw new Error('boom'); }",
         "FindProxyForURL failed: Error: boom"},
        {"throws at its top level", "throw 'early';", "the script does not run: early"},
        {"does not compile", "function FindProxyForURL(u, h) { return 'DIRECT' ",
         "the script does not run: SyntaxError"},
        {"defines no function", "var x = 1;", "the script defines no FindProxyForURL"},
        {"answers no text", "function FindProxyForURL(u, h) { return 5; }",
         "FindProxyForURL answered 5, not a text"},
        {"never ends, in a built-in's loop",
         "function FindProxyForURL(u, h) { for (;;) new Array(10000).join('x'); }",
         "the script ran past its 300 ms"},
        {"calls what is not there", "function FindProxyForURL(u, h) { return nothing(h); }",
         "FindProxyForURL failed: ReferenceError"},
    };
    for (const auto& c : cases) {
        const std::string why = failure(c.script, quick);
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.what << ": " << why;
    }

    win32::pac_limits small;
    small.heap_bytes = 8u << 20;
    const std::string hog = failure(
        "function FindProxyForURL(u, h) { var a = [], s = 'x'; for (;;) { s = s + s; a.push(s + a.length); } "
        "}",
        small);
    EXPECT_EQ(hog.rfind("the script needed more than 8 MiB", 0), 0u) << hog;

    win32::pac_limits tiny;
    tiny.script_bytes = 10;
    EXPECT_EQ(failure("function FindProxyForURL(u, h) { return 'DIRECT'; }", tiny),
              "the script is longer than 10 bytes");
}

TEST(PacRun, AnswersForTheAddressAsked) {
    std::string answer, why;
    ASSERT_TRUE(win32::pac_run("function FindProxyForURL(url, host) { return url + ' ' + host; }",
                               "https://ap.example:8443/", "ap.example", {}, &answer, &why))
        << why;
    EXPECT_EQ(answer, "https://ap.example:8443/ ap.example");
    // Each run starts afresh: nothing a script leaves is seen by the next.
    ASSERT_TRUE(win32::pac_run("var seen = 1; function FindProxyForURL(u, h) { return 'DIRECT'; }", "u", "h",
                               {}, &answer, &why));
    ASSERT_TRUE(win32::pac_run("function FindProxyForURL(u, h) { return typeof seen; }", "u", "h", {},
                               &answer, &why));
    EXPECT_EQ(answer, "undefined");
}

class PacScripts : public ::testing::Test {
protected:
    void SetUp() override {
        mxtest::PlatformLog::start();
        win32::proxy_detail::reset_script_log();
        win32::pac_forget();
    }
    void TearDown() override {
        mxtest::PlatformLog::stop();
        win32::pac_forget();
    }
    // WinHttpGetProxyForUrl for url with the script at address: TRUE with
    // "type proxy", else "failed <last error>".
    static std::string ask(const std::string& address, const char16_t* url = u"https://ap.example:8443/") {
        HINTERNET s =
            WinHttpOpen(url, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
        EXPECT_NE(s, nullptr);
        WCHAR wide[1024];
        MultiByteToWideChar(CP_UTF8, 0, address.c_str(), -1, wide, 1024);
        WINHTTP_AUTOPROXY_OPTIONS opt{};
        opt.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
        opt.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        opt.lpszAutoConfigUrl = wide;
        WINHTTP_PROXY_INFO info{};
        std::string out;
        if (WinHttpGetProxyForUrl(s, url, &opt, &info)) {
            char buf[512] = "";
            if (info.lpszProxy)
                WideCharToMultiByte(CP_UTF8, 0, info.lpszProxy, -1, buf, sizeof buf, nullptr, nullptr);
            out = std::string(info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY ? "named " : "direct ") +
                  buf;
            if (info.lpszProxy) GlobalFree(info.lpszProxy);
            EXPECT_EQ(info.lpszProxyBypass, nullptr);
        } else {
            out = "failed " + std::to_string(GetLastError());
        }
        WinHttpCloseHandle(s);
        return out;
    }
    mxtest::TempDir dir;
};

TEST_F(PacScripts, FromFilesThroughWinHttp) {
    const std::string pac = dir.write("proxy.pac",
                                      "function FindProxyForURL(url, host) {\n"
                                      "  if (dnsDomainIs(host, '.example') && shExpMatch(url, 'https://*')) "
                                      "return 'PROXY 127.0.0.1:3128; DIRECT';\n"
                                      "  return 'DIRECT';\n"
                                      "}\n");
    EXPECT_EQ(ask(pac), "named 127.0.0.1:3128");
    EXPECT_EQ(ask("file://" + pac), "named 127.0.0.1:3128");
    EXPECT_EQ(ask(pac, u"http://ap.example/"), "direct ");
    EXPECT_EQ(ask(dir.write("throws.pac", "function FindProxyForURL(u, h) { throw new Error('boom'); }")),
              "failed " + std::to_string(ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT));
    EXPECT_EQ(ask(dir.write("none.pac", "function FindProxyForURL(u, h) { return 'nonsense'; }")),
              "failed " + std::to_string(ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT));
    EXPECT_EQ(ask(dir.file("missing.pac")),
              "failed " + std::to_string(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT));
    EXPECT_EQ(ask("ftp://h/p.pac"), "failed " + std::to_string(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT));
    // Asked twice, each answer and failure is logged once.
    EXPECT_EQ(ask(pac), "named 127.0.0.1:3128");
    EXPECT_EQ(ask(dir.file("missing.pac")),
              "failed " + std::to_string(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT));
    const std::vector<std::string> want = {
        "proxy auto-config script " + pac +
            " answers \"PROXY 127.0.0.1:3128; DIRECT\" for https://ap.example:8443/",
        "proxy auto-config script file://" + pac +
            " answers \"PROXY 127.0.0.1:3128; DIRECT\" for https://ap.example:8443/",
        "proxy auto-config script " + pac + " answers \"DIRECT\" for http://ap.example/",
        "proxy auto-config script " + dir.file("throws.pac") +
            " FindProxyForURL failed: Error: boom; using a direct connection",
        "proxy auto-config script " + dir.file("none.pac") +
            " answered \"nonsense\", which names neither a proxy nor DIRECT; using a direct connection",
        "proxy auto-config script " + dir.file("missing.pac") + " cannot be read: cannot open " +
            dir.file("missing.pac") + "; using a direct connection",
        "proxy auto-config script ftp://h/p.pac cannot be read: not an http, https or file address; using a "
        "direct connection",
    };
    EXPECT_EQ(mxtest::PlatformLog::lines(), want);

    // No script address: discovery is not offered.
    HINTERNET s =
        WinHttpOpen(u"x", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    WINHTTP_AUTOPROXY_OPTIONS opt{};
    opt.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    WINHTTP_PROXY_INFO info{};
    EXPECT_FALSE(WinHttpGetProxyForUrl(s, u"https://x/", &opt, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_AUTODETECTION_FAILED));
    EXPECT_TRUE(WinHttpCloseHandle(s));
    EXPECT_FALSE(WinHttpGetProxyForUrl(s, u"https://x/", &opt, &info));  // closed
}

TEST_F(PacScripts, OverHttp) {
    standin::Server srv({"", dir.file("standin"), false, {}});
    ASSERT_TRUE(srv.ok()) << srv.error();
    std::string err;
    ASSERT_TRUE(
        srv.add_rules_text("rule\npath /p.pac\ntype application/x-ns-proxy-autoconfig\n"
                           "body function FindProxyForURL(u, h) { return 'PROXY 127.0.0.1:{proxy}'; }\n"
                           "rule\npath /moved.pac\nredirect 302 http://127.0.0.1:{http}/p.pac\n"
                           "rule\npath /big.pac\nbody // 20 bytes .....\n",
                           &err))
        << err;
    const std::string base = srv.url("http");
    const std::string proxy = "named 127.0.0.1:" + std::to_string(srv.port("proxy"));
    EXPECT_EQ(ask(base + "/p.pac"), proxy);
    EXPECT_EQ(ask(base + "/moved.pac"), proxy);
    EXPECT_EQ(ask(base + "/gone.pac"), "failed " + std::to_string(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT));
    std::string text, why;
    win32::pac_limits lim;
    lim.script_bytes = 10;
    EXPECT_FALSE(win32::pac_fetch(base + "/big.pac", lim, &text, &why));
    EXPECT_EQ(why, "longer than 10 bytes");
    EXPECT_FALSE(win32::pac_fetch(base + "/gone.pac", {}, &text, &why));
    EXPECT_EQ(why, "HTTP status 404");
    // A script read is kept: the server is asked once for two look-ups.
    const auto count = [&] {
        int n = 0;
        for (const auto& r : srv.requests()) n += r.path == "/p.pac";
        return n;
    };
    const int before = count();
    EXPECT_EQ(ask(base + "/p.pac"), proxy);
    EXPECT_EQ(count(), before);
    win32::pac_forget();
    EXPECT_EQ(ask(base + "/p.pac"), proxy);
    EXPECT_EQ(count(), before + 1);
}

}  // namespace
