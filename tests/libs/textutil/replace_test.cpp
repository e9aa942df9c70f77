/*
 * Exercises text replacement by string pairs (strreplace, strreplacev, tu::replace) and by single
 * characters (strtr). Fixed tables pin the matching rules, and random inputs are then compared
 * with tail_moving, a simple model that edits a string in place. The replacement list comes before
 * the searched one in these calls, and static assertions check that the wrapper types reject the
 * opposite order. Results are also checked when cut to a small buffer and when written over their
 * own source.
 */
#include "textutil/replace.h"
#include "textutil/strwarn.h"

#include <random>
#include <string>
#include <vector>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

// Entries of repl and find pair up by position. The initializer_list members do not own their
// elements, which live as long as the table initialised with them, so a copy of a case must not
// outlive that table.
struct ReplaceCase {
    const char* src;
    std::initializer_list<const char*> repl;
    std::initializer_list<const char*> find;
    const char* expect;
};

TEST(Strreplace, LeftToRightFirstPairWinsNeverRescanned) {
    const ReplaceCase cases[] = {
        {"a\\nb\\n", {"\n"}, {"\\n"}, "a\nb\n"},
        {"aaa", {"aa"}, {"a"}, "aaaaaa"},               // the replacement holds its own searched text
        {"abcabc", {"1", "2"}, {"ab", "abc"}, "1c1c"},  // list order decides at a position
        {"abcabc", {"2", "1"}, {"abc", "ab"}, "22"},
        {"xy", {"y", "z"}, {"x", "y"}, "yz"},     // an inserted "y" is not replaced again
        {"abab", {"X", "Y"}, {"", "b"}, "aYaY"},  // an empty searched text is skipped
        {"", {"X"}, {"a"}, ""},
        {"none", {}, {}, "none"},
    };
    for (const ReplaceCase& c : cases) {
        char buf[64];
        strreplace(buf, c.src, tu::replace_with(c.repl), tu::search_for(c.find));
        EXPECT_STREQ(buf, c.expect) << c.src;
    }
}

TEST(Strreplace, NullEndedListsSizesAndInPlace) {
    const char* repl[] = {"<", ">", nullptr};
    const char* find[] = {"(", ")", nullptr};
    char buf[64];
    EXPECT_STREQ(strreplace(buf, "f(x)", repl, find), "f<x>");
    char small[5];
    EXPECT_STREQ(strreplace(small, "(x)(y)", repl, find), "<x><");  // cut to size-1
    char same[32] = "a(b)c";
    // Source and destination are the same buffer and the text grows from 5 to 7 characters, so
    // unread input must survive the longer writes. The array needs room for the grown text.
    EXPECT_STREQ(strreplace(same, same, tu::replace_with{"[[", "]]"}, tu::search_for{"(", ")"}), "a[[b]]c");
    // With a null buffer of size 0 nothing is stored; the call still returns the length of the
    // full result.
    EXPECT_EQ(tu::replace(nullptr, 0, "(a)", tu::textlist{repl}, tu::textlist{find}), 3);
    // Here the pairs are loose arguments, replacement first, and the closing nullptr ends them.
    EXPECT_STREQ(strreplacev(buf, "a-b+c", "minus", "-", "plus", "+", nullptr), "aminusbplusc");
}

TEST(Strreplace, OnlyTheFirst200PairsCount) {
    // Static storage keeps the strings alive, and each c_str pointer is taken after its string has
    // been set for the last time.
    static std::string names[201];
    const char* repl[202];
    const char* find[202];
    for (int i = 0; i < 201; ++i) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        names[i] = "k" + std::to_string(i) + ";";
        MX_STRING_WARNINGS_ON
        repl[i] = "#";
        find[i] = names[i].c_str();
    }
    repl[201] = find[201] = nullptr;
    char buf[64];
    EXPECT_STREQ(strreplace(buf, "k0;k199;k200;", repl, find), "##k200;");
}

