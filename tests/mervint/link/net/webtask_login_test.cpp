// The login at the receptionist, the worker request, reply names, the
// worker address and the status callback, against the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/net/scanfile.h"
#include "webtest.h"
#include "win32/clock.h"

namespace {

using webtest::WebTest;

// Results in the table are 1 for a login that was accepted, 2 for one refused, 0 for a 404 or an
// error reply, -23 for a reply without its DATA markers and -1 for an empty body.
struct loginrow {
    const char* name;
    const char* rule;  // "" : the brain answers
    const char* password;
    int result;
    const char* message;  // the record's message afterwards
    const char* worker;   // the record's worker host ("*": the stand-in's)
};

// Checks for each kind of reply the result, what is left in the user record and what was posted.
// STATUS=OK alone is not enough: a worker with a path, a user part or a blank is refused like a
// wrong password.
TEST_F(WebTest, LoginReplies) {
    const loginrow rows[] = {
        {"accepted", "", "pw", 1, "Welcome", "*"},
        {"refused by the brain", "", "wrong", 2, "Invalid login id or password", ""},
        {"no STATUS", "body DATA0\\nworker=h:1\\nmessage=Who\\nDATA2\\n", "pw", 2, "Who", ""},
        {"STATUS=FAILED", "body DATA0\\nSTATUS=FAILED\\nmessage=No\\nDATA2\\n", "pw", 2, "No", ""},
        {"no markers", "body STATUS=OK\\nworker=h\\n", "pw", -23,
         "Authentication failure because of unexpected response on login!", ""},
        {"empty body (no reply file)", "body ", "pw", -1,
         "Authentication failure because of unexpected response on login!", ""},
        {"worker with a path", "body DATA0\\nSTATUS=OK\\nworker=evil.test/x\\nDATA2\\n", "pw", 2, "", ""},
        {"worker with a user", "body DATA0\\nSTATUS=OK\\nworker=me@evil.test\\nDATA2\\n", "pw", 2, "", ""},
        {"worker with a blank", "body DATA0\\nSTATUS=OK\\nworker=a b\\nDATA2\\n", "pw", 2, "", ""},
        {"404", "status 404", "pw", 0,
         "Failed to connect to Merovanix Servers\n\nTechnical Details :\nURL - '*", ""},
        {"error reply", "type text/error\nbody DATA0\\nmessage=Server busy\\nDATA2\\n", "pw", 0,
         "Server busy", ""},
    };
    const std::string stand = "127.0.0.1:" + std::to_string(srv->port("https"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        srv->clear_rules();
        srv->clear();
        // A new record and a task made from it for each row. Otherwise the message, worker or
        // password of an accepted login could still be there when a refused one is checked.
        user = std::make_unique<cuser>();
        web = std::make_unique<cwebtask>(*user, *dl);
        if (row.rule[0]) rules(std::string("rule\nfield work lg\n") + row.rule + "\n");
        EXPECT_EQ(web->isvaliduser("ann", row.password), row.result);
        // The expected message is used as a pattern, because the 404 row ends in a star to cover
        // the address and the details after it.
        EXPECT_TRUE(linktest::linematch(row.message, user->getmessage())) << user->getmessage();
        // A refused reply must not set the worker, even if it names one: the row without STATUS
        // sends h:1 and the record stays empty.
        EXPECT_EQ(user->getworker(), std::string(row.worker) == "*" ? stand : row.worker);
        auto got = posts();
        // At least one post, since this test does not fix how often a failed login is sent. Only
        // the first is inspected.
        ASSERT_GE(got.size(), 1u);
        EXPECT_EQ(webtest::parts(got[0]),
                  (std::vector<std::string>{"kall=receptionist", "work=lg",
                                            std::string("builddt=") + cwebtask::builddt(), "product=MERVINT",
                                            "loginid=ann", std::string("password=") + row.password}));
        // The login id and the password enter the record only after an accepted login; after any
        // other result in the table both must be empty.
        if (row.result == 1) {
            EXPECT_STREQ(user->getloginid(), "ann");
            EXPECT_STREQ(user->getpassword(), "pw");
            EXPECT_STREQ(user->getaddprd(), "1|2");
            EXPECT_STREQ(user->getaboutus(), "About Ann");
            EXPECT_STREQ(user->geterrtitle(), "Hello");
            EXPECT_STREQ(user->getstatus(), "OK");
        } else {
            EXPECT_STREQ(user->getloginid(), "");
            EXPECT_STREQ(user->getpassword(), "");
        }
        // Only the CA bundle may remain in the temporary folder, so the reply files are gone
        // whatever the result was.
        EXPECT_EQ(webtest::names(tmp.path()), std::vector<std::string>{"cacert.crt"});
    }
}

// STATUS "OK" in any case is yes for every reply that carries it: the
// login, the worker request and the acknowledgements of a send, an upload
// and client data. A value that is not "OK" ("OK " with a blank, "OKAY") is
// no.
TEST_F(WebTest, StatusOkInAnyCase) {
    const struct {
        const char* status;  // as the rule writes it (\\x20 a blank)
        const char* value;
        bool ok;
    } rows[] = {
        {"OK", "OK", true},        {"ok", "ok", true},        {"Ok", "Ok", true},      {"oK", "oK", true},
        {"OK\\x20", "OK ", false}, {"\\x20ok", " ok", false}, {"OKAY", "OKAY", false}, {"", "", false}};
    const std::string worker = "127.0.0.1:" + std::to_string(srv->port("https"));
    // The send and the upload further down need a real file each. What is in them does not matter
    // here, only the STATUS of the reply.
    out.write("q.que", "DATA0\nQ\nDATA2\n");
    const std::string up = out.write("up.psu", "bytes");
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("STATUS=[") + row.value + "]");
        srv->clear_rules();
        // Three rules give the same status to the login (lg), the worker request (lgwr) and the
        // requests with kall=worker, so one row tests all the callers together.
        rules(std::string("rule\nfield work lg\nbody DATA0\\nSTATUS=") + row.status +
              "\\nworker=127.0.0.1:{https}\\naddprd=1\\nDATA2\\n\n");
        rules(std::string("rule\nfield work lgwr\nbody DATA0\\nSTATUS=") + row.status +
              "\\nuid=U7\\nworker=127.0.0.1:{https}\\nDATA2\\n\n");
        rules(std::string("rule\nfield kall worker\nbody DATA0\\nSTATUS=") + row.status + "\\nDATA2\\n\n");
        user = std::make_unique<cuser>();
        web = std::make_unique<cwebtask>(*user, *dl);
        EXPECT_EQ(web->isvaliduser("ann", "pw"), row.ok ? 1 : 2);
        // The record is filled by hand because a refused login leaves it empty, and the calls
        // after it would then lack their id, password and worker.
        user->setloginid("ann");
        user->setpassword("pw");
        user->setuid("U1");
        user->setworker(worker.c_str());
        EXPECT_EQ(web->getworker("lgwr"), row.ok ? 1 : 2);
        // The uid of the reply is taken over only when the status is yes. The replies with another
        // status also carry U7, and the record must keep U1.
        EXPECT_STREQ(user->getuid(), row.ok ? "U7" : "U1");
        // A reply that is not OK has a code for each kind of call: -21 for the send and the
        // upload, -17 for client data.
        EXPECT_EQ(web->sendquery(nullptr, 0, out.path().c_str(), "q.que", 0), row.ok ? 0 : -21);
        EXPECT_EQ(web->uploadfile(up.c_str(), "usersets", "usersets/f1/up.psu"), row.ok ? 0 : -21);
        EXPECT_EQ(web->setclientdata("-abort", "avabrt"), row.ok ? 0 : -17);
        EXPECT_EQ(web->setclientdata("1", "5", "aggcmdkey"), row.ok ? 0 : -17);
    }
    // The application's post-login check asks the same test.
    for (const auto& row : rows) EXPECT_EQ(cscanfile::statusok(row.value), row.ok) << row.value;
    // A missing status is passed as null and counts as no.
    EXPECT_FALSE(cscanfile::statusok(nullptr));
}

