/*
 * Checks the text made from reals, integers, pointers and arrays of them. Reals are compared with
 * fixed texts, scalar integers mostly with what snprintf gives for the same bits, and arrays with
 * literal strings. Some calls write into the caller's buffer and cut to its size, while the pool
 * forms take no buffer and return a pointer to their text. The last test switches the process
 * locale and puts it back, so that later tests are not affected.
 */
#include "textutil/printers.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

// Expected texts from an independent model of the algorithm over Python's
// exact '%.400f' expansion.
TEST(Printers, RealText) {
    // The table mixes values that come out short, such as 0.1, with ones printed to the last digit
    // of their binary value, such as 2.0 / 3. 0.0999999999 must round up to "0.1".
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.5, "1.5"},
        {5.0, "5"},
        {2.0, "2"},
        {-0.5, "-0.5"},
        {1234.0001, "1234.0001"},
        {7705.26, "7705.26"},
        {1e20, "100000000000000000000"},
        {1e23, "99999999999999991611392"},
        {2.0 / 3, "0.66666666666666662965923251249478198587894439697265625"},
        {1.0 / 3, "0.333333333333333314829616256247390992939472198486328125"},
        {0.0999999999, "0.1"},
        {-1e-5, "-0.00001"},
        {123456.789, "123456.789"},
        {0.0, "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        char buf[tu::kRealTextSize];
        EXPECT_STREQ(realtext(buf, c.v), c.text) << c.v;
        // Widening a double to long double is exact, so both functions see the same value and must
        // give the same text.
        EXPECT_STREQ(ldtext(buf, static_cast<long double>(c.v)), c.text) << c.v;
    }
    // The longest finite case: the largest double has 309 digits before the point, and the minus
    // sign makes 310.
    char big[tu::kRealTextSize];
    realtext(big, -std::numeric_limits<double>::max());
    EXPECT_EQ(std::strlen(big), 310u);
    char small[4];
    EXPECT_STREQ(realtext(small, static_cast<int>(sizeof small), 1234.5), "123");
}

