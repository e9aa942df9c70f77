// The expression compiler's output and speed, measured in the same run on
// the same work, rounds interleaved, one line per pair with its ratio and
// target (ours / baseline); with --check the program exits 1 when a target
// is missed.
//  1. loop: s += i * 2 % 7 for i from 0 to 999999, compiled from source,
//     against the hand-assembled program (target <= 1.1x);
//  2. per-row formula (a - b) / a * 100 over 100000 rows, a and b external
//     values set per row, compiled against hand-assembled (target <= 1.1x);
//  3. compile speed: a 200-character formula with 20 names, compiled 10000
//     times, against luaL_loadstring of the same expression (target <= 2x).
#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "programs.h"
#include "common/benchutil.h"
#include "expr/asm.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cex.h"
#include "expr/scope.h"
#include "expr/slots.h"

namespace {

using exprbench::kLoopAsm;
using exprbench::kRowAsm;
using exprbench::kRows;

const char* kLoopSrc = "gvar s, i; s = 0; for (i = 0; i < 1000000; i++) s += i * 2 % 7; s";
const char* kRowSrc = "(a - b) / a * 100";

// Twenty names and a formula of about 200 characters over them.
const char* kNames[20] = {"price", "volume", "shares", "assets", "equity", "debt",  "sales",
                          "costs", "profit", "taxes",  "staff",  "wages",  "rents", "loans",
                          "cash",  "stock",  "bonds",  "land",   "plant",  "fees"};
const char* kFormula =
    "(price * shares + assets - debt) / (equity + 1) * 100 + (sales - costs - taxes) / "
    "(staff + wages) - (rents + loans) * 2 + cash / (stock + bonds + 1) - land * plant / "
    "(fees + 3) + profit * volume";
constexpr int kCompiles = 10000;
constexpr int kRounds = 10;

void require(bool ok, const char* what) {
    if (!ok) mxbench::fail("set-up failed: %s", what);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

    cevslots data, xval;

    // 1. The loop.
    cev::tprog<2000> handloop, comploop;
    require(cev::assemble(&handloop, kLoopAsm, -1, 10, 0) == 0, "loop assembly");
    cevsymtabs loopscopes;
    cev::ccg loopcg(&comploop, &loopscopes, nullptr, nullptr);
    cev::cex hand(&handloop, &data, &xval, nullptr);
    cev::cex comp(&comploop, &data, &xval, nullptr);
    cev::ccx loopcx(&loopcg, &comp);
    require(loopcx.compiletext(kLoopSrc) == 0, "loop compile");
    hand.nglobals = 2;
    mxbench::pairline loop("compiled loop / hand-assembled", 1.1);
    long long handsum = 0, compsum = 0;
    for (int r = 0; r <= 7; ++r) {
        loop.time(
            [&] {
                loopcx.run();
                compsum = comp.result.payload.sn;
            },
            [&] {
                hand.run();
                handsum = hand.result.payload.sn;
            },
            r > 0);
        if (compsum != handsum || compsum == 0)
            mxbench::fail("loop sums differ: %lld %lld", compsum, handsum);
    }

    // 2. The per-row formula.
    cev::tprog<200> handrow, comprow;
    require(cev::assemble(&handrow, kRowAsm, -1, 10, 0) == 0, "row assembly");
    cevsymtabs rowscopes;
    rowscopes.addx("a", -1, 1);
    rowscopes.addx("b", -1, 1);
    cev::ccg rowcg(&comprow, &rowscopes, nullptr, nullptr);
    cev::cex handrm(&handrow, &data, &xval, nullptr);
    cev::cex comprm(&comprow, &data, &xval, nullptr);
    cev::ccx rowcx(&rowcg, &comprm);
    require(rowcx.compiletext(kRowSrc) == 0, "row compile");
    mxbench::pairline row("compiled per-row formula / hand-assembled", 1.1);
    // Interleaved in chunks of rows, so that a busy machine disturbs both
    // sides alike.
    constexpr int kChunk = 10000;
    double handacc = 0, compacc = 0;
    for (int r = 0; r <= 7; ++r) {
        handacc = compacc = 0;
        for (int from = 1; from <= kRows; from += kChunk) {
            const int to = from + kChunk - 1;
            row.time(
                [&] {
                    for (int i = from; i <= to; ++i) {
                        xval.items[0].setsr_sd(100.0 + i);
                        xval.items[1].setsr_sd(i * 0.5);
                        rowcx.run();
                        compacc += comprm.result.payload.sr;
                    }
                },
                [&] {
                    for (int i = from; i <= to; ++i) {
                        xval.items[0].setsr_sd(100.0 + i);
                        xval.items[1].setsr_sd(i * 0.5);
                        handrm.run();
                        handacc += handrm.result.payload.sr;
                    }
                },
                r > 0);
        }
        if (compacc != handacc || compacc == 0) mxbench::fail("row sums differ: %f %f", compacc, handacc);
    }

    // 3. Compile speed.
    require(std::strlen(kFormula) >= 190 && std::strlen(kFormula) <= 210, "formula length");
    cevsymtabs fscopes;
    for (const char* n : kNames) fscopes.addx(n, -1, 1);
    cev::tprog<2000> fprog;
    cev::ccg fcg(&fprog, &fscopes, nullptr, nullptr);
    fprog.count = 0;
    require(fcg.compiletext(kFormula) == 0, "formula compile");
    lua_State* L = luaL_newstate();
    const std::string lua = std::string("return ") + kFormula;
    require(luaL_loadstring(L, lua.c_str()) == LUA_OK, "lua load");
    lua_pop(L, 1);
    mxbench::pairline speed("compile 200-character formula / luaL_loadstring", 2.0);
    int failed = 0;
    for (int r = 0; r <= kRounds; ++r) {
        speed.time(
            [&] {
                for (int i = 0; i < kCompiles / kRounds; ++i) {
                    fprog.count = 0;
                    failed += fcg.compiletext(kFormula) != 0;
                }
            },
            [&] {
                for (int i = 0; i < kCompiles / kRounds; ++i) {
                    failed += luaL_loadstring(L, lua.c_str()) != LUA_OK;
                    lua_pop(L, 1);
                }
            },
            r > 0);
    }
    lua_close(L);
    if (failed) mxbench::fail("%d compiles failed", failed);

    loop.print();
    row.print();
    speed.print();
    std::printf("compile: %.1f us per formula (information)\n", speed.ours * 1e6 / kCompiles);
    if (check && (loop.ratio() > loop.target || row.ratio() > row.target || speed.ratio() > speed.target))
        return 1;
    return 0;
}
