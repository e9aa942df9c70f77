// The start set reader: which lines are codes, how they are trimmed, lines
// too long to read, zero bytes, the last line without its end, and a stop.
#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"
#include "techcharts/tchartdlg_cosfile.h"

namespace {

int gather(void* ctx, const char* code) {
    *static_cast<std::string*>(ctx) += std::string(code) + "/";
    return 0;
}

TEST(Cosfile, Lines) {
    const std::string longline(cosfile::kline, '1');  // one byte more than a line holds
    const std::string fits(cosfile::kline - 1, '2');
    const struct {
        std::string text;
        std::string codes;  // each code followed by "/"
    } cases[] = {
        {"", ""},
        {"10\n;\n99\n35\n", "10/99/35/"},                            // ";" separates
        {"35", "35/"},                                               // no line end
        {" \t10 \r\n\r\n  \n20\r\r\n", "10/20/"},                    // trimmed; empty lines skipped
        {";;\n ; \n;x\n", ";;/;x/"},                                 // only a lone ";" (trimmed) separates
        {"10 20\n1\r0\n", "10 20/1\r0/"},                            // inner blanks and CRs stay
        {std::string("10\0 99\n\0 20\n30", 14), "10/30/"},           // a zero byte ends the text
        {longline + "\n20\n", "20/"},                                // too long: skipped whole
        {std::string(cosfile::kline + 100, ' ') + "10\n35", "35/"},  // its tail is no code
        {fits + "\n", fits + "/"},                                   // the longest line that fits
        {"20\n" + longline, "20/"},                                  // too long at the end
    };
    for (const auto& c : cases) {
        std::string fromtext, fromfile;
        const int n =
            cosfile::readtext(c.text.data(), static_cast<long long>(c.text.size()), gather, &fromtext);
        EXPECT_EQ(fromtext, c.codes) << c.text.substr(0, 40);
        mxtest::TempDir dir;
        EXPECT_EQ(cosfile::read(dir.write("set", c.text).c_str(), gather, &fromfile), n)
            << c.text.substr(0, 40);
        EXPECT_EQ(fromfile, fromtext) << c.text.substr(0, 40);
        int slashes = 0;
        for (char ch : fromtext) slashes += ch == '/';
        EXPECT_EQ(n, slashes) << c.text.substr(0, 40);
    }
}

TEST(Cosfile, StopsAndMissingInput) {
    // A non-zero answer stops after that code, across the file's blocks.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += std::to_string(100000 + i) + "\n";
    mxtest::TempDir dir;
    const std::string path = dir.write("big", big);
    struct stop {
        int seen = 0, at = 0;
        static int each(void* ctx, const char*) {
            auto* s = static_cast<stop*>(ctx);
            return ++s->seen == s->at ? 1 : 0;
        }
    };
    for (int at : {1, 3000, 20000}) {
        stop s{0, at};
        EXPECT_EQ(cosfile::read(path.c_str(), &stop::each, &s), at);
        EXPECT_EQ(s.seen, at);
    }
    EXPECT_EQ(cosfile::read(path.c_str(), nullptr, nullptr), 20000);
    EXPECT_EQ(cosfile::read(dir.file("none").c_str(), gather, nullptr), -1);
    EXPECT_EQ(cosfile::read(static_cast<const char*>(nullptr), gather, nullptr), -1);
    EXPECT_EQ(cosfile::read(static_cast<std::FILE*>(nullptr), gather, nullptr), -1);
    EXPECT_EQ(cosfile::readtext(nullptr, 0, gather, nullptr), -1);
    std::string codes;
    EXPECT_EQ(cosfile::readtext("7\n8", -1, gather, &codes), 2);
    EXPECT_EQ(codes, "7/8/");
}

}  // namespace
