// The plain machine runs common opcodes inline with integer and real fast
// paths; a derived machine runs every opcode through its handler. Both must
// give what the value operations give, for the pairs the fast paths take
// and for those they hand on (reals near zero, NaN, division by zero, the
// smallest integer, other kinds).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "expr/cex.h"
#include "expr/slots.h"
#include "exprtest.h"
#include "values/kvops.h"

namespace {

using ckv::kv_t;

using exprtest::handlermachine;

// Code units built by hand, so that any real can be an immediate.
struct code {
    std::vector<cev::unit_t> u;
    void op(int n) { u.push_back(static_cast<cev::unit_t>(n)); }
    void op32(int n, std::int32_t v) {
        op(n);
        u.resize(u.size() + 2);
        cev::wr32(u.data() + u.size() - 2, v);
    }
    // Pushes a value of kind SN, SR, NA, NU or ER.
    void push(const kv_t& v) {
        if (v.kind == KV_KSN) return op32(13, v.payload.sn);  // sii
        if (v.kind == KV_KSR) {
            op(17);  // sdi
            u.resize(u.size() + 4);
            cev::wrd(u.data() + u.size() - 4, v.payload.sr);
            return;
        }
        op(v.kind == KV_KNU ? 9 : v.kind == KV_KER ? 10 : 8);  // nul, err, nav
    }
};

// Runs the code on a plain and on a derived machine (globals 0 and 1 in
// data); both results and both global 0 values.
struct outcome {
    kv_t plain, derived, plainvar, derivedvar;
};
outcome runboth(const code& c) {
    outcome out;
    for (int which = 0; which < 2; ++which) {
        cev::tprog<400> p;
        std::memcpy(p.code, c.u.data(), c.u.size() * sizeof(cev::unit_t));
        p.count = static_cast<std::int32_t>(c.u.size());
        cevslots d, x;
        cev::cex plain(&p, &d, &x, nullptr);
        handlermachine derived(&p, &d, &x, nullptr);
        cev::cex& m = which == 0 ? plain : static_cast<cev::cex&>(derived);
        m.nglobals = 2;
        m.run();
        ckv::copy(which == 0 ? out.plain : out.derived, m.result);
        ckv::copy(which == 0 ? out.plainvar : out.derivedvar, d.items[0]);
    }
    return out;
}

// Same kind and, for numbers, the same bits (NaN: any NaN).
bool same(const kv_t& a, const kv_t& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == KV_KSN) return a.payload.sn == b.payload.sn;
    if (a.kind == KV_KSR) {
        if (std::isnan(a.payload.sr) && std::isnan(b.payload.sr)) return true;
        return std::memcmp(&a.payload.sr, &b.payload.sr, sizeof(double)) == 0;
    }
    return true;
}

std::string show(const kv_t& v) {
    char buf[64];
    if (v.kind == KV_KSN) return "SN " + std::to_string(v.payload.sn);
    if (v.kind == KV_KSR) {
        std::snprintf(buf, sizeof buf, "SR %.17g", v.payload.sr);
        return buf;
    }
    return v.kindname();
}

std::vector<kv_t> operands() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<kv_t> v = {kv_t(7),     kv_t(-3),   kv_t(0),    kv_t(-1),    kv_t(INT32_MIN), kv_t(INT32_MAX),
                           kv_t(2.5),   kv_t(-0.5), kv_t(1e-8), kv_t(-1e-8), kv_t(0.0),       kv_t(-0.0),
                           kv_t(1e300), kv_t(nan),  kv_t(inf),  kv_t(3.0),   kv_t(1e-4)};
    v.emplace_back();  // NA
    v.emplace_back().setnu();
    v.emplace_back().seter();
    return v;
}

using binfn = kv_t& (*)(kv_t&, const kv_t&, const kv_t&) noexcept;

TEST(FastPath, TwoOperandOpsAgreeWithValueOperations) {
    const struct {
        int opcode;
        const char* name;
        binfn f;
    } ops[] = {
        {42, "add", ckv::add},  {43, "sub", ckv::sub},    {44, "mul", ckv::mul},      {45, "div", ckv::div},
        {46, "mod", ckv::mod},  {47, "pge", ckv::div100}, {48, "pce", ckv::div10000}, {35, "cmp", ckv::cmp},
        {36, "clt", ckv::lt},   {37, "cle", ckv::le},     {38, "ceq", ckv::eq},       {39, "cge", ckv::ge},
        {40, "cgt", ckv::gt},   {41, "cne", ckv::ne},     {30, "xor", ckv::bxor},     {31, "ior", ckv::bor},
        {32, "and", ckv::band}, {33, "shl", ckv::shl},    {34, "shr", ckv::shr},      {49, "pow", ckv::pow}};
    const std::vector<kv_t> vals = operands();
    for (const auto& o : ops)
        for (const kv_t& x : vals)
            for (const kv_t& y : vals) {
                code c;
                c.push(x);
                c.push(y);
                c.op(o.opcode);
                c.op(29);  // pope
                c.op(1);   // stop
                const outcome r = runboth(c);
                kv_t want;
                o.f(want, x, y);
                const std::string where = std::string(o.name) + " " + show(x) + " " + show(y);
                EXPECT_TRUE(same(r.plain, want))
                    << where << ": plain " << show(r.plain) << ", want " << show(want);
                EXPECT_TRUE(same(r.derived, want))
                    << where << ": handler " << show(r.derived) << ", want " << show(want);
            }
}