// A login whose reply comes later than the time-out ends at that first
// post with the time-out message: no second try, no other profile.
TEST_F(WebTest, LoginTimeOutEndsAtTheFirstPost) {
    rules("rule\nfield work lg\ndelay 4000\n");
    // The limit is one second and the reply is held back much longer, so the time-out always comes
    // first.
    host.cs.timeout = 1;
    EXPECT_EQ(web->isvaliduser("ann", "pw"), 0);
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_EQ(linktest::msgboxes::texts(),
              std::vector<std::string>{"Download Operation timed out!\nPlease increase the Timeout duration "
                                       "in settings and try again."});
    EXPECT_EQ(webtest::names(tmp.path()), std::vector<std::string>{"cacert.crt"});
}

// Values travel as given: a password with "|" and brackets logs in, a long
// one is kept whole for the worker request, and the debug log shows neither.
TEST_F(WebTest, PasswordsTravelWhole) {
    const std::string log = tmp.file("debug.log");
    const std::string pws[] = {"p|w}x)#]", "abcdefghijklmnopqrstuvwxyz0123"};
    srv.reset();
    fix.write("users.ini",
              "[ann]\npassword=" + pws[0] + "\nuid=U1\n[bob]\npassword=" + pws[1] + "\nuid=U2\n");
    srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
    host.primary = host.fallback = "127.0.0.1:" + std::to_string(srv->port("https"));
    host.cabundle = mxtest::TempDir::read(srv->ca_path());
    host.loginaddr = host.curaddr = srv->url("https") + "/divuro/bin/sr.php";
    for (int i = 0; i < 2; ++i) {
        const std::string& pw = pws[i];
        SCOPED_TRACE(pw);
        srv->clear();
        // The log is started afresh for each password and reset again before it is read, so the
        // text searched below belongs to this round alone.
        tu::dlog_reset();
        dlogctl("+w%s", log.c_str());
        EXPECT_EQ(web->isvaliduser(i ? "bob" : "ann", pw.c_str()), 1);
        EXPECT_EQ(user->getpassword(), pw);
        EXPECT_EQ(web->getworker("lgwr"), 1);
        EXPECT_STREQ(user->getuid(), i ? "U2" : "U1");
        tu::dlog_reset();
        auto got = posts();
        // One post is the login and the other the worker request. The second takes its password
        // from the record, which shows that the record did not shorten it.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].field("password"), pw);
        EXPECT_EQ(got[1].field("password"), pw);
        EXPECT_EQ(got[1].field("work"), "lgwr");
        const std::string text = mxtest::TempDir::read(log);
        // The line of the login call must be in the log. Without this check an empty log would
        // pass the search for the password as well.
        EXPECT_NE(text.find("cwebtask::isvaliduser(uname "), std::string::npos);
        EXPECT_EQ(text.find(pw), std::string::npos) << text;
        ::unlink(log.c_str());
    }
}

