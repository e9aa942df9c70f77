// The numbers of the chart target's option texts and lines: reals read as
// strtod reads them, integers as strtoll reads them (held to 32 bits),
// "%f" written as std::to_chars and printf write it; tables of the edge
// forms and random cases, in every rounding mode and in a locale whose
// decimal point is a comma.
#include <gtest/gtest.h>

#include <cfenv>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "rcod/rcodchart.h"

namespace {

using crcodchart = crcod::crcodchart;

// The same double, bit for bit (the sign of zero, the NaN's payload).
bool samebits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Expects readreal to give strtod's value and end at text.
void expectreal(const std::string& text) {
    char* want_end = nullptr;
    // Both values are computed at run time, one after the other, so the expected one follows the
    // rounding mode and locale that the calling test has set; the tables therefore hold texts only
    // and no wanted numbers.
    const double want = std::strtod(text.c_str(), &want_end);
    char* got_end = nullptr;
    const double got = crcodchart::readreal(text.c_str(), &got_end);
    // A plain == would not do: it calls -0.0 and 0.0 equal, hiding a lost sign in "-0", and calls
    // a NaN unequal to itself, failing "nan" even when both sides agree.
    EXPECT_TRUE(samebits(got, want)) << '"' << text << "\": " << got << " against " << want;
    // Ends are compared as offsets, 3 for "3.7}" and 0 for "." where no number is found, so a
    // right value with a wrong stopping place still fails.
    EXPECT_EQ(got_end - text.c_str(), want_end - text.c_str()) << '"' << text << '"';
}

// Many forms sit on a border of what strtod accepts: "0x" is a 0 that ends before the x, "1.5e+"
// ends after 1.5 because the exponent has no digits, and 9007199254740993 is 2^53 + 1, the first
// whole number a double cannot hold. The last two end in bytes above 0x7f, which are negative
// where char is signed.
const char* const kRealForms[] = {
    "0",
    "-0",
    "+0",
    "0.0",
    "-0.000000",
    "5",
    "5.",
    "-5.",
    ".5",
    "-.5",
    ".",
    "-",
    "+",
    "-+5",
    "+-5",
    "- 5",
    " 5",
    "\t-5.5",
    "3.7}",
    "200000}",
    "0.500000{",
    "1,5",
    "1.5.6",
    "1..5",
    "0x1A",
    "0X1p3",
    "-0x10",
    "0x",
    "00x5",
    "0.x",
    "1x",
    "1e5",
    "1E-3",
    "1.5e",
    "1.5e+",
    "2e-400",
    "1e400",
    "-1e400",
    "inf",
    "-INF",
    "infinity",
    "nan",
    "NaN(123)",
    "e5",
    "0.1",
    "0.2",
    "0.3",
    "123456.789012",
    "3.141592653589793",
    "2.718281828459045",
    "9007199254740992",
    "9007199254740993",
    "9007199254740991.5",
    "900719925474099.3",
    "1234567890123456789",
    "12345678901234567890",
    "99999999999999999999",
    "0.0000000000000000000001",
    "0.00000000000000000000001",
    "1.0000000000000000000000",
    "4.9406564584124654e-324",
    "0.00000000000000000000000000000000000001",
    "000000000000000000000000000001.5",
    "1.7976931348623157e308",
    "-9999999",
    "2147483648.5",
    "1.5d",
    "152.50d",
    "1\xe9",
    "7\x80",
};

TEST(RcodNumbers, RealsAsStrtodReadsThem) {
    for (const char* t : kRealForms) expectreal(t);
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rnd(20261214);
    char buf[64];
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        switch (i % 5) {
        case 0:  // digits, a point and decimals, each part of any length up to 24
        {
            // One to 12 digits come before the point, as a + 1 is used below, and 0 to 24 after
            // it. When the point is left out, the two runs join into a whole number of up to 36
            // digits, far more than 64 bits hold.
            const int a = static_cast<int>(rnd() % 12), b = static_cast<int>(rnd() % 25);
            if (rnd() % 3 == 0) t += rnd() % 2 ? '-' : '+';
            for (int k = 0; k < a + 1; ++k) t += static_cast<char>('0' + rnd() % 10);
            if (rnd() % 4) t += '.';
            for (int k = 0; k < b; ++k) t += static_cast<char>('0' + rnd() % 10);
            break;
        }
        case 1:  // "%f" of a random double, as chart lines write them
            // The shift leaves 53 random bits, which a double holds exactly; scaling by 2^0 down
            // to 2^-59 spreads the values from about 9e15 to below one.
            std::snprintf(buf, sizeof buf, "%f",
                          std::ldexp(static_cast<double>(rnd() >> 11), -static_cast<int>(rnd() % 60)) *
                              (rnd() % 2 ? 1 : -1));
            t = buf;
            break;
        case 2:  // the shortest form of a random double
        {
            double v;
            // Random bit patterns reach very small and very large exponents alike; an infinity or
            // NaN becomes 1.5, so this case yields finite numbers only.
            const std::uint64_t bits = rnd();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) v = 1.5;
            // to_chars writes no terminating zero, so the text is the range up to the returned
            // pointer.
            t.assign(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
            break;
        }
        case 3:  // 15 to 17 significant digits around the exact limit
            // The integer goes up to 2^53 and is divided by 1e7, so the largest value is
            // 900719925.4740992, with 16 significant digits; the random precision keeps 0 to 7 of
            // the decimals.
            std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rnd() % 8),
                          static_cast<double>(rnd() % 9007199254740993ull) / 1e7);
            t = buf;
            break;
        default:  // a value with a tail the reader stops at
        {
            // An "e" without digits is no exponent and stays unread, and ".5" follows a point
            // already taken: "12.7.5" gives 12.7 and ends at offset 4.
            static const char* const kTails[] = {"}", "e", "x", "", "-1", ".5"};
            std::snprintf(buf, sizeof buf, "%d.%d%s", static_cast<int>(rnd() % 100000),
                          static_cast<int>(rnd() % 1000), kTails[rnd() % 6]);
            t = buf;
            break;
        }
        }
        expectreal(t);
    }
}

