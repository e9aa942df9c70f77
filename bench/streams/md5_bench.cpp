// MD5 against its baselines in the same run, interleaved on the same inputs:
// md5file of a large file (warm cache) against the md5sum program, and
// md5data over a memory block against libcrypto (when it is installed).
// The digests are compared too; a mismatch fails the run.
//
// Sizes: MX_BENCH_MD5_FILE_MIB (default 512) and MX_BENCH_MD5_DATA_MIB
// (default 256) set the file and block sizes in MiB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef MX_HAVE_LIBCRYPTO
#include <openssl/evp.h>
#endif

#include "streams/md5.h"

namespace {

template <class F>
double seconds(F f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long long envmib(const char* name, long long def) {
    const char* v = std::getenv(name);
    long long n = v ? std::atoll(v) : 0;
    return (n > 0 ? n : def) << 20;
}

// Pseudo-random bytes, so that nothing can take a shortcut over the input.
void fill(unsigned char* p, std::size_t n, std::uint64_t seed) {
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::size_t k = n - i < 8 ? n - i : 8;
        std::memcpy(p + i, &x, k);
    }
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

struct Pair {
    const char* name;
    double target;
    double ours = 0, base = 0;
    void show() const {
        std::printf("%-40s ours %.3fs base %.3fs ratio %.2f (target <= %.2f)\n", name, ours, base, ours / base,
                    target);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/mxbench_md5XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const long long fbytes = envmib("MX_BENCH_MD5_FILE_MIB", 512);
    const long long dbytes = envmib("MX_BENCH_MD5_DATA_MIB", 256);
    std::printf("md5file over %lld MiB, md5data over %lld MiB\n", fbytes >> 20, dbytes >> 20);

    const std::string path = dir + "/big.bin";
    {
        std::vector<unsigned char> chunk(1 << 20);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        for (long long done = 0, i = 0; done < fbytes; done += static_cast<long long>(chunk.size()), ++i) {
            fill(chunk.data(), chunk.size(), static_cast<std::uint64_t>(i));
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        }
        std::fclose(f);
    }
    std::vector<unsigned char> block(static_cast<std::size_t>(dbytes));
    fill(block.data(), block.size(), 99);

    int bad = 0;
    Pair file{"md5file vs md5sum", 1.25};
    char ours[33] = {0};
    std::string base = md5sum_of(path);  // warms the cache
    md5file(ours, path.c_str());
    for (int round = 0; round < 3; ++round) {
        file.ours += seconds([&] { md5file(ours, path.c_str()); });
        file.base += seconds([&] { base = md5sum_of(path); });
        if (base != ours) {
            std::printf("MISMATCH md5file %s md5sum %s\n", ours, base.c_str());
            bad = 1;
        }
    }
    file.show();

#ifdef MX_HAVE_LIBCRYPTO
    Pair data{"md5data vs libcrypto MD5", 1.5};
    for (int round = 0; round < 3; ++round) {
        char mine[33];
        unsigned char dig[EVP_MAX_MD_SIZE];
        unsigned int dlen = 0;
        data.ours += seconds([&] { md5data(mine, block.data(), static_cast<int>(block.size())); });
        data.base += seconds([&] { EVP_Digest(block.data(), block.size(), dig, &dlen, EVP_md5(), nullptr); });
        char hex[33];
        md5tohex(hex, dig);
        if (std::strcmp(hex, mine) != 0) {
            std::printf("MISMATCH md5data %s libcrypto %s\n", mine, hex);
            bad = 1;
        }
    }
    data.show();
#else
    std::printf("md5data vs libcrypto MD5: libcrypto not found, skipped\n");
#endif

    std::remove(path.c_str());
    rmdir(dir.c_str());
    return bad;
}
