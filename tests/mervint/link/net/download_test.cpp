// cdownloader::download: attempts, tries and status lines against the
// stand-in, one row per scenario.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linktest.h"
#include "link/net/downloader.h"

namespace {

using linktest::LinkTest;

constexpr const char* kTimedOut =
    "Download Operation timed out!\nPlease increase the Timeout duration in settings and try again.";

// The defaults describe a plain success: Profile1 direct, Profile2 not defined, one request, a
// file left at the destination. A row names just what differs, and its designated initializers
// must follow the order of the members.
struct Scenario {
    const char* what;
    const char* profile1 = "-type{Direct}";  // stored texts; null: no such setting
    const char* profile2 = "-type{Not Defined}";
    const char* rules = "";
    const char* path = "/favicon.ico";  // of the URL on the http listener
    int mode = 0;
    // False passes null for both the callback and its context, so no line is collected and the
    // expected list must stay empty.
    bool owncb = true;
    int timeout = -1, minrate = 0, lowspeed = 60;
    int result = 0;
    // The status lines: {http} the URL, {dest} the destination; "*" at the
    // end matches by the start.
    std::vector<std::string> lines = {};
    int served = 1;        // requests the stand-in answered
    bool destleft = true;  // a file is left at the destination
    int boxes = 0;         // time-out messages asked of the UI table
};

using linktest::connerrline;
using linktest::doneline;
using linktest::profileline;

// 3,000 bytes at 1,000 bytes a second: well below any minimum rate.
const std::string kSlowRule = "rule\npath /slow\nrate 1000\nbody " + std::string(3000, 's') + "\n";

// The number in a connection error line starts at 2 and rises with each failed attempt, so two
// undefined profiles alternate through 2 to 6 and end after five attempts. A 404 or a time-out
// ends the download even with a usable Profile2, a 500 moves on to the other profile, and a cut
// body is tried again under the same profile without a new profile line. kSlowRule must be defined
// above, because a row keeps a pointer into it.
const Scenario kScenarios[] = {
    {.what = "both profiles not defined: five attempts, no traffic",
     .profile1 = "-type{Not Defined}",
     .result = -1,
     .lines = {connerrline(2, "Profile1", "Not Defined"), connerrline(3, "Profile2", "Not Defined"),
               connerrline(4, "Profile1", "Not Defined"), connerrline(5, "Profile2", "Not Defined"),
               connerrline(6, "Profile1", "Not Defined")},
     .served = 0,
     .destleft = false},
    {.what = "profile 1 direct", .lines = {profileline("Profile1", "Direct"), doneline("Profile1")}},
    {.what = "404 ends the download at once",
     .profile2 = "-type{Direct}",
     .path = "/gone",
     .result = -1,
     .lines = {profileline("Profile1", "Direct"), "HTTPURL$Error in Downloading {http}",
               "HTTPERR$HTTP Status 404 :  Not Found"},
     .destleft = false},
    {.what = "500, then profile 2 not defined, then 200",
     .rules = "rule\npath /favicon.ico\nstatus 500\ntimes 1\n",
     .lines = {profileline("Profile1", "Direct"), "HTTPURL$Error in Downloading {http}",
               "HTTPERR$HTTP Status 500 : *", connerrline(2, "Profile1", "Direct"),
               connerrline(3, "Profile2", "Not Defined"), profileline("Profile1", "Direct"),
               doneline("Profile1")},
     .served = 2},
    {.what = "a cut body gets one more try",
     .rules = "rule\npath /favicon.ico\ncut\ntimes 1\n",
     .lines = {profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {http}", "CURLERR$Error : *",
               doneline("Profile1")},
     .served = 2},
    {.what = "below the minimum rate for the low-speed window",
     .profile2 = "-type{Direct}",
     .rules = kSlowRule.c_str(),
     .path = "/slow",
     .minrate = 100000,
     .lowspeed = 1,
     .result = -1,
     .lines = {profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {http}",
               "CURLERR$Error : Operation too slow*"},
     .destleft = false,
     .boxes = 1},
    {.what = "a reply later than the whole-transfer limit",
     .profile2 = "-type{Direct}",
     .rules = "rule\npath /late\ndelay 4000\n",
     .path = "/late",
     .timeout = 2,
     .result = -1,
     .lines = {profileline("Profile1", "Direct"), "CURLURL$Error in Downloading {http}",
               "CURLERR$Error : Operation timed out*", "HTTPURL$Error in Downloading {http}",
               "HTTPERR$HTTP Status -99 : "},
     .destleft = false,
     .boxes = 1},
    {.what = "an error reply with the caller's callback",
     .rules = "rule\npath /err\ntype text/error\nbody DATA0\\nmessage=multiple login\\nDATA2\\n\n",
     .path = "/err",
     .result = -1,
     .lines = {profileline("Profile1", "Direct"), "{dest}"},
     .destleft = false},
    {.what = "an error reply with the default callback",
     .rules = "rule\npath /err\ntype text/error\nbody DATA0\\nmessage=x\\nDATA2\\n\n",
     .path = "/err",
     .owncb = false},
    {.what = "mode 1: success without a file",
     .rules = "rule\npath /empty\n",
     .path = "/empty",
     .mode = 1,
     .result = -1,
     .lines = {profileline("Profile1", "Direct"), doneline("Profile1")},
     .destleft = false},
    {.what = "a missing profile setting is no valid type",
     .profile1 = nullptr,
     .profile2 = "-type{Direct}",
     .lines = {connerrline(2, "Profile1", ""), profileline("Profile2", "Direct"), doneline("Profile2")}},
};

TEST_F(LinkTest, DownloadScenarios) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.what);
        srv->clear();
        srv->clear_rules();
        linktest::msgboxes::texts().clear();
        if (*s.rules) rules(s.rules);
        host.profiles.clear();
        // A null text leaves the name out of the map; the type then reads as empty, which is no
        // valid type, and the download goes on to Profile2.
        if (s.profile1) host.profiles["Profile1"] = linktest::fill(s.profile1, vars());
        if (s.profile2) host.profiles["Profile2"] = linktest::fill(s.profile2, vars());
        host.cs = {};
        host.cs.timeout = s.timeout;
        host.cs.minrate = s.minrate;
        host.cs.lowspeedtime = s.lowspeed;
        // performtofile appends to an existing file, so the old one has to go before a transfer.
        // Rows that leave nothing behind show that it does, even the first, where no transfer
        // starts.
        tmp.write("out.dat", "an old file");

        // Made after the host is set up, since the constructor reads the profiles from it.
        cdownloader dl(&host);
        linktest::lines got;
        got.dest = dest();
        const std::string u = url("http", s.path);
        int r = dl.download(dest().c_str(), u.c_str(), nullptr, s.owncb ? &linktest::lines::cb : nullptr,
                            s.owncb ? &got : nullptr, s.mode);
        EXPECT_EQ(r, s.result);
        auto v = vars();
        v["http"] = u;
        std::vector<std::string> want;
        for (const auto& l : s.lines) want.push_back(linktest::fill(l, v));
        linktest::expectlines(want, got.got);
        EXPECT_EQ(served(), s.served);
        EXPECT_EQ(exists(dest()), s.destleft);
        EXPECT_EQ(static_cast<int>(linktest::msgboxes::texts().size()), s.boxes);
        if (s.boxes) {
            EXPECT_EQ(linktest::msgboxes::texts()[0], kTimedOut);
        }
        // The transfer that ran past a limit is marked as timed out (what
        // the output downloads name in their warning); no other is.
        EXPECT_EQ(dl.timedout, s.boxes ? 1 : 0);
        // A mark left at 1 would make the object refuse its next download.
        EXPECT_EQ(dl.busy, 0);
    }
}

