// The entity picker on the ownership dialog over a tree of 20,020 items
// (20 groups of 10 subgroups of 99 leaves, codes of six levels of two
// digits):
// - BM_recall: selectcodes with 2,000 exact codes (every tenth leaf)
//   against one pre-order walk that looks each item's padded code up in a
//   hash set and marks the hits the same way (target ratio <= 2);
// - BM_codes: getcodes with 1,999 separately marked leaves against a plain
//   pre-order walk that formats the marked items' padded codes (target
//   ratio <= 2).
// Both sides must mark the same items and give the same list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "qkit/selcmds.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "groupq/owndlg.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

// Loads an ownership tree into the dialog's picker and times both directions: from a list of codes
// to marked items, and from marked items back to a list. The baselines share walkcodes, which
// derives each item's full code from the tree alone. A mark is image 1 on a tree item, and both
// sides work on the same picker, so marks left by one side are seen by the other until unselectall
// runs.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A group has 1 + 10 * 100 = 1,001 items, so 20 groups give 20,020, of which 19,800 are leaves.
constexpr int kGroups = 20, kSubs = 10, kLeaves = 99;

struct fixture {
    mxbench::scratch dir{"groupq"};
    CWnd parent;
    cowndlg dlg;
    std::vector<HTREEITEM> leaves;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |mrown|owner_gp_code string l14|owner_gp_name string l60|*mrowncd owner_gp_code\n"
            "!!datasize " +
            std::to_string(kGroups * (1 + kSubs * (1 + kLeaves))) +
            "\n!!specline |owner_gp_code|owner_gp_name\n";
        char line[80];
        for (int g = 1; g <= kGroups; ++g) {
            std::snprintf(line, sizeof line, "!!dataline |%02d0000000000|Group %d\n", g, g);
            s += line;
            for (int m = 1; m <= kSubs; ++m) {
                std::snprintf(line, sizeof line, "!!dataline |%02d%02d00000000|Sub %d.%d\n", g, m, g, m);
                s += line;
                for (int l = 1; l <= kLeaves; ++l) {
                    std::snprintf(line, sizeof line, "!!dataline |%02d%02d%02d000000|Leaf %d.%d.%d\n", g, m,
                                  l, g, m, l);
                    s += line;
                }
            }
        }
        mxbench::writefile(dir.path("mrown.dt"), s.data(), s.size());
        strncpyz(glob.mastersdir, dir.dir().c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 800), nullptr, 0);
        if (dlg.create(&parent, "Ownership Classification") != 0) mxbench::fail("no dialog");
        dlg.setmasters("-ownmast{|masters~mrown.dt}");
        if (dlg.picker.load() != 0) mxbench::fail("no master");
        ctreectrl& t = dlg.picker.tree;
        // Collected once, after the load; the handles are used by both benchmarks and hold only
        // while the tree is not filled again.
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i))
            if (!t.GetChildItem(i)) leaves.push_back(i);
    }
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }
    // The marked items' texts, in pre-order.
    std::string marks() {
        // Each marked item adds the number todata gives for its handle, followed by a comma. Such
        // strings can be compared only between walks over the same filled tree.
        std::string out;
        ctreectrl& t = dlg.picker.tree;
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            int image = 0;
            if (t.getimage(&image, i) == 0 && image == 1) out += std::to_string(selcmds::todata(i)) + ",";
        }
        return out;
    }
};

// Each item's padded code in pre-order, built from its parent's.
template <class F>
void walkcodes(ctreectrl& t, F&& visit) {
    // The stack holds the unpadded codes of the ancestors, so its top is the parent's code and it
    // is empty at a root item.
    std::vector<std::string> stack;
    for (HTREEITEM i = t.GetRootItem(); i;) {
        ctreectrl::data_t data = 0;
        t.getitemdata(&data, i);
        char piece[8];
        // The last three decimal digits of the item data supply this level's part of the code.
        // Parts 02, 03 and 04 down the tree give "020304", which is padded to "020304000000".
        std::snprintf(piece, sizeof piece, "%02d", static_cast<int>(data % 1000));
        std::string code = (stack.empty() ? std::string() : stack.back()) + piece;
        std::string padded = code + "000000000000";
        padded.resize(12);
        visit(i, padded);
        if (HTREEITEM c = t.GetChildItem(i)) {
            stack.push_back(code);
            i = c;
            continue;
        }
        // Climbs until an item has a next sibling and drops one code per level, which keeps the
        // stack in step with the depth. Past the last root item i becomes null and the walk ends.
        while (i && !t.GetNextSiblingItem(i)) {
            i = t.GetParentItem(i);
            if (!stack.empty()) stack.pop_back();
        }
        if (i) i = t.GetNextSiblingItem(i);
    }
}

