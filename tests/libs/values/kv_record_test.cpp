/*
 * Exercises the kv_t value record: how text is owned, shared by reference count or merely
 * borrowed, and what a record holds when an allocation cannot be had. Owned text lives in blocks
 * of the process allocator reached through cmrf::gmrf, and the cases read a block's count back
 * from that same pointer. One helper takes the pointer away for a scope. The last two cases move
 * from single records to arrays, through the cv_t view and through raw storage.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mem/mrf.h"
#include "values/cdm.h"
#include "values/kv.h"

namespace {
using ckv::kv_t;

// Uninstalls the process allocator for one test.
struct NoAllocator {
    // Read before the constructor body runs, so the old pointer is kept before it is nulled.
    cmrf::cbase* saved = cmrf::gmrf;
    NoAllocator() { cmrf::gmrf = nullptr; }
    ~NoAllocator() { cmrf::gmrf = saved; }
};

TEST(KvRecord, LayoutAndInitKind) {
    EXPECT_EQ(sizeof(kv_t), 24u);
    EXPECT_EQ(offsetof(kv_t, payload), 8u);
    // Arguments 0 and 13 both end as the error kind, while 1, 9 and 12 keep a kind of their own.
    const struct {
        int k, kind;
    } cases[] = {{0, KV_KER}, {13, KV_KER}, {1, KV_KNA}, {9, KV_KST}, {12, KV_KNP}};
    for (const auto& c : cases) {
        kv_t v;
        v.initkind(c.k);
        EXPECT_EQ(v.kind, c.kind) << c.k;
        EXPECT_EQ(v.flags, 0);
    }
    kv_t st;
    st.initkind(KV_KST);
    EXPECT_EQ(st.payload.st.chars, nullptr);
    EXPECT_EQ(st.payload.st.length, 0);
    EXPECT_EQ(st.payload.st.width, 1);
}

TEST(KvRecord, OwnedTextReleasedSharedKept) {
    kv_t a;
    a.setst("pqrs");
    ASSERT_TRUE(a.isst());
    ASSERT_TRUE(a.isowned());
    const void* block = a.payload.st.chars;
    EXPECT_EQ(cmrf::gmrf->refs(block), 1);
    {
        // Copying an owned text takes a second hold on the same block instead of duplicating the
        // characters.
        kv_t b(a);
        EXPECT_EQ(b.payload.st.chars, block);
        EXPECT_EQ(cmrf::gmrf->refs(block), 2);
        a.setsn_si(5);  // releases a's hold first
        EXPECT_EQ(cmrf::gmrf->refs(block), 1);
        EXPECT_STREQ(static_cast<const char*>(b.payload.st.chars), "pqrs");
        b.release();
        EXPECT_EQ(b.kind, KV_KNA);
        EXPECT_EQ(b.payload.st.chars, nullptr);
        EXPECT_EQ(b.payload.st.length, 4);  // length and width stay
        EXPECT_FALSE(b.isowned());
    }
    EXPECT_EQ(a.num(), 5);
}

TEST(KvRecord, BorrowedTextUntouched) {
    char text[] = "abc";
    kv_t v(text);
    EXPECT_FALSE(v.isowned());
    // The characters belong to the local array, so dropping them must neither free nor change
    // them.
    v.setna();
    EXPECT_STREQ(text, "abc");
    kv_t e("");
    EXPECT_EQ(e.payload.st.length, 0);
    EXPECT_EQ(e.payload.st.chars, static_cast<const void*>(""));
}

TEST(KvRecord, SetFromOwnTextAndSelfShare) {
    kv_t v;
    v.setst("abcdef");
    // Two copies of the first three characters give "abcabc". The new text has to be built before
    // the old block goes, since the source lies in it.
    v.setstx(1, 2, v.payload.st.chars, 0, 3, 1);  // source inside the value's own block
    ASSERT_TRUE(v.isst());
    EXPECT_STREQ(static_cast<const char*>(v.payload.st.chars), "abcabc");
    // A plain view that takes no hold, so the count is still 1 when the block is shared with
    // itself.
    const ckv::vst_t copy = v.payload.st;
    v.sharest(copy);  // the only holder shares its own block
    ASSERT_TRUE(v.isst());
    EXPECT_EQ(cmrf::gmrf->refs(v.payload.st.chars), 1);
    EXPECT_STREQ(static_cast<const char*>(v.payload.st.chars), "abcabc");
    v.sharest(v.payload.st);
    EXPECT_EQ(cmrf::gmrf->refs(v.payload.st.chars), 1);
}

TEST(KvRecord, NoAllocatorGivesError) {
    // Declared first and so destroyed last: the records below are destroyed while the allocator is
    // still absent.
    NoAllocator none;
    kv_t v;
    v.setst("x");
    EXPECT_TRUE(v.iser());
    v.assign_str("y");
    EXPECT_TRUE(v.iser());
    kv_t m("ab", 2, 1, ckv::owncopy);
    EXPECT_TRUE(m.iser());
    ckv::vst_t src{"q", 1, 1};
    v.sharest(src);
    EXPECT_TRUE(v.iser());
}

TEST(KvRecord, AllocationCapGivesError) {
    kv_t v;
    v.setstx(1, 1000000000, "x", 0, 1, 1);  // "x" x 1e9: above the cap
    EXPECT_TRUE(v.iser());
    // A success between two failures shows that an error record can be set again.
    v.setstx(1, 3, "xy", 0, -1, 1);
    EXPECT_TRUE(v.isst());
    // 2^30 copies of 4 characters is 2^32, which a 32-bit product would turn into 0.
    v.setstx(1, 1 << 30, "abcd", 0, 4, 1);  // 2^32 characters: overflow
    EXPECT_TRUE(v.iser());
}

TEST(KvRecord, Wellformed) {
    kv_t v;
    EXPECT_EQ(ckv::wellformed(&v), 1);
    EXPECT_EQ(ckv::wellformed(nullptr), 0);
    v.kind = 13;
    EXPECT_EQ(ckv::wellformed(&v), 0);
    v.kind = KV_KSN;
    v.flags = 0x2000;
    EXPECT_EQ(ckv::wellformed(&v), 0);
    // Leaves a plain number record for the destructor.
    v.flags = 0;
}

TEST(KvVector, ItemAtModesAndVis) {
    kv_t items[5];
    ckv::cv_t cv;
    char buf[40];
    EXPECT_STREQ(cv.vis(buf), "kv.cv null:0");
    cv.init(5, items);
    EXPECT_STREQ(cv.vis(buf), "kv.cv @:5");
    EXPECT_EQ(cv.item(2), items + 2);
    EXPECT_EQ(cv.item(2ULL), items + 2);
    kv_t* at = nullptr;
    // Mode 1 counts from the end, so -2 gives 5 - 2 = 3 and 1 falls outside. Mode 2 with 0 gives
    // the slot one past the last.
    EXPECT_EQ(cv.itemat(&at, 0, 2), items + 5);
    EXPECT_EQ(at, items + 5);
    EXPECT_EQ(cv.itemat(&at, -2, 1), items + 3);
    EXPECT_EQ(cv.itemat(nullptr, 1, 1), nullptr);
    EXPECT_EQ(cv.itemat(&at, 1, 0), items + 1);
    EXPECT_EQ(cv.itemat(&at, 0, 3), nullptr);
    EXPECT_EQ(at, nullptr);
}

TEST(KvArrays, InitAndFini) {
    alignas(kv_t) unsigned char raw[3 * sizeof(kv_t)];
    // The fill makes sure initarr sets up each record without relying on what the storage held.
    std::memset(raw, 0x5A, sizeof raw);
    kv_t* v = ckv::initarr(reinterpret_cast<kv_t*>(raw), 3);
    v[1].setst("owned");
    EXPECT_TRUE(v[0].isna());
    EXPECT_EQ(ckv::finiarr(v, 3), 0);
    EXPECT_TRUE(v[1].isna());
    EXPECT_EQ(ckv::initarr(nullptr, 3), nullptr);
}

}  // namespace
