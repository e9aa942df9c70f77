/*
 * Checks tree navigation over opaque handles, where zero stands for no item. TreeStore supplies
 * the elementary steps, and the base class builds positions counted from either end of a row out
 * of them. A visit runs bottom-up, asks one callback whether an item passes and hands the passing
 * ones to a second, both working on a shared Marks record. The last part runs the same navigation
 * on a window handle that a lookup function maps to a fake tree backend; the lookup is set before
 * the walk and taken back afterwards.
 */
#include "textutil/udlr.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "textutil/treeview.h"

namespace {

// A tree over 32-bit handles (0 is none), given as parent of each item in
// order; siblings keep the order of the table.
//   1 [2 [3, 4], 5], 6 [7]
class TreeStore : public tudlrbase<std::int32_t> {
public:
    std::map<int, int> parent{{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 0}, {7, 6}};

    std::vector<int> row(int p) const {
        std::vector<int> r;
        for (auto [k, v] : parent)
            if (v == p) r.push_back(k);
        return r;
    }
    // Finds the item's index in its own row and moves by delta, giving 0 past either end: row(2)
    // is {3, 4}, so at(4, 1) reaches index 2 and answers 0. parent.at throws for a handle missing
    // from the table, and through the noexcept overrides that ends the program, so left, right and
    // up of none must be answered before these steps are asked.
    int at(int item, int delta) const {
        std::vector<int> r = row(parent.at(item));
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] == item) {
                long j = static_cast<long>(i) + delta;
                return j < 0 || j >= static_cast<long>(r.size()) ? 0 : r[static_cast<std::size_t>(j)];
            }
        return 0;
    }
    std::int32_t first() const noexcept override { return row(0).front(); }
    std::int32_t upof(std::int32_t i) const noexcept override { return parent.at(i); }
    std::int32_t downof(std::int32_t i) const noexcept override {
        std::vector<int> r = row(i);
        return r.empty() ? 0 : r.front();
    }
    std::int32_t leftof(std::int32_t i) const noexcept override { return at(i, -1); }
    std::int32_t rightof(std::int32_t i) const noexcept override { return at(i, 1); }
};

