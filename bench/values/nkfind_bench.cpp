// nkfind over the named-constant tree against an exact lookup of the same
// words in a std::unordered_map<std::string, const nk_t*>, in the same run:
// 10,000 texts, every name of the tree plus as many unknown words and
// forms such as "WM_USER+1". Prints the ratio (ours / baseline).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "values/kvconst.h"

namespace {

using clk = std::chrono::steady_clock;

template <class F>
double seconds(F&& f) {
    const auto t0 = clk::now();
    f();
    return std::chrono::duration<double>(clk::now() - t0).count();
}

int collect(void* u, const ckv::nk_t* n, int, int phase, int v) noexcept {
    if (phase == 1) static_cast<std::vector<const ckv::nk_t*>*>(u)->push_back(n);
    return v;
}

void BM_NkFind(benchmark::State& state) {
    std::vector<const ckv::nk_t*> nodes;
    ckv::nkwalk(ckv::nkroot, 1, 0, -1, collect, &nodes, 0);
    std::unordered_map<std::string, const ckv::nk_t*> map;
    for (const ckv::nk_t* n : nodes) map.emplace(n->id, n);
    std::vector<std::string> words;
    for (const ckv::nk_t* n : nodes) words.emplace_back(n->id);
    for (std::size_t i = 0; words.size() < 10000; ++i) {
        const std::string id = nodes[(i * 7919) % nodes.size()]->id;
        switch (i % 4) {
            case 0: words.push_back(id + "+1"); break;         // a known name, then an operator
            case 1: words.push_back(id + "X"); break;          // unknown: a longer word
            case 2: words.push_back("zz_" + id); break;        // unknown
            default: words.push_back("USER_VAR" + std::to_string(i)); break;
        }
    }
    ckv::nkfind(nullptr, ckv::nkroot, "x", 0);  // builds the index
    double to = 0, tb = 0;
    long hits = 0;
    for (auto _ : state) {
        for (int round = 0; round < 4; ++round) {
            to += seconds([&] {
                for (const std::string& w : words) {
                    const ckv::nk_t* n = nullptr;
                    hits += ckv::nkfind(&n, ckv::nkroot, w.c_str(), 0);
                    benchmark::DoNotOptimize(n);
                }
            });
            tb += seconds([&] {
                for (const std::string& w : words) {
                    auto it = map.find(w);
                    hits += it != map.end();
                    benchmark::DoNotOptimize(it);
                }
            });
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ratio"] = tb > 0 ? to / tb : 0;
}
BENCHMARK(BM_NkFind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
