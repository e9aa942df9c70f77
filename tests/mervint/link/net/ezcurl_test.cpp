// cezcurl: the header record, bounded fields, proxy methods, the body sink
// and the version block, against real libcurl and the stand-in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "linktest.h"
#include "link/net/ezcurl.h"
#include "textutil/dlog.h"

namespace {

using linktest::LinkTest;

// The record after a transfer's header lines (each fed with its CR LF), as
// "result status|status text|content type|offers".
std::string record(const std::string& lines) {
    hinfo_t h;
    int rc = 0;
    std::size_t from = 0;
    while (from <= lines.size()) {
        std::size_t to = lines.find('\n', from);
        if (to == std::string::npos) to = lines.size();
        rc = processheader(&h, (lines.substr(from, to - from) + "\r\n").c_str());
        from = to + 1;
    }
    return std::to_string(rc) + " " + std::to_string(h.status) + "|" + h.statustext + "|" + h.contentype +
           "|" + h.authtype;
}

TEST(ProcessHeader, Table) {
    const std::string offer(150, 'x'), type(300, 't');
    const struct {
        const char* what;
        std::string lines, want;
    } cases[] = {
        {"first line without a blank", "HTTP/1.1", "0 -10|||"},
        {"status line", "HTTP/1.1 200 OK", "0 200| OK||"},
        {"any first line is the status line", "ICY 200 OK", "0 200| OK||"},
        {"a later HTTP/2 line is no status line", "HTTP/1.1 302 Found\nHTTP/2 200", "0 302| Found||"},
        {"a later 1.0 status line", "HTTP/1.1 100 Continue\n\nHTTP/1.0 204 No Content",
         "0 204| No Content||"},
        {"a later 407 ends the transfer", "HTTP/1.1 407 Proxy Authentication Required\nHTTP/1.1 407 Again",
         "-1 407| Again||"},
        {"a first 407 does not", "HTTP/1.1 407 Denied", "0 407| Denied||"},
        {"two offers, trimmed and joined",
         "HTTP/1.1 407 P\nProxy-Authenticate: NTLM\nProxy-Authenticate:\t Basic realm=\"x\" ",
         "0 407| P||NTLM|Basic realm=\"x\""},
        {"offers that do not fit are dropped whole",
         "HTTP/1.1 407 P\nProxy-Authenticate: " + offer + "\nProxy-Authenticate: " + offer +
             "\nProxy-Authenticate: Digest",
         "0 407| P||" + offer + "|Digest"},
        {"content type keeps its blank", "HTTP/1.1 200 OK\n  Content-Type: text/error; x=1",
         "0 200| OK| text/error; x=1|"},
        {"a long content type is cut", "HTTP/1.1 200 OK\nContent-Type:" + type,
         "0 200| OK|" + type.substr(0, 199) + "|"},
        {"header names count case", "HTTP/1.1 200 OK\ncontent-type: x\nhttp/1.1 500 E", "0 200| OK||"},
    };
    for (const auto& c : cases) EXPECT_EQ(record(c.lines), c.want) << c.what;
    EXPECT_EQ(processheader(nullptr, "HTTP/1.1 200 OK"), 0);
}

TEST(Ezcurl, WithoutHandle) {
    cezcurl ez;
    EXPECT_EQ(ez.seturl("http://127.0.0.1/"), 0);
    EXPECT_EQ(ez.curlrc, 43);
    EXPECT_STREQ(ez.url, "http://127.0.0.1/");
    ez.curlrc = 0;
    EXPECT_EQ(ez.setconntimeout(5), -1);
    EXPECT_EQ(ez.curlrc, 43);
    EXPECT_EQ(ez.setauthtype("BASIC"), 0);
    EXPECT_EQ(ez.performtofile("/nonexistent/x", "b"), -1);
    EXPECT_EQ(ez.curlrc, 43);
}

TEST(Ezcurl, FieldsKeepTheirWidths) {
    cezcurl ez;
    ASSERT_EQ(ez.init(), 0);
    const std::string longurl = "http://127.0.0.1/" + std::string(1100, 'u');
    ez.seturl(longurl.c_str());
    EXPECT_EQ(std::strlen(ez.url), 1024u);
    // Proxy names and credentials well past 39 characters stay whole.
    const std::string host(60, 'h'), user(60, 'n'), pass(60, 'p');
    ez.setproxy((host + ":8080").c_str());
    EXPECT_EQ(std::string(ez.proxy), host + ":8080");
    ez.setproxyuserpwd((user + ":" + pass + ":x").c_str());
    EXPECT_EQ(std::string(ez.proxyuser), user);
    EXPECT_EQ(std::string(ez.proxypass), pass + ":x");
    ez.setproxyuserpwd("dom:ain", "pw");
    EXPECT_STREQ(ez.proxyuser, "dom:ain");
    EXPECT_STREQ(ez.proxypass, "pw");
    EXPECT_EQ(ez.cleanup(), 0);
    EXPECT_STREQ(ez.url, "");
    EXPECT_EQ(ez.curl, nullptr);
}

TEST_F(LinkTest, LongUrlIsSentCut) {
    cezcurl ez;
    ASSERT_EQ(ez.init(), 0);
    const std::string base = srv->url("http") + "/";
    ez.seturl((base + std::string(1100, 'a')).c_str());
    ez.performtofile(dest().c_str(), "binary");
    ASSERT_TRUE(srv->wait_requests(1, linktest::in_ms(2000)));
    EXPECT_EQ(srv->requests()[0].target.size(), 1024 - base.size() + 1);
}

TEST_F(LinkTest, LongCredentialsReachTheProxy) {
    const std::string user(50, 'u'), pass = "p:" + std::string(50, 'w');
    proxymode(standin::ProxyAuth::basic, user, pass);
    cezcurl ez;
    ASSERT_EQ(ez.init(), 0);
    ez.setproxy(("127.0.0.1:" + proxyport()).c_str());
    ez.setproxyuserpwd(user.c_str(), pass.c_str());
    ez.setauthtype("basic");
    ez.seturl(url("http").c_str());
    EXPECT_EQ(ez.performtofile(dest().c_str(), "binary"), 0);
    EXPECT_EQ(ez.hinfo.status, 200);
}

// Each method against a proxy: the offer it answers and the last
// credentials the proxy saw tell which method was chosen. A later 407 (the
// NTLM challenge after an unauthenticated first request) ends the transfer.
TEST_F(LinkTest, AuthTypeNames) {
    struct Case {
        const char* name;
        standin::ProxyAuth mode;
        int status;
        const char* lastauth;  // start of the proxy's last Proxy-Authorization
    } cases[] = {
        {"DIGEST", standin::ProxyAuth::digest, 200, "Digest "},
        {"digest", standin::ProxyAuth::digest, 200, "Digest "},
        {"ANY", standin::ProxyAuth::digest, 200, "Digest "},
        {"NTLM", standin::ProxyAuth::ntlm, 200, "NTLM TlRMTVNTUAAD"},
        {"ntlm", standin::ProxyAuth::ntlm, 200, "NTLM TlRMTVNTUAAD"},
        {"Negotiate", standin::ProxyAuth::ntlm, 407, "NTLM TlRMTVNTUAAB"},
        {"KERBEROS", standin::ProxyAuth::ntlm, 407, "NTLM TlRMTVNTUAAB"},
        {"basic", standin::ProxyAuth::basic, 200, "Basic "},
        {"BASIC", standin::ProxyAuth::digest, 407, "Basic "},
        {"bogus", standin::ProxyAuth::digest, 407, "Basic "},  // unchanged: libcurl's own Basic
        {"NTLM", standin::ProxyAuth::basic, 407, "NTLM TlRMTVNTUAAB"},
    };
    for (const auto& c : cases) {
        srv->clear();
        proxymode(c.mode);
        cezcurl ez;
        ASSERT_EQ(ez.init(), 0);
        ez.setproxy(("127.0.0.1:" + proxyport()).c_str());
        ez.setproxyuserpwd("puser:ppass");
        ez.setauthtype(c.name);
        ez.seturl(url("http").c_str());
        ez.performtofile(dest().c_str(), "b");
        EXPECT_EQ(ez.hinfo.status, c.status) << c.name << " " << static_cast<int>(c.mode);
        std::string last;
        for (const auto& r : srv->requests())
            if (r.listener == "proxy") last = r.header("Proxy-Authorization");
        EXPECT_EQ(last.rfind(c.lastauth, 0), 0u) << c.name << ": " << last;
    }
}

TEST_F(LinkTest, ModeWordAndAppending) {
    struct Case {
        const char* mode;
        int rc;
    } cases[] = {{"binary", 0}, {"b", 0}, {"wb", -1}, {"Binary", -1}, {"", -1}};
    for (const auto& c : cases) {
        std::remove(dest().c_str());
        cezcurl ez;
        ASSERT_EQ(ez.init(), 0);
        ez.seterrbuf();
        ez.seturl(url("http").c_str());
        EXPECT_EQ(ez.performtofile(dest().c_str(), c.mode), c.rc) << c.mode;
        EXPECT_EQ(exists(dest()), c.rc == 0) << c.mode;
        if (c.rc) {
            EXPECT_EQ(ez.curlrc, CURLE_WRITE_ERROR) << c.mode;
        }
    }
    // An existing destination grows by the body.
    tmp.write("out.dat", "OLD");
    cezcurl ez;
    ASSERT_EQ(ez.init(), 0);
    ez.seturl(url("http").c_str());
    ASSERT_EQ(ez.performtofile(dest().c_str(), "binary"), 0);
    std::string body = mxtest::TempDir::read(dest());
    EXPECT_EQ(body.size(), 3u + 16u);
    EXPECT_EQ(body.substr(0, 3), "OLD");
}

TEST_F(LinkTest, NotFoundWithBodySucceedsAtTheSink) {
    cezcurl ez;
    ASSERT_EQ(ez.init(), 0);
    ez.seterrbuf();
    ez.seturl(url("http", "/gone").c_str());
    EXPECT_EQ(ez.performtofile(dest().c_str(), "binary"), 0);
    EXPECT_EQ(ez.hinfo.status, 404);
    EXPECT_STREQ(ez.hinfo.statustext, " Not Found");
    EXPECT_EQ(mxtest::TempDir::read(dest()), "Not Found");
}

TEST_F(LinkTest, LowSpeedLimit) {
    rules("rule\npath /slow\nrate 2500\nbody " + std::string(3000, 's') + "\n");
    struct Case {
        long minrate;
        int curlrc;
    } cases[] = {{0, CURLE_OK}, {100000, CURLE_OPERATION_TIMEDOUT}};
    for (const auto& c : cases) {
        cezcurl ez;
        ASSERT_EQ(ez.init(), 0);
        ez.seterrbuf();
        ez.lowspeedtime = 1;
        EXPECT_EQ(ez.setminbytesdwnld(c.minrate), 0);
        ez.seturl(url("http", "/slow").c_str());
        ez.performtofile(dest().c_str(), "binary");
        EXPECT_EQ(ez.curlrc, c.curlrc) << c.minrate;
    }
}

// An empty capath leaves libcurl's system store: the stand-in's certificate
// is then merely unknown (60), where an empty CA file would be unreadable
// (77) and fail every verified transfer.
TEST_F(LinkTest, EmptyCapathLeavesTheSystemStore) {
    struct Case {
        bool bundle;
        int curlrc;
    } cases[] = {{false, CURLE_PEER_FAILED_VERIFICATION}, {true, CURLE_OK}};
    for (const auto& c : cases) {
        cezcurl ez;
        ASSERT_EQ(ez.init(), 0);
        ez.seterrbuf();
        ez.setpeerverify(1);
        ez.seturl(url("https").c_str());
        if (c.bundle) std::snprintf(ez.capath, sizeof ez.capath, "%s", srv->ca_path().c_str());
        ez.performtofile(dest().c_str(), "binary");
        EXPECT_EQ(ez.curlrc, c.curlrc) << c.bundle << " " << ez.errtext;
        // The certificate log lines after a transfer keep its code.
        ez.logsslverify();
        ez.logcertinfo();
        EXPECT_EQ(ez.curlrc, c.curlrc) << c.bundle;
    }
}

// One object through several transfers, as the downloader runs them (init,
// settings, transfer, release): every transfer, a GET or a form post, opens
// a connection of its own, although the server offers to keep each one, so
// no request can be sent again over a connection that closes.
TEST_F(LinkTest, EveryTransferOpensItsOwnConnection) {
    cezcurl ez;
    for (const char* listener : {"http", "https"}) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(ez.init(), 0);
            ez.seterrbuf();
            ez.seturl(url(listener).c_str());
            if (std::strcmp(listener, "https") == 0) {
                ez.setpeerverify(1);
                std::snprintf(ez.capath, sizeof ez.capath, "%s", srv->ca_path().c_str());
            }
            if (i == 1) {
                ASSERT_EQ(ez.addformvar("kall", "worker"), 0);
                ez.setformpost();
            }
            ASSERT_EQ(ez.performtofile(dest().c_str(), "binary"), 0) << listener << " " << ez.errtext;
            EXPECT_GT(ez.hinfo.status, 0) << listener << " " << i;  // answered
            long connects = -1;
            ASSERT_EQ(curl_easy_getinfo(ez.curl, CURLINFO_NUM_CONNECTS, &connects), CURLE_OK);
            EXPECT_EQ(connects, 1) << listener << " transfer " << i;
            curl_socket_t kept = 0;
            ASSERT_EQ(curl_easy_getinfo(ez.curl, CURLINFO_ACTIVESOCKET, &kept), CURLE_OK);
            EXPECT_EQ(kept, CURL_SOCKET_BAD) << listener << " transfer " << i;
            ez.clearformpost();
            ez.clearform();
            EXPECT_EQ(ez.release(), 0);
            EXPECT_NE(ez.curl, nullptr);
            EXPECT_STREQ(ez.url, "");
            EXPECT_STREQ(ez.capath, "");
        }
    }
    EXPECT_EQ(srv->requests().size(), 6u);
}

