// The company-set dialog against plain tree work on the same set master,
// in the same run, interleaved:
//  - sets_filltree: csdialog::filltree of a 20,020-record set master (three
//    levels), against inserting the same items with CTreeCtrl::InsertItem
//    into a tree of the same dialog (target ratio <= 1.5);
//  - sets_recall: csdialog::recallsets of 2,000 codes into that tree
//    (checking each set, its selected-sets row in step), against one walk
//    of the tree with a hash-set lookup of the padded codes that sets the
//    found items' images (<= 2: the nested comparison of entries against
//    items would be quadratic).
// Both sides' results are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "query/sets/csdialog.h"
#include "textutil/strings.h"

namespace {

constexpr int kidd = 9991;
constexpr int ktops = 20, kmids = 20, kleaves = 49;

const mx::dlg_item kitems[] = {
    {"SysTreeView32", WS_CHILD | WS_VISIBLE, 0, csdialog::kmakertree, "", 5, 5, 200, 200, nullptr, 0, 0},
    // The baseline's tree has the style ours takes at its first item.
    {"SysTreeView32",
     WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0,
     csdialog::kusertree, "", 210, 5, 200, 200, nullptr, 0, 0},
    {"SysListView32", WS_CHILD | LVS_REPORT, 0, csdialog::kmakerlist, "", 5, 5, 200, 200, nullptr, 0, 0},
    {"SysListView32", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, csdialog::kselected, "", 415, 5, 200, 200,
     nullptr, 0, 0},
};
const mx::dlg_template kdialogs[] = {
    {kidd, "bench", WS_POPUP, 0, 0, 0, 620, 215, false, "MS Sans Serif", 8, true, kitems, 4},
};
const mx::resource_set kset = {"setsbench", nullptr, 0, kdialogs, 1, nullptr, 0};

struct record {
    std::string code, text;
    int level;
};

std::vector<record> makerecords() {
    std::vector<record> r;
    char code[16], text[40];
    for (int a = 1; a <= ktops; ++a) {
        std::snprintf(code, sizeof code, "%02d", a);
        std::snprintf(text, sizeof text, "Group %d", a);
        r.push_back({code, text, 0});
        for (int b = 1; b <= kmids; ++b) {
            std::snprintf(code, sizeof code, "%02d%02d", a, b);
            std::snprintf(text, sizeof text, "Sector %d.%d", a, b);
            r.push_back({code, text, 1});
            for (int c = 1; c <= kleaves; ++c) {
                std::snprintf(code, sizeof code, "%02d%02d%02d", a, b, c);
                std::snprintf(text, sizeof text, "Set %d.%d.%d", a, b, c);
                r.push_back({code, text, 2});
            }
        }
    }
    return r;
}

std::string mastertext(const std::vector<record>& recs) {
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 300 ntyp 2\n"
        "!!schema |sets|code string l14|name string l40|file string l20|*bycode code\n"
        "!!datasize " +
        std::to_string(recs.size()) + "\n!!specline |code|name|file\n";
    // The master holds its codes padded to the full length.
    for (const record& r : recs)
        s += "!!dataline |" + (r.code + "000000000000").substr(0, 12) + "|" + r.text + "|f" + r.code + "\n";
    return s;
}

class leaf : public csdialog {
public:
    leaf() : csdialog(kidd) {
        setindexname("bycode");
        setcodecol("code");
        setdesccol("name");
        setextracol("file");
    }
};

struct host {
    mxbench::scratch dir{"sets"};
    std::vector<record> recs = makerecords();
    leaf dlg;
    CTreeCtrl& base = dlg.usertree;
    host() {
        mx::add_resource_set(&kset);
        const std::string master = mastertext(recs);
        if (!mxbench::writefile(dir.path("sets.dt"), master.data(), master.size()))
            mxbench::fail("sets: master");
        strncpyz(glob.mastersdir, dir.dir().c_str());
        if (!dlg.Create(kidd, nullptr)) mxbench::fail("sets: dialog");
        dlg.setmasters("-indproj{|masters~sets.dt}");
        if (!dlg.manager || !dlg.manager->isloaded()) mxbench::fail("sets: manager");
        dlg.makertree.bindudlr();
    }
    ~host() { dlg.DestroyWindow(); }
    // The baseline: the same items, parents kept per level.
    void insertall() {
        HTREEITEM parents[3] = {};
        for (const record& r : recs) {
            HTREEITEM parent = r.level > 0 ? parents[r.level - 1] : TVI_ROOT;
            parents[r.level] =
                base.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, r.text.c_str(), 0,
                                0, 0, 0, static_cast<LPARAM>(r.level), parent, TVI_LAST);
        }
    }
};

void BM_sets_filltree(benchmark::State& state) {
    host h;
    // A warm-up pass of both, kept out of the times: the first expansion
    // of a tree measures its rows once.
    h.dlg.filltree(h.dlg.manager, &h.dlg.makertree, 0);
    h.insertall();
    h.dlg.makertree.deleteall();
    h.base.DeleteAllItems();
    mxbench::interleave(
        state, [&] { h.dlg.filltree(h.dlg.manager, &h.dlg.makertree, 0); }, [&] { h.insertall(); },
        {.after = [&] {
            if (h.dlg.makertree.GetCount() != h.base.GetCount() || h.base.GetCount() != h.recs.size())
                mxbench::fail("sets: %u items against %u", h.dlg.makertree.GetCount(), h.base.GetCount());
            h.dlg.makertree.deleteall();
            h.base.DeleteAllItems();
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_sets_filltree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_sets_recall(benchmark::State& state) {
    host h;
    h.dlg.loadsetstree();
    ctreectrl& t = h.dlg.makertree;
    // Every tenth record's code, 2,000 of them (a recall list's most).
    std::string list;
    std::unordered_set<std::string> padded;
    for (std::size_t i = 0; i < h.recs.size() && padded.size() < 2000; i += 10) {
        list += (list.empty() ? "" : "|") + h.recs[i].code;
        padded.insert((h.recs[i].code + "000000000000").substr(0, 12));
    }
    int found = 0;
    auto baseline = [&] {
        found = 0;
        char code[200];
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            h.dlg.manager->getcode(code, sizeof code, i, &t, 1, nullptr);
            if (padded.count(code)) {
                t.SetItemImage(i, 1, 1);
                ++found;
            }
        }
    };
    mxbench::interleave(state, [&] { h.dlg.recallsets(list.c_str(), "", "|"); }, baseline, {.after = [&] {
                            const int rows = h.dlg.sellist.GetItemCount();
                            if (rows != found || found != static_cast<int>(padded.size()))
                                mxbench::fail("sets: %d rows, %d found, %zu codes", rows, found,
                                              padded.size());
                            h.dlg.unselectsets();
                        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_sets_recall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
