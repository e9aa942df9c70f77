// The report viewer's selection panes on a shown viewer of a layout with a
// report tree and an entity list ("-type{MR-ME}"):
//  - BM_addentityrows: 5,000 entities added one by one with
//    "checkunique{1}" (each first looked for among the rows already there)
//    against the same rows added with "checkunique{0}". Target ratio <= 2:
//    the check for an equal row must not walk the list.
//  - BM_fillreporttree: cqvdlg::fillreporttree over a report master of
//    5,000 records (three levels, the maker's codes with five fields of two
//    digits) against walking the same master in the same order and inserting
//    the same titles with plain CTreeCtrl::InsertItem into a second tree of
//    the dialog under the same parents. Target ratio <= 1.5.
// Both sides end with the same rows (texts, data) and are emptied outside
// the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/qvmaster.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kEntities = 5000;
// The report master: 50 headings, 9 groups under each, 10 reports under
// each group (50 + 450 + 4,500 = 5,000 records).
constexpr int kTop = 50, kGroups = 9, kReports = 10;
constexpr int kRecords = kTop + kTop * kGroups + kTop * kGroups * kReports;

struct fixture {
    mxbench::scratch dir{"viewer"};
    CWnd parent;
    cqvdlg dlg{"", nullptr, nullptr, nullptr};
    CTreeCtrl plain;
    // The level of each record in the master's key order.
    std::vector<int> levels;

    fixture() {
        for (int& w : glob.replvlw) w = 0;
        for (int i = 0; i < 5; ++i) glob.replvlw[i] = 2;
        glob.replvlsum = 10;
        writemaster();
        parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0);
        if (dlg.create(&parent) != 0) mxbench::fail("no viewer");
        dlg.init("ReportContainer -type{MR-ME}");
        if (!cbaserepchart::hasentitylist(dlg.getlayout()) || dlg.getlayout() != 10)
            mxbench::fail("not the tree and list layout (kind %d)", dlg.getlayout());
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.ShowWindow(SW_SHOW);
        if (!dlg.tree.IsWindowVisible() || !dlg.entities.IsWindowVisible()) mxbench::fail("panes hidden");
        CRect r;
        dlg.tree.GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        plain.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, r, &dlg, 2001);
        plain.SetImageList(&dlg.treeimages, TVSIL_NORMAL);
        dlg.tree.DeleteAllItems();
        AfxPumpPendingMessages();
    }
    ~fixture() {
        plain.DestroyWindow();
        dlg.DestroyWindow();
        parent.DestroyWindow();
        mreptree.reset(nullptr);
        cqvdlg::clearclasses();
    }

    void writemaster() {
        std::string m =
            "!!schemasize nrec 1 ndx 2 ncol 5 nseg 2 nssp 800 ntyp 3\n"
            "!!schema |reptree|report_code string l24|report_title string l204|reptree_filename string "
            "l60|reptree_type string l200|pos si|*reptk1 report_code|#reptk2 ^pos reptree_filename\n"
            "!!datasize " +
            std::to_string(kRecords) +
            "\n!!specline |report_code|report_title|reptree_filename|reptree_type\n";
        char line[400];
        for (int t = 1; t <= kTop; ++t) {
            std::snprintf(line, sizeof line, "!!dataline |%02d00000000|Heading %d of the maker's reports||\n",
                          t, t);
            m += line;
            levels.push_back(0);
            for (int g = 1; g <= kGroups; ++g) {
                std::snprintf(line, sizeof line, "!!dataline |%02d%02d000000|Group %d.%d||\n", t, g, t, g);
                m += line;
                levels.push_back(1);
                for (int r = 1; r <= kReports; ++r) {
                    // Some reports name a class, as the maker's master does.
                    const char* type = r == 1 && g == 1 ? (t % 2 ? "-tI" : "-tA") : "";
                    std::snprintf(
                        line, sizeof line,
                        "!!dataline |%02d%02d%02d0000|Report %d.%d.%d: figures of the year|rep_%d_%d_%d|%s\n",
                        t, g, r, t, g, r, t, g, r, type);
                    m += line;
                    levels.push_back(2);
                }
            }
        }
        const std::string path = dir.path("reptree.dt");
        mxbench::writefile(path, m.data(), m.size());
        mreptree.reset(path.c_str());
        if (mreptree.load() != 0) mxbench::fail("the report master did not load");
        cqvdlg::clearclasses();
    }

    // The master walked in key order, each title inserted last under the
    // latest item of the level above.
    int direct() {
        qv::index ix(&mreptree, "reptk1");
        const int ctitle = ix.col("report_title"), cfile = ix.col("reptree_filename");
        HTREEITEM latest[3] = {};
        int n = 0;
        plain.SetRedraw(FALSE);
        for (int rc = mreptree.first(ix.ndx()); rc == 0; rc = mreptree.next(ix.ndx()), ++n) {
            const int level = levels[static_cast<std::size_t>(n)];
            const int image = *ix.text(cfile) ? 0 : cqvdlg::kheading;
            HTREEITEM item = plain.InsertItem(ix.text(ctitle), image, image,
                                              level ? latest[level - 1] : TVI_ROOT, TVI_LAST);
            plain.SetItemData(item, static_cast<DWORD_PTR>(n));
            latest[level] = item;
        }
        plain.SetRedraw(TRUE);
        return n;
    }
};

