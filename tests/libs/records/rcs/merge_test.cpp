// The merge engine, its table binding and the sheet merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fields/fvm.h"
#include "rcs/merge.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

namespace {

// Keys in two vectors; d records which sides each output element got.
struct vecmerge : cdlrmerge {
    std::vector<int> l, r;
    std::vector<std::pair<int, int>> d = std::vector<std::pair<int, int>>(1000, {-9, -9});
    int failkey = -1000;
    vecmerge(std::vector<int> a, std::vector<int> b)
        : cdlrmerge(0, 0, 1, 0, static_cast<int>(a.size()), 1, 0, static_cast<int>(b.size()), 1),
          l(std::move(a)),
          r(std::move(b)) {}
    int compare() noexcept override { return l[lpos] < r[rpos] ? -1 : (l[lpos] > r[rpos] ? 1 : 0); }
    int lkcopy() noexcept override {
        if (l[lpos] == failkey) return -1;
        d[dpos].first = l[lpos];
        return 0;
    }
    int rkcopy() noexcept override {
        d[dpos].second = r[rpos];
        return 0;
    }
    int dlzero() noexcept override {
        d[dpos].first = -1;
        return 0;
    }
    int drzero() noexcept override {
        d[dpos].second = -1;
        return 0;
    }
    std::vector<int> keys() const {
        std::vector<int> k;
        for (int i = 0; i < dcnt; ++i) k.push_back(d[i].first >= 0 ? d[i].first : d[i].second);
        return k;
    }
};

TEST(MergeEngine, WordsAgainstStdOracles) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> a(rng() % 20), b(rng() % 20);
        for (int& x : a) x = static_cast<int>(rng() % 15);
        for (int& x : b) x = static_cast<int>(rng() % 15);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<int> u, in;
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(in));
        vecmerge m1(a, b);
        EXPECT_EQ(m1.spec("|"), 0);
        EXPECT_EQ(m1.keys(), u);
        vecmerge m2(a, b);
        EXPECT_EQ(m2.spec(" and "), 0);
        EXPECT_EQ(m2.keys(), in);
    }
}

TEST(MergeEngine, TellingCases) {
    struct Case {
        std::vector<int> l, r;
        const char* word;
        std::vector<int> want;
    } cases[] = {
        {{1, 3, 5}, {3, 4}, "|", {1, 3, 4, 5}},
        {{1, 3, 3, 5}, {3}, "-", {1, 5}},  // every equal left element goes
        {{1, 3, 3, 5}, {3}, "sub", {1, 5}},
        {{1, 2}, {3, 4}, "&", {}},
        {{1, 2}, {2, 3}, "+", {1, 2}},
        {{1, 2}, {2, 3}, "col", {1, 2}},
        {{}, {2, 3}, "or", {2, 3}},
    };
    for (const Case& c : cases) {
        vecmerge m(c.l, c.r);
        EXPECT_EQ(m.spec(c.word), 0) << c.word;
        EXPECT_EQ(m.keys(), c.want) << c.word;
    }
    vecmerge u({1, 3, 5}, {3, 4});
    u.spec("|");
    EXPECT_EQ(u.d[0], (std::pair<int, int>{1, -1}));  // l only: right part zeroed
    EXPECT_EQ(u.d[1], (std::pair<int, int>{3, 3}));
    EXPECT_EQ(u.d[2], (std::pair<int, int>{-1, 4}));
}

TEST(MergeEngine, FailedCopyKeepsDAndIsReported) {
    vecmerge m({1, 2, 3}, {});
    m.failkey = 2;
    EXPECT_EQ(m.spec("|"), -1);
    EXPECT_EQ(m.dcnt, 2);
    EXPECT_EQ(m.keys(), (std::vector<int>{1, 3}));
}

TEST(MergeEngine, SpecWordsAndStop) {
    cdlrmerge m;
    const char* stop = nullptr;
    const char* text = "D 5 0 2 L 1 3 1\trnel 4 res -2 lbasex 9";
    EXPECT_EQ(m.spec(text, &stop), 0);
    EXPECT_STREQ(stop, " lbasex 9");  // a word followed by a letter is none
    char buf[400];
    EXPECT_STREQ(m.tag(buf), "{ d 5:0:2:0:0, l 1:3:1:0:0, r 0:4:-2:0:0 }");
    m.spec("|");           // runs at once; the default compare pairs l and r
    EXPECT_EQ(m.dcnt, 4);  // three pairs, then the rest of r
    EXPECT_EQ(m.dpos, 13);
}

struct mergesheet {
    std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 4000, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(100000, 0);
    chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                     static_cast<int>(heap.size())};
    cwrcs w{&fv};
    // One head row and no fixed column; rows of (key1, key2, data).
    explicit mergesheet(std::vector<std::vector<int>> rows = {}) {
        w.load();
        w.setfc(0);
        w.applyspec();
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                w.setsi(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    }
    int at(int r, int c) {
        int v = -999;
        w.getsi(&v, r, c);
        return v;
    }
};

