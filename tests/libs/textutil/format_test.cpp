/*
 * Checks the formatting, filling and searching helpers by calling them on small stack buffers and
 * comparing both the returned value and the bytes left behind. The buffers are usually larger than
 * the text or prefilled, so a write past the permitted size shows up as a changed neighbour. Where
 * the standard library has a counterpart, as with snprintf, strspn and strcspn, its result serves
 * as the reference. The formatting tests also cover a format that lies inside its own destination
 * and a process locale with a decimal comma.
 */
#include "textutil/format.h"

#include "textutil/dates.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Strprintf, MatchesSnprintfAndCuts) {
    char buf[16];
    char ref[16];
    EXPECT_STREQ(strprintf(buf, "%d-%s-%.2f", 7, "ab", 1.5), "7-ab-1.50");
    // Cut like snprintf: size-1 characters and a terminator.
    // The cut is the point here (GCC warns of it: -Wformat-truncation).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
    EXPECT_EQ(std::snprintf(ref, sizeof ref, "%s", "0123456789abcdefXYZ"), 19)
        << "snprintf counts what it cut";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_STREQ(strprintf(buf, "%s", "0123456789abcdefXYZ"), ref);
    // The count is of characters stored, not of characters wanted: a 16-byte buffer gives 15 here,
    // where snprintf reports 19 for the same text.
    EXPECT_EQ(strprintfn(buf, "%s", "0123456789abcdefXYZ"), 15);
    EXPECT_EQ(strprintfn(buf, "%d", 123), 3);
    char small[4] = "xyz";
    strprintf(small, 0, "%d", 5);  // size 0 writes nothing
    EXPECT_STREQ(small, "xyz");
}

// These tests pass the buffer itself as the format, on purpose: the
// compiler cannot check such a format (-Wformat-nonliteral).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

TEST(Strprintf, FormatInsideTheBuffer) {
    char buf[32] = "%d-%d";
    // The format is read while its own storage is the destination, so the result is right only if
    // no part of the format is overwritten before it has been used.
    EXPECT_STREQ(strprintf(buf, buf, 1, 2), "1-2");
    // The destination starts inside the format, at its terminator.
    char two[32] = "ab%d";
    // "ab%d" has four characters, so two + 4 is its terminator and 28 of the 32 bytes remain.
    // Writing 'a' there straight away would remove the end of the format.
    strprintf(two + 4, 28, two, 9);
    EXPECT_STREQ(two + 4, "ab9");
}

TEST(Strprintf, LongFormatInsideTheBufferIsNeitherCutNorOverflowing) {
    std::string big(5000, 'x');
    big += "%d";
    std::string buf(big);
    // The format has 5002 characters and so has the result, since "42" is as long as "%d". The
    // zero-filled 6000 bytes leave room, so a shorter result could only come from cutting the
    // format.
    buf.resize(6000, '\0');
    strprintf(buf.data(), static_cast<int>(buf.size()), buf.data(), 42);
    std::string want(5000, 'x');
    want += "42";
    EXPECT_EQ(std::string(buf.c_str()), want);
}

#pragma GCC diagnostic pop

TEST(Strprintf, UsesTheCLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the text that
    // the returned pointer refers to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char buf[32];
    strprintf(buf, "%.3f", 2.5);
    // The locale is process-wide, so it is put back before the check and later tests run with the
    // old one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_STREQ(buf, "2.500");
}

TEST(Strprintfnl, AppendsLineEndAndKeepsItWhenCut) {
    char buf[8];
    EXPECT_STREQ(strprintfnl(buf, "%d", 12), "12\n");
    // Of 8 bytes, one holds the terminator and one the line end, which leaves six characters of
    // text. With a single byte there is room for the terminator alone, so the line end is dropped
    // too.
    EXPECT_STREQ(strprintfnl(buf, "%s", "abcdefghij"), "abcdef\n");
    char one[1];
    EXPECT_STREQ(strprintfnl(one, "%d", 1), "");
}

TEST(Strput, OverwritesWithoutTerminator) {
    char text[] = "abcdef";
    EXPECT_EQ(strput(text + 2, 4, "%d", 7), 1);
    EXPECT_STREQ(text, "ab7def");
    // The two bytes given are the last ones before the array's own terminator. That terminator
    // stays in place, which is why the text can still be compared as a string.
    EXPECT_EQ(strput(text + 4, 2, "%s", "XYZ"), 2);  // only the room given
    EXPECT_STREQ(text, "ab7dXY");
}

TEST(Ptrtext, HexOfTheFullWidthOrDash) {
    char buf[tu::kPtrTextSize];
    EXPECT_STREQ(ptrtext(buf, nullptr), "-");
    EXPECT_STREQ(ptrtext(buf, reinterpret_cast<void*>(0xABCDEF0123456789ull)), "ABCDEF0123456789");
    EXPECT_STREQ(ptrtext(buf, reinterpret_cast<void*>(0x1f)), "1F");
    char hex[20];
    EXPECT_STREQ(ptrhex(hex, nullptr), "0");
    EXPECT_STREQ(ptrhex(hex, reinterpret_cast<void*>(0xABCDEF0123456789ull)), "ABCDEF0123456789");
}

