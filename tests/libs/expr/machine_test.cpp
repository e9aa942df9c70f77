// Programs in assembly text run on the machine: every opcode family, with
// results compared against the value operations where they exist.
#include <gtest/gtest.h>

#include "exprtest.h"
#include "values/kvops.h"

namespace {

using exprtest::vm;

struct snrow {
    const char* text;
    int kind;
    int sn;
};

// Programs whose result is an integer or a kind alone (kind != SN).
const snrow kSnRows[] = {
    {"$zero\n$pope\n$stop", KV_KSN, 0},
    {"$mone\n$pope\n$stop", KV_KSN, -1},
    {"$true\n$pope\n$stop", KV_KSN, 1},
    {"$false\n$pope\n$stop", KV_KSN, 0},
    {"$nav\n$pope\n$stop", KV_KNA, 0},
    {"$nul\n$pope\n$stop", KV_KNU, 0},
    {"$err\n$pope\n$stop", KV_KER, 0},
    {"$sci -3\n$pope\n$stop", KV_KSN, -3},
    {"$ssi -300\n$pope\n$stop", KV_KSN, -300},
    {"$sii 123456\n$pope\n$stop", KV_KSN, 123456},
    {"$sli -7\n$pope\n$stop", KV_KSN, -7},
    // Only the low 32 bits of a 64-bit immediate.
    {"$sLi 4294967297\n$pope\n$stop", KV_KSN, 1},
    {"$sii 3\n$dup\n$add\n$pope\n$stop", KV_KSN, 6},
    {"$sii 3\n$sii 4\n$pop\n$pope\n$stop", KV_KSN, 3},
    // mcmp keeps -1/0/1 and makes everything else 2, reals included.
    {"$sdi L5000\n$mcmp\n$pope\n$stop", KV_KSN, 2},
    {"$mone\n$mcmp\n$pope\n$stop", KV_KSN, -1},
    {"$sii 7\n$mcmp\n$pope\n$stop", KV_KSN, 2},
    // Incomparable pair: cmp ER, cne 1, ceq 0.
    {"$sii 1\n$err\n$cmp\n$pope\n$stop", KV_KER, 0},
    {"$sii 1\n$err\n$cne\n$pope\n$stop", KV_KSN, 1},
    {"$sii 1\n$err\n$ceq\n$pope\n$stop", KV_KSN, 0},
    {"$sii 7\n$incr\n$pope\n$stop", KV_KSN, 8},
    {"$sii 7\n$decr\n$pope\n$stop", KV_KSN, 6},
    {"$parc\n$pope\n$stop", KV_KSN, 0},
    {"$sii 2\n$parj\n$pope\n$stop", KV_KSN, 0},
    {"$gcol 3\n$pope\n$stop", KV_KER, 0},
    {"$sii 5\n$neg\n$pope\n$stop", KV_KSN, -5},
    {"$sii 5\n$not\n$pope\n$stop", KV_KSN, 0},
    {"$sii 5\n$mft\n$pope\n$stop", KV_KSN, 1},
    {"$sii 5\n$inv\n$pope\n$stop", KV_KSN, -6},
    // Globals: assignment, compound assignment, increments.
    {"$ggr 0\n$sii 5\n$asgn\n$pope\n$stop", KV_KSN, 5},
    {"$ggr 0\n$sii 2\n$asgn\n$pop\n$ggr 0\n$sii 3\n$amul\n$pope\n$stop", KV_KSN, 6},
    {"$ggr 0\n$sii 5\n$asgn\n$pop\n$ggr 0\n$rinc\n$pope\n$stop", KV_KSN, 5},
    {"$ggr 0\n$sii 5\n$asgn\n$pop\n$ggr 0\n$linc\n$pope\n$stop", KV_KSN, 6},
    {"$ggr 0\n$sii 5\n$asgn\n$pop\n$ggr 0\n$rdec\n$pop\n$ggv 0\n$pope\n$stop", KV_KSN, 4},
    {"$ggr 1\n$sii 9\n$asgn\n$pop\n$ggr 1\n$rtov\n$pope\n$stop", KV_KSN, 9},
    // A compound assignment through a non-reference releases S to NA.
    {"$sii 1\n$sii 3\n$aadd\n$pope\n$stop", KV_KNA, 0},
    {"$gpr 0\n$rinc\n$pope\n$stop", KV_KER, 0},
    // External area.
    {"$gxr 4\n$sii 11\n$asgn\n$pop\n$gxv 4\n$pope\n$stop", KV_KSN, 11},
    // Jumps: a jump to the next instruction, conditionals that pop.
    {"$sii 1\n$jr :1\n:1 $pope\n$stop", KV_KSN, 1},
    {"$zero\n$jrf :1\n$sii 2\n$jr :2\n:1 $sii 8\n:2 $pope\n$stop", KV_KSN, 8},
    {"$pone\n$jrf :1\n$sii 2\n$jr :2\n:1 $sii 8\n:2 $pope\n$stop", KV_KSN, 2},
    {"$pone\n$jrt :1\n$sii 2\n$jr :2\n:1 $sii 8\n:2 $pope\n$stop", KV_KSN, 8},
    {"$zero\n$jrt :1\n$sii 2\n$jr :2\n:1 $sii 8\n:2 $pope\n$stop", KV_KSN, 2},
    {"$pone\n$jrft :1 :2\n:1 $sii 10\n$jr :3\n:2 $sii 20\n:3 $pope\n$stop", KV_KSN, 20},
    {"$zero\n$jrft :1 :2\n:1 $sii 10\n$jr :3\n:2 $sii 20\n:3 $pope\n$stop", KV_KSN, 10},
    // Frames: two locals, value collapses into the frame.
    {"$lentr 2\n$glr 1\n$sii 4\n$asgn\n$pop\n$glv 1\n$lquit 2 2\n$pope\n$stop", KV_KSN, 4},
    {"$lentr 3\n$glr 0\n$sii 4\n$asgn\n$pop\n$lwipe 0 3\n$glv 0\n$lquit 3 3\n$pope\n$stop", KV_KNA, 0},
    {"$ljr :1\n$stop\n:1 $pope\n$stop", KV_KSN, 3},
};

TEST(Machine, ProgramResults) {
    for (const snrow& r : kSnRows) {
        vm v;
        const ckv::kv_t& res = v.run(r.text);
        EXPECT_EQ(res.kind, r.kind) << r.text;
        if (r.kind == KV_KSN) {
            EXPECT_EQ(res.payload.sn, r.sn) << r.text;
        }
        // Every program leaves the stack as it found it and ends stopped.
        EXPECT_EQ(v.m.spindex(), 200) << r.text;
        EXPECT_EQ(v.m.stop, 1);
        EXPECT_EQ(v.m.fault, 0) << r.text;
    }
}

// jrcmp: offsets 1/2/3 for SN -1/0/1, the fourth for anything else.
TEST(Machine, JrcmpBranches) {
    const struct {
        const char* push;
        int branch;
    } rows[] = {{"$mone", 1}, {"$zero", 2}, {"$pone", 3}, {"$sdi L5000\n$mcmp", 4}, {"$nul", 4}};
    for (const auto& r : rows) {
        vm v;
        std::string text = std::string(r.push) +
                           "\n$jrcmp :1 :2 :3 :4\n:1 $sii 1\n$jr :9\n:2 $sii 2\n$jr :9\n:3 $sii 3\n$jr :9\n"
                           ":4 $sii 4\n:9 $pope\n$stop";
        const ckv::kv_t& res = v.run(text);
        EXPECT_EQ(res.kind, KV_KSN) << r.push;
        EXPECT_EQ(res.payload.sn, r.branch) << r.push;
    }
}

// Two-operand opcodes against the value operations themselves, on integer
// pairs (the machine's fast path) and on mixed pairs (the general path).
TEST(Machine, BinaryOpsMatchValueOperations) {
    using fn = ckv::kv_t& (*)(ckv::kv_t&, const ckv::kv_t&, const ckv::kv_t&) noexcept;
    const struct {
        const char* op;
        fn f;
    } ops[] = {{"add", ckv::add},  {"sub", ckv::sub},    {"mul", ckv::mul},      {"div", ckv::div},
               {"mod", ckv::mod},  {"pge", ckv::div100}, {"pce", ckv::div10000}, {"pow", ckv::pow},
               {"xor", ckv::bxor}, {"ior", ckv::bor},    {"and", ckv::band},     {"shl", ckv::shl},
               {"shr", ckv::shr},  {"cmp", ckv::cmp},    {"clt", ckv::lt},       {"cle", ckv::le},
               {"ceq", ckv::eq},   {"cge", ckv::ge},     {"cgt", ckv::gt},       {"cne", ckv::ne}};
    const struct {
        const char* text;
        ckv::kv_t value;
    } operands[] = {{"$sii 7", ckv::kv_t(7)},
                    {"$sii -3", ckv::kv_t(-3)},
                    {"$zero", ckv::kv_t(0)},
                    {"$mone", ckv::kv_t(-1)},
                    {"$sii -2147483648", ckv::kv_t(INT32_MIN)},
                    {"$sdi L25000", ckv::kv_t(2.5)},
                    {"$nav", ckv::kv_t()}};
    for (const auto& o : ops)
        for (const auto& x : operands)
            for (const auto& y : operands) {
                vm v;
                const ckv::kv_t& res =
                    v.run(std::string(x.text) + "\n" + y.text + "\n$" + o.op + "\n$pope\n$stop");
                ckv::kv_t want;
                o.f(want, x.value, y.value);
                const std::string where = std::string(o.op) + " " + x.text + " " + y.text;
                ASSERT_EQ(res.kind, want.kind) << where;
                EXPECT_TRUE(ckv::iseq(res, want) || res.kind == KV_KNA || res.kind == KV_KER) << where;
            }
}

TEST(Machine, ImmediatesOfOtherKinds) {
    {
        vm v;
        const ckv::kv_t& r = v.run("$sti " + exprtest::stword("ab c") + "\n$pope\n$stop");
        const char* s = nullptr;
        ASSERT_EQ(r.getstp(&s), 0);
        EXPECT_STREQ(s, "ab c");
    }
    {
        // n = 1: the empty text.
        vm v;
        const ckv::kv_t& r = v.run("$sti " + exprtest::stword("") + "\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KST);
        EXPECT_EQ(r.payload.st.length, 0);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$nni 4294967299:7\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KNN);
        EXPECT_EQ(r.payload.nn.first, 4294967299LL);
        EXPECT_EQ(r.payload.nn.second, 7);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$sdi L-12500\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KSR);
        EXPECT_DOUBLE_EQ(r.payload.sr, -1.25);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$dai 20240229\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KDA);
        EXPECT_EQ(r.payload.da, 20240229);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$mbi 3:1:0A0B0C\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KMB);
        ASSERT_EQ(r.payload.mb.length, 3);
        EXPECT_EQ(static_cast<const unsigned char*>(r.payload.mb.bytes)[2], 0x0C);
    }
}

