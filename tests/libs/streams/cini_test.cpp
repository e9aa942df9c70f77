/*
 * Feeds short ini texts to a line walker and compares the exact sequence of calls it makes.
 * Recorder overrides the walker's event and hook methods and appends one string per call, and
 * walk() runs a text through a fresh Recorder and returns that log. Other tests drive begin, line
 * or linepos, and end by hand to check positions and listings. The last group checks iniscan and
 * inisection, which hand over whole section bodies instead of single lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linesink.h"
#include "streams/cfd.h"
#include "streams/cini.h"
#include "streams/cmb.h"
#include "tempdir.h"
#include "textutil/logsink.h"
#include "textutil/strwarn.h"

namespace {

// Records every event and hook as a short text.
class Recorder : public cini::cwalkbase {
public:
    explicit Recorder(const char* anchors = "DB")
        : cwalkbase(name_, sizeof name_, line_, sizeof line_, anchors) {}
    std::vector<std::string> log;
    int stopat = -1;  // the lineno at which line-1 stops the walk
    int event(int kind, int, const char* name) noexcept override {
        // Logged before the stop is decided, so the event that ends a walk is in the log too.
        log.push_back(name);
        return kind == 'L' && lineno == stopat ? 7 : 0;
    }
    int onsect(int, int sectno, const char* name) noexcept override {
        log.push_back("onsect " + std::to_string(sectno) + " " + name);
        return 0;
    }
    int online(int, int, const char*, int sectline, const char* text) noexcept override {
        log.push_back("online " + std::to_string(sectline) + " " + text);
        return 0;
    }
    int onsectend(int, int sectno, const char*, int sectline) noexcept override {
        log.push_back("onsectend " + std::to_string(sectno) + " " + std::to_string(sectline));
        return 0;
    }
    char name_[8];
    char line_[32];
};

std::vector<std::string> walk(const char* text, const char* anchors = "DB") {
    Recorder r(anchors);
    cab::cst s(text);
    EXPECT_EQ(r.walkstream(&s), 0);
    return r.log;
}

using V = std::vector<std::string>;

TEST(Cini, EventOrder) {
    // With no section open the closing hook still runs, with -1 for both the section and its last
    // line.
    EXPECT_EQ(walk(""), (V{"walk-0", "sect-2", "onsectend -1 -1", "walk-2"}));
    EXPECT_EQ(walk("lone"),
              (V{"walk-0", "head-0", "head-1", "head-2", "sect-2", "onsectend -1 -1", "walk-2"}));
    EXPECT_EQ(walk("[a]\nx\n"), (V{"walk-0", "sect-0", "onsect 0 a", "line-1", "online 1 x", "sect-2",
                                   "onsectend 0 1", "walk-2"}));
    EXPECT_EQ(walk("h1\r\nh2\r\n[ x ] tail\r\nl1\r\nl2\r\n"),
              (V{"walk-0", "head-0", "head-1", "head-1", "head-2", "sect-0", "onsect 0 x", "line-1",
                 "online 0 tail", "line-1", "online 1 l1", "line-1", "online 2 l2", "sect-2", "onsectend 0 2",
                 "walk-2"}));
    // Data anchor C: the head's text is not data, the first line is line 0.
    EXPECT_EQ(walk("[a] t\nx\n[b]\n", "DC"),
              (V{"walk-0", "sect-0", "onsect 0 a", "line-1", "online 0 x", "sect-2", "onsectend 0 0",
                 "sect-0", "onsect 1 b", "sect-2", "onsectend 1 -1", "walk-2"}));
}

TEST(Cini, PositionsPartsAndCuts) {
    Recorder r("DB");
    r.begin();
    r.line("h");
    r.line(" [ x ] tail ");
    EXPECT_STREQ(r.namebuf, "x");
    EXPECT_EQ(std::string(r.lpart, static_cast<std::size_t>(r.lpartlen)), "x");
    EXPECT_EQ(std::string(r.text, static_cast<std::size_t>(r.textlen)), "tail ");  // up to the line end
    char buf[200];
    // The second line starts at position 1, because line() counts only the one byte of "h" and no
    // line feed. The name is 3 bytes in, at 4 to 5; the data is 7 bytes in, at 8, and its 5 bytes
    // reach 13.
    EXPECT_STREQ(r.print(buf), "L 1:0:0, S 4:1(5) D 8:5(13), s 0:1:13, anchor DB");
    r.linepos("data", 100);  // the caller's position after the line
    EXPECT_EQ(r.endpos, 100);
    // The data now runs from 8 to 100, which is 92 bytes: the 5 from before plus the 87 between 13
    // and 100.
    EXPECT_EQ(r.dlen, 5 + 100 - 13);
    // Names and lines are cut to their buffers.
    r.line("[a-very-long-name] 0123456789012345678901234567890123456789");
    EXPECT_STREQ(r.namebuf, "a-very-");
    EXPECT_EQ(std::string(r.linebuf).size(), 31u);
    r.line("0123456789012345678901234567890123456789");
    EXPECT_EQ(r.textlen, 31);
    r.end();
}

TEST(Cini, StopAndWalkFile) {
    Recorder r;
    // File lines count from 0 and include the section line, so 2 is the line "y".
    r.stopat = 2;
    cab::cst s("[a]\nx\ny\nz\n");
    EXPECT_EQ(r.walkstream(&s), 7);
    EXPECT_EQ(r.log.back(), "walk-2");  // end still runs
    EXPECT_EQ(r.stream, nullptr);
    mxtest::TempDir dir;
    Recorder f;
    EXPECT_EQ(f.walkfile(dir.file("missing").c_str()), -1);
    EXPECT_EQ(f.walkfile(dir.write("a.ini", "[s]\r\nk=v\r\n").c_str()), 0);
    // Index 4 follows walk-0, sect-0, onsect and line-1 of the second walk, so it also shows that
    // the failed open logged nothing.
    EXPECT_EQ(f.log[4], "online 1 k=v");
}

// walkfile reads through the file stream's fast path and hands step the
// length it read; a stream of a derived class reads a byte at a time. Both
// walks give the same events.
class bytewalkfd : public cab::cfd {};

// Lines of every kind over several of walkfile's 64 KiB reads (and many
// of stdio's own blocks), with a carriage return as the last byte of the
// first read and its line feed the first of the next, and no final line
// feed.
std::string manyblocks() {
    std::string s;
    // One round adds fewer than 200 bytes, so the text stays below 65535 and the subtraction in
    // the padding below cannot wrap.
    for (int i = 0; s.size() < 65535 - 200; ++i) {
        if (i % 50 == 0) s += "[sect" + std::to_string(i) + "] \xe4\xf6 head\r\n";
        // Every seventh line is blank, and values of up to 89 letters overrun the recorder's line
        // buffer, so cut lines are compared too.
        s += i % 7 == 0 ? std::string()
                        : "key" + std::to_string(i) + " = \xc3\xa9t\xe9 " + std::string(i % 90, 'v');
        s += i % 3 == 0 ? "\n" : "\r\n";
    }
    // The padding ends at offset 65534, which puts the carriage return at 65535, the last byte of
    // a 65536-byte read.
    s += std::string(65535 - s.size(), 'p');
    s += "\r\n";
    while (s.size() < 3 * 65536 + 1000) s += "[t] x\r\n" + std::string(3000, 'q') + "\n\r\nlast";
    return s;
}

TEST(Cini, WalkFileMatchesByteReads) {
    mxtest::TempDir dir;
    // Kept as an array because sizeof counts the embedded zero bytes; a string built from a plain
    // pointer would end at the first one.
    static const char kZeros[] = "[n\0ul]\nkey\0=v\r\n[c]\n\0\n";
    const std::string texts[] = {
        "h\r\n[a] t\r\nk=v\r\n\r\n[b]\nx\ry\n",
        std::string(kZeros, sizeof kZeros - 1),
        "[s]\n" + std::string(300, 'w') + "\r\n" + std::string(25000, 'z') + "\nend",
        "  [ x ]  \t\r\n\r\r\n",
        manyblocks(),
    };
    int n = 0;
    for (const std::string& text : texts) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        const std::string p = dir.write("w" + std::to_string(n++), text);
        MX_STRING_WARNINGS_ON
        Recorder fast, slow;
        EXPECT_EQ(fast.walkfile(p.c_str()), 0);
        bytewalkfd s;
        ASSERT_EQ(s.fopen(p.c_str(), "rb"), 0);
        EXPECT_EQ(slow.walkstream(&s), 0);
        // n was already raised for the file name, so a failure message with 1 means the first
        // text.
        EXPECT_EQ(fast.log, slow.log) << n;
        char a[200], b[200];
        // The log holds no file positions, so the printed state is compared as well.
        EXPECT_STREQ(fast.print(a), slow.print(b)) << n;
    }
}

TEST(Cini, Listings) {
    mxtest::LineSink out;
    Recorder r;
    r.dumpsink = &out;
    r.setdump("sSt");
    EXPECT_EQ(r.isdump('S'), 1);
    EXPECT_EQ(r.isdump('x'), 0);
    // A search with strchr would find the terminator for 0 and wrongly report it as a set letter.
    EXPECT_EQ(r.isdump(0), 0);
    const char* text = "[a] v w\nx\ty\n";
    cab::cmb s(const_cast<char*>(text), 13, 0);
    // linepos with true stream positions, so the listings can read back.
    r.stream = &s;
    r.begin();
    // The end positions include the line feed: 7 characters and 1 give 8, then 3 and 1 more give
    // 12.
    r.linepos("[a] v w", 8);
    r.linepos("x\ty", 12);
    r.end();
    // s is declared after r and destroyed first, so the pointer must not stay in r.
    r.stream = nullptr;
    const V& l = out.lines;
    auto has = [&](const std::string& t) {
        for (const auto& x : l)
            if (x == t) return true;
        return false;
    };
    EXPECT_TRUE(has("0:   0  0    a"));
    EXPECT_TRUE(has("1:   0  0  0 a v_w"));
    EXPECT_TRUE(has("1:   1  0  1 a x\ty"));
    EXPECT_TRUE(has("2:   1  0  1 a"));
    // Start, end and size of the name, then of the data: the data runs from 4 to 11 and leaves out
    // the last line feed.
    EXPECT_TRUE(
        has("|      0 | a             |        1       2       1 |        4      11       7 |     1 |   |"));
    EXPECT_TRUE(
        has("|      0: v w                                                                              |"));
    // The tab is expanded to column 8 here, while the one-line listing above keeps it as it is.
    EXPECT_TRUE(
        has("|      1: x       y                                                                        |"));
    std::string sect2;
    for (const auto& x : l)
        if (x.rfind("| S2 |", 0) == 0) sect2 = x;
    EXPECT_NE(sect2.find("| ... 1:1(2) 4:7(11) [a]   "), std::string::npos) << sect2;
    EXPECT_NE(sect2.find("| a => v_w\nx\ty"), std::string::npos) << sect2;
    EXPECT_EQ(l.front().rfind(".----.", 0), 0u);
    EXPECT_EQ(l.back().rfind("'----'", 0), 0u);
    EXPECT_EQ(s.tell(), 0);  // position restored
}

int collect(void* data, int index, const char* name, const char* body) {
    auto* v = static_cast<V*>(data);
    v->push_back(std::to_string(index) + ":" + name + ":" + body);
    return 0;
}

TEST(Iniscan, SectionsAndBodies) {
    cab::cst s("head\n[a] x\nl1\n[b]   \nl2\n[c]\n");
    V got;
    char work[200];
    EXPECT_EQ(iniscan(collect, &got, &s, work, sizeof work, "|"), 0);
    // Each line end becomes the separator and blanks after the bracket are kept. Text before the
    // first section is not reported, and a section without any text has an empty body.
    EXPECT_EQ(got, (V{"0:a: x|l1|", "1:b:   |l2|", "2:c:"}));
    // A body beyond the work area is cut and the scan goes on.
    cab::cst t("[a]\n0123456789\n0123456789\n[b]\nz\n");
    got.clear();
    char tiny[16];
    EXPECT_EQ(iniscan(collect, &got, &t, tiny, sizeof tiny, "|"), 0);
    // The 16 bytes are used up by "a" with its terminator (2), 13 body characters and the final
    // terminator.
    EXPECT_EQ(got, (V{"0:a:0123456789|01", "1:b:z|"}));
}

TEST(Iniscan, Inisection) {
    const char* text = "[s]\none\n[S]\ncase\n[s]\ntwo\n[s]\nthree\n";
    // Occurrences count from 0 and -1 asks for the last. Names are case-sensitive, so "s" occurs
    // three times and occurrence 3 fails.
    struct Case {
        const char* name;
        int occurrence, result;
        const char* body;
    } cases[] = {
        {"s", 0, 0, "one\n"},  {"s", 1, 0, "two\n"},  {"s", -1, 0, "three\n"},
        {"S", 0, 0, "case\n"}, {"s", 3, -1, nullptr}, {"x", -1, -1, nullptr},
    };
    for (const auto& c : cases) {
        cab::cst s(text);
        char out[64];
        EXPECT_EQ(inisection(out, sizeof out, &s, c.name, c.occurrence, "\n"), c.result)
            << c.name << c.occurrence;
        if (c.body) {
            EXPECT_STREQ(out, c.body);
        }
    }
    cab::cst s(text);
    char small[3];
    // A cut body still returns 0, so the result does not tell the caller that text was lost.
    EXPECT_EQ(inisection(small, sizeof small, &s, "s", 0, "\n"), 0);
    EXPECT_STREQ(small, "on");
}

// Section names against Python's configparser on a generated file.
TEST(Iniscan, SectionNamesMatchConfigparser) {
    mxtest::TempDir dir;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "[sect" + std::to_string(i * 7) + "]\nkey" + std::to_string(i) + " = v\n\n";
    std::string path = dir.write("g.ini", text);
    std::string cmd =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(strict=False, "
        "interpolation=None, comment_prefixes=()); c.read(sys.argv[1]); "
        "print('\\n'.join(c.sections()))\" " +
        path;
    FILE* p = popen(cmd.c_str(), "r");
    // This catches only a failed popen; without python3 the output is empty and the comparison at
    // the end fails.
    ASSERT_NE(p, nullptr);
    std::string want;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) want.append(buf, n);
    pclose(p);
    cab::cst s(text.c_str());
    V got;
    char work[2000];
    iniscan(collect, &got, &s, work, sizeof work, "\n");
    std::string names;
    // Each item reads index:name:body, so the name lies between the first two colons.
    for (const auto& g : got)
        names += g.substr(g.find(':') + 1, g.find(':', g.find(':') + 1) - g.find(':') - 1) + "\n";
    EXPECT_EQ(names, want);
}

}  // namespace
