// The demo data set as the client meets it at start-up: the login with the
// run's password, the welcome, the queue with its finished query, the
// result sheet pair that mx-demo-fixture writes, the time-stamp, the ticker
// page and the profile, each asked as the client asks.
#include <gtest/gtest.h>

#include "demo_session.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "server/demo/demo_db.h"

using sttest::has;

using DemoFixture = sttest::DemoSession;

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
    // The work line the output loader takes: name, kind, text, number.
    EXPECT_TRUE(
        has(outq, "cmdwork=-work{displaydata} -outdata{|demo1|Company Sheet|Annual Financial Statements|0}"))
        << outq;
    EXPECT_TRUE(has(member(all.body, "pendcnt.txt"), "Pendcount=0"));

    // The result sheet pair reads back through the sheet store: companies
    // 123 to 126 by the sales of Mar 2024 and Mar 2025, as in the database.
    auto rcs = gd("rcs", "demo1", "zip", "");
    ASSERT_EQ(rcs.content_type, "application/zip");
    mxtest::TempDir got;
    got.write("demo1.f", member(rcs.body, "demo1.f"));
    got.write("demo1.v", member(rcs.body, "demo1.v"));
    chfvkv::cffvf store(got.file("demo1.f").c_str(), got.file("demo1.v").c_str());
    cwrcs sheet(&store);
    ASSERT_EQ(sheet.load(), 0);
    EXPECT_EQ(sheet.nrows(), 6);
    EXPECT_EQ(sheet.ncols(), 4);
    EXPECT_EQ(sheet.getfixedrows(), 2);
    EXPECT_EQ(sheet.getfixedcols(), 2);
    EXPECT_EQ(sheet.getheaderrows(), 1);
    EXPECT_EQ(sheet.getheadercols(), 1);
    const demodb::db& d = demodb::get();
    const std::size_t sales = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
    sheet.sethead(0, 0);
    char text[80] = "";
    EXPECT_EQ(sheet.getst(text, 2, 1), 0);
    EXPECT_STREQ(text, "Demo Steel Ltd");
    EXPECT_EQ(sheet.getst(text, 1, 3), 0);
    EXPECT_STREQ(text, "Sales Mar 2025");
    for (int r = 0; r < 4; ++r)
        for (int y = 0; y < 2; ++y) {
            double v = 0;
            EXPECT_EQ(sheet.getsd(&v, 2 + r, 2 + y), 0);
            EXPECT_DOUBLE_EQ(
                v, d.annual[static_cast<std::size_t>(22 + r)][8 + static_cast<std::size_t>(y)][sales]);
        }
    sheet.save(0);

    auto stamp = post({{"kall", "worker", ""},
                       {"work", "gd", ""},
                       {"loginid", "demo", ""},
                       {"filename", "", ""},
                       {"type", "getlastupdtstr", ""},
                       {"ext", "txt", ""},
                       {"uid", "D1", ""}});
    EXPECT_EQ(stamp.body.substr(0, 16), "20260105_101509\n");
    auto list = gd("version", "", "txt", "masters \"msgticker\"");
    EXPECT_NE(list.body.find("-file{msgticker}"), std::string::npos) << list.body;
    auto page = gd("masters", "msgticker", "txt", "");
    EXPECT_EQ(page.body.substr(0, 7), "<html>\n");
    for (const char* f : {"user_settings.ini", "merovanix.sta"})
        EXPECT_EQ(gd("profile", std::string("profile/") + f, "txt", "").content_type, "text/plain") << f;
    EXPECT_EQ(gd("userreps", "userreps/favreps.dat", "bz2", "").content_type, "application/x-bz2");
}