TEST(RcodNumbers, RealsRoundAsStrtodInEveryMode) {
    // The rounding mode outlives the test, so it is kept here and put back at the end; later tests
    // would otherwise compute in the last mode tried.
    const int saved = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        SCOPED_TRACE(mode);
        // Both signs are needed because upward rounding moves 0.1 away from zero but -0.1 towards
        // it. 9007199254740991.5 lies midway between two doubles: it becomes 9007199254740992 to
        // nearest and 9007199254740991 downward.
        for (const char* t : {"0.1", "-0.1", "0.3", "-0.3", "2.675", "-2.675", "123456.789012",
                              "-123456.789012", "9007199254740991.5", "1e-5"})
            expectreal(t);
        // Seeding inside the loop gives each mode the same texts.
        std::mt19937_64 rnd(7);
        char buf[64];
        for (int i = 0; i < 20000; ++i) {
            // The width of 1 to 12 is a minimum, padded with zeros: 45 at width 12 becomes
            // .000000000045, while a longer number at width 1 keeps all its digits.
            std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", rnd() % 2 ? "-" : "",
                          static_cast<unsigned long long>(rnd() % 1000000000),
                          static_cast<int>(rnd() % 12 + 1),
                          static_cast<unsigned long long>(rnd() % 1000000000000));
            expectreal(buf);
        }
    }
    std::fesetround(saved);
}

TEST(RcodNumbers, RealsFollowTheLocalesDecimalPoint) {
    // The name is copied because a later setlocale call may overwrite the string behind the
    // pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so the skip has nothing to put back.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
    // With a decimal comma the roles swap: "3,5" is read whole as 3.5, while "3.5" gives 3 and
    // ends at the point.
    for (const char* t : {"3.5", "3,5", "-3,25}", "0,000000", "200000", "7", "1.5e3", "1,5e3"}) expectreal(t);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Reading again after the switch back catches a reader that holds on to an earlier decimal
    // point.
    expectreal("3.5");
    expectreal("3,5");
}

TEST(RcodNumbers, IntegersAsStrtollReadsThemHeldTo32Bits) {
    auto expectint = [](const std::string& text) {
        char* want_end = nullptr;
        const long long v = std::strtoll(text.c_str(), &want_end, 10);
        // strtoll has already held the value to 64 bits, so this covers both limits: 2147483648
        // becomes INT_MAX, and the long run of nines gets there by way of LLONG_MAX. The end still
        // lies after the last digit.
        const int want = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
        char* got_end = nullptr;
        EXPECT_EQ(crcodchart::readint(text.c_str(), &got_end), want) << '"' << text << '"';
        EXPECT_EQ(got_end - text.c_str(), want_end - text.c_str()) << '"' << text << '"';
    };
    for (const char* t : {"0",
                          "-0",
                          "+7",
                          "-",
                          "+",
                          "-+1",
                          "- 1",
                          " 12",
                          "\t-3",
                          "12}",
                          "0x1F",
                          "1.9",
                          "-1e3",
                          "2147483647",
                          "2147483648",
                          "-2147483648",
                          "-2147483649",
                          "9223372036854775807",
                          "9223372036854775808",
                          "-9223372036854775809",
                          "99999999999999999999999999",
                          "007",
                          "-9999999",
                          "x5",
                          "",
                          "12\xe9"})
        expectint(t);
    std::mt19937_64 rnd(11);
    for (int i = 0; i < 100000; ++i) {
        std::string t = rnd() % 3 ? "" : rnd() % 2 ? "-" : "+";
        // Lengths of 1 to 22 digits cross both limits, at 10 digits for 32 bits and 19 for 64.
        const int n = static_cast<int>(rnd() % 22) + 1;
        for (int k = 0; k < n; ++k) t += static_cast<char>('0' + rnd() % 10);
        if (rnd() % 2) t += "}";
        expectint(t);
    }
}

