// The default behaviour: login, the command queue and the user-file store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "helpers.h"
#include "server/packing.h"
#include "server/standin.h"
#include "tempdir.h"

using sttest::FormPart;
using sttest::has;

namespace {

struct BrainFixture : ::testing::Test {
    // Declared before srv, so that the server is destroyed first, while both folder objects still
    // exist: fix is the tree it starts from, run the folder it works in.
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;

    // The fixture is written in full before the server is made, because the server takes it over
    // at its start. Tests that add fixture files later have to restart the server.
    void SetUp() override {
        fix.write(
            "users.ini",
            "[alice]\npassword=pw\nuid=u1\naddprd=MERVINT\nmessage=Hello\nservertime=2024-01-02 03:04:05\n");
        std::filesystem::create_directories(fix.file("masters/masters"));
        fix.write("masters/masters/a.dt", "master bytes");
        std::filesystem::create_directories(fix.file("userfiles/usersets/f1"));
        fix.write("userfiles/usersets/f1/a.psu", "set a");
        // The two last options load a rules file if the fixture has one and leave the request
        // callback empty, so the replies come from the default behaviour.
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        // A fatal failure here keeps the test body from running against a server that never came
        // up.
        ASSERT_TRUE(srv->ok()) << srv->error();
    }
    sttest::Got post(std::vector<FormPart> parts) {
        return sttest::post(srv->url("http") + "/divuro/bin/sr.php", parts);
    }
    // The fields in more are appended after the four fixed ones and do not replace them, so a
    // caller should not pass kall, loginid, uid or work again.
    sttest::Got worker(const std::string& work, std::vector<FormPart> more) {
        std::vector<FormPart> p = {
            {"kall", "worker", ""}, {"loginid", "alice", ""}, {"uid", "u1", ""}, {"work", work, ""}};
        p.insert(p.end(), more.begin(), more.end());
        return post(p);
    }
    // Here filename is a plain field that names what is wanted; in the "up" and "ug" posts the
    // same field carries the content of an uploaded file and its third member the file's name.
    sttest::Got gd(const std::string& type, const std::string& filename, const std::string& ext,
                   const std::string& guide) {
        return worker(
            "gd", {{"filename", filename, ""}, {"type", type, ""}, {"ext", ext, ""}, {"guide", guide, ""}});
    }
    // Sends no uid: the client learns it from the "lgwr" reply. The two steps, "lg" and "lgwr",
    // differ in nothing but work.
    sttest::Got login(const std::string& work, const std::string& pw) {
        return post({{"kall", "receptionist", ""},
                     {"work", work, ""},
                     {"builddt", "20240101", ""},
                     {"product", "MERVINT", ""},
                     {"loginid", "alice", ""},
                     {"password", pw, ""}});
    }
};

// The order of the steps is the test: refusal, login, upload of a command, its completion,
// download of the output, acknowledgement, and a second download that must come back empty.
TEST_F(BrainFixture, SessionQueueAndKeysInSequence) {
    // Before a login every worker post is refused.
    auto early = gd("cmdkey", "", "txt", " ");
    EXPECT_EQ(early.content_type, "text/error");
    EXPECT_TRUE(has(early.body, "message=Session expired"));
    EXPECT_TRUE(has(early.body, "errtitle=Session"));

    // A wrong password must not open the session, nor stop the right one from working straight
    // afterwards.
    auto bad = login("lg", "nope");
    EXPECT_FALSE(has(bad.body, "STATUS=OK"));
    auto lg = login("lg", "pw");
    EXPECT_TRUE(has(lg.body, "DATA0") && has(lg.body, "STATUS=OK") && has(lg.body, "DATA2"));
    // The login reply sends the client to the https listener for its further posts. This test
    // stays on http, which answers the same worker posts.
    EXPECT_TRUE(has(lg.body, "worker=127.0.0.1:" + std::to_string(srv->port("https"))));
    EXPECT_TRUE(has(lg.body, "addprd=MERVINT"));
    auto wr = login("lgwr", "pw");
    EXPECT_TRUE(has(wr.body, "uid=u1"));
    // The time is the one written in users.ini, not the clock's, so it can be compared as fixed
    // text.
    EXPECT_TRUE(has(wr.body, "servertime=2024-01-02 03:04:05"));

    // The DATA0 and DATA2 lines frame the upload and are not commands: of the three lines one ends
    // up in the queue.
    auto sent = worker("up", {{"type", "query", ""},
                              {"filename", "DATA0\nGETREP -a{1}\nDATA2\n", "qqueue.que"},
                              {"guide", " ", ""}});
    EXPECT_TRUE(has(sent.body, "STATUS=OK"));
    auto q = srv->brain().queue();
    // Must be fatal, since q[0] is read from here on.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].command, "GETREP -a{1}");
    EXPECT_EQ(q[0].status, "IN_QUEUE");
    // Plays the part of whatever executes commands: the text given here comes back unchanged as
    // the cmdwork line of the output record.
    EXPECT_TRUE(srv->brain().complete(q[0].cmdkey, {"-work{w} -outdata{o.f} -awsdata{} -txtdata{}"}));

    // Nothing acknowledged yet: both keys are 0.
    EXPECT_TRUE(has(gd("cmdkey", "", "txt", " ").body, "CMDKEY=0"));
    EXPECT_TRUE(has(gd("aggcmdkey", "", "txt", " ").body, "CMDKEY=0"));
    // The guide carries the last keys the client has acknowledged, for the user's own commands and
    // the aggregates. With 0 for both, the finished command is still on offer.
    auto all = gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]");
    EXPECT_EQ(all.content_type, "application/zip");
    auto m = sttest::zip_members(all.body);
    std::vector<std::string> names;
    for (const auto& [n, d] : m) names.push_back(n);
    // The order counts as well as the names, because the checks below take members by position:
    // m[0] is outq.txt and m[6] is pendcnt.txt.
    EXPECT_EQ(names, (std::vector<std::string>{"outq.txt", "aggoutq.txt", "pendnoutq.txt", "aggpendnoutq.txt",
                                               "dvtitle.list", "wstitle.list", "pendcnt.txt"}));
    const std::string key = std::to_string(q[0].cmdkey);
    EXPECT_TRUE(has(m[0].second, "cmdkey=" + key));
    EXPECT_TRUE(has(m[0].second, "status=OK"));
    EXPECT_TRUE(has(m[0].second, "cmdwork=-work{w} -outdata{o.f} -awsdata{} -txtdata{}"));
    // The single command is complete, so none is left waiting.
    EXPECT_TRUE(has(m[6].second, "Pendcount=0"));

