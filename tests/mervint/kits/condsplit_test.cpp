// The condition splitter: operands, clauses, enclosing parentheses and the
// operator test, with the limits of its tables and of the caller's buffer.
#include "kits/condsplit.h"

#include "textutil/strwarn.h"
#include "textutil/words.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using V = std::vector<std::string>;

V pieces(const char* out, int count) {
    V v;
    for (int i = 0; i < count; ++i, out += std::strlen(out) + 1) v.emplace_back(out);
    return v;
}

V cond(const char* text) {
    static char out[4096];
    int count = -1;
    EXPECT_EQ(mxkits::splitcond(&count, out, sizeof out, text), 0) << text;
    return pieces(out, count);
}

V clauses(const char* text) {
    static char out[4096];
    int count = -1;
    EXPECT_EQ(mxkits::splitclauses(&count, out, sizeof out, text), 0) << text;
    return pieces(out, count);
}

TEST(CondSplit, Operands) {
    const struct {
        const char* text;
        V want;
    } cases[] = {
        {"SALES > 100 && nul != PROFIT", {"SALES", "PROFIT"}},
        {"max(A, B) > C", {"max(A, B)", "C"}},
        {"(A, B)", {"(A", "B)"}},  // a group's parenthesis does not protect its commas
        {"A > B ? C : D", {"A > B ? C : D"}},
        {"not A", {"not A"}},
        {"X && not A", {"X", "not A"}},
        {"X and Y or NUL", {"X", "Y"}},
        {"A >= 1, B <= 2 || C == D", {"A", "B", "C", "D"}},
        {"f(a > b, c) and (d < e)", {"f(a > b, c)", "(d < e)"}},
        {"12 + 3", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cond(c.text), c.want) << c.text;
}

TEST(CondSplit, Clauses) {
    const struct {
        const char* text;
        V want;
    } cases[] = {
        {"a, b , c", {"a", "b", "c"}},
        {"sales / 2 , 12, nul", {"sales / 2", "12", "nul"}},
        {"max(a, b), c", {"max(a, b)", "c"}},
        {"a > b", {"a > b"}},
        {",a,,b,", {",a", ",b"}},        // a comma at a piece's start stays in it
        {"'x, y', z", {"'x, y'", "z"}},  // a comma inside a quoted literal is not a token
    };
    for (const auto& c : cases) EXPECT_EQ(clauses(c.text), c.want) << c.text;
}

TEST(CondSplit, StripParensAndHasCond) {
    const struct {
        const char* text;
        const char* stripped;
        int hascond;
    } cases[] = {
        {"(A > B)", "A > B", 1},
        {"A and B", "A and B", 1},
        {"A + B", "A + B", 0},
        {"max(A, B)", "max(A, B)", 0},
        {"(A) + (B)", "(A) + (B)", 0},
        {"((A + B))", "(A + B)", 0},
        {"( X <=> Y )", " X <=> Y ", 1},
        {"!A", "!A", 1},
        {"A AND B", "A AND B", 0},  // operators are matched as written
        {"", "", 0},
    };
    for (const auto& c : cases) {
        char out[64];
        EXPECT_EQ(mxkits::stripparens(out, sizeof out, c.text), 0);
        EXPECT_STREQ(out, c.stripped) << c.text;
        EXPECT_EQ(mxkits::hascond(c.text), c.hascond) << c.text;
    }
    char small[4];
    mxkits::stripparens(small, sizeof small, "(abcdef)");
    EXPECT_STREQ(small, "abc");
}

// A full buffer stops the copying: the pieces that fitted stay and are
// counted; a piece needs its length, its NUL and one byte to spare.
TEST(CondSplit, FullBufferKeepsWhatFitted) {
    char out[9];
    int count = -1;
    EXPECT_EQ(mxkits::splitcond(&count, out, sizeof out, "AAAA > BBBB"), -1);
    EXPECT_EQ(pieces(out, count), V{"AAAA"});
    char exact[11];
    EXPECT_EQ(mxkits::splitcond(&count, exact, sizeof exact, "AAAA > BBBB"), 0);
    EXPECT_EQ(pieces(exact, count), (V{"AAAA", "BBBB"}));
    EXPECT_EQ(mxkits::splitcond(&count, nullptr, 0, "A"), -1);
    EXPECT_EQ(count, 0);
}

// Beyond the tokenizer's tables the answer is -1 with no pieces; hascond
// refuses a text longer than its copy.
TEST(CondSplit, TextBeyondTheTables) {
    std::string many;
    for (int i = 0; i < 10001; ++i) many += "a,";  // 20002 tokens
    std::vector<char> out(1 << 20);
    int count = -1;
    EXPECT_EQ(mxkits::splitclauses(&count, out.data(), static_cast<int>(out.size()), many.c_str()), -1);
    EXPECT_EQ(count, 0);
    std::string longnames;  // over 200000 bytes of token text
    for (int i = 0; i < 12; ++i) longnames.append(18000, 'x').append(1, ',');
    EXPECT_EQ(mxkits::splitcond(&count, out.data(), static_cast<int>(out.size()), longnames.c_str()), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mxkits::hascond((std::string(20000, ' ') + "a>b").c_str()), 0);
    EXPECT_EQ(mxkits::hascond((std::string(19990, ' ') + "a>b").c_str()), 1);
    std::string fits;
    for (int i = 0; i < 9999; ++i) fits += "a,";
    EXPECT_EQ(mxkits::splitclauses(&count, out.data(), static_cast<int>(out.size()), fits.c_str()), 0);
    EXPECT_EQ(count, 9999);
}

// One pass leaves the segments before the first one it splits alone and
// keeps the order of the source.
TEST(CondSplit, PassReplacesFromTheFirstSplitSegment) {
    auto w =
        std::make_unique<tcwords>("mode ex langev word 20000 bare 20000 from 20000 upto 20000 wosp 200000");
    ASSERT_EQ(w->split("a b && c d || e"), 7);
    std::vector<mxkits::condseg> segs{{0, 2}, {2, 7}};
    ASSERT_EQ(mxkits::condpass(segs, *w, ":~||~&&:", false, false), 0);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].start, 0);
    EXPECT_EQ(segs[0].end, 2);
    // "&&" at the start of the second segment stays with its piece.
    EXPECT_EQ(segs[1].start, 2);
    EXPECT_EQ(segs[1].end, 5);
    EXPECT_EQ(segs[2].start, 6);
    EXPECT_EQ(segs[2].end, 7);
    // Nothing to split: the list stays as it was.
    ASSERT_EQ(mxkits::condpass(segs, *w, ":~and:", false, false), 0);
    EXPECT_EQ(segs.size(), 3u);
}

}  // namespace

