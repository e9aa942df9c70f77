#include "textutil/words.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> words(const cwords& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.count(); ++i) {
        const char* p = w.word(i);
        out.push_back(p ? p : "<null>");
    }
    return out;
}
using V = std::vector<std::string>;

TEST(Words, DelimiterModeKeepsEmptyWords) {
    struct Case {
        const char* options;
        const char* text;
        int n;
        V want;
    };
    const Case cases[] = {
        {"pd , word 200 wosp 2000", "a,,,b", -1, {"a", "", "", "b"}},
        {"pd , word 200 wosp 2000", ",a,,b", -1, {"", "a", "", "b"}},
        {"pd , word 200 wosp 2000", "a,", -1, {"a", ""}},
        {"pd , word 200 wosp 2000", "", -1, {""}},
        {"pd , word 200 wosp 2000", nullptr, -1, {""}},
        {"pd , word 200 wosp 2000", "a,b,c", 2, {"a", "b,c"}},
        {"pd , word 200 wosp 2000", "a,b,c", 0, {"a", "b", "c"}},
        {"pd \\/ word 20 wosp 2000", "a/b\\c", -1, {"a", "b", "c"}},
        {"word 20 wosp 200 pd ~", "a~b|c", -1, {"a~b", "c"}},
        {"ld 1 word 20 wosp 2000", ";a;b", -1, {"a", "b"}},
        {"2 word 20 wosp 2000", ";,a;b,c", -1, {"a", "b", "c"}},
        {"ld 1 word 20 wosp 2000", "", -1, {}},
        {"ld 3 word 20 wosp 2000", "ab", -1, {}},
        {"ld 0 word 20 wosp 2000", ";", -1, {""}},
        {"ld 1 word 20 wosp 2000", ";a;b;c", 2, {"a", "b;c"}},
    };
    for (const Case& c : cases) {
        alignas(4) char buf[4000];
        cwords w(buf, sizeof buf, c.options);
        const int n = w.split(c.text, c.n);
        EXPECT_EQ(words(w), c.want) << c.options << " / " << (c.text ? c.text : "null");
        EXPECT_EQ(n, static_cast<int>(c.want.size()));
    }
}

// Mode pd with one delimiter copies the span once and cuts it when every
// word fits; a splitter with one more table takes the word-by-word path.
// Both must give the same words, count, space use and end marks, also where
// the quick path gives up (table or space too small, many delimiters).
TEST(Words, OneDelimiterQuickPathMatchesGeneralPath) {
    std::string many;
    for (int i = 0; i < 80; ++i) many += "x|";
    struct Case {
        const char* dims;
        std::string text;
        int n;
    };
    const Case cases[] = {
        {"word 20 wosp 2000", "a|bb||ccc|", -1},
        {"word 20 wosp 2000", "|", -1},
        {"word 20 wosp 2000", "", -1},
        {"word 20 wosp 2000", "0123456789abcde|0123456789abcdef|0123456789abcdefg|", -1},
        {"word 20 wosp 2000", "a|b|c|d|e", 3},
        {"word 20 wosp 2000", "a|b|c|d|e", 1},
        {"word 3 wosp 2000", "a|b|c|d|e", -1},  // more words than entries
        {"word 20 wosp 6", "aa|bb|cc", -1},     // space runs out
        {"word 20 wosp 9", "aa|bb|cc", -1},     // space exactly enough
        {"word 200 wosp 2000", many, -1},       // more cuts than the quick path keeps
        {"word 200 wosp 2000", many + "|" + many, 70},
    };
    for (const Case& c : cases) {
        alignas(4) char b1[4000], b2[4000];
        const std::string quick = std::string("pd | ") + c.dims;
        const std::string general = quick + " wlen 200";
        cwords a(b1, sizeof b1, quick.c_str());
        cwords b(b2, sizeof b2, general.c_str());
        for (int rep = 0; rep < 2; ++rep) {  // a second split reuses the tables
            ASSERT_EQ(a.split(c.text.c_str(), c.n), b.split(c.text.c_str(), c.n)) << c.text;
            EXPECT_EQ(words(a), words(b)) << c.dims << " / " << c.text;
            EXPECT_EQ(a.wospused(), b.wospused()) << c.text;
            EXPECT_EQ(a.word(a.count()), b.word(b.count())) << c.text;
        }
    }
    alignas(4) char b3[4000];
    cwords w(b3, sizeof b3, "pd | word 20 wosp 2000");
    EXPECT_EQ(w.split("ab|cd|ef", 3, 7), 2);  // a span inside the text
    EXPECT_EQ(words(w), (V{"cd", "e"}));
}

