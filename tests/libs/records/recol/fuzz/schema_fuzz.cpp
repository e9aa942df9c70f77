// Fuzz entry of schema texts: the text is read as the one-line form (with
// the data master's option text) and, written into the scratch folder, as
// a sectioned schema file; the records are then laid out, their default
// records built and the schema saved back.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "recol/schemaload.h"

namespace {

void use(crecol::cschema& s) {
    s.layrecs();
    static char rec[20000];
    for (int r = 0; r < s.nrec() && r < 20; ++r) {
        int len = 0;
        s.recdefault(rec, &len, sizeof rec, r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    mxfuzz::part text = mxfuzz::makepart(data, size);
    {
        alignas(8) static char area[20000];
        crecol::cschema s;
        if (s.layout(area, sizeof area, 0, 10, 6, 60, 8, 60, 4000, 0) > 0) {
            crecol::parseline(s, text.c(), "ld1");
            use(s);
        }
    }
    {
        const std::string path = mxfuzz::scratch() + "/s.sch";
        if (!mxfuzz::putfile(path, text.c(), text.size)) return 0;
        alignas(8) static char area[20000];
        crecol::cschema s;
        if (s.layout(area, sizeof area, 0, 10, 6, 60, 8, 60, 4000, 0) > 0) {
            crecol::load(s, path.c_str());
            use(s);
            crecol::save(s, (mxfuzz::scratch() + "/out.sch").c_str());
        }
    }
    return 0;
}
