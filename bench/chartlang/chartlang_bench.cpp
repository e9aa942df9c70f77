// Running one chart command line (split, keyword lookup, argument scan, a
// call of an implementation that only keeps its arguments) against sscanf
// reading the same line into the same variables. The trace lines go to the
// null sink. Each iteration times both on the same line, alternating which
// goes first; the counter "ratio" is our time over sscanf's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "chart/chartbase.h"
#include "common/benchutil.h"
#include "textutil/logsink.h"

namespace {

// Keeps the arguments of the two commands timed, as a chart would.
class keeper : public cchartbase {
public:
    int js = 0, a = 0, b = 0, c = 0;
    double sx = 0, sy = 0;
    char text[200] = "";

    int xyadd(std::int32_t j, const char* snull, double x, double y, const char*, std::int32_t) override {
        js = j;
        std::memcpy(text, snull, 20);
        sx = x;
        sy = y;
        return 0;
    }
    int addannotation4(std::int32_t left, std::int32_t top, const char* t, std::int32_t color,
                       std::int32_t trans) override {
        a = left;
        b = top;
        c = color + trans;
        std::memcpy(text, t, 200);
        return 0;
    }
};

constexpr int kLines = 1000;

void BM_XyaddLine(benchmark::State& state) {
    setchartsink(&lxlnull);
    const char* line = "xyadd 0 * 731 152.50d";
    keeper chart;
    char kw[200], snull[20];
    int js = -1;
    double sx = 0, sy = 0;
    mxbench::interleave(
        state,
        [&] {
            for (int i = 0; i < kLines; ++i) benchmark::DoNotOptimize(chart.runcmd(line));
        },
        [&] {
            for (int i = 0; i < kLines; ++i)
                benchmark::DoNotOptimize(
                    std::sscanf(line, "%199s %d %19s %lf %lf", kw, &js, snull, &sx, &sy));
        },
        {.after = [&] {
            if (chart.js != js || chart.sx != sx || chart.sy != sy || std::strcmp(chart.text, snull) != 0)
                mxbench::fail("xyadd: the interpreter and sscanf read different values");
        }});
    mxbench::target(state, 4.0);
}
BENCHMARK(BM_XyaddLine);

// Information only: a quoted text in the line.
void BM_AnnotationLine(benchmark::State& state) {
    setchartsink(&lxlnull);
    const char* line = "addannotation4 400 300 'Note text' 0 1";
    keeper chart;
    char kw[200], text[200];
    int a = 0, b = 0, c = 0, d = 0;
    mxbench::interleave(
        state,
        [&] {
            for (int i = 0; i < kLines; ++i) benchmark::DoNotOptimize(chart.runcmd(line));
        },
        [&] {
            for (int i = 0; i < kLines; ++i)
                benchmark::DoNotOptimize(
                    std::sscanf(line, "%199s %d %d '%199[^']' %d %d", kw, &a, &b, text, &c, &d));
        },
        {.after = [&] {
            if (chart.a != a || chart.b != b || chart.c != c + d || std::strcmp(chart.text, text) != 0)
                mxbench::fail("addannotation4: the interpreter and sscanf read different values");
        }});
}
BENCHMARK(BM_AnnotationLine);

}  // namespace

BENCHMARK_MAIN();
