// Fuzz entry of the bzip2 decoder: the bytes are a compressed stream (or
// several, damaged or cut short), decoded memory to memory into a bounded
// buffer and read through the stream layer over a memory stream, in chunks
// whose size the first byte picks, up to 1 MB of output (a small stream
// may stand for far more: the time to decode grows with the output, which
// the reader's caller limits).
#include <cstdint>
#include <vector>

#include "fuzzinput.h"
#include "streams/cmb.h"
#include "streams/cz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    mxfuzz::part in = mxfuzz::makepart(data + 1, size - 1);
    static std::vector<char> out(1 << 20);
    int len = 0;
    czdecompress(out.data(), &len, static_cast<int>(out.size()), in.c(), static_cast<int>(in.size));

    // The work buffer of the smallest block size that the stream names
    // ("BZh1".."BZh9"), as a reader sized for its files would give.
    static std::vector<char> work(9 * cab::cz::kUnit);
    const int blocks = (data[0] & 7) + 1;
    cab::cmb src(in.bytes.get(), static_cast<int>(in.size), 0);
    cab::cz z(work.data(), blocks * cab::cz::kUnit, &src, 'R');
    static const int kChunks[] = {1, 7, 512, 4096, 65536, 100000, 3, 1 << 20};
    const int chunk = kChunks[(data[0] >> 3) & 7];
    long total = 0;
    for (;;) {
        const int n = z.read(out.data(), chunk);
        if (n <= 0) break;
        total += n;
        if (total > (1L << 20)) break;
    }
    z.close();
    return 0;
}