TEST_F(WebTest, LoginProbeFailsPostsNothing) {
    // Both probe addresses point to a port where nothing is expected to answer. The login then
    // ends with 0 before the id and the password are sent.
    host.primary = host.fallback = "127.0.0.1:1";
    EXPECT_EQ(web->isvaliduser("ann", "pw"), 0);
    EXPECT_TRUE(posts().empty());
}

// The body column holds only the agreement lines; the test adds the same status, uid, message and
// time to each reply.
struct workerrow {
    const char* name;
    const char* body;  // {agree} lines of the reply
    int result;
    int flag;
    const char* url;
    const char* message;
};

// Checks how the worker request reads its reply. The agreement flag is set only by a single y in
// either case with blanks ignored, so "Yes" gives 0, and the address loses the blanks and the tab
// around it.
TEST_F(WebTest, WorkerReplies) {
    const workerrow rows[] = {
        {"y", "has_agree_lisc=y\\nagree_pdf_url=\\t http://x/a.pdf \\n", 1, 1, "http://x/a.pdf", "Hi"},
        {"blanks", "has_agree_lisc= Y \\n", 1, 1, "", "Hi"},
        {"missing", "", 1, 0, "", "Hi"},
        {"other", "has_agree_lisc=Yes\\n", 1, 0, "", "Hi"},
    };
    session();
    user->setpassword("pw");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        srv->clear_rules();
        rules(std::string(
                  "rule\nfield work lgwr\nbody DATA0\\nSTATUS=OK\\nuid=U7\\nworker=127.0.0.1:{https}\\n"
                  "rstatus=OK\\nmessage=Hi\\nmsgtype=Major Update\\nservertime=2026-01-02 03:04:05\\n") +
              row.body + "DATA2\\n\n");
        // The flag starts as 7, a value no row expects, so a reply without the agreement line has
        // to write 0 and cannot just leave the old value.
        user->setagreeflag(7);
        EXPECT_EQ(web->getworker("lgwr"), row.result);
        EXPECT_EQ(user->getagreeflag(), row.flag);
        EXPECT_STREQ(user->getagreeurl(), row.url);
        EXPECT_STREQ(user->getmessage(), row.message);
        EXPECT_STREQ(user->getuid(), "U7");
        EXPECT_STREQ(user->getmsgtype(), "Major Update");
        EXPECT_STREQ(user->getservertime(), "2026-01-02 03:04:05");
    }
    // Replies that must be refused. The first has STATUS=OK but a worker with a path; it carries
    // no message, so the "Hi" of the rows above is still in the record.
    const struct {
        const char* body;
        int result;
        const char* message;
    } bad[] = {
        {"DATA0\\nSTATUS=OK\\nuid=U9\\nworker=evil.test/x?\\nDATA2\\n", 2, "Hi"},
        {"DATA0\\nuid=U9\\nmessage=Later\\nDATA2\\n", 2, "Later"},
        {"DATA0\\nSTATUS=NO\\nmessage=Later\\nDATA2\\n", 2, "Later"},
        {"STATUS=OK\\n", -23, "Resource allocation failure because of unexpected response!"},
        {"", -1, "Resource allocation failure because of unexpected response!"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.body);
        srv->clear_rules();
        // The uid is put back before each reply. Three of them carry no uid at all and two carry
        // U9, and none may change U1.
        user->setuid("U1");
        rules(std::string("rule\nfield work lgwr\nbody ") + b.body + "\n");
        EXPECT_EQ(web->getworker("lgwr"), b.result);
        EXPECT_STREQ(user->getmessage(), b.message);
        EXPECT_STREQ(user->getuid(), "U1");
    }
    EXPECT_EQ(webtest::names(tmp.path()), std::vector<std::string>{"cacert.crt"});
}