// Expects fixedtext to write what std::to_chars writes ("%f"), or nothing
// where it does not fit.
void expectfixed(double v, int room = 400) {
    // The longest text, that of the largest negative double, takes a sign, 309 digits, a point and
    // six decimals: 317 characters.
    char want[400], got[400];
    const std::to_chars_result r = std::to_chars(want, want + room, v, std::chars_format::fixed, 6);
    char* e = crcodchart::fixedtext(got, got + room, v);
    if (r.ec != std::errc()) {
        EXPECT_EQ(e, nullptr) << v << " in " << room;
        return;
    }
    // Leaves the helper before a null end could be used to build the string below.
    ASSERT_NE(e, nullptr) << v << " in " << room;
    EXPECT_EQ(std::string(got, e), std::string(want, r.ptr)) << v << " in " << room;
}

TEST(RcodNumbers, FixedAsToCharsAndPrintfWriteIt) {
    // -1e-7 must keep its sign as -0.000000, and 1e8 - 1e-7 rounds up to 100000000.000000, a carry
    // through all its digits. From 1e15 on, a value counted in millionths no longer fits 64 bits.
    const double cases[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        3.7,
        200000,
        0.1,
        0.3,
        1e-6,
        1e-7,
        -1e-7,
        4e-7,
        5e-7,
        6e-7,
        0.0000005,
        0.0000015,
        0.0000025,
        2.5e-6,
        1.0000005,
        2.675,
        123456.789012,
        99999999.9999995,
        99999999.999999,
        1e8,
        -1e8,
        1e8 - 1e-7,
        100000000.5,
        1e15,
        1e22,
        1e300,
        -1e300,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        -9999999,
        2147483647.5,
        0.1 + 0.2,
    };
    for (double v : cases) expectfixed(v);
    // The outside reference: printf in the C locale.
    for (double v : {0.0, -0.0, 3.7, 0.5, -1e-7, 123456.789012, 1e300}) {
        char want[400], got[400];
        std::snprintf(want, sizeof want, "%f", v);
        *crcodchart::fixedtext(got, got + sizeof got, v) = 0;
        EXPECT_STREQ(got, want);
    }
    // Buffers one short, exact and roomy.
    for (double v : {0.0, -0.5, 3.7, 200000.0, -12345678.25, 1e20})
        for (int room = 0; room < 32; ++room) expectfixed(v, room);
    std::mt19937_64 rnd(3);
    for (int i = 0; i < 300000; ++i) {
        double v;
        switch (i % 4) {
        case 0: v = static_cast<double>(rnd() % 2000001) * 0.5 - 500000; break;  // halves
        case 1:  // millionths and their neighbours, ties among them
            v = std::nextafter(static_cast<double>(rnd() % 200000000001) / 1e6 - 1e5, rnd() % 2 ? 1e9 : -1e9);
            // Half millionths can be true ties: 7812.5 / 1e6 is exactly 0.0078125, midway between
            // 0.007812 and 0.007813.
            if (rnd() % 3 == 0) v = (static_cast<double>(rnd() % 2000000) + 0.5) / 1e6;
            break;
        case 2: v = std::ldexp(static_cast<double>(rnd() >> 11), static_cast<int>(rnd() % 100) - 80); break;
        default: {
            // Infinities and NaNs stay in here, as to_chars has texts for them too.
            const std::uint64_t bits = rnd();
            std::memcpy(&v, &bits, sizeof v);
        }
        }
        expectfixed(v);
    }
}

TEST(RcodNumbers, FixedWritesTheSameInEveryRoundingMode) {
    const int saved = std::fegetround();
    std::mt19937_64 rnd(5);
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        SCOPED_TRACE(mode);
        for (double v : {0.1, -0.1, 2.675, -2.675, 0.0000005, -0.0000005, 123456.789012}) expectfixed(v);
        // The division rounds in the mode just set, so inputs may differ slightly between modes;
        // both writers still get the same double.
        for (int i = 0; i < 20000; ++i)
            expectfixed(static_cast<double>(rnd() % 20000000001) / 1e4 * (rnd() % 2 ? 1 : -1));
    }
    std::fesetround(saved);
}

}  // namespace
