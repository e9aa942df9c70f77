#include "textutil/typescan.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Scan {
    int status;
    std::int64_t value;
    int endoff;
    scancounts counts;
};

// ctypescan into an 8-byte slot read back at the width.
Scan scan(const char* text, int issigned, int width, const char* lset, const char* tset, int minlen,
          int maxlen, int signrule, int radix, int qmode, const char* qset, const void* defval = nullptr) {
    std::int64_t slot = 0x5555555555555555LL;
    Scan r{};
    char* end = nullptr;
    r.status = ctypescan(&slot, issigned, width, defval, &r.counts, text, &end, lset, tset, minlen, maxlen,
                         signrule, radix, qmode, qset);
    r.value = slot;
    r.endoff = static_cast<int>(end - text);
    return r;
}

}  // namespace

TEST(TypeScan, NumbersLimitsAndEnds) {
    struct Case {
        const char* text;
        int issigned, width, minlen, maxlen, signrule, radix;
        int status;
        std::int64_t value;  // the slot's bytes of the width (all 8 for width 3)
        int endoff, lead, len;
    } cases[] = {
        {"0777", 1, 4, 1, 200, 1, 0, 0, 777, 4, 0, 4},
        {"0x1F", 1, 4, 1, 200, 1, 16, 0, 0, 1, 0, 1},                  // no prefix with a radix
        {"-5", 1, 4, 1, 200, 0, 0, -1, 0, 0, 0, 0},                    // signs off
        {" -5", 0, 4, 1, 200, 1, 0, -1, 0, 1, 1, 0},                   // unsigned slot
        {"12345", 1, 4, 0, 3, 1, 0, -1, 12345, 0, 0, 5},               // too long: digits stay
        {"12", 1, 4, 5, 3, 1, 0, 0, 12, 2, 0, 2},                      // min > max: no limits
        {"7", 1, 3, 1, 200, 1, 0, -1, 0x5555555555555555LL, 0, 0, 0},  // width 3
        {"7", 1, 0, 1, 200, 1, 0, 0, 7, 1, 0, 1},                      // width 0 is 4
        {"-1", 1, 1, 1, 200, 1, 0, 0, 0xFF, 2, 0, 2},
        {"-1", 1, 8, 1, 200, 1, 0, 0, -1, 2, 0, 2},
    };
    for (const Case& c : cases) {
        Scan r = scan(c.text, c.issigned, c.width, " \t", nullptr, c.minlen, c.maxlen, c.signrule, c.radix,
                      kQuoteOk, nullptr);
        EXPECT_EQ(r.status, c.status) << c.text;
        int w = c.width <= 0 ? 4 : c.width;
        std::uint64_t mask = (w == 1 || w == 2 || w == 4) ? (1ULL << (8 * w)) - 1 : ~0ULL;
        EXPECT_EQ(static_cast<std::uint64_t>(r.value) & mask, static_cast<std::uint64_t>(c.value)) << c.text;
        if (w < 8) {  // bytes beyond the width are never written
            EXPECT_EQ(static_cast<std::uint64_t>(r.value) & ~mask, 0x5555555555555555ULL & ~mask);
        }
        EXPECT_EQ(r.endoff, c.endoff) << c.text;
        if (c.status == 0) {
            EXPECT_EQ(r.counts.lead, c.lead) << c.text;
            EXPECT_EQ(r.counts.len, c.len) << c.text;
        }
    }
}

TEST(TypeScan, QuotedConstants) {
    struct Case {
        const char* text;
        int qmode;
        const char* qset;
        int minlen, maxlen;
        int status, endoff, len;
    } cases[] = {
        {"'A'", kQuoteOk, nullptr, 1, 200, 0, 3, 3},
        {"'A' ", kQuoteOk, "", 1, 200, 0, 3, 3},
        {"123", kQuoteMust, nullptr, 1, 200, -1, 0, 0},  // number attempt skipped
        {"'1'", kQuoteNone, nullptr, 1, 200, -1, 0, 0},
        {"[x)", kQuoteOk, "[(", 1, 200, 0, 3, 3},        // any closer ends it
        {"'abc", kQuoteOk, nullptr, 1, 200, -1, 4, 0},   // unclosed: end of text
        {"'abcd'x", kQuoteOk, nullptr, 1, 4, -1, 6, 0},  // wrong length: behind it
        {"'\\''", kQuoteOk, nullptr, 1, 200, 0, 4, 4},
        {"'\\x4''", kQuoteOk, nullptr, 1, 200, 0, 5, 5},  // \x4 is three characters
        {"'\\x41''", kQuoteOk, nullptr, 1, 200, 0, 6, 6},
        {"'\\101''", kQuoteOk, nullptr, 1, 200, 0, 6, 6},
        {"'\\<DEL>'", kQuoteOk, nullptr, 1, 200, 0, 8, 8},
        {"'\\{ESC}'", kQuoteOk, nullptr, 1, 200, 0, 8, 8},
        {"'\\^''", kQuoteOk, nullptr, 1, 200, 0, 5, 5},
        {"'\\", kQuoteOk, nullptr, 1, 200, -1, 2, 0},
        {"\"q\"", kQuoteOk, "'", 1, 200, -1, 0, 0},  // not an opener
        {"|x|", kQuoteOk, "|", 1, 200, -1, 3, 0},    // opener without closer
        {"<a>", kQuoteOk, "<", 1, 200, 0, 3, 3},
    };
    for (const Case& c : cases) {
        Scan r = scan(c.text, 1, 4, " \t", nullptr, c.minlen, c.maxlen, 1, 0, c.qmode, c.qset);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(r.endoff, c.endoff) << c.text;
        if (c.status == 0) {
            EXPECT_EQ(r.counts.len, c.len) << c.text;
            EXPECT_EQ(r.value, 0x5555555500000000LL) << c.text;  // constant reads 0
        }
    }
}

