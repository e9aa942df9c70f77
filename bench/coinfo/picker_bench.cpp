// The code list of the state and district picker of "Address":
// caddrdistdlg::getcodes over 40 states of 500 districts each (30 states
// ticked whole, 600 single districts ticked in the other 10), against the
// code manager's selectedcodes with the usual whole-branch callbacks over
// the same tree and marks (target ratio <= 1.5). Both must give the same
// list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "coinfo/caddrdlg.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kStates = 40;
constexpr int kDistricts = 500;
constexpr int kWhole = 30;    // states ticked with every district
constexpr int kSingles = 60;  // districts ticked in each other state
constexpr int kStep = 8;      // one district in eight of those
constexpr int kCapacity = 2000;

// The usual whole-branch collection of the manager's callers.
struct baseline {
    HTREEITEM items[kCapacity] = {};
    int whole[kCapacity] = {};
    int last = -1;
    ctreectrl* tree = nullptr;
    static int test(void* d, HTREEITEM i) {
        int image = 0;
        return static_cast<baseline*>(d)->tree->getimage(&image, i) == 0 && image != 0;
    }
    static int aggregate(void* d, int first, int next, HTREEITEM i, int, int items, int passing) {
        auto* b = static_cast<baseline*>(d);
        const int at = items == passing ? first : next;
        if (at < kCapacity) {
            b->items[at] = i;
            b->whole[at] = items == passing && items > 1;
        }
        b->last = at;
        return items == passing ? 1 : next - first + 1;
    }
};

struct fixture {
    mxbench::scratch dir{"picker"};
    CWnd parent;
    caddrdlg dlg;
    caddrdistdlg* page = nullptr;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |mrdist|district_code string l12|district_name string l60|*mrdistcd "
            "district_code\n!!datasize " +
            std::to_string(kStates) + "\n!!specline |district_code|district_name\n";
        for (int st = 1; st <= kStates; ++st) {
            char line[64];
            std::snprintf(line, sizeof line, "!!dataline |%02d|State %d\n", st, st);
            s += line;
        }
        mxbench::writefile(dir.path("mrdist.dt"), s.data(), s.size());
        strncpyz(glob.mastersdir, dir.dir().c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 800), nullptr, 0);
        if (dlg.create(&parent, "Address") != 0 || !dlg.distpage) mxbench::fail("no dialog");
        page = dlg.distpage.get();
        page->setmasters("-addmast{|masters~mrdist.dt}");
        if (!page->manager()) mxbench::fail("no master");
        // The districts go in directly (500 do not fit two digits; the
        // code list prints them as they are), the marks without the lists.
        ctreectrl& t = page->tree;
        int st = 0;
        for (HTREEITEM s = t.GetRootItem(); s; s = t.GetNextSiblingItem(s), ++st) {
            const bool whole = st < kWhole;
            if (whole) t.SetItemImage(s, 1, 1);
            for (int d = 1; d <= kDistricts; ++d) {
                HTREEITEM i = t.appenditem(s, d, "District", 0);
                if (whole || (d % kStep == 0 && d / kStep <= kSingles)) t.SetItemImage(i, 1, 1);
            }
        }
    }
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }
};

void BM_getcodes(benchmark::State& state) {
    fixture f;
    static char ours[20000], base[20000], work[20000];
    baseline b;
    b.tree = &f.page->tree;
    const ctlmngr* m = f.page->manager();
    mxbench::interleave(
        state, [&] { f.page->getcodes(ours, sizeof ours); },
        [&] {
            const_cast<ctlmngr*>(m)->selectedcodes(base, sizeof base, work, sizeof work, &f.page->tree,
                                                   baseline::test, &b, baseline::aggregate, &b, &b.last,
                                                   b.items, kCapacity, b.whole, kCapacity, 0, nullptr);
        },
        {.after = [&] {
            if (std::strcmp(ours, base) != 0 || !ours[0])
                mxbench::fail("lists differ: %.60s / %.60s", ours, base);
            if (b.last + 1 != kWhole + (kStates - kWhole) * kSingles)
                mxbench::fail("%d collected", b.last + 1);
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_getcodes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
