/*
 * Checks copying, ordering, truth and arithmetic of kv_t values, mostly through tables of operands
 * and wanted results. Small builders make the operands, apply turns an op into a call, and the
 * result is compared as text by txt or byte for byte by bits. The inline compare, add and mul are
 * also run against their full counterparts in ckv::detail over pairs of sample values. Where texts
 * are shared or released, the holder count from cmrf::gmrf shows whether ownership was passed on
 * correctly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mem/mrf.h"
#include "values/kv.h"
#include "values/kvops.h"

namespace {
using ckv::kv_t;

kv_t sn(int v) { return kv_t(v); }
kv_t sr(double v) { return kv_t(v); }
kv_t nu() {
    kv_t v;
    v.setnu();
    return v;
}
kv_t er() {
    kv_t v;
    v.seter();
    return v;
}
kv_t da(int ymd) {
    kv_t v;
    v.setda_si(ymd);
    return v;
}
kv_t nn(long long a, int b) { return kv_t(a, b); }

// A compact text of a value for table comparisons: kind name and value.
std::string txt(const kv_t& v) {
    // Reals are written with all their decimals, as the 3333.333 row of the arithmetic table
    // shows, so the buffer is generous. The std::string is built before buf goes out of scope.
    char buf[20000];
    return v.vist(buf, sizeof buf, "k:v");
}

// The record's 24 bytes in hex (kind, flags, payload), for comparisons bit
// for bit: -0.0 against 0.0, and the payload bytes a setter leaves alone.
std::string bits(const kv_t& v) {
    // The dump includes pointers, so equal texts in different blocks give different strings;
    // results that own a new block have to be compared by txt.
    unsigned char b[sizeof(kv_t)];
    std::memcpy(b, &v, sizeof b);
    std::string out;
    char hex[3];
    for (unsigned char c : b) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        out += hex;
    }
    return out;
}

// One of each kind and the numbers at the edges of the inline operators:
// wrapping integers, the zero rule, -0.0, NaN, infinities; texts and blocks
// borrowed, so that results built from them compare by bits.
struct samples {
    // The values in v point into buf and bytes. Both are declared before v, so they are destroyed
    // after it.
    char buf[8] = "abc";
    const unsigned char bytes[2] = {1, 2};
    std::vector<kv_t> v;

    // The reals sit around the zero rule: 5e-8 counts as 0, while 1.5e-7 does not. -1e-4 survives
    // as an operand, but its square, 1e-8, counts as 0 as a result. -1e308 added to itself
    // overflows to minus infinity, as INT32_MAX + 3 wraps for integers.
    samples() {
        kv_t below, above;  // kinds outside 1-12
        below.kind = 0;
        above.kind = 13;
        v = {kv_t(),
             nu(),
             er(),
             sn(0),
             sn(-7),
             sn(3),
             sn(INT32_MAX),
             sn(INT32_MIN),
             sr(2.5),
             sr(-0.0),
             sr(5e-8),
             sr(-1e-4),
             sr(1.5e-7),
             sr(NAN),
             sr(INFINITY),
             sr(-1e308),
             da(20240131),
             kv_t(static_cast<ckv::vpd_t>(buf)),
             kv_t(reinterpret_cast<ckv::vpc_t>(buf)),
             kv_t(static_cast<const char*>(buf)),
             kv_t(static_cast<const void*>(bytes), 2, 1),
             nn(5, -6),
             below,
             above};
    }
};

TEST(KvCopy, KindsAndOwnership) {
    kv_t src;
    src.setst("owned text");
    ASSERT_TRUE(src.isowned());
    kv_t dst;
    dst.setst("to be released");
    // The copy drops the text dst held and becomes a second holder of the block in src, so the
    // count goes to 2 and no characters move.
    ckv::copy(dst, src);
    EXPECT_TRUE(dst.isowned());
    EXPECT_EQ(dst.payload.st.chars, src.payload.st.chars);  // shared, not copied
    EXPECT_EQ(cmrf::gmrf->refs(src.payload.st.chars), 2);
    src.setna();  // one holder less: the copy keeps the text
    EXPECT_STREQ(static_cast<const char*>(dst.payload.st.chars), "owned text");
    EXPECT_EQ(cmrf::gmrf->refs(dst.payload.st.chars), 1);

    // Onto itself: untouched, still one holder.
    ckv::copy(dst, dst);
    EXPECT_EQ(cmrf::gmrf->refs(dst.payload.st.chars), 1);

    const char borrowed[] = "abc";
    kv_t b(borrowed);
    kv_t c;
    // A borrowed text is copied as a bare pointer without a holder, so the array must outlive both
    // values.
    c.assign(b);
    EXPECT_FALSE(c.isowned());
    EXPECT_EQ(c.payload.st.chars, borrowed);

    kv_t n;
    n.setnnv(ckv::vnn_t{5, 6, 77});
    kv_t m;
    ckv::copy(m, n);
    EXPECT_EQ(m.payload.nn.spare, 77);

    kv_t bad;
    bad.kind = 0;
    kv_t t(5);
    // A kind outside the known range is not carried over: the target becomes ER.
    ckv::copy(t, bad);
    EXPECT_TRUE(t.iser());
    ckv::copy(t, er());
    EXPECT_TRUE(t.iser());
}

TEST(KvCompare, Order) {
    // Each text starts with 'a', so the second character decides. For "a" that is the terminator,
    // 0: the 1-byte 0xE9 is -23 and sorts below it, which makes the longer text the smaller one,
    // while the 2-byte 0xE9 is 233 and sorts above.
    const char e9[] = {'a', static_cast<char>(0xE9), 0};
    const char a[] = "a";
    const char16_t w2[] = {u'a', 0xE9, 0};
    const std::int32_t w4[] = {'a', -5, 0};
    // Two blocks over the same byte: even identical blocks have no order and give the fourth
    // answer.
    kv_t mb1(static_cast<const void*>(a), 1, 1), mb2(static_cast<const void*>(a), 1, 1);
    kv_t zero;
    zero.kind = 0;
    // compare returns one of the four numbers passed after the operands: less, equal, greater,
    // incomparable. NA equals NA and ER equals ER, but NA against NU is incomparable, as is a date
    // against the integer with the same digits.
    const struct {
        kv_t x, y;
        int want;  // -1, 0, 1, or 2 for incomparable
    } cases[] = {
        {sn(3), sr(3.00000005), 0},
        {sn(3), sr(3.001), -1},
        {sr(5e-8), sr(-5e-8), 0},
        {sr(5e-8), sn(0), 0},
        {sr(1.00000005), sr(1.0), 0},
        {sr(1.0000002), sr(1.0), 1},
        {sr(NAN), sr(1.0), 0},
        {sn(-1), sn(1), -1},
        {da(20240131), da(20240201), -1},
        {kv_t(e9), kv_t(a), -1},  // 0xE9 is a negative 1-byte character
        {kv_t(w2), kv_t(a), 1},   // 2-byte characters are unsigned
        {kv_t(e9), kv_t(w2), 1},  // 0xE9 sign-extended to 16 bits is 0xFFE9 > 0x00E9
        {kv_t(w2), kv_t(e9), -1},
        {kv_t("abc"), kv_t("abd"), -1},
        {mb1, mb2, 2},
        {kv_t(), kv_t(), 0},
        {kv_t(), nu(), 2},
        {er(), er(), 0},
        {da(20240101), sn(20240101), 2},
        {kv_t("1"), sn(1), 2},
        {nn(1, 5), nn(1, 6), -1},
        {nn(-1, 9), nn(0, 0), -1},
        {zero, zero, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.x) + " vs " + txt(c.y));
        EXPECT_EQ(ckv::compare(c.x, c.y, -1, 0, 1, 2), c.want);
    }
    // 1-byte against 4-byte: sign-extended, signed 32-bit.
    kv_t t4;
    t4.refst32(w4);
    EXPECT_EQ(ckv::compare(kv_t(e9), t4, -1, 0, 1, 2), -1);  // -23 < -5
}

TEST(KvCompare, OperatorsOnIncomparablePair) {
    const char a[] = "a";
    // y is a copy of x and still incomparable with it, so the operators must settle on an answer:
    // cmp gives ER, setcmp and the order tests give 0, and the "not equal" tests give 1.
    kv_t x(static_cast<const void*>(a), 1, 1), y(x);
    kv_t r;
    EXPECT_TRUE(ckv::cmp(r, x, y).iser());
    EXPECT_EQ(ckv::setcmp(r, x, y).payload.sn, 0);
    EXPECT_EQ(ckv::setlt(r, x, y).payload.sn, 0);
    EXPECT_EQ(ckv::setge(r, x, y).payload.sn, 0);
    EXPECT_EQ(ckv::setne(r, x, y).payload.sn, 1);
    EXPECT_EQ(ckv::isne(x, y), 1);
    EXPECT_EQ(ckv::compare6(x, y, 7, 8, 9, 10), 10);
    kv_t s3 = sn(3);
    // cmpto replaces its left operand with the outcome: 3 against 5 leaves -1 in s3.
    ckv::cmpto(s3, sn(5));
    EXPECT_EQ(s3.payload.sn, -1);
    EXPECT_EQ(sn(2).isle(sn(2)), 1);
    EXPECT_EQ(sn(2).isgt(sr(1.5)), 1);
}

TEST(KvCompare, NumberPairs) {
    // These two extremes catch an order taken from a 32-bit difference: INT32_MIN - INT32_MAX
    // wraps to 1, which would look like "greater".
    const int kMin = INT32_MIN, kMax = INT32_MAX;
    // Reals closer than the tolerance are equal: 5e-8 apart is, 1.2e-7 apart is not. Tiny operands
    // become 0 first, and that order matters: 9e-8 and 1.5e-7 differ by only 6e-8 and would be
    // equal otherwise. Two infinities of the same sign must be equal although their difference is
    // NaN, and a NaN comes out equal to a number.
    const struct {
        kv_t x, y;
        int want;  // 7 lt, 8 eq, 9 gt
    } cases[] = {
        {sn(kMin), sn(kMax), 7},
        {sn(kMax), sn(kMin), 9},
        {sn(5), sn(6), 7},
        {sn(6), sn(5), 9},
        {sn(-5), sn(-5), 8},
        {sr(3.0000002), sn(3), 9},
        {sn(3), sr(3.00000005), 8},
        {sr(1.00000012), sn(1), 9},  // just over the tolerance
        {sn(1), sr(1.00000012), 7},
        {sr(-0.0), sn(0), 8},
        {sr(2e-7), sn(0), 9},
        {sr(9e-8), sr(1.5e-7), 7},  // 9e-8 is 0 by the zero rule before the difference
        {sr(-1.5e-7), sr(-9e-8), 7},
        {sr(1.25), sr(1.25), 8},
        {sr(NAN), sn(1), 8},
        {sn(1), sr(NAN), 8},
        {sr(INFINITY), sr(INFINITY), 8},
        {sr(INFINITY), sn(kMax), 9},
        {sr(-INFINITY), sr(-1e308), 7},
        {sn(1), sr(1e300), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.x) + " vs " + txt(c.y));
        EXPECT_EQ(ckv::compare(c.x, c.y, 7, 8, 9, 10), c.want);
    }
}

// compare answers as the full order does for every pair of kinds.
TEST(KvCompare, InlineMatchesFull) {
    const samples s;
    // Both loops walk the whole list, so 24 samples give 576 pairs, with every pair of different
    // values seen in both orders.
    for (const kv_t& x : s.v)
        for (const kv_t& y : s.v) {
            SCOPED_TRACE(txt(x) + " vs " + txt(y));
            EXPECT_EQ(ckv::compare(x, y, 7, 8, 9, 10), ckv::detail::compareall(x, y, 7, 8, 9, 10));
        }
}

TEST(KvTruth, Kinds) {
    const char s[] = "";
    // An empty text is false, but an empty block is true. A pointer with number 0 is true as long
    // as the pointer is set.
    kv_t st0;
    st0.linkst(s, 0, 1);
    kv_t mb0;
    mb0.linkmb(s, 0, 1);
    kv_t np;
    np.setnp(0, const_cast<char*>(s));
    kv_t unk;
    unk.kind = 13;
    // The free isfalse is the opposite of istrue in all rows. The member isfalse is stricter: it
    // says 0 for NA, NU, ER and the unknown kind 13, where istrue says 0 too, so the two forms
    // cannot be swapped.
    const struct {
        kv_t v;
        int istrue, isfalse_free, isfalse_member;
    } cases[] = {
        {kv_t(), 0, 1, 0},   {nu(), 0, 1, 0},     {er(), 0, 1, 0},    {sn(0), 0, 1, 1}, {sn(-3), 1, 0, 0},
        {sr(5e-8), 0, 1, 1}, {sr(NAN), 1, 0, 0},  {sr(0.5), 1, 0, 0}, {st0, 0, 1, 1},   {mb0, 1, 0, 0},
        {nn(0, 1), 1, 0, 0}, {nn(0, 0), 0, 1, 1}, {np, 1, 0, 0},      {unk, 0, 1, 0},   {da(0), 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.v));
        EXPECT_EQ(c.v.istrue(), c.istrue);
        EXPECT_EQ(ckv::isfalse(c.v), c.isfalse_free);
        EXPECT_EQ(c.v.isfalse(), c.isfalse_member);
    }
    kv_t r;
    EXPECT_EQ(ckv::settrue(r, sr(2.0)).payload.sn, 1);
    // NA is not true, so its negation is 1 and not NA.
    EXPECT_EQ(ckv::setnot(r, kv_t()).payload.sn, 1);
}

// Failure traces print an op as its position in this list, so "op3" is DIV.
enum op { ADD, SUB, MUL, DIV, DIV100, DIV10000, MOD, POW, AND, OR, XOR, SHL, SHR };
// Starts from a new r on each call, so nothing from an earlier result can show through, and hands
// the result back by value because r ends here.
kv_t apply(op o, const kv_t& x, const kv_t& y) {
    kv_t r;
    switch (o) {
    case ADD: return ckv::add(r, x, y);
    case SUB: return ckv::sub(r, x, y);
    case MUL: return ckv::mul(r, x, y);
    case DIV: return ckv::div(r, x, y);
    case DIV100: return ckv::div100(r, x, y);
    case DIV10000: return ckv::div10000(r, x, y);
    case MOD: return ckv::mod(r, x, y);
    case POW: return ckv::pow(r, x, y);
    case AND: return ckv::band(r, x, y);
    case OR: return ckv::bor(r, x, y);
    case XOR: return ckv::bxor(r, x, y);
    case SHL: return ckv::shl(r, x, y);
    case SHR: return ckv::shr(r, x, y);
    }
    return r;
}

// The kinds without a value follow a rank: NA wins over ER on either side, and ER wins over a
// number. NU counts as 0 beside a number in sums, products and as a dividend, so 0 / 5 is 0 and 5
// / NU is ER. NU + NU stays NU, NU AND 5 is NU, and NU MOD 3 is ER.
TEST(KvArith, Table) {
    const int kMin = INT32_MIN;
    // The setter takes a day that does not exist; the error appears once the date is used in
    // arithmetic.
    kv_t bad;
    bad.setda_si(19590230);  // 30 February
    // DIV100 multiplies before it divides: 1 * 100 / 3 is 33, and 30000000 * 100 wraps to
    // -1294967296. MOD cuts reals to integers first, so -7.9 MOD 2.5 is -7 MOD 2 = -1, and a
    // divisor of 0.5 becomes 0 and gives ER. The left operand sets the kind of POW: 2 to the -1 is
    // 0 as SN but 0.5 as SR.
    const struct {
        op o;
        // A date plus or minus a number moves by whole days, with 1.9 cut to 1, while a date minus
        // a date is an SN count of days. The day after 2740.12.31 is out of range and gives ER.
        // Pairs work half by half, the first wrapping at 64 bits and the second at 32; one zero
        // divisor makes the whole result ER.
        kv_t x, y;
        // Shift counts on an SN use the low five bits, so 1 shifted left by 33 is 2, and a
        // negative count shifts the other way. On an SR a shift multiplies or divides by a power
        // of two, with the count cut to an integer: 1024 shifted right by 3.9 is 1024 / 8 = 128.
        const char* want;  // vist "k:v"
    } cases[] = {
        {ADD, sn(7), sr(0.00000004), "sr::7"},
        {SUB, sr(0.1), sr(0.10000005), "sr::0"},
        {DIV, sn(7), sn(2), "sn::3"},
        {DIV, sn(-7), sn(2), "sn::-3"},
        {DIV100, sn(1), sn(3), "sn::33"},
        {DIV10000, sn(1), sr(3.0), "sr::3333.33333333333348491578362882137298583984375"},
        {DIV, sn(7), sn(0), "er:"},
        {DIV, nu(), sn(0), "er:"},
        {DIV, nu(), sn(5), "sn::0"},
        {DIV, sn(5), nu(), "er:"},
        {DIV, sr(5), sr(5e-8), "er:"},
        {MOD, sn(-7), sn(3), "sn::-1"},
        {MOD, sr(7.9), sn(3), "sn::1"},
        {MOD, sn(7), sr(0.5), "er:"},
        {MOD, sr(-7.9), sr(2.5), "sn::-1"},
        {MOD, nu(), sn(3), "er:"},
        {POW, sn(2), sn(-1), "sn::0"},
        {POW, sn(2), sr(0.5), "sn::1"},
        {POW, sr(2.0), sn(-1), "sr::0.5"},
        {POW, sr(2.0), sr(10), "sr::1024"},
        {ADD, nu(), sn(5), "sn::5"},
        {SUB, nu(), sn(5), "sn::-5"},
        {MUL, nu(), sn(5), "sn::0"},
        {MUL, sr(2), nu(), "sr::0"},
        {ADD, sr(2.5), nu(), "sr::2.5"},
        {ADD, nu(), nu(), "nu:"},
        {AND, nu(), sn(5), "nu:"},
        {ADD, da(20240131), sn(1), "da::2024.02.01"},
        {SUB, da(20240301), sn(1), "da::2024.02.29"},
        {ADD, sr(1.9), da(20240131), "da::2024.02.01"},
        {SUB, da(20240201), da(20240131), "sn::1"},
        {SUB, da(20240131), da(20240201), "sn::-1"},
        {SUB, da(20240101), da(17530101), "sn::98980"},  // Python: (date(2024,1,1) - date(1753,1,1)).days
        {ADD, bad, sn(1), "er:"},
        {ADD, da(27401231), sn(1), "er:"},
        {ADD, sn(5), kv_t("x"), "er:"},
        {ADD, kv_t(), er(), "na:"},
        {ADD, er(), kv_t(), "na:"},
        {MUL, er(), sn(1), "er:"},
        // 32-bit wraps and the traps of INT_MIN / -1
        {ADD, sn(INT32_MAX), sn(1), "sn::-2147483648"},
        {MUL, sn(65536), sn(65536), "sn::0"},
        {DIV, sn(kMin), sn(-1), "sn::-2147483648"},
        {MOD, sn(kMin), sn(-1), "sn::0"},
        {DIV100, sn(30000000), sn(1), "sn::-1294967296"},
        {MUL, nn(1LL << 62, 65536), nn(4, 65536), "nn::0:0"},
        {DIV, nn(INT64_MIN, kMin), nn(-1, -1), "nn::-9223372036854775808:-2147483648"},
        {MOD, nn(INT64_MIN, kMin), nn(-1, -1), "nn::0:0"},
        {ADD, nn(0xFFFFFFFFLL, 1), nn(1, 2), "nn::4294967296:3"},
        {DIV, nn(10, 1), nn(0, 1), "er:"},
        {DIV100, nn(1, 1), nn(3, 3), "nn::33:33"},
        {POW, nn(1, 1), nn(1, 1), "er:"},
        // bitwise and shifts
        {AND, sr(5.5), sn(3), "sn::1"},
        {XOR, sn(6), sn(3), "sn::5"},
        {OR, kv_t(), er(), "na:"},
        {OR, er(), nu(), "er:"},
        {AND, kv_t("a"), sn(1), "er:"},
        {SHL, sn(1), sn(33), "sn::2"},
        {SHR, sn(-8), sn(1), "sn::-4"},
        {SHL, sn(-8), sn(-1), "sn::-4"},
        {SHL, sn(kMin), sn(kMin), "sn::-2147483648"},
        {SHL, sr(3.0), sn(2), "sr::12"},
        {SHL, sr(3.0), sn(-1), "sr::1.5"},
        {SHR, sr(1024.0), sr(3.9), "sr::128"},
        {SHL, sr(3e-8), sn(1), "sr::0.00000006"},  // no zero rule in shifts
        {SHL, sn(1), kv_t("2"), "er:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.x) + " op" + std::to_string(c.o) + " " + txt(c.y));
        // The text carries the kind as well, so an SN 7 does not pass for "sr::7".
        EXPECT_EQ(txt(apply(c.o, c.x, c.y)), c.want);
    }
}

// Sums and products of numbers, bit for bit into a new value: two SN wrap
// at 32 bits, any SR makes an SR, and the zero rule applies to the operands
// and to the result (which also turns -0.0 into 0.0).
TEST(KvArith, NumberPairs) {
    const int kMin = INT32_MIN, kMax = INT32_MAX;
    const struct {
        op o;
        kv_t x, y, want;
    } cases[] = {
        {ADD, sn(kMax), sn(1), sn(kMin)},
        {ADD, sn(kMin), sn(-1), sn(kMax)},
        {ADD, sn(-7), sn(3), sn(-4)},
        {MUL, sn(65537), sn(65537), sn(131073)},  // 2^32 + 131073
        {MUL, sn(kMin), sn(-1), sn(kMin)},
        {MUL, sn(-6), sn(7), sn(-42)},
        {ADD, sn(2), sr(1.0), sr(3.0)},
        {ADD, sr(0.25), sn(-1), sr(-0.75)},
        {MUL, sr(1.5), sn(4), sr(6.0)},
        {MUL, sn(kMin), sr(2.0), sr(-4294967296.0)},  // no 32-bit wrap for reals
        {ADD, sr(0.25), sr(0.5), sr(0.75)},
        {MUL, sr(-0.5), sr(0.5), sr(-0.25)},
        {ADD, sr(4e-8), sr(1.0), sr(1.0)},         // operand counts as 0
        {ADD, sn(1), sr(-5e-8), sr(1.0)},          // operand counts as 0
        {MUL, sn(3), sr(9e-8), sr(0.0)},           // operand counts as 0: not 2.7e-7
        {ADD, sr(0.1), sr(-0.10000005), sr(0.0)},  // result counts as 0
        {MUL, sr(1e-4), sr(1e-4), sr(0.0)},        // result counts as 0
        {MUL, sr(-2.0), sn(0), sr(0.0)},           // -0.0 becomes 0.0
        {MUL, sr(-0.0), sn(5), sr(0.0)},
        {ADD, sr(-0.0), sr(-0.0), sr(0.0)},
        {ADD, sr(1e308), sr(1e308), sr(INFINITY)},
        {MUL, sr(-INFINITY), sn(2), sr(-INFINITY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.x) + " op" + std::to_string(c.o) + " " + txt(c.y));
        // An SN fills only part of the payload. Both sides start from a new value, so the bytes it
        // leaves alone agree as well.
        EXPECT_EQ(bits(apply(c.o, c.x, c.y)), bits(c.want));
    }
    // NaN in, NaN out, still SR.
    const struct {
        op o;
        kv_t x, y;
    } nans[] = {{ADD, sr(NAN), sn(1)},
                {MUL, sn(2), sr(NAN)},
                {MUL, sr(INFINITY), sn(0)},
                {ADD, sr(INFINITY), sr(-INFINITY)}};
    // NaN has many bit patterns, so these rows test the kind and isnan instead of bits. The last
    // two make the NaN themselves, from infinity times 0 and infinity minus infinity.
    for (const auto& c : nans) {
        SCOPED_TRACE(txt(c.x) + " op" + std::to_string(c.o) + " " + txt(c.y));
        const kv_t r = apply(c.o, c.x, c.y);
        EXPECT_TRUE(r.issr());
        EXPECT_TRUE(std::isnan(r.payload.sr));
    }
}

// The result may be an operand, or both; what it held before is read first.
TEST(KvArith, NumberPairsInPlace) {
    // In the "r op r" rows other is not used and stays an empty value.
    const struct {
        op o;
        const char* form;  // which operands are the result r
        kv_t start;        // r before
        kv_t other;        // the operand that is not r
        kv_t want;
    } cases[] = {
        {MUL, "r op other", sn(3), sr(2.5), sr(7.5)}, {MUL, "other op r", sr(2.5), sn(3), sr(7.5)},
        {ADD, "other op r", sr(2.5), sn(1), sr(3.5)}, {ADD, "other op r", sn(4), sr(0.5), sr(4.5)},
        {MUL, "r op other", sn(7), sn(-3), sn(-21)},  {ADD, "r op r", sn(INT32_MAX), kv_t(), sn(-2)},
        {MUL, "r op r", sn(-6), kv_t(), sn(36)},      {MUL, "r op r", sr(-1.5), kv_t(), sr(2.25)},
        {ADD, "r op r", sr(-0.0), kv_t(), sr(0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.start) + " op" + std::to_string(c.o) + " " + c.form);
        auto run = c.o == ADD ? ckv::add : ckv::mul;
        // r is both input and output from here on. With r = 4 and 0.5 + r, writing the SR result
        // before reading r would lose the 4.
        kv_t r = c.start;
        if (std::strcmp(c.form, "r op other") == 0)
            run(r, r, c.other);
        else if (std::strcmp(c.form, "other op r") == 0)
            run(r, c.other, r);
        else
            run(r, r, r);
        EXPECT_EQ(bits(r), bits(c.want));
    }
    // The loop of a running product: r = (x + y) * y, r kept between steps.
    kv_t r;
    // First (2 + 0.5) * 0.5 = 1.25 as SR, then (3 + 4) * 5 = 35 as SN, so r changes kind in both
    // directions between steps.
    ckv::add(r, sn(2), sr(0.5));
    ckv::mul(r, r, sr(0.5));
    EXPECT_EQ(bits(r), bits(sr(1.25)));
    ckv::add(r, sn(3), sn(4));
    ckv::mul(r, r, sn(5));
    // Kind and number are checked separately here because r held a real before, and an SN result
    // leaves the high word of that real in the payload; bits would differ from a fresh 35.
    EXPECT_TRUE(r.issn());
    EXPECT_EQ(r.payload.sn, 35);
}

// A result that holds a text gives it back before it takes a number.
TEST(KvArith, NumberPairsReleaseTheResult) {
    kv_t text;
    text.setst("held");
    // text holds the block for the whole test, so asking for its count stays valid after r has let
    // go.
    const void* block = text.payload.st.chars;
    for (op o : {ADD, MUL}) {
        for (const kv_t& y : {sn(4), sr(0.5)}) {
            SCOPED_TRACE(txt(y));
            kv_t r = text;  // a second holder
            ASSERT_EQ(cmrf::gmrf->refs(block), 2);
            if (o == ADD)
                ckv::add(r, sn(2), y);
            else
                ckv::mul(r, sn(2), y);
            // Back to the one holder, text. A count of 2 would mean the number was written over
            // the pointer without releasing it.
            EXPECT_EQ(cmrf::gmrf->refs(block), 1);
            EXPECT_FALSE(r.isowned());
            // The left operand is an SN, so the kind of y alone decides the kind of the result.
            EXPECT_EQ(r.kind, y.kind);
            EXPECT_EQ(r.real(), o == ADD ? 2 + y.real() : 2 * y.real());
        }
    }
}

// add and mul leave the same record as the full operators for every pair of
// kinds, into a fresh result, a result holding a real (whose high word an SN
// result keeps) or an owned text, and with the result as an operand.
TEST(KvArith, InlineMatchesFull) {
    const samples s;
    kv_t text;
    text.setst("held");
    const kv_t starts[] = {kv_t(), sr(-1.5), er(), text};
    using opfn = kv_t& (*)(kv_t&, const kv_t&, const kv_t&) noexcept;
    // The inline and the full operator share one signature, so a row can hold both and the loops
    // below treat add and mul alike.
    const struct {
        const char* name;
        opfn fast, full;
    } ops[] = {{"add", ckv::add, ckv::detail::addall}, {"mul", ckv::mul, ckv::detail::mulall}};
    // Owned results (two texts added) are new blocks: compared by text.
    auto same = [](const kv_t& a, const kv_t& b) {
        // The text is compared first because it reads better in a failure; bits then catches what
        // the text may hide, such as leftover payload bytes.
        EXPECT_EQ(txt(a), txt(b));
        if (a.isowned() || b.isowned())
            EXPECT_EQ(a.flags, b.flags);
        else
            EXPECT_EQ(bits(a), bits(b));
    };
    for (const auto& o : ops)
        for (const kv_t& x : s.v)
            for (const kv_t& y : s.v) {
                SCOPED_TRACE(txt(x) + " " + o.name + " " + txt(y));
                for (const kv_t& st : starts) {
                    SCOPED_TRACE("into " + txt(st));
                    // Both results begin as copies of the same start value, so bytes that neither
                    // operator writes are equal from the outset.
                    kv_t a = st, b = st;
                    same(o.fast(a, x, y), o.full(b, x, y));
                }
                // The result takes the place of the left operand, then the right, then both. With
                // the four starts that is seven comparisons for each pair and operator. a and b
                // are set again each time because the call before overwrote them.
                kv_t a = x, b = x;
                same(o.fast(a, a, y), o.full(b, b, y));
                a = y, b = y;
                same(o.fast(a, x, a), o.full(b, x, b));
                a = x, b = x;
                same(o.fast(a, a, a), o.full(b, b, b));
            }
    // text and its copy in starts: every result gave its holder back.
    EXPECT_EQ(cmrf::gmrf->refs(text.payload.st.chars), 2);
}

// Unlike the count of an SN, the count of a real is not cut to five bits: 100 would become 4 and
// 64 would become 0. The wanted values are the exact powers 2^100 and 2^-64.
TEST(KvArith, SrShiftBeyondTheTable) {
    kv_t r;
    ckv::shl(r, sr(1.0), sn(100));
    EXPECT_EQ(r.payload.sr, std::ldexp(1.0, 100));
    ckv::shr(r, sr(1.0), sn(64));
    EXPECT_EQ(r.payload.sr, 1.0 / 18446744073709551616.0);
}

TEST(KvArith, Texts) {
    kv_t abcd("abcd"), abcde("abcde");
    kv_t r;
    const char16_t w[] = u"xy";
    kv_t wide(w);
    // Texts of different widths join in the wider one, so "ab" is widened to 2-byte characters.
    ckv::add(r, kv_t("ab"), wide);
    EXPECT_EQ(r.payload.st.width, 2);
    EXPECT_EQ(r.payload.st.length, 4);
    char16_t out[8];
    r.copyst16(out);
    EXPECT_EQ(std::u16string(out), u"abxy");

    // A factor scales the length: 4 * 2.5 = 10 characters, repeating the text as needed, and 4 / 3
    // leaves 1. SHL drops characters from the front and SHR from the end; a negative count swaps
    // the two. A count at or past the length, such as 5 or -7 here, leaves an empty text.
    const struct {
        op o;
        kv_t x, y;
        const char* want;
    } cases[] = {
        {MUL, abcd, sr(2.5), "abcdabcdab"},
        {MUL, sr(2.5), abcd, "abcdabcdab"},
        {DIV, abcd, sn(3), "a"},
        {MUL, sn(3), kv_t("ab"), "ababab"},
        {MUL, abcd, sn(0), ""},
        {DIV, abcd, sr(2.0), "ab"},
        {SHL, abcde, sn(2), "cde"},
        {SHR, abcde, sn(-2), "cde"},
        {SHL, abcde, sn(5), ""},
        {SHL, abcde, sn(-7), ""},
        {SHL, abcde, sn(0), "abcde"},
        {SHL, abcde, sn(-2), "abc"},  // the other direction drops the last characters
        {SHR, abcde, sn(2), "abc"},
        {ADD, abcd, kv_t("!"), "abcd!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        kv_t v = apply(c.o, c.x, c.y);
        ASSERT_TRUE(v.isst());
        // The operands only borrow their characters, yet the result owns its own, even when it is
        // empty or equal to the operand.
        EXPECT_TRUE(v.isowned());
        EXPECT_STREQ(static_cast<const char*>(v.payload.st.chars), c.want);
    }
    // A negative, NaN or infinite factor and a zero divisor give ER, unlike the factor 0, which
    // gives an empty text. SUB and MOD have no meaning for texts.
    const struct {
        op o;
        kv_t x, y;
    } errors[] = {{MUL, abcd, sn(-1)},  {DIV, abcd, sn(0)},        {MUL, abcd, sr(-0.5)},
                  {MUL, abcd, sr(NAN)}, {MUL, abcd, sr(INFINITY)}, {DIV, abcd, sr(0.0)},
                  {SUB, abcd, abcd},    {MOD, abcd, sn(2)}};
    for (const auto& c : errors) EXPECT_TRUE(apply(c.o, c.x, c.y).iser());

    // The result may be an operand that owns its text.
    kv_t own;
    own.setst("xyz");
    // own is both operands and the result, so its old text must stay alive until the new one has
    // been built from it.
    ckv::addto(own, own);
    EXPECT_STREQ(static_cast<const char*>(own.payload.st.chars), "xyzxyz");
    own.shlto(sn(1));
    EXPECT_STREQ(static_cast<const char*>(own.payload.st.chars), "yzxyz");
}

TEST(KvArith, PointersAndBlocks) {
    char buf[16];
    kv_t p(static_cast<ckv::vpd_t>(buf));
    kv_t r;
    EXPECT_EQ(ckv::add(r, p, sn(3)).payload.pd, buf + 3);
    // The order does not matter when a number meets a pointer: 3 minus (buf + 5) still moves the
    // pointer back by 3, to buf + 2.
    EXPECT_EQ(ckv::sub(r, sn(3), kv_t(static_cast<ckv::vpd_t>(buf + 5))).payload.pd, buf + 2);
    EXPECT_EQ(ckv::add(r, sr(2.9), p).payload.pd, buf + 2);
    kv_t q(static_cast<ckv::vpd_t>(buf + 10));
    // Pointer minus pointer is the distance in bytes as an SN; their sum has no meaning and gives
    // ER. The other pointer kind, pc below, takes no arithmetic even with a number.
    EXPECT_EQ(ckv::sub(r, q, p).payload.sn, 10);
    EXPECT_TRUE(ckv::add(r, q, p).iser());
    EXPECT_TRUE(ckv::mul(r, p, sn(2)).iser());
    kv_t pc(reinterpret_cast<ckv::vpc_t>(buf));
    EXPECT_TRUE(ckv::add(r, pc, sn(1)).iser());

    const unsigned char a[] = {1, 2}, b[] = {3};
    ckv::add(r, kv_t(a, 2, 1), kv_t(b, 1, 1));
    ASSERT_TRUE(r.ismb());
    EXPECT_EQ(r.payload.mb.length, 3);
    EXPECT_EQ(std::memcmp(r.payload.mb.bytes, "\1\2\3", 3), 0);
    // Blocks join only when their last argument agrees. Here it is 2 against 1, and unlike texts
    // they are not widened.
    EXPECT_TRUE(ckv::add(r, kv_t(a, 1, 2), kv_t(b, 1, 1)).iser());
}

TEST(KvArith, UnaryAndAbs) {
    // inv works on integers, so a real is cut first: -2.5 becomes -2, whose complement is 1. neg
    // applies the zero rule and turns 5e-8 into 0, while abs keeps it. INT32_MIN has no positive
    // counterpart and stays as it is under neg and abs. Pairs can be negated and inverted, but abs
    // gives ER.
    const struct {
        kv_t x;
        const char *neg, *inv, *abs;
    } cases[] = {
        {sn(5), "sn::-5", "sn::-6", "sn::5"},
        {sn(-5), "sn::5", "sn::4", "sn::5"},
        {sn(INT32_MIN), "sn::-2147483648", "sn::2147483647", "sn::-2147483648"},
        {sr(-2.5), "sr::2.5", "sn::1", "sr::2.5"},
        {sr(5e-8), "sr::0", "sn::-1", "sr::0.00000005"},
        {nn(INT64_MIN, 3), "nn::-9223372036854775808:-3", "nn::9223372036854775807:-4", "er:"},
        {kv_t(), "na:", "na:", "na:"},
        {nu(), "nu:", "nu:", "nu:"},
        {kv_t("s"), "er:", "er:", "er:"},
        {er(), "er:", "er:", "er:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(txt(c.x));
        EXPECT_EQ(txt(ckv::negv(c.x)), c.neg);
        EXPECT_EQ(txt(c.x.inv()), c.inv);
        EXPECT_EQ(txt(ckv::abs(c.x)), c.abs);
    }
    // -0.0 is not below 0, and abs leaves its sign bit set, also when the result is the operand.
    kv_t z = sr(-0.0);
    ckv::abs(z, z);
    EXPECT_TRUE(std::signbit(z.payload.sr));
}

TEST(KvArith, MemberForms) {
    kv_t x = sn(6);
    // The plain member returns a new value and leaves x alone; the forms ending in "to" store into
    // x.
    EXPECT_EQ(x.add(sn(1)).payload.sn, 7);
    EXPECT_EQ(x.payload.sn, 6);
    x.multo(sn(7));
    EXPECT_EQ(x.payload.sn, 42);
    // 42 * 100 / 4 is 1050; dividing first would give 10 * 100 = 1000.
    ckv::div100to(x, sn(4));
    EXPECT_EQ(x.payload.sn, 1050);
    ckv::powto(x, sn(0));
    EXPECT_EQ(x.payload.sn, 1);
}

}  // namespace
