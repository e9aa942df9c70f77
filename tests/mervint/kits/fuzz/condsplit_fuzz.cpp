// Fuzz entry of the condition splitter: one text through the operand and
// clause splits (into a small and a large buffer), the parenthesis strip
// and the operator test.
#include <cstdint>

#include "fuzzinput.h"
#include "kits/condsplit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    auto parts = mxfuzz::texts(data, size, 1);
    static char big[16384];
    char small[16];
    int count = 0;
    mxkits::splitcond(&count, big, sizeof big, parts[0].c());
    mxkits::splitcond(&count, small, sizeof small, parts[0].c());
    mxkits::splitclauses(&count, big, sizeof big, parts[0].c());
    mxkits::splitclauses(&count, small, sizeof small, parts[0].c());
    mxkits::stripparens(small, sizeof small, parts[0].c());
    mxkits::hascond(parts[0].c());
    return 0;
}
