// The aggregate company-set page's industry tree: caggtlmngr::fillaggtree
// over an industry-and-index master of 20,020 rows (20 groups of 50
// classes of 19 industries, codes "01..." and "02..." alternating by
// group, the index rows left out by the industry rule) against
// ctlmngr::filltree of the same master into a tree of its own (target
// ratio <= 1.5). Both must end with the same items in the same order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aggregate/aggcosdlg.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

// Generates an industry master as a text table, loads it once into the page, and lets two tree
// managers fill separate trees from that one loaded table. Both managers get the same index, code
// column, segment widths and name column, so the trees should match item for item. The check
// compares the item counts first and then walks both trees in step, comparing texts.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// These give 20 * 50 = 1,000 classes and 19,000 industries, 20,001 rows with the root.
constexpr int kTops = 20, kChildren = 50, kGrandchildren = 19;

// Zero padding keeps each code level two characters wide, matching the 2|2|... widths given to the
// managers; this holds up to 99.
std::string two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// Every row's code is in the industry group 01: 01, 01cc, 01ccgg with
// the groups spread over the second level.
std::string master() {
    // Rows come out in ascending code order. For t = 3, c = 7, g = 12 the class is 010307 and the
    // industry 01030712; the level between, 0103, gets no row of its own.
    std::vector<std::string> rows;
    rows.push_back("01|Industry|Y|Y");
    for (int t = 1; t <= kTops; ++t)
        for (int c = 1; c <= kChildren; ++c) {
            const std::string cls = "01" + two(t) + two(c);
            rows.push_back(cls + "|Class " + cls + "|Y|Y");
            for (int g = 1; g <= kGrandchildren; ++g)
                rows.push_back(cls + two(g) + "|Industry " + cls + two(g) + "|Y|Y");
        }
    // The data size line needs the final row count, so the header is put together only after all
    // rows exist.
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 4 nseg 12 nssp 2000 ntyp 4\n!!schema |indproj|industry_gp_code "
        "string l20|industry_name string l60|has_co string l2|indproj_for_agg string l2|*indprk1 "
        "industry_gp_code\n!!datasize " +
        std::to_string(rows.size()) + "\n!!specline |industry_gp_code|industry_name|has_co|indproj_for_agg\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// Both managers keep working on the page's master, so they are declared after the page and
// destroyed before it.
struct fix {
    mxbench::scratch dir{"settree_bench"};
    CWnd parent;
    caggcosdlg page;
    ctreectrl plain;
    std::unique_ptr<caggcosdlg::caggtlmngr> ours;
    std::unique_ptr<ctlmngr> base;
    fix() {
        const std::string path = dir.path("indproj.dt");
        const std::string text = master();
        if (!mxbench::writefile(path, text.data(), text.size()))
            mxbench::fail("cannot write %s", path.c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
        const DWORD style = WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
        if (!page.indtree.Create(style, CRect(0, 0, 400, 300), &parent, caggcosdlg::kindtree) ||
            !plain.Create(style, CRect(0, 0, 400, 300), &parent, 2))
            mxbench::fail("no tree");
        page.indtree.bindudlr();
        plain.bindudlr();
        // The file has to be written before this point, and the load has to succeed before either
        // manager fills a tree.
        page.indmaster.reset(path.c_str());
        if (page.indmaster.load() != 0) mxbench::fail("no master");
        // Differs from the baseline manager in its last argument, the has_co column, where the
        // other gets null. Every generated row has Y there.
        ours = std::make_unique<caggcosdlg::caggtlmngr>(&page, &page.indmaster, "indprk1", "industry_gp_code",
                                                        "2|2|2|2|2|2|2|2", "industry_name", "has_co");
        base = std::make_unique<ctlmngr>(&page.indmaster, "indprk1", "industry_gp_code", "2|2|2|2|2|2|2|2",
                                         "industry_name", nullptr);
    }
    ~fix() {
        // Child windows go before their parent; the managers and the page are released afterwards,
        // as members.
        page.indtree.DestroyWindow();
        plain.DestroyWindow();
        parent.DestroyWindow();
    }
};

void BM_fillaggtree(benchmark::State& state) {
    fix f;
    mxbench::interleave(
        state,
        [&] {
            // Emptying the tree is part of the measured work on both sides, so its cost weighs on
            // each alike and every fill starts from nothing.
            f.page.indtree.DeleteAllItems();
            if (f.ours->fillaggtree(&f.page.indtree) != 0) mxbench::fail("fillaggtree failed");
        },
        [&] {
            f.plain.DeleteAllItems();
            if (f.base->filltree(&f.plain, 0) != 0) mxbench::fail("filltree failed");
        },
        {.after = [&] {
            const int n = static_cast<int>(f.page.indtree.GetCount());
            // Expects 1 + 1,000 * 20 = 20,001 items. Checking both counts first matters because
            // the walk below stops at the end of the shorter tree and would not notice extra
            // items.
            if (n != 1 + kTops * kChildren * (1 + kGrandchildren) ||
                n != static_cast<int>(f.plain.GetCount()))
                mxbench::fail("%d items against %d", n, static_cast<int>(f.plain.GetCount()));
            for (HTREEITEM a = f.page.indtree.GetRootItem(), b = f.plain.GetRootItem(); a && b;
                 a = f.page.indtree.nextitem(a), b = f.plain.nextitem(b)) {
                char ta[ctreectrl::ktextsize], tb[ctreectrl::ktextsize];
                f.page.indtree.getitemtext(ta, a);
                f.plain.getitemtext(tb, b);
                // Making one side a std::string compares the characters; two plain arrays would
                // compare addresses.
                if (std::string(ta) != tb) mxbench::fail("%s against %s", ta, tb);
            }
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_fillaggtree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