// CA files written anew between transfers of one object: the same
// certificates keep working, under the same name or another, and other ones
// are what the next transfer trusts (a store read from the old contents
// would let the stand-in pass, one read from another file would let it
// fail).
TEST_F(LinkTest, RewrittenCaFileIsReadAgain) {
    const std::string a = tmp.file("cacert.crt"), b = tmp.file("b.crt");
    const std::string good = mxtest::TempDir::read(srv->ca_path());
    // A self-signed certificate of the stand-in's that no certificate of
    // the CA file names.
    const std::string other = mxtest::TempDir::read(run.file("https_untrusted.pem"));
    ASSERT_FALSE(other.empty());
    struct Case {
        const char* what;
        const std::string* file;  // written before the transfer
        const std::string* contents;
        bool newinode;             // written to another file and renamed over it
        const std::string* asked;  // the capath of the transfer
        int curlrc;
    } cases[] = {
        {"first", &a, &good, false, &a, CURLE_OK},
        {"same certificates in a new file", &a, &good, true, &a, CURLE_OK},
        {"other certificates", &a, &other, true, &a, CURLE_PEER_FAILED_VERIFICATION},
        {"other certificates again", &a, &other, false, &a, CURLE_PEER_FAILED_VERIFICATION},
        {"the first ones, in place", &a, &good, false, &a, CURLE_OK},
        {"the same ones under another name", &b, &good, false, &b, CURLE_OK},
        {"the first name changed, the other asked", &a, &other, false, &b, CURLE_OK},
        {"the other name changed", &b, &other, true, &b, CURLE_PEER_FAILED_VERIFICATION},
        {"the first name, other certificates", &a, &other, false, &a, CURLE_PEER_FAILED_VERIFICATION},
        {"the other name, good again", &b, &good, false, &b, CURLE_OK},
    };
    cezcurl ez;
    for (const Case& c : cases) {
        const std::string part = c.newinode ? *c.file + ".part" : *c.file;
        {
            std::FILE* f = std::fopen(part.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(c.contents->data(), 1, c.contents->size(), f);
            std::fclose(f);
        }
        if (c.newinode) {
            ASSERT_EQ(std::rename(part.c_str(), c.file->c_str()), 0);
        }
        ASSERT_EQ(ez.init(), 0);
        ez.seterrbuf();
        ez.setpeerverify(1);
        ez.seturl(url("https").c_str());
        std::snprintf(ez.capath, sizeof ez.capath, "%s", c.asked->c_str());
        ez.performtofile(dest().c_str(), "binary");
        EXPECT_EQ(ez.curlrc, c.curlrc) << c.what << ": " << ez.errtext;
        ez.release();
    }
}

// The handle, the form and the header list go with the object (the leak
// checker of the test build sees any that stays).
TEST(Ezcurl, DestructorFreesEverything) {
    auto ez = std::make_unique<cezcurl>();
    ASSERT_EQ(ez->init(), 0);
    EXPECT_EQ(ez->addformvar("a", "b"), 0);
    EXPECT_EQ(ez->addformfile("f", "/nonexistent/file"), -1);
    ez->addheader("X-A: 1");
    ez->setformpost();
    ez.reset();
}

TEST(Ezcurl, VersionBlock) {
    mxtest::TempDir d;
    const std::string log = d.file("log.txt");
    tu::dlog_reset();
    dlogctl("+w%s", log.c_str());
    cezcurl::dumpversion();
    tu::dlog_reset();
    const std::string text = mxtest::TempDir::read(log);
    EXPECT_NE(text.find("------------------------CURL INFORMATION---------------------------------"),
              std::string::npos);
    EXPECT_NE(text.find("Version: " + std::string(curl_version_info(CURLVERSION_NOW)->version) + " [Num: "),
              std::string::npos);
    const auto f = text.find("Feature: ");
    ASSERT_NE(f, std::string::npos);
    const std::string feature = text.substr(f, text.find('\n', f) - f);
    EXPECT_NE(feature.find("CURL_VERSION_SSL"), std::string::npos) << feature;
    EXPECT_EQ(feature.find("CURL_VERSION_ALTSVC"), std::string::npos) << "bit 24 has no name: " << feature;
    EXPECT_NE(text.find("SSL Version: "), std::string::npos);
    EXPECT_NE(text.find("-------------------------------------------------------------------------"),
              std::string::npos);
}

}  // namespace
