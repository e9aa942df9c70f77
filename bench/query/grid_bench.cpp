// The expression grid against plain grid work on the same data, in the
// same run, interleaved:
//  - qgrid_load: loading a 20,000-row "fqmac" list of three levels (groups
//    2,2,3) through the scrambling stream, against reading the same file
//    through cfenc and writing the same cell values into a plain
//    CGXGridWnd without tree, options or parents (target ratio <= 3: a
//    parent search that went quadratic would show here);
//  - qgrid_getsel: the selection text of 5,000 ticked "mac" rows, against
//    joining the same cell texts from the grid core directly (<= 2).
// Both sides' results are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "expr/cfenc.h"
#include "mfc/wnd/afxwin.h"
#include "query/qgrid/ctexg.h"
#include "streams/cfd.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Generates list files in memory, writes them through the scrambling stream and loads them into
// expression grids on a bare host window. The load benchmark builds a three-level list and repeats
// the work by hand in a plain grid, using the same file and the same target columns. The selection
// benchmark loads a flat list once, ticks each row, and then only collects text. In both, the
// column specs are set and applied first, then the properties are read, then the rows.
constexpr int ktops = 20, kchildren = 40, kgrand = 24;  // 20,020 rows
constexpr int kmacrows = 5000;

std::string fqcol(const char* type, int filecol, int grey, int readonly_) {
    char b[400];
    std::snprintf(
        b, sizeof b,
        "-coltype{%s} -wt{relative} -incommand{1} -filecol{%d} -greyfilecol{%d} -width{0.05} -readonly{%d}",
        type, filecol, grey, readonly_);
    return b;
}

// The 23 columns of the statement grid: tree, name, 18 checks, ranges, unit.
std::vector<std::string> fqcols() {
    // File fields 0 to 4 go to specs 0, 1, 20, 21 and 22; the 18 checks between them take no field
    // from the file (-1). The baseline's column table must match this layout.
    std::vector<std::string> v = {fqcol("tre", 0, -1, 0), fqcol("std", 1, -1, 1)};
    for (int i = 0; i < 18; ++i) v.push_back(fqcol("chk", -1, -1, 0));
    v.push_back(fqcol("std", 2, 1, 0));
    v.push_back(fqcol("std", 3, 1, 0));
    v.push_back(fqcol("std", 4, -1, 1));
    return v;
}

// Returns the path it was given, so that a caller can write a list and keep its path in one
// statement.
std::string writelist(const std::string& path, const std::string& text) {
    cab::cfd f;
    if (f.fopen(path.c_str(), "wb") != 0) mxbench::fail("grid: cannot write %s", path.c_str());
    cfenc e(&f);
    e.write(text.data(), static_cast<int>(text.size()));
    f.close();
    return path;
}

// Codes have two, two and three digits, as the first line says, and the unused lower levels are
// zeros: "0100000", then "0102000", then "0102003". The counter n runs on across all groups, so
// that last code reads "Indicator 26" with 26 in the fourth field. Every tenth indicator carries
// extra limits in its options, so the option texts are not all alike.
std::string fqlist() {
    std::string t = "##_REM_##=2,2,3\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n";
    char line[200];
    int n = 0;
    for (int a = 1; a <= ktops; ++a) {
        std::snprintf(line, sizeof line, "%02d00000|Group %d|||USD||-nonclick{1}\n", a, a);
        t += line;
        for (int b = 1; b <= kchildren; ++b) {
            std::snprintf(line, sizeof line, "%02d%02d000|Section %d.%d|||USD||-readonly{1}\n", a, b, a, b);
            t += line;
            for (int c = 1; c <= kgrand; ++c, ++n) {
                std::snprintf(line, sizeof line, "%02d%02d%03d|Indicator %d|1|%d|USD|x|-maskcheck{S~C4}%s\n",
                              a, b, c, n, n % 100, n % 10 == 0 ? " -min{0} -max{100} -isfloat{0}" : "");
                t += line;
            }
        }
    }
    return t;
}

struct host {
    CWnd top;
    host() {
        if (!top.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0))
            mxbench::fail("grid: no host window");
    }
    ~host() { top.DestroyWindow(); }
};

// The baseline: the same file through cfenc, the same values into a plain
// grid.
void plainload(CGXGridWnd& g, const std::string& path) {
    // Drops the rows of the previous round, since the loop below appends after the last row.
    g.SetRowCount(0);
    g.SetColCount(23);
    // Holds back repainting while cells are filled, so that the baseline measures data work and
    // not drawing.
    g.LockUpdate(TRUE);
    cab::cfd f;
    f.fopen(path.c_str(), "rb");
    cfenc e(&f);
    static char line[20000];
    char* table[40];
    static char space[20100];
    bool seen = false;
    // Grid columns count from 1, so specs 0, 1, 20, 21 and 22 of fqcols are columns 1, 2, 21, 22
    // and 23 here.
    static const int cols[5] = {1, 2, 21, 22, 23};
    while (e.readline(nullptr, line, sizeof line, 'l') >= 0) {
        if (!seen) {
            // Skips everything up to and including the property line; the line after it is the
            // first data row.
            seen = std::strstr(line, "##_PROPERTY_##") != nullptr;
            continue;
        }
        // Both counters restart for each line, so the pieces of one line overwrite those of the
        // line before in the shared buffer.
        int n = 0, used = 0;
        splitpd(table, &n, 40, space, &used, sizeof space, line, "|");
        const ROWCOL row = g.GetRowCount() + 1;
        g.SetRowCount(row);
        // A line with fewer than five fields fills only the columns it has; k < n keeps stale
        // pointers in the table from being used.
        for (int k = 0; k < 5 && k < n; ++k)
            g.SetValueRange(CGXRange(row, static_cast<ROWCOL>(cols[k])), table[k]);
    }
    f.close();
    g.LockUpdate(FALSE);
}

