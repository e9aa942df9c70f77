// The aggregate display sheet's loader: caggckdispdlg::crcsrcod::loadrcs of
// a 20,000 x 20 sheet pair (texts, integers and reals) against writing the
// same texts into a plain grid window with one SetValueRange per cell
// (target ratio <= 1.5). Both grids must end with the same texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "aggregate/aggckdispdlg.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "fields/ffvf.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "rcs/wrcs.h"
#include "textutil/strings.h"

// Builds one scratch sheet on disk, then times two ways of getting its texts into a grid: the
// dialog's own loader, and a cell-by-cell fill from the same generator. The fixture writes the
// sheet, closes it and only then opens the dialog by bare name, so the loader reads what was
// saved. The generator is shared by setup and baseline, which makes the grids comparable cell by
// cell.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRows = 20000, kCols = 20, kHead = 2;

// The column alone picks the kind: text(3, 4) is "25" (3 * 7 + 4), text(3, 2) is "3.50" and
// text(3, 3) is "co00003_03". Reals are whole quarters, so two decimals lose nothing.
std::string text(int r, int c) {
    char b[40];
    if (c % 3 == 1)
        std::snprintf(b, sizeof b, "%d", r * 7 + c);
    else if (c % 3 == 2)
        std::snprintf(b, sizeof b, "%.2f", r + c / 4.0);
    else
        std::snprintf(b, sizeof b, "co%05d_%02d", r, c);
    return b;
}

struct fix {
    mxbench::scratch dir{"display_bench"};
    CWnd parent;
    caggckdispdlg dlg;
    CGXGridWnd plain;
    fix() {
        // Must point at the scratch directory that gets big.f and big.v, since setrcsname below is
        // given only "big", with no path.
        strncpyz(glob.tmpdir, dir.dir().c_str());
        const std::string f = dir.path("big.f"), v = dir.path("big.v");
        {
            // The inner block ends the writer's life before the dialog opens the sheet; w holds a
            // pointer to files, so it is declared second and destroyed first.
            chfvkv::cffvf files(f.c_str(), v.c_str());
            cwrcs w(&files);
            if (w.load() != 0) mxbench::fail("no sheet");
            w.sethead(0, 0);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    // The corner cell takes the sheet's specification text after the loop instead
                    // of a generated value.
                    if (!r && !c) continue;
                    // The first kHead rows are stored as text even in number columns: cell (1, 4)
                    // holds the string "11", not an integer.
                    if (r < kHead)
                        w.setst(r, c, text(r, c).c_str());
                    else if (c % 3 == 1)
                        w.setsl(r, c, r * 7 + c);
                    else if (c % 3 == 2)
                        w.setsd(r, c, r + c / 4.0);
                    else
                        w.setst(r, c, text(r, c).c_str());
                }
            w.setst(0, 0, "RT(aggeyi) RK(Aggregates Sheet) FR2 FC1 HR1 HC1");
            if (w.save(0) != 0) mxbench::fail("sheet not saved");
        }
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
        if (!dlg.Create(caggckdispdlg::kidd, &parent)) mxbench::fail("no display");
        if (dlg.setrcsname("big") != 0) mxbench::fail("name refused");
        if (!plain.Create(WS_CHILD, CRect(0, 0, 400, 300), &parent, 2)) mxbench::fail("no grid");
        plain.Initialize();
        plain.LockReadOnly(FALSE);
    }
    ~fix() {
        dlg.rcsname[0] = '\0';
        dlg.DestroyWindow();
        plain.DestroyWindow();
        parent.DestroyWindow();
    }
    // The same texts one value at a time.
    void fillplain() {
        // Holds back repainting during the fill; the earlier lock state is put back at the end.
        const BOOL was = plain.LockUpdate(TRUE);
        // Going to zero rows and columns first drops the last pass's cells, so each pass fills an
        // empty grid.
        plain.SetRowCount(0, 0);
        plain.SetColCount(0, 0);
        plain.SetRowCount(kRows, 0);
        plain.SetColCount(kCols, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (r || c)
                    plain.SetValueRange(CGXRange(static_cast<ROWCOL>(r) + 1, static_cast<ROWCOL>(c) + 1),
                                        text(r, c).c_str(), gxOverride, 0, 0);
        plain.LockUpdate(was);
    }
};

void BM_loadrcs(benchmark::State& state) {
    fix f;
    mxbench::interleave(
        state,
        [&] {
            if (f.dlg.grid.loadrcs("") != 0) mxbench::fail("loadrcs failed");
        },
        [&] { f.fillplain(); }, {.after = [&] {
            // A sample of three rows by 19 columns, all below the text-only rows, so number
            // columns compare the loader's formatting with snprintf's: (999, 2) must read "999.50"
            // in both.
            for (int r : {3, 999, kRows - 1})
                for (int c = 1; c < kCols; ++c) {
                    const CString a = f.dlg.grid.GetValueRowCol(r + 1, c + 1);
                    const CString b = f.plain.GetValueRowCol(r + 1, c + 1);
                    if (a != b) mxbench::fail("(%d, %d): %s against %s", r, c, a.GetString(), b.GetString());
                }
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_loadrcs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
