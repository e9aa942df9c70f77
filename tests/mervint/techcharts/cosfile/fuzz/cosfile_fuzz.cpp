// Fuzz entry of the start set reader: the input is a set file. Read from
// the file and from memory it must give the same codes, each not empty,
// shorter than a line, trimmed, never the separator ";", and a text of the
// input's own bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "techcharts/tchartdlg_cosfile.h"

namespace {

using codes = std::vector<std::string>;

bool trimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int collect(void* ctx, const char* code) {
    const std::size_t n = std::strlen(code);
    if (n == 0 || n >= static_cast<std::size_t>(cosfile::kline) || trimmed(code[0]) || trimmed(code[n - 1]) ||
        std::strcmp(code, ";") == 0 || std::memchr(code, '\n', n))
        std::abort();
    static_cast<codes*>(ctx)->emplace_back(code, n);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = mxfuzz::scratch() + "/set.psu";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    codes fromfile, fromtext;
    const auto text = mxfuzz::makepart(data, size);  // an exact-size copy: a read past its end is caught
    const int a = cosfile::read(path.c_str(), &collect, &fromfile);
    const int b = cosfile::readtext(text.c(), static_cast<long long>(size), &collect, &fromtext);
    if (a < 0 || a != b || fromfile != fromtext || static_cast<std::size_t>(a) != fromfile.size())
        std::abort();
    const std::string all(text.c(), size);
    for (const std::string& c : fromtext)
        if (all.find(c) == std::string::npos) std::abort();
    // Stopping at the first code hands over exactly one.
    const int first = cosfile::readtext(
        text.c(), static_cast<long long>(size), [](void*, const char*) { return 1; }, nullptr);
    if (first != (a > 0 ? 1 : 0)) std::abort();
    return 0;
}
