// Row/column tables: growth, bands, copies between tables, walk, box, tag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "tempdir.h"
#include "fields/ffvf.h"
#include "fields/fvm.h"
#include "rcs/rcs.h"
#include "values/kv.h"
#include "textutil/strwarn.h"

namespace {

using ckv::kv_t;

// A memory store big enough for the tests.
struct tablestore {
    std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 4000, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(100000, 0);
    chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                     static_cast<int>(heap.size())};
};

// Fills an r x c table with the numbers 10 * row + col.
void fill(crcs::cbase& t, int r, int c) {
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            kv_t v(10 * i + j);
            ASSERT_EQ(t.setcell(i, j, &v), 0);
        }
}

// The table as text: numbers, "." for NA, rows separated by "/".
std::string show(crcs::cbase& t) {
    std::string s;
    for (int i = 0; i < t.rows(); ++i) {
        if (i) s += "/";
        for (int j = 0; j < t.cols(); ++j) {
            kv_t v;
            if (j) s += ",";
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (t.getcell(&v, i, j) != 0)
                s += "?";
            else if (v.isna())
                s += ".";
            else if (v.issn())
                s += std::to_string(v.payload.sn);
            else if (v.isst())
                s += static_cast<const char*>(v.payload.st.chars);
            else
                s += "k" + std::to_string(v.kind);
            MX_STRING_WARNINGS_ON
        }
    }
    return s;
}

TEST(RcsBands, InsertAndDelete) {
    struct Case {
        int r, c;  // table size
        bool insert;
        int row, col, rows, cols;
        const char* words;
        const char* want;
    };
    const Case cases[] = {
        // rows 1 and 2 inserted before row 1
        {3, 2, true, 1, 0, 2, 0, "", "0,1/.,./.,./10,11/20,21"},
        {2, 2, true, 0, 1, 0, 1, "", "0,.,1/10,.,11"},
        // the words override the arguments: two columns before column 0
        {2, 2, true, 1, 1, 0, 1, "cols 2 col 0", ".,.,0,1/.,.,10,11"},
        // plain prefixes: "rowsx" reads as "rows" whose number is missing
        // (0), then "x" ends the reading: nothing is inserted
        {2, 1, true, 0, 0, 1, 0, "rowsx 5", "0/10"},
        {2, 2, true, 0, 0, 0, 0, "rows1 row 1 copy", "0,1/.,./10,11"},
        {2, 2, true, 1, 1, 1, 1, "", "0,.,1/.,.,./10,.,11"},
        // a band past the table is clipped to its end
        {2, 2, true, 9, 9, 1, 1, "", "0,1,./10,11,./.,.,."},
        {2, 2, true, 0, 0, -3, -1, "", "0,1/10,11"},
        {3, 2, false, 0, 0, 3, 2, "", ""},
        {3, 3, false, 1, 1, 1, 1, "", "0,2/20,22"},
        {3, 3, false, 0, 0, 0, 2, "col 1 copy", "0/10/20"},
        // a band reaching past the table is clipped; never a negative size
        {3, 3, false, 2, 2, 5, 5, "", "0,1/10,11"},
        {3, 3, false, -1, 0, -2, 1, "", "1,2/11,12/21,22"},
    };
    for (const Case& k : cases) {
        tablestore m;
        crcs::cbase t(&m.fv);
        fill(t, k.r, k.c);
        const int rc = k.insert ? t.ins(k.row, k.col, k.rows, k.cols, k.words)
                                : t.del(k.row, k.col, k.rows, k.cols, k.words);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(show(t), k.want) << k.r << "x" << k.c << " " << k.words;
        EXPECT_GE(m.fv.fnel(), t.rows() * t.cols());
        if (!k.insert) {
            EXPECT_EQ(m.fv.fnel(), t.rows() * t.cols());
        }
    }
}

TEST(RcsBands, DeleteAllLeavesEmptyTable) {
    tablestore m;
    crcs::cbase t(&m.fv);
    fill(t, 3, 2);
    EXPECT_EQ(t.del(0, 0, 3, 2, ""), 0);
    EXPECT_EQ(t.rows(), 0);
    EXPECT_EQ(t.cols(), 0);
}

