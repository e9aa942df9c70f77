// The load of "Index Constituents" over an index master of 20,000 rows
// under "02" and "03" (two groups of 99 subgroups of 99 indices, and 99
// members under one index of each group):
// - BM_load: the fills of the picker, history and data pages (the data
//   page with its "has_co" images and its first choice) against three
//   ctlmngr::filltree runs over the same master into three trees (target
//   ratio <= 1.5).
// All six trees must hold every row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "groupq/iconsdlg.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

// Builds an index master as text, writes it to disk, loads it through the dialog and times how
// long trees take to fill from it. The dialog's pages and the plain manager work from the same
// loaded master, so parsing the file is no part of either timing. The order in the fixture
// matters: the master is reset, the dialog created and given its file, and only then can the plain
// manager be built.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A group has 1 + 99 * 100 + 99 = 10,000 rows, and the two groups 20,000. 99 is the highest number
// a two-digit level can hold.
constexpr int kSubs = 99, kIndices = 99, kMembers = 99;

std::string master() {
    const int rows = 2 * (1 + kSubs * (1 + kIndices) + kMembers);
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 200 ntyp 2\n"
        "!!schema |indproj|industry_gp_code string l20|industry_name string l60|has_co string l2"
        "|*indprk1 industry_gp_code\n!!datasize " +
        std::to_string(rows) + "\n!!specline |industry_gp_code|industry_name|has_co\n";
    char line[96];
    for (int g = 2; g <= 3; ++g) {
        std::snprintf(line, sizeof line, "!!dataline |%02d|Group %d|Y\n", g, g);
        s += line;
        for (int m = 1; m <= kSubs; ++m) {
            std::snprintf(line, sizeof line, "!!dataline |%02d%02d|Sub %d.%d|Y\n", g, m, g, m);
            s += line;
            for (int i = 1; i <= kIndices; ++i) {
                // Every seventh index gets N, 14 of the 99 in a subgroup, so both values of has_co
                // occur throughout the tree.
                std::snprintf(line, sizeof line, "!!dataline |%02d%02d%02d|Index %d.%d.%d|%s\n", g, m, i, g,
                              m, i, i % 7 ? "Y" : "N");
                s += line;
                // Members follow directly after index 020101 or 030101, which keeps the rows in
                // code order. Their codes, such as 02010107, add a fourth level to the tree.
                if (m != 1 || i != 1) continue;
                for (int k = 1; k <= kMembers; ++k) {
                    std::snprintf(line, sizeof line, "!!dataline |%02d010101%02d|Member %d.%d|Y\n", g, k, g,
                                  k);
                    s += line;
                }
            }
        }
    }
    return s;
}

struct fixture {
    mxbench::scratch dir{"groupq"};
    CWnd parent;
    ciconsdlg dlg;
    ctreectrl trees[3];
    std::unique_ptr<ctlmngr> plain;  // over the master once loaded
    int rows = 0;
    fixture() {
        const std::string s = master();
        mxbench::writefile(dir.path("indproj.dt"), s.data(), s.size());
        strncpyz(glob.mastersdir, dir.dir().c_str());
        // mindproj lives outside the fixture, so it is reset before the dialog loads it and again
        // in the destructor, after the windows are gone.
        mindproj.reset(nullptr);
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 800), nullptr, 0);
        if (dlg.create(&parent, "Index Constituents") != 0) mxbench::fail("no dialog");
        dlg.setmasters("-indproj{|masters~indproj.dt}");
        if (!indprojmaster.isloaded()) mxbench::fail("no master");
        // The same sum as in master(); the two must change together, or the checks on the trees
        // fail.
        rows = 2 * (1 + kSubs * (1 + kIndices) + kMembers);
        for (int i = 0; i < 3; ++i) {
            trees[i].Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 300, 300), &parent,
                            100 + i);
            trees[i].bindudlr();
        }
        // Takes the address of the loaded master and not a path. Six levels of two digits allow
        // 12, of which the codes here use eight at most.
        plain = std::make_unique<ctlmngr>(&indprojmaster, "indprk1", "industry_gp_code", "2|2|2|2|2|2",
                                          "industry_name", nullptr);
    }
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
        mindproj.reset(nullptr);
    }
};

void BM_load(benchmark::State& state) {
    fixture f;
    cindsmpldlg* pages[] = {f.dlg.page(ciconsdlg::kpicker), f.dlg.page(ciconsdlg::khistory),
                            f.dlg.page(ciconsdlg::kdata)};
    for (cindsmpldlg* p : pages)
        if (!p) mxbench::fail("no page");
    mxbench::interleave(
        state,
        [&] {
            // The pages are not emptied here, so fill itself must replace the old items for the
            // count to stay at 20,000.
            for (cindsmpldlg* p : pages) p->fill();
        },
        [&] {
            // One manager fills the three trees in turn, each emptied first so that it ends with
            // exactly one set of rows.
            for (ctreectrl& t : f.trees) {
                t.DeleteAllItems();
                f.plain->filltree(&t, 0);
            }
        },
        {.after = [&] {
            for (cindsmpldlg* p : pages)
                if (static_cast<int>(p->tree.GetCount()) != f.rows)
                    mxbench::fail("page holds %u", p->tree.GetCount());
            for (ctreectrl& t : f.trees)
                if (static_cast<int>(t.GetCount()) != f.rows) mxbench::fail("tree holds %u", t.GetCount());
        }});
    mxbench::target(state, 1.5);
}
// With the count fixed at 6 the fixture is not rebuilt while the library looks for a suitable
// number of iterations.
BENCHMARK(BM_load)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
