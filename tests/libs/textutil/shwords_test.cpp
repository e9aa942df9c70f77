/*
 * Checks how cwords splits a text into words, driven by an option text that picks the mode, the
 * language tables and the array sizes, all laid out in a buffer the caller supplies. The first
 * tests read the language tables back. The next split in "mode sh", where words are plain text,
 * and the last in "mode ex", where a word starts with a class character. A split leaves its result
 * in the object, so word, bare, from and upto answer for the latest split.
 */
#include "textutil/shwords.h"
#include "textutil/words.h"

#include "win32/clock.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "envvar.h"
#include "wallclock.h"

namespace {

using V = std::vector<std::string>;

// Must run before the next split, which replaces the words. A null word becomes the text "<null>",
// because building a std::string from a null pointer is undefined; the comparison then fails
// readably.
V wordsof(const cwords& w) {
    V out;
    for (int i = 0; i < w.count(); ++i) out.push_back(w.word(i) ? w.word(i) : "<null>");
    return out;
}

// Builds each string from pointer and length, so it does not depend on a terminator behind an
// item.
V items(const cwords& w, const cwords::List& l) {
    V out;
    for (int k = 0; k < l.count; ++k) {
        int len = 0;
        const char* it = w.item(l, k, &len);
        out.emplace_back(it, static_cast<size_t>(len));
    }
    return out;
}

TEST(LangTables, LangcTablesAsLaidOut) {
    static char buf[40000];
    cwords w(buf, sizeof buf, "word 2000 wosp 20000 mode sh langc");
    EXPECT_LE(w.used(), 31000);  // the caller's 40000-byte buffer holds it
    EXPECT_EQ(w.dimword(), 2000);
    const auto& l = w.lang();
    EXPECT_EQ(items(w, l.com), (V{"/*", "*/", "//", "\n"}));
    const V del = items(w, l.del);
    const V key = items(w, l.key);
    EXPECT_EQ(del.size(), 48u);
    EXPECT_EQ(key.size(), 82u);
    // Longest first, then ascending.
    for (size_t i = 1; i < del.size(); ++i)
        EXPECT_TRUE(del[i - 1].size() > del[i].size() ||
                    (del[i - 1].size() == del[i].size() && del[i - 1] < del[i]))
            << del[i - 1] << " " << del[i];
    // The leading class letter counts towards the length, so this item has 7 characters. It is
    // spelt like a name but sits in the operator table, which is why splitting "sizeof" gives an O
    // word.
    EXPECT_EQ(del.front(), "Osizeof");
    // Every C punctuator of one to three characters that the list names.
    const std::set<std::string> ops(del.begin(), del.end());
    for (const char* p :
         {"[", "]", "(",  ")",  "{",  "}",  ".",  "->",  "++",  "--", "&",  "*",  "+",  "-",  "~", "!",
          "/", "%", "<<", ">>", "<",  ">",  "<=", ">=",  "==",  "!=", "^",  "|",  "&&", "||", "?", ":",
          ";", "=", "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", "&=", "^=", "|=", ",",  "#",  "##"})
        EXPECT_TRUE(ops.count(std::string("O") + p)) << p;
    EXPECT_STREQ(l.white, " \t\r\n\f");
    EXPECT_STREQ(l.qopcl, "Q''e__C%Q\"\"e__C$");
    EXPECT_STREQ(l.escls, "\\*\\abfnrtvyodxYODX0'\"");

    static char buf2[8000];
    cwords ev(buf2, sizeof buf2, "langev word 10 wosp 100");
    EXPECT_EQ(ev.lang().del.count, 64);
    EXPECT_EQ(ev.lang().key.count, 16);
}

TEST(LangTables, OptionWordsObeyTheLimits) {
    char buf[8000];
    // The character after a table name bounds its value. For key, the next character, here a
    // comma, separates the items.
    const std::string longtext =
        "white /" + std::string(300, ' ') + "/ key |," + std::string(50, 'k') + ",b,a,cc|";
    cwords w(buf, sizeof buf, longtext.c_str());
    // The 300 blanks are cut to 199 characters.
    EXPECT_EQ(std::strlen(w.lang().white), 199u);
    // The item of 50 k's is cut to 38. The rest shows the sorting: "cc" is longer and comes first,
    // and "a" moves ahead of "b" although the option text has them the other way round.
    EXPECT_EQ(items(w, w.lang().key), (V{std::string(38, 'k'), "cc", "a", "b"}));
    EXPECT_LE(w.used(), static_cast<int>(sizeof buf));
}

TEST(ShellWords, Splitting) {
    struct Case {
        const char* text;
        int n;
        V want;
    };
    // In this mode the last word under a limit takes the rest of the text: with n = 2, "'b c' d e"
    // becomes the single word "b c d e", quotes removed. An n of -1 sets no limit. Numbers by
    // example: "\\0101" reads octal 010, which is 8 or "\b", and leaves "1"; "\\d999" stops at 99,
    // the letter c, since 999 exceeds 255.
    const Case cases[] = {
        {"", -1, {}},
        {"   ", -1, {}},
        {"a bc  d", -1, {"a", "bc", "d"}},
        {"a 'b c' d", -1, {"a", "b c", "d"}},
        {"x\"y z\"w", -1, {"xy zw"}},
        {"a\\ b c", -1, {"a b", "c"}},
        {"a\\ ", -1, {"a "}},
        {"a\\\\ ", -1, {"a\\"}},
        {"a /* c */ b // rest", -1, {"a", "b"}},
        // Only '0' starts an octal number, and the '0' counts as one of its
        // three digits.
        {"\\101 \\0101 \\d65 \\x41 \\y1000001 \\o101", -1, {"101", "\b1", "A", "A", "A", "A"}},
        // A number stops before it would exceed 255.
        {"\\x \\d999 \\q \\n \\xfff",
         -1,
         {"x", "c9", "q", "\n",
          "\xff"
          "f"}},
        {"'a\\'b'", -1, {"a\\'b"}},
        {"a 'b c' d e", 2, {"a", "b c d e"}},
        {"a  b\\x41  ", 2, {"a", "bA"}},
    };
    char buf[8000];
    cwords w(buf, sizeof buf, "word 200 wosp 2000 bare 200 from 200 upto 200 mode sh langc");
    // One object serves all cases, so words left over from a longer earlier split must not show up
    // in a later one.
    for (const Case& c : cases) {
        EXPECT_EQ(w.split(c.text, c.n), static_cast<int>(c.want.size())) << c.text;
        EXPECT_EQ(wordsof(w), c.want) << c.text;
    }
    w.split("ab 'c d'");
    EXPECT_EQ(w.bare(0), 1);
    EXPECT_EQ(w.bare(1), 0);
    // The offsets point into the source text and include the quotes: 'c d' opens at 3 and closes
    // at 7, and upto is one past that, 8.
    EXPECT_EQ(w.from(1), 3);
    EXPECT_EQ(w.upto(1), 8);
}

// A word longer than the 20000-character work area is cut there (not bare)
// and reading goes on behind its real end.
TEST(ShellWords, LongWordsAreCutNotOverflowed) {
    auto buf = std::make_unique<char[]>(100000);
    // The wosp value of 60000 lies well above the 25000-character word, so that the cut at 20000
    // is the work area's limit.
    cwords w(buf.get(), 100000, "word 10 wosp 60000 bare 10 mode sh langc");
    const std::string text = std::string(25000, 'a') + " b";
    EXPECT_EQ(w.split(text.c_str()), 2);
    EXPECT_EQ(std::strlen(w.word(0)), 20000u);
    EXPECT_EQ(w.bare(0), 0);
    EXPECT_STREQ(w.word(1), "b");
    // From here on e occupies the buffer that w was laid out in, so w must not be used again.
    cwords e(buf.get(), 100000, "word 10 wosp 60000 bare 10 mode ex langc");
    const std::string q = "'" + std::string(25000, 'A') + "' x";
    EXPECT_EQ(e.split(q.c_str()), 2);
    EXPECT_STREQ(e.word(1), "Ix");
    const std::string dq = "\"" + std::string(25000, 'A') + "\" x";
    EXPECT_EQ(e.split(dq.c_str()), 2);
    // The 20000 characters include the leading class character of the string token.
    EXPECT_EQ(std::strlen(e.word(0)), 20000u);
    EXPECT_STREQ(e.word(1), "Ix");
}

// Holds time zone and clock still, so that date words cannot depend on the day or place of the
// run. Read as seconds since 1970, 1339755630 is 15 June 2012, 10:20:30 UTC. GoogleTest builds a
// new fixture for each test.
class ExprTokens : public ::testing::Test {
protected:
    mxtest::TimeZone tz_{"UTC"};
    mxtest::WallClock clock_{[]() -> std::int64_t { return 1339755630LL * 1000000; }};
};

TEST_F(ExprTokens, TokenClasses) {
    struct Case {
        const char* lang;
        const char* text;
        V want;
    };
    const Case cases[] = {
        {"langc", ">>=", {"O>>="}},
        {"langc", "a>>b", {"Ia", "O>>", "Ib"}},
        {"langc", "a_1", {"Ia_1"}},
        {"langc", "sizeof x sizeofx", {"Osizeof", "Ix", "Isizeofx"}},
        {"langc", "while(i)", {"Kwhile", "O(", "Ii", "O)"}},
        {"langc", "#define", {"O#", "Kdefine"}},  // operators are tried first
        {"langc", "2024.01.31 31.01.2024", {"Y20240131", "Y20240131"}},
        {"langc", "31/01/2024 2024/01/31", {"Y20240131", "Y20240131"}},
        {"langc", "5Jan2024 05jan24", {"Y20240105", "Y20240105"}},
        {"langc", "12.1.5", {"Y20120105"}},
        {"langc", "5-Jan-2024", {"%5", "O-", "IJan", "O-", "%2024"}},
        {"langc", "05-Jan-2024 31-Dec-99", {"Y20240105", "Y19991231"}},
        {"langc", "12:30:05 24:00:00 25:00:00", {"H123005", "H240000", "%25", "O:", "%00", "O:", "%00"}},
        {"langc", "12.5e3 1.5E+-7 3.", {"#12.5e3", "#1.5E+-7", "%3", "O."}},
        {"langc",
         "0x1FUL 0x1f 42 42u 42UL 42l 7Lu",
         {"%0x1FUL", "%0x1f", "%42", "%42u", "%42UL", "%42l", "%7L", "Iu"}},
        {"langc", "@ $", {"Z@", "Z$"}},
        {"langc",
         "'A' 'AB' '\\n' '\\xff' '\\xff\\xff\\xff\\xff\\xff'",
         {"%65", "%16706", "%10", "%-1", "%-16843009"}},  // 32-bit wrap,
        {"langc", "\"a b\" \"x\\ty\" \"open", {"$a b", "$x\ty", "$open"}},
        {"langc", "a /* c */ b // d\n c", {"Ia", "Ib", "Ic"}},
        {"langev", "a and b andy iand %%%= **", {"Ia", "Oand", "Ib", "Iandy", "Oiand", "O%%%=", "O**"}},
        {"langev", "elseif x", {"Kelseif", "Ix"}},
        {"langc", "", {}},
    };
    for (const Case& c : cases) {
        static char buf[60000];
        const std::string opt = std::string("mode ex ") + c.lang + " word 200 wosp 4000 bare 200";
        cwords w(buf, sizeof buf, opt.c_str());
        EXPECT_EQ(w.split(c.text), static_cast<int>(c.want.size())) << c.text;
        EXPECT_EQ(wordsof(w), c.want) << c.text;
    }
}

// The token reader looks operators and keywords up by their first
// character. Against a plain walk of both lists in order (operators, then
// keywords; an item ending in a name character must not run on into a
// name): every item of both languages, alone, must give the walk's token.
std::string walk(const V& del, const V& key, const std::string& text) {
    // The cast matters: isalnum is undefined for negative values other than EOF, which a high byte
    // gives where char is signed.
    auto namechar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const V* l : {&del, &key})
        for (const std::string& it : *l) {
            // Drops the class letter, which is not part of the text to match.
            const std::string t = it.substr(1);
            if (t.empty() || text.compare(0, t.size(), t) != 0) continue;
            // Keeps "sizeof" from matching the start of "sizeofx": its last character and the one
            // behind it are both name characters.
            if (namechar(t.back()) && t.size() < text.size() && namechar(text[t.size()])) continue;
            return it;
        }
    // No token equals an empty string, so a miss here makes the caller's comparison fail.
    return "";
}

