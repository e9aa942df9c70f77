// strreplace turning every "\\n" (backslash, n) into a line feed in a 1 MB
// text with 100k occurrences, against a one-pass std::string builder with
// find. Each iteration times both on the same input, alternating which goes
// first; the counter "ratio" is our time over the baseline's (target <= 1.5).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/replace.h"

namespace {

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
    std::string b;
    mxbench::interleave(
        state,
        [&] {
            strreplace(dst.data(), static_cast<int>(dst.size()), src.c_str(), tu::replace_with{"\n"},
                       tu::search_for{"\\n"});
        },
        [&] { b = baseline(src); }, {.after = [&] {
            if (b != dst.data()) mxbench::fail("results differ");
            benchmark::DoNotOptimize(dst.data());
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_ReplaceVsStringBuilder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
