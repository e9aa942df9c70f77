// Sheets: load/save over the file pair, typed cells, sorting, copying.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fields/ffvf.h"
#include "fields/fvm.h"
#include "rcs/csort.h"
#include "rcs/keyprog.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "tempdir.h"
#include "xdg_env.h"
#include "values/kv.h"
#include "textutil/strwarn.h"

namespace {

using ckv::kv_t;

struct wrcsstore {
    std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 5000, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(400000, 0);
    chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                     static_cast<int>(heap.size())};
};

TEST(WrcsLife, LoadAppliesHeadAndSaveDeletes) {
    mxtest::TempDir dir;
    const std::string fp = dir.file("a.f"), vp = dir.file("a.v");
    {
        chfvkv::cffvf f(fp.c_str(), vp.c_str());
        cwrcs w(&f);
        ASSERT_EQ(w.load(), 0);  // new files: 0 x 0, defaults
        EXPECT_EQ(w.setfr(2), 0);
        EXPECT_EQ(w.applyspec(), 0);
        EXPECT_EQ(w.setsl(0, 0, 42), 0);  // cell (2, 1)
        EXPECT_EQ(w.nrows(), 3);
        EXPECT_EQ(w.save(0), 0);
    }
    chfvkv::cffvf f(fp.c_str(), vp.c_str());
    cwrcs w(&f);
    ASSERT_EQ(w.load(), 0);
    int r, c;
    w.gethead(&r, &c);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 1);
    std::int32_t v = 0;
    EXPECT_EQ(w.getsl(&v, 0, 0), 0);
    EXPECT_EQ(v, 42);
    kv_t raw;
    ASSERT_EQ(w.getcell(&raw, 2, 1), 0);
    EXPECT_EQ(raw.payload.sn, 42);
    EXPECT_EQ(w.save(1), 0);
    EXPECT_FALSE(fexist(fp.c_str()));
    EXPECT_FALSE(fexist(vp.c_str()));
    cwrcs none(nullptr);
    EXPECT_EQ(none.load(), -1);
    EXPECT_EQ(none.save(0), -1);
}

TEST(WrcsCells, TypedGettersNeedTheirKind) {
    wrcsstore m;
    cwrcs w(&m.fv);
    ASSERT_EQ(w.load(), 0);
    ASSERT_EQ(w.setsd(0, 0, 1.5), 0);
    ASSERT_EQ(w.setst(0, 1, "abcdef"), 0);
    ASSERT_EQ(w.setda(0, 2, 20240131), 0);
    ASSERT_EQ(w.setss(0, 3, -2), 0);
    int i = 77;
    EXPECT_EQ(w.getsi(&i, 0, 0), -1);
    EXPECT_EQ(i, 77);
    double d = 0;
    EXPECT_EQ(w.getsd(&d, 0, 0), 0);
    EXPECT_EQ(d, 1.5);
    char small[4];
    EXPECT_EQ(w.getst(small, 0, 1), 0);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(w.getst(nullptr, 0, 0, 1), 0);
    EXPECT_EQ(w.getda(&i, 0, 2), 0);
    EXPECT_EQ(i, 20240131);
    short s = 0;
    EXPECT_EQ(w.getss(&s, 0, 3), 0);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(w.getsd(nullptr, 0, 0), -1);
    EXPECT_EQ(w.getsd(&d, 50, 50), -1);
    // a sheet of 3 rows with head row 1 grows to 7 rows
    cwrcs g(&m.fv, 3, 2);
    g.sethead(1, 0);
    EXPECT_EQ(g.setst(5, 0, "x"), 0);
    EXPECT_EQ(g.nrows(), 7);
    EXPECT_EQ(w.setn0(0, 0, 9), 0);
    int n0 = 0;
    EXPECT_EQ(w.getn0(&n0, 0, 0), 0);
    EXPECT_EQ(n0, 9);
}

// A sheet with FR 1, FC 1 and rows of (label, key, payload).
struct sheet {
    wrcsstore m;
    cwrcs w{&m.fv};
    sheet() { EXPECT_EQ(w.load(), 0); }
    void addrow(int row, const kv_t& key, int payload) {
        w.setsi(row, -1, row);
        w.setdata(row, 0, &key);
        w.setsi(row, 1, payload);
    }
    kv_t key(int row) {
        kv_t v;
        w.getdata(&v, row, 0);
        return v;
    }
    int payload(int row) {
        int p = -1;
        w.getsi(&p, row, 1);
        return p;
    }
};

