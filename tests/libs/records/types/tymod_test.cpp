/*
 * Exercises module objects that carry four integers, a, w, p and mask, through the text form that
 * parse reads and awpmtext writes, and through their setters and getters. The same texts are read
 * into cmawpm and cmawpackm, which keeps a, w and p in one 32-bit word, while a plain cmod keeps
 * nothing. Parts missing from the text come out as 2 for a and 0 for the rest. The last test
 * covers free helpers that turn a three-way comparison result into flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "types/tymod.h"

namespace {

using ctymod::cmawpackm;
using ctymod::cmawpm;
using ctymod::cmod;

struct awpm {
    int a, w, p, mask;
};

awpm get(const cmod& m) {
    awpm v{};
    m.getawpm(&v.a, &v.w, &v.p, &v.mask);
    return v;
}

// A is bit 0 and Z is bit 25, so bit('K') is 1 << 10 and any capital letter fits an int.
constexpr int bit(char c) { return 1 << (c - 'A'); }

TEST(Tymod, ScanTextForm) {
    // A lone ":" is consumed even with no letters behind it. The blank after the width is taken
    // too, though the ".3" behind it is not, so "R  12 .3" ends at 6. Mask letters count in either
    // case, and a blank ends them.
    const struct {
        const char* text;
        awpm want;
        int endpos;
    } cases[] = {
        {"r10.2:K", {2, 10, 2, bit('K')}, 7},
        {"", {2, 0, 0, 0}, 0},
        {"l", {0, 0, 0, 0}, 1},
        {"c8", {1, 8, 0, 0}, 2},
        {"R  12 .3", {2, 12, 0, 0}, 6},  // "." only right after the width
        {"*5", {2, 5, 0, 0}, 2},
        {"x5", {2, 0, 0, 0}, 0},  // not an alignment letter: not consumed
        {"L-3.-1:az", {0, -3, -1, bit('A') | bit('Z')}, 9},
        {"r.4", {2, 0, 4, 0}, 3},
        {"c:AZ rest", {1, 0, 0, bit('A') | bit('Z')}, 4},
        {"r10:", {2, 10, 0, 0}, 4},
    };
    for (const auto& c : cases) {
        for (int packed = 0; packed < 2; ++packed) {
            cmawpm m4;
            cmawpackm mp;
            // The cast makes both arms cmod lvalues, so m refers to the chosen object itself and
            // not to a copy.
            cmod& m = packed ? static_cast<cmod&>(mp) : m4;
            char* end = nullptr;
            m.parse(c.text, &end);
            const awpm v = get(m);
            EXPECT_EQ(v.a, c.want.a) << c.text;
            EXPECT_EQ(v.w, c.want.w) << c.text;
            EXPECT_EQ(v.p, c.want.p) << c.text;
            EXPECT_EQ(v.mask, c.want.mask) << c.text;
            EXPECT_EQ(end - c.text, c.endpos) << c.text;
        }
    }
    cmawpm m(1, 1, 1, 1);
    // A junk non-null address shows that scanning null text sets the end pointer itself, to an
    // empty string.
    char* end = reinterpret_cast<char*>(1);
    m.scanawpm(nullptr, &end, 0);
    EXPECT_EQ(get(m).a, 2);
    EXPECT_STREQ(end, "");
}

TEST(Tymod, TextForm) {
    // A zero w is left out unless p follows: {0, 0, 3, 0} becomes "l0.3", but {2, 0, 0, 0} is just
    // "r".
    const struct {
        awpm v;
        const char* text;
    } cases[] = {
        {{2, 10, 2, bit('K')}, "r10.2:K"},
        {{1, 0, 0, bit('A') | bit('Z')}, "c:AZ"},
        {{0, 0, 3, 0}, "l0.3"},
        {{2, 0, 0, 0}, "r"},
        {{3, 5, 0, 0}, "?5"},
        {{0, -4, -2, 0}, "l-4.-2"},
    };
    for (const auto& c : cases) {
        cmawpm m(c.v.a, c.v.w, c.v.p, c.v.mask);
        char buf[ctymod::kAwpmTextSize];
        EXPECT_STREQ(m.awpmtext(buf), c.text);
        // The text form reads back to the same module.
        cmawpm back(c.text);
        // An a of 3 prints as "?", which does not name the value, so that row is not compared
        // after reading back.
        if (c.v.a != 3) {
            const awpm v = get(back);
            EXPECT_EQ(v.a, c.v.a) << c.text;
            EXPECT_EQ(v.w, c.v.w) << c.text;
            EXPECT_EQ(v.p, c.v.p) << c.text;
            EXPECT_EQ(v.mask, c.v.mask) << c.text;
        }
    }
    cmawpm m(2, 10, 2, 0);
    char small[4];
    // Four bytes hold three characters and the terminator, so "r10.2" is cut to "r10".
    EXPECT_STREQ(m.awpmtext(small, sizeof small), "r10");
}

TEST(Tymod, PackedFieldsAreSignExtendedAndIndependent) {
    cmawpackm m(2, 10, 2, 0);
    EXPECT_EQ(m.geta(), 2);
    EXPECT_EQ(m.getw(), 10);
    EXPECT_EQ(m.getp(), 2);
    m.setw(-1);
    EXPECT_EQ(m.getw(), -1);
    EXPECT_EQ(m.geta(), 2);
    EXPECT_EQ(m.getp(), 2);
    // p has four bits: 9 is binary 1001, whose top bit is the sign, so it reads back as 9 - 16 =
    // -7.
    m.setp(9);
    EXPECT_EQ(m.getp(), -7);
    EXPECT_EQ(m.getw(), -1);
    m.seta(-8);
    EXPECT_EQ(m.geta(), -8);
    m.setw(0x800000);  // the 24-bit field's sign bit
    EXPECT_EQ(m.getw(), -0x800000);
    m.setw(0x1000005);  // high bits dropped
    EXPECT_EQ(m.getw(), 5);
    EXPECT_EQ(m.word(), ctymod::awppack(-8, 5, 9));
    ctymod::awpmpack_t pk;
    ctymod::awpmpackinit(&pk, 1, 20, 2, 7);
    // a takes the low 4 bits, w the next 24 and p the top 4: 1 + (20 << 4) + (2 << 28) is
    // 0x20000141. The mask stays outside this word.
    EXPECT_EQ(pk.awp, 0x20000141u);
    EXPECT_EQ(pk.mask, 7);
}

TEST(Tymod, PlainModuleHoldsNothing) {
    cmod m;
    m.setawpm(0, 12, 3, 5);
    const awpm v = get(m);
    EXPECT_EQ(v.a, 2);
    EXPECT_EQ(v.w, 0);
    EXPECT_EQ(v.p, 0);
    EXPECT_EQ(v.mask, 0);
    char buf[ctymod::kAwpmTextSize];
    EXPECT_STREQ(m.awpmtext(buf), "r");
    int a = 9;
    // Null output pointers are skipped, so a caller can ask for one value alone.
    m.getawpm(&a, nullptr, nullptr, nullptr);
    EXPECT_EQ(a, 2);
}

TEST(Tymod, ComparisonHelpers) {
    using namespace ctymod;
    const int vals[] = {-5, -1, 0, 1, 7};
    for (int v : vals) {
        EXPECT_EQ(sign3(v), (v > 0) - (v < 0));
        EXPECT_EQ(cmpchar(v), v < 0 ? '<' : v > 0 ? '>' : '=');
        // With flags of 0 or 1, a sum of 1 means exactly one of the three holds.
        EXPECT_EQ(islt(v) + iseq(v) + isgt(v), 1);
        EXPECT_EQ(isle(v), 1 - isgt(v));
        EXPECT_EQ(isge(v), 1 - islt(v));
        EXPECT_EQ(isne(v), 1 - iseq(v));
        EXPECT_EQ(truth(v), v != 0);
        EXPECT_EQ(negate(v), v == 0);
    }
    EXPECT_EQ(strcmp3("abc", "abd"), -1);
    EXPECT_EQ(strcmp3("ab", "a"), 1);
    EXPECT_EQ(strcmp3("\x80", "a"), 1);  // unsigned bytes
    EXPECT_EQ(strcmp3("", ""), 0);
    EXPECT_EQ(memcmp3("\x01\xff", "\x01\x02", 2), 1);
    EXPECT_EQ(memcmp3("a", "b", 0), 0);
}

}  // namespace
