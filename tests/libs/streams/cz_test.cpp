#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "streams/cmb.h"
#include "streams/cz.h"
#include "memstream.h"
#include "tempdir.h"

namespace {

// Mixed text and binary bytes, deterministic.
std::string corpus(std::size_t n) {
    std::string s;
    s.reserve(n);
    unsigned x = 12345;
    const char* words[] = {"company ", "record ", "Merovanix ", "ltd ", "\n", "2024-01-01 ", "[sect] "};
    while (s.size() < n) {
        x = x * 1103515245u + 12345u;
        if ((x >> 16) % 4 == 0)
            s.push_back(static_cast<char>(x >> 8));
        else
            s += words[(x >> 20) % 7];
    }
    s.resize(n);
    return s;
}

std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Compresses with a stream of block size N into a growing memory area.
template <int N>
std::string ourcompress(const std::string& in) {
    std::vector<char> area(in.size() + in.size() / 50 + 1000);
    cab::cmb mem(area.data(), static_cast<int>(area.size()), 0);
    auto z = std::make_unique<cab::czn<N>>(&mem, 'W');
    // Writes of odd sizes, to show that the pieces do not matter.
    for (std::size_t i = 0; i < in.size(); i += 7777) {
        int n = static_cast<int>(std::min<std::size_t>(7777, in.size() - i));
        EXPECT_EQ(z->write(in.data() + i, n), n);
    }
    EXPECT_EQ(z->close(), 0);
    return std::string(area.data(), static_cast<std::size_t>(mem.tell()));
}

// Decompresses with a cab::cz of the given work buffer size; -1 on failure.
// shortread > 0: the inner stream gives at most that many bytes a read.
int ourdecompress(const std::string& in, std::string* out, int worksize, int shortread = 0) {
    mxtest::memstream mem(in);
    mem.shortread = shortread;
    std::vector<char> work(static_cast<std::size_t>(worksize));
    cab::cz z(work.data(), worksize, &mem, '?');
    out->clear();
    char buf[3001];
    int r;
    while ((r = z.read(buf, sizeof buf)) > 0) out->append(buf, static_cast<std::size_t>(r));
    return r;
}

class CzTool : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    std::string data = corpus(250000);
};

template <int N>
void checklevel(const mxtest::TempDir& dir, const std::string& data) {
    std::string path = dir.write("in", data);
    std::string ours = ourcompress<N>(data);
    std::string tool = run("bzip2 -" + std::to_string(N) + " -c " + path);
    EXPECT_EQ(ours.size(), tool.size()) << "level " << N;
    EXPECT_TRUE(ours == tool) << "level " << N;
    EXPECT_EQ(ours.substr(0, 4), "BZh" + std::to_string(N));
    std::string zpath = dir.write("ours.bz2", ours);
    EXPECT_TRUE(run("bzip2 -dc " + zpath) == data) << "level " << N;
}

TEST_F(CzTool, OutputIsByteIdenticalToTheToolAtEachLevel) {
    checklevel<1>(dir, data);
    checklevel<2>(dir, data);
    checklevel<3>(dir, data);
    checklevel<9>(dir, data);
}

TEST_F(CzTool, ReadsFilesOfTheToolAtEveryLevelWithASmallWorkBuffer) {
    std::string path = dir.write("in", data);
    for (int level : {1, 5, 9}) {
        std::string z = run("bzip2 -" + std::to_string(level) + " -c " + path);
        std::string out;
        // 1200000 bytes hold block size 2 only: larger levels get heap memory.
        EXPECT_EQ(ourdecompress(z, &out, cab::cz::kUnit), 0) << level;
        EXPECT_TRUE(out == data) << level;
    }
}

TEST_F(CzTool, DamagedAndTruncatedInputFailWithMinusOne) {
    std::string path = dir.write("in", data);
    std::string z = run("bzip2 -9 -c " + path);
    std::string flipped = z;
    flipped[z.size() / 2] ^= 0x5A;
    std::string cut = z.substr(0, z.size() - 200);
    std::string magic = "BZh9" + std::string(30, 'x');
    std::string notbz = "plain text, not bzip2 at all";
    for (const std::string* bad : {&flipped, &cut, &magic, &notbz}) {
        std::string f = dir.write("bad.bz2", *bad);
        EXPECT_NE(std::system(("bzip2 -tq " + f + " 2>/dev/null").c_str()), 0);
        std::string out;
        EXPECT_EQ(ourdecompress(*bad, &out, 10 * cab::cz::kUnit), -1);
        std::vector<char> dst(data.size() + 10);
        EXPECT_EQ(czdecompress(dst.data(), nullptr, static_cast<int>(dst.size()), bad->data(),
                               static_cast<int>(bad->size())),
                  -1);
    }
}

// Files compressed one by one and joined (what `cat` and parallel
// compressors write) read as one; bytes after the last stream that do not
// begin another are an error, never a short success.
TEST_F(CzTool, JoinedStreamsReadAsOneAndTrailingBytesFail) {
    std::string whole = corpus(6000);
    std::string a = dir.write("a", whole.substr(0, 1000));
    std::string b = dir.write("b", whole.substr(1000));
    std::string joined = run("bzip2 -1 -c " + a) + run("bzip2 -9 -c " + b);
    ASSERT_EQ(joined.substr(0, 4), "BZh1");
    ASSERT_TRUE(run("bzip2 -dc " + dir.write("ab.bz2", joined)) == whole);  // the reference reads both
    struct Case {
        const char* tail;
        bool whole;
    } cases[] = {{"", true}, {"xyz", false}, {"BZh", false}, {"BZh9", false}};
    for (const auto& c : cases) {
        std::string in = joined + c.tail;
        for (int shortread : {0, 1, 5}) {  // stream heads split across inner reads
            std::string out;
            int r = ourdecompress(in, &out, cab::cz::kUnit, shortread);
            EXPECT_EQ(r, c.whole ? 0 : -1) << c.tail << shortread;
            if (c.whole) {
                EXPECT_TRUE(out == whole) << shortread;
            }
        }
        std::vector<char> dst(whole.size() + 10);
        int len = czdecompress(dst.data(), nullptr, static_cast<int>(dst.size()), in.data(),
                               static_cast<int>(in.size()));
        EXPECT_EQ(len, c.whole ? static_cast<int>(whole.size()) : -1) << c.tail;
        if (c.whole) {
            EXPECT_TRUE(std::string(dst.data(), whole.size()) == whole);
        }
    }
}