TEST(Words, SpanOffsetsAndTables) {
    char buf[4000];
    cwords w(buf, sizeof buf, "pd , word 10 wosp 100 wlen from upto bare orig orsp 100");
    int next = -1;
    EXPECT_EQ(w.split("xx,ab,cde,f", 3, 9, &next, -1), 2);
    EXPECT_EQ(next, 9);
    EXPECT_EQ(words(w), (V{"ab", "cde"}));
    EXPECT_EQ(w.from(1), 6);
    EXPECT_EQ(w.upto(1), 9);
    EXPECT_EQ(w.wlen(1), 3);
    EXPECT_EQ(w.bare(1), 1);
    EXPECT_STREQ(w.orig(1), "cde");
    EXPECT_EQ(w.from(2), -1);
    EXPECT_EQ(w.split("abc", 5, 2), 1);  // start beyond the text: an empty span
    EXPECT_EQ(words(w), (V{""}));
    EXPECT_EQ(w.split("abc", 2, 1), 1);
    EXPECT_EQ(w.from(0), 2);
}

TEST(Words, WordsBeyondTheTableAreCountedNotStored) {
    char buf[4000];
    cwords w(buf, sizeof buf, "pd , word 2 wosp 100");
    EXPECT_EQ(w.split("a,b,c,d"), 4);
    EXPECT_EQ(w.dimword(), 2);
    EXPECT_EQ(words(w), (V{"a", "b", "<null>", "<null>"}));
    cwords small(buf, sizeof buf, "pd , word 10 wosp 4");  // a full space
    EXPECT_EQ(small.split("a,bb,c"), 3);
    EXPECT_EQ(words(small), (V{"a", "<null>", "c"}));
    // Without a word table the words point into the source.
    cwords src(buf, sizeof buf, "pd , from 5 wlen 5");
    const char* text = "ab,cd";
    EXPECT_EQ(src.split(text), 2);
    EXPECT_EQ(src.word(1), text + 3);
    char out[10];
    EXPECT_STREQ(src.getword(out, sizeof out, 1), "cd");
    EXPECT_STREQ(src.getword(out, 2, 0), "a");
    EXPECT_STREQ(src.getword(out, sizeof out, 7, "dflt"), "dflt");
    EXPECT_EQ(src.getword(out, sizeof out, 7), nullptr);
}

