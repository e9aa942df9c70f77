/*
 * Checks ASCII case changes, counting of characters from a set, and listing the characters of an
 * alphabet that a text does not use. Bytes of 128 and above keep their value throughout. A
 * destination passed as an array limits the result, terminator included.
 */
#include "textutil/strcase.h"

#include <gtest/gtest.h>

namespace {

// Mode 5 keeps "_" inside a word, so "big_world" gets one capital; mode 4 lets "_" end a word, so
// it gets two.
TEST(Strproper, ClassesAndModes) {
    struct Case {
        const char* src;
        int mode;
        const char* expect;
    } cases[] = {
        {"hello big_world", 5, "Hello Big_world"},
        {"hello big_world", 4, "Hello Big_World"},
        {"a1b 2c", 2, "a1b 2c"},            // digits have no case
        {"hELLO wORLD", 4, "HELLO WORLD"},  // nothing is lower-cased
        {"abc def", 0, "abc def"},          // every character: nothing changes
        {"abc def", 128 | 4, "abc def"},    // bit 128: copied unchanged
        {"_x y", 1, "_x y"},
        {"\xE9t\xE9", 4, "\xE9T\xE9"},  // a high byte is outside every class
        {"", 4, ""},
    };
    for (const auto& c : cases) {
        char buf[32];
        EXPECT_STREQ(strproper(buf, c.src, c.mode), c.expect) << c.src << ' ' << c.mode;
    }
    char text[] = "one two";
    EXPECT_STREQ(strproper(text, 4), "One Two");
}

TEST(Strlower, AsciiOnly) {
    char buf[16];
    EXPECT_STREQ(strlower(buf, "AbC\xC9Z"), "abc\xC9z");
    char small[3];
    EXPECT_STREQ(strlower(small, "ABCD"), "ab");
}

TEST(Strcountin, ExactAndIgnoringCase) {
    // Counts characters, not occurrences of the text "an": three a's and two n's make 5.
    EXPECT_EQ(strcountin("Banana", "an"), 5);
    EXPECT_EQ(strcountin("Banana", "B"), 1);
    EXPECT_EQ(stricountin("Banana", "b"), 1);
    EXPECT_EQ(stricountin("BaNana", "n"), 2);
    EXPECT_EQ(strcountin(nullptr, "a"), 0);
    EXPECT_EQ(strcountin("abc", nullptr), 0);
}

TEST(Strunused, AlphabetOrderOnceAndLimit) {
    char buf[128];
    EXPECT_STREQ(strunused(buf, "a|b", "ab|c|d"), "cd");
    EXPECT_STREQ(strunused(buf, nullptr, "aabba"), "ab");
    EXPECT_STREQ(strunusedn(buf, "|.", 3), "~!@");
    EXPECT_STREQ(strunusedn(buf, "", "xyz", 2), "xy");
    EXPECT_STREQ(strunusedn(buf, nullptr), tu::kUnusedAlphabet);
    char alpha[] = "a,b,c";
    EXPECT_STREQ(strunused(alpha, "b", alpha), "a,c");  // shrinks in place
    char small[3];
    // Three bytes hold the first two characters of the default alphabet.
    EXPECT_STREQ(strunused(small, ""), "|.");
}

}  // namespace
