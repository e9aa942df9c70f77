/*
 * Drives the trace log through its control strings and compares the exact text that arrives in a
 * file or on a standard stream. A control string switches the log on or off with + or -, names a
 * target after w or a, and sets the line template after t. Switch, target, template, depth and
 * time mark outlive a call, so the fixture resets the log around each test and many loops reset it
 * again for each row. Time comes from a variable the tests advance by hand, which makes the
 * printed times exact. The later tests cover the ring of short-lived texts, the names of bytes and
 * streams, and the elapsed-time helper.
 */
#include "textutil/dlog.h"

#include "tempdir.h"
#include "win32/clock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The fake time in microseconds: the clock test at the end reads 5000000 as 5 seconds.
std::int64_t g_now = 0;
std::int64_t test_clock() { return g_now; }

// The log writes into a fresh file of a temporary folder; the clock stands
// still unless a test moves it.
class Dlog : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that neither depth nor settings of an earlier test reach this
        // one; the file is opened last, under the new clock.
        tu::dlog_reset();
        g_now = 1000000000;
        win32::set_monotonic_source(test_clock);
        path = dir.file("trace.log");
        dlogctl("+w%s", path.c_str());
    }
    void TearDown() override {
        // The log lets go of its state while the folder still exists, since the members are
        // destroyed only after TearDown.
        tu::dlog_reset();
        win32::set_monotonic_source(nullptr);
    }
    std::string text() const { return mxtest::TempDir::read(path); }

    mxtest::TempDir dir;
    std::string path;
};

TEST_F(Dlog, ExampleLinesOfTheDefaultAndTheEmptyTemplate) {
    for (const char* tmpl : {"", "t()"}) {
        tu::dlog_reset();
        // Opening with a rather than w keeps the lines of the first round, so the file ends up
        // with both rounds. Fractions are cut, not rounded: 1234567 microseconds print as 1.234.
        dlogctl("+a%s|%s", path.c_str(), tmpl);
        dlogentr("cglob::init()");
        g_now += 2500;
        dlog("StartUpDir= %s", "/opt/mx");
        g_now += 345;
        dlog("third %d", 3);
        g_now += 1234567;
        dlogquit("cglob::init()");
        EXPECT_EQ(tu::dlog_depth(), 0);
    }
    EXPECT_EQ(text(),
              "Z     .     > cglob::init()\n"
              "M 2.500     : StartUpDir= /opt/mx\n"
              "U   345     : third 3\n"
              "S 1.234     < cglob::init()\n"
              "Z     .     > cglob::init()\n"
              "M     2     : StartUpDir= /opt/mx\n"
              "Z     .     : third 3\n"
              "S 1.234     < cglob::init()\n");
}

TEST_F(Dlog, TimeFieldsByLetterWidthAndElapsedTime) {
    // The first field of a run shows no time; the second the time since.
    struct Case {
        // The time letter with an optional width that includes the unit letter; 7 is the default
        // and 3 the least, so u1 prints like u3. u moves from U to M at 1000 microseconds and to S
        // at 1000000, m starts at milliseconds, and U and M stay with their unit. A longer number
        // widens the field: "U2000000" has 8 characters.
        const char* tmpl;
        const char* first;
        std::int64_t delta;
        const char* want;
    } cases[] = {
        {"u", "Z     .", 999, "U   999"},
        {"u", "Z     .", 1000, "M 1.000"},
        {"u", "Z     .", 999999, "M999.999"},
        {"u", "Z     .", 1000000, "S 1.000"},
        {"u", "Z     .", -5, "U    -5"},
        {"m", "Z     .", 999, "Z     ."},
        {"m", "Z     .", 1500, "M     1"},
        {"m", "Z     .", 2345678, "S 2.345"},
        {"U", "Z     .", 2000000, "U2000000"},
        {"M", "Z     .", 1500, "M     1"},
        {"M", "Z     .", 300, "M     0"},
        {"u3", "Z .", 5, "U 5"},
        {"u1", "Z .", 5, "U 5"},
        {"u9", "Z       .", 1500, "M   1.500"},
        // Long pauses do not wrap around 2^31 microseconds.
        {"u", "Z     .", 3000000000LL, "S3000.000"},
        {"U", "Z     .", 2147483653LL, "U2147483653"},
    };
    std::string want;
    for (const Case& c : cases) {
        tu::dlog_reset();
        dlogctl(("+a" + path + "|nt(" + c.tmpl + "N)").c_str());
        dlog("first");
        g_now += c.delta;
        dlog("second");
        // The rows append to the same file, so the expected text is collected and compared once at
        // the end.
        want += std::string(c.first) + "\n" + c.want + "\n";
    }
    EXPECT_EQ(text(), want);
}

