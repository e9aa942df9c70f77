// cab::cfd and cab::cfh against glibc stdio and POSIX on the same files, and
// the plain file functions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "streams/abcopy.h"
#include "streams/cfd.h"
#include "streams/cfh.h"
#include "streams/fdio.h"
#include "streams/filecopy.h"
#include "streams/oflags.h"
#include "streams/swatch.h"
#include "tempdir.h"
#include "win32/clock.h"

using namespace cab::of;

namespace {
// One step applied to our stream and to the oracle: read n, write text, seek.
struct Op {
    char kind;  // 'r' read, 'w' write, 's' seek, 't' tell
    // For a read, a is the byte count; for a seek, a is the offset and b the origin. Writes and
    // tells use neither.
    int a, b;
    // Null except for writes, which send exactly two bytes of it, so "XYZ" puts only "XY" into the
    // file.
    const char* text;
};
// Traced on the 46 bytes of kContent: the first read ends at 4, the seek goes to 6, the read of
// 100 gets the last 40 bytes and the next one gets 0. The seek to 43 lets "XY" replace bytes 43
// and 44. Later "ab" is written straight after a read that ended at 4, with no seek between, so
// bytes held from reading ahead must not shift where it lands. Origin 3 and the seek to before the
// start must both fail.
const Op kOps[] = {
    {'r', 4, 0, nullptr}, {'t', 0, 0, nullptr},  {'s', 2, 1, nullptr}, {'r', 100, 0, nullptr},
    {'r', 5, 0, nullptr}, {'s', -3, 2, nullptr}, {'w', 0, 0, "XYZ"},   {'s', 1, 0, nullptr},
    {'r', 3, 0, nullptr}, {'w', 0, 0, "ab"},     {'t', 0, 0, nullptr}, {'s', 0, 3, nullptr},
    {'s', 5, 0, nullptr}, {'r', 2, 0, nullptr},  {'t', 0, 0, nullptr}, {'s', -100, 1, nullptr},
};
const char kContent[] = "0123456789abcdefghijklmnopqrstuvwxyz\nline two\n";
}  // namespace

TEST(FileStreams, HandleStreamMatchesPosix) {
    mxtest::TempDir dir;
    std::string a = dir.write("a", kContent), b = dir.write("b", kContent);
    cab::cfh s;
    ASSERT_EQ(s.open(a.c_str(), RDWR | BINARY), 0);
    int fd = ::open(b.c_str(), O_RDWR);
    for (const Op& op : kOps) {
        // Zeroed, and longer than the largest read of 100, so the bytes read are followed by a
        // terminator and can be compared as strings.
        char x[128] = {}, y[128] = {};
        switch (op.kind) {
        case 'r':
            EXPECT_EQ(s.read(x, op.a), ::read(fd, y, op.a));
            EXPECT_STREQ(x, y);
            break;
        case 'w': EXPECT_EQ(s.write(op.text, 2), ::write(fd, op.text, 2)); break;
        case 's': {
            // The origin is checked before lseek is asked, because Linux gives 3 a meaning of its
            // own (SEEK_DATA) and would accept it, while the stream has to refuse it with -1.
            off_t r = (op.b >= 0 && op.b <= 2) ? ::lseek(fd, op.a, op.b) : -1;
            EXPECT_EQ(s.seek(op.a, op.b), r) << op.a << "," << op.b;
            break;
        }
        default: EXPECT_EQ(s.tell(), ::lseek(fd, 0, SEEK_CUR));
        }
    }
    ::close(fd);
    EXPECT_EQ(s.close(), 0);
    // Once closed, the stream answers -1 even to a read of zero bytes, which an open one could
    // satisfy without touching the null buffer.
    EXPECT_EQ(s.read(nullptr, 0), -1);
    EXPECT_EQ(s.flush(), -1);
    EXPECT_EQ(mxtest::TempDir::read(a), mxtest::TempDir::read(b));
}

