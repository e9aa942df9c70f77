// wildmatch against POSIX fnmatch over 1e6 list item texts with typical list
// filter patterns (ignoring case, as the lists call it). Each iteration times
// ours and fnmatch on the same inputs, alternating which goes first; the
// counter "ratio" is our time over fnmatch's. A second benchmark times the
// many-stars pattern "*a*a*a*a*a*a*a*b" on 40 'a's.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "textutil/wildcard.h"

namespace {

constexpr int kItems = 1000000;

const std::vector<std::string>& items() {
    static std::vector<std::string> v = [] {
        static const char* const kWords[] = {"Nordic", "Bank", "Holding", "GmbH", "Ltd", "Trading",
                                             "Meyer", "Solutions", "AG", "Group", "Energy", "Star"};
        std::mt19937 rng(7);
        std::vector<std::string> r;
        r.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            std::string s;
            int words = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < words; ++k) {
                if (k) s += ' ';
                s += kWords[rng() % 12];
            }
            s += ' ';
            s += std::to_string(rng() % 100000);
            r.push_back(std::move(s));
        }
        return r;
    }();
    return v;
}

const char* const kPatterns[] = {"*bank*", "nordic*", "*gmbh ?2*", "[a-m]*ltd*", "*group 1*"};

using Clock = std::chrono::steady_clock;

long run_ours(const std::vector<std::string>& it) {
    long hits = 0;
    for (const char* p : kPatterns)
        for (const std::string& s : it) hits += wildmatch(s.c_str(), p, 1) == 0;
    return hits;
}

long run_fnmatch(const std::vector<std::string>& it) {
    long hits = 0;
    for (const char* p : kPatterns)
        for (const std::string& s : it) hits += fnmatch(p, s.c_str(), FNM_CASEFOLD) == 0;
    return hits;
}

void BM_WildmatchVsFnmatch(benchmark::State& state) {
    const auto& it = items();
    double ours = 0, base = 0;
    bool flip = false;
    for (auto _ : state) {
        long a = 0, b = 0;
        auto t0 = Clock::now();
        if (flip) b = run_fnmatch(it); else a = run_ours(it);
        auto t1 = Clock::now();
        if (flip) a = run_ours(it); else b = run_fnmatch(it);
        auto t2 = Clock::now();
        double first = std::chrono::duration<double>(t1 - t0).count();
        double second = std::chrono::duration<double>(t2 - t1).count();
        ours += flip ? second : first;
        base += flip ? first : second;
        flip = !flip;
        if (a != b) {
            std::fprintf(stderr, "results differ: %ld vs %ld\n", a, b);
            std::abort();
        }
        benchmark::DoNotOptimize(a);
    }
    state.counters["ratio"] = ours / base;
    state.counters["ours_ns_per_match"] = ours * 1e9 / (static_cast<double>(state.iterations()) * kItems * 5);
}
BENCHMARK(BM_WildmatchVsFnmatch)->Unit(benchmark::kMillisecond);

void BM_ManyStars(benchmark::State& state) {
    std::string text(40, 'a');
    auto t0 = Clock::now();
    for (auto _ : state) {
        int r = wildmatch(text.c_str(), "*a*a*a*a*a*a*a*b", 0);
        benchmark::DoNotOptimize(r);
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    // Mean time per call in microseconds (must stay far under 1000; a naive
    // recursion takes seconds).
    state.counters["mean_us"] = us / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ManyStars);

}  // namespace

BENCHMARK_MAIN();