// Host variables: gcv with type code 0x7369 reads the int; a compound
// assignment through an NP yields NA and leaves the variable alone; an
// increment through an NP changes it in place.
TEST(Machine, HostVariables) {
    static int host = 41;
    static short small = 32767;
    const std::string a = exprtest::addrword(&host);
    {
        vm v;
        const ckv::kv_t& r = v.run("$gcv 29545 " + a + "\n$pope\n$stop");
        ASSERT_EQ(r.kind, KV_KSN);
        EXPECT_EQ(r.payload.sn, 41);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$gcr 3 " + a + "\n$sii 1\n$aadd\n$pope\n$stop");
        EXPECT_EQ(r.kind, KV_KNA);
        EXPECT_EQ(host, 41);
    }
    {
        vm v;
        const ckv::kv_t& r = v.run("$gcr 3 " + a + "\n$linc\n$pope\n$stop");
        EXPECT_EQ(r.payload.sn, 42);
        EXPECT_EQ(host, 42);
    }
    {
        // A short wraps in its width; rinc leaves the old value.
        vm v;
        const ckv::kv_t& r = v.run("$gcr 2 " + exprtest::addrword(&small) + "\n$rinc\n$pope\n$stop");
        EXPECT_EQ(r.payload.sn, 32767);
        EXPECT_EQ(small, -32768);
    }
}

