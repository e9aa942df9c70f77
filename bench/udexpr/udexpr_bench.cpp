// User-defined expressions against plain grid, tree and list work, in the
// same run, interleaved:
//  - udexpr_layout: the level page lays out a 10,000-row illustration
//    (levels 3 and 2, every other name linked), against writing the same
//    values, alignments and colours cell by cell into the same grid,
//    without merges or link look-ups, and fitting its widths (target ratio
//    <= 2: merging and looking up must not turn quadratic);
//  - udexpr_codelist: the selection dialog loads a 50,000-line code list
//    into its tree and list, against inserting the same texts at their
//    known parents and appending them to the list box (<= 1.5).
// Both sides' results are compared after every iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "common/benchutil.h"
#include "common/common_ids.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "udexpr/cbflydlg.h"
#include "udexpr/cmacta.h"

namespace {

constexpr int krows = 10000;
constexpr int klinked = 600;  // names with links (a link text holds at most 2000 words)

struct resources {
    resources() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    ~resources() { mx::reset_resource_sets(); }
};

// Rows of levels 3 and 2; names n0..n1199 repeat, the even ones linked.
std::string illustration() {
    std::string s = "#|D|3|2|n0|R|1.5";
    char row[80];
    for (int i = 1; i < krows; ++i) {
        std::snprintf(row, sizeof row, "#|%s|%d|%d|n%d|%c|%d.%d", i % 5 ? " " : "D", i % 4, i % 3,
                      i % (2 * klinked), "RCX"[i % 3], i, i % 7);
        s += row;
    }
    return s;
}
std::string links() {
    std::string s;
    for (int i = 0; i < 2 * klinked; i += 2)
        s += "|n" + std::to_string(i) + "|" + std::to_string(100 + i) + "|A";
    return s;
}

// One written cell of the laid-out grid.
struct cell {
    ROWCOL row, col;
    CString value;
    COLORREF colour;
    DWORD align;
};

void BM_udexpr_layout(benchmark::State& state) {
    resources res;
    CWnd host;
    host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 700), nullptr, 0);
    const std::string rows = illustration(), link = links();
    std::unique_ptr<cbflydlg> page;
    auto fresh = [&] {
        if (page) page->DestroyWindow();
        page = std::make_unique<cbflydlg>(nullptr, &host);
        if (!page->Create(cbflydlg::IDD, &host)) mxbench::fail("layout: page");
        page->settexts(rows.c_str(), "", link.c_str());
        page->loadlinks();
    };
    // The cells ours writes, read back once: the baseline writes them again.
    fresh();
    if (page->layout() != 0) mxbench::fail("layout: refused");
    std::vector<cell> cells;
    const ROWCOL cols = page->grid.GetColCount();
    for (ROWCOL r = 0; r <= page->grid.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= cols; ++c) {
            CGXStyle s;
            page->grid.ComposeStyleRowCol(r, c, &s);
            const CString v = page->grid.GetValueRowCol(r, c);
            if (!v.IsEmpty() || s.GetIncludeTextColor())
                cells.push_back({r, c, v, s.GetTextColor(), s.GetHorizontalAlignment()});
        }
    const ROWCOL laidrows = page->grid.GetRowCount();
    auto baseline = [&] {
        CGXGridWnd& g = page->grid;
        const BOOL locked = g.LockUpdate(TRUE);
        g.SetRowCount(0, GX_INVALIDATE);
        g.SetColCount(0, GX_INVALIDATE);
        g.SetRowCount(laidrows, GX_INVALIDATE);
        g.SetColCount(cols, GX_INVALIDATE);
        for (const cell& c : cells) {
            CGXStyle s;
            s.SetValue(c.value).SetTextColor(c.colour).SetHorizontalAlignment(c.align);
            g.SetStyleRange(CGXRange(c.row, c.col), s, gxOverride, 0, GX_INVALIDATE);
        }
        g.ResizeColWidthsToFit(CGXRange().SetTable(), TRUE, GX_INVALIDATE);
        g.LockUpdate(locked);
    };
    fresh();
    mxbench::interleave(state, [&] { page->layout(); }, baseline, {.after = [&] {
                            // Both wrote the same texts; ours laid out once more on a fresh page.
                            for (const cell& c : cells)
                                if (page->grid.GetValueRowCol(c.row, c.col) != c.value)
                                    mxbench::fail("layout: cell %u,%u differs", c.row, c.col);
                            fresh();
                        }});
    page->DestroyWindow();
    page.reset();
    host.DestroyWindow();
    mxbench::target(state, 2);
}
BENCHMARK(BM_udexpr_layout)->Unit(benchmark::kMillisecond)->Iterations(5);

