// Programs that would leave the value area or the program: each ends with
// ER and a fault, and touches nothing outside.
#include <gtest/gtest.h>

#include <string>

#include "testkit.h"

namespace {

using exprtest::KitTest;
using exprtest::vm;

std::string repeat(const char* line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

TEST_F(KitTest, BoundsViolationsStopWithError) {
    const std::string rows[] = {
        "$ggr 500\n$sii 1\n$asgn\n$pope\n$stop",  // an oversize global
        "$ggv 200\n$pope\n$stop",
        "$ggv -1\n$pope\n$stop",
        "$gxv 200\n$pope\n$stop",
        "$glv 500\n$pope\n$stop",
        repeat("$zero\n", 201) + "$pope\n$stop",     // a deep push
        "$lentr 300\n$lquit 300 300\n$pope\n$stop",  // a block with too many locals
        "$lentr 2\n$sii 1\n$lquit 5 2\n$pope\n$stop",
        "$lentr 2\n$lwipe 0 400\n$pope\n$stop",
        "$sii 1\n$lquit 0 0\n$pope\n$stop",         // no frame record
        "$zero\n$sii 1\n$vrf1 tbig\n$pope\n$stop",  // scratch that does not fit
        "$vrf 3 tfunc\n$pope\n$stop",               // arguments that are not there
        "$pop\n$stop",                              // underflow
        "$add\n$stop",
        "$pope\n$stop",
        "$zero\n$pope",  // runs off the end
        "$zero\n$ljr :1\n" + repeat("$zero\n", 205) + "$stop\n:1 $vrf1 tblock\n$pope\n$stop",
    };
    for (const std::string& text : rows) {
        vm v;
        const ckv::kv_t& r = v.run(text);
        EXPECT_EQ(r.kind, KV_KER) << text.substr(0, 60);
        EXPECT_EQ(v.m.fault, 1) << text.substr(0, 60);
        EXPECT_EQ(v.m.stop, 1);
        // The next run of a sound program is unaffected.
        vm w;
        EXPECT_EQ(w.run("$sii 3\n$pope\n$stop").payload.sn, 3);
    }
}

TEST(Bounds, HostGlobalCount) {
    auto run = [](const std::string& text) {
        vm v;
        v.m.nglobals = 10;
        return v.run(text).kind;
    };
    EXPECT_EQ(run("$ggv 9\n$pope\n$stop"), KV_KNA);
    EXPECT_EQ(run("$ggv 10\n$pope\n$stop"), KV_KER);
    // The stack may use everything above the globals, not below.
    EXPECT_EQ(run(repeat("$zero\n", 190) + "$pope\n$stop"), KV_KSN);
    EXPECT_EQ(run(repeat("$zero\n", 191) + "$pope\n$stop"), KV_KER);
}

TEST(Bounds, DamagedCode) {
    const struct {
        cev::unit_t units[16];
        int count;
    } rows[] = {
        {{200, 1}, 2},  // opcode past the table
        {{-1, 1}, 2},   // the terminator's number
        {{114, 1}, 2},
        {{13, 5}, 2},          // sii cut by the end
        {{22, 100, 0, 1}, 4},  // counted length past the end
        {{52, 100, 0, 1}, 4},  // jump outside the program
        {{52, -10, -1, 1}, 4},
        // The same after a run of no-ops, far from the start.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 5}, 12},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 56, 1, 0, 2}, 15},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 1}, 11},
    };
    for (const auto& r : rows) {
        cev::tprog<16> p;
        for (int i = 0; i < 16; ++i) p.code[i] = r.units[i];
        p.count = r.count;
        cevslots d, x;
        cev::cex m(&p, &d, &x, nullptr);
        m.run();
        EXPECT_EQ(m.result.kind, KV_KER) << r.units[0];
        EXPECT_EQ(m.fault, 1) << r.units[0];
    }
    // No program or area at all.
    cev::cex none(nullptr, nullptr, nullptr, nullptr);
    none.run();
    EXPECT_EQ(none.result.kind, KV_KER);
}

// A counted text whose n claims more characters than its units hold pushes
// only what lies inside the instruction.
TEST(Bounds, CountedTextClipped) {
    cev::tprog<16> p;
    p.code[0] = 22;
    cev::wr32(p.code + 1, 3);
    cev::wr32(p.code + 3, 1000);
    p.code[5] = 'a' | ('b' << 8);
    p.code[6] = 29;
    p.code[7] = 1;
    p.count = 8;
    cevslots d, x;
    cev::cex m(&p, &d, &x, nullptr);
    m.run();
    ASSERT_EQ(m.result.kind, KV_KST);
    EXPECT_EQ(m.result.payload.st.length, 2);
}

}  // namespace
