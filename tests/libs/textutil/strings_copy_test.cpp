/*
 * Checks the bounded copies, insertion, overlapping moves and the packing of texts into one shared
 * space. Sizes count the terminator and come either as an argument or from the type of an array
 * destination. Most functions return the destination, while the forms that report a length or
 * status return an int.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "textutil/strings.h"

namespace {

// snprintf("%s") has the bounded-copy rule: at most size-1 characters and
// always terminated.
TEST(StringsCopy, StrncpyzMatchesSnprintf) {
    const char* sources[] = {"", "a", "abcd", "abcde", "abcdefghij"};
    for (const char* src : sources) {
        for (int size = 1; size <= 8; ++size) {
            char ours[16], ref[16];
            // Equal filling lets memcmp cover all 16 bytes, so a write behind the terminator, such
            // as zero padding, shows as a difference.
            std::memset(ours, 'X', sizeof ours);
            std::memset(ref, 'X', sizeof ref);
            EXPECT_EQ(strncpyz(ours, src, size), ours);
            int full = std::snprintf(ref, static_cast<std::size_t>(size), "%s", src);
            EXPECT_EQ(0, std::memcmp(ours, ref, sizeof ours)) << src << " size " << size;
            int n = strncpyl(ours, src, size);
            // snprintf returns the uncut length, so it must be limited here: "abcde" with size 4
            // gives 5, but 3 characters were copied.
            EXPECT_EQ(n, full < size ? full : size - 1) << src << " size " << size;
        }
    }
}

TEST(StringsCopy, NullSourceAndNoRoom) {
    char d[4] = "xyz";
    EXPECT_STREQ(strncpyz(d, nullptr, 4), "");
    std::strcpy(d, "xyz");
    EXPECT_EQ(strncpyl(d, nullptr, 4), 0);
    EXPECT_STREQ(d, "");
    // A size of 0 or below writes nothing.
    std::strcpy(d, "xyz");
    EXPECT_EQ(strncpyz(d, "abc", 0), d);
    EXPECT_EQ(strncpyl(d, "abc", -5), 0);
    EXPECT_STREQ(d, "xyz");
    char a[3];
    EXPECT_STREQ(strncpyz(a, "long text"), "lo");
}

struct InsCase {
    const char* src;
    int pos;
    const char* ins;
    const char* want;
};

TEST(StringsCopy, StrinsSeparateAndInPlace) {
    const InsCase cases[] = {
        {"abcdef", 0, "XY", "XYabcdef"},
        {"abcdef", 3, "XY", "abcXYdef"},
        {"abcdef", 6, "XY", "abcdefXY"},
        {"abc", 4, "XY", "abc"},  // shorter than pos
        {"", 0, "XY", "XY"},
        {"abc", 1, "", "abc"},
    };
    for (const auto& c : cases) {
        char d[32];
        EXPECT_STREQ(strins(d, c.src, c.pos, c.ins), c.want) << c.src << c.pos;
        EXPECT_EQ(strinslen(d, c.src, c.pos, c.ins), static_cast<int>(std::strlen(c.want)));
        char t[32];
        std::strcpy(t, c.src);
        EXPECT_STREQ(strins(t, c.pos, c.ins), c.want) << "in place " << c.src << c.pos;
    }
}

TEST(StringsCopy, StrinsSizedCuts) {
    char d[6];
    // The full result "abXYcdef" needs 9 bytes; 6 keep five characters.
    EXPECT_STREQ(strins(d, 6, "abcdef", 2, "XY"), "abXYc");
    std::strcpy(d, "abc");
    // The inserted text fills the room and pushes the old tail "bc" out completely.
    EXPECT_STREQ(strins(d, 6, d, 1, "WXYZ"), "aWXYZ");
    std::strcpy(d, "abcd");
    // Here the cut falls inside the inserted text.
    EXPECT_STREQ(strins(d, 4, d, 2, "XY"), "abX");
}

TEST(StringsCopy, CopiesAndMoves) {
    char d[16];
    EXPECT_EQ(strcpylen(d, "hello"), 5);
    EXPECT_STREQ(d, "hello");
    // Back to front moves a text right inside one buffer.
    char b[16] = "abcdef";
    strcpybw(b + 2, b);
    EXPECT_STREQ(b, "ababcdef");
    char f[16] = "abcdef";
    // A move to the left needs the opposite order, so that each character is read before it is
    // overwritten.
    strcpyfw(f, f + 2);
    EXPECT_STREQ(f, "cdef");
}

TEST(StringsCopy, Strputsp) {
    char space[32];
    int used = 0;
    char* p1 = nullptr;
    char* p2 = nullptr;
    char* p3 = nullptr;
    EXPECT_EQ(strputsp(&p1, space, &used, "ab"), 0);
    EXPECT_EQ(strputsp(&p2, space, &used, ""), 0);
    EXPECT_EQ(strputsp(&p3, space, &used, nullptr), 0);
    // "ab" takes 3 bytes with its terminator. The empty and the null text are each stored as "|",
    // 2 bytes apiece: 3 + 2 + 2 = 7.
    EXPECT_EQ(used, 7);
    EXPECT_EQ(p1, space);
    EXPECT_STREQ(p1, "ab");
    EXPECT_STREQ(p2, "|");
    EXPECT_EQ(p3, space + 5);
    EXPECT_STREQ(p3, "|");
    // Sized form refuses what does not fit.
    used = 0;
    char small[4];
    EXPECT_EQ(strputsp(&p1, small, 4, &used, "abc"), 0);
    // "abc" and its terminator fill the four bytes, so even one more character is refused and the
    // count stays at 4.
    EXPECT_EQ(strputsp(&p1, small, 4, &used, "d"), -1);
    EXPECT_EQ(used, 4);
}

}  // namespace
