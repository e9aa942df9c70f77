// Cell references of report code: parsing and resolution on a bare target
// with origin (1, 1), home (1, 1), last row 10 and last column 5.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "rcod/rcodbase.h"

namespace {

struct Rect {
    int top, bottom, left, right, rows, columns;
};

class RcodRef : public ::testing::Test {
protected:
    void SetUp() override {
        t.setrowcount(10);
        t.setcolcount(5);
    }
    Rect resolve(const char* text) {
        crcod::range_t r{};
        t.range(r, text);
        EXPECT_EQ(r.row, r.top);
        EXPECT_EQ(r.column, r.left);
        return {r.top, r.bottom, r.left, r.right, r.rows, r.columns};
    }
    crcod::crcodbase t;
};

TEST_F(RcodRef, Table) {
    struct Case {
        const char* text;
        Rect want;
    } cases[] = {
        {"R0C0r1c1", {1, 1, 1, 1, 1, 1}},
        {"R2C1r3c2", {3, 5, 2, 3, 3, 2}},
        {"R2C1", {1, 10, 1, 5, 10, 5}},  // no counts: the whole table
        {"", {1, 10, 1, 5, 10, 5}},
        {"R5r<C0c1", {1, 5, 1, 1, 5, 1}},
        {"R2r>C0c1", {3, 10, 1, 1, 8, 1}},
        {"R>0r1C0c1", {11, 11, 1, 1, 1, 1}},  // one past the end
        {"R>-1r1C0c1", {10, 10, 1, 1, 1, 1}},
        {"R<2r1C>-2c2", {3, 3, 4, 5, 1, 2}},
        {"C2c0R0r1", {1, 1, 3, 2, 1, 0}},     // right before left: no column
        {"r1R*5C0c1", {1, 10, 1, 1, 10, 1}},  // R* drops its digits and means all
        {"R0C*c3", {1, 10, 1, 3, 10, 3}},
        {"R1r1R3C0c1", {4, 4, 1, 1, 1, 1}},  // later items override
        {"R0C0r1c1r*c*", {1, 10, 1, 5, 10, 5}},
        {"RC0r2c1", {1, 2, 1, 1, 2, 1}},  // no digits: offset 0
        {"R-3r2C0c1", {-2, -1, 1, 1, 2, 1}},
        {"XR0C0r1c1;R2C2r1c1", {1, 4, 1, 4, 4, 4}},
        {"X;R2C2r1c1;R0C0r1c1", {1, 4, 1, 4, 4, 4}},
        {"XR0C0r1c1R2C2r1c1", {1, 11, 1, 6, 11, 6}},  // second corner empty
        {"R0C0r1c1 R5", {1, 1, 1, 1, 1, 1}},          // stops at a blank
        {"R0C0r1c1QR5", {1, 1, 1, 1, 1, 1}},          // and at a letter that starts no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r = resolve(c.text);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.bottom, c.want.bottom);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.rows, c.want.rows);
        EXPECT_EQ(r.columns, c.want.columns);
    }
}

TEST_F(RcodRef, ParseFieldsAndEnd) {
    struct Case {
        const char* text;
        int rowmode, row, rows, colmode, column, columns, unread;
    } cases[] = {
        {"R2C1r3c2", 0, 2, 3, 0, 1, 2, 0},
        {"R>-1r<C<4c>", 2, -1, crcod::kUpTo, 0, 4, crcod::kToEnd, 0},
        {"R*12c*", 0, 0, crcod::kAll, 0, 0, crcod::kAll, 0},
        {"R1 C2", 0, 1, crcod::kAll, 0, 0, crcod::kAll, 3},
        {"R1Qr2", 0, 1, crcod::kAll, 0, 0, crcod::kAll, 3},
        {"XR0C0r1c1;R2C2r1c1 tail", 0, 0, 4, 0, 0, 4, 5},  // box: offsets from the home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        crcod::range_t r{};
        const char* end = nullptr;
        EXPECT_EQ(t.parseref(r, c.text, &end), 0);
        EXPECT_EQ(r.rowmode, c.rowmode);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.colmode, c.colmode);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.columns, c.columns);
        EXPECT_EQ(std::string(end), std::string(c.text + std::string(c.text).size() - c.unread));
    }
}