TEST_F(Dlog, TheTimeMarkIsSharedByEveryField) {
    dlogctl("t(u|u)");
    dlog("x");
    g_now += 50;
    dlog("y");
    // The first field of a line takes the elapsed time and moves the mark, which leaves nothing
    // for the second. The template has no N, so both lines run together.
    EXPECT_EQ(text(), "Z     .|Z     .U    50|Z     .");
}

TEST_F(Dlog, IndentationByDepth) {
    struct Case {
        int depth;
        // The first digit is the number of blanks per level, 4 if absent, and the second is taken
        // off the total: i21 at depth 3 gives 3 * 2 - 1 = 5. The result does not go below zero.
        // Depth 19 still gives 76 blanks, but depth 20 gives none.
        const char* tmpl;
        int blanks;
    } cases[] = {
        {1, "i", 4},   {3, "i2", 6}, {3, "i21", 5}, {0, "i21", 0},
        {19, "i", 76}, {20, "i", 0}, {-1, "i", 0},  {2, "i0", 0},
    };
    // Each depth is reached while the log is off.
    std::string want;
    for (const Case& c : cases) {
        tu::dlog_reset();
        for (int i = 0; i < c.depth; ++i) dlogentr("in");
        // Leaving without having entered takes the depth below zero, which the row with -1 needs.
        for (int i = 0; i > c.depth; --i) dlogquit("out");
        EXPECT_EQ(tu::dlog_depth(), c.depth);
        dlogctl(("+a" + path + "|t(" + c.tmpl + "l|)").c_str());
        dlog("m");
        want += std::string(static_cast<std::size_t>(c.blanks), ' ') + ":|";
    }
    EXPECT_EQ(text(), want);
}

TEST_F(Dlog, TemplateLettersAndArguments) {
    struct Case {
        // Line-end letters stand outside the template. An r holds for a template set later, so N
        // then writes "\r\n"; a following n goes back to "\n".
        const char* ctl;
        const char* want;
    } cases[] = {
        {"t(l_o)", ": msg"},  // no N: no line end
        {"t(lN)", ":\n"},     // no o: no message
        {"t(5o9)", "5msg9"},  // digits elsewhere are text
        {"t([o])", "[msg]"},
        {"t[{o}]", "{msg}"},
        {"t(o C|)", "msg              |"},
        {"t(oL|)", "msg          |"},
        {"t(o o)", "msg msg"},
        {"t(o) -tX_o +", "X msg"},  // unbracketed: to the blank
        {"t(o)r t(oN)", "msg\r\n"},
        {"t(oN)rn", "msg\n"},
    };
    for (const Case& c : cases) {
        // Each row is checked against the whole file, so the text of the row before has to go.
        std::remove(path.c_str());
        tu::dlog_reset();
        dlogctl(("+a" + path).c_str());
        dlogctl(c.ctl);
        dlog("msg");
        EXPECT_EQ(text(), c.want) << c.ctl;
    }
}