TEST(TypeScan, SkipSetsAndDefault) {
    Scan r = scan("..42;;x", 1, 4, ".", ";", 0, -1, 1, 0, kQuoteOk, nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.value & 0xFFFFFFFF, 42);
    EXPECT_EQ(r.endoff, 6);
    EXPECT_EQ(r.counts.lead, 2);
    EXPECT_EQ(r.counts.len, 2);
    EXPECT_EQ(r.counts.trail, 2);
    // A failed number: the end stays at the start, after trailing-set
    // characters found there; the default fills the slot.
    std::int16_t def = -7;
    r = scan("  ;;x", 1, 2, " ", ";", 0, -1, 1, 0, kQuoteOk, nullptr, &def);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.endoff, 4);
    EXPECT_EQ(static_cast<std::int16_t>(r.value & 0xFFFF), -7);
    // Null slot, counts and end are replaced by locals.
    EXPECT_EQ(
        ctypescan(nullptr, 1, 8, nullptr, nullptr, "5", nullptr, nullptr, nullptr, 0, -1, 1, 0, 1, nullptr),
        0);
    // The expression compiler's call: unsigned 4 bytes, no skips, no limits,
    // no sign, a quote set of two apostrophes.
    r = scan("0x10+1", 0, 4, "", "", 0, -1, 0, 0, kQuoteOk, "''");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.value & 0xFFFFFFFF, 16);
    EXPECT_EQ(r.endoff, 4);
    r = scan("+1", 0, 4, "", "", 0, -1, 0, 0, kQuoteOk, "''");
    EXPECT_EQ(r.status, -1);
}

TEST(TypeScan, OptionTexts) {
    struct Case {
        const char* options;
        const char* text;
        int status;
        std::int64_t value;
        int endoff;
    } cases[] = {
        {"ss_t radix 16 scan", "7fff", 0, 0x5555555555557FFFLL, 4},
        {"ss_t radix 16 scan", "ffff", 0, 0x5555555555550FFFLL, 3},  // stops before overflow
        {"nonsense scan", "12", 0, 0x5555555555555555LL, -1},        // stops at the unknown word
        {"", "12", 0, 0x5555555555555555LL, -1},
        {"uL_t scan", "18446744073709551615", 0, -1, 20},
        {"sc_t scan", "-129", 0, 0x55555555555555F4LL, 3},  // -12
        {"unsigned char scan", "-1", -1, 0x5555555555555500LL, 0},
        {"long long_scan", "-1", 0, -1, 2},  // "_" is a separator
        {"signnok scan", "+1", -1, 0x5555555500000000LL, 0},
        {"int maxslen 2 scan", "123", -1, 0x555555550000007BLL, 0},
        {"qmust scan", "'x'", 0, 0x5555555500000000LL, 3},
        {"qokmust 0 scan", "'x'", -1, 0x5555555500000000LL, 0},
        {"quote {[} scan", "[x]", 0, 0x5555555500000000LL, 3},
        {"ldel {.} rdel {;} scan", "..5;;", 0, 0x5555555500000005LL, 5},
        {"ldel-null scan", " 5", -1, 0x5555555500000000LL, 0},
        {"rdel-spt scan", "5  x", 0, 0x5555555500000005LL, 3},
        {"scan qnok scan", "'x'", -1, 0x5555555500000000LL, 0},  // last scan's status
    };
    for (const Case& c : cases) {
        std::int64_t slot = 0x5555555555555555LL;
        char* end = nullptr;
        int st = ctypescanopt(&slot, 1, 4, nullptr, nullptr, c.text, &end, c.options);
        EXPECT_EQ(st, c.status) << c.options;
        EXPECT_EQ(slot, c.value) << c.options;
        if (c.endoff >= 0)
            EXPECT_EQ(end - c.text, c.endoff) << c.options;
        else
            EXPECT_EQ(end, nullptr) << c.options;
    }
    EXPECT_EQ(ctypescanopt(nullptr, 1, 4, nullptr, nullptr, "1", nullptr, nullptr), 0);
}

// A set longer than its 200-byte buffer is cut to 199 characters.
TEST(TypeScan, LongOptionSetIsCut) {
    std::string set(300, '.');
    std::string options = "ldel {" + set + "} scan";
    std::string text(250, '.');
    text += '9';
    std::int32_t v = 0;
    char* end = nullptr;
    EXPECT_EQ(ctypescanopt(&v, 1, 4, nullptr, nullptr, text.c_str(), &end, options.c_str()), 0);
    EXPECT_EQ(v, 9);
}