fixture* shared = nullptr;

// Both trees hold the same texts in the same places.
void sametrees(ctreectrl& a, CTreeCtrl& b) {
    HTREEITEM x = a.GetRootItem(), y = b.GetRootItem();
    int n = 0;
    while (x && y) {
        if (a.GetItemText(x) != b.GetItemText(y)) mxbench::fail("item %d differs", n);
        HTREEITEM px = a.GetParentItem(x), py = b.GetParentItem(y);
        if ((px == nullptr) != (py == nullptr)) mxbench::fail("item %d: parents differ", n);
        x = a.nextitem(x);
        // The walk of the plain tree: first child, next sibling, an
        // ancestor's next sibling.
        if (HTREEITEM c = b.GetChildItem(y)) {
            y = c;
        } else {
            HTREEITEM s = nullptr;
            for (HTREEITEM u = y; u && !(s = b.GetNextSiblingItem(u)); u = b.GetParentItem(u)) {}
            y = s;
        }
        ++n;
    }
    if (x || y || n != kRecords) mxbench::fail("%d items of %d", n, kRecords);
}

void BM_fillreporttree(benchmark::State& state) {
    fixture& f = *shared;
    f.dlg.loadreportclasses();
    if (cqvdlg::classcount(1) == 0 || cqvdlg::classcount(2) == 0) mxbench::fail("no classes");
    int direct = 0;
    mxbench::interleave(
        state, [&] { f.dlg.fillreporttree(); }, [&] { direct = f.direct(); }, {.after = [&] {
            if (direct != kRecords) mxbench::fail("direct %d", direct);
            sametrees(f.dlg.tree, f.plain);
            f.dlg.tree.DeleteAllItems();
            f.plain.DeleteAllItems();
            AfxPumpPendingMessages();
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_fillreporttree)->Unit(benchmark::kMillisecond)->Iterations(10);

// The entity texts, made beforehand: companies and a few sets.
std::vector<std::string> entitytexts() {
    std::vector<std::string> v;
    char text[200];
    for (int i = 0; i < kEntities; ++i) {
        if (i % 50 == 7)
            std::snprintf(text, sizeof text, "1|Steel Group %d|S%04d", i, i);
        else
            std::snprintf(text, sizeof text, "0|ACME %s INDUSTRIES NO %d LTD.|%d",
                          i % 3 ? "STEEL" : "TEXTILE", i, 100000 + 7 * i);
        v.emplace_back(text);
    }
    return v;
}

void BM_addentityrows(benchmark::State& state) {
    fixture& f = *shared;
    static const std::vector<std::string> texts = entitytexts();
    // The rows of the list as entity texts, read outside the timing.
    auto rows = [&] {
        std::vector<std::string> v;
        char text[2000];
        for (int r = 0; r < f.dlg.entities.GetItemCount(); ++r)
            if (f.dlg.entitytext(text, sizeof text, r) == 0) v.emplace_back(text);
        return v;
    };
    auto add = [&](const char* options) {
        int added = 0;
        for (const std::string& t : texts) added += f.dlg.addentityrow(t.c_str(), options);
        return added;
    };
    // Each side starts from an empty list; the list is read back and
    // emptied between them, outside the timing.
    mxbench::pairtimes t;
    std::vector<std::string> ours, theirs;
    bool ours_first = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool mine = (side == 0) == ours_first;
            int added = 0;
            const double s = mxbench::seconds([&] {
                added =
                    add(mine ? "select{0} visible{0} checkunique{1}" : "select{0} visible{0} checkunique{0}");
            });
            (mine ? t.ours : t.base) += s;
            if (added != kEntities) mxbench::fail("%d added", added);
            if (mine) {
                // A checked add of a present text finds its row.
                f.dlg.addentityrow(texts[123].c_str(), "select{0} visible{0} checkunique{1}");
                ours = rows();
            } else {
                theirs = rows();
            }
            f.dlg.entities.DeleteAllItems();
            AfxPumpPendingMessages();
        }
        if (ours != theirs || ours.size() != static_cast<std::size_t>(kEntities))
            mxbench::fail("the lists differ");
        ours_first = !ours_first;
    }
    state.counters["ratio"] = t.ratio();
    mxbench::target(state, 2.0);
}
BENCHMARK(BM_addentityrows)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
    static CWinApp app("bench");
    mx::platform_start(argc, argv);
    for (const mx::resource_set* set : {&res_common, &res_client}) mx::add_resource_set(set);
    benchmark::Initialize(&argc, argv);
    {
        fixture f;
        shared = &f;
        benchmark::RunSpecifiedBenchmarks();
        shared = nullptr;
    }
    benchmark::Shutdown();
    mx::platform_stop();
    return 0;
}
