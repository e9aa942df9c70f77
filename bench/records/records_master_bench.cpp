// Loading a data master and searching it by key, against plain C++.
//
// Data: a generated ".dt" of 200,000 rows, columns si, si, amt2, jymd,
// string l20, string l40; index byname on the l20 name (records ordered
// themselves) and index bycode ("^pos") on the first si column.
// "load": reset + load, against reading the same file line by line,
// splitting the "!!dataline" payloads, converting the numbers with
// std::from_chars into fixed structs (texts copied into char arrays) and
// std::sort of two permutations by the same keys. Target ratio <= 1.5.
// "find_name"/"find_code": 1,000,000 random eq lookups on each index (half
// hits), against std::lower_bound over the sorted keys (find_code <= 2;
// find_name is informational: its keys are the index's fixed-width padded
// texts, compared as the index orders them, against the baseline's plain
// std::string comparison); "umap" reports std::unordered_map lookups of the
// same keys for information. All sides run in each iteration on the same inputs, taking
// turns in chunks of 10,000; the "ratio" counter is ours / baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/benchutil.h"
#include "recol/master.h"

namespace {

using clk = std::chrono::steady_clock;
constexpr int kRows = 200000;
constexpr int kLookups = 1000000;

std::uint32_t rnd(std::uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

std::string name(int i) {
    char b[24];
    std::snprintf(b, sizeof b, "N%07d", (i * 7919) % 1000003);
    return b;
}

struct data_t {
    std::string path;
    std::vector<std::string> names;   // sorted
    std::vector<std::int32_t> codes;  // sorted
    std::vector<std::string> probenames;
    std::vector<std::int32_t> probecodes;
};

const data_t& data() {
    static data_t d = [] {
        data_t d;
        d.path = "/tmp/records_master_bench_" + std::to_string(::getpid()) + ".dt";
        std::FILE* f = std::fopen(d.path.c_str(), "wb");
        std::fprintf(f, "!!schemasize nrec 1 ndx 2 ncol 7 nseg 2 nssp 400 ntyp 6\n");
        std::fprintf(f,
                     "!!schema |item|code si|qty si|price amt2|day jymd|name string l20|text string l40|"
                     "pos si|*byname name|#bycode ^pos code\n");
        std::fprintf(f, "!!datasize %d\n!!specline |code|qty|price|day|name|text\n", kRows);
        std::uint32_t s = 11;
        for (int i = 0; i < kRows; ++i) {
            const int code = static_cast<int>(rnd(s) % 1000000);
            d.codes.push_back(code);
            d.names.push_back(name(i));
            std::fprintf(f, "!!dataline |%d|%d|%d.%02d|%d|%s|description of item %d\n", code, i % 1000,
                         i % 5000, i % 100, 20200101 + i % 28, d.names.back().c_str(), i);
        }
        std::fclose(f);
        std::sort(d.names.begin(), d.names.end());
        std::sort(d.codes.begin(), d.codes.end());
        for (int i = 0; i < kLookups; ++i) {
            const bool hit = rnd(s) & 1;
            d.probenames.push_back(hit ? d.names[rnd(s) % kRows]
                                       : name(kRows + static_cast<int>(rnd(s) % kRows)) + "x");
            d.probecodes.push_back(hit ? d.codes[rnd(s) % kRows]
                                       : 1000000 + static_cast<int>(rnd(s) % 1000000));
        }
        return d;
    }();
    return d;
}

struct row_t {
    std::int32_t code, qty;
    std::int64_t price;
    std::int32_t day;
    char name[20];
    char text[40];
};

double baseline_load(const std::string& path) {
    const auto t0 = clk::now();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<row_t> rows;
    static char line[20002];
    while (std::fgets(line, sizeof line, f)) {
        const char* at = std::strstr(line, "!!dataline");
        if (!at) continue;
        std::size_t len = std::strlen(line);
        while (len && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
        const char* p = at + 11;
        const char sep = *p++;
        const char* fld[6];
        std::size_t fl[6];
        int n = 0;
        while (n < 6) {
            const char* e = std::strchr(p, sep);
            fld[n] = p;
            fl[n] = e ? static_cast<std::size_t>(e - p) : std::strlen(p);
            ++n;
            if (!e) break;
            p = e + 1;
        }
        if (n < 6) continue;
        row_t r{};
        std::from_chars(fld[0], fld[0] + fl[0], r.code);
        std::from_chars(fld[1], fld[1] + fl[1], r.qty);
        double pr = 0;
        std::from_chars(fld[2], fld[2] + fl[2], pr);
        r.price = static_cast<std::int64_t>(pr * 100);
        std::from_chars(fld[3], fld[3] + fl[3], r.day);
        std::memcpy(r.name, fld[4], std::min<std::size_t>(fl[4], 19));
        std::memcpy(r.text, fld[5], std::min<std::size_t>(fl[5], 39));
        rows.push_back(r);
    }
    std::fclose(f);
    std::vector<int> p1(rows.size()), p2(rows.size());
    std::iota(p1.begin(), p1.end(), 0);
    std::iota(p2.begin(), p2.end(), 0);
    std::sort(p1.begin(), p1.end(),
              [&](int a, int b) { return std::strcmp(rows[a].name, rows[b].name) < 0; });
    std::sort(p2.begin(), p2.end(), [&](int a, int b) { return rows[a].code < rows[b].code; });
    benchmark::DoNotOptimize(p1.data());
    benchmark::DoNotOptimize(p2.data());
    return std::chrono::duration<double>(clk::now() - t0).count();
}

void load(benchmark::State& st) {
    const data_t& d = data();
    double ours = 0, base = 0;
    for (auto _ : st) {
        const auto t0 = clk::now();
        {
            crecol::cmaster m;
            m.reset(d.path.c_str());
            if (m.load() != 0) st.SkipWithError("load failed");
        }
        ours += std::chrono::duration<double>(clk::now() - t0).count();
        base += baseline_load(d.path);
    }
    st.counters["ours_s"] = ours / static_cast<double>(st.iterations());
    st.counters["base_s"] = base / static_cast<double>(st.iterations());
    st.counters["ratio"] = ours / base;
    mxbench::target(st, 1.5);
}

crecol::cmaster& loaded() {
    static crecol::cmaster m(data().path.c_str());
    static const int ok = m.load();
    (void)ok;
    return m;
}

template <bool Text>
void find(benchmark::State& st) {
    const data_t& d = data();
    crecol::cmaster& m = loaded();
    const int ndx = Text ? 0 : 1;
    double ours = 0, base = 0, umap = 0;
    std::unordered_map<std::string, int> us;
    std::unordered_map<std::int32_t, int> ui;
    for (int i = 0; i < kRows; ++i) {
        us.emplace(d.names[i], i);
        ui.emplace(d.codes[i], i);
    }
    // The three sides take turns in chunks, so that a slower spell of the
    // machine weighs on all of them alike.
    constexpr int kChunk = 10000;
    for (auto _ : st) {
        int hits = 0;
        for (int from = 0; from < kLookups; from += kChunk) {
            const int to = std::min(kLookups, from + kChunk);
            auto t0 = clk::now();
            for (int i = from; i < to; ++i)
                hits += Text ? m.find(ndx, d.probenames[i].c_str()) == 0 : m.find(ndx, d.probecodes[i]) == 0;
            auto t1 = clk::now();
            ours += std::chrono::duration<double>(t1 - t0).count();
            for (int i = from; i < to; ++i) {
                if constexpr (Text) {
                    auto it = std::lower_bound(d.names.begin(), d.names.end(), d.probenames[i]);
                    hits -= it != d.names.end() && *it == d.probenames[i];
                } else {
                    auto it = std::lower_bound(d.codes.begin(), d.codes.end(), d.probecodes[i]);
                    hits -= it != d.codes.end() && *it == d.probecodes[i];
                }
            }
            t0 = clk::now();
            base += std::chrono::duration<double>(t0 - t1).count();
            for (int i = from; i < to; ++i) {
                if constexpr (Text)
                    hits += us.count(d.probenames[i]) > 0;
                else
                    hits += ui.count(d.probecodes[i]) > 0;
            }
            umap += std::chrono::duration<double>(clk::now() - t0).count();
        }
        benchmark::DoNotOptimize(hits);
    }
    const double per = 1e9 / (static_cast<double>(st.iterations()) * kLookups);
    st.counters["ours_ns"] = ours * per;
    st.counters["base_ns"] = base * per;
    st.counters["ratio"] = ours / base;
    st.counters["umap_ratio"] = ours / umap;
    // Finding by code is held to 2x; by name it has no target.
    if (!Text) mxbench::target(st, 2);
}

BENCHMARK(load)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(find<true>)->Name("find_name")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(find<false>)->Name("find_code")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(data().path.c_str());
    return 0;
}
