// Memory stream, bzip2 streams and the ini walker against their baselines.
// Each iteration times ours and the baseline on the same inputs, one after
// the other; the counter "ratio" is our time over the baseline's. Targets:
// <= 1.5 for the memory stream, <= 1.3 for bzip2 compression and
// decompression ("dratio"), <= 1.5 for the ini walker.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "streams/cfh.h"
#include "streams/cini.h"
#include "streams/cmb.h"
#include "streams/cz.h"

namespace {

// The scratch folder of the run, removed at exit.
const mxbench::scratch& tmp() {
    // Created at the first call, so the folder exists before corpusfile or a benchmark asks for a
    // path in it.
    static const mxbench::scratch d("wrapz");
    return d;
}

// 32 MiB of mixed text and binary bytes in a file; its path.
const std::string& corpusfile() {
    // The lambda runs once, at the first call; later calls return the stored path without writing
    // the file again.
    static std::string path = [] {
        std::string s;
        s.reserve(32u << 20);
        // The fixed seed makes the corpus the same on every run, so ratios of different runs
        // compare the same input.
        unsigned x = 1;
        const char* words[] = {"company ", "record ", "Merovanix ", "ltd ", "\n", "2024-01-01 ", "1234.50 "};
        while (s.size() < (32u << 20)) {
            x = x * 1103515245u + 12345u;
            // Choices come from the upper bits because the low bits of such a generator repeat
            // after short periods. Bits 16 and 17 pick a raw byte about one time in four,
            // otherwise a word. The first step gives x = 1103527590: x >> 16 is 16838, which
            // leaves 2 modulo 4, so a word follows, and x >> 20 is 1052, which picks index 2.
            if ((x >> 16) % 4 == 0)
                s.push_back(static_cast<char>(x >> 8));
            else
                s += words[(x >> 20) % 7];
        }
        // The last word can run up to 10 bytes past the limit; this cuts the text to exactly 32
        // MiB.
        s.resize(32u << 20);
        std::string p = tmp().path("corpus");
        if (!mxbench::writefile(p, s.data(), s.size())) mxbench::fail("cannot write %s", p.c_str());
        return p;
    }();
    return path;
}

void BM_CmbVsMemcpy(benchmark::State& state) {
    const int total = 256 << 20, piece = 4096;
    // Both sides work on these same buffers. The vectors fill their memory on construction, so the
    // first timed pass doesn't pay for touching new pages.
    std::vector<char> block(static_cast<std::size_t>(total)), chunk(piece, 'x');
    mxbench::interleave(
        state,
        [&] {
            cab::cmb m(block.data(), total, 0);
            for (int i = 0; i < total; i += piece) m.write(chunk.data(), piece);
            // Back to the start, or the reads would begin where the last write ended. The baseline
            // likewise makes one full pass of 65,536 writes, then one of reads.
            m.seek(0, 0);
            for (int i = 0; i < total; i += piece) m.read(chunk.data(), piece);
        },
        [&] {
            for (int i = 0; i < total; i += piece) std::memcpy(block.data() + i, chunk.data(), piece);
            for (int i = 0; i < total; i += piece) std::memcpy(chunk.data(), block.data() + i, piece);
        },
        {.first = mxbench::order::ours_first, .after = [&] { benchmark::DoNotOptimize(chunk.data()); }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_CmbVsMemcpy)->Iterations(3)->Unit(benchmark::kMillisecond);

// Compression (counter "ratio") and decompression ("dratio") against the
// bzip2 tool, at level 9.
void BM_Cz9VsTool(benchmark::State& state) {
    const std::string& in = corpusfile();
    const std::string out = tmp().path("ours.bz2");
    const std::string pack = "bzip2 -9 -c " + in + " > " + tmp().path("tool.bz2");
    // The tool unpacks the file our side has just written, so both decompressors get the same
    // input, and a stream the tool rejects ends the benchmark with an error. The compression step
    // therefore has to come first in each iteration.
    const std::string unpack = "bzip2 -dc " + out + " > /dev/null";
    mxbench::pairtimes c, d;
    for (auto _ : state) {
        c.time(
            [&] {
                cab::cfh src, dst;
                src.fopen(in.c_str(), "rb");
                dst.fopen(out.c_str(), "wb");
                auto z = std::make_unique<cab::cz9>(&dst, 'W');
                std::vector<char> buf(65536);
                int n;
                while ((n = src.read(buf.data(), 65536)) > 0) z->write(buf.data(), n);
                // Closed before dst, because the end of a bzip2 stream is written only once the
                // input is known to be complete and still has to reach the file.
                z->close();
                src.close();
                dst.close();
            },
            [&] {
                if (std::system(pack.c_str()) != 0) state.SkipWithError("bzip2");
            });
        d.time(
            [&] {
                cab::cfh src;
                src.fopen(out.c_str(), "rb");
                auto z = std::make_unique<cab::cz9>(&src, 'R');
                std::vector<char> buf(65536);
                long long total = 0;
                int n;
                while ((n = z->read(buf.data(), 65536)) > 0) total += n;
                benchmark::DoNotOptimize(total);
                src.close();
            },
            [&] {
                if (std::system(unpack.c_str()) != 0) state.SkipWithError("bzip2");
            });
    }
    state.counters["ratio"] = c.ratio();
    state.counters["dratio"] = d.ratio();
    // Both stay at or below 1.3; the summary reads the compression's.
    mxbench::target(state, 1.3);
}
BENCHMARK(BM_Cz9VsTool)->Iterations(2)->Unit(benchmark::kMillisecond);

// Overrides nothing, so the benchmark measures the walk itself. It only supplies the name and line
// buffers; their addresses can go to the base constructor although the members come after the
// base.
class Idle : public cini::cwalkbase {
public:
    Idle() : cwalkbase(name_, sizeof name_, line_, sizeof line_, "DB") {}
    char name_[200];
    char line_[2000];
};

void BM_WalkfileVsGetline(benchmark::State& state) {
    static std::string path = [] {
        std::string p = tmp().path("big.ini");
        // The stream is local to the lambda, so its destructor flushes and closes the file before
        // the first timed read.
        std::ofstream f(p);
        for (int i = 0; i < 100000; ++i) {
            f << "[section" << i << "] head text\n";
            // Heads end in "\n" and key lines in "\r\n", so the walker meets both endings in its
            // 500,000 lines.
            for (int k = 0; k < 4; ++k) f << "key" << k << " = some value of the line " << i << "\r\n";
        }
        return p;
    }();
    mxbench::interleave(
        state,
        [&] {
            Idle w;
            w.walkfile(path.c_str());
        },
        [&] {
            std::ifstream f(path);
            std::string line;
            long long n = 0;
            while (std::getline(f, line)) n += static_cast<long long>(line.size());
            benchmark::DoNotOptimize(n);
        },
        {.first = mxbench::order::ours_first});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_WalkfileVsGetline)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