// The callback gets the path of the error file as a line and can still read the file at that
// moment, which is how destbody is filled. The download then removes the file and returns -1.
TEST_F(LinkTest, ErrorReplyReachesTheCallbackBeforeItGoes) {
    rules("rule\npath /err\ntype text/error\nbody DATA0\\nmessage=x\\nDATA2\\n\n");
    host.profiles = {{"Profile1", "-type{Direct}"}};
    cdownloader dl(&host);
    linktest::lines got;
    got.dest = dest();
    EXPECT_EQ(
        dl.download(dest().c_str(), url("http", "/err").c_str(), nullptr, &linktest::lines::cb, &got, 0), -1);
    EXPECT_EQ(got.destbody, "DATA0\nmessage=x\nDATA2\n");
    // The blank after the colon in the header line is kept.
    EXPECT_STREQ(dl.dwnlftype, " text/error");
}

TEST_F(LinkTest, ASwitchedProfileStaysForTheNextDownload) {
    // Nothing listens at port 1, so the connection to Profile1's proxy fails and the download
    // moves to Profile2 without a second try under the same profile. Status -99 stands in the
    // lines when no reply came back.
    host.profiles = {{"Profile1", "-type{Non-Authenticated} -ip{127.0.0.1} -port{1}"},
                     {"Profile2", "-type{Direct}"}};
    cdownloader dl(&host);
    linktest::lines got;
    ASSERT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &got, 0), 0);
    const std::string u = url("http");
    linktest::expectlines(
        {"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Non-Authenticated]",
         "CURLURL$Error in Downloading " + u, "CURLERR$Error : *", "HTTPURL$Error in Downloading " + u,
         "HTTPERR$HTTP Status -99 : ",
         "count:2 CONNERR$Cannot establish connection with: \"Profile1\" [Non-Authenticated]",
         "PROFILE$Download Data Using Connection Profile: \"Profile2\" [Direct]",
         "DOWNLOAD$Download Successful with: \"Profile2\""},
        got.got);
    // The switch outlives the call: the second download starts with Profile2 and logs no failed
    // attempt.
    EXPECT_STREQ(dl.curprof, "Profile2");
    linktest::lines next;
    ASSERT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &next, 0), 0);
    linktest::expectlines({"PROFILE$Download Data Using Connection Profile: \"Profile2\" [Direct]",
                           "DOWNLOAD$Download Successful with: \"Profile2\""},
                          next.got);
    EXPECT_EQ(served(), 2);
}

