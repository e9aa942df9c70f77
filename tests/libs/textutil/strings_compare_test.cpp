#include <gtest/gtest.h>

#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "textutil/strings.h"

namespace {

int sgn(int v) { return (v > 0) - (v < 0); }

const char* const kTexts[] = {"",     "a",   "A",    "ab",   "aB",    "abc", "b",  "B", "Zeta",
                              "zeta", "zet", "\xE9", "\xC9", "a\xE9", "_x",  "[x", "~"};

// Text relations against strcmp; ignore-case relations against strcasecmp
// (the C locale folds ASCII only, as ours does).
TEST(StringsRelations, MatchCLibrary) {
    for (const char* a : kTexts) {
        for (const char* b : kTexts) {
            int c = sgn(std::strcmp(a, b));
            EXPECT_EQ(strlt(a, b), c < 0) << a << "|" << b;
            EXPECT_EQ(strle(a, b), c <= 0);
            EXPECT_EQ(streq(a, b), c == 0);
            EXPECT_EQ(strge(a, b), c >= 0);
            EXPECT_EQ(strgt(a, b), c > 0);
            EXPECT_EQ(strne(a, b), c != 0);
            int ci = sgn(strcasecmp(a, b));
            EXPECT_EQ(strilt(a, b), ci < 0) << a << "|" << b;
            EXPECT_EQ(strile(a, b), ci <= 0);
            EXPECT_EQ(strieq(a, b), ci == 0) << a << "|" << b;
            EXPECT_EQ(strige(a, b), ci >= 0);
            EXPECT_EQ(strigt(a, b), ci > 0);
            EXPECT_EQ(strine(a, b), ci != 0);
            int n = static_cast<int>(std::min(std::strlen(a), std::strlen(b))) + 1;
            int m = sgn(std::memcmp(a, b, static_cast<std::size_t>(n)));
            EXPECT_EQ(memlt(a, b, n), m < 0);
            EXPECT_EQ(memeq(a, b, n), m == 0);
            EXPECT_EQ(memgt(a, b, n), m > 0);
            int mi = sgn(strncasecmp(a, b, static_cast<std::size_t>(n)));
            EXPECT_EQ(memilt(a, b, n), mi < 0);
            EXPECT_EQ(memieq(a, b, n), mi == 0);
            EXPECT_EQ(memine(a, b, n), mi != 0);
        }
    }
}

TEST(StringsRelations, EdgeCases) {
    EXPECT_EQ(streq("", ""), 1);
    EXPECT_EQ(strieq("", ""), 1);
    EXPECT_EQ(memeq("a", "b", 0), 1);
    EXPECT_EQ(memieq("a", "b", 0), 1);
    EXPECT_EQ(memle("a", "b", 0), 1);
    // Bytes of 128 and above are not folded and sort above ASCII.
    EXPECT_EQ(strieq("\xE9", "\xC9"), 0);
    EXPECT_EQ(strlt("z", "\xE9"), 1);
    // mem forms compare past a zero byte.
    EXPECT_EQ(memeq("a\0b", "a\0c", 3), 0);
}

// strieq reads 32 bytes a step (16 or one near a page end): every length
// over several steps, every position of a difference or case change, and
// texts ending right at a page end.
TEST(StringsRelations, StrieqEveryLengthAndPosition) {
    for (int len = 0; len <= 70; ++len) {
        std::string a;
        for (int i = 0; i < len; ++i) a += static_cast<char>("aZ_9q@["[i % 7]);
        EXPECT_EQ(strieq(a.c_str(), a.c_str()), 1);
        for (int pos = 0; pos < len; ++pos) {
            std::string b = a;
            b[pos] = static_cast<char>(b[pos] ^ 0x20);  // case change or real change
            EXPECT_EQ(strieq(a.c_str(), b.c_str()), strcasecmp(a.c_str(), b.c_str()) == 0)
                << len << " " << pos;
            std::string c = a.substr(0, static_cast<std::size_t>(pos));
            EXPECT_EQ(strieq(a.c_str(), c.c_str()), 0);
            EXPECT_EQ(strieq(c.c_str(), a.c_str()), 0);
        }
    }
    static char page[3 * 4096] __attribute__((aligned(4096)));
    for (int tail = 1; tail <= 40; ++tail) {
        char* p = page + 4096 - tail;
        std::memset(p, 'x', static_cast<std::size_t>(tail - 1));
        p[tail - 1] = '\0';
        std::string same(static_cast<std::size_t>(tail - 1), 'X');
        EXPECT_EQ(strieq(p, same.c_str()), 1) << tail;
        EXPECT_EQ(strieq(same.c_str(), p), 1) << tail;
    }
}

// Texts that end right before an unreadable page, one or both of them, at
// every distance from it that the 32- and 16-byte steps care about: the
// reads must stay inside the readable page, and the answers match
// strcasecmp.
TEST(StringsRelations, StrieqStopsBeforeAnUnreadablePage) {
    const long pagesize = sysconf(_SC_PAGESIZE);
    ASSERT_GT(pagesize, 0);
    const std::size_t ps = static_cast<std::size_t>(pagesize);
    // Pages: readable, unreadable, readable, unreadable. The first text ends
    // before the first unreadable page, the second before the second one.
    void* map = mmap(nullptr, 4 * ps, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* base = static_cast<char*>(map);
    ASSERT_EQ(mprotect(base + ps, ps, PROT_NONE), 0);
    ASSERT_EQ(mprotect(base + 3 * ps, ps, PROT_NONE), 0);
    char* end1 = base + ps;
    char* end2 = base + 3 * ps;
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "A"},
        {"Identifier_1", "iDENTIFIER_1"},
        {"Identifier_1", "Identifier_2"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123456780"},
    };
    for (const Case& c : cases) {
        const std::size_t la = std::strlen(c.a) + 1, lb = std::strlen(c.b) + 1;
        const bool want = strcasecmp(c.a, c.b) == 0;
        // Each text ends 0..40 bytes before its unreadable page, or sits far
        // from it (-1).
        for (int ga = -1; ga <= 40; ++ga) {
            for (int gb : {-1, 0, 1, 15, 16, 17, 31, 32, 33}) {
                char* pa = ga < 0 ? base + 64 : end1 - ga - static_cast<long>(la);
                char* pb = gb < 0 ? base + 2 * ps + 64 : end2 - gb - static_cast<long>(lb);
                std::memcpy(pa, c.a, la);
                std::memcpy(pb, c.b, lb);
                EXPECT_EQ(strieq(pa, pb), want) << c.a << "|" << c.b << " " << ga << " " << gb;
                EXPECT_EQ(strieq(pb, pa), want) << c.a << "|" << c.b << " " << ga << " " << gb;
            }
        }
    }
    munmap(base, 4 * ps);
}

struct Cmp3 {
    const char* a;
    const char* b;
    int n;
    int want;
};

TEST(StringsCompare, StrcmpnSignedAfterCommonRun) {
    const Cmp3 cases[] = {
        {"abc", "abd", 3, -1}, {"abc", "abd", 2, 0}, {"abc", "ab", 5, 1},
        {"ab", "abc", 5, -1},  {"abc", "abc", 9, 0}, {"\xE9", "a", 1, -1},  // signed
        {"a", "\xE9", 1, 1},   {"", "\xE9", 1, -1},  // the text that ends first sorts first
        {"x", "y", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(strcmpn(c.a, c.b, c.n), c.want) << c.a << "|" << c.b;
}

TEST(StringsCompare, StricmpnSignAsTheyStand) {
    const Cmp3 cases[] = {
        {"B", "a", 1, -1},   {"b", "A", 1, 1},     {"ABC", "abc", 3, 0}, {"ABC", "abd", 3, -1},
        {"abc", "AB", 3, 1}, {"AB", "abc", 3, -1}, {"ABx", "aby", 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(stricmpn(c.a, c.b, c.n), c.want) << c.a << "|" << c.b;
}

TEST(StringsCompare, WideTexts) {
    EXPECT_EQ(strcmp16(u"abc", u"abd"), -1);
    EXPECT_EQ(strcmp16(u"\xFFFF", u"a"), 1);  // unsigned units
    EXPECT_EQ(strcmp16(u"ab", u"abc"), -1);
    EXPECT_EQ(stricmp16(u"ABC", u"abd"), 'c' - 'd');
    EXPECT_EQ(stricmp16(u"Hello", u"hELLO"), 0);
    EXPECT_EQ(strncmp16(u"abX", u"abY", 2), 0);
    EXPECT_EQ(strncmp16(u"abX", u"abz", 3), 'X' - 'z');
    EXPECT_EQ(strieq16(u"Word", u"wORD"), 1);
    EXPECT_EQ(strlt16(u"a", u"\x00E9"), 1);

    const std::int32_t neg[] = {-5, 0}, pos[] = {'a', 0}, ab[] = {'a', 'b', 0};
    const std::int32_t upA[] = {'A', 'B', 0}, lo[] = {'a', 'c', 0};
    EXPECT_EQ(strcmp32(neg, pos), -1);  // signed units
    EXPECT_EQ(strcmp32(pos, ab), -1);
    EXPECT_EQ(strcmp32(ab, pos), 1);
    EXPECT_EQ(stricmp32(upA, lo), 'b' - 'c');
    EXPECT_EQ(strieq32(upA, ab), 1);
    EXPECT_EQ(strncmp32(ab, lo, 1), 0);
    EXPECT_EQ(strgt32(pos, neg), 1);
    // A difference beyond int keeps its sign.
    const std::int32_t big[] = {INT32_MAX, 0}, small[] = {INT32_MIN, 0};
    EXPECT_GT(stricmp32(big, small), 0);
    EXPECT_LT(strncmp32(small, big, 1), 0);
}

TEST(StringsSearch, Searches) {
    const char* t = "Hello hello HELLO";
    EXPECT_EQ(stristr(t, "LLO h"), t + 2);
    EXPECT_EQ(stristr(t, ""), t);
    EXPECT_EQ(stristr(t, "xyz"), nullptr);
    EXPECT_EQ(strrstr(t, "ello"), t + 7);
    EXPECT_EQ(strrstr(t, "Hello"), t);
    EXPECT_EQ(strrstr("ab", "abc"), nullptr);
    EXPECT_EQ(strristr(t, "hello"), t + 12);
    EXPECT_EQ(strristr(t, "xyz"), nullptr);
    EXPECT_EQ(strposin(" \t", '\t'), 1);
    EXPECT_EQ(strposin("-+0123456789", '7'), 9);
    EXPECT_EQ(strposin("abc", 'x'), -1);
    EXPECT_EQ(strposin("abc", 0), -1);
    EXPECT_EQ(strposin("a\xE9", static_cast<unsigned char>('\xE9')), 1);
}

}  // namespace
