// Fuzz entry of the chart template file: the input is a template's plain
// text; the entry scrambles it as a file holds it, loads it and saves it
// again. Every field must stay terminated within its width and every count
// within its limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../chtscramble.h"
#include "fuzzinput.h"
#include "chtfile/ctchtfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = mxfuzz::scratch() + "/f.cht";
    static const std::string back = mxfuzz::scratch() + "/g.cht";
    ctchtfile::setcheckoverride(size % 2);  // both roads of the product check
    const std::string bytes = chttest::scramble(std::string(reinterpret_cast<const char*>(data), size));
    if (!mxfuzz::putfile(path, bytes.data(), bytes.size())) return 0;
    ctchtfile t;
    const int rc = t.load(path.c_str(), 0);
    if (rc != 0 && rc != -2) std::abort();
    if (t.getmaxidata() < 0 || t.getmaxidata() > 5 || t.getmaxifunc() < 0 || t.getmaxifunc() > 5)
        std::abort();
    for (int j = 0; j < 5; ++j) {
        const ctchtfile::study_t& f = t.study(j);
        if (f.maxp < 0 || f.maxp > 3) std::abort();
        if (std::strlen(f.indicator) > 199 || std::strlen(f.plpos) > 199 || std::strlen(f.ptext[0]) > 199)
            std::abort();
        if (std::strlen(t.series(j).pltitle) > 199) std::abort();
    }
    if (std::strlen(t.gettitle()) > 199 || std::strlen(t.getindfile()) > 199) std::abort();
    if (t.save(back.c_str()) != 0) std::abort();
    ctchtfile u;
    if (u.load(back.c_str(), 0) < -2) std::abort();
    return 0;
}
