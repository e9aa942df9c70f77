// clxl::cbase::printf into the null sink against vsnprintf into a 20000-byte
// buffer, interleaved. The "ratio" counter is our time over the baseline's
// (target <= 1.2).
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>

#include "common/benchutil.h"
#include "textutil/logsink.h"

namespace {

__attribute__((format(printf, 1, 2))) int baseline(const char* fmt, ...) {
    char buf[20000];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    benchmark::DoNotOptimize(buf[0]);
    return n;
}

void BM_sink_printf_vs_vsnprintf(benchmark::State& state) {
    clxl::cbase& sink = lxlnull;
    constexpr int kBatch = 10000;
    mxbench::interleave(
        state,
        [&] {
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(sink.printf("| %8d | %-20s | %6.2f |", i, "company name", i * 0.5));
        },
        [] {
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(baseline("| %8d | %-20s | %6.2f |", i, "company name", i * 0.5));
        },
        {.first = mxbench::order::ours_first});
    mxbench::target(state, 1.2);
}

}  // namespace

BENCHMARK(BM_sink_printf_vs_vsnprintf)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
