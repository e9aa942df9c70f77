// The array kit: a program fills an array of 1,000,000 elements with arset
// and sums it back with arget, against the same program storing into and
// reading one global variable. Target: at most 3x. With --check the
// program exits 1 when a ratio is over its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/slots.h"

namespace {

// Compiles two script programs once each, then times repeated runs of them against each other and
// checks the sums they return. The text is compiled in the constructor, so the timed calls only
// run it. A reporter collects the benchmarks whose ratio exceeds their target, and main turns that
// list into messages and the exit code.
struct program {
    cev::tprog<4000> prog;
    cevsymtabs sc;
    cevslots data;
    cevslots xval;
    // These three keep pointers to the members declared above them, so the declaration order
    // matters and a copied program would still point into the original.
    cev::ccg cg{&prog, &sc, nullptr, nullptr};
    cev::cex ex{&prog, &data, &xval, nullptr};
    cev::ccx cx{&cg, &ex};
    explicit program(const char* src) {
        if (cx.compiletext(src) != 0) std::fprintf(stderr, "does not compile: %s\n", src);
    }
    long run() {
        cx.run();
        // -1 matches neither expected sum, so a non-integer result fails the check.
        return ex.result.kind == KV_KSN ? ex.result.payload.sn : -1;
    }
};

constexpr const char* kArray =
    "gvar h, i, s; h = arcreate(1000000); For(i = 0, i < 1000000, i++, arset(h, i, i & 1023)); "
    "s = 0; For(i = 0, i < 1000000, i++, s = s + arget(h, i)); ardelete(h); s";
constexpr const char* kGlobal =
    "gvar v, i, s; For(i = 0, i < 1000000, i++, v = i & 1023); "
    "s = 0; For(i = 0, i < 1000000, i++, s = s + v); s";

void BM_ArrayFillSum1M(benchmark::State& state) {
    program ours(kArray), base(kGlobal);
    long a = 0, b = 0;
    mxbench::interleave(
        state, [&] { a = ours.run(); }, [&] { b = base.run(); });
    // 976 full cycles of 0..1023 give 511205376 and the last 576 elements add 165600; the global
    // ends at 999999 & 1023 = 575, added 1,000,000 times.
    if (a != 511370976 || b != 575000000) {
        std::fprintf(stderr, "ours %ld, baseline %ld\n", a, b);
        state.SkipWithError("a program gave a wrong sum");
    }
    mxbench::target(state, 3.0);
}
BENCHMARK(BM_ArrayFillSum1M)->Unit(benchmark::kMillisecond);

class target_reporter : public benchmark::ConsoleReporter {
public:
    std::vector<std::string> over;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto t = r.counters.find("target"), q = r.counters.find("ratio");
            // A ratio equal to its target passes.
            if (t != r.counters.end() && q != r.counters.end() && q->second.value > t->second.value)
                over.push_back(r.benchmark_name());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    benchmark::Initialize(&argc, argv);
    target_reporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    // Printed even without --check.
    for (const std::string& name : report.over) std::fprintf(stderr, "over its target: %s\n", name.c_str());
    return check && !report.over.empty() ? 1 : 0;
}
