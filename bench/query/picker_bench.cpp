// The grouped indicator picker against plain tree work on the same list,
// in the same run, interleaved:
//  - picker_loadtree: cqstgidialog::loadtree of a 20,000-line list file
//    (read through the scrambling stream, each line kept in the line
//    store), against inserting the same items with CTreeCtrl::InsertItem
//    under the same parents (target ratio <= 2);
//  - picker_recall: the tree part of a recall of 1,000 names (unselect,
//    then every unticked item whose text is a name ticked through the
//    tree's qualifier), against one walk of the tree with a hash-set
//    lookup that sets the found items' images (<= 2).
// Both sides' results are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "expr/cfenc.h"
#include "mfc/base/resources.h"
#include "pwrp/cqstgidialog.h"
#include "streams/cfd.h"

extern const mx::resource_set res_client;

namespace {

constexpr int ktops = 20, kmids = 20, kleaves = 49;  // 20,020 lines

struct line {
    std::string text;
    int level;
};

// The list and its lines: codes of three two-digit groups.
std::string makelist(std::vector<line>& lines) {
    std::string s = "##_REM_##=2|2|2\n##_PROPERTY_##=fqmac|-nscolor{200,200,200}\n";
    char buf[80];
    for (int a = 1; a <= ktops; ++a) {
        std::snprintf(buf, sizeof buf, "%02d0000|Group %d|||||\n", a, a);
        s += buf;
        lines.push_back({"Group " + std::to_string(a), 0});
        for (int b = 1; b <= kmids; ++b) {
            std::snprintf(buf, sizeof buf, "%02d%02d00|Sector %d.%d|||||\n", a, b, a, b);
            s += buf;
            lines.push_back({"Sector " + std::to_string(a) + "." + std::to_string(b), 1});
            for (int c = 1; c <= kleaves; ++c) {
                std::snprintf(buf, sizeof buf, "%02d%02d%02d|Item %d.%d.%d|||Rs|x|\n", a, b, c, a, b, c);
                s += buf;
                lines.push_back(
                    {"Item " + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c), 2});
            }
        }
    }
    return s;
}

struct host {
    mxbench::scratch dir{"picker"};
    std::vector<line> lines;
    CWnd top;
    cqstgidialog page{cqstgidialog::kidd, nullptr};
    CTreeCtrl base;
    host() {
        mx::add_resource_set(&res_client);
        const std::string list = makelist(lines);
        const std::string path = dir.path("tree.fld");
        cab::cfd f;
        if (f.fopen(path.c_str(), "wb") != 0) mxbench::fail("picker: list");
        cfenc e(&f);
        e.write(list.data(), static_cast<int>(list.size()));
        f.close();
        if (!top.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, 0))
            mxbench::fail("picker: window");
        if (!page.Create(cqstgidialog::kidd, &top)) mxbench::fail("picker: page");
        page.setindfile(path.c_str());
        page.setupgrid();
        page.grid.init(cqstgidialog::kgrid);
        page.tree.SetImageList(&page.images, TVSIL_NORMAL);
        page.tree.bindudlr();
        if (!base.Create(
                WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                CRect(0, 0, 300, 300), &top, 4000))
            mxbench::fail("picker: tree");
        base.SetImageList(&page.images, TVSIL_NORMAL);
    }
    ~host() {
        base.DestroyWindow();
        page.DestroyWindow();
        top.DestroyWindow();
    }
    // The baseline: the same items, parents kept per level.
    void insertall() {
        HTREEITEM parents[3] = {};
        LPARAM n = 0;
        for (const line& l : lines) {
            HTREEITEM parent = l.level > 0 ? parents[l.level - 1] : TVI_ROOT;
            parents[l.level] = base.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                               l.text.c_str(), 0, 0, 0, 0, ++n, parent, TVI_LAST);
        }
    }
};

void BM_picker_loadtree(benchmark::State& state) {
    host h;
    h.page.loadtree(0, 1);
    h.insertall();
    h.base.DeleteAllItems();
    h.page.tree.deleteall();
    h.page.store.DeleteAllItems();
    mxbench::interleave(
        state, [&] { h.page.loadtree(0, 1); }, [&] { h.insertall(); }, {.after = [&] {
            if (h.page.tree.GetCount() != h.base.GetCount() || h.base.GetCount() != h.lines.size())
                mxbench::fail("picker: %u items against %u", h.page.tree.GetCount(), h.base.GetCount());
            // Both sides start from an empty tree (and store).
            h.base.DeleteAllItems();
            h.page.tree.deleteall();
            h.page.store.DeleteAllItems();
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_picker_loadtree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_picker_recall(benchmark::State& state) {
    host h;
    h.page.loadtree(0, 1);
    h.insertall();
    // Every twentieth line's text, 1,000 of them; group texts among them.
    std::string list;
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < h.lines.size() && names.size() < 1000; i += 20) {
        list += (list.empty() ? "" : "@") + h.lines[i].text + "|S|||";
        names.insert(h.lines[i].text);
    }
    int found = 0;
    auto baseline = [&] {
        found = 0;
        // Depth first over the baseline tree.
        std::vector<HTREEITEM> stack;
        for (HTREEITEM i = h.base.GetRootItem(); i; i = h.base.GetNextSiblingItem(i)) stack.push_back(i);
        while (!stack.empty()) {
            HTREEITEM i = stack.back();
            stack.pop_back();
            if (names.count(h.base.GetItemText(i).GetString())) {
                h.base.SetItemImage(i, 1, 1);
                ++found;
            }
            for (HTREEITEM c = h.base.GetChildItem(i); c; c = h.base.GetNextSiblingItem(c))
                stack.push_back(c);
        }
    };
    mxbench::interleave(state, [&] { h.page.recalltree(list.c_str(), "@", "|"); }, baseline, {.after = [&] {
                            int ticked = 0;
                            for (HTREEITEM i = h.page.tree.GetRootItem(); i; i = h.page.tree.nextitem(i)) {
                                int image = 0;
                                h.page.tree.getimage(&image, i);
                                ticked += image == 1;
                            }
                            if (ticked != found || found != static_cast<int>(names.size()))
                                mxbench::fail("picker: %d ticked, %d found, %zu names", ticked, found,
                                              names.size());
                            h.page.unselectall();
                        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_picker_recall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
