/*
 * Tests the stream base class in two steps: what its methods answer when nothing is overridden,
 * and what its helpers build on top of read, write and seek. The helpers run on memstream, whose
 * data and pos can be inspected directly and whose counters show how many calls reached it. Its
 * switches make a chosen read, write or seek fail or come back short, so the tests can check that
 * a partial transfer is reported and where it stops.
 */
#include "streams/cbase.h"

#include <gtest/gtest.h>

#include <string>

#include "memstream.h"
#include "streams/abcopy.h"

using mxtest::memstream;

// Without overrides, reading, seeking and opening fail with -1, while flush and close succeed with
// 0. write also answers 0, meaning that none of the 2 bytes was taken.
TEST(StreamBase, Defaults) {
    cab::cbase b;
    char buf[32];
    char* p = nullptr;
    EXPECT_EQ(b.inner(), nullptr);
    EXPECT_EQ(b.spare(1, 2), 0);
    EXPECT_EQ(b.getp(&p, 4), -1);
    EXPECT_EQ(b.read(buf, 4), -1);
    EXPECT_EQ(b.write("ab", 2), 0);
    EXPECT_EQ(b.seek(0, 0), -1);
    EXPECT_EQ(b.tell(), -1);
    EXPECT_EQ(b.flush(), 0);
    EXPECT_EQ(b.isopen(), 0);
    EXPECT_EQ(b.fopen("x", "r"), -1);
    EXPECT_EQ(b.open("x", 0), -1);
    EXPECT_EQ(b.openspec("x"), -1);
    EXPECT_EQ(b.close(), 0);
    EXPECT_STREQ(b.tagname(), "ab.base");
    EXPECT_STREQ(b.print(buf), "ab.base");
    EXPECT_STREQ(abprint(buf, &b, 'x'), "ab.base");
    EXPECT_STREQ(abprint(buf, nullptr), "null");
    // getpread: with a buffer a read (here -1), without one -1.
    EXPECT_EQ(b.getpread(&p, nullptr, 4), -1);
    EXPECT_EQ(p, nullptr);
}

TEST(StreamBase, WtextAndPutend) {
    memstream m;
    // Length -1 means up to the terminating zero. Mode l adds a newline and counts it, hence 6 for
    // hello; mode s writes the bytes as they are.
    EXPECT_EQ(m.wtext("hello", -1, 'l'), 6);
    EXPECT_EQ(m.wtext("abc", 2, 's'), 2);
    EXPECT_EQ(m.putline("xy"), 3);
    EXPECT_EQ(m.data, "hello\nabxy\n");
    // Going back to the start proves that putend finds the end by itself: 6 + 2 + 3 bytes were
    // written, so the new byte lands at 11.
    m.seek(0, 0);
    int pos = 7, cnt = 7;
    EXPECT_EQ(m.putend(&pos, &cnt, "Z", 1), 1);
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(cnt, 1);
    m.failseek = true;
    // The seek comes before the write, so when it fails nothing is written and both outputs become
    // -1.
    EXPECT_EQ(m.putend(&pos, &cnt, "Q", 1), -1);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(cnt, -1);
    EXPECT_EQ(m.data, "hello\nabxy\nZ");
}

