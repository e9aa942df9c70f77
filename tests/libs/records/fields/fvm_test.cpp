// Memory vectors over one block and over two blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "fields/fvm.h"

namespace {

using chfvkv::cfmvm;
using chfvkv::cfvm;
using ckv::kv_t;

// Copies the bytes out, so p need not be aligned for an integer.
std::int32_t word(const unsigned char* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::string text(chfv::cbase& v, int i) {
    kv_t out;
    if (v.get(&out, i) != 0 || !out.isst()) return "<none>";
    return static_cast<const char*>(out.payload.st.chars);
}

TEST(OneBlockVector, RoomRule) {
    std::vector<unsigned char> block(100, 0);
    cfvm v(block.data(), 100);
    kv_t n(1);
    // Setting 2 makes 0 and 1 exist too, so the room needed follows from the highest index and not
    // from the number of sets.
    EXPECT_EQ(v.set(2, &n), 0);   // 16 + 3 x 24 = 88
    EXPECT_EQ(v.set(3, &n), -1);  // 16 + 4 x 24 = 112
    EXPECT_EQ(v.fnel(), 3);

    std::vector<unsigned char> b2(100, 0);
    cfvm w(b2.data(), 100);
    ASSERT_EQ(w.set(0, &n), 0);
    ASSERT_EQ(w.set(1, &n), 0);
    kv_t ten("0123456789");
    EXPECT_EQ(w.set(2, &ten), 0);  // 16 + 3 x 24 + 11 = 99
    EXPECT_EQ(w.set(3, &n), -1);   // 16 + 4 x 24 + 11 = 123
    EXPECT_EQ(w.vnel(), 11);
    EXPECT_EQ(text(w, 2), "0123456789");
    // The text would need 11 more bytes, 99 + 11 = 110, which is over 100; the number 1 must
    // survive the refusal.
    EXPECT_EQ(w.set(1, &ten), -1);  // no heap room left: element unchanged
    kv_t out;
    ASSERT_EQ(w.get(&out, 1), 0);
    EXPECT_EQ(out.payload.sn, 1);
}

TEST(OneBlockVector, HeapGrowsDownFromTheEnd) {
    std::vector<unsigned char> block(400, 0);
    cfvm v(block.data(), 400);
    kv_t abc("abc"), de("de");
    ASSERT_EQ(v.set(0, &abc), 0);
    ASSERT_EQ(v.set(1, &de), 0);
    // Records start after a 16-byte head and take 24 bytes each, with the tag at 0, pos at 8 and
    // the length, terminator included, at 12.
    const unsigned char* r0 = block.data() + 16;
    EXPECT_EQ(word(r0), 'S');
    EXPECT_EQ(word(r0 + 8), 4);   // pos: distance from the block end
    EXPECT_EQ(word(r0 + 12), 4);  // nel
    EXPECT_EQ(word(r0 + 16), 1);
    // 4 bytes of "abc" plus 3 of "de" make 7, so the second text starts at 400 - 7 = 393.
    EXPECT_EQ(word(r0 + 24 + 8), 7);
    EXPECT_EQ(std::memcmp(block.data() + 396, "abc", 4), 0);
    EXPECT_EQ(std::memcmp(block.data() + 393, "de", 3), 0);
    EXPECT_EQ(text(v, 0), "abc");
    EXPECT_EQ(text(v, 1), "de");
    EXPECT_EQ(std::string(16, '\0'), std::string(block.begin(), block.begin() + 16));
    char buf[200];
    // Each triple runs head, records, texts, and muse is nel times es: 2 x 24 = 48 bytes of
    // records, 7 x 1 of texts.
    EXPECT_STREQ(v.visdim(buf), "{ nel 1:2:7, es 16:24:1, muse 16:48:7 }");
}

TEST(TwoBlockVector, HeapGrowsUp) {
    std::vector<unsigned char> fixed(240, 0), heap(10, 0);
    cfmvm v(fixed.data(), 240, heap.data(), 10);
    kv_t abc("abc"), de("de"), five("fivec");
    ASSERT_EQ(v.set(0, &abc), 0);
    ASSERT_EQ(v.set(1, &de), 0);
    // There is no head here, so record 0 is at the very start, and pos counts from the start of
    // the heap: 0 for "abc", 4 for "de".
    EXPECT_EQ(word(fixed.data() + 8), 0);
    EXPECT_EQ(word(fixed.data() + 24 + 8), 4);
    EXPECT_EQ(std::memcmp(heap.data(), "abc\0de\0", 7), 0);
    EXPECT_EQ(v.set(2, &five), -1);  // 7 + 6 > 10
    kv_t n(1);
    EXPECT_EQ(v.set(9, &n), 0);  // 10 records = 240 bytes
    EXPECT_EQ(v.set(10, &n), -1);
    EXPECT_EQ(text(v, 1), "de");
}

// Both vectors share the value behaviour.
template <class V>
struct Maker;
template <>
struct Maker<cfvm> {
    // Must stay declared before v: members are initialised in order, and v is given the address of
    // this storage.
    std::vector<unsigned char> block = std::vector<unsigned char>(4000, 0);
    cfvm v{block.data(), 4000};
};
template <>
struct Maker<cfmvm> {
    // 2400 bytes hold exactly 100 records of 24, the limit that the range cases below run into.
    std::vector<unsigned char> fixed = std::vector<unsigned char>(2400, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(1600, 0);
    cfmvm v{fixed.data(), 2400, heap.data(), 1600};
};

// All the bytes a vector keeps.
std::vector<unsigned char> bytes(const Maker<cfvm>& m) { return m.block; }
std::vector<unsigned char> bytes(const Maker<cfmvm>& m) {
    std::vector<unsigned char> b = m.fixed;
    b.insert(b.end(), m.heap.begin(), m.heap.end());
    return b;
}

template <class V>
class MemoryVector : public ::testing::Test {
protected:
    Maker<V> m;
};
using Kinds = ::testing::Types<cfvm, cfmvm>;
TYPED_TEST_SUITE(MemoryVector, Kinds);

TYPED_TEST(MemoryVector, ValuesRoundTripAndPrint) {
    // The fixture base depends on the type parameter, so m is found only through this->.
    auto& v = this->m.v;
    int x = 0;
    kv_t vals[8];
    vals[0].setna();
    vals[1].setnu();
    vals[2].seter();
    vals[3].setsn_si(-9);
    vals[4].setsr_sd(1.0 / 3);
    vals[5].setpd_pd(&x);
    vals[6].setda_si(20000101);
    vals[7].setst("text");
    // The pointer's text is an address that can differ between runs, so nullptr skips that check;
    // its value is still compared by kvcmp.
    const char* shown[] = {"NA", "NULL", "ERR", "-9", "0.333333", nullptr, "20000101", "text"};
    char buf[chfv::kTextArea];
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(v.set(i, &vals[i]), 0) << i;
        kv_t out;
        ASSERT_EQ(v.get(&out, i), 0) << i;
        EXPECT_EQ(out.kind, vals[i].kind);
        EXPECT_EQ(chfvkv::kvcmp(&out, &vals[i]), 0) << i;
        if (shown[i]) {
            EXPECT_STREQ(v.visf(buf, i, nullptr, ""), shown[i]) << i;
        }
    }
    // An index past the end shows as "?" and the index, while an existing element without a value
    // shows as "-".
    EXPECT_STREQ(v.visf(buf, 8, nullptr, ""), "?8");
    kv_t empty, mb;
    empty.setst("");
    mb.setmbx(1, 1, "ab", 0, 2, 1);
    EXPECT_EQ(v.set(0, &empty), -1);
    EXPECT_EQ(v.set(0, &mb), -1);
    EXPECT_EQ(v.set(-1, &vals[3]), -1);
    EXPECT_EQ(v.setkv(8, 'S', "more"), 0);
    EXPECT_EQ(text(v, 8), "more");
    EXPECT_EQ(v.setkv(8, 'Z', 1), -1);
}

TYPED_TEST(MemoryVector, SkippedElementsAndGarbage) {
    auto& v = this->m.v;
    kv_t n(1);
    // Makes 0 to 2 exist without writing a value to them, unlike ensure(), which fills new
    // elements with NA.
    ASSERT_EQ(v.set(3, &n), 0);
    kv_t out(5);
    EXPECT_EQ(v.get(&out, 1), -1);  // zero-filled: no tag
    // The failed get has replaced the 5, and isst() is true all the same, so the return value must
    // be checked before the kind.
    EXPECT_TRUE(out.isst());
    char buf[chfv::kTextArea];
    EXPECT_STREQ(v.visf(buf, 1, nullptr, ""), "-");
    // A damaged text record (a block that was not zero-filled) must not make
    // the reader leave the block.
    chfvkv::rec_t bad{};
    bad.typ = 'S';
    // Each row is pos, length and 1: a pos outside the block, a length running past it, a negative
    // pos, a negative length.
    const std::int32_t fields[][3] = {{2000000, 4, 1}, {5, 60000, 1}, {-3, 4, 1}, {4, -7, 1}};
    for (const auto& f : fields) {
        std::memcpy(bad.val, f, 12);
        // Puts a good record back first, so each round fails because of its own row alone.
        ASSERT_EQ(v.set(0, &n), 0);
        unsigned char* rec = nullptr;
        // Each Maker has only one of block and fixed, so the other branch must be dropped at
        // compile time; a plain if would not compile. The 16 skips the head.
        if constexpr (std::is_same_v<TypeParam, cfvm>)
            rec = this->m.block.data() + 16;
        else
            rec = this->m.fixed.data();
        std::memcpy(rec, &bad, 24);
        EXPECT_EQ(v.get(&out, 0), -1) << f[0] << "," << f[1];
        EXPECT_STREQ(v.visf(buf, 0, nullptr, ""), "-");
    }
}

TYPED_TEST(MemoryVector, RecordOperations) {
    auto& v = this->m.v;
    for (int i = 0; i < 6; ++i) ASSERT_EQ(v.setkv(i, 'N', i * 10), 0);
    kv_t t("shared");
    ASSERT_EQ(v.set(6, &t), 0);
    const int nv = v.vnel();
    // vnel() stays the same because both records now point at the same text bytes.
    EXPECT_EQ(v.copy(7, 6), 0);  // makes 7 exist, shares the text
    EXPECT_EQ(v.vnel(), nv);
    EXPECT_EQ(text(v, 7), "shared");
    EXPECT_EQ(v.copy(0, 20), -1);
    // Unlike copy, which just made 7, move does not extend the vector; the refusal leaves the 10
    // in element 1 for the next move.
    EXPECT_EQ(v.move(9, 1), -1);  // dst beyond nf
    EXPECT_EQ(v.move(0, 1), 0);
    kv_t out;
    ASSERT_EQ(v.get(&out, 1), 0);
    EXPECT_TRUE(out.isna());
    ASSERT_EQ(v.get(&out, 0), 0);
    EXPECT_EQ(out.payload.sn, 10);
    // 0:10 1:NA 2:20 3:30 4:40 5:50
    EXPECT_EQ(v.swap(2, 4, 2), 0);
    ASSERT_EQ(v.get(&out, 2), 0);
    EXPECT_EQ(out.payload.sn, 40);
    ASSERT_EQ(v.get(&out, 5), 0);
    EXPECT_EQ(out.payload.sn, 30);
    // Elements 7 to 11 would be needed, but only 8 elements exist.
    EXPECT_EQ(v.swap(6, 7, 5), -1);  // past the end
    // 0:10 1:NA 2:40 3:50 4:20 5:30 ; rotate 0, 2, 4 by 2
    EXPECT_EQ(v.rotate(0, 2, 4, 2), 0);
    const int want[] = {40, 50, 20, 30, 10};
    for (int i : {0, 1, 2, 3, 4}) {
        ASSERT_EQ(v.get(&out, i), 0);
        EXPECT_EQ(out.payload.sn, want[i]) << i;
    }
    ASSERT_EQ(v.get(&out, 5), 0);
    EXPECT_TRUE(out.isna());
    // Drops 4 to 7, both records of the shared text included.
    EXPECT_EQ(v.truncate(4, 4), 0);
    EXPECT_EQ(v.fnel(), 4);
}

TYPED_TEST(MemoryVector, AttachedNumbersAndOwner) {
    auto& v = this->m.v;
    kv_t n(8);
    ASSERT_EQ(v.set(0, &n), 0);
    int r = 9, out = 9;
    // The command's result lands in r, which goes from 9 to 0. The number is kept beside the
    // value, so element 0 still reads 8 afterwards.
    EXPECT_EQ(clrvwork::cmd(&v, &r, "setn0", 0, 42), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(clrvwork::cmd(&v, &r, "getn0", 0, &out), 0);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(v.getn0(&out, 1), -1);
    EXPECT_EQ(v.setn0(1, 1), -1);
    kv_t back;
    ASSERT_EQ(v.get(&back, 0), 0);
    EXPECT_EQ(back.payload.sn, 8);
    // Setting the value again clears the attached number, 42, back to 0.
    ASSERT_EQ(v.set(0, &n), 0);
    ASSERT_EQ(v.getn0(&out, 0), 0);
    EXPECT_EQ(out, 0);

    chfv::cowner owner{12, 5, 0};
    EXPECT_EQ(v.open(&owner), 0);  // a fresh vector hands 0 and 0
    EXPECT_EQ(owner.rows, 0);
    EXPECT_EQ(owner.cols, 0);
    owner = {12, 5, 1};
    EXPECT_EQ(v.close(&owner), 0);
    EXPECT_EQ(v.open(&owner), 0);
    EXPECT_EQ(owner.rows, 12);
    EXPECT_EQ(owner.cols, 5);
    EXPECT_EQ(v.fnel(), 1);  // nothing is discarded
}

// Range resets and inits in one pass leave what resets one by one leave,
// also where the room runs out part way (cfmvm holds 100 records, cfvm 164
// with its texts).
TYPED_TEST(MemoryVector, RangeResetsMatchResetsOneByOne) {
    const struct {
        // With four elements present, 2+5 straddles the end and 6+20 starts past it. 90+30
        // overruns the 100 records of cfmvm but fits cfvm; 150+40 fits neither.
        int start, count;
    } cases[] = {{0, 3}, {2, 5}, {6, 20}, {90, 30}, {150, 40}, {-1, 2}, {3, 0}, {120, 2}};
    for (int init = 0; init < 2; ++init) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (init ? "initrange " : "resetrange ") << c.start << "+" << c.count);
            Maker<TypeParam> a, b;
            kv_t x(7), t;
            t.setst("text");
            for (auto* v : {&a.v, &b.v}) {
                ASSERT_EQ(v->set(0, &x), 0);
                ASSERT_EQ(v->set(1, &t), 0);
                ASSERT_EQ(v->set(3, &x), 0);
            }
            const int got = init ? a.v.initrange(c.start, c.count) : a.v.resetrange(c.start, c.count);
            int want = 0;
            // Stops at the first failure, so b keeps the resets done before it, and the range call
            // on a must leave the same partial work.
            for (int i = 0; i < c.count && want == 0; ++i) want = b.v.reset(c.start + i);
            EXPECT_EQ(got, want);
            EXPECT_EQ(a.v.fnel(), b.v.fnel());
            // Compares the whole storage, so a stray write outside the range, in the gap at 2 or
            // in the text area, also fails.
            EXPECT_EQ(bytes(a), bytes(b));
        }
    }
}

TYPED_TEST(MemoryVector, EnsureGrowsWithNa) {
    auto& v = this->m.v;
    ASSERT_EQ(v.ensure(0, 3), 0);
    EXPECT_EQ(v.fnel(), 3);
    kv_t out;
    ASSERT_EQ(v.get(&out, 2), 0);
    EXPECT_TRUE(out.isna());
    // 1000 records need 24,000 bytes. The refusal must come before anything is added, so the count
    // stays 3 and the vector is not filled part way.
    EXPECT_EQ(v.ensure(0, 1000), -1);  // no room
    EXPECT_EQ(v.fnel(), 3);
}

}  // namespace
