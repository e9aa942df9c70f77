// The user-defined expressions of "Equity Ownership": the Query page's
// reader (cshpdlg::cqshsidialog::loaduserexprs) over a scrambled file of
// 2,000 expressions into the ownership grid, against the grid's own
// reader cexg::loaduser over the same file into the same grid (target
// ratio <= 1.5). Each starts from the indicator rows alone; both must add
// the group row and 2,000 expression rows.
#include <benchmark/benchmark.h>

#include <string>

#include "coinfo/cshpdlg.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "streams/cfd.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kExprs = 2000;

// The text passes through cfenc on its way to the file, because the readers being timed expect
// scrambled input.
void writescrambled(const std::string& path, const std::string& text) {
    cab::cfd f;
    if (f.fopen(path.c_str(), "wb") != 0) mxbench::fail("cannot write %s", path.c_str());
    cfenc e(&f);
    e.write(text.data(), static_cast<int>(text.size()));
    f.close();
}

struct fixture {
    // dir must stay the first member: the initialisers of list and uma call it, and members are
    // initialised in order of declaration.
    mxbench::scratch dir{"uexpr"};
    std::string list = dir.path("shpc.fld"), uma = dir.path("shpu.uma");
    CWnd parent;
    cshpdlg dlg;
    ROWCOL base = 0;
    fixture() {
        writescrambled(list,
                       "##_REM_##=2,2,3\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n"
                       "0100000|Promoters Holding|||%|x|\n0200000|Public Holding|||%|x|\n");
        std::string t;
        // The number goes into the description, the name and the value, so no two expressions are
        // alike: for 7 they are Stake 7, stake7 and (prom7)/100.
        for (int i = 0; i < kExprs; ++i)
            t += "-Desc{Stake " + std::to_string(i) + "} -Name{stake" + std::to_string(i) +
                 "} -Unit{%} -maskcheck{S} -Value{(prom" + std::to_string(i) + ")/100}\n";
        writescrambled(uma, t);
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 800), nullptr, 0);
        if (dlg.create(&parent, cshpdlg::ktitle) != 0 || !dlg.qpage.GetSafeHwnd()) mxbench::fail("no dialog");
        dlg.setindfile(list.c_str());
        dlg.setumafile("");
        dlg.qpage.initlayout();
        // Taken once the layout has put in the indicator rows and before an expression is loaded
        // by either side; both sides cut the grid back to this count.
        base = dlg.qpage.grid.GetRowCount();
        if (base == 0) mxbench::fail("no indicators");
    }
    // The dialog is destroyed before the window that is its parent.
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }
};

void BM_loaduser(benchmark::State& state) {
    fixture f;
    cfqmacgrid& g = f.dlg.qpage.grid;
    ROWCOL ours = 0, theirs = 0;
    mxbench::interleave(
        state,
        [&] {
            // Both sides fill the same grid, so each first drops the rows the other left. Without
            // this the count would grow by 2,001 with every load and the check below would fail.
            g.SetRowCount(f.base);
            if (f.dlg.qpage.loaduserexprs(&g, f.uma.c_str()) != 0) mxbench::fail("hook failed");
            ours = g.GetRowCount();
        },
        [&] {
            g.SetRowCount(f.base);
            // The qualified name calls the version of cexg itself, even if the grid's own class
            // overrides it.
            if (g.cexg::loaduser(f.uma.c_str()) != 0) mxbench::fail("loaduser failed");
            theirs = g.GetRowCount();
        },
        {.after = [&] {
            // The expected total is the indicator rows, one group row and 2,000 expressions, that
            // is base + 2001. Only row counts are compared, not what the cells hold.
            if (ours != theirs || ours != f.base + 1 + kExprs)
                mxbench::fail("%u and %u rows", static_cast<unsigned>(ours), static_cast<unsigned>(theirs));
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_loaduser)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
