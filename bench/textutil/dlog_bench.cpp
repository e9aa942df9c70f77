// dlog with the log off against snprintf of the same format and arguments.
// The log must cost next to nothing while it is off: the ratio (time of
// dlog / time of snprintf) should stay at or below 0.05 (its target).
#include "textutil/dlog.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "common/benchutil.h"

namespace {

const char* const kNames[] = {"cab::cfd::open()", "StartUpDir", "x", "a rather longer text of a trace line"};

void BM_DlogOffVsSnprintf(benchmark::State& state) {
    tu::dlog_reset();  // the log is off
    constexpr int kBatch = 1000;
    char buf[256];
    int i = 0;
    const mxbench::pairtimes t = mxbench::interleave(
        state,
        [&] {
            for (int k = 0; k < kBatch; ++k) {
                int r = dlog("%s %d", kNames[(i + k) & 3], i + k);
                benchmark::DoNotOptimize(r);
            }
        },
        [&] {
            for (int k = 0; k < kBatch; ++k) {
                int r = std::snprintf(buf, sizeof buf, "%s %d", kNames[(i + k) & 3], i + k);
                benchmark::DoNotOptimize(r);
                benchmark::DoNotOptimize(buf);
            }
        },
        {.first = mxbench::order::ours_first, .after = [&] { i += kBatch; }});
    state.counters["dlog_ns"] = mxbench::ns_per_item(state, t.ours, kBatch);
    state.counters["snprintf_ns"] = mxbench::ns_per_item(state, t.base, kBatch);
    mxbench::target(state, 0.05);
}
BENCHMARK(BM_DlogOffVsSnprintf);

}  // namespace

BENCHMARK_MAIN();
