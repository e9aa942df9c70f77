// The list control against plain baselines over the same list view, in the
// same run, interleaved:
//  - listctrl_sort: sortbycolumn over 10,000 rows x 3 columns of random
//    texts, against the same quicksort over a vector of the rows' texts
//    followed by rewriting every row (target ratio <= 5);
//  - listctrl_dedup: dedupbycolumn over 10,000 rows, half of them
//    duplicates, against sortbycolumn of the same rows (<= 2: a dedup that
//    went quadratic would show here);
//  - listctrl_addrow: 10,000 addrow calls of three fields against
//    InsertItem and SetItemText (<= 3).
// Each side gets its own list, refilled from the same texts outside the
// timing; the sides' results are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/clistctrl.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

namespace {

constexpr int kRows = 10000;

// A hidden top-level window holding two lists, one per side.
struct hosts {
    CWnd top;
    clistctrl ours{0};
    clistctrl base{0};
    hosts() {
        top.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
        for (clistctrl* l : {&ours, &base}) {
            l->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 580), &top, l == &ours ? 1 : 2);
            for (int c = 0; c < 3; ++c) l->insertcolumn(c, "c", 'l', 100, 0);
        }
    }
    ~hosts() { top.DestroyWindow(); }
};

// Rows of three random texts; with `dups`, every second row repeats an
// earlier one.
std::vector<std::vector<std::string>> make_rows(bool dups) {
    mxbench::xorshift rng{88172645463325252ull};
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kRows; ++i) {
        if (dups && i % 2 == 1) {
            std::uint64_t pick = 0;
            rng.fill(&pick, sizeof pick);
            rows.push_back(rows[static_cast<std::size_t>(pick % rows.size())]);
            continue;
        }
        std::vector<std::string> r;
        for (int c = 0; c < 3; ++c) {
            unsigned char b[12];
            rng.fill(b, sizeof b);
            std::string t;
            for (int k = 0; k < 4 + b[0] % 8; ++k)
                t += static_cast<char>((b[k + 1] % 2 ? 'a' : 'A') + b[k + 1] % 26);
            r.push_back(t);
        }
        rows.push_back(r);
    }
    return rows;
}

void fill(clistctrl& l, const std::vector<std::vector<std::string>>& rows) {
    l.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        l.InsertItem(LVIF_TEXT | LVIF_PARAM, i, rows[i][0].c_str(), 0, 0, 0, i);
        l.SetItemText(i, 1, rows[i][1].c_str());
        l.SetItemText(i, 2, rows[i][2].c_str());
    }
}

std::vector<std::string> texts(const clistctrl& l) {
    std::vector<std::string> out;
    char buf[3][256];
    for (int i = 0; i < l.GetItemCount(); ++i) {
        std::string line;
        for (int c = 0; c < 3; ++c) line += std::string(l.getitemtext(buf[c], i, c)) + "|";
        out.push_back(line);
    }
    return out;
}

void same(const clistctrl& a, const clistctrl& b) {
    if (texts(a) != texts(b)) mxbench::fail("the two sides' rows differ");
}

// The baseline of the sort: the rows read into memory, sorted by the same
// quicksort (same pivots and swaps, so the same order), written back.
struct row {
    std::string t[3];
    LPARAM data;
};
void quicksort(std::vector<row>& v, int first, int last) {
    while (first < last) {
        const std::string pivot = v[static_cast<std::size_t>((first + last) / 2)].t[0];
        int i = first, j = last;
        while (i <= j) {
            while (i < last && strilt(v[static_cast<std::size_t>(i)].t[0].c_str(), pivot.c_str())) ++i;
            while (j > first && strigt(v[static_cast<std::size_t>(j)].t[0].c_str(), pivot.c_str())) --j;
            if (i <= j) {
                if (!strieq(v[static_cast<std::size_t>(i)].t[0].c_str(),
                            v[static_cast<std::size_t>(j)].t[0].c_str()))
                    std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        if (j - first < last - i) {
            if (first < j) quicksort(v, first, j);
            first = i;
        } else {
            if (i < last) quicksort(v, i, last);
            last = j;
        }
    }
}
void sort_by_copy(clistctrl& l) {
    std::vector<row> v(static_cast<std::size_t>(l.GetItemCount()));
    char buf[clistctrl::krecordsize];
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        for (int c = 0; c < 3; ++c) v[static_cast<std::size_t>(i)].t[c] = l.getitemtext(buf, i, c);
        v[static_cast<std::size_t>(i)].data = static_cast<LPARAM>(l.GetItemData(i));
    }
    quicksort(v, 0, static_cast<int>(v.size()) - 1);
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        for (int c = 0; c < 3; ++c) l.SetItemText(i, c, v[static_cast<std::size_t>(i)].t[c].c_str());
        l.SetItemData(i, static_cast<DWORD_PTR>(v[static_cast<std::size_t>(i)].data));
    }
}

void BM_listctrl_sort(benchmark::State& state) {
    hosts h;
    const auto rows = make_rows(false);
    fill(h.ours, rows);
    fill(h.base, rows);
    mxbench::interleave(
        state, [&] { h.ours.sortbycolumn(0, 1, 0, -1); }, [&] { sort_by_copy(h.base); }, {.after = [&] {
            same(h.ours, h.base);
            fill(h.ours, rows);
            fill(h.base, rows);
        }});
    mxbench::target(state, 5);
}
BENCHMARK(BM_listctrl_sort)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_listctrl_dedup(benchmark::State& state) {
    hosts h;
    const auto rows = make_rows(true);
    fill(h.ours, rows);
    fill(h.base, rows);
    mxbench::interleave(
        state, [&] { h.ours.dedupbycolumn(0); }, [&] { h.base.sortbycolumn(0, 1, 0, -1); }, {.after = [&] {
            if (h.ours.GetItemCount() >= h.base.GetItemCount()) mxbench::fail("no duplicate removed");
            fill(h.ours, rows);
            fill(h.base, rows);
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_listctrl_dedup)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_listctrl_addrow(benchmark::State& state) {
    hosts h;
    const auto rows = make_rows(false);
    std::vector<std::string> records;
    for (int i = 0; i < kRows; ++i)
        records.push_back("|~|" + std::to_string(i) + "||" + rows[i][0] + "~" + rows[i][1] + "~" +
                          rows[i][2]);
    mxbench::interleave(
        state,
        [&] {
            for (const std::string& r : records) h.ours.addrow(r.c_str(), 0, -1, -2);
        },
        [&] { fill(h.base, rows); }, {.after = [&] {
            same(h.ours, h.base);
            h.ours.DeleteAllItems();
            h.base.DeleteAllItems();
        }});
    mxbench::target(state, 3);
}
BENCHMARK(BM_listctrl_addrow)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
