// The index tree manager over an index master of 19,802 rows (two top
// groups "02" and "03" of 99 subgroups of 99 leaves, codes of eight
// levels of two digits):
// - BM_fillbyprefix: citlmngr::fillbyprefix with the prefixes "02|03"
//   (every row kept) against ctlmngr::filltree of the same master, each
//   into an emptied tree (target ratio <= 1.5).
// Both sides must build trees of the same shape.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "frame/ctlmngr.h"
#include "groupq/itlmngr.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kSubs = 99, kLeaves = 99;

struct fixture {
    mxbench::scratch dir{"groupq-ind"};
    CWnd parent;
    ctreectrl ours{nullptr, nullptr}, base{nullptr, nullptr};
    CImageList images;
    std::string path;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |indproj|industry_gp_code string l16|industry_name string l60|*indprk1 "
            "industry_gp_code\n!!datasize " +
            std::to_string(2 * (1 + kSubs * (1 + kLeaves))) +
            "\n!!specline |industry_gp_code|industry_name\n";
        char line[100];
        for (int g = 2; g <= 3; ++g) {
            std::snprintf(line, sizeof line, "!!dataline |%02d00000000000000|Group %d\n", g, g);
            s += line;
            for (int m = 1; m <= kSubs; ++m) {
                std::snprintf(line, sizeof line, "!!dataline |%02d%02d000000000000|Sub %d.%d\n", g, m, g, m);
                s += line;
                for (int l = 1; l <= kLeaves; ++l) {
                    std::snprintf(line, sizeof line, "!!dataline |%02d%02d%02d0000000000|Index %d.%d.%d\n", g,
                                  m, l, g, m, l);
                    s += line;
                }
            }
        }
        path = dir.path("indproj.dt");
        mxbench::writefile(path, s.data(), s.size());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 800, 800), nullptr, 0);
        images.Create(16, 16, ILC_COLOR32, 2, 0);
        for (ctreectrl* t : {&ours, &base}) {
            t->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 800), &parent, t == &ours ? 1000 : 1001);
            t->bindudlr();
            t->SetImageList(&images, TVSIL_NORMAL);
        }
    }
    ~fixture() { parent.DestroyWindow(); }
};

// Item count and the texts of the last item's chain, which differ when
// the shapes do.
std::string shape(ctreectrl& t) {
    int n = 0;
    HTREEITEM last = nullptr;
    for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i, nullptr)) ++n, last = i;
    std::string s = std::to_string(n);
    for (; last; last = t.GetParentItem(last)) {
        char b[2000] = "";
        t.getitemtext(b, last);
        s += std::string("<") + b;
    }
    return s;
}

void BM_fillbyprefix(benchmark::State& state) {
    fixture f;
    citlmngr ind(f.path.c_str(), nullptr);
    ctlmngr plain(f.path.c_str(), "indprk1", "industry_gp_code", "2|2|2|2|2|2|2|2", "industry_name", nullptr);
    if (!ind.isloaded() || !plain.isloaded()) mxbench::fail("no master");
    mxbench::interleave(
        state,
        [&] {
            f.ours.DeleteAllItems();
            ind.fillbyprefix(&f.ours, "02|03");
        },
        [&] {
            f.base.DeleteAllItems();
            plain.filltree(&f.base, 0);
        },
        {.after = [&] {
            const std::string a = shape(f.ours), b = shape(f.base);
            if (a != b || a.rfind("19802<", 0) != 0)
                mxbench::fail("trees differ: %s / %s", a.c_str(), b.c_str());
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_fillbyprefix)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
