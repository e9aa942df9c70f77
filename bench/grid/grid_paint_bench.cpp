// Painting the visible window of a 1,000,000-row by 50-column grid against
// the same grid with 100 rows, in the same run, interleaved. Both show the
// same cells; the ratio large / small should stay near 1 (target <= 1.1):
// painting depends on the visible cells only.
//  1. plain: the last rows, equally styled; the large grid also holds
//     styled cells spread over all its rows;
//  2. sheet: two frozen rows under two hidden header rows, one frozen
//     column, 10,000 covered blocks spread over the sheet and some in view,
//     zoom 150 and the top row in the middle;
//  3. hidden: the sheet with 90 % of its rows hidden in blocks.
// Prints each ratio with its target; with --check the program exits 1 when
// a target is missed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/benchutil.h"

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

std::unique_ptr<CGXGridWnd> make_grid(ROWCOL rows) {
    auto g = std::make_unique<CGXGridWnd>();
    g->Initialize();
    g->LockUpdate(TRUE);
    g->SetRowCount(rows);
    g->SetColCount(50);
    g->SetGridClientSize(kWidth, kHeight);
    // The window shows the last 60 rows; give them the same content in
    // both grids.
    const ROWCOL top = rows - 59;
    for (ROWCOL r = top; r <= rows; ++r)
        for (ROWCOL c = 1; c <= 50; c += 3)
            g->SetValueRange(CGXRange(r, c), static_cast<long>((r - top) * 100 + c));
    g->SetStyleRange(CGXRange().SetCols(5), CGXStyle().SetInterior(RGB(255, 255, 200)));
    g->SetStyleRange(CGXRange(top + 2, 2, top + 4, 6), CGXStyle().SetTextColor(RGB(200, 0, 0)));
    // Styles spread over the rest of the large grid.
    for (ROWCOL r = 1; r + 100 < top; r += 997) {
        g->SetValueRange(CGXRange(r, 7), "spread");
        g->SetStyleRange(CGXRange().SetRows(r), CGXStyle().SetInterior(RGB(220, 220, 255)));
    }
    g->SetTopRow(top);
    g->SetCurrentCell(top + 1, 1, GX_UPDATENOW);
    g->LockUpdate(FALSE);
    return g;
}

