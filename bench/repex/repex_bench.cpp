// A user report that copies a 20,000 x 10 sheet into the worksheet grid
// cell by cell (getrcsvalue and setvalue in nested loops, run by runaws)
// against C++ doing the same: the sheet loaded, every cell read with
// cwrcs::getcell and written as setvalue writes it (numbers with
// SetValueRange, reals as "%.13g" with the fixed format and two places,
// texts cut to 1999 characters) under the same update lock. Best of the
// rounds, sides alternating; both grids must end equal. Target: ratio <= 3.
// MX_BENCH_REPEX_ROWS sets the rows for a quick run. With --check the
// program exits 1 when the target is missed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "common/benchutil.h"
#include "core/cglob.h"
#include "fields/ffvf.h"
#include "grid/view/gxall.h"
#include "rcs/wrcs.h"
#include "repex/csectex.h"
#include "repex/repex.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace {

constexpr int kCols = 10;
constexpr int kRounds = 5;

void writesheet(const std::string& base, int rows) {
    chfvkv::cffvf fv((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&fv);
    if (w.load() != 0) mxbench::fail("sheet %s", base.c_str());
    w.sethead(0, 0);
    char text[32];
    for (int r = 0; r < rows; ++r) {
        tu::snprintf_c(text, sizeof text, "Company %d", r);
        w.setst(r, 0, text);
        w.setsi(r, 1, r);
        for (int c = 2; c < kCols; ++c) w.setsd(r, c, r * 1.25 + c / 3.0);
    }
    if (w.save(0) != 0) mxbench::fail("save %s", base.c_str());
}

// The baseline: the same reads and writes in C++.
void copyincpp(CGXGridCore& g, const std::string& base, int rows) {
    chfvkv::cffvf fv((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&fv);
    if (w.load() != 0) mxbench::fail("load %s", base.c_str());
    w.sethead(w.getfr(), w.getfc());
    const BOOL lock = g.LockUpdate(TRUE);
    char buf[64];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) {
            ckv::kv_t v;
            w.getcell(&v, r, c);
            const CGXRange cell(static_cast<ROWCOL>(r + 1), static_cast<ROWCOL>(c + 1));
            if (v.kind == KV_KSN) {
                g.SetValueRange(cell, static_cast<long>(v.payload.sn), gxOverride, 0, GX_UPDATENOW);
            } else if (v.kind == KV_KSR) {
                tu::snprintf_c(buf, sizeof buf, "%.13g", v.payload.sr);
                g.SetStyleRange(
                    cell,
                    CGXStyle().SetValue(buf).SetValueType(GX_VT_NUMERIC).SetFormat(GX_FMT_FIXED).SetPlaces(2),
                    gxOverride, 0, GX_UPDATENOW);
            } else if (v.kind == KV_KST) {
                const std::string t(static_cast<const char*>(v.payload.st.chars),
                                    static_cast<std::size_t>(std::min(v.payload.st.length, 1999)));
                g.SetValueRange(cell, t.c_str(), gxOverride, 0, GX_UPDATENOW);
            }
        }
    g.LockUpdate(lock);
    g.Redraw(GX_INVALIDATE);
}

std::unique_ptr<CGXGridWnd> freshgrid() {
    auto g = std::make_unique<CGXGridWnd>();
    g->OnGridInitialUpdate();
    g->SetRowCount(1);
    g->SetColCount(1);
    return g;
}

bool samegrids(CGXGridWnd& a, CGXGridWnd& b) {
    if (a.GetRowCount() != b.GetRowCount() || a.GetColCount() != b.GetColCount()) return false;
    for (ROWCOL r = 1; r <= a.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= a.GetColCount(); ++c)
            if (a.GetValueRowCol(r, c) != b.GetValueRowCol(r, c) ||
                a.GetFormattedValueRowCol(r, c) != b.GetFormattedValueRowCol(r, c))
                return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    const int rows = static_cast<int>(mxbench::envsize("MX_BENCH_REPEX_ROWS", 20000));
    mxbench::scratch dir("repex");
    crepex::installrepex();
    strncpyz(glob.tmpdir, dir.dir().c_str());
    writesheet(dir.path("s"), rows);
    const std::string report =
        "[init]\n0;\n[work]\ngvar h, r, c; h = openrcs(rcspath); for (r = 0; r < " + std::to_string(rows) +
        "; r++) for (c = 0; c < " + std::to_string(kCols) +
        "; c++) setvalue(r + 1, c + 1, getrcsvalue(h, r, c)); closercs(h);\n[fini]\n0;\n";
    if (!mxbench::writefile(dir.path("r.rpt"), report.data(), report.size())) mxbench::fail("report");
    auto ex = std::make_unique<crepex::csectex>();
    std::unique_ptr<CGXGridWnd> ours, base;
    auto runreport = [&] {
        ours = freshgrid();
        ours->SetRowCount(static_cast<ROWCOL>(rows));
        ours->SetColCount(kCols);
        if (ex->runaws(ours.get(), "s", "r") != 0) mxbench::fail("run: %s", ex->errtext());
    };
    auto runcpp = [&] {
        base = freshgrid();
        base->SetRowCount(static_cast<ROWCOL>(rows));
        base->SetColCount(kCols);
        copyincpp(*base, dir.path("s"), rows);
    };
    char name[96];
    tu::snprintf_c(name, sizeof name, "report copying a %d x %d sheet cell by cell", rows, kCols);
    mxbench::pairline line(name, 3.0);
    double best_ours = 1e30, best_base = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(runreport, runcpp);
        else
            t.time(runcpp, runreport), std::swap(t.ours, t.base);
        if (!samegrids(*ours, *base)) mxbench::fail("the grids differ");
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
    }
    line.ours = best_ours;
    line.base = best_base;
    return mxbench::report({line}, check);
}
