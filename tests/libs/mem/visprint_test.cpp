/*
 * Checks helpers that turn numbers, pointers, lists and argument vectors into text in a buffer of
 * the caller. Expected texts are mostly literals; where a real needs many digits, the C library's
 * fixed format serves as the reference. Further cases cover short buffers, style strings and
 * overlapping moves. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "mem/visprint.h"

namespace {

// The C library's "%.*f" of v (the test runs in the C locale).
std::string cfixed(double v, int prec) {
    char b[1000];
    std::snprintf(b, sizeof b, "%.*f", prec, v);
    return b;
}

TEST(Realtext, ShortestForms) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{7705.26, "7705.26"}, {0.1, "0.1"}, {0.29, "0.29"}, {0.7, "0.7"},     {0.07, "0.07"},
                 {2.0, "2"},           {1.5, "1.5"}, {100.0, "100"}, {-0.25, "-0.25"}, {0.0999999999, "0.1"}};
    for (const auto& c : cases) {
        char buf[720];
        EXPECT_STREQ(realtext(buf, &c.v, 8, 1, 0), c.text) << c.v;
    }
}

TEST(Realtext, ThirdGivesExactExpansion) {
    const double third = 1.0 / 3;
    char buf[720];
    // The exact binary value has 54 decimals; then zeros.
    EXPECT_EQ(std::string(realtext(buf, &third, 8, 1, 0)), cfixed(third, 54));
    EXPECT_EQ(std::string(visreal(buf, &third, 8, 1, 0)), cfixed(third, 54));
}

TEST(Realtext, FixedPrecisionFloatAndBadSize) {
    char buf[720];
    const double d = 1.005;
    EXPECT_EQ(std::string(realtext(buf, &d, 8, 0, 2)), cfixed(d, 2));
    const float f = 0.1f;
    // The size argument tells how to read the pointer: 4 means a float, which is widened exactly,
    // so its text equals that of double(f). A size of 2 fits no real type and gives two dashes.
    EXPECT_EQ(std::string(realtext(buf, &f, 4, 0, 10)), cfixed(double(f), 10));
    EXPECT_STREQ(realtext(buf, &d, 2, 1, 0), "--");
}

// A signed char is shown as a character, an unsigned one as two hex digits, so 10 gives \n or 0A.
// Signed values without a printable form appear as their byte in brackets: -56 is 256 - 56 = 200,
// or C8.
TEST(Visval, SingleValues) {
    char b[720];
    EXPECT_STREQ(visval(b, static_cast<signed char>(0)), "_");
    EXPECT_STREQ(visval(b, static_cast<signed char>(10)), "\\n");
    EXPECT_STREQ(visval(b, static_cast<signed char>(13)), "\\r");
    EXPECT_STREQ(visval(b, static_cast<signed char>(-1)), "[EOF]");
    EXPECT_STREQ(visval(b, static_cast<signed char>(-56)), "[C8]");
    EXPECT_STREQ(visval(b, static_cast<signed char>(31)), "[1F]");
    EXPECT_STREQ(visval(b, static_cast<signed char>('x')), "x");
    EXPECT_STREQ(visval(b, static_cast<unsigned char>(10)), "0A");
    EXPECT_STREQ(visval(b, 255u), "FF");
    EXPECT_STREQ(visval(b, -7), "-7");
    EXPECT_STREQ(visval(b, -(1LL << 40)), "-1099511627776");
    EXPECT_STREQ(visval(b, 0xABCDEF0123ULL), "ABCDEF0123");
    EXPECT_STREQ(visval(b, 0.5), "0.5");
    EXPECT_STREQ(vispd(b, reinterpret_cast<void*>(0xABCDEF012345ULL)), "ABCDEF012345");
}

TEST(Vislist, StylesAndCounts) {
    char b[200];
    const int si[] = {1, 2, 3, 4, 5};
    EXPECT_STREQ(vislist(b, si, 3), "{ 1, 2, 3 }");
    EXPECT_STREQ(vislist(b, si, 5, 3), "{ 1, 2, 3 }");
    EXPECT_STREQ(vislist(b, si, 0), "{}");
    EXPECT_STREQ(vislist(b, si, 2, 2, "[, ]"), "[1, 2]");
    EXPECT_STREQ(vislist(b, si, 2, 2, ","), "1,2");
    EXPECT_STREQ(vislist(b, si, 3, 3, "|<|, |...|>|<>"), "<1, 2, 3>");
    EXPECT_STREQ(vislist(b, si, 0, 0, "|<|, |...|>|<>"), "<>");
    const unsigned char uc[] = {0x0A, 0xFF};
    EXPECT_STREQ(vislist(b, uc, 2), "{0AFF}");
    const signed char sc[] = {'h', 'i', '\n'};
    EXPECT_STREQ(vislist(b, sc, 3), "\"hi\\n\"");
}

TEST(Vislist, RoomCutsAndTerminates) {
    char b[8];
    // The filler makes a write past the room visible. Room 6 holds five characters and the zero
    // byte, so b[6] must still be x.
    std::memset(b, 'x', sizeof b);
    const int si[] = {100, 200, 300};
    vislist(b, 6, si, 3);
    EXPECT_STREQ(b, "{ 100");
    EXPECT_EQ(b[6], 'x');
}

TEST(Parsestyle, OwnStyleWithEscapedDelimiter) {
    const char *o, *s, *m, *c, *e;
    char work[200];
    // A leading backslash makes the next character the delimiter, here a semicolon. Parts that the
    // style does not give come back as empty strings, not as null.
    parsestyle(&o, &s, &m, &c, &e, work, "\\;a;b");
    EXPECT_STREQ(o, "a");
    EXPECT_STREQ(s, "b");
    EXPECT_STREQ(m, "");
    parsestyle(&o, &s, &m, &c, &e, work, "");
    EXPECT_STREQ(o, "");
    EXPECT_STREQ(e, "");
}

TEST(Argvtext, ArgumentsNullsAndCut) {
    char b[200];
    const char* args[] = {"a", nullptr};
    EXPECT_STREQ(argvtext(b, 2, args), "2{ \"a\", NULL }");
    const char* many[] = {"abcdef", "ghijkl", "mnopqr"};
    // Limit 10: the first argument takes the text to 11 characters.
    EXPECT_STREQ(argvtext(b, 30, 3, many, "|<|, |...|>|<>"), "3<\"abcdef\"...>");
    // Room 12: the limit is passed at once; the text still fits the room.
    char small[12];
    // The count in front still names all three arguments although none is shown. With no arguments
    // at all, the count is left out too.
    EXPECT_STREQ(argvtext(small, 12, 3, many), "3{  }");
    char tiny[8];
    EXPECT_STREQ(argvtext(tiny, 8, 1, many), "1{  }");
    EXPECT_STREQ(argvtext(tiny, 8, 0, many), "{}");
}

// nulltext writes all eight bytes, so its buffer needs that much room.
TEST(Memtext, NullRevMove) {
    char b[8];
    nulltext(b);
    EXPECT_EQ(std::memcmp(b, "null\0\0\0\0", 8), 0);
    char s[] = "abc";
    EXPECT_STREQ(revtext(s, s), "cba");
    char d[4];
    EXPECT_STREQ(revtext(d, "abc"), "cba");
    char m[] = "abcdef";
    // Source and target overlap in both directions. Moving abcd up by one gives aabcdf; a plain
    // forward copy would smear the first a over the rest. Moving the same four bytes back leaves
    // the d at index 4 behind, hence abcddf.
    movebytes(m + 1, m, 4);
    EXPECT_STREQ(m, "aabcdf");
    movebytes(m, m + 1, 4);
    EXPECT_STREQ(m, "abcddf");
}

}  // namespace
