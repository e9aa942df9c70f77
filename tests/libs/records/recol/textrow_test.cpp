#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recol/schemaload.h"
#include "recol/textrow.h"

namespace {

using crecol::colel_t;
using crecol::cschema;
using crecol::ctextrow;

// Two records: "r" with defaults on some columns, and "o" with one column.
struct rowfix {
    alignas(8) char area[20000];
    cschema s;
    rowfix() {
        EXPECT_GT(s.layout(area, sizeof area, 0, 10, 6, 60, 8, 60, 4000, 0), 0);
        crecol::parserec(s, "r", nullptr);
        for (const char* c :
             {"qty:3 si r10 (1) ~ (3)", "nm string l12 [none]", "day jymd", "price amt2", "big sL (7)"})
            EXPECT_EQ(crecol::parsecol(s, c, nullptr), 0) << c;
        crecol::parserec(s, "o", nullptr);
        EXPECT_EQ(crecol::parsecol(s, "other si", nullptr), 0);
        s.layrecs();
    }
};

// A plan builds, row after row, the records textrec builds from the same
// elements and texts: the same bytes, length and status, with the
// defaults, elements out of range or past a cut length, a column of
// another record, and null or odd texts.
TEST(TextRow, BuildsWhatTextrecBuilds) {
    rowfix f;
    struct plan_t {
        const char* what;
        std::vector<colel_t> pairs;
        int n;  // textrec's length limit
    } const plans[] = {
        {"in column order", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0},
        {"elements out of order", {{1, 0}, {0, 2}, {0, 1}}, 0},
        {"an element past the column's", {{0, 5}, {1, 0}, {0, -1}}, 0},
        {"a cut length", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {4, 0}}, 10},
        {"a column of the other record", {{3, 0}, {5, 0}, {9, 0}}, 0},
        {"the other record's", {{5, 0}, {0, 0}}, 0},
    };
    const std::vector<std::vector<const char*>> rows = {
        {"5", "name", "20240229", "12.34", "99"},
        {"", "", "", "", ""},
        {" -7x", "\"quo\\\"ted\"", "bad", "0x10", "-9223372036854775808"},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {"99999999999", "a text longer than the field", "20230230", "-1.5", "+12"},
    };
    for (const plan_t& p : plans) {
        SCOPED_TRACE(p.what);
        const int count = static_cast<int>(p.pairs.size());
        ctextrow plan;
        ASSERT_EQ(plan.prepare(&f.s, p.pairs.data(), count, p.n), 0);
        EXPECT_EQ(plan.recno(), f.s.colrec(p.pairs[0].col));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            std::vector<char> want(200, 'Z'), got(200, 'Z');
            int len = -1;
            const int rc = f.s.textrec(want.data(), &len, p.n, p.pairs.data(), rows[r].data(), count);
            EXPECT_EQ(plan.length(), len);
            EXPECT_EQ(plan.fill(got.data(), rows[r].data()), rc);
            EXPECT_EQ(got, want);
        }
    }
}

// Where textrec refuses every call, prepare refuses and fill writes nothing;
// a later prepare makes a working plan of the same object.
TEST(TextRow, RefusedPlans) {
    rowfix f;
    const colel_t good[] = {{1, 0}};
    const colel_t unknown[] = {{40, 0}, {1, 0}};
    const char* texts[] = {"x", "y"};
    struct refused_t {
        const char* what;
        const cschema* s;
        const colel_t* pairs;
        int count;
    } const cases[] = {
        {"no schema", nullptr, good, 1},
        {"no pairs", &f.s, nullptr, 1},
        {"no count", &f.s, good, 0},
        {"an unknown first column", &f.s, unknown, 2},
    };
    ctextrow plan;
    for (const refused_t& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(plan.prepare(&f.s, good, 1, 0), 0);
        EXPECT_EQ(plan.prepare(c.s, c.pairs, c.count, 0), -1);
        EXPECT_EQ(plan.recno(), -1);
        EXPECT_EQ(plan.length(), 0);
        char buf[64];
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(plan.fill(buf, texts), -1);
        EXPECT_EQ(buf[0], 'Z');
        if (c.s && c.pairs && c.count > 0) {
            int len = -1;
            EXPECT_EQ(f.s.textrec(buf, &len, 0, c.pairs, texts, c.count), -1);
        }
    }
    ASSERT_EQ(plan.prepare(&f.s, good, 1, 0), 0);
    std::vector<char> buf(200, 'Z');
    EXPECT_EQ(plan.fill(buf.data(), texts), 0);
    EXPECT_STREQ(buf.data() + f.s.colbase(1), "x");
}

}  // namespace