TEST(Udlr, PositionsFromTheFourSteps) {
    TreeStore s;
    struct Case {
        const char* what;
        std::int32_t got, want;
    };
    // The calls run while this array is built; the loop below just compares the stored answers.
    // Counts from the front start at 0, counts from the end at -1: item 5 sits in the row {2, 5},
    // so siblingfromend(5, -2) is 2 and -3 falls off the start.
    const Case cases[] = {
        {"sibling(4,0) is the first of the row", s.sibling(4, 0), 3},
        {"sibling(3,1)", s.sibling(3, 1), 4},
        {"sibling past the row", s.sibling(3, 2), 0},
        {"sibling of none", s.sibling(0, 0), 0},
        {"sibling with n < 0", s.sibling(3, -1), 0},
        {"step(5,0) is the item", s.step(5, 0), 5},
        {"step left", s.step(5, -1), 2},
        {"step out of the row", s.step(5, 1), 0},
        {"step(none,0)", s.step(0, 0), 0},
        {"from the end -1 is the last", s.siblingfromend(2, -1), 5},
        {"from the end -2", s.siblingfromend(5, -2), 2},
        {"from the end past the start", s.siblingfromend(5, -3), 0},
        {"from the end with n >= 0", s.siblingfromend(2, 1), 0},
        {"from the end with n = 0", s.siblingfromend(2, 0), 0},
        {"child(1,1)", s.child(1, 1), 5},
        {"child of none is among the top items", s.child(0, 1), 6},
        {"child of a leaf", s.child(3, 0), 0},
        {"last child", s.childfromend(2, -1), 4},
        {"last top item", s.childfromend(0, -1), 6},
        {"down(none) is first", s.down(0), 1},
        {"down", s.down(2), 3},
        {"up of a top item", s.up(1), 0},
        {"up of none", s.up(0), 0},
        {"left of none", s.left(0), 0},
        {"right of none", s.right(0), 0},
        {"hooks answer none", s.hook(3, 1, 0), 0},
        {"unknown hook", s.hook(3, 1, 7), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(s.isitem(3), 1);
    EXPECT_EQ(s.isvalid(0), 0);
    EXPECT_EQ(s.isnone(0), 1);
    EXPECT_EQ(s.extension(0, 3), -1);
}

// None is 0, already the smallest unsigned value, so both comparisons agree in each row of the
// table.
TEST(Udlr, ComparesAsUnsignedWithNoneFirst) {
    tudlrbase<std::int32_t> s;
    struct Case {
        std::int32_t a, b;
        int cmp, cmpnone;
    };
    const Case cases[] = {
        {1, 2, -1, -1},  {2, 1, 1, 1},  {5, 5, 0, 0}, {-1, 1, 1, 1},  // 0xFFFFFFFF is the larger handle
        {0, -1, -1, -1}, {-1, 0, 1, 1}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.compare(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(s.comparewithnone(c.a, c.b), c.cmpnone) << c.a << " " << c.b;
    }
    tudlrbase<HTREEITEM> t;
    // With all bits set this is the largest address when compared unsigned; a signed comparison
    // would take it for -1 and put it below 1.
    HTREEITEM big = reinterpret_cast<HTREEITEM>(~std::uintptr_t{0});
    HTREEITEM one = reinterpret_cast<HTREEITEM>(std::uintptr_t{1});
    EXPECT_EQ(t.compare(big, one), 1);
    EXPECT_EQ(t.comparewithnone(nullptr, one), -1);
    EXPECT_EQ(t.comparewithnone(one, nullptr), 1);
}

TEST(Udlr, FormatsTagsAndPrints) {
    tudlrbase<std::int32_t> s;
    tudlrbase<HTREEITEM> t;
    EXPECT_STREQ(s.fmtsigned(), "%d");
    EXPECT_STREQ(s.fmtunsigned(), "%u");
    EXPECT_STREQ(s.fmthex(), "%x");
    EXPECT_STREQ(s.fmtHEX(), "%X");
    EXPECT_STREQ(s.fmtprint(), "%x");
    EXPECT_STREQ(t.fmtsigned(), "%lld");
    EXPECT_STREQ(t.fmtunsigned(), "%llu");
    EXPECT_STREQ(t.fmthex(), "%llx");
    EXPECT_STREQ(t.fmtHEX(), "%llX");
    EXPECT_STREQ(t.fmtprint(), "%llx");
    EXPECT_STREQ(s.tag(), "udlr.base<>");
    EXPECT_STREQ(s.tagagain(), "udlr.base<>");
    cudlrbase base;
    EXPECT_STREQ(base.tag(), "udlr.base");

    char buf[32];
    EXPECT_STREQ(s.printitem(buf, sizeof buf, 0x1f), "1f");
    // A negative handle prints as its 32-bit pattern, eight digits, without being sign-extended to
    // 64 bits.
    EXPECT_STREQ(s.printitem(buf, sizeof buf, -1), "ffffffff");
    EXPECT_STREQ(s.printitem(buf, sizeof buf, 0), "-");
    EXPECT_STREQ(s.printnone(buf, sizeof buf), "-");
    EXPECT_STREQ(t.printitem(buf, sizeof buf, reinterpret_cast<HTREEITEM>(std::uintptr_t{0xABCDEF012})),
                 "abcdef012");
    char small[3];
    EXPECT_STREQ(s.printitem(small, sizeof small, 0x1234), "12");
}

TEST(Udlr, SelfPrintEndsAtItsOwnBody) {
    tudlrbase<std::int32_t> s;
    cudlrbase base;
    char buf[32];
    EXPECT_STREQ(s.print(buf, sizeof buf, "rows"), "udlr.base<> rows");
    EXPECT_STREQ(s.print(buf, sizeof buf, static_cast<const char*>(nullptr)), "udlr.base<> ");
    EXPECT_STREQ(s.print(buf, sizeof buf, 'x'), "udlr.base<> x");
    EXPECT_STREQ(base.print(buf, sizeof buf), "udlr.base ");
    EXPECT_STREQ(cudlrbase::printof(&s, buf, sizeof buf, "t"), "udlr.base<> t");
    EXPECT_STREQ(cudlrbase::printof(nullptr, buf, sizeof buf, "t"), "null");
    EXPECT_STREQ(cudlrbase::printof(nullptr, buf, sizeof buf, 'c'), "null");
    EXPECT_STREQ(cudlrbase::printof(nullptr, buf, sizeof buf), "null");
    char small[6];
    EXPECT_STREQ(s.print(small, sizeof small, "long text"), "udlr.");
}

// ---- visit

struct Marks {
    std::vector<int> marked;
    // An entry of -1 was never written. store indexes this directly, so a case must keep first and
    // next below 8.
    std::vector<int> slots = std::vector<int>(8, -1);
    std::vector<int> whole = std::vector<int>(8, 0);
    std::string calls;
};

int marked(void* d, std::int32_t item) {
    const auto& m = static_cast<Marks*>(d)->marked;
    return std::find(m.begin(), m.end(), item) != m.end() ? 1 : 0;
}

// Stores a fully marked subtree as its root alone at index first; otherwise
// appends the item at index next.
int store(void* d, int first, int next, std::int32_t item, int flag, int items, int passing) {
    // first is where the item's subtree began to store, and next is the free index behind what its
    // descendants stored; items and passing count the subtree including the item. The return value
    // is the number of entries the subtree now takes from first on, from which the visit gets its
    // next free index.
    Marks& m = *static_cast<Marks*>(d);
    m.calls += std::to_string(item) + "(" + std::to_string(first) + "," + std::to_string(next) + "," +
               std::to_string(flag) + "," + std::to_string(items) + "," + std::to_string(passing) + ")";
    // Writing at first drops the descendants stored there. Entries behind it keep stale values,
    // but returning 1 makes first + 1 the next free index, so later items overwrite them. A
    // passing leaf counts 1 of 1 and also comes here.
    if (items == passing) {
        m.slots[static_cast<std::size_t>(first)] = item;
        m.whole[static_cast<std::size_t>(first)] = 1;
        return 1;
    }
    // The descendants' entries stay and the item goes behind them: with first 3 and next 5 it
    // lands at index 5, and the subtree takes 5 - 3 + 1 = 3 entries.
    m.slots[static_cast<std::size_t>(next)] = item;
    m.whole[static_cast<std::size_t>(next)] = 0;
    return next - first + 1;
}

// Items 3 and 4 take slots 0 and 1; then 2 finds 3 of 3 passing, replaces both at slot 0 and puts
// the free index back to 1. Items 1, 5 and 7 are not marked and get no store call. Item 6 has 1 of
// 2 passing, so it is appended at slot 1 over the stale 4, and the visit returns 2.
TEST(UdlrVisit, FullyMarkedSubtreeIsReportedAsItsRoot) {
    TreeStore s;
    Marks m;
    m.marked = {2, 3, 4, 6};
    EXPECT_EQ(s.visit(0, marked, &m, store, &m, 0, 0), 2);
    EXPECT_EQ(m.calls, "3(0,0,1,1,1)4(1,1,1,1,1)2(0,2,1,3,3)6(1,1,1,2,1)");
    EXPECT_EQ(m.slots[0], 2);
    EXPECT_EQ(m.whole[0], 1);
    EXPECT_EQ(m.slots[1], 6);
    EXPECT_EQ(m.whole[1], 0);
}

TEST(UdlrVisit, StartsAndCounts) {
    struct Case {
        std::int32_t start;
        std::vector<int> marked;
        int first, next, result;
        const char* calls;
    };
    // In the last case 2 collapses into slot 0 and 5 follows in slot 1; item 1 then collapses both
    // into slot 0, 7 takes slot 1 and 6 replaces it there, so two entries remain, one for each top
    // item.
    const Case cases[] = {
        {0, {}, 0, 0, 0, ""},
        {6, {6, 7}, 0, 0, 1, "7(0,0,1,1,1)6(0,1,1,2,2)"},  // a subtree start stays inside it
        {1, {1}, 3, 5, 3, "1(3,5,1,5,1)"},                 // result: final next less the first given
        {0,
         {1, 2, 3, 4, 5, 6, 7},
         0,
         0,
         2,
         "3(0,0,1,1,1)4(1,1,1,1,1)2(0,2,1,3,3)5(1,1,1,1,1)1(0,2,1,5,5)"
         "7(1,1,1,1,1)6(1,2,1,2,2)"},
    };
    for (const Case& c : cases) {
        TreeStore s;
        Marks m;
        m.marked = c.marked;
        EXPECT_EQ(s.visit(c.start, marked, &m, store, &m, c.first, c.next), c.result) << c.calls;
        EXPECT_EQ(m.calls, c.calls);
    }
    TreeStore s;
    Marks m;
    EXPECT_EQ(s.visit(0, nullptr, nullptr, store, &m, 0, 4), 4);  // no test: nothing passes
    m.marked = {1};
    EXPECT_EQ(s.visit(0, marked, &m, nullptr, nullptr, 0, 4), 4);  // no aggregate: next is kept
    tudlrbase<std::int32_t> empty;
    EXPECT_EQ(empty.visit(0, marked, &m, store, &m, 0, 0), 0);
}

// ---- the store over a tree window

// Answers moves only: roots 1, 2; item 1 has children 3, 4.
class MoveOnlyTree : public tu::treebackend {
public:
    static HTREEITEM h(int i) { return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(i)); }
    // TVGN_CHILD of a null item answers the first root just as TVGN_ROOT does, so a walk can start
    // from none by either relation. Relations not listed answer null.
    HTREEITEM nextitem(HTREEITEM item, UINT rel) noexcept override {
        auto i = reinterpret_cast<std::uintptr_t>(item);
        switch (rel) {
        case TVGN_ROOT: return h(1);
        case TVGN_CHILD: return i == 0 ? h(1) : (i == 1 ? h(3) : nullptr);
        case TVGN_PARENT: return i >= 3 ? h(1) : nullptr;
        case TVGN_NEXT: return i == 1 ? h(2) : (i == 3 ? h(4) : nullptr);
        case TVGN_PREVIOUS: return i == 2 ? h(1) : (i == 4 ? h(3) : nullptr);
        }
        return nullptr;
    }
    HTREEITEM insert(const TVINSERTSTRUCTA&) noexcept override { return nullptr; }
    bool remove(HTREEITEM) noexcept override { return false; }
    bool getitem(TVITEMA&) noexcept override { return false; }
    bool setitem(const TVITEMA&) noexcept override { return false; }
    bool expand(HTREEITEM, UINT) noexcept override { return false; }
    bool ensurevisible(HTREEITEM) noexcept override { return false; }
    int count() noexcept override { return 4; }
    int getindent() noexcept override { return 0; }
    void setindent(int) noexcept override {}
    int getscrolltime() noexcept override { return 0; }
    int setscrolltime(int) noexcept override { return 0; }
    bool select(HTREEITEM, UINT) noexcept override { return false; }
    HIMAGELIST getimagelist(int) noexcept override { return nullptr; }
    HIMAGELIST setimagelist(int, HIMAGELIST) noexcept override { return nullptr; }
    HTREEITEM hittest(TVHITTESTINFO&) noexcept override { return nullptr; }
};

MoveOnlyTree g_moves;
const HWND kWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x99));
tu::treebackend* moves_lookup(HWND w) { return w == kWnd ? &g_moves : nullptr; }

