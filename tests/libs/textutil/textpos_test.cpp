/*
 * Checks the helpers that compare, copy and skip within C strings, and the one that packs words
 * into a fixed table. Positions are compared as offsets or pointers into the source text, so both
 * the returned value and the one stored through an out parameter are pinned. The word table test
 * is one sequence: its count and used values carry over from call to call.
 */
#include "textutil/textpos.h"

#include <gtest/gtest.h>

namespace {

TEST(Strprefix, SkipsCompareAndStoreTheStop) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* before;
        const char* after;
        int mode;
        int expect;
        // In the first case two blanks are skipped, "-opt" ends at 6, and the trailing set takes
        // '=' and ' ' to reach 8. With mode 'c' the '-' matches and 'o' against 'O' stops at 3.
        int stop;  // offset stored through end
    } cases[] = {
        {"  -opt= x", "-OPT", " ", "= ", 'i', 1, 8},
        {"  -opt= x", "-OPT", " ", "= ", 'c', 0, 3},  // stops at the first difference
        {"abc", "abcd", nullptr, nullptr, 'c', 0, 3},
        {"abc", "", nullptr, nullptr, 'c', 1, 0},
        {"ab  c", "ab", nullptr, " ", 'c', 1, 4},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(strprefix(c.text, c.prefix, &end, c.before, c.after, c.mode), c.expect) << c.text;
        EXPECT_EQ(end - c.text, c.stop) << c.text << ' ' << c.prefix;
    }
    EXPECT_EQ(strprefixi("Select x", "SELECT"), 1);
    EXPECT_EQ(strprefixc("Select x", "SELECT"), 0);
}

TEST(Substrings, ClippedToTheText) {
    struct Case {
        int start, n;
        // A negative start yields an empty text instead of being moved to 0, while a negative
        // count means up to the end.
        const char* mid;
    } mids[] = {{1, 2, "bc"}, {1, -1, "bcdef"}, {4, 10, "ef"}, {6, 1, ""}, {-1, 2, ""}, {0, 0, ""}};
    char buf[16];
    for (const auto& c : mids) EXPECT_STREQ(strmid(buf, "abcdef", c.start, c.n), c.mid) << c.start;
    EXPECT_STREQ(strleft(buf, "abcdef", 2), "ab");
    EXPECT_STREQ(strleft(buf, "abcdef", -1), "abcdef");
    EXPECT_STREQ(strleft(buf, "abcdef", 99), "abcdef");
    EXPECT_STREQ(strright(buf, "abcdef", 2), "ef");
    EXPECT_STREQ(strright(buf, "abcdef", -1), "abcdef");
    char small[3];
    // The last four characters "cdef" are chosen first and then cut to the two that fit, so the
    // result is not "ef".
    EXPECT_STREQ(strright(small, "abcdef", 4), "cd");
    char same[] = "abcdef";
    EXPECT_STREQ(strmid(same, same, 2, 3), "cde");  // dst may be src
}

TEST(Spans, SkipAndCursor) {
    const char* t = " \t x y";
    const char* out = nullptr;
    EXPECT_EQ(skipblanks(&out, t), t + 3);
    EXPECT_EQ(out, t + 3);
    const char* dashes = "--x";
    EXPECT_EQ(skipset(nullptr, dashes, "-"), dashes + 2);
    EXPECT_EQ(strspnd("  \tab"), 3);
    EXPECT_EQ(strcspnd("ab cd"), 2);
    EXPECT_EQ(strspnd("aab", "a"), 2);
    EXPECT_EQ(strcspnd("aab", "b"), 2);
    const char* s = "ab;cd";
    EXPECT_EQ(skipnotspan(s, &out, ";"), s + 2);
    EXPECT_EQ(skipspan(out, &out, ";"), s + 3);
    const char* cur = "  x";
    cursorskipn(&cur);
    EXPECT_STREQ(cur, "x");
    cursorskipnot(&cur);
    EXPECT_STREQ(cur, "");
    int v = 0;
    EXPECT_EQ(putptr(&v, 5), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(putptr<int>(nullptr, 5), 0);
}

TEST(Wordadd, FullTableOrSpaceChangesNothing) {
    char* table[2];
    char space[8];
    int count = 0, used = 0;
    EXPECT_EQ(wordadd(table, &count, 2, space, &used, sizeof space, "abc"), 0);
    EXPECT_EQ(wordadd(table, &count, 2, space, &used, sizeof space, "defg"), -1);  // needs 5 of 4
    EXPECT_EQ(count, 1);
    EXPECT_EQ(used, 4);
    EXPECT_EQ(wordadd(table, &count, 2, space, &used, sizeof space, "de"), 0);
    // One byte of space is left, enough for the terminator of an empty word, so it is the limit of
    // two entries that rejects this call.
    EXPECT_EQ(wordadd(table, &count, 2, space, &used, sizeof space, ""), -1);  // table full
    EXPECT_EQ(count, 2);
    EXPECT_EQ(used, 7);
    EXPECT_STREQ(table[0], "abc");
    EXPECT_STREQ(table[1], "de");
}

}  // namespace