TEST(RcsCells, SetcellGrowsWithEmptyCells) {
    tablestore m;
    crcs::cbase t(&m.fv);
    fill(t, 2, 2);
    kv_t v(7);
    EXPECT_EQ(t.setcell(4, 0, &v), 0);
    EXPECT_EQ(show(t), "0,1/10,11/.,./.,./7,.");
    EXPECT_EQ(t.setcell(0, 3, &v), 0);
    EXPECT_EQ(show(t), "0,1,.,7/10,11,.,./.,.,.,./.,.,.,./7,.,.,.");
    EXPECT_EQ(t.setcell(-1, 0, &v), -1);
    crcs::cbase none(nullptr);
    EXPECT_EQ(none.setcell(0, 0, &v), -1);
    EXPECT_EQ(none.getcell(&v, 0, 0), -1);
}

TEST(RcsCells, DataFormsAddHeadAndCursorSteps) {
    tablestore m;
    crcs::cbase t(&m.fv);
    fill(t, 3, 3);
    t.headr = 1;
    t.headc = 2;
    kv_t v;
    ASSERT_EQ(t.getdata(&v, 1, 0), 0);
    EXPECT_EQ(v.payload.sn, 22);
    t.sethere(0, 0);
    t.setdelta(1, 1);
    kv_t a, b;
    t.gethere(&a);
    t.gethere(&b);
    EXPECT_EQ(a.payload.sn, 0);
    EXPECT_EQ(b.payload.sn, 11);
    EXPECT_EQ(t.herer, 2);
    EXPECT_EQ(t.swapdatacell(0, 0, 1, 0), 0);
    EXPECT_EQ(show(t), "0,1,2/10,11,22/20,21,12");
    EXPECT_EQ(t.rotblock(0, 0, 1, 0, 2, 0, 1, 2), 0);
    EXPECT_EQ(show(t), "10,11,2/20,21,22/0,1,12");
}

TEST(RcsBetween, CopySkipsCellsOutsideSource) {
    tablestore a, b;
    crcs::cbase src(&a.fv), dst(&b.fv);
    fill(src, 2, 2);
    // a 3 x 3 block from (1, 1): only cell (1, 1) lies inside the source
    EXPECT_EQ(crcs::copy(&dst, 0, 0, &src, 1, 1, 3, 3, 1, 0, 0), 1);
    EXPECT_EQ(show(dst), "11");
    EXPECT_EQ(crcs::copy(&dst, 1, 1, &src, 0, 0, 2, 2, 0, 1, 1), 4);
    EXPECT_EQ(show(dst), "11,.,./.,0,1/.,10,11");
}

TEST(RcsBetween, CopyInsideOneTableDoesNotGrow) {
    tablestore a;
    crcs::cbase t(&a.fv);
    fill(t, 3, 2);
    // rows 0-1 copied one row down, walking rows backward so nothing is
    // overwritten before it is read; the cells that would land on row 3
    // are outside the table and not counted
    EXPECT_EQ(crcs::copy(&t, 1, 0, &t, 0, 0, 3, 2, 1, 1, 0), 4);
    EXPECT_EQ(show(t), "0,1/0,1/10,11");
}

TEST(RcsBetween, SwapAndRotateAcrossTables) {
    tablestore a, b, c;
    crcs::cbase t1(&a.fv), t2(&b.fv), t3(&c.fv);
    fill(t1, 1, 2);
    fill(t2, 2, 2);
    fill(t3, 1, 1);
    EXPECT_EQ(crcs::swap(&t1, 0, 0, &t2, 1, 0, 1, 2, 1, 0, 0), 0);
    EXPECT_EQ(show(t1), "10,11");
    EXPECT_EQ(show(t2), "0,1/0,1");
    EXPECT_EQ(crcs::rot(&t1, 0, 0, &t2, 0, 1, &t3, 0, 0, 1, 1, 1, 0, 0), 0);
    EXPECT_EQ(show(t1), "1,11");
    EXPECT_EQ(show(t2), "0,0/0,1");
    EXPECT_EQ(show(t3), "10");
}

