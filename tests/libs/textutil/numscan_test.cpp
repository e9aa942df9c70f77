/*
 * Covers the number scanners in their several shapes: value returned, value stored through a
 * pointer, cursor advanced, and slot chosen by byte width. Almost every check looks at two things,
 * the value and where the scan stopped, since callers continue from that place. The typed scanners
 * stop before a digit that would overflow, the width readers saturate as strtol does, and strto64
 * wraps. References come from to_chars, from_chars, strtol and strtod, next to tables of fixed
 * cases.
 */
#include "textutil/numscan.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

struct IntCase {
    const char* text;
    long long value;
    int endoff;  // offset of the end from the text
};

// The result type is named by the caller and the function type is deduced, so one loop serves
// scanners of different widths. Results are compared as long long, which is why the largest
// unsigned 64-bit value has a check of its own below.
template <class T, class F>
void run_cases(F fn, std::initializer_list<IntCase> cases) {
    for (const IntCase& c : cases) {
        char* end = nullptr;
        T v = fn(c.text, &end);
        EXPECT_EQ(static_cast<long long>(v), c.value) << '"' << c.text << '"';
        EXPECT_EQ(end - c.text, c.endoff) << '"' << c.text << '"';
    }
}

}  // namespace

TEST(NumScan, SignedFamilyRules) {
    run_cases<std::int32_t>([](const char* t, char** e) { return strto_si(t, e); },
                            {
                                {"  -12x", -12, 5},
                                {"0777", 777, 4},  // a plain leading zero is decimal
                                {"0x1F", 31, 4},
                                {"0X1fg", 31, 4},
                                {"0x", 0, 1},  // no hex digit: decimal 0, end at x
                                {"0b102", 2, 4},
                                {"0o17", 15, 4},
                                {"0d19", 19, 4},
                                {"+0x1F", 0, 2},  // a sign does not combine with a prefix
                                {"+42", 42, 3},
                                {"\t 7", 7, 3},
                                {"\n7", 0, 0},  // only blanks and tabs are skipped
                                {"   ", 0, 3},
                                {"", 0, 0},
                                {"-", 0, 0},
                                {"+-1", 0, 0},
                                {"2147483647", 2147483647, 10},
                                {"-2147483648", -2147483647LL - 1, 11},
                                {"2147483648", 214748364, 9},  // stops before the overflow
                                {"'A'", 0, 3},                 // quoted constant reads 0
                                {"'A", 0, 2},                  // unclosed: end of the text
                            });
    // The limit is that of 32 bits even where long is wider: 3000000000 does not fit, so the scan
    // ends after nine digits with 300000000.
    run_cases<std::int32_t>([](const char* t, char** e) { return strto_sl(t, e); },
                            {{"3000000000", 300000000, 9}});
    // Stopping early leaves the digit that did not fit for the caller to find: "-129" yields -12
    // with the end at '9'.
    run_cases<signed char>([](const char* t, char** e) { return strto_sc(t, e); },
                           {{"-128", -128, 4}, {"-129", -12, 3}, {"300", 30, 2}, {"127", 127, 3}});
    run_cases<short>([](const char* t, char** e) { return strto_ss(t, e); },
                     {{"-32768", -32768, 6}, {"32768", 3276, 4}});
    run_cases<std::int64_t>([](const char* t, char** e) { return strto_sL(t, e); },
                            {{"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 20},
                             {"9223372036854775808", 922337203685477580LL, 18}});
}

TEST(NumScan, UnsignedFamilyRules) {
    // Blanks are skipped before the sign is examined, so for "  -12x" the end is at the minus,
    // offset 2, and not at the start. A plus sign is accepted.
    run_cases<unsigned>(
        [](const char* t, char** e) { return strto_ui(t, e); },
        {{"  -12x", 0, 2}, {"+12", 12, 3}, {"4294967295", 4294967295LL, 10}, {"4294967296", 429496729, 9}});
    run_cases<unsigned char>([](const char* t, char** e) { return strto_uc(t, e); },
                             {{"255", 255, 3}, {"256", 25, 2}, {"0xFF", 255, 4}});
    run_cases<unsigned short>([](const char* t, char** e) { return strto_us(t, e); },
                              {{"65535", 65535, 5}, {"65536", 6553, 4}});
    char* end = nullptr;
    const char* big = "18446744073709551615";
    EXPECT_EQ(strto_uL(big, &end), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(end, big + 20);
}

TEST(NumScan, TokenOf200CharactersFails) {
    // The longest accepted token has 199 characters. One more makes the scan fail with the end at
    // the start, even though the value would be a harmless zero.
    std::string zeros(200, '0');
    char* end = nullptr;
    EXPECT_EQ(strto_si(zeros.c_str(), &end), 0);
    EXPECT_EQ(end, zeros.c_str());
    std::string ok(199, '0');
    ok.back() = '5';
    EXPECT_EQ(strto_si(ok.c_str(), &end), 5);
    EXPECT_EQ(end, ok.c_str() + 199);
}

TEST(NumScan, GivenRadixRules) {
    char* end = nullptr;
    EXPECT_EQ(strtorv_ui("0x1F", &end, 16), 0u);  // no prefix with a given radix
    EXPECT_EQ(*end, 'x');
    // The letter z counts 35, the highest digit in radix 36.
    EXPECT_EQ(strint("-z", &end, 36), -35);
    EXPECT_EQ(strint("-", &end, 10), 0);
    EXPECT_EQ(*end, '-');
    EXPECT_EQ(strint("+9", &end, 8), 0);  // a sign needs a valid digit behind it
    EXPECT_EQ(*end, '+');
    // The radix applies to the magnitude behind the sign: hex 80 is 128, and -128 is just within a
    // signed char.
    EXPECT_EQ(strtorv_sc("-80", &end, 16), -128);
    const char* t = "1z!";
    // Computed as 1 * 100 + 35; the exclamation mark is no digit and ends the scan.
    EXPECT_EQ(strint(t, &end, 100), 135);  // a radix beyond 36 takes digits up to z only
    EXPECT_EQ(end, t + 2);
}

// In-range values of every width and every radix 2-36 read back as
// std::to_chars wrote them.
template <class T>
void check_roundtrip(T (*fn)(const char*, char**, int), std::mt19937_64& rng) {
    for (int radix = 2; radix <= 36; ++radix) {
        for (int i = 0; i < 40; ++i) {
            T v = static_cast<T>(rng());
            // The first two rounds replace the random value with the type's limits, where an
            // overflow check that is off by one would show.
            if (i == 0) v = std::numeric_limits<T>::min();
            if (i == 1) v = std::numeric_limits<T>::max();
            // The longest text is a 64-bit value in binary with a sign, 65 characters. One byte is
            // held back from to_chars because it writes no terminator and the scanners need one.
            char buf[80];
            auto r = std::to_chars(buf, buf + sizeof buf - 1, v, radix);
            *r.ptr = '\0';
            char* end = nullptr;
            EXPECT_EQ(fn(buf, &end, radix), v) << buf << " radix " << radix;
            EXPECT_EQ(end, r.ptr) << buf;
            T back{};
            // Reading the text back with from_chars confirms the reference itself, independently
            // of the scanner.
            std::from_chars(buf, r.ptr, back, radix);
            EXPECT_EQ(back, v);
        }
    }
}

TEST(NumScan, AgreesWithToCharsForEveryWidthAndRadix) {
    // The fixed seed makes every run test the same values.
    std::mt19937_64 rng(5);
    check_roundtrip<signed char>(strtorv_sc, rng);
    check_roundtrip<unsigned char>(strtorv_uc, rng);
    check_roundtrip<short>(strtorv_ss, rng);
    check_roundtrip<unsigned short>(strtorv_us, rng);
    // The lambda can convert to the function pointer parameter only because the type is spelled
    // out; it could not be deduced from a lambda.
    check_roundtrip<std::int32_t>([](const char* t, char** e, int r) { return strint(t, e, r); }, rng);
    check_roundtrip<std::uint32_t>(strtorv_ul, rng);
    check_roundtrip<std::int64_t>(strtorv_sL, rng);
    check_roundtrip<std::uint64_t>(strtorv_uL, rng);
}

TEST(NumScan, OutAndCursorForms) {
    short s = 9;
    EXPECT_EQ(strtoo_ss(&s, " 12 rest"), 12);
    EXPECT_EQ(s, 12);
    // Both the place for the value and the end pointer may be null; the value is still returned.
    EXPECT_EQ(strtor_ss(nullptr, "ff", nullptr, 16), 255);
    char text[] = "  34,-5";
    char* cur = text;
    long l = 0;
    EXPECT_EQ(curto_sl(&l, &cur), 34);
    EXPECT_EQ(l, 34);
    EXPECT_EQ(*cur, ',');
    // The cursor stops on the comma, and stepping over the separator is left to the caller.
    ++cur;
    EXPECT_EQ(cursorint(&cur), -5);
    EXPECT_EQ(*cur, '\0');
    cur = text;
    EXPECT_EQ(curtorv_ui(&cur, 8), 28u);  // "34" in octal
    cur = text;
    unsigned long long u = 0;
    EXPECT_EQ(curtor_uL(&u, &cur, 10), 34u);
    EXPECT_EQ(u, 34u);
    // Offset 5 is the minus sign. An unsigned scan refuses it and leaves the cursor there, so a
    // caller that loops must notice the lack of progress.
    cur = text + 5;
    EXPECT_EQ(curtov_uc(&cur), 0);  // minus sign for an unsigned type
    EXPECT_EQ(cur, text + 5);
}

TEST(NumScan, Strto64) {
    struct Case {
        const char* text;
        int radix;
        // For a quoted constant the first character ends up in the highest byte used: 'AB' is 0x41
        // * 256 + 0x42 = 0x4142. Eight characters fill the 64 bits and a ninth makes the scan fail
        // with the end at the start. An escape counts as one character, so \x41\n gives 0x410A.
        std::uint64_t value;
        int endoff;
    } cases[] = {
        {"0777", 0, 0777, 4},  // leading zero is octal here
        {"0x1f", 0, 0x1f, 4},
        {"0b101", 0, 5, 5},
        {"  12", 0, 12, 4},
        {"-1", 0, 0, 0},                     // no sign
        {"18446744073709551616", 0, 0, 20},  // wraps modulo 2^64
        {"'AB'", 0, 0x4142, 4},
        {"''", 0, 0, 2},
        {"'ABCDEFGH'", 0, 0x4142434445464748ULL, 10},
        {"'ABCDEFGHI'", 0, 0, 0},  // nine characters
        {"'\\x41\\n'", 0, 0x410A, 8},
        {"'AB", 0, 0, 0},  // unclosed
        {"ff", 16, 255, 2},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(strto64(c.text, &end, c.radix), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.endoff) << c.text;
    }
}

// Widths 1, 2 and 4 follow the C library's strtol/strtoul of a 32-bit long:
// in range they agree with it; beyond, they saturate at the 32-bit limits.
TEST(NumScan, WidthReadersFollowStrtolWithThirtyTwoBitSaturation) {
    const char* texts[] = {"0",   "  -17", "2147483647", "-2147483648", "0x7f",
                           "012", "+5z",   "junk",       "  \n 99",     "0b1"};
    for (const char* t : texts) {
        for (int radix : {0, 10, 16}) {
            char* ref_end = nullptr;
            // Where long has 64 bits, the reference can exceed 32 bits; the comparison below
            // therefore clamps it to the limits that the reader uses.
            long ref = std::strtol(t, &ref_end, radix);
            std::int32_t v = 123;
            char* end = nullptr;
            ASSERT_EQ(strtosw(&v, 4, t, &end, radix), 0);
            if (std::strncmp(t, "0b", 2) == 0 && (radix == 0))
                EXPECT_EQ(v, 0);  // no binary prefix in the classic strtol
            else
                EXPECT_EQ(v, ref > INT32_MAX   ? INT32_MAX
                             : ref < INT32_MIN ? INT32_MIN
                                               : ref)
                    << t << " radix " << radix;
            // For "0b1" with radix 0 the end is fixed at the b, because newer C libraries may read
            // it as a binary number. With radix 16 the b is an ordinary digit and the library's
            // answer is used.
            EXPECT_EQ(end, std::strncmp(t, "0b", 2) == 0 && radix == 0 ? t + 1 : ref_end) << t;
        }
    }
    struct Case {
        const char* text;
        int width;
        bool issigned;
        // Saturation happens at 32 bits first and the narrowing follows: 3000000000 becomes
        // 0x7FFFFFFF, whose low two bytes are 0xFFFF. A negative text for an unsigned slot wraps,
        // so -4294967295 gives 2^32 - 4294967295 = 1.
        std::uint64_t bits;
    } cases[] = {
        {"3000000000", 4, true, 0x7FFFFFFF},
        {"-3000000000", 4, true, 0x80000000},
        {"5000000000", 4, false, 0xFFFFFFFF},
        {"-1", 4, false, 0xFFFFFFFF},
        {"-4294967295", 4, false, 1},
        {"-5000000000", 4, false, 0xFFFFFFFF},
        {"300", 1, true, 0x2C},  // 300 truncated to one byte
        {"3000000000", 2, true, 0xFFFF},
        {"0x10000", 2, false, 0},
        {"18446744073709551615", 8, false, 0xFFFFFFFFFFFFFFFFULL},
        {"0777", 8, true, 0777},
    };
    for (const Case& c : cases) {
        std::uint64_t out = 0xABABABABABABABABULL;
        std::uint64_t expect = 0xABABABABABABABABULL;
        // Only the first width bytes of the filler pattern are replaced, so the comparison also
        // proves that the reader left the rest of the slot alone. Taking the low bytes this way
        // relies on little-endian order.
        std::memcpy(&expect, &c.bits, static_cast<std::size_t>(c.width));
        int r = c.issigned ? strtosw(&out, c.width, c.text, 0) : strtouw(&out, c.width, c.text, 0);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(out, expect) << c.text << " width " << c.width;
    }
}

TEST(NumScan, WidthReadersRejectOtherWidths) {
    const char* t = "42";
    std::uint64_t out = 7;
    char* end = nullptr;
    // A width that is not supported changes nothing: the slot keeps 7 and the end is set to the
    // start of the text.
    EXPECT_EQ(strtosw(&out, 3, t, &end, 10), -1);
    EXPECT_EQ(end, t);
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(strtouw(&out, 0, t, &end, 10), -1);
    EXPECT_EQ(readnum(nullptr, 4, t, nullptr, 10), 0);  // null out and end are fine
    char text[] = "  77 x";
    char* cur = text;
    std::int16_t s = 0;
    EXPECT_EQ(curtosw(&s, 2, &cur, 0), 0);
    EXPECT_EQ(s, 77);
    EXPECT_EQ(*cur, ' ');
    // The refused width leaves the cursor where the previous scan put it, on the blank behind 77.
    EXPECT_EQ(curtouw(&s, 5, &cur, 0), -1);
    EXPECT_EQ(*cur, ' ');
}

TEST(NumScan, DoublesAgreeWithStrtodOnDecimalSyntax) {
    const char* decimals[] = {"0",     "1.5",      " -2.25e3x",
                              ".5",    "5.",       "1e",
                              "1e+",   "+3.0E-2",  "123456789012345678901234567890",
                              "1e400", "4.9e-324", "\t7"};
    // The reference is read with an explicit C locale, so it does not depend on the locale set for
    // the process.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    for (const char* t : decimals) {
        char* ref_end = nullptr;
        double ref = strtod_l(t, &ref_end, c);
        char* end = nullptr;
        double v = strto_sd(t, &end);
        // Comparing the bytes demands the same rounding to the last bit and would also tell -0.0
        // from 0.0.
        EXPECT_EQ(std::memcmp(&v, &ref, sizeof v), 0) << t;
        EXPECT_EQ(end, ref_end) << t;
        float f = strto_sf(t, &end);
        // Converting a finite double beyond the float range is undefined in C++, so the infinity
        // is produced explicitly. "1e400" takes this branch, already being infinite as a double.
        float expect = std::fabs(ref) > std::numeric_limits<float>::max()
                           ? std::copysign(std::numeric_limits<float>::infinity(), ref)
                           : static_cast<float>(ref);
        EXPECT_EQ(f, expect) << t;
    }
    freelocale(c);
    // Forms the C library also reads, which are no number here.
    const char* none[] = {"inf", "Infosys", "-infinity", "nan", "NAN(1)", "", "  ", "-", ".", "e5"};
    for (const char* t : none) {
        char* end = nullptr;
        EXPECT_EQ(strto_sd(t, &end), 0.0) << t;
        EXPECT_EQ(end, t) << t;
    }
    char* end = nullptr;
    const char* hex = "0x1A";
    EXPECT_EQ(strto_sd(hex, &end), 0.0);
    // The leading 0 is a valid decimal number, so the scan succeeds with zero and stops at the x.
    EXPECT_EQ(end, hex + 1);
    const char* nhex = " -0x1p3";
    // The sign bit is tested because -0.0 compares equal to 0.0; the minus must survive although
    // the digits read are zero.
    EXPECT_TRUE(std::signbit(strto_sd(nhex, &end)));
    EXPECT_EQ(end, nhex + 3);
}

TEST(NumScan, DoubleFormsAndWidths) {
    double d = 0;
    EXPECT_EQ(strtoo_sd(&d, "2.5"), 2.5);
    EXPECT_EQ(d, 2.5);
    float f = 0;
    EXPECT_EQ(strtoo_sf(&f, "1e39"), std::numeric_limits<float>::infinity());
    char text[] = "0.25;";
    char* cur = text;
    EXPECT_EQ(curto_sd(&d, &cur), 0.25);
    EXPECT_EQ(*cur, ';');
    cur = text;
    EXPECT_EQ(curtov_sf(&cur), 0.25f);
    double slot = 0;
    EXPECT_EQ(strtofw(&slot, 8, "1.5"), 0);
    EXPECT_EQ(slot, 1.5);
    // Width 4 stores a float in the first four bytes of the slot, so it has to be copied out as a
    // float and cannot be read as the double.
    EXPECT_EQ(strtofw(&slot, 4, "0.5"), 0);
    float half;
    std::memcpy(&half, &slot, sizeof half);
    EXPECT_EQ(half, 0.5f);
    char* end = nullptr;
    const char* t = "1";
    EXPECT_EQ(strtofw(&slot, 6, t, &end), -1);
    EXPECT_EQ(end, t);
    cur = text;
    EXPECT_EQ(curtofw(&slot, 8, &cur), 0);
    EXPECT_EQ(*cur, ';');
}

TEST(NumScan, DecimalCommaLocaleChangesNothing) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no de_DE locale";
    char* end = nullptr;
    const char* t = "1.5";
    EXPECT_EQ(strto_sd(t, &end), 1.5);
    // The end behind all three characters shows that the point was taken as the decimal point; a
    // scan that followed this locale would stop after the 1.
    EXPECT_EQ(end, t + 3);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumScan, DigitValues) {
    struct Case {
        // A radix of 0 or below sets no limit, so z gives 35; radix 1 leaves 0 as the sole digit.
        // The codes 200 and -56 are the same byte seen as unsigned and as signed char, and neither
        // is a digit.
        int c, radix, value;
    } cases[] = {
        {'0', 0, 0},  {'9', 0, 9},  {'A', 0, 10},  {'z', 0, 35},  {'Z', 36, 35},
        {'9', 8, -1}, {'7', 8, 7},  {'z', 36, 35}, {'g', 16, -1}, {'/', 0, -1},
        {200, 0, -1}, {-56, 0, -1}, {'1', 1, -1},  {'0', 1, 0},   {'z', -3, 35},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digitvalr(c.c, c.radix), c.value) << c.c << " radix " << c.radix;
        // Starting from 99 makes it visible that a failed lookup stores -1 as well as returning
        // it.
        int out = 99;
        EXPECT_EQ(digitvalp(&out, c.c, c.radix), c.value);
        EXPECT_EQ(out, c.value);
    }
    EXPECT_EQ(digitvalp(nullptr, 'b', 16), 11);
    EXPECT_EQ(digitval(200), -1);
    EXPECT_EQ(digitval('a'), 10);
}