TEST(FileStreams, FileStreamMatchesStdio) {
    mxtest::TempDir dir;
    std::string a = dir.write("a", kContent), b = dir.write("b", kContent);
    cab::cfd s;
    ASSERT_EQ(s.fopen(a.c_str(), "rb+"), 0);
    std::FILE* f = std::fopen(b.c_str(), "rb+");
    for (const Op& op : kOps) {
        char x[128] = {}, y[128] = {};
        switch (op.kind) {
        case 'r':
            EXPECT_EQ(s.read(x, op.a), static_cast<int>(std::fread(y, 1, op.a, f)));
            EXPECT_STREQ(x, y);
            break;
        case 'w': EXPECT_EQ(s.write(op.text, 2), static_cast<int>(std::fwrite(op.text, 1, 2, f))); break;
        case 's': {
            // fseek reports success as 0 rather than the new position, so ftell supplies the
            // number to compare with seek's result.
            long r = (op.b >= 0 && op.b <= 2 && std::fseek(f, op.a, op.b) == 0) ? std::ftell(f) : -1;
            EXPECT_EQ(s.seek(op.a, op.b), r) << op.a << "," << op.b;
            break;
        }
        default: EXPECT_EQ(s.tell(), std::ftell(f));
        }
    }
    // Both streams are closed before the files are compared, since written bytes may sit in a
    // buffer until then.
    std::fclose(f);
    s.close();
    EXPECT_EQ(mxtest::TempDir::read(a), mxtest::TempDir::read(b));
}

TEST(FileStreams, OpenByFlagsAndSelfPrint) {
    mxtest::TempDir dir;
    std::string p = dir.write("x", "abc");
    cab::cfd s;
    char buf[64];
    EXPECT_STREQ(s.print(buf), "ab.fd null");
    ASSERT_EQ(s.open(p.c_str(), BINARY | CREAT | APPEND | WRONLY), 0);
    // APPEND already shows in the position before the first write: the file holds 3 bytes, so tell
    // gives 3 and "d" lands behind "abc".
    EXPECT_EQ(s.tell(), 3);
    s.putstr("d");
    s.close();
    EXPECT_EQ(mxtest::TempDir::read(p), "abcd");
    EXPECT_EQ(s.open(p.c_str(), BINARY | EXCL), -1);  // no row: nothing tried
    cab::cfd out(stdout, 1);
    EXPECT_STREQ(out.print(buf), "ab.fd stdout");
    // Closing the wrapper must leave descriptor 1 open, because the test framework goes on
    // reporting through it.
    out.close();
    EXPECT_NE(fcntl(1, F_GETFD), -1);

    cab::cfh h;
    EXPECT_STREQ(h.print(buf), "abfh{ fd -1, clchmod -:0, pid 0 }");
    ASSERT_EQ(h.fopen(p.c_str(), "a+"), 0);
    EXPECT_EQ(h.tell(), 4);
    // The descriptor number depends on what the process has open, so the expected text is built
    // from handle() instead of being fixed.
    std::string expect = "abfh{ fd " + std::to_string(h.handle()) + ", clchmod f:10000, pid 0 }";
    EXPECT_EQ(h.print(buf), expect);
    h.close();
    EXPECT_EQ(h.seek(0, 3), -1);
}

