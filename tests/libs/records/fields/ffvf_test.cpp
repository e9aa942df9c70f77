// The sheet file pair: bytes on disk, values, records, opening and closing,
// and the dumps.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "tempdir.h"
#include "fields/ffvf.h"
#include "textutil/logsink.h"
#include "textutil/strwarn.h"

namespace {

using chfvkv::cffvf;
using ckv::kv_t;

std::int32_t word(const std::string& b, std::size_t at) {
    std::int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}

// printf's "%f", the reference of the real texts (the tests run in the C
// locale).
std::string cf(double d) {
    char b[400];
    std::snprintf(b, sizeof b, "%f", d);
    return b;
}

int openfds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The descriptor this process holds open on path, or -1.
int fdof(const std::string& path) {
    char want[4096];
    if (!realpath(path.c_str(), want)) return -1;
    int found = -1;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
            char link[4096];
            const std::string p = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
            if (n <= 0) continue;
            link[n] = '\0';
            if (std::strcmp(link, want) == 0) found = std::atoi(e->d_name);
        }
        closedir(d);
    }
    return found;
}

// A log sink that keeps its lines and takes plain bytes without keeping them.
struct clines : mxtest::LineSink {
    int write(const void*, int n) noexcept override { return n; }
};

class SheetFile : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    std::string f = dir.file("s.f"), v = dir.file("s.v");
    cffvf store{f.c_str(), v.c_str()};
    // The files as they stand once the store has written what it holds.
    std::string fbytes() {
        store.flush();
        return mxtest::TempDir::read(f);
    }
    std::string vbytes() {
        store.flush();
        return mxtest::TempDir::read(v);
    }
    // A pair of two elements, "alpha" and 2.25, closed with owner's rows
    // and columns.
    void writetwo(chfv::cowner owner) {
        ASSERT_EQ(store.open(nullptr), 0);
        kv_t a("alpha"), b(2.25);
        ASSERT_EQ(store.set(0, &a), 0);
        ASSERT_EQ(store.set(1, &b), 0);
        ASSERT_EQ(store.close(&owner), 0);
    }
    void TearDown() override { store.close(nullptr); }
};

TEST_F(SheetFile, NewStoreCreatesBothFilesAndCloseWritesTheHeader) {
    chfv::cowner owner{12, 5, 0};
    ASSERT_EQ(store.open(&owner), 0);
    EXPECT_EQ(owner.rows, 12);  // a new pair hands nothing back
    EXPECT_EQ(fbytes(), "");
    EXPECT_EQ(store.close(&owner), 0);
    const std::string b = fbytes();
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(word(b, 0), 0);
    EXPECT_EQ(word(b, 4), 0);
    EXPECT_EQ(word(b, 8), 12);
    EXPECT_EQ(word(b, 12), 5);
    EXPECT_EQ(vbytes(), "");
}

TEST_F(SheetFile, WriteBeyondTheEndLeavesZeroRecords) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t seven(7);
    ASSERT_EQ(store.set(5, &seven), 0);
    const std::string b = fbytes();
    ASSERT_EQ(b.size(), 16u + 6 * 24);
    EXPECT_EQ(word(b, 0), 6);  // header rewritten after the set
    EXPECT_EQ(b.substr(16, 5 * 24), std::string(5 * 24, '\0'));
    EXPECT_EQ(word(b, 16 + 5 * 24), 'N');
    EXPECT_EQ(word(b, 16 + 5 * 24 + 8), 7);
    EXPECT_EQ(b.substr(16 + 5 * 24 + 12), std::string(12, '\0'));
    EXPECT_EQ(store.fnel(), 6);
    kv_t out(99);
    EXPECT_EQ(store.get(&out, 3), -1);
    EXPECT_TRUE(out.isst());
    EXPECT_EQ(out.payload.st.length, 0);
    EXPECT_FALSE(out.isowned());
    char buf[chfv::kTextArea];
    EXPECT_STREQ(store.visf(buf, 3, nullptr, ""), "-");
    out.setsn_si(99);
    EXPECT_EQ(store.get(&out, 6), -1);  // outside: out unchanged
    EXPECT_EQ(out.payload.sn, 99);
    EXPECT_STREQ(store.visf(buf, 6, nullptr, ""), "?6");
    EXPECT_STREQ(store.visf(buf, -2, nullptr, ""), "?-2");
}

