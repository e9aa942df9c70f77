/*
 * Compares the locale-free character classes and number conversions with the C library. The first
 * test walks all byte values, the second switches the process to a German locale and checks that
 * the decimal point stays a point.
 */
#include "textutil/ascii.h"
#include "textutil/clocale.h"

#include <cctype>
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

// Within ASCII the tables agree with the C library in the C locale; above it
// every byte is in no class, whatever locale the process runs in.
TEST(Ascii, AgreesWithCLibraryInCLocaleAndIgnoresHighBytes) {
    for (int c = 0; c < 128; ++c) {
        EXPECT_EQ(tu::isalpha(c), std::isalpha(c) != 0) << c;
        EXPECT_EQ(tu::isdigit(c), std::isdigit(c) != 0) << c;
        EXPECT_EQ(tu::isspace(c), std::isspace(c) != 0) << c;
        EXPECT_EQ(tu::ispunct(c), std::ispunct(c) != 0) << c;
        EXPECT_EQ(tu::iscntrl(c), std::iscntrl(c) != 0) << c;
        EXPECT_EQ(tu::isprint(c), std::isprint(c) != 0) << c;
        EXPECT_EQ(tu::isgraph(c), std::isgraph(c) != 0) << c;
        EXPECT_EQ(tu::isxdigit(c), std::isxdigit(c) != 0) << c;
        EXPECT_EQ(tu::isblank(c), std::isblank(c) != 0) << c;
        EXPECT_EQ(tu::isblank(static_cast<char>(c)), std::isblank(c) != 0) << c;
        // This class is narrower than isspace: blank, tab, line feed and carriage return belong to
        // it, vertical tab and form feed do not.
        EXPECT_EQ(tu::isblankoreol(c), std::isspace(c) && c != '\v' && c != '\f') << c;
        EXPECT_EQ(tu::tolower(c), std::tolower(c)) << c;
        EXPECT_EQ(tu::toupper(c), std::toupper(c)) << c;
    }
    for (int c = 128; c < 256; ++c) {
        EXPECT_FALSE(tu::isalpha(c));
        EXPECT_FALSE(tu::isblank(static_cast<char>(c)));
        EXPECT_FALSE(tu::isblankoreol(static_cast<signed char>(c)));
        EXPECT_EQ(tu::tolower(c), c);
        // As a signed char, 200 becomes -56, so negative arguments must be accepted too.
        EXPECT_FALSE(tu::isalpha(static_cast<signed char>(c)));
    }
}

TEST(CLocale, NumbersIgnoreADecimalCommaProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // first.
    std::string saved = old ? old : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup installs de_DE.UTF-8";
    char buf[64];
    tu::snprintf_c(buf, sizeof buf, "%.2f", 1234.5);
    EXPECT_STREQ(buf, "1234.50");
    EXPECT_DOUBLE_EQ(tu::strtod_c("2.5", nullptr), 2.5);
    std::setlocale(LC_ALL, saved.c_str());
}
