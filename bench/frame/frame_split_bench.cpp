// The split layout of the split dialogs (2 x 2 cells, insets 2) with its
// sizes from the expression language, against the same layout whose four
// sizes are plain integer arithmetic, in the same run, interleaved. Both
// must give the same starts, sizes and member rectangles.
// - 1,000 layouts of one client area (as after splitter drags and
//   repaints): target ratio <= 50;
// - 1,000 layouts of a client area that changes size every time (a
//   dialog being resized): every new size compiles its formulas afresh,
//   and the set-up of the language's name tables dominates; reported
//   without a target.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/benchutil.h"
#include "frame/csplitvu.h"

namespace {

constexpr int kLayouts = 1000;

// What a member is told, summed so that the compiler keeps the work.
struct sumof : csplitvu::cmember {
    long sum = 0;
    int place(int row, int col, int l, int t, int r, int b) override {
        sum += row + col + l + t + r + b;
        return 0;
    }
};

// The baseline: the same layout, the four sizes computed as integers.
class intsplit : public csplitvu {
public:
    using csplitvu::csplitvu;
    long recordsize(ch&, int isrow, long arg) override { return isrow ? (arg - 40) / 2 : arg / 2; }
};

template <class S>
struct owner {
    csplitvu::ch cols[20];
    csplitvu::ch rows[20];
    csplitvu::ccell* table[20] = {};
    csplitvu::ccell cells[400];
    csplitvu::cvv view{0, 0, 0, 0};
    S split{0, 0, cols, 20, rows, 20, table, 20, cells, 400, &view};
    sumof member;

    owner() {
        split.setsize(2, 2);
        for (int i = 0; i < 2; ++i) {
            split.setrowsize(i, "(H - 40) / 2", 0);
            split.setcolsize(i, "W / 2", 0);
            for (int k = 0; k < 2; ++k) {
                split.setcellrect(i, k, 2, 2, 2, 2);
                split.setmember(i, k, &member);
            }
        }
    }
    // 1,000 layouts of one client area, or of client areas that change
    // size every time.
    void run(bool resizing) {
        for (int i = 0; i < kLayouts; ++i)
            split.layout(0, 0, resizing ? 400 + i % 300 : 500, resizing ? 300 + i % 200 : 301);
    }
    std::vector<int> shape() {
        std::vector<int> out;
        for (int i = 0; i < 2; ++i)
            out.insert(out.end(), {cols[i].start, cols[i].size, rows[i].start, rows[i].size});
        out.push_back(static_cast<int>(member.sum % 1000003));
        return out;
    }
};

void pair(benchmark::State& state, bool resizing) {
    owner<csplitvu> ours;
    owner<intsplit> base;
    mxbench::interleave(
        state, [&] { ours.run(resizing); }, [&] { base.run(resizing); }, {.after = [&] {
            if (ours.shape() != base.shape()) mxbench::fail("split layout: the two layouts differ");
        }});
}

void BM_SplitLayout(benchmark::State& state) {
    pair(state, false);
    mxbench::target(state, 50);
}
BENCHMARK(BM_SplitLayout)->Unit(benchmark::kMicrosecond);

void BM_SplitLayoutResizing(benchmark::State& state) { pair(state, true); }
BENCHMARK(BM_SplitLayoutResizing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
