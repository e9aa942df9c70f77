// Multipart, packing, TLS and the scripted behaviours, driven with libcurl.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include <thread>

#include "helpers.h"
#include "server/packing.h"
#include "server/standin.h"
#include "tempdir.h"

using sttest::FormPart;

namespace {

// The server sits behind a pointer so that a test can write fixture files before start(). Until
// then srv is null and sr() must not be called. It is declared last, so it stops before its
// directories are removed.
struct Fixture : ::testing::Test {
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    void start() {
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
    }
    std::string sr(const std::string& l = "http") { return srv->url(l) + "/divuro/bin/sr.php"; }
};

TEST_F(Fixture, MultipartPartsArriveByteForByteInOrder) {
    start();
    // The explicit length keeps the zero byte after "a"; built from the bare literal, the string
    // would end there. The line breaks and dashes imitate multipart delimiters, which a parser
    // must not take for the real boundary.
    const std::string file("a\0b\r\n--boundary-look-alike\r\n--------------------------x\r\nend", 57);
    std::vector<FormPart> parts = {{"kall", "nobody", ""},
                                   {"empty", "", ""},
                                   {"filename", file, "qqueue.que"},
                                   {"guide", "a | b } c  {d}", ""}};
    sttest::post(sr(), parts);
    ASSERT_TRUE(srv->wait_requests(1, sttest::in_ms(1000)));
    const auto rec = srv->requests().at(0);
    // Asserted, not just expected, because the loop indexes rec.parts by the positions of the sent
    // parts.
    ASSERT_EQ(rec.parts.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(rec.parts[i].name, parts[i].name);
        EXPECT_EQ(rec.parts[i].data, parts[i].data) << parts[i].name;
        EXPECT_EQ(rec.parts[i].filename, parts[i].filename);
    }
    EXPECT_EQ(rec.method, "POST");
    EXPECT_EQ(rec.listener, "http");
}

TEST_F(Fixture, Bz2ReplyDecodesToTheFixtureBytes) {
    std::string bytes;
    // Steps of 7 modulo 256 run 0, 7, ... 252, 3, 10 and so on. As 7 and 256 share no factor, each
    // byte value turns up within the first 256 steps, zero and line breaks included.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7 % 256);
    fix.write("blob.bin", bytes);
    start();
    ASSERT_TRUE(srv->add_rules_text("rule\npath /blob\nbody-file blob.bin\nbz2\ntype application/x-bz2\n"));
    auto g = sttest::get(srv->url("http") + "/blob");
    EXPECT_EQ(g.content_type, "application/x-bz2");
    EXPECT_EQ(sttest::bz2_unpack(g.body), bytes);
    // The bzip2 tool agrees.
    std::string packed = run.write("x.bz2", g.body);
    // The shell returns 0 only if bzip2 ran and accepted the stream, so this is settled before its
    // output is compared. The test needs the bzip2 program on the path.
    ASSERT_EQ(std::system(("bzip2 -dc " + packed + " > " + run.file("x.out")).c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(run.file("x.out")), bytes);
}

TEST_F(Fixture, ZipReplyKeepsMemberOrderAndHostileNames) {
    fix.write("m.txt", "from file");
    start();
    // zip-member takes a member name and its text, zip-file a name and a fixture file. The doubled
    // backslash leaves \x00 as text in the rule, so it is the server that turns it into a zero
    // byte.
    ASSERT_TRUE(
        srv->add_rules_text("rule\npath /z\ntype application/zip\n"
                            "zip-member z.txt last\\x00?\n"
                            "zip-member ../../evil.txt up\n"
                            "zip-file /etc/abs.txt m.txt\n"
                            "zip-member a.txt port {http}\n"));
    auto g = sttest::get(srv->url("http") + "/z");
    auto m = sttest::zip_members(g.body);
    ASSERT_EQ(m.size(), 4u);
    // The length 6 counts l, a, s, t, the zero byte and the question mark; without it the expected
    // string would stop at "last".
    EXPECT_EQ(m[0], std::make_pair(std::string("z.txt"), std::string("last\0?", 6)));
    // Parent steps and a leading slash come through unchanged: the server does no tidying of
    // member names, and the order is that of the rule, not of the alphabet.
    EXPECT_EQ(m[1], std::make_pair(std::string("../../evil.txt"), std::string("up")));
    EXPECT_EQ(m[2], std::make_pair(std::string("/etc/abs.txt"), std::string("from file")));
    EXPECT_EQ(m[3].second, "port " + std::to_string(srv->port("http")));
}

TEST_F(Fixture, TlsListenersVerifyOnlyWithTheRightCertificate) {
    start();
    // Two codes are accepted for a refused certificate because older libcurl releases kept them
    // apart, while newer ones make them the same value.
    struct Case {
        const char* listener;
        std::vector<CURLcode> want;
    } cases[] = {{"https", {CURLE_OK}},
                 {"https_wronghost", {CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CACERT}},
                 {"https_untrusted", {CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CACERT}},
                 {"https_expired", {CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CACERT}}};
    for (const auto& c : cases) {
        auto g = sttest::fetch(srv->url(c.listener) + "/favicon.ico", [&](CURL* h) -> curl_mime* {
            curl_easy_setopt(h, CURLOPT_CAINFO, srv->ca_path().c_str());
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
            // The value 2 makes libcurl compare the certificate's names with the host in the URL,
            // which is the check that https_wronghost has to fail.
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
            return nullptr;
        });
        EXPECT_NE(std::find(c.want.begin(), c.want.end(), g.rc), c.want.end()) << c.listener << " " << g.rc;
    }
    // "localhost" is named too.
    auto g = sttest::fetch("https://localhost:" + std::to_string(srv->port("https")) + "/favicon.ico",
                           [&](CURL* h) -> curl_mime* {
                               curl_easy_setopt(h, CURLOPT_CAINFO, srv->ca_path().c_str());
                               curl_easy_setopt(h, CURLOPT_RESOLVE, nullptr);
                               return nullptr;
                           });
    EXPECT_EQ(g.rc, CURLE_OK);
}

TEST_F(Fixture, Behaviours) {
    start();
    // One rule per path, except /once, where the order of the two rules is what is tested. Names
    // in braces stand for the port of that listener.
    ASSERT_TRUE(srv->add_rules_text(
        "rule\npath /cut\nbody 0123456789\ncut\n"
        "rule\npath /slow\nbody-file big.txt\nrate 100\n"
        "rule\npath /late\ndelay 3000\nbody late\n"
        "rule\npath /go\nredirect 302 http://127.0.0.1:{https}/there\n"
        "rule\npath /once\ntimes 1\nbody first\n"
        "rule\npath /once\nbody second\n"
        "rule\npath /drop\ndrop\n"
        "rule\npath /hdr\nstatus 201\ntype text/error\nheader X-Port: {proxy}\nbody a\\r\\nb\\x41\n"));
    // The rules were accepted before this file existed, so a body-file need not be there when its
    // rule is added, only before the request for it.
    fix.write("big.txt", std::string(5000, 'x'));

    // libcurl gives this code when the connection ends before the announced length has arrived, so
    // the cut reply must still promise the full body.
    EXPECT_EQ(sttest::get(srv->url("http") + "/cut").rc, CURLE_PARTIAL_FILE);

    // A slow reply and a late one each end in a time-out.
    auto slow = sttest::fetch(srv->url("http") + "/slow", [](CURL* h) -> curl_mime* {
        // Gives up once the transfer stays under 1000 bytes per second for one second. The
        // 5000-byte body at the rule's rate of 100 cannot finish before that.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1000L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 1L);
        return nullptr;
    });
    EXPECT_EQ(slow.rc, CURLE_OPERATION_TIMEDOUT);
    auto late = sttest::fetch(srv->url("http") + "/late", [](CURL* h) -> curl_mime* {
        // Limits the whole transfer to one second, which the rule's delay outlasts.
        curl_easy_setopt(h, CURLOPT_TIMEOUT, 1L);
        return nullptr;
    });
    EXPECT_EQ(late.rc, CURLE_OPERATION_TIMEDOUT);

    auto go = sttest::get(srv->url("http") + "/go");
    EXPECT_EQ(go.status, 302);
    // Compared through expand(), so the test needs no fixed port. The 302 itself is seen because
    // the fetch does not follow the redirect.
    EXPECT_EQ(go.location, srv->expand("http://127.0.0.1:{https}/there"));

    // The first rule is used up by one request, after which the next matching rule answers. The
    // third request shows that the second rule, having no times line, is not used up.
    EXPECT_EQ(sttest::get(srv->url("http") + "/once").body, "first");
    EXPECT_EQ(sttest::get(srv->url("http") + "/once").body, "second");
    EXPECT_EQ(sttest::get(srv->url("http") + "/once").body, "second");

    auto drop = sttest::get(srv->url("http") + "/drop");
    // This code means that the connection closed without a single byte of reply, unlike /cut,
    // where a part arrives.
    EXPECT_EQ(drop.rc, CURLE_GOT_NOTHING);

    auto hdr = sttest::fetch(srv->url("http") + "/hdr", [&](CURL* h) -> curl_mime* {
        curl_easy_setopt(h, CURLOPT_HEADER, 1L);
        return nullptr;
    });
    EXPECT_EQ(hdr.status, 201);
    EXPECT_EQ(hdr.content_type, "text/error");
    EXPECT_NE(hdr.body.find("X-Port: " + std::to_string(srv->port("proxy"))), std::string::npos);
    // Headers are included in hdr.body, so the reply's body is its tail: a, CR, LF, b and A make
    // five characters, the last one written as \x41 in the rule.
    EXPECT_EQ(hdr.body.substr(hdr.body.size() - 5), "a\r\nbA");
}

// A held request is recorded at once and answered by the rule after the
// hold only once the test releases it; the hold applies its times, and a
// released name lets later requests through without waiting.
TEST_F(Fixture, HoldAnswersWhenReleased) {
    start();
    ASSERT_TRUE(srv->add_rules_text("rule\npath /held\nhold gate\ntimes 1\nrule\npath /held\nbody after\n"));
    std::string body;
    // The request blocks in the hold, so it needs its own thread. That thread sets body only when
    // the reply is in.
    std::thread client([&] { body = sttest::get(srv->url("http") + "/held").body; });
    // This wait keeps the order certain: the first request must have taken the hold's single use
    // before the second is sent. Otherwise the second could be held on this thread, which would
    // then never reach release().
    ASSERT_TRUE(srv->wait_requests(1, sttest::in_ms(5000)));
    // The second request passes the spent hold while the first still waits.
    EXPECT_EQ(sttest::get(srv->url("http") + "/held").body, "after");
    EXPECT_TRUE(body.empty());
    srv->release("gate");
    // Joining first makes the thread's write to body visible and finished before it is compared.
    client.join();
    EXPECT_EQ(body, "after");
    // A hold without a later rule leaves the answer to the brain (a 404 for
    // a path it does not serve).
    ASSERT_TRUE(srv->add_rules_text("rule\npath /other\nhold open\n"));
    // Released before the request is made; a hold still closed would block this thread for good.
    srv->release("open");
    EXPECT_EQ(sttest::get(srv->url("http") + "/other").status, 404);
}

TEST_F(Fixture, RulesMatchOnFieldsListenerAndMethod) {
    start();
    // "~key" matches a value containing "key", "*" asks only that the field is present, and a bare
    // word must equal the whole value. Every condition of a rule has to hold.
    ASSERT_TRUE(
        srv->add_rules_text("rule\nlistener https\nbody tls\n"
                            "rule\nmethod POST\nfield type ~key\nfield guide *\nbody contains\n"
                            "rule\nmethod POST\nfield type version\nbody exact\n"));
    auto post = [&](const std::string& type, bool with_guide) {
        std::vector<FormPart> p = {{"type", type, ""}};
        // The guide is sent empty on purpose: the "contains" row passes only if presence is enough
        // for "*".
        if (with_guide) p.push_back({"guide", "", ""});
        return sttest::post(srv->url("http") + "/x", p).body;
    };
    // "cmdkey" without a guide fails the first POST rule's second condition and is not "version",
    // so no rule answers. "versions" has no "key" in it and is longer than "version", so it fails
    // both.
    struct Case {
        std::string type;
        bool guide;
        std::string want;
    } cases[] = {{"cmdkey", true, "contains"},
                 {"cmdkey", false, "Not Found"},
                 {"version", false, "exact"},
                 {"versions", true, "Not Found"}};
    for (const auto& c : cases) EXPECT_EQ(post(c.type, c.guide), c.want) << c.type;
    // The listener rule names neither path nor method, so a GET for any path on https gets it,
    // while the posts above came in on http and passed it by.
    auto tls = sttest::fetch(srv->url("https") + "/any", [&](CURL* h) -> curl_mime* {
        curl_easy_setopt(h, CURLOPT_CAINFO, srv->ca_path().c_str());
        return nullptr;
    });
    EXPECT_EQ(tls.body, "tls");
}

TEST(StandinRules, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* err;
    } cases[] = {{"status 200\n", "line 1: a rule starts with the line \"rule\""},
                 {"rule\n# note\nstatus x\n", "line 3: bad status"},
                 {"rule\nredirect 302\n", "line 2: redirect needs a code and a location"},
                 {"rule\nfrobnicate\n", "line 2: unknown keyword \"frobnicate\""}};
    for (const auto& c : cases) {
        std::vector<standin::Rule> rules;
        std::string err;
        EXPECT_FALSE(standin::parse_rules(c.text, rules, err));
        EXPECT_EQ(err, c.err);
    }
}

TEST(StandinProgram, PrintsPortsServesAndStopsOnStdinEof) {
    mxtest::TempDir fix, run;
    // The pipe in feeds the child's standard input and out carries its standard output back; index
    // 0 is the reading end of each.
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // The child must drop its copy of the writing end, or its own open descriptor would keep
        // standard input from ever reaching end of file.
        close(in[1]);
        close(out[0]);
        execl(MX_STANDIN_PROGRAM, "mx-standin", fix.path().c_str(), run.path().c_str(), nullptr);
        // Reached only if execl fails. _exit leaves without running the exit handlers and buffer
        // flushes copied from the test process.
        _exit(127);
    }
    close(in[0]);
    // With the parent's copy closed, read() returns 0 if the child ends before printing a line, so
    // the loop below stops instead of waiting forever.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    auto pos = line.find("\"http\":");
    ASSERT_NE(pos, std::string::npos) << line;
    // Seven is the length of "http": with its quotes and colon, so pos + 7 is where the number
    // starts. The closing quote in the search text keeps it from matching the "https" entry.
    int port = std::atoi(line.c_str() + pos + 7);
    EXPECT_NE(line.find("\"ca\":\"" + run.path() + "/ca.pem\""), std::string::npos);
    EXPECT_EQ(sttest::get("http://127.0.0.1:" + std::to_string(port) + "/favicon.ico").status, 200);
    close(in[1]);  // stdin EOF ends the program
    int status = 0;
    // Waiting for the exit comes before reading the log, so the program has finished writing it.
    // One request was made, hence one line.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string log = mxtest::TempDir::read(run.file("requests.jsonl"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_NE(log.find("\"target\":\"/favicon.ico\""), std::string::npos);
}

}  // namespace
