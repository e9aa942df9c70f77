/*
 * Checks trimming, packing, character class tests and the clipping of spans to a text. Most tests
 * run a table of cases through several forms of one operation, so a new row is checked against
 * each form. Trims and packs are also tried with the source as destination.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "textutil/strings.h"

namespace {

// A null set stands for blank and tab. The last three texts are the expected results of trimming
// left, right and on both sides.
struct TrimCase {
    const char* src;
    const char* set;
    const char* l;
    const char* r;
    const char* lr;
};

// strspn / strcspn are the reference for the leading run.
TEST(StringsTrim, AllForms) {
    const TrimCase cases[] = {
        {"  ab  ", nullptr, "ab  ", "  ab", "ab"},
        {"\t a b \t", nullptr, "a b \t", "\t a b", "a b"},
        {"    ", nullptr, "", "", ""},
        {"", nullptr, "", "", ""},
        {"xxabxx", "x", "abxx", "xxab", "ab"},
        {"-+a+-", "+-", "a+-", "-+a", "a"},
    };
    for (const auto& c : cases) {
        // strspn needs a real set, so the default is spelt out for it. The functions under test
        // still receive the null.
        const char* set = c.set ? c.set : " \t";
        // Checks the table itself before it is used to judge the functions.
        ASSERT_STREQ(c.l, c.src + std::strspn(c.src, set));
        char d[32];
        EXPECT_STREQ(strtriml(d, c.src, c.set), c.l) << c.src;
        EXPECT_STREQ(strtrimr(d, c.src, c.set), c.r) << c.src;
        EXPECT_STREQ(strtrimlr(d, c.src, c.set), c.lr) << c.src;
        EXPECT_EQ(strtrimrlen(d, c.src, c.set), static_cast<int>(std::strlen(c.r)));
        EXPECT_EQ(strtrimlrlen(d, c.src, c.set), static_cast<int>(std::strlen(c.lr)));
        // Copies the left-trimmed text, returns the fully trimmed length.
        EXPECT_EQ(strtrimllen(d, c.src, c.set), static_cast<int>(std::strlen(c.lr)));
        EXPECT_STREQ(d, c.l);
        // Destination may be the source.
        char t[32];
        std::strcpy(t, c.src);
        EXPECT_STREQ(strtrimlr(t, t, c.set), c.lr);
    }
}

TEST(StringsTrim, Packs) {
    char d[32];
    EXPECT_STREQ(strpackkeep(d, "a1b2c3", "0123456789"), "123");
    EXPECT_STREQ(strpackdrop(d, "a1b2c3", "0123456789"), "abc");
    EXPECT_EQ(strpackkeepn(d, "a b c", "abc"), 3);
    EXPECT_EQ(strpackdropn(d, "a b c", " "), 3);
    // The three kept characters plus the terminator make 4, while strpackdropn reports 3 for the
    // same text.
    EXPECT_EQ(tu::strpackw(d, "a b c", " ", false), 4);  // the worker returns length+1
    char t[] = "1 2 3 4";
    EXPECT_STREQ(strpackkeep(t, "0123456789"), "1234");
    char u[] = "1 2 3 4";
    EXPECT_STREQ(strpackdrop(u, " "), "1234");
}

TEST(StringsTrim, CharacterTests) {
    EXPECT_EQ(chinset('b', "abc"), 1);
    EXPECT_EQ(chinset('x', "abc"), 0);
    EXPECT_EQ(chinset(0, "abc"), 0);  // the terminator is never a member
    EXPECT_EQ(chinset('a', nullptr), 0);
    EXPECT_EQ(chnotinset('x', "abc"), 1);
    EXPECT_EQ(chnotinset('a', "abc"), 0);
    // The terminator is in neither answer, so chnotinset is not simply the opposite of chinset.
    EXPECT_EQ(chnotinset(0, "abc"), 0);
    EXPECT_EQ(chinset('\xE9', "a\xE9"), 1);
    EXPECT_EQ(chisblank(' '), 1);
    EXPECT_EQ(chisblank('\t'), 1);
    EXPECT_EQ(chisblank('\n'), 0);
}

// Holds the six test functions of one class. The "ne" fields are the forms that answer 0 for an
// empty text, where the other four answer 1.
struct ClassCase {
    int (*every)(const char*);
    int (*every2)(const char*);
    int (*everyne)(const char*);
    int (*none)(const char*);
    int (*none2)(const char*);
    int (*nonene)(const char*);
    const char* inside;   // characters all in the class
    const char* outside;  // characters none in the class
};

// Builds the function names by pasting: digit gives strisdigit, stralldigit, strisdigitne,
// strnodigit, strnonedigit and strnodigitne. The order must follow the fields of ClassCase; all
// six pointers have one type, so a swap would still compile.
#define CLS(k, in, out) \
    { stris##k, strall##k, stris##k##ne, strno##k, strnone##k, strno##k##ne, in, out }

TEST(StringsClasses, SixFormsPerClass) {
    const ClassCase cases[] = {
        CLS(alnum, "aZ09", "_ -\xE9"),
        CLS(alpha, "azAZ", "09_ \xE9"),
        CLS(ascii, "\x01 a~\x7F", "\x80\xE9\xFF"),
        CLS(blank, " \t", "\n\r\va"),
        CLS(cntrl, "\x01\n\x7F", " a~\x80"),
        CLS(digit, "0123456789", "aA/:\xB2"),
        CLS(graph, "!a~", " \t\x7F\xE9"),
        CLS(lower, "az", "AZ0_\xE9"),
        CLS(print, " a~", "\t\x7F\x80"),
        CLS(punct, "!/:@[`{~_", "a0 \x80"),
        CLS(space, " \t\n\v\f\r", "a_\x85\xA0"),
        CLS(upper, "AZ", "az0_"),
        CLS(bin, "0110", "2a"),
        CLS(oct, "01234567", "89a"),
        CLS(dec, "0123456789", "a/:"),
        CLS(hex, "09afAF", "gG_"),
        CLS(upperu, "A_Z", "a0"),
        CLS(loweru, "a_z", "A0"),
        CLS(alphau, "a_Z", "0 "),
        CLS(alnumu, "a_Z0", " -"),
    };
    for (const auto& c : cases) {
        // Breaks both kinds of test at once. The characters inside the class come first, as in
        // "01102a" for bin, so the "every" forms must look past a good start to find the failure.
        std::string mixed = std::string(c.inside) + c.outside;
        for (auto f : {c.every, c.every2}) {
            EXPECT_EQ(f(""), 1);
            EXPECT_EQ(f(nullptr), 1);
            EXPECT_EQ(f(c.inside), 1) << c.inside;
            EXPECT_EQ(f(mixed.c_str()), 0) << mixed;
        }
        EXPECT_EQ(c.everyne(""), 0);
        EXPECT_EQ(c.everyne(c.inside), 1) << c.inside;
        EXPECT_EQ(c.everyne(mixed.c_str()), 0);
        for (auto f : {c.none, c.none2}) {
            EXPECT_EQ(f(""), 1);
            EXPECT_EQ(f(c.outside), 1) << c.outside;
            EXPECT_EQ(f(mixed.c_str()), 0);
        }
        EXPECT_EQ(c.nonene(""), 0);
        EXPECT_EQ(c.nonene(c.outside), 1) << c.outside;
        EXPECT_EQ(c.nonene(mixed.c_str()), 0);
    }
}

#undef CLS

TEST(StringsClasses, SetClass) {
    EXPECT_EQ(strinset("abba", "ab"), 1);
    EXPECT_EQ(strallinset("", "ab"), 1);
    EXPECT_EQ(strinset("abc", "ab"), 0);
    EXPECT_EQ(strinsetne("", "ab"), 0);
    EXPECT_EQ(strinsetne("a", "ab"), 1);
    EXPECT_EQ(strnoinset("xyz", "ab"), 1);
    EXPECT_EQ(strnoneinset("xaz", "ab"), 0);
    EXPECT_EQ(strnoinsetne("", "ab"), 0);
    EXPECT_EQ(strnoinsetne("xyz", "ab"), 1);
}

// arg is a length in the first table of the test below and an end position in the second; s and e
// are the expected bounds, with e exclusive.
struct ClipCase {
    int len, start, arg;
    int s, e;
};

TEST(StringsSpan, Clipping) {
    // A negative start moves to 0 without shortening the length: -4 with 3 gives 0 to 3. A length
    // of -1 means up to the end. With INT32_MAX, start + length would overflow an int, so the
    // limit has to be applied without forming that sum.
    const ClipCase by_len[] = {
        {10, 2, 3, 2, 5},   {10, -4, 3, 0, 3},   {10, 8, 5, 8, 10},
        {10, 3, -1, 3, 10}, {10, 12, 2, 10, 10}, {10, 5, INT32_MAX, 5, 10},
    };
    for (const auto& c : by_len) {
        // No case expects -9, so an output that was never written is noticed.
        int s = -9, e = -9;
        EXPECT_EQ(spanclip(c.len, c.start, c.arg, &s, &e), c.e - c.s);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(e, c.e);
    }
    // An end before the start gives an empty span at the start, 6 to 6, and -1 again means the end
    // of the text.
    const ClipCase by_end[] = {{10, 2, 5, 2, 5}, {10, 6, 3, 6, 6}, {10, 2, 20, 2, 10}, {10, 2, -1, 2, 10}};
    for (const auto& c : by_end) {
        int s = -9, e = -9;
        EXPECT_EQ(spanclipe(c.len, c.start, c.arg, &s, &e), c.e - c.s);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(e, c.e);
    }
    const char* t = "abcdef";
    const char *ps = nullptr, *pe = nullptr;
    // The length comes from the terminator: 6 - 4 leaves 2 of the 9 asked for. Null outputs are
    // accepted.
    EXPECT_EQ(spanclipt(t, 4, 9, nullptr, nullptr), 2);
    EXPECT_EQ(spanclipp(t, t + 6, t + 1, 2, &ps, &pe), 2);
    EXPECT_EQ(ps, t + 1);
    EXPECT_EQ(pe, t + 3);
    const char* wide = "xxxabcdefyyy";
    // The wanted range sticks out on both sides and is pulled in to the text's own bounds, 3 to 9.
    EXPECT_EQ(spanclippe(wide + 3, wide + 9, wide, wide + 12, &ps, &pe), 6);
    EXPECT_EQ(ps, wide + 3);
    EXPECT_EQ(pe, wide + 9);
}

}  // namespace
