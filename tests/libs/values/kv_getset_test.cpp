/*
 * Pins down how a kv_t is built, overwritten, filled and read back, by looking straight at its
 * payload and kind. Values go in through constructors, setters or fill, and come out through
 * getters, which return 0 or -1, and views, which return 1 or 0. Narrowing is the common thread: a
 * wide integer stored as a 32-bit number keeps its low 32 bits. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "values/cdm.h"
#include "values/kv.h"

namespace {
using ckv::kv_t;

// Integers land in a signed 32-bit number: 3000000000 - 2^32 gives -1294967296, and 2^32 + 5 keeps
// 5. Types narrower than int keep their value, so the sign of the C type decides between 200 and
// -56.
TEST(KvMake, CTypesToNumbers) {
    const struct {
        kv_t v;
        int sn;
    } cases[] = {
        {kv_t(static_cast<long long>((1LL << 32) + 5)), 5},
        {kv_t(static_cast<unsigned long long>(0xFFFFFFFFULL)), -1},
        {kv_t(3000000000u), -1294967296},
        {kv_t(static_cast<unsigned char>(200)), 200},
        {kv_t(static_cast<signed char>(-56)), -56},
        {kv_t(static_cast<long>((1LL << 32) + 7)), 7},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.v.issn());
        EXPECT_EQ(c.v.payload.sn, c.sn);
    }
    kv_t r(1.5f);
    EXPECT_TRUE(r.issr());
    EXPECT_EQ(r.payload.sr, 1.5);
    kv_t nn(-1, 7);
    EXPECT_TRUE(nn.isnn());
    EXPECT_EQ(nn.payload.nn.first, -1);
    EXPECT_EQ(nn.payload.nn.second, 7);
    // The second half of a pair is 32 bits wide, so 2^32 + 9 is stored as 9.
    kv_t nn2(static_cast<short>(3), static_cast<long long>((1LL << 32) + 9));
    EXPECT_EQ(nn2.payload.nn.second, 9);
}

TEST(KvSet, ScalarConversions) {
    kv_t v;
    EXPECT_EQ(v.setsn_sL((1LL << 32) + 1).payload.sn, 1);
    EXPECT_EQ(v.setsr_sL((1LL << 32) + 1).payload.sr, 1.0);
    // The signed 64-bit setter passes through 32 bits even for a real: the low 32 bits here are
    // all ones, hence -1.0. The unsigned setters below keep 4294967295.
    EXPECT_EQ(v.setsr_sL(0x1FFFFFFFFLL).payload.sr, -1.0);
    EXPECT_EQ(v.setsr_uL(0xFFFFFFFFULL).payload.sr, 4294967295.0);
    EXPECT_EQ(v.setsr_ui(0xFFFFFFFFu).payload.sr, 4294967295.0);
    EXPECT_EQ(v.setsr_si(-1).payload.sr, -1.0);
    EXPECT_EQ(v.setsn_sd(-2.9).payload.sn, -2);
    EXPECT_EQ(v.setsn_sd(3.9).payload.sn, 3);
    // Out-of-range reals: through 64 bits (INT64_MIN), low 32 bits 0.
    EXPECT_EQ(v.setsn_sd(std::nan("")).payload.sn, 0);
    EXPECT_EQ(v.setsn_sd(1e30).payload.sn, 0);
    // 4294967298 is 2^32 + 2; it fits 64 bits, so the low half, 2, remains.
    EXPECT_EQ(v.setsn_sd(4294967298.0).payload.sn, 2);
    EXPECT_EQ(v.setpd_si(-1).payload.pd, reinterpret_cast<void*>(std::intptr_t{-1}));
    int x = 0;
    EXPECT_EQ(v.setsr_pd(&x).payload.sr, static_cast<double>(reinterpret_cast<std::uintptr_t>(&x)));
    EXPECT_TRUE(v.setda2_si(19591018).isda());
    // The first two arguments are the low and high halves of the 64-bit first number: 1 * 2^32 +
    // 5.
    EXPECT_EQ(v.setnn(5, 1, 9).payload.nn.first, (1LL << 32) + 5);
}

TEST(KvSet, NnvCopiesSpareWord) {
    ckv::vnn_t src{1, 2, 77};
    kv_t v;
    v.setnnv(src);
    EXPECT_EQ(v.payload.nn.spare, 77);
    int x;
    v.setnp_sL((1LL << 32) + 4, &x);
    EXPECT_EQ(v.payload.np.number, 4);
    EXPECT_EQ(v.payload.np.pointer, &x);
}

// fill writes the payload in the layout of the kind it is told and leaves the kind field alone, so
// the caller sets that itself. A text filled from a bare pointer gets length 0 and width 1.
TEST(KvFill, PayloadOnly) {
    kv_t v;
    int x;
    v.kind = KV_KST;
    v.fill(KV_KST, static_cast<void*>(&x));
    EXPECT_EQ(v.payload.st.chars, &x);
    EXPECT_EQ(v.payload.st.length, 0);
    EXPECT_EQ(v.payload.st.width, 1);
    EXPECT_EQ(v.kind, KV_KST);
    v.fill(KV_KSR, 3000000000u);
    EXPECT_EQ(v.payload.sr, 3000000000.0);
    v.fill(KV_KNN, static_cast<short>(-2), 1LL << 33);
    EXPECT_EQ(v.payload.nn.first, -2);
    EXPECT_EQ(v.payload.nn.second, 0);
    // Kind 0 has no payload layout; here the value turns into ER.
    v.fill(0, 1);
    EXPECT_TRUE(v.iser());
    v.kind = KV_KNA;
}

TEST(KvGet, Numbers) {
    int n = 99;
    kv_t v(2.9);
    EXPECT_EQ(v.getnum(&n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(kv_t(-2.9).num(), -2);
    kv_t d;
    d.setda_si(19591018);
    EXPECT_EQ(d.num(), 19591018);
    kv_t s;
    s.setst("12");
    // A failed read still writes its output: n goes from 2 to 0.
    EXPECT_EQ(s.getnum(&n), -1);
    EXPECT_EQ(n, 0);
    double r;
    EXPECT_EQ(kv_t(7).getreal(&r), 0);
    EXPECT_EQ(r, 7.0);
    EXPECT_EQ(kv_t().getreal(&r), -1);
    EXPECT_EQ(r, 0.0);
    signed char sc;
    // Losing bits is not a failure: 300 - 256 leaves 44, and the return is 0.
    EXPECT_EQ(kv_t(300).get_sc(&sc), 0);
    EXPECT_EQ(sc, 44);
    unsigned char uc;
    kv_t(-1).get_uc(&uc);
    EXPECT_EQ(uc, 255);
    std::int64_t L;
    // The default is cut to 32 bits too, although the output is 64 bits wide.
    EXPECT_EQ(kv_t().getd_sL(&L, (1LL << 32) + 3), -1);
    EXPECT_EQ(L, 3);
    EXPECT_EQ(kv_t(-5).value_sL(), -5);
    EXPECT_EQ(kv_t(-1).value_uL(), UINT64_MAX);
    // Reading differs from setsn_sd, which would keep the low 32 bits of 1e12, -727379968.
    EXPECT_EQ(kv_t(1e12).num(), INT32_MIN);  // outside int32
    EXPECT_EQ(kv_t(1.5).value_sf(), 1.5f);
    EXPECT_EQ(kv_t().numd(42), 42);
}

TEST(KvGet, TextPointersAndCopies) {
    kv_t w2;
    w2.setst_w2(u"abcdef");
    const char* p = "x";
    EXPECT_EQ(w2.getstp(&p), -1);
    EXPECT_EQ(p, nullptr);
    const char16_t* p16 = nullptr;
    EXPECT_EQ(w2.getstp16(&p16), 0);
    EXPECT_EQ(p16[0], u'a');
    kv_t t;
    t.setst("abcdef");
    const struct {
        int size;
        const char* text;
    } cases[] = {{4, "abc"}, {0, "abcdef"}, {-3, "abcdef"}, {6, "abcde"}, {7, "abcdef"}, {1, ""}};
    // The size counts the terminator, so 4 leaves room for three characters. Zero or a negative
    // size means no limit, and buf must then hold the whole text.
    for (const auto& c : cases) {
        char buf[16];
        EXPECT_EQ(t.getst(buf, c.size), 0);
        EXPECT_STREQ(buf, c.text) << c.size;
    }
    char16_t b16[8];
    EXPECT_EQ(t.getst16(b16, 3), 0);
    EXPECT_EQ(b16[0], u'a');
    EXPECT_EQ(b16[2], 0);
    // The default of a sized copy is cut to the size too.
    char small[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(kv_t(5).getstd(small, 3, "longdefault"), -1);
    EXPECT_STREQ(small, "lo");
    EXPECT_EQ(kv_t(5).getst(small, 3), -1);
    EXPECT_STREQ(small, "lo");
}

// A view answers 1 only when the value has the kind asked for, then converts to the pointer's
// type: -3.7 is cut to -3, and 2^40 + 5 read as a short is 5.
TEST(KvGet, Views) {
    kv_t v(1.5);
    float f;
    double d;
    int i;
    EXPECT_EQ(v.assn_sf(&f), 0);
    EXPECT_EQ(v.assr_sf(&f), 1);
    EXPECT_EQ(kv_t(3).assr_si(&i), 0);
    EXPECT_EQ(kv_t(-3.7).assr_si(&i), 1);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(kv_t(3).assn_sd(&d), 1);
    EXPECT_EQ(d, 3.0);
    kv_t nn(static_cast<long long>((1LL << 40) + 5), 9);
    short a, b;
    EXPECT_EQ(nn.asnn(&a, &b), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 9);
    kv_t t("hey");
    const char* c = nullptr;
    long long len = 0;
    int w = 0;
    EXPECT_EQ(t.asst(&c, &len, &w), 1);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(kv_t(1).asst(&c), 0);
}

}  // namespace