struct FillCase {
    int size;
    const char* pat;
    int term;
    const char* expect;  // the first `size` bytes (terminator shown as end)
};

TEST(Fill, PatternsAndCharacters) {
    // With a terminator the size includes it, so size 8 holds seven pattern characters. Without
    // one the whole size is filled, and the pattern may stop midway: 5 bytes of "abc" give
    // "abcab".
    const FillCase cases[] = {
        {8, "ab", 1, "abababa"}, {6, "abc", 0, "abcabc"}, {5, "abc", 0, "abcab"},
        {1, "ab", 1, ""},        {4, "", 1, ""},
    };
    for (const FillCase& c : cases) {
        char buf[16];
        std::memset(buf, '#', sizeof buf);
        strfillstr(buf, c.size, c.pat, c.term);
        std::size_t n = std::strlen(c.expect);
        EXPECT_EQ(std::string(buf, n), c.expect) << c.size << ' ' << c.pat;
        // Without a terminator, n equals the size and the byte behind it must still be '#', which
        // shows that the fill stopped in time.
        EXPECT_EQ(buf[n], c.term ? '\0' : '#') << c.size << ' ' << c.pat;
    }
    char buf[4] = {'#', '#', '#', '#'};
    strfillpat(buf, -1, "xy", 2, 1);  // a size of 0 or below writes nothing
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(std::string(strfill(buf, 4, 'z', 1)), "zzz");
    strfill(buf, 1, 'q', 1);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'z');
}

struct SpanCase {
    const char* s;
    const char* set;
    // The two last values are positions one past the last match, or 0 if there is none. They
    // follow from the backward spans: for "abc  " and " ", lastin is 5 - rcspn 0 = 5 and lastnotin
    // is 5 - rspn 2 = 3. The backward forms respect case: in "AbCd" with "abc", both 'd' and 'C'
    // count as outside the set, so rcspn is 2.
    int spnci, cspnci, rspn, rcspn, lastin, lastnotin;
};

TEST(SetSearches, AgreeWithTheCLibraryAndEachOther) {
    const SpanCase cases[] = {
        {"abc  ", " ", 0, 3, 2, 0, 5, 3},        {"", "a", 0, 0, 0, 0, 0, 0},
        {"AbCd", "abc", 3, 0, 0, 2, 2, 4},       {"xyz", nullptr, 0, 3, 0, 3, 0, 3},
        {"\xE9\xC9x", "\xE9", 1, 0, 0, 2, 1, 3},  // high bytes never fold
    };
    for (const SpanCase& c : cases) {
        EXPECT_EQ(strspnci(c.s, c.set), c.spnci) << c.s;
        EXPECT_EQ(strcspnci(c.s, c.set), c.cspnci) << c.s;
        EXPECT_EQ(strrspn(c.s, c.set), c.rspn) << c.s;
        EXPECT_EQ(strrcspn(c.s, c.set), c.rcspn) << c.s;
        EXPECT_EQ(strlastin(c.s, c.set), c.lastin) << c.s;
        EXPECT_EQ(strlastnotin(c.s, c.set), c.lastnotin) << c.s;
    }
    // With lower-case texts and sets the folding forms are strspn/strcspn.
    for (const char* s : {"hello world", "abcabc", "zzz", ""})
        for (const char* set : {"lo", "abc", " ", "xyz"}) {
            EXPECT_EQ(strspnci(s, set), static_cast<int>(std::strspn(s, set)));
            EXPECT_EQ(strcspnci(s, set), static_cast<int>(std::strcspn(s, set)));
        }
}

TEST(SetSearches, CharacterPositions) {
    const char* hello = "Hello";
    EXPECT_EQ(strchrci(hello, 'h'), hello);
    const char* xaa = "xAa";
    EXPECT_EQ(strchrci(xaa, 'a'), xaa + 1);  // the earlier of both cases
    EXPECT_EQ(chrposci("xyAa", 'a'), 2);
    EXPECT_EQ(chrposci("xyz", 'q'), -1);
    EXPECT_EQ(chrpos("abc", 'c'), 2);
    EXPECT_EQ(chrpos("abc", 'z'), -1);
    EXPECT_EQ(chrposend("abc", 'z'), 3);
    EXPECT_EQ(chrpos(nullptr, 'a'), -1);
    EXPECT_EQ(chrposend(nullptr, 'a'), -1);
    EXPECT_EQ(chrpos("a\xE9", static_cast<char>('\xE9')), 1);
    EXPECT_EQ(chrpos("a\xE9", 0xE9), -1);  // not a char value
    // A character that is absent normally gives the length, which would be 2 here. A code outside
    // the range of a signed char gives -1 instead, as a null text does.
    EXPECT_EQ(chrposend("a\xE9", 0xE9), -1);
}

}  // namespace