TEST_F(SheetFile, RecordBytesByKind) {
    ASSERT_EQ(store.open(nullptr), 0);
    int x = 0;
    kv_t vals[8];
    vals[0].setna();
    vals[1].setnu();
    vals[2].seter();
    vals[3].setsn_si(-3);
    vals[4].setsr_sd(0.1);
    vals[5].setpd_pd(&x);
    vals[6].setda_si(20240229);
    vals[7].setst("hey");
    const char tags[] = "X~ENRADS";
    for (int i = 0; i < 8; ++i) ASSERT_EQ(store.set(i, &vals[i]), 0) << i;
    const std::string b = fbytes();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(word(b, 16 + 24 * i), tags[i]) << i;
    const std::size_t r = 16 + 24 * 4 + 8;
    std::uint64_t bits;
    std::memcpy(&bits, b.data() + r, 8);
    EXPECT_EQ(bits, std::bit_cast<std::uint64_t>(0.1));
    std::uint64_t addr;
    std::memcpy(&addr, b.data() + 16 + 24 * 5 + 8, 8);
    EXPECT_EQ(addr, reinterpret_cast<std::uintptr_t>(&x));
    const std::size_t s = 16 + 24 * 7;
    EXPECT_EQ(word(b, s + 8), 0);   // pos
    EXPECT_EQ(word(b, s + 12), 4);  // nel
    EXPECT_EQ(word(b, s + 16), 1);  // elsize
    EXPECT_EQ(word(b, s + 20), 0);
    EXPECT_EQ(vbytes(), std::string("hey\0", 4));
    for (int i = 0; i < 8; ++i) {
        kv_t out;
        ASSERT_EQ(store.get(&out, i), 0) << i;
        EXPECT_EQ(out.kind, vals[i].kind) << i;
        EXPECT_EQ(chfvkv::kvcmp(&out, &vals[i]), 0) << i;
    }
    kv_t t;
    store.get(&t, 7);
    EXPECT_TRUE(t.isowned());
    EXPECT_STREQ(static_cast<const char*>(t.payload.st.chars), "hey");
    // A 32-bit number or date keeps only its own word, whatever the rest of
    // the value's payload held before; a tag alone keeps no payload at all.
    kv_t reused[3];
    reused[0].setsr_sd(-1.0 / 3);
    reused[0].setsn_si(-3);
    reused[1].setsr_sd(-1.0 / 3);
    reused[1].setda_si(20240229);
    reused[2].setsr_sd(-1.0 / 3);
    reused[2].setnu();
    const std::uint64_t want[3] = {0xFFFFFFFDu, 20240229u, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(store.set(8 + i, &reused[i]), 0) << i;
        const std::string after = fbytes();
        std::uint64_t lo, hi;
        std::memcpy(&lo, after.data() + 16 + 24 * (8 + i) + 8, 8);
        std::memcpy(&hi, after.data() + 16 + 24 * (8 + i) + 16, 8);
        EXPECT_EQ(lo, want[i]) << i;
        EXPECT_EQ(hi, 0u) << i;
    }
}

TEST_F(SheetFile, RealsRoundTripAndPrintLikePrintf) {
    ASSERT_EQ(store.open(nullptr), 0);
    const double cases[] = {0.1, -1234.5678, 1e300, 5e-324, -0.0, 2.0 / 3};
    char buf[chfv::kTextArea];
    for (double d : cases) {
        kv_t in(d), out;
        ASSERT_EQ(store.set(0, &in), 0);
        ASSERT_EQ(store.get(&out, 0), 0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(out.payload.sr), std::bit_cast<std::uint64_t>(d));
        EXPECT_EQ(store.visf(buf, 0, nullptr, ""), cf(d));
    }
    const struct {
        kv_t v;
        const char* text;
    } texts[] = {{kv_t(-17), "-17"},
                 {kv_t().setna(), "NA"},
                 {kv_t().setnu(), "NULL"},
                 {kv_t().seter(), "ERR"},
                 {kv_t().setda_si(19991231), "19991231"},
                 {kv_t("a b"), "a b"}};
    for (const auto& c : texts) {
        ASSERT_EQ(store.set(1, &c.v), 0);
        EXPECT_STREQ(store.visf(buf, 1, nullptr, ""), c.text);
    }
}

TEST_F(SheetFile, RealTextIgnoresTheProcessLocale) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t r(2.5);
    ASSERT_EQ(store.set(0, &r), 0);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
    char buf[chfv::kTextArea];
    store.visf(buf, 0, nullptr, "");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_STREQ(buf, "2.500000");
}

