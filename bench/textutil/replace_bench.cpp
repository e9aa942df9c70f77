// strreplace turning every "\\n" (backslash, n) into a line feed in a 1 MB
// text with 100k occurrences, against a one-pass std::string builder with
// find. Each iteration times both on the same input, alternating which goes
// first; the counter "ratio" is our time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textutil/replace.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& input() {
    static std::string s = [] {
        std::string r;
        r.reserve(1000000 + 1);
        for (int i = 0; i < 100000; ++i) r += "abcdefgh\\n";  // 10 bytes each: 1 MB
        return r;
    }();
    return s;
}

std::string baseline(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = src.find("\\n", pos);
        if (hit == std::string::npos) break;
        out.append(src, pos, hit - pos);
        out += '\n';
        pos = hit + 2;
    }
    out.append(src, pos, std::string::npos);
    return out;
}

void BM_ReplaceVsStringBuilder(benchmark::State& state) {
    const std::string& src = input();
    std::vector<char> dst(src.size() + 1);
    double ours = 0, base = 0;
    bool flip = false;
    std::string b;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (flip) b = baseline(src);
        else strreplace(dst.data(), static_cast<int>(dst.size()), src.c_str(), tu::replace_with{"\n"}, tu::search_for{"\\n"});
        auto t1 = Clock::now();
        if (flip) strreplace(dst.data(), static_cast<int>(dst.size()), src.c_str(), tu::replace_with{"\n"}, tu::search_for{"\\n"});
        else b = baseline(src);
        auto t2 = Clock::now();
        double first = std::chrono::duration<double>(t1 - t0).count();
        double second = std::chrono::duration<double>(t2 - t1).count();
        ours += flip ? second : first;
        base += flip ? first : second;
        flip = !flip;
        if (b != dst.data()) {
            std::fprintf(stderr, "results differ\n");
            std::abort();
        }
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["ratio"] = ours / base;
}
BENCHMARK(BM_ReplaceVsStringBuilder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
