/*
 * Checks a date element kept as one yyyymmdd number in a 32-bit integer, by scanning text into it
 * and by moving it to and from tagged values. The scan returns 0 even for bad text and shows the
 * failure as a stored 0, while mgetkv shows it in the kind of the tagged value. All calls go
 * through a cty pointer that findtype looks up by name, and wherever a module is taken it is null.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "types/tybuiltin.h"
#include "types/tyjymd.h"

namespace {

using namespace ctymod;

cty* jymd() { return findtype("jymd"); }

TEST(Date, ScanPatternsAndFallback) {
    // Text that fails the date check gives 0, but its digits still count as read: "31122010" taken
    // as yyyymmdd has month 20, so the value is 0 and the end is 8. "202001051" stops after eight
    // digits and leaves the last 1 unread.
    struct Case {
        const char* text;
        std::int32_t want;
        int endat;
    } cases[] = {
        {"20101231", 20101231, 8},
        {"2010.12.31", 20101231, 10},
        {"31-Dec-2010", 20101231, 11},
        {"31Dec2010", 20101231, 9},
        {"31122010", 0, 8},
        {"20100231", 0, 8},
        {"99999999", 99999999, 8},
        {"77777777x", 77777777, 8},
        {"0", 0, 1},
        {"12345", 0, 5},
        {"abc", 0, 0},
        {"20200105|next", 20200105, 8},
        {"202001051", 20200105, 8},
        {"20000229", 20000229, 8},
        {"19000229", 0, 8},
        {"20201301", 0, 8},
        {"2020010", 0, 7},
        {"17521231", 0, 8},
    };
    for (const Case& c : cases) {
        // Starting at -7 shows that the scan writes the element even when nothing matches.
        std::int32_t v = -7;
        char* end = nullptr;
        EXPECT_EQ(jymd()->scan(nullptr, &v, c.text, &end), 0);
        EXPECT_EQ(v, c.want) << c.text;
        EXPECT_EQ(end - c.text, c.endat) << c.text;
    }
    // Year 10 fails the check of the second pattern; the last completes it.
    std::int32_t v = 0;
    jymd()->scan(nullptr, &v, "10.12.31", nullptr);
    EXPECT_EQ(v / 10000 % 100, 10);
    EXPECT_EQ(v % 10000, 1231);
    // Either century is accepted; only the two-digit year, the month and the day are fixed.
    EXPECT_TRUE(v / 10000 == 2010 || v / 10000 == 1910);
}

TEST(Date, TaggedValueFromElementMatchesCalendar) {
    // std::chrono over 1753-2740 is the reference for the date check.
    const std::int32_t values[] = {20101231, 20100229, 20000229, 19000229, 17530101, 17521231,
                                   27401231, 27410101, 20101301, 20101200, 17000101};
    for (std::int32_t v : values) {
        using namespace std::chrono;
        const year_month_day d{year(v / 10000), month(static_cast<unsigned>(v / 100 % 100)),
                               day(static_cast<unsigned>(v % 100))};
        // ok() applies month lengths and the Gregorian leap rule, so 20000229 passes and 19000229
        // does not; the year limits are added by hand, both ends included.
        const bool ok = d.ok() && v / 10000 >= 1753 && v / 10000 <= 2740;
        ckv::kv_t kv;
        EXPECT_EQ(jymd()->mgetkv(nullptr, &kv, &v), 0);
        EXPECT_EQ(kv.kind, ok ? KV_KDA : KV_KER) << v;
        // getkv makes no calendar check: a value that mgetkv turned into KV_KER comes out here as
        // KV_KDA with its digits intact.
        jymd()->getkv(&kv, &v);
        EXPECT_EQ(kv.kind, KV_KDA);
        EXPECT_EQ(kv.payload.da, v);
    }
    struct Special {
        std::int32_t v;
        int kind;
    } specials[] = {{0, 2 /* NU */}, {77777777, 1}, {88888888, 1}, {99999999, 1}};
    for (const Special& s : specials) {
        ckv::kv_t kv;
        jymd()->mgetkv(nullptr, &kv, &s.v);
        EXPECT_EQ(kv.kind, s.kind) << s.v;
    }
    std::int32_t v = 1;
    EXPECT_EQ(jymd()->mgetkv(nullptr, nullptr, &v), -1);
}

TEST(Date, ElementFromTaggedValue) {
    std::int32_t v = 5;
    ckv::kv_t kv;
    // The fraction is cut off, not rounded, so 20101231.9 must store 20101231.
    kv.setsr_sd(20101231.9);
    EXPECT_EQ(jymd()->msetkv(nullptr, &v, &kv), 0);
    EXPECT_EQ(v, 20101231);
    kv.setsn_si(19991231);
    EXPECT_EQ(jymd()->setkv(&v, &kv), 0);
    EXPECT_EQ(v, 19991231);
    kv.setda_si(20200101);
    EXPECT_EQ(jymd()->setkv(&v, &kv), 0);
    EXPECT_EQ(v, 20200101);
    // Text in a tagged value is refused with -1, although the same characters would scan as a
    // date.
    kv.setst("20200101");
    EXPECT_EQ(jymd()->setkv(&v, &kv), -1);
    EXPECT_EQ(jymd()->setkv(&v, nullptr), -1);
    kv.setsr_sd(1e20);  // saturates instead of overflowing
    EXPECT_EQ(jymd()->setkv(&v, &kv), 0);
    EXPECT_EQ(v, INT32_MAX);
}

TEST(Date, ForwardsTheRestToTheInt) {
    cty* d = findtype("ymd8");
    // The test must stop here on null, because the lines below dereference d and cast it without a
    // run-time check.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->memsize(nullptr), 4);
    EXPECT_EQ(static_cast<ctyredir*>(d)->target(), findtype("si32"));
    std::int32_t v = 20101231;
    char out[20];
    EXPECT_EQ(d->print(nullptr, out, &v), 8);
    EXPECT_STREQ(out, "20101231");
    EXPECT_EQ(d->code(), tycode("ymd8"));
    EXPECT_EQ(d->ct(nullptr), 8);
}

}  // namespace
