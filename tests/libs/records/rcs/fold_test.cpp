// Folding sheets: row folds, the in-place fold and deleting empty rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fields/fvm.h"
#include "rcs/fold.h"
#include "rcs/wrcs.h"
#include "tempdir.h"
#include "values/kv.h"

namespace {

// Folds, spreads and prunes small sheets of integers and compares the results as nested vectors. A
// foldsheet builds a sheet from rows in its own memory; the call under test fills a second, empty
// one or changes the sheet in place, and data reads the cells back. NA works both ways: the
// constructor skips such a cell and data reports it for a cell that gives no number, so -999
// cannot serve as a test value.
constexpr int NA = -999;

// Members are set up in the order declared: fv takes the addresses of the two stores and w that of
// fv. Keep this order, and do not copy a foldsheet, since those addresses belong to the original.
struct foldsheet {
    std::vector<unsigned char> fixed;
    std::vector<unsigned char> heap = std::vector<unsigned char>(100000, 0);
    chfvkv::cfmvm fv;
    cwrcs w{&fv};
    // One head row, no fixed column; NA cells stay unwritten.
    explicit foldsheet(const std::vector<std::vector<int>>& rows, int cells = 4000)
        : fixed(24 * static_cast<std::size_t>(cells), 0),
          fv(fixed.data(), static_cast<int>(fixed.size()), heap.data(), static_cast<int>(heap.size())) {
        w.load();
        w.setfc(0);
        w.applyspec();
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                if (rows[i][j] != NA) w.setsi(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    }
    std::vector<std::vector<int>> data(int cols) {
        std::vector<std::vector<int>> out;
        // nrows counts the head row as well, while r counts data rows from 0.
        for (int r = 0; r + w.headr < w.nrows(); ++r) {
            out.emplace_back();
            for (int c = 0; c < cols; ++c) {
                int v = NA;
                w.getsi(&v, r, c);
                out.back().push_back(v);
            }
        }
        return out;
    }
};

using rows_t = std::vector<std::vector<int>>;

// Mode 1 keeps the first row of a run; mode 2 lays later rows over it, where a written cell wins
// and NA changes nothing. In the last case {2, 1, 1} and {2, 3, NA} give {2, 3, 1}.
TEST(Fold, RowsByMode) {
    struct Case {
        rows_t in;
        int mode;
        rows_t want;
    } cases[] = {
        {{{1, 5, NA}, {1, NA, 6}, {2, 7, 8}}, 1, {{1, 5, NA}, {2, 7, 8}}},
        {{{1, 5, NA}, {1, NA, 6}, {2, 7, 8}}, 2, {{1, 5, 6}, {2, 7, 8}}},
        {{{2, 1, 1}, {1, 2, 2}, {2, 3, NA}}, 2, {{1, 2, 2}, {2, 3, 1}}},  // sorted first
    };
    for (const Case& c : cases) {
        foldsheet S(c.in), D({});
        ASSERT_EQ(rcsuniq(&D.w, &S.w, "0", "0", c.mode), 0);
        EXPECT_EQ(D.data(3), c.want) << c.mode;
    }
    foldsheet S({{1, 1}, {1, 2}}), D({});
    EXPECT_EQ(rcsuniq(&D.w, &S.w, "0", nullptr, 1), -1);
    // Every fold key must agree for a run to go on.
    foldsheet T({{1, 1, 9}, {1, 2, 8}}), E({});
    ASSERT_EQ(rcsuniq(&E.w, &T.w, "0|1", "", 1), 0);
    // The rows agree in column 0 but not in column 1, so both stay.
    EXPECT_EQ(E.data(3).size(), 2u);
    foldsheet H({}), G({});  // only head rows: nothing to fold
    EXPECT_EQ(rcsuniq(&G.w, &H.w, "0", "0", 2), 0);
}

TEST(Fold, ColumnsInsideTheFilteredRun) {
    // Data row 0 marks the run (value 7); data row 1 is the fold key.
    foldsheet S({{1, 7, 7, 2}, {5, 3, 3, 5}, {10, 20, NA, 40}}), D({});
    // The filter picks columns 1 and 2, whose row 0 holds 7; they share key 3 and fold into {7, 3,
    // 20}. Columns 0 and 3 share key 5 but lie outside the run and stay apart.
    ASSERT_EQ(rcsuniqcolsin(&D.w, &S.w, "", "1", 2, " 7~0 "), 0);
    EXPECT_EQ(D.data(3), (rows_t{{1, 7, 2}, {5, 3, 5}, {10, 20, 40}}));
    foldsheet T({{1, 7}, {5, 3}}), E({});
    ASSERT_EQ(rcsuniqcolsin(&E.w, &T.w, "", "1", 2, "9~0"), 0);  // no match: copied
    EXPECT_EQ(E.data(2), (rows_t{{1, 7}, {5, 3}}));
}

TEST(Fold, InPlaceWithoutFolderHandlesLargeSheets) {
    // 3,000 rows x 4 columns: far more than a fixed 200,000-byte store holds.
    rows_t in;
    for (int i = 0; i < 3000; ++i) in.push_back({i / 2, i, NA, 1});
    // With the head row the sheet spans 3,001 x 4 = 12,004 cells, which 13,000 slots can hold.
    foldsheet S(in, 13000);
    const int cells = rcsuniqtmp(&S.w, "0", nullptr);
    // Success is a positive number here, unlike the 0 of rcsuniq.
    EXPECT_GT(cells, 0);
    const rows_t out = S.data(4);
    ASSERT_EQ(out.size(), 1500u);
    EXPECT_EQ(out[0], (std::vector<int>{0, 1, NA, 1}));
    // The last pair is i = 2998 and 2999, both with key 1499; the later value wins.
    EXPECT_EQ(out[1499], (std::vector<int>{1499, 2999, NA, 1}));
}

TEST(Fold, InPlaceWithFolderLeavesNoFile) {
    mxtest::TempDir dir;
    foldsheet S({{2, 1}, {1, 2}, {2, 3}});
    EXPECT_GT(rcsuniqtmp(&S.w, "0", dir.path().c_str()), 0);
    EXPECT_EQ(S.data(2), (rows_t{{1, 2}, {2, 3}}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(rcsuniqtmp(nullptr, "0", nullptr), -1);
}

TEST(Fold, DeleteNaRowsAndCols) {
    foldsheet S({{1, 2}, {NA, NA}, {NA, NA}, {3, NA}});
    S.w.setfc(0);
    ASSERT_EQ(rcsdelnarows(&S.w, -1, -1, -1, -1), 0);
    // One written cell is enough to keep a row, so {3, NA} stays.
    EXPECT_EQ(S.data(2), (rows_t{{1, 2}, {3, NA}}));
    foldsheet T({{1, NA, 2}, {3, NA, NA}});
    ASSERT_EQ(rcsdelnacols(&T.w, -1, -1, -1, -1), 0);
    EXPECT_EQ(T.w.ncols(), 2);
    EXPECT_EQ(T.data(2), (rows_t{{1, 2}, {3, NA}}));
    EXPECT_EQ(rcsdelnarows(nullptr, -1, -1, -1, -1), -1);
}

TEST(Fold, SpreadRunsIntoOneRow) {
    foldsheet S({{1, 10}, {1, 20}, {2, 30}}), D({});
    ASSERT_EQ(rcsspread(&D.w, &S.w, "0", "1|v"), 0);
    // Key 1 has two values and so sets the width; key 2 has one and leaves its last cell
    // unwritten.
    EXPECT_EQ(D.data(3), (rows_t{{1, 10, 20}, {2, 30, NA}}));
    char head[50];
    // Row -1 is the head row, just above data row 0.
    ASSERT_EQ(D.w.getst(head, -1, 2), 0);
    EXPECT_STREQ(head, "v(1)");
    EXPECT_EQ(rcsspread(&D.w, &S.w, "0", ""), -1);
}

}  // namespace