// A code list of 50,000 lines at levels 2, 2 and 2: 50 groups of 20
// sectors of 49 items, with a levels line first.
struct codelist {
    struct entry {
        int parent;  // index into entries, -1 for the top level
        std::string text;
        bool listed;
    };
    std::vector<entry> entries;
    std::string file = "#LEVELS=2,2,2\n";
    codelist() {
        char line[80], text[40];
        for (int a = 1; a <= 50; ++a) {
            std::snprintf(text, sizeof text, "Group %d{g%d}", a, a);
            std::snprintf(line, sizeof line, "%02d|%s\n", a, text);
            file += line;
            const int ga = static_cast<int>(entries.size());
            entries.push_back({-1, text, true});
            for (int b = 1; b <= 20; ++b) {
                std::snprintf(text, sizeof text, "Sector %d.%d{s%d_%d}", a, b, a, b);
                std::snprintf(line, sizeof line, "%02d%02d|%s\n", a, b, text);
                file += line;
                const int sb = static_cast<int>(entries.size());
                entries.push_back({ga, text, true});
                for (int c = 1; c <= 49; ++c) {
                    std::snprintf(text, sizeof text, "Item %d.%d.%d{i%d_%d_%d}", a, b, c, a, b, c);
                    // Every tenth item carries a third field: tree only.
                    std::snprintf(line, sizeof line, "%02d%02d%02d|%s%s\n", a, b, c, text,
                                  c % 10 ? "" : "|x");
                    file += line;
                    entries.push_back({sb, text, c % 10 != 0});
                }
            }
        }
    }
};

void BM_udexpr_codelist(benchmark::State& state) {
    resources res;
    mxbench::scratch dir("udexpr");
    const codelist list;
    const std::string path = dir.path("codes.txt");
    if (!mxbench::writefile(path, list.file.data(), list.file.size())) mxbench::fail("codelist: file");
    cmacta ours(nullptr, nullptr, nullptr, "");
    cmacta base(nullptr, nullptr, nullptr, "");
    if (!ours.Create(cmacta::IDD, nullptr) || !base.Create(cmacta::IDD, nullptr))
        mxbench::fail("codelist: dialogs");
    std::vector<HTREEITEM> items(list.entries.size());
    auto baseline = [&] {
        base.tree.DeleteAllItems();
        base.list.ResetContent();
        base.tree.SetRedraw(FALSE);
        base.list.SetRedraw(FALSE);
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            const auto& e = list.entries[i];
            items[i] =
                base.tree.InsertItem(e.text.c_str(), e.parent < 0 ? TVI_ROOT : items[e.parent], TVI_LAST);
            if (e.listed) base.list.AddString(e.text.c_str());
        }
        base.tree.SetRedraw(TRUE);
        base.list.SetRedraw(TRUE);
    };
    mxbench::interleave(
        state, [&] { ours.load(path.c_str()); }, baseline, {.after = [&] {
            if (ours.tree.GetCount() != base.tree.GetCount() ||
                ours.list.GetCount() != base.list.GetCount() || ours.tree.GetCount() != list.entries.size())
                mxbench::fail("codelist: %u/%d items against %u/%d", ours.tree.GetCount(),
                              ours.list.GetCount(), base.tree.GetCount(), base.list.GetCount());
        }});
    ours.DestroyWindow();
    base.DestroyWindow();
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_udexpr_codelist)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
