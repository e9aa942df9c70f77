// A plain machine whose run loops dispatches through its table of fused
// instructions; a derived machine runs every opcode through its handler.
// Both must end alike, faults inside a fused run included: the same result,
// fault, position, stack and globals.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "expr/asm.h"
#include "expr/cex.h"
#include "expr/slots.h"
#include "exprtest.h"

namespace {

using ckv::kv_t;

using exprtest::handlermachine;

int opnum(const char* name) {
    for (int o = 0; o < cev::kOpCount; ++o)
        if (std::strcmp(cev::optab[o].opname, name) == 0) return o;
    return -1;
}

// Everything a run leaves behind.
struct ending {
    int kind = 0;
    std::int64_t value = 0;
    int fault = 0;
    long pc = -2;
    long sp = -1;
    int op = -1;
    int g0 = 0, g1 = 0;
    std::int64_t v0 = 0, v1 = 0;
    // Kind and payload of every slot of the area, the stack's included:
    // a slot pushed and popped holds what the instructions left there.
    std::array<std::int64_t, 2 * cevslots::kCount> slots{};
    bool operator==(const ending&) const = default;
};

// The first slot whose kind or payload differs, or -1.
int slotdiff(const ending& a, const ending& b) {
    for (std::size_t i = 0; i < a.slots.size(); ++i)
        if (a.slots[i] != b.slots[i]) return static_cast<int>(i / 2);
    return -1;
}

std::string describe(const ending& e) {
    return "kind " + std::to_string(e.kind) + " value " + std::to_string(e.value) + " fault " +
           std::to_string(e.fault) + " pc " + std::to_string(e.pc) + " sp " + std::to_string(e.sp) + " op " +
           std::to_string(e.op) + " globals " + std::to_string(e.v0) + "/" + std::to_string(e.v1);
}

ending ended(cev::cex& m, cev::cprog& p, cevslots& d) {
    ending e;
    e.kind = m.result.kind;
    std::memcpy(&e.value, &m.result.payload, sizeof e.value);
    e.fault = m.fault;
    e.pc = m.pc ? static_cast<long>(m.pc - p.code) : -1;
    e.sp = m.sp ? static_cast<long>(m.sp - d.items) : -1;
    e.op = m.op;
    e.g0 = d.items[0].kind;
    e.g1 = d.items[1].kind;
    std::memcpy(&e.v0, &d.items[0].payload, sizeof e.v0);
    std::memcpy(&e.v1, &d.items[1].payload, sizeof e.v1);
    // An address inside the area (a reference, whole or with its low word
    // overwritten) counts by its distance from the area.
    const auto base = reinterpret_cast<std::uint64_t>(d.items);
    for (int i = 0; i < d.count && i < cevslots::kCount; ++i) {
        e.slots[2 * i] = d.items[i].kind;
        std::uint64_t raw;
        std::memcpy(&raw, &d.items[i].payload, sizeof raw);
        if (raw >= base && raw < base + sizeof(kv_t) * d.count)
            raw = (raw - base) | (std::uint64_t{1} << 62);
        else if ((raw >> 32) == (base >> 32) && raw >> 32 != 0)
            raw = (raw & 0xFFFFFFFFu) | (std::uint64_t{1} << 63);
        e.slots[2 * i + 1] = static_cast<std::int64_t>(raw);
    }
    return e;
}

// A program and two machines over their own areas: plain and derived.
struct pair {
    cev::tprog<400> p[2];
    cevslots d[2], x[2];
    cev::cex plain{&p[0], &d[0], &x[0], nullptr};
    handlermachine derived{&p[1], &d[1], &x[1], nullptr};
    cev::cex& m(int w) { return w == 0 ? plain : static_cast<cev::cex&>(derived); }
    bool load(const char* text) {
        for (int w = 0; w < 2; ++w) {
            if (cev::assemble(&p[w], text, -1, 10, 0) != 0) return false;
            m(w).nglobals = 2;
        }
        return true;
    }
    // Applies f to both programs' code units.
    template <class F>
    void edit(F&& f) {
        for (auto& q : p) f(q.code, q.count);
    }
    void run() {
        plain.run();
        derived.run();
    }
    ending one(int w) { return ended(m(w), p[w], d[w]); }
};

// The position of the n-th unit equal to opcode o (0 first), or -1.
int find(const cev::unit_t* code, int count, int o, int n = 0) {
    for (int i = 0; i < count; ++i)
        if (code[i] == o && n-- == 0) return i;
    return -1;
}

struct loopcase {
    const char* what;
    const char* text;
    bool faults;
};

const loopcase kLoops[] = {
    {"sum of i * 2 % 7",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 50\n$clt\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii 2\n$mul\n$sii 7\n$mod\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // i counts down; the division by i - 3 meets zero (ER) and the sum turns
    // ER through the value operations.
    {"division by zero inside a run",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$sii 6\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 0\n$cgt\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$sii 12\n$ggv 1\n$sii 3\n$sub\n$div\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$sub\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // A global that is no integer: the runs hand the pair to the value
    // operations.
    {"a global that is NA",
     "$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 5\n$clt\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$sii 3\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // The compiler's forms: a round count kept on the stack, compound
    // assignment, increment through a reference.
    {"the compiler's loop",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n$zero\n"
     ":1 $ggv 1\n$sii 40\n$clt\n$jrf :2\n$incr\n"
     "$ggr 0\n$ggv 1\n$sci 2\n$mul\n$sci 7\n$mod\n$aadd\n$pop\n$ggr 1\n$rinc\n$pop\n$jr :1\n"
     ":2 $pop\n$ggv 0\n$pope\n$stop\n",
     false},
    // Byte constants: the loop test, a product, a division by zero popped
    // again, and a sum from a remainder of a global.
    {"the compiler's loop on byte constants",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$sci -20\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sci 100\n$cle\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sci -3\n$mul\n$sci 7\n$mod\n$add\n$asgn\n$pop\n"
     "$ggv 1\n$sci 0\n$div\n$pop\n$ggr 0\n$ggv 0\n$ggv 1\n$sci 9\n$mod\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // The compiler's forms near the top: the sum, the product and i++
    // wrap; the compound assignments above three values, whose slots no
    // later instruction reuses; ++i and i++ once more to end.
    {"the compiler's loop near the top",
     "$ggr 0\n$sii 2147483000\n$asgn\n$pop\n$ggr 1\n$sii 2147483600\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sci 0\n$cgt\n$jrf :2\n$zero\n$zero\n$zero\n"
     "$ggr 0\n$ggv 1\n$sci 3\n$mul\n$sii 1000\n$mod\n$aadd\n$pop\n"
     "$ggr 0\n$ggv 1\n$sii 100\n$div\n$sci -7\n$mod\n$aadd\n$pop\n$pop\n$pop\n$pop\n"
     "$ggr 0\n$linc\n$pop\n$ggr 1\n$rinc\n$pop\n$jr :1\n"
     ":2 $zero\n$ggr 1\n$linc\n$pop\n$pop\n$ggr 1\n$rinc\n$pop\n$stop\n",
     false},
    // A remainder by zero hands the compound assignment on; s stays NA.
    {"compound remainder by zero",
     "$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sci 20\n$clt\n$jrf :2\n"
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 0\n$ggv 1\n$sci 0\n$mod\n$aadd\n$pop\n"
     "$ggr 1\n$rinc\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // One value more each round until the reference of i++ finds no room.
    {"stack overflow at an increment run",
     "$ggr 0\n$zero\n$asgn\n$pop\n:1 $zero\n$ggr 0\n$rinc\n$pop\n$jr :1\n$stop\n", true},
    // The same with s never set: its compound assignments go to the handler.
    {"compound assignment to a global that is NA",
     "$ggr 1\n$zero\n$asgn\n$pop\n$zero\n"
     ":1 $ggv 1\n$sii 40\n$clt\n$jrf :2\n$incr\n"
     "$ggr 0\n$ggv 1\n$sci 2\n$mul\n$sci 7\n$mod\n$aadd\n$pop\n$ggr 1\n$rinc\n$pop\n$jr :1\n"
     ":2 $pop\n$ggv 0\n$pope\n$stop\n",
     false},
    // One value more on the stack each round until a push finds no room.
    {"stack overflow at a push of a run", ":1 $ggv 0\n$sii 3\n$mul\n$jr :1\n$stop\n", true},
    // The same on an integer, and a loop test with one slot of room.
    {"stack overflow at a push of an integer run",
     "$ggr 0\n$sii 5\n$asgn\n$pop\n:1 $ggv 0\n$sii 3\n$mul\n$jr :1\n$stop\n", true},
    {"stack overflow at the loop test",
     "$ggr 0\n$zero\n$asgn\n$pop\n:1 $zero\n$ggv 0\n$sii 5\n$clt\n$jrf :2\n$jr :1\n:2 $stop\n", true},
    // Each round assigns through the reference below it; the fourth finds
    // a single operand for its sum.
    {"stack underflow at the sum of an assignment run",
     "$ggr 0\n$zero\n$ggr 0\n$zero\n$ggr 0\n$zero\n"
     ":1 $zero\n$sii 7\n$mod\n$add\n$asgn\n$pop\n$jr :1\n$stop\n",
     true},
    // Sums, products and the counter wrap at 32 bits: i runs from
    // 2147483600 until it wraps below zero.
    {"integers that wrap",
     "$ggr 0\n$sii 2147483000\n$asgn\n$pop\n$ggr 1\n$sii 2147483600\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 0\n$cgt\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii 3\n$mul\n$sii 1000\n$mod\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // The smallest integer divided by -1 and its remainder by -1; a
    // counter divided by -1 and, popped again, by zero.
    {"division and remainder by -1 and by zero",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 6\n$cle\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$sii -2147483648\n$sii -1\n$div\n$sci -1\n$mod\n$add\n$asgn\n$pop\n"
     "$ggv 1\n$sii 0\n$div\n$pop\n$ggv 1\n$sii 0\n$mod\n$pop\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii -1\n$div\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // A remainder by zero turns the sum ER (s starts at 0 each round).
    {"remainder by zero into the sum",
     "$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 9\n$clt\n$jrf :2\n"
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 0\n$ggv 0\n$ggv 1\n$sii 5\n$mul\n$sii 0\n$mod\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // The sum's statement above three values, whose slots no later
    // instruction reuses, and a decrement after the loop.
    {"a statement above three values",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 12\n$clt\n$jrf :2\n$zero\n$zero\n$zero\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii 3\n$mul\n$sii 7\n$mod\n$add\n$asgn\n$pop\n$pop\n$pop\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggr 0\n$ggv 0\n$pone\n$sub\n$asgn\n$pop\n$stop\n",
     false},
    // A real counter and an ER sum: every run hands its pairs on.
    {"a real counter and an ER sum",
     "$ggr 0\n$err\n$asgn\n$pop\n$ggr 1\n$sfi 0.5\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 5\n$clt\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii 2\n$mul\n$sii 7\n$div\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 1\n$pope\n$stop\n",
     false},
    // Counting down by one to a test of equality, and the remainder of a
    // global by a constant.
    {"a counter down to zero",
     "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$sii 30\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 0\n$cne\n$jrf :2\n"
     "$ggr 0\n$ggv 0\n$ggv 1\n$sii 4\n$mod\n$add\n$asgn\n$pop\n"
     "$ggr 1\n$ggv 1\n$pone\n$sub\n$asgn\n$pop\n$jr :1\n"
     ":2 $ggv 0\n$pope\n$stop\n",
     false},
    // Three values below the loop, one fewer each round: the multiplication
    // of a run finds a single operand.
    {"stack underflow inside a run", "$zero\n$zero\n$zero\n:1 $pop\n$sii 2\n$mul\n$jr :1\n$stop\n", true},
    // The loop test is false from the sixth round: its jump leaves the
    // program (moved below).
    {"jump outside the program from a run",
     "$ggr 1\n$zero\n$asgn\n$pop\n"
     ":1 $ggv 1\n$sii 5\n$clt\n$jrf :2\n"
     "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
     ":2 $stop\n",
     true},
};

TEST(FusedRuns, EndLikeTheHandlers) {
    const int jrf = opnum("jrf");
    ASSERT_GE(jrf, 0);
    for (const loopcase& c : kLoops) {
        SCOPED_TRACE(c.what);
        pair x;
        ASSERT_TRUE(x.load(c.text));
        if (std::strstr(c.what, "outside"))
            x.edit([&](cev::unit_t* u, int n) { cev::wr32(u + find(u, n, jrf) + 1, 5000); });
        x.run();
        const ending a = x.one(0), b = x.one(1);
        EXPECT_EQ(a, b) << describe(a) << " / " << describe(b) << ", slot " << slotdiff(a, b);
        EXPECT_EQ(a.fault != 0, c.faults) << describe(a);
    }
}

// The same machine runs a program, then the program is changed in place
// (a constant, then an opcode that broke up a run): each run computes
// from the code as it is.
TEST(FusedRuns, FollowTheCodeChangedBetweenRuns) {
    const char* text =
        "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
        ":1 $ggv 1\n$sii 20\n$clt\n$jrf :2\n"
        "$ggr 0\n$ggv 0\n$ggv 1\n$sii 7\n$mod\n$add\n$asgn\n$pop\n"
        "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
        ":2 $ggv 0\n$pope\n$stop\n";
    const int sii = opnum("sii"), mod = opnum("mod"), mul = opnum("mul");
    pair x;
    ASSERT_TRUE(x.load(text));
    auto expect = [&](std::int32_t want) {
        x.run();
        const ending a = x.one(0), b = x.one(1);
        EXPECT_EQ(a, b) << describe(a) << " / " << describe(b) << ", slot " << slotdiff(a, b);
        EXPECT_EQ(a.kind, KV_KSN);
        EXPECT_EQ(static_cast<std::int32_t>(a.value), want);
    };
    std::int32_t want = 0;
    for (int i = 0; i < 20; ++i) want += i % 7;
    expect(want);
    // sii 7 -> sii 5 (the third sii: after 0 via zero, 20 and then 7).
    x.edit([&](cev::unit_t* u, int n) { cev::wr32(u + find(u, n, sii, 1) + 1, 5); });
    want = 0;
    for (int i = 0; i < 20; ++i) want += i % 5;
    expect(want);
    x.edit([&](cev::unit_t* u, int n) { u[find(u, n, mod)] = static_cast<cev::unit_t>(mul); });
    want = 0;
    for (int i = 0; i < 20; ++i) want += i * 5;
    expect(want);
}

}  // namespace
