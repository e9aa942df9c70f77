// "addxy" lines of report code through the chart target (option reading,
// chart lookup, the series-count question, formatting) against the same
// points as "xyadd" lines sent straight through cchartbase::runcmd
// (target 1.5). Both sides must leave the same points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "common/benchutil.h"
#include "rcod/rcodchart.h"
#include "textutil/logsink.h"

namespace {

constexpr int kLines = 100000;

struct lines {
    std::vector<std::string> report, chart;
    lines() {
        char buf[200];
        for (int i = 0; i < kLines; ++i) {
            const double y = i % 97 * 0.5;
            std::snprintf(buf, sizeof buf,
                          "addxy -chartobj{TheChart}-seriesix{0}-isdate{1}-xdata{%d}-ydata{%f}", 200000 + i,
                          y);
            report.emplace_back(buf);
            std::snprintf(buf, sizeof buf, "xyadd 0 * %d %f \"\" 536870912", 200000 + i, y);
            chart.emplace_back(buf);
        }
    }
};

// A chart object over a window object (no window: no painting) with one
// line series.
struct holder {
    CTCHTChart window;
    cchart obj{&window};
    holder() { reset(); }
    tchart::Series& series() { return window.chart().series(0); }
    void reset() {
        tchart::Chart& c = window.chart();
        c.removeAllSeries();
        c.addSeries(0);
    }
};

void same(tchart::Series& a, tchart::Series& b) {
    if (a.count() != kLines || b.count() != kLines) mxbench::fail("%d and %d points", a.count(), b.count());
    for (int i = 0; i < kLines; ++i)
        if (a.xValues().value(i) != b.xValues().value(i) || a.yValues().value(i) != b.yValues().value(i))
            mxbench::fail("point %d differs", i);
}

void BM_AddxyAgainstXyadd(benchmark::State& state) {
    setchartsink(&lxlnull);
    static const lines l;
    holder ours, base;
    crcod::crcodchart target;
    target.setdefchart(&ours.obj);
    mxbench::interleave(
        state,
        [&] {
            int result = 0;
            for (const std::string& t : l.report) benchmark::DoNotOptimize(target.exec(result, t.c_str()));
        },
        [&] {
            for (const std::string& t : l.chart) benchmark::DoNotOptimize(base.obj.runcmd(t.c_str()));
        },
        {.after = [&] {
            same(ours.series(), base.series());
            ours.reset();
            base.reset();
        }});
    mxbench::target(state, 1.5);
    setchartsink(nullptr);
}
BENCHMARK(BM_AddxyAgainstXyadd)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
