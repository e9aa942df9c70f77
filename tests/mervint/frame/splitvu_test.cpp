// The split layout: sizes and starts, spare pixels, members' rectangles,
// hit codes, splitter drags, fixed records, capacities; the expression
// holder's whole-number values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cs_expr.h"
#include "frame/csplitvu.h"
#include "tempdir.h"

namespace {

// The owner's storage, as the split dialogs keep it.
struct owner {
    csplitvu::ch cols[20];
    csplitvu::ch rows[20];
    csplitvu::ccell* table[20] = {};
    csplitvu::ccell cells[400];
    csplitvu::cvv view{0, 0, 0, 0};
    csplitvu split{0, 0, cols, 20, rows, 20, table, 20, cells, 400, &view};

    // A r x c grid with insets 2 on every side, laid out in (0, 0, w, h).
    void grid(int r, int c, int w, int h, csplitvu::cmember* m = nullptr) {
        ASSERT_EQ(split.setsize(r, c), 0);
        for (int i = 0; i < r; ++i) split.setrowsize(i, "ignored", 0);
        for (int k = 0; k < c; ++k) split.setcolsize(k, "ignored", 0);
        for (int i = 0; i < r; ++i)
            for (int k = 0; k < c; ++k) {
                split.setcellrect(i, k, 2, 2, 2, 2);
                split.setmember(i, k, m);
            }
        split.layout(0, 0, w, h);
    }
    std::vector<int> colsizes() { return sizes(cols, split.cols()); }
    std::vector<int> rowsizes() { return sizes(rows, split.rows()); }
    static std::vector<int> sizes(csplitvu::ch* recs, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(recs[i].start);
            out.push_back(recs[i].size);
        }
        return out;
    }
};

struct splitrecorder : csplitvu::cmember {
    std::vector<std::string> placed;
    int place(int row, int col, int l, int t, int r, int b) override {
        placed.push_back(std::to_string(row) + "," + std::to_string(col) + ": " + std::to_string(l) + " " +
                         std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b));
        return 0;
    }
};

TEST(SplitLayout, TwoByTwoSizesStartsAndCells) {
    owner o;
    splitrecorder m;
    o.grid(2, 2, 500, 301, &m);
    EXPECT_EQ(o.rowsizes(), (std::vector<int>{0, 151, 151, 150}));
    EXPECT_EQ(o.colsizes(), (std::vector<int>{0, 250, 250, 250}));
    EXPECT_STREQ(o.rows[1].formula(), "(301 - 40) / 2");
    EXPECT_STREQ(o.cols[1].formula(), "500 / 2");
    EXPECT_EQ(m.placed, (std::vector<std::string>{"0,0: 2 2 248 149", "0,1: 252 2 498 149",
                                                  "1,0: 2 153 248 299", "1,1: 252 153 498 299"}));
    // A span covers the cells to its right; covered cells are placed too.
    m.placed.clear();
    ASSERT_EQ(o.split.setspan(0, 0, 1, 2), 0);
    EXPECT_EQ(o.split.cell(0, 1)->anchor, 0);
    o.split.layout(0, 0, 500, 301);
    EXPECT_EQ(m.placed[0], "0,0: 2 2 498 149");
    EXPECT_EQ(m.placed[1], "0,1: 252 2 498 149");
    EXPECT_EQ(o.view.R, 500);
    EXPECT_EQ(o.view.B, 301);
}

