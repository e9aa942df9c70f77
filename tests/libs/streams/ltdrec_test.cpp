/*
 * Writes length/type/data records into memory streams and compares the bytes, the stream position
 * and the values read back. cltdyn takes the order and widths of the header fields from a layout
 * text, while cbase uses four bytes for each, length first. Both work at the stream's current
 * position, so a test seeks back to the start before it reads what it wrote.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "streams/cmb.h"
#include "streams/ltdrec.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace {

// A zeroed buffer with a stream on top of it: what a record writes through s can be inspected
// directly in bytes.
struct Area {
    unsigned char bytes[256] = {};
    cab::cmb s{bytes, 256, 0};
    std::string hex(int n) const {
        std::string h;
        char b[4];
        for (int i = 0; i < n; ++i) {
            std::snprintf(b, sizeof b, "%02X", bytes[i]);
            h += b;
        }
        return h;
    }
};

TEST(Ltdrec, HeaderLayouts) {
    // Expected headers as Python's struct.pack('<b'/'<h'/'<i'/'<q') gives them.
    struct Case {
        // Widths cut and sign-extend the values. With T1 the type 300 (0x12C) keeps only 0x2C and
        // reads back as 44; with L1 the length 200 is stored as C8 and reads back as -56.
        const char* layout;
        int len, type;
        const char* hex;  // the header
        int rlen, rtype;  // read back
    } cases[] = {
        {"L*T*", 5, 300, "050000002C010000", 5, 300},
        {"L4T4", -2, 7, "FEFFFFFF07000000", -2, 7},
        {"L4*", 5, 1, "0500000001000000", 5, 1},
        {"L", 5, 1, "0500000001000000", 5, 1},
        {nullptr, 5, 1, "0500000001000000", 5, 1},
        {"L2T1", 5, 300, "05002C", 5, 44},
        {"T1L2", 5, 2, "020500", 5, 2},
        {"t1l4", 5, 2, "0205000000", 5, 2},
        {"L1T1", 200, 1, "C801", -56, 1},
        {"L8T2", -3, -2, "FDFFFFFFFFFFFFFFFEFF", -3, -2},
        {"x3L2T8", 1, 2, "01000200000000000000", 1, 2},
    };
    for (const auto& c : cases) {
        Area a;
        cltdrec::cltdyn r(&a.s, c.layout);
        ASSERT_EQ(r.whead(c.len, c.type), 0) << c.layout;
        // Writing began at 0, so the position is now the size of the header.
        int n = a.s.tell();
        EXPECT_EQ(a.hex(n), c.hex) << (c.layout ? c.layout : "null");
        a.s.seek(0, 0);
        // Starts from values no case expects, so a read that leaves them untouched shows.
        int l = 99, t = 99;
        EXPECT_EQ(r.rhead(&l, &t), 0);
        EXPECT_EQ(l, c.rlen) << c.layout;
        EXPECT_EQ(t, c.rtype) << c.layout;
    }
}

TEST(Ltdrec, RecordsFillsAndTakingBack) {
    Area a;
    cltdrec::cbase r(&a.s);
    EXPECT_EQ(r.wrec(9, "hello", 5), 0);
    // Eight header bytes and five data bytes make 13; the header alone that follows brings the
    // position to 21.
    EXPECT_EQ(a.hex(13),
              "0500000009000000"
              "68656C6C6F");
    EXPECT_EQ(r.wrec(1, nullptr, 0), 0);  // a header alone
    EXPECT_EQ(a.s.tell(), 21);
    a.s.seek(0, 0);
    int len = 0, type = 0;
    char buf[8] = {};
    EXPECT_EQ(r.rhead(&len, &type), 0);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(r.rdata(buf, len), 0);
    EXPECT_STREQ(buf, "hello");

    // A record that does not fit goes back to where it began.
    unsigned char small[12];
    // Starting at 2 leaves 10 bytes. The 8-byte header would fit, but not the 6 data bytes after
    // it, so the failure comes after part of the record could already be written.
    cab::cmb s(small, 12, 2);
    cltdrec::cbase w(&s);
    EXPECT_EQ(w.wrec(1, "abcdef", 6), -1);
    EXPECT_EQ(s.tell(), 2);
    EXPECT_EQ(w.wfill(0, 1, 'z', 45), -1);
    EXPECT_EQ(s.tell(), 2);

    Area f;
    cltdrec::cltdyn d(&f.s, "T2L1");
    // The length field gets the fill count, 45 (0x2D), and that many bytes follow the 3-byte
    // header, which ends the record at 48.
    EXPECT_EQ(d.wfill(0, 7, 'z', 45), 0);
    EXPECT_EQ(f.hex(3), "07002D");  // in the layout's order: type, then length
    EXPECT_EQ(f.s.tell(), 48);
    EXPECT_EQ(f.bytes[47], 'z');
    f.s.seek(0, 0);
    int l = 0, t = 0;
    EXPECT_EQ(d.rhead(&l, &t), 0);
    EXPECT_EQ(l, 45);
    EXPECT_EQ(t, 7);
}

TEST(Ltdrec, BadWidthsNoStreamAndShortReads) {
    Area a;
    // A width of 3 is refused when the header is used, for writing and for reading alike. A failed
    // read also sets its result to 0, so the old 5 must be gone.
    cltdrec::cltdyn bad(&a.s, "L3T4");
    EXPECT_EQ(bad.whead(1, 1), -1);
    int l = 5;
    EXPECT_EQ(bad.rlen(&l), -1);
    EXPECT_EQ(l, 0);
    cltdrec::cltdyn none(nullptr, "L*T*");
    cltdrec::cbase nb;
    int t = 5;
    EXPECT_EQ(none.rtype(&t), -1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(none.wrec(1, "x", 1), -1);
    EXPECT_EQ(nb.tell(), -1);
    EXPECT_EQ(nb.wdata("x", 1), -1);
    EXPECT_EQ(nb.rhead(&l, &t), -1);
    unsigned char three[3] = {1, 2, 3};
    cab::cmb s(three, 3, 0);
    cltdrec::cbase r(&s);
    // A four-byte length cannot come from three bytes. The seek that follows puts the position
    // back before the next read.
    EXPECT_EQ(r.rlen(&l), -1);
    s.seek(0, 0);
    // A failed get returns the fallback it was given.
    EXPECT_EQ(r.get<int>(77), 77);
    s.seek(0, 0);
    EXPECT_EQ(r.get<short>(), 0x0201);
    // One byte is left after the first short, so this read fails and gives the default, -1.
    EXPECT_EQ(r.get<short>(), -1);
}

TEST(Ltdrec, PutAndGetWidths) {
    Area a;
    cltdrec::cbase r(&a.s);
    r.put(static_cast<char>(-2));
    r.put(static_cast<short>(-3));
    r.put(-4);
    // A long takes four bytes in the stream even where the platform's long has eight; the total of
    // 23 below depends on it.
    r.put(static_cast<long>(-5));
    r.put(-6LL);
    r.put(0xFFFFFFFFu);
    EXPECT_EQ(a.s.tell(), 1 + 2 + 4 + 4 + 8 + 4);
    a.s.seek(0, 0);
    EXPECT_EQ(r.get<char>(), -2);
    EXPECT_EQ(r.get<short>(), -3);
    EXPECT_EQ(r.get<int>(), -4);
    EXPECT_EQ(r.get<long>(), -5);
    EXPECT_EQ(r.get<long long>(), -6);
    EXPECT_EQ(r.get<unsigned>(), 0xFFFFFFFFu);
    a.s.seek(0, 2);
    EXPECT_EQ(r.get<unsigned char>(), 0xFF);  // failed: all bits set
}

TEST(Ltdrec, PrintsAndWtail) {
    char mem[4];
    cab::cmb s(mem, 4, 0);
    char sp[200], buf[400];
    // Both records print their stream's own text inside theirs, so it is taken first and built
    // into the expected strings.
    s.print(sp);
    cltdrec::cltdyn d(&s, "T2L4");
    EXPECT_EQ(std::string(d.print(buf)), "ltdyn{ T2L4, ab " + std::string(sp) + " }");
    cltdrec::cbase b(&s);
    EXPECT_EQ(std::string(b.print(buf)), "ltd.base{ ab " + std::string(sp) + " }");
    cltdrec::cbase n;
    EXPECT_STREQ(n.print(buf), "ltd.base{ ab null }");

    mxtest::TempDir dir;
    std::string path = dir.file("log");
    tu::dlog_reset();
    // Sends the log to a file in the temporary folder, where the message can be read back.
    dlogctl("+w%s", path.c_str());
    EXPECT_EQ(b.wtail(3, -1), -1);
    tu::dlog_reset();
    std::string log = mxtest::TempDir::read(path);
    EXPECT_NE(log.find("ltd.base.wtail(where 3, kind -1/FFFFFFFF): -1, not implementd"), std::string::npos)
        << log;
}

}  // namespace
