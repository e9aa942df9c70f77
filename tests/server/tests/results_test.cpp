// Finished commands and result downloads as the output queue reads them:
// the record's time formats, prepared archives and text results.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "helpers.h"
#include "server/packing.h"
#include "server/standin.h"
#include "tempdir.h"

using sttest::FormPart;

namespace {

struct ResultFixture : ::testing::Test {
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;

    void SetUp() override {
        fix.write("users.ini", "[alice]\npassword=pw\nuid=u1\n");
        std::filesystem::create_directories(fix.file("results"));
        fix.write("results/r1.f", "sheet f");
        fix.write("results/r1.v", "sheet v");
        fix.write("results/t1.txt", "text one\n");
        fix.write("results/t1.f", "t f");
        fix.write("results/z1.zip", "PK\x03\x04prepared");
        fix.write("results/w1.rcod", "setst R0C0r1c1 x\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        srv->brain().set_logged_in("alice");
    }
    sttest::Got gd(const std::string& type, const std::string& filename) {
        return sttest::post(srv->url("http") + "/divuro/bin/sr.php", {{"kall", "worker", ""},
                                                                      {"work", "gd", ""},
                                                                      {"loginid", "alice", ""},
                                                                      {"filename", filename, ""},
                                                                      {"type", type, ""},
                                                                      {"ext", "zip", ""},
                                                                      {"uid", "u1", ""}});
    }
    std::vector<std::string> names(const std::string& zip) {
        std::vector<std::string> out;
        for (const auto& [n, d] : sttest::zip_members(zip)) out.push_back(n);
        return out;
    }
};

TEST_F(ResultFixture, CompleteWritesTheQueueTimeFormats) {
    const long k1 = srv->brain().add_command("A");
    const long k2 = srv->brain().add_command("B");
    // Queued, a command shows its start as the queue's columns name it.
    for (const auto& r : srv->brain().queue())
        EXPECT_TRUE(std::regex_match(r.time, std::regex(R"(\d{8} \d\d:\d\d:\d\d)"))) << r.time;
    ASSERT_TRUE(srv->brain().complete(k1, {"-work{displaydata}"}));
    ASSERT_TRUE(srv->brain().complete_at(k2, {"-work{displaydata}"}, "20260101 10:00:00|20260101 10:05:00",
                                         "20260101_100500"));
    const auto q = srv->brain().queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_TRUE(std::regex_match(q[0].time, std::regex(R"(\d{8} \d\d:\d\d:\d\d\|\d{8} \d\d:\d\d:\d\d)")))
        << q[0].time;
    EXPECT_TRUE(std::regex_match(q[0].dbupdttime, std::regex(R"(\d{8}_\d{6})"))) << q[0].dbupdttime;
    EXPECT_EQ(q[1].time, "20260101 10:00:00|20260101 10:05:00");
    EXPECT_EQ(q[1].dbupdttime, "20260101_100500");
    EXPECT_EQ(q[1].status, "OK");
}

TEST_F(ResultFixture, ResultDownloadsByKind) {
    // A prepared archive goes out byte for byte.
    const auto z = gd("rcs", "z1");
    EXPECT_EQ(z.content_type, "application/zip");
    EXPECT_EQ(z.body, std::string("PK\x03\x04prepared"));
    // A sheet pair is packed; a text result only for qtxt.
    EXPECT_EQ(names(gd("rcs", "r1").body), (std::vector<std::string>{"r1.f", "r1.v"}));
    EXPECT_EQ(names(gd("qtxt", "t1").body), (std::vector<std::string>{"t1.f", "t1.txt"}));
    EXPECT_EQ(names(gd("rcs", "t1").body), (std::vector<std::string>{"t1.f"}));
    const auto members = sttest::zip_members(gd("qtxt", "t1").body);
    EXPECT_EQ(members.back().second, "text one\n");
    // A worksheet's report code only for qrcod, alone or beside its pair.
    EXPECT_EQ(names(gd("qrcod", "w1").body), (std::vector<std::string>{"w1.rcod"}));
    EXPECT_EQ(sttest::zip_members(gd("qrcod", "w1").body).at(0).second, "setst R0C0r1c1 x\n");
    EXPECT_EQ(names(gd("qrcod", "r1").body), (std::vector<std::string>{"r1.f", "r1.v"}));
    EXPECT_EQ(gd("rcs", "w1").content_type, "text/error");
    // Names that leave results/ find nothing.
    EXPECT_EQ(gd("qtxt", "../users").content_type, "text/error");
}

TEST_F(ResultFixture, SeveralSheetsInOneZip) {
    // A list of names gets one zip of every named pair, in the list's
    // order; a prepared archive is only for a single name.
    EXPECT_EQ(names(gd("rcs", "t1,r1").body), (std::vector<std::string>{"t1.f", "r1.f", "r1.v"}));
    EXPECT_EQ(names(gd("rcs", "z1,r1").body), (std::vector<std::string>{"r1.f", "r1.v"}));
}

}  // namespace
