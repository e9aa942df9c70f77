/*
 * Checks references to C++ variables: a kv_t that carries a type code and an address. ref() builds
 * one, ckv::asgn() stores a source value in the variable and puts the stored value in its first
 * argument, and ckv::rtov() reads the variable into a kv_t. Both return 0 on success and -1 on
 * failure. The references hold bare addresses of locals, so each variable has to live as long as
 * the reference to it is used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "values/kvops.h"
#include "values/kvref.h"

namespace {
using ckv::kv_t;

kv_t ref(std::int32_t code, void* p) {
    kv_t r;
    r.setnp(code, p);
    return r;
}

TEST(KvRef, AssignNumbers) {
    signed char c = 0;
    kv_t r;
    // The fraction is dropped and the rest wraps to the width of the variable: 300.7 becomes 300,
    // and 300 - 256 = 44. The result holds the stored 44, not the source.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefSc, &c), kv_t(300.7)), 0);
    EXPECT_EQ(c, 44);
    EXPECT_TRUE(r.issn());
    EXPECT_EQ(r.payload.sn, 44);

    unsigned char uc = 0;
    ckv::asgn(r, ref(ckv::kRefUc, &uc), kv_t(-1));
    EXPECT_EQ(uc, 255);
    EXPECT_EQ(r.payload.sn, 255);

    std::uint64_t u64 = 0;
    // The sign is carried into the upper half. Widening the 32-bit pattern without it would give
    // 4294967295.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefUL, &u64), kv_t(-1)), 0);
    EXPECT_EQ(u64, UINT64_MAX);

    float f = 0;
    ckv::asgn(r, ref(ckv::kRefSf, &f), kv_t(0.1));
    EXPECT_EQ(f, 0.1f);
    // The result is the rounded float widened again, which differs from the double 0.1.
    EXPECT_EQ(r.payload.sr, static_cast<double>(0.1f));

    long double q = 0;
    ckv::asgn(r, ref(ckv::kRefSq, &q), kv_t(7));
    EXPECT_EQ(q, 7.0L);
    kv_t back;
    EXPECT_EQ(ckv::rtov(back, ref(ckv::kRefSq, &q)), 0);
    EXPECT_EQ(back.payload.sr, 7.0);

    int i = 5;
    // Text is not converted to a number; the refusal puts an error in the result and leaves the
    // variable alone.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefSi, &i), kv_t("text")), -1);
    EXPECT_TRUE(r.iser());
    EXPECT_EQ(i, 5);

    void* p = nullptr;
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefPd, &p), kv_t(static_cast<ckv::vpd_t>(&i))), 0);
    EXPECT_EQ(p, &i);
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefPd, &p), kv_t(3)), -1);

    // A null address skips the variable but still sets the result.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefSi, nullptr), kv_t(9)), 0);
    EXPECT_EQ(r.payload.sn, 9);
}

TEST(KvRef, ReadNumbers) {
    signed char c = -3;
    unsigned short us = 65535;
    // Reading keeps the low 32 bits of a 64-bit variable: 2^32 + 7 comes back as 7.
    std::int64_t big = (std::int64_t{1} << 32) + 7;
    double d = 2.5;
    const struct {
        kv_t ref;
        const char* want;
    } cases[] = {
        {ref(ckv::kRefSc, &c), "sn::-3"},
        {ref(ckv::kRefUs, &us), "sn::65535"},
        {ref(ckv::kRefSL, &big), "sn::7"},
        {ref(ckv::kRefSd, &d), "sr::2.5"},
        {ref(ckv::kRefRaw, &d), "er:"},
        {ref(0, &d), "er:"},
        {ref(23, &d), "er:"},
        {ref(ckv::kRefSi, nullptr), "er:"},
        {ref(ckv::kRefSi | (4 << 8), &d), "er:"},  // only arrays carry a capacity
        {kv_t(5), "er:"},
    };
    for (const auto& c : cases) {
        kv_t r;
        const int rc = ckv::rtov(r, c.ref);
        char buf[64];
        EXPECT_STREQ(r.vis(buf, sizeof buf), c.want);
        // The return code and the error state of the result have to agree in every row.
        EXPECT_EQ(rc, r.iser() ? -1 : 0);
    }
}

TEST(KvRef, Texts) {
    char arr[8] = "old";
    kv_t r;
    // Seven characters and the terminating zero fill the 8 places exactly.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::refarray(ckv::kRefA1, 8), arr), kv_t("1234567")), 0);
    EXPECT_STREQ(arr, "1234567");
    EXPECT_TRUE(r.isst());
    // One character too many for the array: refused, the array untouched.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::refarray(ckv::kRefA1, 8), arr), kv_t("12345678")), -1);
    EXPECT_TRUE(r.iser());
    EXPECT_STREQ(arr, "1234567");

    char16_t wide[4] = {};
    // The capacity counts characters, not bytes: three widened characters and the zero take 4
    // units of char16_t.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::refarray(ckv::kRefA2, 4), wide), kv_t("abc")), 0);
    EXPECT_EQ(std::u16string(wide), u"abc");

    // Reading an array of known capacity stops at the capacity.
    char full[4] = {'w', 'x', 'y', 'z'};
    // The array has no terminating zero, so only the capacity ends the read.
    EXPECT_EQ(ckv::rtov(r, ref(ckv::refarray(ckv::kRefA1, 4), full)), 0);
    EXPECT_EQ(r.payload.st.length, 4);

    char host[] = "host text";
    const char* hp = host;
    EXPECT_EQ(ckv::rtov(r, ref(ckv::kRefP1, &hp)), 0);
    ASSERT_TRUE(r.isowned());
    // Changing the source after the read shows that the result owns a copy.
    host[0] = 'H';
    EXPECT_STREQ(static_cast<const char*>(r.payload.st.chars), "host text");

    kv_t src("pointed");
    const char* out = nullptr;
    // A pointer variable receives the address of the source's own characters, without a copy, so
    // it is usable only while src keeps that text.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefP1, &out), src), 0);
    EXPECT_EQ(out, src.payload.st.chars);
    const std::int32_t* out4 = nullptr;
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefP4, &out4), src), -1);  // width mismatch
    EXPECT_EQ(out4, nullptr);
}

TEST(KvRef, RawMemory) {
    char mem[8];
    // The filler makes an overrun visible: the fifth byte must still be '#' after "abc" and its
    // zero are written.
    std::memset(mem, '#', sizeof mem);
    kv_t r(42);
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefRaw, mem), kv_t("abc")), 0);
    EXPECT_EQ(std::memcmp(mem, "abc\0#", 5), 0);  // length + 1 bytes
    EXPECT_EQ(r.payload.sn, 42);                  // the result is left as it was
    const unsigned char b[] = {1, 2, 3, 4};
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefRaw, mem), kv_t(b, 2, 2)), 0);
    EXPECT_EQ(std::memcmp(mem, b, 4), 0);
    // Raw memory has no null shortcut: here a null address is an error, unlike for the number
    // reference in AssignNumbers.
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefRaw, nullptr), kv_t("abc")), -1);
    EXPECT_EQ(ckv::asgn(r, ref(ckv::kRefRaw, mem), kv_t(1)), -1);
}

TEST(KvRef, ValueReferences) {
    kv_t target(1);
    kv_t pd(static_cast<ckv::vpd_t>(&target));
    kv_t r;
    EXPECT_EQ(ckv::rtov(r, pd), 0);
    EXPECT_EQ(r.payload.sn, 1);
    EXPECT_EQ(ckv::asgn(r, pd, kv_t(2)), 0);
    EXPECT_EQ(target.payload.sn, 2);
    EXPECT_EQ(r.payload.sn, 2);
    // The target is the result itself: one copy.
    kv_t own;
    own.setst("shared");
    kv_t self(static_cast<ckv::vpd_t>(&r));
    EXPECT_EQ(ckv::asgn(r, self, own), 0);
    // Equal addresses show that the characters were shared, not duplicated.
    EXPECT_EQ(r.payload.st.chars, own.payload.st.chars);
    // A target that is not well formed.
    kv_t bad;
    bad.flags = 0x2000;
    kv_t badref(static_cast<ckv::vpd_t>(&bad));
    EXPECT_EQ(ckv::rtov(r, badref), -1);
    EXPECT_TRUE(r.iser());
    // An ill-formed target is skipped and the result still receives the value. In the next call
    // the result is that same ill-formed value, so nothing is left to take it.
    EXPECT_EQ(ckv::asgn(r, badref, kv_t(3)), 0);
    EXPECT_EQ(r.payload.sn, 3);
    EXPECT_EQ(ckv::asgn(bad, badref, kv_t(3)), -1);  // nothing well formed to write
    EXPECT_EQ(bad.flags, 0x2000);
    kv_t nullpd(static_cast<ckv::vpd_t>(nullptr));
    EXPECT_EQ(ckv::rtov(r, nullpd), -1);
}

}  // namespace
