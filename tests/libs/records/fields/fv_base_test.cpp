// The field-vector interface: defaults of the bare interface and the range
// operations built on the single-element ones.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "fields/fv.h"

namespace {

// A vector of plain ints that records the calls made on it.
class crecorder : public chfv::cbase {
public:
    // Starting values are index times 10, so a value shows which cell it came from; -1 marks a
    // cell that was newly made, reset or moved out of.
    std::vector<int> cells;
    // Copies and finis are logged before failat is looked at, so a failing call is still the last
    // entry. Swaps and sets leave no entry.
    std::vector<std::string> calls;
    int failat = -1;  // index whose copy/finiel/move fails

    explicit crecorder(int n) {
        for (int i = 0; i < n; ++i) cells.push_back(i * 10);
    }
    int fnel() noexcept override { return static_cast<int>(cells.size()); }
    int fes() noexcept override { return 4; }
    // Answers 0 whatever is asked, so ensure() can grow this vector; on the bare interface it
    // fails.
    int room(int, int) noexcept override { return 0; }
    int initel(int i) noexcept override {
        calls.push_back("init " + std::to_string(i));
        if (i >= fnel()) cells.resize(static_cast<std::size_t>(i) + 1, -1);
        return 0;
    }
    // Leaves cells as they are, so after a truncate only the log shows what was done.
    int finiel(int i) noexcept override {
        calls.push_back("fini " + std::to_string(i));
        return i == failat ? -1 : 0;
    }
    int reset(int i) noexcept override {
        calls.push_back("reset " + std::to_string(i));
        cells[static_cast<std::size_t>(i)] = -1;
        return 0;
    }
    int copy(int d, int s) noexcept override {
        calls.push_back("copy " + std::to_string(d) + "<" + std::to_string(s));
        if (d == failat) return -1;
        cells[static_cast<std::size_t>(d)] = cells[static_cast<std::size_t>(s)];
        return 0;
    }
    int move(int d, int s) noexcept override {
        // Goes through copy(), so a move is logged as a copy and obeys failat too; the source
        // turns -1 without a "reset" entry.
        if (copy(d, s)) return -1;
        cells[static_cast<std::size_t>(s)] = -1;
        return 0;
    }
    int swap(int a, int b, int n) noexcept override {
        for (int i = 0; i < n; ++i)
            std::swap(cells[static_cast<std::size_t>(a + i)], cells[static_cast<std::size_t>(b + i)]);
        return 0;
    }
    int setk(int index, int letter, va_list* args) noexcept override {
        if (letter != 'N') return -1;
        // The list comes by pointer, so the argument taken here is consumed for the caller as
        // well.
        cells[static_cast<std::size_t>(index)] = va_arg(*args, int);
        return 0;
    }
    char* visf(char* buf, int index, const void*, const char* extra) noexcept override {
        std::snprintf(buf, chfv::kTextArea, "<%d%s>", index, extra ? extra : "");
        return buf;
    }
};

TEST(FieldVector, BareInterfaceDefaults) {
    chfv::cbase v;
    int out = 0;
    EXPECT_EQ(v.get(&out, 0), -1);
    EXPECT_EQ(v.set(0, &out), -1);
    EXPECT_EQ(v.copy(0, 1), -1);
    EXPECT_EQ(v.move(0, 1), -1);
    EXPECT_EQ(v.setkv(0, 'N', 1), -1);
    EXPECT_EQ(v.setfv(0, "%d", 1), -1);
    EXPECT_EQ(v.ensure(0, 1), -1);  // no room
    EXPECT_EQ(v.ensure(0, 0), 0);   // nothing wanted
    EXPECT_EQ(v.reset(3), 0);
    EXPECT_EQ(v.finiel(3), 0);
    EXPECT_EQ(v.swap(0, 1, 2), 0);
    EXPECT_EQ(v.open(nullptr), 0);
    EXPECT_EQ(v.close(nullptr), 0);
    EXPECT_EQ(v.fnel() + v.hmuse() + v.fmuse() + v.vmuse(), 0);
    char buf[chfv::kTextArea];
    EXPECT_STREQ(v.visdim(buf), "{ nel 0:0:0, es 0:0:0, muse 0:0:0 }");
    EXPECT_STREQ(v.visdim(buf, "packed"), "{ 0:0:0 0:0:0 0:0:0 }");
    EXPECT_STREQ(v.visf(buf, 3, nullptr, ""), "F:3:null");
    EXPECT_STREQ(v.visf(buf, 3, &out, ""), "F:3:@");
    EXPECT_STREQ(v.visv(buf, 2, nullptr, ""), "V:2:null");
    int echoed = 0;
    EXPECT_EQ(v.echo(1, 42, &echoed), 0);
    EXPECT_EQ(echoed, 42);
    EXPECT_EQ(v.ensecho(1, 43, &echoed), -1);  // ensure fails first
    EXPECT_EQ(echoed, 42);
}

TEST(FieldVector, NamedCommandRoot) {
    chfv::cbase v;
    int r = 7;
    // The bare interface accepts a name it does not know and leaves r at 7; a null name or a null
    // vector gives -1.
    EXPECT_EQ(clrvwork::cmd(&v, &r, "anything", 1, 2), 0);
    EXPECT_EQ(clrvwork::cmd(&v, &r, nullptr), -1);
    EXPECT_EQ(clrvwork::cmd(nullptr, &r, "x"), -1);
    EXPECT_EQ(clrvwork::cmdn(&v, 5, 1), 0);
    EXPECT_EQ(r, 7);
}

TEST(FieldVector, OverlappingCopiesPickTheSafeDirection) {
    // In the first case, going lowest first would overwrite cell 2 before it is read and smear its
    // 10 upward. Going highest first, 6<5 down to 2<1, reads each source while it still holds its
    // old value.
    const struct {
        int dst, src, count;
        std::vector<int> want;
    } cases[] = {
        {2, 1, 5, {0, 10, 10, 20, 30, 40, 50, 70}},   // shift up by one: highest first
        {0, 1, 5, {10, 20, 30, 40, 50, 50, 60, 70}},  // shift down by one: lowest first
        {5, 0, 3, {0, 10, 20, 30, 40, 0, 10, 20}},    // disjoint
    };
    for (const auto& c : cases) {
        crecorder v(8);
        EXPECT_EQ(v.copyover(c.dst, c.src, c.count), 0);
        EXPECT_EQ(v.cells, c.want) << c.dst << "<" << c.src;
    }
    crecorder v(8);
    v.copyover(2, 1, 3);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"copy 4<3", "copy 3<2", "copy 2<1"}));
}

