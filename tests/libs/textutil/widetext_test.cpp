/*
 * Checks text functions for units of 1, 2 and 4 bytes: lengths in units and in bytes, and copies
 * that widen or narrow each unit on the way.
 */
#include "textutil/widetext.h"

#include <gtest/gtest.h>

namespace {

TEST(Widetext, Lengths) {
    const char16_t s16[] = u"abc";
    // A negative unit is text like any other and only 0 ends it, so 4 units and the terminator
    // make 5 * 4 = 20 bytes.
    const std::int32_t s32[] = {1, -2, 3, 4, 0};
    EXPECT_EQ(strlength("abcd"), 4);
    EXPECT_EQ(strsize("abcd"), 5);
    EXPECT_EQ(strlen16(s16), 3);
    EXPECT_EQ(strsize16(s16), 4);
    EXPECT_EQ(strbytes16(s16), 8);
    EXPECT_EQ(strlen32(s32), 4);
    EXPECT_EQ(strbytes32(s32), 20);
    EXPECT_EQ(strlenw("ab", 1, 99), 2);
    EXPECT_EQ(strlenw(s16, 2, 99), 3);
    EXPECT_EQ(strlenw(s32, 4, 99), 4);
    // No unit is 3 bytes wide, so the last argument comes back as the answer.
    EXPECT_EQ(strlenw("ab", 3, 99), 99);
    EXPECT_EQ(strlength(nullptr), 0);
}

TEST(Widetext, ConvertingCopies) {
    const char narrow[] = "a\xE9";
    char16_t w16[4];
    std::int32_t w32[4];
    EXPECT_EQ(strcpywn(w16, 2, narrow, 1), 2);
    EXPECT_EQ(w16[1], char16_t{0xFFE9});  // a high byte widens with its sign
    EXPECT_EQ(w16[2], 0);
    EXPECT_EQ(strcpywn(w32, 4, narrow, 1), 2);
    EXPECT_EQ(w32[1], -23);
    const char16_t big[] = {0x1234, 0xFFFE, 0};
    strcpyw(w32, 4, big, 2);
    EXPECT_EQ(w32[1], 0xFFFE);  // 2-byte units widen without sign
    char back[4];
    strcpyw(back, 1, big, 2);
    EXPECT_EQ(static_cast<unsigned char>(back[0]), 0x34);  // the low byte
    EXPECT_EQ(static_cast<unsigned char>(back[1]), 0xFE);
    const std::int32_t v32[] = {0x12345678, 0};
    memcpyw(w16, 2, v32, 4, 1);
    EXPECT_EQ(w16[0], char16_t{0x5678});
    // The limit of 2 leaves out the terminator, which needs a third entry.
    char16_t capped[3];
    EXPECT_EQ(strcpywn(capped, 2, 3, "abcdef", 1), 2);
    EXPECT_EQ(capped[2], 0);
    strtermw(w32, 4, 1);
    EXPECT_EQ(w32[1], 0);
}

}  // namespace
