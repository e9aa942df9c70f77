/*
 * Builds two sets of linked test tables and puts them in place of the installed ones while a test
 * runs. Each set is a tree: a top entry points at an array of list heads, and each used head
 * points at an array of functions, constants or number ranges. KitTest installs both trees before
 * a test body and puts the former ones back after it. The functions leave traces in shared
 * globals, which a test reads after running code that calls them.
 */
#pragma once
// A small test kit hung into "evk-00" and "evk-main" for the duration of a
// test.
#include <gtest/gtest.h>

#include <vector>

#include "expr/kit.h"
#include "exprtest.h"

namespace exprtest {

// The -1 values mean that no call has been recorded. Only tfunc refills the record, so it keeps
// the last call's data, even from an earlier test.
struct callrec {
    int argc = -1;
    int scratch = -1;
    int resultkind = -1;
    int resultsn = -1;
    std::vector<int> args;
};
inline callrec gCall;

// Records its argument vector, scratch size and the preset result slot;
// leaves the sum of its integer arguments.
inline int tfunc(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex*) {
    // Starting from a fresh record drops the args of the previous call, which push_back would
    // otherwise extend.
    gCall = callrec{};
    gCall.argc = a->count;
    gCall.scratch = s->count;
    gCall.resultkind = r->kind;
    // The slot has to be read here, because setsn_si below overwrites it with the sum.
    gCall.resultsn = r->payload.sn;
    int sum = 0;
    for (int i = 0; i < a->count; ++i) {
        gCall.args.push_back(a->items[i].numd(-1));
        sum += a->items[i].numd(0);
    }
    r->setsn_si(sum);
    return 0;
}
inline long gDepthBefore, gDepthAfter;
// Runs its block argument with callvalue.
inline int tblock(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex* m) {
    // Depths are taken as index distances from the start of the data items; equal values before
    // and after show that callvalue left the stack balanced.
    gDepthBefore = m->sp - m->data->items;
    m->callvalue(r, a->items[0].numd(0), 0);
    gDepthAfter = m->sp - m->data->items;
    return 0;
}
inline int ttruth(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t*, cev::cex* m) {
    // 100 and 200 cannot be mistaken for a bare 0 or 1 passed through from calltruth.
    r->setsn_si(m->calltruth(a->items[0].numd(0), 0) ? 100 : 200);
    return 0;
}
inline int dup00(ckv::kv_t* r, ckv::cv_t*, ckv::cv_t*, cev::cex*) {
    r->setsn_si(1);
    return 0;
}
inline int dupmain(ckv::kv_t* r, ckv::cv_t*, ckv::cv_t*, cev::cex*) {
    r->setsn_si(2);
    return 0;
}

constexpr std::int32_t kVrf = sizeof(cev::kitvrf_t);
constexpr std::int32_t kDir = sizeof(cev::kitdir_t);
constexpr std::int32_t kKsn = sizeof(cev::kitksn_t);
constexpr std::int32_t kKlh = sizeof(cev::kitklh_t);
constexpr std::uint32_t kUsed = cev::CBR_USED;

// The list heads give the row count and then the used count, here 6 and 5, since the last row has
// no name and lacks CBR_USED. Adding a row means changing both numbers in lists00.
inline cev::kitvrf_t vrf00[] = {
    {tfunc, "v..v", 1, 2, {"tfunc", cev::CBR_VRF | kUsed, kVrf}},
    {tblock, "b", 0, 0, {"tblock", cev::CBR_VRF | kUsed, kVrf}},
    {ttruth, "b", 0, 0, {"ttruth", cev::CBR_VRF | kUsed, kVrf}},
    {tfunc, "v", 5000, 0, {"tbig", cev::CBR_VRF | kUsed, kVrf}},
    {dup00, "..", 0, 0, {"dupname", cev::CBR_VRF | kUsed, kVrf}},
    {nullptr, "", 0, 0, {nullptr, cev::CBR_VRF, kVrf}},
};
inline cev::kitksn_t ksn00[] = {{{"tconst", cev::CBR_KSN | kUsed, kKsn}, 5},
                                {{nullptr, cev::CBR_KSN, kKsn}, 0}};
inline cev::kitklh_t klh00[] = {{{"tnum", cev::CBR_KLH | kUsed, kKlh}, 100, 110}};
inline cev::kitdir_t lists00[] = {
    {{"D-vrf00", cev::CBR_DIR | kUsed, kDir}, &vrf00[0].h, 6, 5},
    {{"D-ksn00", cev::CBR_DIR | kUsed, kDir}, &ksn00[0].h, 2, 1},
    {{"D-klh00", cev::CBR_DIR | kUsed, kDir}, &klh00[0].h, 1, 1},
    {{nullptr, cev::CBR_DIR, kDir}, nullptr, 0, 0},
};
inline cev::kitdir_t top00 = {{"DL-test00", cev::CBR_DIR | kUsed, kDir}, &lists00[0].h, 4, 3};

inline cev::kitvrf_t vrfmain[] = {{dupmain, "..", 0, 0, {"dupname", cev::CBR_VRF | kUsed, kVrf}}};
// The name occurs twice here and once in ksn00, with the values 7, 9 and 5, so the value found
// tells which entry a lookup took. The two dupname functions differ in the same way by returning 1
// or 2.
inline cev::kitksn_t ksnmain[] = {{{"tconst", cev::CBR_KSN | kUsed, kKsn}, 7},
                                  {{"tconst", cev::CBR_KSN | kUsed, kKsn}, 9}};
inline cev::kitdir_t listsmain[] = {
    {{"D-vrfmain", cev::CBR_DIR | kUsed, kDir}, &vrfmain[0].h, 1, 1},
    {{"D-ksnmain", cev::CBR_DIR | kUsed, kDir}, &ksnmain[0].h, 2, 2},
};
inline cev::kitdir_t topmain = {{"DL-testmain", cev::CBR_DIR | kUsed, kDir}, &listsmain[0].h, 2, 2};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        cev::kitunseal();
        ASSERT_EQ(cev::kitinstall(8, &top00.h, &old8_), 0);
        ASSERT_EQ(cev::kitinstall(18, &topmain.h, &old18_), 0);
    }
    void TearDown() override {
        // Unsealed again before the restore, so that a test body that sealed the kits does not
        // hinder it.
        cev::kitunseal();
        cev::kitinstall(8, old8_);
        cev::kitinstall(18, old18_);
    }
    cev::cbr* old8_ = nullptr;
    cev::cbr* old18_ = nullptr;
};

}  // namespace exprtest
