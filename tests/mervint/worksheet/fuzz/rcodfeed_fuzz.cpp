// Fuzz entry of the report-code loader's line handling: the first two
// bytes give the used bottom row and right column, the rest are lines as
// the loader reads them. A recording stand-in for the interpreter keeps
// the lines that would run; each must be cut and trimmed, only widen the
// sheet and never past the cap, and the counter must count exactly the
// lines run or ignored.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "worksheet/asview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 65536) return 0;
    casview::cfeed feed(data[0], data[1]);
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<std::string> ran;
    int counted = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(at, end - at);
        at = end + 1;
        std::vector<char> line(raw.begin(), raw.end());
        line.push_back(0);
        const long before = feed.maxcols;
        const int fate = feed.take(line.data());
        const std::size_t n = std::strlen(line.data());
        if (std::strpbrk(line.data(), "\r\n\f")) __builtin_trap();
        if (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) __builtin_trap();
        if (feed.maxcols < before || (feed.maxcols != before && feed.maxcols > casview::kmaxcols))
            __builtin_trap();
        if (fate == casview::cfeed::kskip && feed.maxcols != before) __builtin_trap();
        if (fate != casview::cfeed::kskip) ++counted;
        if (fate == casview::cfeed::krun) ran.emplace_back(line.data());
        if (fate == casview::cfeed::kignore && !feed.nofreeze) __builtin_trap();
    }
    if (feed.counter != counted + 1) __builtin_trap();
    return 0;
}
