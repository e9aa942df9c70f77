/*
 * Exercises the line sinks and the callback functions that carry text to memory, descriptors,
 * streams, files and the debug log. Small subclasses override one output method each, so the tests
 * can see how the base class routes lines, bytes and characters through whichever method exists.
 * Return values matter as much as the text: sinks that count include the added line feed, while
 * others return a callback's result or a fixed value. The log and the standard handles are shared
 * by the process, so tests that redirect them put them back before they check the results.
 */
#include "textutil/logsink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "textutil/dlog.h"

namespace {

// Collects everything written, through write only.
class Capture : public clxl::cbase {
public:
    // A count of zero or below stores nothing and is handed back unchanged.
    int write(const void* bytes, int n) noexcept override {
        if (n > 0) data.append(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
        return n;
    }
    // Only text closed by a line feed becomes an entry; a remainder after the last one is left
    // out. "a\nb" gives one line, "a".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::size_t at = 0, nl;
        while ((nl = data.find('\n', at)) != std::string::npos) {
            out.push_back(data.substr(at, nl - at));
            at = nl + 1;
        }
        return out;
    }
    std::string data;
};

// Collects through putc only.
class PutcOnly : public clxl::cbase {
public:
    int putc(int c) noexcept override {
        // The exclamation mark stands for a failing device, so a test can make output stop in the
        // middle of a text.
        if (c == '!') return -1;
        data += static_cast<char>(c);
        return c & 0xFF;
    }
    std::string data;
};

// Overrides neither write nor putc.
class Neither : public clxl::cbase {};

}  // namespace

TEST(LogSink, BaseDefaults) {
    PutcOnly p;
    EXPECT_EQ(p.write("ab", 2), 2);
    // A length of -1 takes the whole text; the result 3 is two characters and the line feed.
    EXPECT_EQ(p.wline("cd", -1), 3);
    EXPECT_EQ(p.wline("xyz", 0), 1);  // length 0 still writes the line feed
    EXPECT_EQ(p.data, "abcd\n\n");
    EXPECT_EQ(p.write("a!b", 3), -1);  // the first -1 ends it
    EXPECT_EQ(p.write("zz", 0), 0);
    EXPECT_EQ(p.write("zz", -3), -3);
    Capture c;
    EXPECT_EQ(c.putc(0x141), 0x41);
    EXPECT_EQ(c.data, "A");
    // A sink that overrides neither gets -1 instead of endless recursion.
    Neither n;
    EXPECT_EQ(n.write("ab", 2), -1);
    EXPECT_EQ(n.putc('a'), -1);
    EXPECT_EQ(n.wline("ab"), -1);
}

TEST(LogSink, NullRedirectAndTags) {
    // The null sink reports the counts that a working sink would, here three characters and a line
    // feed, so callers cannot tell that the text was dropped.
    EXPECT_EQ(lxlnull.wline("abc", -1), 4);
    EXPECT_EQ(lxlnull.putc(0x1FF), 0xFF);
    EXPECT_EQ(lxlnull.write("abc", 3), 3);
    // A redirect without a target behaves like the null sink, and its tag says so: "^null".
    // Another redirect in front adds one more '^'.
    clxl::credir r;
    EXPECT_EQ(r.wline("abc"), 4);
    EXPECT_EQ(r.putc('x'), 'x');
    Capture c;
    clxl::credir rc(&c);
    EXPECT_EQ(rc.wline("hi"), 3);
    EXPECT_EQ(rc.putc('!'), '!');
    EXPECT_EQ(c.data, "hi\n!");
    clxl::credir rr(&r);
    int (*proc)(void*, const char*) = cbnull;
    clxl::cback back(proc, reinterpret_cast<void*>(0x1234));
    char expect_back[100];
    // The expected tag is built at run time because it contains the address of the callback, which
    // is not known beforehand. The data pointer appears in hex without a prefix.
    std::snprintf(expect_back, sizeof expect_back, "lxl.back{ oline %lX, odata 1234 }",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(proc)));
    struct Case {
        const clxl::cbase* sink;
        std::string tag;
    } cases[] = {
        {&lxlnull, "lxl.null"},
        {&lxlstdout, "lxl.stdout(1)"},
        {&lxlstderr, "lxl.stderr(2)"},
        {&lxldlog, "lxl.dlog"},
        {&c, "lxl.base"},
        {&r, "^null"},
        {&rc, "^lxl.base"},
        {&rr, "^^null"},
        {&back, expect_back},
    };
    for (const Case& k : cases) {
        char buf[clxl::kTagSize];
        EXPECT_EQ(k.sink->tag(buf), k.tag);
    }
    char small[5];
    // A tag is cut to fit: five bytes hold four characters and the terminator.
    EXPECT_STREQ(lxlstdout.tag(small), "lxl.");
}

