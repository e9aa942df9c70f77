// Sheet merge and fold against the standard algorithms.
//
// union: two sorted memory sheets of N rows x 3 columns (key, 2 data
// columns; keys 50% overlapping) merged with rcsmergerows(D, L, R, "|",
// "0", "0") into an empty memory sheet. Baseline: std::sort of both inputs
// and std::set_union into a preallocated vector of 72-byte rows. Target
// ratio <= 1.5.
// fold: rcsuniq(D, S, "0", "0", 2) over N rows with runs of about 4 rows.
// Baseline: std::sort plus a linear fold over a vector of rows. Target
// ratio <= 1.5.
// N is MX_BENCH_ROWS (default 1,000,000). The empty destination is rebuilt
// between iterations, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "common/benchutil.h"
#include "fields/fvm.h"
#include "rcs/fold.h"
#include "rcs/merge.h"
#include "rcs/wrcs.h"

namespace {

struct memsheet {
    std::vector<unsigned char> fixed, heap;
    chfvkv::cfmvm fv;
    cwrcs w;
    explicit memsheet(std::size_t cells)
        : fixed(cells * 24, 0),
          heap(64, 0),
          fv(fixed.data(), static_cast<int>(fixed.size()), heap.data(), static_cast<int>(heap.size())),
          w(&fv) {
        w.load();
        w.setfc(0);
        w.applyspec();
    }
};

struct row72 {
    std::int32_t key;
    unsigned char rest[68];
};

long rows() { return static_cast<long>(mxbench::envsize("MX_BENCH_ROWS", 1000000)); }

void BM_Union(benchmark::State& state) {
    const long n = rows();
    // Left keys 0, 2, 4, ...; right keys n, n+2, ... and the odd half of the
    // left range: half of each side's keys meet the other side.
    memsheet L(static_cast<std::size_t>(n + 1) * 3), R(static_cast<std::size_t>(n + 1) * 3);
    std::vector<row72> lv(static_cast<std::size_t>(n)), rv(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const int lk = static_cast<int>(2 * i);
        const int rk = static_cast<int>(i < n / 2 ? 2 * i : 2 * i + 1);
        L.w.setsi(static_cast<int>(i), 0, lk);
        L.w.setsi(static_cast<int>(i), 1, 1);
        L.w.setsi(static_cast<int>(i), 2, 2);
        R.w.setsi(static_cast<int>(i), 0, rk);
        R.w.setsi(static_cast<int>(i), 1, 3);
        R.w.setsi(static_cast<int>(i), 2, 4);
        lv[static_cast<std::size_t>(i)] = row72{lk, {}};
        rv[static_cast<std::size_t>(i)] = row72{rk, {}};
    }
    auto D = std::make_unique<memsheet>(static_cast<std::size_t>(2 * n + 2) * 5);
    std::vector<row72> a, b, out(static_cast<std::size_t>(2 * n));
    auto less = [](const row72& x, const row72& y) { return x.key < y.key; };
    mxbench::interleave(
        state, [&] { benchmark::DoNotOptimize(rcsmergerows(&D->w, &L.w, &R.w, "|", "0", "0")); },
        [&] {
            a = lv;
            b = rv;
            std::sort(a.begin(), a.end(), less);
            std::sort(b.begin(), b.end(), less);
            auto e = std::set_union(a.begin(), a.end(), b.begin(), b.end(), out.begin(), less);
            benchmark::DoNotOptimize(e);
        },
        {.after = [&] {
            D.reset();
            D = std::make_unique<memsheet>(static_cast<std::size_t>(2 * n + 2) * 5);
        }});
    mxbench::target(state, 1.5);
}

void BM_Fold(benchmark::State& state) {
    const long n = rows();
    memsheet S(static_cast<std::size_t>(n + 1) * 3);
    std::vector<row72> sv(static_cast<std::size_t>(n));
    std::mt19937 rng(11);
    for (long i = 0; i < n; ++i) {
        const int k = static_cast<int>(rng() % static_cast<unsigned>(std::max(1L, n / 4)));
        S.w.setsi(static_cast<int>(i), 0, k);
        S.w.setsi(static_cast<int>(i), 1, static_cast<int>(i));
        sv[static_cast<std::size_t>(i)] = row72{k, {}};
    }
    auto D = std::make_unique<memsheet>(static_cast<std::size_t>(n + 1) * 3);
    std::vector<row72> v, out(static_cast<std::size_t>(n));
    mxbench::interleave(
        state, [&] { benchmark::DoNotOptimize(rcsuniq(&D->w, &S.w, "0", "0", 2)); },
        [&] {
            v = sv;
            std::sort(v.begin(), v.end(), [](const row72& x, const row72& y) { return x.key < y.key; });
            std::size_t o = 0;
            for (std::size_t i = 0; i < v.size(); ++o) {
                out[o] = v[i];
                std::size_t j = i + 1;
                for (; j < v.size() && v[j].key == v[i].key; ++j)
                    std::memcpy(out[o].rest, v[j].rest, sizeof out[o].rest);
                i = j;
            }
            benchmark::DoNotOptimize(o);
        },
        {.after = [&] {
            D.reset();
            D = std::make_unique<memsheet>(static_cast<std::size_t>(n + 1) * 3);
        }});
    mxbench::target(state, 1.5);
}

}  // namespace

BENCHMARK(BM_Union)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Fold)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