TEST(UdlrTreeWindow, WalksTheTreeAndPrintsHexadecimal) {
    tu::set_tree_lookup(moves_lookup);
    cudlrwtv s(kWnd);
    auto h = MoveOnlyTree::h;
    EXPECT_EQ(s.down(nullptr), h(1));
    EXPECT_EQ(s.down(h(1)), h(3));
    EXPECT_EQ(s.right(h(3)), h(4));
    EXPECT_EQ(s.left(h(2)), h(1));
    EXPECT_EQ(s.up(h(4)), h(1));
    EXPECT_EQ(s.up(h(1)), nullptr);
    EXPECT_EQ(s.childfromend(nullptr, -1), h(2));
    EXPECT_EQ(s.child(h(1), 1), h(4));

    // The usual walk: down, then right, climbing up at the end of a row.
    std::vector<std::uintptr_t> seen;
    for (HTREEITEM p = s.down(nullptr); p;) {
        seen.push_back(reinterpret_cast<std::uintptr_t>(p));
        HTREEITEM next = s.down(p);
        // At the end of a row this climbs until an ancestor has a right neighbour: from 4, right
        // gives none, up gives 1, and right of 1 gives 2. After 2 the climb reaches none, and the
        // test of p ends the inner loop with next still null, which ends the outer loop too.
        while (!next && p) {
            next = s.right(p);
            if (!next) p = s.up(p);
        }
        p = next;
    }
    EXPECT_EQ(seen, (std::vector<std::uintptr_t>{1, 3, 4, 2}));

    char buf[20];
    // This store prints uppercase digits, where the plain pointer base above prints with %llx.
    EXPECT_STREQ(s.printitem(buf, sizeof buf, h(0xab)), "AB");
    EXPECT_STREQ(s.printitem(buf, sizeof buf, nullptr), "-");
    EXPECT_STREQ(s.printnone(buf, sizeof buf), "-");

    cudlrwtv unbound;  // no window: no items
    EXPECT_EQ(unbound.down(nullptr), nullptr);
    unbound.bind(kWnd);
    EXPECT_EQ(unbound.down(nullptr), h(1));
    // Takes the lookup back so that tests run later do not reach this tree through it.
    tu::set_tree_lookup(nullptr);
}

}  // namespace
