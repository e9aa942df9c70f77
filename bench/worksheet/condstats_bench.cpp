// Conditional formatting and the statistics value check, each against a
// plain loop in the same run (best of the rounds, sides alternating); both
// sides must agree. With --check the program exits 1 when a target is
// missed.
//
// - condformat's scan of 200,000 filled cells (numbers and texts, one
//   range) styling a third of them, in its undo step with painting locked,
//   against reading the same cells' computed values and testing the same
//   condition without styling. Target: ratio <= 3.
// - The value check of skewness over a column of 1,000,000 numbers in a
//   1,048,576-row sheet, then the skewness, against the same skewness over
//   a std::vector<double> of those numbers. Target: ratio <= 3.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "grid/core/gxinit.h"
#include "worksheet/asgrid.h"

namespace {

constexpr ROWCOL kCondRows = 20000;
constexpr ROWCOL kCondCols = 10;
constexpr ROWCOL kSheetRows = 1048576;
constexpr ROWCOL kValues = 1000000;
constexpr int kRounds = 5;

std::unique_ptr<casgrid> newgrid(ROWCOL rows, ROWCOL cols) {
    auto g = std::make_unique<casgrid>();
    g->OnGridInitialUpdate();
    g->EnableFormulaEngine();
    g->SetRowCount(rows);
    g->SetColCount(cols);
    return g;
}

// Cell (r, c) of the condition sheet: numbers 0..299 and texts; every
// third cell meets "> 199" or, for texts, sorts after "199".
std::string condvalue(ROWCOL r, ROWCOL c) {
    const unsigned k = (r * 7u + c * 3u) % 300u;
    if ((r + c) % 4 == 0) return (k >= 200 ? "t" : "0t") + std::to_string(k);
    return std::to_string(k);
}

mxbench::pairline condbench(bool& ok) {
    auto g = newgrid(kCondRows, kCondCols);
    for (ROWCOL r = 1; r <= kCondRows; ++r)
        for (ROWCOL c = 1; c <= kCondCols; ++c) g->SetValueRange(CGXRange(r, c), condvalue(r, c).c_str());
    g->GetParam()->EnableUndo(TRUE);
    const CGXStyle style = CGXStyle().SetInterior(RGB(0, 255, 0));
    const std::vector<CGXRange> ranges = {CGXRange(1, 1, kCondRows, kCondCols)};
    int styled = 0, counted = 0;
    auto ours = [&] {
        const BOOL was = g->LockUpdate(TRUE);
        g->BeginTrans("FormatConditional");
        styled = g->condscan(ranges, "> ", "199", style);
        g->CommitTrans();
        g->LockUpdate(was);
    };
    auto base = [&] {
        counted = 0;
        for (ROWCOL r = 1; r <= kCondRows; ++r)
            for (ROWCOL c = 1; c <= kCondCols; ++c) {
                const CString v = g->GetComputedValueRowCol(r, c);
                if (!v.IsEmpty() && casgrid::condholds("> ", v.GetString(), "199")) ++counted;
            }
    };
    mxbench::pairline line("condformat, 200,000 cells, a third styled", 3.0);
    double best_ours = 1e30, best_base = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(ours, base);
        else
            t.time(base, ours), std::swap(t.ours, t.base);
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
        // The styles go again before the next round, out of the times.
        g->Undo();
        if (styled != counted || styled < static_cast<int>(kCondRows * kCondCols / 4)) {
            std::fprintf(stderr, "condformat styled %d, the loop counted %d\n", styled, counted);
            ok = false;
        }
    }
    line.ours = best_ours;
    line.base = best_base;
    return line;
}

mxbench::pairline skewbench(bool& ok) {
    auto g = newgrid(kSheetRows, 2);
    std::vector<double> numbers;
    numbers.reserve(kValues);
    unsigned long long v = 88172645463325252ull;
    for (ROWCOL r = 1; r <= kValues; ++r) {
        v ^= v << 13, v ^= v >> 7, v ^= v << 17;
        const double x = static_cast<double>(static_cast<long long>(v % 2000001) - 1000000) / 100;
        numbers.push_back(x);
        g->SetValueRange(CGXRange(r, 1), x);
    }
    double ours_skew = 0, base_skew = 0;
    std::size_t ours_n = 0;
    auto ours = [&] {
        std::vector<double> values;
        g->numericvalues("A1:A1048576", values);
        ours_n = values.size();
        casgrid::skewof(values, &ours_skew);
    };
    auto base = [&] {
        std::vector<double> values = numbers;
        casgrid::skewof(values, &base_skew);
    };
    mxbench::pairline line("skewness value check, 1,000,000 numbers in 1,048,576 rows", 3.0);
    double best_ours = 1e30, best_base = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(ours, base);
        else
            t.time(base, ours), std::swap(t.ours, t.base);
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
        if (ours_n != kValues || std::fabs(ours_skew - base_skew) > 1e-9) {
            std::fprintf(stderr, "skewness %zu values %.12g, the vector's %.12g\n", ours_n, ours_skew,
                         base_skew);
            ok = false;
        }
    }
    line.ours = best_ours;
    line.base = best_base;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    GXEnableWorksheetFunctions();
    bool ok = true;
    const std::vector<mxbench::pairline> lines = {condbench(ok), skewbench(ok)};
    if (!ok) return 2;
    return mxbench::report(lines, check);
}
