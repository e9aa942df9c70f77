#include "streams/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

// RFC 1321, appendix A.5.
struct vec {
    const char* in;
    const char* md5;
};
const vec kRfc[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, RfcVectorsOneShotAndPiecewise) {
    for (const vec& v : kRfc) {
        char out[33];
        EXPECT_STREQ(md5st(out, v.in), v.md5) << v.in;
        // Fed one byte at a time: the block buffer must carry over.
        cmd5 c;
        for (const char* p = v.in; *p; ++p) c.update(p, 1);
        c.final();
        EXPECT_STREQ(c.text(), v.md5) << v.in;
    }
    char out[33];
    EXPECT_STREQ(md5st(out, nullptr), "d41d8cd98f00b204e9800998ecf8427e");
}

std::string md5sum(const std::string& path) {
    std::string cmd = "md5sum '" + path + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[128] = {0};
    if (!std::fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
    return std::string(buf, strnlen(buf, 32));
}

TEST(Md5, FilesMatchMd5sumAtPaddingEdges) {
    mxtest::TempDir dir;
    for (int n : {0, 55, 56, 63, 64, 65, 10240, 10241, 1 << 20}) {
        std::string bytes(static_cast<std::size_t>(n), '\0');
        for (int i = 0; i < n; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i * 7 + 3);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        std::string path = dir.write("f" + std::to_string(n), bytes);
        MX_STRING_WARNINGS_ON
        char out[33];
        EXPECT_EQ(md5file(out, path.c_str()), out);
        EXPECT_EQ(std::string(out), md5sum(path)) << n;
        EXPECT_STREQ(md5data(out, bytes.data(), n), md5sum(path).c_str()) << n;
    }
}

TEST(Md5, MissingFileGivesEmptyText) {
    mxtest::TempDir dir;
    char out[33] = "x";
    EXPECT_EQ(md5file(out, dir.file("none").c_str()), out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(md5file(nullptr, dir.file("none").c_str()), nullptr);
    cmd5 c;
    EXPECT_STREQ(c.file(dir.file("none").c_str()), "");
}

TEST(Md5, UpdateFdRegionsAndWhence) {
    mxtest::TempDir dir;
    std::string path = dir.write("r", "0123456789abcdef");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    int fh = fileno(f);
    char want[33], got[33];
    struct {
        int off, whence, size;
        const char* expect;
    } cases[] = {
        {4, 0, 6, "456789"},
        {-3, 2, -1, "def"},
        {0, 0, 100, "0123456789abcdef"},  // larger than the file: stops at the end
    };
    for (auto& k : cases) {
        cmd5 c;
        c.updatefd(fh, k.off, k.whence, k.size);
        c.final();
        EXPECT_STREQ(c.text(), md5st(want, k.expect));
    }
    // whence outside 0-2 reads from the current position.
    lseek(fh, 10, SEEK_SET);
    cmd5 c;
    c.updatefd(fh, 0, 7, -1);
    c.final();
    std::strcpy(got, c.text());
    EXPECT_STREQ(got, md5st(want, "abcdef"));
    std::fclose(f);
}

TEST(Md5, HexFormsFromHexAndPrint) {
    cmd5 c;
    c.datast("abc");
    EXPECT_STREQ(c.hexu(), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_STREQ(c.hexl(), "900150983cd24fb0d6963f7d28e17f72");
    // A wider format is cut at the text's 33 bytes; an unsafe one is refused.
    EXPECT_EQ(std::strlen(c.hexf("%5d")), 32u);
    c.hexl();
    EXPECT_STREQ(c.hexf("%s"), "900150983cd24fb0d6963f7d28e17f72");
    unsigned char b[16];
    md5fromhex(b, "90015098");
    EXPECT_EQ(b[0], 0x90);
    EXPECT_EQ(b[3], 0x98);
    EXPECT_EQ(b[4], 0);  // missing digits give 0
    md5fromhex(b, "1-2");
    EXPECT_EQ(b[0], 1);  // one digit, then '-' is not a digit: 0, consumed nothing
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 0);
    char buf[160];
    // The bit count after final includes the padding and the length (24
    // bits of data + 488 = one 512-bit block), as RFC 1321's final feeds them.
    c.print(buf);
    EXPECT_STREQ(buf,
                 "state 98500190:b04fd23c:7d3f96d6:727fe128 n-bits 0:512, bsum "
                 "900150983CD24FB0D6963F7D28E17F7200, csum 900150983cd24fb0d6963f7d28e17f72_");
}

TEST(Md5, FoldsAndBits) {
    cmd5 c;
    c.datast("abc");
    EXPECT_EQ(c.fold(0), 0);
    EXPECT_EQ(c.fold(-5), 0);
    EXPECT_EQ(c.fold31() & static_cast<int>(0x80000000u), 0);
    // Width 1: every set bit lands on bit 0: the parity of the digest.
    int ones = 0;
    for (int i = 0; i < 128; ++i) ones += c.bittest(i);
    EXPECT_EQ(c.fold(1), ones & 1);
    // Width 128: shifts reduce mod 32, as the 32-bit fold does.
    EXPECT_EQ(c.fold(128), c.fold32());
    unsigned char bits[2] = {0xFF, 0xFF};
    EXPECT_EQ(c.foldbits(bits, 0), -1);
    EXPECT_EQ(c.foldbits(bits, 1), 0);
    EXPECT_EQ(bits[0] & 0x80, (ones & 1) ? 0x80 : 0);
    EXPECT_EQ(bits[0] & 0x7F, 0x7F);  // bits past n untouched
    unsigned char a[2] = {0, 0};
    EXPECT_EQ(bitset(a, 0), 0x80);
    EXPECT_EQ(bitset(a, 9), 0x40);
    EXPECT_EQ(bitflip(a, 0), 0);
    EXPECT_EQ(bitput(a, 15, 1), 0x41);
    EXPECT_EQ(bittest(a, 9), 1);
    char t[17];
    EXPECT_STREQ(bitstext(t, a, 16), ".........+.....+");
}

}  // namespace
