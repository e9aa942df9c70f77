#include <gtest/gtest.h>

#include "helpers.h"
#include "server/standin.h"
#include "tempdir.h"

TEST(StandinStart, ProbeAnswersAndUnknownPathIs404) {
    mxtest::TempDir run;
    standin::Server srv({"", run.path(), true, {}});
    ASSERT_TRUE(srv.ok()) << srv.error();
    auto g = sttest::get(srv.url("http") + "/favicon.ico");
    EXPECT_EQ(g.rc, CURLE_OK);
    EXPECT_EQ(g.status, 200);
    EXPECT_EQ(g.content_type, "image/x-icon");
    EXPECT_EQ(g.body.size(), 16u);
    EXPECT_EQ(sttest::get(srv.url("http") + "/nothing").status, 404);
    // Two records must exist before requests()[1] may be read.
    ASSERT_TRUE(srv.wait_requests(2, sttest::in_ms(1000)));
    EXPECT_EQ(srv.requests()[1].path, "/nothing");
}
