// The sheet file pair against plain reads and writes of the same bytes.
//
// Data: 1,000,000 elements, 70% numbers (integers and reals) and 30% texts
// of 8-24 characters, written once into a temporary folder.
// read:  open, get of every element in index order into one reused value,
//        close; baseline: read() of both files whole and decoding every
//        record into a ckv::kv_t with owned text copies (target <= 4).
// write: a sequential set of the same elements into a fresh pair; baseline:
//        one raw write() of the same bytes (target <= 2).
// Each iteration times the store and its baseline back to back; the
// "ratio" counter is store time / baseline time.
// Both sides write in the temporary folder (TMPDIR, else /tmp; the program
// itself keeps its sheets in its own temporary folder under the user's
// cache folder, on disk). On a disk file system the raw write pays for
// block allocation as the store does; where the folder is tmpfs it is a
// copy into memory, so the write ratio there is the store's own cost of
// encoding a million elements, the harder case: run with TMPDIR=/dev/shm
// to see it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "fields/ffvf.h"

namespace {

constexpr int kCount = 1000000;

struct dataset {
    mxbench::scratch dir{"sheet"};
    std::string f, v;
    std::vector<unsigned char> fbytes, vbytes;
    std::vector<ckv::kv_t> values;

    dataset();
};

// Makes the elements and writes them once into the scratch folder.
dataset::dataset() {
    f = dir.path("b.f");
    v = dir.path("b.v");
    fbytes.resize(16 + static_cast<std::size_t>(kCount) * 24);
    std::uint32_t seed = 12345;
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    values.resize(kCount);
    char text[32];
    for (int i = 0; i < kCount; ++i) {
        chfvkv::rec_t r{};
        const unsigned k = rnd() % 10;
        if (k < 4) {
            r.typ = 'N';
            chfvkv::setrecword(&r, 0, static_cast<std::int32_t>(rnd()));
            values[static_cast<std::size_t>(i)].setsn_si(chfvkv::recword(&r, 0));
        } else if (k < 7) {
            r.typ = 'R';
            const double d = rnd() / 7.0;
            std::memcpy(r.val, &d, 8);
            values[static_cast<std::size_t>(i)].setsr_sd(d);
        } else {
            const int n = 8 + static_cast<int>(rnd() % 17);
            for (int j = 0; j < n; ++j) text[j] = static_cast<char>('a' + rnd() % 26);
            text[n] = '\0';
            r.typ = 'S';
            chfvkv::setrecword(&r, 0, static_cast<std::int32_t>(vbytes.size()));
            chfvkv::setrecword(&r, 4, n + 1);
            chfvkv::setrecword(&r, 8, 1);
            vbytes.insert(vbytes.end(), text, text + n + 1);
            values[static_cast<std::size_t>(i)].setst(text);
        }
        std::memcpy(&fbytes[16 + static_cast<std::size_t>(i) * 24], &r, 24);
    }
    const std::int32_t hdr[4] = {kCount, static_cast<std::int32_t>(vbytes.size()), 0, 0};
    std::memcpy(fbytes.data(), hdr, 16);
    if (!mxbench::writefile(f, fbytes.data(), fbytes.size()) ||
        !mxbench::writefile(v, vbytes.data(), vbytes.size()))
        std::abort();
}

dataset& data() {
    static dataset d;
    return d;
}

void baseline_read(const dataset& d) {
    const std::vector<unsigned char> f = mxbench::readfile(d.f), v = mxbench::readfile(d.v);
    ckv::kv_t out;
    std::int32_t nf;
    std::memcpy(&nf, f.data(), 4);
    for (int i = 0; i < nf; ++i) {
        chfvkv::rec_t r;
        std::memcpy(&r, &f[16 + static_cast<std::size_t>(i) * 24], 24);
        if (chfvkv::recscalar(&r, &out) == 1) {
            const int pos = chfvkv::recword(&r, 0), nel = chfvkv::recword(&r, 4);
            const char* p = reinterpret_cast<const char*>(v.data()) + pos;
            out.setstx(1, 1, p, 0, static_cast<int>(strnlen(p, static_cast<std::size_t>(nel))), 1);
        }
        benchmark::DoNotOptimize(out);
    }
}

void store_read(const dataset& d) {
    chfvkv::cffvf store(d.f.c_str(), d.v.c_str());
    chfv::cowner owner;
    if (store.open(&owner) != 0) std::abort();
    ckv::kv_t out;
    const int n = store.fnel();
    for (int i = 0; i < n; ++i) {
        store.get(&out, i);
        benchmark::DoNotOptimize(out);
    }
    store.close(&owner);
}

void BM_SheetRead(benchmark::State& state) {
    const dataset& d = data();
    const mxbench::pairtimes t = mxbench::interleave(
        state, [&] { store_read(d); }, [&] { baseline_read(d); },
        {.first = mxbench::order::ours_first, .manual_time = true});
    state.counters["baseline_ms"] = mxbench::ms_per_iteration(state, t.base);
    mxbench::target(state, 4);
}
BENCHMARK(BM_SheetRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SheetWrite(benchmark::State& state) {
    const dataset& d = data();
    const std::string f = d.dir.path("w.f"), v = d.dir.path("w.v");
    const std::string rf = d.dir.path("r.f"), rv = d.dir.path("r.v");
    const mxbench::pairtimes t = mxbench::interleave(
        state,
        [&] {
            chfvkv::cffvf store(f.c_str(), v.c_str());
            if (store.open(nullptr) != 0) std::abort();
            for (int i = 0; i < kCount; ++i) store.set(i, &d.values[static_cast<std::size_t>(i)]);
            store.close(nullptr);
        },
        [&] {
            if (!mxbench::writefile(rf, d.fbytes.data(), d.fbytes.size()) ||
                !mxbench::writefile(rv, d.vbytes.data(), d.vbytes.size()))
                std::abort();
        },
        {.first = mxbench::order::ours_first, .manual_time = true, .after = [&] {
             // Every set goes into a fresh pair.
             ::unlink(f.c_str());
             ::unlink(v.c_str());
         }});
    state.counters["baseline_ms"] = mxbench::ms_per_iteration(state, t.base);
    mxbench::target(state, 2);
}
// A single write of 30 MB swings with the page cache: several iterations.
BENCHMARK(BM_SheetWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
