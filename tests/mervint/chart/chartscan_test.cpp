// The common argument scanner: one table of codes and words, run in the C
// locale and again in a decimal-comma locale with the same results.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdint>
#include <string>

#include "chart/chartbase.h"
#include "dlogfile.h"

namespace {

// Scans one word by one code into an output of type T preset to 99 and
// answers the stored value as text.
template <class T>
std::string scanto(const char* code, const char* word) {
    T v = static_cast<T>(99);
    const char* words[] = {"kw", word};
    cchartbase::scanargs(words, 1, word ? 2 : 1, code, {chartout(&v)});
    if constexpr (sizeof(T) == 1)
        return std::to_string(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<T>) {
        char b[40];  // shortest exact form of the value's own type
        return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
    } else
        return std::to_string(v);
}

std::string scantext(const char* code, const char* word) {
    char buf[8] = "preset";
    const char* words[] = {"kw", word};
    cchartbase::scanargs(words, 1, 2, code, {chartout(buf)});
    return buf;
}

struct convcase {
    const char* code;
    const char* word;  // null: no word
    std::string (*scan)(const char*, const char*);
    const char* want;
};

const convcase kCases[] = {
    {"si", "731", scanto<int>, "731"},
    {"si", "2147483648", scanto<int>, "2147483647"},
    {"si", "-99999999999", scanto<int>, "-2147483648"},
    {"si", "0xFF", scanto<int>, "0"},
    {"si", "480px", scanto<int>, "480"},
    {"si", "640.9", scanto<int>, "640"},
    {"si", "-12e3", scanto<int>, "-12"},
    {"si", "abc", scanto<int>, "0"},
    {"si", nullptr, scanto<int>, "0"},
    {"sl", "+42", scanto<int>, "42"},
    {"ui", "-1", scanto<unsigned>, "4294967295"},
    {"ul", "4294967295", scanto<unsigned>, "2147483647"},
    {"dw", "-2", scanto<unsigned>, "4294967294"},
    {"ss", "65537", scanto<short>, "1"},
    {"us", "-1", scanto<unsigned short>, "65535"},
    {"ww", "70000", scanto<unsigned short>, "4464"},
    {"sL", "-3", scanto<long long>, "-3"},
    {"uL", "-1", scanto<unsigned long long>, "18446744073709551615"},
    {"sL", "9999999999", scanto<long long>, "2147483647"},
    {"sd", "152.50d", scanto<double>, "152.5"},
    {"sd", "0x1A", scanto<double>, "0"},
    {"sd", "inf", scanto<double>, "0"},
    {"sd", "nan", scanto<double>, "0"},
    {"sd", "1,5", scanto<double>, "1"},
    {"sq", "-1e3", scanto<double>, "-1000"},
    {"sd", nullptr, scanto<double>, "0"},
    {"sf", "0.1", scanto<float>, "0.1"},
    {"sf", "1e300", scanto<float>, "inf"},
    {"sc", "xyz", scanto<signed char>, "120"},
    {"uc", "", scanto<unsigned char>, "0"},
    {"uc", "\xe9t\xe9", scanto<unsigned char>, "233"},
    {"st", "abcdefghij", scantext, "abcdefg"},
    {"st", "'q'", scantext, "'q'"},
    {"st", nullptr, scantext, ""},
    {"pd", "99", scanto<int>, "0"},
    {"--", "5", scanto<int>, "99"},
    {"zz", "5", scanto<int>, "99"},
    {" \tsi", "5", scanto<int>, "5"},
    {"s", "5", scanto<int>, "99"},
};

void runtable() {
    for (const convcase& c : kCases)
        EXPECT_EQ(c.scan(c.code, c.word), c.want) << c.code << " " << (c.word ? c.word : "(none)");
}

TEST(ChartScan, Conversions) { runtable(); }

TEST(ChartScan, ConversionsInADecimalCommaLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup installs de_DE.UTF-8";
    runtable();
    std::setlocale(LC_ALL, old.c_str());
}

TEST(ChartScan, ListOfOutputs) {
    const char* words[] = {"kw", "5", "6", "7", nullptr, "9"};
    int a = -1, b = -1, c = -1;
    // "--" takes an output but no word; an unknown code ends the scan.
    cchartbase::scanargs(words, 1, 6, "si -- si zz si", {&a, &b, &c, &c});
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 6);
    // A null output converts and drops; a null word reads as "".
    a = b = c = -1;
    cchartbase::scanargs(words, 1, 6, "si si si si", {nullptr, &a, &b, &c});
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 0);
    // Words outside [first, count) read as "".
    a = b = -1;
    cchartbase::scanargs(words, 2, 3, "si si", {&a, &b});
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 0);
    a = b = -1;
    cchartbase::scanline(3, words, "sisi", {&a, &b});
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    a = -1;
    cchartbase::scanargs(nullptr, 1, 3, "si", {&a});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(cchartbase::scanargs(words, 1, 3, nullptr, {&a}), 0);
}

TEST(ChartScan, CodeThatDoesNotFitItsOutputEndsTheScan) {
    mxtest::DlogFile log;
    const char* words[] = {"kw", "5", "6", "7"};
    int a = -1, c = -1;
    double d = -1;
    short s = -1;
    char text[4] = "abc";
    // A double code into an int, a text code into a short, an int code into
    // a text buffer, a code past the outputs: each ends the scan there.
    cchartbase::scanargs(words, 1, 4, "si sd si", {&a, &c, &d});
    cchartbase::scanargs(words, 1, 4, "st si", {&s, &c});
    cchartbase::scanargs(words, 1, 4, "si", {text});
    cchartbase::scanargs(words, 1, 4, "sd sd", {&d});
    EXPECT_EQ(a, 5);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(s, -1);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(d, 5);
    EXPECT_EQ(log.text(),
              ": chart scan: code \"sd\" does not fit output 1\n"
              ": chart scan: code \"st\" does not fit output 0\n"
              ": chart scan: code \"si\" does not fit output 0\n"
              ": chart scan: code \"sd\" has no output\n");
}

}  // namespace
