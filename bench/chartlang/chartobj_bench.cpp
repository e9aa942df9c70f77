// Point lines on the chart object: "xyadd 0 * <x> <y>" lines run into a
// line series that already holds 100,000 points, against the same lines
// into one that holds 100 (target 1.2: adding a point repaints, copies and
// scans nothing). Then, for information, the same lines against direct
// addXY calls of the same points. Both sides must leave the same points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "common/benchutil.h"
#include "textutil/logsink.h"

namespace {

constexpr int kLines = 10000;

// The lines and the points they add.
struct lines {
    std::vector<std::string> text;
    std::vector<double> x, y;
    lines() {
        char buf[80];
        for (int i = 0; i < kLines; ++i) {
            x.push_back(200000 + i);
            y.push_back(i % 97 * 0.5);
            std::snprintf(buf, sizeof buf, "xyadd 0 * %d %f", 200000 + i, y.back());
            text.emplace_back(buf);
        }
    }
};

// A chart window object (no window: no painting) with one line series of
// n points.
struct holder {
    CTCHTChart window;
    cchart obj{&window};
    int n;
    explicit holder(int points) : n(points) { reset(); }
    tchart::Series& series() { return window.chart().series(0); }
    void reset() {
        tchart::Chart& c = window.chart();
        c.removeAllSeries();
        tchart::Series& s = c.series(c.addSeries(0));
        for (int i = 0; i < n; ++i) s.addXY(i, i % 13);
    }
    void run(const lines& l) {
        for (const std::string& t : l.text) benchmark::DoNotOptimize(obj.runcmd(t.c_str()));
    }
};

void same_tail(tchart::Series& a, tchart::Series& b) {
    for (int k = 1; k <= kLines; ++k) {
        const int i = a.count() - k, j = b.count() - k;
        if (a.xValues().value(i) != b.xValues().value(j) || a.yValues().value(i) != b.yValues().value(j))
            mxbench::fail("point %d differs", k);
    }
}

void BM_XyaddIntoALongSeries(benchmark::State& state) {
    setchartsink(&lxlnull);
    static const lines l;
    holder big(100000), small(100);
    mxbench::interleave(
        state, [&] { big.run(l); }, [&] { small.run(l); }, {.after = [&] {
            same_tail(big.series(), small.series());
            big.reset();
            small.reset();
        }});
    mxbench::target(state, 1.2);
    setchartsink(nullptr);
}
BENCHMARK(BM_XyaddIntoALongSeries)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_XyaddAgainstAddXY(benchmark::State& state) {
    setchartsink(&lxlnull);
    static const lines l;
    holder lined(100), direct(100);
    mxbench::interleave(
        state, [&] { lined.run(l); },
        [&] {
            tchart::Series& s = direct.series();
            for (int i = 0; i < kLines; ++i)
                benchmark::DoNotOptimize(s.addXY(l.x[i], l.y[i], std::string(), 0x20000000));
        },
        {.after = [&] {
            same_tail(lined.series(), direct.series());
            lined.reset();
            direct.reset();
        }});
    setchartsink(nullptr);
}
BENCHMARK(BM_XyaddAgainstAddXY)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
