// Records read straight from the read window against the plain read of the
// same records (getrecs goes through readf), getnumber against get, and the
// run readers getnumbers and gettags against getnumber and the record, over
// random mixes of writes still held, flushes, swaps, truncations and
// reopenings, with the fixed part read run by run or held whole; and the
// window's held bytes against its read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tempdir.h"
#include "fields/ffvf.h"
#include "fields/fvrec.h"
#include "fields/fwin.h"
#include "textutil/strwarn.h"

namespace {

using chfvkv::cffvf;
using chfvkv::rec_t;
using ckv::kv_t;

// The element count without the flush fnel makes (so writes stay held).
struct store : cffvf {
    using cffvf::cffvf;
    int nf() const { return hdr_.nf; }
};

// get and getn0 (both through readrec) agree with the record getrecs reads;
// a record past the end of the file that no held write covers reads as
// zeros (getrecs refuses the short read).
void agrees(store& s, int i) {
    const int nf = s.nf();
    kv_t got;
    const int rc = s.get(&got, i);
    int n0 = -99;
    const int rn = s.getn0(&n0, i);
    rec_t r;
    // getnumber: get's number for N, D and R elements, -1 for the rest.
    double num = -3.5;
    const int rg = s.getnumber(&num, i);
    if (rc == 0 && (got.issn() || got.isda() || got.issr())) {
        double want = 0;
        ASSERT_EQ(got.get_sd(&want), 0) << i;
        ASSERT_EQ(rg, 0) << i;
        ASSERT_EQ(std::memcmp(&num, &want, sizeof num), 0) << i;
    } else {
        ASSERT_EQ(rg, -1) << i;
        ASSERT_EQ(num, -3.5) << i;
    }
    if (i < 0 || i >= nf) {
        ASSERT_EQ(rc, -1) << i;
        ASSERT_EQ(rn, -1) << i;
        ASSERT_NE(s.getrecs(&r, i, 1), 0) << i;
        return;
    }
    if (s.getrecs(&r, i, 1) != 0) std::memset(&r, 0, sizeof r);
    ASSERT_EQ(rn, 0) << i;
    ASSERT_EQ(n0, r.xtra) << i;
    kv_t want;
    const int wr = chfvkv::recscalar(&r, &want);
    if (wr <= 0) {
        ASSERT_EQ(rc, wr) << i;
        ASSERT_EQ(got.kind, want.kind) << i;
        ASSERT_EQ(got.flags, want.flags) << i;
        ASSERT_EQ(std::memcmp(&got.payload, &want.payload, sizeof got.payload), 0) << i;
    } else {
        ASSERT_EQ(rc, 0) << i;
        ASSERT_TRUE(got.isst()) << i;
    }
}

// getnumbers over a column walk around i (with indexes outside the store
// among them) answers as getnumber does element by element, and gettags
// gives each record's tag (-1 outside the store).
void runagrees(store& s, int i) {
    const int nf = s.nf();
    const int index[] = {i, i + 14, i + 28, i - 14, -1, nf, i + 1, i, nf - 1, i + 5000};
    constexpr int n = static_cast<int>(sizeof index / sizeof index[0]);
    double got[n];
    signed char rc[n];
    for (double& g : got) g = -3.5;
    s.getnumbers(got, rc, index, n);
    std::int32_t tags[n];
    s.gettags(tags, index, n);
    for (int k = 0; k < n; ++k) {
        double want = -3.5;
        ASSERT_EQ(rc[k], s.getnumber(&want, index[k])) << index[k];
        ASSERT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << index[k];
        if (index[k] < 0 || index[k] >= nf) {
            ASSERT_EQ(tags[k], -1) << index[k];
            continue;
        }
        rec_t r;
        if (s.getrecs(&r, index[k], 1) != 0) std::memset(&r, 0, sizeof r);
        ASSERT_EQ(tags[k], r.typ) << index[k];
    }
}

TEST(SheetWindow, RecordsMatchThePlainRead) {
    mxtest::TempDir dir;
    const std::string f = dir.file("w.f"), v = dir.file("w.v");
    store s(f.c_str(), v.c_str());
    ASSERT_EQ(s.open(nullptr), 0);
    std::mt19937 gen(715);
    // Well past one 128 KiB window of 24-byte records.
    const int span = 20000;
    for (int step = 0; step < 25000; ++step) {
        const int op = static_cast<int>(gen() % 100);
        const int i = static_cast<int>(gen() % (span + 10)) - 5;
        if (op < 55) {
            agrees(s, i);
            runagrees(s, i);
            // The next rows of one column: the common sheet walk.
            for (int k = 1; k < 4; ++k) agrees(s, i + k * 14);
        } else if (op < 85) {
            if (i < 0) continue;
            kv_t val;
            switch (gen() % 4) {
            case 0: val.setsn_si(static_cast<int>(gen())); break;
            case 1: val.setsr_sd(static_cast<double>(gen()) / 7); break;
            case 2:
                val.setda_si(20000101 + static_cast<int>(gen() % 300));
                break;
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
            default:
                val.setst(("t" + std::to_string(gen() % 1000)).c_str());
                break;
                MX_STRING_WARNINGS_ON
            }
            ASSERT_EQ(s.set(i, &val), 0);
            if (gen() % 3 == 0) {
                ASSERT_EQ(s.setn0(i, static_cast<int>(gen() % 50)), 0);
            }
            agrees(s, i);
            // A write still held: the run readers must not read around it.
            runagrees(s, i - 14);
        } else if (op < 90) {
            ASSERT_EQ(s.flush(), 0);
            // Every other flush, the whole fixed part is held from here on
            // (the later writes are reported to it).
            if (step % 2) {
                ASSERT_EQ(s.holdfixed(), 0);
            }
        } else if (op < 94) {
            const int j = static_cast<int>(gen() % span);
            if (i >= 0 && i + 3 < s.nf() && j + 3 < s.nf()) s.swap(i, j, 3);
            agrees(s, i);
            agrees(s, j);
        } else if (op < 96) {
            if (i > span / 2) s.truncate(i, s.nf() - i);
            agrees(s, i);
            agrees(s, i - 1);
        } else if (op < 97) {
            ASSERT_EQ(s.close(nullptr), 0);
            ASSERT_EQ(s.open(nullptr), 0);
        } else {
            ASSERT_EQ(s.copy(i < 0 ? 0 : i, static_cast<int>(gen() % span)), 0);
            agrees(s, i);
        }
    }
    for (int i = -2; i < s.nf() + 2; ++i) agrees(s, i);
    for (int i = -2; i < s.nf() + 2; i += 7) runagrees(s, i);
    // The fixed part is held whole only with nothing waiting to be written.
    kv_t val;
    val.setsn_si(5);
    ASSERT_EQ(s.set(3, &val), 0);
    EXPECT_EQ(s.holdfixed(), -1);
    ASSERT_EQ(s.flush(), 0);
    EXPECT_EQ(s.holdfixed(), 0);
    agrees(s, 3);
    ASSERT_EQ(s.close(nullptr), 0);
    EXPECT_EQ(s.holdfixed(), -1);
}

// held answers the bytes read would copy, and null exactly where read would
// go to the file or come back short.
TEST(SheetWindow, HeldMatchesRead) {
    mxtest::TempDir dir;
    const std::string p = dir.file("bytes");
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + (i >> 9));
    const int fh = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(::pwrite(fh, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    cfv::cwindow w;
    EXPECT_EQ(w.held(0, 1), nullptr);
    std::mt19937 gen(99);
    for (int step = 0; step < 20000; ++step) {
        const std::int64_t off = static_cast<std::int64_t>(gen() % 300100);
        const int n = static_cast<int>(gen() % 40);
        const unsigned char* h = w.held(off, n);
        char a[64] = {}, b[64] = {};
        if (h) {
            std::memcpy(a, h, static_cast<std::size_t>(n));
            ASSERT_EQ(w.read(fh, b, n, off), n) << off;
            ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(n)), 0) << off;
            ASSERT_EQ(std::memcmp(a, bytes.data() + off, static_cast<std::size_t>(n)), 0) << off;
        } else {
            const int got = w.read(fh, b, n, off);
            const std::int64_t have = static_cast<std::int64_t>(bytes.size()) - off;
            ASSERT_EQ(got, n <= have ? n : (have > 0 ? have : 0)) << off;
        }
        if (n > 0 && off + n <= static_cast<std::int64_t>(bytes.size()) && step % 5 == 0) {
            // Right after a read of an in-file range, the window holds it.
            ASSERT_EQ(w.read(fh, b, n, off), n);
            ASSERT_NE(w.held(off, n), nullptr) << off;
        }
    }
    EXPECT_EQ(w.held(5, 0), nullptr);
    w.drop();
    EXPECT_EQ(w.held(0, 1), nullptr);
    ::close(fh);
}

