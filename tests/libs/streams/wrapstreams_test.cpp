/*
 * Exercises the stream wrappers and the memory streams beneath them. Most tests put a wrapper on a
 * block of known letters, move one of the two, and compare the positions of both. That shows which
 * wrappers share the inner stream's position and which keep their own. Two helper classes expose
 * what results alone would hide: one logs the position given to each encoding hook, the other cuts
 * or fails transfers at a chosen call.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "streams/cende.h"
#include "streams/cmb.h"
#include "streams/cpart.h"
#include "streams/credir.h"
#include "textutil/strwarn.h"

namespace {

// A memory stream over a 300-byte block of known bytes.
struct Block {
    // The stream is given the array's address before the constructor body fills it. The tests read
    // the letters back through it, so it works on this array itself, which must live as long as
    // the stream.
    char bytes[300];
    cab::cmb s{bytes, 300, 0};
    Block() {
        for (int i = 0; i < 300; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    }
};

TEST(Credir, WithoutInnerAnswersMinusOneExceptFlushAndIsopen) {
    cab::credir r;
    char buf[16];
    EXPECT_EQ(r.read(buf, 4), -1);
    EXPECT_EQ(r.write("ab", 2), -1);
    EXPECT_EQ(r.wtext("ab", 2, 'l'), -1);
    EXPECT_EQ(r.seek(0, 0), -1);
    EXPECT_EQ(r.tell(), -1);
    EXPECT_EQ(r.fopen("x", "r"), -1);
    EXPECT_EQ(r.open("x", 0), -1);
    EXPECT_EQ(r.openspec("x"), -1);
    EXPECT_EQ(r.close(), -1);
    EXPECT_EQ(r.flush(), 0);
    EXPECT_EQ(r.isopen(), 0);
    EXPECT_EQ(r.inner(), nullptr);
    EXPECT_STREQ(r.print(buf), "^null");
}

TEST(Credir, ForwardsAndNestsThePrint) {
    Block b;
    cab::credir r(&b.s);
    char buf[8];
    EXPECT_EQ(r.read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // The wrapper has no position of its own here: after three bytes are read through it, both it
    // and the block stand at 3.
    EXPECT_EQ(r.tell(), 3);
    EXPECT_EQ(r.isopen(), 1);
    char p1[300], p2[300];
    b.s.print(p1);
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    EXPECT_EQ(std::string(r.print(p2)), "^" + std::string(p1));
    MX_STRING_WARNINGS_ON
    r.close();
    EXPECT_EQ(b.s.tell(), 3);  // close is forwarded; the memory stream keeps its place
}

TEST(Cpart, WindowReadsSeeksAndFailsOutside) {
    Block b;
    cab::cpart w(&b.s, 100, 200);
    char buf[500];
    EXPECT_EQ(b.s.tell(), 0);        // construction does not move the inner stream
    // The inner stream is at 0 and the window covers 100 to 200, so a seek through the window must
    // come before the first read.
    EXPECT_EQ(w.read(buf, 10), -1);  // inner stands outside the window
    EXPECT_EQ(w.tell(), -1);
    EXPECT_EQ(w.seek(0, 0), 0);
    EXPECT_EQ(b.s.tell(), 100);
    EXPECT_EQ(w.tell(), 0);
    EXPECT_EQ(w.read(buf, 500), 100);
    EXPECT_EQ(buf[0], b.bytes[100]);
    EXPECT_EQ(w.read(buf, 500), 0);
    EXPECT_EQ(w.seek(150, 0), -1);
    EXPECT_EQ(b.s.tell(), 200);  // left where it was

    // Rows run in order on one stream, each starting where the last one ended. Whence 0, 1 and 2
    // count from the window's start, the current place and its end; 9 takes the offset as an inner
    // position, so 150 gives 150 - 100 = 50. A target outside the window returns -1 and moves
    // nothing: 155 - 56 = 99 leaves the inner stream at 155.
    struct Case {
        int offset, whence, want, innerafter;
    } cases[] = {
        {10, 0, 10, 110},  {-5, 2, 95, 195}, {-100, 2, 0, 100}, {1, 2, -1, 100},
        {150, 9, 50, 150}, {99, 9, -1, 150}, {5, 1, 55, 155},   {-56, 1, -1, 155},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.seek(c.offset, c.whence), c.want) << c.offset << "," << c.whence;
        EXPECT_EQ(b.s.tell(), c.innerafter) << c.offset << "," << c.whence;
    }
}

TEST(Cpart, FailureValueWithNegativeLowerBound) {
    Block b;
    cab::cpart w(&b.s, -10, 50);
    // The failure value depends on the lower bound: -10 - 1 = -11 here, against -1 for the window
    // starting at 100. A caller comparing with -1 alone would miss this failure.
    EXPECT_EQ(w.seek(100, 0), -11);
    cab::cpart none;
    EXPECT_EQ(none.seek(0, 0), -1);
    char buf[4];
    EXPECT_EQ(none.read(buf, 4), -1);
}

TEST(Cpart, WritesAndTextsAreCutToTheWindow) {
    Block b;
    cab::cpart w(&b.s, 10, 20);
    w.seek(6, 0);
    // Offset 6 is inner position 16, so four bytes remain before the bound at 20 and the count
    // returned is 4, not 10.
    EXPECT_EQ(w.write("0123456789", 10), 4);
    EXPECT_EQ(std::string(b.bytes + 16, 4), "0123");
    EXPECT_EQ(b.bytes[20], 'u');  // untouched just past the window
    w.seek(8, 0);
    // A text written with putline stays inside the window too.
    w.putline("XYZ");
    EXPECT_EQ(std::string(b.bytes + 18, 2), "XY");
    EXPECT_EQ(b.bytes[20], 'u');
    char buf[64];
    EXPECT_STREQ(cab::cpart().print(buf), "ab.part{ null, fr 0, to 0 }");
}

// Records every hook call; encodes by adding the position's low byte.
class WrapRecorder : public cab::cende {
public:
    using cab::cende::cende;
    std::vector<int> encpos, decpos;
    unsigned char encbyte(unsigned char b, int pos) noexcept override {
        encpos.push_back(pos);
        return static_cast<unsigned char>(b + pos);
    }
    // Undoes encbyte modulo 256, but only when given the same position. A round trip therefore
    // fails if reading numbers the bytes differently from writing.
    unsigned char decbyte(unsigned char b, int pos) noexcept override {
        decpos.push_back(pos);
        return static_cast<unsigned char>(b - pos);
    }
};

// A stream that takes at most `limit` bytes per call, and fails from call
// number `failat` on.
class Stingy : public cab::cbase {
public:
    using cab::cbase::read;
    using cab::cbase::write;
    // The defaults are far above any count used here, so a fresh object neither shortens nor fails
    // a call.
    int limit = 1 << 30, failat = 1 << 30, calls = 0;
    std::string data;
    int write(const void* p, int n) noexcept override {
        // The call is counted before the comparison, so failat 1 fails the very first call, and a
        // failed call stores nothing.
        if (++calls >= failat) return -1;
        int m = n < limit ? n : limit;
        data.append(static_cast<const char*>(p), static_cast<std::size_t>(m));
        return m;
    }
    int read(void* p, int n) noexcept override {
        if (++calls >= failat) return -1;
        int m = n < limit ? n : limit;
        std::memset(p, 'r', static_cast<std::size_t>(m));
        return m;
    }
};

TEST(Cende, PositionsRunThroughBlocksAndReadBack) {
    std::vector<char> store(1200);
    cab::cmb mem(store.data(), 1200, 0);
    std::vector<char> plain(1200);
    for (int i = 0; i < 1200; ++i) plain[i] = static_cast<char>(i * 7);
    WrapRecorder w(&mem, 1000);
    EXPECT_EQ(w.write(plain.data(), 1200), 1200);
    EXPECT_EQ(w.tell(), 2200);
    ASSERT_EQ(w.encpos.size(), 1200u);
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(w.encpos[i], 1000 + i);
    // Single bytes may stay equal, such as the one at position 1024, whose low byte is 0, so the
    // blocks are compared as a whole.
    EXPECT_NE(std::memcmp(store.data(), plain.data(), 1200), 0);  // really encoded

    // Only the memory stream needs rewinding. The new wrapper brings its own start position, which
    // must be 1000 again for the bytes to decode.
    mem.seek(0, 0);
    WrapRecorder r(&mem, 1000);
    std::vector<char> back(1200);
    EXPECT_EQ(r.read(back.data(), 1200), 1200);
    EXPECT_EQ(r.decpos, w.encpos);
    EXPECT_EQ(back, plain);
}

TEST(Cende, SeekTellOpenCloseTouchOnlyTheLogicalPosition) {
    Block b;
    cab::cende e(&b.s, 5);
    // Starting from 5, only whence 1 is relative (10 + 3 = 13). The other values, 2 among them,
    // set the position to the offset, and the inner stream is never moved.
    struct Case {
        int offset, whence, want;
    } cases[] = {{10, 2, 10}, {3, 1, 13}, {7, 0, 7}, {4, 9, 4}};
    for (const auto& c : cases) EXPECT_EQ(e.seek(c.offset, c.whence), c.want);
    EXPECT_EQ(b.s.tell(), 0);
    EXPECT_EQ(e.close(), 0);
    EXPECT_EQ(e.tell(), 0);
    e.seek(9, 0);
    EXPECT_EQ(e.openspec("x"), 0);
    EXPECT_EQ(e.tell(), 0);
    char buf[400];
    char inner[300];
    b.s.print(inner);
    EXPECT_EQ(std::string(e.print(buf)), "ab.ende{ ab " + std::string(inner) + ", fpos 0 }");
}

TEST(Cende, TextGoesThroughTheEncoder) {
    char store[16] = {};
    cab::cmb mem(store, 16, 0);
    WrapRecorder e(&mem, 0);
    EXPECT_EQ(e.putline("abc"), 4);
    EXPECT_EQ(e.tell(), 4);
    EXPECT_EQ(store[1], 'b' + 1);
    EXPECT_EQ(store[3], '\n' + 3);
}

TEST(Cende, LongTransferStopsAtTheFirstShortOrFailedBlock) {
    std::vector<char> buf(2000, 'x');
    struct Case {
        int limit, failat, want, fpos;
    } cases[] = {
        {300, 1 << 30, 300, 300},  // short first block: stop there
        {1 << 30, 2, 512, 512},    // second block fails: the first block's total
        {1 << 30, 1, -1, 0},       // first block fails
    };
    for (const auto& c : cases) {
        // Each direction gets a fresh stream, because the call count would otherwise carry over
        // and trigger the failure too early.
        Stingy s;
        s.limit = c.limit;
        s.failat = c.failat;
        cab::cende e(&s, 0);
        EXPECT_EQ(e.write(buf.data(), 2000), c.want);
        EXPECT_EQ(e.tell(), c.fpos);
        Stingy t;
        t.limit = c.limit;
        t.failat = c.failat;
        cab::cende r(&t, 0);
        std::vector<char> in(2000, 'x');
        EXPECT_EQ(r.read(in.data(), 2000), c.want);
        // The guard keeps -1 from being used as an index. The stream fills with 'r', so an 'x' at
        // the first untransferred place shows that it was left alone.
        if (c.want > 0) {
            EXPECT_EQ(in[static_cast<std::size_t>(c.want)], 'x');  // nothing beyond touched
        }
    }
    cab::cende none;
    EXPECT_EQ(none.write(buf.data(), 10), -1);
    EXPECT_EQ(none.read(buf.data(), 2000), -1);
}

TEST(Cmb, ClampsAndNeverGrows) {
    char block[10] = {};
    cab::cmb m(block, 10, 8);
    EXPECT_EQ(m.write("12345", 5), 2);
    EXPECT_EQ(m.write("1", 1), 0);
    // A seek stores its result unclamped: 40 is kept although the block has 10 bytes, and an
    // unknown whence stores -1. Reading brings the position back into range.
    struct Case {
        int offset, whence, want;
    } cases[] = {{-3, 2, 7}, {2, 1, 9}, {0, 5, -1}, {40, 0, 40}};
    for (const auto& c : cases) EXPECT_EQ(m.seek(c.offset, c.whence), c.want);
    char buf[4];
    EXPECT_EQ(m.read(buf, 4), 0);  // 40 clamps to the size
    m.seek(0, 5);
    EXPECT_EQ(m.read(buf, 4), 4);  // -1 clamps to 0
    EXPECT_EQ(m.tell(), 4);
    EXPECT_EQ(m.read(buf, -1), 0);
    char other[20] = "abcdefghij";
    EXPECT_EQ(m.open(other, 20), 0);
    EXPECT_EQ(m.tell(), 4);  // open keeps the position
    EXPECT_EQ(m.read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(m.isopen(), 1);
    EXPECT_EQ(m.close(), 0);
}

TEST(Cmb, SelfPrints) {
    char block[10];
    cab::cmb m(block, 10, 3);
    char buf[200];
    m.print(buf);
    std::string s = buf;
    // The three numbers are position, bytes left and size. Past the end, the '+' gives way to '?'
    // and the middle number goes negative: 10 - 12 = -2.
    EXPECT_EQ(s.rfind("ab.mb{ @:3+7=10, base ", 0), 0u) << s;
    char want[40];
    std::snprintf(want, sizeof want, "base %lX,", reinterpret_cast<unsigned long>(block));
    EXPECT_NE(s.find(want), std::string::npos) << s;
    m.seek(12, 0);
    EXPECT_EQ(std::string(m.print(buf)).rfind("ab.mb{ @:12?-2=10", 0), 0u) << buf;
    cab::cmb n;
    EXPECT_EQ(std::string(n.print(buf)).rfind("ab.mb{ null:0+0=0", 0), 0u) << buf;
}

TEST(Cst, TextStreamAndItsPrint) {
    // The bar marks the position in the text, of which at most 20 characters are shown before the
    // dots. Position 25 puts the bar after the twentieth character, and -4 puts it at the front.
    struct Case {
        const char* text;
        int pos;
        const char* tail;  // what follows the cmb print
    } cases[] = {
        {"", 0, " | }"},
        {"hello", 2, " he|llo }"},
        {"abcdefghijklmnopqrstuvwxyz", 3, " abc|defghijklmnopqrst... }"},
        {"abcdefghijklmnopqrstuvwxyz", 25, " abcdefghijklmnopqrst|... }"},
        {"abc", -4, " |abc }"},
    };
    for (const auto& c : cases) {
        cab::cst s(c.text, c.pos);
        char buf[400], mb[200];
        // The base class part contains the block's address, which differs between runs, so it is
        // printed here rather than written into the expected text.
        s.cmb::print(mb, "");
        EXPECT_EQ(std::string(s.print(buf)), "ab.st{ " + std::string(mb) + c.tail) << c.text;
    }
    cab::cst e("");
    char b[4];
    EXPECT_EQ(e.read(b, 4), 0);
    cab::cst h("hello");
    EXPECT_EQ(h.read(b, 4), 4);
    EXPECT_EQ(std::string(b, 4), "hell");
    // A null text reads like an empty one.
    cab::cst n(nullptr);
    EXPECT_EQ(n.read(b, 4), 0);
}

}  // namespace