TEST(LogSink, BackCallsItsCallback) {
    std::string got;
    // The lambda captures nothing, so it converts to a plain function pointer; the string it
    // appends to arrives through the data pointer.
    auto cb = [](void* data, const char* text) -> int {
        *static_cast<std::string*>(data) += text;
        return 7;
    };
    clxl::cback b(cb, &got);
    // The length 2 has no effect here: the callback gets a terminated text, so the whole "line"
    // arrives, and its own result 7 is returned.
    EXPECT_EQ(b.wline("line", 2), 7);
    EXPECT_EQ(got, "line");
    // Raw bytes and single characters are accepted and counted but do not reach the callback; the
    // final "line5" contains none of them.
    EXPECT_EQ(b.write("abc", 3), 3);
    EXPECT_EQ(b.putc(0x141), 0x41);
    // Once cleared, the sink drops lines and returns 0 until a callback is set again, so "x" is
    // lost.
    EXPECT_EQ(b.clear(), 0);
    EXPECT_EQ(b.wline("x"), 0);
    EXPECT_EQ(b.set(cb, &got), 0);
    EXPECT_EQ(b.printf("%d", 5), 7);
    EXPECT_EQ(got, "line5");
}

TEST(LogSink, DlogSink) {
    // The debug log keeps its state between tests, so it is reset at the start as well as at the
    // end.
    tu::dlog_reset();
    EXPECT_EQ(lxldlog.wline("off"), 0);  // nothing written while the log is off
    mxtest::TempDir dir;
    std::string path = dir.file("d.log");
    dlogctl("+w%s", path.c_str());
    // The length is ignored for the log too: "hello sink" is looked up in full below although 3
    // was passed.
    EXPECT_EQ(lxldlog.wline("hello sink", 3), 0);
    // The full count of 10 comes back although the text is logged only up to its line feed, so
    // "rest" never reaches the file.
    EXPECT_EQ(lxldlog.write("bytes\nrest", 10), 10);
    EXPECT_EQ(lxldlog.putc('x'), -1);
    EXPECT_EQ(lxldlog.printf("n=%d", 42), 0);
    tu::dlog_reset();
    std::string log = mxtest::TempDir::read(path);
    EXPECT_NE(log.find("hello sink"), std::string::npos) << log;
    EXPECT_NE(log.find("bytes"), std::string::npos) << log;
    EXPECT_EQ(log.find("rest"), std::string::npos) << log;
    EXPECT_NE(log.find("n=42"), std::string::npos) << log;
}

TEST(LogSink, PrintfAndPrintfu) {
    Capture c;
    // The seven characters of "5-x 2.2" and a line feed make 8. The value 2.25 is an exact tie and
    // rounds to the even digit.
    EXPECT_EQ(c.printf("%d-%s %.1f", 5, "x", 2.25), 8);
    // The result counts the text line and not the underline. The underline is one dash longer than
    // the text, four for "abc", until the buffer limits it to 19999.
    EXPECT_EQ(c.printfu("%s", "abc"), 4);
    EXPECT_EQ(c.lines(), (std::vector<std::string>{"5-x 2.2", "abc", "----"}));
    // A text beyond the 20000-byte buffer is cut to 19999 characters.
    Capture big;
    std::string s(25000, 'q');
    EXPECT_EQ(big.printf("%s", s.c_str()), 20000);
    EXPECT_EQ(big.data.size(), 20000u);
    Capture u;
    EXPECT_EQ(u.printfu("%s", s.c_str()), 20000);
    EXPECT_EQ(u.lines().at(1), std::string(19999, '-'));
}

