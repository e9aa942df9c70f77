// The code hierarchy manager and the tree control against direct use of
// the platform's tree, in the same run, interleaved:
// - ctlmngr::filltree of a 20,000-record master (6 levels of width 2)
//   against inserting the same 20,000 items with CTreeCtrl::InsertItem
//   (target ratio <= 1.5);
// - ctreectrl::additem of 20,000 path keys under 100 top-level parents
//   against inserting the same items directly (target <= 2);
// - ctlmngr::pastecodes of 1,199 exact codes into that master's tree
//   against padding the codes into a hash set and looking each item's code
//   up (target <= 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "frame/ctlmngr.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

// Generates one master of hierarchical codes, then runs the manager and the tree control against
// plain loops over the same records. The fixture owns the records, the master file and two sibling
// trees, one for each side. The two fill benchmarks empty both trees after each check, while the
// paste benchmark fills one tree once, shares it between both sides and clears only its marks.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRecords = 20000;
constexpr int kLevels = 6;

// depth counts from 0 at the top level, and value is the last two-digit segment as a number:
// "010203" has depth 2 and value 3.
struct record {
    std::string code, name;
    int depth;
    int value;
};

// Codes in index order: each level has up to 9 children, depth-first,
// until 20,000 records.
std::vector<record> makerecords() {
    std::vector<record> out;
    struct walker {
        std::vector<record>& out;
        void run(const std::string& prefix, int depth) {
            // The size is tested before every record, so once the limit is reached all the open
            // levels end in turn. A full subtree under "01" would hold 66,430 records, so all
            // 20,000 lie below that single top-level item.
            for (int v = 1; v <= 9 && static_cast<int>(out.size()) < kRecords; ++v) {
                char seg[4];
                std::snprintf(seg, sizeof seg, "%02d", v);
                std::string code = prefix + seg;
                // The parent is stored before the recursion adds its children. The index order and
                // the parent tracking in directfill both need this.
                out.push_back({code, "Item " + code, depth, v});
                if (depth + 1 < kLevels) run(code, depth + 1);
            }
        }
    } w{out};
    w.run("", 0);
    return out;
}

struct fixture {
    mxbench::scratch dir{"tree"};
    std::vector<record> records = makerecords();
    std::string master;
    CWnd parent;
    ctreectrl ours;
    CTreeCtrl base;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |ind|code string l16|name string l40|*bycode code\n"
            "!!datasize " +
            std::to_string(records.size()) + "\n!!specline |code|name\n";
        for (const auto& r : records) s += "!!dataline |" + r.code + "|" + r.name + "\n";
        master = dir.path("ind.dt");
        mxbench::writefile(master, s.data(), s.size());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0);
        ours.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &parent, 1);
        // The baseline's tree has the style ours takes at its first item.
        base.Create(
            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            CRect(300, 0, 600, 400), &parent, 2);
        ours.bindudlr();
    }
    // Destroying the parent window also destroys its two child trees.
    ~fixture() { parent.DestroyWindow(); }
    // The baseline fill: the same items, parents tracked by depth.
    void directfill(CTreeCtrl& t) {
        // last[d] is the latest item at depth d. Records come depth-first, so last[r.depth - 1] is
        // always the parent of the current one; an entry left from an earlier branch is
        // overwritten before it is used.
        HTREEITEM last[kLevels] = {};
        for (const auto& r : records)
            last[r.depth] =
                t.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, r.name.c_str(), -1, -1,
                             0, 0, r.value, r.depth ? last[r.depth - 1] : TVI_ROOT, TVI_LAST);
    }
};

