/*
 * Runs the text helpers over tables of literal cases: grouping the digits of an integer, finding a
 * key in a text table, and replacing identifiers from such a table. The key and substitution tests
 * first pass their null-ended table through sorttexts, which reorders it in place, and hand the
 * returned count on to the lookup. Results are read back from the caller's buffer and from
 * counters, so truncation and failure are checked along with normal output.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "textutil/texthelp.h"

namespace {

struct FigCase {
    std::int32_t value;
    const char* spec;
    const char* want;
};

TEST(TexthelpFigcomma, Grouping) {
    // The expected texts fit a size list read from its right end: in "/32/ ." the 2 splits off 67,
    // the 3 then repeats and splits off 345, and 12 remains. A null or empty spec gives two
    // decimals and groups of three.
    const FigCase cases[] = {
        {1234567, nullptr, "12,345.67"},
        {5, nullptr, "0.05"},
        {0, "", "0.00"},
        {99, nullptr, "0.99"},
        {100, nullptr, "1.00"},
        {100000, nullptr, "1,000.00"},
        {-1234567, nullptr, "-12,345.67"},
        {1234567, "|30|,", "1,234,567"},
        {0, "|30|,", "0"},
        {999, "|30|,", "999"},
        {1000, "|30|,", "1,000"},
        {1234567, "/32/ .", "12 345.67"},
        {1234567, "|3|'", "1'234'567"},
        // The most negative value works through a 64-bit magnitude.
        {INT_MIN, "|30|,", "-2,147,483,648"},
        // Top zero group over more than two groups, size differs: dropped.
        {5, "|2332|,.", "0,000.05"},
        {5, "|3332|,.", "0,000,000.05"},
        // Sizes above 3, or no size above 0, write the plain number.
        {1234567, "|42|,.", "1234567"},
        {-1234567, "|0|,", "-1234567"},
        {1234567, "|3x|,", "1234567"},
        // A repeating size 0 never consumes the rest: the rest is the top group.
        {1234567, "|03|,", "1234,567"},
    };
    for (const auto& c : cases) {
        char b[64];  // the array form takes the size from the array
        EXPECT_STREQ(figcomma(b, c.value, c.spec), c.want) << c.value << " " << (c.spec ? c.spec : "null");
        char s[64];
        EXPECT_STREQ(figcomma(s, static_cast<int>(sizeof s), c.value, c.spec), c.want);
    }
    char small[5];
    // Five bytes hold four characters and the terminator, so "12,345.67" is cut after "12,3".
    EXPECT_STREQ(figcomma(small, 1234567, nullptr), "12,3");
}

TEST(TexthelpKeys, PtrcountAndSort) {
    const char* t[] = {"b", "a", "ab", "B", "_", nullptr};
    EXPECT_EQ(ptrcount(t), 5);
    EXPECT_EQ(sorttexts(t, -1), 5);
    // The order is by character code: 'B' (0x42), '_' (0x5F), then 'a' (0x61), with a shorter text
    // before its extension.
    const char* want[] = {"B", "_", "a", "ab", "b"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(t[i], want[i]);
}

TEST(TexthelpKeys, Keyfind) {
    // A key ends at the first character that cannot belong to an identifier, and blanks before the
    // value are dropped. "zz+ 7" therefore has key "zz" and value "+ 7".
    const char* table[] = {"ab 1", "ab_c  2", "abc\t3", "abcd", "x  spaced value", "zz+ 7", nullptr};
    int n = sorttexts(table, -1);
    struct Case {
        const char* name;
        int len;
        const char* value;  // null: not found
    } cases[] = {
        {"ab", -1, "1"},        {"ab_c", -1, "2"},    {"abc", -1, "3"},
        {"abcd", -1, ""},       {"a", -1, nullptr},  // a prefix of an identifier does not match
        {"abcde", -1, nullptr}, {"abc+rest", 3, "3"}, {"x", -1, "spaced value"},
        {"zz", -1, "+ 7"},      {"", -1, nullptr},
    };
    for (const auto& c : cases) {
        const char* v = "junk";
        int k = keyfind(&v, table, n, c.name, c.len);
        if (!c.value) {
            EXPECT_EQ(k, -1) << c.name;
            EXPECT_EQ(v, nullptr);
        } else {
            // Only the sign of the index is checked, because the position depends on the sorted
            // order.
            ASSERT_GE(k, 0) << c.name;
            EXPECT_STREQ(v, c.value) << c.name;
        }
    }
}

struct SubstCase {
    const char* src;
    int size;
    // For "TWO", 0 does one pass and leaves ONE+ONE, while 5 allows a second pass: one replacement
    // plus two makes 3. The pass that finds nothing is not counted.
    int maxrounds;
    const char* prefix;
    const char* suffix;
    const char* want;
    int rounds, repl, over;
};

TEST(TexthelpSubst, Substitution) {
    const char* table[] = {"ONE 1", "TWO ONE+ONE", "SELF SELF+x", "LONG 0123456789", nullptr};
    int n = sorttexts(table, -1);
    const SubstCase cases[] = {
        {"ONE + x", 64, 0, nullptr, nullptr, "1 + x", 1, 1, 0},
        {"TWO", 64, 0, nullptr, nullptr, "ONE+ONE", 1, 1, 0},
        {"TWO", 64, 5, nullptr, nullptr, "1+1", 2, 3, 0},
        {"TWO", 64, -1, nullptr, nullptr, "1+1", 1, 3, 0},  // rescans the insert
        {"ONE /* ONE */ // ONE\nONE", 64, 0, nullptr, nullptr, "1 /* ONE */ // ONE\n1", 1, 2, 0},
        {"ONEX _ONE ONE_", 64, 0, nullptr, nullptr, "ONEX _ONE ONE_", 0, 0, 0},
        {"ONE", 64, 0, "(", ")", "(1)", 1, 1, 0},
        {"LONG ONE", 12, 0, nullptr, nullptr, "LONG 1", 1, 1, 1},  // no room: stays
        {"ONE ONE ONE", 6, 0, nullptr, nullptr, "1 O", 1, 1, 1},   // source cut
        {"SELF", 64, 3, nullptr, nullptr, "SELF+x+x+x", 3, 3, 0},
    };
    for (const auto& c : cases) {
        char d[64];
        int r = -1, p = -1, o = -1;
        int len = strsubstident(d, c.size, &r, &p, &o, c.src, table, n, c.maxrounds, c.prefix, c.suffix);
        EXPECT_STREQ(d, c.want) << c.src;
        EXPECT_EQ(len, static_cast<int>(std::strlen(c.want)));
        EXPECT_EQ(r, c.rounds) << c.src;
        EXPECT_EQ(p, c.repl) << c.src;
        EXPECT_EQ(o, c.over) << c.src;
    }
}

