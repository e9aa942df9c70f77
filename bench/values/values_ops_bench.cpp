// Value operators against their standard-library baselines, in the same
// run: add/mul/compare on mixed SN/SR pairs vs a std::variant visitor, SR
// word round trips vs "%a" + strtod, and the tight SR scan vs strtod. Each
// pair prints its ratio (ours / baseline); targets <= 2 (operators), <= 1.5
// (word round trips), <= 2 (tight scan).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "common/benchutil.h"
#include "values/cdm.h"
#include "values/kv.h"
#include "values/kvops.h"

namespace {

using var_t = std::variant<std::monostate, std::int32_t, double, std::string>;

// The baseline's kind dispatch: ints add as ints, mixed pairs as doubles.
struct addv {
    var_t operator()(std::int32_t a, std::int32_t b) const {
        // The sum is taken in unsigned arithmetic because signed overflow is undefined: 2147483647
        // + 1 wraps to -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    var_t operator()(std::int32_t a, double b) const { return a + b; }
    var_t operator()(double a, std::int32_t b) const { return a + b; }
    var_t operator()(double a, double b) const { return a + b; }
    // Catches the pairs that have no arithmetic. std::visit needs a call with the same return type
    // for all 16 pairs of the four alternatives; the four numeric pairs pick the exact overloads
    // above, and the other 12 land here and give the empty value.
    template <class A, class B>
    var_t operator()(const A&, const B&) const {
        return std::monostate{};
    }
};
// Works like addv, with the same return type for every pair, so its result can be assigned back to
// the variant and visited again.
struct mulv {
    var_t operator()(std::int32_t a, std::int32_t b) const {
        // Unsigned again, so that overflow wraps: 65536 * 65536 gives 0.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
    var_t operator()(std::int32_t a, double b) const { return a * b; }
    var_t operator()(double a, std::int32_t b) const { return a * b; }
    var_t operator()(double a, double b) const { return a * b; }
    template <class A, class B>
    var_t operator()(const A&, const B&) const {
        return std::monostate{};
    }
};
// Returns -1, 0 or 1 for less, equal or greater, and 2 for a pair that is not numeric. These are
// the same four codes that the measured side hands to ckv::compare, so both loops sum the same
// kind of result.
struct cmpv {
    int operator()(std::int32_t a, std::int32_t b) const { return a < b ? -1 : a > b; }
    int operator()(std::int32_t a, double b) const { return a < b ? -1 : a > b; }
    int operator()(double a, std::int32_t b) const { return a < b ? -1 : a > b; }
    int operator()(double a, double b) const { return a < b ? -1 : a > b; }
    template <class A, class B>
    int operator()(const A&, const B&) const {
        return 2;
    }
};

// Both vectors must be filled with the same values in the same order, or the two sides would do
// different work. Every third entry is a double (index 0 is 1.0, index 3 is 2.5) and the rest are
// ints (index 8 is 9), which mixes the kinds.
void BM_AddMulCompare(benchmark::State& state) {
    std::vector<ckv::kv_t> kv;
    std::vector<var_t> vv;
    for (int i = 0; i < 64; ++i) {
        if (i % 3 == 0) {
            kv.emplace_back(i * 0.5 + 1);
            vv.emplace_back(i * 0.5 + 1);
        } else {
            kv.emplace_back(i + 1);
            vv.emplace_back(std::int32_t{i + 1});
        }
    }
    mxbench::interleave_items(
        state, 50000000, 4,
        [&](long n) {
            ckv::kv_t r;
            long s = 0;
            for (long i = 0; i < n; ++i) {
                const ckv::kv_t& x = kv[i & 63];
                // x moves on every iteration and y once in 64, so all 4,096 pairs come up before
                // any repeats. The masks rely on the vectors holding exactly 64 entries.
                const ckv::kv_t& y = kv[(i >> 6) & 63];
                ckv::add(r, x, y);
                // r is both the target and the left operand, so mul has to read it before
                // overwriting it.
                ckv::mul(r, r, y);
                s += ckv::compare(r, x, -1, 0, 1, 2);
            }
            benchmark::DoNotOptimize(s);
        },
        [&](long n) {
            long s = 0;
            for (long i = 0; i < n; ++i) {
                const var_t& x = vv[i & 63];
                const var_t& y = vv[(i >> 6) & 63];
                // For i = 200, x is entry 8 (the int 9) and y is entry 3 (2.5): the sum is 11.5,
                // the product 28.75, and the comparison with 9 adds 1 to s.
                var_t r = std::visit(addv{}, x, y);
                r = std::visit(mulv{}, r, y);
                s += std::visit(cmpv{}, r, x);
            }
            benchmark::DoNotOptimize(s);
        });
    mxbench::target(state, 2);
}

void BM_SrWordRoundTrip(benchmark::State& state) {
    std::vector<double> vals;
    // Odd entries are multiples of 1234.5678 and even ones are reciprocals of odd numbers from 3
    // up, such as 1/3 and 0.2. Those reciprocals have no exact binary form, so their words need
    // the full run of digits.
    for (int i = 0; i < 64; ++i) vals.push_back(i % 2 ? i * 1234.5678 : 1.0 / (i + 3));
    ckv::cdm::csr o;
    mxbench::interleave_items(
        state, 5000000, 4,
        [&](long n) {
            char buf[64];
            double s = 0;
            for (long i = 0; i < n; ++i) {
                o.toword(buf, sizeof buf, &vals[i & 63], nullptr);
                double back;
                o.fromword(&back, nullptr, buf);
                s += back;
            }
            benchmark::DoNotOptimize(s);
        },
        [&](long n) {
            char buf[64];
            double s = 0;
            for (long i = 0; i < n; ++i) {
                // "%a" writes the double in hexadecimal, which is exact, so strtod returns the
                // same value and the baseline is a lossless round trip too.
                std::snprintf(buf, sizeof buf, "%a", vals[i & 63]);
                s += std::strtod(buf, nullptr);
            }
            benchmark::DoNotOptimize(s);
        });
    mxbench::target(state, 1.5);
}

void BM_SrScanTight(benchmark::State& state) {
    // Two of the texts run on into letters, where strtod stops: it reads 7705.26 and 314.159 from
    // them. The loops pick a text with i & 3, so the array must keep four entries.
    const char* texts[] = {"7705.26more", "-0.125", "3.14159e+2x", "12345.678"};
    ckv::cdm::csr o;
    mxbench::interleave_items(
        state, 5000000, 4,
        [&](long n) {
            double s = 0;
            for (long i = 0; i < n; ++i) {
                // Cleared for each text, so a scan that stores nothing adds 0 instead of the
                // previous number.
                double v = 0;
                o.scantight(&v, texts[i & 3]);
                s += v;
            }
            benchmark::DoNotOptimize(s);
        },
        [&](long n) {
            double s = 0;
            for (long i = 0; i < n; ++i) s += std::strtod(texts[i & 3], nullptr);
            benchmark::DoNotOptimize(s);
        });
    mxbench::target(state, 2);
}

}  // namespace

// The iteration count is fixed rather than calibrated by the library, as each iteration already
// covers a large batch of items.
BENCHMARK(BM_AddMulCompare)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrWordRoundTrip)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrScanTight)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
