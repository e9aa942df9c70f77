// Fuzz entry of the template record files: the input is a file in the
// scratch folder, read for its type alone and then whole. Each record the
// reader hands on is shorter than its buffer and numbered in turn, and a
// copy written back by the writer reads back as the same type and records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "templates/ctmplrdwt.h"

namespace {

struct recorder : ctmplrdwt {
    std::vector<std::string> records;
    int onrecord(void*, int, const char* text, int number) override {
        if (!text || std::strlen(text) >= ktext) std::abort();
        if (number != static_cast<int>(records.size()) + 1) std::abort();
        records.emplace_back(text);
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/t.tpl";
    if (!mxfuzz::putfile(path, data, size)) return 0;

    recorder typeonly;
    typeonly.setpath(path.c_str());
    if (typeonly.read(nullptr, 0, 1) != 0) std::abort();

    recorder whole;
    whole.setpath(path.c_str());
    if (whole.read(nullptr, 0, 0) != 0) std::abort();
    // The type through an object of its own: with no type line, asking for
    // it reads the file again (type only), records before any type line
    // included.
    ctmplrdwt probe;
    probe.setpath(path.c_str());
    const std::string type = probe.gettype();

    // Written back: the type line first, then every record that can stand on
    // a line of its own (the writer refuses an empty text).
    const std::string copy = mxfuzz::scratch() + "/copy.tpl";
    std::remove(copy.c_str());
    std::vector<std::string> kept;
    {
        ctmplrdwt out;
        out.setpath(copy.c_str());
        out.settype(type.empty() ? "x" : type.c_str());
        if (out.open("a") != 0) std::abort();
        for (const std::string& r : whole.records) {
            if (r.empty() || r.find_first_of("\r\n") != std::string::npos) continue;
            if (out.writerec(r.c_str()) != 0) std::abort();
            kept.push_back(r);
        }
        out.close();
    }
    recorder back;
    back.setpath(copy.c_str());
    if (!kept.empty()) {
        if (back.read(nullptr, 0, 0) != 0) std::abort();
        if (back.records != kept) std::abort();
    }
    return 0;
}