TEST_F(SheetFile, TextsAreAppendedNeverReused) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t abc("abc");
    ASSERT_EQ(store.set(0, &abc), 0);
    ASSERT_EQ(store.set(0, &abc), 0);
    EXPECT_EQ(vbytes(), std::string("abc\0abc\0", 8));
    EXPECT_EQ(store.vnel(), 8);
    const std::string b = fbytes();
    EXPECT_EQ(word(b, 4), 8);
    EXPECT_EQ(word(b, 16 + 8), 4);
    EXPECT_EQ(word(b, 16 + 12), 4);
    clines log;
    EXPECT_EQ(store.visfv(&log), 0);
    kv_t owned;
    owned.setst("abc");
    char shown[200];
    owned.vis(shown, sizeof shown);  // the value's own default text
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             ">chfvkv::cffvf::visfv()",
                             "F(0)   - V(" + std::string(shown) + ") [OFFSET: 4]",
                             "Total F's:1",
                             "Total V's:8        In Use V's:4       Unused V's:4",
                             "<chfvkv::cffvf::visfv()   rc:0",
                         }));
}

TEST_F(SheetFile, RefusedValuesWriteNothing) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t one(1);
    ASSERT_EQ(store.set(0, &one), 0);
    const std::string before = fbytes();
    const std::string longtext(20000, 'x');
    kv_t cases[4];
    cases[0].setst("");
    cases[1].setmbx(1, 1, "ab", 0, 2, 1);
    cases[2].setnn(1, 0, 2);
    cases[3].setst(longtext.c_str());  // 20,000 characters: could not be read back
    for (auto& c : cases) EXPECT_EQ(store.set(0, &c), -1) << c.kind;
    EXPECT_EQ(fbytes(), before);
    EXPECT_EQ(vbytes(), "");
    const std::string limit = longtext.substr(1);
    kv_t edge(limit.c_str()), out;  // 19,999 characters is the limit
    ASSERT_EQ(store.set(1, &edge), 0);
    ASSERT_EQ(store.get(&out, 1), 0);
    EXPECT_EQ(out.payload.st.length, 19999);
    EXPECT_EQ(store.set(-1, &one), -1);
    EXPECT_EQ(store.set(0, nullptr), 0);  // a null value is an error value
    EXPECT_EQ(word(fbytes(), 16), 'E');
}

TEST_F(SheetFile, AttachedNumbers) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t a("a"), n(5);
    ASSERT_EQ(store.set(0, &a), 0);
    int r = -5, out = -5;
    EXPECT_EQ(clrvwork::cmd(&store, &r, "setn0", 0, 42), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(clrvwork::cmd(&store, &r, "getn0", 0, &out), 0);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(word(fbytes(), 16 + 4), 42);
    kv_t back;
    ASSERT_EQ(store.get(&back, 0), 0);  // the value is not touched
    EXPECT_STREQ(static_cast<const char*>(back.payload.st.chars), "a");
    EXPECT_EQ(clrvwork::cmd(&store, &r, "getn0", 1, &out), 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(clrvwork::cmd(&store, &r, "unknown"), 0);
    EXPECT_EQ(store.getn0(nullptr, 0), -1);
    ASSERT_EQ(store.set(0, &n), 0);  // a value write resets the number
    EXPECT_EQ(store.getn0(&out, 0), 0);
    EXPECT_EQ(out, 0);
}

TEST_F(SheetFile, CopyMoveSharesTheText) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t t("txt"), n(3);
    ASSERT_EQ(store.set(0, &t), 0);
    ASSERT_EQ(store.set(2, &n), 0);
    ASSERT_EQ(store.copy(1, 0), 0);
    std::string b = fbytes();
    EXPECT_EQ(b.substr(16, 24), b.substr(40, 24));
    EXPECT_EQ(vbytes().size(), 4u);
    ASSERT_EQ(store.move(2, 0), 0);
    b = fbytes();
    EXPECT_EQ(word(b, 16), 'X');
    EXPECT_EQ(word(b, 16 + 48 + 8), 0);  // pos of the shared text
    kv_t out;
    ASSERT_EQ(store.get(&out, 2), 0);
    EXPECT_STREQ(static_cast<const char*>(out.payload.st.chars), "txt");
}

