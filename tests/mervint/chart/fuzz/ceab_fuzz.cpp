// Fuzz entry of scrambled files: the bytes, written as they stand, are read
// back through the line reader with a buffer size taken from the first
// byte, and through read in pieces.
#include <cstdint>
#include <string>

#include "core/ceab.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/f.eab";
    if (!mxfuzz::putfile(path, data + 1, size - 1)) return 0;
    const int linesize = data[0] % 40;  // 0 included: refused
    {
        ceab f;
        if (f.fopen(path.c_str(), "rb") != 0) return 0;
        char buf[40];
        for (int guard = 0; guard < 70000; ++guard)
            if (f.readline(buf, linesize) < 0) break;
    }
    {
        ceab f;
        if (f.fopen(path.c_str(), "rb") != 0) return 0;
        unsigned char buf[257];
        const int piece = 1 + data[0];
        while (f.read(buf, piece) == piece) {}
    }
    if (cmacexp::linereader* r = ceabopener(path.c_str())) {
        char line[64];
        for (int guard = 0; guard < 70000 && r->getline(line, sizeof line) >= 0; ++guard) {}
        delete r;
    }
    return 0;
}
