// The client's slots of the name tree: the general kit's lists, the
// layouts of "evk-array" and "evk-03", lookups, compiles and the routing of
// the general kit's names to their home kits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "kitrun.h"
#include "kits/genkit.h"
#include "kits/kitgen.h"
#include "kits/kittree.h"

namespace {

using kittest::show;

// h must be the header inside a directory record, as the record is reached from its header.
const cev::kitdir_t* dirof(const cev::cbr* h) { return cev::kitrec<cev::kitdir_t>(h); }

// The slot directory of a slot name.
const cev::kitdir_t* slotdir(const char* name) {
    const cev::kitdir_t* root = dirof(cev::kitroot());
    // Slot numbers count from 1 and cbrnext steps from the first record, hence the - 1.
    return dirof(cev::cbrnext(root->dir, cev::kitslot(name) - 1));
}

TEST(KitTree, GeneralKitList) {
    const cev::cbr* vrfdir = cev::kitfind("D-genvrf");
    ASSERT_NE(vrfdir, nullptr);
    const cev::kitdir_t* d = dirof(vrfdir);
    // maxdir counts the records in use; dimdir is one more, for the end marker.
    EXPECT_EQ(d->maxdir, 467);
    EXPECT_EQ(d->dimdir, 468);
    std::map<std::string, int> groups;
    std::set<std::string> names;
    const cev::cbr* h = d->dir;
    // The loop leaves h on the record after the last one in use, which the checks below it expect
    // to be the end marker: no id, and the kind flag without CBR_USED.
    for (int i = 0; i < d->maxdir; ++i, h = cev::cbrnext(h, 1)) {
        ASSERT_EQ(h->fl, cev::CBR_VRF | cev::CBR_USED) << i;
        // cbrnext gets just a header and a count, for records of several types, so the record size
        // in es has to be right before the walk goes on.
        ASSERT_EQ(h->es, static_cast<std::int32_t>(sizeof(cev::kitvrf_t)));
        EXPECT_TRUE(names.insert(h->id).second) << h->id << " stands twice";
        const cev::kitvrf_t* v = cev::kitvrf(h);
        EXPECT_EQ(v->padd, 0);
        EXPECT_EQ(v->pmul, 0);
        // Counts the names per parameter spec. Letters before a single dot are required and those
        // after it optional: vvvvvvvvvv.vv takes 10 to 12 arguments.
        ++groups[v->sfoe];
    }
    EXPECT_EQ(h->id, nullptr);
    EXPECT_EQ(h->fl, cev::CBR_VRF);
    // The counts add up to 467, the length of the list. A name given another spec lowers one group
    // and raises another, so the comparison fails even when the total stays the same.
    const std::map<std::string, int> want = {
        {"v", 168},        {".", 106},          {"vv", 51},      {"vvvv", 23},
        {"vvv", 14},       {"b.v", 13},         {"vv.v", 12},    {"v.v", 11},
        {"vvv.v", 11},     {"v..v", 8},         {"vvvv.vvv", 7}, {"..", 6},
        {".v.", 4},        {"vvv.vvvvvvvv", 3}, {"vvvvv", 3},    {"vvvvvvv", 3},
        {"...", 2},        {"..vv", 2},         {"bv.v", 2},     {"vvvv.vv", 2},
        {"b", 1},          {"v..", 1},          {"v.v..", 1},    {"v.vv", 1},
        {"v.vvvvv", 1},    {"vv..", 1},         {"vv.vv", 1},    {"vv.vvv", 1},
        {"vv.vvvvvv", 1},  {"vvv..", 1},        {"vvv.vv", 1},   {"vvv.vvv", 1},
        {"vvvv.vvvvv", 1}, {"vvvvv.v", 1},      {"vvvvvv", 1},   {"vvvvvvvvvv.vv", 1},
    };
    EXPECT_EQ(groups, want);
    // "DL-evkgen" holds its four directories in this order.
    const cev::kitdir_t* gen = mxkits::gendir();
    const char* order[] = {"D-genlh", "D-genvrf", "D-genksn", "D-genkkv"};
    ASSERT_EQ(gen->maxdir, 4);
    h = gen->dir;
    for (const char* name : order) {
        EXPECT_STREQ(h->id, name);
        h = cev::cbrnext(h, 1);
    }
    EXPECT_EQ(h->id, nullptr);
    const cev::kitdir_t* kkv = dirof(cev::kitfind("D-genkkv"));
    EXPECT_EQ(kkv->maxdir, 3);
    EXPECT_EQ(kkv->dimdir, 4);
}

TEST(KitTree, SlotLayouts) {
    // "evk-array": slot -> one directory (record and end marker) -> the list.
    const cev::kitdir_t* top = dirof(slotdir("evk-array")->dir);
    // The directory between slot and list has an empty name, so it is reached by position.
    EXPECT_STREQ(top->h.id, "");
    EXPECT_EQ(top->maxdir, 1);
    EXPECT_EQ(top->dimdir, 2);
    EXPECT_EQ(cev::cbrnext(top->dir, 1)->id, nullptr);
    const cev::kitdir_t* list = dirof(top->dir);
    EXPECT_EQ(list->maxdir, 14);
    EXPECT_EQ(list->dimdir, 15);
    // The order is part of the check, as the walk compares record by record.
    const char* arnames[] = {"ariter",   "arsort", "ariterindex", "arsortvalindex", "arsortrefindex",
                             "arset",    "arget",  "arnel",       "armax",          "arcreate",
                             "ardelete", "frto",   "frto_ref",    "frto_val"};
    const cev::cbr* h = list->dir;
    for (const char* name : arnames) {
        EXPECT_STREQ(h->id, name);
        h = cev::cbrnext(h, 1);
    }
    EXPECT_EQ(h->id, nullptr);
    EXPECT_EQ(h->fl, cev::CBR_VRF);
    // "evk-03": one directory with three lists: typeof, ten kinds, two null pointers.
    const cev::kitdir_t* k3 = dirof(slotdir("evk-03")->dir);
    ASSERT_EQ(k3->maxdir, 3);
    // counts and kinds run in parallel, one entry per list of the slot.
    const int counts[] = {1, 10, 2};
    const std::uint32_t kinds[] = {cev::CBR_VRF, cev::CBR_KSN, cev::CBR_KPD};
    h = k3->dir;
    for (int i = 0; i < 3; ++i, h = cev::cbrnext(h, 1)) {
        const cev::kitdir_t* l = dirof(h);
        EXPECT_EQ(l->maxdir, counts[i]);
        EXPECT_EQ(l->dimdir, counts[i] + 1);
        // maxdir steps from the first record land on the end marker.
        const cev::cbr* end = cev::cbrnext(l->dir, l->maxdir);
        EXPECT_EQ(end->id, nullptr);
        EXPECT_EQ(end->fl, kinds[i]);
        // A step of 0 stays on the first record, which differs from the end marker's flags by
        // CBR_USED.
        EXPECT_EQ(cev::cbrnext(l->dir, 0)->fl, kinds[i] | cev::CBR_USED);
    }
    const cev::cbr* nullpd = cev::kitfind("nullpd");
    ASSERT_NE(nullpd, nullptr);
    EXPECT_EQ(nullpd->fl, cev::CBR_KPD | cev::CBR_USED);
    // The record itself is found; it is the pointer stored in it that is null. A failed lookup
    // would have given a null record instead.
    EXPECT_EQ(cev::kitrec<cev::kitkpd_t>(nullpd)->pd, nullptr);
    // Empty slots hold one directory with no record in use.
    for (const char* empty : {"evk-05", "evk-07", "evk-08", "evk-09"})
        EXPECT_EQ(dirof(slotdir(empty)->dir)->maxdir, 0) << empty;
}

TEST(KitTree, Lookups) {
    // typeof answers from "evk-03", not the core kit.
    const cev::cbr* t = cev::kitfind("typeof");
    // Searching inside the slot alone gives the record expected to win. Comparing addresses then
    // tells it from a record of the same name elsewhere, which a comparison of ids could not.
    cev::cbr* in03 = nullptr;
    ASSERT_TRUE(cev::cbrfindone(const_cast<cev::cbr*>(&slotdir("evk-03")->h), &in03, "typeof", 2));
    EXPECT_EQ(t, in03);
    // openrcs: the general kit's record, spec "v".
    const cev::cbr* o = cev::kitfind("openrcs");
    ASSERT_NE(o, nullptr);
    // The two bounds place the record inside the general kit's table, whatever its index there.
    EXPECT_GE(o, &mxkits::lgenvrf[0].h);
    EXPECT_LE(o, &mxkits::lgenvrf[mxkits::kgenvrf - 1].h);
    EXPECT_STREQ(cev::kitvrf(o)->sfoe, "v");
    // arget lies only in "evk-array", searched last; "evk-array" is the directory.
    cev::cbr* inarr = nullptr;
    ASSERT_TRUE(cev::cbrfindone(const_cast<cev::cbr*>(&slotdir("evk-array")->h), &inarr, "arget", 2));
    EXPECT_EQ(cev::kitfind("arget"), inarr);
    EXPECT_EQ(cev::kitfind("evk-array"), &slotdir("evk-array")->h);
    // genhome names the slot a general kit name is routed to, in any case of letters as DLOG
    // shows, or gives null when there is none. The routing test relies on setrowcount having a
    // home and clearchart having none.
    EXPECT_STREQ(mxkits::genhome("setrowcount"), "evk-00");
    EXPECT_STREQ(mxkits::genhome("DLOG"), "evk-stdio");
    EXPECT_EQ(mxkits::genhome("clearchart"), nullptr);
}

struct treerow {
    const char* src;
    const char* want;
};

class TreeRun : public ::testing::TestWithParam<treerow> {};

TEST_P(TreeRun, Result) {
    kittest::runner r;
    EXPECT_EQ(show(r.run(GetParam().src)), GetParam().want) << GetParam().src << "\n" << r.msgs.text();
}

// The A names count up from A0: 912318312 + 3650 = 912321962 for A3650. The kvk constants carry
// the numbers typeof returns: 9 * 100 + 10 = 910 for string and memory, and the other eight add up
// to 1 + 2 + ... + 8 = 36. The ariter rows take 1, 5 and 9 arguments, the block plus whole groups
// of four.
INSTANTIATE_TEST_SUITE_P(
    Kits, TreeRun,
    ::testing::Values(
        treerow{"A0", "sn:912318312"}, treerow{"A3650", "sn:912321962"}, treerow{"typeof(nullpd)", "sn:6"},
        treerow{"nullpd", "pd:null"}, treerow{"nullpc", "pd:null"}, treerow{"typeof(nul)", "sn:2"},
        treerow{"nul", "nu"}, treerow{"nav", "na"}, treerow{"err", "er"}, treerow{"typeof(err)", "sn:3"},
        treerow{"typeof(1)", "sn:4"}, treerow{"typeof(1.5)", "sn:5"}, treerow{"typeof(\"a\")", "sn:9"},
        treerow{"typeof(nav)", "sn:1"}, treerow{"kvkstring * 100 + kvkmemory", "sn:910"},
        treerow{"kvknumber + kvkdouble + kvkdate + kvknull + kvkerror + kvkna + kvkpdata + kvkpcode",
                "sn:36"},
        treerow{"setcolbreakclear()", "sn:0"}, treerow{"clearchart(5)", "sn:0"},
        treerow{"setbandloop(1,2,3,4,5,6,7,8,9,10)", "sn:0"},
        treerow{"setbandloop(1,2,3,4,5,6,7,8,9,10,11)", "sn:0"},
        treerow{"setbandloop(1,2,3,4,5,6,7,8,9,10,11,12)", "sn:0"}, treerow{"ariter(0)", "sn:0"},
        treerow{"ariter(0, 0, 1, 1, 0)", "sn:0"}, treerow{"ariter(0, 0, 1, 1, 0, 0, 1, 1, 0)", "sn:0"},
        treerow{"setrowcount(5)", "sn:0"},
        // the general kit's getrcsvalue ("vvv.vv") reaches the body of "evk-01": 1 is no store
        treerow{"getrcsvalue(1, 2, 3, 4, 5)", "er"}, treerow{"rcsns(openrcs(\"/nonexistent/x\"))", "er"},
        treerow{"AP + ALL", "sn:436254436"}));

// typeof over every kind, including those no program literal makes.
TEST(KitTree, TypeofKinds) {
    // Calling the record's function directly goes round the compiler, which offers no literal for
    // some of these kinds. The last two arguments may be null here because typeof reads nothing
    // but the first argument's kind.
    const cev::kitvrf_t* t = cev::kitvrf(cev::kitfind("typeof"));
    const struct {
        std::int32_t kind;
        // KV_KNN and KV_KNP have no number of their own and answer 3, the same as an error.
        int want;
    } cases[] = {{KV_KNA, 1}, {KV_KNU, 2}, {KV_KER, 3}, {KV_KSN, 4},  {KV_KSR, 5}, {KV_KPD, 6},
                 {KV_KPC, 7}, {KV_KDA, 8}, {KV_KST, 9}, {KV_KMB, 10}, {KV_KNN, 3}, {KV_KNP, 3}};
    for (const auto& c : cases) {
        ckv::kv_t arg;
        arg.kind = c.kind;  // the payload stays zero; typeof reads the kind only
        ckv::cv_t args;
        args.init(1, &arg);
        ckv::kv_t r;
        t->vrf(&r, &args, nullptr, nullptr);
        EXPECT_EQ(r.payload.sn, c.want) << c.kind;
        // Puts back a kind without payload before arg goes out of scope, as the string and memory
        // kinds were set over a payload that was never filled.
        arg.kind = KV_KNA;
    }
}

// Counts the compiler refuses: the message and the integer 0 in place of the call.
TEST(KitTree, RefusedCounts) {
    const struct {
        const char* src;
        // Null where no message is checked. A3651 is one past the last A name, so it must not
        // evaluate to 912318312 + 3651 = 912321963 as if the series went on.
        const char* message;
    } cases[] = {
        {"setcolbreakclear(1)", "vrf [setcolbreakclear]([...]) can not accept [1] parameter(s)."},
        {"ariter(0, 1, 2)", "vrf [ariter]([b..vvvv]) can not accept [3] parameter(s)."},
        {"setbandloop(1,2,3,4,5,6,7,8,9,10,11,12,13)",
         "vrf [setbandloop]([vvvvvvvvvv.vv]) can not accept [13] parameter(s)."},
        {"A3651", nullptr},
    };
    for (const auto& c : cases) {
        kittest::runner r;
        const std::string got = show(r.run(c.src));
        if (c.message) {
            EXPECT_NE(r.msgs.text().find(c.message), std::string::npos) << c.src << "\n" << r.msgs.text();
        }
        EXPECT_NE(got, "sn:912321963") << c.src;
    }
    EXPECT_EQ(cev::kitfind("A3651"), nullptr);
}

// A stand-in for the grid kit that records what reaches it.
int gSeen = -1;
int recordrows(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex*) {
    gSeen = a->count == 1 && a->items[0].kind == KV_KSN ? a->items[0].payload.sn : -2;
    // 77 differs from the 0 that setrowcount gives without this kit, so the result shows which
    // body ran.
    r->setsn_si(77);
    return 0;
}
// One record in use and its end marker, the same form as the lists checked above.
cev::kitvrf_t gTestRecs[] = {
    {recordrows, "v", 0, 0, {"setrowcount", cev::CBR_VRF | cev::CBR_USED, sizeof(cev::kitvrf_t)}},
    {nullptr, nullptr, 0, 0, {nullptr, cev::CBR_VRF, sizeof(cev::kitvrf_t)}},
};
// The numbers after the pointer are dimdir and maxdir: room for 2 records, 1 in use. The chain is
// gTestTop, this list, then gTestRecs, as in the slot layout of evk-array. All three are globals,
// so the pointers between them stay valid while the tree refers to them.
cev::kitdir_t gTestList[2] = {
    {{"", cev::CBR_DIR | cev::CBR_USED, sizeof(cev::kitdir_t)}, &gTestRecs[0].h, 2, 1},
    {{nullptr, cev::CBR_DIR, sizeof(cev::kitdir_t)}, nullptr, 0, 0}};
cev::kitdir_t gTestTop = {{"", cev::CBR_DIR | cev::CBR_USED, sizeof(cev::kitdir_t)}, &gTestList[0].h, 2, 1};

TEST(KitTree, RoutingToHomeKit) {
    {
        kittest::runner r;
        EXPECT_EQ(show(r.run("setrowcount(5)")), "sn:0");
    }
    const int slot = cev::kitslot("evk-00");
    // The seal is remembered because the tree is shared with the other tests and has to be opened
    // for the install.
    const int sealed = cev::kitsealed();
    cev::kitunseal();
    cev::cbr* old = nullptr;
    // old receives the directory that stood in the slot, which the end of the test puts back.
    ASSERT_EQ(cev::kitinstall(slot, &gTestTop.h, &old), 0);
    {
        kittest::runner r;
        gSeen = -1;
        // The name is found in the general kit, but the call ends in recordrows with the argument
        // unchanged: the result is 77 and gSeen is 5.
        EXPECT_EQ(show(r.run("setrowcount(5)")), "sn:77");
        EXPECT_EQ(gSeen, 5);
        // The name still resolves to the general kit's record.
        EXPECT_GE(cev::kitfind("setrowcount"), &mxkits::lgenvrf[0].h);
        EXPECT_LE(cev::kitfind("setrowcount"), &mxkits::lgenvrf[mxkits::kgenvrf - 1].h);
    }
    {
        // A name without a home is not routed.
        kittest::runner r;
        EXPECT_EQ(show(r.run("clearchart(5)")), "sn:0");
    }
    // Restores the slot for the tests that follow and seals the tree again if it was sealed
    // before. The checks since the install are EXPECTs, so a failed one still gets here.
    cev::kitunseal();
    cev::kitinstall(slot, old);
    if (sealed) cev::kitseal();
}

}  // namespace