void BM_qgrid_load(benchmark::State& state) {
    mxbench::scratch dir("qgrid");
    const std::string path = writelist(dir.path("fq.lst"), fqlist());
    host h;
    ctexg<23> ours(&h.top);
    ours.Create(WS_VISIBLE, CRect(0, 0, 780, 580), &h.top, 100);
    ours.init(0);
    const auto cols = fqcols();
    // All 23 specs are set before applycols turns them into columns.
    for (int i = 0; i < 23; ++i) ours.setcolspec(i, cols[static_cast<std::size_t>(i)].c_str());
    ours.applycols();
    CGXGridWnd base;
    base.Create(WS_VISIBLE, CRect(0, 0, 780, 580), &h.top, 101);
    base.Initialize();
    mxbench::interleave(
        state,
        [&] {
            ours.loadprops(path.c_str());
            if (ours.load(path.c_str(), "2,2,3", "|") != 0) mxbench::fail("grid: the list was refused");
        },
        [&] { plainload(base, path); }, {.after = [&] {
            // The literal 20020 is 20 * (1 + 40 * (1 + 24)) and must change together with the
            // three constants, here and in the name check below.
            if (ours.GetRowCount() != base.GetRowCount() || ours.GetRowCount() != 20020u)
                mxbench::fail("grid: %u rows against %u", static_cast<unsigned>(ours.GetRowCount()),
                              static_cast<unsigned>(base.GetRowCount()));
            // The last row is the last indicator, number 19199, so a lost or shifted row at the
            // end shows up as a different name.
            if (ours.GetValueRowCol(20020, 2) != base.GetValueRowCol(20020, 2))
                mxbench::fail("grid: names differ");
        }});
    mxbench::target(state, 3);
    // The grids are children of the host window, so they are closed before the host's destructor
    // destroys it.
    ours.DestroyWindow();
    base.DestroyWindow();
}
BENCHMARK(BM_qgrid_load)->Unit(benchmark::kMillisecond)->Iterations(5);

// The four specs with incommand 1 are grid columns 3 to 6, the very cells the baseline joins; the
// tree and the check stay out of the text.
const char* kmaccols[6] = {
    "-coltype{tre} -filecol{0} -readonly{0} -incommand{0}",
    "-coltype{chk} -filecol{-1} -readonly{0} -incommand{0}",
    "-coltype{std} -filecol{1} -readonly{1} -incommand{1}",
    "-coltype{std} -filecol{-1} -readonly{0} -incommand{1} -greyfilecol{4}",
    "-coltype{std} -filecol{-1} -readonly{0} -incommand{1} -greyfilecol{4}",
    "-coltype{std} -filecol{2} -readonly{1} -incommand{1}",
};

void BM_qgrid_getsel(benchmark::State& state) {
    mxbench::scratch dir("qgrid");
    std::string t = "##_REM_##=5\n##_PROPERTY_##=mac|\n";
    char line[120];
    for (int i = 1; i <= kmacrows; ++i) {
        std::snprintf(line, sizeof line, "%05d|Expression %d|USD|||x|\n", i, i);
        t += line;
    }
    const std::string path = writelist(dir.path("mac.lst"), t);
    host h;
    ctexg<6> g(&h.top);
    g.Create(WS_VISIBLE, CRect(0, 0, 780, 580), &h.top, 100);
    g.init(0);
    for (int i = 0; i < 6; ++i) g.setcolspec(i, kmaccols[i]);
    g.applycols();
    g.loadprops(path.c_str());
    if (g.load(path.c_str(), "5", "|") != 0) mxbench::fail("grid: the mac list was refused");
    for (ROWCOL r = 1; r <= g.GetRowCount(); ++r) {
        // Column 2 is the check, so this ticks the row. The row number in column 4 makes each
        // row's text differ beyond its name: row 7 starts with "Expression 7|7|".
        g.SetValueRange(CGXRange(r, 2), "1");
        g.SetValueRange(CGXRange(r, 4), std::to_string(r).c_str());
    }
    CString ours;
    std::string base;
    mxbench::interleave(
        state, [&] { g.getsel(ours, "@", "|", 1); },
        [&] {
            // Starts from an empty text each round; the test below also relies on it to leave out
            // the "@" before the first row.
            base.clear();
            for (ROWCOL r = 1; r <= g.GetRowCount(); ++r) {
                if (!base.empty()) base += "@";
                for (ROWCOL c = 3; c <= 6; ++c) {
                    if (c > 3) base += "|";
                    base += g.GetValueRowCol(r, c).GetString();
                }
            }
        },
        {.after = [&] {
            // Compares the whole text, so row order, separators and empty cells must all agree.
            if (base != ours.GetString()) mxbench::fail("grid: the selection texts differ");
        }});
    mxbench::target(state, 2);
    g.DestroyWindow();
}
BENCHMARK(BM_qgrid_getsel)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
