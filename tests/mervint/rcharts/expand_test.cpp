// The expansion of indicator expressions against the loopback stand-in:
// the definitions file of the set is brought up to date from the server
// (its MD5 list, then the bzip2 download) before it is read.
#include <gtest/gtest.h>

#include <string>

#include "rchartfix.h"
#include "link/net/webtask.h"
#include "uitest.h"

namespace {

struct Expand : uitest::LinkUi {};

TEST_F(Expand, StaleDefinitionsAreFetched) {
    // The server's current file and a stale local copy.
    const std::string current = "-Name{ohlc} -Value{high, low, open, close}\n";
    fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
    uitest::put(fix, "masters/dozivuv/stkbse.exp", "");
    rctest::writedefs(fix.file("masters/dozivuv/stkbse.exp"), current);
    rctest::writedefs(glob.mastersdir + std::string("/stkbse.exp"), "-Name{ohlc} -Value{stale}\n");
    startserver();
    login();
    const cglob::cexchange exchange = glob.curexchange;
    glob.curexchange = cglob::exchanges[0];
    crcscht chart(nullptr);
    char out[200] = "";
    EXPECT_EQ(chart.expandexpr(out, sizeof out, "ohlc", 0), 0);
    EXPECT_EQ(std::string(out), "high, low, open, close");
    EXPECT_EQ(mxtest::TempDir::read(glob.mastersdir + std::string("/stkbse.exp")),
              mxtest::TempDir::read(fix.file("masters/dozivuv/stkbse.exp")));
    bool listed = false, fetched = false;
    for (const auto& r : srv->requests()) {
        const std::string type = r.field("type");
        listed |= type == "version";
        // The download asks for the bzip2 form.
        fetched |= type == "dozivuv" && r.field("filename") == "stkbse.exp" && r.field("ext") == "bz2";
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(fetched);
    glob.curexchange = exchange;
}

}  // namespace
