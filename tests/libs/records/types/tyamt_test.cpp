/*
 * Checks the fixed-point amount descriptors, whose cell is a 32-bit integer holding the value
 * times ten to the power k, for k from 0 to 6. Values go in through scan and the set calls and
 * come out through print and the get calls. Digits beyond the scale are cut off and not rounded,
 * and integer overflow wraps to the low 32 bits. The descriptors are shared built-ins, while the
 * cells are locals of each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "types/tyamt.h"
#include "types/tybuiltin.h"

namespace {

using namespace ctymod;

// Fetches the descriptor with k decimals. The amounts start at built-in index 19, so amt(2) is
// number 21; k must stay within 0 to 6 or another type comes back.
cty* amt(int k) { return tybuiltin(19 + k); }

// Blanks and tabs are skipped, a newline is not. Reading stops once the decimals of the scale are
// used up, so "3.14159" ends after "3.14", and at scale 0 the point itself is left unread. A lone
// sign is consumed even though no digit follows.
TEST(Amount, ReaderTable) {
    struct Case {
        int k;
        const char* text;
        std::int32_t want;
        int endat;  // characters read
    } cases[] = {
        {2, "12.5", 1250, 4},
        {2, "3.14159", 314, 4},
        {2, "  +7", 700, 4},
        {2, ".5", 50, 2},
        {2, "12.", 1200, 3},
        {2, "-0.05", -5, 5},
        {2, "1,234.50", 100, 1},
        {2, "", 0, 0},
        {2, "abc", 0, 0},
        {2, "-", 0, 1},
        {2, "\t 1.2x", 120, 5},
        {2, "\n1", 0, 0},
        {0, "12.5", 12, 2},
        {0, "-42", -42, 3},
        {6, "2147.483647", 2147483647, 11},
        {2, "-21474836.48", INT32_MIN, 12},
    };
    for (const Case& c : cases) {
        // Not 0, so a text without digits is seen to store a zero.
        std::int32_t v = 99;
        char* end = nullptr;
        EXPECT_EQ(amt(c.k)->scan(nullptr, &v, c.text, &end), 0);
        EXPECT_EQ(v, c.want) << c.text;
        EXPECT_EQ(end - c.text, c.endat) << c.text;
    }
}

TEST(Amount, ReaderWrapsInsteadOfOverflowing) {
    // Far too many digits: the low 32 bits of the exact value, no trap.
    std::int32_t v = 0;
    amt(2)->scan(nullptr, &v, "99999999999", nullptr);
    EXPECT_EQ(v, static_cast<std::int32_t>(static_cast<std::uint32_t>(99999999999ULL * 100ULL)));
    amt(6)->scan(nullptr, &v, "-3000", nullptr);
    // -3000000000 lies below the 32-bit range; modulo 2^32 it becomes 1294967296.
    EXPECT_EQ(v, static_cast<std::int32_t>(0u - 3000000000u));
}

TEST(Amount, WriterAgainstPrintf) {
    const std::int32_t values[] = {0, 5, -5, 314, -125, 100, -100, 99, 2147483647, INT32_MIN, -1, 1000000};
    for (int k = 0; k <= 6; ++k) {
        long scale = 1;
        for (int i = 0; i < k; ++i) scale *= 10;
        for (std::int32_t v : values) {
            char want[40];
            // Taken in 64 bits, because the negated INT32_MIN does not fit in 32.
            const long long mag = v < 0 ? -static_cast<long long>(v) : v;
            // Scale 0 prints no point. Otherwise the sign is written separately: -5 at scale 2 has
            // the whole part 0, which could not carry the minus of "-0.05".
            if (k == 0)
                std::snprintf(want, sizeof want, "%ld", static_cast<long>(v));
            else
                std::snprintf(want, sizeof want, v < 0 ? "-%lld.%0*lld" : "%lld.%0*lld", mag / scale, k,
                              mag % scale);
            char got[40];
            EXPECT_EQ(amt(k)->print(nullptr, got, &v), static_cast<int>(std::strlen(want)));
            EXPECT_STREQ(got, want) << k << " " << v;
            char gs[40];
            EXPECT_EQ(amt(k)->getstr(gs, &v), 0);
            EXPECT_STREQ(gs, want);
            // Read back: the same value.
            std::int32_t back = 0;
            amt(k)->scan(nullptr, &back, got, nullptr);
            EXPECT_EQ(back, v) << got;
        }
    }
}

TEST(Amount, ModulePrecisionIgnoredAndSmallBufferCut) {
    std::int32_t v = 125;
    // Width 10 and precision 4 would show in the text if the module were heeded; the decimals come
    // from the descriptor alone.
    const cmawpm m(2, 10, 4, 0);
    char out[20];
    amt(2)->print(&m, out, &v);
    EXPECT_STREQ(out, "1.25");
    char small[3];
    EXPECT_EQ(amt(2)->print(nullptr, small, 3, &v), 2);
    EXPECT_STREQ(small, "1.");
}

TEST(Amount, ScaledConversions) {
    cty* a2 = amt(2);
    std::int32_t v = 0;
    // The product is cut towards zero: 0.29 * 100 comes out just below 29 in binary, hence 28.
    // Values out of range stop at the 32-bit limits, and a NaN gives 0.
    struct RealIn {
        double d;
        std::int32_t want;
    } reals[] = {{0.29, 28},         {4.35, 434},         {-0.29, -28},     {2.675, 267},
                 {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {std::nan(""), 0}};
    for (const RealIn& r : reals) {
        a2->setsd(&v, r.d);
        EXPECT_EQ(v, r.want) << r.d;
    }
    double d = 0;
    v = 28;
    a2->getsd(&d, &v);
    EXPECT_DOUBLE_EQ(d, 0.28);
    signed char sc = 0;
    // The scale is divided out before narrowing: 10000 / 100 is 100, which fits a signed char.
    v = 10000;
    a2->getsc(&sc, &v);
    EXPECT_EQ(sc, 100);
    unsigned char uc = 0;
    v = 25500;
    a2->getuc(&uc, &v);
    EXPECT_EQ(uc, 255);
    int si = 0;
    v = -199;
    a2->getsi(&si, &v);
    EXPECT_EQ(si, -1);
    short ss = 0;
    v = 5000000;
    amt(1)->getss(&ss, &v);
    // 500000 does not fit in a short; its low 16 bits are 41248, which reads as -24288.
    EXPECT_EQ(ss, static_cast<short>(500000 & 0xFFFF));
    amt(3)->setsi(&v, 7);
    EXPECT_EQ(v, 7000);
    amt(1)->setsc(&v, static_cast<signed char>(-3));
    EXPECT_EQ(v, -30);
    amt(0)->setsL(&v, 0x123456789LL);
    EXPECT_EQ(v, 0x23456789);
    // Integer overflow wraps (low 32 bits), no trap under the sanitizers.
    amt(6)->setsi(&v, 5000);
    // 5000000000 less 2^32 leaves 705032704.
    EXPECT_EQ(v, static_cast<std::int32_t>(5000u * 1000000u));
    std::int64_t big = 0;
    v = -5;
    amt(0)->getsL(&big, &v);
    EXPECT_EQ(big, -5);
}

TEST(Amount, CellOperationsAndProperties) {
    cty* a2 = amt(2);
    std::int32_t v = 100;
    // One step is the smallest unit of the scale, here 0.01.
    a2->incr(nullptr, &v);
    EXPECT_EQ(v, 101);
    v = INT32_MAX;
    a2->incr(nullptr, &v);
    EXPECT_EQ(v, INT32_MIN);
    std::int32_t x = -1, y = 1;
    EXPECT_EQ(a2->compare(nullptr, &x, &y), -1);
    x = 100;
    y = 99;
    EXPECT_EQ(a2->compare(nullptr, &x, &y), 1);
    EXPECT_EQ(a2->isnumber(), 0);
    EXPECT_EQ(a2->isrealno(), 1);
    EXPECT_EQ(a2->issigned(), 1);
    EXPECT_EQ(a2->ct(nullptr), 8);
    EXPECT_EQ(a2->memsize(nullptr), 4);
    EXPECT_EQ(a2->code(), tycode("amt2"));
}

TEST(Amount, TaggedValues) {
    cty* a2 = amt(2);
    std::int32_t v = 11;
    ckv::kv_t kv;
    kv.setsn_si(7);
    EXPECT_EQ(a2->setkv(&v, &kv), 0);
    EXPECT_EQ(v, 700);
    kv.setsr_sd(2.675);
    EXPECT_EQ(a2->msetkv(nullptr, &v, &kv), 0);
    EXPECT_EQ(v, 267);
    kv.setst("1.00");
    // A text is refused even when it reads as a number, and the cell keeps 267.
    EXPECT_EQ(a2->setkv(&v, &kv), -1);
    EXPECT_EQ(v, 267);
    EXPECT_EQ(a2->setkv(&v, nullptr), -1);
    v = 125;
    EXPECT_EQ(a2->getkv(&kv, &v), 0);
    // Amounts go out as reals whatever their scale; amt(0) below gives 125.0.
    EXPECT_EQ(kv.kind, KV_KSR);
    EXPECT_DOUBLE_EQ(kv.payload.sr, 1.25);
    EXPECT_EQ(amt(0)->mgetkv(nullptr, &kv, &v), 0);
    EXPECT_DOUBLE_EQ(kv.payload.sr, 125.0);
    EXPECT_EQ(a2->getkv(nullptr, &v), -1);
}

}  // namespace