TEST(RcsBetween, CopyxAcrossStores) {
    mxtest::TempDir dir;
    chfvkv::cffvf f(dir.file("s.f").c_str(), dir.file("s.v").c_str());
    ASSERT_EQ(f.open(nullptr), 0);
    crcs::cbase src(&f, 0, 0);
    tablestore m;
    crcs::cbase dst(&m.fv);
    kv_t t;
    t.setst("abc");
    ASSERT_EQ(src.setcell(1, 2, &t), 0);
    kv_t n(5);
    ASSERT_EQ(src.setcell(0, 0, &n), 0);
    EXPECT_EQ(copyblockx(&dst, 1, 1, &src, 0, 0, 2, 3), 0);
    EXPECT_EQ(show(dst), ".,.,.,./.,5,.,./.,.,.,abc");
    EXPECT_EQ(copyblockx(&dst, 0, 0, &src, 0, 0, 0, 5), 0);
    EXPECT_EQ(copyblockx(nullptr, 0, 0, &src, 0, 0, 1, 1), -1);
    // a read past the source's store stops the copy; earlier cells stay
    tablestore m2;
    crcs::cbase d2(&m2.fv);
    EXPECT_EQ(copyblockx(&d2, 0, 0, &src, 1, 1, 1, 5), -1);
    EXPECT_EQ(show(d2), ".,abc");
    EXPECT_EQ(copycellx(&dst, 0, 0, &dst, 1, 1), 0);
    kv_t v;
    dst.getcell(&v, 0, 0);
    EXPECT_EQ(v.payload.sn, 5);
    f.close(nullptr);
}

// Between memory stores cells go over as records: every kind, attached
// numbers and stray bytes in a record, cells past the source's store, and
// blocks that grow the destination must leave the same bytes as reading
// and setting each cell.
TEST(RcsBetween, CopyxBetweenMemoryStoresMatchesReadAndSet) {
    tablestore m;
    crcs::cbase src(&m.fv);
    std::vector<kv_t> vals(9);
    vals[1].setnu();
    vals[2].seter();
    vals[3].setsn_si(-7);
    vals[4].setsr_sd(-0.0);
    vals[5].setda_si(20240229);
    vals[6].setpd_pd(&m);
    vals[7].setst("text");
    vals[8].setsr_sd(2.5);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(src.setcell(i / 3, i % 3, &vals[static_cast<std::size_t>(i)]), 0);
    // An attached number and bytes a record's tag does not use.
    ASSERT_EQ(m.fv.setn0(4, 99), 0);
    m.fixed[5 * 24 + 20] = 0x5a;
    m.fixed[3 * 24 + 12] = 0x7f;
    const struct {
        int dr, dc, sr, sc, rows, cols;
    } cases[] = {
        {0, 0, 0, 0, 3, 3},  // into an empty table: grows cell by cell
        {1, 1, 0, 0, 3, 3},  // into the filled part and past it
        {0, 0, 2, 1, 3, 3},  // the source's store ends: stops with -1
        {2, 0, 0, 2, 2, 4},  // source columns past the table read the next row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dr << "," << c.dc << " <- " << c.sr << "," << c.sc);
        tablestore a, b;
        crcs::cbase da(&a.fv), db(&b.fv);
        for (crcs::cbase* d : {&da, &db}) fill(*d, 2, 2);
        const int got = copyblockx(&da, c.dr, c.dc, &src, c.sr, c.sc, c.rows, c.cols);
        // The same cell by cell through values.
        int want = 0;
        for (int i = 0; i < c.rows && want == 0; ++i)
            for (int j = 0; j < c.cols && want == 0; ++j) {
                kv_t v;
                want = src.getcell(&v, c.sr + i, c.sc + j) != 0 ? -1 : db.setcell(c.dr + i, c.dc + j, &v);
            }
        EXPECT_EQ(got, want);
        EXPECT_EQ(show(da), show(db));
        EXPECT_EQ(a.fv.fnel(), b.fv.fnel());
        EXPECT_EQ(a.fixed, b.fixed);
        EXPECT_EQ(a.heap, b.heap);
    }
}

