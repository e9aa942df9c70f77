// Fitting a column to its texts: ResizeColWidthsToFit over 100,000 rows of
// one column against measuring the same texts with one QFontMetrics in a
// loop, in the same run (best of the rounds, sides alternating). Target:
// ratio <= 1.5 (composing and looking up cells must not dominate the
// measuring). Prints the ratio with its target; with --check the program
// exits 1 when it is missed.
#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

namespace {
constexpr ROWCOL kRows = 100000;
constexpr int kRounds = 7;
}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    QApplication app(argc, argv);
    CGXGridWnd grid;
    grid.Initialize();
    grid.LockUpdate(TRUE);
    grid.SetRowCount(kRows);
    grid.SetColCount(2);
    std::vector<std::string> texts;
    for (ROWCOL r = 1; r <= kRows; ++r) {
        std::string t = "Item " + std::to_string(r * 37 % 100003) + std::string(r % 7, 'x');
        grid.SetValueRange(CGXRange(r, 1), t.c_str());
        texts.push_back(std::move(t));
    }
    const QFont font = gx::CellPainter::font_of(grid.StandardStyle());
    double ours = 1e30, base = 1e30;
    int widest = 0;
    auto fit = [&] { grid.ResizeColWidthsToFit(CGXRange(1, 1, kRows, 1)); };
    auto measure = [&] {
        QFontMetrics fm(font);
        widest = 0;
        for (const std::string& t : texts)
            widest = std::max(widest,
                              fm.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<int>(t.size()))));
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            ours = std::min(ours, mxbench::seconds(fit));
            base = std::min(base, mxbench::seconds(measure));
        } else {
            base = std::min(base, mxbench::seconds(measure));
            ours = std::min(ours, mxbench::seconds(fit));
        }
    }
    // Both found the same widest text (the grid adds its margins).
    if (grid.GetColWidth(1) != widest + 5)
        mxbench::fail("widths differ: %d and %d", grid.GetColWidth(1), widest + 5);
    const mxbench::pairline line("fit 100,000 rows (grid / QFontMetrics loop)", 1.5, ours, base);
    line.print();
    return check && line.ratio() > line.target ? 1 : 0;
}