void BM_filltree(benchmark::State& state) {
    fixture f;
    // Six widths of 2 match kLevels and the two-digit segments of makerecords; change them
    // together.
    ctlmngr m(f.master.c_str(), "bycode", "code", "2|2|2|2|2|2", "name", nullptr);
    if (!m.isloaded()) mxbench::fail("master not loaded");
    mxbench::interleave(
        state, [&] { m.filltree(&f.ours, 0); }, [&] { f.directfill(f.base); }, {.after = [&] {
            // Comparing with kRecords as well catches a fill that drops records on both sides.
            if (f.ours.GetCount() != f.base.GetCount() || f.ours.GetCount() != kRecords)
                mxbench::fail("%u items against %u", f.ours.GetCount(), f.base.GetCount());
            f.ours.DeleteAllItems();
            f.base.DeleteAllItems();
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_filltree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_additem(benchmark::State& state) {
    fixture f;
    std::vector<std::string> keys;
    // The key starts with its separators, then a number and the path: i = 123 gives "|/|123|Parent
    // 23/Child 123". Each of the 100 parents gets 200 children, so both trees should end with
    // 20,100 items.
    for (int i = 0; i < kRecords; ++i)
        keys.push_back("|/|" + std::to_string(i) + "|Parent " + std::to_string(i % 100) + "/Child " +
                       std::to_string(i));
    mxbench::interleave(
        state,
        [&] {
            for (const auto& k : keys) f.ours.additem(k.c_str(), 0, 0);
        },
        [&] {
            HTREEITEM parents[100];
            for (int p = 0; p < 100; ++p)
                parents[p] = f.base.InsertItem(("Parent " + std::to_string(p)).c_str(), TVI_ROOT, TVI_LAST);
            for (int i = 0; i < kRecords; ++i)
                f.base.InsertItem(TVIF_TEXT | TVIF_PARAM, ("Child " + std::to_string(i)).c_str(), 0, 0, 0, 0,
                                  i, parents[i % 100], TVI_LAST);
        },
        {.after = [&] {
            // Only the totals are compared; a parent created twice from its path would show up as
            // a surplus.
            if (f.ours.GetCount() != f.base.GetCount())
                mxbench::fail("%u items against %u", f.ours.GetCount(), f.base.GetCount());
            f.ours.DeleteAllItems();
            f.base.DeleteAllItems();
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_additem)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_pastecodes(benchmark::State& state) {
    fixture f;
    ctlmngr m(f.master.c_str(), "bycode", "code", "2|2|2|2|2|2", "name", nullptr);
    m.filltree(&f.ours, 0);
    std::string text;
    // Every sixteenth record, up to index 1,198 * 16 = 19,168, so the codes are distinct and
    // within the 20,000 records. They come from different depths and are joined by "|".
    for (int i = 0; i < 1199; ++i) text += (i ? "|" : "") + f.records[static_cast<std::size_t>(i) * 16].code;
    std::size_t marked = 0, found = 0;
    mxbench::interleave(
        state,
        [&] {
            int st = 0;
            m.pastecodes(text.c_str(), &f.ours, nullptr, &st);
        },
        [&] {
            // Pad the codes into a hash set, then look every item's code up.
            std::unordered_set<std::string> set;
            char padded[200], code[200];
            std::size_t start = 0;
            // The last code ends at text.size(), which moves start one past it and ends the loop.
            while (start <= text.size()) {
                std::size_t end = text.find('|', start);
                if (end == std::string::npos) end = text.size();
                set.insert(m.padcode(padded, sizeof padded, text.substr(start, end - start).c_str()));
                start = end + 1;
            }
            found = 0;
            // Walks the same tree that pastecodes marks, so it only counts matches and must not
            // set images, or the check could not tell whose marks it sees.
            for (HTREEITEM i = f.ours.GetRootItem(); i; i = f.ours.nextitem(i))
                if (set.count(m.itemcode(code, sizeof code, i, &f.ours, 1, nullptr))) ++found;
        },
        {.after = [&] {
            char list[400000];
            list[0] = 0;
            f.ours.listbyimage(list, sizeof list, 1, 0);
            // An empty list means no marks; otherwise there is one more item than there are bars,
            // so "a|b|c" counts as 3.
            marked = *list ? 1 : 0;
            for (const char* p = list; *p; ++p) marked += *p == '|';
            if (marked != found || found != 1199) mxbench::fail("%zu marked, %zu found", marked, found);
            // Unmarks the shared tree, so that the next paste has to set all its marks again.
            f.ours.setallimages(0);
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_pastecodes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