// A block of no rows or no columns copies nothing, however large its other
// count (a merge's block of 2,147,483,647 rows and no column once took
// seconds counting them), across tables, inside one table and by the walk.
TEST(RcsBetween, EmptyBlocksOfHugeCountsCopyNothing) {
    const struct {
        int rows, cols;
    } cases[] = {{2147483647, 0}, {0, 2147483647}, {2147483647, -1}, {-2147483647 - 1, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        tablestore a, b;
        crcs::cbase src(&a.fv), dst(&b.fv);
        fill(src, 2, 2);
        fill(dst, 1, 3);
        EXPECT_EQ(copyblockx(&dst, 0, 0, &src, 0, 0, c.rows, c.cols), 0);
        EXPECT_EQ(copyblockx(&src, 1, 0, &src, 0, 0, c.rows, c.cols), 0);
        EXPECT_EQ(crcs::copy(&dst, 0, 0, &src, 0, 0, c.rows, c.cols, 1, 0, 0), 0);
        EXPECT_EQ(crcs::copy(&dst, 0, 0, &src, 0, 0, c.rows, c.cols, 0, 1, 1), 0);
        EXPECT_EQ(show(src), "0,1/10,11");
        EXPECT_EQ(show(dst), "0,1,2");
    }
}

TEST(RcsWalk, OrderDirectionsAndPositions) {
    struct Case {
        int order, rback, cback;
        const char* want;  // row:col:rpos:cpos per cell
    };
    const Case cases[] = {
        {1, 0, 0, "0:5:0:0 0:6:0:2 1:5:2:0 1:6:2:2 "},
        {0, 0, 0, "0:5:0:0 1:5:2:0 0:6:0:2 1:6:2:2 "},
        {1, 1, 1, "1:6:0:0 1:5:0:2 0:6:2:0 0:5:2:2 "},
    };
    for (const Case& k : cases) {
        std::string got;
        auto visit = [](void* user, crcs::walkstate* ws) -> int {
            if (ws->phase == 1)
                *static_cast<std::string*>(user) += std::to_string(ws->row) + ":" + std::to_string(ws->col) +
                                                    ":" + std::to_string(ws->rpos) + ":" +
                                                    std::to_string(ws->cpos) + " ";
            return 0;
        };
        crcs::walkstate ws{};
        crcs::walk(nullptr, visit, &got, 0, 2, 1, 5, 2, 1, k.order, k.rback, k.cback, &ws);
        EXPECT_EQ(got, k.want);
        EXPECT_EQ(ws.visits, 4);
        EXPECT_EQ(ws.phase, 2);
    }
}

TEST(RcsWalk, WalkprintLines) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    crcs::walk(nullptr, nullptr, f, 0, 1, 1, 0, 2, 1, 1, 0, 2, nullptr);
    std::rewind(f);
    char buf[200] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "   0: R02   0   1\n   1: R02   0   0\n");
}

TEST(RcsPrint, BoxOfTwoTables) {
    tablestore a, b;
    crcs::cbase t1(&a.fv), t2(&b.fv);
    fill(t1, 2, 1);
    fill(t2, 4, 1);
    mxtest::LineSink s;
    EXPECT_EQ(crcs::box(&s, &t1, &t2, "wd 5"), 0);
    // pieces are joined as they are; the second table's data width is 0
    const std::vector<std::string> want = {
        ".-----.-------..-----.--.", "| 2:1 |     0 || 4:1 |  |", "+-----+-------++-----+--+",
        "|   0 |     0 ||   0 |  |", "|   1 |    10 ||   1 |  |", "'-----'-------'|   2 |  |",
        "               |   3 |  |", "               '-----'--'",
    };
    EXPECT_EQ(s.lines, want);
}

TEST(RcsPrint, TagParts) {
    tablestore m;
    crcs::cbase t(&m.fv);
    char dim[200], buf[crcs::kTagSize];
    m.fv.visdim(dim);
    EXPECT_EQ(std::string(t.tag(buf)), std::string("{ fv ") + dim + " }");
    fill(t, 3, 2);
    t.headr = t.headc = 1;
    m.fv.visdim(dim);
    EXPECT_EQ(std::string(t.tag(buf)), std::string("{ size 3:2, head 1:1, fv ") + dim + " }");
    crcs::cbase none(nullptr);
    none.setdelta(0, -1);
    EXPECT_EQ(std::string(none.tag(buf, 'x')), "{ delta 0:-1, fv null }");
}

}  // namespace
