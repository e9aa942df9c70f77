// The name tree: search order, hiding, counts, walk events, argument
// specs, the calling convention of built-ins and the start-up
// tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expr/sfoe.h"
#include "testkit.h"

namespace {

using namespace exprtest;

TEST_F(KitTest, SearchHidesEarlierSlotsAndEntries) {
    cev::cbr* f = cev::kitfind("dupname");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cev::kitvrf(f)->vrf, &dupmain);
    // The last entry of the later list wins.
    cev::cbr* c = cev::kitfind("tconst");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(cev::kitrec<cev::kitksn_t>(c)->sn, 9);
    // A slot's own name is the slot directory.
    cev::cbr* s = cev::kitfind("evk-00");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(cev::cbrisdir(s));
    EXPECT_STREQ(s->id, "evk-00");
    EXPECT_EQ(cev::kitfind("nosuch"), nullptr);
    // Max 2 of three hits: two stored, three counted.
    cev::cbr* out[3] = {nullptr, nullptr, nullptr};
    int count = -1;
    // The answer 1 only says that something was found; the hits are counted through count, which
    // goes on after both places are full. The third element of out starts as null so that a store
    // past the maximum would show.
    EXPECT_EQ(cev::cbrfind(cev::kitroot(), out, &count, 2, "tconst", 2), 1);
    EXPECT_EQ(count, 3);
    EXPECT_NE(out[1], nullptr);
    EXPECT_EQ(out[2], nullptr);
    // Mode 0 finds the first slot's entry first.
    EXPECT_EQ(cev::cbrfind(cev::kitroot(), out, &count, 1, "tconst", 0), 1);
    EXPECT_EQ(cev::kitrec<cev::kitksn_t>(out[0])->sn, 5);
    // Numbered names.
    cev::cbr* n = cev::kitfind("tnum");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->fl, cev::CBR_KLH | cev::CBR_USED);
    EXPECT_EQ(cev::kitrec<cev::kitklh_t>(n)->lo, 100);
    EXPECT_EQ(cev::kitrec<cev::kitklh_t>(n)->hi, 110);
}

// The first search closes the tree, so later installs answer -1. Looking up slot numbers still
// works: they count from 1, so evk-array at index 0 of the root is 1 and evk-main at index 17 is
// 18. The numbered slots end at evk-09, hence -1 for evk-10.
TEST_F(KitTest, SealedAfterSearch) {
    cev::kitfind("tconst");
    EXPECT_TRUE(cev::kitsealed());
    EXPECT_EQ(cev::kitinstall(9, nullptr), -1);
    EXPECT_EQ(cev::kitinstall(0, nullptr), -1);
    EXPECT_EQ(cev::kitslot("evk-main"), 18);
    EXPECT_EQ(cev::kitslot("evk-array"), 1);
    EXPECT_EQ(cev::kitslot("evk-10"), -1);
}

// Of 19 entries 18 are in use. The one left over is the end marker: a null name, and the directory
// kind without the used bit.
TEST(Kit, RootShape) {
    const cev::kitdir_t* r = cev::kitrec<cev::kitdir_t>(cev::kitroot());
    EXPECT_STREQ(r->h.id, "evk-root");
    EXPECT_EQ(r->dimdir, 19);
    EXPECT_EQ(r->maxdir, 18);
    const char* names[] = {"evk-array",  "evk-core", "evk-ctrl", "evk-math", "evk-stdio", "evk-swatch",
                           "evk-string", "evk-00",   "evk-01",   "evk-02",   "evk-03",    "evk-04",
                           "evk-05",     "evk-06",   "evk-07",   "evk-08",   "evk-09",    "evk-main"};
    for (int i = 0; i < 18; ++i) EXPECT_STREQ(cev::cbrnext(r->dir, i)->id, names[i]);
    const cev::cbr* end = cev::cbrnext(r->dir, 18);
    EXPECT_EQ(end->id, nullptr);
    EXPECT_EQ(end->fl, cev::CBR_DIR);
}

struct event {
    std::string name;
    int depth, seq, ev, acc;
    bool operator==(const event&) const = default;
};

// Mode 2 takes the last entry first, so evk-main is the first child met. The callback answers 1 on
// that visit; after that no other child is visited, but the closing events of evk-main and of the
// root still arrive, now with acc at 1, and cbrwalk returns that 1.
TEST(Kit, WalkStopsButStillClosesLevels) {
    std::vector<event> seen;
    auto cb = [](void* h, cev::cbr*, cev::cbr* node, int depth, int seq, int ev, int acc) {
        static_cast<std::vector<event>*>(h)->push_back({node->id ? node->id : "(end)", depth, seq, ev, acc});
        return ev == cev::CBR_VISIT && depth == 1 ? 1 : acc;
    };
    EXPECT_EQ(cev::cbrwalk(cb, &seen, cev::kitroot(), 2), 1);
    const std::vector<event> want = {{"evk-root", 0, 0, 10, 0}, {"evk-root", 0, 0, 0, 0},
                                     {"evk-main", 1, 1, 0, 0},  {"evk-main", 1, 1, 2, 1},
                                     {"evk-root", 0, 0, 2, 1},  {"evk-root", 0, 0, 12, 1}};
    EXPECT_EQ(seen, want);
}