// Tables are laid out only when they fit the buffer; the rest stay absent.
TEST(Words, OptionTextsNeverOverrunTheBuffer) {
    struct Case {
        int size;
        const char* options;
        int dimword;
        int words_stored;
        int count;
    };
    const Case cases[] = {
        {64, "pd , word 200 wosp 2000", 0, 0, 3},
        {64, "pd , word 4 wosp 2000", 4, 0, 3},
        {200, "pd , word 4 wosp 20", 4, 3, 3},
        {200, "pd , word -5 wosp 20", 0, 0, 3},
        {200, "pd , word 4 wosp -20", 4, 0, 3},
        {0, "pd , word 4 wosp 20", 0, 0, 1},  // not even the delimiter set fits
        // Dimension words use at most what was laid out.
        {200, "pd , word 2 wosp 20 dimword 22", 2, 2, 3},
        {200, "pd , word 2 wosp 20 dimword -1", 2, 2, 3},
        {200, "pd , word 4 wosp 20 dimword 1", 1, 1, 3},
        {200, "pd , word 4 wosp 4 dimwosp 99", 4, 2, 3},
    };
    for (const Case& c : cases) {
        auto mem = std::make_unique<char[]>(static_cast<size_t>(c.size) + 1);
        cwords w(c.size ? mem.get() : nullptr, c.size, c.options);
        EXPECT_LE(w.used(), c.size) << c.options;
        EXPECT_EQ(w.split("a,b,c"), c.count) << c.options;
        EXPECT_EQ(w.dimword(), c.dimword) << c.size << " " << c.options;
        int stored = 0;
        for (int i = 0; i < c.count; ++i) stored += w.word(i) != nullptr;
        EXPECT_EQ(stored, c.words_stored) << c.size << " " << c.options;
    }
}