TEST(Printers, IntegersAgreeWithPrintf) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(11);
    char buf[tu::kValueTextSize], ref[64];
    for (int i = 0; i < 300; ++i) {
        std::uint64_t r = rng();
        // The first three rounds force edge values: zero, the top bit alone (the lowest 64-bit
        // signed number) and all bits set (-1 when signed).
        if (i == 0) r = 0;
        if (i == 1) r = 0x8000000000000000ULL;
        if (i == 2) r = ~0ULL;
        int si = static_cast<int>(r);
        std::snprintf(ref, sizeof ref, "%d", si);
        EXPECT_STREQ(vtsi(buf, si), ref);
        EXPECT_STREQ(vtsl(buf, static_cast<long>(si)), ref);
        std::snprintf(ref, sizeof ref, "%d", static_cast<short>(r));
        // The argument is a full int, but only its low 16 bits count, read as signed here and as
        // unsigned for vtus below.
        EXPECT_STREQ(vtss(buf, static_cast<int>(r)), ref);
        std::snprintf(ref, sizeof ref, "%X", static_cast<unsigned>(static_cast<std::uint16_t>(r)));
        EXPECT_STREQ(vtus(buf, static_cast<int>(r)), ref);
        std::snprintf(ref, sizeof ref, "%X", static_cast<unsigned>(r));
        EXPECT_STREQ(vtui(buf, static_cast<unsigned>(r)), ref);
        EXPECT_STREQ(vtul(buf, static_cast<unsigned long>(r)), ref);  // a 32-bit "long"
        std::snprintf(ref, sizeof ref, "%lld", static_cast<long long>(r));
        EXPECT_STREQ(i64text(buf, static_cast<long long>(r)), ref);
        std::snprintf(ref, sizeof ref, "%llX", static_cast<unsigned long long>(r));
        EXPECT_STREQ(u64hex(buf, r), ref);
    }
    EXPECT_STREQ(i64text(buf, std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_STREQ(u64hex(buf, 0), "0");
    EXPECT_STREQ(u64hex(buf, 255), "FF");
    EXPECT_STREQ(vtpd(buf, reinterpret_cast<void*>(0xABCDEF012345ULL)), "ABCDEF012345");
    EXPECT_STREQ(vtpc(buf, nullptr), "0");
}

TEST(Printers, ArrayMarksAndLimits) {
    const int ints[] = {1, -2, 3};
    // The zero and 0xFF characters are there for their marks: "_" and "[EOF]" from vatsc. vatuc
    // shows the same 0xFF value as "[FF]".
    const char hi[] = {'H', 'i', '\n', '\0', static_cast<char>(0xFF)};
    const unsigned char bytes[] = {'A', 0, 0xFF};
    const unsigned us[] = {255, 16};
    const double ds[] = {0.5, 2};
    const std::int64_t ls[] = {std::numeric_limits<std::int64_t>::min()};
    const std::uint64_t uls[] = {0, ~0ULL};
    const void* ps[] = {reinterpret_cast<void*>(0x10), nullptr};
    char buf[200];
    struct Case {
        // Held as std::string because the calls share buf: each result is copied before the next
        // call overwrites it. With plain pointers the rows would all show the last text.
        std::string got;
        const char* expect;
    } cases[] = {
        {vatsi(buf, ints, 3), "{ 1, -2, 3 }"},
        {vatsi(buf, ints, 3, 2), "{ 1, -2 }"},
        {vatsi(buf, ints, 0), "{}"},
        {vatsi(buf, ints, 3, -1), "{}"},
        {vatsi(buf, ints, 3, "<", "", ">", "-"), "<1-23>"},
        {vatsi(buf, ints, 0, "<", "", ">", "-"), "-"},
        {vatsi(buf, ints, 3, 3, nullptr, "/", nullptr, nullptr), "{ 1/-2/3 }"},
        {vatsc(buf, hi, 3), "\"Hi\\n\""},
        {vatsc(buf, hi, 5), "\"Hi\\n_[EOF]\""},
        {vatsc(buf, hi, 0), "\"\""},
        {vatuc(buf, bytes, 3), "{A_[FF]}"},
        {vatui(buf, us, 2), "{ FF, 10 }"},
        {vatul(buf, us, 2), "{ FF, 10 }"},
        {vatsd(buf, ds, 2), "{ 0.5, 2 }"},
        {vatsL(buf, ls, 1), "{ -9223372036854775808 }"},
        {vatuL(buf, uls, 2), "{ 0, FFFFFFFFFFFFFFFF }"},
        {vatpd(buf, ps, 2), "{ 10, 0 }"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expect);
    // Six bytes hold five characters and the terminator, so the cut falls right after the first
    // separator.
    char tiny[6];
    EXPECT_STREQ(vatsi(tiny, ints, 3), "{ 1, ");  // cut, never overflowed
    EXPECT_STREQ(vatsi(buf, 1, ints, 3), "");
}

TEST(Printers, PoolForms) {
    const short ss[] = {-1, 2};
    const float fs[] = {0.25f};
    const char* pcs[] = {nullptr};
    // The limit of 5 exceeds the count of 2, so the count decides and nothing past the array is
    // read.
    EXPECT_STREQ(vatrss(ss, 2, 5), "{ -1, 2 }");
    EXPECT_STREQ(vatrsf(fs, 1, 1, "[", ";", "]", "none"), "[0.25]");
    EXPECT_STREQ(vatrpc(pcs, 1, 0), "{}");
    EXPECT_STREQ(vtrsi(-7), "-7");
    // 70000 - 65536 = 4464: only the low 16 bits are kept.
    EXPECT_STREQ(vtrss(70000), "4464");
    EXPECT_STREQ(vtrus(-1), "FFFF");
    EXPECT_STREQ(vtrsc(-1), "[EOF]");
    EXPECT_STREQ(vtruc(-1), "[FF]");
    EXPECT_STREQ(vtrsd(0.1), "0.1");
    EXPECT_STREQ(vtrsq(0.5L), "0.5");
    EXPECT_STREQ(vtruL(0xABCULL), "ABC");
    EXPECT_STREQ(vtrsL(-5), "-5");
    // Bits above the low 32 are dropped, so 0x1FFFFFFFF prints as FFFFFFFF and 0x100000005 below
    // as 5.
    EXPECT_STREQ(vtrul(0x1FFFFFFFFUL), "FFFFFFFF");
    EXPECT_STREQ(vtrsl(0x100000005L), "5");
    // An array text beyond the 20000-byte work area is cut to 19999
    // characters.
    static int many[10000];
    // Uncut, the text would have 30002 characters: 10000 zeros, 9999 separators of two characters
    // and two for each brace with its space.
    const char* text = vatrsi(many, 10000, 10000);
    EXPECT_EQ(std::strlen(text), 19999u);
    EXPECT_EQ(std::string(text, 6), "{ 0, 0");
}

TEST(Printers, DecimalCommaLocaleChangesNothing) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no de_DE locale";
    char buf[tu::kRealTextSize];
    EXPECT_STREQ(realtext(buf, 1234.0001), "1234.0001");
    EXPECT_STREQ(realtext(buf, 0.0999999999), "0.1");
    // Reached even when a check above fails, since EXPECT_STREQ does not leave the function; an
    // ASSERT there would leave the comma locale set.
    std::setlocale(LC_ALL, saved.c_str());
}