TEST(LogSink, DumpTable) {
    Capture c;
    unsigned char zeros[16] = {};
    // With -1 as the last argument the table gets its heading and closing rule; with 1, as used
    // below, just a top rule and the rows. Zero bytes print as underscores. The four equal rows of
    // four bytes fold into one, followed by the count 4.
    c.dump(zeros, 0, 16, 4, -1);
    std::vector<std::string> expect = {
        ".----------.-------------.------.",   "| position | hexadecimal | prin |",
        "|          | _  1  2  3  | _123 |",   "+----------+-------------+------+",
        "|        0 | __ __ __ __ | ____ | 4", "'----------'-------------+------'",
    };
    EXPECT_EQ(c.lines(), expect);

    struct Case {
        const char* data;
        int len, from, to, width;
        std::vector<std::string> body;
    } cases[] = {
        {"ABCDEFGHIJKLMNOP",
         16,
         5,
         9,
         16,
         {"|        0 |                46 47 48 49                      |      FGHI        |"}},
        {"\x01\x00 ~\x7f\xff",
         6,
         0,
         6,
         4,
         {"|        0 | 01 __ 20 7E | ._ ~ |", "|        4 | 7F FF       | ..   |"}},
        // Equal rows fold; the last row reaches beyond the end and never folds.
        {"abababab", 8, 0, 7, 2, {"|        0 | 61 62 | ab | 3", "|        6 | 61    | a  |"}},
        // A row that starts before the range does not fold the rows after it.
        {"xxxxxx", 6, 1, 6, 2, {"|        0 |    78 |  x |", "|        2 | 78 78 | xx | 2"}},
    };
    for (const Case& k : cases) {
        Capture d;
        // The range includes its start and excludes its end: from 5 to 9 prints the bytes F to I,
        // 46 to 49. They keep their columns in the row that begins at position 0, and the places
        // outside the range stay blank.
        d.dump(k.data, k.from, k.to, k.width, 1);
        std::vector<std::string> lines = d.lines();
        ASSERT_FALSE(lines.empty());
        lines.erase(lines.begin());  // the body's top rule
        EXPECT_EQ(lines, k.body) << k.data;
    }
    // Width 0 means 16; 64 equal bytes print one row and " 4".
    Capture e;
    unsigned char same[64];
    std::memset(same, 'z', sizeof same);
    e.dump(same, 0, 64, 0, 1);
    ASSERT_EQ(e.lines().size(), 2u);
    EXPECT_EQ(e.lines()[1].substr(e.lines()[1].size() - 4), " | 4");
    // A huge width is clamped so that every line fits its buffer.
    Capture h;
    std::vector<unsigned char> wide(9000, 1);
    h.dump(wide.data(), 0, 9000, 9000, 1);
    // The width is limited to 4000. The sum is 12 for the position column, 3 per byte in hex, 3
    // for the divider, 4000 characters, 2 for the closing bar and 2 for the count. Of 9000 equal
    // bytes, two full rows fold and the last 1000 form a partial row.
    EXPECT_EQ(h.lines().at(1).size(), 12u + 3 * 4000 + 3 + 4000 + 2 + 2);  // and " 2"
}

