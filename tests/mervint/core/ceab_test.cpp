// The scrambled file stream: the line reader's table, every byte value
// through write and read, the substitution against its golden copy, the
// base's text writers and line reader, and failed writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tempdir.h"
#include "core/ceab.h"

namespace {

// The substitution as it was first shipped: files on disk depend on it.
const unsigned char kGolden[256] = {
    0x99, 0xF9, 0x2D, 0x28, 0xE2, 0x95, 0xD4, 0x18, 0xA5, 0x1E, 0x58, 0xAB, 0x7A, 0x86, 0xA6, 0x90,
    0xFF, 0x6D, 0xDB, 0x7F, 0x96, 0x34, 0xE4, 0xA1, 0x07, 0xA4, 0x83, 0x3B, 0x69, 0x31, 0x09, 0x8A,
    0x9C, 0x9F, 0x6F, 0x7E, 0x78, 0xE7, 0xB2, 0xCD, 0x03, 0x4B, 0xEC, 0xB8, 0xAC, 0x02, 0x55, 0x48,
    0x4F, 0x1D, 0xBF, 0x41, 0x15, 0xDC, 0x8D, 0x63, 0xAE, 0x4C, 0xAA, 0x1B, 0xF2, 0x92, 0x9A, 0x42,
    0xDF, 0x33, 0x3F, 0x60, 0xCC, 0x91, 0x74, 0x71, 0x2F, 0x75, 0x6A, 0x29, 0x39, 0xBE, 0xB0, 0x30,
    0xEE, 0x94, 0x9B, 0x7B, 0xBC, 0x2E, 0xE6, 0xCE, 0x0A, 0xEF, 0xD6, 0xDD, 0x7C, 0xBD, 0xCA, 0xC4,
    0x43, 0x81, 0xF3, 0x37, 0xFE, 0x97, 0xE5, 0xF5, 0x9E, 0x1C, 0x4A, 0x8E, 0xE8, 0x11, 0xDE, 0x22,
    0xCF, 0x47, 0xDA, 0xF8, 0x46, 0x49, 0xF7, 0xB7, 0x24, 0xFA, 0x0C, 0x53, 0x5C, 0xE3, 0x23, 0x13,
    0xD9, 0x61, 0xC0, 0x1A, 0xD1, 0xC1, 0x0D, 0xC9, 0x98, 0xE0, 0x1F, 0xCB, 0xC7, 0x36, 0x6B, 0xA7,
    0x0F, 0x45, 0x3D, 0xBA, 0x51, 0x05, 0x14, 0x65, 0x88, 0x00, 0x3E, 0x52, 0x20, 0xA9, 0x68, 0x21,
    0xAD, 0x17, 0xFD, 0xD0, 0x19, 0x08, 0x0E, 0x8F, 0xAF, 0x9D, 0x3A, 0x0B, 0x2C, 0xA0, 0x38, 0xA8,
    0x4E, 0xF1, 0x26, 0xC8, 0xD2, 0xFB, 0xEB, 0x77, 0x2B, 0xEA, 0x93, 0xC6, 0x54, 0x5D, 0x4D, 0x32,
    0x82, 0x85, 0xD3, 0xFC, 0x5F, 0xD5, 0xBB, 0x8C, 0xB3, 0x87, 0x5E, 0x8B, 0x44, 0x27, 0x57, 0x70,
    0xA3, 0x84, 0xB4, 0xC2, 0x06, 0xC5, 0x5A, 0xD8, 0xD7, 0x80, 0x72, 0x12, 0x35, 0x5B, 0x6E, 0x40,
    0x89, 0xF0, 0x04, 0x7D, 0x16, 0x66, 0x56, 0x25, 0x6C, 0xF6, 0xB9, 0xB6, 0x2A, 0xF4, 0x50, 0x59,
    0xE1, 0xB1, 0x3C, 0x62, 0xED, 0x67, 0xE9, 0x76, 0x73, 0x01, 0x79, 0xB5, 0xC3, 0xA2, 0x64, 0x10,
};

// The index goes through unsigned char because a plain char may be negative from 0x80 up. As the
// table is its own inverse, the same function would also turn scrambled text back.
std::string scrambled(const std::string& plain) {
    std::string s = plain;
    for (char& c : s) c = static_cast<char>(kGolden[static_cast<unsigned char>(c)]);
    return s;
}

// The substitution swaps bytes in pairs: 0x00 becomes 0x99 and 0x99 becomes 0x00. One function
// therefore serves reading and writing, and a single changed entry would break its partner as well
// as existing files.
TEST(Ceab, TableIsTheGoldenPairing) {
    for (int c = 0; c < 256; ++c) {
        const unsigned char s = ceab::scramble(static_cast<unsigned char>(c));
        EXPECT_EQ(s, kGolden[c]) << c;
        // No byte may map to itself; the test of the bytes on disk further down depends on this.
        EXPECT_NE(s, c) << c;
        EXPECT_EQ(ceab::scramble(s), c) << c;
    }
}

TEST(Ceab, ReadLineTable) {
    mxtest::TempDir dir;
    // The size includes the terminating zero. A result of 0 means a line feed was met or the
    // buffer was full; -1 means the data ran out, perhaps after some text. Carriage returns vanish
    // wherever they stand, while zero bytes are kept. With size 5, "abcdefg" gives "abcd", and the
    // byte that finds the buffer full is consumed: that is why "xy" follows cleanly after
    // "abcd\n", and why "fg" follows here without the e. With size 1 each call uses up one byte
    // and stores none.
    const struct {
        std::string bytes;
        int size;
        std::vector<std::pair<std::string, int>> lines;
    } cases[] = {
        {"ab\ncd", 100, {{"ab", 0}, {"cd", -1}, {"", -1}}},
        {"a\rb\n", 100, {{"ab", 0}, {"", -1}}},
        {"abcd\nxy\n", 5, {{"abcd", 0}, {"xy", 0}, {"", -1}}},
        {"abcdefg\n", 5, {{"abcd", 0}, {"fg", 0}, {"", -1}}},
        {"", 5, {{"", -1}}},
        {"\r\n\r\r\n", 5, {{"", 0}, {"", 0}, {"", -1}}},
        {std::string("a\0b\n", 4), 10, {{std::string("a\0b", 3), 0}}},
        {"xyz", 1, {{"", 0}, {"", 0}, {"", 0}, {"", -1}}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("lines", scrambled(c.bytes));
        ceab f;
        ASSERT_EQ(f.fopen(path.c_str(), "rb"), 0);
        char buf[100];
        for (const auto& [text, result] : c.lines) {
            // Filling the buffer first makes sure that the terminator checked below was written by
            // this call and is not left from an earlier one.
            std::memset(buf, 'X', sizeof buf);
            EXPECT_EQ(f.readline(buf, c.size), result) << c.bytes;
            const std::size_t len = text.size();
            // Built with an explicit length, because the line holding a zero byte would otherwise
            // be cut at it.
            EXPECT_EQ(std::string(buf, len), text) << c.bytes;
            EXPECT_EQ(buf[len], 0) << c.bytes;
        }
    }
    ceab closed;
    char buf[4] = "abc";
    // Even a failing call leaves an empty string behind, so a caller never sees its old text
    // again.
    EXPECT_EQ(closed.readline(buf), -1);
    EXPECT_STREQ(buf, "");
    // With no room even for the terminator, the call can only fail.
    EXPECT_EQ(closed.readline(buf, 0), -1);
}

TEST(Ceab, EveryByteRoundTripsAndDiffersOnDisk) {
    mxtest::TempDir dir;
    const std::string path = dir.file("all");
    std::string plain;
    // Five rounds of all 256 values make 1280 bytes.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 256; ++c) plain += static_cast<char>(c);
    {
        ceab w;
        ASSERT_EQ(w.fopen(path.c_str(), "wb"), 0);
        EXPECT_EQ(w.write(plain.data(), static_cast<int>(plain.size())), static_cast<int>(plain.size()));
        // Closed before the file is read by other means, so that nothing is still waiting in the
        // stream.
        w.close();
    }
    const std::string disk = mxtest::TempDir::read(path);
    ASSERT_EQ(disk.size(), plain.size());
    EXPECT_EQ(disk, scrambled(plain));
    for (std::size_t i = 0; i < disk.size(); ++i) ASSERT_NE(disk[i], plain[i]) << i;
    // Another object, over a descriptor of its own.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        ceab r(fd);
        // Ten bytes more than the file holds: the read must return the 1280 that exist, and the
        // next one 0 for the end.
        std::string back(plain.size() + 10, '\0');
        EXPECT_EQ(r.read(back.data(), static_cast<int>(back.size())), static_cast<int>(plain.size()));
        back.resize(plain.size());
        EXPECT_EQ(back, plain);
        EXPECT_EQ(r.read(back.data(), 1), 0);
    }
    // Borrowed: the descriptor is still open.
    EXPECT_EQ(::close(fd), 0);
}

TEST(Ceab, TextWritersAndLineReaderOfTheBaseAreScrambled) {
    mxtest::TempDir dir;
    const std::string path = dir.file("text");
    {
        ceab w;
        ASSERT_EQ(w.fopen(path.c_str(), "wb"), 0);
        // The expected file shows what this writes: the whole string, as its length is given as
        // -1, and a single line feed for 'l'.
        w.wtext("first", -1, 'l');
        int pos = 0, count = 0;
        w.putend(&pos, &count, "second\r\nthird", 13);
        EXPECT_EQ(pos, 6);
        EXPECT_EQ(count, 13);
    }
    // The stream was never closed by hand; leaving the block has to bring its data to disk before
    // this read.
    EXPECT_EQ(mxtest::TempDir::read(path), scrambled("first\nsecond\r\nthird"));
    ceab r;
    ASSERT_EQ(r.fopen(path.c_str(), "rb"), 0);
    char buf[64];
    // Unlike readline, gets returns the length and keeps the line ending, carriage return
    // included: 6 for "first\n" and 8 for "second\r\n".
    EXPECT_EQ(r.gets(buf, 64), 6);
    EXPECT_STREQ(buf, "first\n");
    EXPECT_EQ(r.gets(buf, 64), 8);
    EXPECT_STREQ(buf, "second\r\n");
    // Both readers share one position, so readline goes on after the second line. The last line
    // has no line feed and comes with -1, so a caller must look at the buffer before it stops at
    // that result.
    EXPECT_EQ(r.readline(buf), -1);
    EXPECT_STREQ(buf, "third");
}

TEST(Ceab, FailedWritesAreReported) {
    mxtest::TempDir dir;
    ceab closed;
    EXPECT_EQ(closed.write("abc", 3), -1);
    const std::string path = dir.write("ro", "x");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // The block ends the object's life before the descriptor it borrowed is closed.
        ceab ro(fd);
        EXPECT_EQ(ro.write("abc", 3), -1);
    }
    ::close(fd);
    // A full device: the bytes before the failure.
    ceab full;
    // Skipped where the device is missing. No byte gets through to it, so the result is -1 and not
    // a count.
    if (full.fopen("/dev/full", "wb") == 0) {
        EXPECT_EQ(full.write("abc", 3), -1);
    }
    EXPECT_EQ(mxtest::TempDir::read(path), "x");
}

