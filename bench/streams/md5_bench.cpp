// MD5 against its baselines in the same run, interleaved on the same inputs:
// md5file of a large file (warm cache) against the md5sum program, and
// md5data over a memory block against libcrypto (when it is installed).
// The digests are compared too; a mismatch fails the run.
//
// Sizes: MX_BENCH_MD5_FILE_MIB (default 512) and MX_BENCH_MD5_DATA_MIB
// (default 256) set the file and block sizes in MiB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef MX_HAVE_LIBCRYPTO
#include <openssl/evp.h>
#endif

#include "common/benchutil.h"
#include "streams/md5.h"

namespace {

// Pseudo-random bytes, so that nothing can take a shortcut over the input.
void fill(unsigned char* p, std::size_t n, std::uint64_t seed) {
    mxbench::xorshift{seed * 0x9E3779B97F4A7C15ull + 1}.fill(p, n);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const mxbench::scratch dir("md5");
    const long long fbytes = mxbench::envsize("MX_BENCH_MD5_FILE_MIB", 512) << 20;
    const long long dbytes = mxbench::envsize("MX_BENCH_MD5_DATA_MIB", 256) << 20;
    std::printf("md5file over %lld MiB, md5data over %lld MiB\n", fbytes >> 20, dbytes >> 20);

    const std::string path = dir.path("big.bin");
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
    mxbench::pairline file{"md5file vs md5sum", 1.25};
    char ours[33] = {0};
    std::string base = mxbench::md5sum(path);  // warms the cache
    md5file(ours, path.c_str());
    for (int round = 0; round < 3; ++round) {
        file.time([&] { md5file(ours, path.c_str()); }, [&] { base = mxbench::md5sum(path); });
        if (base != ours) {
            std::printf("MISMATCH md5file %s md5sum %s\n", ours, base.c_str());
            bad = 1;
        }
    }
    file.print();

#ifdef MX_HAVE_LIBCRYPTO
    mxbench::pairline data{"md5data vs libcrypto MD5", 1.5};
    for (int round = 0; round < 3; ++round) {
        char mine[33];
        unsigned char dig[EVP_MAX_MD_SIZE];
        unsigned int dlen = 0;
        data.time([&] { md5data(mine, block.data(), static_cast<int>(block.size())); },
                  [&] { EVP_Digest(block.data(), block.size(), dig, &dlen, EVP_md5(), nullptr); });
        char hex[33];
        md5tohex(hex, dig);
        if (std::strcmp(hex, mine) != 0) {
            std::printf("MISMATCH md5data %s libcrypto %s\n", mine, hex);
            bad = 1;
        }
    }
    data.print();
#else
    std::printf("md5data vs libcrypto MD5: libcrypto not found, skipped\n");
#endif
    return bad;
}
