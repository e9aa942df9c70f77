// Extension values and the block vector of extension values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fields/xval.h"

namespace {

// Checks the tag names, construction, comparison and text forms of a single xval, then the vector
// that keeps such values in a caller's bytes. The single-value tests reuse two values and one text
// buffer, so an expectation depends on the xvmakef calls just before it. The vector test lays one
// vector after another over the same array and looks at both the raw bytes and the vector's
// answers, so its steps must stay in order.
TEST(Xval, ScanNamesInTableOrder) {
    struct Case {
        const char* text;
        int code;
        int restat;  // offset of rest
    } cases[] = {
        {"  IST x", 's', 5}, {"STX", 'S', 2}, {"imb", 'm', 3}, {"na", 'X', 2},
        {"xyz", -1, 0},      {"  i", -1, 0},  {"", -1, 0},     {"Wt:", 'W', 2},
    };
    for (const Case& c : cases) {
        int code = 0;
        const char* rest = nullptr;
        EXPECT_EQ(xvscan(&code, c.text, &rest), c.code) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
        // This compares addresses, not characters: "  IST x" stops after 2 blanks and 3 letters,
        // at 5, while the failing "  i" hands back the very start, blanks included.
        EXPECT_EQ(rest, c.text + c.restat) << c.text;
    }
    EXPECT_EQ(xvcode("sr"), 'R');
    char cc = 0;
    EXPECT_EQ(xvscanc(&cc, "iut"), 'u');
    EXPECT_EQ(cc, 'u');
    EXPECT_STREQ(xvname('m'), "imb");
    EXPECT_EQ(xvname('?'), nullptr);
    EXPECT_STREQ(xvnamec('~'), "nl");
}

TEST(Xval, MakeCompareShow) {
    xval a, b;
    EXPECT_EQ(xvmakef(&a, 'Q'), -1);
    // A refused tag still leaves a defined value behind, tagged 'E'.
    EXPECT_EQ(a.tag, 'E');
    xvmakef(&a, 'N', 5);
    xvmakef(&b, 'D', 5);
    EXPECT_EQ(xvcmp(&a, &b), 0);  // different tags
    xvmakef(&b, 'N', -7);
    EXPECT_EQ(xvcmp(&a, &b), 1);
    xvmakef(&a, 'A', reinterpret_cast<void*>(0x10));
    // All bits set is the highest address; read as signed it would be -1 and sort below 0x10,
    // turning the result round.
    xvmakef(&b, 'A', reinterpret_cast<void*>(~std::uintptr_t{0}));
    EXPECT_EQ(xvcmp(&a, &b), -1);  // unsigned addresses
    xvmakef(&a, 'S', "ab");
    xvmakef(&b, "b"[0] == 'b' ? 'S' : 'S', "b");
    EXPECT_EQ(xvcmp(&a, &b), -1);
    static const char16_t u1[] = u"ab", u2[] = u"aa";
    xvmakef(&a, 'U', u1);
    xvmakef(&b, 'U', u2);
    EXPECT_EQ(xvcmp(&a, &b), 1);
    xvmakef(&a, 'R', 2.5);
    xvmakef(&b, 'R', 2.25);
    EXPECT_EQ(xvcmp(&a, &b), 1);

    char buf[200];
    xvmakef(&a, 'S', "ab");
    EXPECT_STREQ(xvvis(buf, &a), "st:ab_");
    xvmakef(&a, 'R', 2.5);
    EXPECT_STREQ(xvvis(buf, &a), "sr:2.5000");
    xvmakef(&a, 'N', -3);
    EXPECT_STREQ(xvvis(buf, &a), "sn:-3");
    xvmakef(&a, '~');
    EXPECT_STREQ(xvvis(buf, &a), "nl:");
    EXPECT_STREQ(xvvis(buf, nullptr), "null");
    xvmakef(&a, 'U', u1);
    // The text is shown byte by byte with its terminator: a 0 b 0 0 0, each zero byte as an
    // underscore.
    EXPECT_STREQ(xvvis(buf, &a), "ut:a_b___");
    EXPECT_STREQ(xvshow(buf, "a\tb"), "a_b_");
    EXPECT_STREQ(xvshow(buf, nullptr), "null");
}

TEST(XvBlock, LayoutAndHeapCopies) {
    alignas(8) unsigned char block[100];
    // The filler makes sure that a count of 0 comes from the constructor and not from memory that
    // happened to be zero.
    std::memset(block, 0xEE, sizeof block);
    chfvextv::cmb v(block, sizeof block);
    EXPECT_EQ(v.fnel(), 0);
    EXPECT_EQ(v.addkv('N', 7), 0);
    EXPECT_EQ(v.fnel(), 1);
    std::int32_t w0;
    std::memcpy(&w0, block, 4);
    EXPECT_EQ(w0, 1);  // the count lives in the block
    EXPECT_EQ(block[24], 'N');

    EXPECT_EQ(v.setkv(1, 'S', "hello"), 0);
    EXPECT_EQ(v.vnel(), 6);
    EXPECT_EQ(std::memcmp(block + 94, "hello", 6), 0);  // at the block's end
    // Element 1 starts at 24 + 1 x 24 = 48. The block holds the lower-case tag for text stored
    // inside it; get turns it back into 'S'.
    EXPECT_EQ(block[48], 's');

    alignas(8) unsigned char out[24 + 16];
    auto* x = reinterpret_cast<xval*>(out);
    ASSERT_EQ(v.get(x, 1, 16), 0);
    EXPECT_EQ(x->tag, 'S');
    // The copy is self-contained: the text lies right behind the 24-byte value, in the 16 bytes
    // granted for it.
    EXPECT_EQ(x->v.p, out + 24);
    EXPECT_STREQ(static_cast<const char*>(x->v.p), "hello");
    // The sized form refuses data that does not fit.
    EXPECT_EQ(v.get(x, 1, 5), -1);
    // A second vector object over the same block sees the same contents.
    chfvextv::cmb again(block, sizeof block);  // construction clears the counts
    EXPECT_EQ(again.fnel(), 0);

    // No room: 48 + 6 bytes used of 100; a 60-byte block does not fit.
    chfvextv::cmb fresh(block, sizeof block);
    ASSERT_EQ(fresh.addkv('X'), 0);
    static const char big[] = "0123456789012345678901234567890123456789012345678901234567890";
    EXPECT_EQ(fresh.setkv(0, 'S', big), -1);
    EXPECT_EQ(fresh.vnel(), 0);
    EXPECT_EQ(block[24], 'X');
    EXPECT_EQ(fresh.setkv(5, 'N', 1), -1);  // 24 + 6 x 24 bytes do not fit
    EXPECT_EQ(fresh.fnel(), 1);
    EXPECT_EQ(fresh.setkv(2, 'N', 1), 0);  // 24 + 3 x 24 = 96 do
    EXPECT_EQ(fresh.fnel(), 3);
    EXPECT_EQ(fresh.setkv(0, 'Q', 1), -1);
    char vb[kXvArea];
    EXPECT_STREQ(fresh.visf(vb, 2, nullptr, ""), "1");
    // Element 1 was never set, only passed over when index 2 was written.
    EXPECT_STREQ(fresh.visf(vb, 1, nullptr, ""), "-");
}

}  // namespace