// A pass that reads on past its window's end reads larger runs, up to the
// largest; a jump reads a small run again. Every read gives the file's
// bytes, and a write reported into a large run, or past the end of the
// file where the last run met it, is read back.
TEST(SheetWindow, PassReadsOnInGrowingRuns) {
    mxtest::TempDir dir;
    const std::string p = dir.file("pass");
    constexpr int kSize = cfv::cwindow::kSize, kMost = cfv::cwindow::kMost;
    std::string bytes(static_cast<std::size_t>(kMost) * 5 + 777, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 151 + (i >> 11));
    const int fh = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(::pwrite(fh, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const auto runof = [](const cfv::cwindow& w) {
        std::int64_t from = 0, to = 0;
        return w.cached(&from, &to) ? to - from : -1;
    };
    cfv::cwindow w;
    // One cell of each 336-byte record, as a column is read down a sheet.
    std::int64_t largest = 0;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t off = 24; off < size + 400; off += 336) {
        char got[24] = {};
        const int want = off + 24 <= size ? 24 : (off < size ? static_cast<int>(size - off) : 0);
        ASSERT_EQ(w.read(fh, got, 24, off), want) << off;
        ASSERT_EQ(std::memcmp(got, bytes.data() + off, static_cast<std::size_t>(want)), 0) << off;
        largest = std::max(largest, runof(w));
    }
    EXPECT_EQ(largest, kMost);
    // The last run met the end of the file; a write past it is read back.
    const std::string more(300, 'm');
    ASSERT_EQ(::pwrite(fh, more.data(), more.size(), size), 300);
    w.wrote(more.data(), 300, size);
    char got[64] = {};
    ASSERT_EQ(w.read(fh, got, 64, size + 10), 64);
    EXPECT_EQ(std::string(got, 64), more.substr(10, 64));
    // A jump back reads a small run.
    ASSERT_EQ(w.read(fh, got, 8, 5000), 8);
    EXPECT_EQ(std::memcmp(got, bytes.data() + 5000, 8), 0);
    EXPECT_EQ(runof(w), kSize);
    // Reading on from there grows the runs again; a write reported inside
    // a large run is read back from it.
    std::int64_t off = 5000;
    while (runof(w) < kMost) {
        off += 4000;
        ASSERT_EQ(w.read(fh, got, 8, off), 8);
        ASSERT_EQ(std::memcmp(got, bytes.data() + off, 8), 0) << off;
    }
    const std::string patch(40, 'p');
    ASSERT_EQ(::pwrite(fh, patch.data(), patch.size(), off + kMost / 2), 40);
    w.wrote(patch.data(), 40, off + kMost / 2);
    ASSERT_EQ(w.read(fh, got, 40, off + kMost / 2), 40);
    EXPECT_EQ(std::string(got, 40), patch);
    ::close(fh);
}

// A window that holds a whole file serves every read inside it from
// memory (a change made behind its back stays unseen, one it is told of is
// read back), answers at the file's end as a run would, and reads the file
// again outside it. Sizes it cannot hold are refused, and the window reads
// on as before.
TEST(SheetWindow, HeldFileServesEveryReadInsideIt) {
    mxtest::TempDir dir;
    const std::string p = dir.file("whole");
    std::string bytes(static_cast<std::size_t>(cfv::cwindow::kMost) * 3 + 999, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + (i >> 13));
    const int fh = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(::pwrite(fh, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    cfv::cwindow w;
    for (const std::int64_t bad :
         {std::int64_t{0}, std::int64_t{-5}, static_cast<std::int64_t>(cfv::cwindow::kHoldMost) + 1}) {
        EXPECT_EQ(w.hold(fh, bad), -1) << bad;
        EXPECT_EQ(w.held(0, 1), nullptr) << bad;
    }
    EXPECT_EQ(w.hold(-1, size), -1);
    ASSERT_EQ(w.hold(fh, size), 0);
    std::int64_t from = -1, to = -1;
    ASSERT_NE(w.cached(&from, &to), nullptr);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, size);
    // Behind the window's back: reads inside it still give what it holds.
    const std::string behind(64, 'b');
    ASSERT_EQ(::pwrite(fh, behind.data(), behind.size(), 1000000), 64);
    std::mt19937 gen(5);
    for (int step = 0; step < 5000; ++step) {
        const std::int64_t off = static_cast<std::int64_t>(gen() % static_cast<unsigned>(size - 40));
        char got[40] = {};
        ASSERT_EQ(w.read(fh, got, 40, off), 40) << off;
        ASSERT_EQ(std::memcmp(got, bytes.data() + off, 40), 0) << off;
        ASSERT_NE(w.held(off, 40), nullptr) << off;
    }
    ASSERT_EQ(::pwrite(fh, bytes.data() + 1000000, 64, 1000000), 64);
    // A write it is told of is read back.
    const std::string told(50, 't');
    ASSERT_EQ(::pwrite(fh, told.data(), told.size(), 700000), 50);
    w.wrote(told.data(), 50, 700000);
    char got[64] = {};
    ASSERT_EQ(w.read(fh, got, 50, 700000), 50);
    EXPECT_EQ(std::string(got, 50), told);
    bytes.replace(700000, 50, told);
    // Past the end of the file: nothing there, read again from the file.
    EXPECT_EQ(w.read(fh, got, 20, size + 100), 0);
    ASSERT_EQ(w.read(fh, got, 30, size - 10), 10);
    EXPECT_EQ(std::memcmp(got, bytes.data() + size - 10, 10), 0);
    // A hold longer than the file meets its end as a run would: reads up to
    // the size asked answer short without the file.
    ASSERT_EQ(w.hold(fh, size + 5000), 0);
    ASSERT_EQ(w.read(fh, got, 30, size - 10), 10);
    EXPECT_EQ(std::memcmp(got, bytes.data() + size - 10, 10), 0);
    EXPECT_EQ(w.read(fh, got, 30, size + 100), 0);
    // The file grew past what was held: a read there goes to the file.
    const std::string tail(9000, 'g');
    ASSERT_EQ(::pwrite(fh, tail.data(), tail.size(), size), 9000);
    ASSERT_EQ(w.read(fh, got, 30, size + 6000), 30);
    EXPECT_EQ(std::string(got, 30), tail.substr(0, 30));
    ::close(fh);
}

// Windows made one after another on a thread, and on several threads at
// once, each read their own file: memory a released window leaves for the
// next one never shows the bytes it held.
TEST(SheetWindow, NextWindowsReadTheirOwnFiles) {
    mxtest::TempDir dir;
    // Files of other bytes and sizes: longer than a window, shorter, and
    // empty.
    const struct {
        const char* name;
        std::size_t size;
        int seed;
    } files[] = {{"a", 1200000, 1}, {"b", 5000, 2}, {"c", 0, 3}, {"d", 140000, 4}};
    std::vector<std::string> bytes;
    std::vector<int> fhs;
    for (const auto& f : files) {
        std::string b(f.size, '\0');
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * (17 + f.seed) + f.seed);
        const std::string p = dir.file(f.name);
        const int fh = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fh, 0);
        ASSERT_EQ(::pwrite(fh, b.data(), b.size(), 0), static_cast<ssize_t>(b.size()));
        bytes.push_back(b);
        fhs.push_back(fh);
    }
    // Reads of file k at offsets where the windows before held bytes too.
    auto readsall = [&](int k, int seed) {
        std::mt19937 gen(static_cast<unsigned>(seed));
        auto w = std::make_unique<cfv::cwindow>();
        const std::string& b = bytes[static_cast<std::size_t>(k)];
        // A pass over the whole file first, so that the windows take and
        // leave blocks of both sizes; every other window holds its file
        // whole, a size no run reaches.
        if (seed % 2 && w->hold(fhs[static_cast<std::size_t>(k)], cfv::cwindow::kMost + 4096 * k) != 0)
            return false;
        for (std::size_t off = 0; off < b.size(); off += 1000) {
            char got[16] = {};
            const int want = off + 16 <= b.size() ? 16 : static_cast<int>(b.size() - off);
            if (w->read(fhs[static_cast<std::size_t>(k)], got, 16, static_cast<std::int64_t>(off)) != want)
                return false;
            if (std::memcmp(got, b.data() + off, static_cast<std::size_t>(want)) != 0) return false;
        }
        for (int step = 0; step < 300; ++step) {
            const std::int64_t off = step < 3 ? step * 4096 : static_cast<std::int64_t>(gen() % 300100);
            const int n = 1 + static_cast<int>(gen() % 60);
            char got[64] = {};
            const std::int64_t have = static_cast<std::int64_t>(b.size()) - off;
            const int want = n <= have ? n : (have > 0 ? static_cast<int>(have) : 0);
            if (w->read(fhs[static_cast<std::size_t>(k)], got, n, off) != want) return false;
            if (want > 0 && std::memcmp(got, b.data() + off, static_cast<std::size_t>(want)) != 0)
                return false;
            if (const unsigned char* h = w->held(off, want))
                if (std::memcmp(h, b.data() + off, static_cast<std::size_t>(want)) != 0) return false;
        }
        return true;
    };
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < static_cast<int>(std::size(files)); ++k)
            EXPECT_TRUE(readsall(k, round * 10 + k)) << k;
    // Two windows alive at once, then released in the other order.
    {
        cfv::cwindow x, y;
        char a[8] = {}, b[8] = {};
        ASSERT_EQ(x.read(fhs[0], a, 8, 100), 8);
        ASSERT_EQ(y.read(fhs[3], b, 8, 100), 8);
        EXPECT_EQ(std::memcmp(a, bytes[0].data() + 100, 8), 0);
        EXPECT_EQ(std::memcmp(b, bytes[3].data() + 100, 8), 0);
        y.release();
    }
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round)
                if (!readsall((t + round) % static_cast<int>(std::size(files)), t * 100 + round)) ++bad;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
    for (const int fh : fhs) ::close(fh);
}

}  // namespace
