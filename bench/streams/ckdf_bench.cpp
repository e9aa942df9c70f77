// Keyed data file checksum passes against md5sum of the same container, in
// the same run: umd5 (compute and store "md5-csum") and vmd5 (recompute and
// compare), each timed as one pass over the container. The stored checksum
// is checked against a digest computed independently while the container
// was written.
//
// Size: 100 members totalling MX_BENCH_KDF_MIB MiB (default 512).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "streams/ckdf.h"
#include "streams/md5.h"

namespace {

template <class F>
double seconds(F f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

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
    std::uint64_t x = 0x243F6A8885A308D3ull;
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
            const std::size_t n = left < static_cast<long long>(chunk.size()) ? static_cast<std::size_t>(left)
                                                                               : chunk.size();
            for (std::size_t i = 0; i < n; i += 8) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                std::memcpy(chunk.data() + i, &x, n - i < 8 ? n - i : 8);
            }
            std::fwrite(chunk.data(), 1, n, f);
            md5update(sum, chunk.data(), static_cast<int>(n));
            left -= static_cast<long long>(n);
        }
    }
    std::fclose(f);
}

std::string md5sum_of(const std::string& path) {
    std::string cmd = "md5sum '" + path + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[128] = {0};
    if (!std::fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
    return std::string(buf, strnlen(buf, 32));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/mxbench_kdfXXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const char* env = std::getenv("MX_BENCH_KDF_MIB");
    const long long mib = env && std::atoll(env) > 0 ? std::atoll(env) : 512;
    const std::string path = dir + "/box.kdf";
    cmd5 expect;
    writecontainer(path, mib << 20, 100, &expect);
    md5final(&expect);
    std::printf("container: 100 members, %lld MiB\n", mib);

    tkdf<200> kdf;
    kdf.setpath(path.c_str());
    int bad = 0;
    // The first umd5 appends the checksum member; later ones rewrite it.
    if (kdf.umd5() != 0) bad = 1;
    md5sum_of(path);  // warms the cache
    double tu = 0, tv = 0, tb = 0;
    for (int round = 0; round < 3; ++round) {
        int ru = 0, rv = 0;
        tu += seconds([&] { ru = kdf.umd5(); });
        tb += seconds([&] { benchmark::DoNotOptimize(md5sum_of(path)); });
        tv += seconds([&] { rv = kdf.vmd5(); });
        tb += seconds([&] { benchmark::DoNotOptimize(md5sum_of(path)); });
        char stored[40];
        kdf.getmd5(stored);
        if (ru != 0 || rv != 0 || std::strcmp(stored, expect.txt) != 0) {
            std::printf("MISMATCH umd5 %d vmd5 %d stored %s expected %s\n", ru, rv, stored, expect.txt);
            bad = 1;
        }
    }
    const double pass = tb / 2;  // md5sum time for as many passes as each of umd5 and vmd5
    std::printf("%-40s ours %.3fs base %.3fs ratio %.2f (target <= 1.50)\n", "umd5 vs md5sum", tu, pass, tu / pass);
    std::printf("%-40s ours %.3fs base %.3fs ratio %.2f (target <= 1.50)\n", "vmd5 vs md5sum", tv, pass, tv / pass);
    std::printf("%-40s ours %.3fs base %.3fs ratio %.2f (target <= 1.50)\n", "umd5+vmd5 per pass vs md5sum",
                (tu + tv) / 2, pass, (tu + tv) / 2 / pass);
    std::remove(path.c_str());
    rmdir(dir.c_str());
    return bad;
}