TEST_F(SheetFile, SwapMatchesOneRecordAtATime) {
    ASSERT_EQ(store.open(nullptr), 0);
    const int n = 900;  // runs longer than one 8,096-byte chunk
    for (int i = 0; i < n; ++i) {
        kv_t v(i);
        ASSERT_EQ(store.set(i, &v), 0);
    }
    const struct { int a, b, count; } cases[] = {{0, 400, 400}, {10, 11, 500}, {300, 0, 450}, {5, 5, 10}};
    std::vector<int> model(n);
    for (int i = 0; i < n; ++i) model[static_cast<std::size_t>(i)] = i;
    for (const auto& c : cases) {
        ASSERT_EQ(store.swap(c.a, c.b, c.count), 0);
        for (int i = 0; i < c.count; ++i)
            std::swap(model[static_cast<std::size_t>(c.a + i)], model[static_cast<std::size_t>(c.b + i)]);
        for (int i = 0; i < n; ++i) {
            kv_t out;
            ASSERT_EQ(store.get(&out, i), 0);
            ASSERT_EQ(out.payload.sn, model[static_cast<std::size_t>(i)]) << c.a << "/" << c.b << " at " << i;
        }
    }
    cffvf closed(dir.file("x.f").c_str(), dir.file("x.v").c_str());
    EXPECT_EQ(closed.swap(0, 1, 1), -1);
}

TEST_F(SheetFile, ReadsStayCurrentAcrossWritesAndReopens) {
    ASSERT_EQ(store.open(nullptr), 0);
    // Enough records to span more than one read window (records straddle
    // its edges), read back after the writes, rewritten between reads.
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        kv_t v(i * 3);
        ASSERT_EQ(store.set(i, &v), 0);
    }
    kv_t out;
    for (int i = 0; i < n; i += 7) {
        ASSERT_EQ(store.get(&out, i), 0);
        ASSERT_EQ(out.payload.sn, i * 3) << i;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        const std::string t = "t" + std::to_string(i);
        MX_STRING_WARNINGS_ON
        kv_t tv(t.c_str());
        ASSERT_EQ(store.set(i, &tv), 0);
        ASSERT_EQ(store.get(&out, i), 0);
        ASSERT_TRUE(out.isst());
        ASSERT_EQ(std::string(static_cast<const char*>(out.payload.st.chars)), t);
    }
    ASSERT_EQ(store.close(nullptr), 0);
    ASSERT_EQ(store.open(nullptr), 0);
    for (int i = n - 1; i >= 0; --i) {
        ASSERT_EQ(store.get(&out, i), 0);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        if (i % 7 == 0)
            ASSERT_EQ(std::string(static_cast<const char*>(out.payload.st.chars)), "t" + std::to_string(i));
        else
            ASSERT_EQ(out.payload.sn, i * 3) << i;
        MX_STRING_WARNINGS_ON
    }
}

TEST_F(SheetFile, EnsureAndTruncate) {
    ASSERT_EQ(store.open(nullptr), 0);
    ASSERT_EQ(store.ensure(0, 3), 0);
    EXPECT_EQ(store.fnel(), 3);
    std::string b = fbytes();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(word(b, 16 + 24 * i), 'X');
    kv_t n(4);
    ASSERT_EQ(store.set(2, &n), 0);
    ASSERT_EQ(store.truncate(1, 2), 0);
    EXPECT_EQ(store.fnel(), 1);
    b = fbytes();
    EXPECT_EQ(b.size(), 16u + 3 * 24);  // the file keeps its length
    EXPECT_EQ(word(b, 16 + 48), 'X');
    EXPECT_EQ(store.setkv(4, 'R', 2.5), 0);
    EXPECT_EQ(store.addkv('S', "end"), 0);
    EXPECT_EQ(store.setkv(0, 'Q', 1), -1);
    kv_t out;
    ASSERT_EQ(store.get(&out, 4), 0);
    EXPECT_EQ(out.payload.sr, 2.5);
    ASSERT_EQ(store.get(&out, 5), 0);
    EXPECT_STREQ(static_cast<const char*>(out.payload.st.chars), "end");
}