TEST_F(Dlog, TargetsFilesAndStandardStreams) {
    // A path with blanks in brackets, a '%' taken as it stands, blanks and
    // tabs around a target, and an opening bracket without its closer.
    struct Case {
        std::string ctl;
        std::string file;
    } cases[] = {
        {"+a(" + dir.file("with blank.log") + ")t(o)", "with blank.log"},
        {"+a" + dir.file("100%s.log") + "|t(o)", "100%s.log"},
        {"+a \t" + dir.file("trim.log") + " \t|t(o)", "trim.log"},
    };
    for (const Case& c : cases) {
        tu::dlog_reset();
        dlogctl(c.ctl.c_str());
        dlog("x");
        EXPECT_EQ(mxtest::TempDir::read(dir.file(c.file)), "x") << c.ctl;
    }
    // An opening bracket without its closer is part of the path.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The name "(open.log" is relative, so the file lands in whatever folder is current. The test
    // moves into the temporary one and returns only after the line is written.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    dlogctl("t(o)a(open.log");
    dlog("y");
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(mxtest::TempDir::read(dir.file("(open.log")), "y");

    tu::dlog_reset();
    // A target of & is standard output and &2 is standard error.
    dlogctl("+t(o)&");
    testing::internal::CaptureStdout();
    dlog("to stdout");
    // stdout is buffered and has to be pushed out before the captured text is read; stderr is not.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout");

    dir.write("keep.log", "old\n");
    dlogctl("w&2");
    testing::internal::CaptureStderr();
    dlog("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr");
}

TEST_F(Dlog, WStartsTheFileFreshAStartsNothing) {
    std::string p = dir.write("old.log", "old\n");
    dlogctl(("+a" + p + "|t(oN)").c_str());
    dlog("one");
    EXPECT_EQ(mxtest::TempDir::read(p), "old\none\n");
    // w empties the file when the control string is read, not at the first line, and the lines
    // after it append. The template from the call before still applies.
    dlogctl(("w" + p).c_str());
    EXPECT_EQ(mxtest::TempDir::read(p), "");
    dlog("two");
    dlog("three");
    EXPECT_EQ(mxtest::TempDir::read(p), "two\nthree\n");

    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The mask drops the file type bits. What remains is read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Dlog, LongLinesKeepTheirEndAndArgumentsAreCut) {
    dlogctl("t(l_oN)");
    std::string big(30000, 'x');
    dlog("%s", big.c_str());
    std::string t = text();
    // ": " and the line end take 3 of the 19999 characters, so 19996 of the 30000 x remain. The
    // message is shortened, not the end of the line.
    ASSERT_EQ(t.size(), 19999u);
    EXPECT_EQ(t.substr(0, 4), ": xx");
    EXPECT_EQ(t.back(), '\n');

    std::remove(path.c_str());
    dlogctl(("t(" + std::string(250, 'y') + ")").c_str());
    dlog("m");
    // A template is cut to 199 characters; y is no template letter and prints as itself.
    EXPECT_EQ(text(), std::string(199, 'y'));
}

TEST_F(Dlog, OffWritesNothingFormatsNothingButCountsDepth) {
    dlogctl("-");
    // A pointer that must never be read: formatting it would crash.
    const char* bad = reinterpret_cast<const char*>(std::uintptr_t{16});
    dlogentr("%s", bad);
    dlog("%s", bad);
    dlogentr("a");
    EXPECT_EQ(tu::dlog_depth(), 2);
    dlogquit("%s", bad);
    EXPECT_EQ(tu::dlog_depth(), 1);
    EXPECT_EQ(text(), "");
    // dlograw writes even while the log is off, without a template but with a line end.
    dlograw("raw line");
    EXPECT_EQ(text(), "raw line\n");
    dlogctl("+");
    dlog("on");
    EXPECT_EQ(text(), "raw line\nZ     .     : on\n");
    EXPECT_EQ(tu::dlog_on(), 1);
}

