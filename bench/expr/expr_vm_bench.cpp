// The stack machine against Lua 5.4 through its C API, measured in the
// same run on the same work, rounds interleaved; the best round of each
// side counts. Prints each ratio (ours / Lua's) with its target; with
// --check the program exits 1 when a target is missed.
//  1. loop: s += i * 2 % 7 for i from 0 to 999999 (target <= 2x);
//  2. per-row formula (a - b) / a * 100 over 100000 rows, a and b set per
//     row in the external area (target <= 1.5x);
//  3. the loop in plain C++ (information only).
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "programs.h"
#include "common/benchutil.h"
#include "expr/asm.h"
#include "expr/cex.h"
#include "expr/slots.h"

namespace {

using exprbench::kLoopAsm;
using exprbench::kRowAsm;
using exprbench::kRows;

using mxbench::seconds;

// Rounds of each pair; the best round of each side counts (the machine may
// be loaded by other work).
constexpr int kRounds = 15;

const char* kLoopLua = "local s = 0 for i = 0, 999999 do s = s + i * 2 % 7 end return s";
const char* kRowLua = "return function(a, b) return (a - b) / a * 100 end";

struct result {
    double ours = 1e30, lua = 1e30;
};

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);

    // 1. The loop.
    cev::tprog<2000> loop;
    cevslots data, xval;
    cev::cex m(&loop, &data, &xval, nullptr);
    m.nglobals = 2;
    if (cev::assemble(&loop, kLoopAsm, -1, 10, 0) != 0 || luaL_loadstring(L, kLoopLua) != 0) {
        std::fprintf(stderr, "set-up failed\n");
        return 2;
    }
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    long long luasum = 0, oursum = 0, cppsum = 0;
    result r1;
    double cpp = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const double a = seconds([&] {
            m.run();
            oursum = m.result.payload.sn;
        });
        const double b = seconds([&] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
            lua_pcall(L, 0, 1, 0);
            luasum = lua_tointeger(L, -1);
            lua_pop(L, 1);
        });
        const double c = seconds([&] {
            volatile int n = 1000000;
            long long s = 0;
            for (int i = 0; i < n; ++i) s += i * 2 % 7;
            cppsum = s;
        });
        r1.ours = std::min(r1.ours, a);
        r1.lua = std::min(r1.lua, b);
        cpp = std::min(cpp, c);
    }
    if (oursum != luasum || oursum != cppsum) {
        std::fprintf(stderr, "loop sums differ: %lld %lld %lld\n", oursum, luasum, cppsum);
        return 2;
    }

    // 2. The per-row formula.
    cev::tprog<200> row;
    cev::cex rm(&row, &data, &xval, nullptr);
    cev::assemble(&row, kRowAsm, -1, 10, 0);
    luaL_dostring(L, kRowLua);
    const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    result r2;
    double oursacc = 0, luaacc = 0;
    for (int round = 0; round < kRounds; ++round) {
        oursacc = luaacc = 0;
        const double a = seconds([&] {
            for (int i = 1; i <= kRows; ++i) {
                xval.items[0].setsr_sd(100.0 + i);
                xval.items[1].setsr_sd(i * 0.5);
                rm.run();
                oursacc += rm.result.payload.sr;
            }
        });
        const double b = seconds([&] {
            for (int i = 1; i <= kRows; ++i) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
                lua_pushnumber(L, 100.0 + i);
                lua_pushnumber(L, i * 0.5);
                lua_pcall(L, 2, 1, 0);
                luaacc += lua_tonumber(L, -1);
                lua_pop(L, 1);
            }
        });
        r2.ours = std::min(r2.ours, a);
        r2.lua = std::min(r2.lua, b);
    }
    lua_close(L);
    if (oursacc - luaacc > 1e-6 * luaacc || luaacc - oursacc > 1e-6 * luaacc) {
        std::fprintf(stderr, "row sums differ: %f %f\n", oursacc, luaacc);
        return 2;
    }

    const mxbench::pairline loopline("loop s += i * 2 % 7, 1M rounds (vm / lua)", 2, r1.ours, r1.lua);
    const mxbench::pairline rowline("per-row (a - b) / a * 100, 100k rows (vm / lua)", 1.5, r2.ours, r2.lua);
    loopline.print();
    rowline.print();
    std::printf("%-44s ours %.4fs base %.4fs ratio %.1f (information)\n", "loop vs plain C++", r1.ours, cpp,
                r1.ours / cpp);
    if (check && (loopline.ratio() > loopline.target || rowline.ratio() > rowline.target)) return 1;
    return 0;
}
