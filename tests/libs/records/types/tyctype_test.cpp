/*
 * Checks the scalar descriptors, which convert between a typed memory cell and integers, reals,
 * text or tagged values. Most tests write a cell through one group of calls, read it back through
 * another and compare with the result of a plain C++ conversion. Integers wrap to the width of the
 * cell, while reals are cut towards zero and held within an intermediate integer before they are
 * narrowed. The fixture gives each test its own descriptors, kept out of the shared registry.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "types/tyctype.h"

namespace {

using namespace ctymod;

// One of each scalar descriptor, moved out of the registry so that these
// tests neither see nor disturb other descriptors.
struct scalars {
    // The constructor registers each member under its name, so until the body below has run these
    // hide other descriptors called the same.
    ctysc sc{"sc"};
    ctyss ss{"ss"};
    ctysi si{"si"};
    ctysl sl{"sl"};
    ctysL sL{"sL"};
    ctyuc uc{"uc"};
    ctyus us{"us"};
    ctyui ui{"ui"};
    ctyul ul{"ul"};
    ctyuL uL{"uL"};
    ctysf sf{"sf"};
    ctysd sd{"sd"};
    ctysq sq{"sq"};
    ctypd pd{"pd"};
    ctypc pc{"pc"};
    ctyhwnd hwnd{"hwnd"};
    ctyuniq uniq{"uniq"};
    scalars() {
        // A null list means the registry. The constructor body runs after all members are built,
        // so each one is there to be removed.
        for (cty* d : all()) tyunlink(nullptr, d);
    }
    // The pointers lead into this object and are valid only while it lives. A new member must be
    // listed here too, or it stays in the registry.
    std::vector<cty*> all() {
        return {&sc, &ss, &si, &sl, &sL, &uc, &us, &ui, &ul, &uL, &sf, &sd, &sq, &pd, &pc, &hwnd, &uniq};
    }
};

class Ctype : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no descriptor is carried over from one to
    // the next.
    scalars t;
    // Right-aligned, with width and precision 0, for calls where the module should make no
    // difference.
    cmawpm p0{2, 0, 0, 0};
};

TEST_F(Ctype, Properties) {
    const struct {
        const cty* d;
        const char* code;
        // ct is 8 for signed integers, 1 for unsigned ones and the pointer-like types, 9 for reals
        // and 3 for uniq. Sizes belong to the cell and not to the platform's C type: sl, ul and
        // the pointer-like cells have 4 bytes and sq has 8.
        int size, sgn, real, ct;
    } cases[] = {
        {&t.sc, "sc", 1, 1, 0, 8},     {&t.ss, "ss", 2, 1, 0, 8},     {&t.si, "si", 4, 1, 0, 8},
        {&t.sl, "sl", 4, 1, 0, 8},     {&t.sL, "sL", 8, 1, 0, 8},     {&t.uc, "uc", 1, 0, 0, 1},
        {&t.us, "us", 2, 0, 0, 1},     {&t.ui, "ui", 4, 0, 0, 1},     {&t.ul, "ul", 4, 0, 0, 1},
        {&t.uL, "uL", 8, 0, 0, 1},     {&t.sf, "sf", 4, 1, 1, 9},     {&t.sd, "sd", 8, 1, 1, 9},
        {&t.sq, "sq", 8, 1, 1, 9},     {&t.pd, "pd", 4, 0, 0, 1},     {&t.pc, "pc", 4, 0, 0, 1},
        {&t.hwnd, "hwnd", 4, 0, 0, 1}, {&t.uniq, "uniq", 4, 0, 0, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d->code(), tycode(c.code)) << c.code;
        EXPECT_STREQ(c.d->name(), c.code);
        EXPECT_EQ(c.d->size(), c.size) << c.code;
        EXPECT_EQ(c.d->memsize(&p0), c.size) << c.code;
        EXPECT_EQ(c.d->memalign(&p0), c.size) << c.code;
        EXPECT_EQ(c.d->issigned(), c.sgn) << c.code;
        EXPECT_EQ(c.d->isrealno(), c.real) << c.code;
        EXPECT_EQ(c.d->ct(&p0), c.ct) << c.code;
        EXPECT_EQ(c.d->isnumber(), 1);
        // These flags are expected to be 0 throughout, so a single sum checks five calls.
        EXPECT_EQ(c.d->isstring() + c.d->isstruct() + c.d->isbyaddr() + c.d->isvarlen() + c.d->isredir(), 0);
        EXPECT_EQ(c.d->defa(), 2);
        EXPECT_EQ(c.d->defw() + c.d->defp(), 0);
    }
}

// Integer conversions against C++20's modular static_cast, over a spread of
// values through the 64-bit and the int groups into every integer cell.
TEST_F(Ctype, IntegerSettersAreModular) {
    // Takes values on both sides of the 8-, 16- and 32-bit limits. 4294967297 has 1 in its low 32
    // bits, so it tells a wrapped cell from a saturated one.
    const std::int64_t spread[] = {0,         1,        -1,        127,       128,          255,
                                   256,       300,      -128,      -129,      32767,        32768,
                                   65535,     70000,    INT32_MAX, INT32_MIN, 4294967295LL, 4294967296LL + 1,
                                   INT64_MAX, INT64_MIN};
    for (std::int64_t x : spread) {
        // Into every integer cell through the sL group, and from narrower groups.
        const struct {
            const cty* d;
            int size;
            bool sgn;
        } cells[] = {{&t.sc, 1, true},    {&t.ss, 2, true},   {&t.si, 4, true},  {&t.sl, 4, true},
                     {&t.sL, 8, true},    {&t.uc, 1, false},  {&t.us, 2, false}, {&t.ui, 4, false},
                     {&t.ul, 4, false},   {&t.uL, 8, false},  {&t.pd, 4, false}, {&t.pc, 4, false},
                     {&t.hwnd, 4, false}, {&t.uniq, 4, false}};
        for (const auto& c : cells) {
            // Large enough for the widest cell; a narrower descriptor uses only the first bytes.
            alignas(8) unsigned char cell[8] = {};
            c.d->setsL(cell, x);
            std::int64_t want = 0;
            // The sign of the size stands for signedness, so -2 is an unsigned two-byte cell. 300
            // becomes 44 in one byte, and -129 becomes 127 in a signed one.
            switch (c.size * (c.sgn ? 1 : -1)) {
            case 1: want = static_cast<signed char>(x); break;
            case 2: want = static_cast<short>(x); break;
            case 4: want = static_cast<std::int32_t>(x); break;
            case 8: want = x; break;
            case -1: want = static_cast<unsigned char>(x); break;
            case -2: want = static_cast<unsigned short>(x); break;
            case -4: want = static_cast<std::uint32_t>(x); break;
            case -8: want = x; break;
            }
            std::int64_t back = 0;
            c.d->getsL(&back, cell);
            // Storing -1 leaves 0xFFFFFFFF in both pd and ui; pd reads back as -1, ui as
            // 4294967295.
            if (c.d == &t.pd) want = static_cast<std::int32_t>(want);  // pd widens as signed
            if (c.d == &t.uL) want = x;
            EXPECT_EQ(back, want) << c.d->name() << " " << x;
            // Narrow partner groups: from si and uc.
            c.d->msetsi(&p0, cell, static_cast<int>(x));
            std::uint64_t ub = 0;
            c.d->getuL(&ub, cell);
            std::uint64_t wantu = 0;
            const int xi = static_cast<int>(x);
            // Signed cells are sign-extended before they turn unsigned: -1 in sc reads as 2^64 -
            // 1, in uc as 255.
            switch (c.size * (c.sgn ? 1 : -1)) {
            case 1: wantu = static_cast<std::uint64_t>(static_cast<signed char>(xi)); break;
            case 2: wantu = static_cast<std::uint64_t>(static_cast<short>(xi)); break;
            case 4: wantu = static_cast<std::uint64_t>(xi); break;
            case 8: wantu = static_cast<std::uint64_t>(static_cast<std::int64_t>(xi)); break;
            case -1: wantu = static_cast<unsigned char>(xi); break;
            case -2: wantu = static_cast<unsigned short>(xi); break;
            case -4: wantu = static_cast<std::uint32_t>(xi); break;
            case -8: wantu = static_cast<std::uint64_t>(static_cast<std::int64_t>(xi)); break;
            }
            // The four-byte case above widened with zeros, so the sign extension of pd is applied
            // on top.
            if (c.d == &t.pd)
                wantu =
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(wantu)));
            EXPECT_EQ(ub, wantu) << c.d->name() << " si " << xi;
        }
    }
}

TEST_F(Ctype, IntegerExamples) {
    signed char c = 0;
    t.sc.setsi(&c, 300);
    EXPECT_EQ(c, 44);
    unsigned char uc = 0;
    t.uc.setsc(&uc, -1);
    EXPECT_EQ(uc, 255);
    std::uint64_t uL = 0;
    t.uL.setsc(&uL, -1);
    EXPECT_EQ(uL, UINT64_MAX);
    std::int64_t sL = 0;
    t.sL.setui(&sL, 4294967295u);
    // The source is unsigned, so it is widened with zeros and does not turn into -1.
    EXPECT_EQ(sL, 4294967295LL);
    double d = 0;
    uL = UINT64_MAX;
    t.uL.getsd(&d, &uL);
    // 2^64 - 1 needs 64 significant bits and a double has 53, so it rounds up to 2^64.
    EXPECT_EQ(d, 18446744073709551616.0);
    unsigned int ui = 4294967295u;
    t.ui.getsd(&d, &ui);
    EXPECT_EQ(d, 4294967295.0);
    long double q = 0;
    t.uL.getsq(&q, &uL);
    // A long double with a 64-bit significand could hold 2^64 - 1 exactly, so there the rounded
    // value shows the step through double.
    EXPECT_EQ(q, 18446744073709551616.0L);  // through double, as "sd"
    float f = 0;
    std::int32_t big = 16777217;
    t.si.getsf(&f, &big);
    // 2^24 + 1 is the first whole number a float cannot hold; the tie rounds to the even 2^24.
    EXPECT_EQ(f, 16777216.0f);
}

// The real is cut to an int32, or to an int64 for ui and sL, and the low bytes of that go into the
// cell. So 300.7 becomes 300 and then 44 in uc, and 70000 leaves 4464 in us. The cut happens
// before the range check, so 2147483647.9 is still the exact maximum.
TEST_F(Ctype, RealToIntegerTruncatesThroughIntermediate) {
    const struct {
        const cty* d;
        double v;
        std::int64_t want;  // the cell read back as a 64-bit number of its own signedness
    } cases[] = {
        {&t.si, 2.9, 2},
        {&t.si, -2.9, -2},
        {&t.ui, -1.0, 4294967295LL},
        {&t.ui, 4294967295.0, 4294967295LL},
        {&t.uc, 300.7, 44},
        {&t.sc, -0.5, 0},
        {&t.us, 70000.0, 4464},
        {&t.sL, -9.99e15, -9990000000000000LL},
        // Out of the intermediate's range: saturated, never undefined.
        {&t.si, 1e20, INT32_MAX},
        {&t.si, -1e20, INT32_MIN},
        {&t.uc, 3e9, 255},            // int32 max, low byte
        {&t.ui, 1e30, 4294967295LL},  // int64 max, low 32 bits
        {&t.sL, 1e19, INT64_MAX},
        {&t.sL, -1e19, INT64_MIN},
        {&t.sL, std::nan(""), 0},
        {&t.si, -std::numeric_limits<double>::infinity(), INT32_MIN},
        {&t.si, 2147483647.9, INT32_MAX},
        {&t.si, -2147483648.9, INT32_MIN},
    };
    for (const auto& c : cases) {
        alignas(8) unsigned char cell[8] = {};
        c.d->setsd(cell, c.v);
        std::int64_t back = 0;
        if (c.d->issigned()) {
            c.d->getsL(&back, cell);
        } else {
            std::uint64_t u = 0;
            c.d->getuL(&u, cell);
            back = static_cast<std::int64_t>(u);
        }
        EXPECT_EQ(back, c.want) << c.d->name() << " " << c.v;
        // The same through the float and long double groups and the module form.
        std::memset(cell, 0, sizeof cell);
        // Widening to long double is exact, so the expected value stays the same. The cell was
        // zeroed first, so the earlier result cannot pass for this one.
        c.d->msetsq(&p0, cell, static_cast<long double>(c.v));
        std::int64_t back2 = 0;
        if (c.d->issigned())
            c.d->getsL(&back2, cell);
        else {
            std::uint64_t u = 0;
            c.d->getuL(&u, cell);
            back2 = static_cast<std::int64_t>(u);
        }
        EXPECT_EQ(back2, c.want) << c.d->name() << " sq " << c.v;
    }
    // Real cells read as integers.
    double d = -2.9;
    int i = 0;
    t.sd.getsi(&i, &d);
    EXPECT_EQ(i, -2);
    d = 300.7;
    unsigned char uc = 0;
    t.sd.getuc(&uc, &d);
    EXPECT_EQ(uc, 44);
    d = -1.0;
    unsigned int ui = 0;
    t.sd.getui(&ui, &d);
    EXPECT_EQ(ui, 4294967295u);
    float f = 1e30f;
    // Far above the int range, so the read stops at the maximum here too.
    t.sf.getsi(&i, &f);
    EXPECT_EQ(i, INT32_MAX);
}

TEST_F(Ctype, RealConversions) {
    float f = 0;
    t.sf.setsd(&f, 0.1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(0.1f));
    double d = 0;
    t.sf.getsd(&d, &f);
    // Widening keeps the rounding error of the float, so the result is not the double 0.1.
    EXPECT_EQ(d, static_cast<double>(0.1f));
    t.sd.setsf(&d, 0.1f);
    EXPECT_EQ(d, static_cast<double>(0.1f));
    t.sd.setuL(&d, UINT64_MAX);
    EXPECT_EQ(d, 18446744073709551616.0);
    t.sd.setui(&d, 4294967295u);
    EXPECT_EQ(d, 4294967295.0);
    t.sf.setsi(&f, 16777217);
    EXPECT_EQ(f, 16777216.0f);
    // sq and sd give the same bytes for every operation and value.
    const double vals[] = {0.0, -0.0, 1.5, -2.5e300, 1e-310, std::nan("")};
    for (double v : vals) {
        double a = 0, b = 0;
        t.sd.setsd(&a, v);
        t.sq.setsd(&b, v);
        // Compares bytes because == cannot: -0.0 equals 0.0, and a NaN does not equal itself.
        EXPECT_EQ(std::memcmp(&a, &b, 8), 0);
        long double qa = 0, qb = 0;
        t.sd.getsq(&qa, &a);
        t.sq.getsq(&qb, &b);
        // Narrowed to double before the bits are taken, since a long double may contain padding
        // bytes with no set value.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(qa)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(qb)));
        // -2.5e300 with two decimals takes 305 characters, so a usual small buffer would cut it.
        char ta[400], tb[400];
        EXPECT_EQ(t.sd.getstr(ta, &a), t.sq.getstr(tb, &b));
        EXPECT_STREQ(ta, tb);
        const double one = 1.0;
        EXPECT_EQ(t.sd.compare(&p0, &a, &one), t.sq.compare(&p0, &b, &one));
    }
}

// Steps wrap at the width of the cell for signed types as well, where a plain ++ on an int at its
// maximum would be undefined. Reals step by 1.0.
TEST_F(Ctype, IncrDecrWrap) {
    unsigned char uc = 255;
    t.uc.incr(&p0, &uc);
    EXPECT_EQ(uc, 0);
    int si = INT32_MIN;
    t.si.decr(&p0, &si);
    EXPECT_EQ(si, INT32_MAX);
    si = INT32_MAX;
    t.si.incr(&p0, &si);
    EXPECT_EQ(si, INT32_MIN);
    std::int64_t sL = INT64_MAX;
    t.sL.incr(&p0, &sL);
    EXPECT_EQ(sL, INT64_MIN);
    unsigned short us = 0;
    t.us.decr(&p0, &us);
    EXPECT_EQ(us, 65535);
    signed char sc = -128;
    t.sc.decr(&p0, &sc);
    EXPECT_EQ(sc, 127);
    float f = 0.5f;
    t.sf.incr(&p0, &f);
    EXPECT_EQ(f, 1.5f);
    double d = 0.0;
    t.sd.decr(&p0, &d);
    EXPECT_EQ(d, -1.0);
}

TEST_F(Ctype, CompareAndMoves) {
    // The same four bytes are the largest value for ui and -1 for si. pd compares as unsigned,
    // although it widens as signed.
    unsigned int a = 4294967295u, b = 1;
    EXPECT_EQ(t.ui.compare(&p0, &a, &b), 1);
    EXPECT_EQ(t.si.compare(&p0, &a, &b), -1);
    EXPECT_EQ(t.pd.compare(&p0, &a, &b), 1);
    EXPECT_EQ(t.ui.compare(&p0, &b, &b), 0);
    const double nan = std::nan("");
    const struct {
        double x, y;
        // A NaN is neither less nor greater, so it compares as 0 against any number.
        int want;
    } reals[] = {{1.0, nan, 0}, {nan, 1.0, 0}, {-0.0, 0.0, 0}, {1.5, 2.5, -1}, {2.5, 1.5, 1}};
    for (const auto& c : reals) {
        EXPECT_EQ(t.sd.compare(&p0, &c.x, &c.y), c.want) << c.x << " " << c.y;
        const float fx = static_cast<float>(c.x), fy = static_cast<float>(c.y);
        EXPECT_EQ(t.sf.compare(&p0, &fx, &fy), c.want);
    }
    short x = 1, y = 2, z = 3;
    // 1, 2, 3 turn into 2, 3, 1; the swap after it then exchanges the 2 in x with the 1 in z.
    t.ss.rot3(&p0, &x, &y, &z);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 1);
    t.ss.swap(&p0, &x, &z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 2);
    t.ss.copy(&p0, &y, &x);
    EXPECT_EQ(y, 1);
    double d = -0.0;
    t.sd.clear(&p0, &d);
    // clear has to store a positive zero, and only the sign bit can tell, because -0.0 == 0.0.
    EXPECT_FALSE(std::signbit(d));
    d = 5;
    // Ending a scalar cell leaves its value in place, while init sets it to zero.
    t.sd.fini(&p0, &d);
    EXPECT_EQ(d, 5);
    t.sd.init(&p0, &d);
    EXPECT_EQ(d, 0);
    // Unaligned cells work.
    alignas(8) unsigned char buf[16] = {};
    // One byte off the boundary: reading through a plain 64-bit pointer would be undefined here,
    // so the descriptor must access the cell without relying on its alignment.
    t.sL.setsi(buf + 1, -5);
    std::int64_t back = 0;
    t.sL.getsL(&back, buf + 1);
    EXPECT_EQ(back, -5);
}

TEST_F(Ctype, TextOut) {
    const struct {
        const cty* d;
        // The cell as a 64-bit word. A narrower descriptor reads the first bytes, which are the
        // low ones on a little-endian machine.
        std::uint64_t bits;
        // For integers a positive precision adds a point and that many zeros. A negative one adds
        // a single zero and fills up with blanks: 42 with -3 gives "42.0  ", as wide as "42.000".
        // For reals 0 means two decimals.
        int prec;
        const char* want;
    } cases[] = {
        {&t.sc, 0x80, 0, "-128"},
        {&t.uc, 255, 0, "255"},
        {&t.sL, 0x8000000000000000ull, 0, "-9223372036854775808"},
        {&t.uL, UINT64_MAX, 0, "18446744073709551615"},
        {&t.si, 5, 3, "5.000"},
        {&t.si, 42, -3, "42.0  "},
        {&t.si, static_cast<std::uint32_t>(-7), 1, "-7.0"},
        {&t.pd, 0xFFFFFFFF, 0, "4294967295"},
        {&t.hwnd, 12, 2, "12.00"},
        {&t.sd, std::bit_cast<std::uint64_t>(2.5), 4, "2.5000"},
        {&t.sd, std::bit_cast<std::uint64_t>(-0.004), 0, "-0.00"},
        {&t.sq, std::bit_cast<std::uint64_t>(1e10), 0, "10000000000.00"},
        {&t.sf, std::bit_cast<std::uint32_t>(2.5f), 0, "2.50"},
        {&t.sf, std::bit_cast<std::uint32_t>(2.5f), 3, "2.500"},
    };
    for (const auto& c : cases) {
        cmawpm m(2, 0, c.prec, 0);
        char buf[400];
        // print answers the text length, whereas format, mgetstr and formatawpm answer 0 for the
        // same text.
        const int n = c.d->print(&m, buf, &c.bits);
        EXPECT_STREQ(buf, c.want) << c.d->name();
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want)));
        EXPECT_EQ(c.d->format(&m, buf, &c.bits), 0);
        EXPECT_STREQ(buf, c.want);
        char buf2[400] = "x";
        EXPECT_EQ(c.d->mgetstr(&m, buf2, sizeof buf2, &c.bits), 0);
        EXPECT_STREQ(buf2, c.want);
        EXPECT_EQ(c.d->formatawpm(buf2, sizeof buf2, 0, 0, c.prec, 0, &c.bits), 0);
        EXPECT_STREQ(buf2, c.want);
    }
    // getstr is the plain form (precision 0).
    const double d = 2.5;
    char buf[32];
    // Unlike mgetstr, this answers the length of the text.
    EXPECT_EQ(t.sd.getstr(buf, &d), 4);
    EXPECT_STREQ(buf, "2.50");
    // A null module counts as precision 0; a short buffer is cut.
    const int v = 123456;
    EXPECT_EQ(t.si.print(nullptr, buf, &v), 6);
    char small[4];
    EXPECT_EQ(t.si.print(nullptr, small, &v), 3);
    EXPECT_STREQ(small, "123");
}

// Digits are taken only while the value still fits the cell: "300" into sc stops at 30, because
// 300 exceeds 127. An unsigned cell takes no minus sign, so "-5" stores 0 and reads nothing. A
// point ends an integer.
TEST_F(Ctype, TextIn) {
    const struct {
        const cty* d;
        const char* text;
        // The cell as getsL returns it, so the all-ones cells of pd and uL appear as -1.
        std::int64_t want;
        int endpos;
    } cases[] = {
        {&t.ss, "  -17x", -17, 5}, {&t.ss, "abc", 0, 0},          {&t.uc, "-5", 0, 0},
        {&t.sc, "300", 30, 2},     {&t.sc, "-128", -128, 4},      {&t.si, "12.50", 12, 2},
        {&t.pc, "4096", 4096, 4},  {&t.pd, "4294967295", -1, 10}, {&t.uL, "18446744073709551615", -1, 20},
    };
    for (const auto& c : cases) {
        alignas(8) unsigned char cell[8];
        // Fills the cell with a non-zero pattern, so that a scan which stored nothing would fail
        // where 0 is expected.
        std::memset(cell, 0x5A, sizeof cell);
        char* end = nullptr;
        EXPECT_EQ(c.d->scan(&p0, cell, c.text, &end), 0);
        std::int64_t back = 0;
        c.d->getsL(&back, cell);
        EXPECT_EQ(back, c.want) << c.d->name() << " " << c.text;
        EXPECT_EQ(end - c.text, c.endpos) << c.d->name() << " " << c.text;
        std::memset(cell, 0x5A, sizeof cell);
        EXPECT_EQ(c.d->setstr(cell, c.text), 0);
        back = 0;
        c.d->getsL(&back, cell);
        EXPECT_EQ(back, c.want) << c.text;
        std::memset(cell, 0x5A, sizeof cell);
        c.d->msetstr(&p0, cell, c.text);
        c.d->getsL(&back, cell);
        EXPECT_EQ(back, c.want) << c.text;
    }
    const struct {
        const char* text;
        int endpos;
    } reals[] = {{"  3.5e2x", 7}, {"abc", 0}, {"0.1", 3}, {"-1e-3", 5}, {"infinity", 0}};
    for (const auto& r : reals) {
        double d = -9;
        char* end = nullptr;
        t.sd.scan(&p0, &d, r.text, &end);
        char* e2 = nullptr;
        // strtod accepts "infinity" and the descriptor does not, so rows that read nothing expect
        // 0 without asking strtod.
        const double want = (r.endpos == 0) ? 0.0 : std::strtod(r.text, &e2);
        EXPECT_EQ(d, want) << r.text;
        EXPECT_EQ(end - r.text, r.endpos) << r.text;
        float f = -9;
        t.sf.scan(&p0, &f, r.text, &end);
        // The float cell holds the double result rounded to float.
        EXPECT_EQ(f, static_cast<float>(want)) << r.text;
    }
}

TEST_F(Ctype, TaggedValuesIn) {
    ckv::kv_t sn, sr, neg, st, da;
    sn.setsn_si(70000);
    sr.setsr_sd(3.99);
    neg.setsr_sd(-0.5);
    st.refst("12");
    da.setda_si(20101231);
    short s = 7;
    EXPECT_EQ(t.ss.setkv(&s, &sn), 0);
    // 70000 less 65536 leaves 4464, the same wrap as with the integer setters.
    EXPECT_EQ(s, 4464);
    int i = 7;
    EXPECT_EQ(t.si.msetkv(&p0, &i, &sr), 0);
    // Reals are cut towards zero, 3.99 to 3 and below -0.5 to 0.
    EXPECT_EQ(i, 3);
    EXPECT_EQ(t.si.setkv(&i, &neg), 0);
    EXPECT_EQ(i, 0);
    i = 7;
    // A text is refused even though "12" is a number, and so are the da value and a null pointer;
    // i keeps its 7 through all three.
    EXPECT_EQ(t.si.setkv(&i, &st), -1);
    EXPECT_EQ(t.si.setkv(&i, &da), -1);
    EXPECT_EQ(t.si.setkv(&i, nullptr), -1);
    EXPECT_EQ(i, 7);
    ckv::kv_t m1;
    m1.setsn_si(-1);
    std::uint64_t uL = 0;
    t.uL.setkv(&uL, &m1);
    EXPECT_EQ(uL, UINT64_MAX);  // sign-extended
    unsigned int ui = 0;
    sr.setsr_sd(-1.0);
    t.pd.setkv(&ui, &sr);
    // -1.0 is cut to the integer -1, whose low 32 bits are all ones.
    EXPECT_EQ(ui, 4294967295u);
    float f = 0;
    ckv::kv_t big;
    big.setsn_si(16777217);
    EXPECT_EQ(t.sf.setkv(&f, &big), 0);
    EXPECT_EQ(f, 16777216.0f);
    double d = 1;
    EXPECT_EQ(t.sd.setkv(&d, &st), -1);
    EXPECT_EQ(d, 1);
}

TEST_F(Ctype, TaggedValuesOut) {
    ckv::kv_t kv;
    std::int64_t sL = (1LL << 32) + 1;
    EXPECT_EQ(t.sL.getkv(&kv, &sL), 0);
    EXPECT_TRUE(kv.issn());
    // The tagged number is a 32-bit int, so 2^32 + 1 goes out as 1 and the largest ui below as -1.
    // No error tells of the loss.
    EXPECT_EQ(kv.payload.sn, 1);
    unsigned int ui = 4294967295u;
    t.ui.mgetkv(&p0, &kv, &ui);
    EXPECT_EQ(kv.payload.sn, -1);
    t.pd.getkv(&kv, &ui);
    EXPECT_EQ(kv.payload.sn, -1);
    unsigned char uc = 200;
    t.uc.getkv(&kv, &uc);
    EXPECT_EQ(kv.payload.sn, 200);
    const float f = 0.1f;
    t.sf.getkv(&kv, &f);
    EXPECT_TRUE(kv.issr());
    // Goes out as a double that still carries the rounding of the float.
    EXPECT_EQ(kv.payload.sr, static_cast<double>(0.1f));
    // An owned text is released before the number goes in.
    kv.setst("owned text");
    t.si.getkv(&kv, &ui);
    EXPECT_TRUE(kv.issn());
    // Without a place to put the result the call answers -1, for integers and reals alike.
    EXPECT_EQ(t.si.getkv(nullptr, &ui), -1);
    EXPECT_EQ(t.sd.mgetkv(&p0, nullptr, &f), -1);
}

// All cases share the same 32 set bits. pd takes them as signed when it widens to 64 bits or to a
// real, the others as 4294967295; getui and the text form treat pd as unsigned too.
TEST_F(Ctype, PointerWideningAndNoOpPointerGroups) {
    const unsigned int bits = 0xFFFFFFFF;
    const struct {
        const cty* d;
        std::int64_t sL;
        double sd;
    } cases[] = {{&t.pd, -1, -1.0},
                 {&t.pc, 4294967295LL, 4294967295.0},
                 {&t.hwnd, 4294967295LL, 4294967295.0},
                 {&t.uniq, 4294967295LL, 4294967295.0},
                 {&t.ui, 4294967295LL, 4294967295.0}};
    for (const auto& c : cases) {
        std::int64_t sL = 0;
        c.d->getsL(&sL, &bits);
        EXPECT_EQ(sL, c.sL) << c.d->name();
        std::uint64_t uL = 0;
        c.d->mgetuL(&p0, &uL, &bits);
        EXPECT_EQ(uL, static_cast<std::uint64_t>(c.sL)) << c.d->name();
        double d = 0;
        c.d->getsd(&d, &bits);
        EXPECT_EQ(d, c.sd) << c.d->name();
        float f = 0;
        c.d->getsf(&f, &bits);
        EXPECT_EQ(f, static_cast<float>(c.sd)) << c.d->name();
        unsigned int u = 0;
        c.d->getui(&u, &bits);
        EXPECT_EQ(u, bits);
        char buf[16];
        c.d->getstr(buf, &bits);
        EXPECT_STREQ(buf, "4294967295");
    }
    // The pd and pc groups store nothing on every scalar descriptor.
    for (cty* d : t.all()) {
        // Distinct non-zero bytes, so a store at the front or at the end of the cell would show.
        alignas(8) unsigned char cell[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        int dummy = 0;
        void* p = &dummy;
        EXPECT_EQ(d->setpd(cell, p), 0);
        EXPECT_EQ(d->msetpd(&p0, cell, p), 0);
        EXPECT_EQ(d->setpc(cell, nullptr), 0);
        EXPECT_EQ(cell[0], 1);
        EXPECT_EQ(cell[7], 8);
        // Preset to a known pointer, so a getter that wrote anything else, null included, would be
        // noticed.
        void* out = p;
        EXPECT_EQ(d->getpd(&out, cell), 0);
        EXPECT_EQ(out, p);
        ckv::vpc_t pc = nullptr;
        EXPECT_EQ(d->mgetpc(&p0, &pc, cell), 0);
        EXPECT_EQ(pc, nullptr);
    }
}

}  // namespace
