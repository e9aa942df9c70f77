// clxl::cbase::printf into the null sink against vsnprintf into a 20000-byte
// buffer, interleaved. The "ratio" counter is our time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "textutil/logsink.h"

namespace {

using Clock = std::chrono::steady_clock;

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
    double t_ours = 0, t_base = 0;
    constexpr int kBatch = 10000;
    for (auto _ : state) {
        auto a = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(sink.printf("| %8d | %-20s | %6.2f |", i, "company name", i * 0.5));
        auto b = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(baseline("| %8d | %-20s | %6.2f |", i, "company name", i * 0.5));
        auto c = Clock::now();
        t_ours += std::chrono::duration<double>(b - a).count();
        t_base += std::chrono::duration<double>(c - b).count();
    }
    state.counters["ratio"] = t_base > 0 ? t_ours / t_base : 0;
}

}  // namespace

BENCHMARK(BM_sink_printf_vs_vsnprintf)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
