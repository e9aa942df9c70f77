// The used range of a 1,000,000 x 200 worksheet holding 20,000 scattered
// values (casgrid::getusedrange) against one pass over the same cells' row
// and column numbers with std::min/std::max, in the same run (best of the
// rounds, sides alternating, a value written before each round); both must
// give the same range. Target: ratio <= 3. With --check the program exits
// 1 when it is missed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "common/benchutil.h"
#include "worksheet/asgrid.h"

namespace {

constexpr ROWCOL kRows = 1000000;
constexpr ROWCOL kCols = 200;
constexpr int kCells = 20000;
constexpr int kRounds = 5;

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    auto grid = std::make_unique<casgrid>();
    grid->OnGridInitialUpdate();
    grid->SetRowCount(kRows);
    grid->SetColCount(kCols);
    std::vector<std::pair<ROWCOL, ROWCOL>> cells;
    unsigned long long v = 88172645463325252ull;
    for (int i = 0; i < kCells; ++i) {
        v ^= v << 13, v ^= v >> 7, v ^= v << 17;
        const ROWCOL r = 20 + static_cast<ROWCOL>(v % (kRows - 40));
        const ROWCOL c = 3 + static_cast<ROWCOL>((v >> 32) % (kCols - 6));
        cells.emplace_back(r, c);
        grid->SetValueRange(CGXRange(r, c), "x");
    }
    CGXRange ours, base;
    auto used = [&] {
        ours = CGXRange();
        grid->getusedrange(ours);
    };
    auto minmax = [&] {
        ROWCOL t = kRows, l = kCols, b = 0, r = 0;
        for (const auto& [row, col] : cells) {
            t = std::min(t, row), b = std::max(b, row);
            l = std::min(l, col), r = std::max(r, col);
        }
        base = CGXRange();
        base.top = t, base.left = l, base.bottom = b, base.right = r;
        base.m_bValid = TRUE;
    };
    mxbench::pairline line("getusedrange, 1,000,000 x 200 sheet, 20,000 values", 3.0);
    double best_ours = 1e30, best_base = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        // A value written between asks (the sheet is edited while its
        // range is asked for), kept out of the times.
        const auto& [wr, wc] = cells[static_cast<std::size_t>(round) * 997 % cells.size()];
        grid->SetValueRange(CGXRange(wr, wc), round % 2 ? "y" : "z");
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(used, minmax);
        else
            t.time(minmax, used), std::swap(t.ours, t.base);
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
        if (!(ours.top == base.top && ours.left == base.left && ours.bottom == base.bottom &&
              ours.right == base.right)) {
            std::fprintf(stderr, "the two ranges differ\n");
            return 2;
        }
    }
    line.ours = best_ours;
    line.base = best_base;
    return mxbench::report({line}, check);
}
