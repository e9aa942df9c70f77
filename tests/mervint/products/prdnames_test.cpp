// The product name page's pattern search read entry by entry: the
// progress line of every step is cnamesrch::scanmsg's line for the entries
// read and found so far, while the count read gains a digit, carries, jumps
// or the found count moves on, and is cut to the caller's buffer; the
// matches come back as their names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qkit/cnamesrch.h"
#include "dlgtest.h"
#include "products/prdnamedlg.h"
#include "tempdir.h"

namespace {

constexpr int knames = 1205;

TEST(PrdNamesSearch, EveryStepsProgressLineIsTheScanLine) {
    dlgtest::sets res;
    mxtest::TempDir dir;
    std::string m =
        "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 2\n!!schema |mrprodnm|products_mst string "
        "l60|*mprdkey products_mst\n!!datasize " +
        std::to_string(knames) + "\n!!specline |products_mst\n";
    for (int i = 0; i < knames; ++i) {
        char line[60];
        std::snprintf(line, sizeof line, "!!dataline |NAME %04d\n", i);
        m += line;
    }
    const std::string path = dir.write("mrprodnm.dt", m);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
    cprdnamedlg page;
    ASSERT_TRUE(page.Create(cprdnamedlg::kidd, &parent));
    ASSERT_EQ(page.names.load(path.c_str()), 0);

    // The count read runs 0 to 1150 in steps of one (9 to 10, 99 to 100,
    // 999 to 1000, 1099 to 1100), then jumps.
    std::vector<long> steps;
    for (long s = 0; s <= 1150; ++s) steps.push_back(s);
    for (long s : {1160L, 1170L, 5L, 6L, 1180L, 1181L, 99999L, 100000L}) steps.push_back(s);
    const char pattern[] = "*7*";
    char msg[cfdialog::kmsg] = "";
    int start = -1, end = -1;
    ASSERT_EQ(page.beginembsearch(msg, sizeof msg, pattern, &start, &end), 0);
    EXPECT_EQ(end, knames);
    int matches = 0;
    std::vector<std::string> found;
    for (long s : steps) {
        char text[cfdialog::krow] = "";
        long id = -1;
        int merge = -1;
        // A short buffer now and then: the line cut to it.
        const int size = s % 97 == 3 ? 12 : static_cast<int>(sizeof msg);
        const int rc = page.nextembsearch(msg, size, text, sizeof text, pattern, static_cast<int>(s), matches,
                                          &id, &merge);
        ASSERT_TRUE(rc == 0 || rc == -2) << s;
        if (rc == 0) {
            ++matches;
            found.emplace_back(text);
        }
        char want[cfdialog::kmsg];
        cnamesrch::scanmsg(want, size, "Products", s, knames, matches);
        ASSERT_STREQ(msg, want) << s;
    }
    page.endembsearch();
    // The entries read are the first steps.size() names.
    std::vector<std::string> expect;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "NAME %04zu", i);
        if (std::string(name).find('7') != std::string::npos) expect.emplace_back(name);
    }
    EXPECT_EQ(found, expect);
    page.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