TEST(StreamBase, ChunkedTransfers) {
    std::string big(100000, 'x');
    {
        memstream m(big);
        char buf[100000];
        int cnt = 0;
        EXPECT_EQ(m.readn(&cnt, buf, 100000, 0), 100000);
        EXPECT_EQ(cnt, 100000);
        EXPECT_EQ(m.reads, 2);  // 65536 + 34464
    }
    {
        memstream m(big);
        m.shortread = 1000;  // the first piece comes back short: stop there
        char buf[100000];
        EXPECT_EQ(m.readn(buf, 100000, 0), 1000);
        EXPECT_EQ(m.reads, 1);
    }
    {
        memstream m;
        m.failwriteafter = 1;  // the second piece fails
        int cnt = 0;
        // The failure replaces the count: the first piece had already gone out, but the caller
        // gets -1 and not 65536.
        EXPECT_EQ(m.writen(&cnt, big.data(), 100000, 0), -1);
        EXPECT_EQ(cnt, -1);
    }
    {
        memstream m(std::string(38, 'a'));
        char buf[40];
        // 38 bytes hold 9 whole items of 4 and 2 bytes over; only whole items are counted. The
        // later call that expects 0 relies on these bytes having been consumed.
        EXPECT_EQ(m.readitems(buf, 10, 4, 0), 9);
        m.seek(0, 0);
        short c = 0;
        EXPECT_EQ(m.readitems(&c, buf, short(10), 4), 9);
        EXPECT_EQ(c, 9);
        EXPECT_EQ(m.readitems(buf, 10, 4), 0);  // at the end
    }
    {
        memstream m("abc");
        int pos = 0, cnt = 0;
        // Two items of 5 bytes: the result counts items, while pos is the byte offset where they
        // begin. The next append therefore starts at 3 + 10 = 13.
        EXPECT_EQ(m.appenditems(&pos, &cnt, "0123456789", 2, 5, 0), 2);
        EXPECT_EQ(pos, 3);
        long long lp = 0, lc = 0;
        EXPECT_EQ(m.append(&lp, &lc, "xyz", 3LL), 3);
        EXPECT_EQ(lp, 13);
        EXPECT_EQ(m.data, "abc0123456789xyz");
    }
    {
        memstream m("abcdef");
        char buf[8];
        // A 64-bit count that does not fit 32 bits is refused, not cut.
        long long c = 0;
        // Cut to 32 bits this count would be 3 and the read would succeed; reads staying 0 shows
        // that it is refused before the stream is touched.
        EXPECT_EQ(m.read(&c, buf, (1LL << 32) + 3), -1);
        EXPECT_EQ(m.reads, 0);
        char* p = nullptr;
        EXPECT_EQ(m.getpread(&p, buf, 4), 4);
        EXPECT_EQ(p, buf);
    }
}

TEST(StreamBase, Bytes) {
    memstream m("A");
    char c = 0;
    EXPECT_EQ(m.getc(&c), 'A');
    EXPECT_EQ(m.getc(&c), -1);
    // At the end the char output is set to 0xFF as well. The cast is needed because plain char may
    // be signed.
    EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
    EXPECT_EQ(m.putc('z'), 'z');
    // The int form writes the low byte and returns it unsigned, so a written 0xFF gives 255 and
    // differs from the -1 of a failure. The char form below can only return the char 0xFF.
    EXPECT_EQ(m.putc(0x1FF), 0xFF);
    m.failwriteafter = 0;
    EXPECT_EQ(m.putc(65), -1);
    EXPECT_EQ(m.putc('q'), static_cast<char>(0xFF));
}

// size includes the terminating zero: with 3, abcde yields ab and the rest stays in the stream.
// With 1 there is no room for a character, so the call fails and consumes nothing; -1 means no
// limit. Mode l drops CR and LF, mode s keeps them.
struct LineCase {
    const char* in;
    char mode;
    int size;
    int result;
    const char* text;
    const char* left;  // what stays in the stream
};

TEST(StreamBase, Readline) {
    const LineCase cases[] = {
        {"A\rB\nC", 'l', 100, 2, "AB", "C"},   {"A\rB\nC", 's', 100, 4, "A\rB\n", "C"},
        {"\nX", 'l', 100, 0, "", "X"},         {"", 'l', 100, -1, "", ""},
        {"abcde\n", 'l', 3, 2, "ab", "cde\n"}, {"abcde\n", 's', -1, 6, "abcde\n", ""},
        {"last", 's', 100, 4, "last", ""},     {"abc", 'l', 1, -1, "", "abc"},
        {"\r\r\n", 'L', 2, 0, "", ""},  // CRs do not count against the size
    };
    for (const LineCase& c : cases) {
        memstream m(c.in);
        // The junk shows that a call at the end of the stream still empties the buffer.
        char buf[128] = "junk";
        int cnt = 99;
        EXPECT_EQ(m.readline(&cnt, buf, c.size, c.mode), c.result) << c.in;
        EXPECT_EQ(cnt, c.result);
        if (c.size != 1) {
            EXPECT_STREQ(buf, c.text) << c.in;
        }
        EXPECT_EQ(m.data.substr(static_cast<std::size_t>(m.pos)), c.left) << c.in;
    }
    memstream m("x\ny");
    char buf[8];
    EXPECT_STREQ(m.getlinez(buf), "x");
    EXPECT_STREQ(m.getsz(buf, 8), "y");
    EXPECT_EQ(m.getsz(buf), nullptr);
}

