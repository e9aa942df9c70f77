// The name pages of "Products & Raw Materials":
//  - the pattern search of the product name page over a names master of
//    100,000 entries (every match added to the found list, the progress
//    line written for every entry) against a plain walk of the same index
//    with strmatch (target ratio <= 1.5: the list and the progress must not
//    dominate); both find the same names;
//  - the codes of 200 selected names of 20 codes each folded for the unit
//    boxes (cprdunits::foldcodes: sorted, folded, sub-codes into their
//    parents, folded again) against one rcsuniq of the same 4,000 codes in
//    a row/column store (target ratio <= 3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "fields/fvm.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "products/prdnamedlg.h"
#include "rcs/fold.h"
#include "rcs/wrcs.h"
#include "textutil/wildcard.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kNames = 100000;
constexpr char kPattern[] = "*77*";

struct fixture {
    mxbench::scratch dir{"prdnames"};
    CWnd parent;
    cprdnamedlg page;
    fixture() {
        std::string m =
            "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 2\n!!schema |mrprodnm|products_mst "
            "string l60|*mprdkey products_mst\n!!datasize " +
            std::to_string(kNames) + "\n!!specline |products_mst\n";
        char line[80];
        for (int i = 0; i < kNames; ++i) {
            std::snprintf(line, sizeof line, "!!dataline |PRODUCT %06d\n", i);
            m += line;
        }
        const std::string path = dir.path("mrprodnm.dt");
        mxbench::writefile(path, m.data(), m.size());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 700), nullptr, 0);
        if (!page.Create(cprdnamedlg::kidd, &parent) || page.names.load(path.c_str()) != 0)
            mxbench::fail("the page or its master did not load");
        page.SetDlgItemText(cfdialog::kpattern, kPattern);
    }
    ~fixture() {
        page.DestroyWindow();
        parent.DestroyWindow();
    }
};

void BM_patternsearch(benchmark::State& state) {
    fixture f;
    crecol::cmaster& m = f.page.names.master();
    const int ndx = f.page.names.keyindex(), col = f.page.names.namecolumn();
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state,
        [&] {
            f.page.embsearch(0);
            ours = f.page.foundlist.GetItemCount();
        },
        [&] {
            int n = 0;
            m.openndx(ndx);
            for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx))
                if (const char* name = m.getstr(col); name && strmatch(name, kPattern, 1, -1)) ++n;
            m.closendx(ndx);
            theirs = n;
        },
        {.after = [&] {
            if (ours <= 0 || ours != theirs) mxbench::fail("found %d and %d names", ours, theirs);
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_patternsearch)->Unit(benchmark::kMillisecond)->Iterations(5);

// A store of rows x 1 text cells over fixed memory.
struct memsheet {
    std::vector<unsigned char> fixed, heap;
    chfvkv::cfmvm fv;
    cwrcs w;
    explicit memsheet(int rows)
        : fixed(static_cast<std::size_t>(rows + 2) * 24, 0),
          heap(2000000, 0),
          fv(fixed.data(), static_cast<int>(fixed.size()), heap.data(), static_cast<int>(heap.size())),
          w(&fv) {
        w.load();
        w.setfc(0);
        w.applyspec();
    }
};

void BM_foldcodes(benchmark::State& state) {
    // 200 names of 20 codes each: ten-digit codes over 400 branches, every
    // fifth a sub-code of the one before.
    std::vector<std::string> codes;
    char code[24];
    for (int n = 0; n < 200; ++n)
        for (int k = 0; k < 20; ++k) {
            const int branch = (n * 7 + k * 13) % 400;
            std::snprintf(code, sizeof code, k % 5 == 4 ? "%04d%02d" : "%04d", branch, k);
            codes.push_back(code);
        }
    memsheet S(static_cast<int>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) S.w.setst(static_cast<int>(i), 0, codes[i].c_str());
    std::size_t ours = 0;
    mxbench::interleave(
        state, [&] { ours = cprdunits::foldcodes(codes).size(); },
        [&] {
            memsheet D(static_cast<int>(codes.size()));
            benchmark::DoNotOptimize(rcsuniq(&D.w, &S.w, "0", "0", 2));
        },
        {.after = [&] {
            if (ours == 0 || ours > 400) mxbench::fail("%zu codes kept", ours);
        }});
    mxbench::target(state, 3.0);
}
BENCHMARK(BM_foldcodes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