TEST(Sfoe, SplitAcceptAndLetters) {
    // The accepts text is indexed by argument count. "vv.v" takes 2 or 3 arguments; "b..vvvv"
    // takes one block and then whole groups of four, so 1, 5, 9 or 13; the brackets after ten
    // letters allow up to two more, so 10 to 12.
    const struct {
        const char* spec;
        const char* parts[3];
        const char* accepts;  // counts 0-13, 'y' accepted
    } rows[] = {
        {"v", {"v", "", ""}, "-y------------"},
        {"vv.v", {"vv", "v", ""}, "--yy----------"},
        {"v..v", {"v", "", "v"}, "-yyyyyyyyyyyyy"},
        {"b..vvvv", {"b", "", "vvvv"}, "-y---y---y---y"},
        {"vvvvvvvvvv[vv]", {"vvvvvvvvvv", "vv", ""}, "----------yyy-"},
        {"..", {"", "", ""}, "y-------------"},
        {"..vv", {"", "vv", ""}, "yyy-----------"},
        {".v.", {"v", "", ""}, "-y------------"},
        {"", {"", "", ""}, "y-------------"},
        {"....", {"", "", ""}, "y-------------"},
    };
    for (const auto& r : rows) {
        const char* parts[3];
        int lens[3];
        char work[cev::kSfoeWork];
        ASSERT_EQ(cev::sfoesplit(parts, lens, work, sizeof work, r.spec), 0);
        for (int k = 0; k < 3; ++k) EXPECT_STREQ(parts[k], r.parts[k]) << r.spec << " part " << k;
        for (int n = 0; n < 14; ++n)
            EXPECT_EQ(cev::sfoeaccept(r.spec, n), r.accepts[n] == 'y' ? 0 : -1) << r.spec << " " << n;
    }
    // An index may lie past the written letters when the last part repeats: in "b..vvvv" argument
    // 0 is the block, 1 to 4 are the first group and 6 falls into the second. Without a repeating
    // part the letters end, so index 3 of "vv.b" gives -1.
    EXPECT_EQ(cev::sfoekind("b..vvvv", 0), 'b');
    EXPECT_EQ(cev::sfoekind("b..vvvv", 6), 'v');
    EXPECT_EQ(cev::sfoekind("vv.b", 2), 'b');
    EXPECT_EQ(cev::sfoekind("vv.b", 3), -1);
    EXPECT_EQ(cev::sfoekind("v", -1), -1);
    // A tiny work area cuts the parts but stays inside.
    const char* parts[3];
    int lens[3];
    char work[5];
    // Uncut, this needs 6 + 2 letters and three closing zeros, 11 characters in all. With 5, at
    // most two letters can stay, which is why 3 is added to the lengths below.
    cev::sfoesplit(parts, lens, work, sizeof work, "vvvvvv.bb");
    EXPECT_LE(lens[0] + lens[1] + lens[2] + 3, 5);
}

// The calling convention: "$zero" as the result slot, the arguments last
// to first, argument 0 on top; scratch padd + pmul x a.
TEST_F(KitTest, BuiltinCall) {
    // The sum 6 lands in the slot that "$zero" opened, and the function still sees integer 0 there
    // on entry. A stack index of 200 after the run means that the call and "$pope" left nothing
    // behind.
    vm v;
    const ckv::kv_t& r = v.run("$zero\n$sii 3\n$sii 2\n$sii 1\n$vrf3 tfunc\n$pope\n$stop");
    EXPECT_EQ(r.payload.sn, 6);
    EXPECT_EQ(gCall.argc, 3);
    EXPECT_EQ(gCall.args, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gCall.scratch, 1 + 2 * 3);
    EXPECT_EQ(gCall.resultkind, KV_KSN);
    EXPECT_EQ(gCall.resultsn, 0);
    EXPECT_EQ(v.m.spindex(), 200);
    // Ten or more arguments go through vrf with a count.
    std::string text = "$zero\n";
    for (int i = 11; i >= 1; --i) text += "$sii " + std::to_string(i) + "\n";
    vm w;
    const ckv::kv_t& r2 = w.run(text + "$vrf 11 tfunc\n$pope\n$stop");
    EXPECT_EQ(r2.payload.sn, 66);
    EXPECT_EQ(gCall.argc, 11);
    EXPECT_EQ(gCall.args.front(), 1);
    EXPECT_EQ(gCall.args.back(), 11);
    EXPECT_EQ(w.m.spindex(), 200);
    // An entry that is no function gives ER; a missing one too.
    vm x;
    // The failed call must still take its argument off the stack; otherwise "$pope" would deliver
    // the 1 instead of ER.
    EXPECT_EQ(x.run("$zero\n$sii 1\n$vrf1 tconst\n$pope\n$stop").kind, KV_KER);
    EXPECT_EQ(x.m.spindex(), 200);
    EXPECT_EQ(vm().run("$zero\n$vrf0 nosuch\n$pope\n$stop").kind, KV_KER);
}