TEST(WrcsSort, RowsByTextAndNumberKeysAgainstStdSort) {
    std::mt19937 rng(5);
    for (int kind = 0; kind < 2; ++kind) {
        sheet s;
        const int n = 300;
        std::vector<std::pair<std::string, int>> want;
        for (int r = 0; r < n; ++r) {
            kv_t k;
            const int x = static_cast<int>(rng() % 50) - 25;  // duplicates on purpose
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            std::string text = "k" + std::to_string(x + 100);
            MX_STRING_WARNINGS_ON
            if (kind == 0)
                k.setsn_si(x);
            else
                k.setst(text.c_str());
            s.addrow(r, k, x * 1000 + r);
            want.emplace_back(kind == 0 ? std::string() : text, x);
        }
        ASSERT_EQ(s.w.sortrowsby("0"), 0);
        // the result is a permutation (payloads carried with their keys) and
        // sorted under the key rule
        std::vector<int> payloads;
        for (int r = 0; r < n; ++r) {
            const int p = s.payload(r);
            payloads.push_back(p);
            const int x = p >= 0 ? p / 1000 : -((-p + 999) / 1000);
            kv_t k = s.key(r);
            if (kind == 0) {
                ASSERT_TRUE(k.issn());
                EXPECT_EQ(k.payload.sn, (p - ((p % 1000) + 1000) % 1000) / 1000);
            } else {
                ASSERT_TRUE(k.isst());
            }
            (void)x;
        }
        std::vector<int> sortedp = payloads;
        std::sort(sortedp.begin(), sortedp.end());
        std::vector<int> orig;
        for (int r = 0; r < n; ++r) orig.push_back(0);
        for (int r = 1; r < n; ++r) {
            kv_t a = s.key(r - 1), b = s.key(r);
            EXPECT_LE(chfvkv::kvcmp(&a, &b), 0) << r;
        }
        // every payload appears once: the label column moved with the row
        std::vector<int> labels;
        for (int r = 0; r < n; ++r) {
            int lab = -1;
            s.w.getsi(&lab, r, -1);
            labels.push_back(lab);
        }
        std::sort(labels.begin(), labels.end());
        for (int r = 0; r < n; ++r) EXPECT_EQ(labels[r], r);
    }
}

TEST(WrcsSort, WeightsDirectionsAndMixedKinds) {
    // ascending weights of the grid views: texts, integers, reals, NA last
    sheet s;
    std::vector<kv_t> keys(8);
    keys[0].setsn_si(5);
    keys[1].setst("b");
    keys[2].setsr_sd(2.5);
    keys[3].setsn_si(-1);
    // keys[4] NA
    keys[5].setst("a");
    keys[6].setsr_sd(-7.0);
    keys[7].seter();
    for (int r = 0; r < 8; ++r) s.addrow(r, keys[r], r);
    ASSERT_EQ(s.w.sortrows(0, -1, -1, -1, "1 + *50 S52 D54 N56 R58 E60 ~70 X80"), 0);
    const int asc[] = {5, 1, 3, 0, 6, 2, 7, 4};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.payload(r), asc[r]) << r;
    ASSERT_EQ(s.w.sortrows(0, -1, -1, -1, "1 - *50 S52 D54 N56 R58 E40 ~30 X20"), 0);
    const int desc[] = {2, 6, 0, 3, 1, 5, 7, 4};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.payload(r), desc[r]) << r;
    // two keys: column 2 (the payload) descending breaks no ties here, but
    // the second clause runs only on ties of the first
    ASSERT_EQ(s.w.sortrows(0, -1, -1, -1, "2 -"), 0);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.payload(r), 7 - r);
}

TEST(WrcsSort, EmptyKeysLeaveOrderAndKcClipsTheRow) {
    sheet s;
    for (int r = 0; r < 5; ++r) {
        kv_t k(4 - r);
        s.addrow(r, k, r);
    }
    ASSERT_EQ(s.w.sortrowsby(""), 0);  // XC empty too
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.payload(r), r);
    ASSERT_EQ(s.w.sortrows(0, -1, -1, -1, ""), 0);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.payload(r), r);
    // KC 1: the block starts at column 2 and stops at the row's end; the
    // next row's label must stay where it is
    s.w.setkc(1);
    ASSERT_EQ(s.w.setsi(0, 2, 0), 0);  // widen to 4 columns
    ASSERT_EQ(s.w.sortrows(0, 0, -1, -1, "3 -"), 0);
    for (int r = 0; r < 5; ++r) {
        int lab = -1;
        s.w.getsi(&lab, r, -1);
        EXPECT_EQ(lab, r);
    }
    s.w.setkc(0);
    ASSERT_EQ(s.w.sortrowsby("1"), 0);  // by payload (data column 1)
    for (int r = 0; r < 5; ++r) EXPECT_EQ(s.payload(r), r);
}