TEST_F(Dlog, TextPool) {
    EXPECT_STREQ(ringstr(nullptr), "null");
    char* a = ringstr("a");
    char* b = ringstr("b");
    // Even a one-letter text takes 20 bytes of the pool.
    EXPECT_EQ(b - a, 20);
    EXPECT_STREQ(a, "a");
    EXPECT_STREQ(ringtext(nullptr, 50), "");
    EXPECT_STREQ(ringtext("abc", 3), "abc");  // count without end mark
    EXPECT_STREQ(ringprintf("%d-%s", 7, "x"), "7-x");

    tu::dlog_reset();
    std::string big(25000, 'z');
    char* p = ringstr(big.c_str());
    // A text is cut so that it fills the 20000 bytes with its terminator. A pointer from the pool
    // is good only until the pool wraps: the next call returns the same address and overwrites the
    // text.
    EXPECT_EQ(std::strlen(p), 19999u);
    // The pool is full: the next text wraps to the start.
    EXPECT_EQ(ringstr("w"), p);
    char* q = ringtext(nullptr, 19960);
    EXPECT_EQ(q - p, 20);        // 20 + 19960 + 20 stays below the end
    EXPECT_EQ(ringstr("r"), p);  // 19980 + 20 reaches it: wraps
}

TEST(DlogText, ByteTexts) {
    struct Case {
        int c;
        const char* want;
    } cases[] = {
        {-1, "[EOF]"}, {0, "_"},    {7, "\\a"},    {8, "\\b"},    {9, "\\t"},
        {10, "\\n"},   {11, "\\v"}, {12, "\\f"},   {13, "\\r"},   {'A', "A"},
        {' ', " "},    {1, "[01]"}, {127, "[7F]"}, {200, "[C8]"}, {-2, "[FE]"},
    };
    // Six bytes hold the longest result, "[EOF]", and its terminator.
    char buf[6];
    for (const Case& c : cases) EXPECT_STREQ(bytetext(buf, c.c), c.want) << c.c;
    // The type of the argument decides how the same bit pattern reads: -1 means end of file, while
    // the unsigned 255 is an ordinary byte.
    EXPECT_STREQ(bytetext(buf, static_cast<signed char>(-1)), "[EOF]");
    EXPECT_STREQ(bytetext(buf, static_cast<unsigned char>(0xFF)), "[FF]");
    EXPECT_STREQ(bytetext(buf, static_cast<char>(0xFF)), "[EOF]");
}

TEST(DlogText, StreamNames) {
    char buf[tu::kStreamNameSize];
    EXPECT_STREQ(streamname(buf, nullptr), "null");
    EXPECT_STREQ(streamname(buf, stdin), "stdin");
    EXPECT_STREQ(streamname(buf, stdout), "stdout");
    EXPECT_STREQ(streamname(buf, stderr), "stderr");
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    char want[32];
    // Other streams are named by the address of their FILE object, so the expected name can only
    // be built at run time.
    std::snprintf(want, sizeof want, "fd:%lX",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(f)));
    EXPECT_STREQ(streamname(buf, f), want);  // the full 64-bit address
    std::fclose(f);
    char small[8];
    EXPECT_STREQ(streamname(small, sizeof small, stderr), "stderr");
    EXPECT_STREQ(streamname(small, 4, stderr), "std");
}

TEST(DlogClock, UsecSinceMovesTheMark) {
    win32::set_monotonic_source(test_clock);
    g_now = 5000000;
    int s = 0, u = 0;
    EXPECT_EQ(usecsince(&s, &u), 0);  // unset: set to now
    EXPECT_EQ(s, 5);
    g_now += 3000000123LL;
    // 3000000123 is more than 32 signed bits hold, so the result has to be 64 bits wide. The call
    // also moves the mark, which is why the next one gives 0.
    EXPECT_EQ(usecsince(&s, &u), 3000000123LL);
    EXPECT_EQ(usecsince(&s, &u), 0);
    EXPECT_EQ(usecsince(nullptr, nullptr), 0);
    nowusec(&s, &u);
    EXPECT_EQ(static_cast<std::int64_t>(s) * 1000000 + u, g_now);
    win32::set_monotonic_source(nullptr);

    char buf[40];
    EXPECT_EQ(dlogstack(nullptr), 0);
    EXPECT_EQ(dlogstack(buf), 16);
    tu::dlog_reset();
}

}  // namespace
