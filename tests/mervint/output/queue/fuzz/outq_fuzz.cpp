// Fuzz entry of command queue files: the bytes, written as they stand, are
// read as a queue file and visited with themselves as the title file; the
// first line also goes through the work-line helpers as a work line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "output/outqfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/outq.txt";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    outq::model m;
    m.acked[0] = size > 0 ? data[0] : 0;
    m.read(path.c_str(), 0);
    m.read(path.c_str(), 1);
    m.visit(path.c_str(), path.c_str());
    outq::hascmdwork(path.c_str());
    outq::pendingcount(path.c_str());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.substr(0, text.find('\n')).c_str();
    std::string v;
    std::vector<std::string> f;
    for (const char* o : {"-work", "-outdata", "-awsdata", "-txtdata"}) {
        outq::workoption(line.c_str(), o, v);
        outq::splitfields(v.c_str(), 0, f);
        outq::splitfields(v.c_str(), 1, f);
    }
    outq::row r;
    outq::applywork(r, line.c_str());
    return 0;
}
