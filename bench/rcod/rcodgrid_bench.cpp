// A report of 10,000 rows x 10 columns through the report grid: "setlockupdate
// 1", the counts, one "setst" per cell, a "setbgcolor" and a "setsfont" per
// row, "setlockupdate 0", run line by line through exec, against the same
// values and styles written straight into a grid with SetValueRange and
// SetStyleRange under LockUpdate (target 1.5). Both grids must end alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "rcod/rcodgrid.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 10;

COLORREF rowcolour(int r) { return RGB(r % 200, 100 + r % 100, 255 - r % 50); }

std::string celltext(int r, int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "v%d_%d", r * 31 + c, c);
    return buf;
}

std::vector<std::string> reportlines() {
    std::vector<std::string> v;
    char buf[200];
    v.emplace_back("setlockupdate 1");
    v.emplace_back("setrowcount " + std::to_string(kRows));
    v.emplace_back("setcolcount " + std::to_string(kCols));
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            std::snprintf(buf, sizeof buf, "setst R%dC%dr1c1 %s", r - 1, c - 1, celltext(r, c).c_str());
            v.emplace_back(buf);
        }
        const COLORREF k = rowcolour(r);
        std::snprintf(buf, sizeof buf, "setbgcolor R%dC0r1c%d color{%d:%d:%d}", r - 1, kCols,
                      static_cast<int>(GetRValue(k)), static_cast<int>(GetGValue(k)),
                      static_cast<int>(GetBValue(k)));
        v.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "setsfont R%dC0r1c%d 'bold size %d'", r - 1, kCols, 8 + r % 5);
        v.emplace_back(buf);
    }
    v.emplace_back("setlockupdate 0");
    return v;
}

// An interpreter whose own grid is set up without a window, as a host
// that set begun itself.
std::unique_ptr<crcod::crcodgrid> newinterpreter() {
    auto g = std::make_unique<crcod::crcodgrid>(0, nullptr);
    g->grid()->OnGridInitialUpdate();
    g->begun = 1;
    return g;
}

void same(CGXGridWnd& a, CGXGridWnd& b) {
    if (a.GetRowCount() != b.GetRowCount() || a.GetColCount() != b.GetColCount())
        mxbench::fail("counts differ");
    for (ROWCOL r = 1; r <= kRows; r += 101)
        for (ROWCOL c = 1; c <= kCols; ++c) {
            CGXStyle x, y;
            a.ComposeStyleRowCol(r, c, &x);
            b.ComposeStyleRowCol(r, c, &y);
            if (!(x == y)) mxbench::fail("cell %u,%u differs", r, c);
        }
}

// The cell texts of the direct side, made beforehand as the report's lines are.
std::vector<std::string> celltexts() {
    std::vector<std::string> v;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) v.push_back(celltext(r, c));
    return v;
}

// The report's lines one after the other in one block, as a report file
// read into memory holds them, each terminated.
struct report {
    std::string block;
    std::vector<const char*> lines;
    report() {
        std::vector<std::size_t> at;
        for (const std::string& l : reportlines()) {
            at.push_back(block.size());
            block += l;
            block += '\0';
        }
        for (std::size_t a : at) lines.push_back(block.data() + a);
    }
};

void BM_ReportAgainstDirectGrid(benchmark::State& state) {
    static const report text;
    static const std::vector<std::string> texts = celltexts();
    auto ours = newinterpreter();
    auto base = std::make_unique<CGXGridWnd>();
    base->OnGridInitialUpdate();
    mxbench::interleave(
        state,
        [&] {
            int result = 0;
            for (const char* l : text.lines) benchmark::DoNotOptimize(ours->exec(result, l));
        },
        [&] {
            CGXGridWnd& g = *base;
            g.LockUpdate(TRUE);
            g.SetRowCount(kRows);
            g.SetColCount(kCols);
            for (int r = 1; r <= kRows; ++r) {
                for (int c = 1; c <= kCols; ++c)
                    g.SetValueRange(CGXRange(r, c),
                                    texts[static_cast<std::size_t>((r - 1) * kCols + c - 1)].c_str());
                const CGXRange row(r, 1, r, kCols);
                g.SetStyleRange(row, CGXStyle().SetInterior(rowcolour(r)));
                g.SetStyleRange(row, CGXStyle().SetFont(CGXFont().SetWeight(700).SetSize(8 + r % 5)));
            }
            g.LockUpdate(FALSE);
            g.Redraw();
        },
        {.after = [&] {
            same(*ours->grid(), *base);
            ours = newinterpreter();
            base = std::make_unique<CGXGridWnd>();
            base->OnGridInitialUpdate();
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_ReportAgainstDirectGrid)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
BENCHMARK_MAIN();
