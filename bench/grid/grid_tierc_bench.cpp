// The grid's sorts, undo recording and the painting of float cells and
// turned header texts, each against its baseline in the same run:
//  1. SortRows of 1,000,000 rows by two numeric keys against
//     std::stable_sort of an index by the same keys (target <= 3);
//  2. 200,000 cell writes in one transaction with undo recording on
//     against off (target <= 1.5), and undoing that transaction against
//     making it (target <= 1.5);
//  3. painting the visible window of a 1,000,000-row grid with float cells
//     on and header texts at 90 degrees against the same grid plain
//     (target <= 1.2).
// Prints each ratio with its target; with --check the program exits 1 when
// a target is missed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "common/benchutil.h"

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

namespace {

// Each repetition's ratio, printed with its target after the table.
mxbench::pairlog g_lines;
void record(const benchmark::State& state, const char* name, double target, const mxbench::pairtimes& t) {
    g_lines.add(state, name, target, t.ours, t.base);
}

// ---- 1. sorts ------------------------------------------------------------------------------

constexpr ROWCOL kSortRows = 1000000;

struct sort_input {
    std::vector<long> a, b;  // the two keys, row by row (ties in a)
    sort_input() {
        std::mt19937 rng(7);
        a.resize(kSortRows);
        b.resize(kSortRows);
        for (ROWCOL i = 0; i < kSortRows; ++i) {
            a[i] = static_cast<long>(rng() % 1000);
            b[i] = static_cast<long>(rng() % 1000000);
        }
    }
};

void fill(CGXGridCore& g, const sort_input& in) {
    for (ROWCOL r = 1; r <= kSortRows; ++r) {
        g.SetValueRange(CGXRange(r, 1), in.a[r - 1], gxOverride, 0, 0);
        g.SetValueRange(CGXRange(r, 2), in.b[r - 1], gxOverride, 0, 0);
    }
}

void BM_SortRowsTwoNumericKeys(benchmark::State& state) {
    static const sort_input in;
    CGXGridCore g;
    g.OnGridInitialUpdate();
    g.SetRowCount(kSortRows);
    g.SetColCount(2);
    g.LockUpdate(TRUE);
    fill(g, in);
    CGXSortInfoArray keys;
    keys.Add({1, GX_SORT_NUMERIC, GX_SORT_ASCENDING, FALSE});
    keys.Add({2, GX_SORT_NUMERIC, GX_SORT_DESCENDING, FALSE});
    std::vector<ROWCOL> index(kSortRows);
    auto t = mxbench::interleave(
        state, [&] { g.SortRows(CGXRange().SetTable(), keys, 0); },
        [&] {
            for (ROWCOL i = 0; i < kSortRows; ++i) index[i] = i;
            std::stable_sort(index.begin(), index.end(), [&](ROWCOL x, ROWCOL y) {
                if (in.a[x] != in.a[y]) return in.a[x] < in.a[y];
                return in.b[x] > in.b[y];
            });
        },
        {.after = [&] {
            // Both orders agree; then the grid gets its unsorted rows back.
            for (ROWCOL r = 1; r <= kSortRows; r += 9973)
                if (g.GetValueRowCol(r, 2) != CString(std::to_string(in.b[index[r - 1]]).c_str()))
                    mxbench::fail("the sorts disagree at row %u", static_cast<unsigned>(r));
            fill(g, in);
        }});
    mxbench::target(state, 3.0);
    record(state, "SortRows 1M rows, two numeric keys / std::stable_sort", 3.0, t);
}
BENCHMARK(BM_SortRowsTwoNumericKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- 2. undo recording ---------------------------------------------------------------------

constexpr ROWCOL kWriteRows = 2000, kWriteCols = 100;  // 200,000 cells

std::unique_ptr<CGXGridCore> write_grid(bool undo) {
    auto g = std::make_unique<CGXGridCore>();
    g->OnGridInitialUpdate();
    g->SetRowCount(kWriteRows);
    g->SetColCount(kWriteCols);
    g->GetParam()->EnableUndo(undo);
    g->LockUpdate(TRUE);
    return g;
}

void write_all(CGXGridCore& g) {
    g.BeginTrans("writes");
    for (ROWCOL r = 1; r <= kWriteRows; ++r)
        for (ROWCOL c = 1; c <= kWriteCols; ++c)
            g.SetValueRange(CGXRange(r, c), static_cast<long>(r * 1000 + c), gxOverride, 0, 0);
    g.CommitTrans();
}

void BM_WritesWithUndoOn(benchmark::State& state) {
    auto on = write_grid(true), off = write_grid(false);
    auto t = mxbench::interleave(
        state, [&] { write_all(*on); }, [&] { write_all(*off); }, {.after = [&] {
            if (!on->CanUndo() || on->GetValueRowCol(7, 7) != off->GetValueRowCol(7, 7))
                mxbench::fail("the writes differ");
            on = write_grid(true);
            off = write_grid(false);
        }});
    mxbench::target(state, 1.5);
    record(state, "200,000 writes, undo on / off", 1.5, t);
}
BENCHMARK(BM_WritesWithUndoOn)->Unit(benchmark::kMillisecond);

void BM_UndoAgainstDoing(benchmark::State& state) {
    auto done = write_grid(true), fresh = write_grid(true);
    write_all(*done);
    auto t = mxbench::interleave(
        state, [&] { done->Undo(); }, [&] { write_all(*fresh); }, {.after = [&] {
            if (done->GetStoredCellCount() != 0) mxbench::fail("the undo left cells");
            done = std::move(fresh);
            fresh = write_grid(true);
        }});
    mxbench::target(state, 1.5);
    record(state, "undo of 200,000 writes / making them", 1.5, t);
}
BENCHMARK(BM_UndoAgainstDoing)->Unit(benchmark::kMillisecond);

// ---- 3. painting float cells and turned headers ----------------------------------------------

constexpr int kWidth = 1200, kHeight = 800;

// The last rows of a 1,000,000-row grid in view; with extras, every third
// text is long enough to run on over its empty neighbours, float cells are
// on and the column headers are turned by 90 degrees.
std::unique_ptr<CGXGridWnd> paint_grid_of(bool extras) {
    auto g = std::make_unique<CGXGridWnd>();
    g->Initialize();
    g->LockUpdate(TRUE);
    const ROWCOL rows = 1000000;
    g->SetRowCount(rows);
    g->SetColCount(50);
    g->SetGridClientSize(kWidth, kHeight);
    const ROWCOL top = rows - 59;
    for (ROWCOL r = top; r <= rows; ++r)
        for (ROWCOL c = 1; c <= 50; c += 3)
            g->SetValueRange(CGXRange(r, c), (c % 2) ? "a text that runs on over two cells" : "short");
    if (extras) {
        g->SetFloatCellsMode(1, FALSE);
        CGXFont turned;
        turned.SetOrientation(900);
        g->ChangeColHeaderStyle(CGXStyle().SetFont(turned));
    }
    g->SetTopRow(top);
    g->LockUpdate(FALSE);
    return g;
}

double paint_seconds(CGXGridWnd& g, QImage& img) {
    return mxbench::seconds([&] {
        QPainter p(&img);
        gx::paint_grid(g, p, img.size());
    });
}

void BM_PaintFloatAndTurned(benchmark::State& state) {
    auto extras = paint_grid_of(true), plain = paint_grid_of(false);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    mxbench::pairtimes t;
    bool flip = false;
    for (auto _ : state) {
        if (flip) {
            t.ours += paint_seconds(*extras, img);
            t.base += paint_seconds(*plain, img);
        } else {
            t.base += paint_seconds(*plain, img);
            t.ours += paint_seconds(*extras, img);
        }
        flip = !flip;
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["ratio"] = t.ratio();
    mxbench::target(state, 1.2);
    record(state, "paint 1M rows, float cells and turned headers / plain", 1.2, t);
}
BENCHMARK(BM_PaintFloatAndTurned)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return mxbench::report(g_lines.lines(), check);
}
