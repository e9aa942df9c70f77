// Loading a sheet cell by cell, as a loader does: 200,000 rows x 20
// columns of 8-10 character texts through SetValueRange, the numeric half
// right-aligned cell by cell through SetStyleRange, against filling a
// std::vector<std::string> with the same texts, made the same way, in the
// same run (best of the rounds, sides alternating). Targets: ratio <= 4,
// and at most 64 stored bytes per cell (values apart from attributes;
// the alignment is one shared set). Prints the ratio with its target and
// the bytes per cell; with --check the program exits 1 when one is missed.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "grid/core/gxcore.h"

namespace {

constexpr ROWCOL kRows = 200000;
constexpr ROWCOL kCols = 20;
constexpr int kRounds = 5;

// The text of a cell: columns 11-20 numbers with two places ("1234567.25"),
// the others words of letters ("Qbcdefgh"); 8 to 10 characters.
int cell_text(ROWCOL r, ROWCOL c, char (&buf)[16]) {
    const unsigned v = r * 7919u + c * 104729u;
    if (c > kCols / 2) {
        const unsigned whole = 100000 + v % 9900000;
        auto p = std::to_chars(buf, buf + 8, whole).ptr;
        *p++ = '.';
        *p++ = static_cast<char>('0' + v % 10);
        *p++ = '5';
        return static_cast<int>(p - buf);
    }
    const int n = 8 + static_cast<int>(v % 3);
    buf[0] = static_cast<char>('A' + v % 26);
    for (int i = 1; i < n; ++i) buf[i] = static_cast<char>('a' + (v >> (i % 16)) % 26);
    buf[n] = 0;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const CGXStyle right = CGXStyle().SetHorizontalAlignment(DT_RIGHT);
    double ours = 1e30, base = 1e30;
    std::size_t bytes = 0, cells = 0, attr_bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto grid = std::make_unique<CGXGridCore>();
        grid->OnGridInitialUpdate();
        grid->SetRowCount(kRows);
        grid->SetColCount(kCols);
        std::vector<std::string> texts;
        auto load = [&] {
            char buf[16];
            for (ROWCOL r = 1; r <= kRows; ++r)
                for (ROWCOL c = 1; c <= kCols; ++c) {
                    buf[cell_text(r, c, buf)] = 0;
                    grid->SetValueRange(CGXRange(r, c), buf);
                    if (c > kCols / 2) grid->SetStyleRange(CGXRange(r, c), right);
                }
        };
        auto fill = [&] {
            char buf[16];
            for (ROWCOL r = 1; r <= kRows; ++r)
                for (ROWCOL c = 1; c <= kCols; ++c)
                    texts.emplace_back(buf, static_cast<std::size_t>(cell_text(r, c, buf)));
        };
        if (round % 2 == 0) {
            ours = std::min(ours, mxbench::seconds(load));
            base = std::min(base, mxbench::seconds(fill));
        } else {
            base = std::min(base, mxbench::seconds(fill));
            ours = std::min(ours, mxbench::seconds(load));
        }
        // Both sides hold the same texts.
        for (ROWCOL r = 1; r <= kRows; r += 997)
            for (ROWCOL c = 1; c <= kCols; ++c)
                if (grid->GetValueRowCol(r, c).str() != texts[(r - 1) * kCols + (c - 1)])
                    mxbench::fail("cell %u,%u differs", r, c);
        CGXStyle s;
        grid->ComposeStyleRowCol(kRows, kCols, &s);
        if (s.GetHorizontalAlignment() != DT_RIGHT) mxbench::fail("the numbers are not right-aligned");
        cells = grid->GetStoredCellCount();
        bytes = grid->GetStoredCellBytes();
        attr_bytes = grid->GetStoredAttributeBytes();
    }
    const mxbench::pairline line("load 200,000 x 20 cells (grid / vector)", 4, ours, base);
    line.print();
    const double per_cell = cells ? static_cast<double>(bytes + attr_bytes) / static_cast<double>(cells) : 0;
    std::printf("%-44s %.1f bytes (target <= 64; %zu cells, %zu bytes of shared attributes)\n",
                "stored bytes per cell", per_cell, cells, attr_bytes);
    if (check && (line.ratio() > line.target || per_cell > 64)) return 1;
    return 0;
}
