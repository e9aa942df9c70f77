// Column-element lists from a text: the words are split under the caller's
// option text, also one that lays out no word table of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recol/schema.h"
#include "recol/schemaload.h"

namespace {

using crecol::colel_t;
using crecol::cschema;

// Records "a" (x si, qty:3 si, nm string l8) and "b" (y si).
struct schema2 {
    alignas(8) char area[20000];
    cschema s;
    schema2() {
        EXPECT_GT(s.layout(area, sizeof area, 0, 10, 4, 20, 4, 8, 1000, 100), 0);
        crecol::parseline(s, "|a|x si|qty:3 si|nm string l8", "ld1");
        crecol::parseline(s, "|b|y si|z si|w si", "ld1");
        EXPECT_EQ(s.nrec(), 2);
    }
};

TEST(SchemaColelstext, SplitsUnderEveryOption) {
    schema2 f;
    struct c_t {
        const char* text;
        const char* option;
        int ok, count;
        std::vector<colel_t> pairs;
    } const cases[] = {
        {"|x|qty:2|nm", "ld1", 1, 3, {{0, 0}, {1, 2}, {2, 0}}},
        {";nm;x", "ld 1 word 20 wosp 200", 1, 2, {{2, 0}, {0, 0}}},
        {"qty:1|x", "pd | word 20 wosp 200", 1, 2, {{1, 1}, {0, 0}}},
        {"qty:1|x", "pd |", 1, 2, {{1, 1}, {0, 0}}},  // no word table asked for
        {"|y|z", "ld1", 1, 2, {{3, 0}, {4, 0}}},
        {"|y|x", "ld1", 0, 0, {}},      // x is not a column of y's record
        {"|x|qty:3", "ld1", 0, 0, {}},  // qty has elements 0-2
        {"|x|", "ld1", 0, 0, {}},       // a trailing separator gives an empty word
        {"|xx", "ld1", 0, 0, {}},
        {"", "ld1", 1, 0, {}},
    };
    for (const c_t& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.option);
        colel_t pairs[8];
        for (colel_t& p : pairs) p = {-7, -7};
        int count = -1;
        EXPECT_EQ(f.s.colelstext(pairs, &count, 8, c.text, c.option), c.ok);
        EXPECT_EQ(count, c.count);
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].col, c.pairs[i].col) << i;
            EXPECT_EQ(pairs[i].el, c.pairs[i].el) << i;
        }
    }
}

TEST(SchemaColelstext, LimitsOfTheWordList) {
    schema2 f;
    std::string t200, t201;
    for (int i = 0; i < 200; ++i) t200 += "|x";
    t201 = t200 + "|x";
    static colel_t pairs[300];
    int count = -1;
    // 200 words resolve (pairs stored while fewer than n are stored) ...
    EXPECT_EQ(f.s.colelstext(pairs, &count, 300, t200.c_str(), "ld1"), 1);
    EXPECT_EQ(count, 200);
    EXPECT_EQ(f.s.colelstext(pairs, &count, 5, t200.c_str(), "ld1"), 1);
    // ... a 201st does not, and a null text is an empty one.
    EXPECT_EQ(f.s.colelstext(pairs, &count, 300, t201.c_str(), "ld1"), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(f.s.colelstext(pairs, &count, 300, nullptr, "ld1"), 1);
    EXPECT_EQ(count, 0);
}

}  // namespace
