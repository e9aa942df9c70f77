// Fuzz entry of the formatting engine: the first byte picks the source and
// sink unit widths and the output size; then the directive text and three
// argument texts follow, cut at zero bytes. The arguments become tagged
// values of several kinds (the texts, their lengths as integers, a real),
// so that each directive meets numbers, texts and missing arguments.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "expr/fm.h"
#include "fuzzinput.h"
#include "values/kv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    static const int kWidths[] = {1, 2, 4, 1};
    const int srcw = kWidths[data[0] & 3], sinkw = kWidths[(data[0] >> 2) & 3];
    static const int kSizes[] = {4096, 1, 16, 200};
    const int outsize = kSizes[(data[0] >> 4) & 3];
    auto parts = mxfuzz::texts(data + 1, size - 1, 4);
    // The directive text in source units, ending in a zero unit.
    std::vector<std::uint8_t> src((parts[0].size + 1) * static_cast<std::size_t>(srcw), 0);
    for (std::size_t i = 0; i < parts[0].size; ++i)
        src[i * static_cast<std::size_t>(srcw)] = static_cast<std::uint8_t>(parts[0].c()[i]);
    std::vector<ckv::kv_t> args(7);
    args[0] = ckv::kv_t(std::atoi(parts[1].c()));
    args[1].setst(parts[1].c());
    args[2] = ckv::kv_t(std::strtod(parts[2].c(), nullptr));
    args[3].setst(parts[2].c());
    args[4] = ckv::kv_t(static_cast<int>(parts[3].size) - 8);
    args[5].setst(parts[3].c());
    const int nargs = (data[0] & 0x40) ? 7 : 3;
    std::vector<char> area(static_cast<std::size_t>(outsize) * 4 + 8);
    fm::memdest d{area.data(), outsize};
    fm::argcursor a{args.data(), 0, nargs, 0};
    fm::run(nullptr, &fm::memsink, nullptr, src.data(), srcw, &a, &d, sinkw, nullptr, 0, (data[0] >> 7) & 1);
    return 0;
}
