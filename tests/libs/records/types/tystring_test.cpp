/*
 * Exercises fixed-width text fields in caller-owned char arrays, where the width comes from the
 * module passed with the call. Scans and the setters given a width store at most width minus one
 * characters and a zero, and printing turns the stored bytes back into escaped text. Numbers are
 * stored as decimal text and parsed again when read. Calls without a module pass no width, so the
 * caller's array must have room for the whole text. The types string and strign differ in
 * comparison: only strign ignores case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "types/tybuiltin.h"
#include "types/tystring.h"

namespace {

using namespace ctymod;

cty* str() { return findtype("string"); }
cty* stri() { return findtype("strign"); }

// Scanning fills the whole field: the text (unescaped where it holds a
// backslash or starts with a quote), cut to the unescaping buffer and then
// to the field, and zeros after it; the end is after what was read.
TEST(String, ScanFillsTheWholeField) {
    constexpr int kScan = ttystring<tycode("stng"), 0, false>::kScanSize;
    // The field in this row is wider than the text, so the unescaping buffer is the limit: kScan -
    // 1 characters are stored, yet the end moves past all kScan + 50.
    const std::string longtext(kScan + 50, 'x');
    // field and read count different things: the text tab\there has 9 characters but gives 8
    // bytes, and the quoted row reads 8 characters to store 6.
    struct row {
        std::string text;
        int width;
        std::string field;  // the bytes before the zeros
        std::size_t read;   // characters the scan takes
    } const rows[] = {
        {"plain", 12, "plain", 5},
        {"", 4, "", 0},
        {"exactly", 8, "exactly", 7},
        {"a bit longer", 5, "a bi", 12},
        {"tab\\there", 12, "tab\there", 9},
        {"mid\"quote", 12, "mid\"quote", 9},
        {"\"quoted\" after", 12, "quoted", 8},
        {longtext, kScan + 100, std::string(kScan - 1, 'x'), longtext.size()},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text.substr(0, 40));
        const cmawpm w(0, r.width, 0, 0);
        // One byte more than the field, all preset to Z, so that both missing zeros and a write
        // past the width show up.
        std::string e(static_cast<std::size_t>(r.width) + 1, 'Z');
        char* end = nullptr;
        EXPECT_EQ(str()->scan(&w, e.data(), r.text.c_str(), &end), 0);
        std::string want = r.field;
        want.resize(static_cast<std::size_t>(r.width), '\0');
        want += 'Z';  // nothing past the field
        // Comparing std::string objects covers the zeros too; a C string comparison would stop at
        // the first one.
        EXPECT_EQ(e, want);
        EXPECT_EQ(end, r.text.c_str() + r.read);
    }
}

TEST(String, ScanCutsAndDecodes) {
    const cmawpm w6(0, 6, 0, 0);
    char e[8];
    std::memset(e, 'Z', sizeof e);
    char* end = nullptr;
    const char* t = "abcdefgh";
    EXPECT_EQ(str()->scan(&w6, e, t, &end), 0);
    EXPECT_STREQ(e, "abcde");
    EXPECT_EQ(e[6], 'Z');  // nothing past the field
    EXPECT_EQ(end, t + 8);
    char out[40];
    EXPECT_EQ(str()->print(&w6, out, e), 5);
    EXPECT_STREQ(out, "abcde");

    const cmawpm w20(0, 20, 0, 0);
    char f[20];
    const char* q = "\"a\\tb\" rest";
    str()->scan(&w20, f, q, &end);
    EXPECT_STREQ(f, "a\tb");
    // The end lies just after the closing quote: two quotes, a, b and the two characters of the
    // escape make 6.
    EXPECT_EQ(end, q + 6);
    // Printing escapes the tab again, so three stored bytes give four characters.
    EXPECT_EQ(str()->print(&w20, out, f), 4);
    EXPECT_STREQ(out, "a\\tb");
    str()->msetstr(&w20, f, "say \"hi\"");
    str()->print(&w20, out, f);
    EXPECT_STREQ(out, "say \\\"hi\\\"");
}

TEST(String, ComparisonByCase) {
    const cmawpm w(0, 8, 0, 0);
    char a[8] = "ABC", b[8] = "abc", c[8] = "abd";
    // Case counts here: 'A' is 65 and 'a' is 97, so "ABC" sorts first.
    EXPECT_EQ(str()->compare(&w, a, b), -1);
    EXPECT_EQ(stri()->compare(&w, a, b), 0);
    EXPECT_EQ(stri()->compare(&w, b, c), -1);
    EXPECT_EQ(stri()->compare(&w, c, a), 1);
    char hi[8] = "\xE9";
    EXPECT_EQ(str()->compare(&w, hi, b), 1);  // bytes compare unsigned
    EXPECT_EQ(str()->ct(&w), 0);
    EXPECT_EQ(stri()->ct(&w), 2);
    EXPECT_EQ(str()->code(), tycode("stng"));
    EXPECT_EQ(stri()->code(), tycode("stgn"));
    EXPECT_EQ(str()->memsize(&w), 8);
    EXPECT_EQ(str()->memalign(&w), 1);
    EXPECT_EQ(str()->defa(), 0);
    EXPECT_EQ(str()->isstring(), 1);
    EXPECT_EQ(str()->isnumber(), 0);
}

TEST(String, NumbersThroughScalars) {
    const cmawpm p2(0, 12, 2, 0);
    char e[12];
    // The 2 in the module's third argument gives two decimals even for an integer, so 5 is stored
    // as "5.00".
    str()->msetsi(&p2, e, 5);
    EXPECT_STREQ(e, "5.00");
    std::memcpy(e, "42", 3);
    int v = 0;
    str()->getsi(&v, e);
    EXPECT_EQ(v, 42);
    str()->setsd(e, 2.5);
    EXPECT_STREQ(e, "2.50");
    double d = 0;
    str()->mgetsd(&p2, &d, e);
    EXPECT_DOUBLE_EQ(d, 2.5);
    // The module setter is bounded by the field.
    const cmawpm w4(0, 4, 0, 0);
    char n[8];
    std::memset(n, 'Z', sizeof n);
    str()->msetsL(&w4, n, 123456789LL);
    EXPECT_STREQ(n, "123");
    EXPECT_EQ(n[4], 'Z');
    std::int64_t big = 0;
    // No width is passed here, and the text of -9000000000 takes 11 characters plus the
    // terminator, exactly the 12 bytes of e. The value also lies outside the 32-bit range, so it
    // checks the full 64-bit path.
    str()->setsL(e, -9000000000LL);
    str()->getsL(&big, e);
    EXPECT_EQ(big, -9000000000LL);
}

TEST(String, TaggedValues) {
    const cmawpm w(0, 6, 0, 0);
    char e[6];
    ckv::kv_t kv;
    kv.setst("hello world");
    EXPECT_EQ(str()->msetkv(&w, e, &kv), 0);
    EXPECT_STREQ(e, "hello");
    ckv::kv_t back;
    EXPECT_EQ(str()->mgetkv(&w, &back, e), 0);
    char got[20];
    back.getst(got, sizeof got);
    EXPECT_STREQ(got, "hello");
    kv.setsn_si(3);
    // A numeric tagged value is refused, and so is a null one; both must leave the field as it
    // was, which the "hello" check below confirms.
    EXPECT_EQ(str()->msetkv(&w, e, &kv), -1);
    EXPECT_EQ(str()->setkv(e, nullptr), -1);
    EXPECT_STREQ(e, "hello");
    EXPECT_EQ(str()->mgetkv(&w, nullptr, e), -1);
    // An unterminated field is read only within its width.
    char raw[4] = {'a', 'b', 'c', 'd'};
    const cmawpm w4(0, 4, 0, 0);
    str()->mgetkv(&w4, &back, raw);
    back.getst(got, sizeof got);
    EXPECT_STREQ(got, "abcd");
}

TEST(String, NoUsableElementWithoutWidth) {
    char e[4] = "xyz";
    // Width 0 leaves no room even for a terminator, so both calls must write nothing and "xyz"
    // survives.
    const cmawpm w0(0, 0, 0, 0);
    str()->scan(&w0, e, "abc", nullptr);
    str()->msetstr(&w0, e, "abc");
    EXPECT_STREQ(e, "xyz");
}

}  // namespace
