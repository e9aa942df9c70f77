// File region exchange and the line index.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "recol/fileregion.h"
#include "tempdir.h"

namespace {

// The braces build the string from an iterator pair; a file that can't be opened gives an empty
// string, not an error.
std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(FileRegion, ExchangesInChunksLikeOneExchange) {
    mxtest::TempDir dir;
    const std::string p = dir.file("r.bin");
    std::string data(30000, 0);
    // The i / 251 term breaks the 256-byte period: bytes 10,000 apart differ by 151 or 152 modulo
    // 256, so a swap that moved nothing would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the file is opened again.
    std::ofstream(p, std::ios::binary) << data;
    int fh = ::open(p.c_str(), O_RDWR);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(fdswap(&fh, 0, 10000, 10000), 0);  // 8,096 + 1,904 bytes
    std::string want = data;
    std::swap_ranges(want.begin(), want.begin() + 10000, want.begin() + 10000);
    EXPECT_EQ(slurp(p), want);
    ASSERT_EQ(fdrot3(&fh, 0, 10000, 20000, 10000), 0);
    std::string rot = want;
    // The rotation goes left: block two to the front, three to the middle, one to the end. Copying
    // from want keeps the sources intact while rot is overwritten.
    std::copy(want.begin() + 10000, want.begin() + 20000, rot.begin());
    std::copy(want.begin() + 20000, want.end(), rot.begin() + 10000);
    std::copy(want.begin(), want.begin() + 10000, rot.begin() + 20000);
    EXPECT_EQ(slurp(p), rot);
    ::close(fh);
    const int bad = -1;
    EXPECT_EQ(fdswap(&bad, 0, 1, 1), -1);
    EXPECT_EQ(fdswap(nullptr, 0, 1, 1), -1);
    EXPECT_EQ(fpswap(nullptr, 0, 1, 1), -1);

    std::FILE* fp = std::fopen(p.c_str(), "r+b");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(fpswap(fp, 0, 20000, 5), 0);
    // Only one byte is left at 29,999 of the 30,000.
    EXPECT_EQ(fpswap(fp, 0, 29999, 10), -1);  // a read past the end fails
    std::fclose(fp);
    fp = std::fopen(p.c_str(), "rb");  // read-only: the write fails
    EXPECT_EQ(fprot3(fp, 0, 1, 2, 1), -1);
    std::fclose(fp);
}

TEST(FileRegion, LineIndexEntries) {
    mxtest::TempDir dir;
    const std::string t = dir.file("t.txt"), x = dir.file("t.ndx");
    std::ofstream(t, std::ios::binary) << "abc\r\nde\r\n";
    char buf[100];
    testing::internal::CaptureStdout();
    EXPECT_EQ(lineindex(x.c_str(), t.c_str(), buf, sizeof buf), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "           0            0            5\n           1            5            4\n");
    // Each entry takes 16 bytes: line number, offset and length, low byte first, then four zero
    // bytes. The explicit 32 is needed because the text starts with a null byte.
    const std::string want(
        "\0\0\0\0\0\0\0\0\5\0\0\0\0\0\0\0"
        "\1\0\0\0\5\0\0\0\4\0\0\0\0\0\0\0",
        32);
    EXPECT_EQ(slurp(x), want);
    // A line longer than the buffer gives pieces of size - 1 bytes.
    std::ofstream(t, std::ios::binary) << "abcdefg";
    char small[4];
    testing::internal::CaptureStdout();
    lineindex(x.c_str(), t.c_str(), small, sizeof small);
    testing::internal::GetCapturedStdout();
    // Pieces "abc", "def" and "g" make three entries of 16 bytes.
    EXPECT_EQ(slurp(x).size(), 48u);
    std::ofstream(t, std::ios::binary) << "";
    lineindex(x.c_str(), t.c_str(), buf, sizeof buf);
    EXPECT_EQ(slurp(x), "");
    // A missing text file also answers 0, as a successful run does.
    EXPECT_EQ(lineindex(x.c_str(), dir.file("none").c_str(), buf, sizeof buf), 0);
}

}  // namespace