TEST_F(SheetFile, ReopenRestoresEverything) {
    chfv::cowner owner{7, 3, 0};
    ASSERT_NO_FATAL_FAILURE(writetwo(owner));
    EXPECT_EQ(store.fnel(), 0);
    chfv::cowner back;
    ASSERT_EQ(store.open(&back), 0);
    EXPECT_EQ(back.rows, 7);
    EXPECT_EQ(back.cols, 3);
    EXPECT_EQ(store.fnel(), 2);
    EXPECT_EQ(store.vnel(), 6);
    kv_t out;
    ASSERT_EQ(store.get(&out, 0), 0);
    EXPECT_STREQ(static_cast<const char*>(out.payload.st.chars), "alpha");
    owner.delfiles = 1;
    ASSERT_EQ(store.close(&owner), 0);
    EXPECT_EQ(fbytes(), "");
    FILE* p = std::fopen(f.c_str(), "rb");
    EXPECT_EQ(p, nullptr);
    if (p) std::fclose(p);
}

// A close writes the header only where it differs from the one the file
// holds: a pair only read is left as it was (bytes and time of change),
// and a pair another store wrote while this one was open keeps that
// store's header, with the records it counts.
TEST_F(SheetFile, CloseWritesOnlyAChangedHeader) {
    ASSERT_NO_FATAL_FAILURE(writetwo({4, 2, 0}));
    const std::string before = mxtest::TempDir::read(f);
    // Times of change a second apart, so that a write in between shows.
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    const timespec old[2] = {{st.st_atime - 10, 0}, {st.st_mtime - 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), old, 0), 0);
    chfv::cowner back;
    ASSERT_EQ(store.open(&back), 0);
    kv_t out;
    ASSERT_EQ(store.get(&out, 1), 0);
    ASSERT_EQ(store.close(&back), 0);
    EXPECT_EQ(mxtest::TempDir::read(f), before);
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, old[1].tv_sec);
    // Other rows and columns on the close: the header is written.
    ASSERT_EQ(store.open(&back), 0);
    chfv::cowner wider{9, 2, 0};
    ASSERT_EQ(store.close(&wider), 0);
    EXPECT_EQ(word(mxtest::TempDir::read(f), 8), 9);
    // Two stores open on the pair; the other adds a record and closes
    // first. This one's close leaves the other's header.
    ASSERT_EQ(store.open(&back), 0);
    {
        cffvf other(f.c_str(), v.c_str());
        chfv::cowner o;
        ASSERT_EQ(other.open(&o), 0);
        kv_t c(7);
        ASSERT_EQ(other.set(2, &c), 0);
        ASSERT_EQ(other.close(&o), 0);
    }
    ASSERT_EQ(store.close(&back), 0);
    ASSERT_EQ(store.open(&back), 0);
    EXPECT_EQ(store.fnel(), 3);
    ASSERT_EQ(store.get(&out, 2), 0);
    EXPECT_EQ(out.payload.sn, 7);
}

TEST_F(SheetFile, OpenAndCloseFailures) {
    // Only one part exists: -1 and nothing left open.
    dir.write("s.f", std::string(16, '\0'));
    const int fds = openfds();
    EXPECT_EQ(store.open(nullptr), -1);
    EXPECT_EQ(store.isopen(), 0);
    EXPECT_EQ(openfds(), fds);
    // Never opened: close fails and deletes nothing, whatever the flag.
    chfv::cowner owner{1, 1, 1};
    EXPECT_EQ(store.close(&owner), -1);
    EXPECT_EQ(fbytes().size(), 16u);
    kv_t n(1);
    EXPECT_EQ(store.set(0, &n), -1);
    EXPECT_EQ(store.get(&n, 0), -1);
    cffvf nopaths;
    EXPECT_EQ(nopaths.open(nullptr), -1);
    const std::string toolong(1024, 'p');
    cffvf longpath(toolong.c_str(), v.c_str());
    EXPECT_STREQ(longpath.fpath(), "");
}

TEST_F(SheetFile, DestroyingAnOpenStoreClosesItsHandles) {
    const int fds = openfds();
    {
        cffvf other(dir.file("o.f").c_str(), dir.file("o.v").c_str());
        ASSERT_EQ(other.open(nullptr), 0);
        EXPECT_EQ(openfds(), fds + 2);
    }
    EXPECT_EQ(openfds(), fds);
    EXPECT_EQ(mxtest::TempDir::read(dir.file("o.f")), "");  // no header written
}

