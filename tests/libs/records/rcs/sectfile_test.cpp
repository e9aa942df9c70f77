// Section files: markers, values, ranges, LF and CRLF files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rcs/sectfile.h"
#include "tempdir.h"

namespace {

// Puts a carriage return before each newline, so the input must hold bare LF only; a line already
// ending in CRLF would come out with two carriage returns.
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(Sectfile, FirstAndValues) {
    mxtest::TempDir dir;
    const std::string body = "junk\n  data0 \nstatus=RUNNING  \nkey =no\n\tmsg=a=b\nDATA2\nafter=1\n";
    for (int variant = 0; variant < 2; ++variant) {
        const std::string text = variant ? crlf(body) : body;
        const std::string path = dir.write(variant ? "c.txt" : "l.txt", text);
        csectfile f(path.c_str(), "DATA0", "DATA2");
        ASSERT_EQ(f.open(), 0);
        ASSERT_EQ(f.first(), 0);
        // Bytes per line ending, so one set of offset formulas serves both variants. "junk" and "
        // data0 " take 4 + 8 bytes plus two endings, which puts the section begin at 14 for LF and
        // 16 for CRLF.
        const int nl = variant ? 2 : 1;
        EXPECT_EQ(f.secbegin(), 12 + 2 * nl);
        char v[40] = "untouched";
        const int pos = f.getvalue(v, sizeof v, "STATUS", "|=", 0);
        // The result is the offset just past the matched line: 16 bytes of text plus its ending,
        // so 31 for LF and 34 for CRLF.
        EXPECT_EQ(pos, f.secbegin() + 16 + nl);
        EXPECT_STREQ(v, "RUNNING  ");     // trailing blanks kept
        EXPECT_EQ(f.tell(), f.secend());  // position restored
        EXPECT_EQ(f.getvalue(v, sizeof v, "msg", "|=", 0), pos + 15 + 2 * nl);
        EXPECT_STREQ(v, "a=b");
        // Refilled so that the two failed lookups below can show that a miss leaves the buffer
        // alone.
        std::strcpy(v, "untouched");
        EXPECT_EQ(f.getvalue(v, sizeof v, "key", "|=", 0), -2);  // "key " is the key
        EXPECT_EQ(f.getvalue(v, sizeof v, "after", "|=", 0), -2);
        EXPECT_STREQ(v, "untouched");
        EXPECT_EQ(f.getvalue(v, sizeof v, "status", "|=", f.secend()), -1);
        char small[4];
        f.getvalue(small, sizeof small, "status", "|=", 0);
        EXPECT_STREQ(small, "RUN");
        EXPECT_EQ(f.next(), -1);
        f.close();
    }
}

TEST(Sectfile, ResultCodesAndRepeatedKeys) {
    mxtest::TempDir dir;
    struct Case {
        const char* text;
        int first, second;
    };
    // A begin marker with no end gives -2, no marker at all gives -1, and the lower-case markers
    // passed below still match.
    const Case cases[] = {
        {"SOCU\ncmd=1\n", -2, -2},
        {"nothing\n", -1, -1},
        {"SOCU\nSOCU\nw=1\nEOCU\nSOCU\nw=2\nEOCU\n", 0, 0},
    };
    for (const Case& k : cases) {
        const std::string path = dir.write("q.txt", k.text);
        csectfile f(path.c_str(), "socu", "eocu");
        ASSERT_EQ(f.open(), 0);
        EXPECT_EQ(f.first(), k.first) << k.text;
        EXPECT_EQ(f.next(), k.second) << k.text;
    }
    // a second begin marker moves the section begin
    const std::string path = dir.write("r.txt", "SOCU\nSOCU\nw=1\nw=2\nEOCU\n");
    csectfile f(path.c_str(), "SOCU", "EOCU");
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(f.first(), 0);
    EXPECT_EQ(f.secbegin(), 10);
    char v[10];
    const int p1 = f.getvalue(v, sizeof v, "w", "", 0);
    EXPECT_STREQ(v, "1");
    // Passing the previous result as the start resumes after that match: from 14, past the 4 bytes
    // of "w=2\n", to 18.
    EXPECT_EQ(f.getvalue(v, sizeof v, "w", "", p1), p1 + 4);
    EXPECT_STREQ(v, "2");
    // outside the range
    csectfile g(path.c_str(), "SOCU", "EOCU", 0, 8);
    ASSERT_EQ(g.open(), 0);
    // The range stops at byte 8, inside the second marker line (bytes 5 to 9), and this has its
    // own code, distinct from -1 and -2.
    EXPECT_EQ(g.first(), -3);
    csectfile missing(dir.file("none.txt").c_str(), "a", "b");
    EXPECT_EQ(missing.open(), -1);
}

TEST(Sectfile, LongLinesAreSkipped) {
    mxtest::TempDir dir;
    // The "k=no" sits at the tail of the long line, so a reader that took the rest of an overlong
    // line for a new one would return "no".
    const std::string text = "BEGIN\nx=" + std::string(5000, 'y') + "k=no\nk=yes\nEND\n";
    const std::string path = dir.write("long.txt", text);
    csectfile f(path.c_str(), "BEGIN", "END");
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(f.first(), 0);
    char v[10];
    EXPECT_GT(f.getvalue(v, sizeof v, "k", "", 0), 0);
    EXPECT_STREQ(v, "yes");
}

}  // namespace
