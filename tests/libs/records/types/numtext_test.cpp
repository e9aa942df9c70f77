/*
 * Checks numprint and numscan, which turn integers and reals of several sizes into text and back.
 * The caller passes signedness, a real flag and the byte size instead of a C type, the same three
 * values that numkind maps to a kind number. Printing is compared with snprintf, scanning with
 * strtod and with the typed strto_ functions, through the helpers np, ref and expectlikescanner.
 * Combinations without a kind must return -1 and leave the target as it was, and a decimal comma
 * in the process locale must change nothing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "textutil/numscan.h"
#include "types/numtext.h"

namespace {

using ctymod::numkind;
using ctymod::numprint;
using ctymod::numscan;

// Kind 13 is the answer for sizes without a type, such as 3 bytes, or a real of 1, 2 or 16. For
// reals the sign flag does not matter: 4 bytes give 10 whether it is set or not.
TEST(Numtext, KindTable) {
    const struct {
        int s, r, size, kind;
    } cases[] = {
        {1, 0, 1, 0},  {1, 0, 2, 1},  {1, 0, 4, 2},   {1, 0, 8, 4},   {0, 0, 1, 5},  {0, 0, 2, 6},
        {0, 0, 4, 7},  {0, 0, 8, 9},  {1, 1, 4, 10},  {0, 1, 4, 10},  {1, 1, 8, 11}, {1, 1, 2, 13},
        {1, 1, 1, 13}, {1, 0, 3, 13}, {0, 0, 16, 13}, {1, 1, 16, 13}, {0, 0, 0, 13},
    };
    for (const auto& c : cases) EXPECT_EQ(numkind(c.s, c.r, c.size), c.kind) << c.s << c.r << c.size;
}

// Prints v with the size taken from T, so the template argument selects the kind and a literal
// must be given its type explicitly. The returned count has to equal the length of the text. 400
// bytes are enough for 1e300, which has 301 digits, a point and two decimals.
template <class T>
std::string np(T v, int issigned, int isreal, int prec) {
    char buf[400];
    const int n = numprint(buf, sizeof buf, &v, issigned, isreal, sizeof(T), prec, 1);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
    return buf;
}

// Formats the expected text with the C library. The attribute lets the compiler check the
// arguments against the format, as it does for printf.
__attribute__((format(printf, 1, 2))) std::string ref(const char* fmt, ...) {
    char buf[400];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

TEST(Numtext, PrintAgainstSnprintf) {
    // prec 0: the plain C formats.
    EXPECT_EQ(np<signed char>(-128, 1, 0, 0), ref("%d", -128));
    EXPECT_EQ(np<short>(-32768, 1, 0, 0), ref("%d", -32768));
    EXPECT_EQ(np<int>(-7, 1, 0, 0), "-7");
    EXPECT_EQ(np<std::uint32_t>(4294967289u, 0, 0, 0), ref("%u", 4294967289u));
    EXPECT_EQ(np<unsigned char>(255, 0, 0, 0), "255");
    EXPECT_EQ(np<std::int64_t>(INT64_MIN, 1, 0, 0), ref("%lld", static_cast<long long>(INT64_MIN)));
    EXPECT_EQ(np<std::uint64_t>(UINT64_MAX, 0, 0, 0), ref("%llu", 18446744073709551615ull));
    EXPECT_EQ(np<double>(3.14159, 1, 1, 0), "3.14");
    // The value rounds to zero but keeps its sign, as in C.
    EXPECT_EQ(np<double>(-0.004, 1, 1, 0), "-0.00");
    EXPECT_EQ(np<double>(1e10, 1, 1, 0), "10000000000.00");
    // The float is widened to double for the reference, because a variadic call passes it that
    // way.
    EXPECT_EQ(np<float>(0.1f, 1, 1, 0), ref("%.2lf", static_cast<double>(0.1f)));
    EXPECT_EQ(np<double>(1e300, 1, 1, 0), ref("%.2lf", 1e300));
    // prec p: integers get a point and p zeros, reals "%.*lf".
    EXPECT_EQ(np<double>(3.14159, 1, 1, 4), "3.1416");
    EXPECT_EQ(np<float>(2.5f, 1, 1, 3), "2.500");
    EXPECT_EQ(np<short>(12, 1, 0, 3), "12.000");
    EXPECT_EQ(np<int>(5, 1, 0, 2), "5.00");
    EXPECT_EQ(np<int>(-5, 1, 0, 2), "-5.00");
    EXPECT_EQ(np<int>(42, 1, 0, -3), "42.0  ");  // negative width: left-justified
    EXPECT_EQ(np<std::int64_t>(-9, 1, 0, 1), "-9.0");
    EXPECT_EQ(np<std::uint64_t>(7, 0, 0, 2), "7.00");
    EXPECT_EQ(np<unsigned short>(65535, 0, 0, 1), "65535.0");
}

TEST(Numtext, PrintCutsAndRefusesUnknownKinds) {
    char buf[5] = "zzzz";
    const double d = 12345.678;
    // The count is that of the characters stored, not the 8 that 12345.68 would need and snprintf
    // would return.
    EXPECT_EQ(numprint(buf, sizeof buf, &d, 1, 1, 8, 0, 1), 4);
    EXPECT_STREQ(buf, "1234");
    char keep[8] = "keep";
    const int v = 3;
    // An integer of 3 bytes and a real of 2 have no kind, so both calls must fail before they
    // touch the buffer.
    EXPECT_EQ(numprint(keep, sizeof keep, &v, 1, 0, 3, 0, 1), -1);
    EXPECT_EQ(numprint(keep, sizeof keep, &v, 1, 1, 2, 0, 1), -1);
    EXPECT_STREQ(keep, "keep");
}

TEST(Numtext, PrintIgnoresProcessLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    // The name is copied into a string because a later setlocale call may overwrite the storage it
    // returned.
    std::string old = std::setlocale(LC_ALL, nullptr);
    const char* got = nullptr;
    // setlocale returns null for a locale that is not installed, so the loop ends at the first one
    // present or leaves got null.
    for (const char* l : locales)
        if ((got = std::setlocale(LC_ALL, l))) break;
    if (!got || std::localeconv()->decimal_point[0] != ',') {
        // GTEST_SKIP returns from the test, so the locale has to be restored first or the tests
        // that follow would run under the wrong one.
        std::setlocale(LC_ALL, old.c_str());
        GTEST_SKIP() << "no decimal-comma locale";
    }
    const double d = 2.5;
    char buf[32];
    numprint(buf, sizeof buf, &d, 1, 1, 8, 0, 1);
    double r = 0;
    char* end = nullptr;
    numscan(&r, 1, 1, 8, "1.25", &end);
    // The results are already held in buf, r and end, so the locale can go back before the checks
    // and a failure cannot leave it changed.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_STREQ(buf, "2.50");
    EXPECT_EQ(r, 1.25);
    EXPECT_STREQ(end, "");
}

TEST(Numtext, Scan) {
    const char* t = "  42abc";
    int i = -1;
    char* end = nullptr;
    // Two blanks and two digits are read, so the end lies 4 characters in, at the first letter.
    EXPECT_EQ(numscan(&i, 1, 0, 4, t, &end), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(end, t + 4);

    // Stops before a digit that would overflow; unsigned takes no minus.
    signed char c = 0;
    const char* t2 = "300";
    // 30 fits in a signed char, but the next digit would make 300, above 127. The scan keeps 30
    // and leaves the last digit unread.
    EXPECT_EQ(numscan(&c, 1, 0, 1, t2, &end), 0);
    EXPECT_EQ(c, 30);
    EXPECT_EQ(end, t2 + 2);
    unsigned char u = 9;
    // u starts at 9, so the 0 shows that a value is stored even when no digit could be read.
    numscan(&u, 0, 0, 1, "-5", &end);
    EXPECT_EQ(u, 0);

    // Reals against strtod in the C locale.
    const char* reals[] = {"  3.5e2x", "0.1", "-0", "1e-310", "abc", "12.", ".5"};
    // The list covers an exponent with a tail, a negative zero, a number too small for a normal
    // double, a text without a number, and a point with no digits on one side.
    for (const char* r : reals) {
        double d = -1;
        char* e1 = nullptr;
        char* e2 = nullptr;
        numscan(&d, 1, 1, 8, r, &e1);
        const double want = std::strtod(r, &e2);
        // The bytes are compared because == would take -0 and 0 for equal.
        EXPECT_EQ(std::memcmp(&d, &want, sizeof d), 0) << r;
        EXPECT_EQ(e1, e2) << r;
        float f = -1;
        numscan(&f, 1, 1, 4, r, &e1);
        EXPECT_EQ(f, static_cast<float>(want)) << r;
    }

    // 64-bit kinds.
    std::uint64_t big = 0;
    numscan(&big, 0, 0, 8, "18446744073709551615", &end);
    EXPECT_EQ(big, UINT64_MAX);
    std::int64_t sbig = 0;
    numscan(&sbig, 1, 0, 8, "-9223372036854775808", &end);
    EXPECT_EQ(sbig, INT64_MIN);

    // factor multiplies.
    short s = 0;
    // With the factor 3 the text 7 is stored as 21; a null end pointer is accepted.
    numscan(&s, 1, 0, 2, 0, 3, "7", nullptr);
    EXPECT_EQ(s, 21);
}

// Every integer kind reads a text as the typed scanners of the text
// library do: the same value and the same end, whether the text is a plain
// decimal field or needs their radix, overflow, sign or quote rules.
template <class T, T (*Scanner)(const char*, char**) noexcept>
void expectlikescanner(const char* text) {
    const int size = static_cast<int>(sizeof(T));
    T got{};
    // The pattern makes a target that numscan did not write differ from the scanner's result,
    // notably where 0 is expected.
    std::memset(&got, 0x5a, sizeof got);
    char* e1 = nullptr;
    char* e2 = nullptr;
    EXPECT_EQ(numscan(&got, std::is_signed_v<T> ? 1 : 0, 0, size, text, &e1), 0) << text;
    const T want = Scanner(text, &e2);
    EXPECT_EQ(got, want) << "size " << size << " signed " << std::is_signed_v<T> << " text '" << text << "'";
    EXPECT_EQ(e1, e2) << "size " << size << " signed " << std::is_signed_v<T> << " text '" << text << "'";
}

TEST(Numtext, IntegerKindsReadAsTheTextScanners) {
    // Each line one family of texts (a row ends at its first null).
    const char* const texts[][9] = {
        {"0", "7", "42", "  \t123abc", "+5", "-5", "-0", "00012", "0012x"},
        {"+", "-", "- 5", "", "   ", "abc", "'7'", "'abc", "\t-77|next"},
        {"99", "100", "127", "128", "-128", "-129", "255", "256", "300"},
        {"32767", "32768", "-32768", "65535", "65536", "999999999", "1000000000", nullptr},
        {"2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", nullptr},
        {"12345678901234567", "999999999999999999", "9223372036854775807", "9223372036854775808", nullptr},
        {"-9223372036854775808", "18446744073709551615", "18446744073709551616", "12 34", "1.5", nullptr},
        {"1e3", "1E3", "1,234", "1_000", "12.9", "-12.9", "1\n2", "+-3", nullptr},
        {"0x1F", "0X1f", "0b101", "0o17", "0d19", "0z5", "-0x10", "+0b11", "20200131"},
    };
    // Each text goes through all eight integer types, so a value near a limit is in range for some
    // and overflows in others: 128 fits an unsigned char but not a signed one.
    for (const auto& row : texts)
        for (const char* t : row) {
            if (!t) break;
            expectlikescanner<signed char, ::strto_sc>(t);
            expectlikescanner<short, ::strto_ss>(t);
            expectlikescanner<int, ::strto_si>(t);
            expectlikescanner<std::int64_t, ::strto_sL>(t);
            expectlikescanner<unsigned char, ::strto_uc>(t);
            expectlikescanner<unsigned short, ::strto_us>(t);
            expectlikescanner<unsigned int, ::strto_ui>(t);
            expectlikescanner<std::uint64_t, ::strto_uL>(t);
        }
}

TEST(Numtext, ScanRefusesUnknownKinds) {
    const char* t = "123";
    char* end = nullptr;
    std::int32_t v = 77;
    // On refusal the end pointer is still set, to the start of the text, so a caller that goes on
    // from it has skipped nothing.
    EXPECT_EQ(numscan(&v, 1, 0, 3, t, &end), -1);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(end, t);
    EXPECT_EQ(numscan(&v, 1, 1, 2, t, &end), -1);
    EXPECT_EQ(v, 77);
}

}  // namespace
