// Keyed data file checksum passes against md5sum of the same container, in
// the same run: umd5 (compute and store "md5-csum") and vmd5 (recompute and
// compare), each timed as one pass over the container. The stored checksum
// is checked against a digest computed independently while the container
// was written.
//
// Size: 100 members totalling MX_BENCH_KDF_MIB MiB (default 512).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "streams/ckdf.h"
#include "streams/md5.h"

namespace {

void put32(unsigned char* p, std::int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Writes the members in the container format and feeds the checksum's input
// (key bytes, then data bytes, of every member) into sum.
void writecontainer(const std::string& path, long long total, int members, cmd5* sum) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    const long long each = total / members;
    std::vector<unsigned char> chunk(1 << 20);
    mxbench::xorshift bytes{0x243F6A8885A308D3ull};
    for (int m = 0; m < members; ++m) {
        char key[32];
        std::snprintf(key, sizeof key, "member-%03d", m);
        const int ks = static_cast<int>(std::strlen(key)) + 1;
        unsigned char h[8];
        put32(h, ks);
        put32(h + 4, static_cast<std::int32_t>(each));
        std::fwrite(h, 1, 8, f);
        std::fwrite(key, 1, static_cast<std::size_t>(ks), f);
        md5update(sum, key, ks);
        for (long long left = each; left > 0;) {
            const std::size_t n =
                left < static_cast<long long>(chunk.size()) ? static_cast<std::size_t>(left) : chunk.size();
            bytes.fill(chunk.data(), n);
            std::fwrite(chunk.data(), 1, n, f);
            md5update(sum, chunk.data(), static_cast<int>(n));
            left -= static_cast<long long>(n);
        }
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const mxbench::scratch dir("kdf");
    const long long mib = mxbench::envsize("MX_BENCH_KDF_MIB", 512);
    const std::string path = dir.path("box.kdf");
    cmd5 expect;
    writecontainer(path, mib << 20, 100, &expect);
    md5final(&expect);
    std::printf("container: 100 members, %lld MiB\n", mib);

    tkdf<200> kdf;
    kdf.setpath(path.c_str());
    int bad = 0;
    // The first umd5 appends the checksum member; later ones rewrite it.
    if (kdf.umd5() != 0) bad = 1;
    mxbench::md5sum(path);  // warms the cache
    // Each of umd5 and vmd5 against the md5sum pass that follows it.
    mxbench::pairline u{"umd5 vs md5sum", 1.5}, v{"vmd5 vs md5sum", 1.5};
    const auto tool = [&] { benchmark::DoNotOptimize(mxbench::md5sum(path)); };
    for (int round = 0; round < 3; ++round) {
        int ru = 0, rv = 0;
        u.time([&] { ru = kdf.umd5(); }, tool);
        v.time([&] { rv = kdf.vmd5(); }, tool);
        char stored[40];
        kdf.getmd5(stored);
        if (ru != 0 || rv != 0 || std::strcmp(stored, expect.txt) != 0) {
            std::printf("MISMATCH umd5 %d vmd5 %d stored %s expected %s\n", ru, rv, stored, expect.txt);
            bad = 1;
        }
    }
    u.print();
    v.print();
    mxbench::pairline{"umd5+vmd5 per pass vs md5sum", 1.5, (u.ours + v.ours) / 2, (u.base + v.base) / 2}
        .print();
    return bad;
}
