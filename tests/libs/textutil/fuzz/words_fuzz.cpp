// Fuzz entry of the word splitter: option text and text, cut at a zero
// byte, with the buffer size from the first byte (0: no buffer, counting
// only). Every word is read back as a caller would.
#include <cstdint>
#include <vector>

#include "fuzzinput.h"
#include "textutil/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    static const int kSizes[] = {0, 16, 100, 400, 4000, 20000, 64, 1000};
    const int bufsize = kSizes[data[0] & 7];
    auto parts = mxfuzz::texts(data + 1, size - 1, 3);
    std::vector<char> buffer(bufsize);
    cwords w(bufsize ? buffer.data() : nullptr, bufsize, parts[0].c());
    const int from = (data[0] >> 3) & 3;
    const int n = (data[0] & 0x20) ? -1 : 3;
    const int count = w.split(parts[1].c(), from, -1, nullptr, n);
    char word[32];
    for (int i = -1; i <= count && i < 5000; ++i) {
        w.getword(word, sizeof word, i, "");
        w.wlen(i);
        w.orig(i);
        w.from(i);
    }
    char line[256];
    w.print(line, sizeof line);
    // A second option text on the same splitter, then the shell mode.
    if (w.setopt(parts[2].c()) == 0) {
        w.splitsh(parts[1].c(), 0, -1, nullptr, n);
        w.splitex(parts[1].c());
    }
    return 0;
}
