// The compiler remembers name-tree answers per word; a kit installed or
// removed later must be seen by the next compile.
#include <gtest/gtest.h>

#include <string>

#include "expr/cabsemi.h"
#include "expr/ccg.h"
#include "expr/kit.h"
#include "expr/scope.h"
#include "linesink.h"
#include "textutil/logsink.h"

namespace {

// Compiles one word while the installed kits change, and checks that each compile answers from the
// kits present at that moment. Two static trees give memoname different entries, one with a
// function and one with an integer, and take turns in position 9. A compile seals the tree, so
// kitunseal comes before each later kitinstall.
int fone(ckv::kv_t* r, ckv::cv_t*, ckv::cv_t*, cev::cex*) {
    r->setsn_si(1);
    return 0;
}

constexpr std::int32_t kVrf = sizeof(cev::kitvrf_t);
constexpr std::int32_t kDir = sizeof(cev::kitdir_t);
constexpr std::int32_t kKsn = sizeof(cev::kitksn_t);
constexpr std::uint32_t kUsed = cev::CBR_USED;

cev::kitvrf_t gFn[] = {{fone, "..", 0, 0, {"memoname", cev::CBR_VRF | kUsed, kVrf}}};
cev::kitdir_t gFnList[] = {{{"D-memofn", cev::CBR_DIR | kUsed, kDir}, &gFn[0].h, 1, 1}};
cev::kitdir_t gFnTop = {{"DL-memofn", cev::CBR_DIR | kUsed, kDir}, &gFnList[0].h, 1, 1};
cev::kitksn_t gK[] = {{{"memoname", cev::CBR_KSN | kUsed, kKsn}, 3}};
cev::kitdir_t gKList[] = {{{"D-memok", cev::CBR_DIR | kUsed, kDir}, &gK[0].h, 1, 1}};
cev::kitdir_t gKTop = {{"DL-memok", cev::CBR_DIR | kUsed, kDir}, &gKList[0].h, 1, 1};

// Program, scopes and compiler are new on each call, so an answer surviving from one call to the
// next must be kept outside them.
std::string compiled(const char* src) {
    cev::tprog<200> prog;
    cevsymtabs sc;
    mxtest::QuietSink q;
    cev::ccg cg(&prog, &sc, nullptr, nullptr);
    cg.setsink(&q);
    cev::cabsemi in(src);
    std::string out;
    if (cg.translate(&out, cev::cabsnext, &in) != 0) return "FAIL";
    return out.substr(0, out.find('\n'));
}

TEST(NameMemo, FollowsInstalledKits) {
    cev::cbr* old = nullptr;
    cev::kitunseal();
    ASSERT_EQ(cev::kitinstall(9, &gFnTop.h, &old), 0);
    EXPECT_EQ(compiled("memoname"), "$zero");
    // Repeats the word with nothing changed, so a remembered answer can be used before the kit is
    // swapped.
    EXPECT_EQ(compiled("memoname"), "$zero");
    cev::kitunseal();
    ASSERT_EQ(cev::kitinstall(9, &gKTop.h), 0);
    EXPECT_EQ(compiled("memoname"), "$nmc memoname");
    cev::kitunseal();
    // Puts back what position 9 held before the test, after which the word no longer compiles.
    ASSERT_EQ(cev::kitinstall(9, old), 0);
    EXPECT_EQ(compiled("memoname"), "FAIL");
    // The look-up still seals the tree.
    EXPECT_EQ(cev::kitsealed(), 1);
    cev::kitunseal();
}

}  // namespace
