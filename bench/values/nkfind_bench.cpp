// nkfind over the named-constant tree against an exact lookup of the same
// words in a std::unordered_map<std::string, const nk_t*>, in the same run:
// 10,000 texts, every name of the tree plus as many unknown words and
// forms such as "WM_USER+1". Prints the ratio (ours / baseline).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "common/benchutil.h"
#include "values/kvconst.h"

namespace {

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
        case 0: words.push_back(id + "+1"); break;   // a known name, then an operator
        case 1: words.push_back(id + "X"); break;    // unknown: a longer word
        case 2: words.push_back("zz_" + id); break;  // unknown
        default: words.push_back("USER_VAR" + std::to_string(i)); break;
        }
    }
    ckv::nkfind(nullptr, ckv::nkroot, "x", 0);  // builds the index
    long hits = 0;
    mxbench::interleave(
        state,
        [&] {
            for (const std::string& w : words) {
                const ckv::nk_t* n = nullptr;
                hits += ckv::nkfind(&n, ckv::nkroot, w.c_str(), 0);
                benchmark::DoNotOptimize(n);
            }
        },
        [&] {
            for (const std::string& w : words) {
                auto it = map.find(w);
                hits += it != map.end();
                benchmark::DoNotOptimize(it);
            }
        },
        {.first = mxbench::order::ours_first, .rounds = 4});
    benchmark::DoNotOptimize(hits);
    mxbench::target(state, 2);
}
BENCHMARK(BM_NkFind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
