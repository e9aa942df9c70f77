// Tagged values against their standard-library baselines, in the same run:
// copy/release of an owned text vs shared_ptr<const string>, stjoin vs
// string operator+, setsn_si + num vs a variant. Each pair prints its ratio;
// targets <= 1.5 (copy/release), <= 2 (stjoin), <= 2 (setsn_si + num).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "common/benchutil.h"
#include "values/kv.h"
#include "values/stbuf.h"

namespace {

// The source text and the shared_ptr are made once, before timing. Each pass then only makes one
// more holder and drops it at the end of the loop body, so a copy and its release are measured
// together.
void BM_CopyRelease(benchmark::State& state) {
    ckv::kv_t v;
    v.setst("an owned text value");
    auto sp = std::make_shared<const std::string>("an owned text value");
    mxbench::interleave_items(
        state, 10000000, 4,
        [&](long n) {
            for (long i = 0; i < n; ++i) {
                ckv::kv_t c(v);
                // Passing the copy here makes the compiler treat it as used; otherwise it could
                // drop the whole copy and release pair.
                benchmark::DoNotOptimize(c);
            }
        },
        [&](long n) {
            for (long i = 0; i < n; ++i) {
                std::shared_ptr<const std::string> c(sp);
                benchmark::DoNotOptimize(c);
            }
        });
    mxbench::target(state, 1.5);
}

// Two 16-character operands give 32 characters, more than the usual std::string implementations
// keep inline, so the baseline allocates for each result.
void BM_Join(benchmark::State& state) {
    const char* a = "0123456789abcdef";
    const char* b = "fedcba9876543210";
    const std::string sa(a), sb(b);
    mxbench::interleave_items(
        state, 1000000, 4,
        [&](long n) {
            for (long i = 0; i < n; ++i) {
                ckv::vst_t d{};
                ckv::stjoin(&d, 1, 1, a, 0, 16, 1, 1, b, 0, 16, 1);
                benchmark::DoNotOptimize(d);
                // The joined text is given back inside the timed loop, to match the std::string
                // destructor that the baseline runs in every iteration.
                ckv::strelease(&d.chars);
            }
        },
        [&](long n) {
            for (long i = 0; i < n; ++i) {
                std::string s = sa + sb;
                benchmark::DoNotOptimize(s);
            }
        });
    mxbench::target(state, 2);
}

void BM_SetNum(benchmark::State& state) {
    ckv::kv_t v;
    std::variant<std::monostate, int, double> var;
    mxbench::interleave_items(
        state, 100000000, 4,
        [&](long n) {
            long sum = 0;
            for (long i = 0; i < n; ++i) {
                // The compiler must assume v has changed here, so it cannot carry the kind or
                // number over from the previous iteration. The baseline does the same with var.
                benchmark::DoNotOptimize(v);
                sum += v.setsn_si(static_cast<int>(i)).num();
            }
            benchmark::DoNotOptimize(sum);
        },
        [&](long n) {
            long sum = 0;
            for (long i = 0; i < n; ++i) {
                benchmark::DoNotOptimize(var);
                var = static_cast<int>(i);
                // The kind test comes before std::get, which would throw on another alternative; a
                // non-int would count as 0.
                sum += std::holds_alternative<int>(var) ? std::get<int>(var) : 0;
            }
            benchmark::DoNotOptimize(sum);
        });
    mxbench::target(state, 2);
}

}  // namespace

BENCHMARK(BM_CopyRelease)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Join)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetNum)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