// A line goes on when it ends in an odd number of backslashes: after three, the last one joins and
// two stay; after two, the line ends. Blanks around the join shrink to one space, and none is
// added where there was none.
TEST(StreamBase, Getcline) {
    struct Case {
        const char* in;
        int result;
        const char* text;
    } cases[] = {
        {"one \\\n   \ttwo\nthree\n", 0, "one two"},
        {"a\\\\\nb\n", 0, "a\\\\"},
        {"a\\\\\\\nb\n", 0, "a\\\\b"},
        {"x\\\n", 0, "x"},
        {"", -1, ""},
        {"p   \\\r\n q\r\n", 0, "p q"},
    };
    for (const Case& c : cases) {
        memstream m(c.in);
        char buf[64];
        EXPECT_EQ(m.getcline(buf, sizeof buf), c.result) << c.in;
        if (c.result == 0) {
            EXPECT_STREQ(buf, c.text) << c.in;
        }
    }
}

TEST(StreamBase, PrintfLongTextIsNotCut) {
    memstream m;
    std::string big(30000, 'q');
    // 30000 letters, one digit and the newline, which is part of the count.
    EXPECT_EQ(m.printfnl("%s%d", big.c_str(), 7), 30002);
    EXPECT_EQ(m.data, big + "7\n");
    memstream n;
    EXPECT_EQ(n.printf("%.2f|%5s", 1.5, "ab"), 10);
    EXPECT_EQ(n.data, "1.50|   ab");
}

TEST(StreamBase, SwapAndRotate) {
    std::string a(10000, 'a'), b(10000, 'b'), c(10000, 'c');
    // A pattern of period 7 reveals pieces put back in the wrong place inside the block, which
    // 10000 equal letters would hide.
    for (int i = 0; i < 10000; ++i) a[i] = static_cast<char>('a' + i % 7);
    memstream m(a + b + c);
    EXPECT_EQ(m.swap(0, 10000, 10000), 0);
    EXPECT_EQ(m.data, b + a + c);
    // Each block takes the contents of the next position and the last takes the first: b, a, c
    // becomes a, c, b.
    EXPECT_EQ(m.rotate(0, 10000, 20000, 10000), 0);
    EXPECT_EQ(m.data, a + c + b);
    EXPECT_EQ(m.swap(0, 5, 0), 0);
    // A failing read stops the swap before anything stale is written.
    memstream f(a + b);
    f.failreadafter = 1;
    EXPECT_EQ(f.swap(0, 10000, 10000), -1);
    // No write after one good read means that both sides are read before either is overwritten.
    EXPECT_EQ(f.writes, 0);
    memstream s(a + b);
    s.shortwrite = 100;
    EXPECT_EQ(s.rotate(0, 5000, 10000, 5000), -1);
}

TEST(StreamBase, Abcopy) {
    memstream empty, dst;
    EXPECT_EQ(abcopy(&dst, &empty), 0);
    EXPECT_EQ(dst.writes, 0);
    std::string text(200000, 'k');
    memstream src(text), out;
    long long total = 0;
    EXPECT_EQ(abcopy(&total, &out, &src), 200000);
    EXPECT_EQ(total, 200000);
    EXPECT_EQ(out.data, text);
    memstream src2(text), shortout;
    shortout.shortwrite = 10;
    // A short write counts as a failure of the whole copy, not as a smaller total.
    EXPECT_EQ(abcopy(&shortout, &src2), -1);
    short st = 0;
    EXPECT_EQ(abcopyok(&st, nullptr, &src2), -1);
    EXPECT_EQ(st, -1);
}

TEST(StreamBase, Prints) {
    char buf[64];
    EXPECT_STREQ(intprint(buf, -42), "-42");
    // The length comes first, then the bytes in hex. A length of 0 prints alone, and a negative
    // one is shown with a null block as ~null.
    EXPECT_STREQ(blockprint(buf, "\x01\xAB", 2), "2:01AB");
    EXPECT_STREQ(blockprint(buf, "", 0), "0");
    EXPECT_STREQ(blockprint(buf, nullptr, -3), "-3~null");
    memstream m;
    int r = 5;
    // The base class knows no control words: it answers 0 and also overwrites the 5 in the result.
    EXPECT_EQ(m.ctl(&r, "anything", 1, 2), 0);
    EXPECT_EQ(r, 0);
}