TEST(FileStreams, DestructorsCloseOnlyWhatTheyOpened) {
    mxtest::TempDir dir;
    std::string p = dir.write("x", "abc");
    int fd = -1;
    {
        cab::cfh h;
        h.open(p.c_str(), RDONLY);
        // Kept outside the block so it can be probed once h is gone. The probe has to come before
        // the next open, which takes the lowest free number and may well get this one again.
        fd = h.handle();
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed by the destructor
    int borrowed = ::open(p.c_str(), O_RDONLY);
    {
        cab::cfh h(borrowed, 0, 0);
        char c;
        EXPECT_EQ(h.read(&c, 1), 1);
        // close ends the stream's own use of the descriptor, so isopen gives 0, yet the descriptor
        // itself stays open for its owner.
        h.close();
        EXPECT_EQ(h.isopen(), 0);
    }
    EXPECT_NE(fcntl(borrowed, F_GETFD), -1);
    // The borrowed descriptor is left at the logical position (after 1 byte),
    // even though the stream read ahead.
    EXPECT_EQ(::lseek(borrowed, 0, SEEK_CUR), 1);
    ::close(borrowed);
    std::FILE* f = std::fopen(p.c_str(), "r");
    { cab::cfd d(f, 0); }
    EXPECT_EQ(std::fgetc(f), 'a');  // still open
    std::fclose(f);
}

TEST(FileStreams, LinesOverBothClasses) {
    mxtest::TempDir dir;
    std::string text = "one\r\ntwo\n\nlast";
    std::string p = dir.write("l", text);
    cab::cfh h;
    cab::cfd d;
    ASSERT_EQ(h.open(p.c_str(), RDONLY), 0);
    ASSERT_EQ(d.fopen(p.c_str(), "rb"), 0);
    std::vector<cab::cbase*> streams = {&h, &d};
    // The same calls run through the base class on both streams. The first getline takes "one\r\n"
    // and stops at 5; gets with size 3 leaves room for the terminator, returns "tw" and stops at
    // 7. The next gets returns "o\n", 2 characters, because gets keeps the line end that getline
    // drops. That is why an empty line is 0 from getline, and the end of the file has to be -1 to
    // differ from it.
    for (cab::cbase* s : streams) {
        char buf[64];
        EXPECT_EQ(s->getline(buf), 3);
        EXPECT_STREQ(buf, "one");
        EXPECT_EQ(s->gets(buf, 3), 2);
        EXPECT_STREQ(buf, "tw");
        EXPECT_EQ(s->tell(), 7);
        EXPECT_EQ(s->gets(buf), 2);
        EXPECT_EQ(s->getline(buf), 0);
        EXPECT_EQ(s->gets(buf), 4);
        EXPECT_EQ(s->gets(buf), -1);
        EXPECT_EQ(s->seek(5, 0), 5);
        EXPECT_EQ(s->getc(), 't');
    }
    // A write after buffered reads lands at the logical position.
    cab::cfh w;
    ASSERT_EQ(w.open(p.c_str(), RDWR), 0);
    char buf[8];
    // This moves the logical position to 5, past "one\r\n", so the three written bytes replace
    // "two", however far the stream has read ahead.
    w.getline(buf);
    EXPECT_EQ(w.write("TWO", 3), 3);
    w.close();
    EXPECT_EQ(mxtest::TempDir::read(p), "one\r\nTWO\n\nlast");
}

// A class derived from cfd reads its lines a byte at a time through read:
// the reference of the two classes' line fast paths.
class bytelinefd : public cab::cfd {};

TEST(FileStreams, LineFastPathsMatchByteReads) {
    mxtest::TempDir dir;
    const std::string longline(5000, 'x');  // crosses the stdio and read-ahead buffers
    // Holds zero bytes inside its lines. The string below is built with an explicit length, sizeof
    // less the terminator, as a plain conversion would stop after "nul".
    static const char kZeros[] = "nul\0in\nthe\0\r\nline";
    const std::string texts[] = {
        "one\r\ntwo\n\nlast",
        "a\rb\r\r\nc\r",
        std::string(kZeros, sizeof kZeros - 1),
        "0123456789abcdefghij\r\n0123456789abcdef\n0123456789abcde\r",
        longline + "\r\n" + longline + "y\n\r\n" + longline,
        "\n\n\r\n\r",
    };
    // 16, 17 and 18 lie around the 16-character line in the texts, where the line end just fits or
    // just fails to fit. 20000 is more than any whole text here.
    const int sizes[] = {2, 3, 5, 16, 17, 18, 33, 64, 20000};
    int file = 0;
    for (const std::string& text : texts) {
        // The counter is raised here, so a failure message shows one more than the number in the
        // file name: 1 stands for "t0".
        const std::string p = dir.write("t" + std::to_string(file++), text);
        for (int size : sizes)
            for (int mode : {'l', 's'}) {
                cab::cfd d;
                cab::cfh h;
                bytelinefd ref;
                ASSERT_EQ(d.fopen(p.c_str(), "rb"), 0);
                ASSERT_EQ(h.open(p.c_str(), RDONLY), 0);
                ASSERT_EQ(ref.fopen(p.c_str(), "rb"), 0);
                std::vector<char> bd(size), bh(size), br(size);
                // The bound ends the loop if the end is never reported. The longest text has 5000
                // + 2 + 5001 + 1 + 2 + 5000 = 15006 bytes, so even size 2, at one byte a call,
                // finishes below 20000.
                for (int step = 0; step < 20000; ++step) {
                    const int rr = ref.readline(nullptr, br.data(), size, mode);
                    const int rd = d.readline(nullptr, bd.data(), size, mode);
                    const int rh = h.readline(nullptr, bh.data(), size, mode);
                    // Built from the returned count, not up to a terminator, so zero bytes inside
                    // a line take part in the comparison. At the end rr is negative and the text
                    // is empty.
                    const std::string want(br.data(), static_cast<std::size_t>(rr < 0 ? 0 : rr));
                    ASSERT_EQ(rd, rr) << file << " size " << size << " step " << step;
                    ASSERT_EQ(rh, rr) << file << " size " << size << " step " << step;
                    EXPECT_EQ(std::string(bd.data(), want.size()), want);
                    EXPECT_EQ(std::string(bh.data(), want.size()), want);
                    // Equal text is not enough: a reader that takes one line-end byte too many or
                    // too few shows up in its position first.
                    EXPECT_EQ(d.tell(), ref.tell());
                    EXPECT_EQ(h.tell(), ref.tell());
                    // Leaving only after the checks means the end result itself has been compared
                    // for all three streams.
                    if (rr < 0) break;
                }
            }
    }
}

TEST(FileStreams, CopyBetweenHandleStreams) {
    mxtest::TempDir dir;
    std::string data(300000, 0);
    // As 7 is odd, the values run through all 256 bytes before repeating, so zero and line-end
    // bytes are copied too.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    std::string src = dir.write("s", data);
    cab::cfh in, out;
    in.open(src.c_str(), RDONLY);
    out.open(dir.file("d").c_str(), WRONLY | CREAT | TRUNC);
    EXPECT_EQ(abcopyok(&out, &in), 300000);
    out.close();
    EXPECT_EQ(mxtest::TempDir::read(dir.file("d")), data);
}

TEST(FileFunctions, Redirections) {
    mxtest::TempDir dir;
    std::string p = dir.write("r", "x\n");
    std::FILE* f = nullptr;
    EXPECT_EQ(fdredir(&f, "=stdout", nullptr), stdout);
    // Closing leaves a standard stream open and f still pointing at it, whereas a file opened by
    // fdredir is closed and f becomes null, as the append case below shows.
    fdclose(&f);
    EXPECT_EQ(f, stdout);
    EXPECT_EQ(fdredir(&f, "=stdoutx", nullptr), nullptr);  // whole text only
    ASSERT_NE(fdredir(&f, (">>" + p).c_str(), nullptr), nullptr);
    std::fputs("y\n", f);
    fdclose(&f);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(mxtest::TempDir::read(p), "x\ny\n");
    ASSERT_NE(fdredir(&f, p.c_str(), nullptr), nullptr);  // read-only
    // The refusal may come from fputs or, if the text was first buffered, from fflush; either
    // counts.
    EXPECT_EQ(std::fputs("z", f) == EOF || std::fflush(f) == EOF, true);
    fdclose(&f);
    int h = -1;
    // "&2" yields descriptor 2 itself instead of a new one, and fhclose leaves h unchanged for it.
    // A handle opened from a path is reset to -1.
    EXPECT_EQ(fhredir(&h, "&2", 0, 0), 2);
    fhclose(&h);
    EXPECT_EQ(h, 2);
    EXPECT_GE(fhredir(&h, ("<" + p).c_str(), 0, 0666), 3);
    EXPECT_EQ(::write(h, "q", 1), -1);  // opened read-only
    fhclose(&h);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(fhopenok(&h, (">" + dir.file("new")).c_str(), 0, 0600), 1);
    fhclose(&h);
    EXPECT_EQ(fexist(dir.file("new").c_str()), 1);
    EXPECT_EQ(dexist(dir.path().c_str()), 1);
    EXPECT_EQ(dexist(p.c_str()), 0);
    // Shrinking a missing file must fail without creating it, which the fexist check after it
    // confirms.
    EXPECT_EQ(pathshrink(dir.file("missing").c_str(), 0), -1);
    EXPECT_EQ(fexist(dir.file("missing").c_str()), 0);
    EXPECT_EQ(pathshrink(p.c_str(), 1), 0);
    EXPECT_EQ(mxtest::TempDir::read(p), "x");
}

TEST(FileFunctions, LineReaders) {
    mxtest::TempDir dir;
    std::string p = dir.write("l", "abc\r\nde\nlast");
    int h = ::open(p.c_str(), O_RDONLY);
    char buf[64];
    int len = 0;
    // Size 1 has room for the terminator alone, so the call fails with an empty buffer. It must
    // also consume nothing: the next call still gets the whole first line, 5 bytes with "\r\n".
    EXPECT_EQ(fdgets(h, buf, &len, 1), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(fdgets(h, buf, &len, -1), 5);
    EXPECT_STREQ(buf, "abc\r\n");
    // Continues on the same descriptor right behind the line fdgets took, so neither reader may
    // lose bytes that lie beyond its own line.
    EXPECT_STREQ(fhreadline(h, buf, 64), "de");
    EXPECT_EQ(fdgets(h, buf, &len, 64), 4);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(fdgets(h, buf, &len, 64), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(len, -1);
    ::close(h);
    EXPECT_EQ(fdgets(-1, buf, nullptr, 64), -1);

    std::FILE* f = std::fopen(p.c_str(), "r");
    EXPECT_STREQ(freadline(f, buf, -1), "abc");
    int n = 0;
    EXPECT_EQ(fgetsn(f, buf, &n, 64), 3);
    EXPECT_EQ(freadlinen(f, buf, &n, 64), 4);
    EXPECT_EQ(freadline(f, buf, 64), nullptr);
    std::fclose(f);
    EXPECT_EQ(fgetsz(nullptr, buf, 10), nullptr);

    // n limits how much of the text is looked at, and -1 takes it whole. With "xy\n\nz" and 3,
    // only "xy\n" counts, so the result is "xy" with length 2. A line end in the middle, as in
    // "a\r\nb", stays.
    struct S {
        const char* in;
        int n;
        int result;
        const char* out;
    } cases[] = {{"abc\n\r\n", -1, 3, "abc"},
                 {"", -1, 0, ""},
                 {"a\r\nb", -1, 4, "a\r\nb"},
                 {"xy\n\nz", 3, 2, "xy"},
                 {"\n\r", -1, 0, ""}};
    for (const S& c : cases) {
        char b[16];
        // stripnl edits its argument in place, so it gets a copy; stripnlcpy below works from the
        // untouched original.
        std::strcpy(b, c.in);
        EXPECT_EQ(stripnl(b, c.n), c.result) << c.in;
        EXPECT_STREQ(b, c.out);
        char d[16];
        EXPECT_EQ(stripnlcpy(d, c.in, c.n), c.result);
        EXPECT_STREQ(d, c.out);
    }
    char small[3];
    // No size is passed, so the limit comes from the array type: two characters and the
    // terminator. The result is the length stored, not that of the source.
    EXPECT_EQ(stripnlcpy(small, "abcdef\n"), 2);
    EXPECT_STREQ(small, "ab");
}

TEST(FileFunctions, LineWalk) {
    mxtest::TempDir dir;
    std::string p = dir.write("w", "first\nsecond\n");
    std::vector<std::string> seen;
    // Phase 0 comes once before the lines with index -1, phase 1 once per line, and phase 2 at the
    // end with the line count as index. The 42 returned in phase 2 becomes the result of
    // fdforlines. The lambda captures nothing and reaches the list through arg. Lengths include
    // the newline, so "first\n" is 6.
    auto cb = [](void* arg, std::FILE*, char* line, int len, int index, int phase) -> int {
        static_cast<std::vector<std::string>*>(arg)->push_back(
            std::to_string(phase) + ":" + std::to_string(index) + ":" + std::to_string(len) + ":" + line);
        return phase == 2 ? 42 : 0;
    };
    EXPECT_EQ(fdforlines(cb, &seen, p.c_str(), nullptr), 42);
    std::vector<std::string> expect = {"0:-1:0:", "1:0:6:first\n", "1:1:7:second\n", "2:2:0:"};
    EXPECT_EQ(seen, expect);
    EXPECT_EQ(fdforlines(cb, &seen, dir.file("none").c_str(), nullptr), -1);
}

TEST(FileFunctions, Copies) {
    mxtest::TempDir dir;
    std::string data(40000, 'r');
    // A period of 26 does not divide block sizes such as 4096, so a block lost or copied twice
    // would break the pattern.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    std::string src = dir.write("s", data);
    std::string dst = dir.file("d");
    EXPECT_EQ(copyfile(dst.c_str(), src.c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(dst), data.size());
    EXPECT_EQ(mxtest::TempDir::read(dst), data);
    EXPECT_EQ(appendfile(dst.c_str(), src.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(dst), data + data);
    std::string fresh = dir.file("fresh");
    EXPECT_EQ(appendfile(fresh.c_str(), src.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(fresh), data);
    EXPECT_EQ(copyfile(dst.c_str(), dir.file("missing").c_str()), -1);

    int s = ::open(src.c_str(), O_RDONLY);
    int d = ::open(dir.file("ten").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(copyfd(d, 0, 0, s, 5, 0, 10), 0);
    EXPECT_EQ(mxtest::TempDir::read(dir.file("ten")), data.substr(5, 10));
    // The previous copy left the source at 5 + 10 = 15 and the destination at 10, so these 3 bytes
    // are data[15] to data[17], added behind the first ten.
    EXPECT_EQ(copyfd(d, 0, 7, s, 0, 9, 3), 0);  // origins outside 0-2: no move
    EXPECT_EQ(mxtest::TempDir::read(dir.file("ten")), data.substr(5, 10) + data.substr(15, 3));
    ::close(d);
    // A write that fails (read-only destination) is reported.
    int ro = ::open(src.c_str(), O_RDONLY);
    EXPECT_EQ(copyfdrest(ro, s), -1);
    EXPECT_EQ(copyfd(-1, 0, 0, s, 0, 0, -1), -1);
    ::close(ro);
    ::close(s);
    // Writes to this Linux device fail for lack of space, but stdio may buffer them first, so the
    // copy has to notice an error that surfaces late. Where the device does not exist, the check
    // is skipped.
    std::FILE* full = std::fopen("/dev/full", "w");
    std::FILE* in = std::fopen(src.c_str(), "r");
    if (full) {
        EXPECT_EQ(copyfprest(full, in), -1);
        std::fclose(full);
    }
    std::fclose(in);
    EXPECT_EQ(copyfp(nullptr, 0, 0, nullptr, 0, 0, -1), -1);
}

namespace {
// The time in microseconds that fakeclock reports; the test sets it from milliseconds, so the
// intervals are exact and nothing has to sleep.
std::int64_t g_usec = 0;
std::int64_t fakeclock() { return g_usec; }
}  // namespace

TEST(Stopwatch, Intervals) {
    win32::set_monotonic_source(fakeclock);
    struct Case {
        std::int64_t start_ms, stop_ms;
        // delta counts whole seconds, cut off: 1999 ms gives 1. micro wraps at 32 bits: 3000000 ms
        // is 3000000000 microseconds, which as an int becomes -1294967296.
        int milli, micro, delta;
    } cases[] = {
        {1000, 2999, 1999, 1999000, 1},
        {0, 3, 3, 3000, 0},
        {0xFFFFFFF0LL, 0x100000010LL, 32, 32000, 0},  // across the 32-bit wrap
        {0, 3000000, 3000000, static_cast<int>(3000000u * 1000u), 3000},
    };
    for (const Case& c : cases) {
        swatch sw;
        g_usec = c.start_ms * 1000;
        swstart(&sw);
        g_usec = c.stop_ms * 1000;
        swpause(&sw);
        EXPECT_EQ(swmilli(&sw), c.milli);
        EXPECT_EQ(swmicro(&sw), c.micro);
        EXPECT_EQ(swdelta(&sw), c.delta);
    }
    // The source is global to the process, so it is reset for later tests. The checks above are
    // all EXPECTs, which do not leave the function early, so this line is reached.
    win32::set_monotonic_source(nullptr);
}