TEST_F(KitTest, BlocksDeliverTheirFirstValue) {
    // "$ljr" leaves the place of the block as the argument and goes on at :1, so the block runs
    // when tblock calls it and ends at its own "$stop". It pushes three values; the first is
    // delivered and the other two are dropped, which the equal depths and the index 200 show.
    vm v;
    const ckv::kv_t& r =
        v.run("$zero\n$ljr :1\n$sii 10\n$sii 20\n$sii 30\n$stop\n:1 $vrf1 tblock\n$pope\n$stop");
    ASSERT_EQ(r.kind, KV_KSN);
    EXPECT_EQ(r.payload.sn, 10);
    EXPECT_EQ(gDepthBefore, gDepthAfter);
    EXPECT_EQ(v.m.spindex(), 200);
    EXPECT_EQ(vm().run("$zero\n$ljr :1\n$zero\n$stop\n:1 $vrf1 ttruth\n$pope\n$stop").payload.sn, 200);
    EXPECT_EQ(vm().run("$zero\n$ljr :1\n$sii 4\n$stop\n:1 $vrf1 ttruth\n$pope\n$stop").payload.sn, 100);
    // A block that leaves nothing delivers ER, not what lies below it.
    vm x;
    const ckv::kv_t& e = x.run("$zero\n$ljr :1\n$stop\n:1 $vrf1 tblock\n$pope\n$stop");
    EXPECT_EQ(e.kind, KV_KER);
    EXPECT_EQ(x.m.spindex(), 200);
}

TEST_F(KitTest, KitConstants) {
    EXPECT_EQ(vm().run("$nmc tconst\n$pope\n$stop").payload.sn, 9);
    EXPECT_EQ(vm().run("$nmc tnum\n$pope\n$stop").kind, KV_KER);
    EXPECT_EQ(vm().run("$nmc nosuch\n$pope\n$stop").kind, KV_KER);
    // A kit entry at a real 64-bit address.
    static cev::kitksn_t far[] = {{{"far", cev::CBR_KSN | cev::CBR_USED, kKsn}, 77}};
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(&far[0].h);
    if (a > 0xFFFFFFFFu) SUCCEED() << "entry above 4 GiB";
    cev::tprog<20> p;
    p.code[0] = 85;  // nmc
    // The pointer fills cells 1 to 4, so the next instruction stands at 5. In the second program
    // the 32-bit count takes cells 3 and 4 and the pointer 5 to 8. The count of the program must
    // be one past its last cell.
    cev::wrptr(p.code + 1, &far[0].h);
    p.code[5] = 29;  // pope
    p.code[6] = 1;   // stop
    p.count = 7;
    cevslots d, x;
    cev::cex m(&p, &d, &x, nullptr);
    m.run();
    EXPECT_EQ(m.result.payload.sn, 77);
    static cev::kitvrf_t farf[] = {{tfunc, "v", 0, 0, {"farf", cev::CBR_VRF | cev::CBR_USED, kVrf}}};
    cev::tprog<20> q;
    q.code[0] = 4;   // zero
    q.code[1] = 5;   // pone
    q.code[2] = 87;  // vrf 1 farf
    cev::wr32(q.code + 3, 1);
    cev::wrptr(q.code + 5, &farf[0].h);
    q.code[9] = 29;
    q.code[10] = 1;
    q.count = 11;
    cev::cex n(&q, &d, &x, nullptr);
    n.run();
    EXPECT_EQ(n.result.payload.sn, 1);
}

TEST(Kit, StartupTables) {
    // A flag word is the kind plus the low bit for an entry in use: 0x21 for a stream, 0x20 alone
    // on the marker that ends the table. The second table follows the same rule with 0x101 and
    // 0x100.
    const cev::kitkpd_t* pd = cev::kitstdiopd();
    EXPECT_STREQ(pd[0].h.id, "stdin");
    EXPECT_EQ(pd[0].pd, stdin);
    EXPECT_EQ(pd[1].pd, stdout);
    EXPECT_EQ(pd[2].pd, stderr);
    EXPECT_EQ(pd[1].h.fl, 0x21u);
    EXPECT_EQ(pd[3].h.id, nullptr);
    EXPECT_EQ(pd[3].h.fl, 0x20u);
    const cev::kitkkv_t* kv = cev::kitcorekv();
    const char* names[] = {"NAV", "NUL", "ERR", "NULPD", "NULPC"};
    const int kinds[] = {KV_KNA, KV_KNU, KV_KER, KV_KPD, KV_KPC};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(kv[i].h.id, names[i]);
        EXPECT_EQ(kv[i].h.fl, 0x101u);
        EXPECT_EQ(kv[i].kv->kind, kinds[i]);
        EXPECT_EQ(kv[i].kv->flags, 0);
    }
    EXPECT_EQ(kv[3].kv->payload.pd, nullptr);
    EXPECT_EQ(kv[5].h.id, nullptr);
    EXPECT_EQ(kv[5].h.fl, 0x100u);
}

}  // namespace