TEST(FieldVector, RangeOperationsStopAtFirstFailure) {
    crecorder v(8);
    // Cell 2 takes the 0 of cell 0, then the copy into 3 fails and ends the run, so 4 and 5 are
    // not tried.
    v.failat = 3;
    EXPECT_EQ(v.copyup(2, 0, 4), -1);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"copy 2<0", "copy 3<1"}));
    EXPECT_EQ(v.cells[2], 0);  // earlier elements stay done

    crecorder t(8);
    // The arguments are start and count: elements 2 to 4 are finished from the last one down, so a
    // failure at 3 leaves 2 untouched.
    EXPECT_EQ(t.truncate(2, 3), 0);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"fini 4", "fini 3", "fini 2"}));
    t.calls.clear();
    t.failat = 3;
    EXPECT_EQ(t.truncate(2, 3), -1);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"fini 4", "fini 3"}));
}

TEST(FieldVector, MovesWithResetOfTheSource) {
    crecorder v(6);
    // Each source is reset before the next copy writes into it: cell 2 goes from 20 to -1 to 30,
    // and only the last source, 4, stays -1.
    EXPECT_EQ(v.moveover(1, 2, 3, 1), 0);  // dst < src: lowest first
    EXPECT_EQ(v.cells, (std::vector<int>{0, 20, 30, 40, -1, 50}));
    EXPECT_EQ(v.calls, (std::vector<std::string>{"copy 1<2", "reset 2", "copy 2<3", "reset 3", "copy 3<4",
                                                 "reset 4"}));
    crecorder w(6);
    // Because move() logs as a copy, these entries prove the order but not which of the two ran.
    EXPECT_EQ(w.moverange(3, 0, 2, 1, 0), 0);  // downward, no extra reset
    EXPECT_EQ(w.calls, (std::vector<std::string>{"copy 4<1", "copy 3<0"}));
}

TEST(FieldVector, EnsureGrowsButNeverShrinks) {
    crecorder v(2);
    EXPECT_EQ(v.ensure(0, 1), 0);
    EXPECT_TRUE(v.calls.empty());
    // Start 3 and count 2 need cells up to 4, so the gap at 2 is made as well.
    EXPECT_EQ(v.ensure(3, 2), 0);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"init 2", "init 3", "init 4"}));
    EXPECT_EQ(v.fnel(), 5);
    EXPECT_EQ(v.addkv('N', 77), 0);
    EXPECT_EQ(v.fnel(), 6);
    EXPECT_EQ(v.cells[5], 77);
    int out = 0;
    EXPECT_EQ(v.ensecho(9, 5, &out), 0);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(v.ensecho(9, 6, nullptr), 0);
}

TEST(FieldVector, RotateIsTwoSwaps) {
    crecorder v(6);
    // Swapping 0-1 with 2-3 gives 20 30 0 10 40 50; swapping 2-3 with 4-5 then gives the wanted
    // order.
    EXPECT_EQ(v.rotate(0, 2, 4, 2), 0);
    // a takes b's old elements, b takes c's, c takes a's.
    EXPECT_EQ(v.cells, (std::vector<int>{20, 30, 40, 50, 0, 10}));
}

TEST(FieldVector, RangeTexts) {
    crecorder v(4);
    char buf[200];
    const struct {
        int count;
        const char* style;
        const char* want;
    } cases[] = {
        {0, "[ , ]", "[]"},
        {2, "[ , ]", "[ <1x>, <2x> ]"},
        {3, "{,}", "{<1x>,<2x>,<3x>}"},
        {1, "", "<1x>"},
    };
    // What stands before the comma opens the list and what follows it closes it, so "[ , ]" puts
    // blanks inside the brackets and "{,}" does not. With no elements the blanks go too.
    for (const auto& c : cases)
        EXPECT_STREQ(v.visfrange(buf, 1, nullptr, c.count, c.style, "x"), c.want) << c.style;
    EXPECT_STREQ(v.visfrange(buf, sizeof buf, 0, 2), "<0> <1>");
    EXPECT_STREQ(v.visfrange(buf, sizeof buf, 2), "<2>");
    // Five characters and the terminator fill the 6 bytes; uncut, the text would be "[ <0>, <1>,
    // <2> ]".
    char small[6];
    EXPECT_STREQ(v.visfrange(small, 0, nullptr, 3, "[ , ]", ""), "[ <0>");  // cut, terminated
}

}  // namespace
