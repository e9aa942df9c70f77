// Fuzz entry of the typed value scanner and the number scanners: a first
// byte picks the slot's width, signedness and radix, then the text to scan
// and the option text follow, cut at zero bytes. The option-text entry runs
// as the application calls it; the plain entry runs with the skip and quote
// sets taken from the option text; the number scanners read the text.
#include <cstdint>
#include <cstring>

#include "fuzzinput.h"
#include "textutil/numscan.h"
#include "textutil/typescan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    static const int kWidths[] = {0, 1, 2, 4, 8, 3, -1, 16};
    const int width = kWidths[data[0] & 7];
    const int issigned = (data[0] >> 3) & 1;
    const int radix = static_cast<int>(data[0] >> 4) * 3 - 3;  // -3 .. 42
    auto parts = mxfuzz::texts(data + 1, size - 1, 3);
    long long slot = 0;
    const long long defval = 77;
    scancounts counts{};
    char* end = nullptr;
    ctypescanopt(&slot, issigned, width, (data[0] & 0x80) ? &defval : nullptr, &counts, parts[0].c(), &end,
                 parts[1].c());
    if (end) (void)*end;
    const int minlen = parts[2].size ? parts[2].c()[0] % 40 - 5 : 0;
    const int maxlen = parts[2].size > 1 ? parts[2].c()[1] % 40 - 5 : -1;
    ctypescan(&slot, issigned, width, nullptr, &counts, parts[0].c(), &end, parts[1].c(), parts[2].c(),
              minlen, maxlen, data[0] & 1, radix, (data[0] >> 1) & 3,
              parts[2].size > 2 ? parts[2].c() + 2 : nullptr);
    if (end) (void)*end;
    long long sl = 0;
    unsigned long long ul = 0;
    strtor_sL(&sl, parts[0].c(), &end, radix);
    strtor_uL(&ul, parts[0].c(), &end, radix);
    strto64(parts[0].c(), &end, radix);
    strint(parts[0].c(), &end, radix);
    strtosw(&slot, width, parts[0].c(), &end, radix);
    strtouw(&slot, width, parts[0].c(), &end, radix);
    char* cursor = parts[0].bytes.get();
    cursorint(&cursor);
    return 0;
}