// "lg" goes to the current access point with its product; "lgwr" to the
// worker, whose scheme follows the current access point's.
TEST_F(WebTest, WorkerEndpointsAndScheme) {
    session();
    user->setpassword("pw");
    host.curproduct = "MERVINT2";
    // The access point is switched to plain HTTP while the worker named in the reply stays the
    // same, so the scheme in the address below can only come from the access point.
    host.curaddr = srv->url("http") + "/divuro/bin/sr.php";
    EXPECT_EQ(web->getworker("lg"), 1);
    char url[200];
    ASSERT_EQ(web->getworkerurl(url, sizeof url), 0);
    const std::string worker = user->getworker();
    EXPECT_EQ(std::string(url), "http://" + worker + "/divuro/bin/sr.php");
    // Only the access point changes here, with no new request. The address must follow at once, so
    // the scheme is worked out at each call and not stored with the worker.
    host.curaddr = srv->url("https") + "/divuro/bin/sr.php";
    ASSERT_EQ(web->getworkerurl(url, sizeof url), 0);
    EXPECT_EQ(std::string(url), "https://" + worker + "/divuro/bin/sr.php");
    // A null buffer and a size of zero are both refused with -1.
    EXPECT_EQ(web->getworkerurl(nullptr, 10), -1);
    EXPECT_EQ(web->getworkerurl(url, 0), -1);
    auto got = posts();
    // Building the worker's address sends nothing: the single post is the one from getworker, and
    // it went to the HTTP listener of the access point.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].listener, "http");
    EXPECT_EQ(got[0].field("product"), "MERVINT2");
    EXPECT_EQ(got[0].field("work"), "lg");
}

// The built-in host's worker scheme follows the current access point: a
// deployment whose access points all use https never posts to an http worker.
TEST(WorkerScheme, FromTheCurrentAccessPoint) {
    // Only curpoint is replaced, so the workerscheme under test is the one of basichost itself.
    struct pointhost : mx::link::basichost {
        std::string address;
        int curpoint(char* p, int ps, char* a, int as) override {
            return linktest::testhost::point("P", address, p, ps, a, as);
        }
    } h;
    // The scheme is recognised in any case, as the HTTP row shows. With no address at all the
    // answer is https, so a missing setting does not lead to plain HTTP.
    const struct {
        const char* address;
        const char* scheme;
    } rows[] = {
        {"https://ap1.example/divuro/bin/sr.php", "https"},
        {"https://ap3.example:8443/divuro/bin/sr.php", "https"},
        {"http://ap2.example/divuro/bin/sr.php", "http"},
        {"HTTP://ap2.example/divuro/bin/sr.php", "http"},
        {"", "https"},
    };
    for (const auto& r : rows) {
        h.address = r.address;
        char scheme[10] = "";
        // The worker is the same in each row, so a difference in the result can only come from the
        // access point's address.
        h.workerscheme("w:1", scheme, sizeof scheme);
        EXPECT_STREQ(scheme, r.scheme) << r.address;
    }
}

