// The demo data set as the client meets it at start-up: the login with the
// run's password, the welcome, the queue with its finished query, the
// result sheet pair that mx-demo-fixture writes, the time-stamp, the ticker
// page and the profile, each asked as the client asks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fields/ffvf.h"
#include "helpers.h"
#include "rcs/wrcs.h"
#include "server/standin.h"
#include "tempdir.h"

using sttest::FormPart;
using sttest::has;

namespace {

namespace fs = std::filesystem;

struct DemoFixture : ::testing::Test {
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    void SetUp() override {
        fs::copy(MX_DEMO_FIXTURE, fix.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string cmd = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + fix.path() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}}, "Demo-Run-42");
        ASSERT_TRUE(srv->ok()) << srv->error();
    }
    sttest::Got post(const std::vector<FormPart>& parts) {
        return sttest::post(srv->url("http") + "/divuro/bin/sr.php", parts);
    }
    sttest::Got login(const std::string& work, const std::string& pw) {
        return post({{"kall", "receptionist", ""}, {"work", work, ""}, {"builddt", "20240101", ""},
                     {"product", "MERVINT", ""}, {"loginid", "demo", ""}, {"password", pw, ""}});
    }
    sttest::Got gd(const std::string& type, const std::string& filename, const std::string& ext,
                   const std::string& guide) {
        return post({{"kall", "worker", ""}, {"work", "gd", ""}, {"loginid", "demo", ""}, {"filename", filename, ""},
                     {"type", type, ""}, {"ext", ext, ""}, {"uid", "D1", ""}, {"guide", guide, ""}});
    }
};

std::string member(const std::string& zip, const std::string& name) {
    for (auto& [n, bytes] : sttest::zip_members(zip))
        if (n == name) return bytes;
    return "<missing>";
}

}  // namespace

TEST_F(DemoFixture, LoginWithTheRunsPasswordAndTheWelcome) {
    EXPECT_FALSE(has(login("lg", "demo").body, "STATUS=OK"));
    auto lg = login("lg", "Demo-Run-42");
    EXPECT_TRUE(has(lg.body, "STATUS=OK")) << lg.body;
    EXPECT_TRUE(has(lg.body, "addprd=mervint"));
    auto wr = login("lgwr", "Demo-Run-42");
    EXPECT_TRUE(has(wr.body, "uid=D1"));
    EXPECT_TRUE(has(wr.body, "has_agree_lisc=Y"));
    EXPECT_TRUE(has(wr.body, "msgtype="));
    EXPECT_TRUE(has(wr.body, "message=Welcome to the Merovanix demo"));
}

TEST_F(DemoFixture, QueueResultTimeStampAndTicker) {
    ASSERT_TRUE(has(login("lg", "Demo-Run-42").body, "STATUS=OK"));
    // The finished query names its result "demo1".
    auto all = gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]");
    std::string outq = member(all.body, "outq.txt");
    EXPECT_TRUE(has(outq, "status=OK")) << outq;
    EXPECT_TRUE(has(outq, "cmdwork=-work{displaydata} -outdata{|demo1|rcs}")) << outq;
    EXPECT_TRUE(has(member(all.body, "pendcnt.txt"), "Pendcount=0"));

    // The result sheet pair reads back through the sheet store.
    auto rcs = gd("rcs", "demo1", "zip", "");
    ASSERT_EQ(rcs.content_type, "application/zip");
    mxtest::TempDir got;
    got.write("demo1.f", member(rcs.body, "demo1.f"));
    got.write("demo1.v", member(rcs.body, "demo1.v"));
    chfvkv::cffvf store(got.file("demo1.f").c_str(), got.file("demo1.v").c_str());
    cwrcs sheet(&store);
    ASSERT_EQ(sheet.load(), 0);
    EXPECT_EQ(sheet.nrows(), 5);
    EXPECT_EQ(sheet.ncols(), 3);
    int hr = 0, hc = 0;
    sheet.gethead(&hr, &hc);
    EXPECT_EQ(hr, 1);
    EXPECT_EQ(hc, 1);
    double sales = 0;
    EXPECT_EQ(sheet.getsd(&sales, 0, 0), 0);
    EXPECT_DOUBLE_EQ(sales, 1520.75);
    EXPECT_EQ(sheet.getsd(&sales, 2, 1), -1);  // not reported: NA
    char name[40] = "";
    sheet.sethead(0, 0);
    EXPECT_EQ(sheet.getst(name, 3, 0), 0);
    EXPECT_STREQ(name, "Demo Textiles Ltd");
    EXPECT_EQ(sheet.getst(name, 0, 2), 0);
    EXPECT_STREQ(name, "Mar 2025");
    sheet.save(0);

    auto stamp = post({{"kall", "worker", ""}, {"work", "gd", ""}, {"loginid", "demo", ""}, {"filename", "", ""},
                       {"type", "getlastupdtstr", ""}, {"ext", "txt", ""}, {"uid", "D1", ""}});
    EXPECT_EQ(stamp.body.substr(0, 16), "20260105_101509\n");
    auto list = gd("version", "", "txt", "masters \"msgticker\"");
    EXPECT_NE(list.body.find("-file{msgticker}"), std::string::npos) << list.body;
    auto page = gd("masters", "msgticker", "txt", "");
    EXPECT_EQ(page.body.substr(0, 7), "<html>\n");
    for (const char* f : {"user_settings.ini", "merovanix.sta"})
        EXPECT_EQ(gd("profile", std::string("profile/") + f, "txt", "").content_type, "text/plain") << f;
    EXPECT_EQ(gd("userreps", "userreps/favreps.dat", "bz2", "").content_type, "application/x-bz2");
}