TEST(Cz, EmptyStreamAndEndOfData) {
    const unsigned char empty[] = {0x42, 0x5A, 0x68, 0x31, 0x17, 0x72, 0x45, 0x38, 0x50, 0x90, 0, 0, 0, 0};
    char area[64];
    cab::cmb mem(area, 64, 0);
    {
        auto z = std::make_unique<cab::cz1>(&mem, 'w');
        EXPECT_EQ(z->openspec("xw"), 0);
        EXPECT_EQ(z->mode(), 'W');
    }  // the destructor finishes the stream
    ASSERT_EQ(mem.tell(), 14);
    EXPECT_EQ(std::memcmp(area, empty, 14), 0);
    mem.open(area, 14);  // the written bytes only: bytes after a stream are an error
    mem.seek(0, 0);
    auto r = std::make_unique<cab::cz1>(&mem, '?');
    char buf[8];
    EXPECT_EQ(r->read(buf, 8), 0);  // a read opens in mode R
    EXPECT_EQ(r->mode(), 'R');
    EXPECT_EQ(r->read(buf, 8), 0);
    EXPECT_EQ(r->write("x", 1), -1);  // no writing on a reading stream
    EXPECT_EQ(r->seek(0, 0), -1);
    EXPECT_EQ(r->tell(), -1);
}

TEST(Cz, OpenModesBlockSizesAndPrint) {
    std::vector<char> work(2500000);
    cab::cz z(work.data(), 2500000, nullptr, 'x');
    EXPECT_EQ(z.blocksize(), 2);
    EXPECT_EQ(z.isopen(), 0);
    struct Case {
        const char* mode;
        int result, letter;
    } cases[] = {{"rb", 0, 'R'}, {"xw", 0, 'W'}, {"ab", -1, '?'}, {"Wr", 0, 'W'}, {"", -1, '?'}};
    for (const auto& c : cases) {
        EXPECT_EQ(z.openspec(c.mode), c.result) << c.mode;
        EXPECT_EQ(z.mode(), c.letter) << c.mode;
    }
    cab::cz small(work.data(), 1000, nullptr, 'W');
    EXPECT_EQ(small.blocksize(), 1);
    char buf[200];
    EXPECT_STREQ(small.print(buf), "ab.z { mode W:next:avail { in null:0, out null:0 } }");
    // Compression never goes to the heap: a buffer too small cannot start.
    EXPECT_EQ(small.openspec("w"), -1);
}

TEST(Cz, MemoryFunctions) {
    const char* text = "hello hello hello";
    char z[200], back[200];
    int zl = 0;
    int n = czcompress(z, &zl, sizeof z, text, -1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(zl, n);
    int bl = 0;
    EXPECT_EQ(czdecompress(back, &bl, sizeof back, z, n), 18);  // terminator included
    EXPECT_EQ(bl, 18);
    EXPECT_STREQ(back, text);
    // Destinations that fill up fail instead of returning a cut length.
    EXPECT_EQ(czcompress(z, &zl, 20, text, -1), -1);
    EXPECT_EQ(zl, -1);
    EXPECT_EQ(czdecompress(back, nullptr, 17, z, n), -1);
    EXPECT_EQ(czdecompress(back, nullptr, 18, z, n), 18);
    EXPECT_EQ(czdecompress(back, nullptr, 0, z, n), 18);
}

// A stream that refuses to take bytes.
class Full : public cab::cbase {
public:
    using cab::cbase::write;
    int write(const void*, int) noexcept override { return 0; }
};

TEST(Cz, AFailedInnerWriteIsReported) {
    Full full;
    auto z = std::make_unique<cab::cz1>(&full, 'W');
    std::string big = corpus(300000);  // more than one block: output during write
    int r = 0;
    for (std::size_t i = 0; i < big.size() && r >= 0; i += 50000) r = z->write(big.data() + i, 50000);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(z->close(), -1);
    auto e = std::make_unique<cab::cz1>(&full, 'W');
    EXPECT_EQ(e->write("abc", 3), 3);  // still inside the library's block
    EXPECT_EQ(e->close(), -1);         // finishing cannot write
}

TEST(Cz, Names) {
    struct Case {
        int code;
        const char* name;
    } results[] = {
        {0, "OK"}, {4, "STREAM_END"}, {-1, "SEQUENCE_ERROR"}, {-5, "DATA_ERROR_MAGIC"}, {-9, "CONFIG_ERROR"},
        {7, "?"},  {-10, "?"}};
    for (const auto& c : results) EXPECT_STREQ(czresultname(c.code), c.name);
    EXPECT_STREQ(czactname(0), "RUN");
    EXPECT_STREQ(czactname(2), "FINISH");
    EXPECT_STREQ(czactname(3), "?");
    char buf[2000];
    EXPECT_STREQ(czquoted(buf, "a\"b\n", 4), "\"a\\\"b\\n\"");
}

}  // namespace