TEST(Ceab, OpenerFeedsAModeZeroMacroFile) {
    mxtest::TempDir dir;
    const std::string path = dir.write(
        "macros.mac", scrambled("-Desc{a} -Name{GROSS} -Value{SALES+OTHER}\r\n-Name{NET} -Value{GROSS-TAX}"));
    EXPECT_EQ(ceabopener(dir.file("missing").c_str()), nullptr);
    auto ex = std::make_unique<cmacexp>();
    // The opener has to be in place before open is called with mode 0, as that is how the macro
    // file gets a stream that unscrambles.
    ex->setmode0(ceabopener);
    EXPECT_EQ(ex->open(path.c_str(), 0), 0);
    // The second macro counts although no line ending follows it.
    EXPECT_EQ(ex->total, 2);
    char out[200];
    EXPECT_EQ(ex->getvalue(out, sizeof out, "NET"), 0);
    EXPECT_STREQ(out, "GROSS-TAX");
    // getvalue returns the stored text as it is, while expand replaces the names it knows: GROSS
    // turns into SALES+OTHER, and TAX stays because no macro has that name. No brackets are put
    // around the inserted text.
    EXPECT_EQ(ex->expand(out, sizeof out, "NET", -1), 0);
    EXPECT_STREQ(out, "SALES+OTHER-TAX");
}

}  // namespace