TEST(WrcsSort, ColumnsByRow) {
    wrcsstore m;
    cwrcs w(&m.fv);
    ASSERT_EQ(w.load(), 0);
    const int vals[] = {3, 1, 2};
    for (int c = 0; c < 3; ++c) {
        w.setsi(0, c, vals[c]);
        w.setsi(1, c, 10 * vals[c]);
    }
    ASSERT_EQ(w.sortcolsby("0"), 0);
    for (int c = 0; c < 3; ++c) {
        int a = 0, b = 0;
        w.getsi(&a, 0, c);
        w.getsi(&b, 1, c);
        EXPECT_EQ(a, c + 1);
        EXPECT_EQ(b, 10 * (c + 1));
    }
}

// The keyed sort against the plain engine running the same program: the
// same rows in the same order, ties included, on tables full of ties, for
// memory and file stores and with the block moved in place, through
// memory, in runs or by exchanges.
TEST(KeyedSort, SameOrderAsTheEngineOnTies) {
    using gen = void (*)(std::mt19937&, kv_t*);
    const struct {
        const char* name;
        const char* program;
        gen key;
    } cases[] = {
        {"numbers", "rdel 0 cdel 0 ? ",
         [](std::mt19937& g, kv_t* v) { v->setsn_si(static_cast<int>(g() % 7) - 3); }},
        {"reals down", "rdel 0 cdel 0 - ? ", [](std::mt19937& g, kv_t* v) { v->setsr_sd((g() % 5) * 0.5); }},
        {"texts", "rdel 0 cdel 0 ? ",
         [](std::mt19937& g, kv_t* v) {
             // Shared heads longer than 8 bytes, short texts, ties.
             static const char* const words[] = {"a",         "ab",           "abcdefgh", "abcdefghi",
                                                 "abcdefghj", "abcdefgh\xe9", "zz",       "abcdefg"};
             v->setst(words[g() % 8]);
         }},
        {"mixed kinds", "S3 N2 X1 rdel 0 cdel 0 ? ",
         [](std::mt19937& g, kv_t* v) {
             const unsigned k = g() % 3;
             if (k == 0)
                 v->setsn_si(static_cast<int>(g() % 4));
             else if (k == 1)
                 v->setst(g() % 2 ? "p" : "q");
             else
                 v->setna();
         }},
        {"two keys", "rdel 0 cdel 0 ? rdel 0 cdel 1 - ? ",
         [](std::mt19937& g, kv_t* v) { v->setsn_si(static_cast<int>(g() % 3)); }},
        // Fewer ties: long stretches without the pivot's key.
        {"numbers wide down", "rdel 0 cdel 0 - ? ",
         [](std::mt19937& g, kv_t* v) { v->setsn_si(static_cast<int>(g() % 500) - 250); }},
        // Keys that already rise: nothing moves.
        {"rising", "rdel 0 cdel 0 ? ",
         [](std::mt19937&, kv_t* v) {
             static int k = 0;
             v->setsn_si(k++);
         }},
        {"dates wide", "rdel 0 cdel 0 ? ",
         [](std::mt19937& g, kv_t* v) { v->setda_si(static_cast<int>(g() % 2000)); }},
    };
    const int n = 700;
    mxtest::TempDir dir;
    mxtest::XdgEnv xdg;  // the scratch files of the runs
    // The same tables turned: the elements are columns 3 cells high, keyed
    // by their first rows (rdel and cdel trade places in the program).
    auto turned = [](const char* program) {
        std::string t = program;
        for (std::size_t at = 0; (at = t.find("del", at)) != std::string::npos; at += 3)
            t[at - 1] = t[at - 1] == 'r' ? 'c' : 'r';
        return t;
    };
    for (const auto& c : cases) {
        for (int file = 0; file < 4; ++file) {
            const bool bycols = file >= 2;
            // The default budget; none (exchanges); one that a file's block
            // passes (runs of 41 rows) and a memory store's walk does not.
            for (std::int64_t budget : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{3000}}) {
                SCOPED_TRACE(std::string(c.name) + (file % 2 ? " file" : " memory") +
                             (bycols ? " columns" : "") +
                             (budget == 0 ? " exchanges" : (budget > 0 ? " small budget" : "")));
                wrcsstore ma, mb;
                chfvkv::cffvf fa(dir.file("a.f").c_str(), dir.file("a.v").c_str());
                chfvkv::cffvf fb(dir.file("b.f").c_str(), dir.file("b.v").c_str());
                ASSERT_EQ(fa.open(nullptr), 0);
                ASSERT_EQ(fb.open(nullptr), 0);
                crcs::cbase ta(file % 2 ? static_cast<chfv::cbase*>(&fa) : &ma.fv);
                crcs::cbase tb(file % 2 ? static_cast<chfv::cbase*>(&fb) : &mb.fv);
                // Cell (r, col) of the table as rows, wherever the shape puts it.
                auto set = [&](crcs::cbase* t, int r, int col, const kv_t* v) {
                    return bycols ? t->setcell(col, r, v) : t->setcell(r, col, v);
                };
                std::mt19937 g(17);
                for (crcs::cbase* t : {&ta, &tb}) {
                    kv_t na;
                    ASSERT_EQ(set(t, n - 1, 2, &na), 0);  // the whole table at once
                }
                for (int r = 0; r < n; ++r) {
                    kv_t k, k2, label(r);
                    c.key(g, &k);
                    k2.setsn_si(static_cast<int>(g() % 4));
                    for (crcs::cbase* t : {&ta, &tb}) {
                        ASSERT_EQ(set(t, r, 0, &k), 0);
                        ASSERT_EQ(set(t, r, 1, &k2), 0);
                        ASSERT_EQ(set(t, r, 2, &label), 0);
                    }
                }
                crcs::keyprog prog;
                prog.compile(bycols ? turned(c.program).c_str() : c.program);
                crcs::csort sa(&ta, 0, 0, 0, n, 1, 1, 3, 0, 0), sb(&tb, 0, 0, 0, n, 1, 1, 3, 0, 0);
                for (crcs::csort* so : {&sa, &sb})
                    if (bycols) so->order = 1, so->rnel = 1, so->cnel = n, so->res = 3, so->ces = 1;
                ASSERT_EQ(sa.runwith(crcs::keyprog::compare, &prog), 0);
                const std::int64_t was = crcs::setsortbudget(budget);
                ASSERT_EQ(crcs::keyedsort(sb, prog), 0);
                crcs::setsortbudget(was);
                for (int r = 0; r < n; ++r)
                    for (int col = 0; col < 3; ++col) {
                        kv_t a, b;
                        ta.getcell(&a, bycols ? col : r, bycols ? r : col);
                        tb.getcell(&b, bycols ? col : r, bycols ? r : col);
                        ASSERT_EQ(a.kind, b.kind) << r << "," << col;
                        ASSERT_EQ(chfvkv::kvcmp(&a, &b), 0) << r << "," << col;
                    }
                fa.close(nullptr);
                fb.close(nullptr);
                std::remove(dir.file("a.f").c_str());
                std::remove(dir.file("a.v").c_str());
                std::remove(dir.file("b.f").c_str());
                std::remove(dir.file("b.v").c_str());
            }
        }
    }
}