namespace {

// Every split as the first one a thread makes, and after any other: the
// splitter a thread keeps between calls leaves no trace in the answers.
TEST(CondSplit, AnswersDoNotDependOnEarlierCalls) {
    struct answer {
        int rc = 0, count = 0;
        V pieces;
        int has = 0;
        std::string stripped;
        bool operator==(const answer&) const = default;
    };
    static char out[4096];
    const auto ask = [](const std::string& text, bool clauses) {
        answer a;
        a.rc = clauses ? mxkits::splitclauses(&a.count, out, sizeof out, text.c_str())
                       : mxkits::splitcond(&a.count, out, sizeof out, text.c_str());
        a.pieces = pieces(out, a.count);
        a.has = mxkits::hascond(text.c_str());
        char stripped[256];
        mxkits::stripparens(stripped, sizeof stripped, text.c_str());
        a.stripped = stripped;
        return a;
    };
    std::string many;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int k = 0; k < 3000; ++k) many += "a" + std::to_string(k) + " and ";
    MX_STRING_WARNINGS_ON
    many += "z";
    const std::string texts[] = {"a > 1 and b < 2",
                                 "(x, y) or f(p, q)",
                                 "",
                                 "nul == nul",
                                 "c ? d : e and f",
                                 many,
                                 "'text, with' and g",
                                 "(a or b)",
                                 "h(1,2),k,(m,n)",
                                 "x",
                                 "1 + 2 == three",
                                 many.substr(0, 50000),
                                 std::string(25000, ',') + "q"};
    std::vector<answer> first;
    for (const std::string& t : texts)
        for (const bool clauses : {false, true}) {
            answer a;
            std::thread([&] { a = ask(t, clauses); }).join();
            first.push_back(a);
        }
    // Forward, then backward: each split follows a different one.
    const int total = static_cast<int>(first.size());
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < total; ++i) {
            const int at = round == 0 ? i : total - 1 - i;
            const std::string& u = texts[at / 2];
            EXPECT_TRUE(ask(u, at % 2 == 1) == first[at]) << u.substr(0, 40) << ' ' << round;
        }
}

}  // namespace