// A value holding its own identifier in the rescanning mode stops at the
// buffer's size, and at the nesting cap.
TEST(TexthelpSubst, SelfReferenceEnds) {
    const char* table[] = {"A A", "B (B)", nullptr};
    int n = sorttexts(table, -1);
    char d[4096];
    int r = 0, p = 0, o = 0;
    int len = strsubstident(d, sizeof d, &r, &p, &o, "A", table, n, -1, nullptr, nullptr);
    EXPECT_STREQ(d, "A");
    EXPECT_EQ(len, 1);
    // Replacing A by A never lengthens the text, so the buffer cannot end this loop; the cap of
    // 100 does.
    EXPECT_EQ(p, 100);
    EXPECT_EQ(o, 1);
    len = strsubstident(d, 32, &r, &p, &o, "B", table, n, -1, nullptr, nullptr);
    // Each insert adds two characters, so 15 of them give 1 + 30 = 31, which with the terminator
    // fills the 32 bytes.
    EXPECT_EQ(len, 31);
    EXPECT_STREQ(d, "(((((((((((((((B)))))))))))))))");
    EXPECT_GE(o, 1);
    // A size below 1 writes nothing.
    std::strcpy(d, "keep");
    EXPECT_EQ(strsubstident(d, 0, &r, &p, &o, "A", table, n, -1, nullptr, nullptr), 0);
    EXPECT_STREQ(d, "keep");
    EXPECT_EQ(wordsubst(d, 8, nullptr, nullptr, nullptr, "B", table, n, 0, nullptr, nullptr), 3);
    // This form returns the buffer instead of the length, and the prefix and suffix enclose the
    // inserted value.
    EXPECT_STREQ(strsubstidentr(d, 8, nullptr, nullptr, nullptr, "B", table, n, 1, "<", ">"), "<(B)>");
}

}  // namespace
