// The delete-rows command: the info value, its ranges and the command built.
#include "planner/io/pldelrows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The value is what stands between the braces, its blanks included, and a blank may separate the
// word from the opening brace.
TEST(PlDelRows, FindInfo) {
    struct Case {
        const char* cmd;
        int found;
        const char* value;
    } cases[] = {
        {"DeleteRows -info{TOP|1|10@BOTTOM||5}", 1, "TOP|1|10@BOTTOM||5"},
        {"DeleteRows  -x{1} -info { TOP|1|2 }", 1, " TOP|1|2 "},
        {"DeleteRows -Info{TOP|1|2}", 0, ""},  // the word's case counts
        {"DeleteRows", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that a miss empties the buffer and does not leave the old text
        // there.
        char v[64] = "junk";
        EXPECT_EQ(plio::findinfo(c.cmd, v, sizeof v), c.found) << c.cmd;
        EXPECT_STREQ(v, c.value) << c.cmd;
    }
}

// "@" separates ranges and "|" their fields. An empty value has no range, while a lone "@" has two
// empty ones.
TEST(PlDelRows, ParseRanges) {
    struct Want {
        // 0 is the top and 1 the bottom; a range with the wrong number of fields also reads as 0.
        int side;
        const char* start;
        const char* count;
    };
    // Start and count are kept as text and not checked for digits, so "x" passes as a count. A
    // start of 23 digits is cut to its first 19.
    struct Case {
        const char* value;
        int count;
        Want first, second;
    } cases[] = {
        {"TOP|1|10@BOTTOM||5", 2, {0, "1", "10"}, {1, "", "5"}},
        {"top|3|4@middle|1|2", 2, {0, "3", "4"}, {1, "1", "2"}},  // any other word is the bottom
        {"TOP|1@TOP|1|2|3", 2, {0, "", ""}, {0, "", ""}},         // two or four fields: empty TOP
        {"@", 2, {0, "", ""}, {0, "", ""}},
        {"BOTTOM|12345678901234567890123|x", 1, {1, "1234567890123456789", "x"}, {0, "", ""}},
        {"", 0, {0, "", ""}, {0, "", ""}},
    };
    // parseranges is given no table size, so the table passed to it holds kMaxRanges entries.
    static plio::delrange tab[plio::kMaxRanges];
    for (const auto& c : cases) {
        // Leftovers are planted in both entries before each call. A value with fewer than two
        // ranges still expects empty TOP entries, so those beyond the count must be reset too.
        tab[0].side = 1;
        std::strcpy(tab[1].start, "old");
        int n = -1;
        ASSERT_EQ(plio::parseranges(c.value, tab, &n), 0) << c.value;
        EXPECT_EQ(n, c.count) << c.value;
        const Want* w[2] = {&c.first, &c.second};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(tab[i].side, w[i]->side) << c.value << " range " << i + 1;
            EXPECT_STREQ(tab[i].start, w[i]->start) << c.value << " range " << i + 1;
            EXPECT_STREQ(tab[i].count, w[i]->count) << c.value << " range " << i + 1;
        }
    }
}

TEST(PlDelRows, FourHundredRangesAtMost) {
    std::string v = "TOP|1|1";
    // One range is there already, so 399 more make 400.
    for (int i = 1; i < 400; ++i) v += "@TOP|1|1";
    static plio::delrange tab[plio::kMaxRanges];
    int n = 0;
    EXPECT_EQ(plio::parseranges(v.c_str(), tab, &n), 0);
    EXPECT_EQ(n, 400);
    // The text holds nothing but TOP ranges, which would store 0. Finding 1 afterwards shows that
    // the 401st range is noticed before the table is written.
    tab[0].side = 1;
    EXPECT_EQ(plio::parseranges((v + "@TOP|2|2").c_str(), tab, &n), -1);
    EXPECT_EQ(n, 400);
    EXPECT_EQ(tab[0].side, 1);  // untouched
    // The largest table still builds into one command buffer.
    for (auto& e : tab)
        e.side = 1, std::strcpy(e.start, "1234567890123456789"), std::strcpy(e.count, "1234567890123456789");
    // The worst case is 400 ranges of "BOTTOM", two bars and twice 19 digits, 46 characters each,
    // with 399 "@" between them: 18799. "DeleteRows -info{" and "}" add 18, giving 18817, which
    // fits with its terminator.
    static char cmd[20000];
    EXPECT_GT(plio::buildcmd(tab, 400, false, cmd, sizeof cmd), 0);
}

TEST(PlDelRows, BuildAndUnassigned) {
    plio::delrange tab[3];
    tab[0] = {0, "1", "10"};
    tab[1] = {1, "", ""};
    tab[2] = {1, "", "5"};
    char cmd[256];
    // The flag concerns ranges with both start and count empty: false writes the second as
    // "BOTTOM||", true leaves it out. The third has a count alone and is kept either way.
    EXPECT_GT(plio::buildcmd(tab, 3, false, cmd, sizeof cmd), 0);
    EXPECT_STREQ(cmd, "DeleteRows -info{TOP|1|10@BOTTOM||@BOTTOM||5}");
    EXPECT_GT(plio::buildcmd(tab, 3, true, cmd, sizeof cmd), 0);
    EXPECT_STREQ(cmd, "DeleteRows -info{TOP|1|10@BOTTOM||5}");
    char list[32];
    // Returns how many ranges are unassigned; the list names them by position counted from 1,
    // joined by commas.
    EXPECT_EQ(plio::unassigned(tab, 3, list, sizeof list), 1);
    EXPECT_STREQ(list, "2");
    plio::delrange none[2];
    // When each range is skipped no command remains, so the answer is 0 with an empty text, not a
    // command with empty braces.
    EXPECT_EQ(plio::buildcmd(none, 2, true, cmd, sizeof cmd), 0);
    EXPECT_STREQ(cmd, "");
    EXPECT_EQ(plio::unassigned(none, 2, list, sizeof list), 2);
    EXPECT_STREQ(list, "1,2");
    char tiny[20];
    // -1 means the buffer is too small, which callers can tell from 0 for nothing to build.
    EXPECT_EQ(plio::buildcmd(tab, 3, false, tiny, sizeof tiny), -1);
    EXPECT_STREQ(tiny, "");
    // What is built reads back to the same ranges.
    plio::buildcmd(tab, 3, false, cmd, sizeof cmd);
    char value[128];
    ASSERT_EQ(plio::findinfo(cmd, value, sizeof value), 1);
    static plio::delrange back[plio::kMaxRanges];
    int n = 0;
    ASSERT_EQ(plio::parseranges(value, back, &n), 0);
    // The command was built with the unassigned range kept, so all three come back and their
    // positions still agree.
    ASSERT_EQ(n, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].side, tab[i].side);
        EXPECT_STREQ(back[i].start, tab[i].start);
        EXPECT_STREQ(back[i].count, tab[i].count);
    }
}

}  // namespace
