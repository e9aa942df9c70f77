// Fuzz entry of the scrambling stream reading a file: the bytes are a file
// in the scratch folder, read through cfenc over a stdio stream line by
// line into a buffer of the size the first byte picks, then as logical
// lines and in blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "expr/cfenc.h"
#include "fuzzinput.h"
#include "streams/cfd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/s.enc";
    if (!mxfuzz::putfile(path, data + 1, size - 1)) return 0;
    static const int kSizes[] = {2, 3, 80, 20000};
    std::vector<char> buf(kSizes[data[0] & 3]);
    const int mode = (data[0] & 4) ? 'l' : 's';
    for (int pass = 0; pass < 3; ++pass) {
        cab::cfd f;
        if (f.fopen(path.c_str(), "rb") != 0) return 0;
        cfenc e(&f);
        int lines = 0;
        if (pass == 0) {
            int count = 0;
            while (e.readline(&count, buf.data(), static_cast<int>(buf.size()), mode) >= 0 &&
                   ++lines < 100000) {}
        } else if (pass == 1) {
            while (e.getcline(buf.data(), static_cast<int>(buf.size())) == 0 && ++lines < 100000) {}
        } else {
            while (e.read(buf.data(), static_cast<int>(buf.size())) > 0 && ++lines < 100000) {}
        }
        f.close();
    }
    return 0;
}
