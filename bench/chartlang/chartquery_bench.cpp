// Value queries on the chart object: "getsrs_y_val 0 <i>" lines through
// parsecmd on a series of 100,000 points, against the same lines on a
// series of 100 (target 1.2: a value is found by its index, the series is
// never scanned). Both sides must answer the values their series hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "common/benchutil.h"
#include "textutil/logsink.h"

namespace {

constexpr int kLines = 50000;

// A chart window object (no window: no painting) with one line series of
// n points, Y of point i being i % 13, and the query lines over its
// indexes in ascending order, spread over the whole series (a scan from
// the start would cost the long series a hundred times more per line).
struct holder {
    CTCHTChart window;
    cchart obj{&window};
    std::vector<std::string> text;
    std::vector<int> ix;
    explicit holder(int n) {
        tchart::Chart& c = window.chart();
        tchart::Series& s = c.series(c.addSeries(0));
        for (int i = 0; i < n; ++i) s.addXY(i, i % 13);
        char buf[80];
        for (int k = 0; k < kLines; ++k) {
            ix.push_back(static_cast<int>(static_cast<long>(k) * n / kLines % n));
            std::snprintf(buf, sizeof buf, "getsrs_y_val 0 %d", ix.back());
            text.emplace_back(buf);
        }
    }
    void run() {
        for (int k = 0; k < kLines; ++k) {
            double d = -1;
            obj.parsecmd(&d, text[static_cast<std::size_t>(k)].c_str());
            if (d != ix[static_cast<std::size_t>(k)] % 13)
                mxbench::fail("value %d wrong", ix[static_cast<std::size_t>(k)]);
        }
    }
};

void BM_ValueOfALongSeries(benchmark::State& state) {
    setchartsink(&lxlnull);
    holder big(100000), small(100);
    mxbench::interleave(
        state, [&] { big.run(); }, [&] { small.run(); });
    mxbench::target(state, 1.2);
    setchartsink(nullptr);
}
BENCHMARK(BM_ValueOfALongSeries)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
