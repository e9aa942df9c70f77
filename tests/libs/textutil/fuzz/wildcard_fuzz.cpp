// Fuzz entry of wildcard matching: pattern and text cut at a zero byte,
// matched with and without case folding, and as a list filter.
#include <cstdint>

#include "fuzzinput.h"
#include "textutil/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    auto parts = mxfuzz::texts(data, size, 2);
    wildmatch(parts[1].c(), parts[0].c(), 0);
    wildmatch(parts[1].c(), parts[0].c(), 1);
    strmatch(parts[1].c(), parts[0].c(), 1, -1);
    strmatch(parts[1].c(), parts[0].c(), 0, 0);
    return 0;
}