// Spare pixels go one at a time from the first record, wrapping and skipping
// fixed records; with every record fixed they stay unassigned.
TEST(SplitLayout, SparePixelOrder) {
    struct row {
        const char* name;
        int fixed[3];
        std::vector<int> cols;  // start, size per column
    } rows[] = {
        {"none fixed", {0, 0, 0}, {0, 4, 4, 3, 7, 3}},
        {"middle fixed", {0, 1, 0}, {0, 5, 5, 0, 5, 5}},
        {"all fixed", {1, 1, 1}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        owner o;
        ASSERT_EQ(o.split.setsize(1, 3), 0);
        o.split.setrowsize(0, "", 0);
        for (int k = 0; k < 3; ++k) {
            o.split.setcolsize(k, "", r.fixed[k]);
            o.cols[k].adjustment = -1000;  // every formula size ends up 0
        }
        o.split.layout(0, 0, 10, 50);
        EXPECT_EQ(o.colsizes(), r.cols);
    }
}

TEST(SplitLayout, HitCodesOfTwoByTwoWithInsetsTwo) {
    owner o;
    o.grid(2, 2, 500, 301);
    struct row {
        int x, y, code, r, c, result;
    } rows[] = {
        {0, 0, 0, 0, 0, 0},                              // outer left and top bands
        {1, 1, 0, 0, 0, 0},        {2, 2, 85, 0, 0, 0},  // inside: 64 + 16 + 4 + 1
        {248, 100, 85, 0, 0, 0},                         // x > 250 - 2 is strict
        {249, 100, 89, 0, 0, 0},                         // the 1-pixel right band
        {250, 100, 81, 0, 1, 0},                         // the 2-pixel left band of column 1
        {251, 100, 81, 0, 1, 0},   {252, 100, 85, 0, 1, 0},
        {499, 100, 153, 0, 1, 0},                            // the grid's right border
        {100, 149, 85, 0, 0, 0},   {100, 150, 86, 0, 0, 0},  // bottom band of row 0
        {100, 151, 84, 1, 0, 0},                             // top band of row 1
        {100, 300, 102, 1, 0, 0},                            // the grid's bottom border
        {0, 300, 34, 1, 0, 0},                               // both outer borders
        {250, 151, 80, 1, 1, 0},                             // a corner of four cells
        {500, 10, -1, -1, -1, -1},                           // outside every column
        {10, 301, -1, -1, -1, -1},                           // outside every row
        {-1, 10, -1, -1, -1, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        int code = 7, hr = 7, hc = 7;
        EXPECT_EQ(o.split.hittest(&code, &hr, &hc, r.x, r.y), r.result);
        EXPECT_EQ(code, r.code);
        EXPECT_EQ(hr, r.r);
        EXPECT_EQ(hc, r.c);
        EXPECT_EQ(o.split.hittest(nullptr, nullptr, nullptr, r.x, r.y), r.result);
    }
}

TEST(SplitLayout, TrackResultsAndEdges) {
    struct row {
        int x, y, result;
        int adj[4];  // column 0, column 1, row 0, row 1 after a drag of (+10, +10)
    } rows[] = {
        {250, 151, 1, {10, -10, 10, -10}}, {100, 151, 2, {0, 0, 10, -10}},
        {249, 151, 3, {10, -10, 10, -10}}, {250, 100, 4, {10, -10, 0, 0}},
        {249, 100, 5, {10, -10, 0, 0}},    {250, 150, 6, {10, -10, 10, -10}},
        {100, 150, 7, {0, 0, 10, -10}},    {249, 150, 8, {10, -10, 10, -10}},
        {100, 100, 0, {0, 0, 0, 0}},                                     // inside a cell
        {0, 100, 0, {0, 0, 0, 0}},                                       // the outer border band
        {499, 300, 0, {0, 0, 0, 0}},       {600, 10, -1, {0, 0, 0, 0}},  // outside the grid
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        owner o;
        o.grid(2, 2, 500, 301);
        o.view.setdragstart(r.x, r.y);
        o.view.setdragend(r.x + 10, r.y + 10);
        EXPECT_EQ(o.split.track(), r.result);
        EXPECT_EQ((std::vector<int>{o.cols[0].adjustment, o.cols[1].adjustment, o.rows[0].adjustment,
                                    o.rows[1].adjustment}),
                  (std::vector<int>(r.adj, r.adj + 4)));
    }
}

TEST(SplitLayout, DragsLimitsAndFixedRecords) {
    owner o;
    o.grid(2, 2, 500, 301);
    // 30 pixels right from the left band of column 1.
    o.view.setdragstart(250, 100);
    o.view.setdragend(280, 100);
    EXPECT_EQ(o.split.track(), 4);
    o.split.layout(0, 0, 500, 301);
    EXPECT_EQ(o.colsizes(), (std::vector<int>{0, 280, 280, 220}));
    // Wider than the shrinking neighbour: only until it has size 0.
    o.view.setdragstart(281, 100);
    o.view.setdragend(-500, 100);
    EXPECT_EQ(o.split.track(), 4);
    o.split.layout(0, 0, 500, 301);
    EXPECT_EQ(o.colsizes(), (std::vector<int>{0, 0, 0, 500}));

    // A fixed record's edges do not move and it takes no spare pixels.
    owner f;
    f.grid(2, 2, 500, 301);
    f.split.setrowsize(1, "", 1);
    f.split.layout(0, 0, 500, 301);
    EXPECT_EQ(f.rowsizes(), (std::vector<int>{0, 171, 171, 130})) << "row 1 keeps (301 - 40) / 2";
    f.view.setdragstart(100, 171);
    f.view.setdragend(100, 200);
    EXPECT_EQ(f.split.track(), 2);
    EXPECT_EQ(f.rows[0].adjustment, 0);
    EXPECT_EQ(f.rows[1].adjustment, 0);
    // A negative size becomes 0, a size past the limit is cut.
    f.rows[0].adjustment = -1000;
    f.cols[0].adjustment = 1000;
    f.split.layout(0, 0, 500, 301);
    EXPECT_EQ(f.rowsizes(), (std::vector<int>{0, 171, 171, 130}));
    EXPECT_EQ(f.colsizes(), (std::vector<int>{0, 500, 500, 0}));
}

TEST(SplitLayout, CapacitiesAreKept) {
    csplitvu::ch cols[3], rows[4];
    csplitvu::ccell* table[2] = {};
    csplitvu::ccell cells[5];
    csplitvu::cvv view;
    csplitvu s(2, 2, cols, 3, rows, 4, table, 2, cells, 5, &view);
    EXPECT_EQ(s.rows(), 2);
    struct row {
        int r, c, result;
    } shapes[] = {
        {3, 1, -1},  // above the row table
        {1, 4, -1},  // above the columns
        {2, 3, -1},  // 6 cells above 5
        {-1, 1, -1}, {1, 3, 0}, {2, 2, 0},
    };
    for (const auto& sh : shapes) {
        SCOPED_TRACE(std::to_string(sh.r) + "x" + std::to_string(sh.c));
        const int before_r = s.rows(), before_c = s.cols();
        EXPECT_EQ(s.setsize(sh.r, sh.c), sh.result);
        if (sh.result < 0) {
            EXPECT_EQ(s.rows(), before_r);
            EXPECT_EQ(s.cols(), before_c);
        }
    }
    EXPECT_EQ(s.setspan(0, 0, 3, 1), -1);
    EXPECT_EQ(s.setspan(1, 1, 1, 2), -1);
    EXPECT_EQ(s.setspan(0, 0, 0, 1), -1);
    EXPECT_EQ(s.setspan(0, 0, 2, 2), 0);
    EXPECT_EQ(s.setmember(2, 0, nullptr), -1);
    EXPECT_EQ(s.setcellrect(0, 2, 1, 1, 1, 1), -1);
}

TEST(SplitLayout, ViewVariables) {
    csplitvu::cvv v(10, 20, 110, 220);
    v.setdragstart(5, 6);
    v.setdragend(35, 1);
    struct row {
        const char* name;
        int value;
    } rows[] = {{"L", 10},      {"T", 20},  {"R", 110}, {"B", 220},    {"W", 100}, {"H", 200},
                {"X", 35},      {"Y", 1},   {"x", 5},   {"y", 6},      {"t", 30},  {"l", -5},
                {"Width", 100}, {"q", 300}, {"", 300},  {nullptr, 300}};
    for (const auto& r : rows) EXPECT_EQ(v.getvar(r.name), r.value) << (r.name ? r.name : "null");
}

TEST(ExpressionHolder, WholeNumbers) {
    struct row {
        const char* text;
        long value;
    } rows[] = {
        {"100.9", 100},
        {"-3.5", -3},
        {"(301 - 40) / 2", 130},
        {"500 / 2", 250},
        {"1 +", -9999},  // does not compile
        {"\"abc\"", 0},  // a text value
        {"", 0},         // no value
        // A layout's formula comes from outside: it touches no file and a
        // loop without end stops at the step budget.
        {"While(1, 1); 5", -9999},
        {"Loop(2000000000, 1); 5", -9999},
        {"gvar i; i = 0; While(i < 100, i++); i", 100},
    };
    for (const auto& r : rows) {
        cs_expr e;
        e.setexpr(r.text);
        EXPECT_EQ(e.evaluate(), r.value) << r.text;
    }
    // Nor does it delete a file.
    mxtest::TempDir dir;
    const std::string victim = dir.write("victim.txt", "kept\n");
    cs_expr del;
    del.setexpr(("unlink(\"" + victim + "\")").c_str());
    EXPECT_EQ(del.evaluate(), -1);
    EXPECT_EQ(mxtest::TempDir::read(victim), "kept\n");
    // The holder's own text keeps 199 characters; a size record evaluates
    // its formula of 1999 characters whole.
    // Blanks, then "2*50": cut by one character it would give 10.
    const std::string sum = std::string(1995, ' ') + "2*50";
    ASSERT_EQ(sum.size(), 1999u);
    cs_expr own;
    own.setexpr(sum.c_str());
    char back[300];
    own.getexpr(back, sizeof back);
    EXPECT_EQ(std::string(back).size(), 199u);
    csplitvu::ch rec;
    rec.setformula(sum.c_str());
    EXPECT_EQ(rec.evaluate(), 100);
    rec.setformula((sum + "0").c_str());
    EXPECT_EQ(std::string(rec.formula()).size(), 1999u) << "a longer formula is cut";
}

}  // namespace