TEST(LogSink, Callbacks) {
    mxtest::TempDir dir;
    std::string file = dir.file("t.txt");
    // With this prefix the file is created if needed and later lines are added at its end, so both
    // "one" and "two" survive.
    std::string target = ">>+" + file;
    EXPECT_EQ(cbtarget(nullptr, "x"), 0);
    EXPECT_EQ(cbtarget(const_cast<char*>("nowhere"), "x"), 0);
    EXPECT_EQ(cbtarget(const_cast<char*>(target.c_str()), "one"), 4);
    EXPECT_EQ(cbtarget(const_cast<char*>(target.c_str()), "two"), 4);
    EXPECT_EQ(mxtest::TempDir::read(file), "one\ntwo\n");
    std::string missing = ">" + dir.file("no/such/dir/x");
    // A file that cannot be opened gives 0, the same result as an unknown or null target.
    EXPECT_EQ(cbtarget(const_cast<char*>(missing.c_str()), "x"), 0);

    // The line is appended, yet the result is 0, so the return value does not tell success from a
    // null path.
    EXPECT_EQ(cbpath(const_cast<char*>(file.c_str()), "three"), 0);
    EXPECT_EQ(cbpath(nullptr, "x"), 0);
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The data pointer refers to the descriptor variable and is not the number itself, so that
    // variable must live as long as the callback is in use.
    EXPECT_EQ(cbfd(&fd, "four"), 5);
    ::close(fd);
    int bad = -1;
    EXPECT_EQ(cbfd(&bad, "x"), -1);
    EXPECT_EQ(cbfd(nullptr, "x"), -1);
    std::FILE* f = std::fopen(file.c_str(), "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cbfile(f, "five"), 5);
    EXPECT_EQ(cbfputs(f, "six"), 0);
    // Closing flushes the stream; before that, "five" and "six" may still sit in its buffer and be
    // missing from the file read below.
    std::fclose(f);
    EXPECT_EQ(cbfile(nullptr, "x"), -1);
    EXPECT_EQ(cbfputs(nullptr, "x"), 0);
    EXPECT_EQ(mxtest::TempDir::read(file), "one\ntwo\nthree\nfour\nfive\nsix\n");

    std::string got;
    cbpair pair{[](void* d, const char* t) {
                    *static_cast<std::string*>(d) += t;
                    return 9;
                },
                &got};
    EXPECT_EQ(cbprintf(&pair, "%s=%d", "k", 3), 9);
    EXPECT_EQ(cbcall(&pair, ";"), 9);
    EXPECT_EQ(got, "k=3;");
    EXPECT_EQ(cbprintf(nullptr, "x"), 0);
    // With no function in the pair, the data pointer is taken as a target text like the one given
    // to cbtarget. "7" and its line feed give 2.
    cbpair totarget{nullptr, const_cast<char*>(target.c_str())};
    EXPECT_EQ(cbprintf(&totarget, "%d", 7), 2);
    cbpair nowhere{nullptr, nullptr};
    EXPECT_EQ(cbcall(&nowhere, "x"), 0);

    // The variables are static so that the lambda can use them without a capture and still convert
    // to a function pointer.
    static cbline given_proc;
    static void* given_data;
    auto give = [](cbline proc, void* data) {
        given_proc = proc;
        given_data = data;
        return 3;
    };
    EXPECT_EQ(cbgivenull(nullptr), -1);
    EXPECT_EQ(cbgivenull(give), 3);
    EXPECT_EQ(given_proc, &cbnull);
    EXPECT_EQ(given_data, nullptr);
    EXPECT_EQ(cbgivestdout(give), 3);
    EXPECT_EQ(given_proc, &cbfputs);
    EXPECT_EQ(given_data, stdout);
    EXPECT_EQ(cbgivestderr(give), 3);
    EXPECT_EQ(given_data, stderr);
}

// Standard output and error are written past the stdio buffers: check with
// the handle temporarily pointed at a file.
TEST(LogSink, StdoutWritesTheHandle) {
    mxtest::TempDir dir;
    std::string file = dir.file("out.txt");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Output already waiting in the stdio buffer must leave before handle 1 is swapped, or it
    // would end up in the test file.
    std::fflush(stdout);
    int saved = ::dup(1);
    ::dup2(fd, 1);
    int r1 = lxlstdout.wline("to handle 1");
    int r2 = cbtarget(const_cast<char*>("printf"), "via stdio");
    // This flush must come before the handle is restored, because the second line is still in the
    // stdio buffer and would otherwise go to the real output.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(fd);
    EXPECT_EQ(r1, 12);
    EXPECT_EQ(r2, 10);
    EXPECT_EQ(mxtest::TempDir::read(file), "to handle 1\nvia stdio\n");
}
