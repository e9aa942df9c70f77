// Fuzz entry of the escape decoder: a capacity byte, then the text and the
// quote set cut at a zero byte. The decoded bytes go into an exact-size
// buffer; the names of characters are scanned from the same text.
#include <cstdint>
#include <vector>

#include "fuzzinput.h"
#include "textutil/escapes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    auto parts = mxfuzz::texts(data + 1, size - 1, 2);
    const char* quotes = parts[1].size ? parts[1].c() : nullptr;
    const int cap = data[0] % 64;
    std::vector<char> buf(cap ? cap : 1);
    int n = cap;
    const char* end = nullptr;
    strunescape(buf.data(), &n, parts[0].c(), &end, quotes);
    std::vector<char> whole(parts[0].size + 1);
    unescapetext(whole.data(), parts[0].c(), quotes);
    int code = 0;
    chrnamescan(&code, parts[0].c(), &end);
    return 0;
}
