/*
 * Tests readers that take a number from at most the first n characters of a text. The integer
 * results are compared with atoi and atol on a string cut to the same length. Further cases fix
 * the limits: saturation at 32 bits, a bounded reading length, decimal syntax only and no
 * influence of the locale.
 */
#include "textutil/natnum.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Natnum, FirstNCharactersLikeTheCLibrary) {
    struct Case {
        const char* s;
        int n;
    } cases[] = {{"12345", 3}, {" -42x", 9}, {"+7", 2}, {"x1", 2}, {"123", 0}, {"99", 1}};
    for (const auto& c : cases) {
        // The count may exceed the text, as with 9 for " -42x", so it is limited to the real
        // length before cutting.
        std::string head(c.s, std::min<std::size_t>(c.n, std::string(c.s).size()));
        EXPECT_EQ(strnatoi(c.s, c.n), std::atoi(head.c_str())) << c.s;
        EXPECT_EQ(strnatol(c.s, c.n), std::atol(head.c_str())) << c.s;
        EXPECT_EQ(mtol(c.s, c.n), std::atol(head.c_str())) << c.s;
    }
    EXPECT_EQ(mtol("-123456", -1), -123456);
    EXPECT_DOUBLE_EQ(strnatof("3.14159", 4), 3.14);
    EXPECT_DOUBLE_EQ(strnatof(" -2.5e3z", 99), -2500.0);
    EXPECT_DOUBLE_EQ(strnatof("1e", 9), 1.0);
    EXPECT_EQ(strnatoi(nullptr, 5), 0);
}

TEST(Natnum, SaturatesClampsAndReadsOnlyDecimals) {
    EXPECT_EQ(strnatol("99999999999", 99), INT32_MAX);
    EXPECT_EQ(strnatoi("-99999999999", 99), INT32_MIN);
    EXPECT_EQ(mtol("2147483648", -1), INT32_MAX);
    EXPECT_EQ(mtol("-2147483648", -1), INT32_MIN);
    std::string longtext(5000, '1');
    EXPECT_EQ(strnatoi(longtext.c_str(), 5000), INT32_MAX);  // n clamped, no overrun
    std::string zeros(300, '0');
    EXPECT_EQ(mtol((zeros + "5").c_str(), -1), 0);  // only 199 characters are read
    EXPECT_EQ(strnatof("inf", 3), 0.0);
    EXPECT_EQ(strnatof("nan", 3), 0.0);
    EXPECT_EQ(strnatof("0x10", 4), 0.0);
    EXPECT_EQ(strnatof("Infosys", 7), 0.0);
}

TEST(Natnum, IgnoresADecimalCommaLocale) {
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    double v = strnatof("1.25", 4);
    // Restored before the check, so a failure does not leave the comma locale active.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(v, 1.25);
}

}  // namespace
