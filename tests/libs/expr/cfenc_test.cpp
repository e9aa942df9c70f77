// The scrambling stream: table properties over all bytes and a file round
// trip through two instances.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expr/cfenc.h"
#include "streams/cfd.h"
#include "tempdir.h"

namespace {

TEST(Cfenc, TableProperties) {
    cfenc e;
    const unsigned char* t = e.table();
    int moved = 0;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(t[t[b]], b) << b;  // its own inverse
        if (b < 32 || (b >= 127 && b < 160) || b == 255) {
            EXPECT_EQ(t[b], b) << b;
        } else if (b <= 126) {
            EXPECT_TRUE(t[b] >= 32 && t[b] <= 126) << b;
        } else {
            EXPECT_TRUE(t[b] >= 160 && t[b] <= 254) << b;
        }
        if (t[b] != b) ++moved;
    }
    EXPECT_GT(moved, 150);  // nearly every printable byte is paired
    // The table is fixed by the seed: the same in every instance and run.
    unsigned char again[256];
    cfenctable(again, kCfencSeed);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), 256),
              std::string(reinterpret_cast<char*>(again), 256));
    // A seed below 1 does not seed from the clock.
    unsigned char z1[256], z2[256];
    cfenctable(z1, 0);
    cfenctable(z2, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(z1), 256), std::string(reinterpret_cast<char*>(z2), 256));
}

TEST(Cfenc, FileRoundTrip) {
    mxtest::TempDir dir;
    const std::string path = dir.path() + "/s.bin";
    std::string data;
    for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 256; ++b) data.push_back(static_cast<char>(b));
    {
        cab::cfd f;
        ASSERT_EQ(f.fopen(path.c_str(), "wb"), 0);
        cfenc e(&f);
        ASSERT_EQ(e.write(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
        f.close();
    }
    std::string raw(data.size(), '\0');
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(std::fread(raw.data(), 1, raw.size(), fp), raw.size());
    std::fclose(fp);
    EXPECT_NE(raw, data);
    EXPECT_EQ(raw[10], '\n');  // line ends survive
    cab::cfd f;
    ASSERT_EQ(f.fopen(path.c_str(), "rb"), 0);
    cfenc d(&f);
    std::string back(data.size(), '\0');
    EXPECT_EQ(d.read(back.data(), static_cast<int>(back.size())), static_cast<int>(back.size()));
    EXPECT_EQ(back, data);
}

// Blocks go through the table at once: the bytes encbyte and decbyte give
// one at a time, for lengths around the eight-byte turn, at any position
// and in place.
TEST(Cfenc, BlocksMatchTheBytesOneAtATime) {
    cfenc e;
    std::string in;
    for (int r = 0; r < 3; ++r)
        for (int b = 0; b < 256; ++b) in.push_back(static_cast<char>((b * 7 + r * 31) & 0xFF));
    const int lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 511, 512, 768};
    const int positions[] = {0, 5, -3, 1 << 30};
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    for (int n : lengths)
        for (int pos : positions) {
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(pos));
            std::string enc(in.size(), '\0'), dec(in.size(), '\0'), want_enc(in.size(), '\0'),
                want_dec(in.size(), '\0');
            for (int i = 0; i < n; ++i) {
                want_enc[i] = static_cast<char>(e.encbyte(src[i], pos + i));
                want_dec[i] = static_cast<char>(e.decbyte(src[i], pos + i));
            }
            EXPECT_EQ(e.encblock(reinterpret_cast<unsigned char*>(enc.data()), src, n, pos), n);
            EXPECT_EQ(e.decblock(reinterpret_cast<unsigned char*>(dec.data()), src, n, pos), n);
            EXPECT_EQ(enc, want_enc);
            EXPECT_EQ(dec, want_dec);
            std::string same = in;
            auto* p = reinterpret_cast<unsigned char*>(same.data());
            e.decblock(p, p, n, pos);
            EXPECT_EQ(same.substr(0, static_cast<std::size_t>(n)),
                      want_dec.substr(0, static_cast<std::size_t>(n)));
            EXPECT_EQ(same.substr(static_cast<std::size_t>(n)), in.substr(static_cast<std::size_t>(n)));
        }
}

}  // namespace