double paint_ns(CGXGridWnd& g, QImage& img) {
    const auto t0 = std::chrono::steady_clock::now();
    {
        QPainter p(&img);
        gx::paint_grid(g, p, img.size());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Each repetition's ratio, printed with its target after the table.
mxbench::pairlog g_lines;
void record(const benchmark::State& state, const char* name, double large_ns, double small_ns) {
    g_lines.add(state, name, 1.1, large_ns / 1e9, small_ns / 1e9);
}

void BM_PaintVisibleWindow(benchmark::State& state) {
    auto large = make_grid(1000000);
    auto small = make_grid(100);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    double large_ns = 0, small_ns = 0;
    bool flip = false;
    for (auto _ : state) {
        if (flip) {
            large_ns += paint_ns(*large, img);
            small_ns += paint_ns(*small, img);
        } else {
            small_ns += paint_ns(*small, img);
            large_ns += paint_ns(*large, img);
        }
        flip = !flip;
        benchmark::DoNotOptimize(img.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["large_us"] = large_ns / n / 1000.0;
    state.counters["small_us"] = small_ns / n / 1000.0;
    state.counters["ratio"] = small_ns > 0 ? large_ns / small_ns : 0;
    mxbench::target(state, 1.1);
    record(state, "paint, plain (1M rows / 100 rows)", large_ns, small_ns);
}
BENCHMARK(BM_PaintVisibleWindow)->Unit(benchmark::kMillisecond);

constexpr int kShown = 40;     // rows that fill the window at 150 %
constexpr ROWCOL kFrozen = 4;  // rows 1-2 hidden headers, 3-4 frozen
constexpr ROWCOL kEvery = 10;  // one row of ten shows in the hidden variant

// A sheet of rows rows. The window shows from top on: the visible rows
// after top get the same texts and styles in every sheet, whatever lies
// between them. With spread, 10,000 covered blocks lie over the sheet;
// with sparse, nine rows of ten are hidden.
std::unique_ptr<CGXGridWnd> make_sheet(ROWCOL rows, ROWCOL top, bool spread, bool sparse) {
    auto g = std::make_unique<CGXGridWnd>();
    g->Initialize();
    g->LockUpdate(TRUE);
    g->SetRowCount(rows);
    g->SetColCount(50);
    g->SetGridClientSize(kWidth, kHeight);
    g->HideRows(1, 2);
    g->SetFrozenRows(kFrozen, 2);
    g->SetFrozenCols(1);
    g->SetZoom(150);
    for (ROWCOL r = 1; r <= 2; ++r) g->SetValueRange(CGXRange(r, 1), "spec");
    for (ROWCOL r = 3; r <= kFrozen; ++r)
        for (ROWCOL c = 1; c <= 50; c += 2) g->SetValueRange(CGXRange(r, c), static_cast<long>(r * 1000 + c));
    if (sparse)
        for (ROWCOL r = kFrozen + 1; r + 1 <= rows; r += kEvery)
            g->HideRows(r + 1, std::min(r + kEvery - 1, rows));
    // The rows that show from top on.
    std::vector<ROWCOL> shown;
    for (ROWCOL r = g->IsRowHidden(top) ? g->GetNextVisibleRow(top) : top;
         r != GX_INVALID && shown.size() < kShown; r = g->GetNextVisibleRow(r))
        shown.push_back(r);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        g->SetValueRange(CGXRange(shown[i], 0), static_cast<long>(i + 1));
        for (ROWCOL c = 1; c <= 50; c += 3)
            g->SetValueRange(CGXRange(shown[i], c), static_cast<long>(i * 100 + c));
    }
    g->SetStyleRange(CGXRange().SetCols(5), CGXStyle().SetInterior(RGB(255, 255, 200)));
    // Blocks in view: a group header and a block over two shown rows.
    g->SetCoveredCellsRowCol(3, 2, 3, 4);
    g->SetCoveredCellsRowCol(shown[5], 2, shown[6], 4);
    g->SetStyleRange(CGXRange(shown[5], 2), CGXStyle().SetInterior(RGB(220, 255, 220)).SetValue("block"));
    g->SetCoveredCellsRowCol(shown[12], 7, shown[12], 9);
    if (spread) {
        // 10,000 blocks over the whole sheet, each with a styled text.
        const ROWCOL step = rows / 10000;
        for (ROWCOL r = kFrozen + 1; r + 1 < rows && r + step < rows; r += step) {
            if (r + 1 >= shown.front() && r <= shown.back()) continue;
            g->SetCoveredCellsRowCol(r, 20, r + 1, 22);
            g->SetValueRange(CGXRange(r, 20), "spread");
        }
    }
    g->SetTopRow(top);
    g->SetCurrentCell(shown[1], 3, GX_UPDATENOW);
    g->LockUpdate(FALSE);
    return g;
}

void paint_pair(benchmark::State& state, CGXGridWnd& large, CGXGridWnd& small, const char* name) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    double large_ns = 0, small_ns = 0;
    bool flip = false;
    for (auto _ : state) {
        if (flip) {
            large_ns += paint_ns(large, img);
            small_ns += paint_ns(small, img);
        } else {
            small_ns += paint_ns(small, img);
            large_ns += paint_ns(large, img);
        }
        flip = !flip;
        benchmark::DoNotOptimize(img.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["large_us"] = large_ns / n / 1000.0;
    state.counters["small_us"] = small_ns / n / 1000.0;
    state.counters["ratio"] = small_ns > 0 ? large_ns / small_ns : 0;
    mxbench::target(state, 1.1);
    record(state, name, large_ns, small_ns);
}

// The same picture from both grids, or the comparison means nothing.
void same_picture(CGXGridWnd& a, CGXGridWnd& b) {
    QImage ia(kWidth, kHeight, QImage::Format_RGB32), ib(kWidth, kHeight, QImage::Format_RGB32);
    paint_ns(a, ia);
    paint_ns(b, ib);
    if (ia != ib) mxbench::fail("the two grids paint different pictures");
}

void BM_PaintSheet(benchmark::State& state) {
    auto large = make_sheet(1000000, 500000, true, false);
    auto small = make_sheet(100, kFrozen + 1, false, false);
    same_picture(*large, *small);
    paint_pair(state, *large, *small, "paint, sheet (1M rows / 100 rows)");
}
BENCHMARK(BM_PaintSheet)->Unit(benchmark::kMillisecond);

void BM_PaintHiddenRows(benchmark::State& state) {
    auto large = make_sheet(1000000, 500001, true, true);
    auto small = make_sheet(100, kFrozen + 1, false, false);
    same_picture(*large, *small);
    paint_pair(state, *large, *small, "paint, 90 % hidden (1M rows / 100 rows)");
}
BENCHMARK(BM_PaintHiddenRows)->Unit(benchmark::kMillisecond);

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