TEST_F(RcodRef, ByProductsAndKinds) {
    crcod::range_t r{};
    t.parseref(r, "R2C3r4c5");
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.right, 7);
    // Edges not set as by-products keep what the caller cleared them to.
    crcod::range_t z{};
    t.parseref(z, "R0C0");
    EXPECT_EQ(z.top, 0);
    EXPECT_EQ(z.bottom, 0);
    const struct {
        const char* text;
        int kind;
    } kinds[] = {{"r<", 0}, {"r7", 1}, {"r0", 1}, {"r>", 2}, {"r*", 3}, {"", 3}};
    for (const auto& k : kinds) {
        crcod::range_t a{};
        t.parseref(a, k.text);
        EXPECT_EQ(crcod::crcodbase::rowcountkind(a), k.kind) << k.text;
        std::string col(k.text);
        if (!col.empty()) col[0] = 'c';
        crcod::range_t b{};
        t.parseref(b, col.c_str());
        EXPECT_EQ(crcod::crcodbase::colcountkind(b), k.kind) << col;
    }
}

TEST_F(RcodRef, EdgesNotAskedForAreUndefined) {
    crcod::range_t ref{}, out{};
    t.parseref(ref, "R2C1r3c2");
    t.resolve(out, ref, "lt");
    EXPECT_EQ(out.top, 3);
    EXPECT_EQ(out.left, 2);
    EXPECT_EQ(out.bottom, crcod::kUndefined);
    EXPECT_EQ(out.right, crcod::kUndefined);
    EXPECT_EQ(out.rows, 0);
}

// A target that counts how often resolution asks for its size.
struct CountingTarget : crcod::crcodbase {
    int rowasks = 0, colasks = 0;
    int getrowcount() override {
        ++rowasks;
        return 10;
    }
    int getcolcount() override {
        ++colasks;
        return 5;
    }
};

TEST(RcodResolve, AsksSizesOnlyWhenNeededAndOnce) {
    const struct {
        const char* text;
        int rowasks, colasks;
    } cases[] = {
        {"R0C0r1c1", 0, 0},
        {"R>0r1C0c1", 1, 0},
        {"R>0r>C0c*", 1, 1},
        {"R2r*C>1c<", 1, 1},
    };
    for (const auto& c : cases) {
        CountingTarget t;
        crcod::range_t out{};
        t.range(out, c.text);
        EXPECT_EQ(t.rowasks, c.rowasks) << c.text;
        EXPECT_EQ(t.colasks, c.colasks) << c.text;
    }
}

TEST_F(RcodRef, HomeAndOrigin) {
    EXPECT_EQ(t.sethome(3, 2), 0);
    Rect r = resolve("R0C0r1c1");
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(t.getrowcount(), 8);
    EXPECT_EQ(t.getcolcount(), 4);
    // A section below: counts set after moving the home count from it.
    EXPECT_EQ(t.setrowcount(4), 0);
    EXPECT_EQ(t.lastrow(), 6);

    crcod::crcodbase u;
    u.setrowcount(10);
    u.setcolcount(5);
    EXPECT_EQ(u.setorig(0, 0), 0);
    EXPECT_EQ(u.getrowcount(), 9);
    EXPECT_EQ(u.getcolcount(), 4);
}

// Mended: a box per X recursed once per X; nesting stops at 32 boxes.
TEST_F(RcodRef, DeepBoxNestingStopsReading) {
    std::string xs(20000, 'X');
    crcod::range_t r{};
    const char* end = nullptr;
    EXPECT_EQ(t.parseref(r, xs.c_str(), &end), 0);
    EXPECT_EQ(end - xs.c_str(), 32);  // the 33rd X and the rest stay unread
    crcod::range_t out{};
    t.range(out, xs.c_str());
    EXPECT_GE(out.rows, 0);
    EXPECT_GE(out.columns, 0);
}

// Mended: offsets and counts at the 32-bit limits no longer overflow.
TEST_F(RcodRef, LimitsDoNotOverflow) {
    const struct {
        const char* text;
        int top, bottom;
    } cases[] = {
        {"R2147483647r2147483647C0c1", INT_MAX, INT_MAX},
        {"R99999999999r5C0c1", INT_MAX, INT_MAX},
        {"R-2147483648r-2147483648C0c1", INT_MIN + 1, INT_MIN},
        {"R>2147483647r>C0c1", INT_MAX, 10},
        {"XR2147483647r2147483647;R-2147483648r2147483647", INT_MIN + 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        crcod::range_t out{};
        t.range(out, c.text);
        EXPECT_EQ(out.top, c.top);
        EXPECT_EQ(out.bottom, c.bottom);
        EXPECT_GE(out.rows, 0);
        EXPECT_GE(out.columns, 0);
    }
}

}  // namespace
