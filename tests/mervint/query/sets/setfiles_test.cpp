// The set files' rules: listing lines and their states, the rewrite's
// states, descriptions, the checks of names and option texts, the file
// replacement, and the selected-code walk's records.
#include <gtest/gtest.h>

#include <string>

#include "query/sets/setfiles.h"
#include "query/sets/setwalk.h"
#include "tempdir.h"

namespace {

// In these cases the data is the line number n unless a state replaces it. With exactly three
// fields, a set is hidden by 3 in the last field and gets -99 for 4 there. A folder is hidden by 3
// in the middle field, and 4 in the last gives it -98.
TEST(SetFiles, ListingLines) {
    struct {
        const char* line;
        int n;
        int rc, isset, hidden, data, fields;
        const char* path;
    } cases[] = {
        {"usersets", 0, 0, 0, 0, 0, 1, "usersets"},
        {"  usersets/f1/a.psu~0~1\t", 4, 0, 1, 0, 4, 3, "usersets/f1/a.psu"},
        {"usersets/f1/a.psu~0~3", 5, 0, 1, 1, 5, 3, "usersets/f1/a.psu"},  // a deleted set
        {"usersets/f1/a.psu~0~4", 6, 0, 1, 0, -99, 3, "usersets/f1/a.psu"},
        {"usersets/f2~3~0", 7, 0, 0, 1, 7, 3, "usersets/f2"},  // a deleted folder
        {"usersets/f2~0~4", 8, 0, 0, 0, -98, 3, "usersets/f2"},
        {"usersets/f2~3~4", 9, 0, 0, 1, 9, 3, "usersets/f2"},              // hidden wins
        {"usersets/f2~2~0", 10, 0, 0, 0, 10, 3, "usersets/f2"},            // a rewritten -98
        {"usersets/f1/a.psu~3", 11, 0, 1, 0, 11, 2, "usersets/f1/a.psu"},  // two fields: always shown
        {"usersets/f2~3", 12, 0, 0, 0, 12, 2, "usersets/f2"},
        {"usersets/f1/a.psu~0~3~x", 13, 0, 1, 0, 13, 4, "usersets/f1/a.psu"},  // four fields: no states
        {"status= pending", 14, -1, 0, 0, 0, 0, ""},
        {"x~status=~1", 15, -1, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        qsets::listingnode node;
        ASSERT_EQ(qsets::readlistingline(c.line, c.n, node), c.rc) << c.line;
        // A refused line ends here, so the zeros and the empty path in the two "status=" rows are
        // only fillers.
        if (c.rc != 0) continue;
        EXPECT_EQ(node.isset, c.isset) << c.line;
        EXPECT_EQ(node.hidden, c.hidden) << c.line;
        EXPECT_EQ(node.data, c.data) << c.line;
        EXPECT_EQ(node.fields, c.fields) << c.line;
        EXPECT_STREQ(node.path, c.path) << c.line;
    }
    // A hidden line is kept as read, trimmed.
    qsets::listingnode node;
    // Only the outer blanks go. The "~0~3" stays in node.line, although node.path is cut before
    // the first "~".
    qsets::readlistingline(" \tusersets/f1/b.psu~0~3 ", 0, node);
    EXPECT_STREQ(node.line, "usersets/f1/b.psu~0~3");
}

// Each state goes out through rewritestate and back in through readlistingline, so a change to the
// format on one side alone fails here.
TEST(SetFiles, RewriteStatesReadBack) {
    struct {
        int image, data;
        const char* state;
        int hidden, readdata;  // the line "usersets/f/x[.psu]" + state read again as line 7
    } cases[] = {
        {2, 3, "~0~0", 0, 7}, {2, -98, "~2~0", 0, 7},  // -98 reads back as an ordinary folder
        {0, 3, "~0~1", 0, 7}, {0, -99, "~0~4", 0, -99}, {1, 3, "~0~3", 1, 7},
    };
    char buf[32];
    for (const auto& c : cases) {
        EXPECT_STREQ(qsets::rewritestate(buf, sizeof buf, c.image, c.data), c.state);
        // Image 2 stands for a folder, so the path must lack ".psu", as the same fields mean
        // different things for sets and folders. Image 1 with data 3 gives "usersets/f/x.psu~0~3",
        // which reads back hidden with data 7: the old number 3 is not stored.
        const std::string line = std::string(c.image == 2 ? "usersets/f" : "usersets/f/x.psu") + c.state;
        qsets::listingnode node;
        ASSERT_EQ(qsets::readlistingline(line.c_str(), 7, node), 0);
        EXPECT_EQ(node.hidden, c.hidden) << line;
        EXPECT_EQ(node.data, c.readdata) << line;
    }
}

// The calls share buf, so each result has to be compared before the next call overwrites it.
TEST(SetFiles, NamesAndDescriptions) {
    char buf[64];
    EXPECT_STREQ(qsets::pathname(buf, sizeof buf, "usersets/f1/a.psu"), "a.psu");
    EXPECT_STREQ(qsets::pathfolder(buf, sizeof buf, "usersets/f1/a.psu"), "usersets/f1");
    EXPECT_STREQ(qsets::pathname(buf, sizeof buf, "a.psu"), "a.psu");
    EXPECT_STREQ(qsets::pathfolder(buf, sizeof buf, "a.psu"), ".");
    struct {
        const char* line;
        const char* desc;
    } descs[] = {
        {";Banks of the south", "Banks of the south"}, {"500010;x;y", "x;y"}, {"500010", ""}, {"", ""}};
    // The description starts after the first semicolon and keeps later ones, so "500010;x;y" gives
    // "x;y". Without a semicolon it is empty.
    for (const auto& d : descs) EXPECT_STREQ(qsets::linedesc(buf, sizeof buf, d.line), d.desc) << d.line;
    // Five bytes hold four characters and the terminating zero, so "abcdefg" is cut to "abcd".
    char small[5];
    EXPECT_STREQ(qsets::linedesc(small, sizeof small, ";abcdefg"), "abcd");
}

TEST(SetFiles, OptionTextsAndPlainNames) {
    char buf[64];
    // Braces and line breaks are dropped, not replaced by blanks, so "set" and "UserSetsCmd" run
    // together.
    EXPECT_STREQ(qsets::cleanoption(buf, sizeof buf, "my {best} set\r\nUserSetsCmd"),
                 "my best setUserSetsCmd");
    EXPECT_EQ(qsets::optionsafe("usersets/f1/a.psu"), 1);
    for (const char* bad : {"usersets/a}.psu", "usersets/{a", "a\nb", "a\rb"})
        EXPECT_EQ(qsets::optionsafe(bad), 0);
    // A null text is answered with 0, like an unsafe one.
    EXPECT_EQ(qsets::optionsafe(nullptr), 0);
    struct {
        const char* path;
        int plain;
    } cases[] = {{"usersets/f1", 1},
                 {"usersets", 1},
                 {"usersets/../x", 0},
                 {"/abs", 0},
                 {"a//b", 0},
                 {"a\\b", 0},
                 {"", 0},
                 {"a/.", 0}};
    // A path fails for an empty part, as in "/abs" and "a//b", for a part that is "." or "..", and
    // for a backslash.
    for (const auto& c : cases) EXPECT_EQ(qsets::plainparts(c.path), c.plain) << c.path;
}

TEST(SetFiles, ReplaceFileIsWholeOrNothing) {
    mxtest::TempDir dir;
    const std::string to = dir.write("usersets.lst", "old\n");
    const std::string from = dir.write("ustreenodes", "new\n");
    EXPECT_EQ(qsets::replacefile(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(to), "new\n");
    // A missing source has to fail before the target is touched: "new" from the first replacement
    // must still be there.
    EXPECT_EQ(qsets::replacefile(dir.file("missing").c_str(), to.c_str()), -1);
    EXPECT_EQ(mxtest::TempDir::read(to), "new\n");
}

// The walk's records for an item A with children A1 and A2, as the tree
// walk calls record (children first, then the parent when it is checked).
TEST(SetWalk, RecordsOfASmallTree) {
    // The handles are plain numbers with no tree behind them, so they serve only to be stored and
    // compared.
    HTREEITEM a = reinterpret_cast<HTREEITEM>(1), a1 = reinterpret_cast<HTREEITEM>(2),
              a2 = reinterpret_cast<HTREEITEM>(3);
    struct {
        bool ca, ca1, ca2;
        std::vector<std::pair<HTREEITEM, int>> records;
    } cases[] = {
        {true, true, true, {{a, 1}}},
        {true, true, false, {{a1, 0}, {a, 0}}},
        {false, true, true, {{a1, 0}, {a2, 0}}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        tsetwalk<10> w;
        w.reset();
        int next = 0;
        // start keeps the position where A's subtree begins, because A's own record may have to
        // replace those of its children.
        const int start = next;
        int checked = 0;
        for (auto [item, on] : {std::pair{a1, c.ca1}, std::pair{a2, c.ca2}}) {
            // A leaf passes its one position as both start and next, with 1 of 1 items checked. It
            // is still recorded with whole 0, as the expected {a1, 0} shows.
            if (on) next += w.record(next, next, item, 1, 1, 1);
            checked += on ? 1 : 0;
        }
        // The count includes A itself. With both children checked it is 3 of 3, so A is written at
        // start over A1 and whole is 1. With only A1 it is 2 of 3, so A1 stays at 0 and A follows
        // at 1 with whole 0.
        if (c.ca) next = start + w.record(start, next, a, 1, 3, checked + 1);
        // last is an index, -1 when nothing was recorded. The check must stop the test on a
        // mismatch, since the loop below indexes the table by the expected count.
        ASSERT_EQ(w.last + 1, static_cast<int>(c.records.size()));
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(w.items[i], c.records[i].first);
            EXPECT_EQ(w.whole[i], c.records[i].second);
        }
        EXPECT_EQ(w.overflowed, 0);
    }
}

TEST(SetWalk, NothingPastTheTable) {
    tsetwalk<2> w;
    HTREEITEM x = reinterpret_cast<HTREEITEM>(9);
    int next = 0;
    // The first two records fill positions 0 and 1. The third finds no room, yet still returns 1,
    // so next reaches 3 while last stays 1.
    for (int i = 0; i < 3; ++i) next += w.record(next, next, x, 1, 1, 1);
    EXPECT_EQ(next, 3);  // the positions go on, so nothing written is overwritten
    EXPECT_EQ(w.last, 1);
    EXPECT_EQ(w.overflowed, 1);
    EXPECT_EQ(w.record(5, 5, x, 0, 1, 0), 0);  // unchecked: nothing
}

}  // namespace