// checkconnection tries the primary site, then the fallback, and on success writes the current
// profile back to the object and to the host in stored form. The short text -type{Direct} is
// thereby filled out with empty options and the method BASIC.
TEST_F(LinkTest, ProbeStoresTheWorkingProfile) {
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Not Defined}"}};
    host.primary = "127.0.0.1:1";  // nothing listens: the fallback site answers
    cdownloader dl(&host);
    EXPECT_EQ(dl.checkconnection(nullptr, nullptr), 0);
    EXPECT_EQ(dl.confirmed, 1);
    ASSERT_FALSE(host.updates.empty());
    EXPECT_EQ(host.updates.back().first, "Profile1");
    EXPECT_EQ(host.updates.back().second,
              "-type{Direct} -ip{} -port{0} -script{} -auth{0} -proxyauthtype{BASIC}");
    EXPECT_STREQ(dl.prof1_connsett, "-type{Direct} -ip{} -port{0} -script{} -auth{0} -proxyauthtype{BASIC}");
    EXPECT_FALSE(exists(tmp.file("trial.ico")));
    ASSERT_EQ(served(), 1);
    EXPECT_EQ(srv->requests()[0].listener, "https");
    EXPECT_EQ(srv->requests()[0].method, "GET");
}

// With a text from setconndata the probe uses that instead of the stored profiles; Profile1 is not
// defined, so a success shows it. The outcome is not written to the host but kept as the guide,
// which, unlike the stored form, carries the user and password.
TEST_F(LinkTest, ProbeWithAnExplicitProfileBuildsTheGuide) {
    host.profiles = {{"Profile1", "-type{Not Defined}"}};
    cdownloader dl(&host);
    dl.setconndata("-profile{Profile2} -type{Direct} -uname{u} -upass{p}");
    EXPECT_EQ(dl.checkconnection(nullptr, nullptr), 0);
    EXPECT_TRUE(host.updates.empty());
    char guide[2000];
    dl.getconnguide(guide, sizeof guide);
    EXPECT_STREQ(guide,
                 "-profile{Profile2} -type{Direct} -ip{} -port{0}-script{} -auth{0} -proxyauthtype{BASIC} "
                 "-uname{u} -upass{p}");
}