TEST_F(ExprTokens, EveryOperatorAndKeywordIsFound) {
    for (const char* lang : {"langc", "langev"}) {
        static char buf[60000];
        const std::string opt = std::string("mode ex ") + lang + " word 200 wosp 4000";
        cwords w(buf, sizeof buf, opt.c_str());
        const V del = items(w, w.lang().del), key = items(w, w.lang().key);
        for (const V* l : {&del, &key})
            for (const std::string& it : *l) {
                const std::string text = it.substr(1);
                // Only the first token is predicted by walk, so more than one is accepted. The
                // assertion stops the test before word(0) is read from an empty result.
                ASSERT_GE(w.split(text.c_str()), 1) << lang << " " << it;
                EXPECT_EQ(w.word(0), walk(del, key, text)) << lang << " " << it;
            }
        // Needs the longest operator at each place: "<<=" must win over "<<" and "<", and "<="
        // over "<".
        EXPECT_EQ(w.split("a<<=b<=c<<d"), 7) << lang;
        EXPECT_EQ(wordsof(w), (V{"Ia", "O<<=", "Ib", "O<=", "Ic", "O<<", "Id"})) << lang;
    }
}

// The index follows the tables when an option text replaces them.
TEST_F(ExprTokens, ReplacedTablesAreLookedUpAfresh) {
    static char buf[60000];
    cwords w(buf, sizeof buf, "mode ex langev word 200 wosp 4000");
    EXPECT_EQ(w.split("a<>b"), 4);
    EXPECT_EQ(wordsof(w), (V{"Ia", "O<", "O>", "Ib"}));
    // Makes "a" an operator and "<>" a single one, and leaves "be" as the sole keyword. "bee"
    // stays a name because a keyword must not run on into one.
    w.setopt("word 200 wosp 4000 del @;O<>;Oa@ key |;Kbe|");
    EXPECT_EQ(w.split("a<>b be bee"), 5);
    EXPECT_EQ(wordsof(w), (V{"Oa", "O<>", "Ib", "Kbe", "Ibee"}));

    cwords s(buf, sizeof buf, "mode sh langc word 200 wosp 4000");
    EXPECT_EQ(s.split("a;b 'c d'"), 2);
    // With ";" as the only white character, blanks and single quotes become ordinary text. The bar
    // now quotes, so the ";" inside |e;f| does not split.
    s.setopt("word 200 wosp 4000 white /;/ qopcl /Q||e__C$/");
    EXPECT_EQ(s.split("a;b 'c d' |e;f|"), 2);
    EXPECT_EQ(wordsof(s), (V{"a", "b 'c d' e;f"}));
}

TEST_F(ExprTokens, BareFlagsAndLimit) {
    static char buf[60000];
    cwords w(buf, sizeof buf, "mode ex langc word 200 wosp 4000 bare 200 from 200 upto 200");
    EXPECT_EQ(w.split("x 'A' \"s\" 2024.01.31 7"), 5);
    EXPECT_EQ(w.bare(0), 1);
    EXPECT_EQ(w.bare(1), 0);
    EXPECT_EQ(w.bare(2), 0);
    EXPECT_EQ(w.bare(3), 0);
    EXPECT_EQ(w.bare(4), 1);
    EXPECT_EQ(w.from(3), 10);
    EXPECT_EQ(w.upto(3), 20);
    // Here the limit drops "c d", unlike "mode sh", where the last word takes the rest.
    EXPECT_EQ(w.split("a b c d", 2), 2);  // no rest-of-text token
    EXPECT_EQ(wordsof(w), (V{"Ia", "Ib"}));
}

}  // namespace