void BM_recall(benchmark::State& state) {
    fixture f;
    centpicker& p = f.dlg.picker;
    std::string codes;
    std::unordered_set<std::string> set;
    int w[ctlmngr::klevels];
    for (int i = 0; i < ctlmngr::klevels; ++i) w[i] = p.manager()->getwidth(i);
    // Takes every ninth leaf, 11 of the 99 in a subgroup, so no subgroup is ever picked whole. The
    // 2,000th pick is leaf 17,991, well within the 19,800.
    for (std::size_t k = 0, n = 0; k < f.leaves.size() && n < 2000; k += 9, ++n) {
        char code[40];
        p.itemcode(code, sizeof code, f.leaves[k], w, 12, 0);
        if (!codes.empty()) codes += '|';
        codes += code;
        // A leaf code has six digits here, and six zeros bring it to the 12 that walkcodes passes
        // on.
        set.insert(std::string(code) + "000000");
    }
    std::string ours, base;
    mxbench::interleave(
        state,
        [&] {
            p.unselectall();
            p.selectcodes(codes.c_str());
        },
        [&] {
            p.unselectall();
            // The hits are gathered first and marked afterwards, so the walk does not run over
            // items that are being changed.
            std::vector<HTREEITEM> hits;
            walkcodes(p.tree, [&](HTREEITEM i, const std::string& padded) {
                if (set.count(padded)) hits.push_back(i);
            });
            // Both holds last to the end of the lambda and so span all the marking below.
            selcmds::holddraw htree(&p.tree);
            selcmds::holddraw hsel(&p.selected);
            for (HTREEITEM i : hits) {
                p.tree.setimage(i, 1);
                p.list.setimagebydata(selcmds::todata(i), 1);
            }
        },
        {.after = [&] {
            // Only one side's marks can be in the tree at a time, so base takes those found on
            // entry, and the recall is then run once more to get ours.
            base = f.marks();
            p.unselectall();
            p.selectcodes(codes.c_str());
            ours = f.marks();
            if (ours != base || p.selected.GetItemCount() != 2000)
                mxbench::fail("marks differ: %d rows", p.selected.GetItemCount());
        }});
    mxbench::target(state, 2.0);
}
BENCHMARK(BM_recall)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_codes(benchmark::State& state) {
    fixture f;
    centpicker& p = f.dlg.picker;
    // The marks are set once, before the timing, since the baseline only reads them.
    for (std::size_t k = 0, n = 0; k < f.leaves.size() && n < 1999; k += 9, ++n)
        p.tree.setimage(f.leaves[k], 1);
    // 1,999 codes of 12 digits with their bars and the closing null take 25,987 bytes. A larger
    // number of marks needs this size checked again.
    static char ours[60000];
    std::string base;
    mxbench::interleave(
        state, [&] { p.getcodes(ours, sizeof ours); },
        [&] {
            base.clear();
            walkcodes(p.tree, [&](HTREEITEM i, const std::string& padded) {
                int image = 0;
                if (p.tree.getimage(&image, i) == 0 && image == 1) {
                    if (!base.empty()) base += '|';
                    base += padded;
                }
            });
        },
        {.after = [&] {
            // lastentry counts from 0, so 1,998 stands for 1,999 entries.
            if (base != ours || p.lastentry != 1998)
                mxbench::fail("lists differ: %.60s / %.60s", ours, base.c_str());
        }});
    mxbench::target(state, 2.0);
}
BENCHMARK(BM_codes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
