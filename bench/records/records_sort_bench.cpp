// Sorting a memory-backed sheet by one data column against std::sort.
//
// Data: a sheet on a two-block memory vector, 1,000,000 data rows x 4
// columns (FR 1, FC 0); data column 0 holds random integers (SN case) or
// texts of 8-16 characters (ST case), the other columns numbers.
// Ours: sortrowsby("0"). Baseline: std::sort of (key, row) pairs
// (std::string keys for texts), then the permutation applied to a
// 1,000,000 x 4 array of 24-byte records. Both run in each iteration on
// the same data; the "ratio" counter is ours / baseline.
// "file100k" times a file-backed sort of 100,000 rows against the same sort
// on memory; its "ratio" is file / memory. "file100k_runs" does the same
// with a 1 MB sort budget, so that the file's rows go through runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "fields/ffvf.h"
#include "fields/fvm.h"
#include "rcs/keyprog.h"
#include "rcs/wrcs.h"

namespace {

using clk = std::chrono::steady_clock;

struct rec24 {
    unsigned char b[24];
};

struct memsheet {
    std::vector<unsigned char> fixed, heap;
    chfvkv::cfmvm fv;
    cwrcs w;
    memsheet(std::size_t cells, std::size_t heapsize)
        : fixed(cells * 24, 0),
          heap(heapsize, 0),
          fv(fixed.data(), static_cast<int>(fixed.size()), heap.data(), static_cast<int>(heap.size())),
          w(&fv) {
        w.load();
        w.setfc(0);
        w.applyspec();
    }
};

std::uint32_t rnd(std::uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

std::string randtext(std::uint32_t& s) {
    std::string t(8 + rnd(s) % 9, 'a');
    for (char& c : t) c = static_cast<char>('a' + rnd(s) % 26);
    return t;
}

void fillsheet(cwrcs& w, int rows, bool text, std::vector<int>& ikeys, std::vector<std::string>& skeys) {
    std::uint32_t s = 99;
    for (int r = 0; r < rows; ++r) {
        if (text) {
            skeys.push_back(randtext(s));
            w.setst(r, 0, skeys.back().c_str());
        } else {
            ikeys.push_back(static_cast<int>(rnd(s)));
            w.setsi(r, 0, ikeys.back());
        }
        for (int c = 1; c < 4; ++c) w.setsi(r, c, r);
    }
}

double baseline(bool text, const std::vector<int>& ikeys, const std::vector<std::string>& skeys,
                std::vector<rec24>& recs, std::vector<rec24>& out) {
    const auto t0 = clk::now();
    std::vector<int> order;
    if (text) {
        std::vector<std::pair<std::string, int>> v;
        v.reserve(skeys.size());
        for (std::size_t i = 0; i < skeys.size(); ++i) v.emplace_back(skeys[i], static_cast<int>(i));
        std::sort(v.begin(), v.end());
        for (auto& p : v) order.push_back(p.second);
    } else {
        std::vector<std::pair<int, int>> v;
        v.reserve(ikeys.size());
        for (std::size_t i = 0; i < ikeys.size(); ++i) v.emplace_back(ikeys[i], static_cast<int>(i));
        std::sort(v.begin(), v.end());
        for (auto& p : v) order.push_back(p.second);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(&out[i * 4], &recs[static_cast<std::size_t>(order[i]) * 4], 4 * sizeof(rec24));
    benchmark::DoNotOptimize(out.data());
    return std::chrono::duration<double>(clk::now() - t0).count();
}

void BM_sort(benchmark::State& state, bool text) {
    const int rows = 1000000;
    static memsheet* sheets[2] = {nullptr, nullptr};
    static std::vector<int> ikeys;
    static std::vector<std::string> skeys;
    memsheet*& m = sheets[text ? 1 : 0];
    if (!m) {
        m = new memsheet(static_cast<std::size_t>(rows + 1) * 4 + 16, 40u * 1000 * 1000);
        fillsheet(m->w, rows, text, ikeys, skeys);
    }
    const std::vector<unsigned char> snapshot = m->fixed;
    std::vector<rec24> recs(static_cast<std::size_t>(rows) * 4), out(recs.size());
    double ours = 0, base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(m->fixed.data(), snapshot.data(), snapshot.size());
        state.ResumeTiming();
        const auto t0 = clk::now();
        m->w.sortrowsby("0");
        ours += std::chrono::duration<double>(clk::now() - t0).count();
        base += baseline(text, ikeys, skeys, recs, out);
    }
    state.counters["ratio"] = ours / base;
    mxbench::target(state, 1.5);
    state.counters["ours_ms"] = 1000 * ours / static_cast<double>(state.iterations());
    state.counters["base_ms"] = 1000 * base / static_cast<double>(state.iterations());
}

// A file-backed sort of 100,000 rows against the same sort in memory, with
// the given sort budget (negative: the default).
void filesort(benchmark::State& state, std::int64_t budget) {
    const int rows = 100000;
    char tmpl[] = "/tmp/mxsortXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string f = dir + "/s.f", v = dir + "/s.v";
    const std::int64_t was = crcs::setsortbudget(budget);
    double file = 0, mem = 0;
    for (auto _ : state) {
        std::vector<int> ik;
        std::vector<std::string> sk;
        chfvkv::cffvf store(f.c_str(), v.c_str());
        cwrcs w(&store);
        w.load();
        w.setfc(0);
        w.applyspec();
        fillsheet(w, rows, false, ik, sk);
        auto t0 = clk::now();
        w.sortrowsby("0");
        file += std::chrono::duration<double>(clk::now() - t0).count();
        w.save(1);
        memsheet m(static_cast<std::size_t>(rows + 1) * 4 + 16, 1000000);
        fillsheet(m.w, rows, false, ik, sk);
        t0 = clk::now();
        m.w.sortrowsby("0");
        mem += std::chrono::duration<double>(clk::now() - t0).count();
    }
    crcs::setsortbudget(was);
    rmdir(dir.c_str());
    state.counters["file_over_memory"] = file / mem;
    state.counters["ratio"] = file / mem;
    state.counters["file_ms"] = 1000 * file / static_cast<double>(state.iterations());
    state.counters["mem_ms"] = 1000 * mem / static_cast<double>(state.iterations());
}

void BM_file100k(benchmark::State& state) {
    filesort(state, -1);
    mxbench::target(state, 3);
}

// The same past a 1 MB budget: the block is put in order in runs through a
// scratch file (information).
void BM_file100k_runs(benchmark::State& state) { filesort(state, std::int64_t{1} << 20); }

BENCHMARK_CAPTURE(BM_sort, sn, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_sort, st, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_file100k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_file100k_runs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