TEST_F(WebTest, ReplyNames) {
    // The source counts in microseconds: 4294967295000 / 1000 = 4294967295 milliseconds, which is
    // -1 as a signed 32-bit number. Eight places filled with zeros then give "-0000001" in the
    // names below.
    win32::set_monotonic_source([]() -> std::int64_t { return 4294967295000LL; });  // tick 0xFFFFFFFF: -1
    char a[300], b[300], c[300], d[300];
    cwebtask::mktmpname(a, sizeof a, tmp.path().c_str(), "gcmd", "txt");
    // Creates the file under the first name, so that the name is taken for the next call. The
    // offset skips the folder and the one separator after it.
    tmp.write(a + tmp.path().size() + 1, "x");
    // The taken name makes the number go up by one, from -1 to 0, hence gcmd00000000.txt. The two
    // calls after it use other prefixes, find their names free and keep -0000001.
    cwebtask::mktmpname(b, sizeof b, tmp.path().c_str(), "gcmd", "txt");
    cwebtask::mktmpname(c, sizeof c, tmp.path().c_str(), nullptr, nullptr);
    cwebtask::mktmpname(d, sizeof d, tmp.path().c_str(), "query", "");
    // The normal clock is restored before the checks, so no later test runs on the frozen one.
    win32::set_monotonic_source(nullptr);
    EXPECT_EQ(std::string(a), tmp.path() + "\\gcmd-0000001.txt");
    EXPECT_EQ(std::string(b), tmp.path() + "\\gcmd00000000.txt");
    EXPECT_EQ(std::string(c), tmp.path() + "\\-0000001");
    // An empty extension still gets its dot, whereas a null one, as in the name before, leaves the
    // dot out.
    EXPECT_EQ(std::string(d), tmp.path() + "\\query-0000001.");
}

// An error reply to an ordinary request does more than fail the call: the message, title, uid,
// status and server time it carries all go into the user record, and the message is shown once.
TEST_F(WebTest, ErrorReplySetsFlagAndMessage) {
    session();
    rules(
        "rule\nfield type cmdkey\ntype text/error\n"
        "body DATA0\\nmessage=You have a MULTIPLE LOGIN elsewhere\\nerrtitle=Login\\nuid=U2\\nrstatus=GONE\\n"
        "servertime=2026-05-06 07:08:09\\nDATA2\\n\n");
    char key[200] = "";
    EXPECT_EQ(web->getcmdkey(key, sizeof key, nullptr), -1);
    // The flag is static and so shared by all cwebtask objects. Here it follows from the words
    // MULTIPLE LOGIN in the message; the reply has no separate field for it.
    EXPECT_EQ(cwebtask::multiplelogin, 1);
    EXPECT_STREQ(user->getmessage(), "You have a MULTIPLE LOGIN elsewhere");
    EXPECT_STREQ(web->lastsrvmsg, "You have a MULTIPLE LOGIN elsewhere");
    EXPECT_STREQ(user->geterrtitle(), "Login");
    EXPECT_STREQ(user->getuid(), "U2");
    EXPECT_STREQ(user->getstatus(), "GONE");
    EXPECT_STREQ(user->getservertime(), "2026-05-06 07:08:09");
    EXPECT_EQ(linktest::msgboxes::texts(), std::vector<std::string>{"You have a MULTIPLE LOGIN elsewhere"});
    EXPECT_EQ(webtest::names(tmp.path()), std::vector<std::string>{"cacert.crt"});
}

// When no connection is made, the message in the record is put together from three parts: a fixed
// head with the address, the transfer library's own text and the HTTP status.
TEST_F(WebTest, ClosedPortComposesTheFailure) {
    session();
    host.cs.conntimeout = 2;
    user->setworker("127.0.0.1:1");
    char key[200] = "";
    EXPECT_EQ(web->getcmdkey(key, sizeof key, nullptr), -1);
    const std::string url = "https://127.0.0.1:1/divuro/bin/sr.php";
    const std::string msg = user->getmessage();
    const std::string head =
        "Failed to connect to Merovanix Servers\n\nTechnical Details :\nURL - '" + url + "'\n";
    // The head is asserted first, because substr below throws if the message is shorter than the
    // head.
    ASSERT_EQ(msg.compare(0, head.size(), head), 0) << msg;
    const std::string rest = msg.substr(head.size());
    // libcurl's error text and its line end, then the status part.
    const std::size_t nl = rest.find('\n');
    // Without a line end nl would be npos, and nl + 1 would wrap to 0 and compare the whole rest
    // with the status part.
    ASSERT_NE(nl, std::string::npos) << rest;
    EXPECT_NE(rest.find("127.0.0.1"), std::string::npos) << rest;
    // No HTTP reply ever arrived, and -99 is the status reported in that case.
    EXPECT_EQ(rest.substr(nl + 1), "[HTTP Status: -99]") << rest;
}

}  // namespace
