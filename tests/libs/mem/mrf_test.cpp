/*
 * Checks reference-counted memory blocks and the statistics kept about them. An allocator hands
 * out blocks that can be shared, resized and released, and reports each event to a statistics
 * object if it was given one. The tests read the count through the allocator and the figures
 * through the statistics rows, the short summary and the dumped table. The longest test drives one
 * allocator and mirrors its events by hand into a second statistics object, then demands equal
 * readings after every step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "mem/mrf.h"
#include "textutil/logsink.h"

namespace {

struct row5 {
    double hits, nel, elsize, size, aloc;
};
// The braces at the call sites fill row5 by position: hits, nel, elsize, size, aloc.
void expect_row(const cmrf::cstatrow& r, row5 e) {
    EXPECT_EQ(r.hits, e.hits);
    EXPECT_EQ(r.nel, e.nel);
    EXPECT_EQ(r.elsize, e.elsize);
    EXPECT_EQ(r.size, e.size);
    EXPECT_EQ(r.aloc, e.aloc);
}

// Plain base 26 with A as zero, padded to two digits: 26 is 1 * 26 + 0, hence BA, 675 is 25 * 26 +
// 25, hence ZZ, and 676 needs a third digit.
TEST(MrfLetters, BaseTwentySixAtLeastTwoDigits) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, "AA"}, {1, "AB"}, {25, "AZ"}, {26, "BA"}, {675, "ZZ"}, {676, "BAA"}};
    for (const auto& c : cases) {
        char buf[16];
        EXPECT_STREQ(cmrf::letters(buf, c.n), c.text) << c.n;
    }
}

TEST(MrfBase, AllocShareReleaseCounts) {
    cmrf::cbase a;
    void* p = nullptr;
    // Zero elements still give a real block with a count of its own, not a null pointer.
    ASSERT_EQ(a.alloc(&p, 0, 8), 0);
    EXPECT_EQ(a.count(p), 1);
    EXPECT_EQ(a.size(p), 0);
    void* q = nullptr;
    ASSERT_EQ(a.share(&q, &p, 0), 0);
    EXPECT_EQ(q, p);
    EXPECT_EQ(a.refs(p), 2);
    // Sharing into a pointer that already holds the block keeps it alive.
    ASSERT_EQ(a.share(&q, &p, 1), 0);
    EXPECT_EQ(a.count(p), 2);
    EXPECT_EQ(a.release(&q), 0);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(a.count(p), 1);
    EXPECT_EQ(a.release(&p), 0);
    EXPECT_EQ(a.release(&p), -1);  // holds null
    void* src = nullptr;
    // With 0 as the last argument the old content of the target is overwritten without being
    // released. That matters here, since dst holds the address of a local variable and not a
    // block. Sharing from null succeeds and stores null.
    void* dst = &src;
    EXPECT_EQ(a.share(&dst, &src, 0), 0);
    EXPECT_EQ(dst, nullptr);
    EXPECT_EQ(a.count(nullptr), 0);
}

// 3 x 5 bytes is no multiple of 16, so the alignment cannot come from the size. The count is a
// 32-bit word directly in front of the user area.
TEST(MrfBase, UserAreaAlignedAndCountBeforeData) {
    cmrf::cbase a;
    void* p = nullptr;
    ASSERT_EQ(a.alloc(&p, 3, 5), 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    std::int32_t word;
    std::memcpy(&word, static_cast<char*>(p) - 4, 4);
    EXPECT_EQ(word, 1);
    a.release(&p);
}

TEST(MrfBase, RefusesNegativeAndOverflowingShapes) {
    cmrf::cbase a;
    // The last two shapes have valid factors but products too large for 32 bits: 65536 * 65536
    // would wrap to 0 and pass for an empty block.
    const struct { int nel, elsize; } cases[] = {{-1, 4}, {4, -1}, {65536, 65536}, {INT32_MAX, 2}};
    for (const auto& c : cases) {
        // Starts as a non-null value to show that a refused allocation stores null.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(a.alloc(&p, c.nel, c.elsize), -1) << c.nel << "x" << c.elsize;
        EXPECT_EQ(p, nullptr);
    }
}

// Growing from 4 to 6 elements keeps the first 16 bytes and fills the other 8 with zeros. It is
// tallied as a resize and also as a new block and the end of the old one, hence two creates and
// one unlink.
TEST(MrfBase, ResizeKeepsContentsAndRefusesShared) {
    cmrf::cstat st;
    cmrf::ccaf a(&st);
    void* p = nullptr;
    ASSERT_EQ(a.realloc(&p, 4, 4), 0);  // null pointer: allocates
    std::memcpy(p, "abcdefghijklmnop", 16);
    ASSERT_EQ(a.realloc(&p, 6, 4), 0);
    EXPECT_EQ(std::memcmp(p, "abcdefghijklmnop\0\0\0\0\0\0\0\0", 24), 0);
    EXPECT_EQ(st.create.hits, 2);
    EXPECT_EQ(st.resize.hits, 1);
    EXPECT_EQ(st.resize.size, 24);  // new nel x old nel
    EXPECT_EQ(st.unlink.hits, 1);
    ASSERT_EQ(a.realloc(&p, 2, 4), 0);
    EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
    void* q = nullptr;
    a.share(&q, &p, 0);
    void* before = p;
    // A block with a second holder is refused and left in place, since q would not learn of a new
    // address.
    EXPECT_EQ(a.realloc(&p, 8, 4), -1);
    EXPECT_EQ(p, before);
    a.release(&q);
    a.release(&p);
}

// aloc is the user size plus 16 bytes of overhead, 80 + 16 = 96. After a single allocation the
// lowest and the highest shape are both that one.
TEST(MrfCaf, TalliesFirstAllocation) {
    cmrf::cstat st;
    cmrf::ccaf a(&st);
    void* p = nullptr;
    ASSERT_EQ(a.alloc(&p, 10, 8), 0);
    expect_row(st.create, {1, 10, 8, 80, 96});
    expect_row(st.offset, {1, 0, 0, 80, 96});
    expect_row(st.losize, {1, 10, 8, 80, 96});
    expect_row(st.hisize, {1, 10, 8, 80, 96});
    a.release(&p);
}

// The summary gives events with their bytes: three allocations of 40, 8 and 0 bytes read c 3:48.
// Once the 8-byte block is gone, two blocks with 40 bytes remain in use, and u == appears when
// nothing is held. Without statistics only the name is left.
TEST(MrfCaf, BlockTextAndSummary) {
    cmrf::cstat st;
    cmrf::ccaf a(&st);
    char buf[200];
    EXPECT_STREQ(a.tag(buf), "caf{ u == }");
    void *p = nullptr, *q = nullptr, *r = nullptr;
    ASSERT_EQ(a.alloc(&p, 10, 4), 0);
    EXPECT_STREQ(a.blocktext(buf, p), "AA:1:10:4");
    EXPECT_STREQ(a.blocktext(buf, nullptr), "-");
    ASSERT_EQ(a.alloc(&q, 8, 1), 0);
    ASSERT_EQ(a.alloc(&r, 0, 1), 0);
    a.release(&q);
    EXPECT_STREQ(a.tag(buf), "caf{ c 3:48, u <2<40 }");
    void* s = nullptr;
    a.share(&s, &p, 0);
    EXPECT_STREQ(a.tag(buf), "caf{ c 3:48, a 1:40, u <2<40 }");
    a.release(&s);
    a.release(&p);
    a.release(&r);
    EXPECT_STREQ(a.tag(buf), "caf{ c 3:48, a 1:40, u == }");
    cmrf::ccaf bare;
    EXPECT_STREQ(bare.tag(buf), "caf");
    cmrf::cbase base;
    EXPECT_STREQ(base.tag(buf), "mrf.base");
    EXPECT_STREQ(base.ptrtext(buf, nullptr), "null:-");
}

// The limit is inclusive and applies to the user bytes alone: 1000 passes although the block's
// overhead comes on top.
TEST(MrfCaf, LimitRefusesHugeBlock) {
    cmrf::ccaf a;
    a.setlimit(1000);
    void* p = nullptr;
    EXPECT_EQ(a.alloc(&p, 1001, 1), -1);
    EXPECT_EQ(a.alloc(&p, 1000, 1), 0);
    a.release(&p);
    EXPECT_EQ(cmrf::ccaf().limit(), std::int64_t{256} << 20);
}

TEST(MrfGlobal, PointsAtProcessAllocator) {
    EXPECT_EQ(cmrf::gmrf, &cmrf::gcaf);
    EXPECT_EQ(cmrf::gcaf.stat(), &cmrf::gstat);
    EXPECT_STREQ(cmrf::gmrf->name(), "CAF");
}

// Shares tally through a shortcut that skips the peaks and, for a shape
// already recorded, the extremes, and only counts the holders of the shape
// it recorded last; every figure as read (now, the summary, the table, the
// row once settled) must still equal what the general tally gives for the
// same events.
TEST(MrfCaf, ShareShortcutTalliesAsGeneralTally) {
    cmrf::cstat fast, ref;
    cmrf::ccaf a(&fast);
    cmrf::ccaf general(&ref);  // for its summary of ref
    auto same = [&](int step) {
        const cmrf::cstatrow* x[] = {&fast.create, &fast.resize, &fast.addref, &fast.unlink,
                                     &fast.offset, &fast.losize, &fast.hisize};
        const cmrf::cstatrow* y[] = {&ref.create, &ref.resize, &ref.addref, &ref.unlink,
                                     &ref.offset, &ref.losize, &ref.hisize};
        for (int r = 0; r < 7; ++r) {
            // Rows are read through now(), because shares counted by the shortcut are not in the
            // raw fields until settle() has run.
            const cmrf::cstatrow p = fast.now(*x[r]), q = ref.now(*y[r]);
            EXPECT_EQ(p.hits, q.hits) << step << " row " << r;
            EXPECT_EQ(p.nel, q.nel) << step << " row " << r;
            EXPECT_EQ(p.elsize, q.elsize) << step << " row " << r;
            EXPECT_EQ(p.size, q.size) << step << " row " << r;
            EXPECT_EQ(p.aloc, q.aloc) << step << " row " << r;
        }
        char tp[200], tq[200];
        EXPECT_STREQ(a.tag(tp), general.tag(tq)) << step;
        mxtest::LineSink dp, dq;
        fast.dump(&dp);
        ref.dump(&dq);
        EXPECT_EQ(dp.text(), dq.text()) << step;
    };
    // A block of a small shape, a zero-element block that empties the low
    // columns, larger shapes, and a statistics clear while blocks are held.
    const struct {
        char op;  // a alloc, s share, r release, c clear
        int slot, nel, elsize;
    } steps[] = {{'a', 0, 3, 2}, {'s', 0, 0, 0}, {'s', 0, 0, 0}, {'a', 1, 0, 4}, {'s', 0, 0, 0},
                 {'a', 2, 9, 1}, {'s', 0, 0, 0}, {'s', 2, 0, 0}, {'r', 1, 0, 0}, {'s', 0, 0, 0},
                 {'c', 0, 0, 0}, {'s', 2, 0, 0}, {'s', 0, 0, 0}, {'s', 0, 0, 0}, {'r', 2, 0, 0},
                 {'r', 2, 0, 0}, {'r', 2, 0, 0}, {'r', 0, 0, 0}, {'s', 0, 0, 0}, {'s', 0, 0, 0},
                 {'s', 0, 0, 0}};
    void* blocks[3] = {};
    std::vector<void*> holders[3];  // release takes a holder first, then the block
    int step = 0;
    for (const auto& st : steps) {
        ++step;
        void*& b = blocks[st.slot];
        if (st.op == 'a') {
            ASSERT_EQ(a.alloc(&b, st.nel, st.elsize), 0);
            // The reference gets the same event through the general tally, with the 16 bytes of
            // overhead added by hand.
            cmrf::tally(&ref, &ref.create, st.nel, st.elsize, st.nel * st.elsize + 16);
        } else if (st.op == 's') {
            void* h = nullptr;
            // Odd steps use addholder and even steps share, so both ways of adding a holder are
            // compared.
            ASSERT_EQ(step % 2 ? a.addholder(&h, b) : a.share(&h, &b, 0), 0);
            holders[st.slot].push_back(h);
            cmrf::tally(&ref, &ref.addref, a.nel(b), a.elsize(b), a.size(b) + 16);
        } else if (st.op == 'r') {
            std::vector<void*>& hs = holders[st.slot];
            void*& p = hs.empty() ? b : hs.back();
            // Shape and count must be read before the drop, which may free the block. Only the
            // drop of the last holder is an unlink event.
            const int n = a.nel(p), e = a.elsize(p), last = a.count(p) == 1;
            ASSERT_EQ(a.dropholder(&p), 0);
            // p may refer to the last element of hs, so that element can go only after the drop.
            if (!hs.empty()) hs.pop_back();
            if (last) cmrf::tally(&ref, &ref.unlink, n, e, n * e + 16);
        } else {
            fast.clear();
            ref.clear();
        }
        same(step);
    }
    // Settled, the rows read the same directly.
    EXPECT_GT(fast.heldhits, 0);
    fast.settle();
    EXPECT_EQ(fast.heldhits, 0);
    EXPECT_EQ(fast.addref.hits, ref.addref.hits);
    EXPECT_EQ(fast.addref.nel, ref.addref.nel);
    EXPECT_EQ(fast.addref.aloc, ref.addref.aloc);
    same(step + 1);
    for (auto& hs : holders)
        for (void* h : hs) a.release(&h);
    for (void*& b : blocks) a.release(&b);
}

TEST(MrfStat, DumpTable) {
    cmrf::cstat st;
    // tally works out the size itself, 2 * 3 = 6, but takes aloc as given, here 6 + 16 = 22.
    cmrf::tally(&st, &st.create, 2, 3, 22);
    mxtest::LineSink s;
    EXPECT_EQ(st.dump(&s), 0);
    const std::string text = s.text();
    EXPECT_NE(
        text.find("| create |            1 |            2 |            3 |            6 |           22 |\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
}

}  // namespace