// Each run starts afresh: position 0, empty stack, result released (a
// preset is gone), stop restored.
TEST(Machine, RunResets) {
    vm v;
    ASSERT_EQ(v.load("$zero\n$pope\n$stop"), 0);
    v.m.result.setsn_si(-9999);
    v.m.run();
    EXPECT_EQ(v.m.result.payload.sn, 0);
    v.m.run();
    EXPECT_EQ(v.m.result.kind, KV_KSN);
    EXPECT_EQ(v.m.result.payload.sn, 0);
    EXPECT_EQ(v.m.stop, 1);
    // A program without pope leaves the released result (NA).
    vm w;
    w.m.result.setsn_si(-9999);
    w.run("$sii 3\n$pop\n$stop");
    EXPECT_EQ(w.m.result.kind, KV_KNA);
}

TEST(Machine, WatchRules) {
    vm v;
    int x = 0;
    v.m.watch(&x, 201);
    EXPECT_EQ(v.m.watching, 0);
    v.m.watch(&x, 0);
    EXPECT_EQ(v.m.watching, 1);
    static int calls;
    calls = 0;
    v.m.watch(&x, sizeof x);
    v.m.watchcb = [](cev::cex*) { ++calls; };
    ASSERT_EQ(v.load("$zero\n$zero\n$pop\n$pop\n$stop"), 0);
    v.m.run();
    EXPECT_EQ(calls, 0);
    x = 5;
    v.m.run();
    EXPECT_EQ(calls, 1);
    v.m.unwatch();
    EXPECT_EQ(v.m.watching, 0);
}

}  // namespace

namespace {

// A derived machine replaces an opcode by overriding its handler.
class submachine : public cev::cex {
public:
    using cev::cex::cex;
    void x_add() noexcept override {
        if (!need(2)) return;
        ckv::sub(sp[1], sp[1], sp[0]);
        popone();
    }
};

TEST(Machine, DerivedMachineReplacesHandler) {
    cev::tprog<100> p;
    ASSERT_EQ(cev::assemble(&p, "$sii 7\n$sii 5\n$add\n$pope\n$stop", -1, 10, 0), 0);
    cevslots d, x;
    submachine m(&p, &d, &x, nullptr);
    m.run();
    EXPECT_EQ(m.result.payload.sn, 2);
    cev::cex plain(&p, &d, &x, nullptr);
    plain.run();
    EXPECT_EQ(plain.result.payload.sn, 12);
}

}  // namespace