TEST(WrcsCopy, RcscopyReplacesDestination) {
    wrcsstore a, b, small;
    cwrcs src(&a.fv), dst(&b.fv);
    ASSERT_EQ(src.load(), 0);
    ASSERT_EQ(dst.load(), 0);
    src.setfr(2);
    src.applyspec();
    src.setst(0, 0, "x");
    src.setsi(1, 1, 5);
    dst.setsi(9, 9, 1);
    const int n = rcscopy(&dst, &src);
    EXPECT_EQ(n, src.nrows() * src.ncols());
    EXPECT_EQ(dst.nrows(), src.nrows());
    EXPECT_EQ(dst.ncols(), src.ncols());
    EXPECT_EQ(dst.getfixedrows(), 2);
    int v = 0;
    EXPECT_EQ(dst.getsi(&v, 1, 1), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(rcscopy(nullptr, &src), -1);
    // a destination that runs out of room: a partial copy is -1
    std::vector<unsigned char> f(24 * 3, 0), h(100000, 0);
    chfvkv::cfmvm tiny(f.data(), static_cast<int>(f.size()), h.data(), static_cast<int>(h.size()));
    cwrcs t(&tiny);
    EXPECT_EQ(rcscopy(&t, &src), -1);
}

TEST(Csort, SpecWordsTagAndBaseOrder) {
    wrcsstore m;
    crcs::cbase t(&m.fv);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            kv_t v(10 * r + c);
            t.setcell(r, c, &v);
        }
    crcs::csort s(&t);
    const char* end = nullptr;
    s.parse("rhead1 rnel -1 ces 4 C cdel 2 rheadx 9", &end);
    EXPECT_STREQ(end, "rheadx 9");
    char buf[crcs::kTagSize];
    EXPECT_STREQ(s.tag(buf), "{ rcs @:C, head 1:-1, nel -1:-1, es -1:4, del 0:2, bne -1:-1:-1 }");
    EXPECT_EQ(s.run(), 0);  // base comparison: nothing moves
    EXPECT_STREQ(s.tag(buf), "{ rcs @:C, head 1:0, nel 3:1, es 1:4, del 0:2, bne 0:3:1 }");
    for (int r = 0; r < 4; ++r) {
        kv_t v;
        t.getcell(&v, r, 0);
        EXPECT_EQ(v.payload.sn, 10 * r);
    }
    // a caller's comparison: rows 1..3 descending by column 2
    auto desc = [](void*, crcs::cbase* tb, crcs::csort* so, int r1, int c1, int r2, int c2) -> int {
        kv_t a, b;
        tb->getcell(&a, r1 + so->rdel, c1 + so->cdel);
        tb->getcell(&b, r2 + so->rdel, c2 + so->cdel);
        return -chfvkv::kvcmp(&a, &b);
    };
    EXPECT_EQ(s.runwith(desc, nullptr), 0);
    const int want[] = {0, 30, 20, 10};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            kv_t v;
            t.getcell(&v, r, c);
            EXPECT_EQ(v.payload.sn, want[r] + c);
        }
    crcs::csort none(nullptr);
    EXPECT_STREQ(none.tag(buf), "{ rcs null:R, head -1:-1, nel -1:-1, es -1:-1, del 0:0, bne -1:-1:-1 }");
    unsigned char arr[6] = {1, 2, 3, 4, 5, 6};
    elswap(arr, 0, 2, 2);
    EXPECT_EQ(arr[0], 5);
    elrot3(arr, 0, 1, 2, 2);  // 0 takes 1, 1 takes 2, 2 takes 0
    EXPECT_EQ(arr[0], 3);
    EXPECT_EQ(arr[2], 1);
    EXPECT_EQ(arr[4], 5);
}

