// The printed pages of rows and columns, cut by runs of lines, against a
// plain walk that weighs every line in turn: hidden spans, lines of their
// own size (0 and taller than a page among them), breaks, and ranges that
// start and end inside the grid, on edge grids and on random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "grid/core/gxcore.h"

namespace {

// The rows or the columns of a grid, written and read alike.
struct lines {
    CGXGridCore& g;
    bool rows;

    void set_count(ROWCOL n) const { ASSERT_TRUE(rows ? g.SetRowCount(n) : g.SetColCount(n)); }
    void set_standard(int s) const { rows ? g.SetDefaultRowHeight(s) : g.SetDefaultColWidth(s); }
    void set_size(ROWCOL from, ROWCOL to, int s) const {
        ASSERT_TRUE(rows ? g.SetRowHeight(from, to, s) : g.SetColWidth(from, to, s));
    }
    void hide(ROWCOL from, ROWCOL to) const {
        ASSERT_TRUE(rows ? g.HideRows(from, to) : g.HideCols(from, to));
    }
    void set_break(ROWCOL k) const { ASSERT_TRUE(rows ? g.SetRowBreak(k) : g.SetColBreak(k)); }

    ROWCOL count() const { return rows ? g.GetRowCount() : g.GetColCount(); }
    bool hidden(ROWCOL k) const { return (rows ? g.IsRowHidden(k) : g.IsColHidden(k)) != FALSE; }
    long long size(ROWCOL k) const { return rows ? g.GetRowHeight(k) : g.GetColWidth(k); }
    bool breaks(ROWCOL k) const { return (rows ? g.GetRowBreaks() : g.GetColBreaks()).count(k) != 0; }
    gx::page_bands cut(ROWCOL first, ROWCOL last, long long avail) const {
        return rows ? g.CutRowPages(first, last, avail) : g.CutColPages(first, last, avail);
    }
};

// The plain walk: each visible line of first..last goes on the open page
// unless that page holds some pixels and the line overflows it or has a
// break.
std::vector<gx::band> walk(const lines& l, ROWCOL first, ROWCOL last, long long avail) {
    std::vector<gx::band> out;
    last = std::min(last, l.count());
    for (ROWCOL k = std::max<ROWCOL>(first, 1); k <= last; ++k) {
        if (l.hidden(k)) continue;
        const long long s = l.size(k);
        if (out.empty() || (out.back().size > 0 && (out.back().size + s > avail || l.breaks(k))))
            out.push_back(gx::band{k, k, 0});
        out.back().size += s;
        out.back().last = k;
    }
    return out;
}

// "first-last:size" a page (a vector of pages, or the cut's runs).
template <class Pages>
std::string show(const Pages& pages) {
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const gx::band b = pages[i];
        out += std::to_string(b.first) + "-" + std::to_string(b.last) + ":" + std::to_string(b.size) + " ";
    }
    return out;
}

// A grid's lines: count lines of the standard size, then sizes (from, to,
// size), hidden spans and breaks in that order.
struct shape {
    ROWCOL count;
    int standard;
    std::vector<std::tuple<ROWCOL, ROWCOL, int>> sizes;
    std::vector<std::pair<ROWCOL, ROWCOL>> hidden;
    std::vector<ROWCOL> breaks;
};

void build(const lines& l, const shape& s) {
    l.set_count(s.count);
    l.set_standard(s.standard);
    for (auto [from, to, size] : s.sizes) l.set_size(from, to, size);
    for (auto [from, to] : s.hidden) l.hide(from, to);
    for (ROWCOL k : s.breaks) l.set_break(k);
}

std::vector<ROWCOL> every(ROWCOL from, ROWCOL to) {
    std::vector<ROWCOL> out;
    for (ROWCOL k = from; k <= to; ++k) out.push_back(k);
    return out;
}

