// Painting the visible window of a 1,000,000-row by 50-column grid against
// the same grid with 100 rows, in the same run, interleaved. Both show the
// same cells (the last rows, equally styled); the large grid also holds
// styled cells spread over all its rows. The ratio large / small should
// stay near 1 (target <= 1.1): painting depends on the visible cells only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <memory>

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
        for (ROWCOL c = 1; c <= 50; c += 3) g->SetValueRange(CGXRange(r, c), static_cast<long>((r - top) * 100 + c));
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
}
BENCHMARK(BM_PaintVisibleWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
