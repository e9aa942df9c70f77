// streq / strieq / strncpyz against strcmp / strcasecmp / strnlen+memcpy+
// terminator over 1e6 text pairs. Each iteration times ours and the baseline
// on the same inputs, alternating which goes first; the counter "ratio" is
// our time over the baseline's. Targets: <= 1.2 for streq and strncpyz,
// <= 1.5 for strieq (the most-called functions of the system).
#include <benchmark/benchmark.h>
#include <strings.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/strings.h"

namespace {

constexpr int kPairs = 1000000;

struct Pairs {
    std::vector<std::string> a, b;
    std::vector<const char*> pa, pb;
};

// Identifier-like texts of 2..40 characters: a quarter equal, a quarter
// equal but for case, the rest differing at a random position.
const Pairs& pairs() {
    static Pairs p = [] {
        Pairs r;
        std::mt19937 rng(12345);
        const char alpha[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        r.a.reserve(kPairs);
        r.b.reserve(kPairs);
        for (int i = 0; i < kPairs; ++i) {
            int len = 2 + static_cast<int>(rng() % 39);
            std::string s;
            for (int k = 0; k < len; ++k) s += alpha[rng() % 63];
            std::string t = s;
            switch (i % 4) {
            case 0: break;
            case 1:
                for (char& c : t)
                    if (c >= 'a' && c <= 'z' && rng() % 2) c = static_cast<char>(c - 32);
                break;
            default: t[rng() % t.size()] ^= 0x21; break;
            }
            r.a.push_back(std::move(s));
            r.b.push_back(std::move(t));
        }
        for (int i = 0; i < kPairs; ++i) {
            r.pa.push_back(r.a[i].c_str());
            r.pb.push_back(r.b[i].c_str());
        }
        return r;
    }();
    return p;
}

// Ours and the baseline over every pair, alternating which goes first.
template <class Ours, class Base>
void run_pair(benchmark::State& state, double target, Ours ours, Base base) {
    const Pairs& p = pairs();
    auto over_all = [&p](auto& f) {
        long sum = 0;
        for (int i = 0; i < kPairs; ++i) sum += f(p.pa[i], p.pb[i]);
        benchmark::DoNotOptimize(sum);
    };
    const mxbench::pairtimes t = mxbench::interleave(
        state, [&] { over_all(ours); }, [&] { over_all(base); });
    state.counters["ours_ns_per_pair"] = mxbench::ns_per_item(state, t.ours, kPairs);
    state.counters["base_ns_per_pair"] = mxbench::ns_per_item(state, t.base, kPairs);
    mxbench::target(state, target);
}

void BM_streq_vs_strcmp(benchmark::State& state) {
    run_pair(
        state, 1.2, [](const char* a, const char* b) { return streq(a, b); },
        [](const char* a, const char* b) { return int(std::strcmp(a, b) == 0); });
}

void BM_strieq_vs_strcasecmp(benchmark::State& state) {
    run_pair(
        state, 1.5, [](const char* a, const char* b) { return strieq(a, b); },
        [](const char* a, const char* b) { return int(strcasecmp(a, b) == 0); });
}

char g_dst[32];

void BM_strncpyz_vs_memcpy(benchmark::State& state) {
    run_pair(
        state, 1.2,
        [](const char* a, const char*) {
            strncpyz(g_dst, a, static_cast<int>(sizeof g_dst));
            benchmark::ClobberMemory();
            return int(g_dst[0]);
        },
        [](const char* a, const char*) {
            std::size_t n = strnlen(a, sizeof g_dst - 1);
            std::memcpy(g_dst, a, n);
            g_dst[n] = '\0';
            benchmark::ClobberMemory();
            return int(g_dst[0]);
        });
}

}  // namespace

BENCHMARK(BM_streq_vs_strcmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strieq_vs_strcasecmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strncpyz_vs_memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
