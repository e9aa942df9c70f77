// dlog with the log off against snprintf of the same format and arguments.
// The log must cost next to nothing while it is off: the ratio (time of
// dlog / time of snprintf) should stay at or below 0.05.
#include "textutil/dlog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

const char* const kNames[] = {"cab::cfd::open()", "StartUpDir", "x", "a rather longer text of a trace line"};

void BM_DlogOffVsSnprintf(benchmark::State& state) {
    tu::dlog_reset();  // the log is off
    using clock = std::chrono::steady_clock;
    constexpr int kBatch = 1000;
    char buf[256];
    clock::duration ours{}, base{};
    int i = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int k = 0; k < kBatch; ++k) {
            int r = dlog("%s %d", kNames[(i + k) & 3], i + k);
            benchmark::DoNotOptimize(r);
        }
        auto t1 = clock::now();
        for (int k = 0; k < kBatch; ++k) {
            int r = std::snprintf(buf, sizeof buf, "%s %d", kNames[(i + k) & 3], i + k);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(buf);
        }
        auto t2 = clock::now();
        ours += t1 - t0;
        base += t2 - t1;
        i += kBatch;
    }
    double o = std::chrono::duration<double>(ours).count();
    double b = std::chrono::duration<double>(base).count();
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["dlog_ns"] = o * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
    state.counters["snprintf_ns"] = b * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(BM_DlogOffVsSnprintf);

}  // namespace

BENCHMARK_MAIN();
