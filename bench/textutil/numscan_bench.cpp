// Number scanners against the C library in the C locale, interleaved over the
// same inputs. The "ratio" counter is our time over the baseline's; targets
// <= 1.2 for the integer scanners and <= 1.15 for strto_sd (these scanners
// read every number of every data file).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"

namespace {

std::vector<std::string> make_texts(int n, bool real) {
    std::mt19937_64 rng(42);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    char buf[64];
    for (int i = 0; i < n; ++i) {
        if (real)
            std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rng() % 7),
                          static_cast<double>(static_cast<std::int32_t>(rng())) / 1000.0);
        else
            std::snprintf(buf, sizeof buf, "%d", static_cast<std::int32_t>(rng()) >> (rng() % 24));
        out.emplace_back(buf);
    }
    return out;
}

// Ours and the baseline over every text, ours first in each iteration.
template <class Ours, class Base>
void compare(benchmark::State& state, double target, const std::vector<std::string>& texts, Ours ours,
             Base base) {
    mxbench::interleave(
        state,
        [&] {
            for (const std::string& s : texts) benchmark::DoNotOptimize(ours(s.c_str()));
        },
        [&] {
            for (const std::string& s : texts) benchmark::DoNotOptimize(base(s.c_str()));
        },
        {.first = mxbench::order::ours_first});
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
    mxbench::target(state, target);
}

const std::vector<std::string>& ints() {
    static const std::vector<std::string> t = make_texts(100000, false);
    return t;
}
const std::vector<std::string>& reals() {
    static const std::vector<std::string> t = make_texts(100000, true);
    return t;
}

void BM_strto_si_vs_strtol(benchmark::State& state) {
    locale_t c = tu::c_locale();
    compare(
        state, 1.2, ints(), [](const char* s) { return strto_si(s, nullptr); },
        [c](const char* s) { return strtol_l(s, nullptr, 10, c); });
}
void BM_strto_ui_vs_strtoul(benchmark::State& state) {
    locale_t c = tu::c_locale();
    compare(
        state, 1.2, ints(), [](const char* s) { return strto_ui(s, nullptr); },
        [c](const char* s) { return strtoul_l(s, nullptr, 10, c); });
}
void BM_strto_sL_vs_strtoll(benchmark::State& state) {
    locale_t c = tu::c_locale();
    compare(
        state, 1.2, ints(), [](const char* s) { return strto_sL(s, nullptr); },
        [c](const char* s) { return strtoll_l(s, nullptr, 10, c); });
}
void BM_strto_sd_vs_strtod(benchmark::State& state) {
    locale_t c = tu::c_locale();
    compare(
        state, 1.15, reals(), [](const char* s) { return strto_sd(s, nullptr); },
        [c](const char* s) { return strtod_l(s, nullptr, c); });
}

}  // namespace

// 100 iterations of 1e5 texts: 1e7 texts per scanner.
BENCHMARK(BM_strto_si_vs_strtol)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strto_ui_vs_strtoul)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strto_sL_vs_strtoll)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strto_sd_vs_strtod)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
