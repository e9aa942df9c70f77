/*
 * Checks the helpers that map characters to alphabet positions, render bytes as readable text,
 * copy in a fixed direction, measure common prefixes, pick words and count digits. The renderers
 * write "null" for a null source, and their sized forms count the terminator. The word readers
 * also report where reading stopped, so a caller can go on from there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "textutil/texthelp.h"

namespace {

// The order is a-z from 0, A-Z from 26 and digits from 52. The forms with "_" place it right after
// the letters, at 52, which moves the digits up by one, so '9' becomes 62. Characters outside an
// alphabet give -1.
TEST(TexthelpIndex, Alphabets) {
    EXPECT_EQ(idxalnum('a'), 0);
    EXPECT_EQ(idxalnum('A'), 26);
    EXPECT_EQ(idxalnum('0'), 52);
    EXPECT_EQ(idxalnum('_'), -1);
    EXPECT_EQ(idxalnumu('_'), 52);
    EXPECT_EQ(idxalnumu('9'), 62);
    EXPECT_EQ(idxalpha('Z'), 51);
    EXPECT_EQ(idxalphau('_'), 52);
    EXPECT_EQ(idxlower('z'), 25);
    EXPECT_EQ(idxlower('A'), -1);
    EXPECT_EQ(idxloweru('_'), 26);
    EXPECT_EQ(idxupper('C'), 2);
    EXPECT_EQ(idxupperu('_'), 26);
    for (int d = 0; d < 10; ++d) EXPECT_EQ(idxdigit('0' + d), d);
    EXPECT_EQ(idxdigit(0), -1);
}

TEST(TexthelpRender, Hexdump) {
    char b[64];
    EXPECT_STREQ(hexdump(b, "\x01\xAB\xff", 3), "01 AB FF");
    EXPECT_STREQ(hexdump(b, "x", 0), "");
    EXPECT_STREQ(hexdump(b, nullptr, 3), "null");
    // The sized form keeps whole items.
    EXPECT_STREQ(hexdump(b, 7, "\x01\x02\x03", 3), "01 02");
}

TEST(TexthelpRender, Strescapec) {
    // A length of -1 reads up to the terminator; a given length reads past zero bytes, as the
    // "a\0b" case shows.
    char b[64];
    EXPECT_STREQ(strescapec(b, "a\\b\"'", -1), "a\\b\"'");  // backslash stays single
    EXPECT_STREQ(strescapec(b, "\a\b\f\n\r\t\v", -1), "\\a\\b\\f\\n\\r\\t\\v");
    EXPECT_STREQ(strescapec(b, "\x01\x7F\xE9", -1), "\\x01\\x7F\\xE9");
    EXPECT_STREQ(strescapec(b, "a\0b", 3), "a\\x00b");
    EXPECT_STREQ(strescapec(b, "abc", 2), "ab");
    EXPECT_STREQ(strescapec(b, nullptr, -1), "null");
    // The escape needs 4 characters, so the full result takes 2 + 4 + 1 = 7 bytes, one more than
    // there is.
    EXPECT_STREQ(strescapec(b, 6, "ab\x01", -1), "ab");  // no half escape
}

TEST(TexthelpRender, Strprint) {
    char b[64];
    // Each byte outside printable ASCII becomes one "_", so the length is kept.
    EXPECT_STREQ(strprint(b, "a b\n\x01~\x7F\xE9", 8), "a b__~__");
    EXPECT_STREQ(strprint(b, nullptr, 2), "null");
    EXPECT_STREQ(strprint(b, 3, "abcdef", 6), "ab");
}

TEST(TexthelpCopy, OrderedCopiesAndSwaps) {
    char t[16] = "abcdef";
    strcpyback(t + 2, t);
    EXPECT_STREQ(t, "ababcdef");
    char u[16] = "abcdef";
    EXPECT_EQ(strcpyr(u, u + 1), u);
    EXPECT_STREQ(u, "bcdef");
    // Front to back over an overlap propagates the first byte: that order is
    // the point of these copies.
    char m[8] = "abcdef";
    // Each step reads the byte just written: m[1] becomes 'a', then m[2] copies m[1], and so on up
    // to m[4].
    memcpyr(m + 1, m, 4);
    EXPECT_STREQ(m, "aaaaaf");
    char n[8] = "abcdef";
    // The same overlap copied from the back reads each byte before it is overwritten, so "abcd"
    // arrives whole.
    memcpyback(n + 1, n, 4);
    EXPECT_STREQ(n, "aabcdf");
    char a[] = "abc", b[] = "xyz", c[] = "123";
    EXPECT_EQ(memswap(a, b, 3), 0);
    EXPECT_STREQ(a, "xyz");
    EXPECT_STREQ(b, "abc");
    // Rotates to the left: a takes b, b takes c, and c takes the old a. After the swap above that
    // is "abc", "123" and "xyz".
    EXPECT_EQ(memrot3(a, b, c, 3), 0);
    EXPECT_STREQ(a, "abc");
    EXPECT_STREQ(b, "123");
    EXPECT_STREQ(c, "xyz");
    char up[16];
    EXPECT_STREQ(strcpyup(up, "abZ_9\xE9"), "ABZ_9\xE9");
}

struct TabCase {
    const char* src;
    int width;
    const char* want;
};

TEST(TexthelpCopy, Strexpandtabs) {
    // A tab fills up to the next multiple of the width and adds at least one blank: at column 4
    // with width 4 it adds four.
    const TabCase cases[] = {
        {"\tx", 4, "    x"},       {"ab\tx", 4, "ab  x"}, {"abcd\tx", 4, "abcd    x"},
        {"a\tb\tc", 3, "a  b  c"}, {"a\tb", 0, "a b"},  // width <= 0 counts as 1
        {"a\tb", -2, "a b"},       {"", 4, ""},
    };
    for (const auto& c : cases) {
        char d[32];
        EXPECT_STREQ(strexpandtabs(d, c.src, c.width), c.want) << c.src;
    }
    char d[5];
    EXPECT_STREQ(strexpandtabs(d, 5, "a\tb", 8), "a   ");
}

TEST(TexthelpPrefix, ZeroRunsAndCommonPrefixes) {
    EXPECT_EQ(memzerolen("\0\0a", 3), 2);
    // The length ends the run although a third zero follows.
    EXPECT_EQ(memzerolen("\0\0\0", 2), 2);
    EXPECT_EQ(memiszero("\0\0\0", 3), 1);
    EXPECT_EQ(memiszero("\0\0a", 3), 0);
    EXPECT_EQ(memiszero("a", 0), 1);
    EXPECT_EQ(memcommon("abcx", "abcy", 4), 3);
    EXPECT_EQ(memcommon("abc", "abc", 2), 2);
    EXPECT_EQ(memcommonci("AbCx", "aBcy", 4), 3);
    // These two bytes differ only in the bit that separates ASCII cases, yet they are not folded.
    EXPECT_EQ(memcommonci("\xE9", "\xC9", 1), 0);
    EXPECT_EQ(strcommon("hello", "help"), 3);
    // The terminator is not counted, even when both texts end together.
    EXPECT_EQ(strcommon("same", "same"), 4);
    EXPECT_EQ(strcommonci("HeLLo", "hello!"), 5);
}

TEST(TexthelpWords, QuotedAndDelimited) {
    char d[32];
    const char* end = nullptr;
    const char* t = "  \"a b\" rest";
    EXPECT_STREQ(scanquotedword(d, t, &end), "a b");
    // Two blanks and the five characters of the quoted word: the end lies just behind the closing
    // quote.
    EXPECT_EQ(end, t + 7);
    t = " 'x' y";
    EXPECT_STREQ(scanquotedword(d, t, &end), "x");
    EXPECT_EQ(end, t + 4);
    t = "\t\"open word";  // no closing quote: a plain word
    EXPECT_STREQ(scanquotedword(d, t, &end), "\"open");
    // Without a closing quote the opening one stays part of the word, which ends at the blank.
    EXPECT_EQ(end, t + 6);
    t = ",,a,b";
    EXPECT_STREQ(scanquotedword(d, t, &end, ","), "a");
    EXPECT_EQ(end, t + 3);
    // A long word is cut in the buffer, the end still moves past it.
    char small[4];
    t = "abcdefg hij";
    EXPECT_STREQ(scanquotedword(small, t, &end), "abc");
    EXPECT_EQ(end, t + 7);

    t = "/usr/bin/ rest";
    EXPECT_STREQ(strdelimited(d, t, &end), "usr");
    // The first character serves as the delimiter, and the end lies behind its second occurrence.
    EXPECT_EQ(end, t + 5);
    t = "|abc";
    EXPECT_STREQ(strdelimited(d, t, &end), "abc");
    // With no second delimiter the word runs to the terminator, and the end stops on it.
    EXPECT_EQ(end, t + 4);
    t = "";
    EXPECT_STREQ(strdelimited(d, t, &end), "");
    EXPECT_EQ(end, t);
    t = "  #a b#c";
    EXPECT_STREQ(strdelimitedskip(d, t, " ", &end), "a b");
    // The blanks are skipped before the delimiter "#" is taken: 2 + 5 = 7.
    EXPECT_EQ(end, t + 7);
}

TEST(TexthelpDigits, CountsMatchDecimalText) {
    const long long values[] = {0,
                                9,
                                10,
                                99,
                                100,
                                -1,
                                -10,
                                32767,
                                -32768,
                                65535,
                                2147483647LL,
                                -2147483647LL - 1,
                                4294967295LL,
                                999999999999LL,
                                1000000000000LL};
    for (long long v : values) {
        // The length of the decimal text includes a minus sign, so -10 counts as 3.
        int want = static_cast<int>(std::to_string(v).size());
        // Each narrower function is called only with values its type can hold; otherwise the cast
        // would change the number while the expected length stayed.
        if (v >= INT16_MIN && v <= INT16_MAX) {
            EXPECT_EQ(shortdigits(static_cast<std::int16_t>(v)), want);
        }
        if (v >= 0 && v <= UINT16_MAX) {
            EXPECT_EQ(ushortdigits(static_cast<std::uint16_t>(v)), want);
        }
        if (v >= INT32_MIN && v <= INT32_MAX) {
            EXPECT_EQ(intdigits(static_cast<std::int32_t>(v)), want);
        }
        if (v >= 0 && v <= UINT32_MAX) {
            EXPECT_EQ(uintdigits(static_cast<std::uint32_t>(v)), want);
        }
        EXPECT_EQ(int64digits(v), want) << v;
    }
    for (std::uint64_t p = 1, n = 1; n <= 20; ++n, p *= 10) {
        EXPECT_EQ(uint64digits(p), static_cast<int>(n));
        // p is 10 to the power n - 1, the smallest number of n digits, so p - 1 has one digit
        // less. For p = 1 that is 0, which still takes one digit.
        EXPECT_EQ(uint64digits(p - 1), p == 1 ? 1 : static_cast<int>(n - 1));
        // Leaves before the loop step multiplies again, since 10 to the power 20 does not fit in
        // 64 bits.
        if (n == 20) break;
    }
    EXPECT_EQ(uint64digits(UINT64_MAX), 20);
    // 19 digits and the sign. The positive counterpart of this value does not fit in a signed
    // 64-bit integer.
    EXPECT_EQ(int64digits(INT64_MIN), 20);
}

}  // namespace