// The walk as it is defined: in place, the tail moving at each replacement.
std::string tail_moving(std::string r, const std::vector<std::string>& repl,
                        const std::vector<std::string>& find) {
    std::size_t pos = 0;
    while (pos < r.size()) {
        bool hit = false;
        // The first matching pair wins, and pos then jumps past the inserted text so that it is
        // not searched again. Searched texts must not be empty: an empty one matches at any
        // position, and with a non-empty replacement the loop would never end.
        for (std::size_t i = 0; i < find.size(); ++i) {
            if (r.compare(pos, find[i].size(), find[i]) == 0) {
                r.replace(pos, find[i].size(), repl[i]);
                pos += repl[i].size();
                hit = true;
                break;
            }
        }
        if (!hit) ++pos;
    }
    return r;
}

TEST(Strreplace, OnePassBuildEqualsTheTailMovingWalk) {
    std::mt19937 rng(99);
    auto word = [&](int lo, int hi) {
        std::string w;
        int n = lo + static_cast<int>(rng() % (hi - lo + 1));
        // Three letters only, so that matches and overlapping searched texts turn up often.
        for (int i = 0; i < n; ++i) w += "abc"[rng() % 3];
        return w;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> repl, find;
        int pairs = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < pairs; ++i) {
            // At least one letter, as tail_moving requires; the replacement may be empty, which
            // tests deletion.
            find.push_back(word(1, 3));
            repl.push_back(word(0, 4));
        }
        std::string src = word(0, 20);
        std::string expect = tail_moving(src, repl, find);
        // Pointers are collected only once both vectors are complete, because a growing vector can
        // move its strings and leave earlier pointers dangling.
        std::vector<const char*> r, f;
        for (int i = 0; i < pairs; ++i) r.push_back(repl[i].c_str()), f.push_back(find[i].c_str());
        r.push_back(nullptr);
        f.push_back(nullptr);
        // Sizes run from 1 to 40 while results can reach 80 characters, so many rounds are cut.
        // Size 1 leaves room for the terminator alone.
        int size = 1 + static_cast<int>(rng() % 40);
        std::vector<char> buf(size);
        int full = tu::replace(buf.data(), size, src.c_str(), tu::textlist{r.data()}, tu::textlist{f.data()});
        // The return value is the uncut length, whatever the buffer size; only the stored text is
        // limited to size - 1.
        ASSERT_EQ(full, static_cast<int>(expect.size())) << src;
        ASSERT_EQ(std::string(buf.data()), expect.substr(0, size - 1)) << src;
    }
}

// Swapped lists must not compile.
template <class A, class B>
concept Replaceable = requires(char* d, A a, B b) {
    // Never run: the concept only asks whether the call would compile with these argument types.
    strreplace(d, 1, "", a, b);
};
static_assert(Replaceable<tu::replace_with, tu::search_for>);
static_assert(!Replaceable<tu::search_for, tu::replace_with>);
template <class A, class B>
concept Translatable = requires(char* d, A a, B b) {
    strtr(d, 1, "", a, b);
};
static_assert(Translatable<tu::map_to, tu::map_from>);
static_assert(!Translatable<tu::map_from, tu::map_to>);

TEST(Strtr, PairsUpToTheShorterSetLaterRepeatWins) {
    // Characters pair by position, so " \r\n" with "_<=" maps the space to "_", "\r" to "<" and
    // "\n" to "=". An empty target set makes no pairs and leaves the text unchanged.
    struct TrCase {
        const char* src;
        const char* to;
        const char* from;
        const char* expect;
    } cases[] = {
        {"a b\r\n", "_<=", " \r\n", "a_b<="},
        {"a\\b\\c", "/", "\\", "a/b/c"},
        {"abc", "xyz", "ab", "xyc"},  // pairing stops at the shorter set
        {"aa", "xy", "aa", "yy"},     // a later repeat wins
        {"abc", "", "abc", "abc"},
    };
    for (const TrCase& c : cases) {
        char buf[32];
        EXPECT_STREQ(strtr(buf, c.src, tu::map_to{c.to}, tu::map_from{c.from}), c.expect) << c.src;
    }
    char text[] = "x.y.z";
    // Without a separate source the array is translated in place.
    EXPECT_STREQ(strtr(text, tu::map_to{"/"}, tu::map_from{"."}), "x/y/z");
    char small[3];
    EXPECT_STREQ(strtr(small, "abcd", "B", "b"), "aB");
}

}  // namespace
