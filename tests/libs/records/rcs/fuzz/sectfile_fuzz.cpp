// Fuzz entry of section files: the begin marker, the end marker, a key and
// the file, cut at zero bytes (the file last, so it may hold them); every
// section is walked and the key looked up from several starts.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "rcs/sectfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    std::size_t at = 0;
    mxfuzz::part head[3];
    for (auto& h : head) {
        std::size_t e = at;
        while (e < size && data[e] != 0) ++e;
        h = mxfuzz::makepart(data + at, e - at);
        at = e < size ? e + 1 : size;
    }
    const std::string path = mxfuzz::scratch() + "/sect.txt";
    if (!mxfuzz::putfile(path, data + at, size - at)) return 0;
    csectfile f(path.c_str(), head[0].c(), head[1].c());
    if (f.open() != 0) return 0;
    char value[64];
    int sections = 0;
    for (int r = f.first(); r == 0 && sections < 1000; r = f.next(), ++sections) {
        int pos = 0;
        for (int k = 0; k < 50 && pos >= 0; ++k) {
            const int p = f.getvalue(value, sizeof value, head[2].c(), "=", pos);
            if (p <= pos) break;
            pos = p;
        }
        f.getvalue(value, 1, head[2].c(), "=", -5);
    }
    f.close();
    return 0;
}
