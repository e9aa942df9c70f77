// Copy, line reading and sorting against their baselines in the same run.
// Each pair runs interleaved on the same inputs; the ratio (ours / baseline)
// is printed by the custom main.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "streams/abcopy.h"
#include "streams/cfd.h"
#include "streams/cfh.h"
#include "streams/gsort.h"
#include "streams/oflags.h"

namespace {

// Set once in main before the first helper runs; makefile and copy_pair build their paths from it.
std::string g_dir;

// Writes whole chunks until at least the asked size is reached, so the file can run over: 100 MiB
// of lines takes 1,311 chunks of 80,000 bytes, or 104,880,000 bytes. The other chunk is 1 MiB, so
// 256 MiB comes out exact.
std::string makefile(const char* name, long long bytes, bool lines) {
    std::string p = g_dir + "/" + name;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::string chunk;
    if (lines) {
        for (int i = 0; i < 1000; ++i) chunk += std::string(79, static_cast<char>('a' + i % 26)) + "\n";
    } else {
        chunk.assign(1 << 20, 'z');
    }
    for (long long done = 0; done < bytes; done += static_cast<long long>(chunk.size()))
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    return p;
}

void copy_pair(mxbench::pairline& p, const std::string& src, bool keep = true) {
    std::string dst = g_dir + "/copy.out";
    std::string cmd = "cat '" + src + "' > '" + dst + "'";
    p.time(
        [&] {
            // Both handles live inside the lambda, so opening and destroying them is timed too,
            // against a baseline that pays for a shell and a cat process. TRUNC matches the
            // shell's ">", as each pass rewrites the same copy.out.
            cab::cfh in, out;
            in.open(src.c_str(), cab::of::RDONLY);
            out.open(dst.c_str(), cab::of::WRONLY | cab::of::CREAT | cab::of::TRUNC);
            benchmark::DoNotOptimize(abcopy(&out, &in));
        },
        [&] { benchmark::DoNotOptimize(std::system(cmd.c_str())); }, keep);
}

template <class S>
void lines_pair(mxbench::pairline& p, const std::string& src) {
    static char buf[4096];
    p.time(
        [&] {
            // S has to offer fopen and a gets that turns negative at the end of the file; a result
            // of 0 still counts as a line.
            S s;
            s.fopen(src.c_str(), "rb");
            long n = 0;
            while (s.gets(buf, static_cast<int>(sizeof buf)) >= 0) ++n;
            benchmark::DoNotOptimize(n);
        },
        [&] {
            std::ifstream in(src);
            std::string line;
            long n = 0;
            while (std::getline(in, line)) ++n;
            benchmark::DoNotOptimize(n);
        });
}

// gsort hands over positions, with u as the array. The values span the whole int range, where a
// difference could overflow, hence two comparisons; the second yields 1 or 0.
int icmp(void* u, int a, int b, int) {
    const int* v = static_cast<const int*>(u);
    return v[a] < v[b] ? -1 : v[a] > v[b];
}
int ixch(void* u, int a, int b, int) {
    int* v = static_cast<int*>(u);
    std::swap(v[a], v[b]);
    return 0;
}
// Moves three values round by one place: 5, 6, 7 at x, y, z become 6, 7, 5.
int irot(void* u, int x, int y, int z, int) {
    int* v = static_cast<int*>(u);
    int t = v[x];
    v[x] = v[y];
    v[y] = v[z];
    v[z] = t;
    return 0;
}
int acmp(void*, const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y;
}

// Each sort starts from the same unsorted numbers, copied back outside the timing; without the
// copy the later ones would get sorted input.
void sort_pair(mxbench::pairline& g, mxbench::pairline& a) {
    std::mt19937 rng(7);
    std::vector<int> in(1000000);
    for (int& x : in) x = static_cast<int>(rng());
    std::vector<int> v = in;
    g.ours += mxbench::seconds([&] { gsort(v.data(), 0, static_cast<int>(v.size()), 1, icmp, ixch, irot); });
    v = in;
    double base =
        mxbench::seconds([&] { std::sort(v.begin(), v.end(), [](int x, int y) { return x < y; }); });
    // One std::sort run serves as the baseline of both lines.
    g.base += base;
    a.base += base;
    v = in;
    a.ours += mxbench::seconds(
        [&] { asort(nullptr, v.data(), static_cast<std::int64_t>(v.size()), sizeof(int), acmp); });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const mxbench::scratch dir("streams");
    g_dir = dir.dir();
    std::string big = makefile("big.bin", 256LL << 20, false);
    std::string text = makefile("lines.txt", 100LL << 20, true);
    mxbench::pairline copy{"abcopy cfh->cfh vs cat", 1.5};
    mxbench::pairline lh{"gets on cfh vs std::getline", 2.5};
    mxbench::pairline ld{"gets on cfd vs std::getline", 2.5};
    mxbench::pairline gs{"gsort 1e6 ints vs std::sort", 4.0};
    mxbench::pairline as{"asort 1e6 ints vs std::sort", 3.0};
    copy_pair(copy, big, false);  // warm the cache
    for (int round = 0; round < 3; ++round) {
        copy_pair(copy, big);
        lines_pair<cab::cfh>(lh, text);
        lines_pair<cab::cfd>(ld, text);
        sort_pair(gs, as);
    }
    // sort_pair adds each round's seconds to running totals, so printing waits until the rounds
    // are done.
    for (const mxbench::pairline* p : {&copy, &lh, &ld, &gs, &as}) p->print();
    return 0;
}