TEST_F(SheetFile, DamagedRecordsAreRefusedNotOverrun) {
    // Record 0: a text with nel 30000; record 1: a text whose bytes are past
    // the end of ".v"; record 2: tag 'Q'.
    std::string b(16 + 3 * 24, '\0');
    auto put = [&](std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
    put(0, 3);
    put(4, 4);
    put(16, 'S');
    put(24, 0);
    put(28, 30000);
    put(40, 'S');
    put(48, 1000);
    put(52, 5);
    put(64, 'Q');
    dir.write("s.f", b);
    dir.write("s.v", std::string("abc\0", 4));
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t out;
    char buf[chfv::kTextArea];
    EXPECT_EQ(store.get(&out, 0), -1);
    EXPECT_TRUE(out.isst());
    EXPECT_STREQ(store.visf(buf, 0, nullptr, ""), "READ ERROR");
    EXPECT_EQ(store.get(&out, 1), 0);  // nothing there to read: empty text
    EXPECT_EQ(out.payload.st.length, 0);
    EXPECT_STREQ(store.visf(buf, 2, nullptr, ""), "-");
    EXPECT_EQ(store.get(&out, 2), -1);
}

TEST_F(SheetFile, TextAppendsStopBeforeTheOffsetLimit) {
    // Texts set one after another near the limit: the first of each pair
    // starts the write buffer, the second follows it there.
    const struct {
        int room;  // bytes left below the limit
        const char* first;
        const char* over;  // one byte more than is left after first
        const char* fits;  // exactly what is left
    } cases[] = {
        {7, "ab", "abcd", "abc"},
        {20, "abc", "sixteen chars ab", "fifteen chars a"},
        {36, "abc", "thirty-two characters, every one", "thirty-one characters, every on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        store.close(nullptr);
        std::string b(16, '\0');
        const std::int32_t nv = INT32_MAX - c.room;
        std::memcpy(&b[4], &nv, 4);
        dir.write("s.f", b);
        dir.write("s.v", "");
        ASSERT_EQ(store.open(nullptr), 0);
        kv_t first(c.first), over(c.over), fits(c.fits);
        EXPECT_EQ(store.set(0, &first), 0);
        EXPECT_EQ(store.set(1, &over), -1);
        EXPECT_EQ(store.set(1, &fits), 0);
        EXPECT_EQ(store.vnel(), INT32_MAX);
        EXPECT_EQ(store.set(2, &first), -1);
        EXPECT_EQ(store.fnel(), 2);
    }
}

TEST_F(SheetFile, HeldWritesReachTheFilesAtEveryFlushPoint) {
    // The same sets, closed at once, give the reference bytes; each flush
    // point must leave exactly those bytes on disk.
    kv_t vals[3];
    vals[0].setsn_si(41);
    vals[1].setsr_sd(0.5);
    vals[2].setst("held");
    const std::string rf = dir.file("r.f"), rv = dir.file("r.v");
    {
        cffvf ref(rf.c_str(), rv.c_str());
        ASSERT_EQ(ref.open(nullptr), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(ref.set(i * 2, &vals[i]), 0);
        ASSERT_EQ(ref.close(nullptr), 0);
    }
    const std::string wantf = mxtest::TempDir::read(rf), wantv = mxtest::TempDir::read(rv);
    ASSERT_EQ(wantf.size(), 16u + 5 * 24);
    kv_t out;
    const struct {
        const char* name;
        int (*point)(cffvf&, kv_t&);
    } cases[] = {
        {"flush", [](cffvf& s, kv_t&) { return s.flush(); }},
        {"fnel", [](cffvf& s, kv_t&) { return s.fnel() == 5 ? 0 : -1; }},
        {"vnel", [](cffvf& s, kv_t&) { return s.vnel() == 5 ? 0 : -1; }},
        {"read of the last set", [](cffvf& s, kv_t& o) { return s.get(&o, 4); }},
        {"close", [](cffvf& s, kv_t&) { return s.close(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.close(nullptr);
        std::remove(f.c_str());
        std::remove(v.c_str());
        ASSERT_EQ(store.open(nullptr), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(store.set(i * 2, &vals[i]), 0);
        ASSERT_EQ(c.point(store, out), 0);
        EXPECT_EQ(mxtest::TempDir::read(f), wantf);
        EXPECT_EQ(mxtest::TempDir::read(v), wantv);
    }
}

// A sheet written element after element, more than the write buffer holds:
// every kind in turn (numbers and dates over a real's payload, tags alone
// over a number's), texts of every length from 1 to 40 characters and texts
// of two-byte characters. The files hold the bytes the layout gives for
// each set, and every element reads back. A second, short sheet written
// after it (its buffers may be those the first one gave back) holds only
// its own bytes.
TEST_F(SheetFile, ElementAfterElementGivesTheLayoutsBytes) {
    constexpr int kCount = 30000;  // 720,000 bytes of records
    static int target = 0;
    std::string wantf(16 + static_cast<std::size_t>(kCount) * 24, '\0'), wantv;
    std::vector<kv_t> vals(kCount);
    for (int i = 0; i < kCount; ++i) {
        kv_t& val = vals[static_cast<std::size_t>(i)];
        unsigned char rec[24] = {};
        std::int32_t typ = 0;
        auto put = [&](const void* p, int n) { std::memcpy(rec + 8, p, static_cast<std::size_t>(n)); };
        // A real first, so that the payload holds bits the kind set over it
        // must not keep.
        val.setsr_sd(-1.0 / 3);
        switch (i % 12) {
        case 0: {
            const std::int32_t n = i * 7 - 50000;
            val.setsn_si(n);
            typ = 'N';
            put(&n, 4);
            break;
        }
        case 1: {
            const double d = i / 3.0;
            val.setsr_sd(d);
            typ = 'R';
            put(&d, 8);
            break;
        }
        case 3: val.setna(), typ = 'X'; break;
        case 5: val.setnu(), typ = '~'; break;
        case 7: val.seter(), typ = 'E'; break;
        case 9: {
            const std::int32_t n = 20240229 + i;
            val.setda_si(n);
            typ = 'D';
            put(&n, 4);
            break;
        }
        case 10: {
            const std::uintptr_t a =
                reinterpret_cast<std::uintptr_t>(&target) + static_cast<std::uintptr_t>(i);
            val.setpd_pd(reinterpret_cast<void*>(a));
            typ = 'A';
            put(&a, 8);
            break;
        }
        default: {
            // Texts: one in six of two-byte characters. The store keeps nel
            // bytes of a text, nel being the characters and one more: a
            // text of one-byte characters with its zero byte, the first nel
            // bytes of a wider one.
            const int len = 1 + (i / 2) % 40;
            const std::int32_t pos = static_cast<std::int32_t>(wantv.size());
            std::int32_t width = 1;
            if (i % 12 == 11) {
                const std::u16string text(static_cast<std::size_t>(len),
                                          static_cast<char16_t>(0x100 + i % 26));
                val.setst_w2(text.c_str());
                width = 2;
                wantv.append(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(len) + 1);
            } else {
                const std::string text(static_cast<std::size_t>(len), static_cast<char>('a' + i % 26));
                val.setst(text.c_str());
                wantv += text;
                wantv += '\0';
            }
            typ = 'S';
            const std::int32_t nel = len + 1;
            std::memcpy(rec + 8, &pos, 4);
            std::memcpy(rec + 12, &nel, 4);
            std::memcpy(rec + 16, &width, 4);
            break;
        }
        }
        std::memcpy(rec, &typ, 4);
        std::memcpy(&wantf[16 + static_cast<std::size_t>(i) * 24], rec, 24);
    }
    const std::int32_t hdr[4] = {kCount, static_cast<std::int32_t>(wantv.size()), 0, 0};
    std::memcpy(&wantf[0], hdr, 16);
    ASSERT_EQ(store.open(nullptr), 0);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(store.set(i, &vals[static_cast<std::size_t>(i)]), 0) << i;
    EXPECT_EQ(fbytes(), wantf);
    EXPECT_EQ(vbytes(), wantv);
    kv_t out;
    for (int i = 0; i < kCount; i += 7) {
        ASSERT_EQ(store.get(&out, i), 0) << i;
        EXPECT_EQ(out.kind, vals[static_cast<std::size_t>(i)].kind) << i;
        // A wider text reads back as its first bytes (above).
        if (i % 12 != 11) {
            EXPECT_EQ(chfvkv::kvcmp(&out, &vals[static_cast<std::size_t>(i)]), 0) << i;
        }
    }
    ASSERT_EQ(store.close(nullptr), 0);

    const std::string f2 = dir.file("t.f"), v2 = dir.file("t.v");
    cffvf second(f2.c_str(), v2.c_str());
    ASSERT_EQ(second.open(nullptr), 0);
    kv_t n, t;
    n.setsn_si(7);
    t.setst("twelve chars");
    ASSERT_EQ(second.set(0, &n), 0);
    ASSERT_EQ(second.set(1, &t), 0);
    ASSERT_EQ(second.set(2, &t), 0);
    ASSERT_EQ(second.close(nullptr), 0);
    EXPECT_EQ(mxtest::TempDir::read(f2).size(), 16u + 3 * 24);
    EXPECT_EQ(mxtest::TempDir::read(v2), std::string("twelve chars\0twelve chars\0", 26));
}

TEST_F(SheetFile, FailedWritesAreReportedAndKeptForTheNextFlush) {
    ASSERT_EQ(store.open(nullptr), 0);
    kv_t one(1), text("kept");
    ASSERT_EQ(store.set(0, &one), 0);
    ASSERT_EQ(store.flush(), 0);
    const int fd = fdof(f);
    ASSERT_GE(fd, 0);
    // The fixed part's descriptor becomes read-only: its writes fail.
    const int rdonly = ::open(f.c_str(), O_RDONLY);
    const int rdwr = ::open(f.c_str(), O_RDWR);
    ASSERT_GE(rdonly, 0);
    ASSERT_GE(rdwr, 0);
    ASSERT_EQ(::dup2(rdonly, fd), fd);
    ASSERT_EQ(store.set(1, &text), 0);  // taken, not yet written
    EXPECT_EQ(store.flush(), -1);
    EXPECT_EQ(store.close(nullptr), -1);
    EXPECT_EQ(store.isopen(), 1);
    kv_t out;
    EXPECT_EQ(store.get(&out, 1), -1);  // the record cannot be read back
    // Writable again: the held bytes go out at the next close.
    ASSERT_EQ(::dup2(rdwr, fd), fd);
    ::close(rdonly);
    ::close(rdwr);
    EXPECT_EQ(store.close(nullptr), 0);
    ASSERT_EQ(store.open(nullptr), 0);
    EXPECT_EQ(store.fnel(), 2);
    ASSERT_EQ(store.get(&out, 1), 0);
    EXPECT_STREQ(static_cast<const char*>(out.payload.st.chars), "kept");
}

TEST(SheetValues, LayoutTables) {
    clines f, r;
    EXPECT_EQ(chfvkv::layoutf(&f), 0);
    EXPECT_EQ(f.lines, (std::vector<std::string>{
                           ".-----------.-----.------.------------------.",
                           "| member    | pos | size | layout           |",
                           "+-----------+-----+------+------------------+",
                           "| nf        |   0 |    4 | ----             |",
                           "| nv        |   4 |    4 |     ----         |",
                           "| ns        |   8 |    4 |         ----     |",
                           "| ne        |  12 |    4 |             ---- |",
                           "'-----------'-----'------'------------------'",
                       }));
    EXPECT_EQ(chfvkv::layoutr(&r), 0);
    ASSERT_EQ(r.lines.size(), 23u);
    EXPECT_EQ(r.lines[5], "|  val      |   8 |   16 |         ---------------- |");
    EXPECT_EQ(r.lines[6], "|     na    |   8 |    0 |                          |");
    EXPECT_EQ(r.lines[17], "|       els |  16 |    4 |                 ----     |");  // cut to nine
}

TEST(SheetValues, KindTagsAndComparison) {
    const int tags[] = {-1, 'X', '~', 'E', 'N', 'R', 'A', 'F', 'D', 'S', -1, -1, -1};
    for (int k = 0; k <= 12; ++k) EXPECT_EQ(chfvkv::kvtag(k), tags[k]) << k;
    int lo = 0;
    int* hi = &lo + 1;
    const struct {
        kv_t a, b;
        int want;
    } cases[] = {
        {kv_t(3), kv_t().setda_si(3), 0},  // different kinds
        {kv_t(-1), kv_t(1), -1},
        {kv_t().setda_si(20200101), kv_t().setda_si(20191231), 1},
        {kv_t(1.5), kv_t(1.5), 0},
        {kv_t(NAN), kv_t(1.0), 0},
        {kv_t(-2.0), kv_t(1.0), -1},
        {kv_t("Ab"), kv_t("ab"), -1},
        {kv_t("abc"), kv_t("ab"), 1},
        {kv_t("\xe9"), kv_t("z"), 1},  // bytes compare unsigned, as strcmp
        {kv_t(static_cast<ckv::vpd_t>(hi)), kv_t(static_cast<ckv::vpd_t>(&lo)), 1},
        {kv_t().setnu(), kv_t().setnu(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(chfvkv::kvcmp(&c.a, &c.b), c.want);
    kv_t er;
    er.seter();
    EXPECT_EQ(chfvkv::kvcmp(nullptr, &er), 0);
}

}  // namespace