// Compound assignments and increments through a global against the value
// operations on a copy of the variable.
TEST(FastPath, AssignmentsThroughVariablesAgree) {
    const struct {
        int opcode;
        const char* name;
        binfn f;
    } ops[] = {{72, "aadd", ckv::add},      {73, "asub", ckv::sub},  {74, "amul", ckv::mul},
               {75, "adiv", ckv::div},      {76, "amod", ckv::mod},  {77, "apge", ckv::div100},
               {78, "apce", ckv::div10000}, {79, "apwr", ckv::pow},  {80, "aand", ckv::band},
               {81, "aior", ckv::bor},      {82, "axor", ckv::bxor}, {83, "ashl", ckv::shl},
               {84, "ashr", ckv::shr}};
    const std::vector<kv_t> vals = operands();
    for (const auto& o : ops)
        for (const kv_t& x : vals)
            for (const kv_t& y : vals) {
                code c;
                c.op32(62, 0);  // ggr 0
                c.push(x);
                c.op(71);  // asgn
                c.op(28);  // pop
                c.op32(62, 0);
                c.push(y);
                c.op(o.opcode);
                c.op(29);
                c.op(1);
                const outcome r = runboth(c);
                kv_t want;
                o.f(want, x, y);
                const std::string where = std::string(o.name) + " " + show(x) + " " + show(y);
                EXPECT_TRUE(same(r.plain, want)) << where << ": plain " << show(r.plain);
                EXPECT_TRUE(same(r.derived, want)) << where << ": handler " << show(r.derived);
                EXPECT_TRUE(same(r.plainvar, want)) << where << ": plain variable " << show(r.plainvar);
                EXPECT_TRUE(same(r.derivedvar, want)) << where << ": handler variable " << show(r.derivedvar);
            }
    // linc/ldec leave the new value, rinc/rdec the old one; the variable
    // steps (integers wrap), reals through the general path.
    const struct {
        int opcode;
        int step;
        bool post;
    } steps[] = {{98, 1, false}, {99, -1, false}, {100, 1, true}, {101, -1, true}};
    for (const auto& s : steps)
        for (const kv_t& x : vals) {
            code c;
            c.op32(62, 0);
            c.push(x);
            c.op(71);
            c.op(28);
            c.op32(62, 0);
            c.op(s.opcode);
            c.op(29);
            c.op(1);
            const outcome r = runboth(c);
            const std::string where = std::to_string(s.opcode) + " " + show(x);
            EXPECT_TRUE(same(r.plain, r.derived))
                << where << ": " << show(r.plain) << " / " << show(r.derived);
            EXPECT_TRUE(same(r.plainvar, r.derivedvar)) << where;
            if (x.kind == KV_KSN) {
                const std::int32_t now = static_cast<std::int32_t>(static_cast<std::uint32_t>(x.payload.sn) +
                                                                   static_cast<std::uint32_t>(s.step));
                EXPECT_TRUE(same(r.plainvar, kv_t(now))) << where;
                EXPECT_TRUE(same(r.plain, kv_t(s.post ? x.payload.sn : now))) << where;
            }
        }
}

// The conditional jumps test truth as kv_t::istrue does (reals by the zero
// rule, NaN true); copies through ggv keep the bits.
TEST(FastPath, TruthAndCopiesAgree) {
    for (const kv_t& x : operands()) {
        for (const int jump : {53, 54}) {  // jrf, jrt: SN 1 when the jump is taken
            code c;
            c.push(x);
            c.op32(jump, 6);  // over the next two instructions
            c.op32(13, 0);    // sii 0, then jr over the other push
            c.op32(52, 3);
            c.op32(13, 1);
            c.op(29);
            c.op(1);
            const outcome r = runboth(c);
            const int taken = jump == 53 ? !x.istrue() : x.istrue() != 0;
            EXPECT_TRUE(same(r.plain, kv_t(taken))) << jump << " " << show(x);
            EXPECT_TRUE(same(r.derived, kv_t(taken))) << jump << " " << show(x);
        }
        code c;
        c.op32(62, 0);
        c.push(x);
        c.op(71);
        c.op(28);
        c.op32(63, 0);  // ggv 0
        c.op(27);       // dup
        c.op(28);
        c.op(29);
        c.op(1);
        const outcome r = runboth(c);
        EXPECT_TRUE(same(r.plain, x)) << "ggv " << show(x) << ": " << show(r.plain);
        EXPECT_TRUE(same(r.derived, x)) << "ggv " << show(x) << ": " << show(r.derived);
    }
}

}  // namespace