// The form text on the wire: parts in order, a file part by its base name,
// header lines, dropped fields, any bracket pair.
TEST_F(LinkTest, FormTextBecomesParts) {
    tmp.write("up load.txt", "file bytes");
    // Where paths use slashes, the file opens only if the backslash is converted; the part must
    // then go out under the bare name up load.txt.
    const std::string winpath = tmp.path() + "\\up load.txt";
    // Of the eight fields, five become parts, one a header line, and two are dropped: bad for the
    // extra bar in its value, other for its unknown kind. The # pair lets braces stand inside a
    // value. Kinds are matched without regard to case, and blanks, tabs and line ends around a
    // value are trimmed, so the last one arrives as 42.
    const std::string form =
        "-formvar{var|kall|worker}-formvar{var|work|gd} -formvar#var|guide| {x} #"
        " -formvar{file|filename|" +
        winpath +
        "} -formvar{header|x|X-Mx-Test: yes}"
        " -formvar{var|bad|a|b} -formvar{other|k|v} -formvar(VAR|uid|\r\n 42\t)";
    host.profiles = {{"Profile1", "-type{Direct}"}};
    cdownloader dl(&host);
    ASSERT_EQ(dl.download(dest().c_str(), url("http", "/post").c_str(), form.c_str(), nullptr, nullptr, 0),
              -1);
    // A single request although the download failed, so the form was not posted a second time.
    ASSERT_EQ(served(), 1);
    const auto req = srv->requests()[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.header("X-Mx-Test"), "yes");
    std::vector<std::string> names, data;
    for (const auto& p : req.parts) names.push_back(p.name), data.push_back(p.data);
    EXPECT_EQ(names, (std::vector<std::string>{"kall", "work", "guide", "filename", "uid"}));
    EXPECT_EQ(data, (std::vector<std::string>{"worker", "gd", "{x}", "file bytes", "42"}));
    EXPECT_EQ(req.parts[3].filename, "up load.txt");
    EXPECT_EQ(req.parts[0].content_type, "");

    // Without a form text the request is a GET.
    srv->clear();
    ASSERT_EQ(dl.download(dest().c_str(), url("http").c_str(), "", nullptr, nullptr, 0), 0);
    ASSERT_EQ(served(), 1);
    EXPECT_EQ(srv->requests()[0].method, "GET");
}

// A transfer whose connection broke off mid-way (closed before the
// declared length, or dropped without any reply) is a lost connection;
// a refusal, a status, an error reply or a connection that never came up is
// not. A later success clears the mark.
TEST_F(LinkTest, ConnectionLostMidway) {
    // connlost tells how the whole download ended, not a single transfer: a drop on the first
    // request followed by a served one leaves 0.
    struct Case {
        const char* what;
        const char* rules;
        const char* listener;  // "" : nothing listens there
        int result;
        int connlost;
    } cases[] = {
        {"cut short over http", "rule\npath /favicon.ico\ncut\n", "http", -1, 1},
        {"cut short over https", "rule\npath /favicon.ico\ncut\n", "https", -1, 1},
        {"dropped over http", "rule\npath /favicon.ico\ndrop\n", "http", -1, 1},
        {"dropped over https", "rule\npath /favicon.ico\ndrop\n", "https", -1, 1},
        {"dropped once, then served", "rule\npath /favicon.ico\ndrop\ntimes 1\n", "https", 0, 0},
        {"404", "rule\npath /favicon.ico\nstatus 404\n", "https", -1, 0},
        {"500", "rule\npath /favicon.ico\nstatus 500\n", "https", -1, 0},
        {"error reply", "rule\npath /favicon.ico\ntype text/error\nbody DATA0\\nmessage=x\\nDATA2\\n\n",
         "https", -1, 0},
        {"nothing listens", "", "", -1, 0},
        {"served", "", "https", 0, 0},
    };
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
    cdownloader dl(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->clear_rules();
        if (*c.rules) rules(c.rules);
        // Neither of the expected values, so download has to set the mark itself, to 0 as well as
        // to 1; the object is shared by the rows.
        dl.connlost = 7;
        const std::string u = *c.listener ? url(c.listener) : "http://127.0.0.1:1/favicon.ico";
        linktest::lines got;
        EXPECT_EQ(dl.download(dest().c_str(), u.c_str(), nullptr, &linktest::lines::cb, &got, 0), c.result);
        EXPECT_EQ(dl.connlost, c.connlost);
    }
}

// The busy check comes before anything is touched: no line reaches the callback, no request goes
// out, and the old file stays, where a download that starts would have removed it.
TEST_F(LinkTest, BusyDownloaderRefuses) {
    host.profiles = {{"Profile1", "-type{Direct}"}};
    cdownloader dl(&host);
    dl.busy = 1;
    linktest::lines got;
    tmp.write("out.dat", "kept");
    EXPECT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &got, 0), -1);
    EXPECT_TRUE(got.got.empty());
    EXPECT_EQ(mxtest::TempDir::read(dest()), "kept");
    EXPECT_EQ(served(), 0);
}

}  // namespace
