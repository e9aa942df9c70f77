/*
 * Checks the ini line functions on single lines, from splitting to positions in a file.
 * iniparseline and iniparsehead turn a line into a list of offsets, inianchors turns a short text
 * into two letters, and iniseeks combines letters, offsets and the line's position into seek
 * positions. inivisible makes blanks and line ends readable.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "streams/ini/iniline.h"

namespace {

// Collects offsets up to the closing -1. That end mark is why the arrays need 6 places for 5
// offsets and 12 for 11.
std::vector<int> bounds(const int* b) {
    std::vector<int> v;
    for (int i = 0; b[i] != -1; ++i) v.push_back(b[i]);
    return v;
}

// In "  a b \t\r\n" the text runs from 2 to 5, the line end starts at 7 and the line stops at 9.
TEST(Iniline, PlainLines) {
    struct Case {
        const char* line;
        std::vector<int> want;
    } cases[] = {
        {"", {0, 0, 0, 0, 0}},         {"  a b \t\r\n", {0, 2, 5, 7, 9}}, {"abc", {0, 0, 3, 3, 3}},
        {" \t \r\n", {0, 3, 3, 3, 5}}, {"x\r\n", {0, 0, 1, 1, 3}},
    };
    for (const auto& c : cases) {
        int b[6], n = 0;
        EXPECT_EQ(iniparseline(b, &n, c.line, -1), 1);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(bounds(b), c.want) << c.line;
    }
}

// The first closing bracket ends the name, so "[a b]x]" has the name "a b" and the tail "x]".
// Blank names are no head.
TEST(Iniline, Heads) {
    struct Case {
        const char* line;
        int head;
        std::vector<int> want;
    } cases[] = {
        {"[a]", 1, {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3}},
        {" [ x ] tail ", 1, {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 12}},
        {"\t[name]\r\n", 1, {0, 1, 2, 2, 6, 6, 7, 7, 7, 7, 9}},
        {"[a b]x]  \r", 1, {0, 0, 1, 1, 4, 4, 5, 5, 7, 9, 10}},
        {"[]", 0, {}},
        {"[  ]", 0, {}},
        {"[abc", 0, {}},
        {"x[a]", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        int b[12] = {}, n = 0;
        EXPECT_EQ(iniparsehead(b, &n, c.line, -1), c.head) << c.line;
        if (c.head) {
            EXPECT_EQ(n, 11);
            EXPECT_EQ(bounds(b), c.want) << c.line;
        }
    }
}

// Letters match in either case. An unusable first letter gives D and an unusable second one B, so
// "ED" becomes D and B.
TEST(Iniline, AnchorsAndSeeks) {
    struct Anchors {
        const char* text;
        int s, d;
    } anchors[] = {{nullptr, 'D', 'B'}, {"", 'D', 'B'},   {"a", 'A', 'B'},
                   {"cc", 'C', 'C'},    {"ED", 'D', 'B'}, {"bA", 'B', 'A'}};
    for (const auto& c : anchors) {
        int s = 0, d = 0;
        EXPECT_EQ(inianchors(&s, &d, c.text), 0);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(d, c.d);
    }
    // " [ x ] tail " at position 100.
    int b[12];
    ASSERT_EQ(iniparsehead(b, nullptr, " [ x ] tail ", -1), 1);
    struct Case {
        int s, d, hs, he, ds;
    } cases[] = {
        {'A', 'A', 100, 106, 106}, {'B', 'B', 101, 106, 107}, {'C', 'B', 102, 105, 107},
        {'D', 'B', 103, 104, 107}, {'D', 'C', 103, 104, 112}, {'A', 'C', 100, 112, 112},
        {'X', 'X', 103, 104, 112},
    };
    // Each result is the line position plus one of the offsets: C and B give 100 + 2, 100 + 5 and
    // 100 + 7.
    for (const auto& c : cases) {
        int hs, he, ds, le;
        EXPECT_EQ(iniseeks(&hs, &he, &ds, &le, 100, c.s, c.d, b), 0);
        EXPECT_EQ(hs, c.hs) << char(c.s) << char(c.d);
        EXPECT_EQ(he, c.he) << char(c.s) << char(c.d);
        EXPECT_EQ(ds, c.ds) << char(c.s) << char(c.d);
        EXPECT_EQ(le, 112);
    }
    char v[16];
    EXPECT_STREQ(inivisible(v, "a b\r\n"), "a_b<=");
    // Four bytes hold three characters and the closing zero.
    char small[4];
    EXPECT_STREQ(inivisible(small, "abcdef"), "abc");
}

}  // namespace
