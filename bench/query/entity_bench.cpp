// The entity-list base against plain list-view work on the same texts, in
// the same run, interleaved:
//  - entity_autosearch: the auto search (timer 21) filling the found list
//    with 10,000 rows through a leaf's search hooks, against inserting the
//    same rows with InsertItem and SetItemText (target ratio <= 2);
//  - entity_dellistdups: dellistdups over 20,000 rows of which 10 % repeat
//    an earlier one, against clistctrl::sortbycolumn of the same rows
//    (<= 2: a removal that went quadratic would show here).
// Both sides' lists are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "query/cfdialog.h"
#include "textutil/strings.h"

namespace {

// Drives a small dialog built from an in-memory template and measures its found list against its
// selection list, which serves as the plain list. Rows come from a generator with a fixed seed, so
// each run sees the same data. For the search, the leaf hands these rows one by one to the base
// class through its hooks; for the removal of repeats, both lists are filled directly. The after
// hooks check the results and put the lists back for the next round.
constexpr int kfound = 10000;
constexpr int kdups = 20000;
constexpr int kidd = 9990;

const mx::dlg_item kitems[] = {
    {"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, cfdialog::ksearch, "", 5, 5, 100, 12, nullptr, 0, 0},
    {"SysListView32", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, cfdialog::kfound, "", 5, 20, 300, 200, nullptr,
     0, 0},
    {"SysListView32", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, cfdialog::ksel, "", 310, 20, 300, 200, nullptr,
     0, 0},
};
const mx::dlg_template kdialogs[] = {
    {kidd, "bench", WS_POPUP, 0, 0, 0, 620, 230, false, "MS Sans Serif", 8, true, kitems, 3},
};
const mx::resource_set kset = {"entitybench", nullptr, 0, kdialogs, 1, nullptr, 0};

// Two-column rows "name~code" of pseudo-random names.
std::vector<std::string> makerows(int n, int repeatevery) {
    mxbench::xorshift rng{0x9e3779b97f4a7c15ull};
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
        std::uint64_t pick = 0;
        rng.fill(&pick, sizeof pick);
        if (repeatevery && i % repeatevery == repeatevery - 1) {
            // Copies a row picked from those already made, which may itself be a repeat.
            // repeatevery must be 0 (no repeats) or at least 2, because the first row has nothing
            // to copy.
            rows.push_back(rows[static_cast<std::size_t>(pick % rows.size())]);
            continue;
        }
        unsigned char b[12];
        rng.fill(b, sizeof b);
        std::string name;
        // Six to eleven letters: b[0] sets the length and b[1] onwards the letters, so the longest
        // name ends exactly at b[11].
        for (int k = 0; k < 6 + b[0] % 6; ++k) name += static_cast<char>('a' + b[k + 1] % 26);
        // The index in the code keeps rows distinct even when two names happen to be equal; only
        // the copies above are true repeats.
        rows.push_back(name + " Limited~C" + std::to_string(i));
    }
    return rows;
}

// The leaf: every row matches the search.
class leaf : public cfdialog {
public:
    leaf() : cfdialog(kidd) {}
    const std::vector<std::string>* rows = nullptr;
    std::size_t at = 0;
    int initfoundlist() override {
        foundlist.insertcolumn(0, "Name", 'l', 150, 0);
        foundlist.insertcolumn(1, "Code", 'l', 80, 0);
        return 0;
    }
    // Rewinds to the first row; without this a second search would find nothing.
    int beginsearch(const char*) override {
        at = 0;
        return 0;
    }
    // Hands out one row per call, cut to size if needed, with its index as the id, and returns -1
    // once the rows run out. The rows pointer must be set before a search starts.
    int nextsearch(char* text, int size, const char*, long* id, int* merge) override {
        if (at >= rows->size()) return -1;
        strncpyz(text, (*rows)[at].c_str(), size);
        *id = static_cast<long>(at++);
        *merge = 0;
        return 0;
    }
    // The auto search as timer 21 runs it.
    void search() { SendMessage(WM_TIMER, ksearchtimer, 0); }
};

struct host {
    leaf dlg;
    clistctrl& base = dlg.sellist;
    host() {
        // The template must be registered before Create can find it by its id.
        mx::add_resource_set(&kset);
        if (!dlg.Create(kidd, nullptr)) mxbench::fail("entity: dialog");
        base.insertcolumn(0, "Name", 'l', 150, 0);
        base.insertcolumn(1, "Code", 'l', 80, 0);
        dlg.SetDlgItemText(cfdialog::ksearch, "ab");
    }
    ~host() { dlg.DestroyWindow(); }
};

// Splits each row at the first tilde: "abcdef Limited~C7" becomes "abcdef Limited" and "C7". The
// list is emptied first, so repeated calls do not pile up rows.
void insertall(clistctrl& l, const std::vector<std::string>& rows) {
    l.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const std::string& r = rows[static_cast<std::size_t>(i)];
        const std::size_t tilde = r.find('~');
        l.InsertItem(LVIF_TEXT | LVIF_PARAM, i, r.substr(0, tilde).c_str(), 0, 0, 0, i);
        l.SetItemText(i, 1, r.substr(tilde + 1).c_str());
    }
}

void same(const clistctrl& a, const clistctrl& b) {
    // Equal counts are settled first, so the loop's row numbers are valid in both lists.
    if (a.GetItemCount() != b.GetItemCount())
        mxbench::fail("entity: %d rows against %d", a.GetItemCount(), b.GetItemCount());
    char x[256], y[256];
    for (int r = 0; r < a.GetItemCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (std::string(a.getitemtext(x, r, c)) != b.getitemtext(y, r, c))
                mxbench::fail("entity: row %d differs", r);
}

void BM_entity_autosearch(benchmark::State& state) {
    host h;
    const auto rows = makerows(kfound, 0);
    h.dlg.rows = &rows;
    mxbench::interleave(
        state, [&] { h.dlg.search(); }, [&] { insertall(h.base, rows); }, {.after = [&] {
            same(h.dlg.foundlist, h.base);
            // Emptied here, outside the insertion being measured. The found list stays full, so
            // the next search has to replace its rows or the counts would differ.
            h.base.DeleteAllItems();
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_entity_autosearch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_entity_dellistdups(benchmark::State& state) {
    host h;
    const auto rows = makerows(kdups, 10);
    clistctrl& ours = h.dlg.foundlist;
    insertall(ours, rows);
    insertall(h.base, rows);
    mxbench::interleave(
        state, [&] { dellistdups(&ours, 0); }, [&] { h.base.sortbycolumn(0, 1, 0, -1); }, {.after = [&] {
            // Sorting drops nothing, so the plain list still has 20,000 rows, 2,000 of them
            // copies; the found list must now be shorter.
            if (ours.GetItemCount() >= h.base.GetItemCount()) mxbench::fail("entity: no repeat removed");
            // One side has lost rows and the other is sorted, so both are refilled in the original
            // order; otherwise later rounds would measure easier input.
            insertall(ours, rows);
            insertall(h.base, rows);
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_entity_dellistdups)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
