// The section index of a report file: cappiniwalk::indexsections over a
// 20 MB file of 2,000 sections (section names through the collector, then
// the body offsets), against one pass of cab::cbase::gets with
// iniparsehead over the same file (target ratio <= 3: two passes and the
// name collection). Both must find the same number of heads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/benchutil.h"
#include "kits/cappiniwalk.h"
#include "streams/cfh.h"
#include "streams/ini/iniline.h"

namespace {

constexpr int kSections = 2000;
constexpr long long kBytes = 20'000'000;

struct fixture {
    mxbench::scratch dir{"ini"};
    std::string path = dir.path("report.ini");
    fixture() {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) mxbench::fail("cannot write %s", path.c_str());
        const long long per = kBytes / kSections;
        for (int s = 0; s < kSections; ++s) {
            long long n = std::fprintf(f, "[section%d]\n", s);
            for (int i = 0; n < per; ++i) n += std::fprintf(f, "value%d = %d * x + offset%d\n", i, i * 7, s);
        }
        std::fclose(f);
    }
};

void BM_IndexSections(benchmark::State& state) {
    static fixture f;
    auto walk = std::make_unique<mxkits::appiniwalk_t>();
    int heads = 0;
    std::unique_ptr<char[]> line(new char[mxkits::cappiniwalk::klinesize]);
    mxbench::interleave(
        state,
        [&] {
            if (walk->open(f.path.c_str()) != 0 || walk->indexsections() != 0) mxbench::fail("index failed");
            walk->close();
        },
        [&] {
            cab::cfh fh;
            if (fh.fopen(f.path.c_str(), "rb") != 0) mxbench::fail("open failed");
            heads = 0;
            int n, b[12];
            while ((n = fh.gets(line.get(), mxkits::cappiniwalk::klinesize)) > 0)
                if (iniparsehead(b, nullptr, line.get(), n) == 1) ++heads;
            fh.close();
        },
        {.after = [&] {
            if (walk->count() != kSections || heads != kSections)
                mxbench::fail("%d and %d sections", walk->count(), heads);
        }});
    mxbench::target(state, 3.0);
}
BENCHMARK(BM_IndexSections)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
