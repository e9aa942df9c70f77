// Fuzz entry of the indicator list reader: the input is a list file. Read
// from the file and from memory it must give the same records, each word
// terminated within its size and trimmed, and never a heading.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "techcharts/tchartdlg_indlist.h"

namespace {

using records = std::vector<std::string>;

int collect(void* ctx, const indlist::record& r) {
    if (std::memchr(r.code, 0, sizeof r.code) == nullptr ||
        std::memchr(r.name, 0, sizeof r.name) == nullptr || std::memchr(r.key, 0, sizeof r.key) == nullptr)
        std::abort();
    for (const char* w : {r.code, r.name, r.key}) {
        const std::size_t n = std::strlen(w);
        if (n > 0 && (w[0] == ' ' || w[0] == '\t' || w[n - 1] == ' ' || w[n - 1] == '\t')) std::abort();
    }
    static_cast<records*>(ctx)->push_back(std::string(r.code) + "|" + r.name + "|" + r.key);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = mxfuzz::scratch() + "/list.tpc";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    records fromfile, fromtext;
    const int a = indlist::read(path.c_str(), &collect, &fromfile);
    const int b = indlist::readtext(reinterpret_cast<const char*>(data), static_cast<long long>(size),
                                    &collect, &fromtext);
    if (a < 0 || a != b || fromfile != fromtext || static_cast<std::size_t>(a) != fromfile.size())
        std::abort();
    // Stopping at the first record hands over exactly one.
    const int first = indlist::readtext(
        reinterpret_cast<const char*>(data), static_cast<long long>(size),
        [](void*, const indlist::record&) { return 1; }, nullptr);
    if (first != (a > 0 ? 1 : 0)) std::abort();
    return 0;
}