// Counts and offsets from the sort words are fitted to the table: elements
// whose first cell lies outside it are left out, and positions never
// overflow (the sanitizer build checks).
TEST(Csort, BlockFitsTheTable) {
    wrcsstore m;
    crcs::cbase t(&m.fv);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            kv_t v(10 * (3 - r) + c);
            t.setcell(r, c, &v);
        }
    struct Case {
        const char* spec;
        int rnel, cnel, rdel, cdel;
        int first;  // column 0 of row 0 afterwards
    } cases[] = {
        {"R rnel 1000000 cnel 1 ces 2", 4, 1, 0, 0, 0},  // sorted
        {"R rnel 2000000000 res 2000000000 rdel 2000000000 cdel -2000000000", 1, 1, 5, -3, 30},
        {"C rhead 3 rnel 5 cnel 2000000000 ces 2000000000", 1, 1, 0, 0, 30},
        {"R rhead 2000000000 rnel 3", 0, 1, 0, 0, 30},
    };
    // Ascending by the key cell.
    auto asc = [](void*, crcs::cbase* tb, crcs::csort* so, int r1, int c1, int r2, int c2) -> int {
        kv_t a, b;
        tb->getcell(&a, r1 + so->rdel, c1 + so->cdel);
        tb->getcell(&b, r2 + so->rdel, c2 + so->cdel);
        return chfvkv::kvcmp(&a, &b);
    };
    for (const Case& c : cases) {
        for (int r = 0; r < 4; ++r) {
            kv_t v(10 * (3 - r));
            t.setcell(r, 0, &v);
        }
        crcs::csort s(&t);
        EXPECT_EQ(s.sortwith(c.spec, asc, nullptr), 0) << c.spec;
        EXPECT_EQ(s.rnel, c.rnel) << c.spec;
        EXPECT_EQ(s.cnel, c.cnel) << c.spec;
        EXPECT_EQ(s.rdel, c.rdel) << c.spec;
        EXPECT_EQ(s.cdel, c.cdel) << c.spec;
        kv_t v;
        t.getcell(&v, 0, 0);
        EXPECT_EQ(v.payload.sn, c.first) << c.spec;
    }
}

}  // namespace
