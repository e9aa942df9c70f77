// The command list against its copy typed apart in commands.txt, row by row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "chart/chartbase.h"

namespace {

TEST(ChartList, MatchesTheCopyRowByRow) {
    std::ifstream in(MX_CHART_LIST);
    ASSERT_TRUE(in) << MX_CHART_LIST;
    const chartcmd* list = chartcommands();
    int rows = 0;
    int forwarded = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Blank and '#' lines are skipped without counting, so the k in each row is compared with
        // the number of rows read so far, not with the file's line number.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int k;
        std::string keyword, types, sizes, result, fwd;
        ASSERT_TRUE(f >> k >> keyword >> types >> sizes >> result >> fwd) << line;
        // Both checks stop the test because k indexes list next: equal to rows it cannot be
        // negative or skip a row, and below kCommands it stays inside the list.
        ASSERT_EQ(k, rows) << line;
        ASSERT_LT(k, cchartbase::kCommands);
        const chartcmd& c = list[k];
        SCOPED_TRACE(line);
        EXPECT_EQ(c.k, k);
        EXPECT_STREQ(c.keyword, keyword.c_str());
        EXPECT_STREQ(c.types, types == "-" ? "" : types.c_str());
        EXPECT_EQ(c.result, result == "status" ? 'S' : result == "int" ? 'I' : 'D');
        EXPECT_EQ(c.forwarded, fwd == "fwd");
        // One code per argument, in order, and text sizes where the codes say.
        std::string want;
        // The types string runs the two-character codes together, so argument a starts at 2 * a:
        // in "stsi", argument 1 is "si".
        for (int a = 0; a < c.nargs; ++a) {
            EXPECT_EQ(std::string(c.types + 2 * a, 2), c.codes[a]) << "argument " << a;
            if (a) want += ",";
            want += c.sizes[a] ? std::to_string(c.sizes[a]) : "-";
            EXPECT_EQ(c.sizes[a] != 0, std::string(c.codes[a]) == "st") << "argument " << a;
        }
        // The loop reads only nargs codes, so a types string with codes left over would show up
        // only here.
        EXPECT_EQ(static_cast<int>(std::string(c.types).size()), 2 * c.nargs);
        EXPECT_EQ(want.empty() ? "-" : want, sizes);
        EXPECT_EQ(chartfind(keyword.c_str()), k);
        forwarded += c.forwarded;
        ++rows;
    }
    // A copy that stops early or holds no rows passes the loop, so the total has to be checked
    // too.
    EXPECT_EQ(rows, cchartbase::kCommands);
    EXPECT_EQ(forwarded, 274);
}

TEST(ChartList, LookupIsExact) {
    for (const char* w : {"XYADD", "Xyadd", "xyad", "xyaddd", "chart3dview", "", " xyadd", "xyadd "})
        EXPECT_EQ(chartfind(w), -1) << w;
    EXPECT_EQ(chartfind(nullptr), -1);
    EXPECT_EQ(chartfind("chart3Dview"), 264);
}

}  // namespace
