// Grid printing on a 1,000,000-row grid against the same grid with 10,000
// rows, in the same run, interleaved:
//  1. pagination (OnGridBeginPrinting): linear in the rows, so the ratio
//     stays at or below 120 for 100 times the rows (no quadratic walk);
//  2. page 1 (OnGridPrint): a page costs the same whatever the grid's size
//     (target <= 1.1).
// Both grids hold the same cells on their first pages and check that they
// count the pages their row counts give. Prints each ratio with its
// target; with --check the program exits 1 when a target is missed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <vector>

#include "common/benchutil.h"

#include "grid/view/gxwnd.h"
#include "mfc/wnd/printbridge.h"

namespace {

std::unique_ptr<CGXGridWnd> make_grid(ROWCOL rows) {
    auto g = std::make_unique<CGXGridWnd>();
    g->Initialize();
    g->LockUpdate(TRUE);
    g->SetRowCount(rows);
    g->SetColCount(8);
    // The first page's cells, the same in both grids.
    for (ROWCOL r = 1; r <= 60; ++r)
        for (ROWCOL c = 1; c <= 8; ++c) g->SetValueRange(CGXRange(r, c), static_cast<long>(r * 100 + c));
    g->SetStyleRange(CGXRange(2, 2, 4, 3), CGXStyle().SetInterior(RGB(255, 0, 0)));
    g->SetCoveredCellsRowCol(6, 1, 7, 3);
    // Some hidden rows and styles spread over the rest of the grid.
    for (ROWCOL r = 100; r + 10 < rows; r += rows / 50) {
        g->HideRows(r, r + 3);
        g->SetStyleRange(CGXRange().SetRows(r + 5), CGXStyle().SetInterior(RGB(220, 220, 255)));
    }
    CGXProperties* p = g->GetProperties();
    p->SetPrintRowHeaders(TRUE);
    p->SetPrintColHeaders(TRUE);
    g->LockUpdate(FALSE);
    return g;
}

double ns_of(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Each repetition's ratio, printed with its target after the table.
mxbench::pairlog g_lines;
void record(const benchmark::State& state, const char* name, double target, double large_ns,
            double small_ns) {
    g_lines.add(state, name, target, large_ns / 1e9, small_ns / 1e9);
}

// The pages a grid of rows gives, on a PDF printer's A4 page.
UINT paginate(CGXGridWnd& g, CDC& dc) {
    CPrintInfo info;
    g.OnGridBeginPrinting(&dc, &info);
    const UINT pages = info.GetMaxPage();
    g.OnGridEndPrinting(&dc, &info);
    return pages;
}

void BM_Paginate(benchmark::State& state) {
    auto large = make_grid(1000000);
    auto small = make_grid(10000);
    mxbench::scratch dir("gridprint");
    HDC h = mx::create_printer_dc(std::string(), dir.path("pages.pdf"));
    CDC* dc = CDC::FromHandle(h);
    const UINT large_pages = paginate(*large, *dc), small_pages = paginate(*small, *dc);
    // About a hundred times the pages for a hundred times the rows.
    if (large_pages < small_pages * 90 || large_pages > small_pages * 110)
        mxbench::fail("pages %u and %u do not follow the rows", large_pages, small_pages);
    double large_ns = 0, small_ns = 0;
    bool flip = false;
    for (auto _ : state) {
        if (flip) {
            large_ns += ns_of([&] { paginate(*large, *dc); });
            small_ns += ns_of([&] { paginate(*small, *dc); });
        } else {
            small_ns += ns_of([&] { paginate(*small, *dc); });
            large_ns += ns_of([&] { paginate(*large, *dc); });
        }
        flip = !flip;
    }
    DeleteDC(h);
    const double n = static_cast<double>(state.iterations());
    state.counters["large_ms"] = large_ns / n / 1e6;
    state.counters["small_ms"] = small_ns / n / 1e6;
    state.counters["ratio"] = small_ns > 0 ? large_ns / small_ns : 0;
    mxbench::target(state, 120);
    record(state, "paginate (1M rows / 10,000 rows)", 120, large_ns, small_ns);
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond);

// Page 1 of a grid drawn on an image page at 150 dpi.
struct page_printer {
    std::shared_ptr<std::vector<QImage>> pages = std::make_shared<std::vector<QImage>>();
    HDC h = mx::image_printer_dc(pages, QSize(1240, 1754), QRect(0, 0, 1240, 1754), 150);
    CDC* dc = CDC::FromHandle(h);
    CPrintInfo info;
    explicit page_printer(CGXGridWnd& g) {
        g.OnGridBeginPrinting(dc, &info);
        dc->StartDoc("bench");
        dc->StartPage();
        info.m_nCurPage = 1;
    }
    void print(CGXGridWnd& g) {
        g.OnGridPrepareDC(dc, &info);
        g.OnGridPrint(dc, &info);
    }
    QImage finish(CGXGridWnd& g) {
        dc->EndPage();
        dc->EndDoc();
        g.OnGridEndPrinting(dc, &info);
        DeleteDC(h);
        return pages->empty() ? QImage() : pages->front();
    }
};

void BM_PrintPage(benchmark::State& state) {
    auto large = make_grid(1000000);
    auto small = make_grid(10000);
    {
        // Both grids print the same first page.
        page_printer a(*large), b(*small);
        a.print(*large);
        b.print(*small);
        if (a.finish(*large) != b.finish(*small)) mxbench::fail("the two grids print different first pages");
    }
    page_printer pl(*large), ps(*small);
    double large_ns = 0, small_ns = 0;
    bool flip = false;
    for (auto _ : state) {
        if (flip) {
            large_ns += ns_of([&] { pl.print(*large); });
            small_ns += ns_of([&] { ps.print(*small); });
        } else {
            small_ns += ns_of([&] { ps.print(*small); });
            large_ns += ns_of([&] { pl.print(*large); });
        }
        flip = !flip;
    }
    pl.finish(*large);
    ps.finish(*small);
    const double n = static_cast<double>(state.iterations());
    state.counters["large_us"] = large_ns / n / 1000.0;
    state.counters["small_us"] = small_ns / n / 1000.0;
    state.counters["ratio"] = small_ns > 0 ? large_ns / small_ns : 0;
    mxbench::target(state, 1.1);
    record(state, "print page 1 (1M rows / 10,000 rows)", 1.1, large_ns, small_ns);
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond);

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
