#include "textutil/wildcard.h"

#include <fnmatch.h>

#include <chrono>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* pattern;
    int icase;
    int expect;  // wildmatch result: 0 or -1
};

// Behaviour that POSIX fnmatch does not share (or leaves open): trailing
// backslash, unclosed '[', '-' at the edges of a set, escapes inside a set,
// case folding of sets.
const Case kCases[] = {
    {"", "*", 0, 0},
    {"", "", 0, 0},
    {"", "?", 0, -1},
    {"a", "", 0, -1},
    {"bx", "[a-c]x", 0, 0},
    {"dx", "[a-c]x", 0, -1},
    {"[abc", "[abc", 0, 0},
    {"a", "[abc", 0, -1},
    {"a\\", "a\\", 0, 0},
    {"ab", "a\\", 0, -1},
    {"*", "\\*", 0, 0},
    {"x", "\\*", 0, -1},
    {"-", "[a-]", 0, 0},
    {"-", "[-a]", 0, 0},
    {"b", "[-a]", 0, -1},
    {"]", "[\\]]", 0, 0},
    {"-", "[a\\-c]", 0, 0},
    {"b", "[a\\-c]", 0, -1},
    {"!", "[!a]", 0, 0},  // no negation: '!' is a member
    {"b", "[!a]", 0, -1},
    {"B", "[a-c]", 1, 0},
    {"b", "[A-C]", 1, 0},
    {"B", "[a-c]", 0, -1},
    {"ABC", "a*C", 1, 0},
    {"ABC", "a*C", 0, -1},
    {"\xE9", "\xC9", 1, -1},        // bytes above 127 are never folded
    {"\xE9", "[\xE0-\xEF]", 0, 0},  // ranges compare unsigned bytes
    {"abc", "a***c", 0, 0},
    {"abcbd", "*b?", 0, 0},
    {"ab", "*b*b", 0, -1},
    {"A", "\\a", 1, 0},
};

TEST(Wildmatch, CasesOutsideTheCommonSubset) {
    for (const Case& c : kCases) {
        EXPECT_EQ(wildmatch(c.text, c.pattern, c.icase), c.expect)
            << '"' << c.text << "\" vs \"" << c.pattern << "\" icase " << c.icase;
        EXPECT_EQ(wildeq(c.text, c.pattern, c.icase), c.expect == 0 ? 1 : 0);
    }
    EXPECT_EQ(wildmatch(nullptr, "", 0), 0);
    EXPECT_EQ(wildmatch("a", nullptr, 0), -1);
}

// Random patterns over the subset both define the same way: '*', '?',
// literals, "\c" not at the end, and sets of members and ranges without a
// leading '!' or '^'.
std::string random_pattern(std::mt19937& rng) {
    static const char* const kAtoms[] = {"a",     "b",     "c",   "A",   "*",   "**",    "?", "[ab]",
                                         "[a-c]", "[A-B]", "\\a", "\\*", "\\?", "[b-b]", "x"};
    std::string p;
    int n = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < n; ++i) p += kAtoms[rng() % (sizeof kAtoms / sizeof kAtoms[0])];
    return p;
}

std::string random_text(std::mt19937& rng) {
    static const char kChars[] = "abcABx*?";
    std::string t;
    int n = std::uniform_int_distribution<int>(0, 7)(rng);
    for (int i = 0; i < n; ++i) t += kChars[rng() % (sizeof kChars - 1)];
    return t;
}

TEST(Wildmatch, AgreesWithFnmatchOnTheCommonSubset) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        std::string p = random_pattern(rng), t = random_text(rng);
        for (int icase : {0, 1}) {
            int ref = fnmatch(p.c_str(), t.c_str(), icase ? FNM_CASEFOLD : 0) == 0 ? 0 : -1;
            ASSERT_EQ(wildmatch(t.c_str(), p.c_str(), icase), ref)
                << '"' << t << "\" vs \"" << p << "\" icase " << icase;
        }
    }
}

TEST(Wildmatch, ManyStarsStayFast) {
    std::string text(40, 'a');
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(wildmatch(text.c_str(), "*a*a*a*a*a*a*a*b", 0), -1);
    EXPECT_EQ(wildmatch((text + "b").c_str(), "*a*a*a*a*a*a*a*b", 0), 0);
    auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(us, 20000);  // a naive recursion takes seconds here
}

struct FilterCase {
    const char* text;
    const char* filter;
    int icase;
    int minlen;
    int expect;
};

const FilterCase kFilters[] = {
    {"Hello World", "lo w", 1, -1, 1},  // substring ignoring case
    {"Hello World", "lo w", 0, -1, 0},
    {"ab", "B", 1, 3, 0},  // shorter than the minimum: no substring test
    {"ab", "B", 1, 2, 1},
    {"a", "A", 1, -1, 1},  // ... but the pattern test still folds case
    {"ab", "", 1, -1, 1},  // an empty filter is a substring of any text
    {"x", "", 1, -1, 0},
    {"abc", "a*c", 1, -1, 1},  // wildcard in the filter: plain pattern test
    {"abc", "a?", 1, -1, 0},
    {"a*b(c)", "b(c", 1, -1, 1},  // substring
    {"a*b[c]", "b(c", 1, -1, 1},  // text holds wildcards: '(' becomes '?'
    {"a*b", "b(c", 1, -1, 0},
    {"x?y", "x.y", 1, -1, 1},
    {"xay", "x.y", 1, -1, 0},  // no wildcard in the text: '.' is literal
};

TEST(Strmatch, FilterSteps) {
    for (const FilterCase& c : kFilters)
        EXPECT_EQ(strmatch(c.text, c.filter, c.icase, c.minlen), c.expect)
            << '"' << c.text << "\" filter \"" << c.filter << '"';
    EXPECT_EQ(strmatch(nullptr, "a"), 0);
    EXPECT_EQ(strmatch("a", nullptr), 0);
}

TEST(Strmatch, LongFilterIsSafe) {
    std::string filter(3000, 'q');  // far beyond any fixed work area
    std::string text = "[" + filter + "]";
    EXPECT_EQ(strmatch(text.c_str(), filter.c_str()), 1);
    filter[100] = '.';  // masked to '?'
    EXPECT_EQ(strmatch(text.c_str(), filter.c_str()), 1);
    filter += 'q';  // now longer than the run of q's
    EXPECT_EQ(strmatch(text.c_str(), filter.c_str()), 0);
}

}  // namespace
