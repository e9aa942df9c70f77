// Fuzz entry of the file-status query: the program text runs on a file and
// on a folder of the scratch folder, and alone (with its own "path" word).
// The words only read status; nothing is written.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "streams/fstat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    static const std::string file = [] {
        const std::string f = mxfuzz::scratch() + "/status.txt";
        mxfuzz::putfile(f, "twelve bytes", 12);
        return f;
    }();
    mxfuzz::part prog = mxfuzz::makepart(data, size);
    fstatq(file.c_str(), prog.c());
    fstatq(mxfuzz::scratch().c_str(), prog.c());
    fstatq(prog.c());
    return 0;
}