TEST(SheetMerge, RowsByOneKey) {
    mergesheet L({{5, 50}, {1, 10}, {3, 30}}), R({{4, 400}, {3, 300}}), D;
    ASSERT_EQ(rcsmergerows(&D.w, &L.w, &R.w, "|", "0", "0"), 0);
    // Keys 1, 3, 4, 5: left data at column 1, right data at column 2.
    const int want[4][3] = {{1, 10, -999}, {3, 30, 300}, {4, -999, 400}, {5, 50, -999}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(D.at(i, j), want[i][j]) << i << "," << j;
}

TEST(SheetMerge, TwoKeysPairOnlyWhenBothAgree) {
    mergesheet L({{1, 1, 11}, {1, 2, 12}}), R({{1, 2, 120}}), D;
    ASSERT_EQ(rcsmergerows(&D.w, &L.w, &R.w, "&", "0|1", "0|1"), 0);
    EXPECT_EQ(D.at(0, 0), 1);
    EXPECT_EQ(D.at(0, 1), 2);
    EXPECT_EQ(D.at(0, 2), 12);
    EXPECT_EQ(D.at(0, 3), 120);
    EXPECT_EQ(D.w.nrows(), 2);  // the head row and one pair
}

TEST(SheetMerge, BuiltTextIsExact) {
    mergesheet L(std::vector<std::vector<int>>{{1}, {2}}), R(std::vector<std::vector<int>>{{1}});
    const int place[8] = {1, 0, 1, 0, 1, 1, 1, 2};
    const int blocks[12] = {1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
    char buf[2000];
    EXPECT_STREQ(rcsmergerowtext(buf, sizeof buf, &L.w, &R.w, place, blocks, "|"),
                 " dlk 1 0 drk 1 0 dld 1 1 drd 1 2 lk  1 0 1 1 ld  1 1 1 1 rk  1 0 1 1"
                 " rd  1 1 1 1 dbase 0 dnel 0 des 1 lbase 0 lnel 2 les 1 rbase 0 rnel 1 res 1 R |");
}

TEST(TableMerge, TaggedCellsCompareByValueAndNegativeBlocksSkip) {
    mergesheet L(std::vector<std::vector<int>>{{1}, {2}}), R(std::vector<std::vector<int>>{{2}}), D;
    // Key blocks one cell; the right key goes to column 1; the left data
    // block has a negative row: that step is skipped without failing.
    crcs::cmerge m(&D.w, &L.w, &R.w);
    ASSERT_EQ(m.spec("dlk 1 0 drk 1 1 dld -1 0 lk 1 0 1 1 rk 1 0 1 1 ld -1 0 1 1"
                     " lnel 2 les 1 rnel 1 res 1 dbase 0 des 1 dlkrow 1 &"),
              0);
    // Only the pair 2/2 is written (a bytewise reading would pair 1 with 2).
    EXPECT_EQ(m.dcnt, 1);
    EXPECT_EQ(D.at(0, 0), 2);
    EXPECT_EQ(D.at(0, 1), 2);
    ckv::kv_t t;
    t.init();
    t.setst("x");
    L.w.setdata(0, 0, &t);  // a text key against a number key
    t.fini();
    ckvrcsmerge k(&D.w, &L.w, &R.w);
    k.spec("lk 1 0 1 1 rk 1 0 1 1 lnel 1 les 1 rnel 1 res 1");
    EXPECT_EQ(k.compare(), 0);  // different kinds compare equal
}

// A count from the merge words far beyond the source tables: the sequences end
// at the tables' edges (the result is that of the counts that fit).
TEST(TableMerge, CountsBeyondTheTablesEndAtTheirEdges) {
    mergesheet L(std::vector<std::vector<int>>{{1}, {2}}), R(std::vector<std::vector<int>>{{2}}), D;
    crcs::cmerge m(&D.w, &L.w, &R.w);
    ASSERT_EQ(m.spec("dlk 1 0 drk 1 1 dld -1 0 lk 1 0 1 1 rk 1 0 1 1 ld -1 0 1 1"
                     " lnel 2000000000 les 1 rnel 33333333 res 1 dbase 0 des 1 dlkrow 1 &"),
              0);
    EXPECT_EQ(m.dcnt, 1);
    EXPECT_EQ(D.at(0, 0), 2);
    EXPECT_EQ(D.at(0, 1), 2);
}

// The merge words of a fuzz input: a right data block of 2,147,483,647 rows
// and no column, over tables of no rows (left) and no columns (right). The
// merge copies nothing and ends at once.
TEST(TableMerge, DataBlockOfNoColumnsCopiesNothing) {
    struct store {
        std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 200, 0);
        std::vector<unsigned char> heap = std::vector<unsigned char>(4000, 0);
        chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                         static_cast<int>(heap.size())};
    } md, ml, mr;
    crcs::cbase d(&md.fv), l(&ml.fv), r(&mr.fv);
    ASSERT_EQ(d.fit(0, 0, 0, 1), 0);
    ASSERT_EQ(l.fit(0, 0, 0, 1), 0);
    ASSERT_EQ(r.fit(0, 0, 1, 0), 0);
    crcs::cmerge m(&d, &l, &r);
    const char* stop = nullptr;
    EXPECT_EQ(m.spec("R rnel0000000000000000000000000148568lnel14125082622rdrows"
                     "5555555555555555555555555555or",
                     &stop),
              0);
    EXPECT_STREQ(stop, "");
    EXPECT_EQ(m.rd.rows, 2147483647);
    EXPECT_EQ(m.rd.cols, 0);
    EXPECT_EQ(m.dcnt, 1);  // the right's one row, with nothing to copy
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.cols(), 1);
    EXPECT_EQ(r.rows(), 1);
}

}  // namespace
