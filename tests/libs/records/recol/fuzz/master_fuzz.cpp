// Fuzz entry of the data-master loader: the bytes are a ".dt" file, loaded
// from the scratch folder; a loaded master is walked by every index both
// ways, looked up by a key and its columns read.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "recol/master.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/m.dt";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    crecol::cmaster m(path.c_str());
    if (m.load() != 0) return 0;
    for (int x = 0; x < 4; ++x) {
        if (m.openndx(x) != 0) continue;
        int steps = 0;
        for (int r = m.first(x); r == 0 && steps < 2000; r = m.next(x), ++steps)
            for (int c = 0; c < 4; ++c) {
                m.getstr(c);
                m.getsi(c);
                m.getsL(c);
            }
        m.endndx(x);
        for (int r = m.prev(x); r == 0 && steps < 4000; r = m.prev(x), ++steps) m.getss(0);
        m.find(x, "Tonnes");
        m.find(x, 7);
        m.findge(x, "A");
        m.findle(x, 3);
        m.closendx(x);
    }
    m.colname(0);
    m.ndxname(0);
    m.recname(0);
    return 0;
}
