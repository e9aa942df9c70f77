// tu::plainwords against the shell-word splitter it stands in for: every
// line it calls plain gets the splitter's words; lines with the splitter's
// quote, escape or comment characters, or longer than the limit, are not
// plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textutil/plainwords.h"
#include "textutil/words.h"

namespace {

TEST(PlainWords, WordsAsTheShellWordSplitterGivesThem) {
    static char space[40000];
    cwords reference(space, sizeof space, "word 2000 wosp 20000 mode sh langc");
    std::string many = "kw";
    for (int i = 0; i < 200; ++i) many += " w" + std::to_string(i);  // 892 characters
    const struct {
        std::string line;
        bool plain;
    } cases[] = {
        {"addxy -chartobj{TheChart}-seriesix{0}-isdate{1}-xdata{200000}-ydata{0.5}", true},
        {"getseriescount", true},
        {" \t kw\ta\rb\nc\fd  ", true},
        {"kw a\vb", true},  // a vertical tab is no white space
        {"kw {a b} [c] (d) #e $f @g ~h |i &j *k ;l ,m", true},
        {"kw \xe9t\xe9 \x80\xff", true},
        {"", true},
        {"   ", true},
        {many, true},
        {"kw " + std::string(997, 'x'), true},
        {"kw " + std::string(998, 'x'), false},
        {"kw" + std::string(997, ' ') + "x", true},
        {"kw" + std::string(998, ' ') + "x", false},
        {"kw" + std::string(998, '\t'), true},
        {"kw" + std::string(999, '\t'), false},
        {"kw a/b", false},
        {"kw a // comment", false},
        {"kw /* c */ b", false},
        {"kw 'a b' c", false},
        {"kw \"c d\"", false},
        {"kw e\\ f", false},
        {"kw " + std::string(996, 'x') + "/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        char buf[tu::kPlainLine + 1];
        const char* words[2001];
        const int n = tu::plainwords(c.line.c_str(), buf, words, 2001);
        ASSERT_EQ(n >= 0, c.plain);
        if (n < 0) continue;
        std::vector<std::string> want, got(words, words + n);
        const int m = reference.splitsh(c.line.c_str());
        for (int i = 0; i < m; ++i) want.emplace_back(reference.word(i) ? reference.word(i) : "");
        EXPECT_EQ(got, want);
    }
    // Only the first max words are kept; all are counted.
    char buf[tu::kPlainLine + 1];
    const char* words[2] = {nullptr, nullptr};
    EXPECT_EQ(tu::plainwords("a b c d", buf, words, 2), 4);
    EXPECT_STREQ(words[0], "a");
    EXPECT_STREQ(words[1], "b");
}

}  // namespace