    // This acknowledges the output. Downloading it did not: the stored key moves from 0 to the
    // command's key with this post.
    auto sd = worker("sd", {{"guide", "-cmdkey[" + key + "]", ""}});
    EXPECT_TRUE(has(sd.body, "STATUS=OK"));
    EXPECT_TRUE(has(gd("cmdkey", "", "txt", " ").body, "CMDKEY=" + key));
    // Acknowledged outputs are not offered again.
    auto again =
        sttest::zip_members(gd("alloutqf", "alloutqf", "zip", "-cmdkey[" + key + "]~-aggcmdkey[0]").body);
    ASSERT_FALSE(again.empty());
    // The member stays in the archive, with no content, so the client finds the same layout
    // whether or not there is news.
    EXPECT_EQ(again[0].second, "");
}

TEST_F(BrainFixture, UserFilesListingsCommandsAndTransfers) {
    srv->brain().set_logged_in("alice");
    auto listing = gd("usersets", "", "bz2", "listing");
    EXPECT_EQ(listing.content_type, "application/x-bz2");
    // Folders and files are listed alike, one path a line with the parent before its content, and
    // without a slash after a folder.
    EXPECT_EQ(sttest::bz2_unpack(listing.body), "usersets\nusersets/f1\nusersets/f1/a.psu\n");

    // The cases build on one another: each starts from the store the case before left behind, so
    // they cannot be reordered or run singly. The copy needs the folder made first, and the rename
    // needs the copy. A destination that is a folder, with or without a closing slash, keeps the
    // file's own name.
    struct Case {
        std::string guide;
        std::string want;
    } cases[] = {
        {"UserSetsCmd -op{makenewfolder} -destpath{usersets/new}",
         "usersets\nusersets/f1\nusersets/f1/a.psu\nusersets/new\n"},
        {"UserSetsCmd -op{copy} -srcpath{usersets/f1/a.psu} -destpath{usersets/new/}",
         "usersets\nusersets/f1\nusersets/f1/a.psu\nusersets/new\nusersets/new/a.psu\n"},
        {"UserSetsCmd -op{renamefile} -srcpath{usersets/new/a.psu} -destpath{usersets/new/b.psu}",
         "usersets\nusersets/f1\nusersets/f1/a.psu\nusersets/new\nusersets/new/b.psu\n"},
        {"UserSetsCmd -op{deletefolder} -destpath{usersets/f1}",
         "usersets\nusersets/new\nusersets/new/b.psu\n"},
        {"UserSetsCmd -op{cutpaste} -srcpath{usersets/new/b.psu} -destpath{usersets/}",
         "usersets\nusersets/b.psu\nusersets/new\n"},
        {"UserSetsCmd -op{cutpaste} -srcpath{usersets/b.psu} -destpath{usersets/new}",
         "usersets\nusersets/new\nusersets/new/b.psu\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(has(worker("sd", {{"guide", c.guide, ""}}).body, "STATUS=OK")) << c.guide;
        // The whole listing is compared, so a command that also touched something else would show.
        EXPECT_EQ(sttest::bz2_unpack(gd("usersets", "", "bz2", "listing").body), c.want) << c.guide;
    }
    // Paths that leave the store are refused.
    EXPECT_FALSE(has(worker("sd", {{"guide", "UserSetsCmd -op{makenewfolder} -destpath{../x}", ""}}).body,
                     "STATUS=OK"));

    // The length is given because the text holds a zero byte: without it the string would end
    // after "bin", 3 bytes instead of 9. The line end inside checks that the upload is not treated
    // as text.
    const std::string bytes("bin\0\r\nary", 9);
    auto up = worker(
        "up", {{"type", "usersets", ""}, {"filename", bytes, "c.psu"}, {"guide", "usersets/new/c.psu", ""}});
    EXPECT_TRUE(has(up.body, "STATUS=OK"));
    auto down = gd("usersets", "usersets/new/c.psu", "bz2", "");
    EXPECT_EQ(sttest::bz2_unpack(down.body), bytes);

    // A profile is asked back with ext "txt" and comes uncompressed, unlike the user's sets, which
    // are packed as bz2.
    auto prof = worker("up", {{"type", "profile", ""},
                              {"filename", "[s]\nk=v\n", "user_settings.ini"},
                              {"guide", "profile/user_settings.ini", ""}});
    EXPECT_TRUE(has(prof.body, "STATUS=OK"));
    auto back = gd("profile", "profile/user_settings.ini", "txt", "");
    EXPECT_EQ(back.content_type, "text/plain");
    EXPECT_EQ(back.body, "[s]\nk=v\n");

    // The flag is kept by command name, the same name the guide of "pendstatus" asks for.
    srv->brain().set_pending("UserSetsCmd", true);
    EXPECT_TRUE(has(gd("pendstatus", "", "txt", "UserSetsCmd").body, "PENDSTATUS=YES"));
}

TEST_F(BrainFixture, MastersAndMissingFiles) {
    srv->brain().set_logged_in("alice");
    // One request can mix files that exist and files that do not: the first get a checksum and
    // size (12 bytes for "master bytes"), the others are gathered in errbuff.
    auto v = gd("version", "", "txt", "masters \"a.dt,gone.dt\"");
    EXPECT_NE(
        v.body.find("-type{masters} -file{a.dt} -csum{" + standin::md5_hex("master bytes") + "} -size{12}"),
        std::string::npos);
    EXPECT_TRUE(has(v.body, "-errbuff{gone.dt}"));

    auto one = gd("masters", "a.dt", "bz2", "");
    EXPECT_EQ(sttest::bz2_unpack(one.body), "master bytes");

    auto zip = sttest::zip_members(gd("uimast", "", "zip", "masters \"a.dt,gone.dt\"").body);
    // The missing file does not fail the archive; it adds a second member, uimast_err.txt. A
    // missing file asked for singly gets an error reply instead, as checked below.
    ASSERT_EQ(zip.size(), 2u);
    EXPECT_EQ(zip[0], std::make_pair(std::string("a.dt"), std::string("master bytes")));
    EXPECT_EQ(zip[1].first, "uimast_err.txt");

    auto missing = gd("masters", "nothing.dt", "bz2", "");
    EXPECT_EQ(missing.content_type, "text/error");
}

// A prepared archive of one result goes out byte for byte, the one the
// fixture held read before the first download and a rewritten one read
// again; a result without one is packed from its pair.
TEST_F(BrainFixture, PreparedArchivesGoOutAsTheyAreAndFollowTheirFile) {
    srv->brain().set_logged_in("alice");
    const std::string first = standin::zip_pack({{"x.f", "fixed"}, {"x.v", "varying"}});
    std::filesystem::create_directories(run.file("results"));
    std::filesystem::create_directories(fix.file("results"));
    // Written into the run folder while the server is up, so it has to notice files that appear
    // after its start.
    run.write("results/x.zip", first);
    run.write("results/y.f", "yf");
    run.write("results/y.v", "yv");
    auto got = gd("rcs", "x", "zip", "");
    EXPECT_EQ(got.content_type, "application/zip");
    EXPECT_EQ(got.body, first);
    // A different size, and the same size with other bytes.
    for (const std::string& next : {standin::zip_pack({{"x.f", "fixed again"}, {"x.v", "varying"}}),
                                    standin::zip_pack({{"x.f", "FIXED AGAIN"}, {"x.v", "varying"}})}) {
        // Moving the time one second past the old one makes the rewrite visible even where the
        // file clock is too coarse to tell two quick writes apart. The second archive needs it
        // most, having the size of the one before.
        const auto before = std::filesystem::last_write_time(run.file("results/x.zip"));
        run.write("results/x.zip", next);
        std::filesystem::last_write_time(run.file("results/x.zip"), before + std::chrono::seconds(1));
        EXPECT_EQ(gd("rcs", "x", "zip", "").body, next);
    }
    // There is no y.zip, so the reply is built from y.f and y.v.
    EXPECT_EQ(sttest::zip_members(gd("rcs", "y", "zip", "").body),
              (std::vector<std::pair<std::string, std::string>>{{"y.f", "yf"}, {"y.v", "yv"}}));

    // An archive of the fixture is at hand from the start.
    fix.write("results/z.zip", first);
    srv.reset();
    // A new run folder holds none of the results written above, so z.zip can only come from the
    // fixture.
    mxtest::TempDir again;
    srv = std::make_unique<standin::Server>(standin::Options{fix.path(), again.path(), true, {}});
    ASSERT_TRUE(srv->ok()) << srv->error();
    srv->brain().set_logged_in("alice");
    EXPECT_EQ(gd("rcs", "z", "zip", "").body, first);
    // The server has to go before the local folder again does. Left to the fixture, it would
    // outlive the folder it works in.
    srv.reset();
}

TEST_F(BrainFixture, ValidateCommandsAnswersFromTheUpload) {
    srv->brain().set_logged_in("alice");
    // A command that contains "-bad" is answered with this message; the others pass.
    srv->brain().set_validation("-bad", "Unknown option bad");
    auto v = worker("ug", {{"ext", "txt", ""},
                           {"type", "validatecmd", ""},
                           {"filename", "SortRows a\r\n\nSortRows -bad{1}\nSortCols b", "tmppl.txt"},
                           {"guide", "", ""}});
    EXPECT_NE(v.content_type.find("txt"), std::string::npos);
    // Four lines go up and three records come back: the empty line is skipped, the carriage return
    // is cut off, and the last command counts though no line end follows it.
    EXPECT_EQ(v.body,
              "SOCU\ncommand=SortRows a\nstatus=OK\nEOCU\n"
              "SOCU\ncommand=SortRows -bad{1}\nstatus=NOTOK\nerrormsg=Unknown option bad\nEOCU\n"
              "SOCU\ncommand=SortCols b\nstatus=OK\nEOCU\n");
}

TEST_F(BrainFixture, PendAndOutMembersHoldEveryRecordInKeyOrder) {
    srv->brain().set_logged_in("alice");
    const long a = srv->brain().add_command("GETREP -a{1}");
    const long b = srv->brain().add_command("GETREP -b{2}");
    const long c = srv->brain().add_command("GETREP -c{3}");
    // Completing the middle command shows that a finished record keeps its place between the two
    // waiting ones.
    ASSERT_TRUE(srv->brain().complete(b, {"-work{w} -outdata{|B|Company Sheet}"}));
    auto m = sttest::zip_members(gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]").body);
    ASSERT_EQ(m.size(), 7u);
    const std::string& pend = m[2].second;
    // The line end closes the key, so that key 1 is not found inside key 10.
    const std::size_t pa = pend.find("cmdkey=" + std::to_string(a) + "\n");
    const std::size_t pb = pend.find("cmdkey=" + std::to_string(b) + "\n");
    const std::size_t pc = pend.find("cmdkey=" + std::to_string(c) + "\n");
    // These come before the comparisons because npos is the largest value: a missing last record
    // would otherwise pass as being in order.
    ASSERT_NE(pa, std::string::npos);
    ASSERT_NE(pb, std::string::npos);
    ASSERT_NE(pc, std::string::npos);
    EXPECT_LT(pa, pb);
    EXPECT_LT(pb, pc);
    EXPECT_TRUE(has(pend, "cmdwork=-work{w} -outdata{|B|Company Sheet}"));
    // The count still counts the commands waiting on the server.
    EXPECT_TRUE(has(m[6].second, "Pendcount=2"));
}

TEST_F(BrainFixture, UploadRepliesCarryTheExtInTheirType) {
    // The client keeps a ug reply only when the content type holds the ext
    // it sent: "text/plain" would never do for "txt".
    // The brain serves its run folder, the fixture's copy.
    std::filesystem::create_directories(run.file("files/runchkavl"));
    // This file's content is the reply to a "runchkavl" upload, whatever command the upload holds.
    run.write("files/runchkavl/default", "tracking 7\n");
    srv->brain().set_logged_in("alice");
    const struct {
        const char* ext;
        const char* type;
    } cases[] = {{"txt", "text/txt"}, {"zip", "application/zip"}, {"bz2", "application/x-bz2"}};
    for (const auto& c : cases) {
        auto v = worker("ug", {{"ext", c.ext, ""},
                               {"type", "runchkavl", ""},
                               {"filename", "QueryOnFinanceDataAvailability  -l{o}\n", "chkavlcmd.txt"},
                               {"guide", "", ""}});
        EXPECT_EQ(v.content_type, c.type) << c.ext;
    }
    auto t = worker("ug", {{"ext", "txt", ""},
                           {"type", "runchkavl", ""},
                           {"filename", "x\n", "chkavlcmd.txt"},
                           {"guide", "", ""}});
    EXPECT_EQ(t.body, "tracking 7\n");
}

// Generated reports by the guide's report code and company code, the
// company's own file first.
TEST_F(BrainFixture, GeneratedReportsByReportAndCompany) {
    std::filesystem::create_directories(fix.file("files/genrep"));
    fix.write("files/genrep/balsheet_123.rcod", "for 123\n");
    fix.write("files/genrep/balsheet.rcod", "any company\n");
    // The report code userreps/a/x.rpt is looked up with its slashes turned to underscores and
    // ".rcod" added.
    fix.write("files/genrep/userreps_a_x.rpt.rcod", "user report\n");
    // The server takes its fixture when it starts.
    srv.reset();
    srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
    ASSERT_TRUE(srv->ok()) << srv->error();
    srv->brain().set_logged_in("alice");
    // Stops inside -cocode{ on purpose; the requests below add the company code and the closing
    // brace.
    const std::string head = "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{";
    EXPECT_EQ(gd("genrep", "", "", head + "123} -currency{Rs}").body, "for 123\n");
    // Company 124 has no file of its own and falls back to balsheet.rcod.
    EXPECT_EQ(gd("genrep", "", "", head + "124} -currency{Rs}").body, "any company\n");
    EXPECT_EQ(gd("genrep", "", "", "ExecuteReport -report_code{userreps/a/x.rpt} -cocode{1}").body,
              "user report\n");
    EXPECT_EQ(gd("genrep", "", "", "ExecuteReport -report_code{ratios} -cocode{1}").content_type,
              "text/error");
}

}  // namespace
