// wildmatch against POSIX fnmatch over 1e6 list item texts with typical list
// filter patterns (ignoring case, as the lists call it). Each iteration times
// ours and fnmatch on the same inputs, alternating which goes first; the
// counter "ratio" is our time over fnmatch's (target <= 1.5). A second
// benchmark times the many-stars pattern "*a*a*a*a*a*a*a*b" on 40 'a's: it
// has no baseline (informational; a call must stay far under 1 ms, where a
// naive recursion takes seconds).
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <random>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/wildcard.h"

namespace {

constexpr int kItems = 1000000;

const std::vector<std::string>& items() {
    static std::vector<std::string> v = [] {
        static const char* const kWords[] = {"Nordic", "Bank",      "Holding", "GmbH",  "Ltd",    "Trading",
                                             "Meyer",  "Solutions", "AG",      "Group", "Energy", "Star"};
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
    long a = 0, b = 0;
    const mxbench::pairtimes t = mxbench::interleave(
        state, [&] { a = run_ours(it); }, [&] { b = run_fnmatch(it); }, {.after = [&] {
            if (a != b) mxbench::fail("results differ: %ld vs %ld", a, b);
            benchmark::DoNotOptimize(a);
        }});
    state.counters["ours_ns_per_match"] = mxbench::ns_per_item(state, t.ours, kItems * 5.0);
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_WildmatchVsFnmatch)->Unit(benchmark::kMillisecond);

void BM_ManyStars(benchmark::State& state) {
    std::string text(40, 'a');
    const double s = mxbench::seconds([&] {
        for (auto _ : state) {
            int r = wildmatch(text.c_str(), "*a*a*a*a*a*a*a*b", 0);
            benchmark::DoNotOptimize(r);
        }
    });
    // Mean time per call in microseconds (must stay far under 1000; a naive
    // recursion takes seconds).
    state.counters["mean_us"] = mxbench::ns_per_item(state, s, 1) / 1e3;
}
BENCHMARK(BM_ManyStars);

}  // namespace

BENCHMARK_MAIN();