// A language and a delimiter set are laid out whole or not at all: over
// every buffer size the splitter gives the right words (those stored) or
// refuses the option text with -1, never other words, and a refused
// language leaves no part of itself behind.
TEST(Words, LanguagesAndDelimitersFitWholeOrAreRefused) {
    struct Case {
        const char* options;
        const char* text;
        V want;
    };
    const Case cases[] = {
        {"word 40 wosp 100 bare 40 mode sh langc", "a 'b c' \"d\\\"e\" f\\ g", {"a", "b c", "d\\\"e", "f g"}},
        {"pd ,", "a,b,c", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        bool split = false, refused = false;
        for (int size = 1; size <= 2000; ++size) {
            auto mem = std::make_unique<char[]>(static_cast<size_t>(size));
            cwords w(mem.get(), size);
            const int rc = w.setopt(c.options);
            const int n = w.split(c.text);
            if (rc < 0) {
                refused = true;
                ASSERT_EQ(n, -1) << c.options << " @" << size;
                EXPECT_EQ(w.count(), 0);
                EXPECT_EQ(w.lang().white, nullptr) << size;
                EXPECT_EQ(w.lang().del.count, 0) << size;
                EXPECT_EQ(w.pdel(), nullptr) << size;
                continue;
            }
            split = true;
            ASSERT_EQ(n, static_cast<int>(c.want.size())) << c.options << " @" << size;
            for (int i = 0; i < n; ++i) {
                if (!w.word(i)) continue;  // not stored: the table did not fit
                EXPECT_EQ(w.word(i), c.want[i]) << c.options << " @" << size;
            }
        }
        EXPECT_TRUE(split && refused) << c.options;  // both sides of the limit were seen
    }
}

TEST(Words, OptionTextReading) {
    char buf[4000];
    const char* stop = nullptr;
    cwords w(buf, sizeof buf, nullptr);
    EXPECT_STREQ(w.mode(), "??");
    EXPECT_EQ(w.split("a b"), 0);
    w.setopt("pd : wosp2000 word 5 frob wlen", &stop);
    EXPECT_STREQ(stop, "frob wlen");
    EXPECT_EQ(w.dimword(), 5);
    const int used = w.used();
    w.setopt("word 3 wosp 50");
    EXPECT_GT(w.used(), used);     // laid out behind the earlier tables
    EXPECT_EQ(w.split("a:b"), 2);  // the mode and its delimiters stay
    w.setopt("mode ld ndel 2 word 3 wosp 50");
    EXPECT_STREQ(w.mode(), "ld");
    EXPECT_EQ(w.split(";,a,b"), 2);
    w.setopt("mode xy word 3 wosp 50");
    EXPECT_EQ(w.split("a"), 0);  // an unknown mode gives no word
    w.setopt("pd pdel /;:/ word 5 wosp 50");
    EXPECT_STREQ(w.pdel(), ";:");
    EXPECT_EQ(w.split("a;b:c"), 3);
    // A head of nothing but delimiter characters selects mode pd.
    cwords bar(buf, sizeof buf, "  |,  ");
    EXPECT_STREQ(bar.pdel(), "|,");
    bar.setopt("word 5 wosp 50");
    EXPECT_EQ(bar.split("a|b,c"), 3);
    EXPECT_EQ(words(bar), (V{"a", "b", "c"}));
}

TEST(Words, SelfPrint) {
    alignas(4) char buf[200];
    cwords w(buf, sizeof buf, "pd , word 2 wosp 10");
    w.split("a,b,c");
    char out[600];
    w.print(out, sizeof out);
    EXPECT_STREQ(out,
                 "block @:22/200, mode pd, word ^4:3?2, wosp ^12:4/10, wlen null:3?0, "
                 "from null:3?0, upto null:3?0, bare null:3?0, orig null:3?0, orsp null:0/0, "
                 "source @:5, sfrom 0, supto -1, next 5, n -1, pdel ^0:,, ndel 1, white null:, "
                 "qopcl null:, escls null:, com null:, del null:, key null:");
}

TEST(Words, FreeSplitters) {
    char* table[4];
    char space[100];
    int count = 0, used = 0;
    // The entry count is also the limit: the last word keeps the rest.
    EXPECT_EQ(splitpd(table, &count, 3, space, &used, sizeof space, "a|b|c|d", nullptr), 3);
    EXPECT_STREQ(table[2], "c|d");
    EXPECT_EQ(used, 8);
    EXPECT_EQ(splitpd(table, &count, 4, space, &used, sizeof space, "a,b", ","), 2);
    EXPECT_STREQ(table[1], "b");
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(splitld(table, &count, 4, space, &used, sizeof space, "/x/y", 1), 2);
    EXPECT_STREQ(table[1], "y");
    char* big[10];
    EXPECT_EQ(splitwords(big, space, "one two  'three four'", "mode sh langc"), 3);
    EXPECT_STREQ(big[2], "three four");
}

TEST(Words, SelfDelimitedTextsAndLists) {
    char buf[200];
    int used = 0, len = 0;
    char* out = nullptr;
    const char* end = nullptr;
    EXPECT_STREQ(strdtext(&out, &len, buf, &used, sizeof buf, "/ab/rest", &end), "ab");
    EXPECT_EQ(used, 3);
    EXPECT_STREQ(end, "rest");
    EXPECT_STREQ(strdtext(&out, &len, buf, &used, sizeof buf, "/abc", &end), "abc");
    EXPECT_STREQ(strdtext(&out, &len, buf, &used, sizeof buf, "/", &end), "");
    EXPECT_EQ(strdtext(&out, &len, buf, &used, 8, "/toolong/", &end), nullptr);  // does not fit

    struct Case {
        const char* text;
        V items;
    };
    const Case cases[] = {
        {":~||~&&~&~|~and~or~not:", {"||", "&&", "&", "|", "and", "or", "not"}},
        {":~:", {""}},
        {":~", {""}},
        {"::", {}},
        {":", {}},
        {":~a~~b:x", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        alignas(8) char lb[200];
        int u = 1, cnt = -1;
        char** arr = nullptr;
        EXPECT_EQ(strdlist(&arr, &cnt, lb, &u, sizeof lb, c.text, &end), static_cast<int>(c.items.size()))
            << c.text;
        EXPECT_EQ(u % 4, 0);
        V got;
        for (int i = 0; arr && arr[i]; ++i) got.push_back(arr[i]);
        EXPECT_EQ(got, c.items) << c.text;
    }
    alignas(8) char tiny[40];
    int u = 0, cnt = 0;
    char** arr = nullptr;
    EXPECT_EQ(strdlist(&arr, &cnt, tiny, &u, sizeof tiny, ":~||~&&~&~|~and~or~not:", &end), -1);
    EXPECT_EQ(u, 0);
}

}  // namespace