TEST(GridPrintPages, EdgeGridsCutAsTheLineByLineWalk) {
    const struct {
        const char* what;
        shape grid;
        ROWCOL first, last;
        long long avail;
        std::size_t pages;  // counted by hand
    } cases[] = {
        {"five a page", {100, 19, {}, {}, {}}, 1, 100, 100, 20},
        {"pages filled to the pixel", {100, 20, {}, {}, {}}, 1, 100, 100, 20},
        {"the first lines hidden", {100, 19, {}, {{1, 3}}, {}}, 1, 100, 100, 20},
        {"a range from a hidden line inside the grid", {100, 19, {}, {{40, 45}}, {}}, 42, 80, 100, 7},
        {"all lines hidden", {100, 19, {}, {{1, 100}}, {}}, 1, 100, 100, 0},
        {"a range of hidden lines", {100, 19, {}, {{10, 20}}, {}}, 10, 20, 100, 0},
        {"breaks on a page still 0 pixels high", {20, 19, {{1, 3, 0}}, {}, {2, 3}}, 1, 20, 50, 9},
        {"lines of standard size 0", {100, 0, {{30, 30, 40}}, {}, {5, 50}}, 1, 100, 100, 2},
        {"lines taller than a page", {20, 19, {{10, 12, 500}}, {}, {}}, 1, 20, 100, 7},
        {"0-pixel lines after a tall one", {20, 19, {{5, 5, 300}, {6, 9, 0}}, {}, {}}, 1, 20, 100, 5},
        {"a break on a hidden line", {50, 19, {}, {{20, 22}}, {21}}, 1, 50, 100, 10},
        {"breaks on the first line and inside", {50, 19, {}, {}, {1, 30}}, 1, 50, 100, 11},
        {"a range from a break", {50, 19, {}, {}, {1, 30}}, 30, 50, 100, 5},
        {"a break on every line", {20, 19, {}, {}, every(1, 20)}, 1, 20, 100, 20},
        {"own sizes as standard", {40, 19, {{10, 20, 19}, {21, 30, 19}, {31, 31, 7}}, {}, {}}, 1, 40, 100, 8},
        {"a page of one pixel", {10, 19, {{4, 6, 0}}, {}, {}}, 1, 10, 1, 7},
        {"one page holds all", {100, 19, {{50, 50, 1000}}, {}, {}}, 1, 100, 1000000000000LL, 1},
        {"a range past the count", {100, 19, {}, {}, {}}, 90, 500, 100, 3},
        {"no lines", {0, 19, {}, {}, {}}, 1, 10, 100, 0},
        {"a smaller line fills the page of a run", {10, 30, {{4, 4, 10}}, {}, {}}, 1, 10, 100, 3},
    };
    for (bool rows : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(rows ? "rows: " : "columns: ") + c.what);
            CGXGridCore g;
            g.OnGridInitialUpdate();
            const lines l{g, rows};
            build(l, c.grid);
            const std::vector<gx::band> want = walk(l, c.first, c.last, c.avail);
            EXPECT_EQ(want.size(), c.pages) << show(want);
            EXPECT_EQ(show(l.cut(c.first, c.last, c.avail)), show(want));
        }
}

TEST(GridPrintPages, LargeGridCutsAsTheLineByLineWalk) {
    // 300,000 rows with hidden spans, own heights and breaks spread over
    // them, printed whole and from inside.
    CGXGridCore g;
    g.OnGridInitialUpdate();
    const lines l{g, true};
    shape s{300000, 19, {{1000, 2000, 25}, {150000, 150000, 2000}, {200000, 200500, 0}}, {}, {5000, 6001}};
    for (ROWCOL r = 6000; r < s.count; r += 6000) s.hidden.emplace_back(r, r + 3);
    build(l, s);
    for (auto [first, last] : {std::pair<ROWCOL, ROWCOL>{1, 300000}, {6002, 250000}}) {
        SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last));
        const std::vector<gx::band> want = walk(l, first, last, 1000);
        const gx::page_bands got = l.cut(first, last, 1000);
        EXPECT_GT(want.size(), 4000u);
        EXPECT_EQ(show(got), show(want));
        // Alike pages are kept as runs: a few for each hidden span,
        // change of height and break.
        EXPECT_LT(got.runs(), 4 * (s.hidden.size() + 2 * s.sizes.size() + s.breaks.size() + 1));
    }
}

TEST(GridPrintPages, RandomGridsCutAsTheLineByLineWalk) {
    // Sizes around the pages' (some of 0, some taller than a page), hidden
    // spans, breaks on shown and hidden lines, and ranges anywhere.
    static const int kStandard[] = {0, 1, 19, 25, 64};
    static const int kSizes[] = {0, 1, 3, 19, 25, 50, 64, 99, 100, 101, 250};
    static const long long kAvail[] = {1, 19, 50, 64, 100, 101, 300, 1000};
    for (bool rows : {true, false})
        for (unsigned seed = 1; seed <= 300; ++seed) {
            std::mt19937 rng(seed);
            auto pick = [&](ROWCOL n) { return 1 + static_cast<ROWCOL>(rng() % n); };
            auto up_to = [&](ROWCOL from, ROWCOL n, ROWCOL count) {
                return std::min(count, from + static_cast<ROWCOL>(rng() % n));
            };
            shape s{static_cast<ROWCOL>(rng() % 200), kStandard[rng() % std::size(kStandard)], {}, {}, {}};
            if (s.count > 0) {
                for (unsigned i = rng() % 9; i > 0; --i) {
                    const ROWCOL from = pick(s.count);
                    s.sizes.emplace_back(from, up_to(from, 12, s.count), kSizes[rng() % std::size(kSizes)]);
                }
                for (unsigned i = rng() % 6; i > 0; --i) {
                    const ROWCOL from = pick(s.count);
                    s.hidden.emplace_back(from, up_to(from, 20, s.count));
                }
                for (unsigned i = rng() % 8; i > 0; --i) s.breaks.push_back(pick(s.count));
            }
            SCOPED_TRACE(std::string(rows ? "rows" : "columns") + ", seed " + std::to_string(seed));
            CGXGridCore g;
            g.OnGridInitialUpdate();
            const lines l{g, rows};
            build(l, s);
            for (int q = 0; q < 6; ++q) {
                // The whole grid, then to its end, then ranges inside.
                const ROWCOL first = q == 0 || s.count == 0 ? 1 : pick(s.count);
                const ROWCOL last =
                    q < 2 || s.count == 0 ? s.count : up_to(first, s.count - first + 1, s.count);
                const long long avail = kAvail[rng() % std::size(kAvail)];
                ASSERT_EQ(show(l.cut(first, last, avail)), show(walk(l, first, last, avail)))
                    << first << "-" << last << " in pages of " << avail;
            }
        }
}

}  // namespace
